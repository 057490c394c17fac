// The null and file backends: stand-in devices clocked by the engine's
// virtual clock or by a pacing thread on the real clock.  Every open stream
// gets one 10 ms block per tick.  The stream table is guarded by a mutex held
// by the stand-in driver around each tick, as a sound driver guards its own;
// the mixer inside it stays lock-free.
#pragma once
#include "components/audioengine/AudioBackend.h"
#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace orvale::components {
class AudioFileObject;
}

namespace orvale::components::audioengine {

class ClockedBackend : public AudioBackend {
public:
    explicit ClockedBackend(bool virtualClock);
    ~ClockedBackend() override;

    bool isVirtual() const override { return virtual_; }
    bool openOutput(int32_t device, StreamFormat& format, OutputRenderer* renderer) override;
    void closeOutput(int32_t device) override;
    bool openInput(int32_t device, StreamFormat& format, InputConsumer* consumer) override;
    void closeInput(int32_t device) override;
    void renderBlock(int32_t frames) override;
    void setOutputTap(OutputTap tap) override;
    void setInputScript(InputScript script) override;

protected:
    // What the device does with a finished block (the file backend writes it).
    virtual void deliver(int32_t device, const StreamFormat& format, const float* samples, int32_t frames) {}
    // Called from the destructor of a subclass before its own members go.
    void stopPacing();

private:
    struct Output {
        StreamFormat format;
        OutputRenderer* renderer = nullptr;
        std::vector<float> buffer;
    };
    struct Input {
        StreamFormat format;
        InputConsumer* consumer = nullptr;
        std::vector<float> buffer;
    };
    void startPacing();
    void pace();

    const bool virtual_;
    std::mutex mutex_;
    std::map<int32_t, Output> outputs_;
    std::map<int32_t, Input> inputs_;
    OutputTap tap_;
    InputScript script_;
    std::thread pacer_;
    std::atomic<bool> stop_{false};
};

class NullBackend final : public ClockedBackend {
public:
    using ClockedBackend::ClockedBackend;
    ~NullBackend() override { stopPacing(); }
    QString name() const override { return QStringLiteral("null"); }
};

// Writes device n's output to "<folder>/device<n>.wav" (16-bit PCM at the
// stream rate), from the first time the device is opened until the backend
// goes; blocks are written only while the stream is open.
class FileBackend final : public ClockedBackend {
public:
    FileBackend(const QString& folder, bool virtualClock);
    ~FileBackend() override;
    QString name() const override { return QStringLiteral("file"); }
    // The WAV file of a device.
    QString fileFor(int32_t device) const;
    QString fault() const override;
    uint64_t faultSerial() const override { return faultSerial_.load(); }

protected:
    void deliver(int32_t device, const StreamFormat& format, const float* samples, int32_t frames) override;

private:
    struct Writer {
        std::unique_ptr<AudioFileObject> file;
        bool failed = false;
    };
    void noteFault(const QString& text);

    QString folder_;
    std::map<int32_t, Writer> writers_;
    mutable std::mutex faultMutex_;
    QString fault_;   // the first thing that failed
    std::atomic<uint64_t> faultSerial_{0};
};

} // namespace orvale::components::audioengine
