// The buffer peak scan: the largest sample magnitude of a buffer of
// interleaved 16-bit samples, in percent of full scale.
#pragma once
#include <cstdint>

namespace orvale::components {

// `leftPeak` and `rightPeak` receive the peaks of the first two channels (a
// mono buffer gives the same value in both) when they are above the values
// given.  `options` is accepted for the callers' sake.
float AudioScanBufferForMaxLevel(const void* buffer, int32_t lengthBytes, int16_t channels,
                                 float& leftPeak, float& rightPeak, int32_t options = 24);

} // namespace orvale::components
