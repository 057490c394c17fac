// One open file of a player control, as three threads see it.
//
// The user-interface thread (the control) writes the points and the volume
// into atomics and sends transport and ramp commands through a lock-free
// queue.  The decoder thread reads the file ahead, resampled to the device
// rate, into a sample ring in chunks tagged with the cue or seek they belong
// to (the generation); it also decodes the loop region once into a loop
// buffer, so that a loop pass is played from memory and the jump costs
// nothing.  The audio callback mixes: it takes chunks of the current
// generation (dropping older ones), jumps between the ring and the loop
// buffer at the loop end, applies the volume and ramps per block, notices the
// points it passes and queues events for the user-interface thread.  The
// callback never allocates, locks, logs or touches a file.
//
// Every event the callback queues carries the play epoch it was raised in.
// The control starts a new epoch with each cue, seek and stop, and drops
// events of an older one when it delivers them: what the audio side said
// about a play that has since been re-cued or stopped is never taken for news
// of the new one.
//
// Timing the engine knows ahead is taken on its own frame inside the block,
// not at the next block: a ramp starts on the frame whose position reaches
// its start and its gain follows the volume frame by frame; a voice that
// ends at its hook end falls silent on the hook end frame (after a 5 ms
// taper, so that the cut does not click); a voice that follows another (a
// list's next item) starts on the very frame where its leader plays the
// segue position, or on the frame after the leader's last one when the
// leader's play ends (its audio end, a stop) before that position.  What the control hears of these stays on the block grid:
// ramp events are raised by the block-by-block bookkeeping they always had,
// and a follower started by its leader keeps its events (and its report
// cadence) until the control confirms the start with Play, so the events,
// their order and their blocks are those of a start from the control.
//
// Positions are frames at the device rate from the start of the file.
#pragma once
#include "components/audioengine/SpscQueue.h"
#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace orvale::components {
class AudioFileObject;
class SampleConverterObject;
}

namespace orvale::components::audioengine {

// Events from the audio side, in the order the control's signals have them.
enum class VoiceEvent : uint8_t {
    PositionReport, LevelReport, VolumeReport, VolumeChangeStarted, VolumeChangeNotify,
    VolumeChangeEnded, AudioError, IntroStartPassed, IntroEndPassed, ExtroPassed, AudioEndPassed,
    HookStartPassed, HookEndPassed, LoopRestarted, LoopFinished, SweepStartPassed,
};

struct VoiceEventRecord {
    VoiceEvent type;
    float a = 0.0f;
    float b = 0.0f;
    uint32_t epoch = 0;
};

// The points the callback watches; 0 is "not set" for all but the audio end.
enum PointIndex : int { ptIntroStart, ptIntroEnd, ptExtro, ptHookStart, ptHookEnd, ptCount };

struct RampRequest {
    int32_t reference = 0;
    int64_t start = 0;        // position
    int64_t duration = 0;     // frames; 0 is a step
    float startVolume = 0, endVolume = 0;
    float notifyVolume = -1;  // below 0: no notification
    bool removeWhenComplete = false;
    bool setPermanently = false;
};

// A start of one voice on a frame of another's play, both in one mixer: the
// leader marks the sub-block and the offset in it where it played `trigger`,
// the follower (mixed after the leaders of the block) starts there.  Both
// voices keep it (PlayerVoice::keep), so it lives as long as either can mix.
struct VoiceLink {
    int64_t trigger = 0;                  // the leader's position
    bool atSweepStart = false;            // instead: the frame where the leader passes its sweep start
    std::atomic<bool> fired{false};
    std::atomic<uint64_t> firedBlock{0};  // the mixer's sub-block serial
    std::atomic<int32_t> firedOffset{0};  // the frame in it
};

struct VoiceCommand {
    enum Type : uint8_t { Play, Stop, Position, AddRamp, RemoveRamp, LeaveLoop, Lead, Follow } type = Play;
    uint32_t generation = 0;  // Position: the new generation of the read-ahead
    uint32_t epoch = 0;       // Position, Stop: the new event epoch
    int64_t position = 0;     // Position: where it starts
    RampRequest ramp;            // AddRamp (RemoveRamp: ramp.reference)
    VoiceLink* link = nullptr;   // Lead, Follow
};

// A block of decoded audio in the ring.  A chunk with no frames marks the
// end of the file (or a read failure) at `start`.
struct VoiceChunk {
    uint32_t generation = 0;
    int32_t frames = 0;
    int64_t start = 0;
    uint8_t flags = 0;
    static constexpr uint8_t End = 1;
    static constexpr uint8_t Failed = 2;
};

// The loop region decoded into memory.
struct LoopBuffer {
    int64_t start = 0;
    int64_t end = 0;
    std::vector<float> samples;
};

class PlayerVoice {
public:
    // `source` is the opened reader; the voice takes it to the decoder side.
    PlayerVoice(std::unique_ptr<AudioFileObject> source, const QString& path, int32_t deviceRate,
                int32_t channels, double bufferSeconds, int32_t maxBlockFrames);
    ~PlayerVoice();
    PlayerVoice(const PlayerVoice&) = delete;
    PlayerVoice& operator=(const PlayerVoice&) = delete;

    const int32_t rate;
    const int32_t channels;
    int64_t fileFrames() const { return fileFrames_; }

    // ---- user-interface side ----
    std::array<std::atomic<int64_t>, ptCount> points{};
    std::atomic<int64_t> audioEnd{0};       // 0: the end of the file
    std::atomic<int64_t> loopStart{0}, loopEnd{0};
    std::atomic<bool> loopEnabled{false};
    std::atomic<int32_t> loopCount{0};      // jumps back before the loop is finished (passes - 1)
    std::atomic<int64_t> sweepStart{0};
    std::atomic<uint32_t> sweepArmed{0};    // incremented by every write of the sweep start
    std::atomic<float> outputVolume{100.0f};
    std::atomic<bool> endAtHookEnd{false};  // silent from the hook end point on
    // Sends a command; false when the queue is full.
    bool command(const VoiceCommand& c) { return commands_.push(c); }
    // Starts reading ahead for a new generation at `position`.
    void requestRead(uint32_t generation, int64_t position);
    bool takeEvent(VoiceEventRecord& e) { return events_.pop(e); }
    // Keeps a link this voice leads or follows alive as long as the voice
    // (user-interface thread; the voice is freed there too).
    void keep(std::shared_ptr<VoiceLink> link) { links_.push_back(std::move(link)); }

    // Published by the callback.
    std::atomic<int64_t> position{0};
    std::atomic<uint32_t> appliedGeneration{0};
    std::atomic<bool> inLoop{false};
    std::atomic<int64_t> underruns{0};
    std::atomic<int64_t> lostEvents{0};

    // ---- decoder side ----
    // Reads ahead while there is room; true when it did some work.
    bool decode();
    // True when decode() has something to do (decoder side).
    bool wantsDecode();
    // True when decode() must run soon: a new position or loop to read, or
    // less than half the read-ahead left (decoder side).
    bool needsDecode();

    // ---- audio callback ----
    // Takes the commands sent since the last block; called for every voice
    // of a mixer before any is mixed.
    void begin();
    // True while the voice waits for its leader: the mixer mixes it after
    // the voices that do not wait, so that a leader of this block has marked
    // its frame by then.
    bool waiting() const { return following_ != nullptr; }
    // True while the voice waits and its leader has marked the frame it
    // starts on (it starts when mixed next).
    bool ready() const { return following_ && following_->fired.load(std::memory_order_acquire); }
    // Adds this voice's next `frames` frames into `out`; `block` is the
    // mixer's sub-block serial.
    void mix(float* out, int32_t frames, uint64_t block);

private:
    // decoder
    void startGeneration(uint32_t generation, int64_t position);
    bool fillRing();
    void refreshLoopBuffer();
    bool readConverted(AudioFileObject& file, SampleConverterObject& converter, int64_t wanted,
                       std::vector<float>& out, bool& ended);
    // callback
    void applyCommands();
    void dropStaleChunks();
    int32_t copyFromRing(float* out, int32_t frames, int64_t limit, bool& ended, bool& starved);
    void startDueRamps();
    float currentVolume();
    void advanceRamps(int32_t frames);
    void checkPoints(int64_t from, int64_t to);
    void played(int32_t offset, int64_t from, int32_t frames, uint64_t block);
    void fireLead(int32_t offset, uint64_t block);
    void leadEnded(int32_t offset, uint64_t block);
    void applyGain(float* out, int32_t frames, int32_t produced);
    void addFrame(float* out, const float* in, int32_t f, float gain, float& peakL, float& peakR) const;
    bool steadyGain(int64_t hookEnd, double taper) const;
    void applySteadyGain(float* out, int32_t frames, float gain, float blend);
    float audibleVolume() const;
    void startAudibleRamps(int64_t at);
    void advanceAudibleRamps();
    void report(VoiceEvent type, float a = 0.0f, float b = 0.0f);
    void endOfBlockReports(int32_t framesPlayed);
    void queuePending();

    int64_t fileFrames_ = 0;
    SpscQueue<VoiceCommand> commands_;
    SpscQueue<VoiceEventRecord> events_;
    SpscQueue<VoiceChunk> chunks_;
    SampleRing ring_;

    // decoder state
    std::mutex requestMutex_;
    std::atomic<bool> requestPending_{false};
    uint32_t requestGeneration_ = 0;
    int64_t requestPosition_ = 0;
    std::unique_ptr<AudioFileObject> source_;
    std::unique_ptr<SampleConverterObject> converter_;
    QString path_;
    int32_t sourceRate_ = 0;
    uint32_t readGeneration_ = 0;
    int64_t readPosition_ = 0;
    bool readEnded_ = true;
    std::vector<float> decoded_;
    std::vector<float> raw_;
    int64_t offeredStart_ = -1, offeredEnd_ = -1;
    std::atomic<LoopBuffer*> offeredLoop_{nullptr};
    std::atomic<LoopBuffer*> retiredLoop_{nullptr};

    // callback state
    // A ramp has two clocks: the block-by-block one its events come from
    // (phase, elapsed, value, order), and the frame-by-frame one of what is
    // heard (the audible ones), which starts on the frame of its start
    // position.
    struct Ramp {
        RampRequest choice;
        enum Phase : uint8_t { Waiting, Running, Done } phase = Waiting;
        int64_t elapsed = 0;
        float value = 0;
        bool notified = false;
        uint32_t order = 0;
        Phase audiblePhase = Waiting;
        int64_t audibleElapsed = 0;
        float audibleValue = 0;
        uint32_t audibleOrder = 0;
    };
    // The stretches of file positions the block's frames came from (a loop
    // jump starts another).
    struct Stretch {
        int32_t offset = 0;
        int64_t position = 0;
        int32_t frames = 0;
    };
    static constexpr int kMaxStretches = 16;
    std::array<Stretch, kMaxStretches> stretches_{};
    int stretchCount_ = 0;
    int32_t blockOffset_ = 0;   // where in the sub-block this voice's frames begin
    static constexpr int kMaxRamps = 16;
    std::array<Ramp, kMaxRamps> ramps_{};
    int rampCount_ = 0;
    uint32_t rampOrder_ = 0;
    uint32_t audibleOrder_ = 0;
    VoiceLink* leading_ = nullptr;    // the link this voice marks its frame for
    VoiceLink* following_ = nullptr;  // the link this voice waits for
    bool unconfirmed_ = false;        // started by its leader; the control has not said Play yet
    std::vector<std::shared_ptr<VoiceLink>> links_;
    bool playing_ = false;
    bool started_ = false;        // the control's last word was Play
    bool atEnd_ = false;
    bool fresh_ = true;
    bool freshPosition_ = true;   // a point right at a cue or seek position is passed too
    uint32_t generation_ = 0;
    uint32_t epoch_ = 0;
    int64_t pos_ = 0;
    int32_t chunkOffset_ = 0;        // frames of the front chunk already played
    LoopBuffer* loop_ = nullptr;     // the loop buffer in use
    bool inLoopBuffer_ = false;
    int32_t loopJumps_ = 0;
    bool leaveLoop_ = false;
    uint32_t sweepFired_ = 0;
    int64_t sweepPassedAt_ = -1;  // where the sweep start was passed in the stretch just checked
    float lastGain_ = 1.0f;
    float lastVolumeReported_ = -1.0f;
    int32_t reportFrames_ = 0;
    int32_t framesSinceReport_ = 0;
    float peakLeft_ = 0, peakRight_ = 0;
    int32_t lastSection_ = -1;
    bool hadAudio_ = false;
    std::vector<float> scratch_;
    std::array<VoiceEventRecord, 24> pending_{};
    int pendingCount_ = 0;
};

// The section of `position` for the given intro start, intro end and extro
// (0 = not set).
int32_t SectionAt(int64_t position, int64_t introStart, int64_t introEnd, int64_t extro);

} // namespace orvale::components::audioengine
