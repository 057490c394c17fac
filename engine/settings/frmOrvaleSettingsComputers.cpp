// The "Other Settings" tab's computer list: the shared "Computer3.lst" of the
// data location, one row per record, the row's position its computer ID.
// Names and the tick live in the list until the next write-back (OK, and the
// start of every add and delete); add and delete change the file at once.
#include "Common/General/ProblemReport.h"
#include "cartbank/OleColour.h"
#include "components/helpers/FileHelper.h"
#include "components/helpers/ModuleName.h"
#include "components/helpers/SystemInfoHelper.h"
#include "engine/core/ComputerList.h"
#include "engine/core/cOrvale3Settings.h"
#include "engine/settings/frmComputerDetails.h"
#include "engine/settings/frmOrvaleSettings.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace orvale {
namespace {

namespace mb = platform::mb;

// The order is the order of the list's columns. Emptying a deleted row walks from colName to
// colLastUsed, so a new column belongs between these two.
enum Column { colName = 0, colID, colNetworkName, colLastUsed };
// Row data: the name the record holds (the row's text may be a stand-in for
// a blank name, which is never written back as a name), the tick the
// handler last saw, and the last-used date.
constexpr int kNameRole = Qt::UserRole;
// Kept on the name column beside the tick box. A change signal doesn't say what changed, so
// comparing this value with the box is how the handler tells a tick from a new text.
constexpr int kTickRole = Qt::UserRole + 1;
// Kept on the last-used column as the raw number, because the shown text is formatted and stays
// blank for dates out of range.
constexpr int kLastUsedRole = Qt::UserRole + 2;

// "No" is the default button, and callers go on only when the answer is Yes, so pressing Enter by
// reflex changes nothing.
int ask(const QString& text) {
    return platform::Ui().MsgBox(text, mb::Question | mb::YesNo | mb::DefaultButton2, helpers::ModuleName());
}

void warn(const QString& text) {
    platform::Ui().MsgBox(text, mb::Exclamation | mb::OKOnly, helpers::ModuleName());
}

bool isTicked(const QTreeWidgetItem* row) { return row->checkState(colName) == Qt::Checked; }

QTreeWidgetItem* selectedRow(const QTreeWidget* list) {
    const QList<QTreeWidgetItem*> rows = list->selectedItems();
    return rows.isEmpty() ? nullptr : rows.front();
}

QString thisComputer() { return helpers::SystemInfo().ComputerName(); }

} // namespace

// Rebuilds the rows from the file, so names and ticks not yet written back are lost. Callers that
// want to keep them run SaveComputerList first. The record callback only reads here; the same call
// with a changing callback does the write-back.
bool frmOrvaleSettings::LoadComputerList() {
    // Rows are already in the list while their cells are set, so each change signals at once.
    // Without this flag the first tick would pass for the user's own and reach changed().
    computerTicksBusy_ = true;
    lvwComputers->clear();
    const QString location = txtDataLocation->text().trimmed();
    const bool exists = helpers::Files().FolderExists(location);
    lvwComputers->setEnabled(exists);
    SetFieldBackColour(lvwComputers, exists ? kColourWindowBackground : kColourButtonFace);
    if (exists) {
        // IDs count from 1, so the 0 used without a settings object ticks no row.
        const int32_t used = settings_ ? settings_->ComputerID : 0;
        UpdateComputerRecords(location, NumberOfComputers(location), [&](int32_t id, ComputerRecord& record) {
            auto* row = new QTreeWidgetItem(lvwComputers);
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            row->setText(colName, record.DisplayName());
            row->setData(colName, kNameRole, record.Name());
            row->setCheckState(colName, id == used ? Qt::Checked : Qt::Unchecked);
            row->setData(colName, kTickRole, id == used);
            row->setText(colID, QString::number(id));
            row->setText(colNetworkName, record.NetworkIDName());
            const double lastUsed = record.LastUsed();
            // The number is stored even when the date is not shown, so a rename can still pass it
            // on to the details window.
            row->setData(colLastUsed, kLastUsedRole, lastUsed);
            // dates from 21 November 2036 on are not shown
            if (lastUsed > 0 && lastUsed < 50000)
                row->setText(colLastUsed, platform::vb::FormatDate(lastUsed, QStringLiteral("ddddd hh:nn:ss")));
        });
    }
    computerTicksBusy_ = false;
    // Clearing the list dropped the selection, and the folder may have come or gone, so the three
    // buttons are set anew.
    lvwComputers_ItemClick();
    return exists;
}

// A row's ID is its position plus one: a tick on the third row (index 2) gives ID 3. False means
// only that rows exist and none is ticked; a failed write is shown to the user and still returns
// true.
bool frmOrvaleSettings::SaveComputerList() {
    const int rows = lvwComputers->topLevelItemCount();
    int32_t ticked = 0;
    for (int i = 0; i < rows && ticked == 0; ++i)
        if (isTicked(lvwComputers->topLevelItem(i))) ticked = i + 1;
    if (ticked == 0) {
        // With no rows there is nothing to choose: the file and ComputerID are left as they are.
        if (rows == 0) return true;
        // Brings the list into view first, since OK may have been pressed on another tab.
        tbsSettings->setCurrentIndex(tabOtherSettings);
        warn(QStringLiteral("You must choose which Computer ID you will use for this workstation"));
        return false;
    }
    const QString me = thisComputer();
    QString failure;
    // The row count is passed as the record count, and record n takes its values from row n - 1.
    // The last-used date is not set here, so each record keeps the one it came with.
    const bool written = UpdateComputerRecords(
        txtDataLocation->text().trimmed(), rows, [&](int32_t id, ComputerRecord& record) {
            const QTreeWidgetItem* row = lvwComputers->topLevelItem(id - 1);
            record.SetName(row->data(colName, kNameRole).toString().trimmed().left(32));
            // On a computer called STUDIO1, if row 2 carries "studio1" and row 3 is ticked, record
            // 3 gets STUDIO1 and record 2 a blank network name. The row texts stay as they were;
            // each write-back works this out again.
            QString network = row->text(colNetworkName).trimmed().left(16);
            // the ticked row is this computer; no other row may carry its name
            if (id == ticked)
                network = me;
            else if (network.compare(me, Qt::CaseInsensitive) == 0)
                network.clear();
            record.SetNetworkIDName(network);
        }, &failure);
    if (!written)
        ShowProblem(QStringLiteral("writing the Computer List"), failure, false);
    if (settings_) settings_->ComputerID = ticked;
    return true;
}

// The write-back must come before the reload at the end, which reads names from the file and the
// tick from ComputerID. No changed() is needed for the new record, as it is in the file at once.
void frmOrvaleSettings::cmdAddComputer_Click() {
    if (ask(QStringLiteral("Before this Computer is added, your changes will be written to the current Computer list\n\n"
                           "Are you sure you want these changes to be saved and the new item added?")) != mb::Yes)
        return;
    SaveComputerList();   // a refusal has shown its warning; the add goes on
    ComputerRecord record;
    record.SetName(QStringLiteral("New Computer"));
    QString failure;
    // A result of 0 means the record was not added. The list is reloaded either way, so it shows
    // what the file holds.
    if (AppendComputerRecord(txtDataLocation->text().trimmed(), record, &failure) == 0)
        ShowProblem(QStringLiteral("adding the Computer to the Computer List"), failure, false);
    LoadComputerList();
}

// Only the last record can leave the file without moving other IDs. With four rows, deleting the
// second empties record 2 and leaves IDs 3 and 4 alone; deleting the fourth shortens the file and
// removes the row.
void frmOrvaleSettings::cmdDeleteComputer_Click() {
    QTreeWidgetItem* row = selectedRow(lvwComputers);
    if (!row) return;
    if (isTicked(row)) {
        warn(QStringLiteral("You must assign this Computer to a different ID Number before you can delete it"));
        return;
    }
    if (ask(QStringLiteral("Before this Computer is deleted, your changes will be written to the current Computer list\n\n"
                           "Are you sure you want these changes to be saved and the last item deleted?")) != mb::Yes)
        return;
    // Unlike the add, a refusal ends the delete. The write-back only reads the rows, so the row
    // pointer is still good afterwards.
    if (!SaveComputerList()) return;
    const QString location = txtDataLocation->text().trimmed();
    const int index = lvwComputers->indexOfTopLevelItem(row);
    QString failure;
    if (index + 1 < lvwComputers->topLevelItemCount()) {
        // in the middle: the record is emptied in place, so no other computer's ID moves
        if (WriteComputerRecord(location, index + 1, ComputerRecord{}, &failure)) {
            // The stored name must go as well as the text, or the next write-back would put the
            // old name into the emptied record. Blanking the ID cell is harmless, as the ID comes
            // from the row's position.
            for (int column = colName; column <= colLastUsed; ++column) row->setText(column, QString());
            row->setData(colName, kNameRole, QString());
            row->setData(colLastUsed, kLastUsedRole, 0.0);
        } else {
            ShowProblem(QStringLiteral("deleting the Computer from the Computer List"), failure, false);
        }
    } else if (RemoveLastComputerRecord(location, &failure)) {
        // Deleting the item also takes it out of the list; the pointer is cleared so that the
        // reselection below skips it.
        delete row;
        row = nullptr;
    } else {
        warn(QStringLiteral("The Computer List file could not be deleted so the original was restored") +
             (failure.isEmpty() ? QString() : QStringLiteral("\n\n") + failure));
    }
    if (row) row->setSelected(true);
    lvwComputers_ItemClick();
}

// Works on the row, not the file, because earlier renames may exist only in the list. The new
// values reach the file with the next write-back.
void frmOrvaleSettings::cmdRenameComputer_Click() {
    QTreeWidgetItem* row = selectedRow(lvwComputers);
    if (!row) return;
    ComputerRecord record;
    record.SetName(row->text(colName));
    record.SetNetworkIDName(row->text(colNetworkName));
    record.SetLastUsed(row->data(colLastUsed, kLastUsedRole).toDouble());
    frmComputerDetails details(this);
    details.SetComputerRecord(record);
    details.exec();
    const ComputerRecord edited = details.GetComputerRecord();
    if (details.Cancelled) return;
    row->setText(colName, edited.Name());
    // The write-back reads this stored name, not the cell's text, so both have to be set. The tick
    // handler ignores these changes, hence the explicit changed() below.
    row->setData(colName, kNameRole, edited.Name());
    row->setText(colNetworkName, edited.NetworkIDName());
    changed();
}

// Keeps at most one row ticked. The other rows are unticked only after both questions are passed,
// so a "No" leaves the earlier choice standing.
void frmOrvaleSettings::lvwComputers_ItemCheck(QTreeWidgetItem* row) {
    if (computerTicksBusy_) return;
    const bool ticked = isTicked(row);
    if (ticked == row->data(colName, kTickRole).toBool()) return;   // another change of the row
    // Stored before anything else, because this call signals a change too; the nested call then
    // finds tick and stored value equal and returns.
    row->setData(colName, kTickRole, ticked);
    // unticking needs no question: with no row ticked the next write-back refuses
    if (!ticked) return;
    // Runs this handler again through the change signal, and that nested call sets the stored tick
    // back to false.
    const auto untick = [&] { row->setCheckState(colName, Qt::Unchecked); };
    // Going back to the ID the settings already hold is not questioned here; neither is any choice
    // when there is no settings object.
    const int32_t id = lvwComputers->indexOfTopLevelItem(row) + 1;
    if (settings_ && id != settings_->ComputerID &&
        ask(QStringLiteral("Are you sure you want to change the Computer ID that this computer is using?\n\n"
                           "This ID number is used to manage which computer is 'On-Air' as well as for play logs")) !=
            mb::Yes) {
        untick();
        return;
    }
    // On STUDIO1, a row with network name STUDIO2 brings the warning; a blank one or "studio1"
    // does not.
    const QString network = row->text(colNetworkName).trimmed();
    if (!network.isEmpty() && network.compare(thisComputer(), Qt::CaseInsensitive) != 0 &&
        ask(QStringLiteral("WARNING! This Computer ID is already in use by '") + row->text(colName) +
            QStringLiteral("'.\n\nIf 2 Computers share a single ID then cart play history and 'On-Air' station control "
                           "will not work reliably.\n\nBecause of this, Orvale will automatically assign itself to a new "
                           "Computer ID next time it starts.\n\nAre you sure you want to continue anyway?")) != mb::Yes) {
        untick();
        return;
    }
    // With the flag set the handler ignores the other rows, so their stored tick is cleared by
    // hand. If it stayed true, ticking such a row again would look like no change and leave two
    // rows ticked.
    computerTicksBusy_ = true;
    for (int i = 0; i < lvwComputers->topLevelItemCount(); ++i) {
        QTreeWidgetItem* other = lvwComputers->topLevelItem(i);
        if (other == row || !isTicked(other)) continue;
        other->setCheckState(colName, Qt::Unchecked);
        other->setData(colName, kTickRole, false);
    }
    computerTicksBusy_ = false;
    changed();
}

// The folder is looked up on each call, so the add button follows a data location that appears or
// vanishes while the dialog is open.
void frmOrvaleSettings::lvwComputers_ItemClick() {
    cmdAddComputer->setEnabled(helpers::Files().FolderExists(txtDataLocation->text().trimmed()));
    const bool selected = selectedRow(lvwComputers) != nullptr;
    cmdRenameComputer->setEnabled(selected);
    cmdDeleteComputer->setEnabled(selected);
}

// A press on a list selects the row under the pointer, or none on empty
// space, before the list's own handling (a press on a tick box ticks it).
bool frmOrvaleSettings::listMousePress(QTreeWidget* list, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress) return false;
    // itemAt expects viewport coordinates, so the event has to come from the list's viewport and
    // not from its frame.
    QTreeWidgetItem* row = list->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (row) {
        list->setCurrentItem(row);
        row->setSelected(true);
    } else {
        // Clearing the selection alone would leave a current row behind, so both are reset.
        list->clearSelection();
        list->setCurrentItem(nullptr);
    }
    // Called directly because a press on the row already selected raises no selection signal.
    if (list == lvwComputers) lvwComputers_ItemClick();
    else if (list == lvwCommands) lvwCommands_ItemClick();
    else if (list == lvwViewItems) lvwViewItems_ItemClick();
    // False passes the press on to the list, which still does its own ticking and double-click
    // handling.
    return false;
}

// Needs the widgets of all three tabs to exist. It must run once only: a second run would connect
// each handler twice, and one click on delete would then ask twice.
void frmOrvaleSettings::connectListHandlers() {
    connect(cmdAddComputer, &QPushButton::clicked, this, &frmOrvaleSettings::cmdAddComputer_Click);
    connect(cmdRenameComputer, &QPushButton::clicked, this, &frmOrvaleSettings::cmdRenameComputer_Click);
    connect(cmdDeleteComputer, &QPushButton::clicked, this, &frmOrvaleSettings::cmdDeleteComputer_Click);
    // The tick box sits in the name column, so changes in other columns never reach the tick
    // handler.
    connect(lvwComputers, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* row, int column) {
        if (column == colName) lvwComputers_ItemCheck(row);
    });
    connect(lvwComputers, &QTreeWidget::itemDoubleClicked, this, &frmOrvaleSettings::cmdRenameComputer_Click);
    // Covers selection by keyboard, which the mouse filter does not see.
    connect(lvwComputers, &QTreeWidget::itemSelectionChanged, this, &frmOrvaleSettings::lvwComputers_ItemClick);

    connect(cmdAddCommand, &QPushButton::clicked, this, &frmOrvaleSettings::cmdAddCommand_Click);
    connect(cmdEditCommand, &QPushButton::clicked, this, &frmOrvaleSettings::cmdEditCommand_Click);
    connect(cmdDeleteCommand, &QPushButton::clicked, this, &frmOrvaleSettings::cmdDeleteCommand_Click);
    connect(lvwCommands, &QTreeWidget::itemDoubleClicked, this, &frmOrvaleSettings::cmdEditCommand_Click);
    connect(lvwCommands, &QTreeWidget::itemSelectionChanged, this, &frmOrvaleSettings::lvwCommands_ItemClick);

    // This signal comes only from a choice by the user. Code that sets the source itself has to
    // refill the view list too.
    connect(comboViewMenuSource, &QComboBox::activated, this, &frmOrvaleSettings::comboViewMenuSource_Click);
    connect(cmdAddViewItem, &QPushButton::clicked, this, &frmOrvaleSettings::cmdAddViewItem_Click);
    connect(cmdEditViewItem, &QPushButton::clicked, this, &frmOrvaleSettings::cmdEditViewItem_Click);
    connect(cmdDeleteViewItem, &QPushButton::clicked, this, &frmOrvaleSettings::cmdDeleteViewItem_Click);
    connect(cmdMoveViewItemUp, &QPushButton::clicked, this, &frmOrvaleSettings::cmdMoveViewItemUp_Click);
    connect(cmdMoveViewItemDown, &QPushButton::clicked, this, &frmOrvaleSettings::cmdMoveViewItemDown_Click);
    connect(lvwViewItems, &QTreeWidget::itemDoubleClicked, this, &frmOrvaleSettings::cmdEditViewItem_Click);
    connect(lvwViewItems, &QTreeWidget::itemSelectionChanged, this, &frmOrvaleSettings::lvwViewItems_ItemClick);
}

} // namespace orvale
