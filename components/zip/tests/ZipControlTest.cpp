/*
 * Exercises the packing and unpacking controls, the entry name rules and the run-time loading of
 * libzip against real files under the test root. Archives come either from ZipControl or, where
 * the content must be damaged or forbidden, from writeRawArchive, which calls libzip directly.
 * Each control is driven by setting its fields, calling Run with an action and then reading
 * ErrorCode and the return fields. The tests then look at the folders themselves, since what is
 * left on disk matters as much as the code returned.
 */
#include "components/zip/ZipControl.h"
#include "components/zip/ZipLibrary.h"
#include "components/zip/ZipEntryNames.h"
#include "platform/FileSystem.h"
#include "testsupport/TestRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

namespace orvale::testing {
namespace {

using components::UnzipControl;
using components::ZipControl;

// An archive written straight through libzip, so that it can hold what our
// packing control never writes.
struct RawEntry {
    // Not copied by the struct, so it must outlive the entry; the tests pass string literals.
    const char* name;
    QByteArray data;
    // When set, the entry is marked as a symbolic link and `data` holds the link's target.
    bool link = false;
};
// Returns void because the ASSERT macros need it. A failed ASSERT in here leaves this helper but
// not the calling test, which runs on.
void writeRawArchive(const QString& path, const std::vector<RawEntry>& entries) {
    platform::fs::MakeFolder(platform::fs::FolderPart(path));
    int error = 0;
    // ZIP_TRUNCATE drops the content of an archive already at that path, so the result holds just
    // the given entries.
    zip_t* za = zip_open(QFile::encodeName(NativePath(path)).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_TRUE(za);
    for (const RawEntry& e : entries) {
        // The entries' data lives in `entries` until zip_close reads it.
        zip_source_t* src = zip_source_buffer(za, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        const zip_int64_t index = zip_file_add(za, e.name, src, 0);
        ASSERT_GE(index, 0) << e.name;
        // Stored, so that a test can damage an entry's bytes in place.
        zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_STORE, 0);
        // For a Unix entry the file mode sits in the upper 16 bits of the external attributes:
        // S_IFLNK | 0777 is 0xA1FF, stored as 0xA1FF0000.
        if (e.link)
            zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    ASSERT_EQ(zip_close(za), 0);
}

QStringList folderFiles(const QString& folder) {
    return QDir(NativePath(folder)).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

// libzip is opened at run time: the library the setup installs must be found
// by the name the loader asks for, with every entry point the controls use.
TEST(ZipControls, TheLibraryIsFoundAtRunTime) { EXPECT_NE(components::Zip(), nullptr); }

TEST(ZipNames, BareNamesOnly) {
    // "a..b" is accepted because dots are refused just at the end of a name or when they are the
    // whole of it.
    for (const char* good : {"OVL00012.WAV", "OVL00012-2.JPG", "song name.wav", "a..b"})
        EXPECT_TRUE(components::zipnames::IsSafeEntryName(QString::fromUtf8(good))) << good;
    // Between them these reach the empty name, the two dot names, both separators, the colon,
    // wildcards, a trailing dot or blank, a control character and the pipe.
    for (const char* bad : {"", ".", "..", "../x", "a/b", "/etc/passwd", "a\\b", "..\\x", "C:x", "c:\\x",
                            "x.wav:stream", "*.WAV", "a?", "name.", "name ", "tab\tname", "a|b"})
        EXPECT_FALSE(components::zipnames::IsSafeEntryName(QString::fromUtf8(bad))) << bad;

    // Covers a leading blank, a quoted item that holds a blank, a double blank between items and a
    // blank at the end; none of them yields an empty item.
    EXPECT_EQ(components::zipnames::SplitItemList(QStringLiteral(" \"d:\\a b\\x.wav\" \"y\" z  w ")),
              (QStringList{"d:\\a b\\x.wav", "y", "z", "w"}));
    // Inside the quotes the star is an ordinary character, so the pattern matches a file really
    // called ovl*.wav, in either case, and not OVL00001.WAV.
    const auto exact = components::zipnames::ParseFilePatterns(QStringLiteral("\"OVL*.WAV\""));
    EXPECT_TRUE(exact.Exact);
    EXPECT_TRUE(exact.Matches(QStringLiteral("ovl*.wav")));
    EXPECT_FALSE(exact.Matches(QStringLiteral("OVL00001.WAV")));
    const auto wild = components::zipnames::ParseFilePatterns(QStringLiteral("OVL*.WAV OVL*.LST"));
    EXPECT_TRUE(wild.Matches(QStringLiteral("ovl00001.lst")));
    EXPECT_FALSE(wild.Matches(QStringLiteral("OVL00001.RTF")));
}

// Packing reports each entry as "File i of n" with its name and progress,
// and a handler's Cancel leaves the archive that was there before.
TEST(ZipControls, PackingReportsProgressAndCanBeCancelled) {
    for (const char* name : {"a.wav", "b.rtf", "c.txt"})
        WriteFile(QStringLiteral("d:\\src\\") + QLatin1String(name), QByteArray(20000, name[0]));
    platform::fs::MakeFolder(QStringLiteral("d:\\out"));
    ZipControl zip;
    zip.ZIPFile = QStringLiteral("d:\\out\\cart.zip");
    zip.ItemList = QStringLiteral("d:\\src\\a.wav d:\\src\\b.rtf d:\\src\\c.txt");
    QStringList majors, minors;
    int lastPercent = -1;
    bool percentsRise = true;
    // A new file starts its percentages afresh, so the last one is reset to -1; otherwise the
    // second file's first report would look like a step back from 100.
    zip.ZipMajorStatus = [&](const QString& item, int32_t, bool&) { majors << item; lastPercent = -1; };
    zip.ZipMinorStatus = [&](const QString& item, int32_t percent, bool&) {
        // The handler may be called many times for one entry, so a name is added just when it
        // differs from the one before.
        if (minors.isEmpty() || minors.last() != item) minors << item;
        percentsRise = percentsRise && percent >= lastPercent && percent <= 100;
        lastPercent = percent;
    };
    zip.Run(ZipControl::ActionAdd);
    ASSERT_EQ(zip.ErrorCode, 0);
    EXPECT_EQ(majors, QStringList({"File 1 of 3", "File 2 of 3", "File 3 of 3"}));
    EXPECT_EQ(minors, QStringList({"a.wav", "b.rtf", "c.txt"}));
    EXPECT_TRUE(percentsRise);
    EXPECT_EQ(lastPercent, 100);
    // The finished archive's bytes serve as the reference for the cancelled run below.
    const QByteArray packed = ReadFile(zip.ZIPFile);

    // A second packing cancelled at its second file changes nothing.
    WriteFile(QStringLiteral("d:\\src\\d.txt"), QByteArray(20000, 'd'));
    zip.ItemList = QStringLiteral("d:\\src\\d.txt");
    // A single new item is listed, so the run reaches "File 2" just when the entries already in
    // the archive are counted as well.
    zip.ZipMajorStatus = [](const QString& item, int32_t, bool& cancel) { cancel = item.startsWith("File 2"); };
    zip.ZipMinorStatus = nullptr;
    zip.Run(ZipControl::ActionAdd);
    EXPECT_EQ(zip.ErrorCode, components::zipcode::Cancelled);
    EXPECT_EQ(ReadFile(zip.ZIPFile), packed);
}

// Takes one archive through its whole life: pack, count, step, extract, pack again. The stages
// build on one another's files and on the fields left set in the two controls, so their order
// matters.
TEST(ZipControls, PackCountStepAndExtract) {
    WriteFile(QStringLiteral("d:\\src\\OVL00012.WAV"), QByteArray(5000, 'w'));
    WriteFile(QStringLiteral("d:\\src\\OVL00012.RTF"), "notes");
    WriteFile(QStringLiteral("d:\\other\\OVL00012.RTF"), "second of the name");
    ZipControl zip;
    zip.Reset();
    EXPECT_EQ(zip.CompressionFactor, 5);
    zip.ZIPFile = QStringLiteral("d:\\out\\cart.zip");
    platform::fs::MakeFolder(QStringLiteral("d:\\out"));
    // The list holds two files of the same bare name and one that does not exist. Both cases are
    // passed over without an error: the first OVL00012.RTF is kept, and the missing file does not
    // stop the WAV after it.
    zip.ItemList = QStringLiteral(" \"d:\\src\\OVL00012.RTF\" \"d:\\other\\OVL00012.RTF\" \"d:\\missing.x\" "
                                  "\"d:\\src\\OVL00012.WAV\"");
    zip.Run(ZipControl::ActionAdd);
    ASSERT_EQ(zip.ErrorCode, 0);

    UnzipControl unzip;
    unzip.Reset();
    unzip.ZIPFile = zip.ZIPFile;
    unzip.Filespec = QStringLiteral("OVL*.WAV OVL*.RTF");
    unzip.Run(UnzipControl::ActionCount);
    ASSERT_EQ(unzip.ErrorCode, 0);
    EXPECT_EQ(unzip.ReturnCount, 2);   // the second RTF of the same name was not added
    // Stepping follows the count made above. The third step goes past the two matches and gives an
    // empty string, which marks the end.
    unzip.Run(UnzipControl::ActionNext);
    EXPECT_EQ(unzip.ReturnString, QStringLiteral("OVL00012.RTF"));
    unzip.Run(UnzipControl::ActionNext);
    EXPECT_EQ(unzip.ReturnString, QStringLiteral("OVL00012.WAV"));
    unzip.Run(UnzipControl::ActionNext);
    EXPECT_EQ(unzip.ReturnString, QString());

    platform::fs::MakeFolder(QStringLiteral("d:\\x"));
    unzip.Destination = QStringLiteral("d:\\x");
    // The quoted name is in lower case, yet it selects the entry, and the extracted file carries
    // the archive's spelling, OVL00012.RTF.
    unzip.Filespec = QStringLiteral("\"ovl00012.rtf\"");
    unzip.Run(UnzipControl::ActionExtract);
    ASSERT_EQ(unzip.ErrorCode, 0);
    EXPECT_EQ(folderFiles(QStringLiteral("d:\\x")), QStringList{"OVL00012.RTF"});
    // "notes" shows that the file from d:\src went in, not the later one from d:\other.
    EXPECT_EQ(ReadFile(QStringLiteral("d:\\x\\OVL00012.RTF")), QByteArray("notes"));
    // An existing file is not overwritten unless asked.
    unzip.Run(UnzipControl::ActionExtract);
    EXPECT_NE(unzip.ErrorCode, 0);

    // Packing into the archive again replaces the entry of that name.
    WriteFile(QStringLiteral("d:\\src\\OVL00012.RTF"), "new notes");
    zip.ItemList = QStringLiteral("\"d:\\src\\OVL00012.RTF\"");
    zip.Run(ZipControl::ActionAdd);
    ASSERT_EQ(zip.ErrorCode, 0);
    // Two entries, not three, show that the second packing replaced the RTF instead of adding
    // another beside it.
    unzip.Filespec = QStringLiteral("*.*");
    unzip.Run(UnzipControl::ActionCount);
    EXPECT_EQ(unzip.ReturnCount, 2);

    // When no listed item exists the run does fail, unlike the first packing, where one of several
    // was missing.
    zip.ItemList = QStringLiteral("\"d:\\nothing\"");
    zip.Run(ZipControl::ActionAdd);
    EXPECT_EQ(zip.ErrorCode, components::zipcode::NothingToZip);
}

// Extracted files go through the safe rewrite: a replaced file keeps its
// mode, and a symbolic link in the destination is replaced, never written
// through.
TEST(ZipControls, ExtractionKeepsModesAndNeverWritesThroughALink) {
    writeRawArchive(QStringLiteral("d:\\in\\cart.zip"), {{"OVL00012.WAV", "audio"}, {"OVL00012.RTF", "notes"}});
    WriteFile(QStringLiteral("d:\\x\\OVL00012.WAV"), "old audio");
    ::chmod(QFile::encodeName(NativePath(QStringLiteral("d:\\x\\OVL00012.WAV"))).constData(), 0640);
    WriteFile(QStringLiteral("d:\\outside\\kept.rtf"), "kept");
    // The link stands at the very name the RTF entry is extracted to, so writing through it would
    // change kept.rtf outside the folder.
    ASSERT_TRUE(QFile::link(NativePath(QStringLiteral("d:\\outside\\kept.rtf")), NativePath(QStringLiteral("d:\\x\\OVL00012.RTF"))));
    UnzipControl unzip;
    unzip.Reset();
    unzip.ZIPFile = QStringLiteral("d:\\in\\cart.zip");
    unzip.Destination = QStringLiteral("d:\\x");
    unzip.Filespec = QStringLiteral("*.*");
    unzip.OverwriteFlag = true;
    unzip.Run(UnzipControl::ActionExtract);
    ASSERT_EQ(unzip.ErrorCode, 0);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(NativePath(QStringLiteral("d:\\x\\OVL00012.WAV"))).constData(), &st), 0);
    // The mask removes the file type bits and leaves the permission bits to compare.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFile(QStringLiteral("d:\\x\\OVL00012.WAV")), "audio");
    EXPECT_EQ(ReadFile(QStringLiteral("d:\\outside\\kept.rtf")), "kept");
    EXPECT_EQ(ReadFile(QStringLiteral("d:\\x\\OVL00012.RTF")), "notes");
    EXPECT_FALSE(QFileInfo(NativePath(QStringLiteral("d:\\x\\OVL00012.RTF"))).isSymLink());
}

// A damaged entry found part-way through an extraction: the files already
// replaced come back with their own bytes and mode, a replaced link comes
// back as the link, the new files go, and no temporary or set-aside file is
// left.
TEST(ZipControls, FailedExtractionPutsBackWhatItReplaced) {
    const QString zipPath = QStringLiteral("d:\\in\\cart.zip");
    // The three sound entries stand for three cases to undo: a replaced file, a file that is new,
    // and a replaced link. The damaged one comes last in the archive.
    writeRawArchive(zipPath, {{"OVL00012.WAV", "new audio"},
                              {"OVL00012.LST", "new list"},
                              {"OVL00012.JPG", "new picture"},
                              {"OVL00012.RTF", "notes damaged in the archive"}});
    QByteArray bytes = ReadFile(zipPath);
    // The text can be found in the raw bytes because writeRawArchive stores entries uncompressed.
    const qsizetype at = bytes.indexOf("damaged in the archive");
    ASSERT_GT(at, 0);
    // One byte is exchanged for another, so the length and the offsets in the archive stay right
    // and the fault shows up when the entry's data is read.
    bytes[at] = 'D';   // the stored CRC no longer matches
    WriteFile(zipPath, bytes);

    const QString wav = QStringLiteral("d:\\x\\OVL00012.WAV");
    WriteFile(wav, "old audio");
    ::chmod(QFile::encodeName(NativePath(wav)).constData(), 0640);
    WriteFile(QStringLiteral("d:\\outside\\picture.jpg"), "old picture");
    ASSERT_TRUE(QFile::link(NativePath(QStringLiteral("d:\\outside\\picture.jpg")),
                            NativePath(QStringLiteral("d:\\x\\OVL00012.JPG"))));

    UnzipControl unzip;
    unzip.Reset();
    unzip.ZIPFile = zipPath;
    unzip.Destination = QStringLiteral("d:\\x");
    unzip.Filespec = QStringLiteral("*.*");
    unzip.OverwriteFlag = true;
    unzip.Run(UnzipControl::ActionExtract);
    EXPECT_EQ(unzip.ErrorCode, components::zipcode::Corrupt);
    EXPECT_EQ(unzip.ReturnCount, 0);

    // Hidden and System are included so that a leftover dot file or dangling link would be listed
    // too. OVL00012.LST must be gone, since it was not there before.
    EXPECT_EQ(QDir(NativePath(QStringLiteral("d:\\x"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                                     QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"OVL00012.JPG", "OVL00012.WAV"}));
    EXPECT_EQ(ReadFile(wav), "old audio");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(NativePath(wav)).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_TRUE(QFileInfo(NativePath(QStringLiteral("d:\\x\\OVL00012.JPG"))).isSymLink());
    // Reading through the restored link shows that it still leads to the untouched picture.
    EXPECT_EQ(ReadFile(QStringLiteral("d:\\x\\OVL00012.JPG")), "old picture");
}

// Each archive pairs a harmless first entry with one that must be refused. If names were checked
// one at a time during extraction, OVL00012.WAV would already be on disk, so an empty folder shows
// that the whole archive was judged first.
TEST(ZipControls, HostileArchivesAreRefusedWithNothingWritten) {
    const std::vector<std::vector<RawEntry>> archives = {
        {{"OVL00012.WAV", "a"}, {"../OVL00012.RTF", "escape"}},
        {{"OVL00012.WAV", "a"}, {"/tmp/OVL00012.RTF", "absolute"}},
        {{"OVL00012.WAV", "a"}, {"..\\OVL00012.RTF", "backslash"}},
        {{"OVL00012.WAV", "a"}, {"C:OVL00012.RTF", "drive"}},
        {{"OVL00012.WAV", "a"}, {"sub/OVL00012.RTF", "folder"}},
        {{"OVL00012.WAV", "a"}, {"ovl00012.wav", "duplicate"}},
        {{"OVL00012.WAV", "a"}, {"OVL00012.RTF", "/etc/passwd", true}},
    };
    platform::fs::MakeFolder(QStringLiteral("d:\\x"));
    int k = 0;
    for (const auto& entries : archives) {
        const QString path = QStringLiteral("d:\\in\\bad%1.zip").arg(k++);
        writeRawArchive(path, entries);
        UnzipControl unzip;
        unzip.ZIPFile = path;
        unzip.Filespec = QStringLiteral("*.*");
        unzip.Destination = QStringLiteral("d:\\x");
        // Counting has to refuse the archive as well, so a caller learns of it before extracting.
        unzip.Run(UnzipControl::ActionCount);
        EXPECT_NE(unzip.ErrorCode, 0) << entries[1].name;
        unzip.Run(UnzipControl::ActionExtract);
        EXPECT_NE(unzip.ErrorCode, 0) << entries[1].name;
        EXPECT_TRUE(folderFiles(QStringLiteral("d:\\x")).isEmpty()) << entries[1].name;
        EXPECT_TRUE(folderFiles(QStringLiteral("d:\\")).isEmpty()) << entries[1].name;
    }

    // A missing archive and a file that is no archive give different codes, so a caller can tell
    // them apart.
    UnzipControl unzip;
    unzip.ZIPFile = QStringLiteral("d:\\in\\missing.zip");
    unzip.Run(UnzipControl::ActionCount);
    EXPECT_EQ(unzip.ErrorCode, components::zipcode::NoSuchZipFile);
    WriteFile(QStringLiteral("d:\\in\\notzip.zip"), "this is not an archive");
    unzip.ZIPFile = QStringLiteral("d:\\in\\notzip.zip");
    unzip.Run(UnzipControl::ActionCount);
    EXPECT_EQ(unzip.ErrorCode, components::zipcode::Corrupt);
}

} // namespace
} // namespace orvale::testing
