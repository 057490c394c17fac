// The codec module's resampler: libsoxr, streaming, interleaved float in and
// out, at very high quality for files that are kept and medium quality
// (16-bit precision, less work) for audio that is only played.
#include "components/audio/AudioCodecs.h"
#include <soxr.h>

namespace orvale::components {
namespace {

class SoxrResampler : public Resampler {
public:
    explicit SoxrResampler(soxr_t resampler) : resampler_(resampler) {}
    ~SoxrResampler() override { soxr_delete(resampler_); }
    bool process(const float* input, std::size_t frames, std::size_t& used, float* output, std::size_t room,
                 std::size_t& made) override {
        used = made = 0;
        return soxr_process(resampler_, input, frames, &used, output, room, &made) == nullptr;
    }

private:
    soxr_t resampler_;
};

} // namespace

namespace codecs {

std::unique_ptr<Resampler> CreateResampler(double inputRate, double outputRate, int32_t channels, bool highQuality) {
    soxr_error_t error = nullptr;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(highQuality ? SOXR_VHQ : SOXR_MQ, 0);
    soxr_t resampler = soxr_create(inputRate, outputRate, unsigned(channels), &error, &io, &quality, nullptr);
    if (error) {
        if (resampler) soxr_delete(resampler);
        return nullptr;
    }
    return std::make_unique<SoxrResampler>(resampler);
}

} // namespace codecs

} // namespace orvale::components
