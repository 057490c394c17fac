#include "engine/stationdb/tests/logstore_fixture.h"

namespace orvale {
namespace {

using testing::kLogDay;
using testing::MakeEntry;

class LogRead : public testing::LogStoreFixture {
protected:
    double Reference(const std::shared_ptr<cLogItem>& item) { return item ? item->Reference : -1.0; }
};

TEST_F(LogRead, AnEmptyLogHasNothingToFind) {
    EXPECT_TRUE(station.IsLogEmpty());
    EXPECT_FALSE(station.GetFirstLogItem());
    EXPECT_FALSE(station.GetLastLogItem());
    EXPECT_FALSE(station.GetFirstLogItem(1.0, false));
    EXPECT_FALSE(station.GetLastLogItem(99999.0, false));
    station.CloseStationDatabase();
    EXPECT_FALSE(station.IsLogEmpty());   // no database: false
}

TEST_F(LogRead, WalkingByReference) {
    const auto hour = AddHourOf({MakeEntry(litCart), MakeEntry(litSong)}, 36000.0f);
    const double h = hour[0]->Reference, a = hour[1]->Reference, b = hour[2]->Reference;
    const double between = (a + b) / 2;
    EXPECT_FALSE(station.IsLogEmpty());
    const struct {
        const char* what;
        std::shared_ptr<cLogItem> found;
        double expected;
    } cases[] = {
        {"first of the log", station.GetFirstLogItem(), h},
        {"last of the log", station.GetLastLogItem(), b},
        {"first at an entry", station.GetFirstLogItem(a, false), a},
        {"first after a gap", station.GetFirstLogItem(between, false), b},
        {"first from a negative reference", station.GetFirstLogItem(-5.0, false), h},
        {"last at an entry", station.GetLastLogItem(a, false), a},
        {"last before a gap", station.GetLastLogItem(between, false), a},
        {"next", station.GetNextLogItem(a, false), b},
        {"next of the last", station.GetNextLogItem(b, false), -1},
        {"previous", station.GetPreviousLogItem(a, false), h},
        {"previous of the first", station.GetPreviousLogItem(h, false), -1},
        {"entry", station.GetLogItem(a, false), a},
        {"entry not in the log", station.GetLogItem(between, false), -1},
        {"entry 0", station.GetLogItem(0, false), -1},
        {"next of 0", station.GetNextLogItem(0, false), -1},
        {"previous of -1", station.GetPreviousLogItem(-1, false), -1},
        {"hour start of -1", station.GetHourStartLogItem(-1), -1},
        {"hour start of itself", station.GetHourStartLogItem(h), h},
        {"hour start of an entry", station.GetHourStartLogItem(b), h},
        {"hour start beyond the last reference", station.GetHourStartLogItem(h + 3599.995 / 86400), h},
        {"hour start of an hour without one", station.GetHourStartLogItem(h + 1.0 / 24), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Reference(c.found), c.expected) << c.what;
}

TEST_F(LogRead, SavingTakesTheRecordsOwnReference) {
    const double r1 = cStationDatabase::GetFirstReference(kLogDay, 36000.0f);
    const double r2 = r1 + 0.001;
    cLogItem own;
    own.Reference = r1;
    own.ItemType = litCart;
    EXPECT_TRUE(station.SaveLogItem(0, &own));

    cLogItem missing;
    missing.ItemType = litSong;
    EXPECT_TRUE(station.SaveLogItem(r2, &missing));
    EXPECT_EQ(missing.Reference, r2);

    cLogItem both;
    both.Reference = r2;
    both.ItemType = litLink;
    EXPECT_TRUE(station.SaveLogItem(r1 + 0.5, &both));   // the argument does not move it

    cLogItem none;
    EXPECT_FALSE(station.SaveLogItem(0, &none));
    EXPECT_FALSE(station.SaveLogItem(-1, &none));
    EXPECT_FALSE(station.SaveLogItem(r1, nullptr));
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->ItemType, litCart);
    EXPECT_EQ(rows[1]->Reference, r2);
    EXPECT_EQ(rows[1]->ItemType, litLink);
}

TEST_F(LogRead, ARecordFromItsTextFormReadsItsCarts) {
    store->Add(QStringLiteral("10"), 60, 55);
    store->Add(QStringLiteral("20"), 5, 5);
    const auto empty = station.CreateLogItem(QString());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Serialisation(false), cLogItem().Serialisation(false));

    cLogItem source;
    source.ItemType = litVoiceLink;
    source.HDReference = QStringLiteral("10");
    source.VoiceHDReference = QStringLiteral("20");
    const auto made = station.CreateLogItem(source.Serialisation(false));
    ASSERT_TRUE(made && made->hdItem && made->VoiceHDItem);
    EXPECT_EQ(made->hdItem->Reference, QStringLiteral("10"));
    EXPECT_EQ(made->VoiceHDItem->Reference, QStringLiteral("20"));
    EXPECT_TRUE(station.IsLogEmpty());   // nothing stored

    cLogItem plain;
    plain.ItemType = litCommand;
    const auto noCarts = station.CreateLogItem(plain.Serialisation(false));
    EXPECT_FALSE(noCarts->hdItem || noCarts->VoiceHDItem);
}

} // namespace
} // namespace orvale
