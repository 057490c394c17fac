// orvale-stationdb run as a station engineer runs it: making a station
// database without a display, checking it, reading its title, and the log
// import on the file it made.
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include "tools/rundownintake/IntakeRun.h"
#include "tools/rundownintake/demo/IntakeDemo.h"
#include "platform/Paths.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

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
        {{"check", junk}, 1, "Junk.mdb: does not open as a database"},
        {{"check", junk, "--repair"}, 1, "the repair failed; the file is as it was"},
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
        if (c.status == 2) EXPECT_TRUE(run.err.contains("usage: orvale-stationdb")) << run.err.data();
    }
    EXPECT_EQ(ReadFile(junk), "not a database");
    const ProgramRun help = StationDb({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("Exit status: 0 when everything asked was done")) << help.out.data();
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
