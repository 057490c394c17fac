/*
 * Exercises moving log entries and changing their end type and item type through the station
 * object, against a log of three hours rebuilt for each test. The tests put rows into special
 * states with direct SQL, make the call, then read the result back by reference, through the
 * station or as single fields. A move gives the entry a new reference, so later checks use the
 * returned value. Tests of refusals compare RawRows from before and after the call to show that
 * the log did not change.
 */
#include "engine/stationdb/tests/logstore_fixture.h"

namespace orvale {
namespace {

using testing::kLogDay;
using testing::MakeEntry;
using testing::Ui;

class LogMoves : public testing::LogStoreFixture {
protected:
    // 10:00: three carts of 100 s; 11:00: one; the next day's 11:00: two.
    void SetUp() override {
        LogStoreFixture::SetUp();
        store->Add(QStringLiteral("1"), 100, 100);
        auto cart = [] { return MakeEntry(litCart, QStringLiteral("1")); };
        // Times are seconds since midnight: 36000 is 10 × 3600 and 39600 is 11 × 3600.
        ten = AddHourOf({cart(), cart(), cart()}, 36000);
        eleven = AddHourOf({cart()}, 39600);
        nextDay = AddHourOf({cart(), cart()}, 39600, kLogDay + 1);
        // Messages shown while the log was built are dropped, so the prompt counts in the tests
        // cover only their own calls.
        Ui().Clear();
    }

    std::vector<double> References() {
        std::vector<double> refs;
        for (const auto& e : Rows())
            refs.push_back(e->Reference);
        return refs;
    }
    std::shared_ptr<cLogItem> Hour(double reference) { return station.GetHourStartLogItem(reference); }
    // Zeroes the whole flag field of these rows, not just the edited mark. Call it after the log
    // is built and before the call under test, so that a mark seen later comes from that call.
    void ClearEditedMarks() { Execute(QStringLiteral("UPDATE Log SET EntryFlags = 0 WHERE EntryType = 98")); }

    // Element 0 of each vector is the hour start, so the carts begin at index 1.
    std::vector<std::shared_ptr<cLogItem>> ten, eleven, nextDay;
};

TEST_F(LogMoves, WithinAnHourTheEntryTakesItsNewPlaceAndLosesItsPlay) {
    const double last = ten[3]->Reference;
    // The play fields get non-zero values first; otherwise the zeros expected after the move would
    // prove nothing.
    Execute(QStringLiteral("UPDATE Log SET EntryStatus = 10, PlayedDate = 46000, PlayedTime = 5, PlayedLength = 6, "
                           "PlayedTerminal = 7 WHERE RIndex = ?"),
            {last});
    ClearEditedMarks();
    double before = ten[1]->Reference;
    // The destination is passed by reference: it goes in as the entry to move before and comes out
    // as the new reference of the moved entry.
    const double moved = station.MoveItem(last, before);
    ASSERT_GT(moved, ten[0]->Reference);
    ASSERT_LT(moved, ten[1]->Reference);
    EXPECT_EQ(before, moved);   // the caller's variable holds the new reference
    EXPECT_EQ(References()[1], moved);
    EXPECT_EQ(RowField(moved, QStringLiteral("EntryStatus")).toInt(), rstGood);
    for (const char* field : {"PlayedDate", "PlayedTime", "PlayedLength", "PlayedTerminal"})
        EXPECT_EQ(RowField(moved, QString::fromLatin1(field)).toDouble(), 0.0) << field;
    // retimed: the moved cart now plays first
    EXPECT_EQ(station.GetLogItem(moved, false)->EstimatedStartTime, 36000.0f);
    // The order is now the moved cart, ten[1], ten[2], so two carts of 100 s play first: 36000 +
    // 200 = 36200.
    EXPECT_EQ(station.GetLogItem(ten[2]->Reference, false)->EstimatedStartTime, 36200.0f);
    EXPECT_TRUE(Hour(moved)->ItemFlags & rhsfHourEdited);
    EXPECT_FALSE(Hour(eleven[0]->Reference)->ItemFlags & rhsfHourEdited);
}

TEST_F(LogMoves, IntoAnotherHourBothHoursAreMarkedAndRetimed) {
    ClearEditedMarks();
    // to the next day's 11:00, before its second cart
    double destination = nextDay[2]->Reference;
    const double moved = station.MoveItem(ten[1]->Reference, destination);
    ASSERT_GT(moved, nextDay[1]->Reference);
    EXPECT_EQ(Hour(moved)->Reference, nextDay[0]->Reference);
    // The receiving hour grows from two carts to three, 300 s, and the hour left behind falls from
    // three to two, 200 s.
    EXPECT_EQ(Hour(moved)->EstimatedLength, 300.0f);
    EXPECT_EQ(Hour(ten[0]->Reference)->EstimatedLength, 200.0f);
    EXPECT_TRUE(Hour(moved)->ItemFlags & rhsfHourEdited);
    EXPECT_TRUE(Hour(ten[0]->Reference)->ItemFlags & rhsfHourEdited);
    // One cart of 100 s stays ahead of it: 39600 + 100 = 39700.
    EXPECT_EQ(station.GetLogItem(moved, false)->EstimatedStartTime, 39700.0f);

    // before the next hour's start: the last entry of its own hour
    double elevenStart = eleven[0]->Reference;
    // An hour start as destination means the place just before it, which still belongs to the hour
    // before. With ten[1] gone, only ten[3] is ahead, so the entry starts at 36000 + 100 = 36100.
    const double last = station.MoveItem(ten[2]->Reference, elevenStart);
    ASSERT_GT(last, ten[3]->Reference);
    EXPECT_EQ(Hour(last)->Reference, ten[0]->Reference);
    EXPECT_EQ(station.GetLogItem(last, false)->EstimatedStartTime, 36100.0f);
}

TEST_F(LogMoves, Refusals) {
    // 8192 is the automation's lock and 4096 the user's. The first stops moves to before the
    // entry, the second stops the entry itself from being moved.
    Execute(QStringLiteral("UPDATE Log SET EntryFlags = 8192 WHERE RIndex = ?"), {eleven[1]->Reference});
    Execute(QStringLiteral("UPDATE Log SET EntryFlags = 4096 WHERE RIndex = ?"), {ten[2]->Reference});
    const double free = ten[1]->Reference;
    const struct {
        const char* what;
        double source, destination;
        bool destinationKept;   // else the destination receives the reference the move would use
        QString message;
    } cases[] = {
        {"the same entry", free, free, true, {}},
        {"before an entry the automation locked", free, eleven[1]->Reference, true,
         QStringLiteral("You cannot move an item to before this item because Orvale has locked it.")},
        {"a locked source", ten[2]->Reference, eleven[0]->Reference, false,
         QStringLiteral("You cannot move this item because it is locked.")},
        {"a source not in the log", free + 1e-6, eleven[0]->Reference, false, {}},
        {"an hour start", eleven[0]->Reference, nextDay[1]->Reference, false, {}},
    };
    // Taken after the locks are written, so the comparison below sees only what the moves do.
    const auto before = RawRows();
    // Silent mode changes only whether a prompt appears; the return value and the destination must
    // be the same in both passes.
    for (bool silent : {false, true}) {
        station.SetSilentMode(silent);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            Ui().Clear();
            double destination = c.destination;
            EXPECT_EQ(station.MoveItem(c.source, destination), 0.0);
            if (c.destinationKept)
                EXPECT_EQ(destination, c.destination);
            else
                EXPECT_LT(destination, c.destination);
            // Refusals with an empty message are quiet in both modes.
            EXPECT_EQ(Ui().Prompts(), silent || c.message.isEmpty() ? QStringList() : QStringList{c.message});
        }
    }
    // No entry has this reference, so there is no place to insert before and the destination comes
    // back as 0.
    double nowhere = free + 2e-6;
    EXPECT_EQ(station.MoveItem(ten[3]->Reference, nowhere), 0.0);
    EXPECT_EQ(nowhere, 0.0);
    EXPECT_EQ(RawRows(), before);

    // before an entry locked by the user alone it moves
    double locked = ten[2]->Reference;
    EXPECT_GT(station.MoveItem(ten[3]->Reference, locked), 0.0);
}

TEST_F(LogMoves, ARowThatCannotBeMovedStaysWhereItWas) {
    // The trigger makes the database reject each change of a reference, so the move passes its own
    // checks and fails only when it writes.
    Execute(QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE OF RIndex ON Log BEGIN SELECT RAISE(ABORT, 'no'); END"));
    const auto before = RawRows();
    double destination = ten[1]->Reference;
    EXPECT_EQ(station.MoveItem(ten[3]->Reference, destination), 0.0);
    EXPECT_EQ(RawRows(), before);
    ASSERT_EQ(Ui().Prompts().size(), 1);
    EXPECT_TRUE(Ui().Prompts()[0].startsWith(QStringLiteral("There was a problem moving an event in the Station Database  Log")));
}

// Once inserts have used up the gap before an entry, a move to that place is
// refused with a message and nothing moves; moves elsewhere go on.
TEST_F(LogMoves, AMoveToAPlaceWithNoRoomLeftIsRefusedAndMovesNothing) {
    const double target = ten[2]->Reference;
    // Each pass stores an entry at the very reference a move to this place would get, so the gap
    // narrows until no reference is left and the call stops returning a positive value.
    while (station.GetInsertBeforeItemReference(target) > 0) {
        cLogItem entry;
        entry.Reference = station.GetInsertBeforeItemReference(target);
        entry.ItemType = litText;
        // With 0 as the argument, the entry is saved under the reference set in the record.
        ASSERT_TRUE(station.SaveLogItem(0, &entry));
    }
    const auto before = RawRows();
    double destination = target;
    EXPECT_EQ(station.MoveItem(eleven[1]->Reference, destination), 0.0);
    EXPECT_EQ(destination, 0.0);
    ASSERT_EQ(Ui().Shown().size(), 1u);
    EXPECT_EQ(Ui().Shown()[0].prompt,
              QStringLiteral("There is no room left in the log to move an item to before this item."));
    EXPECT_EQ(RawRows(), before);
    station.SetSilentMode(true);
    destination = target;
    EXPECT_EQ(station.MoveItem(eleven[1]->Reference, destination), 0.0);
    // The count is still 1 from the first attempt, so the silent refusal added no message.
    EXPECT_EQ(Ui().Shown().size(), 1u);
    EXPECT_EQ(RawRows(), before);

    // The gap between ten[2] and ten[3] was never filled, and the refused source is still in its
    // old place, so this move succeeds.
    destination = ten[3]->Reference;
    const double moved = station.MoveItem(eleven[1]->Reference, destination);
    EXPECT_GT(moved, ten[2]->Reference);
    EXPECT_LT(moved, ten[3]->Reference);
}

TEST_F(LogMoves, EndingsToggleBetweenStopAndAuto) {
    const double entry = ten[1]->Reference;
    const struct {
        enLogItemEndTypes from, to;
    } cases[] = {{retStop, retAuto}, {retAuto, retStop}, {retSweep, retStop}};
    for (const auto& c : cases) {
        // Only the actual end type is set here. In the last case the scheduled type is still
        // retStop from the case before, so the result retStop shows that the toggle goes by the
        // actual type.
        Execute(QStringLiteral("UPDATE Log SET ActualEndType = ? WHERE RIndex = ?"), {int32_t(c.from), entry});
        ASSERT_TRUE(station.ToggleEndType(entry)) << c.from;
        EXPECT_EQ(station.GetLogItem(entry, false)->ActualEndType, c.to);
        EXPECT_EQ(station.GetLogItem(entry, false)->ScheduledEndType, c.to);
    }
    // A reference without an entry gives false.
    EXPECT_FALSE(station.ToggleEndType(entry + 1e-6));
}

TEST_F(LogMoves, TypesAndTheirDropAndFadeFlags) {
    const double entry = ten[1]->Reference;
    // The low bits, 3, are what a change of type sets or clears; 4096 must survive each change.
    Execute(QStringLiteral("UPDATE Log SET EntryFlags = 4096 + 3 WHERE RIndex = ?"), {entry});   // locked too
    ClearEditedMarks();
    ASSERT_TRUE(station.ChangeItemType(entry, litSong));
    EXPECT_EQ(station.GetLogItem(entry, false)->ItemType, litSong);
    EXPECT_EQ(station.GetLogItem(entry, false)->ItemFlags, 4096);
    // If a change to the present type were skipped as needless, flags left over from elsewhere
    // would stay set.
    ASSERT_TRUE(station.ChangeItemType(entry, litSong));   // its present type: still cleared
    ASSERT_TRUE(station.ChangeItemType(entry, litAdvert));
    EXPECT_EQ(station.GetLogItem(entry, false)->ItemFlags, 4096 + 3);
    // Unlike a move, a change of type leaves the hour unmarked.
    EXPECT_FALSE(Hour(entry)->ItemFlags & rhsfHourEdited);

    // an hour keeps its one start entry
    const auto before = RawRows();
    // Refused in both directions: a start entry cannot become something else, and another entry
    // cannot become an hour start or an hour end.
    EXPECT_FALSE(station.ChangeItemType(ten[0]->Reference, litCart));
    EXPECT_FALSE(station.ChangeItemType(entry, litHourStart));
    EXPECT_FALSE(station.ChangeItemType(entry, litHourEnd));
    EXPECT_FALSE(station.ChangeItemType(entry + 1e-6, litCart));
    EXPECT_EQ(RawRows(), before);
}

} // namespace
} // namespace orvale
