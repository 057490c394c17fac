/*
 * Turns input blocks into an audio file in two halves joined by a ring. capture() runs on the
 * audio callback: it measures peaks, waits for the trigger, pushes samples into the ring and
 * queues events. write() on the writer thread, and finish() at the end, take whole frames out,
 * convert them and hand them to the file. A mutex keeps those two apart, while capture() takes no
 * lock. Once a write fails, the ring is still emptied but no more samples reach the file.
 */
#include "components/audioengine/RecorderVoice.h"
#include "components/audio/AudioFileObject.h"
#include "components/audio/SampleConverterObject.h"
#include "components/audioengine/AudioEngineErrors.h"
#include <algorithm>
#include <cmath>

namespace orvale::components::audioengine {

namespace {
constexpr double kReportSeconds = 0.025;
constexpr std::size_t kEventSlots = 1024;
}

// The ring gets at least one second, whatever bufferSeconds says: 48000 Hz stereo asks for 96000
// samples, which SampleRing rounds up to 131072.
RecorderVoice::RecorderVoice(std::unique_ptr<AudioFileObject> file, int32_t fileRate, int32_t fileChannels,
                             int32_t rate, int32_t channels, int64_t length, double bufferSeconds)
    : inputRate(rate), inputChannels(channels), lengthFrames(length), events_(kEventSlots),
      ring_(std::size_t(std::max(1.0, bufferSeconds) * rate) * std::size_t(channels)), file_(std::move(file)),
      converter_(std::make_unique<SampleConverterObject>()) {
    converter_->SetInputFormat(rate, channels);
    converter_->SetOutputFormat(fileRate, fileChannels);
    writeFailed_ = !converter_->Prepare();
    reportFrames_ = std::max<int32_t>(1, int32_t(std::lround(rate * kReportSeconds)));
}

RecorderVoice::~RecorderVoice() = default;

// A report that finds the queue full is lost; the next one says the same.
void RecorderVoice::report(RecorderVoiceEvent type, float a, float b) { events_.push({type, a, b}); }

void RecorderVoice::capture(const float* in, int32_t frames) {
    const std::size_t ch = std::size_t(inputChannels);
    for (int32_t f = 0; f < frames; ++f) {
        peakLeft_ = std::max(peakLeft_, std::fabs(in[std::size_t(f) * ch]));
        peakRight_ = std::max(peakRight_, std::fabs(in[std::size_t(f) * ch + (ch > 1 ? 1 : 0)]));
    }
    int32_t first = 0;
    int32_t st = state.load(std::memory_order_acquire);
    if (st == WaitingLevel) {
        const float trigger = triggerLevel.load(std::memory_order_relaxed) / 100.0f;
        // A block without a loud enough sample leaves first at frames, which means not found;
        // otherwise recording starts at the triggering frame, inside the block.
        first = frames;
        for (int32_t f = 0; f < frames && first == frames; ++f)
            for (std::size_t c = 0; c < ch; ++c)
                if (std::fabs(in[std::size_t(f) * ch + c]) >= trigger) {
                    first = f;
                    break;
                }
        if (first < frames) {
            // Swapped only if still waiting, so a state set by another thread meanwhile is not
            // overwritten.
            int32_t expected = WaitingLevel;
            if (state.compare_exchange_strong(expected, Recording)) {
                st = Recording;
                report(RecorderVoiceEvent::AudioRecording);
            }
        }
    }
    if (st == Recording) {
        int64_t n = frames - first;
        // With a limit of 1000 frames and 900 recorded, a 480-frame block gives only 100.
        if (lengthFrames > 0) n = std::min<int64_t>(n, lengthFrames - recorded_);
        if (n > 0) {
            // The ring takes all or nothing: a dropped block counts as one overrun and not towards
            // the length limit.
            if (ring_.write(in + std::size_t(first) * ch, std::size_t(n) * ch)) {
                recorded_ += n;
                recordedFrames.store(recorded_, std::memory_order_relaxed);
            } else {
                overruns.fetch_add(1, std::memory_order_relaxed);
            }
        }
        if (lengthFrames > 0 && recorded_ >= lengthFrames) {
            int32_t expected = Recording;
            if (state.compare_exchange_strong(expected, Paused)) report(RecorderVoiceEvent::RecordEndReached);
        }
    }
    sinceReport_ += frames;
    if (sinceReport_ >= reportFrames_) {
        // The remainder carries over: at 48000 Hz, 480-frame blocks reach 1440 of 1200 and leave
        // 240, so reports keep their average pace.
        sinceReport_ %= reportFrames_;
        report(RecorderVoiceEvent::RecordPosition);
        report(RecorderVoiceEvent::LevelReport, std::min(100.0f, peakLeft_ * 100.0f), std::min(100.0f, peakRight_ * 100.0f));
        peakLeft_ = peakRight_ = 0;
    }
}

bool RecorderVoice::write() {
    std::lock_guard lock(writeMutex_);
    return writeLocked(false);
}

bool RecorderVoice::writeLocked(bool flush) {
    if (!file_) return false;
    const std::size_t available = ring_.readable();
    const std::size_t whole = available - available % std::size_t(inputChannels);
    if (whole == 0 && !flush) return false;
    taken_.resize(whole);
    if (whole) ring_.read(taken_.data(), whole);
    if (writeFailed_) return whole > 0;
    bool ok = whole ? converter_->Convert(taken_, converted_) : (converted_.clear(), true);
    if (ok && !converted_.empty()) ok = file_->WriteSamples(converted_);
    if (ok && flush && converter_->Flush(converted_) && !converted_.empty()) ok = file_->WriteSamples(converted_);
    if (!ok) {
        writeFailed_ = true;
        writerError.store(aeeWriteFailed);
    }
    return true;
}

// A second call finds no file and returns false; a late write() does the same.
bool RecorderVoice::finish() {
    std::lock_guard lock(writeMutex_);
    if (!file_) return false;
    writeLocked(true);
    const bool closed = file_->Close();
    file_.reset();
    return closed && !writeFailed_;
}

} // namespace orvale::components::audioengine
