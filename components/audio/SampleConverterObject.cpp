/*
 * Converts a stream of float blocks from one rate and channel count to another. The formats are
 * set first, Prepare then builds the resampler if the rates differ, Convert runs for each block,
 * and Flush drains what the resampler still holds. Prepare must run again after a format change,
 * because Convert reads the channel counts directly while workChannels_ and resampler_ are set up
 * in Prepare.
 */
#include "components/audio/SampleConverterObject.h"
#include "components/audio/AudioCodecs.h"
#include <algorithm>

namespace orvale::components {

// Defined here because the header only forward declares Resampler, and unique_ptr needs the
// complete type to destroy it.
SampleConverterObject::SampleConverterObject() = default;
SampleConverterObject::~SampleConverterObject() { release(); }

void SampleConverterObject::release() { resampler_.reset(); }

void SampleConverterObject::SetInputFormat(int32_t sampleRate, int32_t channels) {
    inRate_ = sampleRate;
    inChannels_ = channels;
}

void SampleConverterObject::SetOutputFormat(int32_t sampleRate, int32_t channels, int32_t) {
    outRate_ = sampleRate;
    outChannels_ = channels;
}

bool SampleConverterObject::Prepare(int32_t) {
    // Drops the old resampler with any samples it held, so nothing of an earlier stream leaks into
    // the next.
    release();
    if (inRate_ <= 0 || outRate_ <= 0 || inChannels_ <= 0 || outChannels_ <= 0) return false;
    // The smaller count: 6 to 2 channels and 2 to 6 both resample 2.
    workChannels_ = std::min(inChannels_, outChannels_);
    if (inRate_ == outRate_) return true;
    QString problem;
    const tyAudioCodecs* codecs = AudioCodecs(problem);
    if (!codecs) return false;
    // Quality is read at this point, so a later SetQuality has no effect until the next Prepare.
    resampler_ = codecs->createResampler(double(inRate_), double(outRate_), workChannels_, quality_ == Quality::High);
    return resampler_ != nullptr;
}

// Down-mixing averages the input channels that fold onto each output
// channel; up-mixing repeats the input channels in turn (mono to both sides).
void SampleConverterObject::remix(const float* in, std::size_t frames, int32_t from, int32_t to,
                                  std::vector<float>& out) const {
    out.resize(frames * std::size_t(to));
    for (std::size_t f = 0; f < frames; ++f) {
        const float* src = in + f * std::size_t(from);
        float* dst = out.data() + f * std::size_t(to);
        if (to >= from) {
            // Two channels to four gives 0, 1, 0, 1.
            for (int32_t c = 0; c < to; ++c) dst[c] = src[c % from];
        } else {
            for (int32_t c = 0; c < to; ++c) {
                float sum = 0;
                int32_t count = 0;
                // Steps by the output count: from 6 to 2, output 0 averages inputs 0, 2 and 4, and
                // output 1 takes 1, 3 and 5. As c is below from, count is at least 1 and the
                // division is sound.
                for (int32_t i = c; i < from; i += to, ++count) sum += src[i];
                dst[c] = sum / float(count);
            }
        }
    }
}

bool SampleConverterObject::resample(const float* in, std::size_t frames, std::vector<float>& out) {
    const std::size_t channels = std::size_t(workChannels_);
    const double ratio = double(outRate_) / double(inRate_);
    std::size_t produced = 0;
    std::size_t consumed = 0;
    out.clear();
    // soxr takes all the input it is given as long as there is room for the
    // output; a flush (no input) is repeated until nothing more comes.
    do {
        // Room is counted in frames: 1000 frames left from 48000 to 24000 Hz give 500 + 1024 =
        // 1524. The margin takes samples held back from earlier blocks, and gives a flush, which
        // has no input, somewhere to write.
        const std::size_t room = std::size_t(double(frames - consumed) * ratio) + 1024;
        out.resize((produced + room) * channels);
        std::size_t inDone = 0, outDone = 0;
        if (!resampler_->process(in ? in + consumed * channels : nullptr, frames - consumed, inDone,
                                 out.data() + produced * channels, room, outDone))
            return false;
        consumed += inDone;
        produced += outDone;
        // A completely filled buffer may mean that more output is waiting, so the loop ends only
        // when the input is used up and some room was left over.
        if (consumed >= frames && outDone < room) break;
    } while (true);
    out.resize(produced * channels);
    return true;
}

bool SampleConverterObject::Convert(const std::vector<float>& input, std::vector<float>& output) {
    if (workChannels_ <= 0) return false;
    // Whole frames only: samples of an incomplete last frame are dropped, not carried over to the
    // next block.
    const std::size_t frames = input.size() / std::size_t(inChannels_);
    const float* data = input.data();
    if (outChannels_ < inChannels_) {
        remix(data, frames, inChannels_, outChannels_, work_);
        data = work_.data();
    }
    if (resampler_) {
        if (!resample(data, frames, resampled_)) return false;
        if (outChannels_ > inChannels_)
            remix(resampled_.data(), resampled_.size() / std::size_t(workChannels_), workChannels_,
                  outChannels_, output);
        else
            output.swap(resampled_);
        return true;
    }
    if (outChannels_ != inChannels_ && outChannels_ > inChannels_)
        remix(data, frames, inChannels_, outChannels_, output);
    else
        output.assign(data, data + frames * std::size_t(outChannels_));
    return true;
}

bool SampleConverterObject::Flush(std::vector<float>& output) {
    output.clear();
    // At equal rates nothing was held back, so an empty output is a success.
    if (!resampler_) return true;
    std::vector<float> rest;
    if (!resample(nullptr, 0, rest)) return false;
    if (outChannels_ > inChannels_)
        remix(rest.data(), rest.size() / std::size_t(workChannels_), workChannels_, outChannels_, output);
    else
        output.swap(rest);
    return true;
}

} // namespace orvale::components
