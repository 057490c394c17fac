/*
 * Runs one recording at a time through a voice that the control shares with the audio engine; a
 * set voice_ is what makes the control open. Opening creates the file, prepares the voice and
 * attaches it to the input device, after which pausing and resuming only store a new state in it.
 * The voice's events, writer error and overrun count are picked up in deliverQueued, which turns
 * them into signals. Closing detaches the voice before finishing it, so the engine has let go of
 * it when the file is completed.
 */
#include "components/audioengine/VelvoRecorder.h"
#include "components/audio/AudioFileObject.h"
#include "components/audioengine/RecorderVoice.h"
#include "platform/Paths.h"
#include <QFile>
#include <QPointer>
#include <cmath>

namespace orvale::components {

using audioengine::RecorderEventRecord;
using audioengine::RecorderVoice;
using audioengine::RecorderVoiceEvent;

namespace {
constexpr double kBufferSeconds = 4.0;
}

VelvoRecorder::VelvoRecorder(std::shared_ptr<audioengine::AudioEngine> engine, QObject* parent)
    : QObject(parent), engine_(std::move(engine)) {
    if (engine_) clientId_ = engine_->registerClient(this);
}

VelvoRecorder::~VelvoRecorder() {
    if (voice_) {
        engine_->detach(device_, voice_);
        voice_->finish();
    }
    if (engine_) engine_->unregisterClient(clientId_);
}

// Registers the client here when the constructor was given no engine, so clientId_ is meaningful
// only once engine_ is set.
audioengine::AudioEngine& VelvoRecorder::engine() {
    if (!engine_) {
        engine_ = audioengine::AudioEngine::Default();
        clientId_ = engine_->registerClient(this);
    }
    return *engine_;
}

int32_t VelvoRecorder::OpenRecording(QString& fileName, int32_t sampleRate, int16_t channels, int16_t formatTag,
                                     int16_t& triggerLevel, float& lengthSeconds) {
    if (voice_) return aeeWrongState;
    if (sampleRate < 1000 || sampleRate > 384000 || (channels != 1 && channels != 2) ||
        (formatTag != 1 && formatTag != 17) || triggerLevel < -1 || triggerLevel > 100 ||
        !std::isfinite(lengthSeconds) || lengthSeconds < 0 || fileName.isEmpty())
        return aeeBadArgument;
    audioengine::AudioEngine& e = engine();
    e.start();
    audioengine::StreamFormat input;
    if (!e.inputFormat(inputDevice_, input)) return aeeDeviceUnavailable;
    auto file = std::make_unique<AudioFileObject>();
    file->SetUncompressedFormat(sampleRate, channels, 16);
    file->SetWaveFormatTag(formatTag);
    file->SetFormat(sampleRate, channels);
    if (!file->CreateFile(fileName, aeWave)) {
        log_.write(QStringLiteral("Cannot create ") + fileName + QStringLiteral(": ") + file->LastError());
        return aeeCannotCreate;
    }
    // The limit is counted in frames of the device, not of the file: 0.3 s from a 48000 Hz input
    // is 14400 frames even when the file is written at 44100 Hz.
    const auto length = int64_t(std::llround(double(lengthSeconds) * input.sampleRate));
    auto voice = std::make_shared<RecorderVoice>(std::move(file), sampleRate, channels, input.sampleRate,
                                                 input.channels, length, kBufferSeconds);
    // Level and state are stored before attach, because the engine may use the voice from then on.
    // A trigger level of -1 is stored as 0.
    voice->triggerLevel.store(float(std::max<int16_t>(triggerLevel, 0)));
    voice->state.store(triggerLevel == -1 ? RecorderVoice::Recording
                       : triggerLevel == 0 ? RecorderVoice::Paused
                                           : RecorderVoice::WaitingLevel);
    int32_t rate = 0, ch = 0;
    nativePath_ = platform::paths::ToNative(fileName);
    if (!e.attach(inputDevice_, voice, rate, ch)) {
        // The file already exists at this point, so a failed attach finishes the voice first and
        // then removes the file.
        voice->finish();
        QFile::remove(nativePath_);
        return aeeDeviceUnavailable;
    }
    voice_ = voice;
    device_ = inputDevice_;
    overrunsReported_ = 0;
    writerErrorReported_ = false;
    faultPending_ = false;
    // A handler may delete the control, or close it and open another recording. So self is tested
    // before the member voice_ is read, and the comparison with the local voice detects a
    // replacement.
    QPointer<VelvoRecorder> self(this);
    emit AudioOpened();
    if (self && voice_ == voice && triggerLevel == -1) emit AudioRecording();
    return aeeNone;
}

int32_t VelvoRecorder::PauseRecording() {
    if (!voice_) return aeeNotOpen;
    voice_->state.store(RecorderVoice::Paused);
    return aeeNone;
}

int32_t VelvoRecorder::ResumeRecording() {
    if (!voice_) return aeeNotOpen;
    voice_->state.store(RecorderVoice::Recording);
    return aeeNone;
}

int32_t VelvoRecorder::CloseRecording(bool& keep) {
    if (!voice_) return aeeNotOpen;
    // Moving the voice out closes the control before AudioClosed fires, so a handler already sees
    // it closed and can open the next recording.
    const std::shared_ptr<RecorderVoice> voice = std::move(voice_);
    voice->state.store(RecorderVoice::Paused);
    engine().detach(device_, voice);
    const bool completed = voice->finish();
    if (!keep || !completed) {
        QFile::remove(nativePath_);
        keep = false;
    }
    emit AudioClosed();
    return aeeNone;
}

float VelvoRecorder::RecordedSeconds() const {
    return voice_ ? float(double(voice_->recordedFrames.load()) / voice_->inputRate) : 0.0f;
}

float VelvoRecorder::RemainingSeconds() const {
    if (!voice_ || voice_->lengthFrames <= 0) return 0.0f;
    return float(double(voice_->lengthFrames - voice_->recordedFrames.load()) / voice_->inputRate);
}

void VelvoRecorder::audioFault() {
    if (voice_) faultPending_ = true;
}

void VelvoRecorder::deliverQueued() {
    // This copy keeps the voice alive while a handler closes the recording inside the loop.
    const std::shared_ptr<RecorderVoice> voice = voice_;
    if (!voice) return;
    QPointer<VelvoRecorder> self(this);
    RecorderEventRecord e;
    while (self && voice_ == voice && voice->takeEvent(e)) {
        switch (e.type) {
        case RecorderVoiceEvent::RecordEndReached: emit RecordEndReached(); break;
        case RecorderVoiceEvent::AudioRecording: emit AudioRecording(); break;
        case RecorderVoiceEvent::RecordPosition: emit RecordPosition(); break;
        case RecorderVoiceEvent::LevelReport: emit LevelReport(e.a, e.b); break;
        }
    }
    if (!self || voice_ != voice) return;
    if (faultPending_) {
        faultPending_ = false;
        log_.write(QStringLiteral("AudioError %1").arg(aeeDeviceLost));
        emit AudioError(aeeDeviceLost);
        if (!self || voice_ != voice) return;
    }
    // Errors of the writer and lost input, noticed after the fact.
    const int32_t writerError = voice->writerError.load();
    if (writerError && !writerErrorReported_) {
        writerErrorReported_ = true;
        log_.write(QStringLiteral("The recording could not be written"));
        emit AudioError(writerError);
        if (!self || voice_ != voice) return;
    }
    // Each change of the count is logged, but only the first raises AudioError: going from 0 to 3
    // to 5 gives two log lines and one event.
    const int64_t overruns = voice->overruns.load();
    if (overruns != overrunsReported_) {
        log_.write(QStringLiteral("Buffer overruns: %1").arg(overruns));
        const bool first = overrunsReported_ == 0;
        overrunsReported_ = overruns;
        if (first) emit AudioError(aeeOverrun);
    }
}

} // namespace orvale::components
