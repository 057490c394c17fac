#include "components/audio/AudioProcessingObject.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orvale::components {
namespace {
int16_t clip(float value) {
    return int16_t(std::lrint(std::clamp(value, -32768.0f, 32767.0f)));
}
} // namespace

int32_t AudioProcessingObject::ThresholdLevel(float percent) const {
    return int32_t(std::lrint(std::clamp(percent, 0.0f, 100.0f) / 100.0f * 32767.0f));
}

void AudioProcessingObject::TrimLeadingSilence(std::vector<int16_t>& samples, int32_t level, int32_t) const {
    const std::size_t channels = std::size_t(std::max(Channels, 1));
    std::size_t frame = 0;
    const std::size_t frames = samples.size() / channels;
    for (; frame < frames; ++frame) {
        const int16_t* f = samples.data() + frame * channels;
        if (std::any_of(f, f + channels, [level](int16_t s) { return std::abs(int32_t(s)) >= level; }))
            break;
    }
    if (frame == frames) {
        samples.clear();
        return;
    }
    samples.erase(samples.begin(), samples.begin() + std::ptrdiff_t(frame * channels));
}

void AudioProcessingObject::ApplyGain(std::vector<int16_t>& samples, float percent) const {
    if (percent == 100.0f) return;
    const float factor = percent / 100.0f;
    for (int16_t& s : samples) s = clip(float(s) * factor);
}

std::vector<int16_t> AudioProcessingObject::Mix(const std::vector<int16_t>& a, float volumeA,
                                                const std::vector<int16_t>& b, float volumeB) const {
    const float fa = volumeA / 100.0f;
    const float fb = volumeB / 100.0f;
    std::vector<int16_t> out(std::max(a.size(), b.size()));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float va = i < a.size() ? float(a[i]) * fa : 0.0f;
        const float vb = i < b.size() ? float(b[i]) * fb : 0.0f;
        out[i] = clip(va + vb);
    }
    return out;
}

} // namespace orvale::components
