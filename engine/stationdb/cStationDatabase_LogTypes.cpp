// What kind of entry a log item type is: its colour in the log display,
// whether it plays audio, whether it can take part in a sweep, and whether
// the on-air displays show it.  The colours and display switches are
// station settings, read at every call.
#include "engine/stationdb/cLogItem.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabaseSettings.h"

namespace orvale {

namespace {
constexpr int32_t kWhite = 16777215;
}

int32_t cStationDatabase::GetLogItemColour(int32_t ItemType) const {
    if (!settings_)
        return 0;
    const cStationDatabaseSettings& s = *settings_;
    switch (ItemType) {
    case litAbsoluteTime: case litHardware: case litText: case litCommand:
        return s.CmdsColour;
    case litCart: case litLink: case litSplitCart: case litSplitCartGroup: case litAutoHook:
        return s.CartsColour;
    case litAdvert: case litSplitAdvert:
        return s.AdsColour;
    case litShowRules: case litHourEnd: case litHourStart:
        return s.HoursColour;
    case litSong:
        return s.SongsColour;
    case litVoiceLink:
        return s.VoiceLinksColour;
    default:
        return kWhite;
    }
}

bool cStationDatabase::IsLogItemAudio(int32_t ItemType, bool IncludeSplitItems) {
    switch (ItemType) {
    case litCart: case litLink: case litAdvert: case litSong: case litVoiceLink: case litAutoHook:
        return true;
    case litSplitCart: case litSplitCartGroup: case litSplitAdvert:
        return IncludeSplitItems;
    default:
        return false;
    }
}

bool cStationDatabase::IsLogItemSweepableAudio(int32_t ItemType) {
    return ItemType == litCart || ItemType == litLink || ItemType == litSong;
}

// Only a good entry (status exactly good, not played, deleted or dropped) of
// the four cart kinds is shown, as the station's switches say.
bool cStationDatabase::CanBeDisplayed(const cLogItem* clsLogItem, bool next) const {
    if (!clsLogItem || !settings_ || clsLogItem->ItemStatus != rstGood)
        return false;
    const cStationDatabaseSettings& s = *settings_;
    switch (clsLogItem->ItemType) {
    case litCart: return next ? s.OnAirShowCartsNext : s.OnAirShowCartsNow;
    case litLink: return next ? s.OnAirShowLinksNext : s.OnAirShowLinksNow;
    case litAdvert: return next ? s.OnAirShowAdvertsNext : s.OnAirShowAdvertsNow;
    case litSong: return next ? s.OnAirShowSongsNext : s.OnAirShowSongsNow;
    default: return false;
    }
}

bool cStationDatabase::CanBeDisplayedNow(const cLogItem* clsLogItem) const { return CanBeDisplayed(clsLogItem, false); }

bool cStationDatabase::CanBeDisplayedNext(const cLogItem* clsLogItem) const { return CanBeDisplayed(clsLogItem, true); }

} // namespace orvale
