/*
 * Holds the entries in play order and derives the list's timing from them. Adding fixes an entry's
 * lengths from its cart, and each change to the entries ends in recomputeTotals, which rebuilds
 * the sums and counts from zero and writes the lengths into the synthetic cart. Indexes from
 * callers start at 1.
 */
#include "engine/playout/cHardDiskItemsList.h"

namespace orvale {

cHardDiskItemsList::cHardDiskItemsList() : hdItem_(std::make_shared<cHardDiskItem>()) {
    hdItem_->Reference = QStringLiteral("HookList");
}

void cHardDiskItemsList::ClearItems() {
    if (items_.empty()) return;
    items_.clear();
    recomputeTotals();
}

bool cHardDiskItemsList::AddItem(std::shared_ptr<cHardDiskItem> hdItem, enListItemType ItemType) {
    // The limit keeps the entry count within int16_t, which NumberItems casts to.
    if (!hdItem || NumberItems() >= MaximumItems) return false;
    tyListItem item;
    // The full bit is tested first: a full hook (3) plays in full.
    if (ItemType & hlitFull) {
        if (!(hdItem->AudioLength() > 0.0f)) return false;
        item.ImpactLength = hdItem->Extro();
        item.ExtroLength = hdItem->AudioEnd - hdItem->Extro();
    } else if (ItemType & hlitHook) {
        if (!(hdItem->HookLength() > 0.0f)) return false;
        item.ImpactLength = hdItem->HookLength();
    }
    // A bare separator arrives here unchecked and keeps both lengths at 0.
    item.hdItem = std::move(hdItem);
    item.ItemType = ItemType;
    items_.push_back(std::move(item));
    recomputeTotals();
    return true;
}

bool cHardDiskItemsList::RemoveItem(int16_t index) {
    if (index < 1 || index > NumberItems()) return false;
    items_.erase(items_.begin() + (index - 1));
    recomputeTotals();
    return true;
}

tyListItem cHardDiskItemsList::Item(int16_t index) const {
    if (index < 1 || index > NumberItems()) return {};
    return items_[index - 1];
}

QString cHardDiskItemsList::Serialisation() const {
    QString text;
    for (const tyListItem& item : items_) {
        if (!text.isEmpty()) text += QLatin1Char('|');
        // AddItem refuses a null cart, so hdItem can be dereferenced.
        text += QString::number(int32_t(item.ItemType)) + QLatin1Char('|') + item.hdItem->Reference;
    }
    return text;
}

void cHardDiskItemsList::recomputeTotals() {
    totalLength_ = 0.0f;
    listLength_ = 0.0f;
    numberSeparatorItems_ = 0;
    numberHookItems_ = 0;
    for (const tyListItem& item : items_) {
        totalLength_ += item.ImpactLength;
        if (item.ItemType & hlitSeparator) ++numberSeparatorItems_;
        // Flags are counted separately: a full hook (3) counts as a hook although it plays in
        // full.
        if (item.ItemType & hlitHook) ++numberHookItems_;
    }
    // Only the last extro adds length, as earlier ones overlap the next item: impacts 10 and 8
    // with extros 2 and 3 give 18 + 3 = 21.
    if (!items_.empty()) listLength_ = totalLength_ + items_.back().ExtroLength;
    hdItem_->TotalLength = listLength_;
    hdItem_->AudioEnd = listLength_;
    hdItem_->SetExtro(totalLength_);
}

} // namespace orvale
