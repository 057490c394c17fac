/*
 * Checks that recording a music or adverts send updates both the in-memory settings object and the
 * Settings table, and that later reads return the same values. Each test starts with a new
 * database whose Settings table has been validated and is empty. The recording calls write through
 * the database handle, while the helpers read the table back independently. Failures are checked
 * through the prompts captured by the test user interface.
 */
#include "engine/stationdb/DAO_DatabaseFunctions.h"
#include "engine/stationdb/LastSentRecords.h"
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "platform/VbText.h"
#include "platform/dao/Dao.h"
#include "testsupport/TestRoot.h"
#include <gtest/gtest.h>

namespace orvale {
namespace {

using namespace platform::dao;

class LastSent : public ::testing::Test {
protected:
    void SetUp() override {
        // Writing a file first puts the c:\station folder in place for the database.
        orvale::testing::WriteFile(QStringLiteral("c:\\station\\keep"), {});
        db = Workspace::Default().CreateDatabase(QStringLiteral("c:\\station\\station.mdb"));
        ASSERT_TRUE(db);
        ASSERT_EQ(ValidateSettingsTable(*db), 0);
    }
    QVariant row(const char* key) {
        auto rs = db->OpenRecordset(QStringLiteral("Settings"));
        return ReadDatabaseSetting(rs.get(), QString::fromLatin1(key), QStringLiteral("<none>"));
    }
    int rows() { return db->OpenRecordset(QStringLiteral("Settings"))->RecordCount(); }
    std::shared_ptr<Database> db;
    cStationDatabaseSettings settings;
    const double when = platform::vb::DateSerial(2026, 12, 18) + platform::vb::TimeSerial(9, 15, 30);
};

TEST_F(LastSent, ASendIsKeptInTheSettingsAndTheirRows) {
    // Dates count in days, so this earlier send is one day before the next one.
    RecordMusicLastSent(db.get(), settings, QStringLiteral("Importer 3.1"), when - 1, false);
    RecordMusicLastSent(db.get(), settings, QStringLiteral("Importer 3.2"), when, false);
    EXPECT_EQ(settings.MusicSentBy, QStringLiteral("Importer 3.2"));
    EXPECT_EQ(settings.MusicLastSent, when);
    // Two sends still give two rows, sender and date, because the second overwrites the first.
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(row("MusicLog.SentBy").toString(), QStringLiteral("Importer 3.2"));
    double stored = 0.0;
    ASSERT_TRUE(ReadDescriptionDate(row("MusicLog.LastSent").toString(), stored));
    EXPECT_DOUBLE_EQ(stored, when);
    EXPECT_EQ(row("AdvertsLog.SentBy").toString(), QStringLiteral("<none>"));

    RecordAdvertsLastSent(db.get(), settings, QStringLiteral("Ads"), when, false);
    EXPECT_EQ(rows(), 4);
    EXPECT_EQ(settings.MusicSentBy, QStringLiteral("Importer 3.2"));

    // a later opening reads them back
    cStationDatabaseSettings reread;
    // Silent from the start, so a problem while reading could not raise a prompt.
    reread.SetSilentMode(true);
    reread.ReadSettings(db.get(), false);
    EXPECT_EQ(reread.AdsSentBy, QStringLiteral("Ads"));
    EXPECT_DOUBLE_EQ(reread.AdsLastSent, when);
    EXPECT_DOUBLE_EQ(reread.MusicLastSent, when);
    EXPECT_TRUE(orvale::testing::Ui().Shown().empty());
}

TEST_F(LastSent, NothingIsRecordedWithoutADateASenderOrADatabase) {
    RecordMusicLastSent(db.get(), settings, QStringLiteral("x"), 0.0, false);
    RecordAdvertsLastSent(db.get(), settings, QString(), when, false);
    // Without a database even the settings object stays unchanged, unlike a failed table write.
    RecordMusicLastSent(nullptr, settings, QStringLiteral("x"), when, false);
    EXPECT_TRUE(settings.MusicSentBy.isEmpty());
    EXPECT_EQ(settings.AdsLastSent, 0.0);
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(orvale::testing::Ui().Shown().empty());
}

TEST_F(LastSent, ProblemsAreShownOnlyOutsideSilentMode) {
    // Without its table the write must fail, while the database itself stays open.
    ASSERT_TRUE(db->Execute(QStringLiteral("DROP TABLE [Settings]")));
    RecordMusicLastSent(db.get(), settings, QStringLiteral("x"), when, true);
    EXPECT_TRUE(orvale::testing::Ui().Shown().empty());
    EXPECT_EQ(settings.MusicSentBy, QStringLiteral("x"));   // the object keeps the values all the same
    RecordMusicLastSent(db.get(), settings, QStringLiteral("x"), when, false);
    ASSERT_EQ(orvale::testing::Ui().Prompts().size(), 1);
    EXPECT_TRUE(orvale::testing::Ui().Prompts()[0].startsWith(
        QStringLiteral("There was a problem opening the Station Database Settings table")));
}

} // namespace
} // namespace orvale
