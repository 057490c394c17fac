/*
 * Expects ScreenshotFaults to find nothing wrong for five window names, each plain and with a
 * -done suffix; a failure prints the joined fault texts.
 */
#include "testsupport/RunProgram.h"
#include <gtest/gtest.h>

using namespace orvale::testing;

TEST(CartBatchScreenshots, RendersEveryWindow) {
    const QStringList expected{"frmCaptionLoader", "frmCaptionLoader-done", "frmCaptionShifter", "frmCaptionShifter-done", "frmCaptionSqueeze",
                               "frmCaptionSqueeze-done", "frmJoiner", "frmJoiner-done", "frmUnjoiner", "frmUnjoiner-done"};
    EXPECT_EQ(ScreenshotFaults("cartbatch-screenshots", expected).join("\n").toStdString(), "");
}
