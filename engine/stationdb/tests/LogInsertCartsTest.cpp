// Carts, library links and library songs put into the log: the kind a cart
// makes, the fields each insertion writes (read back from the row), the end
// types of a new audio entry, and the dropped cart that prefers its library
// row.
#include "engine/stationdb/cRAudioEngine.h"
#include "engine/stationdb/tests/logedit_fixture.h"

namespace orvale {
namespace {

using testing::Ui;

// The inherited fixture supplies the station, the store and a small log of three rows, in which
// `first` and `second` name two neighbouring entries. An insert before `second` lands between
// them, so a test reads its new row with EntryBefore(second); a replace is read back under the
// reference it was given.
class LogInsertCarts : public testing::LogEditFixture {
protected:
    // Returns an owning pointer while the insert calls take a raw one. Used as Cart(...).get()
    // inside the call, the temporary lives until the whole expression ends, so the raw pointer
    // holds for that call and must not be kept beyond it.
    std::shared_ptr<cHardDiskItem> Cart(const QString& number) {
        enHDInfoLevel level = hiilBasic;
        return store->GetHDItem(number, level);
    }
    // The entry just before `reference`, read back from its row.
    std::shared_ptr<cLogItem> EntryBefore(double reference) { return station.GetPreviousLogItem(reference, false); }
};

// No library row is added here, so although the look-up is switched on, the decision falls through
// to the cart's number and then to its own type. With neither of them deciding, the kind is
// litCart.
TEST_F(LogInsertCarts, ACartsKindByItsLibraryRowItsRangeAndItsType) {
    // Puts the upper limit between two of the cases: 9500 is still a cart number of the store,
    // 9600 is not and is judged by its type alone.
    store->HighestCart = 9500;
    // Several rows give a type that contradicts the number, to show which of the two wins. Cart
    // 1500 is typed as a song but becomes an advert, and 5000 is typed as a link but becomes a
    // song. Cart 250 and cart 700 both become links, yet only 700 raises the sweeper mark. The
    // same 250 typed as an advert turns into litAdvert as soon as ranges are off or not asked for.
    const struct {
        const char* cart;
        int32_t cartType;
        bool useRanges, checkRanges, checkType;
        enLogItemTypes kind;
        bool sweeper;
    } cases[] = {
        {"250", hitNonSpecific, true, true, true, litLink, false},
        {"700", hitSong, true, true, true, litLink, true},
        {"1500", hitSong, true, true, true, litAdvert, false},
        {"5000", hitLink, true, true, true, litSong, false},
        {"2500", hitSong, true, true, true, litSong, false},     // between the ranges: its own type
        {"9500", hitAdvert, true, true, true, litAdvert, false},
        {"9600", hitLink, true, true, true, litLink, false},     // not a cart of the store: in no range
        {"250", hitAdvert, false, true, true, litAdvert, false}, // ranges not in use
        {"250", hitAdvert, true, false, true, litAdvert, false}, // ranges not asked for
        {"250", hitAdvert, true, false, false, litCart, false},
        {"2500", hitNonSpecific, true, true, true, litCart, false},
        {"2500", 77, true, true, true, litCart, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cart);
        station.Settings()->MusicUseCartRanges = c.useRanges;
        // Built on the spot and not taken from the store: the decision needs just the number and
        // the type.
        cHardDiskItem cart;
        cart.Reference = QString::fromLatin1(c.cart);
        cart.ItemType = static_cast<enHDItemType>(c.cartType);
        // Starts as the opposite of the expected value, so a call that left the mark unwritten
        // would fail the check below.
        bool sweeper = !c.sweeper;
        EXPECT_EQ(station.GetAudioItemTypeByHDItem(&cart, true, c.checkRanges, c.checkType, sweeper), c.kind);
        EXPECT_EQ(sweeper, c.sweeper);
    }

    // no cart number: nothing is decided
    cHardDiskItem none;
    // Here the mark must survive the call: it goes in as true and comes out as true, because
    // without a number the method returns litEmpty before writing to it. A caller therefore has to
    // set its own starting value.
    bool sweeper = true;
    EXPECT_EQ(station.GetAudioItemTypeByHDItem(&none, true, true, true, sweeper), litEmpty);
    EXPECT_TRUE(sweeper);
    EXPECT_EQ(station.GetAudioItemTypeByHDItem(nullptr, true, true, true, sweeper), litEmpty);
}

// These low numbers give litLink by range, so cart 41 coming out as litSong can only stem from its
// row. The mark is raised for -1 and stays down for Null and 0. It counts only where the row also
// decides the kind: cart 44 has -1 but no type, so the range decides and the mark stays false.
TEST_F(LogInsertCarts, TheLibraryRowDecidesFirstAndItsSweeperMark) {
    // Ranges have to be in use for cart 44 and for the last check in the loop, where the number
    // alone must give a link.
    station.Settings()->MusicUseCartRanges = true;
    const struct {
        const char* cart;
        QVariant type, sweeperColumn;
        enLogItemTypes kind;
        bool sweeper;
    } cases[] = {
        {"41", litSong, QVariant(), litSong, false},
        {"42", litLink, 0, litLink, false},
        {"43", litLink, -1, litLink, true},
        {"44", QVariant(), -1, litLink, false},   // a row without a type: the ranges decide
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cart);
        // Rows pile up from case to case; the distinct cart numbers keep each look-up on its own
        // row.
        AddLibraryRow({{QStringLiteral("HDReference"), QString::fromLatin1(c.cart)},
                       {QStringLiteral("ItemType"), c.type},
                       {QStringLiteral("Sweeper"), c.sweeperColumn}});
        cHardDiskItem cart;
        cart.Reference = QStringLiteral(" ") + QString::fromLatin1(c.cart) + QStringLiteral(" ");   // trimmed for the look-up
        bool sweeper = false;
        EXPECT_EQ(station.GetAudioItemTypeByHDItem(&cart, true, true, true, sweeper), c.kind);
        EXPECT_EQ(sweeper, c.sweeper);
        // without the library only the range counts
        EXPECT_EQ(station.GetAudioItemTypeByHDItem(&cart, false, true, true, sweeper), litLink);
    }
}

TEST_F(LogInsertCarts, ACartEntryHoldsTheCartsTrimmedTextsAndItsSeguePoint) {
    // The cart has two different lengths, 200 and a segue point of 187.5, so the checks can tell
    // them apart: both the scheduled and the estimated length must be 187.5.
    cHardDiskItem& cart = store->Add(QStringLiteral("7"), 200, 187.5f);
    cart.ItemTitle = QStringLiteral("  Morning Theme  ");
    // Blanks in front, behind and on both sides cover each way of trimming. The title goes to
    // description 1 and artists 1 to 3 move up by one, to descriptions 2 to 4.
    cart.SetArtistName(1, QStringLiteral(" First "));
    cart.SetArtistName(2, QStringLiteral("Second  "));
    cart.SetArtistName(3, QStringLiteral("  Third"));
    ASSERT_TRUE(station.AddCart(second, Cart(QStringLiteral("7")).get(), litAdvert, false, false));
    const auto entry = EntryBefore(second);
    // Had no row been added, the entry before `second` would still be `first`, and the checks
    // below would look at the wrong entry.
    ASSERT_NE(entry->Reference, first);
    EXPECT_EQ(entry->ItemType, litAdvert);
    EXPECT_EQ(entry->ItemStatus, rstGood);
    EXPECT_EQ(entry->HDReference, QStringLiteral("7"));
    EXPECT_EQ(entry->ItemFlags, 0);
    EXPECT_EQ(entry->ScheduledLength, 187.5f);
    EXPECT_EQ(entry->EstimatedLength, 187.5f);
    EXPECT_EQ(entry->ScheduledEndType, retAuto);
    EXPECT_EQ(entry->ActualEndType, retAuto);
    EXPECT_EQ(entry->Description(1), QStringLiteral("Morning Theme"));
    EXPECT_EQ(entry->Description(2), QStringLiteral("First"));
    EXPECT_EQ(entry->Description(3), QStringLiteral("Second"));
    EXPECT_EQ(entry->Description(4), QStringLiteral("Third"));
    // the type is written as given
    ASSERT_TRUE(station.AddCart(second, Cart(QStringLiteral("7")).get(), static_cast<enLogItemTypes>(66), false, false));
    // This insert also went directly before `second`, behind the one made above, so EntryBefore
    // now finds the newer row. The column is read directly to see the stored number itself.
    EXPECT_EQ(Column(EntryBefore(second)->Reference, QStringLiteral("EntryType")).toInt(), 66);
}

// Replacing with a cart resets the flags to 0, whereas a replace with a library link or song keeps
// them. Notes, information fields and ending type have no source in a cart, so the old values stay
// in the row.
TEST_F(LogInsertCarts, AReplacedCartEntryLosesItsFlagsAndKeepsWhatIsNotWritten) {
    // Neither of these flags prevents a replace; rfLocked does, as the library song test shows.
    SetColumn(first, QStringLiteral("EntryFlags"), rfNotDroppable | rfNotFadeable);
    SetColumn(first, QStringLiteral("Notes"), QStringLiteral("keep these"));
    SetColumn(first, QStringLiteral("Information1"), 12.0f);
    SetColumn(first, QStringLiteral("InformationString2"), QStringLiteral("kept"));
    SetColumn(first, QStringLiteral("EndingType"), int32_t(cheFades));
    ASSERT_TRUE(station.AddCart(first, Cart(QStringLiteral("2")).get(), litCart, true, true));
    // The replaced row keeps its reference, so `first` still finds it.
    const auto entry = station.GetLogItem(first, false);
    EXPECT_EQ(entry->HDReference, QStringLiteral("2"));
    EXPECT_EQ(entry->ItemFlags, 0);
    EXPECT_EQ(entry->Notes, QStringLiteral("keep these"));
    EXPECT_EQ(entry->Information(1), 12.0f);
    EXPECT_EQ(entry->InformationString(2), QStringLiteral("kept"));
    EXPECT_EQ(entry->ItemEndingType, cheFades);
    // a sweeper sweeps whatever the station and the engine say
    EXPECT_EQ(entry->ScheduledEndType, retSweep);
    EXPECT_EQ(entry->ActualEndType, retSweep);
    // Three rows as before: the entry was changed in place and nothing was inserted beside it.
    EXPECT_EQ(Rows().size(), 3u);
    // the hour is retimed with the new cart's 50 s
    EXPECT_EQ(station.GetLogItem(second, false)->EstimatedStartTime, 36050.0f);
}

// The scheduled end type follows the station setting alone. The actual one starts from the same
// value, but an engine in automation turns a stop into retAuto: with the setting on, the row holds
// retStop as scheduled and retAuto as actual. Live assist, or no engine, leaves both equal.
TEST_F(LogInsertCarts, NewAudioEntriesEndByTheStationSettingAndTheEnginesMode) {
    const struct {
        bool stopAtEnd;
        int engineMode;   // -1: no engine
        enLogItemEndTypes scheduled, actual;
    } cases[] = {
        {false, -1, retAuto, retAuto},
        {true, -1, retStop, retStop},
        {true, rmAutomation, retStop, retAuto},
        {true, rmLiveAssist, retStop, retStop},
        {false, rmAutomation, retAuto, retAuto},
        {false, rmLiveAssist, retAuto, retAuto},
    };
    // The row has no ItemType; AddSong must still store litSong, since the kind comes from the
    // method called.
    const int32_t song = AddLibraryRow({{QStringLiteral("HDReference"), QStringLiteral("1")}});
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stopAtEnd << " " << c.engineMode);
        station.Settings()->NewItemsStopAtEnd = c.stopAtEnd;
        // Stays null for the cases with -1 and is handed over all the same, so each case sets its
        // own engine state and inherits none from the case before.
        std::shared_ptr<cRAudioEngine> engine;
        if (c.engineMode >= 0) {
            engine = std::make_shared<cRAudioEngine>();
            engine->SetMode(static_cast<enRAERunMode>(c.engineMode), false);
        }
        station.SetRAudioEngine(engine);
        // Carts and library songs go through the same rule, so each case inserts one of each. Both
        // land directly before `second`, which is why the entry is fetched again after the second
        // insert.
        ASSERT_TRUE(station.AddCart(second, Cart(QStringLiteral("1")).get(), litCart, false, false));
        auto entry = EntryBefore(second);
        EXPECT_EQ(entry->ScheduledEndType, c.scheduled);
        EXPECT_EQ(entry->ActualEndType, c.actual);
        ASSERT_TRUE(station.AddSong(second, song, false));
        entry = EntryBefore(second);
        EXPECT_EQ(entry->ItemType, litSong);
        EXPECT_EQ(entry->ScheduledEndType, c.scheduled);
        EXPECT_EQ(entry->ActualEndType, c.actual);
    }
}

TEST_F(LogInsertCarts, ALibraryLinkTakesTheRowsFieldsAndItsCartsSeguePoint) {
    // With this on, a plain entry would get retStop. The sweeper's retSweep below thus shows that
    // its mark outranks the setting, and the plain link further down shows the setting at work.
    station.Settings()->NewItemsStopAtEnd = true;
    const int32_t sweeper = AddLibraryRow({{QStringLiteral("HDReference"), QStringLiteral("1")},
                                           {QStringLiteral("ItemType"), int32_t(litSong)},   // placed as a link all the same
                                           {QStringLiteral("ItemTitle"), QStringLiteral(" Station Sweep ")},
                                           {QStringLiteral("Category"), QStringLiteral("ID")},
                                           {QStringLiteral("Type"), QStringLiteral("Short")},
                                           {QStringLiteral("Sweeper"), -1}});
    // Old values are planted in the row to be replaced, to tell what a link overwrites from what
    // it leaves: descriptions 3 and 4 must be emptied, the flags must stay.
    SetColumn(second, QStringLiteral("EntryFlags"), int32_t(rfNotDroppable));
    SetColumn(second, QStringLiteral("Description3"), QStringLiteral("old"));
    SetColumn(second, QStringLiteral("Description4"), QStringLiteral("old"));
    ASSERT_TRUE(station.AddLink(second, sweeper, true));
    const auto link = station.GetLogItem(second, false);
    EXPECT_EQ(link->ItemType, litLink);
    EXPECT_EQ(link->ItemStatus, rstGood);
    EXPECT_EQ(link->ScheduledEndType, retSweep);
    EXPECT_EQ(link->ActualEndType, retSweep);
    // The library row gives no length; 90 s comes from the store's cart 1, which the row names in
    // HDReference.
    EXPECT_EQ(link->EstimatedLength, 90.0f);
    EXPECT_EQ(link->ScheduledLength, 90.0f);
    EXPECT_EQ(link->HDReference, QStringLiteral("1"));
    EXPECT_EQ(link->Information(1), 0.0f);   // ItemNumber Null
    EXPECT_EQ(link->InformationString(1), QStringLiteral("ID"));
    EXPECT_EQ(link->InformationString(2), QStringLiteral("Short"));
    // Unlike AddCart, which trims the title, the link keeps the blanks around it.
    EXPECT_EQ(link->Description(1), QStringLiteral(" Station Sweep "));   // as the library holds it
    // The library row names no artist, and the column itself is read to see that an empty text was
    // written for it.
    EXPECT_EQ(Column(second, QStringLiteral("Description2")), QVariant(QString()));
    EXPECT_EQ(link->Description(3), QString());
    EXPECT_EQ(link->Description(4), QString());
    EXPECT_EQ(link->Notes, QString());
    EXPECT_EQ(link->ItemEndingType, cheNonSpecific);
    EXPECT_EQ(link->ItemFlags, rfNotDroppable);   // a replace keeps the flags

    // not a sweeper: the end-type rule
    const int32_t plain = AddLibraryRow({{QStringLiteral("HDReference"), QStringLiteral("2")},
                                         {QStringLiteral("ItemNumber"), 310},
                                         {QStringLiteral("Sweeper"), 0}});
    // An insert this time: the link placed in `second` above stays, and the new one goes before
    // it.
    ASSERT_TRUE(station.AddLink(second, plain, false));
    const auto inserted = EntryBefore(second);
    // Sweeper is 0, so the station setting from the top of the test decides and gives retStop.
    EXPECT_EQ(inserted->ScheduledEndType, retStop);
    // ItemNumber is stored in information field 1, which is a floating-point value: 310 becomes
    // 310.0.
    EXPECT_EQ(inserted->Information(1), 310.0f);
    EXPECT_EQ(inserted->EstimatedLength, 50.0f);
}

TEST_F(LogInsertCarts, LibraryRowsThatNameNoCartAreRefusedSilently) {
    // Sets the limit that 12000 exceeds, so that row is refused for its cart number and not for a
    // missing row.
    store->HighestCart = 9999;
    const int32_t noCart = AddLibraryRow({{QStringLiteral("ItemTitle"), QStringLiteral("no cart")}});
    const int32_t badCart = AddLibraryRow({{QStringLiteral("HDReference"), QStringLiteral("12000")}});
    const int32_t zero = AddLibraryRow({{QStringLiteral("HDReference"), QStringLiteral("0")}});
    for (const bool replace : {false, true}) {
        // The first three numbers stand for library rows that do not exist; the last three are
        // real rows whose cart number is missing, too high or zero. Inserting and replacing must
        // refuse each of them alike.
        for (const int32_t number : {0, -3, 999, noCart, badCart, zero}) {
            SCOPED_TRACE(number);
            EXPECT_FALSE(station.AddLink(second, number, replace));
            EXPECT_FALSE(station.AddSong(second, number, replace));
        }
    }
    // A refusal for want of a usable row returns false without a message, unlike a locked target,
    // which prompts the user. The log must be untouched as well: same rows, same kind in `second`,
    // hour not marked as edited.
    EXPECT_TRUE(Ui().Shown().empty());
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_EQ(station.GetLogItem(second, false)->ItemType, litCart);
    EXPECT_FALSE(HourEdited(hour));
    // no cart store: refused before anything is read
    const int32_t good = AddLibraryRow({{QStringLiteral("HDReference"), QStringLiteral("1")}});
    // The row just added names cart 1, which the store has, so the missing store is the one reason
    // left for the refusal. This has to be the last step, because the station stays without its
    // store.
    station.SetPlayoutSysAudio(nullptr);
    EXPECT_FALSE(station.AddSong(second, good, false));
}

TEST_F(LogInsertCarts, ALibrarySongTakesItsRowAndTheLockComesFirst) {
    store->Add(QStringLiteral("3"), 200, 195.5f);
    const int32_t song = AddLibraryRow({{QStringLiteral("HDReference"), QStringLiteral("3")},
                                        {QStringLiteral("ItemNumber"), 1234},
                                        {QStringLiteral("Category"), QStringLiteral("A")},
                                        {QStringLiteral("Type"), QStringLiteral("Current")},
                                        {QStringLiteral("EndingType"), int32_t(cheEnd)},
                                        {QStringLiteral("Notes"), QStringLiteral("Fade early")}});
    // Set to show that replacing with a library song keeps the entry's flags.
    SetColumn(first, QStringLiteral("EntryFlags"), int32_t(rfNotDroppable));
    ASSERT_TRUE(station.AddSong(first, song, true));
    const auto entry = station.GetLogItem(first, false);
    EXPECT_EQ(entry->ItemType, litSong);
    EXPECT_EQ(entry->HDReference, QStringLiteral("3"));
    EXPECT_EQ(entry->Information(1), 1234.0f);
    EXPECT_EQ(entry->InformationString(1), QStringLiteral("A"));
    EXPECT_EQ(entry->InformationString(2), QStringLiteral("Current"));
    // Ending type and notes come from the library row here, whereas a replace with a plain cart
    // leaves the old ones standing.
    EXPECT_EQ(entry->ItemEndingType, cheEnd);
    EXPECT_EQ(entry->Notes, QStringLiteral("Fade early"));
    EXPECT_EQ(entry->EstimatedLength, 195.5f);
    EXPECT_EQ(entry->ScheduledLength, 195.5f);
    EXPECT_EQ(entry->ItemFlags, rfNotDroppable);
    // no title and no artists: empty texts, not Null
    EXPECT_EQ(Column(first, QStringLiteral("Description1")), QVariant(QString()));
    EXPECT_EQ(Column(first, QStringLiteral("Description2")), QVariant(QString()));
    // The replaced entry starts at 36000 and now lasts 195.5 s, so its follower is retimed to
    // 36195.5.
    EXPECT_EQ(station.GetLogItem(second, false)->EstimatedStartTime, 36195.5f);

    // a locked target is refused before the song is looked for
    SetColumn(second, QStringLiteral("EntryFlags"), int32_t(rfLocked));
    // No library row has the number 999, which by itself would be refused without a word. The
    // prompt that appears proves that the lock was checked first.
    EXPECT_FALSE(station.AddSong(second, 999, true));
    EXPECT_EQ(Ui().Prompts(), QStringList{QStringLiteral("You cannot alter this item because it is locked.")});
}

// AddHDOrDBItem first looks for a library row with the cart's number and places it as that row's
// kind. If there is none, or the song is refused, it falls back to inserting the bare cart.
TEST_F(LogInsertCarts, ADroppedCartPrefersItsLibraryRow) {
    store->Add(QStringLiteral("3"), 200, 195.5f);
    AddLibraryRow({{QStringLiteral("HDReference"), QStringLiteral("3")},
                   {QStringLiteral("ItemType"), int32_t(litSong)},
                   {QStringLiteral("ItemTitle"), QStringLiteral("Library title")}});
    ASSERT_TRUE(station.AddHDOrDBItem(second, Cart(QStringLiteral("3")).get(), false));
    auto entry = EntryBefore(second);
    EXPECT_EQ(entry->ItemType, litSong);
    // The title tells the two ways apart: a bare cart 3 would have brought "Cart 3".
    EXPECT_EQ(entry->Description(1), QStringLiteral("Library title"));

    // no library row: the cart is inserted, also when a replace was asked for
    ASSERT_TRUE(station.AddHDOrDBItem(second, Cart(QStringLiteral("1")).get(), true));
    entry = EntryBefore(second);
    EXPECT_EQ(entry->ItemType, litCart);
    EXPECT_EQ(entry->Description(1), QStringLiteral("Cart 1"));
    // Still cart 2, so the requested replace did not touch `second`; the fallback only inserts.
    EXPECT_EQ(station.GetLogItem(second, false)->HDReference, QStringLiteral("2"));
    EXPECT_EQ(Rows().size(), 5u);

    // the song refused in place: the cart goes before the entry instead
    SetColumn(second, QStringLiteral("EntryFlags"), int32_t(rfLocked));
    // The library song is tried in place and meets the lock, which shows the prompt. The fallback
    // then adds the cart before the locked entry and the call still returns true, so a caller can
    // get both a message and a success.
    ASSERT_TRUE(station.AddHDOrDBItem(second, Cart(QStringLiteral("3")).get(), true));
    entry = EntryBefore(second);
    EXPECT_EQ(entry->ItemType, litCart);
    EXPECT_EQ(entry->Description(1), QStringLiteral("Cart 3"));
    EXPECT_EQ(station.GetLogItem(second, false)->HDReference, QStringLiteral("2"));
    EXPECT_EQ(Ui().Prompts(), QStringList{QStringLiteral("You cannot alter this item because it is locked.")});

    // A cart without a number, no cart at all and a reference of 0 are each refused.
    cHardDiskItem noNumber;
    EXPECT_FALSE(station.AddHDOrDBItem(second, &noNumber, false));
    EXPECT_FALSE(station.AddHDOrDBItem(second, nullptr, false));
    EXPECT_FALSE(station.AddHDOrDBItem(0, Cart(QStringLiteral("1")).get(), false));
    // Three rows at the start plus the three successful drops; the refused calls added none.
    EXPECT_EQ(Rows().size(), 6u);
}

} // namespace
} // namespace orvale
