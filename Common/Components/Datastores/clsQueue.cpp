#include "Common/Components/Datastores/clsQueue.h"

#include "Common/Components/Datastores/AutomationError.h"
#include "Common/Components/Datastores/RuntimeErrors.h"
#include "Common/Components/Datastores/SlotCapacity.h"

#include <algorithm>
#include <new>
#include <vector>

namespace orvale {

clsQueue::clsQueue() : mSlots(datastores::kInitialSlots) {}

clsQueue::~clsQueue() = default;

int32_t clsQueue::QueueSize() const
{
    return mSlots.Size();
}

// The values held are laid out again from slot 0 in the order they will come
// out, so that a resize never lets a Push overwrite a value not yet popped
// (which would happen when the values wrap past the last slot) and no index
// points outside the new slots.  A smaller size keeps the values that come out
// first.
void clsQueue::LetQueueSize(int32_t n)
{
    static constexpr char kSource[] = "clsQueue.QueueSize(Let)";
    if (!datastores::IsValidSlotCount(n))
        throw AutomationError(qeQueueSizeInvalid, kSource, datastores::SizeRangeText("queue"));
    if (n == mSlots.Size())
        return;
    const int32_t kept = std::min(mCount, n);
    std::vector<Variant> values;
    try {
        values.reserve(size_t(kept));
        int32_t index = mRead;
        for (int32_t i = 0; i < kept; ++i) {
            values.push_back(mSlots.Get(index));
            Advance(index);
        }
    } catch (const std::bad_alloc&) {
        datastores::RaiseOutOfMemory(kSource);   // the queue is as it was
    }
    mSlots.Assign(std::move(values), n);
    mRead = 0;
    mCount = kept;
    mWrite = kept == n ? 0 : kept;
}

void clsQueue::Push(const Variant& vData)
{
    if (mCount >= mSlots.Size())
        throw AutomationError(qeQueueFull, "clsQueue.Push", "The Queue is full");
    try {
        mSlots.Put(mWrite, vData);
    } catch (const std::bad_alloc&) {
        datastores::RaiseOutOfMemory("clsQueue.Push");
    }
    Advance(mWrite);
    ++mCount;
}

Variant clsQueue::Pop()
{
    if (mCount <= 0)
        throw AutomationError(qeQueueEmpty, "clsQueue.Pop", "The Queue is Empty");
    Variant value;
    try {
        value = mSlots.Get(mRead);
    } catch (const std::bad_alloc&) {
        datastores::RaiseOutOfMemory("clsQueue.Pop");
    }
    Advance(mRead);
    --mCount;
    return value;
}

// One slot on, back to 0 past the last slot.
void clsQueue::Advance(int32_t& index) const
{
    ++index;
    if (index >= mSlots.Size())
        index = 0;
}

} // namespace orvale
