// The music log file of the outside music scheduler: one plain-text file a
// day, each hour opened by a header line and followed by fixed-column lines
// for songs, links, carts, breaks, timed and hardware events, commands and
// notes.  These are the readers of one hour header, one item line (with its
// continuation lines) and one break note, turning each into a log item.
#pragma once
#include "components/common/hvcomct3.h"
#include "engine/stationdb/cLogItem.h"
#include "tools/rundownintake/LogFileText.h"
#include <QString>
#include <cstdint>
#include <functional>

namespace orvale::rundownintake {

// Playout modes an hour's break notes choose.
inline constexpr int16_t rmLiveAssist = 1;
inline constexpr int16_t rmAutomation = 2;

// What the break notes change for the rest of an hour.
struct tyMusicHourState {
    int16_t PlayoutMode = rmLiveAssist;
    bool RunToTime = false;
    bool SongsDeleted = false;
};

// The five cart ranges of the station settings, tried in this order.
struct tyMusicCartRanges {
    int32_t LinksStart = 1, LinksEnd = 500;
    int32_t SweepersStart = 501, SweepersEnd = 999;
    int32_t AdvertsStart = 1000, AdvertsEnd = 2000;
    int32_t CartGroupsStart = 80001, CartGroupsEnd = 80100;
    int32_t SongsStart = 3000, SongsEnd = 8999;
};

// The ranges with the text form of each bound, as the store's range test
// takes them: made once for a run rather than for every line.
struct tyMusicCartRangeTexts {
    tyMusicCartRangeTexts(const tyMusicCartRanges& ranges);   // NOLINT: a run's ranges convert as they are
    tyMusicCartRanges Ranges;
    QString Links[2], Sweepers[2], Adverts[2], CartGroups[2], Songs[2];
};

// The cart store's range test (iPlaySysAudio::IsHDReferenceInRange).
using RangeTest = std::function<bool(const QString& HDRef, const QString& RangeStart, const QString& RangeEnd)>;

// Reads the hour header the current "+" line opens: its moment (the date at
// the hour's start) and clock name.  The block form ("+*") reads on through
// the "Date :", "Hour :" and "Clock:" lines.  An unreadable date or hour is
// reported (in a box unless silent; always in the debug log) and gives false.
bool ReadHourHeader(cLogLines& file, const QString& line, tySerialDate& moment, QString& clockName,
                    bool silent = false);

// Fills a new item from an "@" or "#" line; an "@" line takes one or two
// continuation lines from the file.
void ReadItemLine(const QString& line, cLogLines& file, int32_t cartOffset, cLogItem& item);
// The type an item line's cart gives by the cart ranges, and the segue mark
// of column 80; returns the progress caption ("Adding Song" ...).
QString ApplyCartRanges(const QString& line, const tyMusicCartRangeTexts& ranges, const RangeTest& inRange,
                        const tyMusicHourState& hour, cLogItem& item);

// Fills the item from a break note (":") and returns true, or changes the
// hour's state and returns false when the note gives no item ("$A", "$Q",
// "$L", "$D", "$I").  hourStart: seconds after midnight of the hour's start.
// supportAddress goes into the "$I" warning; silent writes it to the debug
// log instead of showing it.
bool ParseMusicLogLine(float hourStart, const QString& line, cLogItem* item, tyMusicHourState& hour,
                       const QString& supportAddress, bool silent);

} // namespace orvale::rundownintake
