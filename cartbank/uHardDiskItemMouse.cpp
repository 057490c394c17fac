// The cart display's answers to the mouse: its button images, the
// information and timing pop-up menus, the mouse events it hands on, and
// drag and drop of the cart drag text.
#include "cartbank/cHardDiskItem.h"
#include "platform/VbMouse.h"
#include "cartbank/frmGraphicsHolder.h"
#include "cartbank/uHardDiskItem.h"
#include "components/helpers/DateTimeHelper.h"
#include "components/helpers/GeneralHelper.h"
#include <QDrag>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace orvale {
namespace {

// In widget pixels: mouseMoveEvent compares positions before they are turned into twips.
constexpr int kDragThreshold = 5;
// The two effects are bits and can be combined: copy and move together are 3.
constexpr int32_t kEffectCopy = 1;
constexpr int32_t kEffectMove = 2;

float twips(double pixels) { return static_cast<float>(pixels * uHardDiskItem::kTwipsPerPixel); }

// Takes one action, not a set. Whatever is neither copy nor move becomes 0, which the callers
// treat as no effect.
int32_t effectOf(Qt::DropAction action) {
    switch (action) {
    case Qt::CopyAction: return kEffectCopy;
    case Qt::MoveAction: return kEffectMove;
    default: return 0;
    }
}

int32_t effectsOf(Qt::DropActions actions) {
    return ((actions & Qt::CopyAction) ? kEffectCopy : 0) | ((actions & Qt::MoveAction) ? kEffectMove : 0);
}

// The reverse of effectsOf. Bits other than copy and move are dropped, so 0 gives an empty set,
// which startDrag tests for.
Qt::DropActions actionsOf(int32_t effects) {
    Qt::DropActions actions;
    if (effects & kEffectCopy)
        actions |= Qt::CopyAction;
    if (effects & kEffectMove)
        actions |= Qt::MoveAction;
    return actions;
}

QString timeCaption(const char* name, float seconds) {
    return QLatin1String(name) + QLatin1Char(' ') + helpers::DateTime().FormatSeconds(seconds, helpers::fsShortTenths);
}

} // namespace

// ------------------------------------------------------------ button images

uHardDiskItemImage::uHardDiskItemImage(QWidget* parent) : QWidget(parent) { resize(16, 16); }

// UpdateButtonImages sets the icon again on each run, so an unchanged key returns early and costs
// no repaint.
void uHardDiskItemImage::SetIcon(const QString& key) {
    if (key == iconKey_)
        return;
    iconKey_ = key;
    update();
}

void uHardDiskItemImage::SetImageEnabled(bool enabled) {
    setEnabled(enabled);
    // A disabled image does not react: its presses reach the control.
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void uHardDiskItemImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, frmGraphicsHolder::ImageList16(iconKey_));
}

void uHardDiskItemImage::mousePressEvent(QMouseEvent* event) {
    // Ignoring the event lets Qt pass it on to the parent widget.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    // The position is relative to the image's own corner, not to the control, and imagePressed
    // hands it on unchanged in MouseDown.
    emit Pressed(platform::vb::MouseButtonCode(event->button()), platform::vb::ShiftCode(event->modifiers()), twips(event->position().x()),
                 twips(event->position().y()));
}

// The image's press was its own action: the release that ends it is taken
// here, so that the control raises neither MouseUp nor Click for it.
void uHardDiskItemImage::mouseReleaseEvent(QMouseEvent* event) {
    if (isEnabled()) event->accept();
    else event->ignore();
}

// The second press of a double click is reported as a double click, not as
// another press: one action for it, and no DblClick of the control.
void uHardDiskItemImage::mouseDoubleClickEvent(QMouseEvent* event) {
    if (isEnabled()) event->accept();
    else event->ignore();
}

// ------------------------------------------------------------ menus

void uHardDiskItem::buildMenus() {
    // The control is the parent of both menus and deletes them with itself.
    mnuInfo = new QMenu(this);
    mnuInfo->setObjectName(QStringLiteral("mnuInfo"));
    auto infoEntry = [this](const char* caption, enHDInfoType value) {
        QAction* action = mnuInfo->addAction(QLatin1String(caption));
        // The value is captured by copy because the parameter is gone by the time the entry is
        // chosen. Choosing an entry raises the same signal as the hditPrePopup notice, told apart
        // by its value.
        connect(action, &QAction::triggered, this, [this, value] { emit InfoClicked(value); });
        return action;
    };
    // These captions are placeholders. showInfoMenu writes the Notes, Web, DAB and URL texts anew
    // before it opens the menu, but not the RDS one, which is hidden below.
    mnuInfoNotes = infoEntry("Notes:", hditNotes);
    mnuInfoWeb = infoEntry("Web:", hditWEB);
    mnuInfoDab = infoEntry("DAB:", hditDAB);
    mnuInfoRDS = infoEntry("RDS:", hditRDS);
    mnuInfoRDS->setVisible(false);
    mnuInfoURLSep = mnuInfo->addSeparator();
    mnuInfoURL = infoEntry("URL:", hditURL);

    mnuTimes = new QMenu(this);
    mnuTimes->setObjectName(QStringLiteral("mnuTimes"));
    auto timeEntry = [this](const char* caption, enHDTimeType value) {
        QAction* action = mnuTimes->addAction(QLatin1String(caption));
        connect(action, &QAction::triggered, this, [this, value] { emit TimeClicked(value); });
        return action;
    };
    // The order of these calls is the order in the menu. showTimesMenu replaces the captions with
    // ones that carry the times.
    mnuTimesIntroStart = timeEntry("Intro Start:", hdttIntroStart);
    mnuTimesIntroEnd = timeEntry("Intro End:", hdttIntroEnd);
    mnuTimesExtroSep = mnuTimes->addSeparator();
    mnuTimesExtro = timeEntry("Extro:", hdttExtro);
    mnuTimesLengthSep = mnuTimes->addSeparator();
    mnuTimesLength = timeEntry("Length:", hdttLength);
    mnuTimesHookSep = mnuTimes->addSeparator();
    mnuTimesHookStart = timeEntry("Hook Start:", hdttHookStart);
    mnuTimesHookEnd = timeEntry("Hook End:", hdttHookEnd);
}

// Without a cart a press on an image does nothing at all, not even MouseDown. The button is only
// passed on: the action does not depend on which one was pressed.
void uHardDiskItem::imagePressed(uHardDiskItemImage* image, int16_t button, int16_t shift, float x, float y) {
    if (!item_)
        return;
    // MouseDown goes out before the action's own signal, so a host sees the press first and then
    // what it meant.
    emit MouseDown(button, shift, x, y);
    if (image == imgDelete)
        emit DeleteClicked();
    else if (image == imgEdit)
        emit EditClicked();
    else if (image == imgPlay)
        emit PlayClicked();
    else if (image == imgInfo)
        showInfoMenu();
    else if (image == imgTimes)
        showTimesMenu();
}

void uHardDiskItem::showInfoMenu() {
    // Raised before the captions are written, so that the host can still change the record that
    // they are taken from.
    emit InfoClicked(hditPrePopup);
    if (!item_)
        return;   // the host let go of the cart in its handler
    // The captions follow the record as the host's handler left it.
    mnuInfoDab->setText(QStringLiteral("DAB: ") + item_->DABNotes.left(40));
    mnuInfoWeb->setText(QStringLiteral("Web: ") + item_->WebNotes.left(40));
    mnuInfoNotes->setText(QStringLiteral("Notes: ") + item_->Notes.left(40));
    mnuInfoURL->setText(QStringLiteral("URL: ") + item_->URL);
    // Opens at the image's top right corner: an image at x 179 and 16 wide puts the menu at x 195
    // of the control. The call returns only when the menu has closed, so InfoClicked for the
    // chosen entry is raised while it runs.
    mnuInfo->exec(mapToGlobal(QPoint(imgInfo->x() + imgInfo->width(), imgInfo->y())));
}

void uHardDiskItem::showTimesMenu() {
    // As in showInfoMenu, the handler may change or remove the cart, so item_ is tested after the
    // signal and the times are read only then.
    emit TimeClicked(hdttPrePopup);
    if (!item_)
        return;
    mnuTimesIntroStart->setText(timeCaption("Intro Start:", item_->IntroStart()));
    mnuTimesIntroEnd->setText(timeCaption("Intro End:", item_->IntroEnd()));
    mnuTimesHookStart->setText(timeCaption("Hook Start:", item_->HookStart));
    mnuTimesHookEnd->setText(timeCaption("Hook End:", item_->HookEnd));
    mnuTimesExtro->setText(timeCaption("Extro:", item_->Extro()));
    mnuTimesLength->setText(timeCaption("Length:", item_->AudioLength()));
    mnuTimes->exec(mapToGlobal(QPoint(imgTimes->x() + imgTimes->width(), imgTimes->y())));
}

// ------------------------------------------------------------ the control surface

void uHardDiskItem::mousePressEvent(QMouseEvent* event) {
    const int16_t button = platform::vb::MouseButtonCode(event->button());
    // Only the left button can begin a drag, so only its press is remembered.
    if (button == 1)
        pressPoint_ = event->position();
    emit MouseDown(button, platform::vb::ShiftCode(event->modifiers()), twips(event->position().x()), twips(event->position().y()));
}

void uHardDiskItem::mouseReleaseEvent(QMouseEvent* event) {
    const int16_t button = platform::vb::MouseButtonCode(event->button());
    // A point of (0, 0) stands for no press; mouseMoveEvent tests x for it before it considers a
    // drag.
    if (button == 1)
        pressPoint_ = QPointF(0, 0);
    emit MouseUp(button, platform::vb::ShiftCode(event->modifiers()), twips(event->position().x()), twips(event->position().y()));
    // Click follows MouseUp and needs the release to fall inside the control. Qt sends the release
    // here even when the pointer has left the control with the button held.
    if (button == 1 && rect().contains(event->position().toPoint()))
        emit Click();
}

// Qt sends this in place of the second press, so that press raises no MouseDown and leaves
// pressPoint_ cleared: moving on from a double click starts no drag. The release after it still
// raises MouseUp and Click.
void uHardDiskItem::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit DblClick();
}

void uHardDiskItem::mouseMoveEvent(QMouseEvent* event) {
    // A move has no button of its own, so the held buttons are read here, where press and release
    // read the one that changed.
    const int16_t button = platform::vb::MouseButtonCode(event->buttons());
    const QPointF at = event->position();
    if (button == 1 && pressPoint_.x() > 0) {
        // While the pointer is still within the threshold of the press the move is swallowed: the
        // host gets no MouseMove for it.
        if (helpers::General().WithinDragThreshold(static_cast<int32_t>(at.x()), static_cast<int32_t>(at.y()),
                                                   static_cast<int32_t>(pressPoint_.x()),
                                                   static_cast<int32_t>(pressPoint_.y()), kDragThreshold))
            return;
        // A cart with a negative TotalLength cannot be dragged. Its moves are still reported
        // below.
        if (item_ && item_->TotalLength >= 0)
            startDrag();
    }
    emit MouseMove(button, platform::vb::ShiftCode(event->modifiers()), twips(at.x()), twips(at.y()));
}

// For the reference A123 the result is the marker followed by a space and Reference="A123", with
// the quotes.
QString uHardDiskItem::DragText(const QString& reference) {
    return QLatin1String(DragMarker) + QStringLiteral(" Reference=\"") + reference + QLatin1Char('"');
}

void uHardDiskItem::startDrag() {
    auto* data = new QMimeData;   // the drag owns it
    int32_t allowed = 0;
    // Only with mode 1 and a cart does the control supply text and effects itself. Otherwise the
    // data is empty and allowed is 0 when OLEStartDrag is raised.
    if (item_ && oleDragMode_ == 1) {
        allowed = kEffectCopy | kEffectMove;
        data->setText(DragText(item_->Reference));
    }
    // Comes before the data is handed to the drag and the actions are worked out, so that a
    // handler can still fill the data.
    emit OLEStartDrag(data, allowed);
    QDrag drag(this);
    drag.setMimeData(data);
    const Qt::DropActions actions = actionsOf(allowed);
    // Blocks until the drag ends. With no allowed effect the drag still runs, offered to Qt as a
    // copy, but the line below then reports 0 whatever the target did. With both allowed, a drop
    // taken as a move reports 2 & 3, which is 2.
    const Qt::DropAction result = drag.exec(actions ? actions : Qt::DropActions(Qt::CopyAction));
    emit OLECompleteDrag(actions ? effectOf(result) & allowed : 0);
}

// ------------------------------------------------------------ drops onto the control

int32_t uHardDiskItem::dragOver(QDropEvent* event, int16_t state) {
    // The effect starts as the proposed action. If that is neither copy nor move, it starts as all
    // the source permits, so a source offering both gives 3.
    int32_t effect = effectOf(event->proposedAction());
    if (!effect)
        effect = effectsOf(event->possibleActions());
    // Unlike the mouse signals, the drag signals carry the position in pixels. The state is 0 on
    // entering, 2 on moving and 1 on leaving.
    emit OLEDragOver(event->mimeData(), effect, platform::vb::MouseButtonCode(event->buttons()), platform::vb::ShiftCode(event->modifiers()),
                     static_cast<float>(event->position().x()), static_cast<float>(event->position().y()), state);
    return effect;
}

void uHardDiskItem::dragEnterEvent(QDragEnterEvent* event) {
    const int32_t effect = dragOver(event, 0);
    // Entering is always accepted so that the host keeps hearing of the
    // moves; the effect it chose decides what each move shows.
    event->acceptProposedAction();
    // Must follow acceptProposedAction, which would set the drop action back to the proposed one.
    // Move wins when both bits are set.
    if (effect & kEffectMove)
        event->setDropAction(Qt::MoveAction);
    else if (effect & kEffectCopy)
        event->setDropAction(Qt::CopyAction);
}

void uHardDiskItem::dragMoveEvent(QDragMoveEvent* event) {
    const int32_t effect = dragOver(event, 2);
    if (effect & kEffectMove) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else if (effect & kEffectCopy) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        // Shows that a drop is refused at this point. The next move asks the host again.
        event->ignore();
    }
}

void uHardDiskItem::dragLeaveEvent(QDragLeaveEvent* event) {
    int32_t effect = 0;
    // A leave event has neither data nor position, so handlers get a null data pointer and zeros
    // with state 1.
    emit OLEDragOver(nullptr, effect, 0, 0, 0, 0, 1);
    event->accept();
}

void uHardDiskItem::dropEvent(QDropEvent* event) {
    // There is no fallback to the possible actions here: a proposal that is neither copy nor move
    // starts at 0, and an effect left at 0 refuses the drop.
    int32_t effect = effectOf(event->proposedAction());
    emit OLEDragDrop(event->mimeData(), effect, platform::vb::MouseButtonCode(event->buttons()), platform::vb::ShiftCode(event->modifiers()),
                     static_cast<float>(event->position().x()), static_cast<float>(event->position().y()));
    if (effect & kEffectMove) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else if (effect & kEffectCopy) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace orvale
