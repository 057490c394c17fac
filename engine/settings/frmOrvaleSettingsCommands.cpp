// The "Other Settings" tab's commands: one ".cm3" file per command in the
// "Commands" folder below the data location.  Every add, edit and delete
// writes or removes its file at once; OK and Cancel never touch them.
#include "Common/General/ProblemReport.h"
#include "cartbank/OleColour.h"
#include "components/helpers/FileHelper.h"
#include "components/helpers/ModuleName.h"
#include "engine/core/controlsfn/CommandFiles.h"
#include "engine/settings/frmCommandDetails.h"
#include "engine/settings/frmOrvaleSettings.h"
#include "platform/FileSystem.h"
#include "platform/UiService.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>
#include <cerrno>

namespace orvale {
namespace {

enum Column { colName = 0, colType, colLeaveActive, colUseExisting };

// The icon key of a command type in the commands image list.
QString iconKeyOf(enCommandType type) {
    switch (type) {
    case ectOrvaleCommand: return QStringLiteral("orvale");
    case ectSerial: return QStringLiteral("serial");
    case ectTCPIP: return QStringLiteral("tcp");
    case ectExternal: return QStringLiteral("external");
    default: return QStringLiteral("question");
    }
}

QIcon iconOf(const QString& key) {
    QStyle* style = QApplication::style();
    if (key == QLatin1String("orvale")) return style->standardIcon(QStyle::SP_MediaPlay);
    if (key == QLatin1String("serial")) return style->standardIcon(QStyle::SP_DriveHDIcon);
    if (key == QLatin1String("tcp")) return style->standardIcon(QStyle::SP_DriveNetIcon);
    if (key == QLatin1String("external")) return style->standardIcon(QStyle::SP_ComputerIcon);
    return style->standardIcon(QStyle::SP_MessageBoxQuestion);
}

QString yesNo(bool value) { return value ? QStringLiteral("Yes") : QStringLiteral("No"); }

QTreeWidgetItem* selectedRow(const QTreeWidget* list) {
    const QList<QTreeWidgetItem*> rows = list->selectedItems();
    return rows.isEmpty() ? nullptr : rows.front();
}

// The error number of a failed delete, as the language numbers them.
int32_t deleteError(int error) {
    switch (error) {
    case ENOENT: return 53;              // File not found
    case EACCES: case EPERM: return 70;  // Permission denied
    default: return 75;                  // Path/File access error
    }
}

} // namespace

void frmOrvaleSettings::RefreshCommandList() {
    lvwCommands->clear();
    const QString location = txtDataLocation->text().trimmed();
    if (helpers::Files().FolderExists(location)) {
        lvwCommands->setEnabled(true);
        SetFieldBackColour(lvwCommands, kColourWindowBackground);
        lblCommandsPath->setText(QStringLiteral(" ") + DataSubFolder(location, QStringLiteral("Commands")));
        const QString folder = lblCommandsPath->text().trimmed();
        const QStringList names = GetCommandFileNames(folder);
        for (qsizetype i = 1; i < names.size(); ++i) {
            const tyCommandInfo info = ReadCommandFile(CommandFilePath(folder, names[i]));
            auto* row = new QTreeWidgetItem(lvwCommands);
            row->setText(colName, names[i]);
            row->setData(colName, Qt::UserRole, QStringLiteral("c") + names[i]);
            const QString icon = iconKeyOf(info.CommandType);
            row->setData(colType, Qt::UserRole, icon);
            row->setIcon(colName, iconOf(icon));
            row->setText(colType, GetCommandTypeName(info.CommandType));
            const bool connection = info.CommandType == ectSerial || info.CommandType == ectTCPIP;
            row->setText(colLeaveActive, connection ? yesNo(info.LeaveActive) : QStringLiteral("n/a"));
            row->setText(colUseExisting, connection ? yesNo(info.UseExisting) : QStringLiteral("n/a"));
        }
        // names and types are shown whole, no column narrower than designed
        for (int column : {colName, colType}) {
            int widest = lvwCommands->columnWidth(column);
            for (int i = 0; i < lvwCommands->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* row = lvwCommands->topLevelItem(i);
                const int icon = row->icon(column).isNull() ? 0 : lvwCommands->iconSize().width() + 24;
                widest = std::max(widest, lvwCommands->fontMetrics().horizontalAdvance(row->text(column)) + icon + 16);
            }
            lvwCommands->setColumnWidth(column, widest);
        }
    } else {
        lblCommandsPath->setText(QString());
        lvwCommands->setEnabled(false);
        SetFieldBackColour(lvwCommands, kColourButtonFace);
    }
    lvwCommands_ItemClick();
}

void frmOrvaleSettings::lvwCommands_ItemClick() {
    const bool exists = helpers::Files().FolderExists(txtDataLocation->text().trimmed());
    const bool selected = exists && selectedRow(lvwCommands) != nullptr;
    cmdAddCommand->setEnabled(exists);
    cmdEditCommand->setEnabled(selected);
    cmdDeleteCommand->setEnabled(selected);
}

namespace {

// The record the dialog returns: ectNone when it was cancelled.
tyCommandInfo editInDialog(QWidget* owner, const tyCommandInfo& info) {
    frmCommandDetails details(owner);
    details.SetCommandInfo(info);
    details.exec();
    return details.CommandInfo();
}

// Writes the command's file; one that could not be written is shown with
// its path and the system's reason.  A commands folder that does not exist
// is not made: nothing is written and nothing is said.
bool writeCommand(const QString& folder, const tyCommandInfo& info) {
    QString error;
    if (WriteCommandFile(folder, info, &error)) return true;
    if (!error.isEmpty() && helpers::Files().FolderExists(folder))
        ShowProblem(QStringLiteral("writing the command file"), error, false);
    return false;
}

} // namespace

void frmOrvaleSettings::cmdAddCommand_Click() {
    tyCommandInfo info;
    info.CommandType = ectExternal;
    const tyCommandInfo edited = editInDialog(this, info);
    if (edited.CommandType == ectNone) return;
    if (writeCommand(lblCommandsPath->text().trimmed(), edited)) RefreshCommandList();
    changed();
}

void frmOrvaleSettings::cmdEditCommand_Click() {
    const QTreeWidgetItem* row = selectedRow(lvwCommands);
    if (!row) return;
    const QString folder = lblCommandsPath->text().trimmed();
    const tyCommandInfo edited = editInDialog(this, ReadCommandFile(CommandFilePath(folder, row->text(colName))));
    if (edited.CommandType == ectNone) return;
    // a new name makes a new file; the file of the old name stays
    if (writeCommand(folder, edited)) RefreshCommandList();
    changed();
}

void frmOrvaleSettings::cmdDeleteCommand_Click() {
    const QTreeWidgetItem* row = selectedRow(lvwCommands);
    if (!row) return;
    if (platform::Ui().MsgBox(QStringLiteral("Are you sure you want to delete this command?"),
                              platform::mb::Question | platform::mb::YesNo | platform::mb::DefaultButton2,
                              helpers::ModuleName()) != platform::mb::Yes)
        return;
    const QString path = CommandFilePath(lblCommandsPath->text().trimmed(), row->text(colName).trimmed());
    int error = ENOENT;
    bool removed = false;
    if (!path.isEmpty() && platform::fs::FileExists(path)) {
        errno = 0;
        removed = platform::fs::RemoveFile(path);
        error = errno;
    }
    if (!removed) {
        ReportError(QStringLiteral("deleting the command"), deleteError(error), false);
        return;
    }
    RefreshCommandList();
    changed();
}

} // namespace orvale
