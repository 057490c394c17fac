/*
 * Runs the screenshot program and passes when the fault list for its five expected picture names
 * comes back empty.
 */
#include "testsupport/RunProgram.h"
#include <gtest/gtest.h>

using namespace orvale::testing;

TEST(RundownIntakeScreenshots, RendersEveryWindow) {
    const QStringList expected{"frmLogImportSettings-options", "frmLogImportSettings-ranges", "frmLogImport", "frmLogImport-calendar", "frmLogViewer"};
    EXPECT_EQ(ScreenshotFaults("rundownintake-screenshots", expected).join("\n").toStdString(), "");
}
