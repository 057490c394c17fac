/*
 * Checks how browser filters are read from and written to a line of name=value settings, and how a
 * cart test built on those filters keeps, drops, corrects or imports carts. The first tests use
 * tyBrowserFilters alone. The CartTest fixture then puts a cart in a memory store, runs
 * BrowserCartTest on it with a fixed clock and leaves the resulting record in last. The filters,
 * search, user and store live through all runs of one test, so each test sets what it needs before
 * calling run.
 */
#include "cartbank/cHardDiskItem.h"
#include "engine/browser/BrowserCartTest.h"
#include "engine/browser/BrowserFilters.h"
#include "platform/VbText.h"
#include "testsupport/BrowserFixtures.h"
#include "testsupport/MemoryCartStore.h"
#include <gtest/gtest.h>
#include <functional>

using namespace orvale;
using orvale::testing::MemoryCartStore;

namespace {

// One character per content flag: MustHave and CantHave are both written at the full width of 34,
// even when nothing is set.
const QString kZeros = QString(34, QLatin1Char('0'));

tyBrowserFilters Parsed(const QString& text) {
    tyBrowserFilters f;
    f.SetText(text);
    return f;
}

// -1 marks an unset filter here, because 0 is a real value for some of them, such as EndingType=0
// or StLen=0.
TEST(BrowserFilters, FreshFiltersWriteOnlyTheFormatModeAndTheContentFlags) {
    EXPECT_EQ(tyBrowserFilters().Text().trimmed(),
              QStringLiteral("AudFmtMode=0 MustHave=") + kZeros + QStringLiteral(" CantHave=") + kZeros);
    const tyBrowserFilters f = Parsed(QString());
    EXPECT_FALSE(f.AnyFilterActive());
    EXPECT_EQ(f.EndingType, -1);
    EXPECT_EQ(f.StLen, -1);
    EXPECT_EQ(f.PlayedSt, -1);
}

TEST(BrowserFilters, SettingsTextIsReadByNameInAnyCaseAndOrder) {
    struct Case {
        const char* text;
        std::function<void(const tyBrowserFilters&)> check;
    };
    // Flags go by position and any nonzero digit counts, so CantHave=5 sets flag 0. Some keys
    // depend on others: PlayedRec=48 makes the reader skip PlayedSt, and EndLen=30 is taken only
    // when StLen holds a usable start, so StLen=-1 or an empty StLen leaves the range unset. A
    // negative AudKHZ leaves the 44100 already in the field, while AudCh beside it is still read.
    const Case cases[] = {
        {"audfmtmode=2", [](auto& f) { EXPECT_EQ(f.AudFmtMode, 2); }},
        {"MustHave=1001", [](auto& f) {
             EXPECT_TRUE(f.MustHave[0]);
             EXPECT_FALSE(f.MustHave[1]);
             EXPECT_TRUE(f.MustHave[3]);
             EXPECT_FALSE(f.MustHave[4]);   // beyond the value's end
         }},
        {"MustHave=0000000001 CantHave=5", [](auto& f) {
             EXPECT_TRUE(f.MustHave[9]);
             EXPECT_TRUE(f.NeedsFullInfo());
             EXPECT_TRUE(f.CantHave[0]);
         }},
        {"OvSizeExtro=12.5", [](auto& f) { EXPECT_FLOAT_EQ(f.OvSizeExtro, 12.5f); }},
        {"PlayedRec=48 PlayedSt=37000", [](auto& f) {
             EXPECT_EQ(f.PlayedRec, 48);
             EXPECT_EQ(f.PlayedSt, -1);
         }},
        {"PlayedSt=37000", [](auto& f) {
             EXPECT_EQ(f.PlayedSt, 37000);
             EXPECT_EQ(f.PlayedEnd, -1);
         }},
        {"StLen=0 EndLen=30", [](auto& f) {
             EXPECT_EQ(f.StLen, 0);
             EXPECT_EQ(f.EndLen, 30);
         }},
        {"StLen=-1 EndLen=30", [](auto& f) { EXPECT_EQ(f.EndLen, -1); }},
        {"StLen= EndLen=30", [](auto& f) { EXPECT_EQ(f.StLen, -1); }},
        {"EndingType=0", [](auto& f) { EXPECT_EQ(f.EndingType, 0); }},
        {"AudFmtMode=4 AudKHZ=-1 AudCh=1", [](auto& f) {
             EXPECT_EQ(f.AudKHZ, 44100);
             EXPECT_EQ(f.AudCh, 1);
         }},
        {"LenErr=1 LenFixErr=0", [](auto& f) {
             EXPECT_TRUE(f.LenErr);
             EXPECT_FALSE(f.LenFixErr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        c.check(Parsed(QLatin1String(c.text)));
    }
}

// The second SetText works on the same object: mode 1 ignores its AudKHZ=48000, so the 22050 read
// under mode 4 survives. Text then leaves the key out, as mode 1 has no use for it.
TEST(BrowserFilters, FormatValuesAreKeptOutsideTheFormatModesAndWrittenOnlyInThem) {
    tyBrowserFilters f;
    f.SetText(QStringLiteral("AudFmtMode=4 AudKHZ=22050 AudCh=1"));
    f.SetText(QStringLiteral("AudFmtMode=1 AudKHZ=48000"));
    EXPECT_EQ(f.AudKHZ, 22050);
    EXPECT_FALSE(f.Text().contains(QLatin1String("AudKHZ")));
}

// The two written texts are compared with each other and not with the input, because the writer
// fills the flags up to 34 characters and adds PlayedEnd for a range that was given only a start.
TEST(BrowserFilters, TextReadsBackToTheSameValues) {
    const QString text = QStringLiteral("OvSizeExtro=20.5 AudFmtMode=3 AudKHZ=48000 AudCh=2 LenErr=1 LenFixErr=1 "
                                        "EndingType=8 StLen=2.5 EndLen=30 PlayedSt=37000 ModifiedRec=168 "
                                        "MustHave=0100000001 CantHave=001");
    const tyBrowserFilters once = Parsed(text);
    const tyBrowserFilters twice = Parsed(once.Text());
    EXPECT_EQ(twice.Text(), once.Text());
    EXPECT_FLOAT_EQ(twice.OvSizeExtro, 20.5f);
    EXPECT_FLOAT_EQ(twice.StLen, 2.5f);
    EXPECT_EQ(twice.PlayedEnd, -1);   // written back as -1
    EXPECT_TRUE(once.Text().contains(QLatin1String("PlayedEnd=-1")));
    EXPECT_EQ(twice.ModifiedRec, 168);
    EXPECT_TRUE(twice.MustHave[1] && twice.MustHave[9] && twice.CantHave[2]);
}

// The cart test against a store in memory and small WAV files.
struct CartTestCase {
    const char* name;
    const char* settings;
    // Changes the standard cart before the run. It may be left empty, which means the cart is used
    // as AudioCart makes it.
    std::function<void(cHardDiskItem&)> cart;
    bool expected;
    QString search = {};
    bool notes = false;
};

class CartTest : public ::testing::Test {
protected:
    // A fixed clock keeps the "recent" filters repeatable. Dates count in days with the time as
    // the fraction, so this is 46174.5, and the played ranges in the cases below lie just before
    // it.
    const double now = platform::vb::DateSerial(2026, 6, 1) + 0.5;   // noon
    MemoryCartStore store;
    tyScanSearch search;
    tyBrowserFilters filters;
    // The default user may edit cart 7, which the import test relies on. Tests replace or reset
    // the pointer to try other rights, and run passes on whatever it holds at that moment.
    std::shared_ptr<components::DirectoryUser> user = orvale::testing::MakeUser();

    // Each call stores the given cart anew, so a correction or import saved by an earlier run is
    // overwritten and the next run starts from the same record. The cart is taken by value, which
    // leaves the caller's copy as it was.
    bool run(const QString& settings, cHardDiskItem cart, bool* showEmpty = nullptr) {
        filters.SetText(settings);
        store.Put(cart);
        BrowserCartTest test(filters, search, store, user.get(), [this] { return now; });
        // A separate copy from the stored one, handed to Matches as the record it works on.
        // Whatever current points to afterwards goes into last, so tests can see corrected or
        // freshly imported values.
        auto current = std::make_shared<cHardDiskItem>(cart);
        bool all = true;
        const bool match = test.Matches(cart.Reference, current, showEmpty ? *showEmpty : all);
        // A test that says it asks nothing but that the cart is used (the
        // list then reads only its list items) must answer just that.
        if (test.TestsOnlyUse()) EXPECT_EQ(match, !(cart.TotalLength < 0)) << settings.toStdString();
        last = current;
        return match;
    }
    std::shared_ptr<cHardDiskItem> last;
};

// A used cart with reference 7 that the cases vary. With the defaults the extro lies 180 - 170 =
// 10 seconds before the end, so OvSizeExtro=10 keeps it and OvSizeExtro=20 drops it. The title
// carries ABC inside a word for the search case.
cHardDiskItem AudioCart(float length = 180, float extro = 170) {
    cHardDiskItem c;
    c.Reference = QStringLiteral("7");
    c.ItemTitle = QStringLiteral("Breakfast xxABCyy Theme");
    c.TotalLength = length;
    c.AudioEnd = length;
    c.SetExtro(extro);
    c.EndType = cheFades;
    return c;
}

TEST_F(CartTest, FiltersKeepOrDropCarts) {
    const QString wav44Mono = orvale::testing::WriteWav(QStringLiteral("c:\\audio\\mono.wav"), 1, 44100, 1);
    // The extra last argument makes this the compressed file, which mode 1 must drop and mode 2
    // must keep. The other file is plain 44100 Hz mono.
    const QString wavAdpcm = orvale::testing::WriteWav(QStringLiteral("c:\\audio\\adpcm.wav"), 1, 22050, 1, 17);
    // One hour as a fraction of a day, the unit of the play dates. With PlayedRec=2, a play 1.5
    // hours before now passes and one 3 hours before fails.
    const double hour = 1.0 / 24;
    // Mode 3 excludes on either value: a 44100 Hz mono file is dropped by AudKHZ=44100 AudCh=2
    // because the rate alone matches. Mode 4 demands both, so the same values drop it for its
    // channel count. A missing file is dropped by mode 2 but kept by mode 4 when the cart has a
    // length. Range ends are inclusive, as EndLen=180 keeps a cart of 180 seconds.
    const CartTestCase cases[] = {
        {"search finds a piece inside a word", "", {}, true, QStringLiteral("abc")},
        {"search does not look in the notes", "", [](auto& c) { c.Notes = QStringLiteral("secret"); }, false,
         QStringLiteral("secret")},
        {"search looks in the notes when asked", "", [](auto& c) { c.Notes = QStringLiteral("secret"); }, true,
         QStringLiteral("secret"), true},
        {"an empty cart fails without the correction", "", [](auto& c) { c.TotalLength = -1; }, false},
        {"mode 3 drops a cart in either of the values", "AudFmtMode=3 AudKHZ=44100 AudCh=2",
         [&](auto& c) { c.AudioFileName = wav44Mono; }, false},
        {"mode 4 drops a cart not in both values", "AudFmtMode=4 AudKHZ=44100 AudCh=2",
         [&](auto& c) { c.AudioFileName = wav44Mono; }, false},
        {"mode 4 keeps a cart in both values", "AudFmtMode=4 AudKHZ=44100 AudCh=1",
         [&](auto& c) { c.AudioFileName = wav44Mono; }, true},
        {"mode 1 drops compressed audio", "AudFmtMode=1", [&](auto& c) { c.AudioFileName = wavAdpcm; }, false},
        {"mode 2 keeps compressed audio", "AudFmtMode=2", [&](auto& c) { c.AudioFileName = wavAdpcm; }, true},
        {"mode 2 drops a missing file", "AudFmtMode=2", [](auto& c) { c.AudioFileName = QStringLiteral("c:\\no.wav"); },
         false},
        {"an unreadable header keeps a cart with length", "AudFmtMode=4 AudKHZ=8000",
         [](auto& c) { c.AudioFileName = QStringLiteral("c:\\no.wav"); }, true},
        {"ending", "EndingType=2", {}, true},
        {"other ending", "EndingType=1", {}, false},
        {"oversize extro too short", "OvSizeExtro=20", {}, false},
        {"oversize extro long enough", "OvSizeExtro=10", {}, true},
        {"length range below", "StLen=200 EndLen=300", {}, false},
        {"length range inside", "StLen=0 EndLen=180", {}, true},
        {"played within the hours", "PlayedRec=2", [&](auto& c) { c.SetLastPlay(3, now - 1.5 * hour); }, true},
        {"played too long ago", "PlayedRec=2", [&](auto& c) { c.SetLastPlay(1, now - 3 * hour); }, false},
        {"played in the day range", "PlayedSt=46170 PlayedEnd=46174", [&](auto& c) { c.SetLastPlay(2, 46172.3); },
         true},
        {"a missing range end passes nothing", "PlayedSt=46170", [&](auto& c) { c.SetLastPlay(2, 46172.3); }, false},
        {"modified recently: a missing file fails", "ModifiedRec=24",
         [](auto& c) { c.AudioFileName = QStringLiteral("c:\\no.wav"); }, false},
        {"must and must-not have an extro drop every cart", "MustHave=000001 CantHave=000001", {}, false},
        {"must not have an extro drops a zero extro", "CantHave=000001", [](auto& c) { c.SetExtro(0); }, false},
        {"position 12 changes nothing", "MustHave=000000000001 CantHave=000000000001", {}, true},
        {"must have infinite looping drops an endless loop", "MustHave=000000001",
         [](auto& c) { c.LoopEnd = 20; c.LoopNumberLoops = 0; }, false},
        {"must have infinite looping keeps a counted loop", "MustHave=000000001",
         [](auto& c) { c.LoopEnd = 20; c.LoopNumberLoops = 3; }, true},
        {"must not have it drops a counted loop", "CantHave=000000001",
         [](auto& c) { c.LoopEnd = 20; c.LoopNumberLoops = 3; }, false},
        {"must not have it keeps an endless loop", "CantHave=000000001",
         [](auto& c) { c.LoopEnd = 20; c.LoopNumberLoops = 0; }, true},
        {"must have an artist", "MustHave=01", [](auto& c) { c.SetArtistName(1, QStringLiteral("  ")); }, false},
        {"more than one picture", "MustHave=0000000000000000000000000000000001", [](auto& c) { c.PictureCount = 2; },
         true},
    };
    for (const CartTestCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's search outlives a case, so it is reset here. The filters are not: SetText
        // has to clear what the previous case set, or a leftover EndingType=1 would drop the carts
        // that follow.
        search = tyScanSearch{};
        search.SearchText = c.search;
        search.SearchNotes = c.notes;
        cHardDiskItem cart = AudioCart();
        // Calling an empty std::function throws, so cases given {} skip this step.
        if (c.cart) c.cart(cart);
        EXPECT_EQ(run(QLatin1String(c.settings), cart), c.expected);
    }
}

// TestsOnlyUse may be true only when nothing beyond the list items matters. A search text, a
// filter, a length check or a scan level above hiilBasic each turns it off on its own, which is
// why every case after the first changes a single thing.
TEST_F(CartTest, OnlyUseIsTestedWithoutSearchFilterOrAFullerRead) {
    const struct {
        const char* settings;
        QString search;
        enHDInfoLevel level;
        bool onlyUse;
    } cases[] = {
        {"", {}, hiilBasic, true},
        {"MustHave=000000000001", {}, hiilBasic, false},   // any content flag, even one that drops nothing
        {"CantHave=1", {}, hiilBasic, false},
        {"LenFixErr=1", {}, hiilBasic, false},   // imports empty carts
        {"LenErr=1", {}, hiilBasic, false},
        {"EndingType=0", {}, hiilBasic, false},
        {"", QStringLiteral("title"), hiilBasic, false},
        {"", {}, hiilExtended, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        filters.SetText(QLatin1String(c.settings));
        search = tyScanSearch{};
        search.SearchText = c.search;
        search.ScanInfoLevel = c.level;
        EXPECT_EQ(BrowserCartTest(filters, search, store, user.get()).TestsOnlyUse(), c.onlyUse);
    }
}

// At 10000 samples a second, 12.3459 seconds can be written exactly. Against 12.3456 it differs
// only in the fourth decimal and counts as equal, while 12.2 is a real difference and matches
// LenErr.
TEST_F(CartTest, LengthsEqualToThreeDecimalsShowNoDiscrepancy) {
    cHardDiskItem cart = AudioCart(12.3456f, 10);
    cart.AudioFileName = orvale::testing::WriteWav(QStringLiteral("c:\\audio\\short.wav"), 12.3459, 10000, 1);
    EXPECT_FALSE(run(QStringLiteral("LenErr=1"), cart));
    cart.TotalLength = 12.2f;
    EXPECT_TRUE(run(QStringLiteral("LenErr=1"), cart));
    EXPECT_TRUE(store.Saves().empty());   // found, not corrected
}

// An extro of 10.4 becomes the whole second 10. For 10.6 the nearest whole second would be 11,
// past the end of a 10.6 second file, so the extro stays at 10.6.
TEST_F(CartTest, CorrectionGivesAWholeSecondExtroThatNeverPassesTheAudioEnd) {
    struct Case {
        float extro;
        double fileSeconds;
        float expectedExtro;
    } cases[] = {{10.4f, 12.0, 10.0f}, {10.6f, 10.6, 10.6f}};
    for (const Case& c : cases) {
        cHardDiskItem cart = AudioCart(30, c.extro);
        cart.AudioFileName = orvale::testing::WriteWav(QStringLiteral("c:\\audio\\fix.wav"), c.fileSeconds, 10000, 1);
        store.ClearReads();
        // ASSERT ends the test here, since the lines below read last and the stored record.
        ASSERT_TRUE(run(QStringLiteral("LenErr=1 LenFixErr=1"), cart));
        EXPECT_NEAR(last->TotalLength, c.fileSeconds, 1e-4);
        EXPECT_NEAR(store.Stored(QStringLiteral("7"))->Extro(), c.expectedExtro, 1e-4);
        EXPECT_LE(store.Stored(QStringLiteral("7"))->Extro(), store.Stored(QStringLiteral("7"))->AudioEnd);
    }
}

// Cart 7 lies outside 100-200 and inside 1-10. The filter matches in all three runs, because
// rights decide only whether the correction is saved. The runs share one store, so the single save
// counted at the end belongs to the last user.
TEST_F(CartTest, CorrectionIsSavedOnlyForAUserWhoMayEditTheCart) {
    cHardDiskItem cart = AudioCart(30, 20);
    cart.AudioFileName = orvale::testing::WriteWav(QStringLiteral("c:\\audio\\fix.wav"), 12, 10000, 1);
    user = orvale::testing::MakeUser(QStringLiteral("100-200"));
    EXPECT_TRUE(run(QStringLiteral("LenErr=1 LenFixErr=1"), cart));
    EXPECT_NEAR(last->TotalLength, 12, 1e-4);   // shown corrected
    EXPECT_TRUE(store.Saves().empty());
    user.reset();
    EXPECT_TRUE(run(QStringLiteral("LenErr=1 LenFixErr=1"), cart));
    EXPECT_TRUE(store.Saves().empty());
    user = orvale::testing::MakeUser(QStringLiteral("1-10"));
    EXPECT_TRUE(run(QStringLiteral("LenErr=1 LenFixErr=1"), cart));
    EXPECT_EQ(store.Saves().size(), 1u);
}

TEST_F(CartTest, EmptyCartWithAudioIsImportedAndItsImportedRecordSaved) {
    cHardDiskItem cart;
    cart.Reference = QStringLiteral("7");
    cart.TotalLength = -1;
    cart.AudioFileName = orvale::testing::WriteWav(QStringLiteral("c:\\audio\\new.wav"), 5, 10000, 1);
    bool showEmpty = true;
    // Not for a user who may not edit the cart, nor for nobody logged in.
    const std::shared_ptr<components::DirectoryUser> editor = user;
    for (const auto& other : {orvale::testing::MakeUser(QStringLiteral("100-200")), std::shared_ptr<components::DirectoryUser>()}) {
        user = other;
        EXPECT_FALSE(run(QStringLiteral("LenFixErr=1"), cart, &showEmpty));
        EXPECT_TRUE(store.Imports().empty());
    }
    user = editor;
    EXPECT_TRUE(run(QStringLiteral("LenFixErr=1"), cart, &showEmpty));
    EXPECT_EQ(store.Imports().size(), 1u);
    EXPECT_NEAR(last->TotalLength, 5, 1e-4);   // the record read after the import
    // The run has stored the empty cart again, so a second import is due and the count rises to 2.
    // Adding LenErr does not stand in the way of the import.
    EXPECT_TRUE(run(QStringLiteral("LenErr=1 LenFixErr=1"), cart));
    EXPECT_EQ(store.Imports().size(), 2u);
    EXPECT_NEAR(store.Stored(QStringLiteral("7"))->TotalLength, 5, 1e-4);
    // Without an audio file nothing can be imported: the cart stays empty, fails the test, and the
    // import count remains 2.
    cart.AudioFileName = QStringLiteral("c:\\audio\\missing.wav");
    EXPECT_FALSE(run(QStringLiteral("LenFixErr=1"), cart));
    EXPECT_EQ(store.Imports().size(), 2u);
}

} // namespace
