// OLE colours and the application palette.
#include "cartbank/OleColour.h"
#include <QApplication>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace orvale {
namespace {

// The palette keeps only the resolved colour, so the original OLE number is kept beside it under
// this dynamic property for FieldBackColour to return.
constexpr char kBackColourProperty[] = "orvaleBackColour";

// The palette role that stands for each system colour index (GetSysColor order).
QColor systemColour(int index) {
    // Read afresh on each call, so a conversion follows the palette in force at that moment;
    // colours already converted do not change.
    const QPalette palette = QApplication::palette();
    switch (index) {
    case 0: return palette.color(QPalette::Button);               // scroll bar
    case 1: return palette.color(QPalette::Dark);                 // desktop
    case 2: return palette.color(QPalette::Highlight);            // active caption
    case 3: return palette.color(QPalette::Mid);                  // inactive caption
    case 4: return palette.color(QPalette::Window);               // menu
    case 5: return palette.color(QPalette::Base);                 // window background
    case 6: return palette.color(QPalette::Shadow);               // window frame
    case 7: return palette.color(QPalette::WindowText);           // menu text
    case 8: return palette.color(QPalette::Text);                 // window text
    case 9: return palette.color(QPalette::HighlightedText);      // caption text
    case 10: case 11: return palette.color(QPalette::Window);     // borders
    case 12: return palette.color(QPalette::Dark);                // application workspace
    case 13: return palette.color(QPalette::Highlight);
    case 14: return palette.color(QPalette::HighlightedText);
    case 15: return palette.color(QPalette::Button);              // button face
    case 16: return palette.color(QPalette::Mid);                 // button shadow
    case 17: return palette.color(QPalette::Disabled, QPalette::Text);  // grey text
    case 18: return palette.color(QPalette::ButtonText);
    case 19: return palette.color(QPalette::Disabled, QPalette::WindowText);
    case 20: return palette.color(QPalette::Light);               // button highlight
    case 21: return palette.color(QPalette::Shadow);              // 3D dark shadow
    case 22: return palette.color(QPalette::Midlight);            // 3D light
    case 23: return palette.color(QPalette::ToolTipText);
    case 24: return palette.color(QPalette::ToolTipBase);
    // Covers indexes 25 to 255, as the caller passes a single byte.
    default: return palette.color(QPalette::Window);
    }
}

} // namespace

QColor OleColourToQColor(int32_t colour) {
    const uint32_t value = static_cast<uint32_t>(colour);
    // The top bit marks a system colour and the low byte is its index: 0x8000000F gives 15, the
    // button face. The bits between are ignored.
    if (value & 0x80000000u)
        return systemColour(static_cast<int>(value & 0xFFu));
    // Red sits in the lowest byte, the reverse of the usual RRGGBB order: 0x00FF8000 gives red 0,
    // green 128, blue 255.
    return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                  static_cast<int>((value >> 16) & 0xFFu));
}

// Alpha is dropped and the top bit stays clear, so a system colour that went through
// OleColourToQColor comes back as plain RGB and no longer follows the palette.
int32_t QColorToOleColour(const QColor& colour) {
    return static_cast<int32_t>(static_cast<uint32_t>(colour.red()) | (static_cast<uint32_t>(colour.green()) << 8) |
                                (static_cast<uint32_t>(colour.blue()) << 16));
}

void SetFieldBackColour(QWidget* field, int32_t colour) {
    if (!field)
        return;
    field->setProperty(kBackColourProperty, colour);
    QPalette palette = field->palette();
    const QColor paint = OleColourToQColor(colour);
    // Each state gets the same paint; setting only the active group would let the field change
    // colour when it is disabled or its window loses focus.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, paint);
    field->setPalette(palette);
}

int32_t FieldBackColour(const QWidget* field) {
    const QVariant value = field ? field->property(kBackColourProperty) : QVariant();
    // Tests validity, not the number, because 0 is a real colour (black). A null field or one
    // never coloured gives the window background.
    return value.isValid() ? value.toInt() : kColourWindowBackground;
}

} // namespace orvale
