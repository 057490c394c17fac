// The machine's sound devices through PortAudio (ALSA, PulseAudio or JACK, as
// the default host API is).  Device n is entry n-1 of the wave-out (or
// wave-in) list of the wave device table: the default host API's devices that
// can play (record), in PortAudio's order; 0 is the host API's default device.
// Streams are 32-bit float, interleaved, in 10 ms blocks.
#pragma once
#include "components/audioengine/AudioBackend.h"
#include <map>

namespace orvale::components::audioengine {

class PortAudioBackend final : public AudioBackend {
public:
    PortAudioBackend();
    ~PortAudioBackend() override;
    QString name() const override { return QStringLiteral("portaudio"); }
    // Starts PortAudio; false when it cannot start or there is no output device.
    bool initialise();
    bool openOutput(int32_t device, StreamFormat& format, OutputRenderer* renderer) override;
    void closeOutput(int32_t device) override;
    bool openInput(int32_t device, StreamFormat& format, InputConsumer* consumer) override;
    void closeInput(int32_t device) override;

private:
    bool open(bool output, int32_t device, StreamFormat& format, void* target);
    void close(bool output, int32_t device);

    bool initialised_ = false;
    std::map<int32_t, void*> outputs_;
    std::map<int32_t, void*> inputs_;
};

} // namespace orvale::components::audioengine
