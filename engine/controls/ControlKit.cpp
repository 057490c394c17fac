// The studio controls' common kit.
#include "engine/controls/ControlKit.h"
#include "cartbank/PropertyBag.h"
#include "engine/controls/uPanel3.h"
#include "engine/core/LocalisationFN.h"
#include "platform/Fonts.h"
#include "platform/VbText.h"
#include <QDrag>
#include <QFontMetrics>
#include <QMimeData>
#include "components/helpers/GeneralHelper.h"
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>

namespace orvale {
namespace {

// Twips per pixel on one axis, from 1440 twips to the inch: 96 dpi gives 15, 144 dpi gives 10.
// With no primary screen 96 dpi is assumed, and a dpi of zero or less yields 15 instead of a
// division by it.
double screenTwips(bool across) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? (across ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY()) : 96.0;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

} // namespace

FontObject NewFontObject() {
    auto font = std::make_shared<StdFont>();
    font->Font = platform::NewFontObject();
    font->Charset = LocaleCharset();
    return font;
}

FontObject MakeFontObject(const QString& face, double points, bool bold) {
    auto font = std::make_shared<StdFont>();
    font->Font = QFont(face);
    font->Font.setPointSizeF(points);
    font->Font.setBold(bold);
    font->Charset = LocaleCharset();
    return font;
}

// A value given to SetTwipsPerPixel wins only while it is above zero, so setting 0 returns that
// axis to the screen's own figure. Each axis is decided separately.
double ControlKit::TwipsPerPixelX() const { return twipsX_ > 0 ? twipsX_ : screenTwips(true); }
double ControlKit::TwipsPerPixelY() const { return twipsY_ > 0 ? twipsY_ : screenTwips(false); }

void ControlKit::SetTwipsPerPixel(double x, double y) {
    twipsX_ = x;
    twipsY_ = y;
}

// An installed clock_ replaces the system time; width_, height_ and drag_ stand in for the font
// metrics and the real drag in the same way.
double ControlKit::Now() const { return clock_ ? clock_() : platform::vb::Now(); }

int ControlKit::TextWidth(const QFont& font, const QString& text) const {
    if (width_) return width_(font, text);
    return QFontMetrics(font).horizontalAdvance(text);
}

int ControlKit::TextHeight(const QFont& font) const {
    if (height_) return height_(font);
    return QFontMetrics(font).height();
}

// Takes ownership of data on both paths, so the caller must not use or delete it afterwards.
Qt::DropAction ControlKit::RunDrag(QWidget* source, QMimeData* data, Qt::DropActions allowed) const {
    if (drag_) {
        const Qt::DropAction action = drag_(source, data, allowed);
        // No QDrag exists here to own the data, so a drag_ function must neither delete it nor
        // keep the pointer.
        delete data;
        return action;
    }
    auto* drag = new QDrag(source);   // owns the data and is deleted by Qt
    drag->setMimeData(data);
    return drag->exec(allowed);
}

// Halves go to the even neighbour: 2.5 becomes 2, 3.5 becomes 4. The cast checks no range, so v
// must fit an int32_t.
int32_t Whole(double v) { return static_cast<int32_t>(platform::vb::RoundHalfEven(v)); }

namespace props {

bool ReadBool(iPropertyBag& bag, const QString& key, bool fallback) {
    try {
        return bag.ReadProperty(key, fallback).toBool();
    } catch (...) {
        return fallback;
    }
}

int32_t ReadLong(iPropertyBag& bag, const QString& key, int32_t fallback) {
    try {
        bool ok = false;
        const int32_t value = bag.ReadProperty(key, fallback).toInt(&ok);
        // ok tells a stored 0 from a value that is no number: "0" gives 0, "abc" gives the
        // fallback.
        return ok ? value : fallback;
    } catch (...) {
        return fallback;
    }
}

QString ReadText(iPropertyBag& bag, const QString& key, const QString& fallback) {
    try {
        return bag.ReadProperty(key, fallback).toString();
    } catch (...) {
        return fallback;
    }
}

// Changes the shared font object in place, so every holder of it sees the new font. A missing or
// unreadable entry keeps the present font, yet the charset is still set from the locale.
void ReadFont(iPropertyBag& bag, const QString& key, const FontObject& font) {
    if (!font) return;
    try {
        const QVariant stored = bag.ReadProperty(key, QVariant());
        if (stored.canConvert<QFont>()) font->Font = stored.value<QFont>();
    } catch (...) {
    }
    font->Charset = LocaleCharset();
}

void Write(iPropertyBag& bag, const QString& key, const QVariant& value, const QVariant& fallback) {
    try {
        bag.WriteProperty(key, value, fallback);
    } catch (...) {
        // the key is simply missing from the store
    }
}

void WriteFont(iPropertyBag& bag, const QString& key, const FontObject& font) {
    const QFont fresh = platform::NewFontObject();
    // A null font is written as the fresh default, making value and fallback equal.
    Write(bag, key, QVariant::fromValue(font ? font->Font : fresh), QVariant::fromValue(fresh));
}

} // namespace props

namespace dragdrop {

int32_t EffectOf(Qt::DropAction action) {
    switch (action) {
    case Qt::CopyAction: return 1;
    case Qt::MoveAction: return 2;
    default: return 0;
    }
}

// Move wins when both bits are set: effect 3 gives MoveAction, which EffectOf turns back into 2.
Qt::DropAction ActionOf(int32_t effect) {
    if (effect & 2) return Qt::MoveAction;
    if (effect & 1) return Qt::CopyAction;
    return Qt::IgnoreAction;
}

Qt::DropActions ActionsOf(int32_t effects) {
    Qt::DropActions actions;
    if (effects & 1) actions |= Qt::CopyAction;
    if (effects & 2) actions |= Qt::MoveAction;
    return actions;
}

bool HostScaleIsTwips(const QWidget* control) {
    const QWidget* host = uPanel3::HostOf(control);
    return host && host->property("ScaleUnits").toString().toLower() == QLatin1String("twip");
}

} // namespace dragdrop

// True means the key is dealt with and the caller must keep it from the box; false leaves it to
// the box's normal handling.
bool FilterTypedKey(QLineEdit* box, const QKeyEvent* key, int32_t mode) {
    // Keys without exactly one character of text, such as the arrows, and characters above 255
    // bypass the filter.
    if (key->text().size() != 1 || key->text().at(0).unicode() >= 256) return false;
    const auto typed = int16_t(key->text().at(0).unicode());
    const int16_t kept = helpers::General().FilterKey(typed, mode);
    if (kept == typed) return false;
    // A result of 0 swallows the key; any other replaces it, so 97 filtered to 65 inserts "A" over
    // the selection.
    if (kept != 0) box->insert(QString(QChar(kept)));
    return true;
}
} // namespace orvale
