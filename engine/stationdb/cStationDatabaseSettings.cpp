#include "engine/stationdb/cStationDatabaseSettings.h"
#include "components/helpers/GeneralHelper.h"
#include "Common/General/DebugLog.h"
#include "engine/stationdb/DAO_DatabaseFunctions.h"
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
        lockingMode_ = ReadLockingMode(dbStation);
        readRows(*dbStation, *settings);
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
        LogEscapedError("cStationDatabaseSettings.ReadSettings");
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
        LogEscapedError("cStationDatabaseSettings.WriteSettings");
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
        LogEscapedError("cStationDatabaseSettings.ShowSettingsForm");
        return false;
    }
}

} // namespace orvale
