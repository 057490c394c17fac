/*
 * Exercises the fs calls on a real folder tree, with Windows-style paths whose drives are folders
 * under MachineRoot()/drives. A test writes through fs or the WriteFile helper and then looks from
 * another side, with ReadFile, QDir, stat or lstat. Steps inside a test build on each other: later
 * expectations count on files and folders that earlier lines made, kept or removed. Failure comes
 * back as a value such as false, -1, 0.0 or an empty string.
 */
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/VbText.h"
#include "testsupport/TestRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace orvale::platform;
using orvale::testing::MachineRoot;
using orvale::testing::ReadFile;
using orvale::testing::WriteFile;

TEST(FileSystem, ExistenceLengthAndRemoval) {
    ASSERT_TRUE(WriteFile("c:\\Data\\Computer3.LST", "12345"));
    EXPECT_TRUE(fs::FileExists("C:\\DATA\\computer3.lst"));
    EXPECT_FALSE(fs::FileExists("c:\\Data"));
    EXPECT_TRUE(fs::FolderExists("c:\\data"));
    EXPECT_FALSE(fs::FolderExists(""));
    EXPECT_FALSE(fs::FolderExists("c:\\Data\\Computer3.LST"));
    EXPECT_EQ(fs::FileLength("c:\\data\\COMPUTER3.LST"), 5);
    // -1 marks both a missing file and a folder, which leaves 0 free for a file that exists and is
    // empty.
    EXPECT_EQ(fs::FileLength("c:\\data\\missing.lst"), -1);
    EXPECT_EQ(fs::FileLength("c:\\data"), -1);

    EXPECT_TRUE(fs::MakeFolder("c:\\data\\a\\b\\c"));
    EXPECT_TRUE(QDir(MachineRoot() + "/drives/c/Data/a/b/c").exists());   // existing "Data" reused
    EXPECT_TRUE(fs::MakeFolder("c:\\data\\a"));                           // already there
    EXPECT_FALSE(fs::MakeFolder("c:\\Data\\Computer3.LST\\x"));           // below a file
    EXPECT_FALSE(fs::RemoveFolder("c:\\data\\a"));                        // not empty
    EXPECT_TRUE(fs::RemoveFolder("c:\\data\\a\\b\\c"));
    EXPECT_FALSE(fs::RemoveFile("c:\\data\\a"));                          // a folder
    EXPECT_TRUE(fs::RemoveFile("c:\\data\\computer3.lst"));
    EXPECT_FALSE(fs::RemoveFile("c:\\data\\computer3.lst"));
}

TEST(FileSystem, WriteAllAtomicReplacesWholeFileAndLeavesNoTemporaries) {
    ASSERT_TRUE(fs::MakeFolder("c:\\w"));
    ASSERT_TRUE(fs::WriteAllAtomic("c:\\w\\F.ini", "first version, long"));
    ::chmod(QFile::encodeName(MachineRoot() + "/drives/c/w/F.ini").constData(), 0640);
    // Both the folder and the file are spelled in other case here, so the write must find the
    // existing F.ini rather than create f.INI beside it.
    ASSERT_TRUE(fs::WriteAllAtomic("c:\\W\\f.INI", "second"));
    EXPECT_EQ(fs::ReadAll("c:\\w\\f.ini").value_or("?"), "second");
    // Hidden files are listed too, since a leftover temporary could have a dot name; a second
    // spelling would also show.
    EXPECT_EQ(QDir(MachineRoot() + "/drives/c/w").entryList(QDir::Files | QDir::Hidden), QStringList({"F.ini"}));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(MachineRoot() + "/drives/c/w/F.ini").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);   // the rewrite keeps the file's mode

    EXPECT_FALSE(fs::WriteAllAtomic("c:\\no such folder\\f.ini", "x"));
    EXPECT_FALSE(fs::WriteAllAtomic("c:\\w", "x"));   // a folder is not replaced
    EXPECT_FALSE(fs::ReadAll("c:\\w\\missing").has_value());
    EXPECT_FALSE(fs::ReadAll("c:\\w").has_value());
    EXPECT_EQ(fs::ReadAll("c:\\w\\F.ini").value_or("?"), "second");
}

// The piecewise rewrite: nothing changes until Commit, a link keeps pointing
// at the rewritten file, and what is not a regular file is never replaced.
TEST(FileSystem, FileReplacerReplacesOnlyRegularFilesAndOnlyOnCommit) {
    const QString folder = MachineRoot() + "/drives/c/r";
    ASSERT_TRUE(fs::MakeFolder("c:\\r"));
    ASSERT_TRUE(WriteFile("c:\\r\\real.csv", "old"));
    ASSERT_EQ(::symlink("real.csv", QFile::encodeName(folder + "/link.csv").constData()), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "/pipe").constData(), 0600), 0);

    {
        fs::FileReplacer file;
        ASSERT_TRUE(file.Open("c:\\r\\link.csv"));
        ASSERT_TRUE(file.Write(QByteArray(100000, 'x')));   // more than the buffer holds
        ASSERT_TRUE(file.Write("end"));
        // The 100000 bytes have overflowed the buffer by now, yet a reader of the real file must
        // still get the old text.
        EXPECT_EQ(ReadFile("c:\\r\\real.csv"), "old");
        ASSERT_TRUE(file.Commit());
    }
    EXPECT_EQ(ReadFile("c:\\r\\real.csv"), QByteArray(100000, 'x') + "end");
    // Replacing the path as given would turn link.csv into a plain file; the new content must go
    // to the link's target instead.
    EXPECT_EQ(QFileInfo(folder + "/link.csv").symLinkTarget(), folder + "/real.csv");

    {
        fs::FileReplacer file;
        ASSERT_TRUE(file.Open("c:\\r\\real.csv"));
        ASSERT_TRUE(file.Write("dropped"));
    }   // never committed
    // 100000 bytes of x plus the three of "end" from the first rewrite: the length would be 7 had
    // "dropped" gone through.
    EXPECT_EQ(ReadFile("c:\\r\\real.csv").size(), 100003);

    fs::FileReplacer refused;
    EXPECT_FALSE(refused.Open("c:\\r\\pipe"));
    EXPECT_EQ(refused.ErrorText(), "Not a regular file, so it is not replaced");
    EXPECT_EQ(refused.NativePath(), folder + "/pipe");
    EXPECT_FALSE(fs::WriteAllAtomic("c:\\r\\pipe", "x"));
    struct stat st;
    // lstat reads the entry itself without opening it; opening a pipe to read could block until a
    // writer came.
    ASSERT_EQ(::lstat(QFile::encodeName(folder + "/pipe").constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_FALSE(refused.Open("c:\\no such folder\\x.csv"));
    EXPECT_EQ(refused.ErrorText(), "No such file or directory");
    // QDir::System is what makes Qt list the pipe. The exact list also shows that neither the
    // dropped rewrite nor a refused one left a temporary behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"link.csv", "pipe", "real.csv"}));
}

TEST(FileSystem, CopyIntoFolderOrOverFileKeepsTime) {
    ASSERT_TRUE(WriteFile("c:\\src\\Carts1.LST", "list data"));
    ASSERT_TRUE(fs::MakeFolder("c:\\dst"));
    // A time is a count of days with the time of day as fraction: 14:05:00 is 50700 / 86400, about
    // 0.587.
    const double when = vb::DateSerial(2006, 3, 1) + vb::TimeSerial(14, 5, 0);
    ASSERT_TRUE(fs::SetLastWriteTime("c:\\src\\carts1.lst", when));
    EXPECT_NEAR(fs::LastWriteTime("c:\\src\\Carts1.LST"), when, 1.0 / 86400);

    ASSERT_TRUE(fs::CopyFile("c:\\src\\carts1.lst", "c:\\dst"));
    // The copy gets the name it is given: the source's name as written.
    EXPECT_EQ(ReadFile("c:\\dst\\carts1.lst"), "list data");
    EXPECT_NEAR(fs::LastWriteTime("c:\\dst\\carts1.lst"), when, 1.0 / 86400);

    ASSERT_TRUE(WriteFile("c:\\dst\\other.lst", "old"));
    ASSERT_TRUE(fs::CopyFile("c:\\src\\Carts1.LST", "c:\\dst\\other.lst"));
    EXPECT_EQ(ReadFile("c:\\dst\\other.lst"), "list data");

    // A failed copy leaves the destination as it was.
    EXPECT_FALSE(fs::CopyFile("c:\\src\\missing.lst", "c:\\dst\\other.lst"));
    EXPECT_FALSE(fs::CopyFile("c:\\src", "c:\\dst\\other.lst"));
    EXPECT_EQ(ReadFile("c:\\dst\\other.lst"), "list data");
    EXPECT_EQ(fs::LastWriteTime("c:\\missing"), 0.0);
}

TEST(FileSystem, RenameReplacesTarget) {
    ASSERT_TRUE(WriteFile("c:\\r\\a.tmp", "new"));
    ASSERT_TRUE(WriteFile("c:\\r\\b.dat", "old"));
    ASSERT_TRUE(fs::RenameFile("c:\\r\\A.TMP", "c:\\r\\B.DAT"));
    EXPECT_EQ(ReadFile("c:\\r\\b.dat"), "new");
    EXPECT_FALSE(fs::FileExists("c:\\r\\a.tmp"));
    EXPECT_FALSE(fs::RenameFile("c:\\r\\a.tmp", "c:\\r\\c.dat"));
    // Only the case changes: the file takes the new spelling.
    ASSERT_TRUE(fs::RenameFile("c:\\r\\b.dat", "c:\\r\\B.Dat"));
    // The listing must be exactly one name, so this test needs c:\r to be empty when it starts,
    // though the replacer test uses that folder as well.
    EXPECT_EQ(paths::ListDirectory("c:\\r", "*"), QStringList({"B.Dat"}));
}

TEST(FileSystem, PathPieces) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* base;
        const char* ext;
        const char* noExt;
    } cases[] = {
        {"c:\\a\\b\\Cart.WAV", "c:\\a\\b", "Cart.WAV", "Cart", "WAV", "c:\\a\\b\\Cart"},
        {"c:/a/x.tar.gz", "c:/a", "x.tar.gz", "x.tar", "gz", "c:/a/x.tar"},
        {"c:\\a.b\\noext", "c:\\a.b", "noext", "noext", "", "c:\\a.b\\noext"},
        {"c:\\f.txt", "c:", "f.txt", "f", "txt", "c:\\f"},
        {"/f.txt", "/", "f.txt", "f", "txt", "/f"},
        {"plain", "", "plain", "plain", "", "plain"},
    };
    // The extension starts at the last dot of the last component: x.tar.gz splits into x.tar and
    // gz, while the dot in c:\a.b\noext belongs to the folder. The folder loses its separator
    // (c:\f.txt gives c:), but /f.txt keeps / because nothing would be left.
    for (const auto& c : cases) {
        EXPECT_EQ(fs::FolderPart(c.path), c.folder) << c.path;
        EXPECT_EQ(fs::FileNamePart(c.path), c.name) << c.path;
        EXPECT_EQ(fs::FileBaseName(c.path), c.base) << c.path;
        EXPECT_EQ(fs::FileExtension(c.path), c.ext) << c.path;
        EXPECT_EQ(fs::RemoveExtension(c.path), c.noExt) << c.path;
    }
}

TEST(FileSystem, TempFolderAndUniqueFiles) {
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qunsetenv("TMPDIR");
    EXPECT_EQ(fs::TempFolder(), "c:\\temp\\");
    EXPECT_TRUE(fs::FolderExists("c:\\temp"));
    qputenv("TMPDIR", "/var/tmp");
    EXPECT_EQ(fs::TempFolder(), "/var/tmp/");
    if (savedTmp.isEmpty()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", savedTmp);

    ASSERT_TRUE(fs::MakeFolder("c:\\temp"));
    // The file is created, not just named: that is why the next call moves on from 1 to 2.
    const QString first = fs::CreateUniqueFile("c:\\temp\\", "HV");
    const QString second = fs::CreateUniqueFile("c:\\temp\\", "HV");
    EXPECT_EQ(first, "c:\\temp\\HV1.tmp");
    EXPECT_EQ(second, "c:\\temp\\HV2.tmp");
    EXPECT_EQ(fs::FileLength(first), 0);
    // A file of the same name in other case counts as taken.
    ASSERT_TRUE(WriteFile("c:\\temp\\hv3.TMP", "x"));
    // 1 and 2 were created above and hv3.TMP blocks 3, so 4 is the first free number. The folder
    // may come without its closing backslash.
    EXPECT_EQ(fs::CreateUniqueFile("c:\\temp", "HV"), "c:\\temp\\HV4.tmp");
    EXPECT_EQ(fs::CreateUniqueFile("c:\\temp", "x", "wav"), "c:\\temp\\x1.wav");
    EXPECT_TRUE(fs::CreateUniqueFile("c:\\no such folder", "HV").isEmpty());
}
