/*
 * Tests the Settings table of the station database, in which a setting equal to its default has no
 * row. WriteDatabaseSetting and ReadDatabaseSetting work through an open recordset, by a seek on a
 * table and by a search on other kinds. DatabaseSettingRows reads the rows once and must then
 * answer as the seeks do. SetUp creates the database, lets ValidateSettingsTable make the table
 * and opens it as rs; tests that drop the table or its index release rs first.
 */
#include "engine/stationdb/DAO_DatabaseFunctions.h"
#include "engine/stationdb/StationTables.h"
#include "platform/dao/Dao.h"
#include "testsupport/TestRoot.h"
#include <gtest/gtest.h>

namespace orvale {
namespace {

using namespace platform::dao;

class SettingRows : public ::testing::Test {
protected:
    void SetUp() override {
        // Writing a file there first gives the database an existing folder.
        orvale::testing::WriteFile(QStringLiteral("c:\\station\\keep"), {});
        db = Workspace::Default().CreateDatabase(QStringLiteral("c:\\station\\station.mdb"));
        ASSERT_TRUE(db);
        ASSERT_EQ(ValidateSettingsTable(*db), 0);
        rs = db->OpenRecordset(QStringLiteral("Settings"));
        ASSERT_TRUE(rs);
    }
    int rows() { return rs->RecordCount(); }
    std::shared_ptr<Database> db;
    // Declared after db, so it is destroyed before the database it reads from.
    std::unique_ptr<Recordset> rs;
};

// The comparison follows the Basic rules for mixed types: True equals -1 and Empty equals both 0
// and an empty text, but Null does not even equal Null and is therefore stored.
TEST_F(SettingRows, AValueEqualToItsDefaultHasNoRow) {
    struct Case {
        QVariant value;
        QVariant defaultValue;
        bool stored;
    };
    const Case cases[] = {
        {QStringLiteral("abc"), QStringLiteral("abc"), false},
        {QStringLiteral("abc"), QStringLiteral("ABC"), true},   // texts compare case and all
        {QString(QLatin1String("")), QString(QLatin1String("")), false},
        {QStringLiteral("0"), QString(QLatin1String("")), true},
        {7, QStringLiteral("7"), true},                            // a number never equals a text
        {7, 7.0, false},
        {QVariant(), 0, false},                                    // Empty equals 0 and ""
        {QVariant(), QString(QLatin1String("")), false},
        {VbNull(), VbNull(), true},                                // Null equals nothing
        {true, -1, false},
    };
    int i = 0;
    for (const Case& c : cases) {
        // A key of its own for each case, so a row stored by one case cannot answer for another.
        const QString key = QStringLiteral("Key%1").arg(i++);
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(WriteDatabaseSetting(rs.get(), key, c.value, c.defaultValue, false), 0);
        // The word default is not among the values written, so getting it back means that there is
        // no row.
        const QVariant read = ReadDatabaseSetting(rs.get(), key, QStringLiteral("default"));
        EXPECT_EQ(read != QVariant(QStringLiteral("default")), c.stored);
    }
    EXPECT_TRUE(orvale::testing::Ui().Shown().empty());
}

TEST_F(SettingRows, WritingTheDefaultRemovesTheRow) {
    ASSERT_EQ(WriteDatabaseSetting(rs.get(), QStringLiteral("Log.CartsColour"), 255, 13631439, false), 0);
    ASSERT_EQ(WriteDatabaseSetting(rs.get(), QStringLiteral("Other"), QStringLiteral("x"), QString(), false), 0);
    // The key is found in another case, and the number comes back as text.
    EXPECT_EQ(ReadDatabaseSetting(rs.get(), QStringLiteral("log.cartscolour"), 13631439).toString(), QStringLiteral("255"));
    // Writing the key again changes its row: the count stays at 2, this key and Other.
    ASSERT_EQ(WriteDatabaseSetting(rs.get(), QStringLiteral("Log.CartsColour"), 300, 13631439, false), 0);
    EXPECT_EQ(rows(), 2);
    // Now the value is the default, so the row goes and the next read falls back to the default
    // passed in.
    ASSERT_EQ(WriteDatabaseSetting(rs.get(), QStringLiteral("Log.CartsColour"), 13631439, 13631439, false), 0);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(ReadDatabaseSetting(rs.get(), QStringLiteral("Log.CartsColour"), 13631439).toInt(), 13631439);
    // reading with nothing to read from gives Empty, not the default
    EXPECT_FALSE(ReadDatabaseSetting(nullptr, QStringLiteral("Other"), 5).isValid());
    EXPECT_FALSE(ReadDatabaseSetting(rs.get(), QString(), 5).isValid());
    // Writing to no recordset counts as success and does nothing.
    EXPECT_EQ(WriteDatabaseSetting(nullptr, QStringLiteral("Other"), 1, 0, false), 0);
}

TEST_F(SettingRows, LongKeysShareTheRowOfTheirFirst250Characters) {
    const QString stem(250, QLatin1Char('k'));
    ASSERT_EQ(WriteDatabaseSetting(rs.get(), stem + QStringLiteral("-one"), QStringLiteral("1"), QString(), false), 0);
    ASSERT_EQ(WriteDatabaseSetting(rs.get(), stem + QStringLiteral("-two"), QStringLiteral("2"), QString(), false), 0);
    // Both keys are cut to the 250 letters of the stem, so the second write has replaced the first
    // one's value.
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(ReadDatabaseSetting(rs.get(), stem, QString()).toString(), QStringLiteral("2"));
    ASSERT_TRUE(rs->Seek(QStringLiteral("="), stem));
    EXPECT_EQ(rs->Value(QStringLiteral("Item")).toString(), stem);
}

TEST_F(SettingRows, OtherRecordsetsFindTheTrimmedKeyAsAValue) {
    // The quotes belong to the key. They must be matched as text and not end the key within a
    // search expression.
    ASSERT_EQ(WriteDatabaseSetting(rs.get(), QStringLiteral("Pad\" OR \"1\"=\"1"), QStringLiteral("q"), QString(), false), 0);
    ASSERT_EQ(WriteDatabaseSetting(rs.get(), QStringLiteral("Pad"), QStringLiteral("p"), QString(), false), 0);
    // A dynaset has no Seek, so this goes through the search, which trims blanks from the key; the
    // seek on a table keeps them, as a later test shows.
    auto dynaset = db->OpenRecordset(QStringLiteral("SELECT * FROM [Settings]"), dbOpenDynaset);
    ASSERT_TRUE(dynaset);
    EXPECT_EQ(ReadDatabaseSetting(dynaset.get(), QStringLiteral("  Pad "), QString()).toString(), QStringLiteral("p"));
    EXPECT_EQ(ReadDatabaseSetting(dynaset.get(), QStringLiteral("Pad\" OR \"1\"=\"1"), QString()).toString(),
              QStringLiteral("q"));
    ASSERT_EQ(WriteDatabaseSetting(dynaset.get(), QStringLiteral(" Pad"), QStringLiteral("changed"), QString(), false), 0);
    // The write through the dynaset changed the row of Pad and added none under the untrimmed key,
    // so the table recordset sees the new value.
    EXPECT_EQ(ReadDatabaseSetting(rs.get(), QStringLiteral("Pad"), QString()).toString(), QStringLiteral("changed"));
}

TEST_F(SettingRows, ValuesOfOtherKindsComeBackAsTheirText) {
    const QDateTime sent(QDate(2026, 12, 18), QTime(14, 30, 5));
    ASSERT_EQ(WriteDatabaseSetting(rs.get(), QStringLiteral("MusicLog.LastSent"), sent, 0, false), 0);
    ASSERT_EQ(WriteDatabaseSetting(rs.get(), QStringLiteral("Flag"), true, false, false), 0);
    ASSERT_EQ(WriteDatabaseSetting(rs.get(), QStringLiteral("Nothing"), VbNull(), QString(), false), 0);
    // A date is stored in ISO form, without the local date format.
    EXPECT_EQ(ReadDatabaseSetting(rs.get(), QStringLiteral("MusicLog.LastSent")).toString(),
              QStringLiteral("2026-12-18T14:30:05"));
    EXPECT_EQ(ReadDatabaseSetting(rs.get(), QStringLiteral("Flag")).toString(), QStringLiteral("True"));
    // A stored Null is a value: it comes back as Null, and the default of 1 is not used.
    EXPECT_TRUE(IsVbNull(ReadDatabaseSetting(rs.get(), QStringLiteral("Nothing"), 1)));
}

TEST_F(SettingRows, ATableWithoutItsValueColumnIsCompleted) {
    rs.reset();
    ASSERT_TRUE(db->Execute(QStringLiteral("DROP TABLE [Settings]")));
    // Built by hand with the key column alone, to give ValidateSettingsTable an incomplete table
    // that already holds a row.
    auto table = db->CreateTableDef(QStringLiteral("Settings"));
    Field item = table->CreateField(QStringLiteral("Item"), dbText);
    item.AllowZeroLength = true;
    ASSERT_TRUE(table->AppendField(item));
    ASSERT_TRUE(db->AppendTableDef(*table));
    ASSERT_TRUE(db->Execute(QStringLiteral("INSERT INTO [Settings] ([Item]) VALUES (?)"), {QStringLiteral("Kept")}));
    ASSERT_EQ(ValidateSettingsTable(*db), 0);
    rs = db->OpenRecordset(QStringLiteral("Settings"));
    EXPECT_EQ(rows(), 1);
    // The old row has survived, with Null in the added column, and so reads as Null rather than as
    // the default of 5.
    EXPECT_TRUE(IsVbNull(ReadDatabaseSetting(rs.get(), QStringLiteral("Kept"), 5)));
    // Writing to a table needs its index, as the last test shows, so the 0 here means that the
    // index was made along with the column.
    EXPECT_EQ(WriteDatabaseSetting(rs.get(), QStringLiteral("Kept"), QStringLiteral("v"), QString(), false), 0);
}

// The rows read at once give, key for key, what a seek on the table gives:
// keys told apart as the index tells them (the letters A to Z alone folded,
// blanks kept), cut to the column's width, a Null value as Null, and no row
// for a key that is no text.
TEST_F(SettingRows, RowsReadAtOnceGiveWhatEachSeekGives) {
    const QString stem(250, QLatin1Char('k'));
    // The accented keys are split into two literals because a hex escape takes in every hex digit
    // that follows, and the c of clair is one. The number 42 becomes text in a text column and can
    // be found as such, while a blob stays a blob and matches no key.
    const char* inserts[] = {
        "INSERT INTO [Settings] VALUES ('Mixed.Case', 'a')",
        "INSERT INTO [Settings] VALUES ('Null.Value', NULL)",
        "INSERT INTO [Settings] VALUES (NULL, 'a row without a key')",
        "INSERT INTO [Settings] VALUES (X'6B6579', 'a key stored as a blob')",
        "INSERT INTO [Settings] VALUES (42, 'a key stored as a number')",
        "INSERT INTO [Settings] VALUES ('Trailing ', 't')",
        "INSERT INTO [Settings] VALUES ('  Lead', 'l')",
        "INSERT INTO [Settings] VALUES ('\xC3\x89" "clair', 'capital accent')",
        "INSERT INTO [Settings] VALUES ('Number', 12)",
    };
    for (const char* insert : inserts)
        ASSERT_TRUE(db->Execute(QString::fromUtf8(insert))) << insert;
    ASSERT_EQ(WriteDatabaseSetting(rs.get(), stem, QStringLiteral("long"), QString(), false), 0);

    DatabaseSettingRows atOnce;
    // Read comes after the last insert, so both ways of reading see the same rows.
    ASSERT_TRUE(atOnce.Read(*db, *rs));
    // Stands for no row, which keeps a missing key apart from a stored Null.
    const QVariant none = QStringLiteral("<none>");
    struct Case {
        QString key;
        QVariant expected;   // invalid: Null
    };
    const Case cases[] = {
        {QStringLiteral("Mixed.Case"), QStringLiteral("a")},
        {QStringLiteral("MIXED.CASE"), QStringLiteral("a")},
        {QStringLiteral("Null.Value"), QVariant()},
        {QStringLiteral("key"), none},
        {QStringLiteral("42"), QStringLiteral("a key stored as a number")},
        {QStringLiteral("Trailing "), QStringLiteral("t")},
        {QStringLiteral("Trailing"), none},
        {QStringLiteral("  Lead"), QStringLiteral("l")},
        {QStringLiteral("Lead"), none},
        {QString::fromUtf8("\xC3\x89" "clair"), QStringLiteral("capital accent")},
        {QString::fromUtf8("\xC3\xA9" "clair"), none},
        {QStringLiteral("Number"), QStringLiteral("12")},
        {stem + QStringLiteral("-and-more"), QStringLiteral("long")},
        {QStringLiteral("Missing"), none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.left(40).toStdString());
        const QVariant seek = ReadDatabaseSetting(rs.get(), c.key, none);
        const QVariant read = atOnce.Value(c.key, none);
        if (c.expected.isValid()) {
            EXPECT_EQ(seek.toString(), c.expected.toString());
            EXPECT_EQ(read.toString(), c.expected.toString());
            // The types must agree as well, so a caller can change between the two ways without
            // getting a number where it had a text.
            EXPECT_EQ(read.typeId(), seek.typeId());
        } else {
            EXPECT_TRUE(IsVbNull(seek));
            EXPECT_TRUE(IsVbNull(read));
        }
    }
    EXPECT_FALSE(atOnce.Value(QString(), none).isValid());   // an empty key is Empty, as a seek gives it
    EXPECT_FALSE(ReadDatabaseSetting(rs.get(), QString(), none).isValid());
}

// A table whose rows cannot be read at once (here: no Value column) is
// refused whole, so that the caller reads it key by key; the engine's error
// is not left behind.
TEST_F(SettingRows, ATableThatCannotBeReadAtOnceIsRefused) {
    rs.reset();
    ASSERT_TRUE(db->Execute(QStringLiteral("DROP TABLE [Settings]")));
    // Created in SQL and not passed to ValidateSettingsTable, which would add the missing column.
    ASSERT_TRUE(db->Execute(QStringLiteral("CREATE TABLE [Settings] ([Item] TEXT)")));
    ASSERT_TRUE(db->Execute(QStringLiteral("INSERT INTO [Settings] VALUES ('Kept')")));
    rs = db->OpenRecordset(QStringLiteral("Settings"));
    ASSERT_TRUE(rs);
    // Cleared first, so that the check after Read speaks of Read alone.
    Err().Clear();
    DatabaseSettingRows atOnce;
    EXPECT_FALSE(atOnce.Read(*db, *rs));
    EXPECT_FALSE(Err());
    // After a refused Read the object holds no rows: Kept is in the table, yet the default comes
    // back.
    EXPECT_EQ(atOnce.Value(QStringLiteral("Kept"), 5).toInt(), 5);
}

TEST_F(SettingRows, AFailedWriteIsReportedUnlessSilent) {
    rs.reset();
    // A write to a table looks for the key through this index, so without it the write fails
    // before any row is touched.
    ASSERT_TRUE(db->Execute(QStringLiteral("DROP INDEX [Settings@Main]")));
    auto withoutIndex = db->OpenRecordset(QStringLiteral("Settings"));
    // The last argument silences the message, not the result: both calls return the same error,
    // and only the second shows it.
    EXPECT_EQ(WriteDatabaseSetting(withoutIndex.get(), QStringLiteral("A"), 1, 0, true), jet::NotInCollection);
    EXPECT_TRUE(orvale::testing::Ui().Shown().empty());
    EXPECT_EQ(WriteDatabaseSetting(withoutIndex.get(), QStringLiteral("A"), 1, 0, false), jet::NotInCollection);
    ASSERT_EQ(orvale::testing::Ui().Prompts().size(), 1);
    EXPECT_TRUE(orvale::testing::Ui().Prompts()[0].startsWith(
        QStringLiteral("There was a problem locating the database setting : A")));
}

} // namespace
} // namespace orvale
