// An ordered, 1-based list of scheduled-log entries (one hour of the log, as
// the log import builds it), with look-up by log reference and replacement of
// entries by fresh copies.
#pragma once
#include "engine/export.h"
#include "engine/stationdb/cItemList.h"
#include "engine/stationdb/cLogItem.h"

namespace orvale {

class HVORVALE3_EXPORT cLogItems : public cItemList<cLogItem> {
public:
    // The first entry whose log reference is exactly Reference; null for a
    // reference of 0 or less.
    std::shared_ptr<cLogItem> GetItemByReference(double Reference) const;
    // Replaces every entry with LogItem's reference by its own new copy of
    // LogItem (through the text form with the cart information); returns the
    // number replaced.
    int16_t UpdateItem(const std::shared_ptr<cLogItem>& LogItem);
};

} // namespace orvale
