/*
 * Runs the engine-screenshots program and expects no faults for the listed pictures.
 */
#include "testsupport/RunProgram.h"
#include <gtest/gtest.h>

using namespace orvale::testing;

TEST(EngineScreenshots, RendersEveryFormAndControl) {
    const QStringList expected{"frmProfiles",      "frmChooseDatabase", "uStatus-caution",
                               "uStatus-critical", "uPanel3",           "frmPlayoutProgress"};
    EXPECT_EQ(ScreenshotFaults("engine-screenshots", expected).join("\n").toStdString(), "");

    // Without an output folder the program must exit with 2 and print its usage as an error.
    const ProgramRun usage = RunProgram("engine-screenshots", {});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_TRUE(usage.err.contains("usage: engine-screenshots <output folder>"));
}
