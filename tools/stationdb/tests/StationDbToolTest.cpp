// orvale-stationdb run as a station engineer runs it: making a station
// database without a display, checking it, reading its title, and the log
// import on the file it made.
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include "tools/rundownintake/IntakeRun.h"
#include "tools/rundownintake/demo/IntakeDemo.h"
#include "platform/Paths.h"
#include "platform/dao/Dao.h"
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QFile>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvale;
using namespace orvale::testing;

namespace {

ProgramRun StationDb(const QStringList& args) { return RunProgram(QStringLiteral("orvale-stationdb"), args); }

QString InRoot(const QString& name) { return QDir(MachineRoot()).filePath(name); }

mode_t ModeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

TEST(StationDbTool, MakesChecksAndNamesADatabase) {
    const QString file = InRoot("Station.mdb");
    const ProgramRun made = StationDb({"create", file, "Radio North"});
    ASSERT_EQ(made.exitCode, 0) << made.err.data();
    EXPECT_TRUE(made.out.contains("station database \"Radio North\" made")) << made.out.data();
    // Only the database itself is left: no half-made file, no side file.
    EXPECT_EQ(QDir(MachineRoot()).entryList({"*Station.mdb*"}, QDir::Files | QDir::Hidden), QStringList{"Station.mdb"});

    const ProgramRun checked = StationDb({"check", file});
    EXPECT_EQ(checked.exitCode, 0) << checked.err.data();
    EXPECT_TRUE(checked.out.contains("station database \"Radio North\"") && checked.out.contains(": ok"))
        << checked.out.data();
    const ProgramRun title = StationDb({"title", file});
    EXPECT_EQ(title.exitCode, 0);
    EXPECT_EQ(title.out, "Radio North\n");

    // An existing file stays as it was unless --force replaces it.
    const ProgramRun again = StationDb({"create", file, "Other"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains("exists already (--force replaces it)")) << again.err.data();
    EXPECT_EQ(StationDb({"title", file}).out, "Radio North\n");
    ASSERT_EQ(StationDb({"create", file, "Radio South", "--force"}).exitCode, 0);
    EXPECT_EQ(StationDb({"title", file}).out, "Radio South\n");
}

// Never readable by other users, whatever the umask lets through.
TEST(StationDbTool, ANewFileHasNoBitsForOthers) {
    for (const auto& [mask, expected] : {std::pair<mode_t, mode_t>{022, 0640}, {002, 0660}, {000, 0660}}) {
        const QString file = InRoot(QStringLiteral("Mode%1.mdb").arg(mask, 3, 8, QLatin1Char('0')));
        const mode_t old = ::umask(mask);
        const ProgramRun made = StationDb({"create", file});
        ::umask(old);
        ASSERT_EQ(made.exitCode, 0) << made.err.data();
        EXPECT_EQ(ModeOf(file), expected) << "umask " << std::oct << mask;
    }
}

TEST(StationDbTool, FailuresAndBadCommandLines) {
    const QString junk = InRoot("Junk.mdb");
    ASSERT_TRUE(WriteFile(junk, "not a database"));
    struct Case {
        QStringList args;
        int status;
        const char* said;
    };
    const Case cases[] = {
        {{"check", junk}, 1, "Junk.mdb: is damaged: the file is shorter than a database header; it cannot be repaired"},
        {{"check", junk, "--repair"}, 1, "Junk.mdb: is damaged: the file is shorter than a database header; it cannot be repaired"},
        {{"title", InRoot("Missing.mdb")}, 1, "Missing.mdb: no such database file"},
        {{"create", InRoot("no/such/folder/New.mdb")}, 1, "its folder does not exist"},
        {{}, 2, "no command given"},
        {{"creat", "x.mdb"}, 2, "unknown command creat"},
        {{"create"}, 2, "create takes FILE and an optional TITLE"},
        {{"check", junk, "--frce"}, 2, "unknown switch --frce"},
        {{"title", junk, "--force"}, 2, "--force belongs to create"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = StationDb(c.args);
        EXPECT_EQ(run.exitCode, c.status) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.said)) << c.args.join(' ').toStdString() << ": " << run.err.data();
        if (c.status == 2) {
            EXPECT_TRUE(run.err.contains("usage: orvale-stationdb")) << run.err.data();
        }
    }
    EXPECT_EQ(ReadFile(junk), "not a database");
    const ProgramRun help = StationDb({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("Exit status: 0 when everything asked was done")) << help.out.data();
}

// A station database with `rows` log items, closed again (nothing in a
// log beside it).
bool MakeStationWithLog(const QString& file, int rows) {
    if (StationDb({"create", file, "Radio North"}).exitCode != 0) return false;
    namespace dao = platform::dao;
    auto db = dao::Workspace::Default().OpenDatabase(file);
    if (!db || !dao::Workspace::Default().BeginTrans()) return false;
    for (int i = 1; i <= rows; ++i)
        if (!db->Execute("INSERT INTO [Log] (RIndex, EntryType, Description1, Notes) VALUES (?, 1, ?, ?)",
                         {double(i), QString("Title %1").arg(i), QString(200, QChar('n'))}))
            return false;
    const bool ok = dao::Workspace::Default().CommitTrans();
    db->Close();
    return ok;
}

int LogRows(const QString& file) {
    auto db = platform::dao::Workspace::Default().OpenDatabase(file);
    auto rs = db ? db->OpenRecordset("SELECT count(*) AS n FROM [Log]", platform::dao::dbOpenSnapshot) : nullptr;
    const int rows = rs ? rs->Value("n").toInt() : -1;
    if (db) db->Close();
    return rows;
}

// A station database another account owns (mode 0600) is named with the
// system's reason by every program that opens it, never as damaged, no
// repair is started on it, and create --force does not replace it: nothing
// beside it changes.
TEST(StationDbTool, AFileOfAnotherAccountIsNamedWithTheSystemsReason) {
    qputenv("ORVALE_USERNAME", "scheduler");
    ASSERT_TRUE(demo::MakeIntakeStation());
    const QString database = platform::paths::ToNative(demo::IntakeDatabasePath());
    ASSERT_TRUE(demo::WriteIntakeLogs(rundownintake::TodayNumber() + 1, 2));
    const QByteArray before = ReadFile(database);
    const QStringList around = QDir(QFileInfo(database).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(::chown(QFile::encodeName(database).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(database).constData(), 0600), 0);
    struct Case {
        QString program;
        QStringList args;
    };
    const Case cases[] = {
        {"orvale-stationdb", {"check", database}},
        {"orvale-stationdb", {"check", database, "--repair"}},
        {"orvale-stationdb", {"title", database}},
        // one that cannot be locked is not replaced either
        {"orvale-stationdb", {"create", database, "Other", "--force"}},
        {"RundownIntake3", {"/AUTO", "/QUIT", "/DATABASE=" + demo::kIntakeDatabase}},
        {"RundownOutput3", {"/DATABASE=" + demo::kIntakeDatabase, "/export=" + InRoot("day.xml"), "/silent"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.program + ' ' + c.args.join(' ')).toStdString());
        const WithoutFileRightsRun closed = RunProgramWithoutFileRights(c.program, c.args);
        if (!closed.skipped.isEmpty()) GTEST_SKIP() << closed.skipped.toStdString();
        EXPECT_EQ(closed.run.exitCode, 1) << closed.run.err.data();
        EXPECT_TRUE(closed.run.err.contains("Permission denied")) << closed.run.err.data();
        for (const char* wrong : {"damaged", "Unrecognized", "does not open", "repair"})
            EXPECT_FALSE(closed.run.err.contains(wrong)) << wrong << ": " << closed.run.err.data();
    }
    qunsetenv("ORVALE_USERNAME");
    EXPECT_EQ(ReadFile(database), before);
    EXPECT_EQ(QDir(QFileInfo(database).absolutePath()).entryList(QDir::Files | QDir::Hidden), around);

    // In a folder the account may not enter, a database is not "missing".
    const QString closedFolder = InRoot("theirs");
    ASSERT_TRUE(QDir().mkpath(closedFolder));
    const QString hidden = closedFolder + "/Station.mdb";
    ASSERT_EQ(StationDb({"create", hidden}).exitCode, 0);
    ASSERT_EQ(::chown(QFile::encodeName(closedFolder).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(closedFolder).constData(), 0700), 0);
    for (const QStringList& args : {QStringList{"check", hidden, "--repair"}, QStringList{"title", hidden}}) {
        const WithoutFileRightsRun closed = RunProgramWithoutFileRights("orvale-stationdb", args);
        EXPECT_EQ(closed.run.exitCode, 1) << closed.run.err.data();
        EXPECT_TRUE(closed.run.err.contains((hidden + ": could not be read: Permission denied").toUtf8()))
            << closed.run.err.data();
    }
}

// Three damaged station databases: a few pages overwritten, the file cut
// short, the header destroyed.  check names each as damaged and changes
// nothing; --repair recovers what can be read into a file that checks sound,
// keeps the old one as <name>-0001.BAK and says what was recovered and what
// was lost; a destroyed header is refused with that reason.
TEST(StationDbTool, RepairRecoversWhatCanBeRead) {
    constexpr int kRows = 3000;
    const QString sound = InRoot("Sound.mdb");
    ASSERT_TRUE(MakeStationWithLog(sound, kRows));
    const QByteArray original = ReadFile(sound);
    ASSERT_EQ(LogRows(sound), kRows);
    constexpr int kPage = 4096;
    ASSERT_GT(original.size(), 200 * kPage);
    QRandomGenerator noise(66);
    const auto scrambled = [&](QByteArray bytes, qsizetype at, qsizetype length) {
        for (qsizetype i = 0; i < length; ++i) bytes[at + i] = char(noise.generate());
        return bytes;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        bool repairable;
        const char* lost;   // what the repair says was lost
        bool everyRow;      // every log row is still on a page that reads
    };
    QByteArray pages = original;
    for (const int page : {30, 90, 150}) pages = scrambled(pages, page * kPage, kPage);
    // The log's top page (which leads to all its others) destroyed: its
    // rows stand on pages no tree leads to any more.
    const int logRoot = [&] {
        auto db = platform::dao::Workspace::Default().OpenDatabase(sound);
        auto rs = db ? db->OpenRecordset("SELECT rootpage FROM sqlite_master WHERE name = 'Log'",
                                         platform::dao::dbOpenSnapshot)
                     : nullptr;
        const int root = rs ? rs->Value("rootpage").toInt() : 0;
        if (db) db->Close();
        return root;
    }();
    ASSERT_GT(logRoot, 1);
    const Case cases[] = {
        {"Pages.mdb", pages, true, "lost: the rows on 3 pages", false},
        {"Top.mdb", scrambled(original, (logRoot - 1) * kPage, kPage), true, "lost: the rows on 1 page", true},
        {"Cut.mdb", original.left(original.size() / 2), true, "lost: the rows on ", false},
        {"Header.mdb", scrambled(original, 0, 100), false, "its header is not that of an SQLite database", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = InRoot(c.name);
        ASSERT_TRUE(WriteFile(file, c.bytes));
        for (const QStringList& look : {QStringList{"check", file}, QStringList{"title", file}}) {
            const ProgramRun run = StationDb(look);
            EXPECT_EQ(run.exitCode, 1) << run.err.data();
            EXPECT_TRUE(run.err.contains(QString("%1: is damaged: ").arg(file).toUtf8())) << run.err.data();
            EXPECT_EQ(run.err.contains("(check --repair recovers what can be read)"), c.repairable) << run.err.data();
        }
        EXPECT_EQ(ReadFile(file), c.bytes);
        const QString backup = InRoot(QString(c.name).replace(".mdb", "-0001.BAK"));
        EXPECT_FALSE(QFile::exists(backup));

        const ProgramRun repaired = StationDb({"check", file, "--repair"});
        if (!c.repairable) {
            EXPECT_EQ(repaired.exitCode, 1) << repaired.out.data();
            EXPECT_TRUE(repaired.err.contains(c.lost)) << repaired.err.data();
            EXPECT_TRUE(repaired.err.contains("it cannot be repaired")) << repaired.err.data();
            EXPECT_EQ(ReadFile(file), c.bytes);
            EXPECT_FALSE(QFile::exists(backup));
            continue;
        }
        EXPECT_EQ(repaired.exitCode, 0) << repaired.err.data();
        EXPECT_TRUE(repaired.out.contains("repaired: recovered 7 of 7 tables and ")) << repaired.out.data();
        EXPECT_TRUE(repaired.out.contains(c.lost)) << repaired.out.data();
        EXPECT_TRUE(repaired.out.contains("  table Description: 1 row recovered\n")) << repaired.out.data();
        EXPECT_TRUE(repaired.out.contains("  table Log: ")) << repaired.out.data();
        EXPECT_TRUE(repaired.out.contains(("The old file is kept as " + backup).toUtf8())) << repaired.out.data();
        EXPECT_TRUE(repaired.out.contains("station database \"Radio North\", structure version 2.604: ok"))
            << repaired.out.data();
        // the old file as it was, but for its header's journal mode and
        // change counter (the repair took its lock)
        EXPECT_EQ(ReadFile(backup).mid(100), c.bytes.mid(100));
        const ProgramRun checked = StationDb({"check", file});
        EXPECT_EQ(checked.exitCode, 0) << checked.err.data();
        const int rows = LogRows(file);
        if (c.everyRow) {
            EXPECT_EQ(rows, kRows);
        } else {
            EXPECT_GT(rows, c.bytes.size() == original.size() ? kRows * 9 / 10 : kRows / 3);
            EXPECT_LT(rows, kRows);
        }
        EXPECT_TRUE(repaired.out.contains(QString("  table Log: %1 rows recovered; lost: ").arg(rows).toUtf8()))
            << repaired.out.data();
    }
}

// The SQLite shell has run what it was given before "held".
bool Holding(QProcess& shell) {
    shell.write("SELECT 'held';\n");
    QByteArray said;
    while (!said.contains("held\n") && shell.waitForReadyRead(10000)) said += shell.readAllStandardOutput();
    return said.contains("held\n");
}

// Another program holding the station database, in a write transaction or
// with its committed pages still in the file's log: create --force waits,
// then names the file and the other program, exits 1 and changes nothing;
// once that program has closed it, the file is replaced with nothing of the
// old one's beside it.
TEST(StationDbTool, ForceNeverReplacesADatabaseInUse) {
    const QString file = InRoot("InUse.mdb");
    const auto sideFiles = [&] {
        return QDir(MachineRoot()).entryList({"*InUse.mdb?*"}, QDir::Files | QDir::Hidden | QDir::System);
    };
    struct Case {
        const char* how;
        const char* statements;
    };
    const Case cases[] = {
        {"a write transaction", "BEGIN IMMEDIATE; UPDATE Description SET Description = 'Theirs';\n"},
        {"committed pages in its log",
         "PRAGMA wal_autocheckpoint = 0; UPDATE Description SET Description = 'Theirs';\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        QFile::remove(file);
        ASSERT_EQ(StationDb({"create", file, "Ours"}).exitCode, 0);
        QProcess other;
        other.start("sqlite3", {file});
        ASSERT_TRUE(other.waitForStarted(10000)) << "sqlite3 (the SQLite shell) is needed";
        other.write(c.statements);
        ASSERT_TRUE(Holding(other));
        ASSERT_TRUE(QFile::exists(file + "-wal"));

        const ProgramRun refused = StationDb({"create", file, "New", "--force"});
        EXPECT_EQ(refused.exitCode, 1) << refused.out.data();
        EXPECT_TRUE(refused.err.contains(
            (file + ": another program has it open (waited 15 s for it); nothing was changed").toUtf8()))
            << refused.err.data();
        EXPECT_EQ(sideFiles(), QStringList({"InUse.mdb-shm", "InUse.mdb-wal"}));

        // The other program's change stands once it ends.
        other.write(QByteArray(c.how[0] == 'a' ? "COMMIT;\n" : "") + ".quit\n");
        other.closeWriteChannel();
        ASSERT_TRUE(other.waitForFinished(10000));
        EXPECT_EQ(StationDb({"title", file}).out, "Theirs\n");
        EXPECT_EQ(sideFiles(), QStringList());
    }

    // A log left beside the file by a program that was killed goes into the
    // old file and away with it; nothing of it meets the new file.
    QProcess killed;
    killed.start("sqlite3", {file});
    ASSERT_TRUE(killed.waitForStarted(10000));
    killed.write("PRAGMA wal_autocheckpoint = 0; UPDATE Description SET Description = 'Killed';\n");
    ASSERT_TRUE(Holding(killed));
    ::kill(pid_t(killed.processId()), SIGKILL);
    killed.waitForFinished(10000);
    ASSERT_TRUE(QFile::exists(file + "-wal"));
    const ProgramRun made = StationDb({"create", file, "New", "--force"});
    EXPECT_EQ(made.exitCode, 0) << made.err.data();
    EXPECT_EQ(sideFiles(), QStringList());
    EXPECT_EQ(StationDb({"title", file}).out, "New\n");
    QProcess integrity;
    integrity.start("sqlite3", {file, "PRAGMA integrity_check"});
    ASSERT_TRUE(integrity.waitForFinished(10000));
    EXPECT_EQ(integrity.readAllStandardOutput(), "ok\n");
}

// The log import opens the new file unattended and imports into it.
// A create on a nearly full disk fails with the database's reason and leaves
// nothing behind, whatever the room (not even SQLite's journal and index);
// so do the leftovers of a run that was killed, at the next create, which
// then works.  A sound database on a full disk is named as such by check,
// not as a file that does not open (and --repair touches nothing).
TEST(StationDbTool, AFullDiskLeavesNothingBehindAndIsNamedAsSuch) {
    const QString folder = InRoot("stations");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + "/Station.mdb";
    const auto left = [&] { return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System); };
    for (const qint64 room : {0, 8192, 40000, 100000, 1000000}) {
        SCOPED_TRACE(room);
        const SmallDiskRun full = RunProgramWithFolderFull(folder, room, "orvale-stationdb", {"create", file});
        if (!full.skipped.isEmpty()) GTEST_SKIP() << full.skipped.toStdString();
        EXPECT_EQ(full.run.exitCode, 1) << full.run.err.data();
        EXPECT_TRUE(full.run.err.contains(file.toUtf8() + ": ")) << full.run.err.data();
        EXPECT_TRUE(full.run.err.contains("database or disk is full")) << full.run.err.data();
        EXPECT_EQ(left(), QStringList()) << left().join(' ').toStdString();
    }

    // What a killed create left (its process long gone) goes at the next one.
    for (const char* side : {"", "-wal", "-shm"})
        ASSERT_TRUE(WriteFile(folder + "/.Station.mdb.new-4194300" + side, QByteArray(4096, 'x')));
    const SmallDiskRun roomy = RunProgramWithFolderFull(folder, 4 << 20, "orvale-stationdb", {"create", file});
    EXPECT_EQ(roomy.run.exitCode, 0) << roomy.run.err.data();
    EXPECT_EQ(left(), QStringList{"Station.mdb"});

    for (const QStringList& check : {QStringList{"check", file}, QStringList{"check", file, "--repair"}}) {
        const SmallDiskRun full = RunProgramWithFolderFull(folder, 0, "orvale-stationdb", check);
        EXPECT_EQ(full.run.exitCode, 1) << full.run.err.data();
        EXPECT_TRUE(full.run.err.contains("could not be read (error 3043): Not enough space on disk: database or disk is full."))
            << full.run.err.data();
        EXPECT_FALSE(full.run.err.contains("does not open") || full.run.err.contains("repair")) << full.run.err.data();
    }
    const ProgramRun checked = StationDb({"check", file});
    EXPECT_EQ(checked.exitCode, 0) << checked.err.data();
    EXPECT_FALSE(QFile::exists(file + "-0001.BAK"));
}

TEST(StationDbTool, TheLogImportRunsOnTheNewFile) {
    qputenv("ORVALE_USERNAME", "scheduler");
    ASSERT_TRUE(demo::MakeIntakeStation());
    const QString database = platform::paths::ToNative(demo::IntakeDatabasePath());
    ASSERT_TRUE(QFile::remove(database));
    const ProgramRun made = StationDb({"create", demo::IntakeDatabasePath(), "Intake Station"});
    ASSERT_EQ(made.exitCode, 0) << made.err.data();
    ASSERT_TRUE(demo::WriteIntakeSettings(demo::IntakeDatabasePath()));
    const int32_t firstDay = rundownintake::TodayNumber() + 1;
    ASSERT_TRUE(demo::WriteIntakeLogs(firstDay, 24));
    const ProgramRun run = RunProgram("RundownIntake3", {"/AUTO", "/QUIT", "/DATABASE=" + demo::kIntakeDatabase});
    qunsetenv("ORVALE_USERNAME");
    ASSERT_EQ(run.exitCode, 0) << run.err.data();
    EXPECT_EQ(demo::CheckIntakeLog(firstDay, 24).join('\n').toStdString(), "");
}

} // namespace
