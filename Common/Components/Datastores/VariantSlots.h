// The fixed-capacity slot array behind clsStack and clsQueue.  Its size is what
// the client set; memory is taken only for the slots written so far, so a huge
// size costs nothing until it is used.  Every access is bounds-checked.
// Internal to the library.
#pragma once
#include "Common/Components/Datastores/Variant.h"

#include <cstdint>
#include <vector>

namespace orvale::datastores {

class VariantSlots {
public:
    explicit VariantSlots(int32_t size) : mSize(size) {}

    int32_t Size() const { return mSize; }
    // The value of a slot; Empty for one never written (or outside the slots).
    Variant Get(int32_t index) const;
    // Stores a value in a slot inside the slots.  Get and Put throw
    // std::bad_alloc when memory for the copy cannot be had; nothing changes then.
    void Put(int32_t index, const Variant& value);
    // Slots 0 to size - 1, keeping the values of the slots that remain.
    void Resize(int32_t size);
    // Replaces every slot: the given values fill the first slots, in order.
    void Assign(std::vector<Variant> values, int32_t size);

private:
    int32_t mSize;
    std::vector<Variant> mWritten;   // slots 0 to mWritten.size() - 1
};

} // namespace orvale::datastores
