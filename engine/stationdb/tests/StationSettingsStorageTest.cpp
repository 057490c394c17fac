/*
 * Checks how the station settings travel between the object and the rows of the Settings table,
 * each row being a key with a text. Tests put rows in directly or let the object write them, then
 * read them back through a second object or row by row. A database counts as confirmed once the
 * row BeenSet is stored, which happens when the first-use dialog ends with OK; until then
 * ReadSettings returns false but still loads the values. The remaining tests cover null, missing
 * and read-only databases.
 */
#include "stationsettings_fixture.h"
#include <set>

namespace orvale::testing {
namespace {

using namespace platform::dao;

// Unlike a plain settings object, this fixture comes with an empty station database and a scripted
// dialog that counts how often it is shown. SetUp does not read the settings, so they are still at
// their empty state when a test begins.
class StationSettingsStorage : public ::testing::Test {
protected:
    void SetUp() override {
        db = CreateStationDatabase();
        ASSERT_TRUE(db);
        dialog = std::make_shared<ScriptedSettingsDialog>();
        settings.SetDialog(dialog);
    }
    std::unique_ptr<Recordset> table() { return db->OpenRecordset(QStringLiteral("Settings")); }
    QVariant row(const QString& key) {
        auto rs = table();
        return ReadDatabaseSetting(rs.get(), key, QStringLiteral("<none>"));
    }
    void store(const QString& key, const QString& value) {
        auto rs = table();
        ASSERT_EQ(WriteDatabaseSetting(rs.get(), key, value, QStringLiteral("<none>"), false), 0);
    }
    // Collects the keys in a set, so comparisons do not depend on the order of the rows. A
    // recordset that could not be opened gives an empty set.
    std::set<QString> keys() {
        std::set<QString> found;
        auto rs = db->OpenRecordset(QStringLiteral("SELECT Item FROM Settings"), dbOpenSnapshot);
        for (; rs && !rs->EOF_(); rs->MoveNext())
            found.insert(rs->Value(QStringLiteral("Item")).toString());
        return found;
    }

    std::shared_ptr<Database> db;
    std::shared_ptr<ScriptedSettingsDialog> dialog;
    cStationDatabaseSettings settings;
};

// A new object holds zeros and empty texts, not the defaults; those come with the first read. The
// font and audio format exist from the start and the getters hand out the same object each time.
TEST(StationSettingsObject, StartsEmptyAndKeepsItsObjects) {
    cStationDatabaseSettings s;
    EXPECT_EQ(s.PreCueTime, 0);
    EXPECT_EQ(s.CartsColour, 0);
    EXPECT_FALSE(s.SongsFadeable);
    EXPECT_TRUE(s.MusicFilenamePrefix.isEmpty());
    EXPECT_EQ(s.LockingMode(), 0);
    EXPECT_FALSE(s.SilentMode());
    ASSERT_TRUE(s.LogDisplayFont());
    EXPECT_EQ(s.SegueVoiceLinkAudioFormat(), s.SegueVoiceLinkAudioFormat());
    const auto font = s.LogDisplayFont();
    s.SetLogDisplayFont(nullptr);   // refused: the font rows need an object
    EXPECT_EQ(s.LogDisplayFont(), font);
    // A null database is refused quietly: false, no message and the locking mode left at 0.
    EXPECT_FALSE(s.ReadSettings(nullptr, true));
    EXPECT_FALSE(s.WriteSettings(nullptr));
    EXPECT_EQ(s.LockingMode(), 0);
    EXPECT_TRUE(Ui().Shown().empty());
}

// All four flags are on at first, so the false results for the other types come from the type
// alone. Turning two off afterwards shows that each kind follows its own flag.
TEST(StationSettingsObject, OnlyTheFourAudioKindsAreAutoFadeable) {
    cStationDatabaseSettings s;
    s.CartsFadeable = s.LinksFadeable = s.AdvertsFadeable = s.SongsFadeable = true;
    for (enLogItemTypes type : {litCart, litLink, litAdvert, litSong})
        EXPECT_TRUE(s.IsLogItemTypeAutoFadeable(type)) << type;
    for (enLogItemTypes type : {litEmpty, litVoiceLink, litSplitCart, litAutoHook, litHourStart})
        EXPECT_FALSE(s.IsLogItemTypeAutoFadeable(type)) << type;
    s.CartsFadeable = false;
    s.AdvertsFadeable = false;
    EXPECT_FALSE(s.IsLogItemTypeAutoFadeable(litCart));
    EXPECT_TRUE(s.IsLogItemTypeAutoFadeable(litLink));
    EXPECT_FALSE(s.IsLogItemTypeAutoFadeable(litAdvert));
}

// Reading an unconfirmed database loads the defaults and writes no row. Silent mode and a false
// second argument each suffice to hold back the dialog, so they are tried one at a time.
TEST_F(StationSettingsStorage, ANewDatabaseGivesTheDefaultsAndStaysUnconfirmedWithoutTheDialog) {
    settings.SetSilentMode(true);
    EXPECT_FALSE(settings.ReadSettings(db.get(), true));
    settings.SetSilentMode(false);
    EXPECT_FALSE(settings.ReadSettings(db.get(), false));
    EXPECT_EQ(dialog->shown, 0);
    EXPECT_TRUE(keys().empty());
    EXPECT_EQ(settings.LockingMode(), 1);

    const cStationDatabaseSettings& s = settings;
    EXPECT_EQ(s.SweeperMode, rsmIntroEnd);
    EXPECT_EQ(s.AutoRestartDelay, 10);
    EXPECT_EQ(s.AudioNormalFade, 4.0f);
    EXPECT_EQ(s.PreCueTime, 20);
    EXPECT_EQ(s.RAECalculationTime, 15);
    EXPECT_EQ(s.EachFadeTime, 10);
    EXPECT_TRUE(s.ForceFadeLastItem && s.FadeCartsAfterNextStart && s.SongsFadeable && s.WaitSplitReturn);
    EXPECT_FALSE(s.AdvertsFadeable || s.CartsFadeable || s.LinksFadeable || s.AllowImportLegacy);
    EXPECT_TRUE(s.AllowAddSong && s.AllowAddCart && s.AllowAddLink);
    EXPECT_EQ(s.FadeSongRules, lfrAutoAndForceFade);
    EXPECT_EQ(s.LogInfoTextColour, 16777215);
    EXPECT_EQ(s.LogHighlightBackColour, 12937777);
    EXPECT_EQ(s.CartsColour, 13631439);
    EXPECT_EQ(s.SongsColour, 11842810);
    EXPECT_EQ(s.AdsColour, 12648447);
    EXPECT_EQ(s.HoursColour, 15449533);
    EXPECT_EQ(s.LogDisplayFont()->family(), QStringLiteral("Arial"));
    EXPECT_EQ(s.LogDisplayFont()->pointSizeF(), 12.0);
    EXPECT_TRUE(s.LogDisplayFont()->bold());
    EXPECT_FALSE(s.LogDisplayFont()->italic() || s.LogDisplayFont()->underline());
    EXPECT_TRUE(s.OnAirShowAdvertsNow && s.OnAirShowSongsNow && s.OnAirShowCartsNow && s.OnAirShowSongsNext);
    EXPECT_FALSE(s.OnAirShowLinksNow || s.OnAirShowCartsNext);
    EXPECT_EQ(s.OnAirShowNextItemsCount, 1);
    EXPECT_EQ(s.MusicFilenameFormat, QStringLiteral("yymmdd"));
    EXPECT_EQ(s.MusicFilenamePrefix, QStringLiteral("OV"));
    EXPECT_TRUE(s.AdsFilenamePrefix.isEmpty());
    EXPECT_EQ(s.SegueVoiceLinkStartCartNumber, 8001);
    EXPECT_EQ(s.SegueVoiceLinkEndCartNumber, 8999);
    EXPECT_EQ(s.SegueVoiceLinkLevelTrigger, 10);
    // the segue editor's players run the other way round
    EXPECT_EQ(s.SegEditsFirstPlayer, 255);
    EXPECT_EQ(s.SegEditsLastPlayer, 1);
    EXPECT_EQ(s.CartsFirstPlayer, 1);
    EXPECT_EQ(s.AdsLastPlayer, 255);
    EXPECT_EQ(s.LinksEnd, 500);
    EXPECT_EQ(s.SweepersStart, 501);
    EXPECT_EQ(s.CartGroupsStart, 80001);
    EXPECT_EQ(s.SongsEnd, 8999);
    EXPECT_EQ(s.AdvertsStart, 1000);
    EXPECT_EQ(s.HookNumberItems, 3);
    EXPECT_EQ(s.RemoveLogEntriesAfterDays, 7);
    // Stored in seconds: 3600 is one hour.
    EXPECT_EQ(s.ReportLogUnderrunningThreshold, 3600);
    EXPECT_EQ(s.MusicLastSent, 0.0);
    EXPECT_TRUE(Ui().Shown().empty());
}

// One database goes through the whole first use: a cancelled dialog, a second offer that is
// confirmed, and later reads that no longer ask. The edit hook changes PreCueTime both times, but
// only the confirmed change may reach the table.
TEST_F(StationSettingsStorage, TheFirstUseDialogConfirmsOnlyOnOk) {
    dialog->confirm = false;
    int16_t shownPreCue = 0;
    dialog->edit = [&](cStationDatabaseSettings& s) {
        shownPreCue = s.PreCueTime;
        s.PreCueTime = 30;
    };
    EXPECT_FALSE(settings.ReadSettings(db.get(), true));
    EXPECT_EQ(dialog->shown, 1);
    EXPECT_EQ(shownPreCue, 20);          // the dialog sees the defaults
    EXPECT_TRUE(keys().empty());         // cancelled: nothing stored

    dialog->confirm = true;
    // The cancelled attempt left no BeenSet row, so the same call shows the dialog again.
    EXPECT_TRUE(settings.ReadSettings(db.get(), true));   // offered again
    EXPECT_EQ(dialog->shown, 2);
    EXPECT_EQ(row(QStringLiteral("BeenSet")).toString(), QStringLiteral("1"));
    EXPECT_EQ(row(QStringLiteral("RAE.PreCueTime")).toString(), QStringLiteral("30"));

    // confirmed: no dialog, whatever the flags say
    cStationDatabaseSettings other;
    other.SetDialog(dialog);
    // A second object reads the stored rows, so the 30 checked below comes from the database and
    // not from memory.
    EXPECT_TRUE(other.ReadSettings(db.get(), true));
    other.SetSilentMode(true);
    EXPECT_TRUE(other.ReadSettings(db.get(), false));
    EXPECT_EQ(dialog->shown, 2);
    EXPECT_EQ(other.PreCueTime, 30);
}

// WriteSettings stores neither the confirmation nor the details of the last sent logs. They are
// read from their rows, so a value changed in the object is lost at the next read.
TEST_F(StationSettingsStorage, WritingLeavesTheDatabaseUnconfirmedAndTheLastSentRowsAlone) {
    store(QStringLiteral("MusicLog.SentBy"), QStringLiteral("Scheduler"));
    store(QStringLiteral("MusicLog.LastSent"), QStringLiteral("2024-03-01T10:20:30"));
    store(QStringLiteral("AdvertsLog.LastSent"), QStringLiteral("not a date"));
    store(QStringLiteral("SegweaverLiteMode"), QStringLiteral("1"));
    settings.MusicSentBy = QStringLiteral("changed");
    ASSERT_TRUE(settings.WriteSettings(db.get()));
    EXPECT_EQ(row(QStringLiteral("BeenSet")).toString(), QStringLiteral("<none>"));
    EXPECT_EQ(row(QStringLiteral("MusicLog.SentBy")).toString(), QStringLiteral("Scheduler"));

    // False because BeenSet is missing, yet the values are loaded all the same.
    EXPECT_FALSE(settings.ReadSettings(db.get(), false));
    EXPECT_EQ(settings.MusicSentBy, QStringLiteral("Scheduler"));
    // Dates are counted in days with the time as a fraction, so the two parts can simply be added.
    // The advert text is no date and reads as 0.
    EXPECT_EQ(settings.MusicLastSent, platform::vb::DateSerial(2024, 3, 1) + platform::vb::TimeSerial(10, 20, 30));
    EXPECT_EQ(settings.AdsLastSent, 0.0);
    EXPECT_TRUE(settings.SegweaverLiteMode);
}

// Which rows a write keeps: a setting equal to its removal value has no row;
// the others always have one, whatever their value.
TEST_F(StationSettingsStorage, ASettingAtItsRemovalValueHasNoRow) {
    ASSERT_FALSE(settings.ReadSettings(db.get(), false));   // the defaults
    ASSERT_TRUE(settings.WriteSettings(db.get()));
    // Players show the rule: the first cart player is 1 by default and has no row, while the last
    // advert player is 255 and has one.
    const std::set<QString> alwaysWritten = {
        "RAE.SweeperMode", "RAE.AutoRestartDelay", "RAE.PreCueTime", "RAE.CalculationTime", "RAE.MaxFadeTime",
        "RAE.EachFadeTime", "RAE.AudioNormalFade", "RAE.GoFadeTime", "RAE.AllowAllItemsToBeFaded",
        "RAE.ForceFadeLastItem", "RAE.PlayAdvertsLoud", "Log.JumpHomeBeforeActivate", "RAE.FadeCartsAfterNextStart",
        "RAE.AdvertsFadeable", "RAE.CartsFadeable", "RAE.LinksFadeable", "RAE.SongsFadeable", "Log.AllowAddCart",
        "Log.AllowAddSong", "Log.AllowAddLink", "Log.NewItemsStopAtEnd", "Log.TextColour", "Log.InfoTextColour",
        "Log.HighlightBackColour", "Log.HighlightTextColour", "Log.DisplayFont.FontBold", "Log.UseColoursFromCarts",
        "Log.VoiceLinksColour", "Log.AdvertsColour", "Log.CartsColour", "Log.SongsColour", "Log.CommandsColour",
        "Log.HoursColour", "Log.RemoveEntriesAfterDays", "Log.ReportUnderrunningThreshold", "OnAir.ComputerPort",
        "Segue.PreviewLength", "Segue.VoiceStartCart", "Segue.VoiceEndCart", "Segue.VoiceLinkLevelTrigger",
        "Segue.EditsFirstPlayer", "Players.VoiceLinksLast", "Players.AdvertsLast", "Players.CartsLast",
        "Players.SongsLast", "Hooks.StartCart", "Hooks.SeparatorCart", "Hooks.EndCart", "Hooks.NumberItems",
        // the range bounds are removed only at 0, so their defaults are written
        "MusicLog.LinksStartRange", "MusicLog.LinksEndRange", "MusicLog.SweepersStartRange",
        "MusicLog.SweepersEndRange", "MusicLog.AdvertsStartRange", "MusicLog.AdvertsEndRange",
        "MusicLog.SongsStartRange", "MusicLog.SongsEndRange", "MusicLog.CartGroupsStartRange",
        "MusicLog.CartGroupsEndRange"};
    // Comparing whole sets catches a surplus row as well as a missing one. A new setting whose
    // default differs from its removal value has to be added to the list.
    EXPECT_EQ(keys(), alwaysWritten);
    EXPECT_EQ(row(QStringLiteral("RAE.AudioNormalFade")).toString(), QStringLiteral("4"));
    // Font flags are stored as -1 for true, the other flags as 1.
    EXPECT_EQ(row(QStringLiteral("Log.DisplayFont.FontBold")).toString(), QStringLiteral("-1"));
    EXPECT_EQ(row(QStringLiteral("RAE.ForceFadeLastItem")).toString(), QStringLiteral("1"));

    // a range bound of 0 is not stored and reads back as the range's default
    settings.LinksStart = 0;
    settings.CartGroupsEnd = 0;
    settings.AutoRestartDelay = -1;
    ASSERT_TRUE(settings.WriteSettings(db.get()));
    EXPECT_EQ(row(QStringLiteral("MusicLog.LinksStartRange")).toString(), QStringLiteral("<none>"));
    EXPECT_EQ(row(QStringLiteral("RAE.AutoRestartDelay")).toString(), QStringLiteral("-1"));
    // Read by a new object, so the defaults 1 and 80100 cannot be leftovers. The restart delay of
    // -1 does have a row and must not turn back into the default of 10.
    cStationDatabaseSettings other;
    other.ReadSettings(db.get(), false);
    EXPECT_EQ(other.LinksStart, 1);
    EXPECT_EQ(other.CartGroupsEnd, 80100);
    EXPECT_EQ(other.AutoRestartDelay, -1);
}

// Writes an object full of distinct values and compares the serialisation of a second one that
// read them. Distinct values matter because two settings with swapped keys would otherwise still
// match.
TEST_F(StationSettingsStorage, EveryStoredSettingReadsBack) {
    FillDistinct(settings);
    settings.MusicFilenamePrefix = QStringLiteral("  MU ");   // read back trimmed
    settings.OnAirComputerAddress = QStringLiteral(" onair-pc");   // read back as it is
    ASSERT_TRUE(settings.WriteSettings(db.get()));
    cStationDatabaseSettings other;
    const auto heldFont = other.LogDisplayFont();
    other.ReadSettings(db.get(), false);
    EXPECT_EQ(other.LogDisplayFont(), heldFont);   // the font rows change the object in place
    EXPECT_EQ(other.MusicFilenamePrefix, QStringLiteral("MU"));
    EXPECT_EQ(other.OnAirComputerAddress, QStringLiteral(" onair-pc"));
    // The prefix is the one value expected to change on the way, through trimming. It is put back
    // so that the comparison covers all the rest.
    other.MusicFilenamePrefix = settings.MusicFilenamePrefix;
    EXPECT_EQ(other.Serialisation(), settings.Serialisation());
}

// Feeds single texts into the table and reads them with a new object, since the conversion differs
// by key. A text that does not convert gives the default of its key or, for the audio format,
// leaves the object alone.
TEST_F(StationSettingsStorage, StoredTextsConvertByTheirKeysRules) {
    struct Case {
        const char* key;
        const char* stored;
        std::function<bool(const cStationDatabaseSettings&)> holds;
    };
    using S = cStationDatabaseSettings;
    // "255abc" gives a colour of 255, yet "12abc" gives the port its default. Halves go to the
    // even number, so 2.5 becomes 2 and 3.5 becomes 4. 40000 does not fit a 16-bit delay and gives
    // the default 10. "yes" turns SongsFadeable off although its default is on, while "x" leaves
    // OnAirShowAdvertsNow at its default.
    const Case cases[] = {
        {"RAE.SweeperMode", "2 ", [](const S& s) { return s.SweeperMode == rsmDry; }},
        {"RAE.PreCueTime", " 30 ", [](const S& s) { return s.PreCueTime == 30; }},
        {"Log.TextColour", "255abc", [](const S& s) { return s.LogTextColour == 255; }},
        {"RAE.CalculationTime", "2.5", [](const S& s) { return s.RAECalculationTime == 2; }},
        {"RAE.EachFadeTime", "3.5", [](const S& s) { return s.EachFadeTime == 4; }},
        {"RAE.MaxFadeTime", "", [](const S& s) { return s.MaxFadeTime == 0; }},
        {"RAE.GoFadeTime", "1.75", [](const S& s) { return s.GoFadeTime == 1.75f; }},
        {"Log.DisplayFont.FontItalic", "-1", [](const S& s) { return s.LogDisplayFont()->italic(); }},
        {"Log.DisplayFont.FontBold", "0", [](const S& s) { return !s.LogDisplayFont()->bold(); }},
        {"RAE.CartsFadeable", "2", [](const S& s) { return s.CartsFadeable; }},
        {"RAE.SongsFadeable", "yes", [](const S& s) { return !s.SongsFadeable; }},
        {"OnAir.OnAirShowLinksNow", " 1 ", [](const S& s) { return s.OnAirShowLinksNow; }},
        {"MusicLog.FilenamePrefix", "  XY ", [](const S& s) { return s.MusicFilenamePrefix == "XY"; }},
        {"OnAir.ComputerAddress", " host ", [](const S& s) { return s.OnAirComputerAddress == " host "; }},
        {"Segue.VoiceLinkAudioFormat", "2,22050,1,16,0,1",
         [](const S& s) { return s.SegueVoiceLinkAudioFormat()->SampleRate == 22050; }},
        // rows the system never writes give the key's default
        {"OnAir.ComputerPort", "12abc", [](const S& s) { return s.OnAirComputerPort == 0; }},
        {"RAE.PreCueTime", "abc", [](const S& s) { return s.PreCueTime == 20; }},
        {"RAE.AutoRestartDelay", "40000", [](const S& s) { return s.AutoRestartDelay == 10; }},
        {"OnAir.OnAirShowAdvertsNow", "x", [](const S& s) { return s.OnAirShowAdvertsNow; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = '" + c.stored + "'");
        auto rs = table();
        ASSERT_EQ(WriteDatabaseSetting(rs.get(), QString::fromLatin1(c.key), QString::fromLatin1(c.stored),
                                       QStringLiteral("<none>"), false), 0);
        cStationDatabaseSettings s;
        s.ReadSettings(db.get(), false);
        EXPECT_TRUE(c.holds(s));
        rs = table();
        // Writing the removal value deletes the row, so the next case starts with an empty table
        // again.
        WriteDatabaseSetting(rs.get(), QString::fromLatin1(c.key), QStringLiteral("<none>"), QStringLiteral("<none>"), false);
    }
    // a format text that is no format leaves the object as it was
    store(QStringLiteral("Segue.VoiceLinkAudioFormat"), QStringLiteral("wave please"));
    *settings.SegueVoiceLinkAudioFormat() = components::AudioFormatObject{components::aftWave, 48000, 2, 0, 1, 16, {}, {}};
    settings.ReadSettings(db.get(), false);
    // 48000 was set on the object before the read. Neither a default nor a partly converted format
    // may replace it.
    EXPECT_EQ(settings.SegueVoiceLinkAudioFormat()->SampleRate, 48000);
    EXPECT_TRUE(Ui().Shown().empty());
}

// The write must take the font from the object passed in, not from the one created with the
// settings. Italic is off and therefore has no row.
TEST_F(StationSettingsStorage, AReplacedFontIsTheOneStored) {
    auto font = std::make_shared<QFont>(QStringLiteral("Tahoma"));
    font->setPointSizeF(9);
    font->setUnderline(true);
    settings.SetLogDisplayFont(font);
    ASSERT_TRUE(settings.WriteSettings(db.get()));
    EXPECT_EQ(row(QStringLiteral("Log.DisplayFont.FontName")).toString(), QStringLiteral("Tahoma"));
    EXPECT_EQ(row(QStringLiteral("Log.DisplayFont.FontSize")).toString(), QStringLiteral("9"));
    EXPECT_EQ(row(QStringLiteral("Log.DisplayFont.FontUnderLine")).toString(), QStringLiteral("-1"));
    EXPECT_EQ(row(QStringLiteral("Log.DisplayFont.FontItalic")).toString(), QStringLiteral("<none>"));
}

// A database without the Settings table makes both directions fail with a message. The values and
// the locking mode stay as they were, and the first-use dialog is not offered although the read
// allows it.
TEST_F(StationSettingsStorage, AMissingTableIsReportedAndChangesNothing) {
    auto bare = Workspace::Default().CreateDatabase(QStringLiteral("c:\\station\\bare.mdb"));
    ASSERT_TRUE(bare);
    settings.PreCueTime = 99;
    EXPECT_FALSE(settings.ReadSettings(bare.get(), true));
    settings.SetSilentMode(true);   // the report is shown all the same
    EXPECT_FALSE(settings.WriteSettings(bare.get()));
    EXPECT_EQ(settings.PreCueTime, 99);
    EXPECT_EQ(settings.LockingMode(), 0);
    EXPECT_EQ(dialog->shown, 0);
    const QStringList prompts = Ui().Prompts();
    // One message from the read and one from the write, the second in spite of silent mode.
    ASSERT_EQ(prompts.size(), 2);
    // Only the fixed beginning is compared, because the error description that follows comes from
    // the database layer.
    for (const QString& prompt : prompts)
        EXPECT_TRUE(prompt.startsWith(QStringLiteral(
            "There was a problem opening the Station Database settings table and the error's description was reported as : \n\n\"")))
            << prompt.toStdString();
}

TEST_F(StationSettingsStorage, AReadOnlyDatabaseStoresNothing) {
    // Closed first, so that the file can be opened again; the last argument of OpenDatabase asks
    // for read-only access.
    db->Close();
    db = Workspace::Default().OpenDatabase(StationPath(), false, true);
    ASSERT_TRUE(db);
    settings.PreCueTime = 45;
    // True here while no row is stored, so the result does not tell a caller that the values
    // reached the table.
    EXPECT_TRUE(settings.WriteSettings(db.get()));
    EXPECT_FALSE(settings.ReadSettings(db.get(), true));   // the confirmation cannot be stored
    // The dialog was shown, so the false result comes from the confirmation that could not be
    // stored and not from a dialog held back.
    EXPECT_EQ(dialog->shown, 1);
    EXPECT_TRUE(keys().empty());
    EXPECT_TRUE(Ui().Shown().empty());
}

} // namespace
} // namespace orvale::testing
