/*
 * Holds the values in slots 0 to mTop - 1, so mTop alone tells empty from full. Push and Pop move
 * mTop only after the slot access has succeeded, so an out-of-memory error leaves the stack as it
 * was.
 */
#include "Common/Components/Datastores/clsStack.h"

#include "Common/Components/Datastores/AutomationError.h"
#include "Common/Components/Datastores/RuntimeErrors.h"
#include "Common/Components/Datastores/SlotCapacity.h"

#include <new>

namespace orvale {

clsStack::clsStack() : mSlots(datastores::kInitialSlots) {}

clsStack::~clsStack() = default;

int32_t clsStack::StackSize() const
{
    return mSlots.Size();
}

void clsStack::LetStackSize(int32_t n)
{
    if (!datastores::IsValidSlotCount(n))
        throw AutomationError(seStackSizeInvalid, "clsStack.StackSize(Let)", datastores::SizeRangeText("stack"));
    // With five values and n = 3, slots 3 and 4 go and mTop drops to 3: the values pushed last are
    // the ones lost.
    mSlots.Resize(n);
    // Values above a smaller size went with their slots: the stack holds what is left.
    if (mTop > n)
        mTop = n;
}

void clsStack::Push(const Variant& vData)
{
    if (mTop >= mSlots.Size())
        throw AutomationError(seStackFull, "clsStack.Push", "The Stack is full");
    try {
        mSlots.Put(mTop, vData);
    } catch (const std::bad_alloc&) {
        datastores::RaiseOutOfMemory("clsStack.Push");
    }
    ++mTop;
}

Variant clsStack::Pop()
{
    if (mTop <= 0)
        throw AutomationError(seNothingToPop, "clsStack.Pop", "The Stack is Empty");
    Variant value;
    try {
        // The top value lies one below the next free slot: mTop = 3 reads slot 2.
        value = mSlots.Get(mTop - 1);
    } catch (const std::bad_alloc&) {
        datastores::RaiseOutOfMemory("clsStack.Pop");
    }
    --mTop;
    return value;
}

} // namespace orvale
