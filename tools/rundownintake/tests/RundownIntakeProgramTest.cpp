// RundownIntake3 run from the command line, as a scheduler runs it, on a
// station under the test's machine root.
#include "components/directory/DirectoryObject.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include "tools/rundownintake/IntakeRun.h"
#include "tools/rundownintake/LogFileText.h"
#include "tools/rundownintake/demo/IntakeDemo.h"
#include <QElapsedTimer>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace orvale;
using namespace orvale::testing;

namespace {

std::string Joined(const QStringList& lines) { return lines.join("\n").toStdString(); }

struct RundownIntakeProgram : ::testing::Test {
    void SetUp() override { qputenv("ORVALE_USERNAME", "scheduler"); }
    void TearDown() override { qunsetenv("ORVALE_USERNAME"); }
};

TEST_F(RundownIntakeProgram, HelpNamesTheSwitches) {
    const ProgramRun run = RunProgram("RundownIntake3", {"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.startsWith("Usage: RundownIntake3 [/DATABASE=<file>] [/AUTO [/QUIT]]")) << run.out.data();
}

// An unattended run imports music and then adverts over the proposed range
// (every hour of the files), waits for nobody, and records both imports.
TEST_F(RundownIntakeProgram, ImportsMusicAndAdvertsUnattended) {
    ASSERT_TRUE(demo::MakeIntakeStation());
    const int32_t firstDay = rundownintake::TodayNumber() + 1;
    ASSERT_TRUE(demo::WriteIntakeLogs(firstDay, 30));
    // Switch names in any case; the value keeps its own.
    const ProgramRun run = RunProgram("RundownIntake3", {"/auto", "/Quit", "/database=" + demo::kIntakeDatabase});
    ASSERT_EQ(run.exitCode, 0) << run.err.data();
    EXPECT_EQ(Joined(demo::CheckIntakeLog(firstDay, 30)), "");

    components::DirectoryObject directory;
    ASSERT_EQ(directory.OpenDirectoryFile("d:\\Orvale\\Data\\Directory.db"), 0);
    QStringList events;
    for (const auto& e : directory.EventLog()->Events(100))
        if (e.ApplicationCode == 4 && (e.EventCode == 201 || e.EventCode == 211))
            events << QString("%1 %2 %3").arg(e.EventCode).arg(e.Title).arg(e.Result);
    EXPECT_EQ(events.size(), 2) << Joined(events);
    EXPECT_TRUE(events.contains("201 Log Added 1") && events.contains("211 Log Adverts Added 1")) << Joined(events);

    // A second run finds nothing new: the music import writes no hour, the
    // adverts are not tried, and the exit status says so.
    const ProgramRun again = RunProgram("RundownIntake3", {"/AUTO", "/QUIT", "/DATABASE=" + demo::kIntakeDatabase});
    EXPECT_EQ(again.exitCode, 2) << again.err.data();
    EXPECT_TRUE(ReadFile("c:\\Orvale\\ERROR.LOG").contains("was already in the Station Database Log so was not re-sent"));
}

TEST_F(RundownIntakeProgram, ADatabaseThatDoesNotExistEndsTheProgram) {
    ASSERT_TRUE(demo::MakeIntakeStation());
    const ProgramRun run = RunProgram("RundownIntake3", {"/AUTO", "/QUIT", "/DATABASE=Missing.mdb"});
    EXPECT_EQ(run.exitCode, 1) << run.err.data();
}

// An hour of 32,767 entries in a day file (the most a list of entries holds)
// is refused at once, and the hours around it are imported.
TEST_F(RundownIntakeProgram, AnHourOfTheLargestCountIsRefusedAndTheRestImported) {
    ASSERT_TRUE(demo::MakeIntakeStation());
    const int32_t day = rundownintake::TodayNumber() + 1;
    ASSERT_TRUE(demo::WriteIntakeLogs(day, 3));
    const QString music = "d:\\Logs\\Music\\OV" + rundownintake::FormatFileDate(day, "yymmdd") + ".LOG";
    QStringList lines = QString::fromLatin1(ReadFile(NativePath(music))).split("\r\n");
    const qsizetype first = lines.indexOf(QRegularExpression("^\\+.* 01 Clock 01$"));
    const qsizetype next = lines.indexOf(QRegularExpression("^\\+.* 02 Clock 02$"));
    ASSERT_GT(first, 0);
    ASSERT_GT(next, first);
    QStringList big;
    for (int i = 0; i < 32766; ++i) big << "#" + QString::number(3001 + i % 40).rightJustified(6);
    lines = lines.mid(0, first + 1) + big + lines.mid(next);
    ASSERT_TRUE(WriteFile(NativePath(music), lines.join("\r\n").toLatin1()));

    QElapsedTimer timer;
    timer.start();
    const ProgramRun run = RunProgram("RundownIntake3", {"/AUTO", "/QUIT", "/DATABASE=" + demo::kIntakeDatabase});
    EXPECT_NE(run.exitCode, -1) << "did not end";
    EXPECT_LT(timer.elapsed(), 100000);
    const QStringList problems = demo::CheckIntakeLog(day, 3);
    EXPECT_TRUE(problems.contains(QString("day %1 hour 1: missing").arg(day))) << Joined(problems);
    for (const QString& problem : problems)
        EXPECT_TRUE(problem.startsWith("error report:") || problem.contains("hour 1:")) << problem.toStdString();
}

} // namespace
