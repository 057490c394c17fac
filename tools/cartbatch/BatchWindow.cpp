/*
 * Runs one operation over a range of carts from a small dialog, and holds what the batch tools
 * share: the layout, the checks of the range, the walk and the closing reports. A tool derives
 * from BatchWindow and supplies the parts that differ, such as Confirmation, ProcessCart and
 * EndMessage. The buttons carry the state of the run: a disabled cmdStart means that one is going
 * on, and disabling cmdStop asks the walk to end. RunBatchProgram sets up the tool, makes the
 * window, calls Load before showing it and shuts the tool down afterwards.
 */
#include "tools/cartbatch/BatchWindow.h"
#include "cartbank/cCartbank.h"
#include "cartbank/cHardDiskItem.h"
#include "components/helpers/ControlHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "engine/core/HeldCart.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/iPlaySysAudio.h"
#include "platform/UiService.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/common/frame/ToolOutcome.h"
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace orvale {
namespace {

// An inch has 1440 twips, which at 96 pixels to the inch gives 15.
constexpr int kTwipsPerPixel = 15;

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect where, bool boxed = false,
                  bool centred = false) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(where);
    if (boxed) {
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setAutoFillBackground(true);
    }
    if (centred) label->setAlignment(Qt::AlignCenter);
    else label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    return label;
}

} // namespace

BatchWindow::BatchWindow(const tyBatchWindowLayout& layout, QWidget* parent) : QDialog(parent) {
    setObjectName(layout.WindowName);
    setWindowTitle(layout.Caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const int width = layout.WidthTwips / kTwipsPerPixel;
    // The rows below the range are placed from here, which leaves the space between for the tool's
    // own options.
    const int actionTop = kOptionsTop + layout.OptionsHeight;
    // The buttons start 25 pixels below actionTop and are 25 high, so 58 leaves 8 pixels under
    // them even if the layout asks for less.
    const int height = std::max(layout.HeightTwips / kTwipsPerPixel, actionTop + 58);
    setFixedSize(width, height);

    lblNumberCartsDesc = MakeLabel(this, "lblNumberCartsDesc", QStringLiteral("Number Of Carts:"), {6, 6, 114, 21});
    lblNumberCarts = MakeLabel(this, "lblNumberCarts", QString(), {122, 6, 60, 21}, true, true);
    lblRangeDesc = MakeLabel(this, "lblRangeDesc", QStringLiteral("Range to Process:"), {6, 30, 114, 21});
    txtStart = new QLineEdit(QStringLiteral("12345"), this);
    txtStart->setObjectName(QStringLiteral("txtStart"));
    txtStart->setGeometry(122, 30, 52, 21);
    lblrangeToDesc = MakeLabel(this, "lblrangeToDesc", QStringLiteral("to"), {174, 30, 20, 21}, false, true);
    txtEnd = new QLineEdit(QStringLiteral("12345"), this);
    txtEnd->setObjectName(QStringLiteral("txtEnd"));
    txtEnd->setGeometry(194, 30, 52, 21);

    lblActionDesc = MakeLabel(this, "lblActionDesc", QStringLiteral("Action:"), {6, actionTop, 50, 21});
    lblAction = MakeLabel(this, "lblAction", QString(), {58, actionTop, width - 64, 21}, true);
    lblProcessedDesc = MakeLabel(this, "lblProcessedDesc", QStringLiteral("Processed:"), {6, actionTop + 27, 66, 21});
    lblProcessedCount = MakeLabel(this, "lblProcessedCount", QString(), {74, actionTop + 27, 48, 21}, true, true);
    cmdStart = new QPushButton(QStringLiteral("Start"), this);
    cmdStart->setObjectName(QStringLiteral("cmdStart"));
    cmdStart->setGeometry(width - 130, actionTop + 25, 60, 25);
    cmdStop = new QPushButton(QStringLiteral("Stop"), this);
    cmdStop->setObjectName(QStringLiteral("cmdStop"));
    cmdStop->setGeometry(width - 66, actionTop + 25, 60, 25);
    // Off until a walk begins, because the walk reads its enabled state as leave to go on.
    cmdStop->setEnabled(false);

    for (QLineEdit* box : {txtStart, txtEnd}) box->installEventFilter(this);
    connect(cmdStart, &QPushButton::clicked, this, [this] { StartClicked(); });
    // A click only switches the button off. The walk notices it before it takes the next cart.
    connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStop->setEnabled(false); });
}

BatchWindow::~BatchWindow() = default;

// Needs a store in Tool(); Load refuses to open the window without one.
iPlaySysAudio& BatchWindow::Store() const { return *Tool().ToolPlaySysAudio; }

int BatchWindow::Tell(const QString& text, int style) {
    return platform::Ui().MsgBox(text, style, ToolApplication().Title);
}

// There is no separate flag: LockRange, which switches the Start button, also switches this
// answer.
bool BatchWindow::Running() const { return !cmdStart->isEnabled(); }

bool BatchWindow::Load() {
    // The store is tested first, so StartupChecks can rely on it.
    if (!Tool().ToolPlaySysAudio || !StartupChecks()) return false;
    txtStart->setText(Store().GetFirstHDReference(QString()));
    txtEnd->setText(Store().GetLastHDReference(QString()));
    // The last cart's number sets how much can be typed: "500" allows three characters. The
    // minimum of 1 keeps the boxes usable if that number is empty.
    const int longest = std::max<int>(1, int(txtEnd->text().size()));
    txtStart->setMaxLength(longest);
    txtEnd->setMaxLength(longest);
    if (const auto cartbank = Store().CartBank()) lblNumberCarts->setText(QString::number(cartbank->NumberCarts));
    SetOptions();
    return true;
}

bool BatchWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::FocusIn) {
        // Selects the whole number, so that typing replaces it.
        helpers::Controls().SelectAllText(box);
    } else if (box && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The limit of 0x8000 below keeps the cast to int16_t from changing the character.
        const QString text = key->text();
        // Keys without a character (arrows, Home, Delete) pass; a character
        // that cannot belong to a cart number is dropped.
        if (text.size() == 1 && text[0].unicode() < 0x8000 &&
            helpers::General().FilterKey(int16_t(text[0].unicode()), 1) == 0)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void BatchWindow::closeEvent(QCloseEvent* event) {
    // Run still uses the window and its controls, so it stays open until the walk has ended.
    if (Running()) event->ignore();
    else QDialog::closeEvent(event);
}

void BatchWindow::SetAction(const QString& text) {
    lblAction->setText(text);
    // Painted at once, because the walk lets waiting events through only at every tenth cart.
    lblAction->repaint();
}

void BatchWindow::LockRange(bool locked) {
    cmdStart->setEnabled(!locked);
    for (QLineEdit* box : {txtStart, txtEnd}) {
        box->setEnabled(!locked);
        if (GreyLockedRange()) {
            QPalette palette = box->palette();
            // The box's own palette was changed by locking, so the normal colour is taken from the
            // application's palette.
            palette.setColor(QPalette::Base, locked ? palette.color(QPalette::Button) : QApplication::palette().color(QPalette::Base));
            box->setPalette(palette);
        }
    }
    LockOptions(locked);
}

// Checks the range, asks, locks the window, backs up the cartbank, walks the carts and reports.
// Leaving before the lock changes nothing; after it, the controls have to be given back at the
// end.
void BatchWindow::Run() {
    // The walk lets events through, so a start could otherwise be asked for while one is running.
    if (Running()) return;
    iPlaySysAudio& store = Store();
    if (txtStart->text().trimmed().isEmpty() || txtEnd->text().trimmed().isEmpty()) {
        Tell(QStringLiteral("You must enter a start and end for the range to process"), platform::mb::Exclamation);
        return;
    }
    if (!store.IsHDReferenceValid(txtStart->text())) {
        Tell(QStringLiteral("The 'Start' of the range you have entered is invalid"), platform::mb::Exclamation);
        return;
    }
    if (!store.IsHDReferenceValid(txtEnd->text())) {
        Tell(QStringLiteral("The 'End' of the range you have entered is invalid"), platform::mb::Exclamation);
        return;
    }
    // The second button, No, is the default, so Enter alone does not start changing carts.
    if (Tell(Confirmation(), platform::mb::Question | platform::mb::YesNo | platform::mb::DefaultButton2) !=
        platform::mb::Yes)
        return;

    LockRange(true);
    notDone_.clear();
    SetAction(QStringLiteral(" Backing Up Cartbank"));
    // Taken before the first cart is touched, so the backup holds the state before this run.
    if (const auto cartbank = store.CartBank()) cartbank->BackupCartbank(true);
    // Must come before the loop, which ends at once when this button is disabled.
    cmdStop->setEnabled(true);

    // Turns null if the window is deleted while events are handled, and is tested before a member
    // is used again.
    const QPointer<BatchWindow> self(this);
    int32_t walked = 0;
    int32_t processed = 0;
    const bool compact = CompactWalk();
    // The loop has no condition of its own: it ends at the breaks for an empty number, a cart
    // outside the range or a Stop. A continue still moves on to the next cart.
    for (QString current = store.GetFirstHDReference(txtStart->text());;
         current = store.GetNextHDReference(current)) {
        if (compact && current.isEmpty()) break;
        if (!store.IsHDReferenceInRange(current, txtStart->text(), txtEnd->text()) || !cmdStop->isEnabled()) break;
        ++walked;
        // A compact walk handles events at carts 10, 20 and so on, the other kind at 1, 11, 21. A
        // click on Stop is seen only at these points.
        if (compact ? walked % 10 == 0 : walked % 10 == 1) {
            QApplication::processEvents();
            if (!self) return;   // the window went away under the walk
        }
        // Every tool keeps to the carts the logged-in user may edit: the
        // link tools pass over the others unread, the rest name each such
        // cart that holds something and leave it as it is.
        const bool mayEdit = Tool().ToolEngine && Tool().ToolEngine->CanEditHDItem(current, false);
        // Without a ToolEngine mayEdit is false, so no cart is changed.
        if (!mayEdit && SkipsCartsNotEditableUnread()) continue;
        // The cart is held while it is read and changed: another program's
        // change of it (an import, another batch tool) is complete before it
        // is read, and none comes between the read and the save.
        const tyHeldCart held = HoldHDItem(store, current);
        if (held.InUse) {
            SetAction(QStringLiteral(" ") + current + QStringLiteral(" - in use"));
            NotDone(QStringLiteral("cart %1: not changed: the cart is in use by another program").arg(current));
            continue;
        }
        // Refers into held, so it must not be kept beyond this turn of the loop.
        const std::shared_ptr<cHardDiskItem>& cart = held.Cart;
        if (!cart) {
            SetAction(QStringLiteral(" ") + current);
            continue;
        }
        SetAction(QStringLiteral(" ") + current + QStringLiteral(" - ") + cart->ItemTitle.trimmed());
        // A negative TotalLength marks an empty cart, which is passed over without a report. A
        // length of 0 still counts as filled.
        if (cart->TotalLength >= 0 && !mayEdit) {
            NotDone(QStringLiteral("cart %1: not changed: you may not edit this cart").arg(current));
            continue;
        }
        // Only a true from ProcessCart raises the count.
        if (cart->TotalLength >= 0 && ProcessCart(current, *cart)) {
            ++processed;
            lblProcessedCount->setText(QString::number(processed));
        }
    }

    cmdStart->setText(QStringLiteral("Start"));
    LockRange(false);
    cmdStop->setEnabled(false);
    SetAction(QStringLiteral(" Done"));
    EndMessage(processed);
    // The number covers all carts left undone, but only the first ten are listed: with 25, the
    // text says 25 and names ten.
    if (!notDone_.isEmpty())
        Tell(QStringLiteral("%1 cart(s) of the range were not changed as asked:\r\n").arg(notDone_.size()) +
                 QStringList(notDone_.mid(0, 10)).join(QStringLiteral("\r\n")),
             platform::mb::Exclamation);
}

// Keeps the line for the closing message and also passes it to ReportNotDone at once.
void BatchWindow::NotDone(const QString& line) {
    notDone_ << line;
    ReportNotDone(QString(), line);
}

// Returns 1 if the tool cannot be set up, 0 once the window has been shown and closed, and the
// window's own ExitStatus if Load refuses. makeWindow is called only after the set-up, so the
// window can use what Tool() holds.
int RunBatchProgram(const std::function<std::unique_ptr<BatchWindow>()>& makeWindow) {
    if (!InitialiseTool(2, true, QString())) {
        UnloadSplash();
        return 1;
    }
    UnloadSplash();
    int status = 1;
    {
        // The inner block destroys the window before TerminateTool ends what it works with.
        const std::unique_ptr<BatchWindow> window = makeWindow();
        if (window->Load()) {
            window->exec();
            status = 0;
        } else {
            status = window->ExitStatus();
        }
    }
    TerminateTool();
    return status;
}

} // namespace orvale
