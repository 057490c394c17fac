/*
 * Runs pad-screenshots and expects five pictures of the pad, from empty to exporting, without
 * faults.
 */
#include "testsupport/RunProgram.h"
#include <gtest/gtest.h>

using namespace orvale::testing;

TEST(PadScreenshots, RendersThePadStoppedPlayingAndExporting) {
    const QStringList expected{"uPad-empty", "uPad-run", "uPad-minimum", "uPad-playing", "uPad-exporting"};
    EXPECT_EQ(ScreenshotFaults("pad-screenshots", expected).join("\n").toStdString(), "");
}
