/*
 * Checks what ChangeHourMode does to the rows of one hour. The fixture writes a 10:00 hour whose
 * entries have differing actual and scheduled endings, and an 11:00 hour that must stay as it is.
 * The tests run through the modes, try the last possible row of all 24 hours, and make a change
 * fail halfway to see that nothing of it remains.
 */
#include "engine/stationdb/cRAudioEngine.h"
#include "engine/stationdb/tests/logstore_fixture.h"

namespace orvale {
namespace {

using testing::kLogDay;
using testing::MakeEntry;
using testing::Ui;

class LogHourMode : public testing::LogStoreFixture {
protected:
    // 10:00: a cart (Stop, scheduled to sweep, faded and dropped, locked), a
    // song (Auto, scheduled to stop); the 11:00 hour follows.
    void SetUp() override {
        LogStoreFixture::SetUp();
        auto cart = MakeEntry(litCart, {}, enLogItemStatus(rstGood | rstDropped));
        cart->ActualEndType = retStop;
        // Scheduled and actual endings differ in both entries, which shows whether a mode took the
        // scheduled ending, set Auto or left the actual one alone.
        cart->ScheduledEndType = retSweep;
        cart->AutoFadeStart = 12.0f;
        cart->AutoFadeLength = 2.0f;
        // The lock does not shield the cart: its ending and fades are still expected to follow the
        // mode.
        cart->ItemFlags = rfLocked | rfLockedByRAE;
        auto song = MakeEntry(litSong);
        song->ActualEndType = retAuto;
        song->ScheduledEndType = retStop;
        hour = AddHourOf({cart, song}, 36000);
        Execute(QStringLiteral("UPDATE Log SET EntryFlags = 3, ActualEndType = 0 WHERE RIndex = ?"),
                {hour[0]->Reference});
        // This cart is dropped as well, so a change that reached past the hour would show in its
        // status.
        AddHourOf({MakeEntry(litCart, {}, enLogItemStatus(rstGood | rstDropped))}, 39600);
        Ui().Clear();
    }

    std::vector<std::shared_ptr<cLogItem>> hour;
};

TEST_F(LogHourMode, TheModeAndTheEntriesFollowIt) {
    // Live assist takes the scheduled endings, automation sets Auto, and the other two modes leave
    // the endings alone. Fades and the dropped status survive only in automation with auto fade,
    // which is also the only case that runs to time; in live assist and standby the autoFade
    // argument changes nothing.
    const struct {
        const char* what;
        enRAERunMode mode;
        bool autoFade;
        bool runToTime;
        bool fadesKept;
        enLogItemEndTypes cartEnding, songEnding;
    } cases[] = {
        {"live assist ignores auto fade", rmLiveAssist, true, false, false, retSweep, retStop},
        {"automation with auto fade", rmAutomation, true, true, true, retAuto, retAuto},
        {"automation without", rmAutomation, false, false, false, retAuto, retAuto},
        {"standby keeps the endings", rmStandby, true, false, false, retStop, retAuto},
        {"query log too", rmQueryLog, false, false, false, retStop, retAuto},
    };
    const auto nextHourBefore = RawRows();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // from the middle of the hour
        ASSERT_TRUE(station.ChangeHourMode(hour[2]->Reference, c.mode, c.autoFade));
        const auto rows = Rows();
        const auto& start = rows[0];
        EXPECT_EQ(start->Information(1), float(c.mode));
        // Flags the hour start already had, here 3, are kept beside the new ones.
        EXPECT_EQ(start->ItemFlags, (c.runToTime ? int32_t(rhsfRunToTime) : 0) | 3 | rhsfHourEdited);
        EXPECT_EQ(start->ActualEndType, retStop);   // the hour start's own fields stay
        const auto& cart = rows[1];
        EXPECT_EQ(cart->AutoFadeStart, c.fadesKept ? 12.0f : 0.0f);
        EXPECT_EQ(cart->AutoFadeLength, c.fadesKept ? 2.0f : 0.0f);
        EXPECT_EQ(cart->ItemStatus & rstDropped, c.fadesKept ? rstDropped : 0);
        EXPECT_EQ(cart->ItemStatus & rstGood, rstGood);
        EXPECT_EQ(cart->ActualEndType, c.cartEnding);
        EXPECT_EQ(rows[2]->ActualEndType, c.songEnding);
        // the next hour is never touched
        EXPECT_EQ(RawRows()[3], nextHourBefore[3]);
        EXPECT_EQ(RawRows()[4], nextHourBefore[4]);
        // put the entries back for the next case
        Execute(QStringLiteral("UPDATE Log SET EntryFlags = 3, ActualEndType = 0 WHERE RIndex = ?"),
                {hour[0]->Reference});
        // Here 0 is Stop and 18 is good plus dropped; the 50 given to the song below is Auto.
        // Without this the fades cleared by one case would be missing in the next.
        Execute(QStringLiteral("UPDATE Log SET ActualEndType = 0, AutoFadeStart = 12, AutoFadeLength = 2, "
                               "EntryStatus = 18 WHERE RIndex = ?"),
                {hour[1]->Reference});
        Execute(QStringLiteral("UPDATE Log SET ActualEndType = 50 WHERE RIndex = ?"), {hour[2]->Reference});
    }
}

// An hour's last row, wherever the arithmetic of its reference put it below
// the next hour's start, belongs to the hour: tried in every hour of a day.
TEST_F(LogHourMode, TheLastRowOfEveryHourChanges) {
    // The hours from SetUp go first, as the loop writes all 24 afresh.
    station.RemoveEntireLog();
    for (int h = 0; h < 24; ++h) {
        AddHourOf({}, float(h * 3600));
        cLogItem last;
        last.Reference = cStationDatabase::GetLastReference(kLogDay, float(h * 3600));
        last.ItemType = litAbsoluteTime;
        // Saved as Stop, so that the Auto expected below proves the change reached this row.
        last.ActualEndType = retStop;
        ASSERT_TRUE(station.SaveLogItem(0, &last));
    }
    // Changes begin only once all hours stand, so that each last row but that of hour 23 has the
    // next hour's start right behind it.
    for (int h = 0; h < 24; ++h) {
        const double start = cStationDatabase::GetFirstReference(kLogDay, float(h * 3600));
        ASSERT_TRUE(station.ChangeHourMode(start, rmAutomation, false));
        const auto last = station.GetLogItem(cStationDatabase::GetLastReference(kLogDay, float(h * 3600)), false);
        ASSERT_TRUE(last);
        EXPECT_EQ(last->ActualEndType, retAuto) << "hour " << h;
    }
}

TEST_F(LogHourMode, RefusalsAndAFailedRowChangeNothing) {
    const auto before = RawRows();
    // A reference of 0 is refused without a message, while a reference whose hour is not in the
    // log shows one. References count days, so + 1 means 10:00 a day later.
    EXPECT_FALSE(station.ChangeHourMode(0, rmAutomation, true));
    EXPECT_TRUE(Ui().Shown().empty());
    EXPECT_FALSE(station.ChangeHourMode(hour[0]->Reference + 1, rmAutomation, true));   // the next day
    EXPECT_EQ(Ui().Prompts(), QStringList{QStringLiteral("The Hour could not be found in the Log to change the Playout Mode")});

    // the song's row cannot be changed: the cart and the hour start stay too
    Ui().Clear();
    Execute(QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE ON Log WHEN OLD.EntryType = 7 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Live assist would turn the cart to Sweep and the song to Stop and set the mode on the hour
    // start. Raw rows equal to those before therefore show that an hour changes whole or not at
    // all.
    EXPECT_FALSE(station.ChangeHourMode(hour[0]->Reference, rmLiveAssist, false));
    EXPECT_EQ(RawRows(), before);
    ASSERT_EQ(Ui().Prompts().size(), 1);
    EXPECT_TRUE(Ui().Prompts()[0].startsWith(QStringLiteral("There was a problem changing the the Hour's Playout Mode")));
}

} // namespace
} // namespace orvale
