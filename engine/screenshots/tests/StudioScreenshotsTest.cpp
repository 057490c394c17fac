/*
 * Runs studio-screenshots and expects the listed pictures, several of them showing one control in
 * different states.
 */
#include "testsupport/RunProgram.h"
#include <gtest/gtest.h>

using namespace orvale::testing;

TEST(StudioScreenshots, RendersEveryStudioControl) {
    const QStringList expected{"uHardDiskItem3-normal", "uHardDiskItem3-empty-and-pause", "uHardDiskItem3-skinny",
                               "uTabStrip3-right",      "uTabStrip3-left",                "uClockStrip-clock",
                               "uClockStrip-wave-4x",   "uClockStrip-countdown", "uClockStrip-autoplay",           "uJumpSet",
                               "uJumpSet-edit",         "uJumpSet-empty",                 "frmJumpProperties",
                               "frmJumpProperties-noicons", "uDateRange",                 "uDateRange-calendar"};
    // An empty text means that no fault was found; otherwise the comparison prints the faults, one
    // to a line.
    EXPECT_EQ(ScreenshotFaults("studio-screenshots", expected).join("\n").toStdString(), "");
}
