#include "tools/cartbatch/frmUnjoiner.h"
#include "cartbank/cCartbank.h"
#include "cartbank/cHardDiskItem.h"
#include "engine/core/iPlaySysAudio.h"
#include "platform/UiService.h"
#include "adapter/LinkPlan.h"
#include "tools/cartbatch/LinkedFiles.h"
#include "tools/cartbatch/TitleLines.h"
#include "tools/common/frame/ToolFrame.h"

namespace orvale {

tyApplicationInfo BankUnjoinerApplication() {
    return BatchToolApplication(QStringLiteral("Orvale v3 Bank Unjoiner"), QStringLiteral("Orvale Bank Unjoiner Tool"),
                                QStringLiteral("BankUnjoiner3"),
                                QStringLiteral("moves the linked audio of a range of carts back into the store."));
}

frmUnjoiner::frmUnjoiner(QWidget* parent)
    : BatchWindow({QStringLiteral("frmUnjoiner"), QStringLiteral("Bank Unjoiner"), 3915, 1830, 0}, parent) {}

bool frmUnjoiner::StartupChecks() {
    const auto cartbank = Store().CartBank();
    if (cartbank && cartbank->AllowAudioFileLinking == 0) {
        Tell(QStringLiteral("Linked audio files are not allowed on your Cartbank!"), platform::mb::Critical);
        return false;
    }
    if (!CanEditCarts(false)) return false;
    if ((Store().Flags() & afLinkableAudioFiles) == 0) {
        Tell(QStringLiteral("The version of your Cartbank Software does not support Linked audio files!"),
             platform::mb::Critical);
        return false;
    }
    return true;
}

QString frmUnjoiner::Confirmation() const {
    return QStringLiteral("Are you sure you want to 'de-link' the Carts on your Cartbank?");
}

// A linked cart gets its file back under its store name, claimed without
// replacing anything there; when the link cannot be removed, the file goes
// back to its linked name, so the cart keeps playing it.
bool frmUnjoiner::ProcessCart(const QString& reference, cHardDiskItem& cart) {
    iPlaySysAudio& store = Store();
    const QString storeFile = store.GetHDAudioFileName(reference, true);
    if (storeFile.isEmpty() || cart.AudioFileName.isEmpty() ||
        cart.AudioFileName.compare(storeFile, Qt::CaseInsensitive) == 0)
        return false;
    // The plan stands before the move, so that a run killed between the
    // move and the link's removal is put right by the next open.
    cLinkPlan plan;
    if (!plan.Begin(cLinkPlan::enKind::Unjoin, reference, storeFile, cart.AudioFileName)) return false;
    if (!MoveWithoutReplacing(cart.AudioFileName, storeFile)) return false;
    if (store.SetHDLinkFileName(reference, QString())) return true;
    MoveWithoutReplacing(storeFile, cart.AudioFileName);
    return false;
}

void frmUnjoiner::EndMessage(int32_t processed) {
    if (processed > 0)
        Tell(QString::number(processed) +
                 QStringLiteral(" Carts were successfully de-linked and imported back into your Cartbank"),
             platform::mb::Information);
    else
        Tell(QStringLiteral("None of the Carts on your Cartbank were de-linked and imported back into your Cartbank"),
             platform::mb::Exclamation);
}

} // namespace orvale
