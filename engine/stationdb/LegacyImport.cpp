// The import of the legacy Songs and Jingles tables into the library.
#include "engine/stationdb/LegacyImport.h"
#include "Common/General/DebugLog.h"
#include "engine/stationdb/DaoReport.h"
#include "engine/stationdb/cLogItem.h"
#include "engine/stationdb/cStationDatabase.h"
#include "platform/UiService.h"
#include "platform/dao/Dao.h"
#include <vector>

namespace orvale {

using namespace platform::dao;
namespace mb = platform::mb;

namespace {

const QString kLibraryTable = QStringLiteral("Database");
const QString kMainIndex = QStringLiteral("Main");

// A library field and the legacy field it is copied from, value as read
// (Null included).
struct FieldCopy {
    const char* target;
    const char* source;
};

// One legacy table: its rows' item type, the plain copies in the library's
// field order, and the source of the Artists text.
struct LegacyTable {
    const char* name;
    enLogItemTypes itemType;
    std::vector<FieldCopy> copies;
    std::vector<const char*> artistFields;   // joined by "/", empty ones left out
};

// Built on the first call and shared from then on. ItemNumber stands first: addLibraryRow writes
// the first copy, then ItemType, then the remaining copies, so this list must hold at least one
// entry.
const LegacyTable& songsTable() {
    static const LegacyTable table{"Songs",
                                   litSong,
                                   {{"ItemNumber", "SongNumber"},
                                    {"Media", "Media"},
                                    {"MediaItemNumber", "ItemNumber"},
                                    {"MediaTrackNumber", "TrackNumber"},
                                    {"ItemTitle", "SongTitle"},
                                    {"HDReference", "HDReference"},
                                    {"Category", "Category"},
                                    {"Type", "SongType"},
                                    {"Gender", "Gender"},
                                    {"Notes", "SongNotes"},
                                    {"Year", "Year"},
                                    {"IntroStart", "IntroStart"},
                                    {"IntroEnd", "IntroEnd"},
                                    {"Extro", "Extro"},
                                    {"Length", "Length"}},
                                   {"Artist1", "Artist2", "Artist3"}};
    return table;
}

// A jingle has no year; its other information stands in its artists.
const LegacyTable& jinglesTable() {
    // With no copy to Year, the import sets nothing in that field for a jingle. OtherInformation
    // is the single artist source, so its text goes over with no "/" added.
    static const LegacyTable table{"Jingles",
                                   litLink,
                                   {{"ItemNumber", "JingleNumber"},
                                    {"Media", "Media"},
                                    {"MediaItemNumber", "ItemNumber"},
                                    {"MediaTrackNumber", "TrackNumber"},
                                    {"ItemTitle", "JingleTitle"},
                                    {"HDReference", "HDReference"},
                                    {"Category", "Category"},
                                    {"Type", "JingleType"},
                                    {"Gender", "Gender"},
                                    {"Notes", "JingleNotes"},
                                    {"IntroStart", "IntroStart"},
                                    {"IntroEnd", "IntroEnd"},
                                    {"Extro", "Extro"},
                                    {"Length", "Length"}},
                                   {"OtherInformation"}};
    return table;
}

void showUnlessSilent(const QString& text, int style, bool silent) {
    if (!silent)
        platform::Ui().MsgBox(text, style, QString());
}

// Opened as a table because an index can be selected on that recordset type only; the rows then
// come in the order of Main. Null means that one of the two steps failed, and the callers take the
// reason from Err().
std::unique_ptr<Recordset> openOnMainIndex(Database& db, const QString& table) {
    std::unique_ptr<Recordset> rs = db.OpenRecordset(table, dbOpenTable);
    if (!rs || !rs->SetIndex(kMainIndex))
        return nullptr;
    return rs;
}

// The artists of a legacy row: each named field that is neither Null nor
// empty, joined by "/".  False when a field is missing (Err() set).
bool buildArtists(const Recordset& row, const std::vector<const char*>& fields, QString& artists) {
    artists.clear();
    for (const char* name : fields) {
        bool ok = false;
        const QVariant value = row.Value(QString::fromLatin1(name), &ok);
        if (!ok)
            return false;
        if (IsNull(value) || value.toString().isEmpty())
            continue;
        // The separator goes in only when some text already stands before it, so gaps leave no
        // stray "/": "A", Null, "C" gives "A/C", and Null, "B", "" gives "B".
        if (!artists.isEmpty())
            artists += QLatin1Char('/');
        artists += value.toString();
    }
    return true;
}

// Adds one library row from the current legacy row.
bool addLibraryRow(Recordset& library, const Recordset& row, const LegacyTable& table) {
    // The artists are gathered before AddNew, so a missing legacy field ends the step with no new
    // row pending and nothing to cancel.
    QString artists;
    if (!buildArtists(row, table.artistFields, artists) || !library.AddNew())
        return false;
    auto copy = [&](const FieldCopy& field) {
        bool ok = false;
        const QVariant value = row.Value(QString::fromLatin1(field.source), &ok);
        return ok && library.SetValue(QString::fromLatin1(field.target), value);
    };
    // From here each step runs only if the ones before it succeeded. The first failure therefore
    // stops the chain with its own error in Err(), and Update is not reached with a partly filled
    // row.
    bool ok = copy(table.copies.front()) &&
              library.SetValue(QStringLiteral("ItemType"), int32_t(table.itemType));
    for (size_t i = 1; ok && i < table.copies.size(); ++i)
        ok = copy(table.copies[i]);
    ok = ok && library.SetValue(QStringLiteral("Artists"), artists) && library.Update();
    if (!ok) {
        // CancelUpdate drops the pending row but may change Err(), so the original failure is kept
        // aside and put back for the report that ImportLegacyLibrary makes.
        const Error error = Err();
        library.CancelUpdate();
        Err() = error;
    }
    return ok;
}

bool importRows(Recordset& library, Recordset& legacy, const LegacyTable& table) {
    // BOF and EOF are both true only for a recordset without rows, where MoveFirst would fail for
    // want of a record. An empty legacy table is thus passed over and counts as imported.
    if (!legacy.BOF() || !legacy.EOF_()) {
        if (!legacy.MoveFirst())
            return false;
        while (!legacy.EOF_()) {
            if (!addLibraryRow(library, legacy, table) || !legacy.MoveNext())
                return false;
        }
    }
    legacy.Close();
    return true;
}

// Inside the transaction: empty the library and fill it.  Refused: the user
// has been told already; Failed: Err() holds the failure, not yet reported.
enum class Outcome { Done, Refused, Failed };

// Relies on the transaction ImportLegacyLibrary has begun: the deletion below is undone by the
// rollback there whenever the outcome is not Done. The library recordset is local, so it is
// released on every path before the commit or the rollback.
Outcome replaceLibrary(Database& db, Recordset& songs, Recordset& jingles, bool silent) {
    WriteDebugLog(QStringLiteral("Deleting old contents from Database"), 5, dmNone);
    if (!db.Execute(QStringLiteral("DELETE * FROM [Database]"), {}, dbFailOnError)) {
        // Reporting may change Err(), so the debug log takes its text from this copy. The report
        // is made here, hence Refused and not Failed, which would make the caller report a second
        // time.
        const Error error = Err();
        ReportDaoError(QStringLiteral("The contents of the current Database could not be removed"), silent);
        WriteDebugLog(QStringLiteral("Failed - ") + error.Description, 5, dmNone);
        return Outcome::Refused;
    }
    std::unique_ptr<Recordset> library = openOnMainIndex(db, kLibraryTable);
    if (!library)
        return Outcome::Failed;
    // Rows that are still there after the delete stop the import, so legacy items are not mixed
    // with old ones.
    if (!(library->BOF() && library->EOF_())) {
        showUnlessSilent(QStringLiteral("The Database was not empty, so the legacy items could not be imported"),
                         mb::Exclamation, silent);
        return Outcome::Refused;
    }
    // Songs go in before jingles, and a failure among the songs means the jingles are not started.
    if (!importRows(*library, songs, songsTable()) || !importRows(*library, jingles, jinglesTable()))
        return Outcome::Failed;
    library->Close();
    return Outcome::Done;
}

} // namespace

bool ImportLegacyLibrary(Database* dbStation, bool silent) {
    if (!dbStation || !dbStation->IsOpen())
        return false;
    // Both legacy tables must be there before the library is touched: an
    // import without them would only empty it.
    std::unique_ptr<Recordset> songs = openOnMainIndex(*dbStation, QString::fromLatin1(songsTable().name));
    std::unique_ptr<Recordset> jingles = openOnMainIndex(*dbStation, QString::fromLatin1(jinglesTable().name));
    if (!songs || !jingles) {
        WriteDebugLog(QStringLiteral("Legacy tables not found: ") + Err().Description, 5, dmNone);
        showUnlessSilent(QStringLiteral("The legacy tables Songs and Jingles were not found, so the legacy items "
                                        "could not be imported"),
                         mb::Exclamation, silent);
        return false;
    }

    // The transaction is held by the workspace and not by the database object, so the begin, the
    // commit and the rollback must all go to this same one.
    Workspace& workspace = Workspace::Default();
    if (!workspace.BeginTrans()) {
        ReportDaoError(QStringLiteral("importing the legacy items"), silent);
        return false;
    }
    Outcome outcome = replaceLibrary(*dbStation, *songs, *jingles, silent);
    // A failed commit becomes Failed and so takes the same path as a failed row: rollback, report,
    // false.
    if (outcome == Outcome::Done && !workspace.CommitTrans())
        outcome = Outcome::Failed;
    if (outcome != Outcome::Done) {
        // The order matters. The error is copied first because the following steps may overwrite
        // Err(); both legacy recordsets are released so that neither is open across the rollback;
        // the error is put back last, for ReportDaoError and the caller to read.
        const Error error = Err();
        songs.reset();
        jingles.reset();
        workspace.Rollback();
        Err() = error;
        if (outcome == Outcome::Failed)
            ReportDaoError(QStringLiteral("importing the legacy items"), silent);
        return false;
    }
    showUnlessSilent(QStringLiteral("Any Legacy items in the Orvale v2.6 Database have been imported"),
                     mb::Information, silent);
    return true;
}

// Passes on the object's own database and silent mode. An exception of any type ends here as a log
// entry and false, so the caller sees the same result as for a failed import.
bool cStationDatabase::ImportLegacyInformation() {
    try {
        return ImportLegacyLibrary(dbDatabase_.get(), silentMode_);
    } catch (...) {
        LogEscapedError("cStationDatabase.ImportLegacyInformation");
        return false;
    }
}

} // namespace orvale
