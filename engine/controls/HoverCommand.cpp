/*
 * Draws a picture button and turns Qt's mouse and drag events into signals. The enter, leave,
 * press and release handlers change only two flags and ask for a repaint; the paint step then
 * picks the picture from those flags, so no handler draws by itself. Drag signals hand the
 * receiver an effect by reference, and its value after a move or a drop decides whether the event
 * is accepted.
 */
#include "engine/controls/HoverCommand.h"
#include "engine/core/SystemColour.h"
#include "platform/VbMouse.h"
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace orvale {
namespace {


// Drag states of the drag-over event: entering, leaving, moving over.
constexpr int16_t kDragEnter = 0, kDragLeave = 1, kDragOver = 2;

} // namespace

HoverCommand::HoverCommand(QWidget* parent) : QWidget(parent) {
    setAcceptDrops(true);
    // Qt does not clear the background for such a widget, so paintEvent must cover the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void HoverCommand::SetNormalPicture(const QImage& picture) { normal_ = picture, update(); }
void HoverCommand::SetHoverPicture(const QImage& picture) { hover_ = picture, update(); }
void HoverCommand::SetPressedPicture(const QImage& picture) { pressed_ = picture, update(); }
void HoverCommand::SetPictures(const QImage& normal, const QImage& hover, const QImage& pressed) {
    normal_ = normal, hover_ = hover, pressed_ = pressed;
    update();
}
void HoverCommand::SetBackColour(int32_t colour) { backColour_ = colour, update(); }

const QImage& HoverCommand::ShownPicture() const {
    // Tested first because over_ is true here as well; held_ without over_ falls through to the
    // normal picture.
    if (held_ && over_) return pressed_;
    if (over_) return hover_;
    return normal_;
}

void HoverCommand::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ColourFromValue(backColour_));
    const QImage& picture = ShownPicture();
    // A picture larger than the button gets a negative corner and is cut on both sides: 20 wide
    // with a 24 wide picture starts at -2.
    if (!picture.isNull()) p.drawImage((width() - picture.width()) / 2, (height() - picture.height()) / 2, picture);
}

void HoverCommand::enterEvent(QEnterEvent*) { over_ = true, update(); }
void HoverCommand::leaveEvent(QEvent*) { over_ = false, update(); }

void HoverCommand::mousePressEvent(QMouseEvent* event) {
    held_ = true;
    // A press proves the pointer is here, so the pressed picture shows even if no enter event came
    // first.
    over_ = true;
    update();
    emit MouseDown(platform::vb::MouseButtonCode(event->button()), platform::vb::ShiftCode(event->modifiers()),
                   float(event->position().x()), float(event->position().y()));
}

void HoverCommand::mouseReleaseEvent(QMouseEvent* event) {
    const bool inside = rect().contains(event->position().toPoint());
    // Cleared before the signals go out, so a receiver asking for ShownPicture no longer gets the
    // pressed one.
    held_ = false;
    update();
    emit MouseUp(platform::vb::MouseButtonCode(event->button()), platform::vb::ShiftCode(event->modifiers()),
                 float(event->position().x()), float(event->position().y()));
    if (inside && event->button() == Qt::LeftButton) emit Click();
}

void HoverCommand::dragEnterEvent(QDragEnterEvent* event) {
    int32_t effect = int32_t(event->proposedAction());
    emit OLEDragOver(event->mimeData(), effect, platform::vb::MouseButtonCode(event->buttons()),
                     platform::vb::ShiftCode(event->modifiers()), float(event->position().x()),
                     float(event->position().y()), kDragEnter);
    // Qt sends the move and drop events only after an accepted enter, so the refusal is left to
    // those.
    event->acceptProposedAction();
}

void HoverCommand::dragMoveEvent(QDragMoveEvent* event) {
    int32_t effect = int32_t(event->proposedAction());
    emit OLEDragOver(event->mimeData(), effect, platform::vb::MouseButtonCode(event->buttons()),
                     platform::vb::ShiftCode(event->modifiers()), float(event->position().x()),
                     float(event->position().y()), kDragOver);
    if (effect == 0) event->ignore();
    else event->acceptProposedAction();
}

void HoverCommand::dragLeaveEvent(QDragLeaveEvent*) {
    int32_t effect = 0;
    // A leave event carries neither data nor position, so receivers must check State before they
    // use Data.
    emit OLEDragOver(nullptr, effect, 0, 0, 0, 0, kDragLeave);
}

void HoverCommand::dropEvent(QDropEvent* event) {
    int32_t effect = int32_t(event->proposedAction());
    emit OLEDragDrop(event->mimeData(), effect, platform::vb::MouseButtonCode(event->buttons()),
                     platform::vb::ShiftCode(event->modifiers()), float(event->position().x()),
                     float(event->position().y()));
    if (effect == 0) event->ignore();
    else event->acceptProposedAction();
}

} // namespace orvale
