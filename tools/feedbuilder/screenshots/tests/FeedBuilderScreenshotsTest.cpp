/*
 * Runs the screenshot program and expects no faults for the four pictures it should write, by
 * name.
 */
#include "testsupport/RunProgram.h"
#include <gtest/gtest.h>

using namespace orvale::testing;

TEST(FeedBuilderScreenshots, RendersEveryWindow) {
    const QStringList expected{"frmFeedBuilder", "frmFeedBuilder-publishing", "frmSettings-ftp", "frmSettings-folder"};
    EXPECT_EQ(ScreenshotFaults("feedbuilder-screenshots", expected).join("\n").toStdString(), "");
}
