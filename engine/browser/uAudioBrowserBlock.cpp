// Block copy and move of the selected carts to a run of destination carts,
// re-link of library items to carts, and the rewrite of the selected carts'
// cart chunks.  The cart work is the store's; the browser asks, walks the
// selection and counts what was done.
#include "engine/browser/uAudioBrowser.h"
#include "Common/General/ProblemReport.h"
#include "cartbank/cHardDiskItem.h"
#include "engine/core/modGoodInputBox.h"
#include "platform/UiService.h"

namespace orvale {
namespace mb = platform::mb;
namespace {

constexpr int kQuestion = mb::YesNo | mb::Question | mb::DefaultButton2;

} // namespace

void uAudioBrowser::BlockCopyMoveHDItems(bool MoveItems) {
    const QStringList references = GetSelectedHDReferences();
    const int32_t n = int32_t(references.size()) - 1;
    if (n <= 0 || !store_) return;
    auto& ui = platform::Ui();
    const QPointer<uAudioBrowser> alive(this);
    const bool numeric = (store_->Flags() & afNumericReference) != 0;
    const QString verb = MoveItems ? QStringLiteral("move") : QStringLiteral("copy");

    QString answer;
    const bool cancelled = GoodInputBox(QStringLiteral("Enter the first Cart to ") + verb + QStringLiteral(" the Cart(s) to:"),
                                        QStringLiteral("Block Move/Copy Carts"), QString(), numeric ? 5 : 0, answer,
                                        this, {}, true, kButtonFaceColour);
    if (!alive || cancelled || !store_ || !store_->IsHDReferenceValid(answer)) return;
    QString destination = answer.trimmed();

    QString question = QStringLiteral("Are you sure you want to ") + verb +
                       QStringLiteral(" the selected items to new positions on the Cart bank starting at Cart ") +
                       destination + QLatin1Char('?');
    if (MoveItems)
        question += QStringLiteral("\n\nNote : If any of these items are listed in your scheduling system (i.e. "
                                   "Segweaver), you will have to manually update the ") +
                    (numeric ? QStringLiteral("numbers") : QStringLiteral("references")) +
                    QStringLiteral(" there as well!");
    if (ui.MsgBox(question, kQuestion) != mb::Yes || !alive) return;
    const int way = ui.MsgBox(QStringLiteral("Do you want to overwrite any Carts that are already in the destination "
                                             "area?\n\n(Clicking 'NO' will preserve them by stepping over them)"),
                              mb::YesNoCancel | mb::Question | mb::DefaultButton2);
    if (!alive || way == mb::Cancel || !store_) return;
    const bool overwrite = way == mb::Yes;

    // Overwriting empties each destination before its cart arrives; a
    // destination run that holds a selected cart would empty that cart
    // before its own turn, so such a run is refused.
    if (overwrite) {
        QString place = destination;
        for (int32_t k = 1; k <= n && !place.isEmpty(); ++k) {
            for (int32_t i = 1; i <= n; ++i) {
                if (numberOf(references[i]) != numberOf(place)) continue;
                ui.MsgBox(QStringLiteral("The destination area overlaps the selected Carts: Cart ") + references[i] +
                              QStringLiteral(" would be overwritten before it is ") +
                              (MoveItems ? QStringLiteral("moved") : QStringLiteral("copied")) +
                              QStringLiteral(".\n\nChoose a first Cart outside the selected Carts' area."),
                          mb::Exclamation);
                return;
            }
            place = store_->GetNextHDReference(place);
        }
    }

    SelectionRun run;
    startSelectionRun(run, MoveItems ? QStringLiteral("Moving Carts...") : QStringLiteral("Copying Carts..."));
    int32_t done = 0;
    for (int32_t i = 1; i <= n; ++i) {
        if (stopRequested_) break;
        const QString& source = references[i];
        if (overwrite) {
            enHDInfoLevel level = hiilBasic;
            const auto occupant = destination.isEmpty() ? nullptr : store_->GetHDItem(destination, level);
            if (occupant && occupant->TotalLength >= 0 && !store_->DeleteHDItem(destination, true, false)) {
                failRunStep();
                break;
            }
        } else if (!destination.isEmpty()) {
            destination = store_->GetFirstEmptyHDReference(destination);
        }
        // Past the last cart the walk gives an empty text, and the store's
        // search gives "0" when no empty cart is left: neither is a cart.
        if (destination.isEmpty() || !store_->IsHDReferenceValid(destination)) {
            failRunStep();
            ui.MsgBox(QStringLiteral("No further empty Carts could be found."), mb::Exclamation);
            break;
        }
        showRunProgress(i, n, (MoveItems ? QStringLiteral("Moving Cart ") : QStringLiteral("Copying Cart ")) + source +
                                  QStringLiteral(" to Cart ") + destination);
        const bool ok = MoveItems ? store_->MoveHDItem(source, destination, false, 0)
                                  : store_->CopyHDItem(source, destination, false, 0);
        if (!alive) return;
        if (!ok) {
            failRunStep();
            ui.MsgBox((MoveItems ? QStringLiteral("Moving stopped at Cart item ")
                                 : QStringLiteral("Copying stopped at Cart item ")) +
                          source,
                      mb::Exclamation);
            break;
        }
        ++done;
        destination = store_->GetNextHDReference(destination);
        if (!yieldInRun(run)) return;
    }
    if (!alive) return;
    endSelectionRun();
    UpdateDisplay();
    if (!alive) return;
    ui.MsgBox(QString::number(done) + (MoveItems ? QStringLiteral(" Cart(s) were moved") : QStringLiteral(" Cart(s) were copied")),
              mb::Information);
}

void uAudioBrowser::RelinkDatabaseItems() {
    // Re-linking finds library items by a cart's title in the station's song
    // and link library; no library can be attached to this browser, so there
    // is nothing to re-link.
}

void uAudioBrowser::UpdateHDItemsCartChunk() {
    const QStringList references = GetSelectedHDReferences();
    const int32_t n = int32_t(references.size()) - 1;
    if (n <= 0 || !store_) return;
    auto& ui = platform::Ui();
    const QPointer<uAudioBrowser> alive(this);
    if (ui.MsgBox(QStringLiteral("Are you sure you want to update the Cart Chunk Information stored in the selected "
                                 "Carts?\n\nAlthough this has been fully tested with most audio editors (including the "
                                 "Cool Edit range)\nyou should try it with 1 item to ensure your Audio Editor supports "
                                 "Cart Chunk properly.\n\nFor more information on Cart Chunk, visit www.cartchunk.org"),
                  kQuestion) != mb::Yes ||
        !alive || !store_)
        return;

    SelectionRun run;
    startSelectionRun(run, QStringLiteral("Updating CartChunk Info......"));
    int32_t done = 0;
    for (int32_t i = 1; i <= n; ++i) {
        if (stopRequested_) break;
        const QString& reference = references[i];
        showRunProgress(i, n, QStringLiteral("Updating CartChunk Info for Cart ") + reference);
        // The store rewrites any cart's chunk; the browser keeps to the carts
        // the user may edit.
        if (!mayEditCart(reference)) {
            if (!alive) return;
            continue;
        }
        const bool updated = store_->UpdateHDItemCartChunk(reference);
        if (!alive) return;
        if (!updated) {
            failRunStep();
            ReportError(QStringLiteral("updating the Cart Chunk information in Cart ") + reference, 0, false);
            break;
        }
        ++done;
        if (!yieldInRun(run)) return;
    }
    if (!alive) return;
    endSelectionRun();
    ui.MsgBox(QString::number(done) + QStringLiteral(" Cart(s) were updated"), mb::Information);
}

} // namespace orvale
