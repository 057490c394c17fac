// The size rule shared by clsStack and clsQueue.  Internal to the library.
#pragma once
#include <cstdint>
#include <limits>
#include <string>

namespace orvale::datastores {

inline constexpr int32_t kInitialSlots = 10;
inline constexpr int32_t kSizeLimit = std::numeric_limits<int32_t>::max();

// A size of 1 up to (not including) 2147483647 slots.
inline bool IsValidSlotCount(int32_t n)
{
    return n >= 1 && n < kSizeLimit;
}

// "The <what> size must be between 0 and 2147483647".
inline std::string SizeRangeText(const char* what)
{
    return std::string("The ") + what + " size must be between 0 and " + std::to_string(kSizeLimit);
}

} // namespace orvale::datastores
