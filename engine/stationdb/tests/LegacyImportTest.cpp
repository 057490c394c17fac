/*
 * Tests the import that replaces a station's library with the rows of the legacy Songs and Jingles
 * tables. Each test opens a new station file holding one old library item, adds legacy tables
 * through the station's own database handle, runs the import and reads the library back. The old
 * item is the marker: it must be gone after a successful import and still there after a failed
 * one. Prompts are captured by the test user interface, so they are cleared after the set-up steps
 * and checked after the import.
 */
#include "engine/stationdb/tests/stationdatabase_fixture.h"

namespace orvale {
namespace {

using namespace platform::dao;
using testing::Ui;

const QString kPath = QStringLiteral("c:\\Data\\Legacy.mdb");
const QString kImported = QStringLiteral("Any Legacy items in the Orvale v2.6 Database have been imported");
const QString kNoLegacyTables =
    QStringLiteral("The legacy tables Songs and Jingles were not found, so the legacy items could not be imported");

// One column of a legacy table: its name and its DAO field type.
struct Column {
    const char* name;
    int16_t type;
};

// The order matters: MakeLegacyTable builds the index on the first entry, and
// AFailingRowUndoesTheWholeImport changes entry 13, counted from 0, which is Year.
const std::vector<Column> kSongColumns = {
    {"SongNumber", dbLong}, {"Media", dbText},      {"ItemNumber", dbLong},  {"TrackNumber", dbInteger},
    {"SongTitle", dbText},  {"Artist1", dbText},    {"Artist2", dbText},     {"Artist3", dbText},
    {"HDReference", dbText}, {"Category", dbText},  {"SongType", dbText},    {"Gender", dbText},
    {"SongNotes", dbMemo},  {"Year", dbInteger},    {"IntroStart", dbSingle}, {"IntroEnd", dbSingle},
    {"Extro", dbSingle},    {"Length", dbSingle}};

// Jingles have no Year and no artist columns, so their imported rows have a Null Year and take
// Artists from OtherInformation.
const std::vector<Column> kJingleColumns = {
    {"JingleNumber", dbLong}, {"Media", dbText},        {"ItemNumber", dbLong},   {"TrackNumber", dbInteger},
    {"JingleTitle", dbText},  {"OtherInformation", dbText}, {"HDReference", dbText}, {"Category", dbText},
    {"JingleType", dbText},   {"Gender", dbText},       {"JingleNotes", dbMemo},  {"IntroStart", dbSingle},
    {"IntroEnd", dbSingle},   {"Extro", dbSingle},      {"Length", dbSingle}};

class LegacyImport : public testing::StationDatabaseFixture {
protected:
    void SetUp() override {
        StationDatabaseFixture::SetUp();
        OpenFresh(kPath);
    }

    // A new station database, opened, whose library holds one item.
    void OpenFresh(const QString& path) {
        // Silent mode covers only the opening, whose -1 result is expected here. It is switched
        // off again so that prompts from the import can be checked.
        MakeStationFile(path, QStringLiteral("Legacy FM"));
        station.SetSilentMode(true);
        ASSERT_EQ(station.OpenStationDatabase(path, QString()), -1);   // settings never confirmed
        station.SetSilentMode(false);
        // Taken again after each opening, since AddRow, MakeLegacyTable and Library all work
        // through db and must reach the file the station has open now.
        db = station.dbDatabase();
        AddRow(QStringLiteral("Database"), {{"ItemNumber", 999}, {"ItemType", 7}, {"ItemTitle", "Old item"}});
    }

    // A legacy table with the columns (leaving out `without`) and the index Main on the first.
    void MakeLegacyTable(const QString& name, const std::vector<Column>& columns, const char* without = "") {
        // The default for without is an empty name, which matches no column, so nothing is left
        // out. It must not name the first column, because the index is still built on that one.
        auto table = db->CreateTableDef(name);
        for (const Column& c : columns) {
            if (qstrcmp(c.name, without) == 0)
                continue;
            Field field = table->CreateField(QString::fromLatin1(c.name), c.type);
            // Needed for rows such as song 30, which stores an empty string in Artist3.
            field.AllowZeroLength = true;
            ASSERT_TRUE(table->AppendField(field));
        }
        Index main = table->CreateIndex(QStringLiteral("Main"));
        main.CreateField(QString::fromLatin1(columns.front().name));
        ASSERT_TRUE(table->AppendIndex(main));
        ASSERT_TRUE(db->AppendTableDef(*table));
    }

    // Columns that are not named are left unset, which is how the tests get Null source values. A
    // failed assertion ends only this helper, not the test that called it.
    void AddRow(const QString& table, const std::vector<std::pair<const char*, QVariant>>& values) {
        auto rs = db->OpenRecordset(table, dbOpenTable);
        ASSERT_TRUE(rs && rs->AddNew());
        for (const auto& [name, value] : values)
            ASSERT_TRUE(rs->SetValue(QString::fromLatin1(name), value)) << name;
        ASSERT_TRUE(rs->Update());
    }

    // Every library row in Reference order, as the named fields' values.
    std::vector<QVariantList> Library(const QStringList& fields) {
        // Reading through the index makes the order predictable, so tests can compare rows by
        // position. The checks use EXPECT because ASSERT cannot return from a function with a
        // result; the loop therefore tests rs itself.
        std::vector<QVariantList> rows;
        auto rs = db->OpenRecordset(QStringLiteral("Database"), dbOpenTable);
        EXPECT_TRUE(rs && rs->SetIndex(QStringLiteral("Main")));
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            QVariantList row;
            for (const QString& f : fields)
                row << rs->Value(f);
            rows.push_back(row);
        }
        return rows;
    }

    void AddSongs() {
        // The three songs cover how artists are joined: Ann, empty and Cy give "Ann/Cy"; Null, Bo
        // and empty give "Bo"; Cy alone gives "Cy". Null and empty parts leave no stray slash.
        MakeLegacyTable(QStringLiteral("Songs"), kSongColumns);
        // added out of number order: the import follows the index
        AddRow("Songs", {{"SongNumber", 30}, {"SongTitle", "Third"}, {"Artist1", Null()}, {"Artist2", "Bo"},
                         {"Artist3", ""}});
        AddRow("Songs", {{"SongNumber", 10}, {"Media", "CD"}, {"ItemNumber", 501}, {"TrackNumber", 4},
                         {"SongTitle", "First"}, {"Artist1", "Ann"}, {"Artist2", ""}, {"Artist3", "Cy"},
                         {"HDReference", "1234"}, {"Category", "A"}, {"SongType", "Pop"}, {"Gender", "F"},
                         {"SongNotes", "notes"}, {"Year", 1999}, {"IntroStart", 0.5f}, {"IntroEnd", 7.25f},
                         {"Extro", 180.5f}, {"Length", 190.75f}});
        AddRow("Songs", {{"SongNumber", 20}, {"SongTitle", "Second"}, {"Artist3", "Cy"}});
    }

    void AddJingles() {
        MakeLegacyTable(QStringLiteral("Jingles"), kJingleColumns);
        // Number 2 goes in before number 1, so a correct result shows that jingles follow their
        // index too. Its Null OtherInformation must come out as empty text.
        AddRow("Jingles", {{"JingleNumber", 2}, {"JingleTitle", "Sweeper"}, {"OtherInformation", Null()}});
        AddRow("Jingles", {{"JingleNumber", 1}, {"JingleTitle", "Station ID"}, {"OtherInformation", "Voice: Dee"},
                           {"JingleType", "ID"}, {"Length", 5.5f}});
    }

    std::shared_ptr<Database> db;
};

TEST_F(LegacyImport, SongsThenJinglesReplaceTheLibrary) {
    AddSongs();
    AddJingles();
    EXPECT_TRUE(station.ImportLegacyInformation());
    EXPECT_EQ(Ui().Prompts(), QStringList{kImported});

    const QStringList fields = {"ItemNumber", "ItemType", "ItemTitle", "Artists", "Year"};
    // Songs come first in number order, then jingles in theirs, so jingle 1 follows song 30. The
    // item type is 7 for songs and 3 for jingles.
    const std::vector<QVariantList> expected = {
        {10, 7, "First", "Ann/Cy", 1999}, {20, 7, "Second", "Cy", Null()},     {30, 7, "Third", "Bo", Null()},
        {1, 3, "Station ID", "Voice: Dee", Null()}, {2, 3, "Sweeper", "", Null()},
    };
    // Values are compared as text so that the numeric type a field comes back as does not matter.
    const std::vector<QVariantList> library = Library(fields);
    ASSERT_EQ(library.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        for (int f = 0; f < fields.size(); ++f)
            EXPECT_EQ(library[i][f].toString(), expected[i][f].toString()) << i << " " << fields[f].toStdString();
    EXPECT_TRUE(IsNull(library[1][4]));   // no year is Null, not 0

    // every copied field of the full song
    const QStringList copied = {"Media", "MediaItemNumber", "MediaTrackNumber", "HDReference", "Category", "Type",
                                "Gender", "Notes", "IntroStart", "IntroEnd", "Extro", "Length"};
    // The first library row is song 10, the only one with every column filled, although it was
    // added second.
    const QVariantList first = Library(copied).front();
    const QVariantList expectedFirst = {"CD", 501, 4, "1234", "A", "Pop", "F", "notes", 0.5f, 7.25f, 180.5f, 190.75f};
    for (int f = 0; f < copied.size(); ++f)
        EXPECT_EQ(first[f].toString(), expectedFirst[f].toString()) << copied[f].toStdString();
    // Null values stay Null
    EXPECT_TRUE(IsNull(Library({"Category"})[1][0]));
}

TEST_F(LegacyImport, MissingLegacyTablesLeaveTheLibraryAlone) {
    struct Case {
        const char* name;
        bool songs;
        bool jingles;
        bool silent;
    };
    // One missing table is enough to refuse the import, whichever it is. The last case also shows
    // that silent mode hides the prompt but not the False result.
    const Case cases[] = {{"none", false, false, false}, {"songs only", true, false, false},
                          {"jingles only, silent", false, true, true}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own file, Case1 to Case3, so tables made for one case cannot be found
        // by the next.
        OpenFresh(QStringLiteral("c:\\Data\\Case%1.mdb").arg(++n));
        if (c.songs)
            AddSongs();
        if (c.jingles)
            AddJingles();
        Ui().Clear();
        station.SetSilentMode(c.silent);
        EXPECT_FALSE(station.ImportLegacyInformation());
        EXPECT_EQ(Ui().Prompts(), c.silent ? QStringList() : QStringList{kNoLegacyTables});
        const std::vector<QVariantList> library = Library({"ItemTitle"});
        ASSERT_EQ(library.size(), 1u);
        EXPECT_EQ(library[0][0].toString(), QStringLiteral("Old item"));
    }
}

// The library has been emptied and row 1 could be copied before row 2 fails in the bad value case,
// so the old item survives only if the whole import is undone.
TEST_F(LegacyImport, AFailingRowUndoesTheWholeImport) {
    struct Case {
        const char* name;
        const char* songWithout;   // a source field the Songs table lacks
        QVariant badYear;          // a value the library's Year does not take
    };
    // An invalid QVariant marks a case without a bad year; its second song then gets Year 1,
    // leaving the missing Gender column as the cause of failure.
    const Case cases[] = {{"missing field", "Gender", QVariant()}, {"bad value", "", QStringLiteral("not a year")}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenFresh(QStringLiteral("c:\\Data\\Case%1.mdb").arg(++n));
        std::vector<Column> columns = kSongColumns;
        // The legacy column must be text, or the source table could not hold "not a year" and the
        // failure would come before the import.
        if (c.badYear.isValid())
            columns[13].type = dbText;   // Year held as text in the legacy table
        MakeLegacyTable(QStringLiteral("Songs"), columns, c.songWithout);
        AddRow("Songs", {{"SongNumber", 1}, {"SongTitle", "Fine"}});
        AddRow("Songs", {{"SongNumber", 2}, {"SongTitle", "Bad"}, {"Year", c.badYear.isValid() ? c.badYear : QVariant(1)}});
        // With both tables present, the import gets past the missing-table check and fails on the
        // rows themselves.
        AddJingles();
        Ui().Clear();
        EXPECT_FALSE(station.ImportLegacyInformation());
        ASSERT_EQ(Ui().Prompts().size(), 1);
        EXPECT_TRUE(Ui().Prompts().front().startsWith(QStringLiteral("There was a problem importing the legacy items")))
            << Ui().Prompts().front().toStdString();
        const std::vector<QVariantList> library = Library({"ItemTitle"});
        ASSERT_EQ(library.size(), 1u);
        EXPECT_EQ(library[0][0].toString(), QStringLiteral("Old item"));
        // Level 0 means the failed import left no transaction open, which would otherwise take in
        // later writes.
        EXPECT_EQ(Workspace::Default().TransactionLevel(), 0);
    }
}

TEST_F(LegacyImport, ALibraryThatCannotBeEmptiedIsReported) {
    // a current file without its library table: the open does not add it
    const QString path = QStringLiteral("c:\\Data\\NoLibrary.mdb");
    MakeStationFile(path, QStringLiteral("No Library"));
    // The version marks the file as current, so opening it does not add the library table.
    SetDescriptionField(path, QStringLiteral("Version"), 2.604f);
    {
        // The inner block releases this second handle before the station opens the same file.
        auto other = Workspace::Default().OpenDatabase(path);
        ASSERT_EQ(ValidateSettingsTable(*other), 0);
    }
    station.SetSilentMode(true);
    station.OpenStationDatabase(path, QString());
    db = station.dbDatabase();
    // Both legacy tables exist, so the only thing left to fail is emptying the library.
    AddSongs();
    AddJingles();
    Ui().Clear();
    station.SetSilentMode(false);
    EXPECT_FALSE(station.ImportLegacyInformation());
    ASSERT_EQ(Ui().Prompts().size(), 1);
    EXPECT_TRUE(Ui().Prompts().front().startsWith(
        QStringLiteral("There was a problem The contents of the current Database could not be removed")));
    // The same failure again in silent mode: still False, but nothing is shown.
    station.SetSilentMode(true);
    Ui().Clear();
    EXPECT_FALSE(station.ImportLegacyInformation());
    EXPECT_TRUE(Ui().Shown().empty());
}

TEST_F(LegacyImport, SilentAndClosedImports) {
    AddSongs();
    AddJingles();
    station.SetSilentMode(true);
    EXPECT_TRUE(station.ImportLegacyInformation());
    EXPECT_TRUE(Ui().Shown().empty());
    // Three songs and two jingles make five; the old item is gone.
    EXPECT_EQ(Library({"ItemTitle"}).size(), 5u);
    // a second import starts again from an empty library
    EXPECT_TRUE(station.ImportLegacyInformation());
    EXPECT_EQ(Library({"ItemTitle"}).size(), 5u);

    station.CloseStationDatabase();
    station.SetSilentMode(false);
    // A closed station gives False without a prompt, even with silent mode off.
    EXPECT_FALSE(station.ImportLegacyInformation());
    EXPECT_TRUE(Ui().Shown().empty());
}

} // namespace
} // namespace orvale
