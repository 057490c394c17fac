/*
 * Splits on the top bit: when it is clear, the low three bytes are red, green and blue, lowest
 * first; when it is set, the low byte picks a palette role, with the Window colour for an unlisted
 * index.
 */
#include "engine/core/SystemColour.h"
#include <QApplication>
#include <QPalette>

namespace orvale {

QColor ColourFromValue(int32_t colour) {
    // 0x000080FF gives red 255, green 128, blue 0.
    const auto value = static_cast<uint32_t>(colour);
    if ((value & 0x80000000u) == 0)
        return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
    const QPalette palette = QApplication::palette();
    switch (value & 0xFFu) {
    case 5: return palette.color(QPalette::Base);         // window background
    case 8: return palette.color(QPalette::Text);         // window text
    case 15: return palette.color(QPalette::Button);      // button face
    case 16: return palette.color(QPalette::Dark);        // button shadow
    case 18: return palette.color(QPalette::ButtonText);  // button text
    default: return palette.color(QPalette::Window);
    }
}

} // namespace orvale
