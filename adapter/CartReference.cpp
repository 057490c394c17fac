#include "adapter/CartReference.h"

#include "platform/VbText.h"

#include <cmath>
#include <limits>

namespace orvale {

double ReferenceValue(const QString& reference) {
    // A reference of nothing but a few digits (every one a walk hands on)
    // is its number; anything else is read as Val reads it.
    const qsizetype size = reference.size();
    if (size > 0 && size <= 9) {
        int32_t value = 0;
        for (const QChar c : reference) {
            const char16_t u = c.unicode();
            if (u < u'0' || u > u'9') return platform::vb::Val(reference);
            value = value * 10 + (u - u'0');
        }
        return value;
    }
    return platform::vb::Val(reference);
}

int32_t WholeNumber(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = platform::vb::RoundHalfEven(value);
    if (rounded >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (rounded <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return int32_t(rounded);
}

} // namespace orvale
