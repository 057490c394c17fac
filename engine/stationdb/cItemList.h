// An ordered, 1-based list of shared references, at most 32767 entries (the
// count the stored formats carry in a 16-bit field).  Counts and indexes are
// 32-bit, so a loop up to a full list ends.  The list holds the very objects
// it is given (no copies); a null reference is an entry like any other.
// Out-of-range indexes are never an error.
#pragma once
#include <QtGlobal>
#include <cstdint>
#include <memory>
#include <vector>

namespace orvale {

template <typename T>
class cItemList {
public:
    static constexpr int32_t MaximumCount = 32767;

    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    std::shared_ptr<T> Item(int32_t index) const {
        return index >= 1 && index <= Count() ? items_[index - 1] : nullptr;
    }
    void SetItem(int32_t index, std::shared_ptr<T> item) {
        if (index >= 1 && index <= Count()) items_[index - 1] = std::move(item);
    }
    // False (and the list unchanged) when the list is full.
    bool Add(std::shared_ptr<T> item) {
        if (Count() >= MaximumCount) return false;
        items_.push_back(std::move(item));
        return true;
    }
    void Remove(int32_t index) {
        if (index >= 1 && index <= Count()) items_.erase(items_.begin() + (index - 1));
    }
    void Clear() { items_.clear(); }

protected:
    std::vector<std::shared_ptr<T>> items_;
};

} // namespace orvale
