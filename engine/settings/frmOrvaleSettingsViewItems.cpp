// The "'View' Menu" tab: the entries of "ViewItems.ini" in the install
// folder (local) or the data location (shared).  Every add, edit, delete and
// move reads the file again, applies itself by the selected row's position
// and writes the file at once.
#include "cartbank/OleColour.h"
#include "components/helpers/FileHelper.h"
#include "components/helpers/ModuleName.h"
#include "engine/core/ViewItems.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/cOrvale3Settings.h"
#include "engine/core/frmViewItemDetails.h"
#include "engine/settings/frmOrvaleSettings.h"
#include "platform/UiService.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace orvale {
namespace {

// The selected row's position from 1; 0 without a selection.
int selectedPosition(const QTreeWidget* list) {
    // Positions count from 1 because slot 0 of a ViewItemList is not shown as a row. The position
    // of a row is thus also its index in the list read from the file, with no conversion.
    const QList<QTreeWidgetItem*> rows = list->selectedItems();
    return rows.isEmpty() ? 0 : list->indexOfTopLevelItem(rows.front()) + 1;
}

void selectPosition(QTreeWidget* list, int position) {
    // topLevelItem gives null for a position outside the list, 0 included, and the selection is
    // then left alone.
    if (QTreeWidgetItem* row = list->topLevelItem(position - 1)) {
        list->setCurrentItem(row);
        row->setSelected(true);
    }
}

// The entry the dialog returns: vitNone when it was cancelled.
tyViewItemInfo editInDialog(QWidget* owner, const tyViewItemInfo& item) {
    // The result of exec() is not needed: the callers test the ViewType of the returned entry to
    // learn whether to go on.
    frmViewItemDetails details(owner);
    details.SetViewItemInfo(item);
    details.exec();
    return details.ViewItemInfo();
}

} // namespace

// The list is rebuilt from the file, and the selection and scroll position are carried over by
// number, since clear() deletes the row objects. Handlers that change the file call this
// afterwards to show the result.
void frmOrvaleSettings::LoadViewItemList() {
    const int selected = selectedPosition(lvwViewItems);
    // The item at the viewport's top left corner is the first visible row; an empty list has none,
    // and 0 then means there is nothing to scroll back to.
    QTreeWidgetItem* top = lvwViewItems->itemAt(0, 0);
    const int firstVisible = top ? lvwViewItems->indexOfTopLevelItem(top) + 1 : 0;
    lvwViewItems->clear();
    const QString location = txtDataLocation->text().trimmed();
    const bool exists = helpers::Files().FolderExists(location);
    lvwViewItems->setEnabled(exists);
    SetFieldBackColour(lvwViewItems, exists ? kColourWindowBackground : kColourButtonFace);
    // Without the data location the list stays empty and disabled, even for the local source. The
    // call below is still needed to switch the buttons off.
    if (!exists) {
        lvwViewItems_ItemClick();
        return;
    }
    // The folder is remembered here, and adding, editing, deleting and moving all use it, so they
    // work on the file the list was filled from.
    viewItemsFolder_ = comboViewMenuSource->currentData().toInt() == vmsLocal ? InstallFolder() : location;
    const ViewItemList items = ReadViewItems(viewItemsFolder_);
    // An unreadable file gives no list, which leaves the tree empty. The loop begins at 1, so
    // entry n becomes row n - 1.
    for (size_t n = 1; items && n < items->size(); ++n) {
        const tyViewItemInfo& item = (*items)[n];
        auto* row = new QTreeWidgetItem(lvwViewItems);
        if (item.ViewType == vitSeparator) {
            row->setText(0, QStringLiteral("(Separating Line)"));
            row->setText(1, QStringLiteral("n/a"));
        } else {
            // a location shows its name; an entry of no known type only its location
            row->setText(0, item.ViewType == vitLocation ? item.ViewName : QString());
            row->setText(1, item.Location);
        }
    }
    const int rows = lvwViewItems->topLevelItemCount();
    // After a deletion the same number selects the entry that moved up. If the last of 3 rows was
    // deleted, position 3 exceeds the 2 that remain and nothing is selected.
    if (selected >= 1 && selected <= rows) selectPosition(lvwViewItems, selected);
    if (firstVisible >= 1 && firstVisible <= rows)
        lvwViewItems->scrollToItem(lvwViewItems->topLevelItem(firstVisible - 1), QAbstractItemView::PositionAtTop);
    lvwViewItems_ItemClick();
}

void frmOrvaleSettings::comboViewMenuSource_Click() {
    LoadViewItemList();
    changed();
}

// Moving needs a neighbour on that side: with 3 rows, position 1 can only go down, position 3 only
// up, and position 2 both ways. Without the data location the selection counts as 0, which
// disables every button.
void frmOrvaleSettings::lvwViewItems_ItemClick() {
    const bool exists = helpers::Files().FolderExists(txtDataLocation->text().trimmed());
    const int selected = exists ? selectedPosition(lvwViewItems) : 0;
    cmdAddViewItem->setEnabled(exists);
    cmdEditViewItem->setEnabled(selected > 0);
    cmdDeleteViewItem->setEnabled(selected > 0);
    cmdMoveViewItemDown->setEnabled(selected > 0 && selected < lvwViewItems->topLevelItemCount());
    cmdMoveViewItemUp->setEnabled(selected > 1);
}

void frmOrvaleSettings::cmdAddViewItem_Click() {
    const tyViewItemInfo item = editInDialog(this, {vitLocation, QString(), QStringLiteral("http://")});
    if (item.ViewType == vitNone) return;
    AddViewItem(viewItemsFolder_, item);
    LoadViewItemList();
    changed();
}

void frmOrvaleSettings::cmdEditViewItem_Click() {
    const int position = selectedPosition(lvwViewItems);
    if (position == 0) return;
    // The entry offered for editing comes from the file as it is now, not from the row's text,
    // which shows only part of an entry.
    ViewItemList items = ReadViewItems(viewItemsFolder_);
    // the file may have been shortened by another workstation since the fill
    if (!items || position >= int(items->size())) return;
    const tyViewItemInfo item = editInDialog(this, (*items)[size_t(position)]);
    if (item.ViewType == vitNone) return;
    (*items)[size_t(position)] = item;
    // The list is refilled only after a successful write; otherwise the rows stay as they were.
    if (WriteViewItems(viewItemsFolder_, items)) LoadViewItemList();
    changed();
}

void frmOrvaleSettings::cmdDeleteViewItem_Click() {
    // The position is taken before the question, while the file is read only after the answer, so
    // the deletion works on its latest content.
    const int position = selectedPosition(lvwViewItems);
    if (position == 0) return;
    if (platform::Ui().MsgBox(QStringLiteral("Are you sure you want to delete this View Item?"),
                              platform::mb::Question | platform::mb::YesNo | platform::mb::DefaultButton2,
                              helpers::ModuleName()) != platform::mb::Yes)
        return;
    ViewItemList items = ReadViewItems(viewItemsFolder_);
    // A size of 1 is just the unused slot 0, so there is nothing to delete and the refill brings
    // the display up to date.
    if (!items || items->size() <= 1) {
        LoadViewItemList();
        return;
    }
    // If the file has become too short for this position nothing is erased, but the list is still
    // refilled below.
    if (position < int(items->size())) {
        items->erase(items->begin() + position);
        WriteViewItems(viewItemsFolder_, items);
    }
    LoadViewItemList();
    changed();
}

void frmOrvaleSettings::cmdMoveViewItemUp_Click() { moveViewItem(-1); }
void frmOrvaleSettings::cmdMoveViewItemDown_Click() { moveViewItem(1); }

// The entry changes places with its neighbour: moving position 3 up swaps entries 3 and 2. Moving
// position 1 up gives 0 for the other entry, which the test for at least 1 rejects, so slot 0
// stays in place.
void frmOrvaleSettings::moveViewItem(int step) {
    const int position = selectedPosition(lvwViewItems);
    ViewItemList items = ReadViewItems(viewItemsFolder_);
    const int other = position + step;
    if (position > 0 && items && other >= 1 && position < int(items->size()) && other < int(items->size())) {
        std::swap((*items)[size_t(position)], (*items)[size_t(other)]);
        WriteViewItems(viewItemsFolder_, items);
        // the refill keeps this selection, so the moved entry stays selected
        selectPosition(lvwViewItems, other);
    }
    // This runs even when nothing was moved, so a file changed elsewhere is shown as it now
    // stands.
    LoadViewItemList();
    changed();
}

} // namespace orvale
