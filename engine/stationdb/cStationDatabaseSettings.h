// The station-wide settings of one station database: how the log's audio
// engine cues, fades and times entries; which players each kind of entry uses
// and how the log is coloured and lettered; what goes to the on-air receiver;
// where the music and advert logs are imported from; the cart ranges; the
// hook player; the segue editor; the upkeep of old log entries.
//
// The values belong to the database, not to a workstation: ReadSettings and
// WriteSettings keep them as rows of the database's Settings table, so every
// workstation sees the same settings.  The properties are plain stored values:
// setting one checks nothing and does nothing else.  The station database
// creates one object, reads it at every open and shows the dialog for it.
#pragma once
#include "components/audio/AudioFormatObject.h"
#include "engine/export.h"
#include "engine/stationdb/cLogItem.h"
#include <QFont>
#include <QString>
#include <cstdint>
#include <memory>

namespace orvale {

namespace platform::dao { class Database; class Recordset; }

class iStationSettingsDialog;

enum enRSWEEPMODE : int32_t {
    rsmIntroEnd = 0,     // the sweeper is timed to the intro end
    rsmIntroStart = 1,   // started at the intro start
    rsmDry = 2,
    rsmRandom = 3,
};

enum enLogFadeRules : int32_t {
    lfrAutoFadeOnly = 0,
    lfrAutoAndForceFade = 1,
    lfrAutoAndForceFadeAll = 2,
    lfrAlwaysFade = 3,
    lfrAlwaysFadeAll = 4,
};

class HVORVALE3_EXPORT cStationDatabaseSettings {
public:
    static constexpr const char* ClassId = "{8DF30A01-BE3F-4B04-8E70-98D9FB1459FE}";
    static constexpr const char* InterfaceId = "{2AD4634C-A2E2-45C5-A5A6-2E8C71886A87}";

    // Every property 0, false or empty; a new font and a new audio format.
    cStationDatabaseSettings();
    ~cStationDatabaseSettings();
    cStationDatabaseSettings(const cStationDatabaseSettings&) = delete;
    cStationDatabaseSettings& operator=(const cStationDatabaseSettings&) = delete;

    // --- the audio engine: cueing, timing and fading
    enRSWEEPMODE SweeperMode = rsmIntroEnd;
    int16_t AutoRestartDelay = 0;          // seconds; below 0: no automatic restart
    float AudioNormalFade = 0.0f;          // seconds of an automatic or forced fade
    float GoFadeTime = 0.0f;               // seconds of the fade after Go
    int16_t PreCueTime = 0;                // cue the next item this many seconds before the end
    int16_t RAECalculationTime = 0;        // recalculate only while this many seconds remain
    int16_t MaxFadeTime = 0;               // below 1: the EachFadeTime rule applies
    int16_t EachFadeTime = 0;
    bool AllowAllItemsToBeFaded = false;
    bool ForceFadeLastItem = false;
    bool FadeCartsAfterNextStart = false;
    enLogFadeRules FadeSongRules = lfrAutoFadeOnly;
    bool AdvertsFadeable = false;
    bool CartsFadeable = false;
    bool LinksFadeable = false;
    bool SongsFadeable = false;
    bool PlayAdvertsLoud = false;
    bool JumpHomeBeforeActivate = false;
    bool AllowAddSong = false;
    bool AllowAddCart = false;
    bool AllowAddLink = false;
    bool NewItemsStopAtEnd = false;

    // --- the log display (colours are Windows colour values: red in the low byte)
    int32_t LogTextColour = 0;
    int32_t LogInfoTextColour = 0;
    int32_t LogHighlightBackColour = 0;
    int32_t LogHighlightTextColour = 0;
    // The font object of the log display.  Reading the settings changes the
    // object held at that moment; a set replaces it (a null font is refused),
    // and whoever still holds the previous object keeps the old font.
    std::shared_ptr<QFont> LogDisplayFont() const { return logDisplayFont_; }
    void SetLogDisplayFont(std::shared_ptr<QFont> font);
    bool UseFadeInfoFromLog = false;
    bool LogDisplayLogTimes = false;

    // --- the on-air receiver
    QString OnAirComputerAddress;          // empty: none
    int32_t OnAirComputerPort = 0;
    bool OnAirApproachingEndAds = false;
    bool OnAirApproachingEndCarts = false;
    bool OnAirApproachingEndLinks = false;
    bool OnAirApproachingEndSongs = false;
    bool AllowManualBeacon = false;
    bool WaitSplitReturn = false;
    bool OnAirShowLinksNow = false;
    bool OnAirShowAdvertsNow = false;
    bool OnAirShowSongsNow = false;
    bool OnAirShowCartsNow = false;
    bool OnAirShowLinksNext = false;
    bool OnAirShowAdvertsNext = false;
    bool OnAirShowSongsNext = false;
    bool OnAirShowCartsNext = false;
    int16_t OnAirShowNextItemsCount = 0;

    // --- players and colours by kind (players from 1; 255 the last player)
    bool UseColoursFromCarts = false;
    int16_t CartsFirstPlayer = 0;
    int16_t CartsLastPlayer = 0;
    int32_t CartsColour = 0;
    int16_t SongsFirstPlayer = 0;
    int16_t SongsLastPlayer = 0;
    int32_t SongsColour = 0;

    // --- the music log
    QString MusicSentBy;
    double MusicLastSent = 0.0;            // date; 0: never
    QString MusicLogPath;
    QString MusicFilenameFormat;
    QString MusicFilenamePrefix;
    int32_t MusicCartOffset = 0;
    bool MusicUseCartRanges = false;
    bool SegweaverLiteMode = false;        // kept for the playout host; never stored by WriteSettings

    // --- the segue editor and voice links
    int16_t SegueEditPreviewLength = 0;
    int32_t SegueVoiceLinkStartCartNumber = 0;
    int32_t SegueVoiceLinkEndCartNumber = 0;
    bool SegueUpdateDuringRecord = false;
    int16_t SegueVoiceLinkLevelTrigger = 0;  // percent; below 1: off
    int16_t VoiceLinksFirstPlayer = 0;
    int16_t VoiceLinksLastPlayer = 0;
    int32_t VoiceLinksColour = 0;

    // --- the advert log
    QString AdsSentBy;
    double AdsLastSent = 0.0;              // date; 0: never
    QString AdsLogPath;
    QString AdsFilenameFormat;
    QString AdsFilenamePrefix;
    QString AdsTXChainCode;
    int32_t AdsCartOffset = 0;
    int16_t AdsFirstPlayer = 0;
    int16_t AdsLastPlayer = 0;
    int32_t AdsColour = 0;
    int16_t SegEditsFirstPlayer = 0;
    int16_t SegEditsLastPlayer = 0;
    int32_t HoursColour = 0;
    int32_t CmdsColour = 0;

    // --- cart ranges (inclusive)
    int32_t LinksStart = 0;
    int32_t LinksEnd = 0;
    int32_t SweepersStart = 0;
    int32_t SweepersEnd = 0;
    int32_t CartGroupsStart = 0;
    int32_t CartGroupsEnd = 0;
    int32_t SongsStart = 0;
    int32_t SongsEnd = 0;
    int32_t AdvertsStart = 0;
    int32_t AdvertsEnd = 0;

    // --- the hook player and log upkeep
    int32_t HookStartCart = 0;
    int32_t HookSeparatorCart = 0;
    int32_t HookEndCart = 0;
    int32_t HookNumberItems = 0;
    int32_t RemoveLogEntriesAfterDays = 0;       // below 1: never
    int32_t ReportLogUnderrunningThreshold = 0;  // seconds
    bool AllowImportLegacy = false;

    // Reads every setting from the Settings table of the open database (the
    // defaults where rows are missing).  When the settings were never
    // confirmed and neither SilentMode nor !ShowWindow forbids it, shows the
    // dialog and, on OK, writes the settings and confirms them.  True when the
    // database's settings are confirmed.  False for a null database and when
    // the table cannot be opened (reported; nothing changed).
    bool ReadSettings(platform::dao::Database* dbStation, bool ShowWindow);
    // Writes every setting as its row; true whenever the table could be
    // opened, also when single rows failed (each is reported by itself).
    // Never shows the dialog and never confirms the settings.
    bool WriteSettings(platform::dao::Database* dbStation);

    // The format of new voice links: the same object for the object's life.
    std::shared_ptr<components::AudioFormatObject> SegueVoiceLinkAudioFormat() const { return voiceLinkFormat_; }

    // Whether entries of the type may be faded early: carts, links, adverts
    // and songs follow their flags; every other type never.
    bool IsLogItemTypeAutoFadeable(enLogItemTypes ItemType) const;

    // The whole set as one text of Key=Value pairs, and back: assigning sets
    // each setting whose key the text holds and leaves the others.  False
    // when a whole number does not fit its setting: the keys before it keep
    // what the text set, the later ones are unchanged.
    QString Serialisation() const;
    bool SetSerialisation(const QString& text);

    // For the engine library: the station database and the dialog.
    // Shows the settings dialog on this object; true unless cancelled.
    // Nothing is stored here.
    bool ShowSettingsForm();
    bool SilentMode() const { return silentMode_; }
    void SetSilentMode(bool silent) { silentMode_ = silent; }
    // 1 record-level locking, 0 page-level, -1 undetermined; found at the
    // start of every ReadSettings, 0 before the first.
    int32_t LockingMode() const { return lockingMode_; }
    // The dialog ShowSettingsForm shows (the library's default unless set).
    void SetDialog(std::shared_ptr<iStationSettingsDialog> dialog) { dialog_ = std::move(dialog); }

private:
    void readRows(platform::dao::Database& database, platform::dao::Recordset& settings);
    void writeRows(platform::dao::Recordset& settings);
    static bool readBeenSet(platform::dao::Recordset& settings);
    static void writeBeenSet(platform::dao::Recordset& settings);

    std::shared_ptr<QFont> logDisplayFont_;
    std::shared_ptr<components::AudioFormatObject> voiceLinkFormat_;
    std::shared_ptr<iStationSettingsDialog> dialog_;
    bool silentMode_ = false;
    int32_t lockingMode_ = 0;
};

} // namespace orvale
