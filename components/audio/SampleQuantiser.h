// Conversions between the float samples the audio path carries (full scale
// is -1..1) and the integer samples of files and devices.
//
// Reading is exact: a 16-bit sample s is s / 32768, a 24-bit one s / 2^23.
// Writing 16 bits is where word length is lost, so it is the one place that
// dithers (TPDF, one LSB each way), and only where it is needed: a value that
// already is a 16-bit sample (a 16-bit source copied unchanged, digital
// silence) is written as it is, so 16 bits in and 16 bits out are bit-exact.
// One noise value serves every channel of a frame, so that channels that
// carry the same audio (mono made stereo) stay identical.  Wider targets are
// rounded without dither.  Values beyond full scale clip.
#pragma once
#include <cstddef>
#include <cstdint>

namespace orvale::components {

class SampleQuantiser {
public:
    explicit SampleQuantiser(bool dither = true) : dither_(dither) {}
    void SetDither(bool dither) { dither_ = dither; }
    bool Dither() const { return dither_; }

    // `count` samples of interleaved frames of `channels`.
    void ToPcm16(const float* in, int16_t* out, std::size_t count, int32_t channels = 1);
    // 24-bit samples in the top three bytes of each int, as libsndfile takes them.
    static void ToPcm24(const float* in, int32_t* out, std::size_t count);
    static void ToPcm32(const float* in, int32_t* out, std::size_t count);
    static void FromPcm16(const int16_t* in, float* out, std::size_t count);
    // The 16-bit sample nearest to a float one, without dither.
    static int16_t NearestPcm16(float value);

private:
    float triangular();   // TPDF noise in -1..1 LSB
    bool dither_;
    uint32_t state_ = 0x9E3779B9u;   // fixed seed: the same input gives the same file
};

} // namespace orvale::components
