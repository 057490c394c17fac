// Creating, checking, reading, compacting and retitling database files.
// Every function opens the file itself and never keeps it open.  The connect
// text is passed on to the engine and never shown or logged.
#include "components/helpers/GeneralHelper.h"
#include "Common/General/TextFiles.h"
#include "engine/stationdb/DAO_DatabaseFunctions.h"
#include "engine/stationdb/DaoReport.h"
#include "engine/stationdb/StationTables.h"
#include "platform/FileSystem.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include "platform/dao/Dao.h"

namespace orvale {

using namespace platform::dao;
namespace mb = platform::mb;

namespace {

const QString kDescriptionTable = QStringLiteral("Description");

// A file in a folder the account may not enter is not missing: opening it
// names the reason.
bool missingOrEmpty(const QString& fileName) {
    // A length of zero or less counts as missing only when no reason for the file being
    // unreachable comes back, so a zero-byte file is treated just like an absent one.
    return platform::fs::FileLength(fileName) <= 0 && platform::fs::UnreachableReason(fileName).isEmpty();
}

std::shared_ptr<Database> openWith(const QString& fileName, const QString& connect) {
    return Workspace::Default().OpenDatabase(fileName, !connect.isEmpty(), false, connect);
}

// The width a title may have in the Description field (255 when unsized).
int32_t titleWidth(const Recordset& rs) {
    const std::optional<Field> field = rs.FieldNamed(QStringLiteral("Description"));
    return field && field->Size > 0 ? field->Size : 255;
}

int16_t createDatabaseFile(const QString& fileName) {
    platform::fs::MakeFolder(platform::fs::FolderPart(fileName));
    // A zero-byte file is removed first so that CreateDatabase finds the name free; a file with
    // content is not deleted here.
    if (platform::fs::FileExists(fileName) && platform::fs::FileLength(fileName) == 0 &&
        !platform::fs::RemoveFile(fileName)) {
        FailWithText(75, QStringLiteral("Path/File access error"));
        return int16_t(ReportDaoError(QStringLiteral("deleting the old file"), false));
    }
    std::shared_ptr<Database> created = Workspace::Default().CreateDatabase(fileName, dbLangGeneral);
    if (!created)
        return int16_t(ReportDaoError(QStringLiteral("creating the new database"), false));
    // Closed at once, because ValidateDatabase opens the new file again by the same path that an
    // existing one takes.
    created->Close();
    return 0;
}

// The description table's one row, titled (asked for when none is given).
void addDescriptionRow(Recordset& rs, int32_t databaseType, bool silent, QString& description) {
    if (!silent && description.isEmpty()) {
        const std::optional<QString> answer =
            platform::Ui().InputBox(QStringLiteral("Please enter a suitable description for this database"), {}, {});
        description = answer.value_or(QString());
    }
    // The title is still empty here when a silent caller gave none, or when the input box was
    // cancelled or left blank. The fallback goes back to the caller through description as well as
    // into the row.
    if (description.isEmpty())
        description = QStringLiteral("You have to have a title!");
    // a title longer than the field is cut, so that the row is still written
    description = description.trimmed().left(titleWidth(rs));
    // errors while adding are passed over, as the check has nothing to undo
    if (rs.AddNew() && rs.SetValue(QStringLiteral("Description"), description) &&
        rs.SetValue(QStringLiteral("Type"), databaseType))
        rs.Update();
}

// The description row's fields, each copied only when the column is there.
void copyDescriptionRow(const Recordset& rs, tyDatabaseInfo& info) {
    // True only when the column exists and holds something other than Null. A field that fails
    // this test keeps the value it had, which for ReadDatabaseInformation is the default of a
    // freshly reset tyDatabaseInfo.
    auto value = [&rs](const char* name, QVariant& out) {
        bool ok = false;
        out = rs.Value(QString::fromLatin1(name), &ok);
        return ok && !IsNull(out);
    };
    QVariant v;
    if (value("Description", v))
        info.Description = v.toString();
    if (value("Type", v))
        info.Type = v.toInt();
    if (value("Version", v))
        info.Version = v.toFloat();
    if (value("LastAccessed", v)) {
        double date = 0.0;
        if (ReadDescriptionDate(v.toString(), date))
            info.LastAccessed = date;
    }
    if (value("LastAccessedSoftware", v))
        info.LastAccessedSoftware = v.toString();
    if (value("LastBackup", v))
        info.LastBackup = v.toString();
}

// Takes the first free counter, padded to four digits: for plant.mdb it tries plant-0001.BAK, and
// if that exists plant-0002.BAK. Earlier backups are therefore kept, and the loop ends only at a
// name not in use.
QString backupNameFor(const QString& fileName) {
    const QString stem = platform::fs::RemoveExtension(fileName);
    for (int counter = 1;; ++counter) {
        const QString name = stem + QStringLiteral("-%1.BAK").arg(counter, 4, 10, QLatin1Char('0'));
        if (!platform::fs::FileExists(name))
            return name;
    }
}

} // namespace

int32_t ReadLockingMode(Database* database) {
    if (!database || database->Name().isEmpty())
        return -1;
    // The probe can set an error of its own; putting this copy back at the end leaves the caller's
    // pending error as it was.
    const Error before = Err();
    helpers::General().WriteTrace(QStringLiteral("Creating ADO Connection"));
    helpers::General().WriteTrace(QStringLiteral("Opening database (ADO)"));
    std::shared_ptr<Database> probe = Workspace::Default().OpenDatabase(database->Name(), false, true);
    int32_t mode = 1;
    if (!probe || !probe->IsOpen()) {
        helpers::General().WriteTrace(QStringLiteral("Failed - ") + Err().Description);
        mode = -1;
    } else {
        probe->Close();
    }
    Err() = before;
    return mode;
}

QString DescriptionDateText(const QDateTime& when) { return when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")); }

// vbDate is written only on success, so a caller's value survives blank or unreadable text.
bool ReadDescriptionDate(const QString& text, double& vbDate) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    QDateTime when = QDateTime::fromString(trimmed, Qt::ISODate);
    // files last closed by the original software hold the General Date form
    for (const char* format : {"dd/MM/yyyy HH:mm:ss", "d/M/yyyy H:mm:ss", "M/d/yyyy h:mm:ss AP", "dd/MM/yyyy",
                               "M/d/yyyy"}) {
        // The first form that fits wins, and the order settles ambiguous text: 03/04/2021 becomes
        // 3 April, because the day-first form comes earlier, while 3/14/2021 fits no day-first
        // form and is read as 14 March by the last one.
        if (when.isValid())
            break;
        when = QDateTime::fromString(trimmed, QString::fromLatin1(format));
    }
    if (!when.isValid())
        return false;
    vbDate = platform::vb::ToVbDate(when);
    return true;
}

// Runs in a fixed order: create the file if needed, open it, complete the Description table, then
// add the row if there is none. Silent holds back the questions only; the failures reported here
// through ReportDaoError are shown regardless.
int16_t ValidateDatabase(const QString& FileName, int32_t DatabaseType, bool Silent, QString& Description,
                         const QString& Connect) {
    // With a connect text a missing file is never created; it goes on to the open below, whose
    // failure is reported.
    if (Connect.isEmpty() && missingOrEmpty(FileName)) {
        if (!Silent) {
            const int answer = platform::Ui().MsgBox(QStringLiteral("The database ") + FileName +
                                                         QStringLiteral(" does not exist. Would you like to create it?"),
                                                     mb::Question | mb::YesNo, {});
            if (answer == mb::No)
                return -1;
        }
        if (const int16_t error = createDatabaseFile(FileName))
            return error;
    }
    std::shared_ptr<Database> db = openWith(FileName, Connect);
    if (!db)
        return int16_t(ReportDaoError(QStringLiteral("opening the database ") + FileName, false));
    if (const int32_t error = ValidateTable(*db, DescriptionTableStructure(), false))
        return int16_t(error);
    std::unique_ptr<Recordset> rs = db->OpenRecordset(kDescriptionTable, dbOpenTable);
    if (!rs)
        return int16_t(ReportDaoError(QStringLiteral("opening the description information"), false));
    // A table that already has a row is left alone: DatabaseType is not used, and Description
    // keeps what the caller passed in rather than the stored title.
    if (rs->EOF_())
        addDescriptionRow(*rs, DatabaseType, Silent, Description);
    rs->Close();
    db->Close();
    return 0;
}

int16_t ReadDatabaseInformation(const QString& FileName, tyDatabaseInfo& Info, bool ShowErrors,
                                const QString& Connect) {
    if (missingOrEmpty(FileName))
        return -1;
    std::shared_ptr<Database> db = openWith(FileName, Connect);
    // Repair is tried for this one error only, and not when a connect text was given, since
    // CompactRepairDatabase takes none. The null dialog is enough because FileName is not empty
    // here. With ShowErrors false the repair runs without asking first.
    if (!db && Err().Number == jet::UnrecognisedFormat && Connect.isEmpty()) {
        const Error unrecognised = Err();
        if (CompactRepairDatabase(FileName, nullptr, {}, !ShowErrors))
            db = openWith(FileName, {});
        else
            Err() = unrecognised;   // a declined or failed repair is the open's failure
    }
    // Cleared only at this point: a missing file has already returned with Info untouched, whereas
    // a failed open leaves it at its defaults.
    Info = tyDatabaseInfo();
    if (!db) {
        // Copied before the report, so that the number returned does not depend on what reporting
        // does to Err.
        const Error error = Err();
        if (ShowErrors)
            ReportDaoError(QStringLiteral("opening the database to read it's information\n\n") + FileName, false);
        return int16_t(error.Number ? error.Number : -1);
    }
    std::unique_ptr<Recordset> rs = db->OpenRecordset(kDescriptionTable, dbOpenTable);
    if (!rs) {
        const Error error = Err();
        if (ShowErrors)
            ReportDaoError(QStringLiteral("opening the description information in the database\n\n") + FileName, false);
        return int16_t(error.Number);
    }
    Info.EngineVersion = db->Version();
    // A missing row is not a failure: the result is still 0, with the engine version and the
    // file's location filled in and the row's own fields left at their defaults.
    if (rs->EOF_()) {
        if (ShowErrors)
            platform::Ui().MsgBox(QStringLiteral("There was no Description information in the database.\n\n") +
                                      FileName + QStringLiteral("\n\nPlease contact Halvern Ltd."),
                                  mb::Critical, {});
    } else {
        copyDescriptionRow(*rs, Info);
    }
    Info.Location = FileName;
    Info.FileName = platform::fs::FileNamePart(FileName);
    Info.Folder = platform::fs::FolderPart(FileName);
    return 0;
}

// Works on a copy and touches the original only in the final swap. Every false return before the
// compacting starts leaves the database as it was, and Outcome is emptied first so that it never
// holds text from an earlier call.
bool CompactRepairDatabase(const QString& FileName, platform::UiService* FileDialog, const QString& InitialFolder,
                           bool Silent, QString* Outcome) {
    if (Outcome)
        Outcome->clear();
    QString fileName = FileName;
    if (fileName.isEmpty()) {
        if (!FileDialog)
            return false;
        const std::optional<QString> chosen = FileDialog->OpenFile(
            QStringLiteral("Select Database to Compact"), InitialFolder + QStringLiteral("\\"),
            QStringLiteral("Databases (*.MDB *.mdb)"));
        // Cancelling the dialog, or choosing a missing or empty file, ends quietly with nothing
        // reported.
        if (!chosen || missingOrEmpty(*chosen))
            return false;
        fileName = *chosen;
    }
    // The second button is the default, so pressing Enter declines.
    if (!Silent) {
        const int answer = platform::Ui().MsgBox(
            QStringLiteral("Warning : The database must be closed on all computers before you can Compact/Repair it!\n"
                           "You should ensure that you have a backup of the database before proceeding\n\n"
                           "Are you sure you want to continue compacting/repairing:\n\n\t") +
                fileName,
            mb::Question | mb::YesNo | mb::DefaultButton2, QStringLiteral("Compact/Repair Database"));
        if (answer == mb::No)
            return false;
    }
    const QString what = QStringLiteral("Compacting/Repairing the database: ") + fileName.trimmed();
    // The copy is made in the database's own folder, where the backup goes too, so the swap stays
    // within one folder.
    const QString compacted = GetTempFile(platform::fs::FolderPart(fileName), QStringLiteral("MDB"));
    if (compacted.isEmpty()) {
        FailWithText(75, QStringLiteral("Path/File access error"));
        ReportDaoError(what, Silent);
        return false;
    }
    // An empty file already standing under the temporary name is removed so that the compacting
    // can create its target itself; one with content is not deleted.
    if (platform::fs::FileExists(compacted) && platform::fs::FileLength(compacted) == 0)
        platform::fs::RemoveFile(compacted);
    platform::Ui().SetWaitCursor(true);
    RepairReport repair;
    const QString backup = backupNameFor(fileName);
    // The swap is tried only once the copy is complete, so a failed compact never reaches the
    // original. Either failure leads to the same clean-up below.
    const bool done = Workspace::Default().CompactDatabase(fileName, compacted, &repair) &&
                      ReplaceDatabaseFile(fileName, compacted, backup);
    platform::Ui().SetWaitCursor(false);
    if (!done) {
        // Removing the copy may change the pending error, so the real cause is kept and put back
        // for ReportDaoError to read.
        const Error error = Err();
        platform::fs::RemoveFile(compacted);
        Err() = error;
        ReportDaoError(what, Silent);
        return false;
    }
    // what a repair of a damaged file recovered and lost is told, not only
    // that it ended
    const QString outcome =
        repair.Recovered ? repair.Text() + QStringLiteral("\nThe old file is kept as ") + backup : QString();
    // Filled only on success; after a failure the caller finds it empty and has the reported error
    // instead.
    if (Outcome)
        *Outcome = outcome;
    if (!outcome.isEmpty())
        helpers::General().WriteTrace(what + QStringLiteral(": ") + outcome);
    if (!Silent)
        platform::Ui().MsgBox(QStringLiteral("Your Database has been successfully Compacted/Repaired and the old "
                                             "version saved in a new file with a '.BAK' extension") +
                                  (outcome.isEmpty() ? QString() : QStringLiteral("\n\n") + outcome),
                              mb::Information, {});
    return true;
}

bool WriteDatabaseDescription(const QString& FileName, const QString& NewTitle) {
    if (FileName.isEmpty() || NewTitle.isEmpty() || missingOrEmpty(FileName))
        return false;
    std::shared_ptr<Database> db = Workspace::Default().OpenDatabase(FileName);
    // A failed open and a failed recordset end in the same report. Both handles are locals and are
    // released on every return, the recordset before the database.
    std::unique_ptr<Recordset> rs = db ? db->OpenRecordset(kDescriptionTable, dbOpenTable) : nullptr;
    if (!rs) {
        ReportDaoError(QStringLiteral("opening the database"), false);
        return false;
    }
    // The three steps must run in this order, and the first failure stops the chain, so a row
    // whose title could not be set is never updated. No row is added here: Edit needs the existing
    // one, and an empty table ends in the report.
    if (!rs->Edit() || !rs->SetValue(QStringLiteral("Description"), NewTitle.left(titleWidth(*rs))) || !rs->Update()) {
        ReportDaoError(QStringLiteral(" editing the details"), false);
        return false;
    }
    return true;
}

} // namespace orvale
