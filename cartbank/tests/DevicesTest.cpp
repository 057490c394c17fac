// The wave-device searches over a fake device table, and the machine's table
// on a machine that may have no sound at all.
#include "cartbank/MultimediaDevices.h"
#include "components/devices/FakeWaveDevices.h"
#include "components/devices/PortAudioWaveDevices.h"
#include <gtest/gtest.h>

namespace orvale {
namespace {

using namespace components::waveformat;

// Checks the functions that pick a wave device by sample rate and channels, and then the PortAudio
// table on its own. SetWaveDeviceTable decides which table those functions ask, so the fixture
// installs a fake one before each test and takes it out afterwards, to keep it from reaching later
// tests. The fixture holds on to the table, so tests can add or remove devices after installing
// it. Device numbers are positions counted from 0. FindNextSuitableWaveOutDevice answers -1 when
// nothing fits, but the other two finders answer 0, which can also mean the first device.
class WaveDeviceSearch : public ::testing::Test {
protected:
    void SetUp() override {
        devices = std::make_shared<components::FakeWaveDeviceTable>();
        SetWaveDeviceTable(devices);
    }
    void TearDown() override { SetWaveDeviceTable(nullptr); }

    std::shared_ptr<components::FakeWaveDeviceTable> devices;
};

TEST_F(WaveDeviceSearch, HandsOutSuitableDevicesOneByOne) {
    devices->AddOut(WAVE_FORMAT_4M16 | WAVE_FORMAT_4S16);
    // Near misses for 44100 Hz mono in 16 bits: another rate, stereo, and 8 bits. None of them may
    // make this device suitable.
    devices->AddOut(WAVE_FORMAT_2M16 | WAVE_FORMAT_4S16 | WAVE_FORMAT_4M08);
    devices->AddOut(WAVE_FORMAT_4M16);

    EXPECT_EQ(FindNextSuitableWaveOutDevice(0, 44100, 1), 0);
    EXPECT_EQ(FindNextSuitableWaveOutDevice(1, 44100, 1), 2);
    // Reset so that the next call is measured alone. It starts at 3, past the last device 2, and
    // must give up without asking about any device.
    devices->CapsQueries = 0;
    EXPECT_EQ(FindNextSuitableWaveOutDevice(3, 44100, 1), -1);
    EXPECT_EQ(devices->CapsQueries, 0);
    EXPECT_EQ(CountSuitableWaveOutDevices(44100, 1), 2);
    // This finder keeps the last match, 2, where the search from the front returns 0 first.
    EXPECT_EQ(FindSuitableWaveOutDevice(44100, 1), 2);
}

TEST_F(WaveDeviceSearch, RateAndChannelsChooseTheFormatBit) {
    struct Case {
        uint32_t formats;
        int32_t rate;
        int16_t channels;
        bool suitable;
    };
    // One channel asks for the mono bit and more than one for the stereo bit, so 6 channels pass
    // with 4S16. A stereo device does not serve a mono request. Rates without a bit, here 48000
    // and 0, fail even when every bit is set.
    const Case cases[] = {
        {WAVE_FORMAT_1M16, 11025, 1, true},  {WAVE_FORMAT_1S16, 11025, 2, true},
        {WAVE_FORMAT_2M16, 22050, 1, true},  {WAVE_FORMAT_2S16, 22050, 2, true},
        {WAVE_FORMAT_4M16, 44100, 1, true},  {WAVE_FORMAT_4S16, 44100, 2, true},
        {WAVE_FORMAT_4S16, 44100, 6, true},  {WAVE_FORMAT_4S16, 44100, 1, false},
        {WAVE_FORMAT_4M16, 44100, 2, false}, {WAVE_FORMAT_4M08, 44100, 1, false},
        {WAVE_FORMAT_2M16, 44100, 1, false}, {0xFFFFFFFFu, 48000, 1, false},
        {0xFFFFFFFFu, 0, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.formats << " " << c.rate << " Hz " << c.channels << " ch");
        devices->Out.clear();
        devices->In.clear();
        // The unsuitable device in front puts the candidate at number 1. A result of 0 from the
        // finders can then be told apart from a match.
        devices->AddOut(0);
        devices->AddOut(c.formats);
        devices->AddIn(0);
        devices->AddIn(c.formats);
        EXPECT_EQ(FindNextSuitableWaveOutDevice(0, c.rate, c.channels), c.suitable ? 1 : -1);
        EXPECT_EQ(CountSuitableWaveOutDevices(c.rate, c.channels), c.suitable ? 1 : 0);
        EXPECT_EQ(FindSuitableWaveOutDevice(c.rate, c.channels), c.suitable ? 1 : 0);
        EXPECT_EQ(FindSuitableWaveInDevice(c.rate, c.channels), c.suitable ? 1 : 0);
    }
}

TEST_F(WaveDeviceSearch, NoDevicesGiveTheEmptyResults) {
    EXPECT_EQ(FindNextSuitableWaveOutDevice(0, 44100, 1), -1);
    EXPECT_EQ(CountSuitableWaveOutDevices(44100, 1), 0);
    EXPECT_EQ(FindSuitableWaveOutDevice(44100, 1), 0);
    EXPECT_EQ(FindSuitableWaveInDevice(44100, 1), 0);
}

TEST_F(WaveDeviceSearch, UnreadableDeviceIsUnsuitable) {
    devices->AddOut(WAVE_FORMAT_4M16);
    devices->AddOut(WAVE_FORMAT_4M16);
    devices->AddOut(WAVE_FORMAT_4M16);
    // Devices 1 and 2 have the right format bit, but their capabilities cannot be read, so they
    // are passed over without ending the search or the count.
    devices->UnreadableOut = {1, 2};
    devices->AddIn(WAVE_FORMAT_4M16);
    devices->AddIn(WAVE_FORMAT_4M16);
    devices->UnreadableIn = {1};

    EXPECT_EQ(FindNextSuitableWaveOutDevice(1, 44100, 1), -1);
    EXPECT_EQ(CountSuitableWaveOutDevices(44100, 1), 1);
    EXPECT_EQ(FindSuitableWaveOutDevice(44100, 1), 0);
    EXPECT_EQ(FindSuitableWaveInDevice(44100, 1), 0);
}

TEST_F(WaveDeviceSearch, WaveInFinderGivesTheHighestSuitableInput) {
    devices->AddOut(WAVE_FORMAT_4M16);
    devices->AddIn(WAVE_FORMAT_4M16);
    devices->AddIn(WAVE_FORMAT_4M16);
    devices->AddIn(WAVE_FORMAT_4S16);
    // Inputs 0 and 1 both fit and the higher one wins. Input 2 offers stereo alone, so it is the
    // answer to the next request.
    EXPECT_EQ(FindSuitableWaveInDevice(44100, 1), 1);
    EXPECT_EQ(FindSuitableWaveInDevice(44100, 2), 2);
}

TEST(MachineWaveDevices, ReadsQuietlyAndConsistently) {
    ::testing::internal::CaptureStderr();
    // Built while stderr is captured, because sound libraries may print messages when they start.
    components::PortAudioWaveDeviceTable table;
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "");

    // Zero devices is a valid answer. The loop then does nothing, and the checks after it still
    // hold.
    ASSERT_GE(table.OutCount(), 0);
    ASSERT_GE(table.InCount(), 0);
    for (int i = 0; i < table.OutCount(); ++i) {
        const auto caps = table.OutCaps(i);
        // Ends the test when there is no value, before the next line reads through it.
        ASSERT_TRUE(caps);
        EXPECT_LE(caps->Name.size(), components::kWaveDeviceNameLength);
    }
    // The count is one past the last valid number, so asking for it must give nothing.
    EXPECT_FALSE(table.OutCaps(table.OutCount()));
    EXPECT_FALSE(table.InCaps(table.InCount()));
    // The number -1 is no position in the table. It is answered exactly when there is at least one
    // output.
    EXPECT_EQ(table.OutCaps(-1).has_value(), table.OutCount() > 0);
}

} // namespace
} // namespace orvale
