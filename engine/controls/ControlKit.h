// What every studio control of the engine library needs from its host
// platform, in one place: the screen's twips per pixel, the current time, the
// measure of a text in a font, the font object a control shares with its host,
// and the typed reads and writes of the container's property store.
//
// Each control holds its own ControlKit.  A new kit follows the screen, the
// real clock and the font's own metrics; a test sets other twips per pixel, a
// fixed clock or a fixed-width measure on the one control it drives, so no
// test has a process-wide hook to reset.
#pragma once
#include "engine/export.h"
#include <QFont>
#include <Qt>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>

class QKeyEvent;
class QLineEdit;
class QMimeData;
class QWidget;

namespace orvale {

class iPropertyBag;

// A font object as the system's controls hold it: the font and the character
// set the control gave it.  A font handed to a control is held as that same
// object (shared), not copied.
struct StdFont {
    QFont Font;
    int16_t Charset = 0;
};
using FontObject = std::shared_ptr<StdFont>;

// A new font object with the platform's default settings.
HVORVALE3_EXPORT FontObject NewFontObject();
// A new font object of the face, size in points and weight.
HVORVALE3_EXPORT FontObject MakeFontObject(const QString& face, double points, bool bold);

class HVORVALE3_EXPORT ControlKit {
public:
    using Clock = std::function<double()>;
    using WidthMeasure = std::function<int(const QFont&, const QString&)>;
    using HeightMeasure = std::function<int(const QFont&)>;

    // Twips per pixel across and down: 1440 over the screen's logical dots per
    // inch (15 at 96 DPI), or what SetTwipsPerPixel gave.
    double TwipsPerPixelX() const;
    double TwipsPerPixelY() const;
    // 0 for either returns it to the screen's value.
    void SetTwipsPerPixel(double x, double y);

    // The current local date and time as a date value (days since
    // 30 December 1899, the time of day as the fraction).
    double Now() const;
    // An empty clock returns to the real one.
    void SetClock(Clock clock) { clock_ = std::move(clock); }

    // A text's width and a font's line height in pixels.
    int TextWidth(const QFont& font, const QString& text) const;
    int TextHeight(const QFont& font) const;
    // Empty functions return to the font's own metrics.
    void SetTextMeasure(WidthMeasure width, HeightMeasure height) {
        width_ = std::move(width);
        height_ = std::move(height);
    }

    // Runs a drag of the data from the control with the allowed drop
    // actions and returns the action it ended with (the platform's drag
    // unless a runner is set; a test sets one that drops at once).
    using DragRunner = std::function<Qt::DropAction(QWidget* source, QMimeData* data, Qt::DropActions allowed)>;
    Qt::DropAction RunDrag(QWidget* source, QMimeData* data, Qt::DropActions allowed) const;
    void SetDragRunner(DragRunner runner) { drag_ = std::move(runner); }

private:
    double twipsX_ = 0;
    double twipsY_ = 0;
    Clock clock_;
    WidthMeasure width_;
    HeightMeasure height_;
    DragRunner drag_;
};

// The whole number nearest to v, a half going to the even neighbour.
HVORVALE3_EXPORT int32_t Whole(double v);

// Typed reads and writes of the container's property store.  A read of a
// missing key gives the default; a write whose value equals the default
// stores nothing (the store's rule).  A write that fails (the store refuses
// or throws) is passed over, so each key is attempted on its own.
namespace props {
HVORVALE3_EXPORT bool ReadBool(iPropertyBag& bag, const QString& key, bool fallback);
HVORVALE3_EXPORT int32_t ReadLong(iPropertyBag& bag, const QString& key, int32_t fallback);
HVORVALE3_EXPORT QString ReadText(iPropertyBag& bag, const QString& key, const QString& fallback);
// A missing key keeps the font object given; a stored one replaces its font.
// Either way its character set becomes the locale's.
HVORVALE3_EXPORT void ReadFont(iPropertyBag& bag, const QString& key, const FontObject& font);
HVORVALE3_EXPORT void Write(iPropertyBag& bag, const QString& key, const QVariant& value, const QVariant& fallback);
// A font is written against a new default font object, so it is always stored
// unless it has the platform's default settings.
HVORVALE3_EXPORT void WriteFont(iPropertyBag& bag, const QString& key, const FontObject& font);
} // namespace props

// Drop effects as the system passes them (1 copy, 2 move, 3 both) and Qt's
// drop actions.
namespace dragdrop {
HVORVALE3_EXPORT int32_t EffectOf(Qt::DropAction action);
HVORVALE3_EXPORT Qt::DropAction ActionOf(int32_t effect);
HVORVALE3_EXPORT Qt::DropActions ActionsOf(int32_t effects);
// True when drag positions reach the control's host in twips: the host (the
// window or user control the control sits on) gives its scale units as the
// dynamic property "ScaleUnits", "Twip" in any case.
HVORVALE3_EXPORT bool HostScaleIsTwips(const QWidget* control);
} // namespace dragdrop

// Passes a key typed into a box through the general helper's key filter in
// the mode (1: digits): true when the key was taken care of (dropped, or
// replaced by the key the filter gave back), false when it goes on as typed.
HVORVALE3_EXPORT bool FilterTypedKey(QLineEdit* box, const QKeyEvent* key, int32_t mode);

} // namespace orvale
