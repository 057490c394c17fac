/*
 * Checks how the ending of a log entry is changed and how entries are locked. The fixture writes
 * one automation hour at 10:00 with two carts, keeps the references of the hour start and the
 * first cart, and collects the ItemEndingChanged events. The tests call SetItemEnding or
 * SetItemLocked and read the rows back, so that return value, stored row, event and the hour
 * start's edited flag are held against each other.
 */
#include "engine/stationdb/cRAudioEngine.h"
#include "engine/stationdb/tests/logstore_fixture.h"

namespace orvale {
namespace {

using namespace platform::dao;
using testing::kLogDay;
using testing::MakeEntry;

class LogEnding : public testing::LogStoreFixture {
protected:
    void SetUp() override {
        LogStoreFixture::SetUp();
        store->Add(QStringLiteral("1"), 185, 180);
        auto automation = MakeEntry(litHourStart);
        automation->SetInformation(1, 2);   // the hour runs in automation
        cLogItems items;
        items.Add(automation);
        items.Add(MakeEntry(litCart, QStringLiteral("1")));
        items.Add(MakeEntry(litCart, QStringLiteral("1")));
        tySerialDate at{kLogDay, 36000.0f};
        ASSERT_TRUE(station.AddHour(at, &items));
        // AddHour fills in the references, so they can be read only after it. Item counts from 1:
        // 1 is the hour start, 2 the first cart.
        hour = items.Item(1)->Reference;
        entry = items.Item(2)->Reference;
        // Connected after the hour is written, so events holds only what a test itself causes.
        QObject::connect(&station, &cStationDatabase::ItemEndingChanged,
                         [this](double reference, enLogItemEndTypes ending) { events.push_back({reference, ending}); });
    }
    enLogItemEndTypes Ending() { return station.GetLogItem(entry, false)->ActualEndType; }

    double hour = 0, entry = 0;
    std::vector<std::pair<double, enLogItemEndTypes>> events;
};

TEST_F(LogEnding, AnAutomationHourTakesNoStopEnding) {
    EXPECT_FALSE(station.SetItemEnding(entry, retStop));
    EXPECT_EQ(Ending(), retAuto);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(station.GetLogItem(hour, false)->ItemFlags & rhsfHourEdited, 0);

    // a locked entry's ending can still change
    ASSERT_TRUE(station.SetItemLocked(entry, true, true));
    ASSERT_TRUE(station.SetItemEnding(entry, retSweep));
    const auto changed = station.GetLogItem(entry, false);
    EXPECT_EQ(changed->ActualEndType, retSweep);
    EXPECT_EQ(changed->ScheduledEndType, retSweep);
    EXPECT_EQ(events, (std::vector<std::pair<double, enLogItemEndTypes>>{{entry, retSweep}}));
    EXPECT_NE(station.GetLogItem(hour, false)->ItemFlags & rhsfHourEdited, 0);

    // References count days, so 1e-6 is about 0.09 s: the lookup does not settle for a near
    // neighbour.
    EXPECT_FALSE(station.SetItemEnding(entry + 1e-6, retAuto));   // no such entry
    EXPECT_FALSE(station.SetItemEnding(0, retAuto));
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(LogEnding, TheHourOnAir) {
    auto engine = std::make_shared<cRAudioEngine>();
    // With the entry's hour on air the engine's mode decides: automation refuses even the sweep
    // that the same hour accepts off air, and live assist allows a stop although the hour start
    // still says automation.
    engine->SetCurrentHour({kLogDay, 36000.0f});
    station.SetRAudioEngine(engine);
    engine->SetMode(rmAutomation, false);
    EXPECT_FALSE(station.SetItemEnding(entry, retSweep));
    // live assist: even a stop in an automation hour
    engine->SetMode(rmLiveAssist, false);
    EXPECT_TRUE(station.SetItemEnding(entry, retStop));
    EXPECT_EQ(Ending(), retStop);
}

// Once the entry is found the call succeeds: a failed update raises no event,
// and the hour is still marked edited and retimed.
TEST_F(LogEnding, AFailedUpdateRaisesNoEventAndTheHourIsStillRetimed) {
    // Only a new ActualEndType on rows of the entry's type is refused, so the hour start can still
    // be flagged and retimed.
    Execute(QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE OF ActualEndType ON Log WHEN OLD.EntryType = 2 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // A wrong length is planted so that the retime shows: two carts of 180 s give 360.
    Execute(QStringLiteral("UPDATE Log SET EstimatedLength = 1 WHERE RIndex = ?"), {hour});
    EXPECT_TRUE(station.SetItemEnding(entry, retSweep));
    EXPECT_EQ(Ending(), retAuto);
    EXPECT_TRUE(events.empty());
    const auto start = station.GetLogItem(hour, false);
    EXPECT_NE(start->ItemFlags & rhsfHourEdited, 0);
    EXPECT_EQ(start->EstimatedLength, 360.0f);
}

TEST_F(LogEnding, LocksSetAndClearOneFlag) {
    cLogItem flagged;
    flagged.Reference = entry;
    flagged.ItemFlags = 3;
    ASSERT_TRUE(station.SaveLogItem(0, &flagged));
    // Each step starts from the flags the one before left, so their order matters. A lock by
    // automation adds 8192 (3 + 8192 = 8195), any other lock adds 4096 (8195 + 4096 = 12291), and
    // unlocking clears only the flag of its own kind. An empty QVariant or Null() counts as not by
    // automation.
    const struct {
        bool lock;
        QVariant byAutomation;
        int32_t flags;
    } steps[] = {
        {true, true, 8195}, {false, true, 3}, {true, true, 8195}, {true, false, 12291},
        {false, QVariant(), 8195}, {false, Null(), 8195}, {false, false, 8195}, {true, QVariant(), 12291},
    };
    for (const auto& s : steps) {
        EXPECT_TRUE(station.SetItemLocked(entry, s.lock, s.byAutomation));
        EXPECT_EQ(station.GetLogItem(entry, false)->ItemFlags, s.flags);
    }
    EXPECT_FALSE(station.SetItemLocked(entry + 1e-6, true, true));
    // an entry without flags is left without them: neither lock changes it
    Execute(QStringLiteral("UPDATE Log SET EntryFlags = NULL WHERE RIndex = ?"), {entry});
    for (bool lock : {true, false}) {
        EXPECT_TRUE(station.SetItemLocked(entry, lock, true));
        EXPECT_TRUE(IsNull(RowField(entry, QStringLiteral("EntryFlags"))));
    }
}

} // namespace
} // namespace orvale
