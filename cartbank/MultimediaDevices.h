// The wave-device searches: which of the machine's wave-out and wave-in
// devices can play or record 16-bit audio at a given rate and channel count.
// The audio settings use them to hand each player a device, to count the
// devices that can serve as players, and to choose the default edit and
// recording devices.
#pragma once
#include "cartbank/export.h"
#include "components/devices/WaveDevices.h"
#include <cstdint>
#include <memory>

namespace orvale {

// The lowest suitable wave-out index at or above StartIndex; -1 when none.
HVCARTBANK2_EXPORT int16_t FindNextSuitableWaveOutDevice(const int16_t& StartIndex, const int32_t& SampleRate,
                                                         const int16_t& Channels);
// The number of suitable wave-out devices.
HVCARTBANK2_EXPORT int16_t CountSuitableWaveOutDevices(const int32_t& SampleRate, const int16_t& Channels);
// The highest suitable wave-out index; 0 when none (also when only device 0 is).
HVCARTBANK2_EXPORT int16_t FindSuitableWaveOutDevice(const int32_t& SampleRate, const int16_t& Channels);
// The highest suitable wave-in index; 0 when none.
HVCARTBANK2_EXPORT int16_t FindSuitableWaveInDevice(const int32_t& SampleRate, const int16_t& Channels);

// The device table this library looks at: the machine's devices (read through
// PortAudio on first use) unless another table was set.  Setting none goes
// back to the machine's devices; a host or a test sets its own table before
// the first search so that the machine's devices are never probed.
HVCARTBANK2_EXPORT void SetWaveDeviceTable(std::shared_ptr<components::WaveDeviceTable> table);
HVCARTBANK2_EXPORT std::shared_ptr<components::WaveDeviceTable> WaveDevices();

} // namespace orvale
