/*
 * Looks up log entries by exact reference and replaces matching ones with separate copies, so
 * later changes to the caller's entry do not reach the list.
 */
#include "engine/stationdb/cLogItems.h"

namespace orvale {

std::shared_ptr<cLogItem> cLogItems::GetItemByReference(double Reference) const {
    // Written as a negated comparison so that a NaN reference gives null too.
    if (!(Reference > 0)) return nullptr;
    for (const auto& item : items_) {
        if (item && item->Reference == Reference) return item;
    }
    return nullptr;
}

int16_t cLogItems::UpdateItem(const std::shared_ptr<cLogItem>& LogItem) {
    if (!LogItem) return 0;
    const QString text = LogItem->Serialisation(true);
    int16_t replaced = 0;
    for (auto& item : items_) {
        if (!item || item->Reference != LogItem->Reference) continue;
        auto copy = std::make_shared<cLogItem>();
        copy->SetItemSerialisation(text);
        item = std::move(copy);
        ++replaced;
    }
    return replaced;
}

} // namespace orvale
