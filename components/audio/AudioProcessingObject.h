// The audio processing object: gain, leading-silence trimming, mixing and
// copying of interleaved 16-bit sample arrays in one format (SampleRate,
// Channels).  Results are clipped to the 16-bit range, never wrapped.
#pragma once
#include <cstdint>
#include <vector>

namespace orvale::components {

class AudioProcessingObject {
public:
    int32_t SampleRate = 44100;
    int32_t Channels = 2;

    // The sample value of a level in percent of full scale.
    int32_t ThresholdLevel(float percent) const;
    // Removes the leading frames whose every sample lies below `level` in
    // magnitude.  `mode` is accepted for the callers' sake.
    void TrimLeadingSilence(std::vector<int16_t>& samples, int32_t level, int32_t mode = 0) const;
    // Scales the samples by `percent` (100 leaves them as they are).
    void ApplyGain(std::vector<int16_t>& samples, float percent) const;
    // a * volumeA% + b * volumeB%, sample by sample from the starts; the result
    // is as long as the longer array (the shorter counts as silence beyond its end).
    std::vector<int16_t> Mix(const std::vector<int16_t>& a, float volumeA,
                             const std::vector<int16_t>& b, float volumeB) const;
    std::vector<int16_t> CopySamples(const std::vector<int16_t>& samples) const { return samples; }
};

} // namespace orvale::components
