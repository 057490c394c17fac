/*
 * Removes, marks and restores entries of the log, then compares the rows, the hour's state and the
 * prompts shown. The fixtures build on one another: LogDelete adds readers for single columns,
 * LogDeleteVoiceLink puts a voice link between two neighbours, and LogDeleteHours fills two hours.
 * Answers to prompts are queued before the call that asks for them. Failures are made with
 * database triggers or a cart store that refuses, and unless the user agrees to go on, the rows
 * must stay as they were.
 */
#include "engine/stationdb/tests/logstore_fixture.h"

namespace orvale {
namespace {

using testing::kLogDay;
using testing::MakeEntry;
using testing::Ui;

class LogDelete : public testing::LogStoreFixture {
protected:
    // Reads the column itself, not a loaded entry. A Null or missing value gives 0, so a check
    // against 0 does not prove that the row is there.
    int32_t Status(double reference) { return RowField(reference, QStringLiteral("EntryStatus")).toInt(); }
    int32_t Flags(double reference) { return RowField(reference, QStringLiteral("EntryFlags")).toInt(); }
    bool Exists(double reference) { return RowField(reference, QStringLiteral("RIndex")).isValid(); }
    bool Edited(double reference) {
        return station.GetHourStartLogItem(reference)->ItemFlags & rhsfHourEdited;
    }
};

TEST_F(LogDelete, ASoftDeletionFlipsTheMarkAndARemovalTakesTheRow) {
    store->Add(QStringLiteral("5"), 100, 95);
    const auto hour = AddHourOf({MakeEntry(litCart, QStringLiteral("5"), enLogItemStatus(rstGood | rstPlayed)),
                                 MakeEntry(litSong, QStringLiteral("5"))},
                                36000);
    const double cart = hour[1]->Reference;
    const float bothTimed = station.GetHourStartLogItem(cart)->EstimatedLength;
    ASSERT_TRUE(station.DeleteRestoreItem(cart, false));
    EXPECT_EQ(Status(cart), rstGood | rstPlayed | rstDeleted);
    EXPECT_TRUE(Edited(cart));
    // The same kind of call restores: with false as the second argument the mark is flipped, not
    // set, and DeleteRestoreItem and DeleteRestoreItemEx share this. A caller must therefore know
    // the entry's state first.
    ASSERT_TRUE(station.DeleteRestoreItemEx(cart, false));
    EXPECT_EQ(Status(cart), rstGood | rstPlayed);   // restored, the other bits through both calls

    ASSERT_TRUE(station.DeleteRestoreItem(cart, true));
    EXPECT_FALSE(Exists(cart));
    // the song goes too, and the hour is retimed without it
    ASSERT_TRUE(station.DeleteRestoreItem(hour[2]->Reference, true));
    EXPECT_EQ(bothTimed, 95.0f);   // the played cart takes no time
    EXPECT_EQ(station.GetHourStartLogItem(cart)->EstimatedLength, 0.0f);
    EXPECT_FALSE(station.DeleteRestoreItem(cart, true));   // gone
    EXPECT_TRUE(Ui().Shown().empty());
}

TEST_F(LogDelete, RefusalsInTheirOrder) {
    auto link = MakeEntry(litVoiceLink);
    auto locked = MakeEntry(litCart);
    locked->ItemFlags = rfLockedByRAE;
    const auto hour = AddHourOf({link, locked}, 36000);
    // Locks the hour start too. It has to run before the 11:00 hour is added, since the statement
    // changes every hour start in the table and the third case needs one that is not locked.
    Execute(QStringLiteral("UPDATE Log SET EntryFlags = 4096 WHERE EntryType = 98"));
    AddHourOf({}, 39600);
    const double nextHourStart = cStationDatabase::GetFirstReference(kLogDay, 39600);
    // Hour starts give different messages by their flags: hour[0] is locked and reports the lock,
    // while nextHourStart is not and reports that hour starts stay.
    const struct {
        const char* what;
        double reference;
        bool permanently;
        QString text;
        int icon;
    } cases[] = {
        {"a locked entry", hour[2]->Reference, true, QStringLiteral("You cannot alter this item because it is locked."),
         platform::mb::Exclamation},
        {"the lock comes before the hour start", hour[0]->Reference, true,
         QStringLiteral("You cannot alter this item because it is locked."), platform::mb::Exclamation},
        {"an hour start", nextHourStart, true, QStringLiteral("You cannot remove hour starts from the log"),
         platform::mb::Information},
        {"a voice link is not soft deleted", hour[1]->Reference, false,
         QStringLiteral("You cannot \"soft delete\" Links"), platform::mb::Information},
    };
    const auto before = RawRows();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ui().Clear();
        EXPECT_FALSE(station.DeleteRestoreItemEx(c.reference, c.permanently));
        ASSERT_EQ(Ui().Shown().size(), 1u);
        EXPECT_EQ(Ui().Shown()[0].prompt, c.text);
        EXPECT_EQ(Ui().Shown()[0].style, c.icon);
    }
    station.SetSilentMode(true);
    Ui().Clear();
    for (const auto& c : cases)
        EXPECT_FALSE(station.DeleteRestoreItemEx(c.reference, c.permanently));
    EXPECT_FALSE(station.DeleteRestoreItemEx(0, true));
    EXPECT_TRUE(Ui().Shown().empty());
    EXPECT_EQ(RawRows(), before);
}

// A voice link between a song and a cart, with a text entry before it: the
// song (the nearest segue entry) loses its segue settings, both neighbours
// get their saved flags back.
class LogDeleteVoiceLink : public LogDelete {
protected:
    void SetUp() override {
        LogDelete::SetUp();
        store->Add(QStringLiteral("900"), 10, 9);
        auto song = MakeEntry(litSong);
        song->ExtroOverride = 4;
        song->EarlyFadeStart = 5;
        song->EarlyFadeLength = 1;
        // The song has flags 3 with 0 saved, the cart 3 with 2 saved. The differing saved values
        // show that each neighbour gets its own back and not a fixed default.
        song->ItemFlags = 3;
        song->OriginalItemFlags = 0;
        auto link = MakeEntry(litVoiceLink, QStringLiteral("900"));
        link->ItemFlags = rfVoiceLink;
        auto cart = MakeEntry(litCart);
        cart->ItemFlags = 3;
        cart->OriginalItemFlags = 2;
        // The hour start is at index 0, so the song is hour[1], the text hour[2], the link hour[3]
        // and the cart hour[4].
        hour = AddHourOf({song, MakeEntry(litText), link, cart}, 36000);
        Ui().Clear();
    }
    double Song() const { return hour[1]->Reference; }
    double Link() const { return hour[3]->Reference; }
    double Cart() const { return hour[4]->Reference; }
    std::vector<std::shared_ptr<cLogItem>> hour;
};

TEST_F(LogDeleteVoiceLink, RemovingItTakesBackWhatItPutOnItsNeighbours) {
    Ui().QueueResult(platform::mb::No);
    ASSERT_TRUE(station.DeleteRestoreItemEx(Link(), true));
    EXPECT_FALSE(Exists(Link()));
    const auto song = station.GetLogItem(Song(), false);
    EXPECT_EQ(song->ExtroOverride, 0.0f);
    EXPECT_EQ(song->EarlyFadeStart, 0.0f);
    EXPECT_EQ(song->EarlyFadeLength, 0.0f);
    EXPECT_EQ(song->ItemFlags, 0);
    // The saved flags are used up: once they are restored the column goes back to Null, so a later
    // release finds nothing old to put back.
    EXPECT_FALSE(RowField(Song(), QStringLiteral("OriginalEntryFlags")).isValid());   // Null
    EXPECT_EQ(Flags(Cart()), 2);
    EXPECT_EQ(station.GetLogItem(Cart(), false)->ItemFlags, 2);
    // the question came, No kept the cart
    EXPECT_EQ(Ui().Prompts(), QStringList{QStringLiteral("Do you want to delete Voice Custom Cart : 900?")});
    EXPECT_EQ(Ui().Shown()[0].style,
              platform::mb::YesNoCancel | platform::mb::Question | platform::mb::DefaultButton3);
    EXPECT_TRUE(store->Deletions().empty());
}

TEST_F(LogDeleteVoiceLink, TheVoiceCartQuestionComesWithEveryDeletionAndRestoration) {
    // Cancel: nothing changes
    const auto before = RawRows();
    Ui().QueueResult(platform::mb::Cancel);
    EXPECT_FALSE(station.DeleteRestoreItemEx(Link(), true));
    EXPECT_EQ(RawRows(), before);

    // an entry with a voice cart is asked about when soft-deleted and restored
    Execute(QStringLiteral("UPDATE Log SET EntryFlags = 4, HDReference = '900' WHERE RIndex = ?"), {Cart()});
    Ui().Clear();
    Ui().QueueResult(platform::mb::No);
    ASSERT_TRUE(station.DeleteRestoreItemEx(Cart(), false));
    EXPECT_TRUE(store->Deletions().empty());
    // The second call restores the entry, and the question comes all the same. Yes removes the
    // voice cart although the entry is back in the log, so after this 900 is gone from the store.
    Ui().QueueResult(platform::mb::Yes);
    ASSERT_TRUE(station.DeleteRestoreItemEx(Cart(), false));
    EXPECT_EQ(Ui().Prompts(), QStringList(2, QStringLiteral("Do you want to delete Voice Custom Cart : 900?")));
    EXPECT_EQ(station.GetLogItem(Cart(), false)->ItemStatus & rstDeleted, 0);   // restored
    EXPECT_FALSE(store->Holds(QStringLiteral("900")));

    // silent: the caller decides, and the store is told to be silent too
    store->Add(QStringLiteral("900"), 5, 5);
    station.SetSilentMode(true);
    Ui().Clear();
    // The third argument takes the place of the user's Yes, as no question is asked in silent
    // mode.
    ASSERT_TRUE(station.DeleteRestoreItemEx(Link(), true, true));
    using Deletion = testing::MemoryCartStore::Deletion;
    EXPECT_EQ(store->Deletions().back(), (Deletion{"900", true, true}));
    EXPECT_FALSE(store->Holds(QStringLiteral("900")));
    EXPECT_TRUE(Ui().Shown().empty());
}

// A voice cart that cannot be deleted keeps the entry as it was: silently,
// or when the user answers No to "Do you still want the link deleted?".
TEST_F(LogDeleteVoiceLink, AVoiceCartThatCannotBeDeletedKeepsTheEntryUnlessTheUserSaysOtherwise) {
    // With a refusing store the row changes can succeed while the cart's deletion fails, the case
    // where the two could come apart.
    store->RefuseDeletions = true;
    const auto before = RawRows();
    station.SetSilentMode(true);
    EXPECT_FALSE(station.DeleteRestoreItemEx(Link(), true, true));
    EXPECT_EQ(RawRows(), before);
    EXPECT_TRUE(Ui().Shown().empty());

    station.SetSilentMode(false);
    Ui().QueueResult(platform::mb::Yes);
    Ui().QueueResult(platform::mb::No);
    EXPECT_FALSE(station.DeleteRestoreItemEx(Link(), true));
    EXPECT_EQ(RawRows(), before);
    EXPECT_EQ(Ui().Prompts(), (QStringList{QStringLiteral("Do you want to delete Voice Custom Cart : 900?"),
                                           QStringLiteral("Do you still want the link deleted?")}));
    EXPECT_EQ(Ui().Shown()[1].style, platform::mb::YesNo | platform::mb::Question | platform::mb::DefaultButton2);

    Ui().QueueResult(platform::mb::Yes);
    Ui().QueueResult(platform::mb::Yes);
    EXPECT_TRUE(station.DeleteRestoreItemEx(Link(), true));
    EXPECT_FALSE(Exists(Link()));
    EXPECT_EQ(Flags(Cart()), 2);   // the neighbours were released all the same
    EXPECT_TRUE(store->Holds(QStringLiteral("900")));
}

TEST_F(LogDeleteVoiceLink, AFailedNeighbourLeavesEverythingAsItWas) {
    station.SetSilentMode(true);
    const auto before = RawRows();
    // Each trigger fails a different step: the first the update of the cart, which has type 2,
    // after the song was cleaned up; the second the deletion of the link's own row.
    const struct {
        const char* what;
        const char* trigger;
    } cases[] = {
        {"the next entry cannot be changed",
         "CREATE TRIGGER Refuse BEFORE UPDATE ON Log WHEN OLD.EntryType = 2 BEGIN SELECT RAISE(ABORT, 'no'); END"},
        {"the voice link cannot be deleted",
         "CREATE TRIGGER Refuse BEFORE DELETE ON Log BEGIN SELECT RAISE(ABORT, 'no'); END"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Execute(QString::fromLatin1(c.trigger));
        EXPECT_FALSE(station.DeleteRestoreItemEx(Link(), true, true));
        EXPECT_EQ(RawRows(), before);   // the song's clean-up went back too
        // The cart store is outside the database, so a rollback could not bring a cart back. It
        // must not be touched while a row change can still fail.
        EXPECT_TRUE(store->Deletions().empty());
        EXPECT_TRUE(store->Holds(QStringLiteral("900")));
        // The next case creates a trigger of the same name, which would fail while this one
        // exists.
        Execute(QStringLiteral("DROP TRIGGER Refuse"));
    }
}

// The search for the previous entry passes over hour starts into the hour
// before; an entry that another voice link still pins keeps its flags.
TEST_F(LogDelete, AVoiceLinkReachesBackIntoThePreviousHour) {
    auto song = MakeEntry(litSong);
    song->ExtroOverride = 4;
    song->ItemFlags = 3;
    song->OriginalItemFlags = 0;
    // The song stands between two voice links: ten[1] before it and eleven[1] in the next hour.
    // Removing eleven[1] leaves it pinned by ten[1].
    const auto ten = AddHourOf({MakeEntry(litVoiceLink), song}, 36000);
    const auto eleven = AddHourOf({MakeEntry(litVoiceLink), MakeEntry(litCart)}, 39600);
    ASSERT_TRUE(station.DeleteRestoreItemEx(eleven[1]->Reference, true));
    const auto kept = station.GetLogItem(ten[2]->Reference, false);
    EXPECT_EQ(kept->ExtroOverride, 0.0f);
    EXPECT_EQ(kept->ItemFlags, 3);
    EXPECT_EQ(RowField(ten[2]->Reference, QStringLiteral("OriginalEntryFlags")).toInt(), 0);
    // Needed besides the check for 0, since a Null column would also read as 0. A valid 0 means
    // the saved flags are still kept for the removal of the other link.
    EXPECT_TRUE(RowField(ten[2]->Reference, QStringLiteral("OriginalEntryFlags")).isValid());
}

class LogDeleteHours : public LogDelete {
protected:
    void SetUp() override {
        LogDelete::SetUp();
        auto locked = MakeEntry(litCart, {}, enLogItemStatus(rstGood | rstPlayed));
        locked->ItemFlags = rfLocked | rfLockedByRAE;
        // Seven rows with the hour start, and two more for 11:00, nine in all. As this hour comes
        // first, ten[i] is also row i in the vectors of marks.
        ten = AddHourOf({MakeEntry(litCart), MakeEntry(litEmpty), MakeEntry(litShowRules), locked,
                         MakeEntry(litVoiceLink), MakeEntry(litHourEnd)},
                        36000);
        eleven = AddHourOf({MakeEntry(litCart)}, 39600);
    }
    std::vector<bool> DeletedMarks() {
        std::vector<bool> marks;
        for (const auto& e : Rows())
            marks.push_back(e->ItemStatus & rstDeleted);
        return marks;
    }
    std::vector<std::shared_ptr<cLogItem>> ten, eleven;
};

TEST_F(LogDeleteHours, SoftDeletionAndRestorationOfTheRestOfAnHour) {
    const std::vector<bool> none(9, false);
    // Rows 1, 4 and 5 are marked: the cart, the locked cart and the voice link. The hour start,
    // the empty entry, the show rules and the hour end are left out, and so are rows 7 and 8 of
    // the next hour. The link is marked here although DeleteRestoreItemEx refuses to soft delete
    // one on its own.
    const std::vector<bool> whole = {false, true, false, false, true, true, false, false, false};
    const std::vector<bool> fromLocked = {false, false, false, false, true, true, false, false, false};
    ASSERT_TRUE(station.SoftDeleteHour(ten[0]->Reference));
    EXPECT_EQ(DeletedMarks(), whole);
    ASSERT_TRUE(station.SoftDeleteHour(ten[0]->Reference));   // set, never flipped
    EXPECT_EQ(DeletedMarks(), whole);
    EXPECT_EQ(Status(ten[4]->Reference), rstGood | rstPlayed | rstDeleted);
    EXPECT_FALSE(Edited(ten[0]->Reference));   // neither marked nor retimed
    ASSERT_TRUE(station.RestoreEntireHour(ten[4]->Reference));   // from the locked entry on
    EXPECT_EQ(DeletedMarks(), (std::vector<bool>{false, true, false, false, false, false, false, false, false}));
    ASSERT_TRUE(station.RestoreEntireHour(ten[0]->Reference));
    EXPECT_EQ(DeletedMarks(), none);
    ASSERT_TRUE(station.RestoreEntireHour(ten[0]->Reference));   // nothing to restore
    ASSERT_TRUE(station.SoftDeleteHour(ten[4]->Reference));
    EXPECT_EQ(DeletedMarks(), fromLocked);
    // 1e-6 of a day is under a tenth of a second. A reference that close to an entry still does
    // not count as that entry.
    EXPECT_FALSE(station.SoftDeleteHour(ten[0]->Reference + 1e-6));   // no entry there
    EXPECT_TRUE(Ui().Shown().empty());
}

TEST_F(LogDeleteHours, AFailedEntryLeavesTheHourAsItWas) {
    const auto before = RawRows();
    // One type of entry refuses the update while the others accept it, so any marks set before the
    // failure have to be undone.
    Execute(QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE ON Log WHEN OLD.EntryType = 9 "
                           "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_FALSE(station.SoftDeleteHour(ten[0]->Reference));
    EXPECT_EQ(RawRows(), before);
    ASSERT_EQ(Ui().Prompts().size(), 1);
    EXPECT_TRUE(Ui().Prompts()[0].startsWith(QStringLiteral("There was a problem soft deleting some items")));
    Ui().Clear();
    // The failed call left no marks, so there is nothing to restore; the restoration still writes
    // the refused entry and therefore fails.
    EXPECT_FALSE(station.RestoreEntireHour(ten[0]->Reference));
    EXPECT_TRUE(Ui().Prompts()[0].startsWith(QStringLiteral("There was a problem restoring some items")));
}

TEST_F(LogDeleteHours, DeletingTheHourOfAnEntry) {
    EXPECT_FALSE(station.DeleteHour(ten[2]->Reference + 1e-6));   // no entry: nothing goes
    EXPECT_EQ(Rows().size(), 9u);
    // from the middle of the hour, locked and played entries included
    ASSERT_TRUE(station.DeleteHour(ten[3]->Reference));
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->Reference, eleven[0]->Reference);
    EXPECT_EQ(EntriesOf(202).size(), 1u);
}

} // namespace
} // namespace orvale
