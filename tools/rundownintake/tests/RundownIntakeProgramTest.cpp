// RundownIntake3 run from the command line, as a scheduler runs it, on a
// station under the test's machine root.
#include "components/directory/DirectoryObject.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include "tools/rundownintake/IntakeRun.h"
#include "tools/rundownintake/demo/IntakeDemo.h"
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

} // namespace
