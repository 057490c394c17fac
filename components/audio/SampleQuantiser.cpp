/*
 * Converts between float samples, with full scale at 1.0, and integer PCM. Values are scaled,
 * clamped and then rounded, so that overloads saturate instead of wrapping; only ToPcm16 can add
 * dither.
 */
#include "components/audio/SampleQuantiser.h"
#include <algorithm>
#include <cmath>

namespace orvale::components {
namespace {
// Non-finite values (a damaged float file) are silence.
double finite(float v) { return std::isfinite(v) ? double(v) : 0.0; }

int32_t rounded(double scaled, double low, double high) {
    return int32_t(std::lrint(std::clamp(scaled, low, high)));
}
} // namespace

float SampleQuantiser::triangular() {
    auto uniform = [this] {
        // xorshift32: cheap, and enough for dither noise.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return float(state_) * (1.0f / 4294967296.0f);
    };
    // The difference of two uniform values has a triangular spread around zero, within one 16-bit
    // step either way.
    return uniform() - uniform();
}

void SampleQuantiser::ToPcm16(const float* in, int16_t* out, std::size_t count, int32_t channels) {
    const std::size_t width = std::size_t(std::max(channels, 1));
    float noise = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        // One value serves all channels of a frame, so identical channels stay identical; in must
        // therefore start on a frame boundary.
        if (dither_ && i % width == 0) noise = triangular();
        double v = finite(in[i]) * 32768.0;
        // Values already on a 16-bit step, silence included, pass without noise.
        if (dither_ && v != std::nearbyint(v)) v += noise;
        out[i] = int16_t(rounded(v, -32768.0, 32767.0));
    }
}

void SampleQuantiser::ToPcm24(const float* in, int32_t* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        out[i] = int32_t(uint32_t(rounded(finite(in[i]) * 8388608.0, -8388608.0, 8388607.0)) << 8);
}

void SampleQuantiser::ToPcm32(const float* in, int32_t* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        out[i] = int32_t(std::llrint(std::clamp(finite(in[i]) * 2147483648.0, -2147483648.0, 2147483647.0)));
}

void SampleQuantiser::FromPcm16(const int16_t* in, float* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out[i] = float(in[i]) * (1.0f / 32768.0f);
}

int16_t SampleQuantiser::NearestPcm16(float value) {
    return int16_t(rounded(finite(value) * 32768.0, -32768.0, 32767.0));
}

} // namespace orvale::components
