// The small shared types of the maker's common library: the 8-byte date
// record, the debug level and the wave-format record.  Header only.
#pragma once
#include <cstdint>

namespace orvale {

// Debug level of a program or library: 0 off, 5 normal, 10 maximum, -1 every line.
using DebugLevel = int32_t;
inline constexpr DebugLevel dlNone = 0;
inline constexpr DebugLevel dlNormal = 5;
inline constexpr DebugLevel dlMaximum = 10;
inline constexpr DebugLevel dlEverything = -1;

// A date and time: whole days since 30 December 1899 and the seconds after
// midnight.  Stored in files as 8 bytes: the day number, then the float.
#pragma pack(push, 1)
struct tySerialDate {
    int32_t SerialDate = 0;   // days since 30 December 1899
    float SerialTime = 0.0f;  // seconds after midnight
    bool operator==(const tySerialDate&) const = default;
};

// The WAVEFORMATEX header of a WAV file's "fmt " chunk: 18 bytes, packed.
struct tyWaveFormat {
    uint16_t wFormatTag = 0;
    uint16_t nChannels = 0;
    uint32_t nSamplesPerSec = 0;
    uint32_t nAvgBytesPerSec = 0;
    uint16_t nBlockAlign = 0;
    uint16_t wBitsPerSample = 0;
    uint16_t cbSize = 0;
    bool operator==(const tyWaveFormat&) const = default;
};
#pragma pack(pop)
static_assert(sizeof(tySerialDate) == 8);
static_assert(sizeof(tyWaveFormat) == 18);

// The VB date value (days since 30 December 1899, time as fraction) of a record.
inline double SerialDateValue(const tySerialDate& d) {
    return static_cast<double>(d.SerialDate) + static_cast<double>(d.SerialTime) / 86400.0;
}

} // namespace orvale
