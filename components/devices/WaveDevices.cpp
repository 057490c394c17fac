#include "components/devices/WaveDevices.h"

namespace orvale::components {

WaveDeviceTable::~WaveDeviceTable() = default;

namespace waveformat {

uint32_t FormatBit(int32_t sampleRate, int channels, int bitsPerSample) {
    // Each rate owns four bits in the order 8-bit mono, 8-bit stereo,
    // 16-bit mono, 16-bit stereo.
    int shift;
    switch (sampleRate) {
    case 11025: shift = 0; break;
    case 22050: shift = 4; break;
    case 44100: shift = 8; break;
    default: return 0;
    }
    int offset;
    if (bitsPerSample == 8)
        offset = 0;
    else if (bitsPerSample == 16)
        offset = 2;
    else
        return 0;
    if (channels != 1)
        offset += 1;
    return 1u << (shift + offset);
}

} // namespace waveformat
} // namespace orvale::components
