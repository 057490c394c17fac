// RundownOutput3 run from the command line on the log import tool's demo
// station: its import of hours beside an intake, and killed in the middle
// of an import that replaces hours.
#include "components/helpers/RegistryHelper.h"
#include "platform/OwnerFile.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include "tools/common/frame/LogImportHold.h"
#include "tools/rundownintake/IntakeRun.h"
#include "tools/rundownintake/demo/IntakeDemo.h"
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <random>

namespace orvale::testing {
namespace {

std::string Joined(const QStringList& lines) { return lines.join("\n").toStdString(); }

const QStringList kIntake = {"/AUTO", "/QUIT", "/DATABASE=" + demo::kIntakeDatabase};

QString DayText(int32_t day) { return QDate(1899, 12, 30).addDays(day).toString("yyyy-MM-dd"); }

struct RundownOutputBesideAnIntake : ::testing::Test {
    void SetUp() override {
        qputenv("ORVALE_USERNAME", "scheduler");
        ASSERT_TRUE(demo::MakeIntakeStation());
        ASSERT_TRUE(demo::WriteIntakeLogs(day, kHours));
    }
    void TearDown() override { qunsetenv("ORVALE_USERNAME"); }
    // The import of the exported day over itself, from its first hour.
    QStringList ImportArguments(bool overwrite) const {
        QStringList arguments = {"/DATABASE=" + demo::kIntakeDatabase, "/start=" + DayText(day) + "T00:00:00",
                                 "/import=" + file, "/silent"};
        if (overwrite) arguments << "/overwrite";
        return arguments;
    }
    QStringList ExportArguments() const {
        return {"/DATABASE=" + demo::kIntakeDatabase, "/start=" + DayText(day) + "T00:00:00",
                "/end=" + DayText(day) + QString("T%1:00:00").arg(kHours - 1), "/export=" + file, "/silent"};
    }
    ProgramRun Export() const { return RunProgram("RundownOutput3", ExportArguments()); }

    static constexpr int kHours = 12;
    const int32_t day = rundownintake::TodayNumber() + 1;
    const QString file = NativePath("c:\\Exports\\day.xml");
};

// Killed at random moments while it replaces every hour of the day with the
// exported copy, the import never loses an hour: after the next whole run
// the log is the day as it was, every hour with its songs and adverts.
TEST_F(RundownOutputBesideAnIntake, AnOverwriteImportKilledAtRandomMomentsLosesNoHour) {
    ASSERT_EQ(RunProgram("RundownIntake3", kIntake).exitCode, 0);
    ASSERT_TRUE(QDir().mkpath(NativePath("c:\\Exports")));
    ASSERT_EQ(Export().exitCode, 0);
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(RunProgram("RundownOutput3", ImportArguments(true)).exitCode, 0);
    const int whole = int(clock.elapsed());
    const QStringList expected = demo::IntakeLogRows();
    ASSERT_EQ(Joined(demo::CheckIntakeLog(day, kHours, false)), "");

    std::mt19937 random(46);
    std::uniform_int_distribution<int> moment(whole / 5, whole);
    int kills = 0;
    for (int round = 0; round < 8; ++round) {
        kills += RunProgramKilledAfter("RundownOutput3", ImportArguments(true), moment(random)).killed;
        EXPECT_EQ(Joined(demo::CheckIntakeLog(day, kHours, false)), "") << "after kill " << round;
    }
    EXPECT_EQ(RunProgram("RundownOutput3", ImportArguments(true)).exitCode, 0);
    EXPECT_EQ(demo::IntakeLogRows(), expected);
    EXPECT_GT(kills, 0);
}

// A file whose first hour holds 32,767 entries (the most a list of entries
// holds, far more than an hour of the log can) is refused at once: the
// import ends with 1, says why on stderr and writes nothing, with or
// without /overwrite (the hours in the log stay as they were).
TEST_F(RundownOutputBesideAnIntake, AnHourOfTheLargestCountIsRefusedAndTheImportEnds) {
    ASSERT_EQ(RunProgram("RundownIntake3", kIntake).exitCode, 0);   // the hours an overwrite would replace
    ASSERT_TRUE(QDir().mkpath(NativePath("c:\\Exports")));
    QByteArray lines = "ItemType=98\r\n";
    for (int i = 0; i < 32766; ++i) lines += "ItemType=2\r\n";
    lines += "ItemType=98\r\nItemType=2\r\n";
    const QString big = NativePath("c:\\Exports\\big.log");
    ASSERT_TRUE(WriteFile(big, lines));
    const QStringList before = demo::IntakeLogRows();
    for (const bool overwrite : {false, true}) {
        // over the day's hours, or into free hours two days on
        QStringList arguments = ImportArguments(overwrite);
        arguments.replaceInStrings(QRegularExpression("^/import=.*"), "/import=" + big);
        if (!overwrite)
            arguments.replaceInStrings(QRegularExpression("^/start=.*"), "/start=" + DayText(day + 2) + "T00:00:00");
        QElapsedTimer clock;
        clock.start();
        const ProgramRun run = RunProgram("RundownOutput3", arguments);
        EXPECT_EQ(run.exitCode, 1) << run.err.data();
        EXPECT_LT(clock.elapsed(), 100000);
        EXPECT_TRUE(run.err.contains("the log refused an hour (This hour has 32767 entries, more than an hour of "
                                     "the log can hold"))
            << run.err.data();
        EXPECT_EQ(demo::IntakeLogRows(), before) << "overwrite " << overwrite;
    }
}

// An unattended import whose second hour is refused after the first was
// written rolls the first back, into free hours or over hours of the log:
// every hour is whole again, the run ends with 1, and its standard error
// says why and nothing else (no window of the run shows on the way: no note
// of the window system about one).
TEST_F(RundownOutputBesideAnIntake, ARolledBackImportSaysOnlyWhy) {
    ASSERT_EQ(RunProgram("RundownIntake3", kIntake).exitCode, 0);
    ASSERT_TRUE(QDir().mkpath(NativePath("c:\\Exports")));
    QByteArray lines = "ItemType=98\r\nItemType=2\r\nItemType=98\r\n";
    for (int i = 0; i < 32766; ++i) lines += "ItemType=2\r\n";
    const QString second = NativePath("c:\\Exports\\second.log");
    ASSERT_TRUE(WriteFile(second, lines));
    const QStringList before = demo::IntakeLogRows();
    // into free hours two days on, or over the day's first hours; with
    // /silent and without it (the messages then go to stderr as text)
    for (const auto& [overwrite, silent] : {std::pair{false, true}, {true, true}, {true, false}}) {
        QStringList arguments = ImportArguments(overwrite);
        arguments.replaceInStrings(QRegularExpression("^/import=.*"), "/import=" + second);
        if (!overwrite)
            arguments.replaceInStrings(QRegularExpression("^/start=.*"), "/start=" + DayText(day + 2) + "T00:00:00");
        if (!silent) arguments.removeAll("/silent");
        const ProgramRun run = RunProgram("RundownOutput3", arguments);
        EXPECT_EQ(run.exitCode, 1) << run.err.data();
        EXPECT_TRUE(run.err.contains("every change was rolled back")) << run.err.data();
        EXPECT_FALSE(run.err.contains("This plugin does not support")) << run.err.data();
        EXPECT_EQ(Joined(demo::CheckIntakeLog(day, kHours, false)), "") << "overwrite " << overwrite;
        if (!overwrite) EXPECT_TRUE(demo::IntakeLogRows() == before);
    }
}

// An export onto a full drive fails with the system's reason, and the file
// exported before stays as it was.
TEST_F(RundownOutputBesideAnIntake, AnExportOntoAFullDriveSaysWhyAndKeepsTheOldFile) {
    ASSERT_EQ(RunProgram("RundownIntake3", kIntake).exitCode, 0);
    ASSERT_TRUE(QDir().mkpath(NativePath("c:\\Exports")));
    ASSERT_TRUE(WriteFile(file, "<log/>"));
    const SmallDiskRun full = RunProgramWithFolderFull(NativePath("c:\\Exports"), 0, "RundownOutput3", ExportArguments());
    if (!full.skipped.isEmpty()) GTEST_SKIP() << full.skipped.toStdString();
    EXPECT_EQ(full.run.exitCode, 1) << full.run.err.data();
    EXPECT_TRUE(full.run.err.contains("not exported: the log XML file could not be written: No space left on device"))
        << full.run.err.data();
    EXPECT_EQ(ReadFile(file), QByteArray("<log/>"));
}

// An import of hours while an intake runs on the same database: one waits
// for the other, and no hour holds entries of both.  Whichever comes second
// finds the hours in place (the intake) or replaces them whole (the import).
TEST_F(RundownOutputBesideAnIntake, AnImportDuringAnIntakeWaitsForIt) {
    ASSERT_TRUE(demo::KeepIntakeDatabase());
    ASSERT_EQ(RunProgram("RundownIntake3", kIntake).exitCode, 0);
    ASSERT_TRUE(QDir().mkpath(NativePath("c:\\Exports")));
    ASSERT_EQ(Export().exitCode, 0);
    const qsizetype rows = demo::IntakeLogRows().size();
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(demo::RestoreIntakeDatabase());
        auto intake = StartProgram("RundownIntake3", kIntake);
        auto import = StartProgram("RundownOutput3", ImportArguments(true));
        ASSERT_TRUE(intake && import);
        const ProgramRun a = FinishProgram(*intake), b = FinishProgram(*import);
        EXPECT_NE(a.exitCode, -1) << a.err.data();
        EXPECT_EQ(b.exitCode, 0) << b.err.data();
        EXPECT_EQ(Joined(demo::CheckIntakeLog(day, kHours, false)), "") << "round " << round;
        EXPECT_EQ(demo::IntakeLogRows().size(), rows) << "round " << round;
    }
}

// While another import holds the database, a command-line import waits up
// to the bound, says so and ends with 1.
TEST_F(RundownOutputBesideAnIntake, AnotherImportRunningEndsTheImportAfterTheWait) {
    ASSERT_EQ(RunProgram("RundownIntake3", kIntake).exitCode, 0);
    ASSERT_TRUE(QDir().mkpath(NativePath("c:\\Exports")));
    ASSERT_EQ(Export().exitCode, 0);
    helpers::Registry().WriteRegistryNumber(helpers::HKEY_LOCAL_MACHINE, "Software\\Halvern\\Orvale v3\\Tools",
                                            "LogImportWaitSeconds", 1);
    cLogImportHold other;
    ASSERT_EQ(other.Take(demo::IntakeDatabasePath(), 0), cLogImportHold::enTake::Held);
    const ProgramRun run = RunProgram("RundownOutput3", ImportArguments(true));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Another log import into the Station Database")) << run.err.data();
}

// The temporary files an export killed in the export folder left behind are
// known by their owner lock (nobody holds it) and removed by the next export
// there; one a live writer holds stays.
TEST_F(RundownOutputBesideAnIntake, AnExportRemovesTheTemporaryFilesOfAKilledOne) {
    ASSERT_EQ(RunProgram("RundownIntake3", kIntake).exitCode, 0);
    ASSERT_TRUE(QDir().mkpath(NativePath("c:\\Exports")));
    const QString left = NativePath("c:\\Exports\\.day.xml.~TMab12cd");
    const QString leftLines = NativePath("c:\\Exports\\.day.log.~TMzz99yy");
    const QString live = NativePath("c:\\Exports\\.other.xml.~TMlive01");
    for (const QString& path : {left, leftLines}) {
        platform::OwnerFile killed;   // made, then its owner gone
        ASSERT_TRUE(killed.Create(path));
    }
    platform::OwnerFile writing;
    ASSERT_TRUE(writing.Create(live));
    const ProgramRun run = Export();
    EXPECT_EQ(run.exitCode, 0) << run.err.data();
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_FALSE(QFile::exists(leftLines));
    EXPECT_TRUE(QFile::exists(live));
    EXPECT_TRUE(QFile::exists(file));
    // And a real kill during an export leaves nothing the next one keeps.
    for (int k = 0; k < 4; ++k) RunProgramKilledAfter("RundownOutput3", ExportArguments(), 300 + 400 * k);
    EXPECT_EQ(Export().exitCode, 0);
    QStringList stray = QDir(NativePath("c:\\Exports")).entryList(QDir::Files | QDir::Hidden);
    stray.removeAll("day.xml");
    EXPECT_EQ(stray, QStringList{".other.xml.~TMlive01"});
}

} // namespace
} // namespace orvale::testing
