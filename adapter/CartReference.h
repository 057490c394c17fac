// Cart references of the file-based store: the cart number written as text.
// The number of a reference is its leading number (blanks skipped, "&H" and
// "&O" radix forms read, 0 when there is none); where a whole cart number is
// needed it is rounded half to even and held within the 32-bit range.
#pragma once
#include "adapter/export.h"
#include <QString>
#include <cstdint>

namespace orvale {

HVORVALEV2_EXPORT double ReferenceValue(const QString& reference);
// A number rounded half to even and held within the 32-bit range (NaN is 0).
HVORVALEV2_EXPORT int32_t WholeNumber(double value);
inline int32_t ReferenceNumber(const QString& reference) { return WholeNumber(ReferenceValue(reference)); }

} // namespace orvale
