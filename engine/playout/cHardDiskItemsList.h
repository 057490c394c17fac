// An ordered list of carts played back to back as one item: whole carts,
// hooks (only a cart's hook section) and separators.  Each entry keeps the
// lengths taken from its cart when it was added; the list keeps its totals
// and a synthetic cart "HookList" that stands for the whole list, so code that
// times carts can treat a list like one cart.
#pragma once
#include "cartbank/cHardDiskItem.h"
#include "engine/export.h"
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace orvale {

// Bit flags; a separator played in full is hlitFull + hlitSeparator (5).
enum enListItemType : int32_t {
    hlitFull = 1,
    hlitHook = 2,
    hlitSeparator = 4,
};

struct tyListItem {
    static constexpr const char* TypeId = "{304A41E3-E7BC-497A-AFEB-9745CCC2DDA4}";
    std::shared_ptr<cHardDiskItem> hdItem;   // the cart itself, shared
    enListItemType ItemType = static_cast<enListItemType>(0);
    float ImpactLength = 0.0f;   // from the item's start to the start of the next item
    float ExtroLength = 0.0f;    // how long the item still sounds after that
};

class HVORVALE3_EXPORT cHardDiskItemsList {
public:
    static constexpr const char* ClassId = "{40152CFA-628F-45B6-BB36-0DDB0ADA9ABA}";
    static constexpr const char* InterfaceId = "{91A0476A-4BE3-464F-9F57-E25AECA8BC8E}";
    static constexpr const char* ListItemTypeId = "{152F00C0-EE7E-42D4-9CFC-3363C33A656E}";
    static constexpr int16_t MaximumItems = 32767;

    cHardDiskItemsList();

    void ClearItems();
    // False (the list unchanged) for no cart, a full item whose cart has no
    // audio length, a hook whose cart has no hook length, or a full list.
    bool AddItem(std::shared_ptr<cHardDiskItem> hdItem, enListItemType ItemType);
    bool RemoveItem(int16_t index);

    int16_t NumberItems() const { return static_cast<int16_t>(items_.size()); }
    int16_t NumberSeparatorItems() const { return numberSeparatorItems_; }
    int16_t NumberHookItems() const { return numberHookItems_; }
    // A copy of the entry (sharing its cart); an empty entry outside 1 to NumberItems.
    tyListItem Item(int16_t index) const;
    float TotalLength() const { return totalLength_; }
    // The whole sounding length: TotalLength plus the last entry's extro.
    float ListLength() const { return listLength_; }
    // The synthetic cart itself; later recomputations show in it.
    std::shared_ptr<cHardDiskItem> hdItem() const { return hdItem_; }
    QString HDReference() const { return hdItem_->Reference; }
    // "<type>|<reference>" per entry, joined by "|".
    QString Serialisation() const;

private:
    void recomputeTotals();

    float totalLength_ = 0.0f;
    float listLength_ = 0.0f;
    std::vector<tyListItem> items_;
    std::shared_ptr<cHardDiskItem> hdItem_;
    int16_t numberSeparatorItems_ = 0;
    int16_t numberHookItems_ = 0;
};

} // namespace orvale
