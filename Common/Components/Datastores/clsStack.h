// A last-in first-out stack of Variant values over a resizable array of slots
// (10 when created).  Misuse raises an AutomationError numbered from
// enStackErrors.
#pragma once
#include "Common/Components/Datastores/Variant.h"
#include "Common/Components/Datastores/VariantSlots.h"
#include "Common/Components/Datastores/export.h"

#include <cstdint>

namespace orvale {

enum enStackErrors : int32_t {
    seNothingToPop = -2147221503,      // object-defined error base + 1
    seStackSizeInvalid = -2147221502,  // base + 2
    seStackFull = -2147221501          // base + 3
};

class HVDATASTORES_EXPORT clsStack : public AutomationObject {
public:
    clsStack();
    ~clsStack() override;

    // The number of slots.
    int32_t StackSize() const;
    // Resizes to n slots (1 to 2147483646), keeping the values that remain.
    void LetStackSize(int32_t n);
    void Push(const Variant& vData);
    // The value pushed last; its slot keeps it until a later Push.
    Variant Pop();

private:
    datastores::VariantSlots mSlots;
    int32_t mTop = 0;   // values held, also the next free slot
};

} // namespace orvale
