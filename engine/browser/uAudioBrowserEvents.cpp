// The browser's keys and the events of its list and boxes.  The control
// sees the keys of every child before the child does: the host hears each
// as KeyDown first (and may take it away by setting KeyCode to 0), then the
// control takes Ctrl+A, PageDown / PageUp, Insert, Ctrl+Delete and Escape
// for itself.  The number boxes take digits only when the cart store's
// references are numbers; the search box falls back to "<All Audio>".
#include "engine/browser/uAudioBrowser.h"
#include "components/helpers/GeneralHelper.h"
#include "engine/browser/CartListWidgets.h"
#include "engine/controls/uHardDiskItem3.h"
#include "platform/VbKeys.h"
#include "platform/VbMouse.h"
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include "engine/browser/CartListWidgets.h"

namespace orvale {

void uAudioBrowser::connectEvents() {
    previewKeys(this);
    lvwHDItems_->header()->setSectionsClickable(true);
    connect(lvwHDItems_->header(), &QHeaderView::sectionClicked, this, [this](int column) { lvwHDItems_ColumnClick(column); });
}

void uAudioBrowser::previewKeys(QWidget* widget) {
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(this);
}

bool uAudioBrowser::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // Popups (menus, the search box's list) keep their own keys.
    if (!widget || widget->window() != window()) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // A key its receiver leaves is offered to the receiver's parents,
        // which this filter also watches: it is handled once, where it
        // arrived first.
        const bool propagated = seenKey_.event == key && seenKey_.key == key->key() &&
                                seenKey_.timestamp == key->timestamp() && seenKey_.target &&
                                widget != seenKey_.target && widget->isAncestorOf(seenKey_.target);
        if (widget == this) seenKey_ = {};
        else seenKey_ = {key, key->key(), key->timestamp(), widget};
        if (propagated) return false;
        int16_t keyCode = platform::vb::KeyCode(key->key());
        if (controlKeyDown(keyCode, platform::vb::ShiftCode(key->modifiers()))) return true;
        if (key->key() == Qt::Key_Escape) {
            // A running display pass or command stops at its next cart.
            if (busy_) stopRequested_ = true;
            else emit CancelSelected();
            return true;
        }
        if (watched == lvwHDItems_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (const int row = lvwHDItems_->CurrentRow(); lvwHDItems_->IsRowSelected(row))
                emit ItemSelected(lvwHDItems_->RowReference(row));
            return true;
        }
        return boxKeyPress(watched, key);
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        if (watched == lvwHDItems_->viewport()) listMouseEvent(event);
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        if (selectedButton_ > 0 && watched == HDItem(selectedButton_)) placeHighlight();
        break;
    case QEvent::FocusIn:
        if (watched == txtJumpTo_ || watched == txtHDRangeStart_ || watched == txtHDRangeEnd_ ||
            watched == comboSearch_->lineEdit()) {
            auto* box = static_cast<QLineEdit*>(watched);
            box->selectAll();
            // A click that gave the focus would place the cursor after this.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
        break;
    case QEvent::FocusOut:
        if (watched == comboSearch_->lineEdit() && comboSearch_->currentText().trimmed().isEmpty())
            comboSearch_->setEditText(QLatin1String(AllAudio));
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Before the list starts its drag of the selected row's cart, the row under
// the pointer becomes the selected one once the pointer has left the press
// point's neighbourhood, so that the drag carries the row the user grabbed.
bool uAudioBrowser::listMouseEvent(QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    const QPoint twips(at.x() * 15, at.y() * 15);
    if (event->type() == QEvent::MouseButtonRelease) {
        pressPoint_ = QPoint(-1, -1);
    } else if (event->type() == QEvent::MouseButtonPress) {
        if (mouse->button() == Qt::LeftButton && lvwHDItems_->IsRowSelected(lvwHDItems_->CurrentRow()))
            pressPoint_ = twips;
    } else if (lvwHDItems_->RowCount() > 0 && (mouse->buttons() & Qt::LeftButton)) {
        if (helpers::General().WithinDragThreshold(twips.x(), twips.y(), pressPoint_.x(), pressPoint_.y(), 30))
            return false;
        if (const int row = lvwHDItems_->RowAt(at); row >= 0) {
            lvwHDItems_->SelectRow(row);
            SetSelectionState(true);
        }
        pressPoint_ = QPoint(-1, -1);
    }
    return false;
}

bool uAudioBrowser::controlKeyDown(int16_t& KeyCode, int16_t Shift) {
    emit KeyDown(KeyCode, Shift);
    if (KeyCode == 0) return true;
    const bool ctrl = (Shift & 2) != 0;
    if (KeyCode == 65 && ctrl) {
        lvwHDItems_->selectAll();
        KeyCode = 0;
        tmrUpdateSelectedCount_->start();
        return true;
    }
    if ((KeyCode == 34 || KeyCode == 33) && displayMode_ != dmList) {
        QAction* button = ToolButton(QLatin1String(KeyCode == 34 ? "forward" : "backward"));
        if (button && button->isEnabled()) {
            KeyCode = 0;
            button->trigger();
            return true;
        }
    }
    // Insert edits, Ctrl+Delete deletes: both reach the dispatcher also
    // while their entries are disabled, so the host always hears them.
    if (KeyCode == 45) ProcessToolButton(QStringLiteral("edit"));
    else if (KeyCode == 46 && ctrl) ProcessToolButton(QStringLiteral("delete"));
    return false;
}

bool uAudioBrowser::boxKeyPress(QObject* box, QKeyEvent* key) {
    if (box != txtJumpTo_ && box != txtHDRangeStart_ && box != txtHDRangeEnd_) return false;
    if (!store_ || !(store_->Flags() & afNumericReference) || key->text().size() != 1) return false;
    const QChar c = key->text().at(0);
    if (c.isNull() || c.unicode() > 0x7FFF) return false;
    return helpers::General().FilterKey(int16_t(c.unicode()), 1) == 0;
}

void uAudioBrowser::lvwHDItems_ColumnClick(int column) { lvwHDItems_->ColumnClick(column); }

void uAudioBrowser::focusJumpBox() {
    if (!txtJumpTo_->isVisible() || !txtJumpTo_->isEnabled()) return;
    txtJumpTo_->setFocus();
    txtJumpTo_->selectAll();
}

} // namespace orvale
