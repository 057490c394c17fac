// A first-in first-out queue of Variant values over a resizable array of slots
// used circularly (10 when created).  Misuse raises an AutomationError numbered
// from enQueueErrors.
#pragma once
#include "Common/Components/Datastores/Variant.h"
#include "Common/Components/Datastores/VariantSlots.h"
#include "Common/Components/Datastores/export.h"

#include <cstdint>

namespace orvale {

enum enQueueErrors : int32_t {
    qeQueueEmpty = -2147221503,        // object-defined error base + 1
    qeQueueSizeInvalid = -2147221502,  // base + 2
    qeQueueFull = -2147221501          // base + 3
};

class HVDATASTORES_EXPORT clsQueue : public AutomationObject {
public:
    clsQueue();
    ~clsQueue() override;

    // The number of slots.
    int32_t QueueSize() const;
    // Resizes to n slots (1 to 2147483646); the values held keep their order.
    void LetQueueSize(int32_t n);
    void Push(const Variant& vData);
    // The value pushed first; its slot keeps it until a later Push.
    Variant Pop();
    bool IsEmpty() const { return mCount == 0; }
    int32_t ItemCount() const { return mCount; }

private:
    void Advance(int32_t& index) const;

    datastores::VariantSlots mSlots;
    int32_t mWrite = 0;   // slot of the next Push
    int32_t mRead = 0;    // slot of the next Pop
    int32_t mCount = 0;
};

} // namespace orvale
