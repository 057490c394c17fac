// One station database: the database file shared by the station's computers
// that holds the scheduled log, the station-wide settings, the library of
// songs and links and the schedule.  The log tools create one, hand it the
// engine root object, the cart-store interface and the audio settings, open a
// file with it, use it and release it.
//
// This header holds the shell of the class: opening (file check, structure
// check and upgrade, station name, settings), closing, the plain properties,
// the library import and queries, the last-sent records, the on-air control
// and the event-log writer that every member uses.  The log store and its
// editing are further members of the same class, working on the same open
// database.
#pragma once
#include "engine/export.h"
#include "engine/stationdb/tyDatabaseInfo.h"
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

namespace orvale {

namespace platform::dao { class Database; class Recordset; }
class cAudioSettings;
class cDatabaseQuery;
class cOnAirControl;
class cOrvale3;
class cRAudioEngine;
class cStationDatabaseSettings;
class iPlaySysAudio;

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

    // While true the Log recordset of the log readers stays open between
    // calls; closing the database closes and clears it.
    bool PersistentLogObject() const { return persistentLogObject_; }
    void SetPersistentLogObject(bool value) { persistentLogObject_ = value; }

private:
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
    std::shared_ptr<cStationDatabaseSettings> settings_;
    std::shared_ptr<cOrvale3> orvale_;
    std::shared_ptr<cRAudioEngine> rAudioEngine_;
    std::shared_ptr<iPlaySysAudio> playoutSysAudio_;
    std::shared_ptr<cAudioSettings> audioSettings_;
    cOnAirControl* clsOnAirControl_ = nullptr;   // a child of this object
};

} // namespace orvale
