/*
 * Runs the screenshot program and checks its pictures against the twelve names below, so a picture
 * renamed there must be renamed here.
 */
#include "testsupport/RunProgram.h"
#include <gtest/gtest.h>

using namespace orvale::testing;

TEST(BankLoaderScreenshots, RendersEveryPage) {
    const QStringList expected{"frmImportAudio-welcome",  "frmImportAudio-1-source",       "frmImportAudio-2-files",
                               "frmImportAudio-2-files-search", "frmImportAudio-3-cd", "frmImportAudio-3-cd-lookup",
                               "frmImportAudio-4-numbering",
                               "frmImportAudio-5-format", "frmImportAudio-6-summary",      "frmImportAudio-7-results",
                               "frmImportAudio-7-results-cd",
                               "frmImportAudio-finish"};
    // Joining the faults into one text makes a failed test print them all at once.
    EXPECT_EQ(ScreenshotFaults("bankloader-screenshots", expected).join("\n").toStdString(), "");
}
