// A device table filled in by hand: the devices a test or a demo wants the
// system to see.  It counts the capability queries it answers, so a caller
// can tell whether a search asked at all.
#pragma once
#include "components/devices/WaveDevices.h"
#include <vector>

namespace orvale::components {

class FakeWaveDeviceTable : public WaveDeviceTable {
public:
    std::vector<WaveDeviceCaps> Out;      // wave-out devices, index 0 first
    std::vector<WaveDeviceCaps> In;       // wave-in devices
    // Indexes whose capabilities cannot be read (the device answers with an error).
    std::vector<int> UnreadableOut;
    std::vector<int> UnreadableIn;
    WaveDeviceCaps OutMapper{0, 0, QStringLiteral("Wave Mapper"), 0, 2};
    WaveDeviceCaps InMapper{0, 0, QStringLiteral("Wave Mapper"), 0, 2};
    int CapsQueries = 0;

    // Adds a device supporting exactly the given format bits; returns its index.
    int AddOut(uint32_t formats, const QString& name = {}, uint16_t manufacturer = 0);
    int AddIn(uint32_t formats, const QString& name = {}, uint16_t manufacturer = 0);

    int OutCount() override;
    int InCount() override;
    std::optional<WaveDeviceCaps> OutCaps(int index) override;
    std::optional<WaveDeviceCaps> InCaps(int index) override;
};

} // namespace orvale::components
