// Opening and closing the station database, and its structure check.
//
// An open runs, in this order: the file check (creating the Description
// table and its row where missing), the description read, the structure
// check of the Log, Settings, Database and Schedule tables (for files older
// than the current layout, or always when the workstation asks for it), the
// open itself, the station-name prompt for an untitled file, the
// Settings-table check, the version stamp and the reading of the station
// settings.  Every outcome is written to the directory's event log.
#include "components/helpers/GeneralHelper.h"
#include "components/helpers/RegistryHelper.h"
#include "Common/General/DebugLog.h"
#include "Common/General/ProblemReport.h"
#include "engine/core/modGoodInputBox.h"
#include "engine/stationdb/DAO_DatabaseFunctions.h"
#include "engine/stationdb/DaoReport.h"
#include "engine/stationdb/StationTables.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "platform/FileSystem.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include "platform/dao/Dao.h"
#include "orvale_version.h"
#include <QDateTime>

namespace orvale {

using namespace platform::dao;

namespace {

const QString kOpenedTitle = QStringLiteral("Station Database Opened");
const QString kDescriptionTable = QStringLiteral("Description");

// The engine library's title and version as the Description table's
// LastAccessedSoftware shows them: the title, the minor number and the
// revision, the major number left out.
const QString kEngineTitle = QStringLiteral("Halvern Orvale Controls v") + QString::number(kVersionMajor);
constexpr int kEngineMinor = kVersionMinor;
constexpr int kEngineRevision = kVersionRevision;

void debugLine(const QString& text) { WriteDebugLog(text, 5, dmNone); }
void trace(const QString& text) { helpers::General().WriteTrace(text); }

int32_t registryNumber(const QString& key, const QString& name, int32_t defaultValue) {
    return helpers::Registry().ReadRegistryNumber(helpers::HKEY_LOCAL_MACHINE, key, name, defaultValue);
}

// The field width the station name may take (250 when the field reports none).
int32_t stationNameWidth(const Recordset& description) {
    const std::optional<Field> field = description.FieldNamed(QStringLiteral("Description"));
    return field && field->Size > 0 ? field->Size : 250;
}

} // namespace

int32_t cStationDatabase::failedOpen(const QString& detail, int32_t result) {
    WriteDirectoryEvent(11, kOpenedTitle, detail, 0);
    return result;
}

int32_t cStationDatabase::OpenStationDatabase(const QString& DBLocation, const QString& Connect) {
    try {
        debugLine(QStringLiteral("Closing any previous Database"));
        CloseStationDatabase();

        if (DBLocation.isEmpty())
            return failedOpen(QStringLiteral("No Database specified"), -1);
        const QString quoted = QStringLiteral("'") + DBLocation + QStringLiteral("'");
        // a folder the account may not enter hides no missing database
        if (const QString reason = platform::fs::UnreachableReason(DBLocation); !reason.isEmpty())
            return failedOpen(quoted + QStringLiteral(" - Database cannot be reached: ") + reason, -1);
        if (platform::fs::FileLength(DBLocation) <= 0)
            return failedOpen(quoted + QStringLiteral(" - Database not found"), -1);

        // The checks, the description read, the structure check and the open
        // each open the file and close it again.  Held open across them, the
        // file is opened (and its schema and tables read) once: each step's
        // open joins this connection.  A file that cannot be opened here is
        // left to the checks, which report why.
        const Error beforeHold = Err();
        std::shared_ptr<Database> heldOpen = Workspace::Default().OpenDatabase(DBLocation);
        Err() = beforeHold;

        debugLine(QStringLiteral("Validating Database (General)"));
        QString title;
        if (const int16_t r = ValidateDatabase(DBLocation, kStationDatabaseType, false, title, Connect))
            return failedOpen(quoted + QStringLiteral(" Failed validation (&H") + platform::vb::Hex(r) +
                                  QStringLiteral(")"),
                              -int32_t(r));

        debugLine(QStringLiteral("Reading Database Information"));
        if (const int16_t r = ReadDatabaseInformation(DBLocation, databaseInfo_, true, QString()))
            return failedOpen(quoted + QStringLiteral(" Couldn't read Database Information"), r);

        // A structure check that could not add an index leaves the version as
        // it was, so that the check runs again at the next open.
        bool structureComplete = true;
        if (registryNumber(QStringLiteral("SOFTWARE\\Halvern"), QStringLiteral("AlwaysValidateDatabases"), 0) != 0 ||
            databaseInfo_.Version < kStationDatabaseVersion) {
            debugLine(QStringLiteral("Updating Database Structure"));
            if (const int16_t r = validateStructure(DBLocation, structureComplete))
                return failedOpen(quoted + QStringLiteral(" - Couldn't validate the Database's Structure"), r);
        }

        debugLine(QStringLiteral("Opening Database"));
        openThroughRecordLevelLocking(DBLocation);
        heldOpen.reset();
        if (databaseInfo_.Description.isEmpty()) {
            if (Err())
                debugLine(QStringLiteral("Error opening database ") + Err().Description);
            askForStationName();
        }

        if (const int32_t error = checkSettingsAndVersion(structureComplete)) {
            // the database is left closed: the caller learns the error number
            if (dbDatabase_)
                dbDatabase_->Close();
            clearDatabaseInfo();
            return error;
        }

        debugLine(QStringLiteral("Reading Database Settings"));
        const int32_t result = settings_->ReadSettings(dbDatabase_.get(), true) ? 0 : -1;
        WriteDirectoryEvent(11, kOpenedTitle,
                            databaseInfo_.Description + QStringLiteral(" (") + databaseInfo_.Location +
                                QStringLiteral(")"),
                            1);
        return result;
    } catch (...) {
        LogEscapedError("cStationDatabase.OpenStationDatabase");
        return -1;
    }
}

// With record-level locking asked for, a second
// connection is held while the database itself is opened, as the file's
// locking mode is set by its first opener.  A failure of that connection
// only leaves a trace line.
void cStationDatabase::openThroughRecordLevelLocking(const QString& DBLocation) {
    std::shared_ptr<Database> lockingConnection;
    if (registryNumber(QStringLiteral("SOFTWARE\\Halvern\\Utils") + QStringLiteral("\\Databases"),
                       QStringLiteral("UseRecordLevelLocking"), 1) != 0) {
        trace(QStringLiteral("Opening ADO Connection to Database"));
        trace(QStringLiteral("Setting ADO Locking mode to Record Level"));
        trace(QStringLiteral("Opening database (ADO)"));
        lockingConnection = Workspace::Default().OpenDatabase(DBLocation);
        if (!lockingConnection)
            trace(QStringLiteral("Failed - ") + Err().Description);
    }
    trace(QStringLiteral("Opening database (DAO)"));
    Err().Clear();
    dbDatabase_ = Workspace::Default().OpenDatabase(DBLocation);
    const Error openError = Err();
    if (lockingConnection) {
        trace(QStringLiteral("Closing database (ADO)"));
        lockingConnection->Close();
        lockingConnection.reset();
    }
    // only the database's own open may leave an error pending
    Err() = openError;
}

// An untitled station database asks for the station's name (not in silent
// mode); a cancel keeps the empty title.  Failures are passed over.
void cStationDatabase::askForStationName() {
    if (silentMode_ || !dbDatabase_)
        return;
    std::unique_ptr<Recordset> description = dbDatabase_->OpenRecordset(kDescriptionTable, dbOpenTable);
    if (!description)
        return;
    if (!description->EOF_()) {
        QString name;
        const bool cancelled = GoodInputBox(
            QStringLiteral("What is the name of your Station?\n\n(Your database will be given this name as well)"),
            QStringLiteral("Open Station Database"), QStringLiteral("My Radio Station Name"),
            stationNameWidth(*description), name, nullptr, QString(), true, kButtonFaceColour);
        if (!cancelled && description->Edit() && description->SetValue(QStringLiteral("Description"), name) &&
            description->Update())
            databaseInfo_.Description = name;
    }
    description->Close();
}

// The Settings table must open on its index Main, and an
// older file whose structure is now complete gets the current version.  The
// record in memory keeps the version read from the file.  0, or the error
// number (reported).
int32_t cStationDatabase::checkSettingsAndVersion(bool stampVersion) {
    debugLine(QStringLiteral("Checking Settings Table"));
    const Error openError = Err();
    Err().Clear();
    if (!dbDatabase_ || !dbDatabase_->IsOpen()) {
        Err() = openError.Number ? openError : Error{jet::CannotOpenFile, ErrorText(jet::CannotOpenFile)};
        return ReportDaoError(QStringLiteral("opening the Station Database"), silentMode_);
    }
    std::unique_ptr<Recordset> settings = dbDatabase_->OpenRecordset(QStringLiteral("Settings"), dbOpenTable);
    if (!settings || !settings->SetIndex(QStringLiteral("Main")))
        return ReportDaoError(QStringLiteral("checking the Station Database Settings table"), silentMode_);
    settings->Close();

    if (databaseInfo_.Version < kStationDatabaseVersion && stampVersion) {
        debugLine(QStringLiteral("Updating Database version number to ") + QString::number(kStationDatabaseVersion));
        std::unique_ptr<Recordset> description = dbDatabase_->OpenRecordset(kDescriptionTable, dbOpenTable);
        if (!description || !description->MoveFirst() || !description->Edit() ||
            !description->SetValue(QStringLiteral("Version"), kStationDatabaseVersion) || !description->Update())
            return ReportDaoError(QStringLiteral("updating the Database version number"), silentMode_);
        description->Close();
    }
    return 0;
}

int32_t cStationDatabase::CloseStationDatabase() {
    if (databaseInfo_.Location.isEmpty())
        return 0;
    platform::Ui().SetWaitCursor(true);
    try {
        if (persistentLogRecordset_) {
            persistentLogRecordset_->Close();
            persistentLogRecordset_.reset();
        }
        stampLastAccess();
        if (dbDatabase_)
            dbDatabase_->Close();
    } catch (...) {
        LogEscapedError("cStationDatabase.CloseStationDatabase");
        // errors while closing are passed over; the close entry follows
    }
    platform::Ui().SetWaitCursor(false);
    WriteDirectoryEvent(12, QStringLiteral("Station Database Closed"),
                        databaseInfo_.Description + QStringLiteral(" (") + databaseInfo_.Location + QStringLiteral(")"),
                        1);
    clearDatabaseInfo();
    debugLine(QStringLiteral("Database Closed"));
    return 0;
}

// The Description row learns when and by which engine the file was closed.
void cStationDatabase::stampLastAccess() {
    if (!dbDatabase_ || !dbDatabase_->IsOpen())
        return;
    std::unique_ptr<Recordset> description = dbDatabase_->OpenRecordset(kDescriptionTable, dbOpenTable);
    if (!description)
        return;
    if (!description->EOF_())
        description->MoveFirst();
    if (description->Edit() &&
        description->SetValue(QStringLiteral("LastAccessed"), DescriptionDateText(QDateTime::currentDateTime())) &&
        description->SetValue(QStringLiteral("LastAccessedSoftware"),
                              kEngineTitle + QStringLiteral(".%1.%2").arg(kEngineMinor).arg(kEngineRevision)))
        description->Update();
    description->Close();
}

void cStationDatabase::clearDatabaseInfo() {
    databaseInfo_.EngineVersion = QStringLiteral("0");
    databaseInfo_.Version = 0.0f;
    databaseInfo_.Type = 0;
    databaseInfo_.Description.clear();
    databaseInfo_.Location.clear();
    databaseInfo_.FileName.clear();
    databaseInfo_.Folder.clear();
}

int16_t cStationDatabase::ValidateOV3ROTALINEDatabase(const QString& dbFileName) {
    bool complete = true;
    try {
        return validateStructure(dbFileName, complete);
    } catch (...) {
        LogEscapedError("cStationDatabase.ValidateOV3ROTALINEDatabase");
        return -1;
    }
}

// The structure check on a database object of its own; `complete` becomes
// false when a table's index could not be added.
int16_t cStationDatabase::validateStructure(const QString& dbFileName, bool& complete) {
    complete = true;
    std::shared_ptr<Database> db = Workspace::Default().OpenDatabase(dbFileName);
    if (!db)
        return int16_t(ReportDaoError(QStringLiteral("opening the database"), silentMode_));
    using Validator = int32_t (*)(Database&, bool, bool*);
    static const Validator validators[] = {&ValidateLogTable, &ValidateSettingsTable, &ValidateDatabaseTable,
                                           &ValidateScheduleTable};
    for (const Validator validate : validators) {
        bool tableComplete = true;
        if (const int32_t error = validate(*db, silentMode_, &tableComplete))
            return int16_t(error);
        complete = complete && tableComplete;
    }
    db->Close();
    return 0;
}

} // namespace orvale
