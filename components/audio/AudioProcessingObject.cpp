/*
 * Works on interleaved float samples in vectors: a percentage becomes a level of the kind the
 * silence trimming compares with, while gain and mixing scale by percentages and clip to -1..1.
 */
#include "components/audio/AudioProcessingObject.h"
#include <algorithm>
#include <cmath>

namespace orvale::components {
namespace {
constexpr float kFullScale = 32767.0f / 32768.0f;
float clip(float value) { return std::clamp(value, -1.0f, 1.0f); }
} // namespace

float AudioProcessingObject::ThresholdLevel(float percent) const {
    // NaN would pass through std::clamp unchanged, so it is turned into 0 first.
    if (std::isnan(percent)) return 0.0f;
    const float level = std::clamp(percent, 0.0f, 100.0f) / 100.0f * kFullScale;
    // 0.001 percent is about 0.33 of a 16-bit step and becomes 0; 0.002 percent is about 0.66 and
    // stays.
    return level * 32768.0f < 0.5f ? 0.0f : level;
}

void AudioProcessingObject::TrimLeadingSilence(std::vector<float>& samples, float level, int32_t) const {
    const std::size_t channels = std::size_t(std::max(Channels, 1));
    // Level 0 keeps every sample that is not silence: the test is strict there.
    const auto audible = [level](float s) { return level > 0.0f ? std::fabs(s) >= level : s != 0.0f; };
    std::size_t frame = 0;
    const std::size_t frames = samples.size() / channels;
    for (; frame < frames; ++frame) {
        const float* f = samples.data() + frame * channels;
        if (std::any_of(f, f + channels, audible)) break;
    }
    // No audible frame, or no whole frame at all: an incomplete last frame is dropped too.
    if (frame == frames) {
        samples.clear();
        return;
    }
    samples.erase(samples.begin(), samples.begin() + std::ptrdiff_t(frame * channels));
}

void AudioProcessingObject::ApplyGain(std::vector<float>& samples, float percent) const {
    // Exactly 100 returns before the clipping, so samples beyond full scale stay as they are.
    if (percent == 100.0f) return;
    const float factor = percent / 100.0f;
    for (float& s : samples) s = clip(s * factor);
}

std::vector<float> AudioProcessingObject::Mix(const std::vector<float>& a, float volumeA,
                                              const std::vector<float>& b, float volumeB) const {
    const float fa = volumeA / 100.0f;
    const float fb = volumeB / 100.0f;
    std::vector<float> out(std::max(a.size(), b.size()));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float va = i < a.size() ? a[i] * fa : 0.0f;
        const float vb = i < b.size() ? b[i] * fb : 0.0f;
        // Clipped after the sum: 0.75 and 0.5 at 100 percent give 1, not 1.25.
        out[i] = clip(va + vb);
    }
    return out;
}

} // namespace orvale::components
