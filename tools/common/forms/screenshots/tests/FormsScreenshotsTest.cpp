/*
 * Runs the forms-screenshots program and expects no faults for the seven pictures, whose names
 * must match those its main passes to SaveWidget.
 */
#include "testsupport/RunProgram.h"
#include <gtest/gtest.h>

using namespace orvale::testing;

TEST(FormsScreenshots, RendersEveryForm) {
    const QStringList expected{"frmPrintPreview-updates", "frmPrintPreview-report", "frmLogImportProgress",
                               "frmDatePicker-hours",     "frmDatePicker-time",     "frmDatePicker-date",
                               "frmAbout"};
    EXPECT_EQ(ScreenshotFaults("forms-screenshots", expected).join("\n").toStdString(), "");
}
