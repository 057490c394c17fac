// The "Data Locations" and "Station Database" tabs: the profile's data
// location with the folders below it, and the station database opened at
// start-up with its title.
#include "components/helpers/ModuleName.h"
#include "engine/core/cOrvale3Settings.h"
#include "engine/core/iEngineDialogs.h"
#include "engine/settings/frmOrvaleSettings.h"
#include "platform/FileSystem.h"
#include "platform/UiService.h"
#include "platform/dao/Dao.h"
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <algorithm>

namespace orvale {
namespace {

namespace mb = platform::mb;

constexpr int32_t kStationDatabaseType = 14;

struct DataFolder {
    const char* key;
    const char* name;
    const char* subFolder;
};
constexpr DataFolder kDataFolders[] = {{"COMMANDS", "(Commands)", "Commands"},
                                       {"SCHEDULEDLOGS", "(Scheduled Logs)", "Schedule"},
                                       {"PLAYLOGS", "(Played Logs)", "Logs"},
                                       {"REPORTS", "(Reports)", "Reports"},
                                       {"LIVEREADS", "(Live Read Scripts)", "Scripts"}};

// The title stored in a station database.  The file is opened read-only and
// is never repaired or compacted here: a shared station database that other
// studios have open must not be swapped behind their backs just to show its
// name.  Any failure gives an empty title.
QString readDatabaseTitle(const QString& file) {
    if (platform::fs::FileLength(file) <= 0) return {};
    const platform::dao::Error before = platform::dao::Err();
    QString title;
    if (auto db = platform::dao::Workspace::Default().OpenDatabase(file, false, true)) {
        if (auto rs = db->OpenRecordset(QStringLiteral("Description"), platform::dao::dbOpenTable)) {
            bool ok = false;
            const QVariant value = rs->EOF_() ? QVariant() : rs->Value(QStringLiteral("Description"), &ok);
            if (ok && !platform::dao::IsNull(value)) title = value.toString();
            rs->Close();
        }
        db->Close();
    }
    platform::dao::Err() = before;   // no error is left pending for the dialog
    return title;
}

} // namespace

// A root of its own: a drive ("C:\"), the current drive's root ("\") or the
// native root ("/").
static bool isRoot(const QString& location) {
    return location == QLatin1String("\\") || location == QLatin1String("/") ||
           (location.size() == 3 && location[0].isLetter() && location[1] == QLatin1Char(':') &&
            location[2] == QLatin1Char('\\'));
}

// The location as stored: without outer blanks; a Windows-form path with "\"
// for "/" and without one trailing "\".  A drive root keeps its "\" ("C:"
// alone would mean the drive's current folder, another place), and a native
// path (one that begins with "/") is kept as it is.
QString TidyDataLocation(const QString& text) {
    QString location = text.trimmed();
    if (location.startsWith(QLatin1Char('/'))) return location;
    location.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (location.endsWith(QLatin1Char('\\')) && !isRoot(location)) location.chop(1);
    return location;
}

// A folder below the location: "C:\Data" gives "C:\Data\Commands", a root
// "C:\Commands", a native path "/srv/data/Commands".
QString DataSubFolder(const QString& location, const QString& subFolder) {
    const QChar separator = location.startsWith(QLatin1Char('/')) ? QLatin1Char('/') : QLatin1Char('\\');
    if (isRoot(location) || (separator == QLatin1Char('/') && location.endsWith(separator)))
        return location + subFolder;
    return location + separator + subFolder;
}

void frmOrvaleSettings::txtDataLocation_Change() {
    changed();
    lvwPaths->clear();
}

void frmOrvaleSettings::RefreshDataLocation() {
    const QString location = TidyDataLocation(txtDataLocation->text());
    if (location != txtDataLocation->text()) txtDataLocation->setText(location);
    lvwPaths->clear();
    // everything that lives in the location
    RefreshCommandList();
    LoadViewItemList();
    LoadComputerList();
    const bool given = !location.isEmpty();
    for (QRadioButton* choice : {optStartupOpenStationDBNo, optStartupOpenStationDBAsk, optStartupOpenStationDBSpecified})
        choice->setEnabled(given);
    if (!given) {
        RefreshStartupDatabase();
        return;
    }
    for (const DataFolder& folder : kDataFolders) {
        auto* row = new QTreeWidgetItem(lvwPaths);
        row->setText(0, QString::fromLatin1(folder.name));
        row->setText(1, DataSubFolder(location, QString::fromLatin1(folder.subFolder)));
        row->setData(0, Qt::UserRole, QString::fromLatin1(folder.key));
    }
    // the names are shown whole, the column never narrower than designed
    int widest = 0;
    for (const DataFolder& folder : kDataFolders)
        widest = std::max(widest, lvwPaths->fontMetrics().horizontalAdvance(QString::fromLatin1(folder.name)));
    lvwPaths->setColumnWidth(0, std::max(lvwPaths->columnWidth(0), widest + 16));
    const bool wasChanged = cmdOK->isEnabled();
    RefreshStartupDatabase();
    cmdOK->setEnabled(wasChanged);
}

void frmOrvaleSettings::cmdChangePath_Click() {
    const QString stored = settings_ ? settings_->DataLocation().trimmed() : QString();
    if (!stored.isEmpty()) {
        const int answer = platform::Ui().MsgBox(
            QStringLiteral("Are you sure you want to change the location that this computer looks for a Orvale "
                           "Databases in?\n\nNote: This change will take effect from the next time you start Orvale"),
            mb::Question | mb::YesNo | mb::DefaultButton2, helpers::ModuleName());
        if (answer != mb::Yes) return;
    }
    const std::optional<QString> chosen =
        platform::Ui().ChooseFolder(QStringLiteral("Select the new location that the Orvale Databases are stored in.."), stored);
    if (!chosen || chosen->isEmpty()) return;
    txtDataLocation->setText(*chosen);
    RefreshDataLocation();
    changed();
}

void frmOrvaleSettings::RefreshStartupDatabase() {
    const bool specified = optStartupOpenStationDBSpecified->isChecked() && optStartupOpenStationDBSpecified->isEnabled();
    fraStationDatabase->setEnabled(specified);
    lblStationDefaultDatabase->setEnabled(specified);
    cmdStationChangeDatabase->setEnabled(specified);
    showDatabaseTitle();
    changed();
}

void frmOrvaleSettings::SetStationDBFileName(const QString& name) {
    if (name == stationDBFileName_) return;
    stationDBFileName_ = name;
    showDatabaseTitle();
}

// The scheduled-logs folder is the path of the list's second row.
static QString scheduledLogsFolder(const QTreeWidget* paths) {
    for (int i = 0; i < paths->topLevelItemCount(); ++i)
        if (paths->topLevelItem(i)->data(0, Qt::UserRole).toString() == QLatin1String("SCHEDULEDLOGS"))
            return paths->topLevelItem(i)->text(1);
    return {};
}

void frmOrvaleSettings::showDatabaseTitle() {
    if (lvwPaths->topLevelItemCount() > 0 && !stationDBFileName_.trimmed().isEmpty()) {
        const QString file = DataSubFolder(scheduledLogsFolder(lvwPaths), stationDBFileName_);
        lblStationDefaultDatabase->setText(readDatabaseTitle(file) + QStringLiteral(" "));
    } else {
        lblStationDefaultDatabase->setText(QString());
    }
    if (settings_ && stationDBFileName_ != settings_->DefaultStationDatabase) changed();
}

void frmOrvaleSettings::cmdStationChangeDatabase_Click() {
    if (lvwPaths->topLevelItemCount() == 0) return;
    const std::shared_ptr<iDatabaseChooser> chooser = DefaultDatabaseChooser();
    if (!chooser) return;
    const QString name =
        chooser->ChooseDatabase(scheduledLogsFolder(lvwPaths), kStationDatabaseType, true, this, nullptr);
    if (name.isEmpty()) return;
    // through the empty name, so that choosing the same database again shows its title anew
    SetStationDBFileName(QString());
    SetStationDBFileName(name);
}

} // namespace orvale
