// The settings of one workstation profile: where the station's shared data
// lives, which computer this is, how the workstation starts, and how on-air
// control, the Cartbank display and the log editor behave.  Kept in the
// registry, one key per profile under HKLM "Software\Halvern\Orvale v3\Profiles".
#pragma once
#include "engine/export.h"
#include "engine/stationdb/cRAudioEngine.h"
#include <QString>
#include <cstdint>

namespace orvale {

class iWorkstationSettingsDialog;

enum enViewMenuSource : int32_t { vmsLocal = 0, vmsShared = 1, vmsStationDatabase = 2 };
enum enStartupOpenStationDatabase : int32_t { osdNo = 0, osdAsk = 1, osdSpecified = 2 };
enum enTimeSourceType : int32_t { tstNone = 0, tstGalleonBar = 1 };
enum enProcessPriority : int32_t {
    ppNormal = 32,
    ppIdle = 64,
    ppHigh = 128,
    ppRealTime = 256,
    ppBelowNormal = 16384,
    ppAboveNormal = 32768,
};
enum enOnAirControlMode : int32_t { oacNone = 0, oacSimple = 50, oacAdvanced = 100, oacAlways = 255 };
enum enDisplayRecentPlaysMode : int32_t { drpOff = 0, drpDurationMultiple = 1, drpDurationFixed = 2 };

class HVORVALE3_EXPORT cOrvale3Settings {
public:
    static constexpr const char* ClassId = "{650123C7-DB06-441E-97E5-426AFD118547}";
    static constexpr const char* InterfaceId = "{423538C4-63A6-4FA3-8AEA-040F8AA60853}";

    // HKLM keys of the engine's settings.
    static constexpr const char* RegistryKey = "Software\\Halvern\\Orvale v3";
    static QString ProfileKey(const QString& profileName);   // RegistryKey + "\Profiles\" + name
    static QString ProfilesKey();                             // RegistryKey + "\Profiles"

    QString ProfileName;
    int32_t ComputerID = 0;
    enViewMenuSource ViewMenuSource = vmsLocal;
    bool CreateAdvertRecLogs = false;
    bool StartupAttemptAutoLogin = false;
    enStartupOpenStationDatabase StartupOpenStationDatabase = osdNo;
    QString DefaultStationDatabase;
    bool OnlyLoggedInUsersCanQuit = false;
    bool AllowUsersToCustomise = false;
    bool EnableLegacyKeys = false;
    bool AllowLoginBySecurityKey = false;
    bool DisplayDualOnSingleScreen = false;
    enTimeSourceType TimeSourceType = tstNone;
    QString TimeSourceConfiguration;
    enProcessPriority ProcessPriority = static_cast<enProcessPriority>(0);
    bool WarnBeforePlayInSegEditMiniMode = false;
    bool OnlyAllowEditCurrentHourWhenOnAir = false;
    enOnAirControlMode OnAirControlMode = oacNone;
    bool OnAirControlTakeAtLogStart = false;
    bool OnAirControlSimpleLock = false;
    int32_t OnAirControlAdvancedRequestMode = 0;   // the outside on-air library's request mode
    int32_t OnAirControlAdvancedReleaseMode = 0;   // and its release mode, kept as numbers
    int16_t OnAirControlAdvancedReleaseDuration = 0;
    int32_t CartbankRefreshInterval = 0;
    bool CartbankSingleClickPlay = false;
    enDisplayRecentPlaysMode CartbankDisplayRecentPlaysMode = drpOff;
    int32_t CartbankDisplayRecentPlaysDuration = 0;
    float SetupWizardVersion = 0.0f;   // 0: the setup wizard never ran on the profile

    // False for an empty name (nothing changes); a missing value reads as its default.
    bool LoadProfile(const QString& Profile);
    // Writes every value for the named profile; false for an empty name.
    bool SaveProfile(const QString& Profile);

    // Searches the drives for an existing data location (a folder holding a
    // non-empty "Computer3.LST"); the last hit wins, network drives last.
    bool LookForDataLocation(bool& IsNetwork, QString& DataLocation) const;
    // The search over the given drive letters: local (fixed, then CD-ROM)
    // drives first, then network drives.
    static bool SearchDrivesForDataLocation(const QString& localLetters, const QString& networkLetters,
                                            bool& IsNetwork, QString& DataLocation);

    QString DataLocation() const { return dataLocation_; }
    void SetDataLocation(const QString& location) { dataLocation_ = location; }
    // The stored folder when set, else the data location and its default
    // sub-folder, else empty.
    QString CommandsLocation() const;
    QString PlayLogsLocation() const;
    QString ReportsLocation() const;
    QString ScheduledLogsLocation() const;
    QString LiveReadsLocation() const;

    // Machine-wide values of the station log's audio engine, read and written
    // in the registry on every call.
    enRAERunMode LastRAEMode() const;
    void SetLastRAEMode(enRAERunMode mode);
    QString LastRAELogDatabase() const;
    void SetLastRAELogDatabase(const QString& database);

    // Shows the workstation settings dialog on this object; true unless the
    // user cancelled (or there is no dialog).  Nothing is saved here.
    bool DisplaySettingsDialog(iWorkstationSettingsDialog* dialog);

private:
    QString folderOrDefault(const QString& stored, const char* subFolder) const;

    QString profileKey_;
    QString dataLocation_;
    QString commandsFolder_;
    QString liveReadsFolder_;
    QString playLogsFolder_;
    QString reportsFolder_;
    QString scheduledLogsFolder_;
};

} // namespace orvale
