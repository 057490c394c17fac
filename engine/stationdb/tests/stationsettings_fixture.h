// Test fixture of the station settings: a station database with its Settings
// table, a scripted settings dialog, and a settings object with a distinct,
// non-default value in every stored setting.
#pragma once
#include "engine/stationdb/DAO_DatabaseFunctions.h"
#include "engine/stationdb/StationSettingsDialog.h"
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "platform/VbText.h"
#include "platform/dao/Dao.h"
#include "testsupport/TestRoot.h"
#include <gtest/gtest.h>
#include <functional>

namespace orvale::testing {

// Stands in for the settings dialog: counts its showings, lets the test edit
// the settings as the user would, and answers OK or Cancel.
class ScriptedSettingsDialog : public iStationSettingsDialog {
public:
    // The edit runs before the answer is given and regardless of it, so with confirm false the
    // settings object has still been changed when the caller learns of the Cancel.
    bool Show(cStationDatabaseSettings& settings) override {
        ++shown;
        if (edit)
            edit(settings);
        return confirm;
    }
    // Counts over the life of the object and is not reset between opens, so tests compare running
    // totals.
    int shown = 0;
    // OK is the default answer; a test of Cancel has to set this to false before the call that
    // shows the dialog.
    bool confirm = true;
    // May be empty, which means no change. Once set it runs at every further showing until the
    // test clears it.
    std::function<void(cStationDatabaseSettings&)> edit;
};

inline QString StationPath() { return QStringLiteral("c:\\station\\station.mdb"); }

// Pass false to get a database on which the settings check has not run. The result is null when
// the file cannot be created, so callers must test it.
inline std::shared_ptr<platform::dao::Database> CreateStationDatabase(bool withSettingsTable = true) {
    // The content does not matter; the file is there for its folder, which is the one the database
    // goes into.
    WriteFile(QStringLiteral("c:\\station\\keep"), {});
    auto db = platform::dao::Workspace::Default().CreateDatabase(StationPath());
    // A failed check marks the test as failed but does not stop it; the database is returned all
    // the same.
    if (db && withSettingsTable)
        EXPECT_EQ(ValidateSettingsTable(*db), 0);
    return db;
}

// Every setting that the Settings table stores, set away from its default
// and from its removal value.
inline void FillDistinct(cStationDatabaseSettings& s) {
    // A flag has just one value besides its default, so the flags here mirror the defaults: when a
    // default is turned round, its value here must be turned too. A newly stored setting needs a
    // line here, or a round trip would not notice its loss.
    s.SweeperMode = rsmRandom; s.AutoRestartDelay = -1; s.AudioNormalFade = 2.5f; s.GoFadeTime = 1.25f;
    s.PreCueTime = 31; s.RAECalculationTime = 16; s.MaxFadeTime = 3; s.EachFadeTime = 11;
    s.AllowAllItemsToBeFaded = true; s.ForceFadeLastItem = false; s.FadeCartsAfterNextStart = false;
    s.FadeSongRules = lfrAlwaysFadeAll; s.AdvertsFadeable = true; s.CartsFadeable = true; s.LinksFadeable = true;
    s.SongsFadeable = false; s.PlayAdvertsLoud = true; s.JumpHomeBeforeActivate = true; s.AllowAddSong = false;
    s.AllowAddCart = false; s.AllowAddLink = false; s.NewItemsStopAtEnd = true;
    // Four different numbers, so that two colours stored under each other's names would be
    // noticed.
    s.LogTextColour = 1; s.LogInfoTextColour = 2; s.LogHighlightBackColour = 3; s.LogHighlightTextColour = 4;
    // Several attributes are set apart, because each can be lost on its own; the half point shows
    // whether the size is cut to whole points.
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(10.5);
    font.setBold(false);
    font.setItalic(true);
    font.setUnderline(true);
    // The settings get a copy on the heap, independent of the local font that ends with this
    // function.
    s.SetLogDisplayFont(std::make_shared<QFont>(font));
    s.UseFadeInfoFromLog = true; s.LogDisplayLogTimes = true;
    s.OnAirComputerAddress = QStringLiteral("onair-pc"); s.OnAirComputerPort = 7;
    s.OnAirApproachingEndAds = true; s.OnAirApproachingEndCarts = true; s.OnAirApproachingEndLinks = true;
    s.OnAirApproachingEndSongs = true; s.AllowManualBeacon = true; s.WaitSplitReturn = false;
    s.OnAirShowLinksNow = true; s.OnAirShowAdvertsNow = false; s.OnAirShowSongsNow = false;
    s.OnAirShowCartsNow = false; s.OnAirShowLinksNext = true; s.OnAirShowAdvertsNext = true;
    s.OnAirShowSongsNext = false; s.OnAirShowCartsNext = true; s.OnAirShowNextItemsCount = 4;
    // Player ranges follow one another without overlap: carts 2 to 3, songs 4 to 5, voice links 6
    // to 7, adverts 8 to 9, segue edits 10 to 11. A range read from the wrong group is therefore
    // visible.
    s.UseColoursFromCarts = true; s.CartsFirstPlayer = 2; s.CartsLastPlayer = 3; s.CartsColour = 5;
    s.SongsFirstPlayer = 4; s.SongsLastPlayer = 5; s.SongsColour = 6;
    s.MusicLogPath = QStringLiteral("m:\\logs"); s.MusicFilenameFormat = QStringLiteral("ddmmyy");
    // The negative offset here and the positive 50 of the adverts show that the sign is kept.
    s.MusicFilenamePrefix = QStringLiteral("MU"); s.MusicCartOffset = -100; s.MusicUseCartRanges = true;
    s.SegueEditPreviewLength = 12; s.SegueVoiceLinkStartCartNumber = 7001; s.SegueVoiceLinkEndCartNumber = 7999;
    s.SegueUpdateDuringRecord = false;
    *s.SegueVoiceLinkAudioFormat() = components::AudioFormatObject{components::aftWave, 44100, 2, 0, 1, 16, {}, {}};
    s.SegueVoiceLinkLevelTrigger = 20; s.VoiceLinksFirstPlayer = 6; s.VoiceLinksLastPlayer = 7;
    s.VoiceLinksColour = 7; s.AdsLogPath = QStringLiteral("a:\\ads"); s.AdsFilenameFormat = QStringLiteral("mmddyy");
    s.AdsFilenamePrefix = QStringLiteral("AD"); s.AdsTXChainCode = QStringLiteral("TX1"); s.AdsCartOffset = 50;
    s.AdsFirstPlayer = 8; s.AdsLastPlayer = 9; s.AdsColour = 8; s.SegEditsFirstPlayer = 10;
    s.SegEditsLastPlayer = 11; s.HoursColour = 9; s.CmdsColour = 10;
    // The numbers run from 11 to 23 without a repeat across these bounds and the three hook carts,
    // so a start exchanged with an end, or one group with another, gives a wrong value.
    s.LinksStart = 11; s.LinksEnd = 12; s.SweepersStart = 13; s.SweepersEnd = 14; s.CartGroupsStart = 15;
    s.CartGroupsEnd = 16; s.SongsStart = 17; s.SongsEnd = 18; s.AdvertsStart = 19; s.AdvertsEnd = 20;
    s.HookStartCart = 21; s.HookSeparatorCart = 22; s.HookEndCart = 23; s.HookNumberItems = 5;
    s.RemoveLogEntriesAfterDays = 14; s.ReportLogUnderrunningThreshold = 1800; s.AllowImportLegacy = true;
}

} // namespace orvale::testing
