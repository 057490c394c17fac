// The browser's display pass: it walks a range of cart numbers through the
// cart store, tests each cart and puts those shown on the cart buttons or
// into the list.  Only every 10th cart (every 100th for basic reads) shows
// the progress and lets window events run; after each such yield the pass
// checks that the control still exists, was not closed and that no other
// pass started meanwhile, before it touches anything of the control.
#include "engine/browser/uAudioBrowser.h"
#include "Common/General/DebugLog.h"
#include "cartbank/cHardDiskItem.h"
#include "components/directory/DirectoryObject.h"
#include "components/helpers/ControlHelper.h"
#include "components/helpers/DateTimeHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "engine/browser/BrowserCartTest.h"
#include "engine/controls/uHardDiskItem3.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include "engine/browser/CartListWidgets.h"
#include <cmath>
#include <optional>

namespace orvale {
namespace vb = platform::vb;
namespace {

// Fills the cart buttons or the list from the store, and keeps selection, highlight and progress
// in step with it. UpdateDisplay runs a pass in three stages: setUpScan settles search and range
// and resets the view, walk reads and tests the carts, and finishScan brings the controls back.
// What belongs to one pass travels in a ScanPass, while scanning_, stopRequested_ and terminating_
// are members through which other code steers the walk when events run. The later methods work on
// a filled view: pressing a button, re-reading the carts shown, and jumping to a cart, which may
// start a new pass.
const char* const kScanButtons[] = {"refresh", "displaygrid", "displaylist", "displaysinglerow",
                                    "search", "copyright", "notes"};

} // namespace

// Lives on the stack of UpdateDisplay, so it stays valid when the control is destroyed during a
// hand-over to the event loop.
struct uAudioBrowser::ScanPass {
    // The value of scanGeneration_ when this pass began; a difference later means that another
    // pass has taken over the view.
    uint64_t generation = 0;
    tyScanSearch search;
    int32_t shown = 0;          // carts put on buttons
    bool firstSet = false;      // FirstShownReference set in this pass
    bool lastSet = false;
    // List rows made since the last hand-over to the event loop: the list is
    // hidden while the pass runs, so they go in together, one block at each
    // hand-over.
    std::vector<CartListModel::Row> rows;
};

// A call during a running pass, without a store or while terminating does nothing; it is not
// queued for later.
void uAudioBrowser::UpdateDisplay() {
    if (!store_ || scanning_ || terminating_) return;
    ScanPass pass;
    if (!setUpScan(pass)) return;
    WalkEnd end = WalkEnd::Finished;
    if (displayMode_ == dmList) {
        end = walk(pass, false, numberOf(txtHDRangeStart_->text()), numberOf(txtHDRangeEnd_->text()));
    } else {
        const int32_t jump = numberOf(txtJumpTo_->text());
        // A backward page ends just before the jump cart. If it reaches the first cart with
        // buttons to spare, a forward walk from the jump cart fills them: with carts from 1, a
        // jump to 10 and 20 buttons, carts 9 to 1 take nine buttons and the walk from 10 takes the
        // rest.
        if (scanBackward_) {
            end = walk(pass, true, jump - 1, numberOf(firstReference()));
            if (end == WalkEnd::Finished) {
                scanBackward_ = false;
                if (buttonCount_ > 0 && pass.shown < buttonCount_ && !terminating_ && scanning_)
                    end = walk(pass, false, jump, numberOf(lastReference()));
            }
        } else {
            end = walk(pass, false, jump, numberOf(lastReference()));
        }
    }
    // An abandoned walk must not be finished here: the control may be gone, be closing or belong
    // to a newer pass.
    if (end == WalkEnd::Finished) finishScan(pass);
}

// Returns false before scanning_ is set and before the view is cleared, so a refused range leaves
// the carts on show and needs no finishScan.
bool uAudioBrowser::setUpScan(ScanPass& pass) {
    showEmptyCarts_ = ToolButton(QStringLiteral("displayemptyhditems"))->isChecked();
    QString text = comboSearch_->currentText().trimmed();
    if (text.isEmpty()) text = QLatin1String(AllAudio);
    comboSearch_->setEditText(text);
    tyScanSearch& search = pass.search;
    // The text that stands for all audio becomes an empty search, so it filters nothing and is not
    // added to the search history.
    search.SearchText = text.compare(QLatin1String(AllAudio), Qt::CaseInsensitive) == 0 ? QString() : text;
    if (!search.SearchText.isEmpty() && currentUser_) currentUser_->Preferences()->AddSearchHistory(search.SearchText);

    search.ScanInfoLevel = filters_.NeedsFullInfo() ? hiilFull : hiilBasic;
    search.SearchCopyright = ToolButton(QStringLiteral("copyright"))->isChecked();
    search.SearchNotes = ToolButton(QStringLiteral("notes"))->isChecked();
    if (search.SearchNotes) search.ScanInfoLevel = hiilFull;
    else if (search.SearchCopyright) search.ScanInfoLevel = enHDInfoLevel(search.ScanInfoLevel | hiilExtended);
    // Empty carts are shown only in a plain pass; any search, filter or deeper read level turns
    // them off for this pass, whatever the toolbar button says.
    if (search.ScanInfoLevel != hiilBasic || !search.SearchText.isEmpty() || filters_.AnyFilterActive())
        showEmptyCarts_ = false;

    if (displayMode_ == dmList) {
        if (!store_->IsHDReferenceValid(txtHDRangeStart_->text())) txtHDRangeStart_->setText(firstReference());
        if (!store_->IsHDReferenceValid(txtHDRangeEnd_->text())) txtHDRangeEnd_->setText(lastReference());
        // Equal ends pass this test and give a range of one cart.
        if (numberOf(txtHDRangeEnd_->text()) < numberOf(txtHDRangeStart_->text())) {
            platform::Ui().MsgBox(QStringLiteral("The end of your Range is before the start!"),
                                  platform::mb::Exclamation);
            return false;
        }
    } else {
        // A jump outside the store's carts is moved to the nearest end: with carts 1 to 999, 5000
        // becomes 999.
        const int32_t jump = helpers::General().ClampLong(numberOf(txtJumpTo_->text()), numberOf(firstReference()),
                                                          numberOf(lastReference()));
        txtJumpTo_->setText(QString::number(jump));
        // A backward pass shifts the records from button to button, and a pass without empty carts
        // may take long to find enough matches, so old carts are cleared first. In the remaining
        // case the forward walk replaces them in order.
        if (scanBackward_ || !showEmptyCarts_) {
            for (uHardDiskItem3* button : hdItems_) {
                button->SethdItem(nullptr);
                button->SetRedraw(true);
            }
        }
    }

    platform::Ui().SetWaitCursor(true);
    scanning_ = true;
    lastScanComplete_ = false;
    // A stop asked for while no pass ran does not swallow this one.
    stopRequested_ = false;
    // The new number makes any older pass that is still waiting in its hand-over give up when it
    // returns.
    pass.generation = ++scanGeneration_;
    firstShown_.clear();
    lastShown_.clear();
    setScanControlsEnabled(false);
    lvwHDItems_->Model()->Clear();
    shpHighlight_->hide();
    selectedButton_ = 0;
    hdReference_.clear();
    UpdateCartCommands();
    if (displayMode_ == dmList) {
        lvwHDItems_->show();
        picLoading_->hide();
    }
    prgProgress_->setValue(0);
    prgProgress_->show();
    busy_ = true;
    return true;
}

// The stop button is the reverse of the others: it works just while a pass runs.
void uAudioBrowser::setScanControlsEnabled(bool enabled) {
    for (const char* key : kScanButtons) ToolButton(QLatin1String(key))->setEnabled(enabled);
    ToolButton(QStringLiteral("stop"))->setEnabled(!enabled);
}

// After a false result the caller must return without touching a member, since the control may no
// longer exist.
bool uAudioBrowser::yieldToEvents(const ScanPass& pass, const QString& reference, int32_t count, int32_t start,
                                  int32_t end) {
    statusPanel1_->setText(QStringLiteral("Scanning Cart ") + reference);
    statusPanel1_->repaint();
    const auto& general = helpers::General();
    // The number of carts in the range with both ends counted, so it is at least 1 and can be
    // divided by. For 1 to 400 it is 400, and the 101st cart gives 25.25, shown as 25.
    const double width = double(general.LargerLong(start, end)) + 1 - general.SmallerLong(start, end);
    prgProgress_->setValue(general.ClampLong(int32_t(vb::RoundHalfEven(count / width * 100)), 0, 100));
    const QPointer<uAudioBrowser> alive(this);
    QCoreApplication::processEvents();
    // The control may have gone, or a new pass may own the view now.
    return alive && pass.generation == scanGeneration_;
}

// Finished also covers a stop, a full page and the end of the range, so finishScan still tidies up
// after these; Abandoned is kept for a closing control or a pass that has lost the view.
uAudioBrowser::WalkEnd uAudioBrowser::walk(ScanPass& pass, bool backward, int32_t start, int32_t end) {
    if (displayMode_ == dmList) {
        picLoading_->show();
        picLoading_->raise();
        if (animationLoaded_) {
            pnlAnimation_->show();
            animationPlaying_ = true;
        }
        lvwHDItems_->hide();
    } else {
        jumpBoxChanged();
    }
    // The range test takes its lower end first, while a backward walk starts at the upper one, so
    // the two are swapped here.
    const QString rangeFirst = QString::number(backward ? end : start);
    const QString rangeLast = QString::number(backward ? start : end);
    QString reference = QString::number(numberOf(store_->GetFirstHDReference(QString::number(start))));
    const int32_t cadence = pass.search.ScanInfoLevel == hiilBasic ? 100 : 10;
    BrowserCartTest test(filters_, pass.search, *store_, currentUser_.get(), {},
                         [this](const QString& ref, bool& all) { return HDItemInDatabase(ref, all); });
    // The store reads ahead while the walk runs, and reads afresh after each
    // hand-over to the event loop, where the carts may be changed.
    struct SequentialReads {
        iPlaySysAudio& store;
        explicit SequentialReads(iPlaySysAudio& s) : store(s) { store.SetSequentialReads(true); }
        ~SequentialReads() { store.SetSequentialReads(false); }
    };
    std::optional<SequentialReads> sequential;
    if (store_) sequential.emplace(*store_);
    // A list that tests nothing but whether each cart is used reads only
    // what it shows of each (no whole cart record).  Asked again after each
    // hand-over, where the filters may change.
    const auto listOnly = [&] { return displayMode_ == dmList && test.TestsOnlyUse(); };
    bool readListItems = listOnly();
    int32_t walked = 0;
    while (!reference.isEmpty()) {
        // The page is full. In list mode buttonCount_ is 0 and the range alone limits the walk.
        if (buttonCount_ > 0 && pass.shown >= buttonCount_) break;
        ++walked;
        if (!store_->IsHDReferenceInRange(reference, rangeFirst, rangeLast)) break;
        if (terminating_) {
            scanning_ = false;
            return WalkEnd::Abandoned;
        }
        if (stopRequested_ || !scanning_) break;
        // True for the 1st cart and then for the 11th and 21st, or the 101st and 201st, so the
        // progress and the stop button respond from the start.
        if (walked % cadence == 1) {
            flushListRows(pass);
            // Sequential reading is ended before events run. If the pass is then abandoned, no
            // destructor is left to call a store that may have gone.
            sequential.reset();
            if (!yieldToEvents(pass, reference, walked, start, end)) return WalkEnd::Abandoned;
            // The store may have been replaced meanwhile.
            if (!store_) break;
            sequential.emplace(*store_);
            readListItems = listOnly();
            if (terminating_) {
                scanning_ = false;
                return WalkEnd::Abandoned;
            }
            if (stopRequested_ || !scanning_) break;
        }
        const bool logging = DebugLogWants(5);
        if (logging) WriteDebugLog(QStringLiteral("Reading HD Item") + reference, 5);
        if (readListItems) {
            // Such a test passes a used cart (also one whose length is no
            // number), and the empty ones too while they are shown.
            tyHDListItem item;
            if (store_->GetHDListItem(reference, item) && (showEmptyCarts_ || !(item.TotalLength < 0))) {
                if (logging) WriteDebugLog(QStringLiteral("Cart Found, Adding to List"), 5);
                pass.rows.push_back(CartListModel::ListRow(std::move(item), reference));
            }
        } else {
            enHDInfoLevel level = pass.search.ScanInfoLevel;
            std::shared_ptr<cHardDiskItem> cart = store_->GetHDItem(reference, level);
            const bool match = cart && test.Matches(reference, cart, showEmptyCarts_);
            // With empty carts shown, a reference without a cart goes on as well: showCart gives
            // it a blank button but no list row.
            if (showEmptyCarts_ || match) {
                if (logging) WriteDebugLog(QStringLiteral("Cart Found, Adding to List"), 5);
                showCart(pass, backward, reference, cart);
            }
        }
        reference = backward ? store_->GetPreviousHDReference(reference) : store_->GetNextHDReference(reference);
    }
    // Adds the rows gathered since the last hand-over, which would otherwise be missing from the
    // end of the list.
    flushListRows(pass);
    return WalkEnd::Finished;
}

void uAudioBrowser::flushListRows(ScanPass& pass) {
    if (pass.rows.empty()) return;
    // A clicked sort column stays in force: while the list is sorted each
    // row goes to its sorted place.
    lvwHDItems_->Model()->Append(pass.rows);
}

void uAudioBrowser::showCart(ScanPass& pass, bool backward, const QString& reference,
                             std::shared_ptr<cHardDiskItem> cart) {
    if (displayMode_ == dmList) {
        if (cart) pass.rows.push_back(CartListModel::CartRow(*cart, reference));
        return;
    }
    // Counted even when the cart is null, because a blank button takes up a place on the page too.
    ++pass.shown;
    if (!backward) {
        if (uHardDiskItem3* button = HDItem(pass.shown)) button->SethdItem(cart);
        // After a backward walk this is already set, so the forward walk that fills the page moves
        // the last reference and leaves the first alone.
        if (!pass.firstSet) {
            firstShown_ = reference;
            pass.firstSet = true;
        }
        lastShown_ = reference;
        return;
    }
    // The page moves on by one: every button takes the record of the one before.
    for (int32_t i = pass.shown; i >= 2; --i) {
        uHardDiskItem3* to = HDItem(i);
        uHardDiskItem3* from = HDItem(i - 1);
        if (to && from) to->SethdItem(from->hdItem());
    }
    if (uHardDiskItem3* first = HDItem(1)) {
        first->SethdItem(nullptr);
        first->SethdItem(cart);
    }
    firstShown_ = reference;
    pass.firstSet = true;
    if (!pass.lastSet) {
        lastShown_ = reference;
        pass.lastSet = true;
    }
}

void uAudioBrowser::finishScan(ScanPass& pass) {
    // Must be read before the stop request is cleared below; JumpToCart uses it to decide whether
    // a second pass is worthwhile.
    lastScanComplete_ = !stopRequested_;
    for (int32_t i = pass.shown + 1; i <= buttonCount_; ++i)
        if (uHardDiskItem3* button = HDItem(i)) button->SethdItem(nullptr);
    stopRequested_ = false;
    busy_ = false;
    if (displayMode_ == dmList) {
        lvwHDItems_->show();
        picLoading_->hide();
        if (animationPlaying_) {
            pnlAnimation_->hide();
            animationPlaying_ = false;
        }
    } else if (uHardDiskItem3* first = HDItem(1); first && first->hdItem()) {
        // Selects the first cart of the page as a click would, which also emits ItemClick.
        pressButton(1);
        SetSelectionState(false);
    }
    statusPanel1_->clear();
    prgProgress_->hide();
    setScanControlsEnabled(true);
    SetSelectionState(lvwHDItems_->RowCount() > 0);
    // Cleared after the selection above, so a receiver of ItemClick that calls UpdateDisplay does
    // not start a pass inside this one.
    scanning_ = false;
    platform::Ui().SetWaitCursor(false);
}

void uAudioBrowser::pressButton(int32_t index) {
    uHardDiskItem3* button = HDItem(index);
    if (!button) return;
    selectedButton_ = index;
    // A blank button can be selected and highlighted, but it leaves no reference and emits no
    // ItemClick.
    if (button->hdItem()) {
        hdReference_ = button->HDReference();
        emit ItemClick(hdReference_);
    } else {
        hdReference_.clear();
    }
    UpdateCartCommands();
    // Shown before it is placed, because placeHighlight returns early while the highlight is
    // hidden.
    shpHighlight_->show();
    placeHighlight();
    shpHighlight_->raise();
}

// Re-reads carts already on buttons without a new pass; blank buttons stay blank, and the list is
// not refreshed here.
void uAudioBrowser::RefreshDisplay(const QString& HDReference) {
    if (displayMode_ == dmList || !store_) return;
    std::vector<uHardDiskItem3*> chosen;
    if (!HDReference.isEmpty()) {
        for (uHardDiskItem3* button : hdItems_)
            if (button->hdItem() && button->HDReference() == HDReference) {
                chosen.push_back(button);
                break;
            }
    }
    // A reference that is on no button refreshes them all, just as an empty one does.
    if (chosen.empty()) chosen = hdItems_;
    for (uHardDiskItem3* button : chosen) {
        const auto present = button->hdItem();
        if (!present) continue;
        const int32_t index = int32_t(std::find(hdItems_.begin(), hdItems_.end(), button) - hdItems_.begin()) + 1;
        enHDInfoLevel level = hiilBasic;
        // Buttons beyond buttonCount_ are left over from a larger page, such as 11 to 20 after a
        // change from grid to single row; they are emptied without a read.
        const auto fresh = index > buttonCount_ ? nullptr : store_->GetHDItem(button->HDReference(), level);
        if (!fresh) {
            button->SethdItem(nullptr);
        } else if (!present->IsSame(*fresh, false)) {
            button->SetRedraw(false);
            button->SethdItem(fresh);
            button->SetRedraw(true);
        }
    }
}

void uAudioBrowser::JumpToCart(const QString& Reference) {
    if (Reference.compare(txtJumpTo_->text(), Qt::CaseInsensitive) != 0) {
        txtJumpTo_->setText(Reference);
        helpers::Controls().SelectAllText(txtJumpTo_);
    }
    const int32_t number = numberOf(Reference);
    // The range boxes bound the jump in the button modes too, and the jump box keeps the refused
    // reference.
    if (number < numberOf(txtHDRangeStart_->text()) || number > numberOf(txtHDRangeEnd_->text())) {
        platform::Ui().MsgBox(QStringLiteral("You cannot jump to Cart ") + Reference +
                                  QStringLiteral(" because it is not in the range you have specified"),
                              platform::mb::Exclamation);
        return;
    }
    const QPointer<uAudioBrowser> alive(this);
    if (displayMode_ != dmList) {
        if (isVisible()) UpdateDisplay();
        return;
    }
    // The first round searches the rows already there and scans only if there are none. The second
    // always scans, for a list that an interrupted pass left short.
    for (int round = 1; round <= 2; ++round) {
        if (lvwHDItems_->RowCount() == 0 || round == 2) {
            UpdateDisplay();
            if (!alive) return;
        }
        const int32_t wanted = numberOf(txtJumpTo_->text());
        for (int row = 0; row < lvwHDItems_->RowCount(); ++row) {
            // Takes the first row, in the order shown, whose number is at or above the wanted one:
            // with rows 100, 105 and 110, a jump to 103 selects 105.
            if (numberOf(lvwHDItems_->RowReference(row)) < wanted) continue;
            lvwHDItems_->SelectOnly(row);
            if (lvwHDItems_->isEnabled() && lvwHDItems_->isVisible()) lvwHDItems_->setFocus();
            return;
        }
        // After a complete pass the cart is not missing for want of scanning, so another pass
        // would find nothing more.
        if (lastScanComplete_) return;
    }
}

} // namespace orvale
