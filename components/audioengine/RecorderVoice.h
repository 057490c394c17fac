// One open recording, as three threads see it.  The audio callback takes the
// input blocks: it waits for the trigger level, counts the recorded frames,
// stops at the length limit and queues events; the samples go through a
// lock-free ring to the writer thread, which converts them to the file's rate
// and format and writes them.  The callback never allocates, locks, logs or
// touches a file.
#pragma once
#include "components/audioengine/SpscQueue.h"
#include <QString>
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

enum class RecorderVoiceEvent : uint8_t { RecordEndReached, AudioRecording, RecordPosition, LevelReport };

struct RecorderEventRecord {
    RecorderVoiceEvent type;
    float a = 0.0f;
    float b = 0.0f;
};

class RecorderVoice {
public:
    enum State : int32_t { Paused = 0, WaitingLevel = 1, Recording = 2 };

    // `file` is the created writer at `fileRate` and `fileChannels`; the input
    // arrives at `inputRate` with `inputChannels`.  `lengthFrames` 0 is unlimited.
    RecorderVoice(std::unique_ptr<AudioFileObject> file, int32_t fileRate, int32_t fileChannels, int32_t inputRate,
                  int32_t inputChannels, int64_t lengthFrames, double bufferSeconds);
    ~RecorderVoice();

    const int32_t inputRate;
    const int32_t inputChannels;
    const int64_t lengthFrames;

    // user-interface side
    std::atomic<int32_t> state{Paused};
    std::atomic<float> triggerLevel{0.0f};   // percent of full scale
    bool takeEvent(RecorderEventRecord& e) { return events_.pop(e); }
    // Writes what is left and completes the file; false when the file could
    // not be written or completed.
    bool finish();

    // published by the callback
    std::atomic<int64_t> recordedFrames{0};
    std::atomic<int64_t> overruns{0};
    // set by the writer thread when the file cannot be written
    std::atomic<int32_t> writerError{0};

    // writer thread: takes what the ring holds to the file
    bool write();

    // audio callback
    void capture(const float* in, int32_t frames);

private:
    bool writeLocked(bool flush);
    void report(RecorderVoiceEvent type, float a = 0.0f, float b = 0.0f);

    SpscQueue<RecorderEventRecord> events_;
    SampleRing ring_;
    std::mutex writeMutex_;
    std::unique_ptr<AudioFileObject> file_;
    std::unique_ptr<SampleConverterObject> converter_;
    std::vector<float> taken_;
    std::vector<float> converted_;
    bool writeFailed_ = false;
    // callback state
    int32_t reportFrames_ = 0;
    int32_t sinceReport_ = 0;
    float peakLeft_ = 0, peakRight_ = 0;
    int64_t recorded_ = 0;
};

} // namespace orvale::components::audioengine
