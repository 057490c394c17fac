// The audio processing object: gain, leading-silence trimming, mixing and
// copying of interleaved float sample arrays (full scale -1..1) in one
// format (SampleRate, Channels).  Results are clipped to full scale.
#pragma once
#include <cstdint>
#include <vector>

namespace orvale::components {

class AudioProcessingObject {
public:
    int32_t SampleRate = 44100;
    int32_t Channels = 2;

    // The sample magnitude of a level in percent of full scale (100 is the
    // largest 16-bit sample, 32767 / 32768).  A level below half a 16-bit
    // step (the copy engine's smallest threshold among them) is 0: digital
    // silence only, whatever the source's resolution.
    float ThresholdLevel(float percent) const;
    // Removes the leading frames whose every sample lies below `level` in
    // magnitude; with `level` 0 only digital silence (samples equal to 0)
    // is removed.  `mode` is accepted for the callers' sake.
    void TrimLeadingSilence(std::vector<float>& samples, float level, int32_t mode = 0) const;
    // Scales the samples by `percent` (100 leaves them as they are).
    void ApplyGain(std::vector<float>& samples, float percent) const;
    // a * volumeA% + b * volumeB%, sample by sample from the starts; the result
    // is as long as the longer array (the shorter counts as silence beyond its end).
    std::vector<float> Mix(const std::vector<float>& a, float volumeA, const std::vector<float>& b,
                           float volumeB) const;
    std::vector<float> CopySamples(const std::vector<float>& samples) const { return samples; }
};

} // namespace orvale::components
