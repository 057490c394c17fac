// The bevelled panel: properties, the option group, clicks and the value
// rules.  The face is painted by DrawPanel (uPanel3Paint.cpp).
#include "engine/controls/uPanel3.h"
#include "platform/VbMouse.h"
#include "cartbank/PropertyBag.h"
#include "engine/core/LocalisationFN.h"
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>

namespace orvale {
namespace {

// Keeps the properties of a bevelled panel that acts as a plain panel, push button, check box or
// option button, and turns mouse events and value changes into signals. style_ decides how value_
// behaves: a push button follows the mouse, a check box toggles, and an option clears the others
// in its host. Property setters store the new value, call DrawPanel where the look changes and
// mostly report through PropertyChanged. A completed left click passes from mouseReleaseEvent to
// handleClick, while code sets the state through SetValue or imitates a click with Press.
constexpr int32_t kSurfaceBackColour = 0x00D1A89F;

// The codes are separate bits, 1, 2 and 4; a button outside these three is reported as 0.
int16_t vbButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// The lowest byte is red and the highest is ignored: 0x00D1A89F gives red 159, green 168, blue
// 209. The unsigned cast keeps the shifts free of sign bits.
QColor rgbColour(int32_t colour) {
    const auto value = static_cast<uint32_t>(colour);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace

uPanel3::uPanel3(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("uPanel3"));
    InitialiseLocaleInfo();
    imgpic = new QLabel(this);
    imgpic->setObjectName(QStringLiteral("imgpic"));
    // The picture is a layer above the face: its mouse and drop events are
    // the surface's own, at the same point of the panel.
    imgpic->setAttribute(Qt::WA_TransparentForMouseEvents);
    imgpic->hide();
    // Twips at 15 to the pixel, giving 213 by 36 pixels.
    resize(3195 / 15, 540 / 15);
    InitProperties();
}

uPanel3::~uPanel3() = default;

// Resets the font, colours, bevels and drop mode; caption, picture, style and value are left as
// they are.
void uPanel3::InitProperties() {
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPointSize(12);
    font_ = font;
    textColour_ = kDefaultTextColour;
    pressedInnerColour_ = kDefaultPressedInnerColour;
    unPressedInnerColour_ = kDefaultUnPressedInnerColour;
    displayPressedBevel_ = true;
    displayUnPressedBevel_ = true;
    SetOLEDropMode(1);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, rgbColour(kSurfaceBackColour));
    setPalette(palette);
    DrawPanel();
}

// Fills the fields directly, so a stored value or style raises no press, release or click and does
// not disturb an option group.
void uPanel3::ReadProperties(iPropertyBag& bag) {
    const QVariant font = bag.ReadProperty(QStringLiteral("Font"), QVariant::fromValue(font_));
    if (font.canConvert<QFont>()) font_ = font.value<QFont>();
    const QVariant picture = bag.ReadProperty(QStringLiteral("Picture"), QVariant());
    // A stored value that is no picture counts as none, and the label is emptied and hidden to
    // match.
    picture_ = picture.canConvert<QPixmap>() ? picture.value<QPixmap>() : QPixmap();
    HasPicture = !picture_.isNull();
    imgpic->setPixmap(picture_);
    imgpic->resize(picture_.size());
    imgpic->setVisible(HasPicture);
    caption_ = bag.ReadProperty(QStringLiteral("Caption"), QString()).toString();
    textColour_ = bag.ReadProperty(QStringLiteral("TextColour"), kDefaultTextColour).toInt();
    pressedInnerColour_ = bag.ReadProperty(QStringLiteral("PressedInnerColour"), kDefaultPressedInnerColour).toInt();
    unPressedInnerColour_ =
        bag.ReadProperty(QStringLiteral("UnPressedInnerColour"), kDefaultUnPressedInnerColour).toInt();
    style_ = static_cast<enPanel3Style>(bag.ReadProperty(QStringLiteral("Style"), int32_t(p3sPanel)).toInt());
    value_ = bag.ReadProperty(QStringLiteral("Value"), 0).toInt();
    displayPressedBevel_ = bag.ReadProperty(QStringLiteral("DisplayPressedBevel"), true).toBool();
    displayUnPressedBevel_ = bag.ReadProperty(QStringLiteral("DisplayUnPressedBevel"), true).toBool();
    SetOLEDropMode(int16_t(bag.ReadProperty(QStringLiteral("OleDropMode"), 1).toInt()));
    // SetEnabled comes after the fields because its DrawPanel call is what redraws the panel with
    // the values just read.
    SetEnabled(bag.ReadProperty(QStringLiteral("Enabled"), true).toBool());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, rgbColour(kSurfaceBackColour));
    setPalette(palette);
}

void uPanel3::WriteProperties(iPropertyBag& bag) const {
    // Each key is written on its own: one that cannot be stored is simply
    // missing from the store.
    QFont newFont;
    bag.WriteProperty(QStringLiteral("Font"), QVariant::fromValue(font_), QVariant::fromValue(newFont));
    bag.WriteProperty(QStringLiteral("Picture"), HasPicture ? QVariant::fromValue(picture_) : QVariant(), QVariant());
    bag.WriteProperty(QStringLiteral("Caption"), caption_, QString());
    bag.WriteProperty(QStringLiteral("TextColour"), textColour_, kDefaultTextColour);
    bag.WriteProperty(QStringLiteral("PressedInnerColour"), pressedInnerColour_, kDefaultPressedInnerColour);
    bag.WriteProperty(QStringLiteral("UnPressedInnerColour"), unPressedInnerColour_, kDefaultUnPressedInnerColour);
    bag.WriteProperty(QStringLiteral("Style"), int32_t(style_), int32_t(p3sPanel));
    bag.WriteProperty(QStringLiteral("Value"), value_, 0);
    bag.WriteProperty(QStringLiteral("DisplayPressedBevel"), displayPressedBevel_, true);
    bag.WriteProperty(QStringLiteral("DisplayUnPressedBevel"), displayUnPressedBevel_, true);
    bag.WriteProperty(QStringLiteral("OleDropMode"), int(oleDropMode_), 1);
    bag.WriteProperty(QStringLiteral("Enabled"), isEnabled(), true);
}

void uPanel3::SetFont(const QFont& font) {
    font_ = font;
    DrawPanel();
    emit PropertyChanged(QStringLiteral("Font"));
}

void uPanel3::SetCaption(const QString& caption) {
    QString text = caption;
    // Brings every line end to "\r\n". The pairs must be folded first, or their "\n" would turn
    // into a second "\r" and double the break. "a\nb\r\nc" becomes "a\r\nb\r\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    text.replace(QLatin1Char('\r'), QStringLiteral("\r\n"));
    caption_ = text;
    DrawPanel();
    emit PropertyChanged(QStringLiteral("Caption"));
}

void uPanel3::SetTextColour(int32_t colour) {
    textColour_ = colour;
    DrawPanel();
    emit PropertyChanged(QStringLiteral("TextColour"));
}

void uPanel3::SetPressedInnerColour(int32_t colour) {
    pressedInnerColour_ = colour;
    DrawPanel();
    emit PropertyChanged(QStringLiteral("PressedInnerColour"));
}

void uPanel3::SetUnPressedInnerColour(int32_t colour) {
    unPressedInnerColour_ = colour;
    DrawPanel();
    emit PropertyChanged(QStringLiteral("UnPressedInnerColour"));
}

void uPanel3::SetStyle(enPanel3Style style) {
    style_ = style;
    DrawPanel();
    emit PropertyChanged(QStringLiteral("Style"));
}

void uPanel3::SetDisplayPressedBevel(bool display) {
    displayPressedBevel_ = display;
    DrawPanel();
    emit PropertyChanged(QStringLiteral("DisplayPressedBevel"));
}

void uPanel3::SetDisplayUnPressedBevel(bool display) {
    displayUnPressedBevel_ = display;
    DrawPanel();
    emit PropertyChanged(QStringLiteral("DisplayUnPressedBevel"));
}

void uPanel3::SetEnabled(bool enabled) {
    setEnabled(enabled);
    // A Qt child disabled explicitly stays disabled when its parent is enabled, so the label is
    // switched both ways here. Calling setEnabled directly would skip the signal and the redraw.
    imgpic->setEnabled(enabled);
    emit PropertyChanged(QStringLiteral("Enabled"));
    DrawPanel();
}

void uPanel3::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    imgpic->setPixmap(picture_);
    imgpic->resize(picture_.size());
    // HasPicture is settled before the signal, so that a listener sees the new state. A null
    // pixmap removes the picture.
    HasPicture = !picture_.isNull();
    imgpic->setVisible(HasPicture);
    emit PropertyChanged(QStringLiteral("Picture"));
    DrawPanel();
}

void uPanel3::SetOLEDropMode(int16_t mode) {
    oleDropMode_ = mode;
    // Mode 1 is the only one in which the widget accepts drops.
    setAcceptDrops(mode == 1);
}

void uPanel3::SetMousePointer(int16_t pointer) {
    mousePointer_ = pointer;
    switch (pointer) {
    case 0: unsetCursor(); break;
    case 1: setCursor(Qt::ArrowCursor); break;
    case 2: setCursor(Qt::CrossCursor); break;
    case 3: setCursor(Qt::IBeamCursor); break;
    case 11: setCursor(Qt::WaitCursor); break;
    // The custom icon may be set before or after this code, since SetMouseIcon applies 99 again;
    // until there is an icon, the inherited cursor is used.
    case 99:
        if (mouseIcon_.isNull()) unsetCursor();
        else setCursor(QCursor(mouseIcon_));
        break;
    default: setCursor(Qt::PointingHandCursor); break;
    }
}

void uPanel3::SetMouseIcon(const QPixmap& icon) {
    mouseIcon_ = icon;
    if (mousePointer_ == 99) SetMousePointer(99);
}

// Only 1 counts as pressed; any other value is reported as released.
void uPanel3::raiseValueEvent() {
    if (value_ == 1) emit PressedDown();
    else emit ReleasedUp();
}

// A plain panel reports even an unchanged value and emits no Click. Check boxes and options react
// only to a change, which also stops an option group from answering itself endlessly.
// PropertyChanged goes out in every case, even for a push button, whose value is left alone.
void uPanel3::SetValue(int32_t value) {
    switch (style_) {
    case p3sPanel:
        value_ = value;
        raiseValueEvent();
        DrawPanel();
        break;
    case p3sCheckBox:
        if (value != value_) {
            value_ = value;
            raiseValueEvent();
            DrawPanel();
            emit Click();
        }
        break;
    case p3sOption:
        if (value != value_) {
            value_ = value;
            raiseValueEvent();
            UpdateOptionGroup();
        }
        break;
    default:   // a push button's state follows the mouse alone
        break;
    }
    emit PropertyChanged(QStringLiteral("Value"));
}

// Imitates a click from code. The style becomes p3sPanel for the time being because SetValue
// ignores push buttons and would toggle or regroup the other styles. From value 0 the signals run
// PressedDown, Click, ReleasedUp; a value that was already 1 stays 1. Slots of Click see p3sPanel
// as the style.
void uPanel3::Press() {
    const int32_t oldValue = value_;
    const enPanel3Style oldStyle = style_;
    SetStyle(p3sPanel);
    SetValue(1);
    emit Click();
    if (oldValue != 1) SetValue(0);
    if (oldStyle != p3sPanel) SetStyle(oldStyle);
}

// Finds the nearest ancestor that is a window or is marked as a user control, which bounds an
// option group. The result is null when there is none.
QWidget* uPanel3::HostOf(const QWidget* panel) {
    if (!panel) return nullptr;
    for (QWidget* w = panel->parentWidget(); w; w = w->parentWidget())
        if (w->isWindow() || w->property("OrvaleUserControl").toBool()) return w;
    return nullptr;
}

void uPanel3::UpdateOptionGroup() {
    DrawPanel();
    if (value_ != 1) return;
    if (QWidget* host = HostOf(this)) {
        // The search goes through all levels, so each panel's own host is compared to leave out
        // options inside nested user controls.
        const QList<uPanel3*> panels = host->findChildren<uPanel3*>();
        for (uPanel3* other : panels)
            if (other != this && HostOf(other) == host && other->Style() == p3sOption && other->Value() == 1)
                other->SetValue(0);
    }
    // Emitted after the others are cleared, so listeners find one option set.
    emit Click();
}

void uPanel3::handleClick() {
    switch (style_) {
    case p3sPanel:
    case p3sButton:
        emit Click();
        break;
    case p3sCheckBox:
        value_ = value_ == 1 ? 0 : 1;
        raiseValueEvent();
        DrawPanel();
        emit Click();
        break;
    case p3sOption:
        // Clicking an option that is already set leaves it set and raises no PressedDown, but
        // Click is still emitted through UpdateOptionGroup.
        if (value_ == 0) {
            value_ = 1;
            emit PressedDown();
        }
        UpdateOptionGroup();
        break;
    default:
        break;
    }
}

void uPanel3::mousePressEvent(QMouseEvent* event) {
    // Any mouse button presses a push button down, though only the left one can lead to Click.
    if (style_ == p3sButton) {
        value_ = 1;
        emit PressedDown();
        DrawPanel();
    }
    const QPointF at = event->position();
    emit MouseDown(vbButton(event->button()), platform::vb::ShiftCode(event->modifiers()), float(at.x()), float(at.y()));
}

void uPanel3::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only a left double click is special; for the other buttons the second press counts as an
    // ordinary press.
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    // The second press of a double click is reported only as DblClick.
    secondRelease_ = true;
    emit DblClick();
}

void uPanel3::mouseReleaseEvent(QMouseEvent* event) {
    if (style_ == p3sButton) {
        value_ = 0;
        emit ReleasedUp();
        DrawPanel();
    }
    const QPointF at = event->position();
    emit MouseUp(vbButton(event->button()), platform::vb::ShiftCode(event->modifiers()), float(at.x()), float(at.y()));
    // The flag is taken and cleared before the click is handled, so it suppresses one release
    // only. A double click thus gives Click, DblClick and a second MouseUp without another Click.
    // Releasing outside the panel gives MouseUp but no Click.
    const bool endsDoubleClick = secondRelease_;
    secondRelease_ = false;
    if (event->button() == Qt::LeftButton && !endsDoubleClick && rect().contains(at.toPoint())) handleClick();
}

void uPanel3::mouseMoveEvent(QMouseEvent* event) {
    imgpic->setToolTip(toolTip());
    const QPointF at = event->position();
    // A move reports all buttons held down, unlike press and release, which report the one that
    // changed.
    emit MouseMove(platform::vb::MouseButtonCode(event->buttons()), platform::vb::ShiftCode(event->modifiers()), float(at.x()), float(at.y()));
}

} // namespace orvale
