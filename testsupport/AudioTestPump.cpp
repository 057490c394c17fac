/*
 * Drives an audio engine on a virtual clock and generates the audio files that tests feed it. As
 * the engine advances, the output tap appends each block to a record per device, and the input
 * script copies samples set beforehand into the engine's buffers. sampleAt and peak read that
 * record, and the position code turns a sample back into a file position.
 */
#include "testsupport/AudioTestPump.h"
#include "components/audio/AudioFileObject.h"
#include "platform/Paths.h"
#include <QFile>
#include <sndfile.h>
#include <algorithm>
#include <cmath>

namespace orvale::testing {

using components::audioengine::AudioEngine;

AudioTestPump::AudioTestPump(const QString& backend, int32_t sampleRate) {
    AudioEngine::Options options;
    options.backend = backend;
    options.virtualClock = true;
    options.sampleRate = sampleRate;
    engine = std::make_shared<AudioEngine>(options);
    engine->backend().setOutputTap([this](int32_t device, const float* samples, int32_t frames, int32_t ch) {
        auto& out = rendered_[device];
        out.insert(out.end(), samples, samples + std::size_t(frames) * std::size_t(ch));
    });
    engine->backend().setInputScript([this](int32_t device, float* samples, int32_t frames, int32_t ch) {
        auto it = inputs_.find(device);
        if (it == inputs_.end()) return;
        Script& s = it->second;
        // Counted in samples, not frames. Once the script runs out, n is 0 and the buffer is left
        // as the engine passed it.
        const std::size_t n = std::min(std::size_t(frames) * std::size_t(ch), s.samples.size() - s.next);
        std::copy_n(s.samples.begin() + std::ptrdiff_t(s.next), n, samples);
        s.next += n;
    });
}

AudioTestPump::~AudioTestPump() {
    // The engine is shared and may outlive the pump. Both callbacks hold this, so they are removed
    // here.
    if (!engine) return;
    engine->backend().setOutputTap({});
    engine->backend().setInputScript({});
}

float AudioTestPump::sampleAt(int64_t frame, int32_t channel, int32_t device) {
    const auto& out = rendered_[device];
    // Frames are interleaved: in stereo, channel 1 of frame 10 is at index 21. Past the end the
    // result is silence.
    const std::size_t i = std::size_t(frame) * std::size_t(channels()) + std::size_t(channel);
    return i < out.size() ? out[i] : 0.0f;
}

float AudioTestPump::peak(int64_t from, int64_t to, int32_t device) {
    float p = 0;
    for (int64_t f = std::max<int64_t>(0, from); f < std::min(to, renderedFrames(device)); ++f)
        p = std::max(p, std::fabs(sampleAt(f, 0, device)));
    return p;
}

void AudioTestPump::setInput(int32_t device, std::vector<float> samples) {
    inputs_[device] = Script{std::move(samples), 0};
}

// Frame 0 gives -0.5, frame 16384 gives 0, and the code repeats from frame 32768. Each step is one
// 16-bit unit, which a float holds exactly.
float PositionCode(int64_t frame) { return float(int32_t(frame % 32768) - 16384) / 32768.0f; }

int64_t PositionFromCode(float sample) { return int64_t(std::lround(sample * 32768.0f)) + 16384; }

bool WriteFixtureAudio(const QString& path, const FixtureShape& choice) {
    const QString native = platform::paths::ToNative(path);
    const auto frames = int64_t(std::llround(choice.seconds * choice.sampleRate));
    std::vector<int16_t> samples(std::size_t(frames) * std::size_t(choice.channels));
    for (int64_t n = 0; n < frames; ++n) {
        double v = choice.frequency > 0
                       ? choice.amplitude * std::sin(2.0 * M_PI * choice.frequency * double(n) / choice.sampleRate)
                       : double(PositionCode(n));
        for (int32_t c = 0; c < choice.channels; ++c) {
            // Odd channels carry the position code negated, so swapped channels show up. A tone is
            // the same on every channel.
            double s = (c % 2 == 1 && choice.frequency <= 0) ? -v : v;
            if (choice.soundingChannel >= 0) s = c == choice.soundingChannel ? v : 0.0;
            // Full scale is 32768, one more than int16_t can hold, so a peak of 1.0 is clamped to
            // 32767.
            samples[std::size_t(n) * std::size_t(choice.channels) + std::size_t(c)] =
                int16_t(std::clamp<long>(std::lround(s * 32768.0), -32768, 32767));
        }
    }
    if (choice.format == FixtureFormat::Mp3) {
        components::AudioFileObject file;
        components::EncoderSettingsObject settings;
        settings.SampleRate = choice.sampleRate;
        settings.Channels = choice.channels;
        settings.BitRate = 128;
        file.SetMP3Settings(settings);
        file.SetFormat(choice.sampleRate, choice.channels);
        if (!file.CreateFile(native, components::aeMPEGLayer3)) return false;
        return file.WriteSamples(samples) && file.Close();
    }
    SF_INFO info{};
    info.samplerate = choice.sampleRate;
    info.channels = choice.channels;
    info.format = SF_FORMAT_WAV | (choice.format == FixtureFormat::ImaAdpcm ? SF_FORMAT_IMA_ADPCM : SF_FORMAT_PCM_16);
    SNDFILE* file = sf_open(QFile::encodeName(native).constData(), SFM_WRITE, &info);
    if (!file) return false;
    const bool ok = sf_writef_short(file, samples.data(), frames) == frames;
    // Closing comes first in the condition so that the file is closed even after a short write.
    return sf_close(file) == 0 && ok;
}

} // namespace orvale::testing
