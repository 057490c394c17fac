// The audio engine behind the player and recorder controls: one backend, one
// mixer (and one output stream) per output device, one input stream per input
// device, a decoder thread that reads every open file ahead (with a few
// workers, so that many files decode side by side), a writer thread
// that takes recordings to disk, and the delivery of the audio side's events
// on the user-interface thread.
//
// Clocks.  With the PortAudio backend, or the null and file backends paced by
// the real clock, the device drives the mixing and a 10 ms timer on the
// user-interface thread delivers the queued events.  With a virtual clock
// nothing moves until advance(dt): it renders 10 ms blocks one after another,
// and after each block delivers the events queued during it and fires the
// timers that fell due (callAt).  The decoder and writer then run on the
// caller's thread before and after each block, so a test is deterministic.
//
// The process's engine (Default) is made on first use from the backend named
// by ORVALE_AUDIO_BACKEND ("portaudio", "null" or "file:<folder>"), else the
// one set with SetDefaultBackend (the audio settings' choice), else PortAudio.
// PortAudio is started only then.  When it cannot start or has no output
// device, the engine runs on the null backend (real clock): a backend that
// was asked for (by the environment, the settings or the options) is then a
// fault (backendFault); PortAudio as the default when nothing was asked is
// not, and one line on standard error says where the audio goes.  It lives
// while any control holds it.
//
// Faults that arise later (a device file that cannot be written, a device
// that stops taking audio) reach the controls: each control with an open
// file reports AudioError (aeeDeviceLost) when its events are next delivered.
//
// The engine is linked into the engine library (hvOrvale3) alone, whose
// players take it: that library exports it, so that a host can give its
// players an engine of its own (the file backend on the virtual clock, say)
// and advance it.
#pragma once
#include "components/audioengine/AudioBackend.h"
#include "platform/export.h"
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QTimer;

namespace orvale::components::audioengine {

class DecodePool;
class OutputMixer;
class InputHub;
class PlayerVoice;
class RecorderVoice;

// A control as the engine sees it: it delivers its queued events when asked.
class EngineClient {
public:
    virtual ~EngineClient() = default;
    virtual void deliverQueued() = 0;
    // The backend met a fault since the last delivery (backendFault says which).
    virtual void audioFault() {}
};

class ORVALE_VISIBLE AudioEngine {
public:
    struct Options {
        QString backend = QStringLiteral("null");   // as ORVALE_AUDIO_BACKEND
        bool virtualClock = true;
        int32_t sampleRate = 48000;   // the rate streams are opened at
        int32_t channels = 2;
        // PortAudio was not asked for, only taken as the default: without a
        // device the null backend plays, with a line saying so, not a fault.
        bool nullWhenNoDevice = false;
    };

    explicit AudioEngine(const Options& options);
    ~AudioEngine();

    // The line saying why a backend choice ("portaudio", "null",
    // "file:<folder>") names no backend; empty for a good one.
    static QString BackendChoiceFault(const QString& choice);
    // What the backend could not do (AudioBackend::fault); empty when all went well.
    QString backendFault() const;
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    static std::shared_ptr<AudioEngine> Default();
    // The process's engine when one is alive; null otherwise (none is made).
    static std::shared_ptr<AudioEngine> DefaultIfMade();
    // The backend the process's engine is to use when the environment names
    // none; takes effect when that engine is next made.
    static void SetDefaultBackend(const QString& choice);
    // The backend the process's engine would be made with now.
    static QString DefaultBackendChoice();

    QString backendName() const;
    bool isVirtual() const { return virtual_; }
    int32_t sampleRate() const { return options_.sampleRate; }
    int32_t channels() const { return options_.channels; }
    AudioBackend& backend() { return *backend_; }

    // Starts the decoder and writer threads and the event delivery (real
    // clock); any number of calls.
    void start();

    // ---- virtual clock ----
    void advance(double seconds);
    double now() const { return double(blocksDone_) / 100.0; }
    void callAt(double seconds, std::function<void()> action);

    // Delivers every control's queued events (user-interface thread).
    void deliverEvents();

    // Underruns of the voices that played on an output device, overruns of
    // the recordings on an input device.
    int64_t underruns(int32_t device) const;
    int64_t overruns(int32_t device) const;

    // ---- for the controls ----
    int registerClient(EngineClient* client);
    void unregisterClient(int id);
    // Adds the voice to its device's mixer (opening the stream on first use)
    // and to the decoder; false when the device cannot be opened.
    bool attach(int32_t device, const std::shared_ptr<PlayerVoice>& voice);
    void detach(int32_t device, const std::shared_ptr<PlayerVoice>& voice);
    bool attach(int32_t device, const std::shared_ptr<RecorderVoice>& voice, int32_t& rate, int32_t& channels);
    void detach(int32_t device, const std::shared_ptr<RecorderVoice>& voice);
    // The format an input device's stream runs at, opening it for the asking
    // when needed; false when it cannot be opened.
    bool inputFormat(int32_t device, StreamFormat& format);
    // Tells the decoder there is work (a new file, a cue or a seek).
    void wakeDecoder();
    // Decodes every voice now (virtual clock; the real clock has its thread).
    void decodeNow();

private:
    struct Output {
        std::unique_ptr<OutputMixer> mixer;
        int users = 0;
    };
    struct Input;
    struct Retired {
        std::shared_ptr<PlayerVoice> voice;
        OutputMixer* mixer = nullptr;
        uint64_t block = 0;
    };

    void decoderLoop();
    void writerLoop();
    void collectRetired(bool all);
    void releaseOutput(int32_t device);

    Options options_;
    bool virtual_ = true;
    std::unique_ptr<AudioBackend> backend_;
    std::map<int32_t, Output> outputs_;
    std::map<int32_t, int64_t> closedUnderruns_;
    std::map<int32_t, std::unique_ptr<Input>> inputs_;
    std::vector<Retired> retired_;
    std::map<int, EngineClient*> clients_;
    int nextClient_ = 1;
    uint64_t blocksDone_ = 0;
    QString openFault_;            // the backend asked for could not open
    uint64_t faultsTold_ = 0;      // the backend's fault serial the controls were told of
    std::multimap<uint64_t, std::function<void()>> timers_;

    std::mutex voicesMutex_;
    std::vector<std::shared_ptr<PlayerVoice>> voices_;
    std::vector<std::shared_ptr<RecorderVoice>> recordings_;
    std::condition_variable decoderWake_;
    bool decoderWork_ = false;
    bool stopping_ = false;
    bool started_ = false;
    std::thread decoder_;
    std::thread writer_;
    std::unique_ptr<QTimer> delivery_;
    std::unique_ptr<DecodePool> pool_;
};

} // namespace orvale::components::audioengine
