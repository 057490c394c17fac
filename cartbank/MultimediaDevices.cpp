/*
 * Finds and counts wave devices that support 16-bit sound at a given sample rate and channel
 * count. Each search takes the current device table, turns the wanted format into a bit and tests
 * it against the formats each device reports. The table is the one last set, or else the machine's
 * own, created on first use. When nothing fits, the search from a start index gives -1, while the
 * highest-device searches give 0.
 */
#include "cartbank/MultimediaDevices.h"
#include "components/devices/PortAudioWaveDevices.h"
#include <algorithm>

namespace orvale {

namespace {

std::shared_ptr<components::WaveDeviceTable>& chosenTable() {
    static std::shared_ptr<components::WaveDeviceTable> table;
    return table;
}

std::shared_ptr<components::WaveDeviceTable> machineTable() {
    // Read once: probing the sound system is slow, and the device numbers the
    // profile stores must not shift while the program runs.
    static const auto table = std::make_shared<components::PortAudioWaveDeviceTable>();
    return table;
}

enum class Kind { Out, In };

int deviceCount(components::WaveDeviceTable& table, Kind kind) {
    // A negative count is taken as no devices.
    return std::max(0, kind == Kind::Out ? table.OutCount() : table.InCount());
}

// A device whose capabilities cannot be read counts as having no formats.
bool isSuitable(components::WaveDeviceTable& table, Kind kind, int index, uint32_t wanted) {
    // Without this test a wanted value of 0 would match every device with readable capabilities,
    // since masking with 0 always gives 0.
    if (wanted == 0)
        return false;
    const auto caps = kind == Kind::Out ? table.OutCaps(index) : table.InCaps(index);
    return caps && (caps->Formats & wanted) == wanted;
}

uint32_t wantedBit(int32_t sampleRate, int16_t channels) {
    // Any channel count other than 1 is looked up as stereo.
    return components::waveformat::FormatBit(sampleRate, channels == 1 ? 1 : 2, 16);
}

// The highest suitable index of a kind, 0 when none.
int16_t highestSuitable(Kind kind, int32_t sampleRate, int16_t channels) {
    const auto table = WaveDevices();
    const uint32_t wanted = wantedBit(sampleRate, channels);
    const int count = deviceCount(*table, kind);
    int16_t found = 0;
    if (wanted == 0)
        return found;
    // The loop runs on after a match so that the last one wins: with devices 0 and 2 suitable, the
    // result is 2. A result of 0 can therefore mean device 0 or no device.
    for (int index = 0; index < count && index <= INT16_MAX; ++index) {
        if (isSuitable(*table, kind, index, wanted))
            found = static_cast<int16_t>(index);
    }
    return found;
}

} // namespace

// Setting a null table brings the machine's table back into use.
void SetWaveDeviceTable(std::shared_ptr<components::WaveDeviceTable> table) {
    chosenTable() = std::move(table);
}

std::shared_ptr<components::WaveDeviceTable> WaveDevices() {
    if (auto table = chosenTable())
        return table;
    return machineTable();
}

// StartIndex itself is tested first, so a caller stepping through the devices passes the last
// result plus one. With devices 0 and 2 suitable, starting at 1 gives 2 and starting at 3 gives
// -1.
int16_t FindNextSuitableWaveOutDevice(const int16_t& StartIndex, const int32_t& SampleRate,
                                      const int16_t& Channels) {
    const auto table = WaveDevices();
    const uint32_t wanted = wantedBit(SampleRate, Channels);
    const int count = deviceCount(*table, Kind::Out);
    if (wanted == 0)
        return -1;
    // Index -1 is the wave mapper, never a device of its own.
    for (int index = std::max<int>(StartIndex, 0); index < count && index <= INT16_MAX; ++index) {
        if (isSuitable(*table, Kind::Out, index, wanted))
            return static_cast<int16_t>(index);
    }
    return -1;
}

int16_t CountSuitableWaveOutDevices(const int32_t& SampleRate, const int16_t& Channels) {
    const auto table = WaveDevices();
    const uint32_t wanted = wantedBit(SampleRate, Channels);
    const int count = deviceCount(*table, Kind::Out);
    int16_t suitable = 0;
    if (wanted == 0)
        return suitable;
    for (int index = 0; index < count && index <= INT16_MAX; ++index) {
        if (isSuitable(*table, Kind::Out, index, wanted))
            ++suitable;
    }
    return suitable;
}

int16_t FindSuitableWaveOutDevice(const int32_t& SampleRate, const int16_t& Channels) {
    return highestSuitable(Kind::Out, SampleRate, Channels);
}

int16_t FindSuitableWaveInDevice(const int32_t& SampleRate, const int16_t& Channels) {
    return highestSuitable(Kind::In, SampleRate, Channels);
}

} // namespace orvale
