// Split cart groups: the group entry inserted or made in place, and the
// group's length and description written into its entries around an hour in
// one transaction.
#include "engine/stationdb/cRAudioEngine.h"
#include "engine/stationdb/tests/logedit_fixture.h"

namespace orvale {
namespace {

using testing::kLogDay;
using testing::MakeEntry;
using testing::Ui;

// The helpers build group entries and read back the stored columns by entry reference, so the
// checks compare what the log holds after an edit.
class LogSplitGroup : public testing::LogEditFixture {
protected:
    // The group number goes into information value 1, the one EditSplitCartGroup fills. Passing
    // litCart gives an entry with the same number that is no group, to show that the number alone
    // does not make a match.
    static std::shared_ptr<cLogItem> Group(float number, enLogItemTypes type = litSplitCartGroup) {
        auto entry = MakeEntry(type);
        entry->SetInformation(1, number);
        entry->SetDescription(1, QStringLiteral("before"));
        return entry;
    }
    float Length(double reference) { return Column(reference, QStringLiteral("EstimatedLength")).toFloat(); }
    QString Text(double reference) { return Column(reference, QStringLiteral("Description1")).toString(); }
};

TEST_F(LogSplitGroup, AGroupEntryIsInsertedOrMadeInPlace) {
    station.Settings()->NewItemsStopAtEnd = true;
    auto engine = std::make_shared<cRAudioEngine>();
    engine->SetMode(rmAutomation, false);
    station.SetRAudioEngine(engine);
    // With false a new entry goes in directly before the given one, which is why it is found as
    // the entry previous to `second`. With true, as further down, the given entry itself is
    // changed.
    ASSERT_TRUE(station.EditSplitCartGroup(second, 7, false));
    const auto group = station.GetPreviousLogItem(second, false);
    EXPECT_EQ(group->ItemType, litSplitCartGroup);
    EXPECT_EQ(group->Information(1), 7.0f);
    EXPECT_EQ(group->ItemStatus, rstGood);
    EXPECT_EQ(group->ScheduledEndType, retStop);
    // The actual ending follows the engine mode: retAuto here under rmAutomation, but retStop for
    // the entry made below under rmLiveAssist.
    EXPECT_EQ(group->ActualEndType, retAuto);
    EXPECT_EQ(group->Description(1), QString());
    EXPECT_TRUE(HourEdited(hour));

    // a cart entry made into a group keeps its cart and its title
    SetColumn(first, QStringLiteral("Description1"), QStringLiteral("Regional adverts"));
    SetColumn(first, QStringLiteral("EntryFlags"), int32_t(rfNotDroppable));
    engine->SetMode(rmLiveAssist, false);
    ASSERT_TRUE(station.EditSplitCartGroup(first, 3, true));
    const auto made = station.GetLogItem(first, false);
    EXPECT_EQ(made->ItemType, litSplitCartGroup);
    EXPECT_EQ(made->Information(1), 3.0f);
    EXPECT_EQ(made->HDReference, QStringLiteral("1"));
    EXPECT_EQ(made->Description(1), QStringLiteral("Regional adverts"));
    EXPECT_EQ(made->ItemFlags, rfNotDroppable);
    EXPECT_EQ(made->ActualEndType, retStop);

    EXPECT_FALSE(station.EditSplitCartGroup(second, 0, false));
    EXPECT_FALSE(station.EditSplitCartGroup(0, 3, false));
    SetColumn(second, QStringLiteral("EntryFlags"), int32_t(rfLocked));
    // A lock stops only the change in place; inserting before a locked entry still works.
    EXPECT_TRUE(station.EditSplitCartGroup(second, 3, false));
    EXPECT_FALSE(station.EditSplitCartGroup(second, 3, true));
    // The refusals for group number 0 and reference 0 leave no prompt; only the locked entry does.
    EXPECT_EQ(Ui().Prompts(), QStringList{QStringLiteral("You cannot alter this item because it is locked.")});
    EXPECT_FALSE(station.EditSplitCartGroup(hour, 3, true));   // an hour start stays one
    // Two inserts succeeded and the change in place added no row, so the log began with three.
    EXPECT_EQ(Rows().size(), 5u);
}

TEST_F(LogSplitGroup, TheGroupsEntriesOfThreeHoursAreUpdated) {
    std::map<int, double> at;   // hour of the day -> its group 5 entry
    std::vector<double> others;
    for (const int h : {8, 9, 11, 12}) {
        // Index 0 is the hour start, so entries[1] is group 5, while entries[2] (group 6) and
        // entries[3] (a plain cart numbered 5) must stay untouched.
        const auto entries = AddHourOf({Group(5), Group(6), Group(5, litCart)}, h * 3600.0f);
        at[h] = entries[1]->Reference;
        others.push_back(entries[2]->Reference);
        others.push_back(entries[3]->Reference);
    }
    ASSERT_TRUE(station.EditSplitCartGroup(second, 5, false));
    at[10] = station.GetPreviousLogItem(second, false)->Reference;

    // 37800 / 3600 = 10.5, a time inside hour 10, so the update reaches hours 9 to 11 and leaves 8
    // and 12.
    const tySerialDate sdHour{kLogDay, 37800.0f};   // 10:30
    ASSERT_TRUE(station.UpdateSplitGroupInfo(sdHour, 5, 240.0f, QStringLiteral("Split break")));
    for (const int h : {9, 10, 11}) {
        SCOPED_TRACE(h);
        EXPECT_EQ(Length(at[h]), 240.0f);
        EXPECT_EQ(Text(at[h]), QStringLiteral("Split break"));
    }
    for (const int h : {8, 12}) {
        SCOPED_TRACE(h);
        EXPECT_NE(Length(at[h]), 240.0f);
        EXPECT_EQ(Text(at[h]), QStringLiteral("before"));
    }
    for (const double r : others)
        EXPECT_EQ(Text(r), QStringLiteral("before"));

    // an empty description leaves the texts
    ASSERT_TRUE(station.UpdateSplitGroupInfo(sdHour, 5, 180.0f, QString()));
    EXPECT_EQ(Length(at[9]), 180.0f);
    EXPECT_EQ(Text(at[9]), QStringLiteral("Split break"));
    // a group no entry carries: nothing to do
    EXPECT_TRUE(station.UpdateSplitGroupInfo(sdHour, 99, 10.0f, QStringLiteral("x")));
    // Group number 0 is refused, whereas an unused number such as 99 succeeds; neither shows the
    // user anything.
    EXPECT_FALSE(station.UpdateSplitGroupInfo(sdHour, 0, 10.0f, QStringLiteral("x")));
    EXPECT_TRUE(Ui().Shown().empty());

    // one entry that cannot be written: none keeps a change
    Execute(QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE ON Log WHEN NEW.EstimatedLength = 1 AND "
                           "OLD.RIndex > %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(at[10], 0, 'g', 17));
    // The trigger refuses only rows after the hour 10 entry, so hour 11 fails while hours 9 and 10
    // could be written. Their length staying 180 shows that the whole update is undone.
    EXPECT_FALSE(station.UpdateSplitGroupInfo(sdHour, 5, 1.0f, QStringLiteral("never")));
    for (const int h : {9, 10, 11}) {
        EXPECT_EQ(Length(at[h]), 180.0f);
        EXPECT_EQ(Text(at[h]), QStringLiteral("Split break"));
    }
}

} // namespace
} // namespace orvale
