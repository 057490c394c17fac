// Where the mixed audio goes and where recorded audio comes from.  Three
// backends share this interface: PortAudio (the machine's sound devices), a
// null backend that throws the output away, and a file backend that writes
// what each output device would play into a WAV file.  The null and file
// backends are clocked either by the engine's virtual clock (a test calls
// AudioEngine::advance) or by a pacing thread on the real clock.
//
// Devices are numbered as the controls number them: 0 is the system default,
// n is entry n-1 of the wave device list.  CreateAudioBackend is exported
// with the engine (AudioEngine.h).
#pragma once
#include "platform/export.h"
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace orvale::components::audioengine {

struct StreamFormat {
    int32_t sampleRate = 48000;
    int32_t channels = 2;
};

// Fills one block of interleaved float output.  Called on the audio thread:
// must not allocate, lock, log or touch files.
class OutputRenderer {
public:
    virtual ~OutputRenderer() = default;
    virtual void render(float* out, int32_t frames) = 0;
};

// Takes one block of interleaved float input, on the audio thread.
class InputConsumer {
public:
    virtual ~InputConsumer() = default;
    virtual void capture(const float* in, int32_t frames) = 0;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual QString name() const = 0;
    // True when nothing runs until the engine's virtual clock is advanced.
    virtual bool isVirtual() const { return false; }
    // What the backend could not do (a device file that could not be made or
    // written), naming the path and the reason; empty while all went well.
    virtual QString fault() const { return {}; }
    // Counts the faults so far (a device file that failed, a device that
    // stopped taking audio): the engine tells the controls when it moves.
    virtual uint64_t faultSerial() const { return 0; }
    // Opens the device's stream; `format` holds the wanted format and receives
    // the one the device runs at.  False when the device cannot be opened.
    virtual bool openOutput(int32_t device, StreamFormat& format, OutputRenderer* renderer) = 0;
    virtual void closeOutput(int32_t device) = 0;
    virtual bool openInput(int32_t device, StreamFormat& format, InputConsumer* consumer) = 0;
    virtual void closeInput(int32_t device) = 0;
    // Virtual backends: renders one block of every open stream.
    virtual void renderBlock(int32_t frames) {}
    // Output blocks as they leave for the device (virtual backends only; tests
    // look at what would be heard through it).  Called after each rendered block.
    using OutputTap = std::function<void(int32_t device, const float* samples, int32_t frames, int32_t channels)>;
    virtual void setOutputTap(OutputTap tap) {}
    // Input a test plays into a device of a virtual backend: called for each
    // block of that device's input (silence when not set).
    using InputScript = std::function<void(int32_t device, float* samples, int32_t frames, int32_t channels)>;
    virtual void setInputScript(InputScript script) {}
};

// The backend named by `choice`: "portaudio", "null", "file:<folder>"; with
// `virtualClock` the null and file backends wait for the engine's advance,
// otherwise they are paced by the real clock every `blockFrames` at the
// stream rate.  Null for a choice that names no backend.  PortAudio that
// cannot start, or finds no output device, gives the null backend on the
// real clock, with the reason in `cannotOpen`.
ORVALE_VISIBLE std::unique_ptr<AudioBackend> CreateAudioBackend(const QString& choice, bool virtualClock,
                                                                QString* cannotOpen = nullptr);

} // namespace orvale::components::audioengine
