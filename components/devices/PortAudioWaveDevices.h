// The real machine's wave devices, read once through PortAudio when the table
// is made: the devices of the default host API that can play become the
// wave-out list, those that can record the wave-in list, in PortAudio's order.
// PortAudio is started only for that reading and stopped again; what its
// back ends print while probing (ALSA and JACK complain loudly on machines
// without sound) is kept off stderr.  A machine without sound gives two empty
// lists.
#pragma once
#include "components/devices/WaveDevices.h"
#include <vector>

namespace orvale::components {

// The PortAudio device index of wave-out (output) or wave-in device
// `index` of the table's lists (-1: the host API's default device); -1 when
// there is none.  PortAudio must be initialised.
int PortAudioDeviceIndex(bool output, int index);

class PortAudioWaveDeviceTable : public WaveDeviceTable {
public:
    PortAudioWaveDeviceTable();

    int OutCount() override;
    int InCount() override;
    std::optional<WaveDeviceCaps> OutCaps(int index) override;
    std::optional<WaveDeviceCaps> InCaps(int index) override;

private:
    std::vector<WaveDeviceCaps> out_;
    std::vector<WaveDeviceCaps> in_;
    std::optional<WaveDeviceCaps> outMapper_;
    std::optional<WaveDeviceCaps> inMapper_;
};

} // namespace orvale::components
