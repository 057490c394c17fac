/*
 * Checks how the station settings object writes itself as one text of blank-separated key=value
 * pairs and takes such a text back. Serialisation gives the text, and SetSerialisation assigns the
 * pairs it finds to an existing object, leaving settings without a pair as they were. The tests
 * follow that round trip, then the rules for odd values, and last a number that ends the
 * assignment halfway.
 */
#include "stationsettings_fixture.h"

namespace orvale::testing {
namespace {

// The raw value of a pair: a quoted value with its quotes, a bare one up to
// the next blank.
QString parameter(const QString& text, const QString& key) {
    const QString pair = QLatin1Char(' ') + key + QLatin1Char('=');
    // The blank in front keeps a key from matching the tail of a longer one: a search for
    // "FadeTime" must not stop at "GoFadeTime=". A key at the very start of the text, with no
    // blank before it, counts as missing.
    const qsizetype at = text.indexOf(pair);
    if (at < 0)
        return QStringLiteral("<missing>");
    const qsizetype start = at + pair.size();
    // The value ends at the next quote, so this branch suits only values that hold no quotes
    // themselves.
    if (text.mid(start, 1) == QLatin1String("\""))
        return text.mid(start, text.indexOf(QLatin1Char('"'), start + 1) - start + 1);
    const qsizetype end = text.indexOf(QLatin1Char(' '), start);
    // A length of -1 takes the rest of the text, for a pair that comes last.
    return text.mid(start, end < 0 ? -1 : end - start);
}

TEST(StationSettingsText, HoldsEveryKeyInPropertyOrder) {
    cStationDatabaseSettings s;
    const QString text = s.Serialisation();
    const char* const someKeys[] = {"SweeperMode", "AudioNormalFade", "LogDisplayFont", "OnAirComputerAddress",
                                    "SegueUpdateDuringRecord", "SegueVoiceLinkAudioFormat",
                                    "SegueVoiceLinkLevelTrigger", "AdsLastSent", "AllowImportLegacy"};
    // Starting at -1 makes a missing key fail as well, since indexOf then gives -1, which is not
    // greater.
    qsizetype last = -1;
    for (const char* key : someKeys) {
        const qsizetype at = text.indexOf(QLatin1Char(' ') + QLatin1String(key) + QLatin1Char('='));
        EXPECT_GT(at, last) << key;
        last = at;
    }
    // One "=" stands for one pair only while no default value contains that sign.
    EXPECT_EQ(text.count(QLatin1Char('=')), 101);
    EXPECT_EQ(parameter(text, QStringLiteral("PreCueTime")), QStringLiteral("0"));
    EXPECT_EQ(parameter(text, QStringLiteral("MusicLastSent")), QStringLiteral("\"1899/12/30 00:00:00\""));
}

TEST(StationSettingsText, ReadBackIntoAnotherObjectGivesTheSameSettings) {
    cStationDatabaseSettings source;
    FillDistinct(source);
    // A date is a count of days with the time as its fraction, so the sum gives day 45418 plus
    // 25689/86400.
    source.MusicLastSent = platform::vb::DateSerial(2024, 5, 6) + platform::vb::TimeSerial(7, 8, 9);
    source.MusicSentBy = QStringLiteral("Music \"Desk\" = 1");   // blanks, quotes and "=" inside a value
    source.SegweaverLiteMode = true;
    source.AudioNormalFade = 1.234567f;   // seven significant digits come back exactly
    const QString text = source.Serialisation();
    EXPECT_EQ(parameter(text, QStringLiteral("MusicLastSent")), QStringLiteral("\"2024/05/06 07:08:09\""));

    cStationDatabaseSettings copy;
    // Taken before the assignment, so that the checks below can tell an object that was replaced
    // from one changed in place.
    const auto oldFont = copy.LogDisplayFont();
    const auto format = copy.SegueVoiceLinkAudioFormat();
    ASSERT_TRUE(copy.SetSerialisation(text));
    EXPECT_EQ(copy.Serialisation(), text);
    EXPECT_EQ(copy.MusicSentBy, source.MusicSentBy);
    EXPECT_EQ(copy.MusicLastSent, source.MusicLastSent);
    EXPECT_EQ(copy.AudioNormalFade, source.AudioNormalFade);
    // the font is a new object; the format object is the same one, changed
    EXPECT_NE(copy.LogDisplayFont(), oldFont);
    EXPECT_NE(oldFont->family(), QStringLiteral("Courier New"));
    EXPECT_EQ(copy.LogDisplayFont()->family(), QStringLiteral("Courier New"));
    EXPECT_EQ(copy.SegueVoiceLinkAudioFormat(), format);
    EXPECT_EQ(format->SampleRate, 44100);
}

TEST(StationSettingsText, AssigningSetsOnlyTheKeysItHolds) {
    cStationDatabaseSettings s;
    FillDistinct(s);
    const QString before = s.Serialisation();
    // A null text holds no pairs: the call succeeds and changes nothing.
    ASSERT_TRUE(s.SetSerialisation(QString()));
    EXPECT_EQ(s.Serialisation(), before);

    // The key matches in another case, and needs no blank before it at the start of the text.
    ASSERT_TRUE(s.SetSerialisation(QStringLiteral("sweepermode=2")));
    EXPECT_EQ(s.SweeperMode, rsmDry);
    s.SweeperMode = rsmRandom;
    EXPECT_EQ(s.Serialisation(), before);

    // the first occurrence counts; other pairs are ignored
    ASSERT_TRUE(s.SetSerialisation(QStringLiteral("Other=1 PreCueTime=5 PRECUETIME=6")));
    EXPECT_EQ(s.PreCueTime, 5);
    // empty font and format values and dates that are no dates leave the settings
    const double lastSent = s.MusicLastSent = 45000.5;
    // 1899/12/30 is day zero, which stands for no date, so it must not overwrite 45000.5.
    ASSERT_TRUE(s.SetSerialisation(QStringLiteral(
        "LogDisplayFont=\"\" SegueVoiceLinkAudioFormat=\"\" MusicLastSent=\"1899/12/30 00:00:00\" AdsLastSent=soon")));
    EXPECT_EQ(s.LogDisplayFont()->family(), QStringLiteral("Courier New"));
    EXPECT_EQ(s.SegueVoiceLinkAudioFormat()->SampleRate, 44100);
    EXPECT_EQ(s.MusicLastSent, lastSent);
    EXPECT_EQ(s.AdsLastSent, 0.0);
}

TEST(StationSettingsText, ValuesReadAsTheirForms) {
    struct Case {
        const char* text;
        int16_t preCueTime;
        bool songsFadeable;
    };
    // Halves round to the even number, so 2.5 gives 2 and 3.5 gives 4. Digits before other
    // characters count, as in 7x. The word True has no leading number and reads as false, while
    // any number here other than zero reads as true.
    const Case cases[] = {
        {"PreCueTime=2.5 SongsFadeable=True", 2, false},
        {"PreCueTime=3.5 SongsFadeable=-1", 4, true},
        {"PreCueTime=7x SongsFadeable=2", 7, true},
        {"PreCueTime= SongsFadeable=", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        cStationDatabaseSettings s;
        // A value that no case expects, so the last case proves that an empty number writes 0 and
        // does not merely leave the setting alone.
        s.PreCueTime = 99;
        ASSERT_TRUE(s.SetSerialisation(QString::fromLatin1(c.text)));
        EXPECT_EQ(s.PreCueTime, c.preCueTime);
        EXPECT_EQ(s.SongsFadeable, c.songsFadeable);
    }
    // a text is written without surrounding blanks, a quoted value read with them
    cStationDatabaseSettings s;
    s.OnAirComputerAddress = QStringLiteral("  onair  ");
    cStationDatabaseSettings copy;
    ASSERT_TRUE(copy.SetSerialisation(s.Serialisation()));
    EXPECT_EQ(copy.OnAirComputerAddress, QStringLiteral("onair"));
    ASSERT_TRUE(copy.SetSerialisation(QStringLiteral("OnAirComputerAddress=\" on air \"")));
    EXPECT_EQ(copy.OnAirComputerAddress, QStringLiteral(" on air "));
}

TEST(StationSettingsText, AWholeNumberThatDoesNotFitStopsTheAssignment) {
    cStationDatabaseSettings s;
    // 40000 is above 32767, the limit of the 16-bit PreCueTime. There is no rollback: the pairs
    // ahead of it stay assigned, and PreCueTime and the pairs after it keep their defaults.
    EXPECT_FALSE(s.SetSerialisation(QStringLiteral(
        "SweeperMode=1 AutoRestartDelay=5 AudioNormalFade=2.5 GoFadeTime=3 PreCueTime=40000 "
        "RAECalculationTime=9 AllowImportLegacy=1")));
    EXPECT_EQ(s.SweeperMode, rsmIntroStart);
    EXPECT_EQ(s.AutoRestartDelay, 5);
    EXPECT_EQ(s.AudioNormalFade, 2.5f);
    EXPECT_EQ(s.GoFadeTime, 3.0f);
    EXPECT_EQ(s.PreCueTime, 0);
    EXPECT_EQ(s.RAECalculationTime, 0);
    EXPECT_FALSE(s.AllowImportLegacy);
    // a Long takes what an Integer cannot
    EXPECT_TRUE(s.SetSerialisation(QStringLiteral("CartGroupsEnd=40000")));
    EXPECT_EQ(s.CartGroupsEnd, 40000);
}

} // namespace
} // namespace orvale::testing
