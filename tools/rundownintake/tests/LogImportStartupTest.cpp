// The log import window's start-up in this process, on a demo station: the
// rights check, "/AUTO" without "/QUIT" (imports, and the window stays),
// "/QUIT" alone (nothing happens).
#include "engine/stationdb/cStationDatabase.h"
#include "testsupport/TestRoot.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/common/frame/frmSplash.h"
#include "tools/common/program/ToolProgram.h"
#include "tools/rundownintake/IntakeRun.h"
#include "tools/rundownintake/LogImportProgram.h"
#include "tools/rundownintake/demo/IntakeDemo.h"
#include "tools/rundownintake/frmLogImport.h"
#include <gtest/gtest.h>

using namespace orvale;
using namespace orvale::testing;

namespace {

// The tool state and the open station are shared by the whole process, so each test starts from a
// fresh state and has to shut its window down itself.
class LogImportStartup : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("ORVALE_USERNAME", "scheduler");
        // The old state goes first, since the application set on the next line would otherwise be
        // lost with it.
        Tool() = tyToolState{};
        SetToolApplication(RundownIntakeApplication());
        UseFileBasedCartStore();
    }
    void TearDown() override {
        Tool() = tyToolState{};
        qunsetenv("ORVALE_USERNAME");
    }
    static frmLogImport::enStartup Start(frmLogImport& window, const QStringList& arguments) {
        SetToolCommandLine(arguments);
        return window.Startup();
    }
    // Tomorrow, so the demo logs begin after the current day whenever the test runs.
    const int32_t firstDay = rundownintake::TodayNumber() + 1;
};

// Both windows use the station and files made here once. The "/QUIT" run must come first and leave
// the log empty, or the second run would not start from an empty log.
TEST_F(LogImportStartup, AutoWithoutQuitImportsAndStaysOpenQuitAloneDoesNothing) {
    ASSERT_TRUE(demo::MakeIntakeStation());
    ASSERT_TRUE(demo::WriteIntakeLogs(firstDay, 2));
    {
        frmLogImport window;
        EXPECT_EQ(Start(window, {"/QUIT", "/DATABASE=" + demo::kIntakeDatabase}), frmLogImport::enStartup::Running);
        ASSERT_TRUE(ToolStationDatabase());
        EXPECT_TRUE(ToolStationDatabase()->IsLogEmpty());
        EXPECT_FALSE(ToolStationDatabase()->SilentMode());
        EXPECT_EQ(window.windowTitle(), "Orvale Rundown Intake - Intake Station");
        // Shutdown lets go of the shared station, so the next window has to open it again for
        // itself.
        window.Shutdown();
        EXPECT_FALSE(ToolStationDatabase());
    }
    // Messages of the first window are dropped so that the exact list below holds those of the
    // second alone.
    Ui().Clear();
    Tool() = tyToolState{};
    {
        frmLogImport window;
        // The mixed case of "/Auto" is deliberate input: the switch is recognised in either case.
        EXPECT_EQ(Start(window, {"/Auto", "/DATABASE=" + demo::kIntakeDatabase}), frmLogImport::enStartup::Running);
        // Not unattended: the outcomes are shown.
        EXPECT_EQ(Ui().Prompts(), QStringList({"The log was successfully imported into the database",
                                               "12 adverts pushed into 4 ad break(s)",
                                               "The log was successfully imported into the database"}));
        window.Shutdown();
    }
    // An empty result means the check of the two imported hours found nothing to report.
    EXPECT_TRUE(demo::CheckIntakeLog(firstDay, 2).isEmpty());
}

TEST_F(LogImportStartup, AUserWhoMayNotEditTheLogIsTurnedAway) {
    // The argument -1 makes a station on which this user lacks the right to edit the log.
    ASSERT_TRUE(demo::MakeIntakeStation(-1));
    frmLogImport window;
    EXPECT_EQ(Start(window, {"/DATABASE=" + demo::kIntakeDatabase}), frmLogImport::enStartup::Failed);
    EXPECT_EQ(Ui().Prompts(), QStringList({"You do not have the correct Permissions to Edit the Scheduled Log so you "
                                           "cannot use the Orvale Rundown Intake Tool"}));
    // Checked before Shutdown, so it is the refused start itself that leaves no station open.
    EXPECT_FALSE(ToolStationDatabase());
    window.Shutdown();
}

} // namespace
