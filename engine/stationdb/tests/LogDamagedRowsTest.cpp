// The log operations that read single fields of a row meet a row whose value
// is damaged: each refuses that row, names it as the row reader names it, and
// changes nothing.
#include "engine/stationdb/cHardDiskItems.h"
#include "engine/stationdb/cRAudioEngine.h"
#include "engine/stationdb/tests/logstore_fixture.h"
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace orvale {
namespace {

using testing::kLogDay;
using testing::MakeEntry;
using testing::Ui;

class LogDamagedRows : public testing::LogStoreFixture {};

// The hour every case starts from: its hour start, then these entries.
enum Entry { kHourStart, kCart, kVoiceLink, kSong, kAdvert, kLastCart };

TEST_F(LogDamagedRows, AnOperationMeetingADamagedValueRefusesTheRowAndNamesIt) {
    // Each cart has a hook of 4 s, so the hooks case would have something to return if it did not
    // stop at the damaged row.
    for (const char* cart : {"10", "11", "12", "13"}) {
        cHardDiskItem& c = store->Add(QString::fromLatin1(cart), 200, 195);
        c.HookStart = 10;
        c.HookEnd = 14;
    }
    using Hour = std::vector<std::shared_ptr<cLogItem>>;
    // One operation and one damaged column. The damaged entry need not be the one the operation is
    // called on, as with the cart that stands before a removed voice link.
    struct Case {
        const char* operation;
        Entry damaged;
        const char* column;
        const char* value;   // SQL
        // Turns the operation's own kind of result into true for success, since the calls
        // variously return a bool, a reference, a pointer or nothing.
        std::function<bool(cStationDatabase&, const Hour&)> run;   // the operation's success
        bool shown;   // the refusal is shown to the user (not silent)
    };
    // The bad values are text, a blob or 1e10, which is a number but exceeds 2147483647, the most
    // a 32-bit integer holds. A refusal must leave no partial change, also where readable entries
    // stand before the damaged one, as with the song in an hour's soft deletion.
    const Case cases[] = {
        {"a soft deletion", kCart, "EntryFlags", "'locked'",
         [](cStationDatabase& s, const Hour& h) { return s.DeleteRestoreItem(h[kCart]->Reference, false); }, true},
        {"a link's removal, the entry before it", kCart, "EntryType", "1e10",
         [](cStationDatabase& s, const Hour& h) { return s.DeleteRestoreItem(h[kVoiceLink]->Reference, true); }, true},
        {"an hour's soft deletion", kSong, "EntryStatus", "X'01'",
         [](cStationDatabase& s, const Hour& h) { return s.SoftDeleteHour(h[kHourStart]->Reference); }, true},
        {"a lock", kSong, "EntryFlags", "'abc'",
         [](cStationDatabase& s, const Hour& h) { return s.SetItemLocked(h[kSong]->Reference, true); }, true},
        {"an ending's toggle", kSong, "ActualEndType", "'segue'",
         [](cStationDatabase& s, const Hour& h) { return s.ToggleEndType(h[kSong]->Reference); }, true},
        {"a change of type", kCart, "EntryType", "X'00'",
         [](cStationDatabase& s, const Hour& h) { return s.ChangeItemType(h[kCart]->Reference, litSong); }, true},
        {"a move", kLastCart, "EntryFlags", "1e10",
         [](cStationDatabase& s, const Hour& h) {
             double before = h[kCart]->Reference;
             return s.MoveItem(h[kLastCart]->Reference, before) != 0;
         }, true},
        {"a play mark", kCart, "EntryStatus", "'played'",
         [](cStationDatabase& s, const Hour& h) {
             return s.MarkItemPlayed(h[kCart]->Reference, tySerialDate{kLogDay, 36010}, 5, 1);
         }, true},
        {"the removal of play marks", kAdvert, "EntryFlags", "X'0100'",
         [](cStationDatabase& s, const Hour& h) { return s.RemovePlayMarkers(h[kHourStart]->Reference, false); }, true},
        {"an hour's mode", kSong, "ScheduledEndType", "'auto'",
         [](cStationDatabase& s, const Hour& h) { return s.ChangeHourMode(h[kHourStart]->Reference, rmLiveAssist, false); },
         true},
        {"a conversion to a voice link", kCart, "OriginalEntryFlags", "'x'",
         [](cStationDatabase& s, const Hour& h) { return s.ConvertToVoiceLinkItem(h[kCart]->Reference, nullptr); }, true},
        {"an insert before an entry", kLastCart, "EntryFlags", "1e10",
         [](cStationDatabase& s, const Hour& h) { return s.EditCommand(h[kLastCart]->Reference, QStringLiteral("CMD"), false); },
         true},
        {"an insert place", kSong, "EntryType", "'song'",
         [](cStationDatabase& s, const Hour& h) { return s.GetInsertBeforeItemReference(h[kSong]->Reference) != 0; },
         true},
        {"the carts with hooks", kCart, "HDReference", "X'C3A9'",
         [](cStationDatabase& s, const Hour& h) {
             // Null is the refusal; an empty list would count as success here and fail the case.
             return s.GetItemsWithHooks(h[kHourStart]->Reference, true, false, true) != nullptr;
         }, false},
        {"the removal of adverts", kAdvert, "ReferenceStartTime", "'ten'",
         [](cStationDatabase& s, const Hour&) {
             // The call gives no result of its own, so success is read from the hours it reports
             // as not emptied.
             s.RemoveAdvertsFromBreaks(tySerialDate{kLogDay, 36000}, tySerialDate{kLogDay, 36000});
             return s.AdvertHoursNotEmptied().empty();
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + ": " + c.column + " = " + c.value);
        // Every case starts from an empty table, so the damage of the case before it cannot be met
        // first.
        Execute(QStringLiteral("DELETE FROM Log"));
        // AddHourOf returns the hour start at index 0 and then the entries in order, which lets
        // the Entry values index the vector: hour[kAdvert] is hour[4], the fourth entry given.
        const Hour hour = AddHourOf({MakeEntry(litCart, QStringLiteral("10")), MakeEntry(litVoiceLink, QStringLiteral("11")),
                                     MakeEntry(litSong, QStringLiteral("12")), MakeEntry(litAdvert, QStringLiteral("13")),
                                     MakeEntry(litCart, QStringLiteral("10"))},
                                    36000.0f);
        const double damaged = hour[c.damaged]->Reference;
        // The column and the value go into the statement's text because a column name cannot be
        // bound and the value must keep its SQL type, such as X'01' as a blob. Only the reference
        // is bound.
        Execute(QStringLiteral("UPDATE Log SET %1 = %2 WHERE RIndex = ?").arg(QLatin1String(c.column), QLatin1String(c.value)),
                {damaged});
        // Taken after the damage, so the comparison covers the damaged value too.
        const auto before = RawRows();
        station.SetSilentMode(false);
        Ui().Clear();

        EXPECT_FALSE(c.run(station, hour));
        // Kept now, because the GetLogItem call below sets the read error anew.
        const QString problem = station.LogReadError();
        EXPECT_EQ(station.LogReadErrorReference(), damaged);
        EXPECT_EQ(RawRows(), before);
        // the row reader names the same row the same way
        EXPECT_FALSE(station.GetLogItem(damaged, false));
        EXPECT_EQ(problem, station.LogReadError());
        EXPECT_TRUE(problem.contains(QStringLiteral(" cannot be read: its ") + QLatin1String(c.column) + QStringLiteral(" holds")))
            << problem.toStdString();
        if (c.shown)
            EXPECT_TRUE(Ui().Prompts().contains(problem)) << Ui().Prompts().join(QStringLiteral(" | ")).toStdString();
        if (std::string(c.operation) == "the removal of adverts") {
            ASSERT_EQ(station.AdvertHoursNotEmptied().size(), 1u);
            EXPECT_EQ(station.AdvertHoursNotEmptied()[0].Reason, problem);
        }
    }
}

// A refusal of a silent store is named to its caller only.
TEST_F(LogDamagedRows, ASilentStoreNamesTheRowToItsCallerOnly) {
    const auto hour = AddHourOf({MakeEntry(litCart)}, 36000.0f);
    Execute(QStringLiteral("UPDATE Log SET EntryFlags = 'locked' WHERE RIndex = ?"), {hour[1]->Reference});
    station.SetSilentMode(true);
    Ui().Clear();
    // A permanent removal would take the damaged row away, but the lock check needs its flags, so
    // this is refused as well.
    EXPECT_FALSE(station.DeleteRestoreItem(hour[1]->Reference, true));
    EXPECT_TRUE(station.LogReadError().endsWith(QStringLiteral("its EntryFlags holds the text 'locked', not a number.")))
        << station.LogReadError().toStdString();
    EXPECT_TRUE(Ui().Shown().empty());
    EXPECT_TRUE(RowField(hour[1]->Reference, QStringLiteral("RIndex")).isValid());
}

// Entries put in the place of one keep below the row after it though that
// row cannot be read: they are spaced to its reference, not a second apart
// past it (where one of them could land on it).
TEST_F(LogDamagedRows, EntriesReplacingOneKeepBelowAnUnreadableNextRow) {
    const double r = cStationDatabase::GetFirstReference(kLogDay, 36000.0f) + 0.001;
    cLogItem original, next;
    original.Reference = r;
    // One second is about 0.0000116 of a day, so an entry placed a whole second after r would
    // already lie past this one.
    next.Reference = r + 0.000003;   // a quarter of a second after it
    ASSERT_TRUE(station.SaveLogItem(0, &original) && station.SaveLogItem(0, &next));
    Execute(QStringLiteral("UPDATE Log SET EntryType = 'next' WHERE RIndex = ?"), {next.Reference});
    // The raw row is kept for the comparison because GetLogItem refuses to load it.
    const QStringList damagedRow = RawRows().back();

    cLogItems three;
    for (int i = 0; i < 3; ++i)
        three.Add(MakeEntry(litCart));
    ASSERT_TRUE(station.ReplaceLogItemWithLogItems(&original, &three));
    const auto rows = RawRows();
    // The three replacements take the original's place, and the damaged row makes four.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows.back(), damagedRow);
    EXPECT_DOUBLE_EQ(station.GetLogItem(r, false)->Reference, r);
    // The gap of 0.000003 is shared by three entries, so they stand at r, r + 0.000001 and r +
    // 0.000002, all below the damaged row; two steps forward from r reach the last.
    EXPECT_DOUBLE_EQ(station.GetNextLogItem(station.GetNextLogItem(r, false)->Reference, false)->Reference, r + 0.000002);
}

} // namespace
} // namespace orvale
