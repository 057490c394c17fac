// The pad window's drag and drop (its buttons as sources and targets, the
// cart area and its label as targets) and the double click that removes an
// item.  The run decides what a drag text offers and what a drop does; the
// window finds the row under the pointer and shows where a drop would land.
#include "engine/controls/uHardDiskItem3.h"
#include "engine/playout/cPlayers.h"
#include "engine/playout/uPad.h"
#include "platform/UiService.h"
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <algorithm>

namespace orvale {
namespace {

constexpr int16_t kCtrlMask = 2;   // the Shift argument's Ctrl bit

// buttonCompleteDrag() tests for the same 2 before it removes the dragged item, so Move and that
// test must change together.
int32_t effectCode(enPadDropEffect effect) {
    switch (effect) {
    case enPadDropEffect::Copy: return 1;
    case enPadDropEffect::Move: return 2;
    case enPadDropEffect::None: break;
    }
    return 0;
}

// Missing data and data without text both come out as an empty string, so run_ still gets asked
// and makes the decision.
QString textOf(const QMimeData* data) { return data && data->hasText() ? data->text() : QString(); }

} // namespace

// Each lambda keeps its row or button. The pointer arrives in the button's own coordinates, and
// adding button->y() puts it on the scale TargetRow() compares against: y 5 on a button at 40
// becomes 45.
void uPad::connectButton(uHardDiskItem3* button, int32_t row) {
    connect(button, &uHardDiskItem3::OLEStartDrag, this,
            [this, row](QMimeData*, int32_t&, QString& text) { buttonStartDrag(row, text); });
    connect(button, &uHardDiskItem3::OLECompleteDrag, this,
            [this, row](int32_t& effect) { buttonCompleteDrag(row, effect); });
    connect(button, &uHardDiskItem3::OLEDragOver, this,
            [this, button](const QMimeData* data, int32_t& effect, int16_t, int16_t shift, float, float y, int16_t state) {
                if (state == 1) {   // the pointer left the button
                    shpDragDropHighlight->hide();
                    return;
                }
                effect = DragOver(data, int(y) + button->y(), shift & kCtrlMask);
            });
    connect(button, &uHardDiskItem3::OLEDragDrop, this,
            [this, button](const QMimeData* data, int32_t& effect, int16_t, int16_t shift, float, float y) {
                effect = DropOn(data, int(y) + button->y(), shift & kCtrlMask);
            });
    connect(button, &uHardDiskItem3::DblClick, this, [this, row] { ButtonDoubleClicked(row); });
}

// A row without an item leaves text as it came. Rows count from 1 on the window and ScrollOffset
// turns them into run positions, so row 2 at offset 10 is position 12.
void uPad::buttonStartDrag(int32_t row, QString& text) {
    if (Button(row) && Button(row)->hdItem()) text = run_.DragText(text, run_.ScrollOffset + row);
}

void uPad::buttonCompleteDrag(int32_t row, int32_t effect) {
    // Only a move takes the item out of its old place; after a copy or a cancelled drag it stays.
    if (effect != 2) return;
    int16_t position = int16_t(run_.ScrollOffset + row);
    RemoveHDItem(position);
}

// Picks the first shown row whose bottom edge is not above y, so a gap belongs to the row below it
// and a shared edge to the upper row. With rows 40 high from 0, y 40 gives row 1 and y 50 gives
// row 2.
int32_t uPad::TargetRow(int y, bool dropping) const {
    for (int32_t row = 1; row <= shownButtons_; ++row) {
        const uHardDiskItem3* button = Button(row);
        if (button && button->y() + button->height() >= y) return row;
    }
    // Below the last row, hovering only needs the row after the shown ones. A drop needs the place
    // after the last item: 3 items on 8 buttons give row 4.
    if (!dropping) return shownButtons_ + 1;
    return std::min(run_.Count(), ButtonCount()) + 1;
}

int32_t uPad::DragOver(const QMimeData* data, int y, bool ctrlHeld) {
    const enPadDropEffect effect = run_.DropEffect(textOf(data), ctrlHeld);
    if (effect == enPadDropEffect::None) {
        shpDragDropHighlight->hide();
        return 0;
    }
    const int32_t row = TargetRow(y, false);
    if (row <= shownButtons_) {
        frameButton(shpDragDropHighlight, Button(row), th(Button(row)->y()));
    } else if (shownButtons_ == 0) {
        // With no button shown, the frame still takes its place from Button(1), which therefore
        // has to exist.
        frameButton(shpDragDropHighlight, Button(1), th(Button(1)->y()));
    } else {
        const uHardDiskItem3* last = Button(shownButtons_);
        // Past the last row the frame goes just under that row's bottom edge, to show an append.
        frameButton(shpDragDropHighlight, last, th(last->y() + last->height()) + 30);
    }
    return effectCode(effect);
}

int32_t uPad::DropOn(const QMimeData* data, int y, bool ctrlHeld) {
    shpDragDropHighlight->hide();
    // TargetRow() knows window rows only; run_.Drop() gets a run position, hence the added offset.
    const int32_t target = run_.ScrollOffset + TargetRow(y, true);
    return effectCode(run_.Drop(textOf(data), target, ctrlHeld));
}

void uPad::ButtonDoubleClicked(int32_t row) {
    int16_t position = int16_t(run_.ScrollOffset + row);
    if (!run_.Item(position)) return;
    // While running, everything up to and including the current item stays. With item 4 current,
    // position 4 is refused and position 5 can go.
    if (run_.Running() && position <= run_.CurrentIndex()) {
        platform::Ui().MsgBox(QStringLiteral("You cannot remove any previous items, or the\n"
                                             "current item from the pad while it is running."),
                              platform::mb::Information);
        return;
    }
    RemoveHDItem(position);
}

// The cart area and its label take drops; the label passes the pointer on
// in the cart area's coordinates.
bool uPad::eventFilter(QObject* watched, QEvent* event) {
    if (watched != picCarts && watched != lblDragAudioHereDesc) return QWidget::eventFilter(watched, event);
    const int offset = watched == lblDragAudioHereDesc ? lblDragAudioHereDesc->y() : 0;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto* e = static_cast<QDragMoveEvent*>(event);
        const int32_t effect = DragOver(e->mimeData(), int(e->position().y()) + offset,
                                        e->modifiers() & Qt::ControlModifier);
        e->setDropAction(dragdrop::ActionOf(effect));
        effect ? e->accept() : e->ignore();
        return true;
    }
    case QEvent::DragLeave:
        shpDragDropHighlight->hide();
        return true;
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        const int32_t effect =
            DropOn(e->mimeData(), int(e->position().y()) + offset, e->modifiers() & Qt::ControlModifier);
        e->setDropAction(dragdrop::ActionOf(effect));
        e->accept();
        return true;
    }
    default: return QWidget::eventFilter(watched, event);
    }
}

} // namespace orvale
