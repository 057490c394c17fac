/*
 * Gives the audio of a range of carts readable file names built from their title lines, and links
 * each cart to its renamed file. StartupChecks makes sure linking is allowed and supported before
 * a run. ProcessCart then builds a name, records a plan, moves the file and writes the link, in
 * that order. The set of names that existing links point to is shared by all carts of a run: it is
 * gathered when first needed, extended with each new link and dropped by LockOptions.
 */
#include "tools/cartbatch/frmJoiner.h"
#include "cartbank/cCartbank.h"
#include "cartbank/cHardDiskItem.h"
#include "components/helpers/FileHelper.h"
#include "engine/core/iPlaySysAudio.h"
#include "platform/Paths.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include "adapter/LinkPlan.h"
#include "tools/cartbatch/LinkedFiles.h"
#include "tools/cartbatch/TitleLines.h"
#include "tools/common/frame/ToolFrame.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace orvale {

tyApplicationInfo BankJoinerApplication() {
    return BatchToolApplication(QStringLiteral("Orvale v3 Bank Joiner"), QStringLiteral("Orvale Bank Joiner Tool"),
                                QStringLiteral("BankJoiner3"),
                                QStringLiteral("moves the audio of a range of carts to readable names and links them."));
}

frmJoiner::frmJoiner(QWidget* parent)
    : BatchWindow({QStringLiteral("frmJoiner"), QStringLiteral("Bank Joiner"), 3915, 2895, 96}, parent) {
    lblFilenameFormat = new QLabel(QStringLiteral("Format of Linked Audio Filenames"), this);
    lblFilenameFormat->setObjectName(QStringLiteral("lblFilenameFormat"));
    lblFilenameFormat->setGeometry(6, kOptionsTop, 240, 20);
    for (int i = 0; i < 3; ++i) {
        auto* list = new QComboBox(this);
        list->setObjectName(QStringLiteral("cboFileFormat(%1)").arg(i));
        list->addItems({QStringLiteral("Title"), QStringLiteral("Artist"), QStringLiteral("Description")});
        // Two lists to a row: the first two stand at x 6 and 132, the third at x 6 one row lower.
        // The separator label and list fill the rest of that second row.
        list->setGeometry(6 + (i % 2) * 126, kOptionsTop + 22 + (i / 2) * 24, 122, 22);
        cboFileFormat[size_t(i)] = list;
    }
    lblSep = new QLabel(QStringLiteral("Separator"), this);
    lblSep->setObjectName(QStringLiteral("lblSep"));
    lblSep->setGeometry(132, kOptionsTop + 46, 62, 22);
    cboSep = new QComboBox(this);
    cboSep->setObjectName(QStringLiteral("cboSep"));
    cboSep->addItems({QStringLiteral("-"), QStringLiteral("_"), QStringLiteral(";"), QStringLiteral(","), QStringLiteral("&")});
    cboSep->setGeometry(196, kOptionsTop + 46, 52, 22);
    chkIncludeEmpty = new QCheckBox(QStringLiteral("Include Empty Fields"), this);
    chkIncludeEmpty->setObjectName(QStringLiteral("chkIncludeEmpty"));
    chkIncludeEmpty->setGeometry(6, kOptionsTop + 70, 240, 22);
}

bool frmJoiner::StartupChecks() {
    const auto cartbank = Store().CartBank();
    // Without a cartbank object there is nothing to switch on, and the flag test below decides.
    // Any answer but Yes refuses the start, and No is the default button.
    if (cartbank && cartbank->AllowAudioFileLinking == 0) {
        if (Tell(QStringLiteral("Linked audio files are not allowed on your cartbank.\n\nDo you want them to be enabled now?"),
                 platform::mb::Question | platform::mb::YesNo | platform::mb::DefaultButton2) != platform::mb::Yes)
            return false;
        cartbank->AllowAudioFileLinking = 1;
        cartbank->SaveCartbankSettings(cartbank->AudioLocation(1));
    }
    if ((Store().Flags() & afLinkableAudioFiles) == 0) {
        Tell(QStringLiteral("The version of your Cartbank Software does not support Linked audio files!"),
             platform::mb::Critical);
        return false;
    }
    return CanEditCarts(false);
}

void frmJoiner::SetOptions() {
    // The lists start as Title, Artist, Description, in the order of their entries, and the
    // separator as "-".
    for (int i = 0; i < 3; ++i) cboFileFormat[size_t(i)]->setCurrentIndex(i);
    cboSep->setCurrentIndex(0);
}

QString frmJoiner::Confirmation() const {
    return QStringLiteral("Are you sure you want to 'join' the Carts on your Cartbank?");
}

void frmJoiner::LockOptions(bool locked) {
    // A run starts or ends: the links are gathered afresh for the next one.
    linkTargets_.reset();
    for (QComboBox* list : cboFileFormat) list->setEnabled(!locked);
    cboSep->setEnabled(!locked);
    chkIncludeEmpty->setEnabled(!locked);
}

namespace {

// Entries and lookups in the set must both go through this key; a path spelled with other capitals
// would otherwise miss its match and its name would seem free.
QString targetKey(const QString& path) { return platform::paths::ToNative(path).toCaseFolded(); }

} // namespace

// Every link of the Cartbank, whatever the range: the ".FLK" files of each
// location's folder, read through the store.
const QSet<QString>& frmJoiner::linkTargets() {
    // The first cart to get this far pays for the directory scan, later ones reuse the set. The
    // returned reference holds until LockOptions resets the optional.
    if (linkTargets_) return *linkTargets_;
    linkTargets_.emplace();
    iPlaySysAudio& store = Store();
    const int32_t last = int32_t(platform::vb::Val(store.GetLastHDReference(QString())));
    QSet<QString> folders;
    // One cart in a thousand is asked for its folder: with a last cart of 2500 these are 1, 1001
    // and 2001. A folder that none of the sampled carts lies in is not listed.
    for (int32_t first = 1; first <= last; first += 1000) {
        const QString folder = helpers::Files().FolderPart(store.GetHDAudioFileName(QString::number(first), true));
        // Sampled carts may share a folder, which is then listed only once.
        if (folder.isEmpty() || folders.contains(targetKey(folder))) continue;
        folders.insert(targetKey(folder));
        for (const QString& name : platform::paths::ListDirectory(folder, QStringLiteral("OVL*.FLK"))) {
            const int32_t n = StoreFileNumber(name);
            // Files whose number lies outside 1 to the last cart are passed over, so the store is
            // asked only about numbers in its range.
            if (n < 1 || n > last) continue;
            const QString target = store.GetHDLinkFileName(QString::number(n));
            if (!target.isEmpty()) linkTargets_->insert(targetKey(target));
        }
    }
    return *linkTargets_;
}

// A cart that still plays its own store file gets that file moved to its
// readable name and a link to it.  When the link cannot be written, the file
// goes back to its store name, so the cart keeps its audio.
bool frmJoiner::ProcessCart(const QString& reference, cHardDiskItem& cart) {
    iPlaySysAudio& store = Store();
    const QString storeFile = store.GetHDAudioFileName(reference, true);
    // A cart already linked plays another file and is passed over here, so a repeated run does not
    // move its audio again.
    if (storeFile.isEmpty() || cart.AudioFileName.compare(storeFile, Qt::CaseInsensitive) != 0) return false;

    const std::array<QString, 3> lines = ReadTitleLines(cart);
    std::array<QString, 3> parts;
    for (size_t i = 0; i < 3; ++i) {
        const int chosen = cboFileFormat[i]->currentIndex();
        // A list without a selection leaves its part empty. The same title line may be chosen in
        // more than one list.
        if (chosen >= 0 && chosen <= 2) parts[i] = lines[size_t(chosen)];
    }
    const QString separator = cboSep->currentText();
    // Only the first character of the separator is used; an empty text gives a null QChar.
    const QString base = LinkedNameBase(parts, separator.isEmpty() ? QChar() : separator[0],
                                        chkIncludeEmpty->checkState() != Qt::Unchecked);
    const helpers::FileHelper& files = helpers::Files();
    // The plan names each name before it is claimed, so that a run killed
    // between the move and the link is put right by the next open.
    cLinkPlan plan;
    if (!plan.Begin(cLinkPlan::enKind::Join, reference, storeFile)) return false;
    // Never a name another cart's link points to, though its file is gone.
    const QSet<QString>& targets = linkTargets();
    // The file keeps its folder and extension, only the base name changes. The first callback
    // enters a name in the plan, the second reports names that links already point to.
    const QString moved = MoveToFreeName(
        cart.AudioFileName, files.FolderPart(cart.AudioFileName), base, files.FileExtension(cart.AudioFileName),
        [&](const QString& name) { return plan.Candidate(name); },
        [&](const QString& name) { return targets.contains(targetKey(name)); });
    if (moved.isEmpty()) return false;
    if (store.SetHDLinkFileName(reference, moved)) {
        // Later carts of this run must see the new link too. The local reference is const, so the
        // insert goes through the member, which is the same set.
        linkTargets_->insert(targetKey(moved));
        return true;
    }
    MoveWithoutReplacing(moved, cart.AudioFileName);
    // False even when the move back succeeds, since the cart ended up without a link and must not
    // count as joined.
    return false;
}

void frmJoiner::EndMessage(int32_t processed) {
    if (processed > 0)
        Tell(QString::number(processed) + QStringLiteral(" Carts were successfully exported and Linked back to your Cartbank"),
             platform::mb::Information);
    else
        Tell(QStringLiteral("None of the Carts on your Cartbank were successfully exported"), platform::mb::Exclamation);
}

} // namespace orvale
