// Colours as the system passes them around (32-bit OLE colours: &H00BBGGRR,
// or &H80000000 + a system colour index) and as Qt paints them.  System
// colours map to the application palette, so forms follow the desktop theme.
#pragma once
#include "cartbank/export.h"
#include <QColor>
#include <cstdint>

class QWidget;

namespace orvale {

inline constexpr int32_t kColourWindowBackground = static_cast<int32_t>(0x80000005);
inline constexpr int32_t kColourButtonFace = static_cast<int32_t>(0x8000000F);

// The colour to paint for an OLE colour; an unknown system colour index gives
// the palette's window colour.
HVCARTBANK2_EXPORT QColor OleColourToQColor(int32_t colour);
// The RGB form (&H00BBGGRR) of a Qt colour.
HVCARTBANK2_EXPORT int32_t QColorToOleColour(const QColor& colour);
// Gives an input field the back colour (window background or button face):
// the palette's Base role, which text boxes, lists and grids fill with.
HVCARTBANK2_EXPORT void SetFieldBackColour(QWidget* field, int32_t colour);
// The OLE colour last given to SetFieldBackColour (window background when none).
HVCARTBANK2_EXPORT int32_t FieldBackColour(const QWidget* field);

} // namespace orvale
