// The colour change, the delete and the play-history erase of the selected
// carts.  Colour and erase rewrite each cart's record (and its cart chunk)
// and keep to the carts the current user may edit; the delete leaves the
// rights to the store, which refuses and reports a cart the user may not edit.
#include "engine/browser/uAudioBrowser.h"
#include "Common/General/DebugLog.h"
#include "Common/General/ProblemReport.h"
#include "cartbank/OleColour.h"
#include "cartbank/cHardDiskItem.h"
#include "engine/core/HeldCart.h"
#include "platform/UiService.h"
#include <QPalette>

namespace orvale {
namespace mb = platform::mb;
namespace {

// Three commands work through the selected carts in the same pattern: take the references, ask the
// user, then go cart by cart between startSelectionRun and endSelectionRun and report the count.
// The colour change and the erase first look at the listed cart and the user's rights, then take a
// hold through heldForChange, alter the copy read under it and save while it lasts. Empty, barred
// and held carts are skipped, but a failed save or delete ends the run. The browser may be
// destroyed during a dialog or a store call, so a QPointer is tested before members are used
// again.
constexpr int32_t kColourButtonText = static_cast<int32_t>(0x80000012);
const QString kDeleteConsequence = QStringLiteral("This will permanently remove all the audio and associated information.");
const QString kCannotBeUndone = QStringLiteral("IT CANNOT BE UNDONE");
const QString kDeleteWhat = QStringLiteral("delete the selected Carts from the Cart bank?");

// The colour chooser, opened on a system colour; nullopt when cancelled.
std::optional<int32_t> ChooseFrom(int32_t systemColour, const QString& title) {
    // A QColor holds a concrete colour and no system colour index, so the round trip gives the
    // chooser a plain colour to open on.
    return platform::Ui().ChooseColour(QColorToOleColour(OleColourToQColor(systemColour)), title);
}

// What the end of a run adds for the carts it left because another program
// held them.
QString inUseNote(int32_t inUse) {
    // Zero gives an empty text, so the closing message stays as it is; 3 adds a blank line and "3
    // Cart(s) were in use by another program...".
    if (inUse == 0) return {};
    return QStringLiteral("\n\n") + QString::number(inUse) +
           QStringLiteral(" Cart(s) were in use by another program and were left as they were");
}

} // namespace

// The cart read again under its claim for this run's change: another
// program's change of it is kept, and none comes between this read and the
// save.  `held` keeps the hold; null for a cart another
// program holds (counted in `inUse`), an empty cart and one that cannot be read.
std::shared_ptr<cHardDiskItem> uAudioBrowser::heldForChange(const QString& reference, tyHeldCart& held, int32_t& inUse) {
    // The hold goes into the caller's variable because it has to outlast this method: the caller
    // must keep it until its save has returned.
    held = HoldHDItem(*store_, reference);
    if (held.InUse) ++inUse;
    // A negative TotalLength marks an empty cart. The callers have tested this already, but on a
    // read made without the hold, and the cart may have been emptied since.
    if (!held.Cart || held.Cart->TotalLength < 0) return nullptr;
    return held.Cart;
}

void uAudioBrowser::ChangeHDItemsColours() {
    // The carts start at index 1, so the count is one less than the size: four entries mean carts
    // 1 to 3. A list with one entry or none gives 0 or -1 and ends the command without a question.
    const QStringList references = GetSelectedHDReferences();
    const int32_t n = int32_t(references.size()) - 1;
    if (n <= 0 || !store_) return;
    auto& ui = platform::Ui();
    const QPointer<uAudioBrowser> alive(this);
    ui.MsgBox(QStringLiteral("Choose from the following Window the colour that you want to change the background colour to"),
              mb::Information);
    if (!alive) return;
    const std::optional<int32_t> back = ChooseFrom(kColourButtonFace, QStringLiteral("Choose the new background colour:"));
    // Cancelling either chooser drops the whole command; nothing has been saved yet, so no cart is
    // left with only one of its colours changed.
    if (!alive || !back) return;
    ui.MsgBox(QStringLiteral("Choose from the following Window the colour that you want to change the text colour to"),
              mb::Information);
    if (!alive) return;
    const std::optional<int32_t> text = ChooseFrom(kColourButtonText, QStringLiteral("Choose the new text colour:"));
    if (!alive || !text) return;
    // The order of the tests matters: the answer comes first, then whether the browser still
    // exists, and only then is its member store_ read.
    if (ui.MsgBox(QStringLiteral("Are you sure you want to update the Cart's colours?"),
                  mb::YesNo | mb::Question | mb::DefaultButton2) != mb::Yes ||
        !alive || !store_)
        return;

    SelectionRun run;
    startSelectionRun(run, QStringLiteral("Changing Colours......"));
    int32_t done = 0;
    int32_t inUse = 0;
    for (int32_t i = 1; i <= n; ++i) {
        // The stop flag is looked at between carts, so a cart already begun is finished and
        // counted before the run ends.
        if (stopRequested_) break;
        const QString& reference = references[i];
        // Progress on the 1st, 6th, 11th ... cart only.
        if ((i - 1) % 5 == 0) showRunProgress(i, n, QStringLiteral("Changing Colours for Cart ") + reference);
        enHDInfoLevel level = hiilBasic;
        // This read serves only to pass over empty and unreadable carts before the rights are
        // checked and a hold is taken. The change must not be made on this copy, which may be out
        // of date by the time of the save.
        const auto listed = store_->GetHDItem(reference, level);
        if (!listed || listed->TotalLength < 0) continue;
        if (!mayEditCart(reference)) {
            if (!alive) return;
            continue;
        }
        // Declared inside the loop so that each way out of the pass, including continue and break,
        // lets the cart go. It must stay in scope until after SaveHDItem.
        tyHeldCart held;   // until the next cart
        const auto cart = heldForChange(reference, held, inUse);
        if (!cart) continue;
        cart->BackColour = *back;
        cart->TextColour = *text;
        const int32_t saved = store_->SaveHDItem(reference, *cart, hiilBasic, true, true);
        if (!alive) return;
        // Zero means saved. Any other result ends the run, and the carts saved before it keep
        // their new colours.
        if (saved != 0) {
            failRunStep();
            ReportError(QStringLiteral("changing the colours of Cart ") + reference, 0, false);
            break;
        }
        ++done;
        if (!yieldInRun(run)) return;
    }
    if (!alive) return;
    endSelectionRun();
    // The list mode skips this redraw; the other display modes are rebuilt so that their buttons
    // take on the new colours.
    if (displayMode_ != dmList) UpdateDisplay();
    if (!alive) return;
    // This is also reached after a stop or a failed save, so the count is of carts really saved: a
    // failure at the third of ten, with none skipped, reports 2.
    ui.MsgBox(QString::number(done) + QStringLiteral(" Cart(s) were updated") + inUseNote(inUse), mb::Information);
}

// Four confirmations stand before the first delete. Unlike the colour change, this takes no hold
// and makes no rights check of its own.
void uAudioBrowser::DeleteHDItems() {
    const QStringList references = GetSelectedHDReferences();
    const int32_t n = int32_t(references.size()) - 1;
    if (n <= 0 || !store_) return;
    auto& ui = platform::Ui();
    const QPointer<uAudioBrowser> alive(this);
    const int yesNo = mb::YesNo | mb::Question | mb::DefaultButton2;
    const int okCancel = mb::OKCancel | mb::Question | mb::DefaultButton2;
    // Each row keeps the accepted answer beside its button style, and the two must agree: an
    // OK/Cancel box can't return Yes, so a mismatch would make the delete impossible to confirm.
    // The second button is the default in each, so pressing Enter declines.
    const struct {
        QString prompt;
        int style;
        int accept;
    } confirmations[] = {
        {QStringLiteral("Are you sure you want to ") + kDeleteWhat + QStringLiteral("\n\n") + kDeleteConsequence +
             QStringLiteral("\n\n") + kCannotBeUndone,
         yesNo, mb::Yes},
        {QStringLiteral("Are you REALLY sure you want to ") + kDeleteWhat + QStringLiteral("\n\n") + kDeleteConsequence +
             QStringLiteral("\n\n\n\n\n\n") + kCannotBeUndone,
         okCancel, mb::OK},
        {QStringLiteral("No honestly, Are you absolutely positive that you want to ") + kDeleteWhat +
             QStringLiteral("\n\n") + kDeleteConsequence + QStringLiteral("\n\n") + kCannotBeUndone,
         yesNo, mb::Yes},
        {QStringLiteral("OK, last chance. Don't go running to your engineer or Halvern if you get this wrong, they "
                        "can't fix it!\n\n\n\nAre you absolutely positive that you want to ") +
             kDeleteWhat + QStringLiteral("\n\n") + kDeleteConsequence + QStringLiteral("\n\n\n\n\n\n") + kCannotBeUndone,
         okCancel, mb::OK},
    };
    // The first answer other than the accepted one ends the command with no cart touched.
    for (const auto& confirmation : confirmations) {
        if (ui.MsgBox(confirmation.prompt, confirmation.style) != confirmation.accept || !alive || !store_) return;
    }

    SelectionRun run;
    startSelectionRun(run, QStringLiteral("Deleting Carts..."));
    int32_t done = 0;
    for (int32_t i = 1; i <= n; ++i) {
        if (stopRequested_) break;
        const QString number = QString::number(numberOf(references[i]));
        showRunProgress(i, n, QStringLiteral("Deleting Cart ") + number);
        // The store refuses a cart the user may not edit, and says so.
        const bool deleted = store_->DeleteHDItem(number, true, false);
        if (!alive) return;
        // A refusal ends the run instead of skipping the cart: if the third of five is refused,
        // two are gone and the last two are never tried.
        if (!deleted) {
            failRunStep();
            break;
        }
        ++done;
        if (!yieldInRun(run)) return;
    }
    if (!alive) return;
    endSelectionRun();
    // The redraw is done in the list mode too, because the deleted carts have to disappear from
    // there as well.
    UpdateDisplay();
    if (!alive) return;
    ui.MsgBox(QString::number(done) + QStringLiteral(" Cart(s) were deleted"), mb::Information);
}

// The same run as the colour change, with the play history as the thing altered. The body is in a
// try block so that an exception is logged and does not reach the caller.
void uAudioBrowser::EraseHDItemsLastPlays() {
    try {
        const QStringList references = GetSelectedHDReferences();
        const int32_t n = int32_t(references.size()) - 1;
        if (n <= 0 || !store_) return;
        auto& ui = platform::Ui();
        const QPointer<uAudioBrowser> alive(this);
        if (ui.MsgBox(QStringLiteral("Are you sure you want to Erase the Last Plays histories of the selected carts?"),
                      mb::YesNo | mb::Question | mb::DefaultButton2) != mb::Yes ||
            !alive || !store_)
            return;

        SelectionRun run;
        startSelectionRun(run, QStringLiteral("Erasing Last Play Histories..."));
        int32_t done = 0;
        int32_t inUse = 0;
        for (int32_t i = 1; i <= n; ++i) {
            if (stopRequested_) break;
            const QString& reference = references[i];
            showRunProgress(i, n, QStringLiteral("Erasing Last Play Histories...") + reference);
            enHDInfoLevel level = hiilBasic;
            const auto listed = store_->GetHDItem(reference, level);
            if (!listed || listed->TotalLength < 0) continue;
            if (!mayEditCart(reference)) {
                if (!alive) return;
                continue;
            }
            tyHeldCart held;   // until the next cart
        const auto cart = heldForChange(reference, held, inUse);
            if (!cart) continue;
            // The history slots count from 1 to 5. Time and location are cleared together, so no
            // slot keeps a place without its play.
            for (int16_t index = 1; index <= 5; ++index) {
                cart->SetLastPlay(index, 0.0);
                cart->SetLastPlayLocation(index, 0);
            }
            // The slots were cleared only in the copy in memory; this save, made while the hold
            // lasts, puts the change into the store.
            const int32_t saved = store_->SaveHDItem(reference, *cart, hiilBasic, true, true);
            if (!alive) return;
            if (saved != 0) {
                failRunStep();
                ReportError(QStringLiteral("erasing the Last Play histories of Cart ") + reference, 0, false);
                break;
            }
            ++done;
            if (!yieldInRun(run)) return;
        }
        if (!alive) return;
        endSelectionRun();
        ui.MsgBox(QString::number(done) + QStringLiteral(" carts' Last Play histories were Erased") + inUseNote(inUse),
                  mb::Information);
    } catch (...) {
        WriteDebugLog(QStringLiteral("uAudioBrowser.EraseHDItemsLastPlays failed"), 5);
    }
}

} // namespace orvale
