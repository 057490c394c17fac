#include "components/audioengine/ClockedBackends.h"
#include "components/audio/AudioFileObject.h"
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>

namespace orvale::components::audioengine {

namespace {
constexpr int32_t kBlocksPerSecond = 100;   // 10 ms blocks

// Why a write of the device file failed: the system's reason when the call
// left one (a full disk, an I/O error), else what the writer said.
QString failureReason(int error, const QString& writerSays) {
    if (error != 0) return QString::fromLocal8Bit(std::strerror(error));
    return writerSays.isEmpty() ? QStringLiteral("the writer gave no reason") : writerSays;
}
} // namespace

ClockedBackend::ClockedBackend(bool virtualClock) : virtual_(virtualClock) {}

ClockedBackend::~ClockedBackend() { stopPacing(); }

void ClockedBackend::stopPacing() {
    stop_.store(true);
    if (pacer_.joinable()) pacer_.join();
}

void ClockedBackend::startPacing() {
    if (virtual_ || pacer_.joinable()) return;
    pacer_ = std::thread([this] { pace(); });
}

// Ticks every 10 ms of the real clock.  A tick that comes late is caught up
// at once, as a sound card's interrupt would be; after a long stall (the
// machine suspended) the clock starts afresh instead of rushing.
void ClockedBackend::pace() {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::microseconds(1000000 / kBlocksPerSecond);
    auto next = Clock::now() + period;
    while (!stop_.load()) {
        std::this_thread::sleep_until(next);
        renderBlock(0);
        next += period;
        const auto now = Clock::now();
        if (now - next > std::chrono::milliseconds(200)) next = now + period;
    }
}

bool ClockedBackend::openOutput(int32_t device, StreamFormat& format, OutputRenderer* renderer) {
    if (format.sampleRate <= 0 || format.channels <= 0) return false;
    {
        std::lock_guard lock(mutex_);
        Output& out = outputs_[device];
        out.format = format;
        out.renderer = renderer;
        out.buffer.assign(std::size_t(format.sampleRate / kBlocksPerSecond) * std::size_t(format.channels), 0.0f);
    }
    startPacing();
    return true;
}

void ClockedBackend::closeOutput(int32_t device) {
    std::lock_guard lock(mutex_);
    outputs_.erase(device);
}

bool ClockedBackend::openInput(int32_t device, StreamFormat& format, InputConsumer* consumer) {
    if (format.sampleRate <= 0 || format.channels <= 0) return false;
    {
        std::lock_guard lock(mutex_);
        Input& in = inputs_[device];
        in.format = format;
        in.consumer = consumer;
        in.buffer.assign(std::size_t(format.sampleRate / kBlocksPerSecond) * std::size_t(format.channels), 0.0f);
    }
    startPacing();
    return true;
}

void ClockedBackend::closeInput(int32_t device) {
    std::lock_guard lock(mutex_);
    inputs_.erase(device);
}

void ClockedBackend::setOutputTap(OutputTap tap) {
    std::lock_guard lock(mutex_);
    tap_ = std::move(tap);
}

void ClockedBackend::setInputScript(InputScript script) {
    std::lock_guard lock(mutex_);
    script_ = std::move(script);
}

// One 10 ms block for every stream: input first, so a recorder sees the
// block of the same tick.  The frame count is the stream's own.
void ClockedBackend::renderBlock(int32_t) {
    std::lock_guard lock(mutex_);
    for (auto& [device, in] : inputs_) {
        const int32_t frames = in.format.sampleRate / kBlocksPerSecond;
        std::fill(in.buffer.begin(), in.buffer.end(), 0.0f);
        if (script_) script_(device, in.buffer.data(), frames, in.format.channels);
        in.consumer->capture(in.buffer.data(), frames);
    }
    for (auto& [device, out] : outputs_) {
        const int32_t frames = out.format.sampleRate / kBlocksPerSecond;
        out.renderer->render(out.buffer.data(), frames);
        deliver(device, out.format, out.buffer.data(), frames);
        if (tap_) tap_(device, out.buffer.data(), frames, out.format.channels);
    }
}

FileBackend::FileBackend(const QString& folder, bool virtualClock) : ClockedBackend(virtualClock), folder_(folder) {
    errno = 0;
    if (!QDir().mkpath(folder_)) {
        const int error = errno;
        noteFault(error != 0 ? QStringLiteral("%1: the folder for the device files cannot be created: %2")
                                   .arg(folder_, QString::fromLocal8Bit(std::strerror(error)))
                             : QStringLiteral("%1: the folder for the device files cannot be created").arg(folder_));
    }
}

void FileBackend::noteFault(const QString& text) {
    {
        std::lock_guard lock(faultMutex_);
        if (fault_.isEmpty()) fault_ = text;
    }
    faultSerial_.fetch_add(1);
}

QString FileBackend::fault() const {
    std::lock_guard lock(faultMutex_);
    return fault_;
}

FileBackend::~FileBackend() {
    stopPacing();
    for (auto& [device, writer] : writers_)
        if (writer.file) writer.file->Close();
}

QString FileBackend::fileFor(int32_t device) const {
    return QDir(folder_).filePath(QStringLiteral("device%1.wav").arg(device));
}

void FileBackend::deliver(int32_t device, const StreamFormat& format, const float* samples, int32_t frames) {
    Writer& writer = writers_[device];
    if (writer.failed) return;
    if (!writer.file) {
        writer.file = std::make_unique<AudioFileObject>();
        writer.file->SetUncompressedFormat(format.sampleRate, format.channels, 16);
        // The device file holds exactly what was mixed: a voice at unity gain
        // comes out as its file's samples, bit for bit.
        writer.file->SetDither(false);
        writer.file->SetFormat(format.sampleRate, format.channels);
        errno = 0;
        if (!writer.file->CreateFile(fileFor(device), aeWave)) {
            const QString reason = failureReason(errno, writer.file->LastError());
            writer.failed = true;
            // The writer makes the file before it writes the header into
            // it: a file that is there could be made but not written.
            noteFault(QFileInfo::exists(fileFor(device))
                          ? QStringLiteral("%1: the device file cannot be written: %2").arg(fileFor(device), reason)
                          : QStringLiteral("%1: the device file cannot be created: %2").arg(fileFor(device), reason));
            return;
        }
    }
    const std::size_t count = std::size_t(frames) * std::size_t(format.channels);
    errno = 0;
    if (!writer.file->WriteSamples(samples, count)) {
        const QString reason = failureReason(errno, writer.file->LastError());
        writer.failed = true;
        noteFault(QStringLiteral("%1: the device file cannot be written: %2").arg(fileFor(device), reason));
    }
}

} // namespace orvale::components::audioengine
