#include "engine/stationdb/NewStationDatabase.h"
#include "engine/stationdb/DAO_DatabaseFunctions.h"
#include "engine/stationdb/StationSettingsDialog.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "platform/FileSystem.h"

namespace orvale {

namespace {

// Takes the station settings as they come: a new database's first settings
// are the defaults, confirmed by its first open.
class AcceptingDialog : public iStationSettingsDialog {
public:
    bool Show(cStationDatabaseSettings&) override { return true; }
};

} // namespace

int32_t CreateStationDatabaseFile(const QString& FileName, const QString& Title, QString* problem) {
    auto fail = [&](int32_t error, const QString& reason) {
        platform::fs::RemoveFile(FileName);
        if (problem) *problem = reason;
        return error ? error : -1;
    };
    if (platform::fs::FileExists(FileName)) {
        if (problem) *problem = QStringLiteral("exists already");
        return -1;
    }
    QString description = Title;
    if (const int16_t error = ValidateDatabase(FileName, kStationDatabaseType, true, description))
        return fail(error, QStringLiteral("could not be made (error %1)").arg(error));
    // Not silent: a silent open leaves the settings unconfirmed, and the
    // dialog that confirms them here asks nothing.
    cStationDatabase station;
    station.Settings()->SetDialog(std::make_shared<AcceptingDialog>());
    const int32_t opened = station.OpenStationDatabase(FileName, QString());
    const bool ready = opened == 0 && station.dbDatabase();
    station.CloseStationDatabase();
    if (!ready)
        return fail(opened, QStringLiteral("its tables and first settings could not be made (error %1)").arg(opened));
    return 0;
}

} // namespace orvale
