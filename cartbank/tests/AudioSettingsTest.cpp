// The audio settings of a profile over a fake device table: device
// assignment, the last-player code, limits, the stored values and the editor.
#include "cartbank/MultimediaDevices.h"
#include "cartbank/cAudioSettings.h"
#include "components/devices/FakeWaveDevices.h"
#include "platform/Registry.h"
#include "testsupport/TestRoot.h"
#include <gtest/gtest.h>

namespace orvale {
namespace {

using components::kMakerManufacturerId;
using namespace components::waveformat;
using platform::RegRoot;

const QString kProfile = "Studio";
// The profile name is part of this path, so it must change together with kProfile.
const QString kPlayers = "SOFTWARE\\Halvern\\Cartbank\\Profiles\\Studio\\Players";

// Gives each test its own device table, empty at first, and short helpers for values under the
// profile's Players key. The leading :: on the base class is needed because orvale has a testing
// namespace of its own.
class AudioSettings : public ::testing::Test {
protected:
    // The table is installed while still empty and the fixture keeps a share in it, so a test can
    // add devices afterwards. It must add them before it makes or loads a cAudioSettings, which
    // takes its defaults from the devices present at that moment.
    void SetUp() override {
        devices = std::make_shared<components::FakeWaveDeviceTable>();
        SetWaveDeviceTable(devices);
    }
    // The device table is global, so it is taken out again to keep one test's devices from
    // reaching the next.
    void TearDown() override { SetWaveDeviceTable(nullptr); }

    // Three wave-out devices that all play 16-bit mono at 44100 Hz.
    void threeSuitablePlayers() {
        for (int i = 0; i < 3; ++i)
            devices->AddOut(WAVE_FORMAT_4M16 | WAVE_FORMAT_4S16);
    }
    // A failed ASSERT inside a helper marks the test as failed but returns from the helper alone;
    // the test body goes on.
    void store(const QString& name, uint32_t value, const QString& key = kPlayers) {
        ASSERT_TRUE(registry().WriteNumber(RegRoot::LocalMachine, key, name, value));
    }
    void storeText(const QString& name, const QString& value, const QString& key = kPlayers) {
        ASSERT_TRUE(registry().WriteString(RegRoot::LocalMachine, key, name, value));
    }
    // An absent value comes back as an empty optional, which lets a test tell "not stored" from a
    // stored 0.
    std::optional<uint32_t> stored(const QString& name) const {
        return registry().ReadNumber(RegRoot::LocalMachine, kPlayers, name);
    }
    std::optional<QString> storedText(const QString& name) const {
        return registry().ReadString(RegRoot::LocalMachine, kPlayers, name);
    }
    static platform::RegistryStore& registry() { return platform::RegistryStore::Machine(); }

    // Lists the device numbers of players 1 to NumberPlayers, so comparing the list checks the
    // player count as well.
    std::vector<int16_t> playerDevices(const cAudioSettings& settings) const {
        std::vector<int16_t> list;
        for (int16_t i = 1; i <= settings.NumberPlayers; ++i)
            list.push_back(settings.PlayerSoundCardNumber(i));
        return list;
    }

    std::shared_ptr<components::FakeWaveDeviceTable> devices;
};

// An empty profile name is refused for saving and for loading. The object still has usable values,
// which it got on construction.
TEST_F(AudioSettings, FreshObjectHasNoProfileToSaveUnder) {
    threeSuitablePlayers();
    cAudioSettings settings;
    EXPECT_EQ(settings.ProfileName, "");
    EXPECT_FALSE(settings.SaveProfile(settings.ProfileName));
    EXPECT_FALSE(settings.LoadProfile(""));
    // Shows that the refused save left nothing behind, not even the parent key.
    EXPECT_FALSE(registry().KeyExists(RegRoot::LocalMachine, "SOFTWARE\\Halvern\\Cartbank\\Profiles"));
    // The defaults of an empty ".default" profile.
    EXPECT_TRUE(settings.AutomaticPlayerAssignment);
    // The player count comes from the three suitable devices, so they had to be added before the
    // object was made.
    EXPECT_EQ(settings.NumberPlayers, 3);
    EXPECT_EQ(settings.FadeDuration, 2.0f);
    EXPECT_EQ(settings.FadeFirePercent, 65);
    EXPECT_EQ(settings.GeneralVolume, 100);
    EXPECT_EQ(settings.DuckAudioVolume, 90);
    EXPECT_EQ(settings.SweptAudioVolume, 100);
    // LastPlayer keeps the code 255 as it is, while EditPlayerNumber below shows the player it
    // stands for, here 3.
    EXPECT_EQ(settings.LastPlayer, 255);
    EXPECT_EQ(settings.EditPlayerNumber, 3);
    EXPECT_EQ(settings.EditSoundCardNumber, 3);
    EXPECT_TRUE(settings.EditorTemporaryDirectory.endsWith('\\') || settings.EditorTemporaryDirectory.endsWith('/'));
}

// With no stored count, the number of suitable devices decides, unless ForceNumberCartPlayers was
// set before the load.
TEST_F(AudioSettings, UnstoredNumberOfPlayersFollowsTheDevices) {
    threeSuitablePlayers();
    {
        cAudioSettings settings;
        ASSERT_TRUE(settings.LoadProfile(kProfile));
        EXPECT_EQ(settings.NumberPlayers, 3);
        EXPECT_EQ(playerDevices(settings), (std::vector<int16_t>{1, 2, 3}));
    }
    cAudioSettings forced;
    forced.ForceNumberCartPlayers = 5;
    ASSERT_TRUE(forced.LoadProfile(kProfile));
    EXPECT_EQ(forced.NumberPlayers, 5);
    // With three devices the numbers run 1, 2, 3, 0 and start again: player 4 gets 4 mod 4 = 0 and
    // player 5 gets 5 mod 4 = 1.
    EXPECT_EQ(playerDevices(forced), (std::vector<int16_t>{1, 2, 3, 0, 1}));
}

TEST_F(AudioSettings, StoredNumberOfPlayersWithAutomaticOrManualDevices) {
    threeSuitablePlayers();
    store("NumberPlayers", 5);
    {
        cAudioSettings settings;
        ASSERT_TRUE(settings.LoadProfile(kProfile));
        // A stored count differs from a forced one at player 4, who gets device 3 in place of 0.
        // Player 5 wraps round to device 1 in both cases.
        EXPECT_EQ(playerDevices(settings), (std::vector<int16_t>{1, 2, 3, 3, 1}));
        // Player 6 is within the limit of 12 but beyond the five in use, and reads as 0.
        EXPECT_EQ(settings.PlayerSoundCardNumber(6), 0);
    }
    store("AutomaticPlayerAssignment", 0);
    store("PlayerSoundCardNumber2", 7);
    store("PlayerSoundCardNumber4", 0);
    cAudioSettings manual;
    ASSERT_TRUE(manual.LoadProfile(kProfile));
    EXPECT_FALSE(manual.AutomaticPlayerAssignment);
    // In manual mode a player without a stored device gets its own number: 1, 3 and 5. Stored
    // numbers are kept as they are, the 7 although three devices exist, and the 0 for player 4.
    EXPECT_EQ(playerDevices(manual), (std::vector<int16_t>{1, 7, 3, 0, 5}));
}

// A stored count of 20 is cut to the default limit of 12. The limit itself is held between 1 and
// 99, and changing it clears the device numbers.
TEST_F(AudioSettings, NumberOfPlayersIsHeldWithinTheLimit) {
    store("NumberPlayers", 20);
    cAudioSettings settings;
    ASSERT_TRUE(settings.LoadProfile(kProfile));
    EXPECT_EQ(settings.NumberPlayers, 12);

    struct Case {
        int16_t set;
        int16_t limit;
    };
    for (const Case c : {Case{200, 99}, Case{0, 1}, Case{-5, 1}, Case{12, 12}, Case{30, 30}}) {
        SCOPED_TRACE(c.set);
        // The limit goes back to 12 first because the last case may have left it at 1, and device
        // numbers for players above the limit are ignored.
        settings.SetMAXPLAYERS(12);
        settings.NumberPlayers = 12;
        for (int16_t i = 1; i <= 12; ++i)
            settings.SetPlayerSoundCardNumber(i, 4);
        // Setting the limit clears the devices even when its value stays the same: in the case of
        // 12 the twelve 4s written above still turn into 0.
        settings.SetMAXPLAYERS(c.set);
        EXPECT_EQ(settings.MAXPLAYERS(), c.limit);
        // A higher limit does not add players: 99 leaves 12 in use, while a limit of 1 cuts them
        // to 1.
        EXPECT_EQ(settings.NumberPlayers, std::min<int32_t>(12, c.limit));
        for (int16_t i = 1; i <= c.limit; ++i)
            EXPECT_EQ(settings.PlayerSoundCardNumber(i), 0) << i;
    }
    settings.SetMAXPLAYERS(12);
    // Players are numbered from 1 to the limit. A write just outside that range, or to a negative
    // number, is dropped, and a read there gives 0.
    for (int16_t outside : {int16_t(0), int16_t(13), int16_t(-1)}) {
        settings.SetPlayerSoundCardNumber(outside, 5);
        EXPECT_EQ(settings.PlayerSoundCardNumber(outside), 0);
    }
}

// A stored player number above the player count, be it the code 255 or a plain 99, reads as the
// last player, here 4.
TEST_F(AudioSettings, LastPlayerCodeReadsAsTheNumberOfPlayersAndIsWrittenBack) {
    store("NumberPlayers", 4);
    store("InstantPlayerNumber", 255);
    store("HookPlayerNumber", 99);
    store("PreviewPlayerNumber", 2);
    store("EditPlayerNumber", 4);
    cAudioSettings settings;
    ASSERT_TRUE(settings.LoadProfile(kProfile));
    EXPECT_EQ(settings.InstantPlayerNumber, 4);
    EXPECT_EQ(settings.HookPlayer, 4);
    EXPECT_EQ(settings.PreviewPlayer, 2);
    EXPECT_EQ(settings.EditPlayerNumber, 4);
    EXPECT_EQ(settings.LastPlayer, 255);

    ASSERT_TRUE(settings.SaveProfile(kProfile));
    // On saving, a player number equal to the count is written as 255, so the choice follows the
    // last player if the count changes later.
    EXPECT_EQ(stored("InstantPlayerNumber"), 255u);
    EXPECT_EQ(stored("HookPlayerNumber"), 255u);
    EXPECT_EQ(stored("PreviewPlayerNumber"), 2u);
    // This was stored as a plain 4, but 4 is the last player, so it too is written back as the
    // code. The preview player's 2 is below the count and stays 2.
    EXPECT_EQ(stored("EditPlayerNumber"), 255u);
    EXPECT_EQ(stored("LastPlayer"), 255u);
}

TEST_F(AudioSettings, RecordingAndEditDevices) {
    // Outputs 0 and 1 suitable; input 1 is of the maker's own make, input 2
    // is the highest suitable input.
    devices->AddOut(WAVE_FORMAT_4M16);
    devices->AddOut(WAVE_FORMAT_4M16);
    devices->AddIn(WAVE_FORMAT_4M16);
    devices->AddIn(WAVE_FORMAT_4M16, {}, kMakerManufacturerId);
    devices->AddIn(WAVE_FORMAT_4M16);
    {
        cAudioSettings settings;
        ASSERT_TRUE(settings.LoadProfile(kProfile));
        // Device numbers are one above the table index. The maker's own input at index 1 gives 2
        // and is preferred to the higher index 2, which would give 3.
        EXPECT_EQ(settings.RecordingSoundCardNumber, 2);
        EXPECT_EQ(settings.EditSoundCardNumber, 2);   // the device of the last player
    }
    store("NumberPlayers", 2);
    // With edit player 0 there is no player to take the edit device from, so the outputs
    // themselves are searched: index 1 is the highest, giving number 2.
    store("EditPlayerNumber", 0);
    store("RecordingSoundCardNumber", 9);
    // This local hides the fixture's stored() helper for the rest of the test.
    cAudioSettings stored;
    ASSERT_TRUE(stored.LoadProfile(kProfile));
    EXPECT_EQ(stored.RecordingSoundCardNumber, 3);   // no higher than the highest suitable input
    EXPECT_EQ(stored.EditSoundCardNumber, 2);        // highest suitable output
}

// Even with no device the load succeeds. The recording and edit numbers come out as 0 + 1 = 1,
// while the player count is a true 0.
TEST_F(AudioSettings, NoSoundDevicesAtAll) {
    cAudioSettings settings;
    ASSERT_TRUE(settings.LoadProfile(kProfile));
    EXPECT_EQ(settings.NumberPlayers, 0);
    // The finders give 0 both for "device 0" and for "none".
    EXPECT_EQ(settings.RecordingSoundCardNumber, 1);
    EXPECT_EQ(settings.EditSoundCardNumber, 1);
}

// While ducking is on, the swept volume follows the general volume and a stored value is passed
// over: 80 is read, not 50. The duck volume, when not stored, lies 10 below the general one, here
// 70.
TEST_F(AudioSettings, DuckingDecidesTheSweptVolume) {
    store("GeneralVolume", 80);
    store("SweptVolume", 50);
    cAudioSettings settings;
    ASSERT_TRUE(settings.LoadProfile(kProfile));
    EXPECT_EQ(settings.SweptAudioVolume, 80);
    EXPECT_EQ(settings.DuckAudioVolume, 70);
    ASSERT_TRUE(settings.SaveProfile(kProfile));
    // Saving with ducking on removes the old SweptVolume value as well as leaving out a new one.
    EXPECT_FALSE(stored("SweptVolume"));

    // With ducking off the swept volume counts on its own, so 40 is stored and comes back.
    settings.UsePlayerDucking = 0;
    settings.SweptAudioVolume = 40;
    ASSERT_TRUE(settings.SaveProfile(kProfile));
    cAudioSettings reloaded;
    ASSERT_TRUE(reloaded.LoadProfile(kProfile));
    EXPECT_EQ(reloaded.UsePlayerDucking, 0);
    EXPECT_EQ(reloaded.SweptAudioVolume, 40);
}

// Saving in automatic mode deletes the device values of players 1 to 12, although three players
// are in use. Otherwise old numbers would come back into force on a change to manual.
TEST_F(AudioSettings, AutomaticAssignmentStoresNoPlayerDevices) {
    threeSuitablePlayers();
    for (int n = 1; n <= 12; ++n)
        store("PlayerSoundCardNumber" + QString::number(n), 1);
    cAudioSettings settings;
    ASSERT_TRUE(settings.LoadProfile(kProfile));
    ASSERT_TRUE(settings.SaveProfile(kProfile));
    for (int n = 1; n <= 12; ++n)
        EXPECT_FALSE(stored("PlayerSoundCardNumber" + QString::number(n))) << n;

    settings.AutomaticPlayerAssignment = false;
    settings.SetPlayerSoundCardNumber(2, 9);
    ASSERT_TRUE(settings.SaveProfile(kProfile));
    EXPECT_EQ(stored("AutomaticPlayerAssignment"), 0u);
    // The number is stored as given, without a check against the three devices present.
    EXPECT_EQ(stored("PlayerSoundCardNumber2"), 9u);
    // Manual mode writes a value for players beyond the count too, with 0 for those that have no
    // device.
    EXPECT_EQ(stored("PlayerSoundCardNumber12"), 0u);
}

// Numbers kept as text are read from their leading part, so "1.5 seconds" gives 1.5. A folder gets
// its closing backslash on loading, which lets a file name be appended directly.
TEST_F(AudioSettings, TextValuesAsStored) {
    storeText("FadeDuration", "1.5 seconds");
    storeText("TemporaryDirectory", "d:\\Edit", "SOFTWARE\\Halvern\\Cartbank\\Profiles\\Studio\\AudioEditor");
    storeText("ExternalFilename", "c:\\Editor.exe", "SOFTWARE\\Halvern\\Cartbank\\Profiles\\Studio\\AudioEditor");
    cAudioSettings settings;
    ASSERT_TRUE(settings.LoadProfile(kProfile));
    EXPECT_EQ(settings.FadeDuration, 1.5f);
    EXPECT_EQ(settings.EditorTemporaryDirectory, "d:\\Edit\\");
    EXPECT_EQ(settings.AudioEditor, "c:\\Editor.exe");

    struct Case {
        float seconds;
        const char* text;
    };
    // Fade durations are written with at most three decimals and no trailing zeros: 2.3456 rounds
    // to "2.346", and 0.0004 rounds to "0".
    for (const Case c : {Case{2.0f, "2"}, Case{0.1f, "0.1"}, Case{2.3456f, "2.346"}, Case{0.0004f, "0"},
                         Case{-1.25f, "-1.25"}, Case{10.5f, "10.5"}}) {
        settings.FadeDuration = c.seconds;
        ASSERT_TRUE(settings.SaveProfile(kProfile));
        EXPECT_EQ(storedText("FadeDuration"), std::optional<QString>(c.text)) << c.seconds;
    }
}

// Saves a changed profile and reads it into a second object, so a value that was not really stored
// would show up as a default. A new setting needs a line in both halves.
TEST_F(AudioSettings, EveryValueSurvivesSaveAndLoad) {
    threeSuitablePlayers();
    // Two inputs are needed because the recording device is held to the highest suitable input;
    // device 1 then lies within the range.
    devices->AddIn(WAVE_FORMAT_4M16);
    devices->AddIn(WAVE_FORMAT_4M16);
    cAudioSettings settings;
    ASSERT_TRUE(settings.LoadProfile(kProfile));
    settings.AutomaticPlayerAssignment = false;
    settings.NumberPlayers = 3;
    // The devices 3, 0, 1 differ from the automatic 1, 2, 3, so a load that assigned them afresh
    // would be noticed.
    settings.SetPlayerSoundCardNumber(1, 3);
    settings.SetPlayerSoundCardNumber(2, 0);
    settings.SetPlayerSoundCardNumber(3, 1);
    settings.InstantPlayerNumber = 1;
    settings.HookPlayer = 2;
    settings.PreviewPlayer = 0;
    settings.RecordingSoundCardNumber = 1;
    settings.EditPlayerNumber = 2;
    settings.EditSoundCardNumber = 3;
    // The registry holds unsigned 32-bit numbers, so -1 is stored as 4294967295 and must be turned
    // back into -1 on loading.
    settings.LockPlayerWhenRecording = -1;
    settings.OnlyAllowEjectStoppedCarts = sopFollowPreference;
    settings.FirstPlayer = 2;
    settings.LastPlayer = 3;
    settings.FadeDuration = 3.25f;
    settings.FadeFirePercent = 40;
    settings.AudioEditor = "c:\\Tools\\Edit.exe";
    settings.EditorTemporaryDirectory = "d:\\Temp\\";
    settings.AudioEditorPriority = 3;
    settings.AudioEditorRunAtIdleSpeed = -1;
    settings.VelvoStreamUseLargeBuffers = 1;
    settings.VelvoStreamDebugMode = 2;
    settings.UseLegacyFileCopyMode = -1;
    settings.HighlightPlayedCarts = 1;
    // Too large for 16 bits, so this value would be damaged if it went through the narrow range
    // used for the volumes.
    settings.HighlightPlayedCartsDuration = 90000;
    settings.UsePlayerDucking = 1;
    settings.GeneralVolume = 75;
    settings.DuckAudioVolume = 30;
    settings.CartGroupVolume = 60;
    // Volumes may exceed 100; the load does not cut this one.
    settings.AdvertVolume = 110;
    settings.AudioAllowOtherFormat = -1;
    settings.AudioRecordLocal = 1;
    settings.PlayerDisplayAlignment = pdaTop;
    settings.AudioFormat()->Type = components::aftMPEGLayer3;
    settings.AudioFormat()->SampleRate = 48000;
    settings.AudioFormat()->Channels = 1;
    settings.AudioFormat()->BitRate = 192;
    ASSERT_TRUE(settings.SaveProfile(kProfile));

    cAudioSettings loaded;
    ASSERT_TRUE(loaded.LoadProfile(kProfile));
    EXPECT_FALSE(loaded.AutomaticPlayerAssignment);
    EXPECT_EQ(loaded.NumberPlayers, 3);
    EXPECT_EQ(playerDevices(loaded), (std::vector<int16_t>{3, 0, 1}));
    EXPECT_EQ(loaded.InstantPlayerNumber, 1);
    EXPECT_EQ(loaded.HookPlayer, 2);
    EXPECT_EQ(loaded.PreviewPlayer, 0);
    EXPECT_EQ(loaded.RecordingSoundCardNumber, 1);
    EXPECT_EQ(loaded.EditPlayerNumber, 2);
    EXPECT_EQ(loaded.EditSoundCardNumber, 3);
    EXPECT_EQ(loaded.LockPlayerWhenRecording, -1);
    EXPECT_EQ(loaded.OnlyAllowEjectStoppedCarts, sopFollowPreference);
    EXPECT_EQ(loaded.FirstPlayer, 2);
    EXPECT_EQ(loaded.LastPlayer, 3);
    EXPECT_EQ(loaded.FadeDuration, 3.25f);
    EXPECT_EQ(loaded.FadeFirePercent, 40);
    EXPECT_EQ(loaded.AudioEditor, "c:\\Tools\\Edit.exe");
    EXPECT_EQ(loaded.EditorTemporaryDirectory, "d:\\Temp\\");
    EXPECT_EQ(loaded.AudioEditorPriority, 3);
    EXPECT_EQ(loaded.AudioEditorRunAtIdleSpeed, -1);
    EXPECT_EQ(loaded.VelvoStreamUseLargeBuffers, 1);
    EXPECT_EQ(loaded.VelvoStreamDebugMode, 2);
    EXPECT_EQ(loaded.UseLegacyFileCopyMode, -1);
    EXPECT_EQ(loaded.HighlightPlayedCarts, 1);
    EXPECT_EQ(loaded.HighlightPlayedCartsDuration, 90000);
    EXPECT_EQ(loaded.GeneralVolume, 75);
    // The swept volume was not set above. Ducking is on, so it takes the general volume of 75.
    EXPECT_EQ(loaded.SweptAudioVolume, 75);
    EXPECT_EQ(loaded.DuckAudioVolume, 30);
    EXPECT_EQ(loaded.CartGroupVolume, 60);
    EXPECT_EQ(loaded.AdvertVolume, 110);
    EXPECT_EQ(loaded.AudioAllowOtherFormat, -1);
    EXPECT_EQ(loaded.AudioRecordLocal, 1);
    EXPECT_EQ(loaded.PlayerDisplayAlignment, pdaTop);
    EXPECT_EQ(loaded.AudioFormat()->Type, components::aftMPEGLayer3);
    EXPECT_EQ(loaded.AudioFormat()->SampleRate, 48000);
    EXPECT_EQ(loaded.AudioFormat()->Channels, 1);
    EXPECT_EQ(loaded.AudioFormat()->BitRate, 192);
    EXPECT_EQ(loaded.ProfileName, kProfile);
}

// Numbers outside the 16-bit range are held at its ends. Plain narrowing would turn 70000 into
// 4464, a believable but wrong volume.
TEST_F(AudioSettings, BadStoredValuesNeitherThrowNorWrap) {
    store("NumberPlayers", 3);
    store("GeneralVolume", 70000);
    // The cast stores the negative number as its unsigned 32-bit pattern; the load has to see it
    // as -40000 again before it holds it at -32768.
    store("AdvertVolume", static_cast<uint32_t>(-40000));
    store("PlayerSoundCardNumber1", 100000);
    // Needed for the stored device number to be used: in automatic mode the devices would be
    // assigned afresh.
    store("AutomaticPlayerAssignment", 0);
    storeText("AudioFormat", "not a format");
    cAudioSettings settings;
    // A copy, because the load works on the same format object. Text that cannot be read must
    // leave its fields as they were.
    const components::AudioFormatObject before = *settings.AudioFormat();
    ASSERT_TRUE(settings.LoadProfile(kProfile));
    EXPECT_EQ(settings.GeneralVolume, 32767);
    EXPECT_EQ(settings.AdvertVolume, -32768);
    EXPECT_EQ(settings.PlayerSoundCardNumber(1), 32767);
    EXPECT_EQ(settings.AudioFormat()->SampleRate, before.SampleRate);
    EXPECT_EQ(settings.AudioFormat()->Type, before.Type);

    // A negative count becomes 0 players and is not wrapped: narrowing to 16 bits would give
    // -4464.
    store("NumberPlayers", static_cast<uint32_t>(-70000));
    ASSERT_TRUE(settings.LoadProfile(kProfile));
    EXPECT_EQ(settings.NumberPlayers, 0);
}

// The search has an order of preference. The program files are added from the least preferred
// editor to the most preferred, so each new file must change the answer.
TEST_F(AudioSettings, FindsAnInstalledEditor) {
    cAudioSettings settings;
    EXPECT_EQ(settings.FindAudioEditor(), "");

    // A registry entry without the program is passed over.
    storeText("MAINDIR", "  c:\\CoolPro  ", "Software\\Syntrillium\\CEPro");
    storeText("", "c:\\Cool96", "Software\\Syntrillium\\CE96\\MAINDIR");
    ASSERT_TRUE(testing::WriteFile("c:\\Cool96\\COOL96.EXE", "program"));
    EXPECT_EQ(settings.FindAudioEditor(), "c:\\Cool96\\COOL96.EXE");

    // The CEPro entry now has its program and wins over CE96. The spaces around its stored folder
    // are trimmed, or the path would not match.
    ASSERT_TRUE(testing::WriteFile("c:\\CoolPro\\COOLPRO.EXE", "program"));
    EXPECT_EQ(settings.FindAudioEditor(), "c:\\CoolPro\\COOLPRO.EXE");

    // This editor is found from its program file, with no registry entry written for it here, and
    // comes before the other two.
    ASSERT_TRUE(testing::WriteFile("c:\\Program Files\\Halvern\\VelvoEdit v1\\VelvoEdit.exe", "program"));
    EXPECT_TRUE(settings.FindAudioEditor().endsWith("\\Halvern\\VelvoEdit v1\\VelvoEdit.exe"));
    // A new object runs the search by itself and takes the result as its editor.
    cAudioSettings fresh;
    EXPECT_EQ(fresh.AudioEditor, settings.FindAudioEditor());
}

// Stands in for the settings dialog: it counts its calls, changes a setting and answers at once.
class ScriptedAudioDialog : public iAudioSettingsDialog {
public:
    bool cancel = false;
    int shown = 0;
    bool Show(cAudioSettings& settings) override {
        ++shown;
        settings.GeneralVolume = 50;
        // True means cancelled, so DisplaySettings gives the opposite of this answer: true when
        // the user accepted.
        return cancel;
    }
};

TEST_F(AudioSettings, DialogDebugLevelAndFormatObject) {
    auto dialog = std::make_shared<ScriptedAudioDialog>();
    cAudioSettings settings;
    settings.SetDialog(dialog);
    EXPECT_TRUE(settings.DisplaySettings());
    // The test keeps its own share in the dialog, so it can change the answer after handing it
    // over.
    dialog->cancel = true;
    EXPECT_FALSE(settings.DisplaySettings());
    EXPECT_EQ(dialog->shown, 2);
    // Without a dialog, DisplaySettings returns false, the same answer as for a cancelled one.
    settings.SetDialog(nullptr);
    EXPECT_FALSE(settings.DisplaySettings());

    const int32_t before = settings.DebugMode();
    settings.SetDebugMode(7);
    EXPECT_EQ(settings.DebugMode(), 7);
    // Puts back the level found at the start, so the test leaves it unchanged.
    settings.SetDebugMode(before);

    // Both calls must return the same object, not two equal copies; callers rely on this when they
    // change the format through AudioFormat().
    EXPECT_EQ(settings.AudioFormat(), settings.AudioFormat());
    components::AudioFormatObject format;
    EXPECT_TRUE(cAudioSettings::SetFormatText(format, cAudioSettings::FormatText(*settings.AudioFormat())));
    EXPECT_EQ(format.SampleRate, settings.AudioFormat()->SampleRate);
    EXPECT_EQ(format.BitsPerSample, settings.AudioFormat()->BitsPerSample);
    // The text needs exactly six numbers parted by commas, none negative. Too few, too many, a
    // letter or a minus sign makes SetFormatText return false.
    for (const char* bad : {"", "1,2,3", "1,2,3,4,5,x", "1,2,3,4,5,-6", "1,2,3,4,5,6,7"})
        EXPECT_FALSE(cAudioSettings::SetFormatText(format, bad)) << bad;
}

} // namespace
} // namespace orvale

namespace orvale {
namespace {

// The players' backend is the administrator's: read, never written back.
TEST_F(AudioSettings, AudioBackendIsReadAndNotSaved) {
    // The spaces are there to be trimmed: " null " must load as "null".
    ASSERT_TRUE(platform::RegistryStore::Machine().WriteString(RegRoot::LocalMachine, kPlayers,
                                                               "AudioBackend", " null "));
    cAudioSettings settings;
    ASSERT_TRUE(settings.LoadProfile(kProfile));
    EXPECT_EQ(settings.AudioBackend, "null");
    // Deleted between load and save while the object still holds "null". If the save wrote the
    // backend, the value would come back and the last check would fail.
    ASSERT_TRUE(platform::RegistryStore::Machine().DeleteValue(RegRoot::LocalMachine, kPlayers, "AudioBackend"));
    ASSERT_TRUE(settings.SaveProfile(kProfile));
    EXPECT_FALSE(storedText("AudioBackend").has_value());
}

} // namespace
} // namespace orvale
