// The browser's command dispatcher: every button and menu entry of the main
// and search toolbars (and the Insert and Ctrl+Delete keys) arrives here as
// its key.  The host sees each command first through ToolButtonClick and may
// cancel it; then the browser carries it out, raises the event that has the
// host do the work, or hands it to the routine of the selection command.
// Also the new-cart question and the songs and links filter toggles.
#include "engine/browser/uAudioBrowser.h"
#include "Common/General/DebugLog.h"
#include "cartbank/cHardDiskItem.h"
#include "components/directory/DirectoryObject.h"
#include "engine/browser/CartListColumns.h"
#include "engine/controls/uHardDiskItem3.h"
#include "engine/core/modGoodInputBox.h"
#include <QAction>
#include <QLineEdit>
#include <QToolBar>
#include "engine/browser/CartListWidgets.h"
#include <optional>

namespace orvale {

// Toolbar, menu and key commands are turned into actions by their text key, after the host has had
// the chance to cancel them. Commands that import, copy, move or delete audio also need a store
// flagged as saveable, and otherwise do nothing. Creating a cart only settles on a reference and
// then asks the host to edit it. The song and link filters share one mode field and exclude each
// other, so a toggle must be followed by UpdateFilterButtons to bring both buttons into line. The
// toolbar counts as muted while its Tag property holds a number other than zero.
bool uAudioBrowser::mainToolbarMuted() const {
    return numberOf(toolButtons_->property("Tag").toString()) != 0;
}

void uAudioBrowser::ProcessToolButton(const QString& ButtonReference) {
    try {
        bool cancel = false;
        const QPointer<uAudioBrowser> alive(this);
        // The host answers by setting cancel through the reference, so its slot has to run before
        // emit returns, which needs a direct connection. It may also destroy the browser, hence
        // the test that follows.
        emit ToolButtonClick(ButtonReference, cancel);
        if (!alive || cancel) return;
        // The host is given the key as it was written; the comparisons below use lower case, so
        // "ExportWav" and "exportwav" are the same command.
        const QString key = ButtonReference.toLower();
        // Worked out after the host has been heard, and false when there is no store, so the
        // branches that test it need no store check of their own.
        const bool saveable = store_ && (store_->Flags() & afSaveableAudio) != 0;
        auto is = [&key](const char* name) { return key == QLatin1String(name); };

        if (is("tick")) {
            emit ItemSelected(hdReference_);
        } else if (is("search") || is("refresh")) {
            UpdateDisplay();
        } else if (is("displayemptyhditems")) {
            // Without a current user the choice is not kept, but the display is still rebuilt
            // outside the list mode.
            if (currentUser_)
                currentUser_->Preferences()->SetShowEmptyCarts(ToolButton(key)->isChecked());
            if (displayMode_ != dmList) UpdateDisplay();
        } else if (is("advanced")) {
            DisplayOptions();
        } else if (is("stop")) {
            // Only a flag is raised here. The loop of a running command tests it before its next
            // cart and winds up by itself.
            stopRequested_ = true;
        } else if (is("displaysongs") || is("displaylinks")) {
            toggleFilter(is("displaysongs"));
            UpdateFilterButtons();
        } else if (is("displaygrid")) {
            SetDisplayMode(dmGrid);
        } else if (is("displaysinglerow")) {
            SetDisplayMode(dmSingleRow);
        } else if (is("displaylist")) {
            SetDisplayMode(dmList);
            UpdateDisplay();
        } else if (is("print")) {
            PrintInfo();
        } else if (is("exportcsv")) {
            ExportCSV();
        } else if (is("play")) {
            emit PlayItem(hdReference_);
        } else if (is("pad")) {
            AppendHDItemsToPad();
        } else if (is("edit")) {
            // In list mode the cart to edit is that of the current row; in the other modes it is
            // the browser's current reference.
            if (displayMode_ != dmList) emit EditItem(hdReference_);
            else if (const int row = lvwHDItems_->CurrentRow(); row >= 0) emit EditItem(lvwHDItems_->RowReference(row));
            // An empty list has no row to edit: nothing to hand on.
        } else if (is("changecolour")) {
            ChangeHDItemsColours();
        } else if (is("cartchunk")) {
            UpdateHDItemsCartChunk();
        } else if (is("new")) {
            newCart();
        } else if (is("importwav")) {
            if (saveable) emit ImportWav(hdReference_);
        } else if (is("importcd")) {
            if (saveable) emit ImportCD(hdReference_);
        } else if (is("copy") || is("move")) {
            // Copy and move share one routine; the key is one of the two here, so testing for
            // "move" gives the flag it needs.
            if (saveable) BlockCopyMoveHDItems(is("move"));
        } else if (is("delete")) {
            if (saveable) DeleteHDItems();
        } else if (is("transport")) {
            ExportHDItemsTransportFiles();
        } else if (is("exportwav")) {
            ExportHDItemsWavFiles();
        } else if (is("relink")) {
            RelinkDatabaseItems();
        }
        // Any other key ("save", "notes", "copyright", the library buttons)
        // is the host's, through ToolButtonClick.
    } catch (...) {
        WriteDebugLog(QStringLiteral("uAudioBrowser.ProcessToolButton failed for ") + ButtonReference, 5);
    }
}

// Finds the reference for a new cart and passes it to the host. A selected empty cart is taken at
// once; otherwise the user is offered the first empty cart found from a starting point.
void uAudioBrowser::newCart() {
    if (!store_) return;
    // The starting point for the search: the jump box, unless the list mode replaces it with the
    // current row's cart or, with no current row, the first empty cart from the start of the
    // range.
    QString base = txtJumpTo_->text();
    QString reference;
    if (displayMode_ == dmList) {
        if (const int row = lvwHDItems_->CurrentRow(); row >= 0) base = lvwHDItems_->RowReference(row);
        else base = store_->GetFirstEmptyHDReference(txtHDRangeStart_->text());
    } else if (uHardDiskItem3* button = HDItem(selectedButton_)) {
        // A selected empty cart is the new cart, without a question.
        if (const auto cart = button->hdItem(); cart && cart->TotalLength < 0) reference = cart->Reference;
    }
    // Still empty unless a selected button held an empty cart. With the list on cart 150, for
    // example, the search for a proposal begins at 150.
    if (reference.isEmpty()) {
        const QPointer<uAudioBrowser> alive(this);
        const QString proposal = store_->GetFirstEmptyHDReference(base);
        QString answer;
        const bool cancelled = GoodInputBox(QStringLiteral("What Cart do you want to create?"),
                                            QStringLiteral("New Cart"), proposal, 0, answer, this, {}, true,
                                            kButtonFaceColour);
        // The answer is free text, so it must pass the store's own test of a reference before it
        // is used.
        if (!alive || cancelled || !store_ || !store_->IsHDReferenceValid(answer)) return;
        reference = answer;
    }
    // Nothing is created or saved here; the host does that in answer to this event.
    emit EditItem(reference);
}

// Switches one filter on or off. A category of -1 means off and 0 means any entry; filterMode_ is
// 0 when neither filter applies.
void uAudioBrowser::toggleFilter(bool songs) {
    // These are references to the members, so one body serves both filters and its assignments
    // change the browser's state directly.
    int32_t& category = songs ? songFilterCategory_ : linkFilterCategory_;
    bool& negated = songs ? songFilterNegated_ : linkFilterNegated_;
    int32_t& otherCategory = songs ? linkFilterCategory_ : songFilterCategory_;
    bool& otherNegated = songs ? linkFilterNegated_ : songFilterNegated_;
    // With both off, a click on songs gives mode 2, songs 0, links -1. A click on links then gives
    // links 0 and songs -1, and a second click on links sets -1 and returns the mode to 0. Testing
    // the mode as well means a category left over while no filter applies counts as off.
    if (filterMode_ == 0 || category < 0) {
        filterMode_ = 2;
        category = 0;   // any song (link)
        otherCategory = -1;
        otherNegated = false;
        negated = false;
    } else {
        category = -1;
        negated = false;
        // The mode is shared, so it may be cleared only when the other filter is off too.
        if (otherCategory < 0) filterMode_ = 0;
    }
}

void uAudioBrowser::UpdateFilterButtons() {
    // No song and link library can be attached, so a category has no
    // description to show.
    for (const bool songs : {true, false}) {
        QAction* button = ToolButton(QLatin1String(songs ? "dbdisplaysongs" : "dbdisplaylinks"));
        // A toolbar without this button is no error; the other button is still brought up to date.
        if (!button) continue;
        const QString table = QLatin1String(songs ? "Songs" : "Links");
        const int32_t category = songs ? songFilterCategory_ : linkFilterCategory_;
        const bool negated = songs ? songFilterNegated_ : linkFilterNegated_;
        QString opening = QStringLiteral("Show only ");
        QString ending;
        bool mixed = false;
        // Stays without a value in the mixed cases, where the button's checked state is left as it
        // was.
        std::optional<bool> pressed;
        if (filterMode_ == 1) {
            mixed = true;
            ending = QStringLiteral("'s that are not listed in this database.");
        } else if (filterMode_ == 2 && negated) {
            // Tested before the plain category case, because a negated filter can also have a
            // category of 0 or more and would otherwise show as pressed.
            mixed = true;
            ending = category > 0 ? QStringLiteral("'s that are NOT in the  category.")
                                  : QStringLiteral("'s that are not already in '") + table + QStringLiteral("'.");
        } else if (filterMode_ == 2 && category >= 0) {
            pressed = true;
            ending = category > 0 ? QStringLiteral("'s that are in the  category.")
                                  : QStringLiteral("'s that are already in '") + table + QStringLiteral("'.");
        } else {
            // Reached with no filter on, and also by the button whose category is -1 while the
            // other filter is in use.
            pressed = false;
            opening = QStringLiteral("Show all ");
            ending = QStringLiteral("'s whether in '") + table + QStringLiteral("' or not.");
        }
        // In Qt, setChecked raises toggled but not triggered, so setting the state here does not
        // count as a click.
        if (pressed) button->setChecked(*pressed);
        // A QAction knows only checked and unchecked, so the third state is kept as a property. It
        // is written on each pass, which also clears an earlier mixed state.
        button->setProperty("Mixed", mixed);
        button->setToolTip(opening + QStringLiteral("Cart") + ending);
    }
}

} // namespace orvale
