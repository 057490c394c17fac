// The virtual audio clock's pump, for every test that plays or records: an
// audio engine on the null (or file) backend that moves only when the test
// advances it, what each output device played, a scripted input, and
// generated fixture files.
#pragma once
#include "components/audioengine/AudioEngine.h"
#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace orvale::testing {

class AudioTestPump {
public:
    // `backend` as the engine takes it ("null" or "file:<folder>").
    explicit AudioTestPump(const QString& backend = QStringLiteral("null"), int32_t sampleRate = 48000);
    ~AudioTestPump();

    std::shared_ptr<components::audioengine::AudioEngine> engine;

    // Renders `seconds` of 10 ms blocks, delivering events after each block.
    void advance(double seconds) { engine->advance(seconds); }
    int32_t rate() const { return engine->sampleRate(); }
    int32_t channels() const { return engine->channels(); }

    // Everything the device played since it was opened (interleaved), and
    // the frame count of that.
    const std::vector<float>& rendered(int32_t device = 0) { return rendered_[device]; }
    int64_t renderedFrames(int32_t device = 0) { return int64_t(rendered_[device].size()) / channels(); }
    float sampleAt(int64_t frame, int32_t channel = 0, int32_t device = 0);
    // The peak of channel 0 over frames [from, to).
    float peak(int64_t from, int64_t to, int32_t device = 0);

    // Samples (interleaved, the engine's channel count) the input device
    // delivers from the next block on, then silence.
    void setInput(int32_t device, std::vector<float> samples);

private:
    std::map<int32_t, std::vector<float>> rendered_;
    struct Script {
        std::vector<float> samples;
        std::size_t next = 0;
    };
    std::map<int32_t, Script> inputs_;
};

// Fixture audio.  The "position code" signal lets a test read the file
// position back from a rendered sample: frame n of channel 0 holds
// (n mod 32768 - 16384) / 32768 exactly (16-bit PCM at full volume), channel 1
// its negative.  A tone is a sine of the given frequency and amplitude.
enum class FixtureFormat { Pcm16, ImaAdpcm, Mp3 };
struct FixtureShape {
    int32_t sampleRate = 48000;
    int32_t channels = 2;
    double seconds = 10.0;
    double frequency = 0.0;      // 0: the position code
    double amplitude = 0.5;
    FixtureFormat format = FixtureFormat::Pcm16;
    int32_t soundingChannel = -1;   // the signal (not negated) on this channel only, silence on the others (-1: all)
};
// Writes the fixture at a native or Windows-form path; false on failure.
bool WriteFixtureAudio(const QString& path, const FixtureShape& choice);
// The position-code value of frame n (channel 0).
float PositionCode(int64_t frame);
// The frame whose position code the sample holds (modulo 32768).
int64_t PositionFromCode(float sample);

} // namespace orvale::testing
