// The two rules of a look-ahead check: which entries of the scheduled log
// the coming hours need, and whether a cart's audio file in the destination
// store is out of date.
#pragma once
#include "components/common/hvcomct3.h"
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace orvale {

class cLogItem;
class cStationDatabase;

// Entries a check handles at most (its list and counter are 16-bit).
inline constexpr int32_t kMostCheckedEntries = 32767;

// The audio entries (split items not) of the log from the hour-start entry
// of the hour that holds `start`, in log order, up to the first hour start
// at or after start + numberHours x 3600 seconds, so numberHours hours are
// walked.  Nothing when that hour has no hour-start entry.  The walk reads
// no carts.  A row of the log that cannot be read ends the walk: the entries
// before it are given, and `unreadable` says which row and why (empty when
// the walk met none).
std::vector<std::shared_ptr<cLogItem>> CollectAudioEntries(cStationDatabase& station, const tySerialDate& start,
                                                           int32_t numberHours, QString* unreadable = nullptr);

// True when the source file has audio (a length above 0) and the
// destination file is missing or was last written at another moment.
bool AudioNeedsCopy(const QString& sourceFile, const QString& destFile);

// The start of the current hour.
tySerialDate StartOfCurrentHour();

} // namespace orvale
