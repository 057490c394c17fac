// Library queries over a station database file with the real Database and
// Log tables: when a query is null, navigation and look-up, what a row gives
// an item, and filters that try to do more than select.
#include "engine/stationdb/StationTables.h"
#include "engine/stationdb/cDatabaseQuery.h"
#include "platform/dao/Dao.h"
#include "testsupport/TestRoot.h"
#include <gtest/gtest.h>

using namespace orvale;
namespace dao = orvale::platform::dao;

namespace {

// Gives each test a new database with empty Database and Log tables. Tests add rows through the
// helpers and query the same handle, so a query sees what was just added.
class LibraryQuery : public ::testing::Test {
protected:
    void SetUp() override {
        // Puts the folder in place before the database is created in it.
        ASSERT_TRUE(orvale::testing::WriteFile(QStringLiteral("c:\\station\\placeholder"), {}));
        db = dao::Workspace::Default().CreateDatabase(QStringLiteral("c:\\station\\Station.mdb"));
        ASSERT_TRUE(db);
        ASSERT_EQ(ValidateDatabaseTable(*db, true), 0);
        ASSERT_EQ(ValidateLogTable(*db, true), 0);
    }
    void TearDown() override {
        // TearDown runs even when SetUp failed, so db may be null here.
        // NullWhenThereIsNothingToReturn closes the database itself, so Close is also called on
        // one already closed.
        if (db) db->Close();
    }

    // Adds a library row; Category stays Null when category is null.
    void AddSong(int32_t itemNumber, const char* title, const char* category = nullptr) {
        // ItemNumber, ItemType and ItemTitle are the only other columns set, so the rest of the
        // row keeps what the table gives by default.
        auto rs = db->OpenRecordset(QStringLiteral("Database"));
        ASSERT_TRUE(rs);
        ASSERT_TRUE(rs->AddNew());
        rs->SetValue(QStringLiteral("ItemNumber"), itemNumber);
        rs->SetValue(QStringLiteral("ItemType"), int32_t(litSong));
        rs->SetValue(QStringLiteral("ItemTitle"), QString::fromUtf8(title));
        if (category) rs->SetValue(QStringLiteral("Category"), QString::fromUtf8(category));
        ASSERT_TRUE(rs->Update()) << dao::Err().Description.toStdString();
    }
    void AddLogRow(double reference) {
        auto rs = db->OpenRecordset(QStringLiteral("Log"));
        ASSERT_TRUE(rs);
        ASSERT_TRUE(rs->AddNew());
        rs->SetValue(QStringLiteral("RIndex"), reference);
        ASSERT_TRUE(rs->Update()) << dao::Err().Description.toStdString();
    }
    // Gives -1 when the table cannot be opened, so a dropped table is not mistaken for an empty
    // one, which gives 0.
    int32_t RowsOf(const QString& table) {
        auto rs = db->OpenRecordset(table);
        return rs ? rs->RecordCount() : -1;
    }
    // The titles of the three songs in order of adding.
    void AddThree() {
        // Categories A, B, A let a filter on A pick the first and last rows and skip the middle
        // one.
        AddSong(101, "One", "A");
        AddSong(102, "Two", "B");
        AddSong(103, "Three", "A");
    }

    std::shared_ptr<dao::Database> db;
};

TEST_F(LibraryQuery, NullWhenThereIsNothingToReturn) {
    EXPECT_FALSE(cDatabaseQuery::GetDatabaseItems(nullptr));
    // an empty table, with and without a filter
    EXPECT_FALSE(cDatabaseQuery::GetDatabaseItems(db.get()));
    EXPECT_FALSE(cDatabaseQuery::GetDatabaseItems(db.get(), "[ItemNumber]=1"));
    AddThree();
    // The first filter is valid but matches no row; the others are incomplete, name an unknown
    // column or leave a quote open. All give null, so a caller cannot tell "no rows" from "bad
    // filter" by the result alone.
    for (const char* filter : {"[ItemNumber]=999", "[ItemNumber]=", "[NoSuchColumn]=1", "ItemTitle = 'unclosed"}) {
        EXPECT_FALSE(cDatabaseQuery::GetDatabaseItems(db.get(), QString::fromLatin1(filter))) << filter;
    }
    // The failed filters must leave the database usable for the next query.
    EXPECT_TRUE(cDatabaseQuery::GetDatabaseItems(db.get()));
    db->Close();
    EXPECT_FALSE(cDatabaseQuery::GetDatabaseItems(db.get()));
}

TEST_F(LibraryQuery, FiltersInTheEnginesDialect) {
    AddThree();
    // This title holds double quotes, which the filter has to double, and its missing category is
    // the one row that "Is Null" finds.
    AddSong(104, "Say \"Hi\"");
    struct Case {
        const char* filter;
        int32_t rows;
    };
    // The row counts follow from the four songs: for example, numbers above 101 and below 104 are
    // 102 and 103, so 2 rows. An empty filter returns all 4.
    const Case cases[] = {
        {"", 4},
        {"[Category]='A'", 2},
        {"[Category]=\"b\"", 1},          // Jet's double-quoted literal, case ignored
        {"[ItemTitle]=\"Say \"\"Hi\"\"\"", 1},
        {"[Category] Is Null", 1},
        {"[ItemNumber]>101 AND [ItemNumber]<104", 2},
    };
    for (const Case& c : cases) {
        auto query = cDatabaseQuery::GetDatabaseItems(db.get(), QString::fromLatin1(c.filter));
        ASSERT_TRUE(query) << c.filter;
        EXPECT_EQ(query->NumberItems(), c.rows) << c.filter;
    }
}

// Each filter starts with 1=1, which on its own would select every row, so the null result comes
// from the second statement. Even a plain SELECT after the semicolon is refused.
TEST_F(LibraryQuery, AFilterThatTriesToWriteIsRefusedAndTheLogStays) {
    AddThree();
    AddLogRow(9000.25);
    AddLogRow(9000.5);
    for (const char* filter : {"1=1; DELETE FROM [Log]", "1=1; DELETE * FROM [Log]", "1=1;\nDROP TABLE [Log]",
                               "1=1; UPDATE [Log] SET [RIndex]=0", "1=1; INSERT INTO [Log] ([RIndex]) VALUES (1)",
                               "1=1; DELETE FROM [Database]; --", "1=1; SELECT 1", "1=1; ATTACH 'x.db' AS x"}) {
        EXPECT_FALSE(cDatabaseQuery::GetDatabaseItems(db.get(), QString::fromLatin1(filter))) << filter;
    }
    // The counts and the table look-up confirm that nothing ran before the refusal: both log rows,
    // all three songs and the Log table itself are still there.
    EXPECT_EQ(RowsOf("Log"), 2);
    EXPECT_EQ(RowsOf("Database"), 3);
    ASSERT_TRUE(db->TableDefs("Log"));
}

// A filter reads the library table and nothing else: rows of other tables,
// the schema, pragmas and attached files stay out of reach.
TEST_F(LibraryQuery, AFilterThatReadsAnotherTableIsRefused) {
    AddThree();
    AddLogRow(9000.25);
    // Sub-queries are refused as well as unions. With one log row the third filter compares
    // against 1 + 100 = 101, so it would have returned 102 and 103 if it were allowed.
    for (const char* filter : {"0 UNION SELECT * FROM sqlite_master", "0 UNION SELECT * FROM [Log]",
                               "[ItemNumber] > (SELECT COUNT(*) FROM [Log]) + 100",
                               "[ItemNumber] IN (SELECT rootpage FROM sqlite_schema)",
                               "[ItemNumber] IN (SELECT cid FROM pragma_table_info('Log'))",
                               "[ItemNumber] IN (SELECT NextValue FROM MSysDaoColumns)"}) {
        // Cleared before each filter, so the error number checked below belongs to this filter and
        // not to the one before.
        dao::Err().Clear();
        EXPECT_FALSE(cDatabaseQuery::GetDatabaseItems(db.get(), QString::fromLatin1(filter))) << filter;
        EXPECT_EQ(dao::Err().Number, dao::jet::InvalidOperation) << filter;
    }
    // a sub-query of the library itself is a read of the library
    auto query = cDatabaseQuery::GetDatabaseItems(db.get(), "[ItemNumber] > (SELECT MIN([ItemNumber]) FROM [Database])");
    ASSERT_TRUE(query);
    // The smallest number is 101, which leaves 102 and 103.
    EXPECT_EQ(query->NumberItems(), 2);
    EXPECT_EQ(RowsOf("Log"), 1);
}

TEST_F(LibraryQuery, ARowFillsEveryFieldAndNullsGiveEmpty) {
    auto rs = db->OpenRecordset(QStringLiteral("Database"));
    ASSERT_TRUE(rs && rs->AddNew());
    // Category is left out on purpose to check that Null becomes empty text. The times, such as
    // 187.25 and 9.75, are exact in single precision, so they can be compared for equality after
    // the conversion from double.
    const std::pair<const char*, QVariant> values[] = {
        {"ItemNumber", 77},           {"ItemType", int32_t(litLink)}, {"Media", "CD"},
        {"MediaItemNumber", 5},       {"MediaTrackNumber", 12},       {"ItemTitle", " Padded "},
        {"Artists", "Band"},          {"Description", "Long text"},   {"HDReference", "00042"},
        {"Type", "Jingle"},           {"Gender", "M"},                {"Notes", "n"},
        {"WebNotes", "w"},            {"DABNotes", "d"},              {"Year", 1999},
        {"EndingType", int32_t(cheFades)}, {"RecordingNumber", "R1"}, {"RecordLabel", "Label"},
        {"Composer", "C"},            {"Publisher", "P"},             {"Promoter", "Pr"},
        {"Length", 187.25},           {"IntroStart", 1.5},            {"IntroEnd", 9.75},
        {"Extro", 180.0},             {"Sweeper", 1},
    };
    // Stops at the first column that is not accepted and names it, instead of failing later on a
    // field comparison.
    for (const auto& [column, value] : values) ASSERT_TRUE(rs->SetValue(QString::fromLatin1(column), value)) << column;
    ASSERT_TRUE(rs->Update());

    auto query = cDatabaseQuery::GetDatabaseItems(db.get());
    ASSERT_TRUE(query);
    auto item = query->GetCurrentItem();
    ASSERT_TRUE(item);
    // Reference is not among the values set above; the table supplies it.
    EXPECT_GT(item->Reference, 0);
    EXPECT_EQ(item->ItemNumber, 77);
    EXPECT_EQ(item->ItemType, litLink);
    EXPECT_EQ(item->Media, "CD");
    EXPECT_EQ(item->MediaItemNumber, 5);
    EXPECT_EQ(item->MediaTrackNumber, 12);
    EXPECT_EQ(item->ItemTitle, " Padded ");   // taken as stored
    EXPECT_EQ(item->Artists, "Band");
    EXPECT_EQ(item->Description, "Long text");
    EXPECT_EQ(item->HDReference, "00042");
    EXPECT_EQ(item->CategoryString, "");      // Null
    EXPECT_EQ(item->TypeString, "Jingle");
    EXPECT_EQ(item->Gender, "M");
    EXPECT_EQ(item->Notes, "n");
    EXPECT_EQ(item->WebNotes, "w");
    EXPECT_EQ(item->DABNotes, "d");
    EXPECT_EQ(item->Year, 1999);
    EXPECT_EQ(item->EndingType, cheFades);
    EXPECT_EQ(item->RecordingNumber, "R1");
    EXPECT_EQ(item->RecordLabel, "Label");
    EXPECT_EQ(item->Composer, "C");
    EXPECT_EQ(item->Publisher, "P");
    EXPECT_EQ(item->Promoter, "Pr");
    EXPECT_EQ(item->Length, 187.25f);
    EXPECT_EQ(item->IntroStart, 1.5f);
    EXPECT_EQ(item->IntroEnd, 9.75f);
    EXPECT_EQ(item->Extro, 180.0f);
    EXPECT_EQ(item->Sweeper, 1);
}

// Walks off both ends of a one-row result. Past either end the query rests on a marker, and from
// there only a step back towards the row or a look-up by reference returns an item.
TEST_F(LibraryQuery, NavigationOnOneRow) {
    AddSong(101, "Only");
    auto query = cDatabaseQuery::GetDatabaseItems(db.get());
    ASSERT_TRUE(query);
    auto first = query->GetCurrentItem();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->ItemTitle, "Only");
    // The step past the only row lands on the end marker.
    EXPECT_FALSE(query->GetNextItem());
    EXPECT_FALSE(query->GetLastItem());     // still on the end marker
    EXPECT_FALSE(query->GetCurrentItem());
    // One step back from the end marker is the row itself; the next one reaches the begin marker.
    auto back = query->GetPreviousItem();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ItemTitle, "Only");
    EXPECT_FALSE(query->GetPreviousItem());
    EXPECT_FALSE(query->GetFirstItem());    // on the begin marker
    ASSERT_TRUE(query->GetCurrentItem(first->Reference));   // a look-up puts it back on the row
    ASSERT_TRUE(query->GetLastItem());
    ASSERT_TRUE(query->GetFirstItem());
}

TEST_F(LibraryQuery, NavigationAndLookUpOnThreeRows) {
    AddThree();
    auto query = cDatabaseQuery::GetDatabaseItems(db.get());
    ASSERT_TRUE(query);
    // A null item becomes "-", so a wrong null shows as a failed comparison and not as a crash.
    auto titleOf = [](const std::unique_ptr<cDatabaseItem>& item) { return item ? item->ItemTitle : QString("-"); };

    // A new query stands on its first row, so the first step gives the second song.
    EXPECT_EQ(titleOf(query->GetNextItem()), "Two");
    const int32_t twoRef = query->GetCurrentItem()->Reference;
    EXPECT_EQ(titleOf(query->GetLastItem()), "Three");
    EXPECT_EQ(titleOf(query->GetPreviousItem()), "Two");
    EXPECT_EQ(titleOf(query->GetFirstItem()), "One");

    EXPECT_EQ(titleOf(query->GetCurrentItem(twoRef)), "Two");
    // Only a positive reference starts a look-up. Zero and negative values return the item at the
    // current position, which is still Two.
    EXPECT_EQ(titleOf(query->GetCurrentItem(0)), "Two");
    EXPECT_EQ(titleOf(query->GetCurrentItem(-5)), "Two");
    EXPECT_FALSE(query->GetCurrentItem(twoRef + 1000));

    EXPECT_EQ(titleOf(query->GetFirstItem()), "One");
    // Counting moves the query to its last row, so the current item is Three afterwards and there
    // is no next one. Callers that count in mid-walk must find their place again.
    EXPECT_EQ(query->NumberItems(), 3);
    EXPECT_EQ(titleOf(query->GetCurrentItem()), "Three");
    EXPECT_FALSE(query->GetNextItem());
}

TEST_F(LibraryQuery, ItemsAreCopiesAndTheResultIsASnapshot) {
    AddThree();
    auto query = cDatabaseQuery::GetDatabaseItems(db.get(), "[Category]='A'");
    ASSERT_TRUE(query);
    auto item = query->GetCurrentItem();
    ASSERT_TRUE(item);
    // Changing the returned item must not reach the query, which builds a separate item for each
    // call.
    item->ItemTitle = "Changed";
    EXPECT_EQ(query->GetCurrentItem()->ItemTitle, "One");

    AddSong(104, "Later", "A");
    // The table now has another A song and has lost 103, yet the query keeps the two rows it found
    // when it was made.
    ASSERT_TRUE(db->Execute("DELETE FROM [Database] WHERE [ItemNumber]=103"));
    EXPECT_EQ(query->NumberItems(), 2);
    // The count left the query on its last row, and that row can still be read although it was
    // deleted from the table.
    EXPECT_EQ(query->GetCurrentItem()->ItemTitle, "Three");
    // Three songs, one added and one deleted, leave three.
    EXPECT_EQ(RowsOf("Database"), 3);
}

} // namespace
