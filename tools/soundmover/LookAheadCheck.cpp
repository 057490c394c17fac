/*
 * Steps through the log with the station database's own cursor calls to gather audio entries, and
 * compares two files by length and write time to decide on a copy. Nothing here writes: the caller
 * does the copying and reports an unreadable row.
 */
#include "tools/soundmover/LookAheadCheck.h"
#include "components/helpers/DateTimeHelper.h"
#include "components/helpers/FileHelper.h"
#include "engine/stationdb/cLogItem.h"
#include "engine/stationdb/cStationDatabase.h"
#include <cmath>

namespace orvale {

tySerialDate StartOfCurrentHour() {
    // The division is cut to a whole hour and the date stays: 10:47:30 is 38850 s, 38850 / 3600
    // gives 10, and 10 x 3600 is 36000, or 10:00.
    const tySerialDate now = helpers::DateTime().CurrentSerialDate();
    return {now.SerialDate, float(int32_t(now.SerialTime / 3600.0f) * 3600)};
}

std::vector<std::shared_ptr<cLogItem>> CollectAudioEntries(cStationDatabase& station, const tySerialDate& start,
                                                           int32_t numberHours, QString* unreadable) {
    const auto& dates = helpers::DateTime();
    const tySerialDate limit = dates.AddSeconds(start, float(numberHours) * 3600.0f);
    std::vector<std::shared_ptr<cLogItem>> found;
    if (unreadable) unreadable->clear();
    std::shared_ptr<cLogItem> entry = station.GetHourStartLogItem(cStationDatabase::GetFirstReferenceSD(start));
    for (; entry; entry = station.GetNextLogItem(entry->Reference, false)) {
        if (entry->ItemType == litHourStart) {
            const tySerialDate hourStart{int32_t(std::lround(entry->ItemDate)), entry->ReferenceTime};
            // An hour starting exactly at the limit is not walked.
            if (!dates.IsEarlier(hourStart, limit)) break;
        } else if (cStationDatabase::IsLogItemAudio(entry->ItemType, false)) {
            // Both breaks leave entry set, so the read error below is asked for only when the walk
            // ran out by itself.
            if (int32_t(found.size()) >= kMostCheckedEntries) break;
            found.push_back(entry);
        }
    }
    // The walk ran out of rows, or met one it cannot read: the entries after
    // that row were never seen, which the caller must be told.
    if (!entry && unreadable) *unreadable = station.LogReadError();
    return found;
}

bool AudioNeedsCopy(const QString& sourceFile, const QString& destFile) {
    const auto& files = helpers::Files();
    const double sourceLength = std::round(files.FileLength(sourceFile));
    const double destLength = std::round(files.FileLength(destFile));
    if (!(sourceLength > 0)) return false;
    if (destLength < 0) return true;
    helpers::FileTimes source, dest;
    files.GetFileTimes(sourceFile, source);
    files.GetFileTimes(destFile, dest);
    // Any difference counts, also an older source. It settles only because the copy keeps the
    // source's time.
    return source.LastWriteTime != dest.LastWriteTime;
}

} // namespace orvale
