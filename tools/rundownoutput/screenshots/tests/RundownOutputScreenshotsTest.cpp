/*
 * Runs the screenshot program and expects no faults for four pictures, named as its SaveWidget
 * calls name them.
 */
#include "testsupport/RunProgram.h"
#include <gtest/gtest.h>

using namespace orvale::testing;

TEST(RundownOutputScreenshots, RendersEveryWindow) {
    const QStringList expected{"frmLogExport-export", "frmLogExport-import", "frmLogExport-import-calendar",
                               "frmLogHistory"};
    EXPECT_EQ(ScreenshotFaults("rundownoutput-screenshots", expected).join("\n").toStdString(), "");
}
