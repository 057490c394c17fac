/*
 * Runs faces-screenshots and expects pictures of the holder form, eight player states and three
 * recorder states.
 */
#include "testsupport/RunProgram.h"
#include <gtest/gtest.h>

using namespace orvale::testing;

TEST(FacesScreenshots, RendersTheStoreAndEveryFaceState) {
    const QStringList expected{"frmGraphicsHolder",       "uPlayer3-empty",   "uPlayer3-cued",
                               "uPlayer3-playing-intro",  "uPlayer3-playing-main",
                               "uPlayer3-playing-extro-countdown", "uPlayer3-hook", "uPlayer3-reserved",
                               "uPlayer3-locked", "uRecorder3-ready", "uRecorder3-waiting",
                               "uRecorder3-recording"};
    // The faults are joined into one text, so a failed comparison prints them.
    EXPECT_EQ(ScreenshotFaults("faces-screenshots", expected).join("\n").toStdString(), "");
}
