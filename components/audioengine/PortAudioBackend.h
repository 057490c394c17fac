// The machine's sound devices through PortAudio (ALSA, PulseAudio or JACK, as
// the default host API is).  Device n is entry n-1 of the wave-out (or
// wave-in) list of the wave device table: the default host API's devices that
// can play (record), in PortAudio's order; 0 is the host API's default device.
// Streams are 32-bit float, interleaved, in 10 ms blocks.
//
// A device that goes away while it plays (a sound server that stops, a USB
// card pulled out) stops calling back.  A watchdog notices that within a
// second, says so in fault(), and from then on clocks the stream's mixer
// itself every 10 ms, as the null backend does, so the players' positions and
// events go on; what they play reaches nobody.  An input taken over is owed
// the time between the last block the device took and the notice: its
// recordings get that much silence too (over the next few ticks), so a
// recording is as long as the time it ran.  PortAudio's own calls that
// wait for a device (stopping and closing a stream, ending PortAudio) are
// given two seconds each: one that does not return by then is left behind,
// the stream with it, and no later PortAudio call is made, so closing the
// players always returns.  A stream whose device stopped taking audio is
// not stopped or closed at all (PortAudio's JACK host aborts the process
// when a server that hangs does not answer): it is left behind as it stands,
// and PortAudio is not ended.  After a device has gone, new streams are clocked
// by the watchdog too, without PortAudio.
#pragma once
#include "components/audioengine/AudioBackend.h"
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace orvale::components::audioengine {

class PortAudioBackend final : public AudioBackend {
public:
    PortAudioBackend();
    ~PortAudioBackend() override;
    QString name() const override { return QStringLiteral("portaudio"); }
    // Starts PortAudio; false when it cannot start or there is no output
    // device, with the reason in `reason`.
    bool initialise(QString* reason = nullptr);
    QString fault() const override;
    uint64_t faultSerial() const override { return faultSerial_.load(); }
    bool openOutput(int32_t device, StreamFormat& format, OutputRenderer* renderer) override;
    void closeOutput(int32_t device) override;
    bool openInput(int32_t device, StreamFormat& format, InputConsumer* consumer) override;
    void closeInput(int32_t device) override;

    // One open stream, as its PortAudio callback and the watchdog see it.
    struct Stream {
        bool output = true;
        int32_t device = 0;
        QString name;                       // the device, for the fault text
        StreamFormat format;
        OutputRenderer* renderer = nullptr;
        InputConsumer* consumer = nullptr;
        void* stream = nullptr;             // the PaStream
        // Who may call the renderer: the PortAudio callback (kFree, kInCallback
        // while it does) until the watchdog takes the stream over (kTakenOver).
        std::atomic<int> owner{0};
        std::atomic<uint64_t> callbacks{0};
        std::atomic<int64_t> lastCallback{0};   // steady clock, nanoseconds: when the device last took a block
        uint64_t seenCallbacks = 0;         // watchdog only
        int quietChecks = 0;                // watchdog only
        int64_t catchUpBlocks = 0;          // watchdog only: blocks of silence an input still owes its recordings
        std::vector<float> buffer;          // the watchdog's block, once taken over
    };
    static constexpr int kFree = 0, kInCallback = 1, kTakenOver = 2;

private:
    bool open(bool output, int32_t device, StreamFormat& format, void* target);
    void close(bool output, int32_t device);
    // Runs a PortAudio call that may wait for a device, for at most two
    // seconds; false when it did not return (it is left behind).
    bool bounded(const std::function<void()>& call, const QString& what);
    void noteFault(const QString& text);
    void watch();
    void takeOver(Stream& s);

    bool initialised_ = false;
    bool wedged_ = false;   // a PortAudio call was left behind: make no more
    bool leftBehind_ = false;   // a stream of a lost device was left open: PortAudio is not ended
    std::atomic<bool> lost_{false};   // a device stopped taking audio: open no more PortAudio streams
    std::mutex streamsMutex_;   // the stream tables, between the caller and the watchdog
    std::map<int32_t, Stream*> outputs_;
    std::map<int32_t, Stream*> inputs_;
    std::thread watchdog_;
    std::mutex watchMutex_;
    std::condition_variable watchWake_;
    bool stopWatching_ = false;
    mutable std::mutex faultMutex_;
    QString fault_;
    std::atomic<uint64_t> faultSerial_{0};
};

} // namespace orvale::components::audioengine
