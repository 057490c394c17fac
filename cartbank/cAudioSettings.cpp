/*
 * Loads one profile's player, device, volume and editor settings from the registry into public
 * fields and writes them back, converting between stored codes and live numbers. Construction sets
 * fallbacks before loading ".default", because a missing editor path, temporary folder or
 * recording format leaves what the object already holds. A load settles the number of players,
 * then gives the players their devices, and only then reads the settings that depend on either.
 * The devices sit in devices_, which is kept exactly maxPlayers_ long. Saving goes through
 * ProfileValues, which carries on after a failed write and reports it at the end.
 */
#include "cartbank/cAudioSettings.h"
#include "cartbank/MultimediaDevices.h"
#include "cartbank/cCartbank.h"
#include "components/devices/WaveDevices.h"
#include "components/helpers/FileHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "components/helpers/RegistryHelper.h"
#include "Common/General/DebugLog.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/VbText.h"
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace orvale {

namespace {

// Every device search of these settings asks for 16-bit mono at 44100 Hz.
constexpr int32_t kRate = 44100;
constexpr int16_t kMono = 1;

// Holding the pointer in a function static means it exists before its first use, even when another
// source file's start-up code installs the dialog.
std::shared_ptr<iAudioSettingsDialog>& defaultDialog() {
    static std::shared_ptr<iAudioSettingsDialog> dialog;
    return dialog;
}

// Brings a 32-bit registry number into a 16-bit field without wrapping: 40000 becomes 32767, where
// a plain cast would give -25536. The name serves only the log line.
int16_t clampToShort(int32_t value, const QString& name) {
    const int32_t held = std::clamp<int32_t>(value, INT16_MIN, INT16_MAX);
    if (held != value)
        WriteDebugLog(QStringLiteral("cAudioSettings: ") + name + QStringLiteral("=") + QString::number(value) +
                          QStringLiteral(" does not fit; taken as ") + QString::number(held),
                      1);
    return static_cast<int16_t>(held);
}

// Turns the stored code for the last player into its number: with 8 players both 255 and 99 give
// 8, while 3 stays 3. NumberPlayers must be final before this is called.
int16_t lastPlayerMapped(int16_t player, int32_t numberPlayers) {
    if (player == cAudioSettings::LastPlayerCode || player == cAudioSettings::OldLastPlayerCode)
        return clampToShort(numberPlayers, QStringLiteral("NumberPlayers"));
    return player;
}

// The registry values of one profile, in its three subkeys.
class ProfileValues {
public:
    // The key is worked out once here; each call then names the subkey it needs, so one object
    // serves all three.
    explicit ProfileValues(const QString& profile) : key_(cCartbank::ProfileKey(profile)) {}

    int32_t Number(const char* subkey, const QString& name, int32_t defaultValue) const {
        return helpers::Registry().ReadRegistryNumber(helpers::HKEY_LOCAL_MACHINE, path(subkey), name, defaultValue);
    }
    int16_t Short(const char* subkey, const QString& name, int16_t defaultValue) const {
        return clampToShort(Number(subkey, name, defaultValue), name);
    }
    QString Text(const char* subkey, const QString& name, const QString& defaultValue) const {
        return helpers::Registry().ReadRegistryString(helpers::HKEY_LOCAL_MACHINE, path(subkey), name, defaultValue);
    }

    // Returns nothing: a failed write is logged and remembered by note, so saving can go on with
    // the remaining values and ask AllWritten once.
    void WriteNumber(const char* subkey, const QString& name, int32_t value) {
        note(helpers::Registry().WriteRegistryNumber(helpers::HKEY_LOCAL_MACHINE, path(subkey), name, value), name);
    }
    void WriteText(const char* subkey, const QString& name, const QString& value) {
        note(helpers::Registry().WriteRegistryString(helpers::HKEY_LOCAL_MACHINE, path(subkey), name, value), name);
    }
    // Removing a value that is not there is no failure.
    void Remove(const char* subkey, const QString& name) {
        helpers::Registry().DeleteRegistryValue(helpers::HKEY_LOCAL_MACHINE, path(subkey), name);
    }
    bool AllWritten() const { return allWritten_; }

private:
    QString path(const char* subkey) const { return key_ + QLatin1Char('\\') + QLatin1String(subkey); }
    void note(bool written, const QString& name) {
        if (written)
            return;
        // Never set back to true, so one failure marks the whole save as failed; each save
        // therefore needs a fresh object.
        allWritten_ = false;
        WriteDebugLog(QStringLiteral("cAudioSettings.SaveProfile: could not write ") + key_ + QStringLiteral(" ") + name, 1);
    }

    QString key_;
    bool allWritten_ = true;
};

constexpr char kPlayers[] = "Players";
// Holds only the editor's path and temporary folder; the editor's priority and idle-speed values
// are stored under Players.
constexpr char kAudioEditor[] = "AudioEditor";
constexpr char kCartbank[] = "Cartbank";

QString playerDeviceName(int n) { return QStringLiteral("PlayerSoundCardNumber") + QString::number(n); }

// The fade time as stored: rounded to 3 decimals, without trailing zeros.
QString fadeDurationText(float seconds) {
    // Formatting with three decimals guarantees a decimal point, so the trimming below stops there
    // and cannot eat the zeros of a whole number: 10 gives "10.000", then "10.", then "10", and
    // 2.5 gives "2.5".
    QString text = QString::number(platform::vb::RoundHalfEven(static_cast<double>(seconds), 3), 'f', 3);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // A tiny negative time such as -0.0001 rounds to minus zero and would otherwise be stored with
    // its sign.
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString withTrailingBackslash(const QString& folder) {
    // An empty folder stays empty, since adding a backslash would turn it into the root of the
    // current drive. A forward slash also counts as an ending.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('\\');
}

} // namespace

iAudioSettingsDialog::~iAudioSettingsDialog() = default;

// Affects only settings objects made afterwards, as each one copies the pointer in its
// constructor; SetDialog changes an existing one.
void SetDefaultAudioSettingsDialog(std::shared_ptr<iAudioSettingsDialog> dialog) {
    defaultDialog() = std::move(dialog);
}

std::shared_ptr<iAudioSettingsDialog> DefaultAudioSettingsDialog() { return defaultDialog(); }

cAudioSettings::cAudioSettings()
    : audioFormat_(std::make_shared<components::AudioFormatObject>()), dialog_(DefaultAudioSettingsDialog()) {
    // This and the editor search must come before LoadProfile, which uses both results as defaults
    // for values the profile lacks.
    EditorTemporaryDirectory = platform::fs::TempFolder().trimmed();
    AudioEditor = FindAudioEditor();
    // A new recording format records CD-quality PCM until a profile says otherwise.
    audioFormat_->Type = components::aftWave;
    audioFormat_->SampleRate = 44100;
    audioFormat_->Channels = 2;
    audioFormat_->BitsPerSample = 16;
    audioFormat_->FormatTag = 1;
    // Gives devices_ its entries. Until this runs the limit is 0, and a load would cut the number
    // of players to 0 and assign no devices.
    SetMAXPLAYERS(DefaultMaxPlayers);
    LoadProfile(QStringLiteral(".default"));
    ProfileName.clear();
}

cAudioSettings::~cAudioSettings() = default;

// ------------------------------------------------------------ players

void cAudioSettings::SetMAXPLAYERS(int16_t Limit) {
    // Holds the limit between 1 and 99, so 0 becomes 1 and 150 becomes 99.
    maxPlayers_ = static_cast<int16_t>(helpers::General().ClampLong(Limit, 1, HighestMaxPlayers));
    if (NumberPlayers > maxPlayers_)
        NumberPlayers = maxPlayers_;
    // Clears the devices even when the limit is unchanged, so the caller must load a profile or
    // set the devices again afterwards. NumberPlayers is only ever lowered here; a later load can
    // raise it.
    devices_.assign(static_cast<size_t>(maxPlayers_), 0);
}

int16_t cAudioSettings::PlayerSoundCardNumber(int16_t Index) const {
    if (Index < 1 || Index > maxPlayers_)
        return 0;
    // Entries are 32-bit because a stored device number is read unclamped; one too large for the
    // return type is cut to 32767 and logged on each call.
    return clampToShort(devices_[static_cast<size_t>(Index - 1)], playerDeviceName(Index));
}

// Changes the object only. SaveProfile writes the device under manual assignment; under automatic
// assignment it removes the stored entries instead.
void cAudioSettings::SetPlayerSoundCardNumber(int16_t Index, int16_t Device) {
    if (Index < 1 || Index > maxPlayers_)
        return;
    devices_[static_cast<size_t>(Index - 1)] = Device;
}

// The level belongs to the shared helper and not to this object, so every cAudioSettings object
// reads and changes the same one, and no profile stores it.
int32_t cAudioSettings::DebugMode() const { return helpers::General().ProcessDebugLevel(); }

void cAudioSettings::SetDebugMode(int32_t Level) { helpers::General().SetProcessDebugLevel(Level); }

// ------------------------------------------------------------ editor

QString cAudioSettings::FindAudioEditor() const {
    const auto& general = helpers::General();
    const auto& files = helpers::Files();
    general.WriteTrace(QStringLiteral("Start FindAudioEditor"));
    QString result;
    const QString own = files.SpecialFolder(helpers::CSIDL_PROGRAM_FILES) +
                        QStringLiteral("\\Halvern\\VelvoEdit v1\\VelvoEdit.exe");
    // A length above 0 serves as the test for an installed program, so an empty file does not
    // count.
    if (files.FileLength(own) > 0)
        result = own;

    struct Candidate {
        const char* key;
        const char* value;
        const char* program;
    };
    static constexpr Candidate candidates[] = {
        {"Software\\Syntrillium\\CEPro", "MAINDIR", "\\COOLPRO.EXE"},
        {"Software\\Syntrillium\\CE2000", "MAINDIR", "\\COOL2000.EXE"},
        {"Software\\Syntrillium\\CE96\\MAINDIR", "", "\\COOL96.EXE"},
    };
    // Tried in table order, and the first program found wins; none is tried when the search above
    // has already succeeded.
    for (const Candidate& candidate : candidates) {
        if (!result.isEmpty())
            break;
        QString path = helpers::Registry()
                           .ReadRegistryString(helpers::HKEY_LOCAL_MACHINE, QLatin1String(candidate.key),
                                               QLatin1String(candidate.value), QString())
                           .trimmed();
        // Without this check a missing registry value would leave just the program name with its
        // leading backslash, a path in the root of the current drive.
        if (path.isEmpty())
            continue;
        path += QLatin1String(candidate.program);
        if (files.FileLength(path) > 0)
            result = path;
    }
    general.WriteTrace(QStringLiteral("Finish FindAudioEditor - ") + result);
    return result;
}

// ------------------------------------------------------------ profile

bool cAudioSettings::LoadProfile(const QString& Profile) {
    if (Profile.isEmpty())
        return false;
    try {
        // The profile's few dozen values are read as one state of the registry.
        const platform::RegistryStore::ReadHold hold(platform::RegistryStore::Machine());
        loadProfile(Profile);
    } catch (...) {
        LogEscapedError("cAudioSettings.LoadProfile");
        WriteDebugLog(QStringLiteral("cAudioSettings.LoadProfile: failed for ") + Profile, 1);
        // Nothing is rolled back: fields read before the failure keep their new values, and
        // ProfileName already names the profile that failed.
        return false;
    }
    return true;
}

// Number of players not stored: one player per suitable device, each given
// the next suitable device; a device of the maker's own make that can also
// record becomes the recording default.
void cAudioSettings::assignCountedDevices(int16_t& recordingDefault) {
    auto& general = helpers::General();
    // Skipped when ForceNumberCartPlayers has already replaced the -1; the forced number is then
    // kept and only the devices are handed out.
    if (NumberPlayers == -1) {
        NumberPlayers = CountSuitableWaveOutDevices(kRate, kMono);
        general.WriteTrace(QStringLiteral("Number Suitable Wave Out Devices=") + QString::number(NumberPlayers));
        if (NumberPlayers > maxPlayers_)
            NumberPlayers = maxPlayers_;
        general.WriteTrace(QStringLiteral("Checked Number Suitable Wave Out Devices=") + QString::number(NumberPlayers));
    }
    const auto table = WaveDevices();
    int16_t device = -1;
    bool recordingChosen = false;
    for (int32_t i = 1; i <= NumberPlayers && i <= maxPlayers_; ++i) {
        // Starting one above the last find moves the search on, and the first round starts at
        // index 0. A miss leaves device at -1, so the round after it starts from 0 again: with
        // devices 0 and 2 and four forced players the entries become 1, 3, 0, 1.
        device = FindNextSuitableWaveOutDevice(static_cast<int16_t>(device + 1), kRate, kMono);
        if (device < 0) {
            devices_[static_cast<size_t>(i - 1)] = 0;
            continue;
        }
        devices_[static_cast<size_t>(i - 1)] = device + 1;
        const auto caps = table->InCaps(device);
        // The first match wins. It changes only the default, so a recording device stored in the
        // profile still takes precedence.
        if (caps && caps->ManufacturerId == components::kMakerManufacturerId && !recordingChosen) {
            recordingDefault = static_cast<int16_t>(device + 1);
            recordingChosen = true;
        }
    }
}

// Number of players stored: automatic assignment hands out the suitable
// devices in turn (the highest one once they run out), manual assignment
// takes each player's stored device.
void cAudioSettings::assignDevices() {
    // Reads through ProfileName, which loadProfile must therefore set before calling this.
    const ProfileValues values(ProfileName);
    int16_t device = -1;
    for (int32_t i = 1; i <= maxPlayers_; ++i) {
        int32_t& entry = devices_[static_cast<size_t>(i - 1)];
        if (i > NumberPlayers) {
            entry = 0;
        } else if (AutomaticPlayerAssignment) {
            device = FindNextSuitableWaveOutDevice(static_cast<int16_t>(device + 1), kRate, kMono);
            // Entries are index + 1. With suitable devices 0 and 2, players 1 to 3 get 1, 3 and 3;
            // the miss at player 3 leaves device at -1, so player 4 starts over with 1.
            entry = device >= 0 ? device + 1 : FindSuitableWaveOutDevice(kRate, kMono) + 1;
        } else {
            // Without a stored device a player takes the device with its own number, so player 3
            // gets 3, which is wave device index 2.
            entry = values.Number(kPlayers, playerDeviceName(i), i);
        }
    }
}

void cAudioSettings::loadProfile(const QString& Profile) {
    ProfileName = Profile;
    const ProfileValues values(Profile);
    // Worked out before the devices are assigned because assignCountedDevices may replace it; it
    // is used further down, when the recording device is read.
    int16_t recordingDefault = static_cast<int16_t>(FindSuitableWaveInDevice(kRate, kMono) + 1);

    AutomaticPlayerAssignment = values.Number(kPlayers, QStringLiteral("AutomaticPlayerAssignment"), 1) != 0;
    const int32_t stored = values.Number(kPlayers, QStringLiteral("NumberPlayers"), -1);
    NumberPlayers = stored;
    // The forced number comes before the two checks below, so it is held to maxPlayers_ as well:
    // 20 forced players under a limit of 12 become 12.
    if (ForceNumberCartPlayers > 0)
        NumberPlayers = ForceNumberCartPlayers;
    if (NumberPlayers > maxPlayers_)
        NumberPlayers = maxPlayers_;
    // -1 is let through because it asks for a count of the devices; anything lower becomes 0,
    // which leaves every player without a device.
    if (NumberPlayers < -1) {
        WriteDebugLog(QStringLiteral("cAudioSettings: NumberPlayers=") + QString::number(NumberPlayers) +
                          QStringLiteral(" is not a number of players; taken as 0"),
                      1);
        NumberPlayers = 0;
    }
    // Tests the stored value and not NumberPlayers, since a forced number may have replaced the -1
    // by now.
    if (stored == -1)
        assignCountedDevices(recordingDefault);
    else
        assignDevices();

    // The player settings are mapped only here, after NumberPlayers has its final value; earlier,
    // 255 could turn into -1 or an uncut number.
    InstantPlayerNumber = lastPlayerMapped(values.Short(kPlayers, QStringLiteral("InstantPlayerNumber"), 0), NumberPlayers);
    HookPlayer = lastPlayerMapped(values.Short(kPlayers, QStringLiteral("HookPlayerNumber"), 0), NumberPlayers);
    PreviewPlayer = lastPlayerMapped(values.Short(kPlayers, QStringLiteral("PreviewPlayerNumber"), 0), NumberPlayers);

    RecordingSoundCardNumber = values.Short(kPlayers, QStringLiteral("RecordingSoundCardNumber"), recordingDefault);
    const int16_t highestRecorder = static_cast<int16_t>(FindSuitableWaveInDevice(kRate, kMono) + 1);
    // Brings down a number stored when the machine had more recording devices. The search gives
    // index 0 when it finds none, so this ceiling is never below 1.
    if (RecordingSoundCardNumber > highestRecorder)
        RecordingSoundCardNumber = highestRecorder;

    EditPlayerNumber = lastPlayerMapped(values.Short(kPlayers, QStringLiteral("EditPlayerNumber"), LastPlayerCode),
                                        NumberPlayers);
    // Needs the devices assigned above. Edit player 0 means any player and has no device of its
    // own, so the highest suitable one is the default; otherwise the edit player's device is.
    const int16_t editDefault = EditPlayerNumber < 1
                                    ? static_cast<int16_t>(FindSuitableWaveOutDevice(kRate, kMono) + 1)
                                    : PlayerSoundCardNumber(EditPlayerNumber);
    EditSoundCardNumber = values.Short(kPlayers, QStringLiteral("EditSoundCardNumber"), editDefault);

    LockPlayerWhenRecording = values.Short(kPlayers, QStringLiteral("LockPlayerWhenRecording"), 0);
    OnlyAllowEjectStoppedCarts =
        static_cast<enSettingOrPreference>(values.Number(kPlayers, QStringLiteral("OnlyAllowEjectStoppedCarts"), 0));
    FirstPlayer = values.Short(kPlayers, QStringLiteral("FirstPlayer"), 1);
    // Unlike the player settings above, this one keeps the code 255 in memory and is saved back as
    // it stands.
    LastPlayer = values.Short(kPlayers, QStringLiteral("LastPlayer"), LastPlayerCode);
    // Kept as text because a registry number holds only whole values and a fade may last 2.5
    // seconds.
    FadeDuration = static_cast<float>(platform::vb::Val(values.Text(kPlayers, QStringLiteral("FadeDuration"), QStringLiteral("2"))));
    FadeFirePercent = values.Short(kPlayers, QStringLiteral("FadeFirePercent"), 65);
    // The default is the current value, so when one object loads a second profile without this
    // entry, the first profile's editor stays. The temporary folder and the recording format
    // behave the same way.
    AudioEditor = values.Text(kAudioEditor, QStringLiteral("ExternalFilename"), AudioEditor);
    EditorTemporaryDirectory =
        withTrailingBackslash(values.Text(kAudioEditor, QStringLiteral("TemporaryDirectory"), EditorTemporaryDirectory));
    AudioEditorPriority = values.Short(kPlayers, QStringLiteral("AudioEditorPriority"), 10);
    AudioEditorRunAtIdleSpeed = values.Short(kPlayers, QStringLiteral("AudioEditorRunAtIdleSpeed"), 0);
    VelvoStreamUseLargeBuffers = values.Short(kPlayers, QStringLiteral("VelvoStreamUseLargeBuffers"), 0);
    VelvoStreamDebugMode = values.Short(kPlayers, QStringLiteral("VSDebugMode"), 0);
    UseLegacyFileCopyMode = values.Short(kPlayers, QStringLiteral("UseLegacyFileCopyMode"), 0);
    HighlightPlayedCarts = values.Short(kCartbank, QStringLiteral("HighlightPlayedCarts"), 0);
    HighlightPlayedCartsDuration = values.Number(kCartbank, QStringLiteral("HighlightPlayedCartsDuration"), 0);
    UsePlayerDucking = values.Short(kPlayers, QStringLiteral("UsePlayerDucking"), 1);
    GeneralVolume = values.Short(kPlayers, QStringLiteral("GeneralVolume"), 100);
    // With ducking on, the swept volume follows the general volume and a stored SweptVolume is
    // ignored. GeneralVolume must therefore be read first, also for the ducked default below: 100
    // gives 90.
    SweptAudioVolume = UsePlayerDucking == 0 ? values.Short(kPlayers, QStringLiteral("SweptVolume"), 100) : GeneralVolume;
    DuckAudioVolume = values.Short(kPlayers, QStringLiteral("DuckAudioVolume"),
                                   clampToShort(int32_t(GeneralVolume) - 10, QStringLiteral("DuckAudioVolume")));
    CartGroupVolume = values.Short(kPlayers, QStringLiteral("CartGroupVolume"), 100);
    AdvertVolume = values.Short(kPlayers, QStringLiteral("AdvertVolume"), 100);
    const QString format = values.Text(kPlayers, QStringLiteral("AudioFormat"), QString());
    if (!format.isEmpty() && !SetFormatText(*audioFormat_, format))
        WriteDebugLog(QStringLiteral("cAudioSettings: AudioFormat '") + format + QStringLiteral("' is not a format; kept"), 1);
    AudioAllowOtherFormat = values.Short(kPlayers, QStringLiteral("AudioAllowOtherFormat"), 0);
    AudioRecordLocal = values.Short(kPlayers, QStringLiteral("AudioRecordLocal"), 0);
    // Read only: an administrator sets it; saving the profile leaves it alone.
    AudioBackend = values.Text(kPlayers, QStringLiteral("AudioBackend"), QString()).trimmed();
    PlayerDisplayAlignment =
        static_cast<enPlayerDisplayAlignment>(values.Number(kPlayers, QStringLiteral("DisplayAlignment"), 0));
}

// Does not change ProfileName, so settings can be saved under another profile while the object
// keeps the name it was loaded from.
bool cAudioSettings::SaveProfile(const QString& Profile) {
    if (Profile.isEmpty())
        return false;
    try {
        return saveProfile(Profile);
    } catch (...) {
        LogEscapedError("cAudioSettings.SaveProfile");
        WriteDebugLog(QStringLiteral("cAudioSettings.SaveProfile: failed for ") + Profile, 1);
        return false;
    }
}

bool cAudioSettings::saveProfile(const QString& Profile) {
    ProfileValues values(Profile);
    // A player that is the last one is stored as "the last player", so that
    // the setting follows a change in the number of players.
    const auto asStored = [this](int16_t player) -> int32_t {
        // With 8 players, player 8 is stored as 255; if the profile's number of players later
        // becomes 10, the next load gives player 10.
        return player == NumberPlayers ? LastPlayerCode : player;
    };

    // Written as -1 or 0, but a load takes any value other than 0 as true.
    values.WriteNumber(kPlayers, QStringLiteral("AutomaticPlayerAssignment"), AutomaticPlayerAssignment ? -1 : 0);
    // Once a number from 0 up is stored, later loads keep it and no longer count the devices.
    values.WriteNumber(kPlayers, QStringLiteral("NumberPlayers"), NumberPlayers);
    for (int16_t n = 1; n <= maxPlayers_; ++n) {
        // Under automatic assignment the old entries are removed, so a later switch to manual
        // starts from the defaults and not from forgotten devices.
        if (AutomaticPlayerAssignment)
            values.Remove(kPlayers, playerDeviceName(n));
        else
            values.WriteNumber(kPlayers, playerDeviceName(n), devices_[static_cast<size_t>(n - 1)]);
    }
    values.WriteNumber(kPlayers, QStringLiteral("InstantPlayerNumber"), asStored(InstantPlayerNumber));
    values.WriteNumber(kPlayers, QStringLiteral("HookPlayerNumber"), asStored(HookPlayer));
    values.WriteNumber(kPlayers, QStringLiteral("PreviewPlayerNumber"), asStored(PreviewPlayer));
    values.WriteNumber(kPlayers, QStringLiteral("RecordingSoundCardNumber"), RecordingSoundCardNumber);
    values.WriteNumber(kPlayers, QStringLiteral("EditPlayerNumber"), asStored(EditPlayerNumber));
    values.WriteNumber(kPlayers, QStringLiteral("EditSoundCardNumber"), EditSoundCardNumber);
    values.WriteNumber(kPlayers, QStringLiteral("LockPlayerWhenRecording"), LockPlayerWhenRecording);
    values.WriteNumber(kPlayers, QStringLiteral("OnlyAllowEjectStoppedCarts"), OnlyAllowEjectStoppedCarts);
    values.WriteNumber(kPlayers, QStringLiteral("FirstPlayer"), FirstPlayer);
    values.WriteNumber(kPlayers, QStringLiteral("LastPlayer"), LastPlayer);
    values.WriteText(kPlayers, QStringLiteral("FadeDuration"), fadeDurationText(FadeDuration));
    values.WriteNumber(kPlayers, QStringLiteral("FadeFirePercent"), FadeFirePercent);
    values.WriteText(kAudioEditor, QStringLiteral("ExternalFilename"), AudioEditor);
    values.WriteText(kAudioEditor, QStringLiteral("TemporaryDirectory"), EditorTemporaryDirectory);
    values.WriteNumber(kPlayers, QStringLiteral("AudioEditorPriority"), AudioEditorPriority);
    values.WriteNumber(kPlayers, QStringLiteral("AudioEditorRunAtIdleSpeed"), AudioEditorRunAtIdleSpeed);
    values.WriteNumber(kPlayers, QStringLiteral("VelvoStreamUseLargeBuffers"), VelvoStreamUseLargeBuffers);
    values.WriteNumber(kPlayers, QStringLiteral("VSDebugMode"), VelvoStreamDebugMode);
    values.WriteNumber(kPlayers, QStringLiteral("UseLegacyFileCopyMode"), UseLegacyFileCopyMode);
    values.WriteNumber(kCartbank, QStringLiteral("HighlightPlayedCarts"), HighlightPlayedCarts);
    values.WriteNumber(kCartbank, QStringLiteral("HighlightPlayedCartsDuration"), HighlightPlayedCartsDuration);
    values.WriteNumber(kPlayers, QStringLiteral("UsePlayerDucking"), UsePlayerDucking);
    values.WriteNumber(kPlayers, QStringLiteral("GeneralVolume"), GeneralVolume);
    // Removed while ducking is on, because the field then only mirrors GeneralVolume and would
    // come back as a separate setting once ducking is turned off.
    if (UsePlayerDucking != 0)
        values.Remove(kPlayers, QStringLiteral("SweptVolume"));
    else
        values.WriteNumber(kPlayers, QStringLiteral("SweptVolume"), SweptAudioVolume);
    values.WriteNumber(kPlayers, QStringLiteral("DuckAudioVolume"), DuckAudioVolume);
    values.WriteNumber(kPlayers, QStringLiteral("CartGroupVolume"), CartGroupVolume);
    values.WriteNumber(kPlayers, QStringLiteral("AdvertVolume"), AdvertVolume);
    values.WriteText(kPlayers, QStringLiteral("AudioFormat"), FormatText(*audioFormat_));
    values.WriteNumber(kPlayers, QStringLiteral("AudioAllowOtherFormat"), AudioAllowOtherFormat);
    values.WriteNumber(kPlayers, QStringLiteral("AudioRecordLocal"), AudioRecordLocal);
    values.WriteNumber(kPlayers, QStringLiteral("DisplayAlignment"), PlayerDisplayAlignment);
    return values.AllWritten();
}

// ------------------------------------------------------------ dialog

bool cAudioSettings::DisplaySettings() {
    if (!dialog_) {
        WriteDebugLog(QStringLiteral("cAudioSettings.DisplaySettings: no audio settings dialog"), 1);
        return false;
    }
    // Show returns true on cancel, so the answer is turned round. A false result can also mean
    // that there was no dialog to show.
    return !dialog_->Show(*this);
}

// ------------------------------------------------------------ format text

// "Type,SampleRate,Channels,BitsPerSample,BitRate,FormatTag" in decimal.
QString cAudioSettings::FormatText(const components::AudioFormatObject& format) {
    // The order must match the indexes in SetFormatText; for example "1,44100,2,16,0,1" is 44100
    // Hz, 2 channels and 16 bits.
    return QStringList{QString::number(format.Type),          QString::number(format.SampleRate),
                       QString::number(format.Channels),      QString::number(format.BitsPerSample),
                       QString::number(format.BitRate),       QString::number(format.FormatTag)}
        .join(QLatin1Char(','));
}

bool cAudioSettings::SetFormatText(components::AudioFormatObject& format, const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    // Empty parts count in the split, so "1,44100,2,16,,1" passes here with six parts and fails
    // below, where its empty fifth part is not a number.
    if (parts.size() != 6)
        return false;
    // All six numbers are read before the format is touched, so a bad last part cannot leave it
    // half changed.
    int32_t numbers[6];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        numbers[i] = parts[i].trimmed().toInt(&ok);
        // Rejects negative numbers but sets no upper limit, and does not check that the six values
        // make sense together.
        if (!ok || numbers[i] < 0)
            return false;
    }
    format.Type = numbers[0];
    format.SampleRate = numbers[1];
    format.Channels = numbers[2];
    format.BitsPerSample = numbers[3];
    format.BitRate = numbers[4];
    format.FormatTag = numbers[5];
    return true;
}

} // namespace orvale
