#include "engine/stationdb/cOnAirControl.h"
#include "engine/stationdb/cRAudioEngine.h"
#include "engine/stationdb/tests/logstore_fixture.h"
#include "platform/VbText.h"
#include <cmath>
#include <set>

namespace orvale {
namespace {

using testing::kLogDay;
using testing::MakeEntry;
using testing::Ui;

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

// Inserts before an hour start stay in the hour before, as every read of
// that hour bounds it: once the midpoint would come closer to the hour's
// start than that, there is no room; the hour start is still the hour's
// first row, found by its own reference.
TEST_F(LogInsert, InsertsBeforeAnHourStartStayInTheHourBefore) {
    AddHourOf({MakeEntry(litCart)}, 36000.0f);
    const auto next = AddHourOf({MakeEntry(litCart)}, 39600.0f);
    const double h = next[0]->Reference;
    int placed = 0;
    while (placed < 40 && InsertBefore(h) > 0) ++placed;
    EXPECT_GT(placed, 20);
    EXPECT_LT(placed, 40);   // it ends
    EXPECT_EQ(station.GetHourStartLogItem(h)->Reference, h);
    bool complete = false;
    const auto previous = station.GetHourLogItems(h - 0.01, false, &complete);
    EXPECT_TRUE(complete);
    EXPECT_EQ(previous.size(), size_t(2 + placed));
    const auto hour = station.GetHourLogItems(h, false, &complete);
    ASSERT_EQ(hour.size(), 2u);
    EXPECT_EQ(hour[0]->Reference, h);
}

// Building a break item by item inserts before one entry again and again.
// No row other than the new one ever changes its reference: the entry on air,
// locked by the engine, keeps its row, its play mark and its timing; once the
// gap is used up the insert is refused with a message.
TEST_F(LogInsert, RepeatedInsertsMoveNoOtherRowAndEndWhenNoRoomIsLeft) {
    store->Add(QStringLiteral("3"), 50, 50);
    const auto hour = AddHourOf({MakeEntry(litCart, QStringLiteral("3")), MakeEntry(litCart, QStringLiteral("3")),
                                 MakeEntry(litCart, QStringLiteral("3"))},
                                36000.0f);
    AddHourOf({MakeEntry(litCart)}, 39600.0f);
    const double playing = hour[1]->Reference, next = hour[2]->Reference;
    ASSERT_TRUE(station.SetItemLocked(playing, true, true));
    auto engine = std::make_shared<cRAudioEngine>();
    engine->SetCurrentHour({kLogDay, 36000.0f});
    engine->CurrentItemReference = playing;
    engine->CurrentItemTimeRemain = 30;
    station.SetRAudioEngine(engine);
    station.OnAirControl()->SetGranted(true);
    std::vector<double> before;
    for (const auto& row : Rows())
        before.push_back(row->Reference);

    auto now = [] { return tySerialDate{int32_t(platform::vb::Date()), float(platform::vb::Timer())}; };
    const tySerialDate started = now();
    int placed = 0, refused = 0;
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        Ui().Clear();
        if (station.EditCommand(next, QStringLiteral("CMD"), false)) {
            ++placed;
            continue;
        }
        ++refused;
        ASSERT_EQ(Ui().Shown().size(), 1u);
        EXPECT_EQ(Ui().Shown()[0].prompt,
                  QStringLiteral("There is no room left in the log to insert an item before this item."));
        EXPECT_EQ(Ui().Shown()[0].style, platform::mb::OKOnly | platform::mb::Exclamation);
    }
    const tySerialDate ended = now();
    // the inserts go on while the midpoint of the two neighbours lies
    // strictly between them: 25 halvings of the 5 s between two entries
    EXPECT_EQ(placed, 25);
    EXPECT_EQ(refused, 5);
    station.SetSilentMode(true);
    Ui().Clear();
    EXPECT_FALSE(station.EditCommand(next, QStringLiteral("CMD"), false));
    EXPECT_TRUE(Ui().Shown().empty());

    const auto rows = Rows();
    ASSERT_EQ(rows.size(), before.size() + size_t(placed));
    std::set<double> keys;
    for (const auto& row : rows)
        keys.insert(row->Reference);
    EXPECT_EQ(keys.size(), rows.size());
    for (double reference : before)
        EXPECT_EQ(keys.count(reference), 1u) << "a row moved from " << reference;
    // every insert stands between the playing entry and the next one, in the hour
    for (const auto& row : rows)
        if (row->ItemType == litCommand) {
            EXPECT_GT(row->Reference, playing);
            EXPECT_LT(row->Reference, next);
        }
    // the entry after the inserts starts when the playing one ends, not later
    if (started.SerialDate == ended.SerialDate && ended.SerialTime < 86000) {
        const auto after = station.GetLogItem(next, false);
        EXPECT_GE(after->EstimatedStartTime, std::floor(started.SerialTime) + 30);
        EXPECT_LE(after->EstimatedStartTime, ended.SerialTime + 31);
    }
    // the engine's calls on the playing entry still find it
    EXPECT_TRUE(station.GetLogItem(playing, false));
    EXPECT_NE(station.GetNextLogItem(playing, false)->Reference, playing);
    EXPECT_TRUE(station.MarkItemPlayed(playing, {kLogDay, 36001.0f}, 50.0f, 2));
    EXPECT_TRUE(station.SetItemLocked(playing, false, true));
    EXPECT_EQ(station.GetLogItem(playing, false)->ItemStatus & rstPlayed, rstPlayed);
}

} // namespace
} // namespace orvale
