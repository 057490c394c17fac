// The Button and Shift codes of VB mouse and drag events, from Qt's: button
// 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt.
#pragma once
#include <Qt>
#include <cstdint>

namespace orvale::platform::vb {

inline int16_t MouseButtonCode(Qt::MouseButtons buttons) {
    int16_t code = 0;
    if (buttons & Qt::LeftButton) code |= 1;
    if (buttons & Qt::RightButton) code |= 2;
    if (buttons & Qt::MiddleButton) code |= 4;
    return code;
}

inline int16_t ShiftCode(Qt::KeyboardModifiers modifiers) {
    int16_t code = 0;
    if (modifiers & Qt::ShiftModifier) code |= 1;
    if (modifiers & Qt::ControlModifier) code |= 2;
    if (modifiers & Qt::AltModifier) code |= 4;
    return code;
}

} // namespace orvale::platform::vb
