/*
 * Moves a workstation profile between the registry and the settings object's fields, and works out
 * the folders the engine uses from them. Loading and saving go through one small helper that joins
 * the profile key, a section and a value name, and remembers whether a write failed. Folder fields
 * hold just what was stored; an empty one is turned into a subfolder of the data location when
 * asked for. Also here are the drive search for an existing data location and the last engine
 * run's values, which lie outside the profiles and go straight to the registry.
 */
#include "engine/core/cOrvale3Settings.h"
#include "components/helpers/FileHelper.h"
#include "components/helpers/RegistryHelper.h"
#include "components/helpers/SystemInfoHelper.h"
#include "Common/General/DebugLog.h"
#include "engine/core/iEngineDialogs.h"
#include "platform/Registry.h"
#include "platform/VbText.h"
#include <algorithm>

namespace orvale {
namespace {

using helpers::HKEY_LOCAL_MACHINE;

// Each section starts with a backslash because it is appended directly to a profile key that has
// none at its end. Loading and saving share these constants, so a section cannot differ between
// the two.
const QString kFileLocations = QStringLiteral("\\FileLocations");
const QString kGeneral = QStringLiteral("\\General");
const QString kDirectory = QStringLiteral("\\Directory");
const QString kStationDatabase = QStringLiteral("\\StationDatabase");
const QString kLogging = QStringLiteral("\\Logging");
const QString kDisplay = QStringLiteral("\\Display");
const QString kLogEditing = QStringLiteral("\\LogEditing");
const QString kSegueEditor = QStringLiteral("\\SegueEditor");
const QString kCartbank = QStringLiteral("\\Cartbank");
const QString kTimeSource = QStringLiteral("\\TimeSource");
const QString kOnAirControl = QStringLiteral("\\OnAirControl");
const QString kSetupWizard = QStringLiteral("\\SetupWizard");

// Lies beside the Profiles key and not under it, so these values are common to all profiles of the
// workstation.
QString engineLogKey() { return QString::fromLatin1(cOrvale3Settings::RegistryKey) + QStringLiteral("\\Log\\Engine"); }

// Reads and writes the values of one profile key, section by section.
class ProfileValues {
public:
    explicit ProfileValues(QString key) : key_(std::move(key)) {}

    // A missing value and a stored empty text both read as empty, and the folder lookups rely on
    // this to apply their defaults.
    QString text(const QString& section, const char* name) const {
        return helpers::Registry().ReadRegistryString(HKEY_LOCAL_MACHINE, key_ + section,
                                                      QString::fromLatin1(name), QString());
    }
    int32_t number(const QString& section, const char* name, int32_t defaultValue) const {
        return helpers::Registry().ReadRegistryNumber(HKEY_LOCAL_MACHINE, key_ + section,
                                                      QString::fromLatin1(name), defaultValue);
    }
    // Flags are stored as numbers. Saving writes 1 or 0, but any number other than 0 reads as
    // true.
    bool flag(const QString& section, const char* name, bool defaultValue) const {
        return number(section, name, defaultValue ? 1 : 0) != 0;
    }

    // A failed write does not stop the save; it is recorded by noted, and the values that follow
    // are still tried.
    void setText(const QString& section, const char* name, const QString& value) const {
        noted(helpers::Registry().WriteRegistryString(HKEY_LOCAL_MACHINE, key_ + section, QString::fromLatin1(name),
                                                      value),
              section, name);
    }
    void setNumber(const QString& section, const char* name, int32_t value) const {
        noted(helpers::Registry().WriteRegistryNumber(HKEY_LOCAL_MACHINE, key_ + section, QString::fromLatin1(name),
                                                      value),
              section, name);
    }
    void setFlag(const QString& section, const char* name, bool value) const {
        setNumber(section, name, value ? 1 : 0);
    }

    // False once any write failed.
    bool AllWritten() const { return !failed_; }

private:
    // Logs only the first failure of a save, so an unwritable registry leaves one line and not one
    // for each value. The reason has to be fetched at once, before the next write can replace the
    // system's last error.
    void noted(bool written, const QString& section, const char* name) const {
        if (written) return;
        if (!failed_)
            WriteDebugLog(QStringLiteral("Saving Profile: could not write ") + key_ + section + QLatin1Char('\\') +
                              QString::fromLatin1(name) + QStringLiteral(": ") +
                              platform::RegistryStore::Machine().LastError(),
                          1);
        failed_ = true;
    }
    QString key_;
    // Mutable because the set methods are const and are called on a const object, yet must record
    // a failure. It is never reset, so each save needs a ProfileValues of its own.
    mutable bool failed_ = false;
};

// The folders searched on each drive, in order.
const char* const kSearchFolders[] = {
    "",         "\\System",         "\\Data",    "\\Data\\System",
    "\\Orvale", "\\Orvale\\System", "\\Halvern", "\\Halvern\\System",
};

} // namespace

QString cOrvale3Settings::ProfilesKey() { return QString::fromLatin1(RegistryKey) + QStringLiteral("\\Profiles"); }

// The name is appended unchecked: "Profile1" gives a key ending in "\Profiles\Profile1". An empty
// name would leave only the backslash, which is why loading and saving refuse one first.
QString cOrvale3Settings::ProfileKey(const QString& profileName) {
    return ProfilesKey() + QStringLiteral("\\") + profileName;
}

// Fails only for an empty name. A profile that is not in the registry loads as a set of defaults
// and still returns true, so the result does not show that the profile exists.
bool cOrvale3Settings::LoadProfile(const QString& Profile) {
    WriteDebugLog(QStringLiteral("Loading Profile ") + Profile, -1);
    if (Profile.isEmpty()) return false;

    // Set only after the test for an empty name, so a refused load leaves the earlier profile's
    // name, key and values in place.
    ProfileName = Profile;
    profileKey_ = ProfileKey(Profile);
    const ProfileValues v(profileKey_);
    // The profile's few dozen values are read as one state of the registry.
    const platform::RegistryStore::ReadHold hold(platform::RegistryStore::Machine());

    // Folders are kept as stored, empty ones included. The default subfolders are not filled in
    // here, since a later save would then write them as if the user had chosen them.
    dataLocation_ = v.text(kFileLocations, "Data");
    commandsFolder_ = v.text(kFileLocations, "Commands");
    liveReadsFolder_ = v.text(kFileLocations, "LiveReads");
    playLogsFolder_ = v.text(kFileLocations, "PlayLogs");
    reportsFolder_ = v.text(kFileLocations, "Reports");
    scheduledLogsFolder_ = v.text(kFileLocations, "ScheduledLogs");

    // The last argument is what a workstation gets when the value was never written. Changing one
    // alters the behaviour of existing installations that have no such value.
    OnlyLoggedInUsersCanQuit = v.flag(kGeneral, "OnlyLoggedInUsersCanQuit", true);
    AllowLoginBySecurityKey = v.flag(kGeneral, "AllowLoginBySecurityKey", true);
    AllowUsersToCustomise = v.flag(kGeneral, "AllowUsersToCustomise", true);
    EnableLegacyKeys = v.flag(kGeneral, "EnableLegacyKeys", false);
    ComputerID = v.number(kGeneral, "ComputerID", 0);
    // The cast does not check the range, here or for the other enum settings. A number the enum
    // does not know is kept and written back by a save, so code that switches on these fields
    // needs a default branch.
    ProcessPriority = static_cast<enProcessPriority>(v.number(kGeneral, "ProcessPriority", ppNormal));

    StartupAttemptAutoLogin = v.flag(kDirectory, "Startup.AttemptAutoLogin", false);
    // A profile without this value takes its View menu from the shared data location, so the
    // settings check looks for ViewItems.ini there.
    ViewMenuSource = static_cast<enViewMenuSource>(v.number(kDirectory, "Display.ViewMenuSource", vmsShared));
    StartupOpenStationDatabase =
        static_cast<enStartupOpenStationDatabase>(v.number(kDirectory, "Startup.OpenStationDatabase", osdNo));

    DefaultStationDatabase = v.text(kStationDatabase, "Default");
    CreateAdvertRecLogs = v.flag(kLogging, "CreateAdvertRecLogs", true);
    DisplayDualOnSingleScreen = v.flag(kDisplay, "DualOnSingleScreen", false);
    OnlyAllowEditCurrentHourWhenOnAir = v.flag(kLogEditing, "OnlyAllowEditCurrentHourWhenOnAir", true);
    WarnBeforePlayInSegEditMiniMode = v.flag(kSegueEditor, "WarnBeforePlayInSegEditMiniMode", false);

    CartbankRefreshInterval = v.number(kCartbank, "RefreshInterval", 20);
    CartbankSingleClickPlay = v.flag(kCartbank, "SingleClickPlay", false);
    // The mode decides how the duration below is read: as seconds when fixed, as a multiple of the
    // cart's length otherwise. With the default, drpOff, the duration has no effect.
    CartbankDisplayRecentPlaysMode =
        static_cast<enDisplayRecentPlaysMode>(v.number(kCartbank, "CartbankDisplayRecentPlaysMode", drpOff));
    CartbankDisplayRecentPlaysDuration = v.number(kCartbank, "CartbankDisplayRecentPlaysDuration", 0);

    TimeSourceType = static_cast<enTimeSourceType>(v.number(kTimeSource, "Type", tstNone));
    TimeSourceConfiguration = v.text(kTimeSource, "Configuration");

    OnAirControlMode = static_cast<enOnAirControlMode>(v.number(kOnAirControl, "Mode", oacSimple));
    OnAirControlTakeAtLogStart = v.flag(kOnAirControl, "TakeAtLogStart", false);
    OnAirControlSimpleLock = v.flag(kOnAirControl, "SimpleLock", true);
    OnAirControlAdvancedReleaseMode = v.number(kOnAirControl, "AdvancedReleaseMode", 2);
    // A stored duration beyond the 16-bit field is held at its limits.
    OnAirControlAdvancedReleaseDuration = static_cast<int16_t>(
        std::clamp<int32_t>(v.number(kOnAirControl, "AdvancedReleaseDuration", 10), INT16_MIN, INT16_MAX));
    OnAirControlAdvancedRequestMode = v.number(kOnAirControl, "AdvancedRequestMode", 2);

    // Stored as text and not as a number because registry numbers hold whole values only and would
    // lose the fraction.
    SetupWizardVersion = static_cast<float>(platform::vb::Val(v.text(kSetupWizard, "Version")));

    WriteDebugLog(QStringLiteral("Finished Loading Profile ") + Profile, -1);
    return true;
}

// Writes the current fields under the key of the name given, which need not be the loaded profile.
// The object's own ProfileName and key stay as they are, so this can also copy the settings to
// another profile.
bool cOrvale3Settings::SaveProfile(const QString& Profile) {
    WriteDebugLog(QStringLiteral("Saving Profile ") + Profile, -1);
    if (Profile.isEmpty()) return false;
    const ProfileValues v(ProfileKey(Profile));

    // The stored texts are written, not the results of the Location methods. With data in
    // "D:\Data" and no play log folder set, an empty text is saved, so the logs folder still
    // follows when the data location moves; saving "D:\Data\Logs" would pin it.
    v.setText(kFileLocations, "Data", dataLocation_);
    v.setText(kFileLocations, "Commands", commandsFolder_);
    v.setText(kFileLocations, "LiveReads", liveReadsFolder_);
    v.setText(kFileLocations, "PlayLogs", playLogsFolder_);
    v.setText(kFileLocations, "Reports", reportsFolder_);
    v.setText(kFileLocations, "ScheduledLogs", scheduledLogsFolder_);

    // Each value name has to match the one LoadProfile reads, letter for letter apart from case. A
    // name changed on one side only makes the setting fall back to its default at the next load.
    v.setFlag(kGeneral, "OnlyLoggedInUsersCanQuit", OnlyLoggedInUsersCanQuit);
    v.setFlag(kGeneral, "AllowLoginBySecurityKey", AllowLoginBySecurityKey);
    v.setFlag(kGeneral, "AllowUsersToCustomise", AllowUsersToCustomise);
    v.setFlag(kGeneral, "EnableLegacyKeys", EnableLegacyKeys);
    v.setNumber(kGeneral, "ComputerID", ComputerID);
    v.setNumber(kGeneral, "ProcessPriority", ProcessPriority);

    v.setNumber(kDirectory, "Display.ViewMenuSource", ViewMenuSource);
    v.setFlag(kDirectory, "Startup.AttemptAutoLogin", StartupAttemptAutoLogin);
    v.setNumber(kDirectory, "Startup.OpenStationDatabase", StartupOpenStationDatabase);

    v.setText(kStationDatabase, "Default", DefaultStationDatabase);
    v.setFlag(kLogging, "CreateAdvertRecLogs", CreateAdvertRecLogs);
    v.setFlag(kDisplay, "DualOnSingleScreen", DisplayDualOnSingleScreen);
    v.setFlag(kLogEditing, "OnlyAllowEditCurrentHourWhenOnAir", OnlyAllowEditCurrentHourWhenOnAir);
    v.setFlag(kSegueEditor, "WarnBeforePlayInSegEditMiniMode", WarnBeforePlayInSegEditMiniMode);

    v.setNumber(kCartbank, "RefreshInterval", CartbankRefreshInterval);
    v.setFlag(kCartbank, "SingleClickPlay", CartbankSingleClickPlay);
    v.setNumber(kCartbank, "CartbankDisplayRecentPlaysMode", CartbankDisplayRecentPlaysMode);
    v.setNumber(kCartbank, "CartbankDisplayRecentPlaysDuration", CartbankDisplayRecentPlaysDuration);

    v.setNumber(kTimeSource, "Type", TimeSourceType);
    v.setText(kTimeSource, "Configuration", TimeSourceConfiguration);

    v.setNumber(kOnAirControl, "Mode", OnAirControlMode);
    v.setFlag(kOnAirControl, "TakeAtLogStart", OnAirControlTakeAtLogStart);
    v.setFlag(kOnAirControl, "SimpleLock", OnAirControlSimpleLock);
    v.setNumber(kOnAirControl, "AdvancedReleaseMode", OnAirControlAdvancedReleaseMode);
    // The field is 16 bits wide, so a larger number is not preserved: 40000 in the registry loads
    // as 32767, and the next save stores 32767.
    v.setNumber(kOnAirControl, "AdvancedReleaseDuration", OnAirControlAdvancedReleaseDuration);
    v.setNumber(kOnAirControl, "AdvancedRequestMode", OnAirControlAdvancedRequestMode);

    // A version of 0 means none was loaded or set, and is not written. A version already in the
    // registry is therefore not overwritten by a 0.
    if (SetupWizardVersion > 0.0f) v.setText(kSetupWizard, "Version", platform::vb::CStrSingle(SetupWizardVersion));

    // Logged after a failed write as well; the return value tells whether the profile was stored
    // whole.
    WriteDebugLog(QStringLiteral("Finished Saving Profile ") + Profile, -1);
    // A profile that did not reach the registry whole is not reported saved.
    return v.AllWritten();
}

// Only fixed, CD-ROM and network drives are searched, so a data folder on a removable drive is not
// found. Network letters are passed separately so that a hit there can be told apart.
bool cOrvale3Settings::LookForDataLocation(bool& IsNetwork, QString& DataLocation) const {
    const auto& info = helpers::SystemInfo();
    const QString local = info.DriveLetters(helpers::DRIVE_FIXED) + info.DriveLetters(helpers::DRIVE_CDROM);
    return SearchDrivesForDataLocation(local, info.DriveLetters(helpers::DRIVE_REMOTE), IsNetwork, DataLocation);
}

bool cOrvale3Settings::SearchDrivesForDataLocation(const QString& localLetters, const QString& networkLetters,
                                                   bool& IsNetwork, QString& DataLocation) {
    // Both results are reset first, so after a search without a hit the caller holds false and an
    // empty path, not its earlier values.
    IsNetwork = false;
    DataLocation.clear();
    bool found = false;
    // Network letters go in lower case, which is how a hit knows where it came from.
    const QString letters = localLetters.toUpper() + networkLetters.toLower();
    for (const QChar letter : letters) {
        for (const char* folder : kSearchFolders) {
            // The empty first folder stands for the drive's root: letter C gives "C:", and the
            // file tested is "C:\Computer3.LST".
            const QString candidate = QString(letter) + QLatin1Char(':') + QString::fromLatin1(folder);
            // The computer list marks a data location. An empty file does not count, and neither
            // does a folder that lacks the list.
            if (!(helpers::Files().FileLength(candidate + QStringLiteral("\\Computer3.LST")) > 0)) continue;
            // Never set back to false, which is right only because the network letters come last:
            // once one has hit, a later hit is on a network drive too.
            if (letter.isLower()) IsNetwork = true;
            // Upper case removes the network mark from the letter. With lists in "C:\Orvale" and
            // "n:\Data", the result is "N:\DATA" and IsNetwork is true.
            DataLocation = candidate.toUpper();
            found = true;   // the search goes on: the last hit wins
        }
    }
    return found;
}

// Worked out at each call, so a change of the data location moves every folder that has no path of
// its own. With neither a stored folder nor a data location the result is empty, not a path
// starting at a backslash.
QString cOrvale3Settings::folderOrDefault(const QString& stored, const char* subFolder) const {
    if (!stored.isEmpty()) return stored;
    if (!dataLocation_.isEmpty()) return dataLocation_ + QString::fromLatin1(subFolder);
    return {};
}

// The subfolder must start with a backslash, as it is joined directly to the data location:
// "D:\Data" gives "D:\Data\Commands". Changing a default name sends profiles without a stored
// folder to a different place.
QString cOrvale3Settings::CommandsLocation() const { return folderOrDefault(commandsFolder_, "\\Commands"); }
QString cOrvale3Settings::PlayLogsLocation() const { return folderOrDefault(playLogsFolder_, "\\Logs"); }
QString cOrvale3Settings::ReportsLocation() const { return folderOrDefault(reportsFolder_, "\\Reports"); }
QString cOrvale3Settings::ScheduledLogsLocation() const { return folderOrDefault(scheduledLogsFolder_, "\\Schedule"); }
QString cOrvale3Settings::LiveReadsLocation() const { return folderOrDefault(liveReadsFolder_, "\\Scripts"); }

// Read from the registry at each call and not kept in a field, so loading or saving a profile does
// not touch it. A missing value reads as mode 0.
enRAERunMode cOrvale3Settings::LastRAEMode() const {
    return static_cast<enRAERunMode>(
        helpers::Registry().ReadRegistryNumber(HKEY_LOCAL_MACHINE, engineLogKey(), QStringLiteral("LastMode"), 0));
}

// Takes effect at once, without SaveProfile. The result of the write is not examined, so a failure
// goes unnoticed by the caller.
void cOrvale3Settings::SetLastRAEMode(enRAERunMode mode) {
    helpers::Registry().WriteRegistryNumber(HKEY_LOCAL_MACHINE, engineLogKey(), QStringLiteral("LastMode"), mode);
}

// Empty when no database was ever recorded, which cannot be told from a stored empty text.
QString cOrvale3Settings::LastRAELogDatabase() const {
    return helpers::Registry().ReadRegistryString(HKEY_LOCAL_MACHINE, engineLogKey(), QStringLiteral("Database"),
                                                  QString());
}

void cOrvale3Settings::SetLastRAELogDatabase(const QString& database) {
    helpers::Registry().WriteRegistryString(HKEY_LOCAL_MACHINE, engineLogKey(), QStringLiteral("Database"),
                                            database);
}

// The dialog works directly on this object, so its changes are in the fields before anything is
// saved. Without a dialog the result is false, which makes the root object's DisplaySettings stop
// before its check and save. The pointer is only borrowed for the call.
bool cOrvale3Settings::DisplaySettingsDialog(iWorkstationSettingsDialog* dialog) {
    if (!dialog) return false;
    return dialog->Show(*this);
}

} // namespace orvale
