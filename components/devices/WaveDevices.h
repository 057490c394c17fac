// The machine's wave devices as the system sees them: a list of wave-out
// (playback) and a list of wave-in (recording) devices, numbered from 0, each
// with the capabilities record the system reads (format bits, manufacturer,
// product name).  Index -1 is the wave mapper, the system's default device.
#pragma once
#include <QString>
#include <cstdint>
#include <optional>

namespace orvale::components {

// Format bits of a device's capabilities (dwFormats of WAVEOUTCAPS and
// WAVEINCAPS): rate 1 = 11025 Hz, 2 = 22050 Hz, 4 = 44100 Hz; M mono, S
// stereo; 08 and 16 bits per sample.
namespace waveformat {
inline constexpr uint32_t WAVE_FORMAT_1M08 = 0x0001;
inline constexpr uint32_t WAVE_FORMAT_1S08 = 0x0002;
inline constexpr uint32_t WAVE_FORMAT_1M16 = 0x0004;
inline constexpr uint32_t WAVE_FORMAT_1S16 = 0x0008;
inline constexpr uint32_t WAVE_FORMAT_2M08 = 0x0010;
inline constexpr uint32_t WAVE_FORMAT_2S08 = 0x0020;
inline constexpr uint32_t WAVE_FORMAT_2M16 = 0x0040;
inline constexpr uint32_t WAVE_FORMAT_2S16 = 0x0080;
inline constexpr uint32_t WAVE_FORMAT_4M08 = 0x0100;
inline constexpr uint32_t WAVE_FORMAT_4S08 = 0x0200;
inline constexpr uint32_t WAVE_FORMAT_4M16 = 0x0400;
inline constexpr uint32_t WAVE_FORMAT_4S16 = 0x0800;
// The bit for a rate (11025, 22050, 44100), a channel count (1 mono, any
// other stereo) and a sample width (8 or 16); 0 for any other rate or width.
uint32_t FormatBit(int32_t sampleRate, int channels, int bitsPerSample);
} // namespace waveformat

// Manufacturer identifier (wMid) of the maker's own sound cards, as the
// constants helper gives it.  A recording device of that make is preferred
// when players are assigned their devices.  Devices found through PortAudio
// report manufacturer 0, so they never match.
inline constexpr uint16_t kMakerManufacturerId = 0x4856;

// One device's capabilities record.  The name is the product name as the
// 32-byte record holds it: at most 31 characters.
struct WaveDeviceCaps {
    uint16_t ManufacturerId = 0;   // wMid
    uint16_t ProductId = 0;        // wPid
    QString Name;                  // szPname
    uint32_t Formats = 0;          // dwFormats
    uint16_t Channels = 0;         // wChannels
};

inline constexpr int kWaveDeviceNameLength = 31;

// The device table.  Counts are never negative; capabilities of an index
// outside -1 to count - 1, or of a device that cannot be asked, are nullopt.
class WaveDeviceTable {
public:
    virtual ~WaveDeviceTable();
    virtual int OutCount() = 0;
    virtual int InCount() = 0;
    virtual std::optional<WaveDeviceCaps> OutCaps(int index) = 0;
    virtual std::optional<WaveDeviceCaps> InCaps(int index) = 0;
};

// The table of a program that uses no sound device (a tool that lists or
// edits carts): no devices, and the sound system is never asked, so that its
// start-up does not start the audio library or a sound server.
class NoWaveDeviceTable : public WaveDeviceTable {
public:
    int OutCount() override { return 0; }
    int InCount() override { return 0; }
    std::optional<WaveDeviceCaps> OutCaps(int) override { return std::nullopt; }
    std::optional<WaveDeviceCaps> InCaps(int) override { return std::nullopt; }
};

} // namespace orvale::components
