#include "components/audioengine/PortAudioBackend.h"
#include "components/audioengine/ClockedBackends.h"
#include "components/devices/PortAudioLibrary.h"
#include "components/devices/PortAudioWaveDevices.h"
#include "components/devices/QuietStderr.h"
#include <cstdlib>

namespace orvale::components::audioengine {

namespace {

constexpr int32_t kBlocksPerSecond = 100;

int outputCallback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                   PaStreamCallbackFlags, void* user) {
    static_cast<OutputRenderer*>(user)->render(static_cast<float*>(output), int32_t(frames));
    return paContinue;
}

int inputCallback(const void* input, void*, unsigned long frames, const PaStreamCallbackTimeInfo*,
                  PaStreamCallbackFlags, void* user) {
    if (input) static_cast<InputConsumer*>(user)->capture(static_cast<const float*>(input), int32_t(frames));
    return paContinue;
}

// The PortAudio device of a control's device number: n is entry n-1 of the
// wave device lists, 0 the default device.
PaDeviceIndex deviceIndex(bool output, int32_t device) {
    const int index = PortAudioDeviceIndex(output, device <= 0 ? -1 : device - 1);
    return index < 0 ? paNoDevice : PaDeviceIndex(index);
}

} // namespace

PortAudioBackend::PortAudioBackend() = default;

PortAudioBackend::~PortAudioBackend() {
    while (!outputs_.empty()) close(true, outputs_.begin()->first);
    while (!inputs_.empty()) close(false, inputs_.begin()->first);
    if (initialised_) PortAudio()->Terminate();
}

bool PortAudioBackend::initialise() {
    if (initialised_) return true;
    // Opening the devices must never start a sound server.
    ::setenv("JACK_NO_START_SERVER", "1", 0);
    const PortAudioApi* pa = PortAudio();
    if (!pa) return false;
    QuietStderr quiet;
    if (pa->Initialize() != paNoError) return false;
    initialised_ = true;
    return deviceIndex(true, 0) != paNoDevice;
}

bool PortAudioBackend::open(bool output, int32_t device, StreamFormat& format, void* target) {
    if (!initialise()) return false;
    const PortAudioApi& pa = *PortAudio();
    auto& streams = output ? outputs_ : inputs_;
    if (streams.count(device)) return false;
    const PaDeviceIndex index = deviceIndex(output, device);
    if (index == paNoDevice) return false;
    const PaDeviceInfo* info = pa.GetDeviceInfo(index);
    PaStreamParameters params{};
    params.device = index;
    params.channelCount = format.channels;
    params.sampleFormat = paFloat32;
    params.suggestedLatency = output ? info->defaultLowOutputLatency : info->defaultLowInputLatency;
    QuietStderr quiet;
    // The wanted rate when the device takes it, else the device's own.
    for (double rate : {double(format.sampleRate), info->defaultSampleRate}) {
        const PaError supported = output ? pa.IsFormatSupported(nullptr, &params, rate)
                                         : pa.IsFormatSupported(&params, nullptr, rate);
        if (supported != paFormatIsSupported) continue;
        PaStream* stream = nullptr;
        const unsigned long block = static_cast<unsigned long>(rate / kBlocksPerSecond);
        const PaError opened = output ? pa.OpenStream(&stream, nullptr, &params, rate, block, paNoFlag,
                                                      outputCallback, target)
                                      : pa.OpenStream(&stream, &params, nullptr, rate, block, paNoFlag,
                                                      inputCallback, target);
        if (opened != paNoError) continue;
        if (pa.StartStream(stream) != paNoError) {
            pa.CloseStream(stream);
            continue;
        }
        format.sampleRate = int32_t(rate);
        streams[device] = stream;
        return true;
    }
    return false;
}

void PortAudioBackend::close(bool output, int32_t device) {
    auto& streams = output ? outputs_ : inputs_;
    auto it = streams.find(device);
    if (it == streams.end()) return;
    // Stopping waits until the callback has returned for the last time.
    const PortAudioApi& pa = *PortAudio();
    pa.StopStream(static_cast<PaStream*>(it->second));
    pa.CloseStream(static_cast<PaStream*>(it->second));
    streams.erase(it);
}

bool PortAudioBackend::openOutput(int32_t device, StreamFormat& format, OutputRenderer* renderer) {
    return open(true, device, format, renderer);
}
void PortAudioBackend::closeOutput(int32_t device) { close(true, device); }
bool PortAudioBackend::openInput(int32_t device, StreamFormat& format, InputConsumer* consumer) {
    return open(false, device, format, consumer);
}
void PortAudioBackend::closeInput(int32_t device) { close(false, device); }

std::unique_ptr<AudioBackend> CreateAudioBackend(const QString& choice, bool virtualClock) {
    const QString s = choice.trimmed();
    if (s.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return std::make_unique<NullBackend>(virtualClock);
    if (s.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) && s.size() > 5)
        return std::make_unique<FileBackend>(s.mid(5), virtualClock);
    if (s.compare(QLatin1String("portaudio"), Qt::CaseInsensitive) == 0) {
        auto backend = std::make_unique<PortAudioBackend>();
        // A machine without a sound card plays on the null backend.
        if (backend->initialise()) return backend;
        return std::make_unique<NullBackend>(false);
    }
    return nullptr;
}

} // namespace orvale::components::audioengine
