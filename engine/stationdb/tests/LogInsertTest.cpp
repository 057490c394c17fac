#include "engine/stationdb/tests/logstore_fixture.h"
#include <set>

namespace orvale {
namespace {

using testing::kLogDay;
using testing::MakeEntry;

class LogInsert : public testing::LogStoreFixture {
protected:
    // Stores a cart entry at the place the store gives before `before`.
    double InsertBefore(double before) {
        const double place = station.GetInsertBeforeItemReference(before);
        if (place > 0) {
            cLogItem entry;
            entry.Reference = place;
            entry.ItemType = litCart;
            EXPECT_TRUE(station.SaveLogItem(0, &entry));
        }
        return place;
    }
};

TEST_F(LogInsert, TheMidpointBeforeAnEntry) {
    const auto first = AddHourOf({MakeEntry(litCart), MakeEntry(litSong)}, 36000.0f);
    const auto second = AddHourOf({MakeEntry(litCart)}, 39600.0f);
    const double h = first[0]->Reference, a = first[1]->Reference, last = first[2]->Reference;
    EXPECT_DOUBLE_EQ(station.GetInsertBeforeItemReference(a), h + (a - h) / 2);
    // before an hour start: at the end of the hour before
    EXPECT_DOUBLE_EQ(station.GetInsertBeforeItemReference(second[0]->Reference),
                     last + (second[0]->Reference - last) / 2);
    // no place: the first hour start (no hour before), an entry not in the log, 0
    EXPECT_EQ(station.GetInsertBeforeItemReference(h), 0.0);
    EXPECT_EQ(station.GetInsertBeforeItemReference((a + last) / 2), 0.0);
    EXPECT_EQ(station.GetInsertBeforeItemReference(0), 0.0);
}

TEST_F(LogInsert, AnHourStartWithoutTheHourBeforeHasNoPlace) {
    AddHourOf({MakeEntry(litCart)}, 36000.0f);
    const auto later = AddHourOf({MakeEntry(litCart)}, 43200.0f);   // 12:00, no 11:00 in the log
    EXPECT_EQ(station.GetInsertBeforeItemReference(later[0]->Reference), 0.0);
}

// The hour before is found by its own reference in every hour of the day,
// midnight included.
TEST_F(LogInsert, TheHourBeforeIsFoundInEveryHour) {
    std::vector<std::shared_ptr<cLogItem>> starts;
    for (int hour = 0; hour < 25; ++hour)
        starts.push_back(AddHourOf({MakeEntry(litCart)}, 3600.0f * (hour % 24), kLogDay + hour / 24)[0]);
    for (size_t k = 1; k < starts.size(); ++k) {
        const double place = station.GetInsertBeforeItemReference(starts[k]->Reference);
        EXPECT_GT(place, starts[k - 1]->Reference) << "hour " << k;
        EXPECT_LT(place, starts[k]->Reference) << "hour " << k;
    }
}

// Inserting again and again at one place never puts two entries on one key
// nor an entry into another hour: the hour is spaced out again when the
// midpoint runs out.
TEST_F(LogInsert, RepeatedInsertsAtOnePlaceStayApartAndInTheirHour) {
    const auto first = AddHourOf({MakeEntry(litCart), MakeEntry(litSong)}, 36000.0f);
    const auto next = AddHourOf({MakeEntry(litCart)}, 39600.0f);
    const double nextHour = next[0]->Reference;
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        // before the hour's last entry, and before the next hour's start
        double song = 0;
        for (const auto& row : Rows())
            if (row->ItemType == litSong)
                song = row->Reference;   // it may have been moved when the hour was spaced out
        ASSERT_GT(InsertBefore(song), 0.0);
        ASSERT_GT(InsertBefore(nextHour), 0.0);
    }
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 5u + 80u);
    std::set<double> keys;
    for (size_t k = 0; k < rows.size(); ++k) {
        keys.insert(rows[k]->Reference);
        if (k > 0)
            EXPECT_GT(rows[k]->Reference - rows[k - 1]->Reference, 2e-10) << k;
    }
    EXPECT_EQ(keys.size(), rows.size());
    // the hour start and the entries keep their order and their hour
    EXPECT_EQ(rows[0]->Reference, first[0]->Reference);
    EXPECT_EQ(rows[0]->ItemType, litHourStart);
    EXPECT_EQ(rows[rows.size() - 2]->Reference, nextHour);
    // the song is preceded by its 40 inserts and followed by the other 40
    EXPECT_EQ(rows[2 + 40]->ItemType, litSong);
    for (size_t k = 1; k + 2 < rows.size(); ++k)
        EXPECT_EQ(cStationDatabase::GetHourStartReference(rows[k]->Reference), first[0]->Reference) << k;
}

} // namespace
} // namespace orvale
