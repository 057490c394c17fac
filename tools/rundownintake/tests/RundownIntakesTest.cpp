/*
 * Checks how the music and advert intakes build log file names and decide whether they are ready,
 * both working from one station's settings. The order of steps matters: refused checks add to one
 * list of prompts, and the folder and settings change between calls on the same intakes.
 */
#include "tools/rundownintake/cRundownIntakes.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "platform/FileSystem.h"
#include "testsupport/TestRoot.h"
#include <gtest/gtest.h>

using namespace orvale;
namespace t = orvale::testing;

TEST(RundownIntakes, NamesFromTheSettingsAndReadiness) {
    auto station = std::make_shared<cStationDatabase>();
    auto settings = station->Settings();
    ASSERT_TRUE(settings);
    // The spaces around the path must not reach the file names or the prompt expected below.
    settings->MusicLogPath = " d:\\music ";
    settings->MusicFilenamePrefix = "OV";
    settings->MusicFilenameFormat = "yymmdd";
    settings->AdsFilenamePrefix = "AD";
    settings->AdsFilenameFormat = "ddmmyy";
    cMusicRundownIntake music(station, nullptr);
    cAdvertRundownIntake adverts(station);
    EXPECT_EQ(music.GetImportLogFileName(38781), "d:\\music\\OV060305.LOG");   // 5 March 2006
    // A negative day gives a wildcard in place of the date, so the name matches the files of any
    // day.
    EXPECT_EQ(music.GetImportLogFileName(-1), "d:\\music\\OV*.LOG");
    EXPECT_EQ(adverts.GetImportLogFileName(-1), "\\AD*.LOG");

    // Music folder set but missing; advert folder not set.
    EXPECT_FALSE(music.CheckReady());
    EXPECT_FALSE(adverts.CheckReady());
    EXPECT_EQ(t::Ui().Prompts(), QStringList({
        "The 'Music Logs Directory' you have entered in Station Database Settings cannot be found ('d:\\music')",
        "You must enter an 'Adverts Logs Directory' in Station Database Settings"}));
    ASSERT_TRUE(platform::fs::MakeFolder("d:\\music"));
    EXPECT_TRUE(music.CheckReady());
    // The folder still exists, so this refusal comes from the emptied setting alone, read afresh
    // by an intake built earlier.
    settings->MusicLogPath.clear();
    EXPECT_FALSE(music.CheckReady());
    EXPECT_EQ(t::Ui().Prompts().back(), "You must enter a 'Music Logs Directory' in Station Database Settings");

    // Nothing found: false, and the days of both outputs are 0.
    tySerialDate start{99999, 0}, end{0, 0};
    // Starting from 99999 shows that the failed scan overwrites the start day.
    EXPECT_FALSE(adverts.ScanLogFilesForDateRanges(start, end));
    EXPECT_EQ(start.SerialDate, 0);
    EXPECT_EQ(end.SerialDate, 0);
}
