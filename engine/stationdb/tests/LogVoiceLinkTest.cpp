// Voice links: the timing cases against the entry that follows, the lines of
// the link, the neighbours pinned with their flags saved and restored, the
// refusals in their order, and the three rows changing together or not at
// all.
#include "components/directory/DirectoryObject.h"
#include "engine/stationdb/tests/logedit_fixture.h"

namespace orvale {
namespace {

using platform::dao::IsNull;
using testing::kLogDay;
using testing::MakeEntry;
using testing::Ui;

// The tests call ConvertToVoiceLinkItem on the middle one of three neighbouring entries and read
// the Log rows back. The same call works both ways: a cart or link entry becomes a voice link, and
// a voice link becomes a cart entry again. Where refs is used it runs in log order: refs[0] is the
// entry before, refs[1] the one converted, refs[2] the entry after.
class LogVoiceLink : public testing::LogEditFixture {
protected:
    void SetUp() override {
        LogEditFixture::SetUp();
        // Cart 10 has its segue at 170 s, so the entry behind it starts 170 s into the hour. The
        // start of 39770 and the length of 170 expected further down rest on this number.
        store->Add(QStringLiteral("10"), 180, 170);
        cHardDiskItem& link = store->Add(QStringLiteral("11"), 12, 10);
        link.ItemTitle = QStringLiteral("Weather link");
        link.SetArtistName(1, QStringLiteral("Presenter"));
        link.SetArtistName(2, QStringLiteral("Studio B"));
        // A third artist, to show where the text of a cart entry stops: turned back, Description 2
        // and 3 get artists 1 and 2, and Description 4 stays empty.
        link.SetArtistName(3, QStringLiteral("not shown"));
    }

    // An hour at `seconds` of the entry before (cart 10), the entry to
    // convert (cart 11, of `type`) and the entry after (cart `next`), then a
    // last cart; the three references.
    std::vector<double> Three(float seconds, const QString& next, enLogItemTypes type = litCart) {
        const auto entries = AddHourOf({MakeEntry(litCart, QStringLiteral("10")), MakeEntry(type, QStringLiteral("11")),
                                        MakeEntry(litCart, next), MakeEntry(litCart, QStringLiteral("2"))},
                                       seconds);
        // Index 0 is passed over because it is none of the four entries given here. Cart 10 is at
        // 1, the entry to convert at 2 and the entry after at 3.
        return {entries[1]->Reference, entries[2]->Reference, entries[3]->Reference};
    }

    // Saves an entry of the given fields at the reference.
    void Put(double reference, enLogItemTypes type, const QString& cart, enLogItemStatus status = rstGood) {
        auto item = MakeEntry(type, cart, status);
        // The reference is set by hand, so the entry lands at an exact point of the day instead of
        // where AddHourOf would lay it out.
        item->Reference = reference;
        // A failed ASSERT leaves Put but not the test that called it, so after a failed save the
        // test runs on without the row.
        ASSERT_TRUE(station.SaveLogItem(0, item.get()));
    }

    int32_t Flags(double reference) { return Column(reference, QStringLiteral("EntryFlags")).toInt(); }
    // Returned as a QVariant because Null and 0 mean different things when a link is turned back;
    // toInt(), as in Flags, would make them the same.
    QVariant Saved(double reference) { return Column(reference, QStringLiteral("OriginalEntryFlags")); }
};

// The link's length is not checked: the retiming after the change works it
// out again from these values.
TEST_F(LogVoiceLink, TheTimingCaseFollowsTheIntroOfTheEntryAfter) {
    // With the link's segue at 10 s, the intro end of 8 in cart 20 gives an ExtroOverride of 10 -
    // 8 = 2, and the 15 of cart 21 gives an Information(2) of 15 - 10 = 5. Cart 23 shows that the
    // offset counts from the intro's end and not from its length: 20 - 10 = 10, where the length
    // of 17 would give 7. Cart 24 gives 10 - 11 = -1.
    const struct {
        const char* next;
        float introStart, introEnd;   // of the entry after
        float linkAudioStart;         // of the link's cart (its audio ends at 12 s, its segue at 10 s)
        float information1, information2, extroOverride;
        // Flags expected on the entry after. rfNotDroppable is in every row; rfNotFadeable joins
        // it for carts 22 and 25, where the cart can be read and the link gets neither a cut nor
        // an offset.
        int32_t nextPin;
    } cases[] = {
        // intro at the start, the link's segue past it: the link is cut at the intro's end
        {"20", 0, 8, 0, 1, 0, 2, rfNotDroppable},
        // intro at the start, longer than the link: the link is offset into it
        {"21", 0, 15, 0, 2, 5, 0, rfNotDroppable},
        // intro later in the cart, the link outlasts it: a plain segue
        {"22", 2, 6, 0, 1, 0, 0, rfNotDroppable | rfNotFadeable},
        {"23", 3, 20, 0, 2, 10, 0, rfNotDroppable},
        // the segue between the intro's length and its end: negative values kept
        {"24", 2, 11, 4, 1, 0, -1, rfNotDroppable},
        // no intro at all: the link outlasts it
        {"25", 0, 0, 0, 1, 0, 0, rfNotDroppable | rfNotFadeable},
        // the entry after has a cart the store cannot read
        {"200000", 0, 0, 0, 1, 0, 0, rfNotDroppable},
    };
    float seconds = 39600.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        const QString next = QString::fromLatin1(c.next);
        // Cart 200000 stays out of the store, so the conversion meets an entry after whose intro
        // cannot be looked up.
        if (next != QStringLiteral("200000")) {
            cHardDiskItem& cart = store->Add(next, 30, 28);
            cart.SetIntroStart(c.introStart);
            cart.SetIntroEnd(c.introEnd);
        }
        // Written for every row, zeros included, so that the audio start of 4 used with cart 24 is
        // gone again for the rows behind it.
        store->Add(QStringLiteral("11"), 12, 10).SetAudioStart(c.linkAudioStart);
        const auto refs = Three(seconds, next);
        // Each row has an hour of its own, from 11:00 (39600 s) to 17:00 for the seventh, so the
        // pins of one row do not reach the entries of the next.
        seconds += 3600.0f;
        ASSERT_TRUE(station.ConvertToVoiceLinkItem(refs[1], nullptr));
        const auto link = station.GetLogItem(refs[1], false);
        EXPECT_EQ(link->ItemType, litVoiceLink);
        EXPECT_EQ(link->Information(1), c.information1);
        EXPECT_EQ(link->Information(2), c.information2);
        EXPECT_EQ(link->ExtroOverride, c.extroOverride);
        EXPECT_EQ(Flags(refs[2]), c.nextPin);
        EXPECT_EQ(Saved(refs[2]).toInt(), 0);
        // The entry before gets both pins in every row, whatever the intro of the entry after.
        EXPECT_EQ(Flags(refs[0]), rfNotDroppable | rfNotFadeable);
    }
}

TEST_F(LogVoiceLink, TheLinkCarriesItsTimeAndItsMakerAndThePreviousEntryEndsPlainly) {
    store->Add(QStringLiteral("20"), 30, 28).SetIntroEnd(8);
    const auto refs = Three(39600.0f, QStringLiteral("20"));
    // These columns are given values other than the defaults, so that the zeros and the retAuto
    // checked below can only come from the conversion.
    SetColumn(refs[0], QStringLiteral("ExtroOverride"), 150.0f);
    SetColumn(refs[0], QStringLiteral("PreCueOverride"), 3.0f);
    SetColumn(refs[0], QStringLiteral("EarlyFadeStart"), 160.0f);
    SetColumn(refs[0], QStringLiteral("EarlyFadeLength"), 4.0f);
    SetColumn(refs[0], QStringLiteral("ScheduledEndType"), int32_t(retStop));
    SetColumn(refs[0], QStringLiteral("EntryFlags"), int32_t(rfLocked));   // a locked neighbour is pinned all the same
    SetColumn(refs[1], QStringLiteral("PreCueOverride"), 1.0f);
    // 39600 + 170 = 39770 s is 11:02:50, the time expected in the link's first line. It is
    // asserted before the conversion because that text depends on it; the overrides just written
    // to the entry before have not moved it.
    const float start = station.GetLogItem(refs[1], false)->EstimatedStartTime;
    ASSERT_EQ(start, 39770.0f);

    components::DirectoryUser user(QStringLiteral("Presenter"), components::CartPermissions(0, {}), false);
    user.SetUserDescription(QStringLiteral("Breakfast Show"));
    ASSERT_TRUE(station.ConvertToVoiceLinkItem(refs[1], &user));
    const auto link = station.GetLogItem(refs[1], false);
    EXPECT_EQ(link->Description(1), QStringLiteral("Link 12/1/2026 11:02:50"));
    EXPECT_EQ(link->Description(2), QStringLiteral("Presenter"));
    // This line tells the user's text from the cart's, whose second artist is Studio B.
    // Description 2 cannot, since the user and the first artist are both called Presenter.
    EXPECT_EQ(link->Description(3), QStringLiteral("Breakfast Show"));
    EXPECT_EQ(link->Description(4), QString());
    // The PreCueOverride of 1 written to the link itself is cleared too.
    EXPECT_EQ(link->PreCueOverride, 0.0f);
    EXPECT_EQ(link->ItemFlags, rfNotDroppable | rfNotFadeable);
    EXPECT_EQ(link->HDReference, QStringLiteral("11"));
    EXPECT_EQ(link->ItemStatus, rstGood);

    const auto before = station.GetLogItem(refs[0], false);
    EXPECT_EQ(before->ExtroOverride, 0.0f);
    EXPECT_EQ(before->PreCueOverride, 0.0f);
    EXPECT_EQ(before->EarlyFadeStart, 0.0f);
    EXPECT_EQ(before->EarlyFadeLength, 0.0f);
    EXPECT_EQ(before->ScheduledEndType, retAuto);
    EXPECT_EQ(before->ActualEndType, retAuto);
    // The pins are added to the flags already there, and the value without them goes to
    // OriginalItemFlags, from which turning the link back restores it.
    EXPECT_EQ(before->ItemFlags, rfLocked | rfNotDroppable | rfNotFadeable);
    EXPECT_EQ(before->OriginalItemFlags, rfLocked);
    // The edited mark goes to the hour that holds the converted entry; the fixture's own hour
    // stays unmarked.
    EXPECT_TRUE(HourEdited(refs[1]));
    EXPECT_FALSE(HourEdited(hour));

    // without a user
    const auto more = Three(43200.0f, QStringLiteral("20"));
    ASSERT_TRUE(station.ConvertToVoiceLinkItem(more[1], nullptr));
    // A null user is allowed: Description 2 gets a fixed name and Description 3 is stored as an
    // empty text.
    EXPECT_EQ(station.GetLogItem(more[1], false)->Description(2), QStringLiteral("Anonymous User"));
    EXPECT_EQ(Column(more[1], QStringLiteral("Description3")), QVariant(QString()));
}

// The first call pins the neighbours, the second finds a voice link at the same reference and
// undoes it. Both neighbours start with a flag of their own, so that restoring the flags can be
// told from merely clearing them.
TEST_F(LogVoiceLink, ALinkEntryRoundTripsToACartEntryWithTheNeighboursFlagsBack) {
    store->Add(QStringLiteral("20"), 30, 28).SetIntroEnd(8);
    const auto refs = Three(39600.0f, QStringLiteral("20"), litLink);
    SetColumn(refs[0], QStringLiteral("EntryFlags"), int32_t(rfLocked));
    SetColumn(refs[2], QStringLiteral("EntryFlags"), int32_t(rfNotFadeable));
    ASSERT_TRUE(station.ConvertToVoiceLinkItem(refs[1], nullptr));
    // The intro ends at 8 s, before the link's segue at 10 s, so the pin added is rfNotDroppable
    // alone; rfNotFadeable is the entry's own flag from above.
    EXPECT_EQ(Flags(refs[2]), rfNotFadeable | rfNotDroppable);
    EXPECT_EQ(Saved(refs[2]).toInt(), rfNotFadeable);

    ASSERT_TRUE(station.ConvertToVoiceLinkItem(refs[1], nullptr));
    const auto cart = station.GetLogItem(refs[1], false);
    EXPECT_EQ(cart->ItemType, litCart);   // not a link again
    EXPECT_EQ(cart->Description(1), QStringLiteral("Weather link"));
    EXPECT_EQ(cart->Description(2), QStringLiteral("Presenter"));
    EXPECT_EQ(cart->Description(3), QStringLiteral("Studio B"));
    EXPECT_EQ(cart->Description(4), QString());
    EXPECT_EQ(cart->Information(1), 0.0f);
    EXPECT_EQ(cart->Information(2), 0.0f);
    EXPECT_EQ(cart->ExtroOverride, 0.0f);
    EXPECT_EQ(cart->ItemFlags, 0);
    // The hour has been retimed with the entry as a cart: 10 s is the segue of cart 11.
    EXPECT_EQ(Column(refs[1], QStringLiteral("EstimatedLength")).toFloat(), 10.0f);
    EXPECT_EQ(Flags(refs[0]), rfLocked);
    // Null and not 0, because a saved 0 would count as flags to restore the next time a link
    // beside this entry is turned back.
    EXPECT_TRUE(IsNull(Saved(refs[0])));
    EXPECT_EQ(Flags(refs[2]), rfNotFadeable);
    EXPECT_TRUE(IsNull(Saved(refs[2])));
}

TEST_F(LogVoiceLink, SavedFlagsAreKeptOrTakenAsTheyStand) {
    store->Add(QStringLiteral("20"), 30, 28).SetIntroEnd(8);
    // pinning: a saved non-zero value stays, a saved 0 is nothing saved
    auto refs = Three(39600.0f, QStringLiteral("20"));
    // rfVoiceLink serves as a marker: it differs from the entry's own flags, so a pin that saved
    // over it would leave rfNotDroppable here instead.
    SetColumn(refs[0], QStringLiteral("OriginalEntryFlags"), int32_t(rfVoiceLink));
    SetColumn(refs[0], QStringLiteral("EntryFlags"), int32_t(rfNotDroppable));
    SetColumn(refs[2], QStringLiteral("OriginalEntryFlags"), 0);
    SetColumn(refs[2], QStringLiteral("EntryFlags"), int32_t(rfNotFadeable));
    ASSERT_TRUE(station.ConvertToVoiceLinkItem(refs[1], nullptr));
    EXPECT_EQ(Saved(refs[0]).toInt(), rfVoiceLink);
    // The 0 has been replaced by the flags as they were before the pin.
    EXPECT_EQ(Saved(refs[2]).toInt(), rfNotFadeable);

    // turning back: a Null saved value leaves the flags, unless the link is
    // a voice cart, which takes the pin bits off; a saved 0 gives 0
    const struct {
        bool voiceCart;
        // An invalid QVariant as savedBefore writes Null to the column.
        QVariant savedBefore, savedAfter;
        // Both neighbours start with flagsBefore and must end with flagsAfter. In the third row
        // the saved 0 is restored and wipes rfNotDroppable; in the last the saved value is itself
        // a pin bit, and beside a voice cart it does not come back.
        int32_t flagsBefore, flagsAfter;
    } cases[] = {
        {false, QVariant(), 0, rfLocked | rfNotDroppable | rfNotFadeable, rfLocked | rfNotDroppable | rfNotFadeable},
        {true, QVariant(), 0, rfLocked | rfNotDroppable | rfNotFadeable, rfLocked},
        {false, 0, QVariant(), rfNotDroppable, 0},
        {true, rfNotDroppable, QVariant(), 0, 0},
    };
    float seconds = 43200.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.voiceCart);
        // The entry is added as a voice link already, so the call only turns it back, and the
        // neighbours hold just the values this row writes.
        refs = Three(seconds, QStringLiteral("20"), litVoiceLink);
        seconds += 3600.0f;
        SetColumn(refs[1], QStringLiteral("EntryFlags"), c.voiceCart ? int32_t(rfVoiceLink | rfNotDroppable) : 0);
        SetColumn(refs[0], QStringLiteral("OriginalEntryFlags"), c.savedBefore);
        SetColumn(refs[0], QStringLiteral("EntryFlags"), c.flagsBefore);
        SetColumn(refs[2], QStringLiteral("OriginalEntryFlags"), c.savedBefore);
        SetColumn(refs[2], QStringLiteral("EntryFlags"), c.flagsBefore);
        ASSERT_TRUE(station.ConvertToVoiceLinkItem(refs[1], nullptr));
        for (const double neighbour : {refs[0], refs[2]}) {
            EXPECT_EQ(Flags(neighbour), c.flagsAfter);
            EXPECT_TRUE(IsNull(Saved(neighbour)));
        }
        // the voice cart mark stays on the entry, the pin goes
        EXPECT_EQ(Flags(refs[1]), c.voiceCart ? int32_t(rfVoiceLink) : 0);
    }
}

TEST_F(LogVoiceLink, RefusalsComeInTheirOrder) {
    // The fixture's rows have to go, or the refusals for nothing before and nothing after the
    // entry could not be reached.
    Execute(QStringLiteral("DELETE FROM Log"));
    const double entry = kLogDay - 36525 + 0.5;   // 12:00
    // References count in days: 0.001 is 86.4 s, which puts the neighbours at about 11:58:34 and
    // 12:01:26.
    const double before = entry - 0.001, after = entry + 0.001;
    // The entry starts with three reasons to be refused: it is locked, has no cart number and has
    // a bad status. The message shown then tells which check comes first. The entry before is
    // later added in the same way, with three reasons of its own.
    Put(entry, litCart, {}, rstBad);
    SetColumn(entry, QStringLiteral("EntryFlags"), int32_t(rfLockedByRAE));
    // Expected twice, first for the voice link before the entry and later for the one after it.
    const QString nextToLink = QStringLiteral("You cannot convert an item to a Voice Link next to an existing Link");
    // each refusal, then the change that lets the call on to the next check
    const std::vector<std::pair<QString, std::function<void()>>> steps = {
        {QStringLiteral("You cannot alter this item because it is locked."),
         [&] { SetColumn(entry, QStringLiteral("EntryFlags"), 0); }},
        {QStringLiteral("You cannot alter this item because it does not have a cart number"),
         [&] { SetColumn(entry, QStringLiteral("HDReference"), QStringLiteral("11")); }},
        {QStringLiteral("You cannot alter the position of un-scheduled items"),
         [&] { SetColumn(entry, QStringLiteral("EntryStatus"), int32_t(rstGood)); }},
        {QStringLiteral("You cannot alter this item because there is nothing before it in the log"),
         [&] { Put(before, litVoiceLink, {}, rstBad); }},
        {QStringLiteral("You cannot alter this item because the previous one does not have a cart number"),
         [&] { SetColumn(before, QStringLiteral("HDReference"), QStringLiteral("10")); }},
        {QStringLiteral("You cannot alter the position of an item that follows an un-scheduled item"),
         [&] { SetColumn(before, QStringLiteral("EntryStatus"), int32_t(rstGood)); }},
        {nextToLink, [&] { SetColumn(before, QStringLiteral("EntryType"), int32_t(litCart)); }},
        {QStringLiteral("You cannot alter this item because there is nothing after it in the log"),
         [&] { Put(after, litVoiceLink, QStringLiteral("2")); }},
        {nextToLink, [&] { SetColumn(after, QStringLiteral("EntryType"), int32_t(litHourStart)); }},
        {QStringLiteral("You cannot convert the last item of an hour to a Voice Link"),
         [&] {
             // An hour start behind the entry made it the last of its hour; a cart there lifts
             // that. In the same step the entry becomes a litSong, so that its own type is what
             // the next call refuses.
             SetColumn(after, QStringLiteral("EntryType"), int32_t(litCart));
             SetColumn(entry, QStringLiteral("EntryType"), int32_t(litSong));
         }},
        {QStringLiteral("You cannot Convert this item"),
         [&] { SetColumn(entry, QStringLiteral("EntryType"), int32_t(litCart)); }},
    };
    // The order of the list matters: a step's change runs once its message has been checked, and
    // lifts the reason just met. A check moved within the conversion shows up here as a wrong
    // message.
    for (const auto& [message, next] : steps) {
        SCOPED_TRACE(message.toStdString());
        Ui().Clear();
        EXPECT_FALSE(station.ConvertToVoiceLinkItem(entry, nullptr));
        // One message for each call, as the conversion stops at the first reason. It is an ASSERT
        // because the next lines index the list.
        ASSERT_EQ(Ui().Shown().size(), 1u);
        EXPECT_EQ(Ui().Shown()[0].prompt, message);
        EXPECT_EQ(Ui().Shown()[0].style, message == QStringLiteral("You cannot Convert this item")
                                             ? platform::mb::Information
                                             : platform::mb::Exclamation);
        EXPECT_EQ(Column(entry, QStringLiteral("Description1")).toString(), QString());
        next();
    }
    Ui().Clear();
    EXPECT_TRUE(station.ConvertToVoiceLinkItem(entry, nullptr));
    EXPECT_EQ(Column(entry, QStringLiteral("EntryType")).toInt(), litVoiceLink);
    EXPECT_TRUE(Ui().Shown().empty());

    // silent: the same refusal shows nothing
    station.SetSilentMode(true);
    // The entry is a voice link by now, so the lock is seen to hold for turning back as well.
    SetColumn(entry, QStringLiteral("EntryFlags"), int32_t(rfLocked));
    EXPECT_FALSE(station.ConvertToVoiceLinkItem(entry, nullptr));
    EXPECT_TRUE(Ui().Shown().empty());
    EXPECT_FALSE(station.ConvertToVoiceLinkItem(0, nullptr));
    // 0.0001 of a day is 8.64 s past the entry, where there is none; the nearest one is not taken
    // instead.
    EXPECT_FALSE(station.ConvertToVoiceLinkItem(entry + 0.0001, nullptr));
}

TEST_F(LogVoiceLink, ALinkWhoseCartCannotBeReadChangesNothing) {
    store->Add(QStringLiteral("20"), 30, 28).SetIntroEnd(8);
    auto refs = Three(39600.0f, QStringLiteral("20"));
    SetColumn(refs[1], QStringLiteral("HDReference"), QStringLiteral("200000"));
    EXPECT_FALSE(station.ConvertToVoiceLinkItem(refs[1], nullptr));
    // The good cart number is put back, so that the next refusal comes from the missing store and
    // not from the number.
    SetColumn(refs[1], QStringLiteral("HDReference"), QStringLiteral("11"));
    station.SetPlayoutSysAudio(nullptr);   // no store: no cart can be read
    EXPECT_FALSE(station.ConvertToVoiceLinkItem(refs[1], nullptr));
    // The other direction needs the cart too, for the title and artists it writes to the entry.
    SetColumn(refs[1], QStringLiteral("EntryType"), int32_t(litVoiceLink));
    EXPECT_FALSE(station.ConvertToVoiceLinkItem(refs[1], nullptr));
    // Silent mode is not set here, yet an unreadable cart gives no message, unlike the refusals
    // above.
    EXPECT_TRUE(Ui().Shown().empty());
    for (const double r : refs) {
        EXPECT_EQ(Flags(r), 0);
        EXPECT_EQ(Saved(r).toInt(), 0);
    }
    EXPECT_EQ(Column(refs[1], QStringLiteral("Description1")).toString(), QString());
    EXPECT_FALSE(HourEdited(refs[1]));
}

TEST_F(LogVoiceLink, AFailedRowUndoesTheOthers) {
    store->Add(QStringLiteral("20"), 30, 28).SetIntroEnd(8);
    const auto refs = Three(39600.0f, QStringLiteral("20"));
    // SQLite takes no bound values inside a trigger, so the reference goes into the text. 17
    // significant digits bring a double back unchanged; with fewer the trigger might match no row,
    // and the conversion would succeed.
    Execute(QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE ON Log WHEN OLD.RIndex = ? "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END").replace(QStringLiteral("?"),
                                                                                 QString::number(refs[2], 'g', 17)));
    EXPECT_FALSE(station.ConvertToVoiceLinkItem(refs[1], nullptr));
    ASSERT_EQ(Ui().Prompts().size(), 1);
    EXPECT_TRUE(Ui().Prompts()[0].startsWith(QStringLiteral("There was a problem marking the next item not droppable/fadeable")))
        << Ui().Prompts()[0].toStdString();
    // The refused row is the entry after, but the link's type and the flags, saved flags and
    // length of the entry before must also be as they were.
    EXPECT_EQ(Column(refs[1], QStringLiteral("EntryType")).toInt(), litCart);
    EXPECT_EQ(Flags(refs[0]), 0);
    EXPECT_EQ(Saved(refs[0]).toInt(), 0);
    EXPECT_EQ(Column(refs[0], QStringLiteral("EstimatedLength")).toFloat(), 170.0f);
    EXPECT_FALSE(HourEdited(refs[1]));
}

} // namespace
} // namespace orvale
