// Files that hold secrets: their mode and group when made, the tightening of
// one that every user may read, and the registry store with its side files.
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "testsupport/TestRoot.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvale::platform;
using orvale::testing::MachineRoot;

namespace {

// The struct starts zeroed and the result of stat is not checked, so a path that does not exist
// reads as mode 0 and group 0, and a comparison with a mode such as 0600 fails.
struct stat StatOf(const QString& native) {
    struct stat st {};
    ::stat(QFile::encodeName(native).constData(), &st);
    return st;
}

// The mask drops the file type bits and keeps setuid, setgid and sticky, so a regular file's
// 0100600 becomes 0600.
mode_t ModeOf(const QString& native) { return StatOf(native).st_mode & 07777; }

// The mode is set by chmod once the folder exists, because the mode mkpath gives goes through the
// umask and could lose bits such as the group's write bit in 0770.
QString MakeFolder(const QString& name, mode_t mode) {
    const QString folder = MachineRoot() + u'/' + name;
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), mode);
    return folder;
}

// A new file opens to the group only where the group may write in the folder: 0750 gives 0600,
// 0770 gives 0660. Even 0777 gives others nothing.
TEST(PrivateFile, ModeFollowsTheFoldersGroupButNeverOthers) {
    const mode_t savedMask = ::umask(0);   // the mode is set exactly, whatever the umask
    struct Case { mode_t folder; mode_t file; };
    const Case cases[] = {{0700, 0600}, {0755, 0600}, {0750, 0600}, {0770, 0660}, {02775, 0660}, {0777, 0660}};
    for (const Case& c : cases) {
        // The octal mode becomes part of the name (0700 gives f700), so each case starts in a
        // folder of its own with no file in it yet.
        const QString folder = MakeFolder(QStringLiteral("f%1").arg(c.folder, 0, 8), c.folder);
        const QString file = folder + QStringLiteral("/Directory.db");
        QStringList notices;
        EXPECT_TRUE(fs::PreparePrivateFile(file, &notices));
        EXPECT_EQ(ModeOf(file), c.file) << "folder mode " << std::oct << c.folder;
        EXPECT_TRUE(notices.isEmpty()) << notices.join('\n').toStdString();
    }
    ::umask(savedMask);
}

// The folder has no setgid bit, so on Linux a new file would normally take the process's own
// group; a match with the folder's group shows that PreparePrivateFile sets it.
TEST(PrivateFile, TakesTheSharedFoldersGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a folder another group needs root";
    const QString folder = MakeFolder(QStringLiteral("shared"), 0770);
    const gid_t stationGroup = 4242;
    // An owner of -1 leaves the owner unchanged, so only the group moves.
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), uid_t(-1), stationGroup), 0);
    const QString file = folder + QStringLiteral("/Directory.db");
    ASSERT_TRUE(fs::PreparePrivateFile(file));
    EXPECT_EQ(StatOf(file).st_gid, stationGroup);
    EXPECT_EQ(ModeOf(file), 0660u);
}

TEST(PrivateFile, ExistingFilesOpenToOthersAreTightenedWithTheirSideFiles) {
    const QString folder = MakeFolder(QStringLiteral("data"), 0755);
    const QString file = folder + QStringLiteral("/Directory.db");
    for (const char* name : {"", "-journal"}) {
        // Beginning with the signature is enough for a file to count as the program's own; what
        // follows need not be a valid database.
        ASSERT_TRUE(orvale::testing::WriteFile(file + name, fs::kSqliteSignature + "x"));
        ::chmod(QFile::encodeName(file + name).constData(), 0646);
    }
    QStringList notices;
    EXPECT_TRUE(fs::PreparePrivateFile(file, &notices, fs::kSqliteSignature));
    EXPECT_EQ(ModeOf(file), 0640u);   // the owner's and group's bits stay as they were
    EXPECT_EQ(ModeOf(file + "-journal"), 0640u);
    // Two files were tightened, so there are two notices, the database's first, with its path and
    // the mode it had before the change.
    ASSERT_EQ(notices.size(), 2);
    EXPECT_TRUE(notices[0].contains(file)) << notices[0].toStdString();
    EXPECT_TRUE(notices[0].contains("0646")) << notices[0].toStdString();
    // A private file is left alone, without a word.
    notices.clear();
    // 0640 passes, although a new file in this 0755 folder would get 0600: group access on an
    // existing file is left as it is.
    EXPECT_TRUE(fs::PreparePrivateFile(file, &notices));
    EXPECT_TRUE(notices.isEmpty());
}

// Only the program's own file is tightened: a folder, or a file of another
// kind, named in its place is refused by name and keeps its mode.
TEST(PrivateFile, APathThatIsNotTheProgramsFileKeepsItsMode) {
    const QString folder = MakeFolder(QStringLiteral("given"), 0755);
    const QString other = folder + QStringLiteral("/notes.txt");
    ASSERT_TRUE(orvale::testing::WriteFile(other, "station notes"));
    ::chmod(QFile::encodeName(other).constData(), 0644);
    // Both paths are readable by others, so a call that tightened first and checked the kind
    // afterwards would change these modes.
    struct Case { QString path; const char* says; mode_t mode; };
    for (const Case& c : {Case{folder, "a folder", 0755}, Case{other, "not a file of this program", 0644}}) {
        QStringList notices;
        EXPECT_FALSE(fs::PreparePrivateFile(c.path, &notices, fs::kSqliteSignature));
        EXPECT_EQ(ModeOf(c.path), c.mode) << c.path.toStdString();
        ASSERT_EQ(notices.size(), 1);
        EXPECT_TRUE(notices[0].contains(c.path) && notices[0].contains(c.says)) << notices[0].toStdString();
    }
}

// The missing folder is not created on the way: the call fails and its one notice carries the
// system's error text.
TEST(PrivateFile, MissingFolderIsReported) {
    QStringList notices;
    EXPECT_FALSE(fs::PreparePrivateFile(MachineRoot() + "/no/such/folder/x.db", &notices));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains("No such file or directory")) << notices[0].toStdString();
}

TEST(PrivateFile, RegistryStoreAndItsSideFilesArePrivate) {
    const QString folder = MakeFolder(QStringLiteral("machine"), 0755);
    const QString file = folder + QStringLiteral("/registry.db");
    RegistryStore store(file);
    ASSERT_TRUE(store.IsOpen());
    ASSERT_TRUE(store.WriteString(RegRoot::LocalMachine, "Software\\x", "v", "text"));
    EXPECT_EQ(ModeOf(file), 0600u);
    // SQLite gives its log and shared memory files the mode of the database, so they are private
    // only if the database already is when they appear.
    for (const char* side : {"-wal", "-shm"}) {
        ASSERT_TRUE(QFile::exists(file + side)) << side;   // the store keeps its log while open
        EXPECT_EQ(ModeOf(file + side), 0600u) << side;
    }
}

} // namespace

namespace {

// The streaming safe rewrite: private while it fills, then the replaced
// file's mode (a new file: the default mode); abandoned, it leaves nothing.
TEST(FileReplacer, PrivateWhileWrittenThenTheReplacedFilesMode) {
    // With this mask a new file's default mode is 0666 less 022, the 0644 expected for NEW.LST.
    const mode_t savedMask = ::umask(022);
    const QString folder = MakeFolder(QStringLiteral("carts"), 0755);
    struct Case { const char* name; mode_t before; mode_t after; };
    const Case cases[] = {{"OLD.WAV", 0664, 0664}, {"KEPT.RTF", 0640, 0640}, {"NEW.LST", 0, 0644}};
    for (const Case& c : cases) {
        const QString target = folder + u'/' + QLatin1String(c.name);
        // A before mode of 0 means that the target does not exist yet, so Commit has no mode to
        // carry over.
        if (c.before) {
            ASSERT_TRUE(orvale::testing::WriteFile(target, "old"));
            ::chmod(QFile::encodeName(target).constData(), c.before);
        }
        fs::FileReplacer file;
        ASSERT_TRUE(file.Open(target));
        EXPECT_EQ(ModeOf(file.TemporaryPath()), 0600u) << c.name;
        ASSERT_TRUE(file.Write("new"));
        ASSERT_TRUE(file.Commit());
        EXPECT_EQ(ModeOf(target), c.after) << c.name;
        EXPECT_EQ(orvale::testing::ReadFile(target), "new");
    }
    {
        // Leaving the block without Commit runs the destructor, which has to drop the temporary
        // file and leave the target with the content from the loop.
        fs::FileReplacer abandoned;
        ASSERT_TRUE(abandoned.Open(folder + "/OLD.WAV") && abandoned.Write("half"));
    }
    EXPECT_EQ(orvale::testing::ReadFile(folder + "/OLD.WAV"), "new");
    // Hidden files are listed too, so a leftover whose name starts with a dot would also raise the
    // count above the three targets.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 3);   // no temporary left
    ::umask(savedMask);
}

// The open 0777 folder does not matter here: a unique file gets 0600, where PreparePrivateFile
// would let the group in with 0660.
TEST(FileReplacer, UniqueTemporaryFilesArePrivate) {
    const QString name = fs::CreateUniqueFile(MakeFolder(QStringLiteral("tmp"), 0777), QStringLiteral("~tmp"));
    ASSERT_FALSE(name.isEmpty());
    EXPECT_EQ(ModeOf(name), 0600u);
}

} // namespace
