/*
 * Checks the screenshot program's three pictures; the faults are joined into one text, so a
 * failure names them.
 */
#include "testsupport/RunProgram.h"
#include <gtest/gtest.h>

using namespace orvale::testing;

TEST(SoundMoverScreenshots, RendersEveryWindow) {
    const QStringList expected{"frmRundownSoundMover", "frmRundownSoundMover-checking", "frmSettings"};
    EXPECT_EQ(ScreenshotFaults("soundmover-screenshots", expected).join("\n").toStdString(), "");
}
