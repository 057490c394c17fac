/*
 * Connects players and recorders to the sound devices: each output device gets a mixer that the
 * backend pulls blocks from, each input device a hub that hands its blocks to the recordings. On
 * the real clock a decoder thread reads ahead for the players, a writer thread stores what was
 * recorded and a timer delivers events; on the virtual clock advance does all of this in turn, one
 * 10 ms block at a time. voicesMutex_ guards the voice lists and the flags the threads share. The
 * device, client and timer tables have no lock, so the calls that touch them must come from one
 * thread.
 */
#include "components/audioengine/AudioEngine.h"
#include "components/audioengine/DecodePool.h"
#include "components/audioengine/OutputMixer.h"
#include "components/audioengine/PlayerVoice.h"
#include "components/audioengine/RecorderVoice.h"
#include <QTimer>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>

namespace orvale::components::audioengine {

// One input device's stream: every recording on the device takes each block.
class InputHub final : public InputConsumer {
public:
    // A ninth recording on the same device finds no slot, and its attach fails.
    static constexpr int kMaxVoices = 8;
    // Claims the first empty slot with one atomic exchange, so the audio thread can go through the
    // slots meanwhile without a lock. A voice added twice would take two slots and receive each
    // block twice.
    bool add(RecorderVoice* voice) {
        for (auto& slot : slots_) {
            RecorderVoice* empty = nullptr;
            if (slot.compare_exchange_strong(empty, voice)) return true;
        }
        return false;
    }
    // Clearing the slot does not stop a capture that has already loaded the pointer. The caller
    // must keep the voice alive until the stream is closed or `blocks` has moved on far enough.
    void remove(RecorderVoice* voice) {
        for (auto& slot : slots_) {
            RecorderVoice* expected = voice;
            if (slot.compare_exchange_strong(expected, nullptr)) return;
        }
    }
    void capture(const float* in, int32_t frames) override {
        for (auto& slot : slots_)
            if (RecorderVoice* voice = slot.load(std::memory_order_acquire)) voice->capture(in, frames);
        // Counted only after the voices have had the block, so whoever sees the number rise knows
        // that the calls for that block are over.
        blocks.fetch_add(1, std::memory_order_release);
    }
    std::atomic<uint64_t> blocks{0};

private:
    std::array<std::atomic<RecorderVoice*>, kMaxVoices> slots_{};
};

// The state of one input device. It is made on first use and stays in the table after its stream
// closes, which keeps the overrun count and lets the device be opened again. The backend holds a
// plain pointer to `hub`, so the stream must be closed before this goes.
struct AudioEngine::Input {
    InputHub hub;
    StreamFormat format;
    bool open = false;
    int users = 0;
    std::vector<std::shared_ptr<RecorderVoice>> voices;
    // Overruns of recordings that have since been detached; those still attached are added when
    // the total is asked for.
    int64_t overrunsBefore = 0;
};

namespace {

// This mutex guards the two values below. All three are local statics, made on first use, so they
// are ready even for a caller that runs during the program's static initialisation.
std::mutex& defaultMutex() {
    static std::mutex m;
    return m;
}
QString& chosenBackend() {
    static QString choice;
    return choice;
}
// A weak reference: the shared engine lives as long as somebody holds it, and the next call of
// Default after that makes a new one.
std::weak_ptr<AudioEngine>& defaultEngine() {
    static std::weak_ptr<AudioEngine> engine;
    return engine;
}

} // namespace

// Counts for the next engine that Default makes; one that already exists keeps its backend. An
// empty choice brings back the built-in default.
void AudioEngine::SetDefaultBackend(const QString& choice) {
    std::lock_guard lock(defaultMutex());
    chosenBackend() = choice.trimmed();
}

// The environment variable comes first, then the program's choice, then PortAudio. A variable
// holding only spaces counts as not set.
QString AudioEngine::DefaultBackendChoice() {
    const QString fromEnvironment = qEnvironmentVariable("ORVALE_AUDIO_BACKEND").trimmed();
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    std::lock_guard lock(defaultMutex());
    return chosenBackend().isEmpty() ? QStringLiteral("portaudio") : chosenBackend();
}

std::shared_ptr<AudioEngine> AudioEngine::Default() {
    // Asked before the lock is taken, because DefaultBackendChoice locks the same mutex and a
    // std::mutex cannot be locked twice by one thread.
    const QString choice = DefaultBackendChoice();
    const bool asked = !qEnvironmentVariable("ORVALE_AUDIO_BACKEND").trimmed().isEmpty();
    std::lock_guard lock(defaultMutex());
    if (auto engine = defaultEngine().lock()) return engine;
    Options options;
    options.backend = choice;
    options.virtualClock = false;
    // Falling back to silence without reporting a fault is allowed only when neither the
    // environment nor the program named a backend.
    options.nullWhenNoDevice = !asked && chosenBackend().isEmpty();
    auto engine = std::make_shared<AudioEngine>(options);
    defaultEngine() = engine;
    return engine;
}

std::shared_ptr<AudioEngine> AudioEngine::DefaultIfMade() {
    std::lock_guard lock(defaultMutex());
    return defaultEngine().lock();
}

AudioEngine::AudioEngine(const Options& options) : options_(options) {
    // Up to four decoding threads, the decoder's own included.
    const int cores = int(std::thread::hardware_concurrency());
    // Leaves one core to the rest: 8 cores give 3 workers, 1 core gives none. hardware_concurrency
    // may return 0 when it cannot tell, and the clamp turns the resulting -1 into 0 too.
    pool_ = std::make_unique<DecodePool>(std::clamp(cores - 1, 0, 3));
    QString cannotOpen;
    backend_ = CreateAudioBackend(options.backend, options.virtualClock, &cannotOpen);
    // A choice that names no backend gives a null pointer; the null backend takes its place, since
    // the calls below use backend_ unchecked.
    if (!backend_) backend_ = CreateAudioBackend(QStringLiteral("null"), options.virtualClock);
    virtual_ = backend_->isVirtual();
    if (cannotOpen.isEmpty()) return;
    // Somebody asked for this backend by name, so the reason is kept for backendFault instead of
    // only being printed.
    if (!options.nullWhenNoDevice) {
        openFault_ = QStringLiteral("the audio backend \"%1\" cannot open: %2").arg(options.backend.trimmed(), cannotOpen);
        return;
    }
    // Nothing was asked for and nothing can sound: said once, and the players
    // go on as on a machine without a sound card.
    std::fprintf(stderr, "%s: %s: the players sound nowhere (the null audio backend)\n", program_invocation_short_name,
                 qPrintable(cannotOpen));
}

// The order matters. The threads end first, since they use the pool and the voices; then the timer
// goes, so that no events are delivered from a half-closed engine; then the streams close while
// the mixers and hubs their callbacks point to still exist; the backend goes last.
AudioEngine::~AudioEngine() {
    {
        // Set under the lock, so that the decoder cannot test the flag, miss the change and then
        // sleep through the notification.
        std::lock_guard lock(voicesMutex_);
        stopping_ = true;
    }
    decoderWake_.notify_all();
    if (decoder_.joinable()) decoder_.join();
    if (writer_.joinable()) writer_.join();
    pool_.reset();
    delivery_.reset();
    for (auto& [device, input] : inputs_)
        if (input->open) backend_->closeInput(device);
    for (auto& [device, output] : outputs_) backend_->closeOutput(device);
    backend_.reset();
}

QString AudioEngine::backendName() const { return backend_->name(); }

// A failure to open hides later faults of the backend that runs in its place.
QString AudioEngine::backendFault() const { return openFault_.isEmpty() ? backend_->fault() : openFault_; }

// May be called repeatedly; only the first call does anything. A virtual engine starts no threads
// and no timer. The timer fires in the thread that makes this call, which therefore needs a
// running Qt event loop.
void AudioEngine::start() {
    if (started_) return;
    started_ = true;
    if (virtual_) return;
    decoder_ = std::thread([this] { decoderLoop(); });
    writer_ = std::thread([this] { writerLoop(); });
    delivery_ = std::make_unique<QTimer>();
    delivery_->setInterval(10);
    QObject::connect(delivery_.get(), &QTimer::timeout, [this] { deliverEvents(); });
    delivery_->start();
}

// Reads ahead for every voice; sleeps when there is nothing to read and
// wakes at once for a new file, a cue or a seek.
void AudioEngine::decoderLoop() {
    std::vector<std::shared_ptr<PlayerVoice>> snapshot;
    for (;;) {
        {
            std::unique_lock lock(voicesMutex_);
            // Returns at once when work was flagged, else after 5 ms, so read-ahead that playing
            // has used up is refilled even if nobody calls wakeDecoder.
            decoderWake_.wait_for(lock, std::chrono::milliseconds(5), [this] { return stopping_ || decoderWork_; });
            if (stopping_) return;
            // Cleared under the same lock that covers the copy: a request made later sets the flag
            // again and gets a new round.
            decoderWork_ = false;
            // The copied shared pointers keep the voices alive while they decode without the lock,
            // even if one is detached meanwhile.
            snapshot = voices_;
        }
        bool more = true;
        while (more) {
            std::atomic<bool> work{false};
            pool_->run(int(snapshot.size()), [&](int i) {
                if (snapshot[std::size_t(i)]->decode()) work.store(true);
            });
            // Rounds go on until no voice had anything to decode.
            more = work.load();
            std::lock_guard lock(voicesMutex_);
            if (stopping_) return;
            // A new request ends the rounds early, so that a voice missing from the copy is picked
            // up. The flag stays set, and the next wait returns immediately.
            if (decoderWork_) break;
        }
        // Lets go of detached voices before the thread sleeps.
        snapshot.clear();
    }
}

// Every 20 ms or so, moves what the recordings have captured on to their files. The list is copied
// under the lock but written outside it, so a slow disk does not hold up attach, detach or the
// decoder. A stop is noticed only at the start of a round, so the destructor may wait for one
// write and one sleep.
void AudioEngine::writerLoop() {
    std::vector<std::shared_ptr<RecorderVoice>> snapshot;
    for (;;) {
        {
            std::lock_guard lock(voicesMutex_);
            if (stopping_) return;
            snapshot = recordings_;
        }
        for (auto& voice : snapshot) voice->write();
        snapshot.clear();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void AudioEngine::wakeDecoder() {
    {
        // Setting the flag under the mutex closes the gap between the decoder's test and its
        // sleep, in which a bare notification would be lost.
        std::lock_guard lock(voicesMutex_);
        decoderWork_ = true;
    }
    decoderWake_.notify_one();
}

// Decoding goes in rounds: one starts when some voice needs it (a new
// position or loop to read, or less than half its read-ahead left) and then
// tops up every voice with room, so that the rounds are few, each keeps the
// workers busy, and voices that play side by side come to be read together.
void AudioEngine::decodeNow() {
    std::vector<std::shared_ptr<PlayerVoice>> snapshot;
    {
        std::lock_guard lock(voicesMutex_);
        if (std::none_of(voices_.begin(), voices_.end(), [](const auto& voice) { return voice->needsDecode(); }))
            return;
        for (const auto& voice : voices_)
            if (voice->wantsDecode()) snapshot.push_back(voice);
    }
    // Each index stands for a different voice, so no voice is decoded by two threads, and each is
    // filled until it has no more room or nothing left to read.
    pool_->run(int(snapshot.size()), [&](int i) {
        while (snapshot[std::size_t(i)]->decode()) {}
    });
}

// Moves the virtual clock by whole blocks of 10 ms, rounded to the nearest: 0.254 s is 25 blocks,
// and a negative time is none. Does nothing on the real clock.
void AudioEngine::advance(double seconds) {
    if (!virtual_) return;
    start();
    const auto blocks = uint64_t(std::llround(std::max(0.0, seconds) * 100.0));
    for (uint64_t i = 0; i < blocks; ++i) {
        // Decoding comes before rendering so that the block has samples to play; recordings are
        // written and events delivered afterwards, so handlers see the state at the end of the
        // block.
        decodeNow();
        backend_->renderBlock(options_.sampleRate / 100);
        std::vector<std::shared_ptr<RecorderVoice>> recordings;
        {
            std::lock_guard lock(voicesMutex_);
            recordings = recordings_;
        }
        for (auto& r : recordings) r->write();
        ++blocksDone_;
        deliverEvents();
        while (!timers_.empty() && timers_.begin()->first <= blocksDone_) {
            // Taken out of the table before it runs, because the action may call callAt itself.
            // One that it adds for a time already reached still runs in this block.
            auto action = std::move(timers_.begin()->second);
            timers_.erase(timers_.begin());
            action();
        }
    }
}

// `seconds` is a position on the virtual clock, not a delay from now: 0.5 is due once blocksDone_
// reaches 50. Times before zero count as zero.
void AudioEngine::callAt(double seconds, std::function<void()> action) {
    timers_.emplace(uint64_t(std::max<long long>(0, std::llround(seconds * 100.0))), std::move(action));
}

// Each control delivers its own events; a handler may close, reopen or even
// destroy any control, so the list is walked by number.
void AudioEngine::deliverEvents() {
    std::vector<int> ids;
    ids.reserve(clients_.size());
    for (const auto& [id, client] : clients_) ids.push_back(id);
    // Several faults between two deliveries give each control one call. The count is stored before
    // the handlers run, so a fault they cause is told next time.
    if (const uint64_t faults = backend_->faultSerial(); faults != faultsTold_) {
        faultsTold_ = faults;
        for (int id : ids)
            if (auto it = clients_.find(id); it != clients_.end()) it->second->audioFault();
    }
    for (int id : ids) {
        auto it = clients_.find(id);
        if (it != clients_.end()) it->second->deliverQueued();
    }
    collectRetired(false);
}

// Numbers are handed out in rising order and not reused, so an old number in deliverEvents cannot
// reach a newer control. The pointer is not owned: a client must unregister before it is
// destroyed.
int AudioEngine::registerClient(EngineClient* client) {
    const int id = nextClient_++;
    clients_[id] = client;
    return id;
}

void AudioEngine::unregisterClient(int id) { clients_.erase(id); }

// The first voice on a device opens its stream, and later ones share it. On failure the voice is
// in no list and the user count is unchanged. Each success needs one matching detach.
bool AudioEngine::attach(int32_t device, const std::shared_ptr<PlayerVoice>& voice) {
    auto it = outputs_.find(device);
    if (it == outputs_.end()) {
        auto mixer = std::make_unique<OutputMixer>(options_.channels);
        StreamFormat format{options_.sampleRate, options_.channels};
        if (!backend_->openOutput(device, format, mixer.get())) return false;
        it = outputs_.emplace(device, Output{std::move(mixer), 0}).first;
    }
    if (!it->second.mixer->add(voice.get())) {
        // No users means the stream was opened just now for this voice, so it is closed again.
        if (it->second.users == 0) releaseOutput(device);
        return false;
    }
    ++it->second.users;
    {
        std::lock_guard lock(voicesMutex_);
        voices_.push_back(voice);
    }
    wakeDecoder();
    return true;
}

void AudioEngine::detach(int32_t device, const std::shared_ptr<PlayerVoice>& voice) {
    {
        std::lock_guard lock(voicesMutex_);
        voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
    }
    auto it = outputs_.find(device);
    if (it == outputs_.end()) return;
    OutputMixer* mixer = it->second.mixer.get();
    mixer->remove(voice.get());
    // The callback may be inside this voice right now. The reference kept here, with the block
    // count at removal, stops it from being destroyed until collectRetired sees that the callback
    // has moved on.
    retired_.push_back({voice, mixer, mixer->blocks.load()});
    if (--it->second.users == 0) releaseOutput(device);
    collectRetired(false);
}

// A stream with no users closes; the backend waits for its callback to end,
// so every voice that was in its mixer can go.
void AudioEngine::releaseOutput(int32_t device) {
    auto it = outputs_.find(device);
    if (it == outputs_.end()) return;
    // Closing must come before the mixer is erased, as the backend renders through a plain pointer
    // to it.
    backend_->closeOutput(device);
    OutputMixer* mixer = it->second.mixer.get();
    // The mixer is about to go, so the retired voices must not refer to it; a null mixer tells
    // collectRetired that they can be dropped.
    for (auto& r : retired_)
        if (r.mixer == mixer) r.mixer = nullptr;
    // The count stays readable after the stream has gone.
    closedUnderruns_[device] += mixer->underruns.load();
    outputs_.erase(it);
}

void AudioEngine::collectRetired(bool all) {
    // Removed at block 40, a voice goes at 42: the first new count may belong to a block that had
    // begun before the removal, the second to one that began after it. On the virtual clock no
    // callback runs in between, so nothing has to wait.
    retired_.erase(std::remove_if(retired_.begin(), retired_.end(),
                                  [&](const Retired& r) {
                                      if (all || virtual_ || !r.mixer) return true;
                                      // The callback has finished two blocks since, or is not running.
                                      return r.mixer->blocks.load() >= r.block + 2;
                                  }),
                   retired_.end());
}

int64_t AudioEngine::underruns(int32_t device) const {
    int64_t total = 0;
    if (auto it = closedUnderruns_.find(device); it != closedUnderruns_.end()) total += it->second;
    if (auto it = outputs_.find(device); it != outputs_.end() && it->second.mixer)
        total += it->second.mixer->underruns.load();
    return total;
}

// Opens the device's stream if it is closed, even with no recording attached yet, because only the
// open stream tells the format it really runs at. After a failure the entry remains and the next
// call tries again.
bool AudioEngine::inputFormat(int32_t device, StreamFormat& format) {
    auto& input = inputs_[device];
    if (!input) input = std::make_unique<Input>();
    if (!input->open) {
        StreamFormat wanted{options_.sampleRate, options_.channels};
        if (!backend_->openInput(device, wanted, &input->hub)) return false;
        input->format = wanted;
        input->open = true;
    }
    format = input->format;
    return true;
}

// `rate` and `channels` receive the format the device runs at, which may differ from the engine's
// own; they are left alone on failure.
bool AudioEngine::attach(int32_t device, const std::shared_ptr<RecorderVoice>& voice, int32_t& rate,
                         int32_t& channels) {
    StreamFormat format;
    if (!inputFormat(device, format)) return false;
    Input& input = *inputs_[device];
    if (!input.hub.add(voice.get())) return false;
    ++input.users;
    input.voices.push_back(voice);
    {
        std::lock_guard lock(voicesMutex_);
        recordings_.push_back(voice);
    }
    rate = format.sampleRate;
    channels = format.channels;
    return true;
}

void AudioEngine::detach(int32_t device, const std::shared_ptr<RecorderVoice>& voice) {
    auto it = inputs_.find(device);
    if (it == inputs_.end()) return;
    Input& input = *it->second;
    input.hub.remove(voice.get());
    {
        std::lock_guard lock(voicesMutex_);
        recordings_.erase(std::remove(recordings_.begin(), recordings_.end(), voice), recordings_.end());
    }
    // Added before the voice leaves the list, so its overruns stay in the device's total.
    input.overrunsBefore += voice->overruns.load();
    input.voices.erase(std::remove(input.voices.begin(), input.voices.end(), voice), input.voices.end());
    // Closing the stream waits for its callback, after which the voice may go.
    if (--input.users <= 0 && input.open) {
        backend_->closeInput(device);
        input.open = false;
        input.users = 0;
    } else if (!virtual_) {
        // Another recording keeps the stream open: wait until the callback
        // has let go of this one.
        const uint64_t seen = input.hub.blocks.load();
        // Waits for two more blocks, by the same reasoning as for players, but for at most 100 * 5
        // ms, so a device that has stopped delivering cannot hang the caller.
        for (int i = 0; i < 100 && input.hub.blocks.load() < seen + 2; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// A device that was never used has no entry and reports 0.
int64_t AudioEngine::overruns(int32_t device) const {
    auto it = inputs_.find(device);
    if (it == inputs_.end()) return 0;
    int64_t total = it->second->overrunsBefore;
    for (const auto& voice : it->second->voices) total += voice->overruns.load();
    return total;
}

} // namespace orvale::components::audioengine
