// The pad window: its parts, the layout in twips, the display of the run and
// the information strip.
#include "engine/playout/uPad.h"
#include "components/directory/DirectoryObject.h"
#include "engine/controls/uHardDiskItem3.h"
#include "engine/controls/uPanel3.h"
#include "engine/playout/cPlayers.h"
#include "engine/core/SystemColour.h"
#include "platform/UiService.h"
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <cmath>

namespace orvale {
namespace {

// Sizes as designed, in twips.
constexpr int32_t kButtonsOuterHeight = 465;
constexpr int32_t kInfoHeight = 315;
constexpr int32_t kRemainWidth = 1335;
constexpr int32_t kPadTimeLeft = 60;
constexpr int32_t kScrollWidth = 255;
constexpr int32_t kLabelHeight = 975;
constexpr int32_t kGap = 30;   // between rows and around the cart area's edge

// A rectangle drawn as a border only; the pointer passes through it.
class ShapeFrame : public QWidget {
public:
    ShapeFrame(QWidget* parent, int32_t colour, int width, Qt::PenStyle style)
        : QWidget(parent), colour_(ColourFromValue(colour)), width_(width), style_(style) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Only the border is painted, so the button under the frame stays visible.
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QPen pen(colour_, width_, style_);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        // A pen draws centred on its line, so the rectangle is moved in by half the width. With
        // width 2 it starts at 1, 1 and the stroke just reaches the widget's edges instead of
        // being clipped.
        const double half = width_ / 2.0;
        p.drawRect(QRectF(half, half, width() - width_, height() - width_));
    }

private:
    QColor colour_;
    int width_;
    Qt::PenStyle style_;
};

void setColours(QWidget* w, int32_t text, int32_t back) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::WindowText, ColourFromValue(text));
    palette.setColor(QPalette::Window, ColourFromValue(back));
    w->setPalette(palette);
    // A child widget does not paint its Window colour by itself; without this the parent would
    // show through.
    w->setAutoFillBackground(true);
}

QFont arial(double points, bool bold) { return MakeFontObject(QStringLiteral("Arial"), points, bold)->Font; }

} // namespace

// The order matters: the layout needs the first button from makeParts, and the run's signals must
// be connected before UpdateTiming so that the first time it reports is heard. The layout is
// called directly because a widget not yet shown gets its resize event only later.
uPad::uPad(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("uPad"));
    setProperty("OrvaleUserControl", true);
    setColours(this, 0, kBackColour);
    makeParts();
    wireRun();
    resize(px(4800), py(4500));
    layoutControl();
    UpdateTiming();
}

uPad::~uPad() {
    // The run goes before the parts it reports to.
    QObject::disconnect(&run_, nullptr, this, nullptr);
    // The listener's function holds a pointer to this pad, and the user may live on after it.
    stopListening();
    run_.SetPlayers(nullptr);
}

// Layout is reckoned in twips and placed in pixels. At 15 twips per pixel the 465 twips of the
// button bar are 31 pixels. The way back, tw and th, lets a nested layout start from the size its
// parent really got after rounding.
int32_t uPad::px(int32_t twips) const { return Whole(twips / kit_.TwipsPerPixelX()); }
int32_t uPad::py(int32_t twips) const { return Whole(twips / kit_.TwipsPerPixelY()); }
int32_t uPad::tw(int pixels) const { return Whole(pixels * kit_.TwipsPerPixelX()); }
int32_t uPad::th(int pixels) const { return Whole(pixels * kit_.TwipsPerPixelY()); }

void uPad::place(QWidget* w, int32_t left, int32_t top, int32_t width, int32_t height) const {
    // In a very small parent the subtractions of the layout can go below zero; such a part gets
    // size 0.
    w->setGeometry(px(left), py(top), std::max(0, px(width)), std::max(0, py(height)));
}

// Builds the parts from the outside in, since each one needs its parent. Both highlight frames
// must exist before the first button, because makeButton raises them.
void uPad::makeParts() {
    pnlButtonsOuter = new uPanel3(this);
    pnlButtonsOuter->setObjectName(QStringLiteral("pnlButtonsOuter"));
    pnlButtonsInner = new uPanel3(pnlButtonsOuter);
    pnlButtonsInner->setObjectName(QStringLiteral("pnlButtonsInner"));
    pnlButtonsInner->SetValue(1);
    makeToolbar();

    pnlMain = new uPanel3(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    picCarts = new QWidget(pnlMain);
    picCarts->setObjectName(QStringLiteral("picCarts"));
    setColours(picCarts, 0, kCartAreaColour);
    picCarts->setAcceptDrops(true);
    // Events of the cart area, drops among them, pass through this pad's event filter first.
    picCarts->installEventFilter(this);

    lblDragAudioHereDesc = new QLabel(QStringLiteral("Drag Carts into this area to add them to this Pad"), picCarts);
    lblDragAudioHereDesc->setObjectName(QStringLiteral("lblDragAudioHereDesc"));
    lblDragAudioHereDesc->setAlignment(Qt::AlignCenter);
    lblDragAudioHereDesc->setWordWrap(true);
    lblDragAudioHereDesc->setFont(arial(9.75, true));
    setColours(lblDragAudioHereDesc, 0xFFFFFF, kCartAreaColour);
    // The label lies over the empty cart area, so it takes drops as well and goes through the same
    // filter.
    lblDragAudioHereDesc->setAcceptDrops(true);
    lblDragAudioHereDesc->installEventFilter(this);

    scrlPad = new QScrollBar(Qt::Vertical, picCarts);
    scrlPad->setObjectName(QStringLiteral("scrlPad"));
    scrlPad->setRange(0, 0);
    connect(scrlPad, &QScrollBar::valueChanged, this, &uPad::scrolled);

    shpHighlight = new ShapeFrame(picCarts, 0x0000FF00, 2, Qt::SolidLine);
    shpHighlight->setObjectName(QStringLiteral("shpHighlight"));
    shpDragDropHighlight = new ShapeFrame(picCarts, 0x00404040, 1, Qt::DotLine);
    shpDragDropHighlight->setObjectName(QStringLiteral("shpDragDropHighlight"));
    // Row 1 is made at once, even for an empty pad: layoutCarts takes the height and width of the
    // other rows from it.
    makeButton(1);

    pnlInfo = new uPanel3(pnlMain);
    pnlInfo->setObjectName(QStringLiteral("pnlInfo"));
    pnlInfo->SetValue(1);
    lblPadTime = new QLabel(QStringLiteral("Pad Length:"), pnlInfo);
    lblPadTime->setObjectName(QStringLiteral("lblPadTime"));
    lblPadTimeRemain = new QLabel(pnlInfo);
    lblPadTimeRemain->setObjectName(QStringLiteral("lblPadTimeRemain"));
    lblPadTimeRemain->setAlignment(Qt::AlignCenter);
    for (QLabel* label : {lblPadTime, lblPadTimeRemain}) {
        label->setFont(arial(8.25, true));
        setColours(label, 0xFFFFFF, kCartAreaColour);
    }
    lblPadTime->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    progProgress = new QProgressBar(pnlInfo);
    progProgress->setObjectName(QStringLiteral("progProgress"));
    progProgress->setRange(0, 100);
    progProgress->setTextVisible(false);
    progProgress->hide();

    mnuPadStartPopup = new QMenu(this);
    mnuPadStartPopup->setObjectName(QStringLiteral("mnuPadStartPopup"));

    tmrActive = new QTimer(this);
    tmrActive->setObjectName(QStringLiteral("tmrActive"));
    // Ten steps a second while the run is going; RunningChanged starts and stops the timer.
    tmrActive->setInterval(100);
    connect(tmrActive, &QTimer::timeout, this, &uPad::tmrActive_Timer);
}

// Rows must be made in ascending order, because Button finds a row by its place in buttons_. The
// new button starts hidden and is shown by UpdateDisplay once it has a cart.
uHardDiskItem3* uPad::makeButton(int32_t row) {
    auto* button = new uHardDiskItem3(picCarts);
    button->setObjectName(QStringLiteral("hdItem%1").arg(row));
    button->SetSkinnyMode(true);
    button->SetMainFont(MakeFontObject(QStringLiteral("Arial"), 9.75, true));
    button->SetTimeFont(MakeFontObject(QStringLiteral("Arial"), 9.75, true));
    button->SetOLEDragMode(1);
    button->SetBorderWidth(2);
    button->SetDisplayCaptionBevel(false);
    button->SetDisplayItemBackColour(false);
    button->SetStatusImage(false);
    button->SetHookLoopImage(false);
    button->SetInfoImage(false);
    button->SetSkinnyTimePanelWidth(45);
    // The button does its own twips arithmetic, so it must use the same scale as the pad.
    button->Kit().SetTwipsPerPixel(kit_.TwipsPerPixelX(), kit_.TwipsPerPixelY());
    if (!buttons_.empty()) {
        const uHardDiskItem3* above = buttons_.back();
        // A later row goes one gap below the last one and copies the size of the first, so it fits
        // even when it is made between two layouts.
        button->setGeometry(buttons_.front()->x(), above->y() + above->height() + py(kGap), buttons_.front()->width(),
                            buttons_.front()->height());
    } else {
        button->setGeometry(px(kGap), py(kGap), px(2500), py(420));
    }
    button->hide();
    buttons_.push_back(button);
    connectButton(button, row);
    // A new child is stacked above its siblings and would cover the frames.
    shpHighlight->raise();
    shpDragDropHighlight->raise();
    return button;
}

uHardDiskItem3* uPad::Button(int32_t row) const {
    // Rows count from 1. Null means that the row has no button yet, which UpdateDisplay takes as
    // the sign to make one.
    if (row < 1 || row > ButtonCount()) return nullptr;
    return buttons_[size_t(row - 1)];
}

// The run shows nothing itself: questions and messages go out through the functions set here, and
// changes come back as signals that refresh the display.
void uPad::wireRun() {
    run_.ShowMessage = [](const QString& text, int style) { platform::Ui().MsgBox(text, style); };
    run_.AskYesNo = [](const QString& text) {
        return platform::Ui().MsgBox(text, platform::mb::YesNo | platform::mb::Question) == platform::mb::Yes;
    };
    run_.ChooseStart = [this](const std::vector<int16_t>& players) { return chooseStart(players); };
    // Pending events are handled in the middle of the run's work, so slots of this pad can be
    // entered while a call into run_ is still on the stack.
    run_.ProcessEvents = [] { QApplication::processEvents(); };
    connect(&run_, &cPadRun::DisplayChanged, this, &uPad::UpdateDisplay);
    connect(&run_, &cPadRun::TimingChanged, this, &uPad::showRemainingTime);
    connect(&run_, &cPadRun::RunningChanged, this, [this](bool running) {
        // Only the image changes; the button keeps the key "play" and is found by it in both
        // states.
        playImage_ = running ? QStringLiteral("stop") : QStringLiteral("play");
        if (QAction* play = ToolbarButton(QStringLiteral("play")))
            play->setIcon(ToolbarIcon(playImage_));
        running ? tmrActive->start() : tmrActive->stop();
    });
    connect(&run_, &cPadRun::GetExportHDRef, this, &uPad::GetExportHDRef);
    connect(&run_, &cPadRun::ExportComplete, this, &uPad::ExportComplete);
    connect(&run_, &cPadRun::ExportProgress, this, &uPad::exportProgress);
}

// ---------------------------------------------------------------- layout

void uPad::resizeEvent(QResizeEvent*) { layoutControl(); }

void uPad::layoutControl() {
    const int32_t W = tw(width()), H = th(height());
    if (W < kMinimumWidth || H < kMinimumHeight) {
        // The layout waits for the resize this makes; a hidden control gets
        // that resize only when shown, so it lays out here.
        resize(std::max(width(), px(kMinimumWidth)), std::max(height(), py(kMinimumHeight)));
        if (isVisible()) return;
    }
    // W and H were read before the resize above, so the minimum is applied to them here too.
    const int32_t width = std::max(W, kMinimumWidth), height = std::max(H, kMinimumHeight);
    place(pnlButtonsOuter, 0, 0, width, kButtonsOuterHeight);
    const int32_t top = kButtonsOuterHeight + kGap;
    place(pnlMain, 0, top, width, height - top);
    layoutButtonsOuter();
    layoutMain();
}

void uPad::layoutButtonsOuter() {
    // Read back from the panel just placed, so the outer parts must be placed before this is
    // called.
    const int32_t w = tw(pnlButtonsOuter->width()), h = th(pnlButtonsOuter->height());
    place(pnlButtonsInner, 30, 30, w - 75, h - 75);
    place(toolbarMain, 30, 30, tw(pnlButtonsInner->width()) - 60, th(pnlButtonsInner->height()) - 60);
}

void uPad::layoutMain() {
    const int32_t w = tw(pnlMain->width()), h = th(pnlMain->height());
    // Worked from the bottom up: the strip keeps its height and the cart area takes the rest. With
    // h = 3000 the strip starts at 2625, and the cart area runs from 60 to 2565, leaving 60
    // between them.
    const int32_t infoTop = h - 60 - kInfoHeight;
    place(pnlInfo, 60, infoTop, w - 135, kInfoHeight);
    place(picCarts, 60, 60, w - 135, infoTop - 120);
    layoutInfo();
    layoutCarts();
}

void uPad::layoutInfo() {
    const int32_t w = tw(pnlInfo->width()), h = th(pnlInfo->height());
    const int32_t remainLeft = w - kRemainWidth - 60;
    place(lblPadTimeRemain, remainLeft, 30, kRemainWidth, h - 60);
    place(lblPadTime, kPadTimeLeft, 30, remainLeft - kPadTimeLeft, h - 60);
    // The bar covers both labels; it is hidden except during an export, when exportProgress raises
    // it.
    place(progProgress, 30, 30, w - 60, h - 60);
}

void uPad::layoutCarts() {
    const int32_t w = tw(picCarts->width()), h = th(picCarts->height());
    const int32_t scrollLeft = w - kScrollWidth;
    place(scrlPad, scrollLeft, 0, kScrollWidth, h);
    const int32_t labelWidth = scrollLeft - 30;
    place(lblDragAudioHereDesc, (scrollLeft - labelWidth) / 2, (h - kLabelHeight) / 2, labelWidth, kLabelHeight);
    uHardDiskItem3* first = buttons_.front();
    first->setGeometry(px(kGap), py(kGap), std::max(0, px(scrollLeft - 75)), first->height());
    const int32_t rowHeight = th(first->height());
    // A further row while the one above ends short of the inner edge: the
    // last row may be cut by the lower edge.
    int32_t rows = 1;
    while (kGap + rows * rowHeight + (rows - 1) * kGap < h - kGap) ++rows;
    for (int32_t row = 2; row <= ButtonCount(); ++row)
        Button(row)->setGeometry(first->x(), py(kGap + (row - 1) * (rowHeight + kGap)), first->width(),
                                 first->height());
    const bool changed = rows != run_.VisibleRows;
    // Set before UpdateDisplay, which walks exactly this many rows and makes the buttons they
    // need.
    run_.VisibleRows = rows;
    if (changed) UpdateDisplay();
    // UpdateDisplay stops at the last visible row, so buttons left over from a taller pad have to
    // be hidden here.
    for (int32_t row = rows + 1; row <= ButtonCount(); ++row) Button(row)->hide();
}

// ---------------------------------------------------------------- display

void uPad::frameButton(QWidget* shape, const uHardDiskItem3* button, int32_t topTwips) const {
    // The frame starts 15 twips outside the button and is 45 larger, so it ends 30 beyond it on
    // the right and below. It is a sibling of the button and must be raised to be seen over it.
    place(shape, tw(button->x()) - 15, topTwips - 15, tw(button->width()) + 45, th(button->height()) + 45);
    shape->raise();
    shape->show();
}

// Rebuilds the visible rows from the run's present state. Buttons are kept and reused: a row
// without a cart only loses its content and is hidden.
void uPad::UpdateDisplay() {
    shpHighlight->hide();
    shpDragDropHighlight->hide();
    shownButtons_ = 0;
    for (int32_t row = 1; row <= run_.VisibleRows; ++row) {
        // Row 2 with a scroll offset of 3 shows item 5.
        const cPadRun::CartPtr item = run_.Item(run_.ScrollOffset + row);
        uHardDiskItem3* button = Button(row);
        if (item) {
            if (!button) button = makeButton(row);
            // The frame was hidden above, so when the current item is scrolled out of view no row
            // is framed.
            if (run_.ScrollOffset + row == run_.CurrentIndex()) frameButton(shpHighlight, button, th(button->y()));
            // Drawing is held back while the cart is exchanged and let go once the button is
            // complete.
            button->SetRedraw(false);
            // Ends as the number of the last row that holds a cart; 0 brings the drag hint back.
            shownButtons_ = row;
            button->show();
            button->SethdItem(item);
            button->SetRedraw(true);
        } else if (button) {
            button->SetRedraw(false);
            button->SethdItem(nullptr);
            button->setToolTip(QString());
            button->hide();
            button->SetRedraw(true);
        }
    }
    // Covered by the buttons in its place; hidden so it shows through no gap.
    lblDragAudioHereDesc->setVisible(shownButtons_ == 0);
    setScrollValue(run_.ScrollOffset);
    updateToolbar();
}

void uPad::setScrollValue(int32_t value) {
    // Changing range or value would otherwise emit valueChanged and come back through scrolled.
    const QSignalBlocker quiet(scrlPad);
    // The one step extra is for the last row, which may be cut. Ten items in six rows give a range
    // up to 5, where item 10 stands in the fifth row, in full. With fewer items than rows the
    // range is 0.
    scrlPad->setRange(0, std::max(0, run_.Count() - run_.VisibleRows + 1));
    scrlPad->setValue(value);
}

void uPad::scrolled(int value) {
    if (value == run_.ScrollOffset) return;
    // Must be stored first: both calls below read the offset from the run.
    run_.ScrollOffset = value;
    setScrollValue(value);
    UpdateDisplay();
}

void uPad::updateToolbar() {
    auto enable = [this](const char* key, bool on) {
        if (QAction* a = ToolbarButton(QLatin1String(key))) a->setEnabled(on);
    };
    if (run_.Count() == 0) {
        // An empty pad has nothing to play, clear, export or save.
        for (const char* key : {"play", "new", "export", "save"}) enable(key, false);
        lblPadTime->setText(QStringLiteral("No Items"));
        return;
    }
    // Stays enabled during a run, when the same button shows the stop image; clearing and
    // exporting have to wait for the end of the run.
    enable("play", true);
    enable("save", true);
    enable("new", !run_.Running());
    enable("export", !run_.Running());
    lblPadTime->setText(QString::number(run_.Count()) + QStringLiteral(" Items - ") +
                        (run_.Running() ? QStringLiteral("Time Remaining:") : QStringLiteral("Total Time:")));
}

void uPad::UpdateTiming() { run_.UpdateTiming(); }

void uPad::showRemainingTime() {
    const QString text = run_.RemainingTimeText();
    // The label is written only when the text really changes, which spares repaints; a difference
    // in outer spaces alone does not count.
    if (text.trimmed() != lblPadTimeRemain->text().trimmed()) lblPadTimeRemain->setText(text);
}

// Zero or more is the progress in percent, a negative value the end of the export. The first
// report sets up the display, and later ones only move the bar.
void uPad::exportProgress(int32_t percent) {
    if (percent >= 0) {
        if (!exporting_) {
            exporting_ = true;
            // Events may be handled during the export, so the toolbar is locked against a second
            // command.
            toolbarMain->setEnabled(false);
            platform::Ui().SetWaitCursor(true);
            progProgress->setValue(0);
            progProgress->raise();
            progProgress->show();
        }
        progProgress->setValue(percent);
        return;
    }
    // An end without a start is ignored, so the wait cursor is taken back only after it was set.
    if (!exporting_) return;
    exporting_ = false;
    platform::Ui().SetWaitCursor(false);
    toolbarMain->setEnabled(true);
    progProgress->hide();
}

void uPad::tmrActive_Timer() { run_.PlaybackStep(); }

// The reference is not looked at: all visible rows are read again, whichever cart changed.
void uPad::HardDiskItemUpdated(const QString&) { UpdateDisplay(); }

// ---------------------------------------------------------------- the run's members

void uPad::AppendToPad(const QString& HDReference, bool& bUpdateDisplay) { AppendCart(HDReference, bUpdateDisplay); }

void uPad::AppendCart(const QString& HDReference, bool& bUpdateDisplay) {
    run_.AppendCart(HDReference, bUpdateDisplay);
}

void uPad::InsertHDItem(int16_t& CartPos, QString& HDReference) { run_.InsertHDItem(CartPos, HDReference); }

void uPad::RemoveHDItem(int16_t& index) { run_.RemoveHDItem(index); }

// ---------------------------------------------------------------- permissions

void uPad::SetCurrentUser(std::shared_ptr<components::DirectoryUser> user) {
    // The former user's listener goes first, or its changes would still reach this pad after the
    // switch. With no new user, nothing is listened to.
    stopListening();
    run_.SetCurrentUser(user);
    if (!user) return;
    listenedUser_ = user;
    permissionsListener_ = user->OnPermissionsChanged(
        [this](int32_t mask, const QString& name) { applyPermissions(mask, name); });
    // The listener tells of changes only, so the present permissions are applied once by hand; the
    // empty name stands for all of them.
    applyPermissions(components::DirectoryUser::kEngineControls, QString());
}

void uPad::stopListening() {
    // The pad does not keep the user alive through this pointer. If the user is already gone there
    // is nothing to remove, and a second call does nothing.
    if (const auto user = listenedUser_.lock()) user->RemoveListener(permissionsListener_);
    listenedUser_.reset();
    permissionsListener_ = 0;
}

void uPad::applyPermissions(int32_t applicationMask, const QString& permissionName) {
    // The mask can name several applications; a change that leaves out the engine controls is
    // ignored.
    if (!(applicationMask & components::DirectoryUser::kEngineControls)) return;
    const QString key = QLatin1String(components::DirectoryUser::SaveSharedPadRuns);
    // A named permission matters only if it is the one for saving shared pad runs, in upper or
    // lower case; an empty name goes on to the check.
    if (!permissionName.isEmpty() && permissionName.compare(key, Qt::CaseInsensitive) != 0) return;
    const auto user = CurrentUser();
    if (!user) return;
    // The permission decides whether the button is visible, while updateToolbar decides separately
    // whether it is enabled.
    if (QAction* save = ToolbarButton(QStringLiteral("save"))) save->setVisible(user->HasPermission(key));
}

} // namespace orvale
