/*
 * Runs the screenshot program and holds it to nineteen picture names, then runs it without a
 * folder and expects exit code 2 with the usage line.
 */
#include "testsupport/RunProgram.h"
#include <gtest/gtest.h>

using namespace orvale::testing;

TEST(CartbankScreenshots, RendersEveryFormAndControl) {
    QStringList expected{"frmAudioLocations", "frmAudioLocations-single", "frmAudioSettings-limited-1", "frmAudioFormat"};
    // The page counts are fixed here, so they must change together with the tabs of the two
    // dialogs.
    for (int i = 0; i < 3; ++i) expected << QString("frmGlobalCartbankSettings-%1").arg(i);
    for (int i = 0; i < 4; ++i) expected << QString("frmAudioSettings-%1").arg(i);
    for (const char* view : {"normal", "normal-empty", "skinny", "skinny-all-images"})
        expected << QString("uHardDiskItem-%1").arg(view) << QString("uHardDiskItem-%1-x3").arg(view);
    EXPECT_EQ(ScreenshotFaults("cartbank-screenshots", expected).join("\n").toStdString(), "");

    const ProgramRun usage = RunProgram("cartbank-screenshots", {});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_TRUE(usage.err.contains("usage: cartbank-screenshots <output folder>"));
}
