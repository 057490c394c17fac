// cartbank/cAudioSettings.h
// The audio settings of one workstation profile: how many cart players there
// are and which sound device each plays on, the instant, hook, preview and
// edit players, the recording and editing devices, the order in which players
// are used, fade and ducking volumes, the recording format, the external audio
// editor, and a few switches for the playout host and the streaming component.
// They live in the registry under the Cartbank's per-profile key.
#pragma once
#include "cartbank/export.h"
#include "components/audio/AudioFormatObject.h"
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace orvale {

enum enSettingOrPreference : int32_t {
    sopDisabled = 0,           // carts may be ejected at any time
    sopEnabled = 1,            // only when paused or cued
    sopFollowPreference = 255, // as the logged-in user's directory preference says
};

enum enPlayerDisplayAlignment : int32_t {
    pdaBottom = 0,
    pdaTop = 1,
};

class cAudioSettings;

// The audio settings dialog.  It lives with the library's forms, which
// install it as the default; a caller may hand an object its own.
class HVCARTBANK2_EXPORT iAudioSettingsDialog {
public:
    virtual ~iAudioSettingsDialog();
    // Shows the dialog for `settings` modally; true when the user cancelled.
    virtual bool Show(cAudioSettings& settings) = 0;
};

HVCARTBANK2_EXPORT void SetDefaultAudioSettingsDialog(std::shared_ptr<iAudioSettingsDialog> dialog);
HVCARTBANK2_EXPORT std::shared_ptr<iAudioSettingsDialog> DefaultAudioSettingsDialog();

class HVCARTBANK2_EXPORT cAudioSettings {
public:
    static constexpr char ClassId[] = "{556F2F51-D61B-4AFE-B910-3ADA482688AB}";
    static constexpr char InterfaceId[] = "{97323938-4FBC-4ED3-AB10-CF6456B52000}";

    // Sound devices: wave device index + 1; 0 is the system's default device.
    // Players: 1 to NumberPlayers, 0 any player; the last player is stored as
    // 255 (99 is accepted when reading).
    static constexpr int16_t LastPlayerCode = 255;
    static constexpr int16_t OldLastPlayerCode = 99;
    static constexpr int16_t DefaultMaxPlayers = 12;
    static constexpr int16_t HighestMaxPlayers = 99;

    // Finds the editor, makes the recording format, loads ".default" and
    // then forgets the profile's name.
    cAudioSettings();
    ~cAudioSettings();
    cAudioSettings(const cAudioSettings&) = delete;
    cAudioSettings& operator=(const cAudioSettings&) = delete;

    // Data members, in interface order.
    bool AutomaticPlayerAssignment = true;
    int32_t NumberPlayers = 0;
    int32_t ForceNumberCartPlayers = 0;   // above 0: replaces the stored number of players
    int16_t RecordingSoundCardNumber = 0;
    int16_t EditSoundCardNumber = 0;
    int16_t InstantPlayerNumber = 0;
    int16_t EditPlayerNumber = 0;
    int16_t FirstPlayer = 1;
    int16_t LastPlayer = LastPlayerCode;
    float FadeDuration = 2.0f;            // seconds
    int16_t FadeFirePercent = 65;
    QString AudioEditor;
    QString EditorTemporaryDirectory;     // ends with "\" after a load
    int16_t LockPlayerWhenRecording = 0;
    int16_t VelvoStreamUseLargeBuffers = 0;
    int16_t VelvoStreamDebugMode = 0;
    int16_t AudioEditorPriority = 10;
    int16_t AudioEditorRunAtIdleSpeed = 0;
    int16_t UseLegacyFileCopyMode = 0;
    int16_t HighlightPlayedCarts = 0;
    int32_t HighlightPlayedCartsDuration = 0;
    int16_t UsePlayerDucking = 1;
    int16_t GeneralVolume = 100;
    int16_t SweptAudioVolume = 100;
    int16_t DuckAudioVolume = 90;
    int16_t CartGroupVolume = 100;
    int16_t AdvertVolume = 100;
    enSettingOrPreference OnlyAllowEjectStoppedCarts = sopDisabled;
    int16_t AudioAllowOtherFormat = 0;
    int16_t AudioRecordLocal = 0;
    // Where the players and the recorder sound: "portaudio", "null" or
    // "file:<folder>" (the "AudioBackend" value of the profile's players key;
    // empty: PortAudio).  The engine library hands it to its audio engine;
    // ORVALE_AUDIO_BACKEND overrides it.
    QString AudioBackend;

    // True when loaded; false for an empty profile name.
    bool LoadProfile(const QString& Profile);
    // True when saved; false for an empty profile name or a value that could
    // not be written.
    bool SaveProfile(const QString& Profile);

    // The player limit, 1 to 99.  Setting it clamps the value, lowers
    // NumberPlayers to it and clears every player's device.
    int16_t MAXPLAYERS() const { return maxPlayers_; }
    void SetMAXPLAYERS(int16_t Limit);

    // Device number of player Index; 0 (get) or nothing (let) outside 1 to MAXPLAYERS.
    int16_t PlayerSoundCardNumber(int16_t Index) const;
    void SetPlayerSoundCardNumber(int16_t Index, int16_t Device);

    // Path of an installed audio editor; empty when none is found.
    QString FindAudioEditor() const;

    // The recording format: the same object on every call, changed in place.
    std::shared_ptr<components::AudioFormatObject> AudioFormat() const { return audioFormat_; }

    // The debug level of this library.
    int32_t DebugMode() const;
    void SetDebugMode(int32_t Level);

    int16_t HookPlayer = 0;
    int16_t PreviewPlayer = 0;
    QString ProfileName;   // the profile last given to LoadProfile
    enPlayerDisplayAlignment PlayerDisplayAlignment = pdaBottom;

    // Shows the audio settings dialog; true unless the user cancelled.
    bool DisplaySettings();

    // The dialog this object shows (the library's default unless set).
    void SetDialog(std::shared_ptr<iAudioSettingsDialog> dialog) { dialog_ = std::move(dialog); }

    // The text form of a recording format as the profile stores it, and back
    // (false, format unchanged, for a text that is not such a form).
    static QString FormatText(const components::AudioFormatObject& format);
    static bool SetFormatText(components::AudioFormatObject& format, const QString& text);

private:
    void loadProfile(const QString& Profile);
    bool saveProfile(const QString& Profile);
    void assignCountedDevices(int16_t& recordingDefault);
    void assignDevices();

    int16_t maxPlayers_ = 0;
    std::vector<int32_t> devices_;   // entry 0 is player 1
    std::shared_ptr<components::AudioFormatObject> audioFormat_;
    std::shared_ptr<iAudioSettingsDialog> dialog_;
};

} // namespace orvale
