// Special entries: absolute times, hardware events, commands and automatic
// hook entries, inserted and edited in place, read back with the fields of
// their types.
#include "engine/stationdb/tests/logedit_fixture.h"

namespace orvale {
namespace {

using platform::dao::IsNull;
using testing::Ui;

// The last argument of each Edit call chooses the mode: false inserts a new entry directly before
// the given reference, true rewrites the entry at that reference. After an insert the new entry is
// therefore the one that EntryBefore finds, even when earlier inserts stand before the same cart.
// Each test starts from three rows: the hour start and the entries first and second.
class LogSpecial : public testing::LogEditFixture {
protected:
    std::shared_ptr<cLogItem> EntryBefore(double reference) { return station.GetPreviousLogItem(reference, false); }
};

TEST_F(LogSpecial, EachKindIsWrittenWithTheFieldsOfItsType) {
    ASSERT_TRUE(station.EditAbTime(second, 36500.0f, false));
    auto entry = EntryBefore(second);
    EXPECT_EQ(entry->ItemType, litAbsoluteTime);
    EXPECT_EQ(entry->ReferenceTime, 36500.0f);
    EXPECT_EQ(entry->ItemStatus, rstGood);
    EXPECT_EQ(entry->ScheduledEndType, retAuto);
    EXPECT_EQ(entry->ActualEndType, retAuto);
    // added by the row writer: the columns it does not carry stay empty
    EXPECT_TRUE(IsNull(Column(entry->Reference, QStringLiteral("PlayedDate"))));
    EXPECT_TRUE(IsNull(Column(entry->Reference, QStringLiteral("SegueCodes"))));
    // the log waits for 10:08:20 before the second cart
    EXPECT_EQ(station.GetLogItem(second, false)->EstimatedStartTime, 36500.0f);
    // Inserting an entry also marks its hour as edited; the last test checks that refused writes
    // do not.
    EXPECT_TRUE(HourEdited(hour));

    ASSERT_TRUE(station.EditHardware(second, 3, 7, false));   // any line mode is stored
    entry = EntryBefore(second);
    EXPECT_EQ(entry->ItemType, litHardware);
    EXPECT_EQ(entry->Information(1), 3.0f);
    EXPECT_EQ(entry->Information(2), 7.0f);
    EXPECT_EQ(entry->ItemStatus, rstGood);

    // Command text is stored with its outer blanks, unlike the hook references further down, which
    // are trimmed.
    ASSERT_TRUE(station.EditCommand(second, QStringLiteral("  START RECORDER "), false));
    entry = EntryBefore(second);
    EXPECT_EQ(entry->ItemType, litCommand);
    EXPECT_EQ(entry->ItemReference, QStringLiteral("  START RECORDER "));
    // An empty string here, where the absolute time left null: a command starts from a blank row,
    // so columns it does not set hold that row's values.
    EXPECT_EQ(Column(entry->Reference, QStringLiteral("SegueCodes")), QVariant(QString()));   // the blank row's

    ASSERT_TRUE(station.EditAutoHook(second, QStringLiteral(" 10 "), QStringLiteral("11"), QStringLiteral("  "), 4,
                                     laisRandom, false));
    entry = EntryBefore(second);
    EXPECT_EQ(entry->ItemType, litAutoHook);
    EXPECT_EQ(entry->Information(1), 4.0f);
    EXPECT_EQ(entry->Information(2), float(laisRandom));
    // The references lose their outer blanks, and one made only of blanks ends up empty without
    // the entry being refused.
    EXPECT_EQ(entry->InformationString(1), QStringLiteral("10"));
    EXPECT_EQ(entry->InformationString(2), QStringLiteral("11"));
    EXPECT_EQ(entry->InformationString(3), QString());
    EXPECT_EQ(entry->ItemFlags, 0);
    // The three starting rows and one for each of the four inserts.
    EXPECT_EQ(Rows().size(), 7u);
    EXPECT_TRUE(Ui().Shown().empty());
}

TEST_F(LogSpecial, OwnChecksRefuseSilently) {
    EXPECT_FALSE(station.EditAbTime(second, 0.0f, false));   // midnight is no time to wait for
    // Reference 0 names no entry to insert before.
    EXPECT_FALSE(station.EditAbTime(0, 36500.0f, false));
    // A first number of 0 is refused for hardware, and so is the number 0 for a hook entry below,
    // while the second hardware number is taken as given.
    EXPECT_FALSE(station.EditHardware(second, 0, 1, false));
    EXPECT_FALSE(station.EditCommand(second, QStringLiteral("   "), false));
    EXPECT_FALSE(station.EditAutoHook(second, {}, {}, {}, 0, laisNext, false));
    // No entry stands at this reference, so there is nothing to edit, and the call must not fall
    // back to adding one.
    EXPECT_FALSE(station.EditCommand(second + 0.001, QStringLiteral("X"), true));
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_TRUE(Ui().Shown().empty());
    // a time past midnight is stored as it is
    ASSERT_TRUE(station.EditAbTime(second, 90000.0f, false));
    EXPECT_EQ(EntryBefore(second)->ReferenceTime, 90000.0f);
}

TEST_F(LogSpecial, EditingInPlaceKeepsWhatItDoesNotWrite) {
    // The cart is dressed up as a played, deleted song with a Stop ending, so that each column
    // shows whether the edit rewrites it or leaves it alone.
    SetColumn(second, QStringLiteral("EntryType"), int32_t(litSong));
    SetColumn(second, QStringLiteral("EntryStatus"), int32_t(rstDeleted | rstPlayed));
    SetColumn(second, QStringLiteral("EntryFlags"), int32_t(rfNotDroppable));
    SetColumn(second, QStringLiteral("ScheduledEndType"), int32_t(retStop));
    SetColumn(second, QStringLiteral("Description1"), QStringLiteral("Song title"));
    ASSERT_TRUE(station.EditCommand(second, QStringLiteral("NEWS"), true));
    auto entry = station.GetLogItem(second, false);
    EXPECT_EQ(entry->ItemType, litCommand);
    // Type, status and ending are set anew, dropping both old status bits, while the cart
    // reference, description and flags of the former song stay in the row.
    EXPECT_EQ(entry->ItemStatus, rstGood);
    EXPECT_EQ(entry->ScheduledEndType, retAuto);
    EXPECT_EQ(entry->HDReference, QStringLiteral("2"));
    EXPECT_EQ(entry->Description(1), QStringLiteral("Song title"));
    EXPECT_EQ(entry->ItemFlags, rfNotDroppable);
    // an auto-hook entry clears every flag
    ASSERT_TRUE(station.EditAutoHook(second, QStringLiteral("1"), {}, {}, 2, laisNext, true));
    entry = station.GetLogItem(second, false);
    EXPECT_EQ(entry->ItemType, litAutoHook);
    EXPECT_EQ(entry->ItemFlags, 0);
    EXPECT_EQ(entry->HDReference, QStringLiteral("2"));

    // the record-object kinds edit only an entry of their own type, silently
    SetColumn(first, QStringLiteral("EntryFlags"), int32_t(rfLocked));
    EXPECT_FALSE(station.EditAbTime(first, 36500.0f, true));
    EXPECT_FALSE(station.EditHardware(first, 2, 1, true));
    EXPECT_TRUE(Ui().Shown().empty());

    ASSERT_TRUE(station.EditAbTime(second, 36500.0f, false));
    const double time = EntryBefore(second)->Reference;
    // Notes and flags are set behind the entry's back, so the second edit has to pick them up from
    // the row and write them back with the new time.
    SetColumn(time, QStringLiteral("Notes"), QStringLiteral("wait for the news"));
    SetColumn(time, QStringLiteral("EntryFlags"), int32_t(rfNotDroppable));
    ASSERT_TRUE(station.EditAbTime(time, 37000.0f, true));
    entry = station.GetLogItem(time, false);
    EXPECT_EQ(entry->ReferenceTime, 37000.0f);
    EXPECT_EQ(entry->Notes, QStringLiteral("wait for the news"));
    EXPECT_EQ(entry->ItemFlags, rfNotDroppable);
    // Only the absolute time added a row to the three; the edits in place added none.
    EXPECT_EQ(Rows().size(), 4u);
}

TEST_F(LogSpecial, LockRulesAndTheHourStart) {
    const QString locked = QStringLiteral("You cannot alter this item because it is locked.");
    // This lock protects the entry itself but not the place before it, so the insert still
    // succeeds. The rfLockedByRAE flag set below blocks both.
    SetColumn(second, QStringLiteral("EntryFlags"), int32_t(rfLocked));
    EXPECT_TRUE(station.EditAbTime(second, 36500.0f, false));
    const double time = EntryBefore(second)->Reference;
    SetColumn(time, QStringLiteral("EntryFlags"), int32_t(rfLockedByRAE));
    EXPECT_FALSE(station.EditAbTime(time, 37000.0f, true));
    EXPECT_FALSE(station.EditAbTime(time, 37000.0f, false));
    EXPECT_FALSE(station.EditHardware(time, 1, 1, false));
    // One message for each of the three refusals, in call order: the edit gets the plain lock
    // text, the two inserts the other one.
    EXPECT_EQ(Ui().Prompts(), (QStringList{locked, QStringLiteral("You cannot insert before this item because Orvale has locked it."),
                                           QStringLiteral("You cannot insert before this item because Orvale has locked it.")}));

    // an hour start is never made into a special entry
    Ui().Clear();
    EXPECT_FALSE(station.EditCommand(hour, QStringLiteral("NEWS"), true));
    EXPECT_FALSE(station.EditAutoHook(hour, {}, {}, {}, 2, laisNext, true));
    EXPECT_FALSE(station.EditAbTime(hour, 36500.0f, true));
    EXPECT_FALSE(station.EditHardware(hour, 1, 1, true));
    // Four refusals but two messages: the command and the hook entry report the hour start, while
    // the absolute time and the hardware event refuse it silently as an entry of another type.
    EXPECT_EQ(Ui().Prompts(), (QStringList{QStringLiteral("You cannot alter the start of an hour."),
                                           QStringLiteral("You cannot alter the start of an hour.")}));
    EXPECT_EQ(station.GetLogItem(hour, false)->ItemType, litHourStart);
}

TEST_F(LogSpecial, FailedWritesAreReportedWithTheirPhrases) {
    // The trigger refuses each new row but leaves reading and updating alone, so the calls pass
    // their own checks and fail at the write itself.
    Execute(QStringLiteral("CREATE TRIGGER Refuse BEFORE INSERT ON Log BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_FALSE(station.EditCommand(second, QStringLiteral("NEWS"), false));
    EXPECT_FALSE(station.EditAbTime(second, 36500.0f, false));
    EXPECT_FALSE(station.EditHardware(second, 1, 1, false));
    EXPECT_FALSE(station.EditAutoHook(second, {}, {}, {}, 1, laisNext, false));
    const QStringList prompts = Ui().Prompts();
    ASSERT_EQ(prompts.size(), 4);
    // Compared by its beginning only, because the message for a command or hook entry goes on
    // after the phrase.
    EXPECT_TRUE(prompts[0].startsWith(QStringLiteral("There was a problem adding a Command in the Scheduled Log")));
    // the record-object kinds report the phrase alone
    EXPECT_EQ(prompts[1], QStringLiteral("There was a problem adding a 'Wait For Time' in the Scheduled Log"));
    EXPECT_EQ(prompts[2], QStringLiteral("There was a problem adding a 'Hardware Event' in the Scheduled Log"));
    EXPECT_TRUE(prompts[3].startsWith(QStringLiteral("There was a problem adding an Auto-Hook item in the Scheduled Log")));
    Execute(QStringLiteral("DROP TRIGGER Refuse"));
    // With updates refused instead of inserts, the same call takes its other path, and the phrase
    // changes from adding to editing.
    Execute(QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE ON Log BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    Ui().Clear();
    EXPECT_FALSE(station.EditCommand(second, QStringLiteral("NEWS"), true));
    ASSERT_EQ(Ui().Prompts().size(), 1);
    EXPECT_TRUE(Ui().Prompts()[0].startsWith(QStringLiteral("There was a problem editing a Command in the Scheduled Log")));
    EXPECT_EQ(Rows().size(), 3u);
    // A failed write must leave the hour unmarked, or it would count as edited although its
    // entries are unchanged.
    EXPECT_FALSE(HourEdited(hour));
}

} // namespace
} // namespace orvale
