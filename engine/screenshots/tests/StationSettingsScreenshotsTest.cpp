/*
 * Runs station-settings-screenshots and expects one picture for each page, frmDatabaseSettings-1
 * to frmDatabaseSettings-7, without faults.
 */
#include "testsupport/RunProgram.h"
#include <gtest/gtest.h>

using namespace orvale::testing;

TEST(StationSettingsScreenshots, RendersEveryPage) {
    QStringList expected;
    for (int page = 1; page <= 7; ++page) expected << QStringLiteral("frmDatabaseSettings-%1").arg(page);
    EXPECT_EQ(ScreenshotFaults("station-settings-screenshots", expected).join("\n").toStdString(), "");
}
