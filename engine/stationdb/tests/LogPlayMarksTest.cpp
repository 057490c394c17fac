/*
 * Checks how the station records that an entry has started or played, and how those marks are
 * taken off again. Playing sets a status bit, drops the automation's lock and fills four play
 * fields; clearing removes the bit and the lock but leaves the fields. The helpers read single
 * columns of a row, so the checks see what was stored. Clearing is tested over a fixed log of
 * seven rows, each case starting with all of them played and locked.
 */
#include "engine/stationdb/tests/logstore_fixture.h"
#include "platform/VbText.h"

namespace orvale {
namespace {

using testing::kLogDay;
using testing::MakeEntry;
using testing::Ui;

class LogPlayMarks : public testing::LogStoreFixture {
protected:
    // 10:00 with three carts, 11:00 with two.
    void SetUp() override {
        LogStoreFixture::SetUp();
        ten = AddHourOf({MakeEntry(litCart), MakeEntry(litCart), MakeEntry(litCart)}, 36000);
        eleven = AddHourOf({MakeEntry(litCart), MakeEntry(litCart)}, 39600);
    }

    bool Played(double reference) { return RowField(reference, QStringLiteral("EntryStatus")).toInt() & rstPlayed; }
    int32_t Flags(double reference) { return RowField(reference, QStringLiteral("EntryFlags")).toInt(); }
    QVariantList PlayRecord(double reference) {
        QVariantList record;
        for (const char* field : {"PlayedDate", "PlayedTime", "PlayedLength", "PlayedTerminal"})
            record << RowField(reference, QString::fromLatin1(field));
        return record;
    }

    // Every entry played and locked by the automation.
    void PlayAll() {
        // The bits are added with OR, so status and flag bits already in a row are kept.
        Execute(QStringLiteral("UPDATE Log SET EntryStatus = EntryStatus | 8, EntryFlags = EntryFlags | 8192 | 1"));
    }

    std::vector<std::shared_ptr<cLogItem>> ten, eleven;
};

TEST_F(LogPlayMarks, TheFirstPlayIsKept) {
    const double entry = ten[1]->Reference;
    Execute(QStringLiteral("UPDATE Log SET EntryFlags = 8193 WHERE RIndex = ?"), {entry});
    // 36005.5 and 181.25 have exact float values, so the stored record can be compared for
    // equality.
    const tySerialDate at{kLogDay, 36005.5f};
    ASSERT_TRUE(station.MarkItemPlayed(entry, at, 181.25f, 3));
    EXPECT_TRUE(Played(entry));
    EXPECT_EQ(Flags(entry), 1);   // the automation's lock goes with it
    EXPECT_EQ(PlayRecord(entry), (QVariantList{kLogDay, 36005.5f, 181.25f, 3}));
    EXPECT_EQ(RowField(entry, QStringLiteral("EntryStatus")).toInt(), rstGood | rstPlayed);

    // The second call passes other values throughout, so a field it overwrote would show in the
    // record.
    EXPECT_FALSE(station.MarkItemPlayed(entry, tySerialDate{kLogDay, 40000}, 5.0f, 9));
    EXPECT_EQ(PlayRecord(entry), (QVariantList{kLogDay, 36005.5f, 181.25f, 3}));
    EXPECT_FALSE(station.MarkItemPlayed(entry + 1e-6, at, 1.0f, 1));   // no such entry
    EXPECT_FALSE(station.MarkItemPlayed(0, at, 1.0f, 1));
}

TEST_F(LogPlayMarks, TheStartTimeIsTheTimeOfDayNow) {
    const double entry = ten[2]->Reference;
    // Both limits are rounded to float like the stored value; compared as doubles, rounding alone
    // could put it outside them.
    const float before = float(platform::vb::Timer());
    ASSERT_TRUE(station.SetItemStarted(entry));
    const float written = RowField(entry, QStringLiteral("EstimatedStartTime")).toFloat();
    const float after = float(platform::vb::Timer());
    // either side of midnight the stored value is a time of day, no date
    EXPECT_TRUE((written >= before && written <= after) || after < before) << written;
    // A start is not a play: the played bit is set by MarkItemPlayed.
    EXPECT_FALSE(Played(entry));
    EXPECT_FALSE(station.SetItemStarted(entry + 1e-6));
    EXPECT_TRUE(Ui().Shown().empty());
}

TEST_F(LogPlayMarks, ClearingRunsToTheNextHourStartOrTheEndOfTheLog) {
    const struct {
        const char* what;
        double from;
        bool completeLog;
        // Rows 0 to 3 are the 10:00 start and its carts, rows 4 to 6 the 11:00 start and its
        // carts. The next hour's start is cleared too: from ten[2], rows 2, 3 and 4 lose their
        // marks. For the complete log, clearing still begins at the given entry, so row 0 stays
        // played.
        std::vector<bool> stillPlayed;   // the seven rows, in order
    } cases[] = {
        {"from an hour start", ten[0]->Reference, false, {false, false, false, false, false, true, true}},
        {"from the middle of an hour", ten[2]->Reference, false, {true, true, false, false, false, true, true}},
        {"the last hour runs to the end", eleven[1]->Reference, false, {true, true, true, true, true, false, false}},
        {"the whole log", ten[1]->Reference, true, {true, false, false, false, false, false, false}},
        {"no such entry", ten[1]->Reference + 1e-6, true, {true, true, true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Marks all rows again, since the case before has cleared some of them.
        PlayAll();
        Execute(QStringLiteral("UPDATE Log SET PlayedDate = 5, PlayedLength = 9"));
        const auto before = PlayRecord(ten[1]->Reference);
        // The result is true even when no entry has the reference and nothing is cleared.
        EXPECT_TRUE(station.RemovePlayMarkers(c.from, c.completeLog));
        const auto rows = Rows();
        ASSERT_EQ(rows.size(), c.stillPlayed.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(Played(rows[i]->Reference), c.stillPlayed[i]) << i;
            EXPECT_EQ(bool(Flags(rows[i]->Reference) & rfLockedByRAE), c.stillPlayed[i]) << i;
            // Of the two flag bits PlayAll adds, only the automation's lock may go.
            EXPECT_EQ(Flags(rows[i]->Reference) & rfNotDroppable, rfNotDroppable) << i;
        }
        EXPECT_EQ(PlayRecord(ten[1]->Reference), before);   // the record of the play stays
    }
}

TEST_F(LogPlayMarks, AFailedRowClearsNone) {
    PlayAll();
    const auto before = RawRows();
    // A trigger cannot hold bound parameters, so the reference is written into its text. With 17
    // significant digits the double reads back unchanged and equals the row's own value.
    Execute(QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE ON Log WHEN OLD.RIndex = %1 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(ten[3]->Reference, 0, 'g', 17));
    // The rows ahead of ten[3] could be cleared before the refusal, so equal rows afterwards mean
    // the call works as one unit.
    EXPECT_FALSE(station.RemovePlayMarkers(ten[0]->Reference, true));
    EXPECT_EQ(RawRows(), before);
}

} // namespace
} // namespace orvale
