#include "engine/stationdb/cStationDatabaseSettings.h"
#include "components/helpers/GeneralHelper.h"
#include "engine/core/general/DebugLog.h"
#include "engine/stationdb/DaoReport.h"
#include "engine/stationdb/StationSettingsDialog.h"
#include "platform/dao/Dao.h"

namespace orvale {

using namespace platform::dao;

namespace {

// The Settings table as a table recordset on its index "Main"; null after
// reporting why not.  The reports are always shown: without the table the
// station cannot be run as set up.
std::unique_ptr<Recordset> openSettingsTable(Database& database) {
    std::unique_ptr<Recordset> settings = database.OpenRecordset(QStringLiteral("Settings"), dbOpenTable);
    if (!settings) {
        ReportDaoError(QStringLiteral("opening the Station Database settings table"), false);
        return nullptr;
    }
    if (!settings->SetIndex(QStringLiteral("Main"))) {
        ReportDaoError(QStringLiteral("setting the Station Database Settings index"), false);
        return nullptr;
    }
    return settings;
}

// The locking mode of the open file, learnt through a second connection of
// its own: -1 when there is no file or it cannot be opened.  Every write of
// this data-access layer locks no more than the rows it changes, and it has
// no page-level mode to report, so an open file is in record-level locking.
// Nothing reaches the user; the steps go to the progress trace.
int32_t readLockingMode(Database* database) {
    if (!database || database->Name().isEmpty())
        return -1;
    const Error before = Err();
    helpers::General().WriteTrace(QStringLiteral("Creating ADO Connection"));
    helpers::General().WriteTrace(QStringLiteral("Opening database (ADO)"));
    std::shared_ptr<Database> probe = Workspace::Default().OpenDatabase(database->Name(), false, true);
    if (!probe || !probe->IsOpen()) {
        helpers::General().WriteTrace(QStringLiteral("Failed - ") + Err().Description);
        Err() = before;
        return -1;
    }
    probe->Close();
    Err() = before;
    return 1;
}

} // namespace

cStationDatabaseSettings::cStationDatabaseSettings()
    : logDisplayFont_(std::make_shared<QFont>()),
      voiceLinkFormat_(std::make_shared<components::AudioFormatObject>()) {}

cStationDatabaseSettings::~cStationDatabaseSettings() = default;

void cStationDatabaseSettings::SetLogDisplayFont(std::shared_ptr<QFont> font) {
    // Without a font object the font rows would have nothing to read into or
    // write from; the object keeps the font it has.
    if (font)
        logDisplayFont_ = std::move(font);
}

bool cStationDatabaseSettings::IsLogItemTypeAutoFadeable(enLogItemTypes ItemType) const {
    switch (ItemType) {
    case litCart:
        return CartsFadeable;
    case litLink:
        return LinksFadeable;
    case litAdvert:
        return AdvertsFadeable;
    case litSong:
        return SongsFadeable;
    default:
        return false;
    }
}

bool cStationDatabaseSettings::ReadSettings(Database* dbStation, bool ShowWindow) {
    if (!dbStation)
        return false;
    try {
        std::unique_ptr<Recordset> settings = openSettingsTable(*dbStation);
        if (!settings)
            return false;
        lockingMode_ = readLockingMode(dbStation);
        readRows(*settings);
        // First use: settings that were never confirmed are offered in the
        // dialog, and confirmed only when the user accepts them.
        if (!readBeenSet(*settings) && !silentMode_ && ShowWindow && ShowSettingsForm()) {
            WriteSettings(dbStation);
            writeBeenSet(*settings);
        }
        const bool confirmed = readBeenSet(*settings);
        settings->Close();
        return confirmed;
    } catch (...) {
        WriteDebugLog(QStringLiteral("cStationDatabaseSettings.ReadSettings: failed"), 5, 0);
        return false;
    }
}

bool cStationDatabaseSettings::WriteSettings(Database* dbStation) {
    if (!dbStation)
        return false;
    try {
        std::unique_ptr<Recordset> settings = openSettingsTable(*dbStation);
        if (!settings)
            return false;
        writeRows(*settings);
        settings->Close();
        return true;
    } catch (...) {
        WriteDebugLog(QStringLiteral("cStationDatabaseSettings.WriteSettings: failed"), 5, 0);
        return false;
    }
}

bool cStationDatabaseSettings::ShowSettingsForm() {
    const std::shared_ptr<iStationSettingsDialog> dialog = dialog_ ? dialog_ : DefaultStationSettingsDialog();
    if (!dialog) {
        WriteDebugLog(QStringLiteral("cStationDatabaseSettings.ShowSettingsForm: no station settings dialog"), 5, 0);
        return false;
    }
    try {
        return dialog->Show(*this);
    } catch (...) {
        WriteDebugLog(QStringLiteral("cStationDatabaseSettings.ShowSettingsForm: the dialog failed"), 5, 0);
        return false;
    }
}

} // namespace orvale
