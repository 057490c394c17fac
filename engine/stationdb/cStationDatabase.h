// One station database: the database file shared by the station's computers
// that holds the scheduled log, the station-wide settings, the library of
// songs and links and the schedule.  The log tools create one, hand it the
// engine root object, the cart-store interface and the audio settings, open a
// file with it, use it and release it.
//
// The class is split over topic files: the shell (opening with the file
// check, structure check and upgrade, station name and settings; closing; the
// plain properties; the library import and queries; the last-sent records;
// the on-air control; the event-log writer) and the log store in
// cStationDatabase_Log*.cpp (references, rows, reading, inserting, type
// rules, timing, hooks, whole hours, endings and locks), all working on the
// same open database.  The editing operations (inserting carts, links,
// songs, special entries, voice links and split cart groups) run through one
// editing frame (cStationDatabase_LogEdit.cpp) in topic files of their own.
#pragma once
#include "components/common/hvcomct3.h"
#include "engine/export.h"
#include "engine/stationdb/cLogItem.h"
#include "engine/stationdb/tyCalcStartTimes.h"
#include "engine/stationdb/tyDatabaseInfo.h"
#include <QObject>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

namespace orvale {

class LogRowFields;

namespace platform::dao { class Database; class Recordset; }
namespace components { class DirectoryUser; }
class cAudioSettings;
class cDatabaseQuery;
class cHardDiskItem;
class cHardDiskItems;
class cLogItems;
class cOnAirControl;
class cOrvale3;
class cRAudioEngine;
class cStationDatabaseSettings;
class iPlaySysAudio;
enum enRAERunMode : int32_t;

// The database type number of a station database file.
inline constexpr int32_t kStationDatabaseType = 14;
// The structure version of the current layout, compared as a Single.
inline constexpr float kStationDatabaseVersion = 2.604f;
// The application code of the engine's event-log entries.
inline constexpr int32_t kStationDatabaseApplicationCode = 4;

class HVORVALE3_EXPORT cStationDatabase : public QObject {
    Q_OBJECT
public:
    // Creates the settings object and the on-air control; nothing is open.
    explicit cStationDatabase(QObject* parent = nullptr);
    // Closes the database when one is open.
    ~cStationDatabase() override;

    // ---- opening and closing (StationDatabaseOpen.cpp)

    // Closes whatever was open, then opens the file: 0 opened with its
    // settings confirmed; -1 no location, a missing or empty file, or
    // settings not confirmed (the database is open all the same); the
    // negated error number of the file check; the error number of the
    // description read, of the structure check or of the settings-table check
    // (the database is then not open).  The connect text is passed to the
    // file check only and never shown or logged.
    int32_t OpenStationDatabase(const QString& DBLocation, const QString& Connect);
    // Stamps the file's last access, closes it and writes the close entry;
    // always 0 (at once when nothing is open).
    int32_t CloseStationDatabase();
    // Creates or completes the Log, Settings, Database and Schedule tables of
    // the file: 0, or the number of the error that stopped the check.
    int16_t ValidateOV3ROTALINEDatabase(const QString& dbFileName);

    // ---- the station settings, the library and the last-sent records

    // Shows the station settings dialog; on OK writes the settings and the
    // entry 17.  False when cancelled.
    bool DisplaySettings();
    // Replaces the library (table Database) with the songs and jingles of the
    // file's legacy tables Songs and Jingles (LegacyImport.cpp).
    bool ImportLegacyInformation();
    // The library rows, all or those the condition selects; null when none.
    std::unique_ptr<cDatabaseQuery> GetDatabaseItems(const QString& SQLQuery = QString());
    // Record a send of a music or advert log (SentDate a date value).
    void UpdateMusicLastSent(const QString& SentBy, double SentDate);
    void UpdateAdvertsLastSent(const QString& SentBy, double SentDate);
    // Kept for the playout host: does nothing and returns false.
    bool UpdateCache(double Reference, int32_t NumItems, bool ForceUpdate = false);
    // 1 record-level locking, 0 page-level locking, -1 unknown (nothing open).
    int32_t DatabaseLockingMode() const;

    // ---- properties

    std::shared_ptr<cStationDatabaseSettings> Settings() const { return settings_; }
    std::shared_ptr<platform::dao::Database> dbDatabase() const { return dbDatabase_; }
    cOnAirControl* OnAirControl() const { return clsOnAirControl_; }
    // The station name, the full path, and the file name without folder and
    // extension of the open file.
    QString Description() const { return databaseInfo_.Description; }
    QString Location() const { return databaseInfo_.Location; }
    QString DatabaseReference() const;

    // Stored references, nothing else happens.
    std::shared_ptr<iPlaySysAudio> PlayoutSysAudio() const { return playoutSysAudio_; }
    void SetPlayoutSysAudio(std::shared_ptr<iPlaySysAudio> value) { playoutSysAudio_ = std::move(value); }
    std::shared_ptr<cAudioSettings> AudioSettings() const { return audioSettings_; }
    void SetAudioSettings(std::shared_ptr<cAudioSettings> value) { audioSettings_ = std::move(value); }
    std::shared_ptr<cRAudioEngine> RAudioEngine() const { return rAudioEngine_; }
    void SetRAudioEngine(std::shared_ptr<cRAudioEngine> value) { rAudioEngine_ = std::move(value); }
    // The engine root; its directory receives the event-log entries.
    std::shared_ptr<cOrvale3> Orvale() const { return orvale_; }
    void SetOrvale(std::shared_ptr<cOrvale3> value) { orvale_ = std::move(value); }

    bool SilentMode() const { return silentMode_; }
    // Also makes the settings object silent.
    void SetSilentMode(bool value);
    // The engine library's process debug level.
    int32_t DebugMode() const;
    void SetDebugMode(int32_t value);

    // While true the Log recordset of the log operations stays open between
    // calls; closing the database closes and drops it (the flag stays).
    // Setting it true with no database open changes nothing.
    bool PersistentLogObject() const { return persistentLogObject_; }
    void SetPersistentLogObject(bool value);

    // ---- log references (cStationDatabase_LogReferences.cpp)
    // A log reference is whole days since 31 December 1999 plus the part of
    // the day.  Hour h of day d runs from its first reference
    // (d - 36525) + h / 24 to its last, 3599.99 s later.

    static double GetFirstReference(int32_t ItemDate, float ItemTime);
    static double GetFirstReferenceSD(const tySerialDate& sdEvent);
    static double GetLastReference(int32_t ItemDate, float ItemTime);
    static double GetLastReferenceSD(const tySerialDate& sdEvent);
    // The day and the start in seconds of the hour that holds the reference.
    static tySerialDate GetHourStartSD(double Reference);
    static double GetHourStartReference(double Reference);
    // Where the hour that holds the reference ends: a row from here on is the
    // next hour's (a row just below an hour's first reference, within the
    // tolerance rows are told apart by, counts as that hour's).
    static double HourEndReference(double Reference);
    static int32_t GetDateFromReference(double Reference);

    // ---- reading, navigating and saving (cStationDatabase_LogRead.cpp)
    // Entries come back as new records that belong to the caller; null when
    // nothing is found or no database is open.  ReadHDItem also reads the
    // entry's cart through PlayoutSysAudio.

    bool IsLogEmpty();
    std::shared_ptr<cLogItem> GetLogItem(double Reference, bool ReadHDItem);
    // Reference 0: the first (last) entry of the log; otherwise the first at
    // or after (the last at or before) it.
    std::shared_ptr<cLogItem> GetFirstLogItem(double Reference = 0, bool ReadHDItem = false);
    std::shared_ptr<cLogItem> GetNextLogItem(double Reference, bool ReadHDItem);
    std::shared_ptr<cLogItem> GetPreviousLogItem(double Reference, bool ReadHDItem);
    std::shared_ptr<cLogItem> GetLastLogItem(double Reference = 0, bool ReadHDItem = false);
    // The entry at the first reference of the reference's hour, without its cart.
    std::shared_ptr<cLogItem> GetHourStartLogItem(double Reference);
    // Every entry from From up to (not including) To in reference order, each
    // as GetLogItem reads it, read by one query rather than a seek each;
    // with Types, only the entries of those types (a row stored with another
    // type is neither made into an entry nor checked; one whose type is not
    // stored as a whole number may be one of them, so it is read).  The
    // list ends before a row
    // that cannot be read (LogReadError names it), as a walk of
    // GetNextLogItem stops there; Complete, when given, says whether the
    // list reached To: false after such a row or when the log cannot be read
    // at all.
    std::vector<std::shared_ptr<cLogItem>> GetLogItemsBetween(double From, double To, bool ReadHDItem,
                                                              bool* Complete = nullptr,
                                                              const std::vector<enLogItemTypes>& Types = {});
    // The entries of the hour that holds the reference, from its first
    // reference up to HourEndReference, as GetLogItemsBetween gives them;
    // none (and complete) for a reference of 0 or less.
    std::vector<std::shared_ptr<cLogItem>> GetHourLogItems(double Reference, bool ReadHDItem,
                                                           bool* Complete = nullptr,
                                                           const std::vector<enLogItemTypes>& Types = {});
    // Why the last reader, or the last start-time calculation, gave none
    // where a row stands: the row cannot be read (a required column without
    // a value, or a damaged one: not a number where one is required, beyond
    // its column's range, binary data), named with its time, its reference,
    // the column and what it holds.  Empty when the last read met no such
    // row.  A walk that meets one must stop and say so: the entries after it
    // were not read.
    QString LogReadError() const { return lastReadError_; }
    // The reference of the row LogReadError names: 0 when there is none or
    // the reference itself cannot be read.  A caller that needs only where
    // the row stands (the log's first or last hour) takes it from here.
    double LogReadErrorReference() const { return lastReadReference_; }
    // Stores the row of the record's own reference; Reference only supplies
    // a missing one.  Neither retimes nor marks the hour.
    bool SaveLogItem(double Reference, cLogItem* clsLogItem);
    // A record from its text form, with its carts; never null, stores nothing.
    std::shared_ptr<cLogItem> CreateLogItem(const QString& Serialisation);

    // ---- blank entries and insert positions (cStationDatabase_LogInsert.cpp)

    // Adds a row with neutral values to the recordset, not yet stored.
    bool CreateBlankItem(platform::dao::Recordset* rsLog, double Reference);
    // The reference for a new entry just before the entry at Reference, the
    // midpoint between it and the entry before it; 0 when there is no place,
    // also when the two are too close for a row between them.  No other row
    // moves.
    double GetInsertBeforeItemReference(double Reference);

    // ---- type rules (cStationDatabase_LogTypes.cpp)

    int32_t GetLogItemColour(int32_t ItemType) const;
    static bool IsLogItemAudio(int32_t ItemType, bool IncludeSplitItems = false);
    static bool IsLogItemSweepableAudio(int32_t ItemType);
    bool CanBeDisplayedNow(const cLogItem* clsLogItem) const;
    bool CanBeDisplayedNext(const cLogItem* clsLogItem) const;

    // ---- start times (cStationDatabase_LogTiming.cpp)

    // Times the hour that holds rStartIndex; the hour total or the total to
    // the next timed event, as the record asks; 0 when it cannot start.
    // RetimeProblem() then says why the hour was not timed (0 is also the
    // total of an hour with nothing to time).
    float UpdateHourStartTimes(tyCalcStartTimes& tCalculateStartTimes);
    // Times the hour that holds the reference again from its start (auto-fade
    // information used), storing what changed and the hour's length; false
    // when the hour could not be timed, RetimeProblem() saying why.
    bool RetimeHour(double Reference);
    // Why the latest timing of an hour did not time it whole: its hour start
    // is missing, a row of the hour cannot be read (the row named, as
    // LogReadError names it), or a store failed; empty when it was timed.
    // AddHour and ReplaceHour time the hour they wrote: this says whether
    // they could.
    QString RetimeProblem() const { return lastRetimeProblem_; }

    // ---- entries with hooks (cStationDatabase_LogHooks.cpp)

    // The carts with a hook of the audio entries from Reference on; null
    // when there are none.
    std::unique_ptr<cHardDiskItems> GetItemsWithHooks(double Reference, bool bFromHourStart, bool bUntilNextAutoHook,
                                                      bool bUntilNextHourStart);

    // ---- whole hours (cStationDatabase_LogHours.cpp)

    // Writes the hour the list makes (its first entry an hour start) at the
    // start of sdHour's hour, then times it.  sdHour comes back cut to the
    // hour; the entries come back with their references.
    // Refused when the hour's range already holds a row: "This hour is
    // already in the log." for its hour start, and likewise for rows of the
    // hour without one.
    bool AddHour(tySerialDate& sdHour, cLogItems* LogItems);
    // AddHour in the place of whatever the hour's range holds: its rows are
    // removed and the new hour written in one transaction, so the log keeps
    // the old hour or the new one, never both, never neither.  An hour that
    // is not in the log yet is simply added.
    bool ReplaceHour(tySerialDate& sdHour, cLogItems* LogItems);
    // Puts the new entries in the place of the original one.  Refused, with
    // nothing written, when the row no longer holds what the caller read of
    // the original (another program changed or replaced it): read it again.
    bool ReplaceLogItemWithLogItems(const cLogItem* OriginalLogItem, cLogItems* NewLogItems);
    // Why the last AddHour, ReplaceHour or ReplaceLogItemWithLogItems call
    // refused; empty when it did not refuse, and once the log is read again.
    QString LastLogRefusal() const { return lastLogRefusal_; }

    // ---- endings and locks (cStationDatabase_LogEnding.cpp)

    bool SetItemEnding(double Reference, enLogItemEndTypes NewEnding);
    bool SetItemLocked(double Reference, bool bLock, const QVariant& bLockedByRAE = QVariant());

    // ---- inserting and editing entries (cStationDatabase_LogInsertCarts.cpp,
    // _LogSpecial.cpp, _LogVoiceLinks.cpp, _LogSplitGroups.cpp)
    // Each inserts a new entry just before the entry at Reference, or
    // (ReplaceEntry / bEditExisting true) changes that entry in place, then
    // marks its hour edited and retimes it.  True when the entry was stored.

    // The kind of entry a cart makes: its library row, the station's cart
    // ranges and the cart's own type, each when asked; litEmpty without a
    // cart.  ItemIsSweeper is set (false or true) unless litEmpty comes back.
    enLogItemTypes GetAudioItemTypeByHDItem(const cHardDiskItem* hdItem, bool CheckDatabase, bool CheckRanges,
                                            bool CheckHDItemType, bool& ItemIsSweeper);
    bool AddCart(double Reference, const cHardDiskItem* hdItem, enLogItemTypes ItemType, bool Sweeper,
                 bool ReplaceEntry);
    // A dropped cart: its library song or link when it has one, else the
    // classified cart, which is always inserted.
    bool AddHDOrDBItem(double Reference, const cHardDiskItem* hdItem, bool ReplaceEntry);
    // LinkNumber / SongNumber: the library row's Reference.
    bool AddLink(double Reference, int32_t LinkNumber, bool ReplaceEntry);
    bool AddSong(double Reference, int32_t SongNumber, bool ReplaceEntry);
    bool EditAbTime(double Reference, float ItemTime, bool bEditExisting);
    bool EditHardware(double Reference, int16_t HardwareLineNumber, int16_t HardwareLineMode, bool bEditExisting);
    bool EditCommand(double Reference, const QString& CommandName, bool bEditExisting);
    // ItemSelection: 1 the next hooks in order, 2 a random choice.
    bool EditAutoHook(double Reference, const QString& StartHDRef, const QString& SepHDRef, const QString& EndHDRef,
                      int16_t NumberItems, int32_t ItemSelection, bool bEditExisting);
    // A cart or link entry becomes a voice link that pins its neighbours; a
    // voice link turns back into a cart entry.  Null user: "Anonymous User".
    bool ConvertToVoiceLinkItem(double Reference, const components::DirectoryUser* clsCurrentUser);
    bool EditSplitCartGroup(double Reference, int32_t GroupNumber, bool bEditExisting);
    // The length (and a non-empty description) of every entry of the group
    // from the hour before sdHour's hour to the hour after it; no retiming.
    bool UpdateSplitGroupInfo(const tySerialDate& sdHour, int16_t SplitGroup, float GroupLength,
                              const QString& Description);

    // ---- removals (cStationDatabase_LogRemove.cpp, cStationDatabase_LogRemoveAdverts.cpp)
    // Whole hours, each in a transaction of its own, with the progress window
    // unless silent.  The dates are only read.

    // Removes the hours of the range that the mask of the 168 hours of the
    // week selects; false when an hour failed (the others stay removed), the
    // data-access error then the database's reason for the first that stayed.
    bool RemoveFromLog(const tySerialDate& sdStart, const tySerialDate& sdEnd, const QString& ScheduleMask);
    // Empties the library (table Database).
    bool RemoveDatabaseItems();
    // Empties the log.
    bool RemoveEntireLog();
    // Empties every advert break of the range's hours: -1 when the walk ran
    // to its end, 0 when it could not start.  An hour whose removal failed
    // (another program holding the database, a full disk) is left whole,
    // adverts and mark kept: the summary names it, and so does
    // AdvertHoursNotEmptied until the next removal.
    int32_t RemoveAdvertsFromBreaks(const tySerialDate& sdStart, const tySerialDate& sdEnd);
    struct tyHourLeft {
        tySerialDate Hour;   // the hour's start
        QString Reason;      // the database's text of what failed; may be empty
    };
    const std::vector<tyHourLeft>& AdvertHoursNotEmptied() const { return advertHoursNotEmptied_; }

    // ---- hour playout mode (cStationDatabase_LogHourMode.cpp)

    // Sets the mode of the hour that holds the reference and brings its
    // entries in line with it, in one transaction; then marks and retimes it.
    bool ChangeHourMode(double Reference, enRAERunMode PlayoutMode, bool AutoFade);

    // ---- deleting and restoring (cStationDatabase_LogDelete.cpp, cStationDatabase_LogDeleteHours.cpp)

    // DeleteRestoreItemEx that never deletes a voice cart when silent.
    bool DeleteRestoreItem(double Reference, bool DeletePermanently);
    // Removes the entry, or flips its deleted mark (restoring a soft-deleted
    // one).  A voice link takes back what it put on its neighbours; the voice
    // cart of an entry removed for good can go with it.
    bool DeleteRestoreItemEx(double Reference, bool DeletePermanently, bool DeleteVoiceLinkAudio = false);
    // Removes the whole hour of the entry at the reference for good.
    bool DeleteHour(double Reference);
    // Marks deleted (restores) the entry at the reference and the rest of its
    // hour, in one transaction.
    bool SoftDeleteHour(double Reference);
    bool RestoreEntireHour(double Reference);

    // ---- play marks (cStationDatabase_LogPlayMarks.cpp)

    // Marks the entry played with when, how long and where; false when it
    // already was.
    bool MarkItemPlayed(double Reference, const tySerialDate& PlayedAt, float PlayedLength, int16_t ComputerID);
    // The time of day now as the entry's estimated start.
    bool SetItemStarted(double Reference);
    // Clears the played marks from the entry to the next hour start (or to
    // the end of the log); true also when the entry is not in the log.
    bool RemovePlayMarkers(double Reference, bool CompleteLog);

    // ---- moves, endings and types (cStationDatabase_LogMoves.cpp)

    // Moves the entry to just before another: its new reference, or 0.
    // DestInsertBeforeReference receives the reference the move uses.
    double MoveItem(double SourceReference, double& DestInsertBeforeReference);
    // Stop becomes Auto; Auto and Sweep become Stop.
    bool ToggleEndType(double Reference);
    // Retypes the entry, setting its drop and fade flags to match.
    bool ChangeItemType(double Reference, enLogItemTypes ItemType);

    // ---- an hour from carts (cStationDatabase_LogCreateHour.cpp)

    // A new hour at sdTime's hour (sdTime comes back cut to it) holding the
    // carts with audio, in their order, before an absolute time at hh:59:59.5;
    // a cart that cannot be placed is left out.
    bool CreateHour(tySerialDate& sdTime, cHardDiskItems* cHDItems);

    // The identifier of the event interface that carries ItemEndingChanged.
    static constexpr const char* EventsInterfaceId = "{F34E9748-893B-497F-9A9C-E660013231E9}";

signals:
    // A successful change of an entry's ending, before its hour is retimed.
    void ItemEndingChanged(double ReferenceNo, orvale::enLogItemEndTypes NewEnding);

private:
    class LogRecordset;
    struct HourTiming;
    enum class LogSeek { Equal, HourStart, AtOrAfter, After, Before, AtOrBefore, First, Last };

    bool LogDatabaseOpen() const;
    static tySerialDate ReferenceToSD(double Reference);
    static double NextHourReference(double Reference);
    static double PreviousHourReference(double Reference);
    std::shared_ptr<cLogItem> FindLogItem(LogSeek how, double Reference, bool ReadHDItem);
    std::shared_ptr<cLogItem> FindLogItemGuarded(LogSeek how, double Reference, bool ReadHDItem);
    std::shared_ptr<cLogItem> ReadLogItemFromRecord(const platform::dao::Recordset& rs, bool ReadHDItem);
    // LogReadError and the debug log name a row that cannot be read.
    void NoteUnreadableLogRow(bool referenceRead, double reference, const QString& problem);
    // An operation refused on a row whose fields (LogRowFields) could not be
    // read: the row named as above, and to the user unless silent; false.
    bool RefuseUnreadableLogRow(const LogRowFields& fields);
    bool WriteLogItemToRecord(platform::dao::Recordset* rs, cLogItem* item, bool knownNew = false);
    bool MarkHourEdited(platform::dao::Recordset* rs, double Reference);
    // An edit's hour timed again.  The edit stays when the hour cannot be
    // timed (a row of it cannot be read): the hour is named with why, in the
    // debug log and to the user unless silent.
    void RetimeEditedHour(double Reference);
    // What every edit of an entry ends with: the hour marked edited, then
    // timed again.
    void MarkAndRetimeHour(platform::dao::Recordset* rs, double Reference);
    double InsertPlaceBefore(double Reference, bool& noRoom);
    bool CanBeDisplayed(const cLogItem* clsLogItem, bool next) const;
    float CalculateHourStartTimes(tyCalcStartTimes& request);
    float EntryLength(std::shared_ptr<cLogItem>& entry, HourTiming& timing);
    float AudioEntryLength(std::shared_ptr<cLogItem>& entry, HourTiming& timing);
    float AutoHookLength(cLogItem& entry);
    void StoreEntryTiming(cLogItem& entry, float length, HourTiming& timing);
    bool StoreEntryTimes(cLogItem& entry);
    float CalculateSegueTime(const cHardDiskItem* nextItem, const cHardDiskItem* sweeper) const;
    tySerialDate GetLastScheduledTime(QString& Text);
    bool UpdateItemStartTime(double Reference, const tySerialDate& StartTime);
    bool ChangeDeletedMarksOfHour(double Reference, bool Deleted);
    bool WriteHour(tySerialDate& sdHour, cLogItems* LogItems, bool replace);
    void PlaceCartsBefore(const std::vector<std::shared_ptr<cHardDiskItem>>& carts, int32_t first, int32_t last,
                          double before);

    // The editing frame and the pieces of it that other operations share
    // (cStationDatabase_LogEdit.h / .cpp).
    struct LogEdit;
    struct EntryEndTypes;
    bool EditLogEntry(double Reference, const LogEdit& edit);
    bool RefusedByLock(int32_t EntryFlags, bool replace);
    void ShowRefusal(const QString& text, int style) const;
    EntryEndTypes NewAudioEndTypes(bool sweeper) const;
    bool AddLibraryItem(double Reference, int32_t LibraryNumber, bool ReplaceEntry, enLogItemTypes type);

    // One entry in the directory's event log (application code 4); false,
    // and nothing written, without an engine root or directory.
    bool WriteDirectoryEvent(int32_t EventCode, const QString& Text, const QString& Detail, int32_t Result);

    // The steps of the open (StationDatabaseOpen.cpp).
    int32_t failedOpen(const QString& detail, int32_t result);
    int16_t validateStructure(const QString& dbFileName, bool& complete);
    void openThroughRecordLevelLocking(const QString& DBLocation);
    void askForStationName();
    int32_t checkSettingsAndVersion(bool stampVersion);
    void stampLastAccess();
    void clearDatabaseInfo();

    std::shared_ptr<platform::dao::Database> dbDatabase_;
    tyDatabaseInfo databaseInfo_;
    bool persistentLogObject_ = false;
    std::unique_ptr<platform::dao::Recordset> persistentLogRecordset_;
    bool silentMode_ = false;
    QString lastLogRefusal_;
    QString lastReadError_;
    QString lastRetimeProblem_;
    double lastReadReference_ = 0.0;
    std::vector<tyHourLeft> advertHoursNotEmptied_;
    std::shared_ptr<cStationDatabaseSettings> settings_;
    std::shared_ptr<cOrvale3> orvale_;
    std::shared_ptr<cRAudioEngine> rAudioEngine_;
    std::shared_ptr<iPlaySysAudio> playoutSysAudio_;
    std::shared_ptr<cAudioSettings> audioSettings_;
    cOnAirControl* clsOnAirControl_ = nullptr;   // a child of this object
};

} // namespace orvale
