/*
 * Checks how the station database sorts log entry types: their colour, whether they count as audio
 * or can be swept, and whether the on-air displays may show them now or next. Each test runs a
 * table of cases against a fresh station. The settings are changed through a reference to the
 * station's own object, so a new value counts from the next call.
 */
#include "engine/stationdb/cLogItem.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabaseSettings.h"
#include <gtest/gtest.h>

namespace orvale {
namespace {

TEST(LogTypes, ColoursAudioAndSweeps) {
    cStationDatabase station;
    cStationDatabaseSettings& s = *station.Settings();
    s.CmdsColour = 1; s.CartsColour = 2; s.AdsColour = 3; s.HoursColour = 4; s.SongsColour = 5;
    s.VoiceLinksColour = 6;
    const struct {
        // A plain integer, so that numbers such as 10, 99 and -1 can be passed too; they get the
        // same colour as litEmpty and count as no audio.
        int32_t type;
        int32_t colour;
        bool audio, audioWithSplits, sweepable;
    } cases[] = {
        {litEmpty, 16777215, false, false, false},     {litAbsoluteTime, 1, false, false, false},
        {litCart, 2, true, true, true},                {litLink, 2, true, true, true},
        {litAdvert, 3, true, true, false},             {litHardware, 1, false, false, false},
        {litShowRules, 4, false, false, false},        {litSong, 5, true, true, true},
        {litText, 1, false, false, false},             {litVoiceLink, 6, true, true, false},
        {10, 16777215, false, false, false},           {litCommand, 1, false, false, false},
        {litSplitCart, 2, false, true, false},         {litSplitCartGroup, 2, false, true, false},
        {litSplitAdvert, 3, false, true, false},       {litAutoHook, 2, true, true, false},
        {litHourEnd, 4, false, false, false},          {litHourStart, 4, false, false, false},
        {99, 16777215, false, false, false},           {-1, 16777215, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(station.GetLogItemColour(c.type), c.colour);
        EXPECT_EQ(cStationDatabase::IsLogItemAudio(c.type), c.audio);
        // The second argument adds the split types: litSplitCart is audio only when it is true.
        EXPECT_EQ(cStationDatabase::IsLogItemAudio(c.type, true), c.audioWithSplits);
        EXPECT_EQ(cStationDatabase::IsLogItemSweepableAudio(c.type), c.sweepable);
    }
    s.SongsColour = 7;   // read at every call
    EXPECT_EQ(station.GetLogItemColour(litSong), 7);
}

// The now and next switches of each kind are set to opposite values, so a check that reads the
// wrong one fails.
TEST(LogTypes, OnAirDisplaysShowOnlyGoodCartKindsAsSwitched) {
    cStationDatabase station;
    cStationDatabaseSettings& s = *station.Settings();
    s.OnAirShowCartsNow = true;  s.OnAirShowCartsNext = false;
    s.OnAirShowLinksNow = false; s.OnAirShowLinksNext = true;
    s.OnAirShowAdvertsNow = true; s.OnAirShowAdvertsNext = false;
    s.OnAirShowSongsNow = false; s.OnAirShowSongsNext = true;
    const struct {
        enLogItemTypes type;
        // Held as an integer so that flags can be combined: a song marked rstGood | rstPlayed is
        // hidden from both displays even though its next switch is on.
        int32_t status;
        bool now, next;
    } cases[] = {
        {litCart, rstGood, true, false},     {litLink, rstGood, false, true},
        {litAdvert, rstGood, true, false},   {litSong, rstGood, false, true},
        {litSong, rstPlayed, false, false},  {litSong, rstGood | rstPlayed, false, false},
        {litVoiceLink, rstGood, false, false}, {litHourStart, rstGood, false, false},
    };
    for (const auto& c : cases) {
        cLogItem item;
        item.ItemType = c.type;
        item.ItemStatus = static_cast<enLogItemStatus>(c.status);
        EXPECT_EQ(station.CanBeDisplayedNow(&item), c.now) << c.type << " " << c.status;
        EXPECT_EQ(station.CanBeDisplayedNext(&item), c.next) << c.type << " " << c.status;
    }
    // A null entry is accepted and is simply not displayed.
    EXPECT_FALSE(station.CanBeDisplayedNow(nullptr));
    EXPECT_FALSE(station.CanBeDisplayedNext(nullptr));
    // The table had this good song hidden from the now display; turning on its switch alone makes
    // it show.
    s.OnAirShowSongsNow = true;
    cLogItem song;
    song.ItemType = litSong;
    song.ItemStatus = rstGood;
    EXPECT_TRUE(station.CanBeDisplayedNow(&song));
}

} // namespace
} // namespace orvale
