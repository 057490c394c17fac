// The cart record: defaults, indexed properties, derived values, comparison
// and the recent-play test.
#include "cartbank/cHardDiskItem.h"
#include "cartbank/iAudioCallback.h"
#include "cartbank/iEditHardDiskItem.h"
#include "platform/VbText.h"

#include <gtest/gtest.h>
#include <functional>

using namespace orvale;

TEST(CartRecord, NewRecordHoldsTheDefaults) {
    const cHardDiskItem r;
    EXPECT_EQ(r.AudioLength(), 0.0f);
    EXPECT_EQ(r.IntroLength(), 0.0f);
    EXPECT_EQ(r.HookLength(), 0.0f);
    EXPECT_EQ(r.EndTypeDescription(true), QString());
    EXPECT_EQ(r.EndTypeDescription(false), QString());
    EXPECT_EQ(r.FullDescription(), QString());
    EXPECT_EQ(r.WaveFormat(), tyWaveFormat{});
    EXPECT_EQ(r.LoopStart, -1.0f);
    EXPECT_EQ(r.LoopEnd, -1.0f);
    // Cast to unsigned because the top bit makes the stored 32-bit values negative: 0x8000000F is
    // held as -2147483633.
    EXPECT_EQ(uint32_t(r.BackColour), 0x8000000Fu);
    EXPECT_EQ(uint32_t(r.TextColour), 0x80000012u);
    EXPECT_EQ(r.ItemType, 0);
    EXPECT_FALSE(r.FullInfo);
}

TEST(CartRecord, NamedPointsAreArrayElements) {
    cHardDiskItem r;
    // The middle element is set first, so the checks show that SetIntroStart and SetIntroEnd write
    // elements 1 and 3 and leave it alone. The length is end minus start, 4.0 - 1.5 = 2.5.
    r.SetIntroEx(2, 7.0f);
    r.SetIntroStart(1.5f);
    r.SetIntroEnd(4.0f);
    EXPECT_EQ(r.IntroEx(1), 1.5f);
    EXPECT_EQ(r.IntroEx(2), 7.0f);
    EXPECT_EQ(r.IntroEx(3), 4.0f);
    EXPECT_EQ(r.IntroLength(), 2.5f);
    r.SetAudioStart(2.0f);
    r.AudioEnd = 10.0f;
    EXPECT_EQ(r.AudioStartEx(1), 2.0f);
    EXPECT_EQ(r.AudioLength(), 8.0f);
    r.SetExtro(9.0f);
    r.SetOutro(9.5f);
    EXPECT_EQ(r.ExtroEx(1), 9.0f);
    EXPECT_EQ(r.OutroEx(1), 9.5f);
    r.HookStart = 3.0f;
    r.HookEnd = 5.5f;
    EXPECT_EQ(r.HookLength(), 2.5f);
}

TEST(CartRecord, IndexesOutsideTheBoundsReadEmptyAndWriteNothing) {
    cHardDiskItem r;
    const QString before = r.Serialisation();
    // Indexes start at 1: artist names and audio points run to 3, descriptions to 4, plays to 5. A
    // write outside these bounds is dropped without an error, and a read there gives an empty
    // string or 0.
    for (int16_t i : {int16_t(0), int16_t(4), int16_t(-1)}) r.SetArtistName(i, QStringLiteral("x"));
    r.SetDescription(5, QStringLiteral("x"));
    r.SetAudioStartEx(4, 1.0f);
    r.SetIntroEx(0, 1.0f);
    r.SetExtroEx(4, 1.0f);
    r.SetOutroEx(-3, 1.0f);
    r.SetLastPlay(6, 45000.0);
    r.SetLastPlayLocation(0, 3);
    EXPECT_EQ(r.Serialisation(), before);
    EXPECT_TRUE(r.IsSame(cHardDiskItem(), true));
    EXPECT_EQ(r.ArtistName(0), QString());
    EXPECT_EQ(r.ArtistName(4), QString());
    EXPECT_EQ(r.description(5), QString());
    EXPECT_EQ(r.AudioStartEx(4), 0.0f);
    EXPECT_EQ(r.LastPlay(6), 0.0);
    EXPECT_EQ(r.LastPlayLocation(6), 0);
}

TEST(CartRecord, EndTypeDescriptions) {
    // The types are separate values, not flags to be combined: 3, which is 1 plus 2, has no
    // description, nor has a value outside the list such as 16 or -1.
    const struct { int32_t type; const char* shortForm; const char* longForm; } cases[] = {
        {0, "", ""}, {1, "E", "Ends"}, {2, "F", "Fades"}, {3, "", ""},
        {4, "S", "Sustain"}, {8, "SF", "Slow fade"}, {16, "", ""}, {-1, "", ""},
    };
    for (const auto& c : cases) {
        cHardDiskItem r;
        r.EndType = static_cast<enHDEND>(c.type);
        EXPECT_EQ(r.EndTypeDescription(true), QString::fromLatin1(c.shortForm)) << c.type;
        EXPECT_EQ(r.EndTypeDescription(false), QString::fromLatin1(c.longForm)) << c.type;
    }
}

TEST(CartRecord, VersionAndChangeCountCounting) {
    cHardDiskItem r;
    r.Version = 32000;
    // The version stops at 32001. The step from 32000 succeeds; the next returns false and changes
    // nothing, so a caller must look at the result to know whether it counted.
    EXPECT_TRUE(r.IncrementVersion());
    EXPECT_EQ(r.Version, 32001);
    EXPECT_FALSE(r.IncrementVersion());
    EXPECT_EQ(r.Version, 32001);

    r.ChangeCount = 30;
    std::vector<int16_t> seen;
    for (int i = 0; i < 3; ++i) {
        r.IncrementChangeCount();
        seen.push_back(r.ChangeCount);
    }
    // 32 is passed over: 30 goes to 31, then straight to 33. At the top of the 16-bit range the
    // count stays at 32767 instead of overflowing.
    EXPECT_EQ(seen, (std::vector<int16_t>{31, 33, 34}));
    r.ChangeCount = 32767;
    r.IncrementChangeCount();
    EXPECT_EQ(r.ChangeCount, 32767);
}

TEST(CartRecord, FullDescriptionTrimsAndDropsEmptyParts) {
    cHardDiskItem r;
    r.ItemTitle = QStringLiteral("  Morning  ");
    r.SetDescription(2, QStringLiteral("News"));
    r.SetArtistName(2, QStringLiteral("   "));
    // The parts are joined by a single blank in the order title, artists 1 to 3, descriptions 1 to
    // 4. A part that is empty after trimming, like the second artist, leaves no doubled blank.
    EXPECT_EQ(r.FullDescription(), QStringLiteral("Morning News"));
    r.SetArtistName(1, QStringLiteral("A"));
    r.SetArtistName(3, QStringLiteral("C"));
    r.SetDescription(4, QStringLiteral(" D "));
    EXPECT_EQ(r.FullDescription(), QStringLiteral("Morning A C News D"));
    r.SetDescription(4, QStringLiteral(" D\t"));   // blanks only are stripped
    EXPECT_EQ(r.FullDescription(), QStringLiteral("Morning A C News D\t"));
}

TEST(CartRecord, FullDescriptionContainsAgreesWithTheJoinedText) {
    cHardDiskItem r;
    r.ItemTitle = QStringLiteral("  Morning  ");
    r.SetArtistName(1, QStringLiteral("The Band"));
    r.SetDescription(2, QStringLiteral(" News\t"));
    cHardDiskItem empty;
    // The joined text is "Morning The Band News" with a tab at its end. Some samples cross a join
    // ("ning the", "band news"), some hold outer blanks that trimming removed and so must not be
    // found, and the empty one is found even in an empty record. "g t" matches only when case is
    // ignored.
    for (const char* text : {"morning", "MORNING", "ning the", "band news", "news\t", "Morning  ", " Morning", "",
                             "band", "x", "\t", "g t"}) {
        const QString t = QString::fromLatin1(text);
        SCOPED_TRACE(text);
        EXPECT_EQ(r.FullDescriptionContains(t), r.FullDescription().contains(t, Qt::CaseInsensitive));
        EXPECT_EQ(r.FullDescriptionContains(t, Qt::CaseSensitive), r.FullDescription().contains(t));
        EXPECT_EQ(empty.FullDescriptionContains(t), empty.FullDescription().contains(t, Qt::CaseInsensitive));
    }
}

TEST(CartRecord, SerialDatesPackBothMembers) {
    cHardDiskItem r;
    r.SetAirStartSDate({45000, 3600.5f});
    r.SetAirEndSDate({45001, 7.0f});
    r.SetOriginationSDate({44000, 12.25f});
    EXPECT_EQ(r.AirStartDate, 45000);
    EXPECT_EQ(r.AirStartTime, 3600.5f);
    EXPECT_EQ(r.AirEndSDate(), (tySerialDate{45001, 7.0f}));
    EXPECT_EQ(r.OriginationDate, 44000);
    EXPECT_EQ(r.OriginationSDate().SerialTime, 12.25f);
}

TEST(CartRecord, WaveFormatFieldsSingly) {
    cHardDiskItem r;
    r.SetAudioFormat(1);
    r.SetAudioChannels(2);
    r.SetAudioKHZ(44100);
    r.SetAudioBitRate(16);
    const tyWaveFormat f = r.WaveFormat();
    EXPECT_EQ(f.wFormatTag, 1);
    EXPECT_EQ(f.nChannels, 2);
    EXPECT_EQ(f.nSamplesPerSec, 44100u);
    EXPECT_EQ(f.wBitsPerSample, 16);
    // The byte rate is not worked out from the other fields: 44100 * 2 * 16 / 8 would be 176400,
    // but it stays 0.
    EXPECT_EQ(f.nAvgBytesPerSec, 0u);
}

// --- comparison ---

namespace {
// Built anew on each call, so a case can change its copy without touching the next. The members
// hold values other than the defaults, so that equality is not just that of two blank records.
cHardDiskItem filledRecord() {
    cHardDiskItem r;
    r.Reference = QStringLiteral("1234");
    r.ItemTitle = QStringLiteral("Title");
    r.SetArtistName(1, QStringLiteral("Artist"));
    r.SetLastPlay(3, 45000.5);
    r.SetLastPlayLocation(3, 4);
    r.AudioEnd = 180.0f;
    r.TotalLength = 181.0f;
    r.SetAudioKHZ(44100);
    return r;
}
} // namespace

TEST(CartRecord, IsSameComparesTheListedMembers) {
    const struct {
        const char* what;
        std::function<void(cHardDiskItem&)> change;
        // What IsSame(other, false) must give after the change; the next column is for
        // IsSame(other, true), which compares the plays too. Apart from the "nothing" row, true in
        // both marks a member outside the comparison, such as IntroEx(2) or ChangeCount.
        bool sameWithoutPlays;
        bool sameWithPlays;
    } cases[] = {
        {"nothing", [](cHardDiskItem&) {}, true, true},
        {"LastPlay 3", [](cHardDiskItem& r) { r.SetLastPlay(3, 45001.0); }, true, false},
        {"LastPlayLocation 5", [](cHardDiskItem& r) { r.SetLastPlayLocation(5, 2); }, true, false},
        {"AudioStartEx 2", [](cHardDiskItem& r) { r.SetAudioStartEx(2, 1.0f); }, false, false},
        {"OutroEx 3", [](cHardDiskItem& r) { r.SetOutroEx(3, 1.0f); }, false, false},
        {"IntroEx 2", [](cHardDiskItem& r) { r.SetIntroEx(2, 1.0f); }, true, true},
        {"IntroEx 3", [](cHardDiskItem& r) { r.SetIntroEnd(1.0f); }, false, false},
        {"sample rate", [](cHardDiskItem& r) { r.SetAudioKHZ(48000); }, false, false},
        {"title case", [](cHardDiskItem& r) { r.ItemTitle = QStringLiteral("title"); }, false, false},
        {"AudioFileLength", [](cHardDiskItem& r) { r.AudioFileLength = 99; }, true, true},
        {"ChangeCount", [](cHardDiskItem& r) { r.ChangeCount = 7; }, true, true},
        {"TextColour", [](cHardDiskItem& r) { r.TextColour = 0; }, false, false},
        {"HookEndHW", [](cHardDiskItem& r) { r.HookEndHW = 1; }, false, false},
        {"CodingHistory", [](cHardDiskItem& r) { r.CodingHistory = QStringLiteral("A=PCM"); }, false, false},
        {"OriginationTime", [](cHardDiskItem& r) { r.OriginationTime = 1.0f; }, false, false},
        {"LoopPlayToEnd", [](cHardDiskItem& r) { r.LoopPlayToEnd = true; }, false, false},
        {"description 4", [](cHardDiskItem& r) { r.SetDescription(4, QStringLiteral("x")); }, false, false},
        {"FullInfo", [](cHardDiskItem& r) { r.FullInfo = true; }, false, false},
    };
    const cHardDiskItem base = filledRecord();
    EXPECT_TRUE(base.IsSame(base, true));
    EXPECT_TRUE(base.IsSame(base, false));
    for (const auto& c : cases) {
        cHardDiskItem other = filledRecord();
        c.change(other);
        EXPECT_EQ(base.IsSame(other, false), c.sameWithoutPlays) << c.what;
        EXPECT_EQ(base.IsSame(other, true), c.sameWithPlays) << c.what;
        EXPECT_EQ(other.IsSame(base, true), c.sameWithPlays) << c.what << " (reversed)";
    }
}

// --- recent-play test ---

TEST(CartRecord, RecentPlayTable) {
    using platform::vb::TimeSerial;
    // Times are day numbers with the time of day as a fraction: noon adds 0.5, giving 45000.5, and
    // a minute is 1/1440. playedAgo is in days, while a fixed period is in seconds.
    const double now = 45000.0 + TimeSerial(12, 0, 0);
    const double minute = 1.0 / 1440.0;
    // The play was at location 4, and 0 asks for any location. Twice a 180 s length is 360 s, so 5
    // minutes ago is recent and 7 is not. Periods are cut to a day: 25 hours are 90000 s, inside
    // the 100000 asked for but outside 86400.
    const struct {
        const char* what;
        enRecentPlayType kind;
        float period;
        double playedAgo;
        int16_t location;
        bool recent;
    } cases[] = {
        {"fixed, any computer", rptFixedPeriod, 3600, 30 * minute, 0, true},
        {"fixed, that computer", rptFixedPeriod, 3600, 30 * minute, 4, true},
        {"fixed, other computer", rptFixedPeriod, 3600, 30 * minute, 5, false},
        {"fixed, outside the period", rptFixedPeriod, 3600, 61 * minute, 0, false},
        {"duration twice 180 s, 5 min ago", rptDurationMultiple, 2, 5 * minute, 0, true},
        {"duration twice 180 s, 7 min ago", rptDurationMultiple, 2, 7 * minute, 0, false},
        {"cut to a day, 23 h ago", rptFixedPeriod, 100000, 23 * 60 * minute, 0, true},
        {"cut to a day, 25 h ago", rptFixedPeriod, 100000, 25 * 60 * minute, 0, false},
        {"huge period", rptFixedPeriod, 1e20f, 23 * 60 * minute, 0, true},
        {"ignore", rptIgnore, 3600, 1 * minute, 0, false},
        {"unknown kind", static_cast<enRecentPlayType>(7), 3600, 1 * minute, 0, false},
    };
    for (const auto& c : cases) {
        cHardDiskItem r;
        r.AudioEnd = 180.0f;
        r.TotalLength = 181.0f;
        r.SetLastPlay(1, now - c.playedAgo);
        r.SetLastPlayLocation(1, 4);
        EXPECT_EQ(r.WasPlayedRecently(c.kind, c.period, c.location, now), c.recent) << c.what;
    }
}

TEST(CartRecord, RecentPlayLooksAtEveryPlayAndNeedsAudio) {
    const double now = 45000.5;
    const double minute = 1.0 / 1440.0;
    cHardDiskItem r;
    r.AudioEnd = 180.0f;
    r.TotalLength = 181.0f;
    // Plays sit in slots 1 and 4 with unset ones between, so the search must go on past an unset
    // slot, and past a play at another location, to find location 9.
    r.SetLastPlay(1, now - 2 * minute);
    r.SetLastPlayLocation(1, 2);
    r.SetLastPlay(4, now - 3 * minute);
    r.SetLastPlayLocation(4, 9);
    EXPECT_TRUE(r.WasPlayedRecently(rptFixedPeriod, 600, 9, now));   // found on the fourth play
    EXPECT_FALSE(r.WasPlayedRecently(rptFixedPeriod, 600, 3, now));

    cHardDiskItem empty = r;
    empty.TotalLength = -1.0f;
    // The copy keeps its plays, but they do not count for an empty cart. The same holds below for
    // a cart whose audio has no length.
    EXPECT_FALSE(empty.WasPlayedRecently(rptFixedPeriod, 600, 0, now));
    cHardDiskItem noAudio = r;
    noAudio.AudioEnd = 0.0f;
    EXPECT_FALSE(noAudio.WasPlayedRecently(rptFixedPeriod, 600, 0, now));
    cHardDiskItem neverPlayed;
    neverPlayed.AudioEnd = 1.0f;
    neverPlayed.TotalLength = 1.0f;
    // An unset play is 0.0. At day 0.5 it would lie 43200 s back, inside the 86399 asked for, so
    // it has to be recognised as no play and not just compared by time.
    EXPECT_FALSE(neverPlayed.WasPlayedRecently(rptFixedPeriod, 86399, 0, 0.5));
}

// --- callback interfaces ---

TEST(CartCallbacks, OwnBodiesDoNothing) {
    // The interface can be created as it is, and its own bodies ignore the calls, so a derived
    // class need override just what it wants to handle.
    iAudioCallback callback;
    callback.HardDiskItemUpdated(QStringLiteral("1234"));
    callback.DisplayHardDiskItem(QString());
    iEditHardDiskItem edit;
    for (int32_t v : {0, 1, 257, 849, 12345, -1}) EXPECT_FALSE(edit.EditInformation(static_cast<enEditInfo>(v)));
    for (int32_t v : {0, 1, 289, 305, 999}) EXPECT_FALSE(edit.PlayAudio(static_cast<enPlayAudio>(v)));
}
