/*
 * Keeps two sizes apart: mSize is the limit the client set, and mWritten holds only the slots
 * reached so far, never more than mSize.
 */
#include "Common/Components/Datastores/VariantSlots.h"

#include <cassert>
#include <utility>

namespace orvale::datastores {

Variant VariantSlots::Get(int32_t index) const
{
    if (index < 0 || size_t(index) >= mWritten.size())
        return Variant();
    return mWritten[size_t(index)];
}

void VariantSlots::Put(int32_t index, const Variant& value)
{
    assert(index >= 0 && index < mSize);
    if (index < 0 || index >= mSize)
        return;
    // Copy first, then grow, then move in: a failing allocation changes nothing.
    Variant copy = value;
    // With two slots stored, writing slot 5 grows the vector to six; slots 2 to 4 become Empty.
    if (size_t(index) >= mWritten.size())
        mWritten.resize(size_t(index) + 1);
    mWritten[size_t(index)] = std::move(copy);
}

void VariantSlots::Resize(int32_t size)
{
    mSize = size;
    if (mWritten.size() > size_t(size)) {
        // Values in the slots cut off are destroyed here; a later larger size brings those slots
        // back as Empty.
        mWritten.resize(size_t(size));
        mWritten.shrink_to_fit();
    }
}

void VariantSlots::Assign(std::vector<Variant> values, int32_t size)
{
    if (values.size() > size_t(size))
        values.resize(size_t(size));
    mWritten = std::move(values);
    mSize = size;
}

} // namespace orvale::datastores
