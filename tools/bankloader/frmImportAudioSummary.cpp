// Cart numbering and the summary of page 6: one row for each ticked source
// with the cart it goes to, the work list of the runs.
#include "tools/bankloader/frmImportAudio.h"
#include "cartbank/cHardDiskItem.h"
#include "components/helpers/FileHelper.h"
#include "components/wizard/WizardManager.h"
#include "engine/core/iPlaySysAudio.h"
#include "platform/UiService.h"
#include "tools/bankloader/CartNumbering.h"
#include "tools/bankloader/ImportListView.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace orvale {

// Gives each ticked row a destination cart and copies its texts into lvwSummary. With automatic
// assignment, a running position starts at the entered reference and moves forward through the
// cartbank from row to row; otherwise the number comes from the file name. Either way an empty
// destination means that no cart was found for the row, which is still listed, with DEST in red.
// Without a chosen source, Next is disabled and the old summary stays.
void frmImportAudio::BuildImportSummary() {
    ImportListView* source = optImportFiles->isChecked() ? lvwFiles : optRipCD->isChecked() ? lvwCDTracks : nullptr;
    if (!source) {
        ctlWizard->SetNextEnabled(false);
        return;
    }
    platform::Ui().SetWaitCursor(true);
    lvwSummary->clear();
    iPlaySysAudio& cartStore = store();
    const bool files = source == lvwFiles;
    QString position = txtInitialHDRef->text();
    bool pastLast = false;   // the numbering never starts over at the first cart
    for (QTreeWidgetItem* row : source->CheckedRows()) {
        QString destination;
        if (optAssignHDRefs->isChecked()) {
            // Skipped once the end is reached, because an empty position would start the search at
            // the first cart again. With three usable carts left and five rows, rows four and five
            // get no destination.
            if (!pastLast)
                position = chkOverwriteHDItems->isChecked() ? cartStore.GetFirstHDReference(position)
                                                             : cartStore.GetFirstEmptyHDReference(position);
            pastLast = pastLast || position.isEmpty();
            destination = pastLast ? QString() : position;
        } else {
            // The source's path is its row key after the "f".
            QString name = FileNameCartNumber(helpers::Files().FileBaseName(ImportListView::Key(row).mid(1)),
                                              (cartStore.Flags() & afNumericReference) != 0);
            // A cart that already holds audio, even with a length of 0, is refused unless
            // overwriting is ticked.
            if (!name.isEmpty()) {
                enHDInfoLevel level = hiilBasic;
                const auto cart = cartStore.GetHDItem(name, level);
                if (cart && cart->TotalLength >= 0 && !chkOverwriteHDItems->isChecked()) name.clear();
            }
            destination = name;
        }
        QTreeWidgetItem* summary = lvwSummary->AddRow(ImportListView::Key(row),
                                                      ImportListView::SubItem(row, files ? QStringLiteral("FILENAME")
                                                                                         : QStringLiteral("TRACK")));
        // Leaves before the position moves on, so a row that could not be added uses up no cart.
        if (!summary) continue;
        lvwSummary->SetSubItem(summary, QStringLiteral("DEST"), destination);
        if (destination.isEmpty()) lvwSummary->SetSubItemStyle(summary, QStringLiteral("DEST"), Qt::red, true);
        for (const char* key : {"TITLE", "ARTIST", "DESC", "LENGTH", "INTROSTART", "INTROEND", "EXTRO"})
            lvwSummary->SetSubItem(summary, QLatin1String(key), ImportListView::SubItem(row, QLatin1String(key)));
        if (optAssignHDRefs->isChecked() && !pastLast) {
            // Steps beyond the cart just given out so that the next row cannot receive it too; an
            // empty result ends the numbering for all later rows.
            position = cartStore.GetNextHDReference(destination);
            pastLast = position.isEmpty();
        }
    }
    platform::Ui().SetWaitCursor(false);
}

} // namespace orvale
