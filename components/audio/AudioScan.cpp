/*
 * Makes one pass over 16-bit samples, keeps the largest magnitude for left and right, and turns
 * both into percentages that can only raise the caller's peaks.
 */
#include "components/audio/AudioScan.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace orvale::components {

float AudioScanBufferForMaxLevel(const void* buffer, int32_t lengthBytes, int16_t channels,
                                 float& leftPeak, float& rightPeak, int32_t) {
    if (!buffer || lengthBytes < 2 || channels < 1) return 0;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    const std::size_t count = std::size_t(lengthBytes) / 2;
    int32_t peaks[2] = {0, 0};
    for (std::size_t i = 0; i < count; ++i) {
        int16_t s;
        std::memcpy(&s, bytes + 2 * i, 2);   // the buffer need not be aligned
        const int32_t magnitude = std::abs(int32_t(s));
        // Channels fold in by parity: of four, 0 and 2 count as left, 1 and 3 as right.
        int32_t& peak = peaks[channels == 1 ? 0 : (i % std::size_t(channels)) & 1];
        peak = std::max(peak, magnitude);
    }
    if (channels == 1) peaks[1] = peaks[0];
    // -32768 has magnitude 32768, slightly over 100 percent, hence the cap.
    auto percent = [](int32_t peak) { return std::min(100.0f, float(peak) * 100.0f / 32767.0f); };
    leftPeak = std::max(leftPeak, percent(peaks[0]));
    rightPeak = std::max(rightPeak, percent(peaks[1]));
    // This buffer's own peak, without the caller's earlier values.
    return std::max(percent(peaks[0]), percent(peaks[1]));
}

} // namespace orvale::components
