// Colours as the system stores them: RGB as &H00BBGGRR, or a system colour
// as &H80000000 plus its index, shown through the application's palette.
#pragma once
#include <QColor>
#include <cstdint>

namespace orvale {

inline constexpr int32_t kSystemWindowColour = static_cast<int32_t>(0x80000005);

QColor ColourFromValue(int32_t colour);

} // namespace orvale
