/*
 * Holds the layouts of the station database's tables and brings a database file up to them. Each
 * structure function returns a fixed description, and ValidateTable compares it by name with what
 * the file has: it creates a missing table, then adds missing columns, then missing indexes, in
 * that order because indexes need their columns. Columns already there keep the type and size they
 * have. A table or column failure ends the work with the result of ReportDaoError, while an index
 * that cannot be added is reported and passed back through the complete flag.
 */
#include "engine/stationdb/StationTables.h"
#include "engine/stationdb/DaoReport.h"
#include "platform/dao/Dao.h"

namespace orvale {

using namespace platform::dao;

namespace {

TableColumn column(const char* name, int16_t type, int32_t size = 0, int32_t attributes = 0) {
    return TableColumn{QString::fromLatin1(name), type, size, attributes};
}

// The order of the columns counts in an index over several: the first one named is the leading
// sort key.
TableIndex index(const char* name, std::initializer_list<const char*> columns) {
    TableIndex result{QString::fromLatin1(name), {}};
    for (const char* c : columns)
        result.Columns.push_back(QString::fromLatin1(c));
    return result;
}

// The types for which makeField may allow an empty string; for other types it turns
// AllowZeroLength off.
bool isText(int16_t type) { return type == dbText || type == dbMemo; }

// The field is only prepared here; it joins the table when the caller appends it. The size is
// passed separately because createTable may use another one than the definition's.
Field makeField(const TableDef& table, const TableColumn& definition, int32_t size, bool allowZeroLength) {
    Field field = table.CreateField(definition.Name, definition.Type, size);
    field.Attributes = definition.Attributes;
    field.AllowZeroLength = allowZeroLength && isText(definition.Type);
    return field;
}

// A missing table is created with its first column; the others follow.
int32_t createTable(Database& database, const TableStructure& structure, bool silent) {
    const QString what = QStringLiteral("creating the ") + structure.Name + QStringLiteral(" Table");
    // So far just a definition in memory; the table enters the database with AppendTableDef below.
    std::shared_ptr<TableDef> table = database.CreateTableDef(structure.Name);
    if (!table)
        return ReportDaoError(what, silent);
    // A structure must have at least one column, since front() on an empty list is undefined.
    const TableColumn& first = structure.Columns.front();
    // A negative FirstColumnCreateSize means the column's own size. The Description table sets 0,
    // so its first column is created with size 0 rather than 200; if that column is added later to
    // an existing table, ValidateTable uses 200.
    const int32_t size = structure.FirstColumnCreateSize >= 0 ? structure.FirstColumnCreateSize : first.Size;
    // The field has to go in before the table is appended, as DAO does not store a table without
    // fields. If the field fails, the append is not tried.
    if (!table->AppendField(makeField(*table, first, size, structure.AllowZeroLength)) ||
        !database.AppendTableDef(*table))
        return ReportDaoError(what, silent);
    return 0;
}

} // namespace

// Columns are matched by name, so renaming one here adds a new column to existing files and leaves
// the old one with its data. The first column is the one a new table is created with.
const TableStructure& LogTableStructure() {
    static const TableStructure structure = [] {
        TableStructure s;
        s.Name = QStringLiteral("Log");
        s.Columns = {
            column("RIndex", dbDouble),          column("EntryType", dbLong),
            column("EntryStatus", dbLong),       column("EntryFlags", dbLong),
            column("OriginalEntryFlags", dbLong), column("EstimatedStartTime", dbSingle),
            column("ReferenceStartTime", dbSingle), column("ScheduledLength", dbSingle),
            column("EstimatedLength", dbSingle), column("ItemReference", dbText),
            column("SchedulerReference", dbText), column("HDReference", dbText),
            column("Description1", dbText),      column("Description2", dbText),
            column("Description3", dbText),      column("Description4", dbText),
            column("EndingType", dbInteger),     column("ScheduledEndType", dbLong),
            column("ActualEndType", dbLong),     column("Information1", dbSingle),
            column("Information2", dbSingle),    column("Information3", dbSingle),
            column("Information4", dbSingle),    column("InformationString1", dbText),
            column("InformationString2", dbText), column("InformationString3", dbText),
            column("InformationString4", dbText), column("PreCueOverride", dbSingle),
            column("ExtroOverride", dbSingle),   column("EarlyFadeStart", dbSingle),
            column("EarlyFadeLength", dbSingle), column("HardwareEndTestNumber1", dbInteger),
            column("HardwareEndTestState1", dbInteger), column("HardwareEndTestNumber2", dbInteger),
            column("HardwareEndTestState2", dbInteger), column("PlayedDate", dbLong),
            column("PlayedTime", dbSingle),      column("PlayedLength", dbSingle),
            column("PlayedTerminal", dbInteger), column("Notes", dbMemo),
            column("WEB_Text", dbMemo),          column("DAB_Text", dbText),
            column("RDS_Text", dbText, 128),     column("SegueCodes", dbMemo),
            column("AutoFadeStart", dbSingle),   column("AutoFadeLength", dbSingle),
        };
        // The first index of a structure becomes the primary key, so no two Log rows may share an
        // RIndex.
        s.Indexes = {index("Main", {"RIndex"})};
        return s;
    }();
    return structure;
}

const TableStructure& SettingsTableStructure() {
    static const TableStructure structure = [] {
        TableStructure s;
        s.Name = QStringLiteral("Settings");
        // Item is the primary key below, so each setting name has one row, with its value as memo
        // text.
        s.Columns = {column("Item", dbText), column("Value", dbMemo)};
        s.Indexes = {index("Main", {"Item"})};
        return s;
    }();
    return structure;
}

const TableStructure& DatabaseTableStructure() {
    static const TableStructure structure = [] {
        TableStructure s;
        s.Name = QStringLiteral("Database");
        s.Columns = {
            column("Reference", dbLong, 0, dbAutoIncrField), column("ItemNumber", dbLong),
            column("ItemType", dbLong),          column("Media", dbText, 255),
            column("MediaItemNumber", dbLong),   column("MediaTrackNumber", dbInteger),
            column("ItemTitle", dbText, 255),    column("Artists", dbText, 255),
            column("Description", dbMemo, 255),  column("HDReference", dbText, 255),
            column("Category", dbText, 255),     column("Gender", dbText, 255),
            column("Type", dbText, 255),         column("Notes", dbMemo),
            column("WebNotes", dbMemo),          column("DABNotes", dbMemo),
            column("Year", dbInteger),           column("EndingType", dbInteger),
            column("RecordingNumber", dbText, 255), column("RecordLabel", dbText, 255),
            column("Composer", dbText, 255),     column("Publisher", dbText, 255),
            column("Promoter", dbText, 255),     column("Length", dbSingle),
            column("IntroStart", dbSingle),      column("IntroEnd", dbSingle),
            column("Extro", dbSingle),           column("Sweeper", dbInteger),
        };
        // Only Main is unique. Several rows may share an ItemNumber and ItemType or an
        // HDReference, so a lookup through those indexes can find more than one.
        s.Indexes = {index("Main", {"Reference"}), index("ItemNumberType", {"ItemNumber", "ItemType"}),
                     index("HDReference", {"HDReference"})};
        return s;
    }();
    return structure;
}

const TableStructure& ScheduleTableStructure() {
    static const TableStructure structure = [] {
        TableStructure s;
        s.Name = QStringLiteral("Schedule");
        s.Columns = {column("HourNumber", dbInteger), column("HourReference", dbText, 8),
                     column("ShowTitle", dbText, 50), column("PlayoutMode", dbInteger),
                     column("RunToTime", dbBoolean), column("Notes", dbMemo)};
        // As the primary key, HourNumber allows one row for each hour number.
        s.Indexes = {index("Main", {"HourNumber"})};
        return s;
    }();
    return structure;
}

const TableStructure& DescriptionTableStructure() {
    static const TableStructure structure = [] {
        TableStructure s;
        s.Name = QStringLiteral("Description");
        s.Columns = {column("Description", dbText, 200),        column("Version", dbSingle),
                     column("Type", dbLong),                     column("LastAccessed", dbText, 200),
                     column("LastAccessedSoftware", dbText, 200), column("LastBackup", dbText, 200)};
        // Its text columns refuse empty strings, unlike a structure that allows them. It also
        // names no index, so the index loop of ValidateTable has nothing to do for it.
        s.AllowZeroLength = false;
        s.FirstColumnCreateSize = 0;
        return s;
    }();
    return structure;
}

// Returns 0 when the table and its columns are in place. The complete pointer may be null; its
// flag starts as true and turns false only when adding an index fails, so it means something only
// together with a result of 0.
int32_t ValidateTable(Database& database, const TableStructure& structure, bool silent, bool* complete) {
    if (complete)
        *complete = true;
    // a file from before the tables named only SQLite's own collations is
    // rebuilt first, so that standard tools can check and change it
    if (!database.UseStandardCollations())
        return ReportDaoError(QStringLiteral("rebuilding the tables with standard collations"), silent);
    std::shared_ptr<TableDef> table = database.TableDefs(structure.Name);
    if (!table) {
        if (const int32_t error = createTable(database, structure, silent))
            return error;
        // Fetched again from the database, so that the steps below work on the stored table and
        // not on the definition createTable used.
        table = database.TableDefs(structure.Name);
        if (!table)
            return ReportDaoError(QStringLiteral("creating the ") + structure.Name + QStringLiteral(" Table"), silent);
    }
    for (const TableColumn& definition : structure.Columns) {
        if (table->FieldNamed(definition.Name))
            continue;
        // Only "not in collection" means the column is missing; any other error ends the check.
        // The number must be read right after FieldNamed, before another database call can change
        // it.
        if (Err().Number != jet::NotInCollection)
            return ReportDaoError(QStringLiteral("checking the ") + definition.Name + QStringLiteral(" field"), silent);
        if (!table->AppendField(makeField(*table, definition, definition.Size, structure.AllowZeroLength)))
            return ReportDaoError(QStringLiteral("adding the ") + definition.Name + QStringLiteral(" field"), silent);
    }
    bool first = true;
    for (const TableIndex& definition : structure.Indexes) {
        // Primary goes by place in the structure, not by what was missing: if Main is already
        // there and a later index is not, the later one is still added as an ordinary index.
        const bool primary = first;
        first = false;
        if (table->IndexNamed(definition.Name) || Err().Number != jet::NotInCollection)
            continue;
        Index index = table->CreateIndex(definition.Name);
        // The first index is made both primary and unique, the others neither.
        index.Primary = index.Unique = primary;
        for (const QString& name : definition.Columns)
            index.CreateField(name);
        // Rows already in the table can cause this, for instance two with the same value in the
        // primary column. The data can still be used, so the loop goes on with the next index.
        if (!table->AppendIndex(index)) {
            ReportDaoError(QStringLiteral("adding the index '") + definition.Name + QStringLiteral("' to the ") +
                               structure.Name + QStringLiteral(" table"),
                           silent);
            if (complete)
                *complete = false;
        }
    }
    return 0;
}

// A result of 0 says that the Log columns are there, not that the Main index is; pass complete to
// learn that. Running it again on a finished table adds nothing, since what is found by name is
// skipped.
int32_t ValidateLogTable(Database& database, bool silent, bool* complete) {
    return ValidateTable(database, LogTableStructure(), silent, complete);
}

int32_t ValidateDatabaseTable(Database& database, bool silent, bool* complete) {
    return ValidateTable(database, DatabaseTableStructure(), silent, complete);
}

// In a file without the Main index, two rows with the same HourNumber keep it from being added:
// the result is still 0, with complete set to false.
int32_t ValidateScheduleTable(Database& database, bool silent, bool* complete) {
    return ValidateTable(database, ScheduleTableStructure(), silent, complete);
}

} // namespace orvale
