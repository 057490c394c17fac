// The search for matching carts: every cart that holds audio against every
// ticked row of the page's list, the matches shown as a tree below the list.
// A second click on the button, closing the window or finishing the wizard
// ends it at its next pause.
#include "tools/bankloader/frmImportAudio.h"
#include "cartbank/cCartbank.h"
#include "cartbank/cHardDiskItem.h"
#include "components/wizard/WizardManager.h"
#include "engine/core/iPlaySysAudio.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include "tools/bankloader/CartMatching.h"
#include "tools/bankloader/ImportListView.h"
#include "tools/common/frame/ToolFrame.h"
#include <QApplication>
#include <QProgressBar>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>

namespace orvale {
namespace {

// Runs a cart search on the UI thread and keeps the window alive by handling pending events from
// inside the loop. The click handler chooses the list and wraps the search in a busy count; the
// search then walks the carts and compares each with the ticked rows. Both share bSearchRunning:
// the loop sets and reads it, and a click handled during the loop clears it. Tree nodes carry the
// row key, so matches from different carts gather under one node.
constexpr int kTwips = 15;
constexpr int kKeyRole = Qt::UserRole;

// Scans the top-level nodes only; nullptr tells the search that the row has no match yet and needs
// a node.
QTreeWidgetItem* findNode(QTreeWidget* tree, const QString& key) {
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->data(0, kKeyRole).toString() == key) return tree->topLevelItem(i);
    return nullptr;
}

} // namespace

void frmImportAudio::cmdSearchForMatches_Click(int Index) {
    if (Index < 0 || Index > 1) return;
    // This click arrives through processEvents while searchCarts is still on the stack, so it only
    // clears the flag. The button stays disabled until the outer search restores it.
    if (bSearchRunning) {
        cmdSearchForMatches[size_t(Index)]->setEnabled(false);
        bSearchRunning = false;
        return;
    }
    ImportListView* list = optImportFiles->isChecked() ? lvwFiles : optRipCD->isChecked() ? lvwCDTracks : nullptr;
    if (!list) return;
    if (list->CheckedRows().empty()) {
        // The timer rests while the message box is open, then restarts if it was running or the
        // wizard stands on page 3.
        const bool polling = tmrCD->isActive();
        tmrCD->stop();
        platform::Ui().MsgBox(QStringLiteral("You must select at least 1 item to be imported before you can search "
                                             "for existing matching items on the Cartbank"),
                              platform::mb::Exclamation | platform::mb::OKOnly, ToolApplication().Title);
        if (polling || ctlWizard->CurrentPageNumber() == 3) tmrCD->start();
        return;
    }
    // The search handles events, so the count stays raised throughout; finishBusy is called only
    // once it is lowered again.
    ++busy_;
    searchCarts(Index, *list);
    --busy_;
    finishBusy();
}

void frmImportAudio::searchCarts(int Index, ImportListView& list) {
    QToolButton* button = cmdSearchForMatches[size_t(Index)];
    QTreeWidget* tree = treeMatches[size_t(Index)];
    QProgressBar* bar = progScanForMatch[size_t(Index)];
    // Ends the list 2 pixels above the button (30 / 15): with the button at y 300 and the list at
    // 100, the height becomes 198.
    list.resize(list.width(), std::max(0, button->y() - list.y() - 30 / kTwips));
    button->setIcon(style()->standardIcon(QStyle::SP_BrowserStop));
    button->setToolTip(QStringLiteral("Stop Searching"));
    repaint();
    ctlWizard->SetBackEnabled(false);
    ctlWizard->SetNextEnabled(false);
    ctlWizard->SetCancelEnabled(false);
    platform::Ui().SetWaitCursor(true);
    tree->setVisible(true);
    tree->setEnabled(true);
    tree->clear();
    tree->raise();
    bar->setValue(0);
    bar->setVisible(true);
    bar->setFocus();

    iPlaySysAudio& cartStore = store();
    const auto cartbank = cartStore.CartBank();
    // At least 1, so the progress division also works for an empty or absent cartbank.
    const double total = cartbank ? std::max<int32_t>(cartbank->NumberCarts, 1) : 1;
    bSearchRunning = true;
    for (QString cart = cartStore.GetFirstHDReference(QString()); !cart.isEmpty() && bSearchRunning && !bWizardClosing;
         cart = cartStore.GetNextHDReference(cart)) {
        const double number = std::floor(platform::vb::Val(cart));
        // Only numbers ending in 1 (1, 11, 21) move the bar and handle events. Cart 251 of 1000
        // shows 25; cart 1501 of 1000 is clamped to 100.
        if (std::fmod(number, 10.0) == 1) {
            bar->setValue(std::clamp(int(platform::vb::RoundHalfEven(number / total * 100.0)), 0, 100));
            QApplication::processEvents();
        }
        // The events just handled may have ended the search, so check before reading another cart.
        if (!bSearchRunning || bWizardClosing) break;
        enHDInfoLevel level = hiilBasic;
        const auto record = cartStore.GetHDItem(cart, level);
        if (!record || record->TotalLength < 0) continue;
        // Fetched anew for each cart, so no row pointer is held across processEvents.
        for (QTreeWidgetItem* row : list.CheckedRows()) {
            const QString title = ImportListView::SubItem(row, QStringLiteral("TITLE"));
            const QString artist = ImportListView::SubItem(row, QStringLiteral("ARTIST"));
            const QString description = ImportListView::SubItem(row, QStringLiteral("DESC"));
            if (!ItemMatchesCart(title, artist, description, *record)) continue;
            QTreeWidgetItem* node = findNode(tree, ImportListView::Key(row));
            if (!node) {
                node = new QTreeWidgetItem(tree, {MatchItemText(title, artist, description)});
                node->setData(0, kKeyRole, ImportListView::Key(row));
                node->setExpanded(true);
                tree->repaint();
            }
            auto* child = new QTreeWidgetItem(node, {MatchCartText(cart, *record)});
            child->setData(0, kKeyRole, QStringLiteral("c") + cart + QLatin1Char('-') + ImportListView::Text(row));
        }
    }
    // When closing, the widgets are left as they are and control returns to the click handler,
    // which still lowers busy_.
    if (bWizardClosing) return;
    // Needed after a full run too, or the next click would count as a stop.
    bSearchRunning = false;
    bar->hide();
    platform::Ui().SetWaitCursor(false);
    ctlWizard->SetNextEnabled(true);
    ctlWizard->SetCancelEnabled(true);
    ctlWizard->SetBackEnabled(true);
    button->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    button->setToolTip(QStringLiteral("Search for matching items on the Cartbank"));
    button->setEnabled(true);
}

} // namespace orvale
