#include "adapter/CartReference.h"

#include "platform/VbText.h"

#include <cmath>
#include <limits>

namespace orvale {

double ReferenceValue(const QString& reference) { return platform::vb::Val(reference); }

int32_t WholeNumber(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = platform::vb::RoundHalfEven(value);
    if (rounded >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (rounded <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return int32_t(rounded);
}

} // namespace orvale
