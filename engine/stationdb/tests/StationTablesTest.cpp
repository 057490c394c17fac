/*
 * Checks that the validation functions bring the tables of a station database up to the structures
 * listed in code, on new files, older ones and ones that cannot be written. The tests build a file
 * through the DAO layer, run a validator on it, and read fields, indexes and rows back. Failures
 * show in three places: the returned error number, the optional completeness flag and the prompts
 * recorded by the test user interface. One test also hands the file to the separate sqlite3
 * program, so it has to be closed on this side by then. The tests use the same file path.
 */
#include "engine/stationdb/DAO_DatabaseFunctions.h"
#include "engine/stationdb/StationTables.h"
#include "platform/dao/Dao.h"
#include "platform/Sqlite.h"
#include "testsupport/TestRoot.h"
#include <QProcess>
#include <gtest/gtest.h>

namespace orvale {
namespace {

using namespace platform::dao;

const QString kFile = QStringLiteral("c:\\station\\station.mdb");

std::shared_ptr<Database> NewDatabase() {
    // Puts an empty file in the station folder before the database is created there.
    orvale::testing::WriteFile(QStringLiteral("c:\\station\\keep"), {});
    return Workspace::Default().CreateDatabase(kFile);
}

QStringList FieldNames(Database& db, const QString& table) {
    QStringList names;
    for (const Field& f : db.TableDefs(table)->Fields())
        names << f.Name;
    return names;
}

QStringList StructureNames(const TableStructure& s) {
    QStringList names;
    for (const TableColumn& c : s.Columns)
        names << c.Name;
    return names;
}

// A table made by hand with the given columns of a structure.
void MakeTable(Database& db, const TableStructure& s, int columns) {
    // Makes no indexes, so a validator run afterwards has them all to add. The column count must
    // not exceed the size of the structure's list.
    auto table = db.CreateTableDef(s.Name);
    for (int i = 0; i < columns; ++i)
        ASSERT_TRUE(table->AppendField(table->CreateField(s.Columns[size_t(i)].Name, s.Columns[size_t(i)].Type,
                                                          s.Columns[size_t(i)].Size)));
    ASSERT_TRUE(db.AppendTableDef(*table));
}

TEST(StationTables, NewTablesGetEveryColumnAndIndexAndASecondRunChangesNothing) {
    auto db = NewDatabase();
    ASSERT_TRUE(db);
    struct Case {
        const TableStructure& structure;
        int32_t (*validate)(Database&, bool, bool*);
        size_t columns;
    };
    // The validators share one signature here. The lambda captures nothing, so it converts to the
    // plain function pointer the field needs.
    const Case cases[] = {{LogTableStructure(), ValidateLogTable, 46},
                          {DatabaseTableStructure(), ValidateDatabaseTable, 28},
                          {ScheduleTableStructure(), ValidateScheduleTable, 6},
                          {SettingsTableStructure(), [](Database& d, bool s, bool* c) { return ValidateSettingsTable(d, s, c); }, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.structure.Name.toStdString());
        // Starts false, so a true afterwards must have been set by the validator.
        bool complete = false;
        EXPECT_EQ(c.validate(*db, false, &complete), 0);
        EXPECT_TRUE(complete);
        EXPECT_EQ(c.structure.Columns.size(), c.columns);
        EXPECT_EQ(FieldNames(*db, c.structure.Name), StructureNames(c.structure));
        auto table = db->TableDefs(c.structure.Name);
        const std::vector<Index> indexes = table->Indexes();
        ASSERT_EQ(indexes.size(), c.structure.Indexes.size());
        // The primary index has to come first, as the loop below takes each later one to be
        // neither primary nor unique.
        EXPECT_EQ(indexes[0].Name, QStringLiteral("Main"));
        EXPECT_TRUE(indexes[0].Primary && indexes[0].Unique);
        for (size_t i = 1; i < indexes.size(); ++i)
            EXPECT_FALSE(indexes[i].Primary || indexes[i].Unique);
        for (const Field& f : table->Fields())
            if (f.Type == dbText || f.Type == dbMemo)
                EXPECT_TRUE(f.AllowZeroLength) << f.Name.toStdString();
        // The second run finds everything in place. A validator that did not look first would
        // repeat columns or indexes, or report an error.
        EXPECT_EQ(c.validate(*db, false, &complete), 0);
        EXPECT_EQ(FieldNames(*db, c.structure.Name), StructureNames(c.structure));
        EXPECT_EQ(db->TableDefs(c.structure.Name)->Indexes().size(), c.structure.Indexes.size());
    }
    EXPECT_EQ(db->TableDefs(QStringLiteral("Log"))->FieldNamed(QStringLiteral("RDS_Text"))->Size, 128);
    EXPECT_EQ(db->TableDefs(QStringLiteral("Database"))->FieldNamed(QStringLiteral("Reference"))->Attributes,
              dbAutoIncrField);
    EXPECT_EQ(db->TableDefs(QStringLiteral("Database"))->IndexNamed(QStringLiteral("ItemNumberType"))->Fields.size(), 2u);
    // The validators ran with their silent argument false, so an empty list means there was
    // nothing to report.
    EXPECT_TRUE(orvale::testing::Ui().Shown().empty());
}

TEST(StationTables, AnOlderTableGetsOnlyWhatItLacks) {
    auto db = NewDatabase();
    const TableStructure& log = LogTableStructure();
    // Three columns and no index stand for the older table.
    MakeTable(*db, log, 3);
    auto table = db->TableDefs(QStringLiteral("Log"));
    // a column of the list with another width, and one the list does not have
    ASSERT_TRUE(table->AppendField(table->CreateField(QStringLiteral("RDS_Text"), dbText, 255)));
    ASSERT_TRUE(table->AppendField(table->CreateField(QStringLiteral("Extra"), dbLong)));
    {
        // The block lets go of the recordset before the validation alters the table.
        auto rs = db->OpenRecordset(QStringLiteral("Log"));
        ASSERT_TRUE(rs->AddNew() && rs->SetValue(QStringLiteral("RIndex"), 1.5) &&
                    rs->SetValue(QStringLiteral("EntryType"), 98) && rs->Update());
    }
    ASSERT_EQ(ValidateLogTable(*db, false), 0);
    const QStringList names = FieldNames(*db, QStringLiteral("Log"));
    // Existing columns keep their places, and missing ones are added behind them in list order.
    // RDS_Text therefore stays fourth and is not added again.
    QStringList expected = StructureNames(log).mid(0, 3);
    expected << "RDS_Text" << "Extra";
    for (const QString& name : StructureNames(log))
        if (!expected.contains(name))
            expected << name;
    EXPECT_EQ(names, expected);
    // The validator goes by the name alone: the width of 255 stays, though the list says 128.
    EXPECT_EQ(db->TableDefs(QStringLiteral("Log"))->FieldNamed(QStringLiteral("RDS_Text"))->Size, 255);
    auto rs = db->OpenRecordset(QStringLiteral("Log"));
    // Main did not exist when the row was added, so this also shows that the new index covers old
    // rows.
    ASSERT_TRUE(rs->SetIndex(QStringLiteral("Main")));
    EXPECT_EQ(rs->Value(QStringLiteral("EntryType")).toInt(), 98);
    // A column added later holds Null in the rows that were already there.
    EXPECT_TRUE(IsNull(rs->Value(QStringLiteral("AutoFadeLength"))));
}

TEST(StationTables, FailuresAreReportedWithTheStepThatFailed) {
    {
        auto db = NewDatabase();
        MakeTable(*db, LogTableStructure(), 1);
        auto rs = db->OpenRecordset(QStringLiteral("Log"));
        for (int i = 0; i < 2; ++i)   // two rows with one key: the unique index cannot be made
            ASSERT_TRUE(rs->AddNew() && rs->SetValue(QStringLiteral("RIndex"), 1.0) && rs->Update());
        // Starts true, so the false below must come from the validator.
        bool complete = true;
        // A failed index does not count as an error number: the call still returns 0, and only the
        // flag and the prompt tell of it. The columns are completed all the same, as the count of
        // 46 shows.
        EXPECT_EQ(ValidateLogTable(*db, false, &complete), 0);
        EXPECT_FALSE(complete);
        ASSERT_EQ(orvale::testing::Ui().Prompts().size(), 1);
        EXPECT_TRUE(orvale::testing::Ui().Prompts()[0].startsWith(
            QStringLiteral("There was a problem adding the index 'Main' to the Log table")));
        EXPECT_EQ(FieldNames(*db, QStringLiteral("Log")).size(), 46);
    }
    // Drops the index prompt, so that the counts below concern the read-only file alone.
    orvale::testing::Ui().Clear();
    // a file that can only be read: the first missing column fails, nothing after it is tried
    auto readOnly = Workspace::Default().OpenDatabase(kFile, false, true);
    ASSERT_TRUE(readOnly);
    // The Schedule table was never made in this file, so the validator must write and cannot. The
    // silent argument holds back the prompt but not the error number.
    EXPECT_EQ(ValidateScheduleTable(*readOnly, true), jet::ReadOnly);
    EXPECT_TRUE(orvale::testing::Ui().Shown().empty());   // silent
    EXPECT_EQ(ValidateScheduleTable(*readOnly, false), jet::ReadOnly);
    ASSERT_EQ(orvale::testing::Ui().Prompts().size(), 1);
    EXPECT_TRUE(orvale::testing::Ui().Prompts()[0].startsWith(QStringLiteral("There was a problem creating the Schedule Table")));
}

// What the stock SQLite shell answers on the station file (its output and
// its errors, trimmed).
QString Shell(const QString& sql) {
    QProcess shell;
    // Error text arrives in the same string as results, which lets the tests look for a collation
    // name or UNIQUE in the answer.
    shell.setProcessChannelMode(QProcess::MergedChannels);
    shell.start(QStringLiteral("sqlite3"), {orvale::testing::NativePath(kFile), sql});
    // This is also false when the program could not be started, so a machine without sqlite3 gives
    // the same answer as one where it hangs for 30 seconds.
    if (!shell.waitForFinished(30000))
        return QStringLiteral("(the shell did not finish)");
    return QString::fromUtf8(shell.readAll()).trimmed();
}

// Turns a station file back into what earlier versions of the layer made:
// the same tables, their text columns naming the layer's own collation.
void MakeOldCollationFile() {
    platform::SqliteDatabase db;
    ASSERT_EQ(db.open(orvale::testing::NativePath(kFile), SQLITE_OPEN_READWRITE), SQLITE_OK);
    // A collation belongs to the connection and is not stored in the file, so it has to be
    // registered here, and the stock shell will not know it. The lengths are byte counts; the
    // strings need not end in a zero.
    sqlite3_create_collation_v2(
        db.get(), "JETTEXT", SQLITE_UTF8, nullptr,
        [](void*, int n1, const void* a, int n2, const void* b) {
            return QString::fromUtf8(static_cast<const char*>(a), n1)
                .compare(QString::fromUtf8(static_cast<const char*>(b), n2), Qt::CaseInsensitive);
        },
        nullptr);
    // SQLite compares this number to notice a changed schema. Raising it by one, say from 7 to 8,
    // makes a connection read the edited table definitions again.
    platform::SqliteStatement version(db.get(), "PRAGMA schema_version");
    ASSERT_TRUE(version.row());
    const QByteArray next = QByteArray::number(version.integer(0) + 1);
    // Ends the read before the schema is written on the same connection.
    version.finalize();
    ASSERT_TRUE(db.exec("PRAGMA writable_schema=ON"));
    // Only the definition text changes; rows and index entries stay as they are. That works
    // because both collations order these plain ASCII keys alike.
    ASSERT_TRUE(db.exec("UPDATE sqlite_master SET sql = replace(sql, 'COLLATE NOCASE', 'COLLATE JETTEXT') "
                        "WHERE type = 'table' AND name IN ('Settings', 'Database')"));
    ASSERT_TRUE(db.exec(QByteArray("PRAGMA schema_version=" + next).constData()));
    ASSERT_TRUE(db.exec("PRAGMA writable_schema=OFF"));
}

TEST(StationTables, TheStockShellChecksAndWritesTheFile) {
    {
        // The database is closed at the end of this block, before another process opens the file.
        auto db = NewDatabase();
        ASSERT_EQ(ValidateSettingsTable(*db, true), 0);   // a case-blind text key
        ASSERT_EQ(ValidateDatabaseTable(*db, true), 0);
        ASSERT_TRUE(db->Execute(QStringLiteral("INSERT INTO Settings (Item, Value) VALUES ('Alpha', '1')")));
    }
    EXPECT_EQ(Shell(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    // The count of 2 proves that the shell could add Beta beside Alpha, which needs every
    // collation of the key to be known to it.
    EXPECT_EQ(Shell(QStringLiteral("INSERT INTO Settings (Item, Value) VALUES ('Beta', '2'); "
                                   "SELECT count(*) FROM Settings")),
              QStringLiteral("2"));

    MakeOldCollationFile();
    // The check names the collation it lacks, which proves that the old state was really made.
    EXPECT_TRUE(Shell(QStringLiteral("PRAGMA integrity_check")).contains(QStringLiteral("JETTEXT")));
    {
        auto db = Workspace::Default().OpenDatabase(kFile);
        ASSERT_TRUE(db);
        // Only the Settings table is validated here, yet the last check of this test finds the old
        // collation gone from the whole schema, Database included.
        ASSERT_EQ(ValidateSettingsTable(*db, true), 0);
        // the rows, their order of adding and the case-blind key are kept
        auto rs = db->OpenRecordset(QStringLiteral("Settings"));
        ASSERT_TRUE(rs && rs->RecordCount() == 2);
        EXPECT_EQ(rs->Value(QStringLiteral("Item")).toString(), QStringLiteral("Alpha"));
        // Seeking BETA has to find the row stored as Beta, so the key is still case-blind.
        ASSERT_TRUE(rs->SetIndex(QStringLiteral("Main")) && rs->Seek(QStringLiteral("="), QStringLiteral("BETA")));
        EXPECT_FALSE(rs->NoMatch());
        ASSERT_TRUE(db->TableDefs(QStringLiteral("Database"))->IndexNamed(QStringLiteral("HDReference")));
    }
    EXPECT_EQ(Shell(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    EXPECT_EQ(Shell(QStringLiteral("INSERT INTO Settings (Item, Value) VALUES ('Gamma', '3'); "
                                   "SELECT count(*) FROM Settings")),
              QStringLiteral("3"));
    // ALPHA collides with Alpha. With a case-sensitive key the row would go in without an error.
    EXPECT_TRUE(Shell(QStringLiteral("INSERT INTO Settings (Item, Value) VALUES ('ALPHA', '4')"))
                    .contains(QStringLiteral("UNIQUE")));
    EXPECT_FALSE(Shell(QStringLiteral("SELECT sql FROM sqlite_master")).contains(QStringLiteral("JETTEXT")));
}

TEST(StationTables, TheTablesKeepTheirRules) {
    auto db = NewDatabase();
    ASSERT_EQ(ValidateDatabaseTable(*db, false), 0);
    ASSERT_EQ(ValidateScheduleTable(*db, false), 0);
    auto library = db->OpenRecordset(QStringLiteral("Database"));
    // Both rows are accepted, as the index on number and type is not unique. The counter field
    // tells them apart and gives the second row Reference 2.
    for (int i = 0; i < 2; ++i)   // the same item number and type twice
        ASSERT_TRUE(library->AddNew() && library->SetValue(QStringLiteral("ItemNumber"), 5) &&
                    library->SetValue(QStringLiteral("ItemType"), 7) && library->Update());
    ASSERT_TRUE(library->SetIndex(QStringLiteral("Main")) && library->MoveLast());
    EXPECT_EQ(library->Value(QStringLiteral("Reference")).toInt(), 2);
    auto schedule = db->OpenRecordset(QStringLiteral("Schedule"));
    ASSERT_TRUE(schedule->AddNew() && schedule->SetValue(QStringLiteral("HourNumber"), 1) && schedule->Update());
    // Setting the repeated hour succeeds; the duplicate key only shows when Update tries to store
    // the row.
    ASSERT_TRUE(schedule->AddNew() && schedule->SetValue(QStringLiteral("HourNumber"), 1));
    EXPECT_FALSE(schedule->Update());
    EXPECT_EQ(Err().Number, jet::DuplicateKey);
    // Drops the refused row, so that the next AddNew starts from a fresh one.
    schedule->CancelUpdate();
    ASSERT_TRUE(schedule->AddNew());
    EXPECT_TRUE(schedule->SetValue(QStringLiteral("HourReference"), QStringLiteral("12345678")));
    // Width is checked as the value is set, not at Update: eight characters fit and the ninth is
    // refused.
    EXPECT_FALSE(schedule->SetValue(QStringLiteral("HourReference"), QStringLiteral("123456789")));
    EXPECT_EQ(Err().Number, jet::FieldTooSmall);
    EXPECT_FALSE(schedule->SetValue(QStringLiteral("ShowTitle"), QString(51, QLatin1Char('x'))));
}

} // namespace
} // namespace orvale
