#include "components/audioengine/PortAudioBackend.h"
#include "components/audioengine/ClockedBackends.h"
#include "components/devices/PortAudioLibrary.h"
#include "components/devices/PortAudioWaveDevices.h"
#include "components/devices/QuietStderr.h"
#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace orvale::components::audioengine {

namespace {

constexpr int32_t kBlocksPerSecond = 100;
constexpr auto kTick = std::chrono::milliseconds(1000 / kBlocksPerSecond);
constexpr int kTicksPerCheck = 10;        // the callbacks are counted every 100 ms
constexpr int kQuietChecks = 10;          // a second without a callback: the device has gone
constexpr auto kCallBound = std::chrono::seconds(2);

constexpr int64_t kCatchUpBlocksPerTick = 20;   // an input's owed silence comes 200 ms a tick

using Stream = PortAudioBackend::Stream;

int64_t steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The callbacks hand the block to the renderer only while the stream is
// theirs; a stream the watchdog took over gets silence.
int outputCallback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                   PaStreamCallbackFlags, void* user) {
    auto& s = *static_cast<Stream*>(user);
    s.callbacks.fetch_add(1, std::memory_order_relaxed);
    s.lastCallback.store(steadyNanoseconds(), std::memory_order_relaxed);
    int expected = PortAudioBackend::kFree;
    if (!s.owner.compare_exchange_strong(expected, PortAudioBackend::kInCallback, std::memory_order_acquire)) {
        auto* out = static_cast<float*>(output);
        std::fill(out, out + frames * std::size_t(s.format.channels), 0.0f);
        return paContinue;
    }
    s.renderer->render(static_cast<float*>(output), int32_t(frames));
    s.owner.store(PortAudioBackend::kFree, std::memory_order_release);
    return paContinue;
}

int inputCallback(const void* input, void*, unsigned long frames, const PaStreamCallbackTimeInfo*,
                  PaStreamCallbackFlags, void* user) {
    auto& s = *static_cast<Stream*>(user);
    s.callbacks.fetch_add(1, std::memory_order_relaxed);
    s.lastCallback.store(steadyNanoseconds(), std::memory_order_relaxed);
    int expected = PortAudioBackend::kFree;
    if (!input ||
        !s.owner.compare_exchange_strong(expected, PortAudioBackend::kInCallback, std::memory_order_acquire))
        return paContinue;
    s.consumer->capture(static_cast<const float*>(input), int32_t(frames));
    s.owner.store(PortAudioBackend::kFree, std::memory_order_release);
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
    {
        std::lock_guard lock(watchMutex_);
        stopWatching_ = true;
    }
    watchWake_.notify_all();
    if (watchdog_.joinable()) watchdog_.join();
    while (!outputs_.empty()) close(true, outputs_.begin()->first);
    while (!inputs_.empty()) close(false, inputs_.begin()->first);
    if (initialised_ && !leftBehind_)
        bounded([pa = PortAudio()] { pa->Terminate(); }, QStringLiteral("ending PortAudio"));
}

bool PortAudioBackend::initialise(QString* reason) {
    if (initialised_) return true;
    // Opening the devices must never start a sound server.
    ::setenv("JACK_NO_START_SERVER", "1", 0);
    const PortAudioApi* pa = PortAudio();
    if (!pa) {
        if (reason) *reason = QStringLiteral("the PortAudio library cannot be loaded");
        return false;
    }
    QuietStderr quiet;
    if (const PaError error = pa->Initialize(); error != paNoError) {
        if (reason) *reason = QStringLiteral("PortAudio could not start (error %1)").arg(int(error));
        return false;
    }
    initialised_ = true;
    if (deviceIndex(true, 0) == paNoDevice) {
        if (reason) *reason = QStringLiteral("PortAudio finds no sound device to play on (no sound card, and no sound server answers)");
        return false;
    }
    return true;
}

void PortAudioBackend::noteFault(const QString& text) {
    {
        std::lock_guard lock(faultMutex_);
        if (fault_.isEmpty()) fault_ = text;
    }
    faultSerial_.fetch_add(1);
}

QString PortAudioBackend::fault() const {
    std::lock_guard lock(faultMutex_);
    return fault_;
}

bool PortAudioBackend::bounded(const std::function<void()>& call, const QString& what) {
    if (wedged_) return false;
    struct Done {
        std::mutex mutex;
        std::condition_variable wake;
        bool done = false;
    };
    auto done = std::make_shared<Done>();
    std::thread([done, call] {
        call();
        {
            std::lock_guard lock(done->mutex);
            done->done = true;
        }
        done->wake.notify_all();
    }).detach();
    std::unique_lock lock(done->mutex);
    if (done->wake.wait_for(lock, kCallBound, [&] { return done->done; })) return true;
    wedged_ = true;
    noteFault(QStringLiteral("%1: PortAudio did not answer within %2 s (its sound server has gone away); "
                             "the sound devices are left as they are")
                  .arg(what)
                  .arg(std::chrono::duration_cast<std::chrono::seconds>(kCallBound).count()));
    return false;
}

// Waits for a callback that is rendering to finish, then keeps the renderer
// for the watchdog.
void PortAudioBackend::takeOver(Stream& s) {
    for (;;) {
        int expected = kFree;
        if (s.owner.compare_exchange_weak(expected, kTakenOver, std::memory_order_acquire) || expected == kTakenOver)
            return;
        std::this_thread::yield();
    }
}

// Every 10 ms: clocks the streams it took over; every 100 ms: counts each
// stream's callbacks, takes over one that has been quiet for a second, and
// gives one back whose callbacks came back.
void PortAudioBackend::watch() {
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    int tick = 0;
    std::unique_lock wait(watchMutex_);
    while (!stopWatching_) {
        next += kTick;
        if (watchWake_.wait_until(wait, next, [this] { return stopWatching_; })) break;
        wait.unlock();
        {
            std::lock_guard lock(streamsMutex_);
            const bool check = ++tick % kTicksPerCheck == 0;
            for (auto* table : {&outputs_, &inputs_})
                for (auto& [device, s] : *table) {
                    const uint64_t seen = s->callbacks.load(std::memory_order_relaxed);
                    if (s->owner.load(std::memory_order_acquire) == kTakenOver) {
                        if (check && seen != s->seenCallbacks) {
                            s->owner.store(kFree, std::memory_order_release);   // the device is back
                            s->seenCallbacks = seen;
                            continue;
                        }
                        const int32_t frames = s->format.sampleRate / kBlocksPerSecond;
                        std::fill(s->buffer.begin(), s->buffer.end(), 0.0f);
                        if (s->output) {
                            s->renderer->render(s->buffer.data(), frames);
                            continue;
                        }
                        const int64_t owed = std::min(s->catchUpBlocks, kCatchUpBlocksPerTick);
                        s->catchUpBlocks -= owed;
                        for (int64_t i = 0; i <= owed; ++i) s->consumer->capture(s->buffer.data(), frames);
                        continue;
                    }
                    if (!check) continue;
                    if (seen != s->seenCallbacks) {
                        s->seenCallbacks = seen;
                        s->quietChecks = 0;
                    } else if (++s->quietChecks >= kQuietChecks) {
                        s->quietChecks = 0;
                        takeOver(*s);
                        // The input's recordings are owed the blocks since the last one the device took.
                        const int64_t quiet = steadyNanoseconds() - s->lastCallback.load(std::memory_order_relaxed);
                        s->catchUpBlocks = s->output ? 0 : std::max<int64_t>(0, quiet / (1000000000 / kBlocksPerSecond));
                        lost_.store(true);
                        noteFault(QStringLiteral("the sound device \"%1\" stopped taking audio (its sound server has "
                                                 "gone away, or the device was removed); the players go on without sound")
                                      .arg(s->name));
                    }
                }
        }
        // After a long stall (the machine suspended) the clock starts afresh.
        if (Clock::now() - next > std::chrono::milliseconds(200)) next = Clock::now();
        wait.lock();
    }
}

bool PortAudioBackend::open(bool output, int32_t device, StreamFormat& format, void* target) {
    if (!initialise()) return false;
    const PortAudioApi& pa = *PortAudio();
    auto& streams = output ? outputs_ : inputs_;
    if (streams.count(device)) return false;
    // Once a device has gone, PortAudio is not asked again (its calls may
    // wait for the server that went): a new stream is clocked by the
    // watchdog from the start, as the null backend would clock it.
    if (lost_.load() || wedged_) {
        auto s = std::make_unique<Stream>();
        s->output = output;
        s->device = device;
        s->format = format;
        s->owner.store(kTakenOver);
        s->buffer.assign(std::size_t(format.sampleRate / kBlocksPerSecond) * std::size_t(format.channels), 0.0f);
        if (output)
            s->renderer = static_cast<OutputRenderer*>(target);
        else
            s->consumer = static_cast<InputConsumer*>(target);
        std::lock_guard lock(streamsMutex_);
        streams[device] = s.release();
        return true;
    }
    const PaDeviceIndex index = deviceIndex(output, device);
    if (index == paNoDevice) return false;
    const PaDeviceInfo* info = pa.GetDeviceInfo(index);
    PaStreamParameters params{};
    params.device = index;
    params.channelCount = format.channels;
    params.sampleFormat = paFloat32;
    params.suggestedLatency = output ? info->defaultLowOutputLatency : info->defaultLowInputLatency;
    auto s = std::make_unique<Stream>();
    s->output = output;
    s->device = device;
    const PaHostApiInfo* api = pa.GetHostApiInfo(info->hostApi);
    s->name = api ? QStringLiteral("%1\" of \"%2").arg(QString::fromLocal8Bit(info->name), QString::fromLocal8Bit(api->name))
                  : QString::fromLocal8Bit(info->name);
    if (output)
        s->renderer = static_cast<OutputRenderer*>(target);
    else
        s->consumer = static_cast<InputConsumer*>(target);
    QuietStderr quiet;
    // The wanted rate when the device takes it, else the device's own.
    for (double rate : {double(format.sampleRate), info->defaultSampleRate}) {
        const PaError supported = output ? pa.IsFormatSupported(nullptr, &params, rate)
                                         : pa.IsFormatSupported(&params, nullptr, rate);
        if (supported != paFormatIsSupported) continue;
        PaStream* stream = nullptr;
        const unsigned long block = static_cast<unsigned long>(rate / kBlocksPerSecond);
        s->format = {int32_t(rate), format.channels};
        s->buffer.assign(std::size_t(block) * std::size_t(format.channels), 0.0f);
        const PaError opened = output ? pa.OpenStream(&stream, nullptr, &params, rate, block, paNoFlag,
                                                      outputCallback, s.get())
                                      : pa.OpenStream(&stream, &params, nullptr, rate, block, paNoFlag,
                                                      inputCallback, s.get());
        if (opened != paNoError) continue;
        s->lastCallback.store(steadyNanoseconds());
        if (pa.StartStream(stream) != paNoError) {
            pa.CloseStream(stream);
            continue;
        }
        format.sampleRate = int32_t(rate);
        s->stream = stream;
        {
            std::lock_guard lock(streamsMutex_);
            streams[device] = s.release();
        }
        if (!watchdog_.joinable()) watchdog_ = std::thread([this] { watch(); });
        return true;
    }
    return false;
}

void PortAudioBackend::close(bool output, int32_t device) {
    Stream* s = nullptr;
    {
        std::lock_guard lock(streamsMutex_);
        auto& streams = output ? outputs_ : inputs_;
        auto it = streams.find(device);
        if (it == streams.end()) return;
        s = it->second;
        streams.erase(it);   // the watchdog clocks it no more
    }
    if (!s->stream) {   // clocked by the watchdog only
        delete s;
        return;
    }
    // A stream whose device stopped taking audio is not stopped or closed:
    // PortAudio would wait on a server that hangs, and its JACK host aborts
    // the process when the server does not answer.  It is left behind as it
    // stands (its callback, should the server come back, plays silence), and
    // PortAudio is not ended.
    if (s->owner.load(std::memory_order_acquire) == kTakenOver) {
        leftBehind_ = true;
        return;
    }
    // The callback lets go of the renderer first: once this returns nothing
    // calls it again, whatever becomes of the stop below.
    takeOver(*s);
    const bool stopped = bounded(
        [pa = PortAudio(), stream = static_cast<PaStream*>(s->stream)] {
            pa->StopStream(stream);
            pa->CloseStream(stream);
        },
        QStringLiteral("closing the stream of the sound device \"%1\"").arg(s->name));
    // A stream left behind may still call back (into silence): its record stays.
    if (stopped) delete s;
}

bool PortAudioBackend::openOutput(int32_t device, StreamFormat& format, OutputRenderer* renderer) {
    return open(true, device, format, renderer);
}
void PortAudioBackend::closeOutput(int32_t device) { close(true, device); }
bool PortAudioBackend::openInput(int32_t device, StreamFormat& format, InputConsumer* consumer) {
    return open(false, device, format, consumer);
}
void PortAudioBackend::closeInput(int32_t device) { close(false, device); }

std::unique_ptr<AudioBackend> CreateAudioBackend(const QString& choice, bool virtualClock, QString* cannotOpen) {
    const QString s = choice.trimmed();
    if (s.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return std::make_unique<NullBackend>(virtualClock);
    if (s.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) && s.size() > 5)
        return std::make_unique<FileBackend>(s.mid(5), virtualClock);
    if (s.compare(QLatin1String("portaudio"), Qt::CaseInsensitive) == 0) {
        auto backend = std::make_unique<PortAudioBackend>();
        QString reason;
        if (backend->initialise(&reason)) return backend;
        if (cannotOpen) *cannotOpen = reason;
        return std::make_unique<NullBackend>(false);
    }
    return nullptr;
}

} // namespace orvale::components::audioengine
