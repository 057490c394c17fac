// The sample converter object: changes the sample rate (libsoxr, streaming,
// in float, in the codec module) and the channel count of interleaved float samples.  Nothing is
// quantised here: the file or device the samples go to does that once.  Fewer channels are
// made before resampling and more after it, so that the resampler always
// works on the smaller count.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace orvale::components {

class Resampler;

class SampleConverterObject {
public:
    SampleConverterObject();
    ~SampleConverterObject();
    SampleConverterObject(const SampleConverterObject&) = delete;
    SampleConverterObject& operator=(const SampleConverterObject&) = delete;

    void SetInputFormat(int32_t sampleRate, int32_t channels);
    void SetOutputFormat(int32_t sampleRate, int32_t channels, int32_t bitsPerSample = 16);
    // High (28-bit precision, the default) for files that are kept, so that a
    // 24-bit target keeps its resolution; Medium (16-bit precision, less
    // work) where audio is only played.
    enum class Quality { High, Medium };
    void SetQuality(Quality quality) { quality_ = quality; }
    // Ready to convert from the start of a stream; false for a format it cannot
    // convert.  `mode` is accepted for the callers' sake.
    bool Prepare(int32_t mode = 1);
    // Converts the next block of the stream (whole input frames).  The
    // resampler keeps a few milliseconds back; Flush gives them at the end.
    bool Convert(const std::vector<float>& input, std::vector<float>& output);
    bool Flush(std::vector<float>& output);

private:
    void remix(const float* in, std::size_t frames, int32_t from, int32_t to, std::vector<float>& out) const;
    bool resample(const float* in, std::size_t frames, std::vector<float>& out);
    void release();

    int32_t inRate_ = 0, inChannels_ = 0;
    int32_t outRate_ = 0, outChannels_ = 0;
    int32_t workChannels_ = 0;   // channels while resampling
    Quality quality_ = Quality::High;
    std::unique_ptr<Resampler> resampler_;
    std::vector<float> work_;
    std::vector<float> resampled_;
};

} // namespace orvale::components
