// The recorder control: records one WAV file from one input device through
// the audio engine (one input stream per device; a writer thread takes the
// samples to the file).  Formats: PCM 16-bit (wave format tag 1) and IMA
// ADPCM (17), at the rate and channel count asked for, resampled from the
// device's rate.
//
// Trigger level: 0 opens the recording paused; above 0 (percent of full
// scale) recording starts when an input sample's peak reaches it; -1 starts at
// once.  Length 0 is unlimited; otherwise RecordEndReached comes at that
// length and the recording pauses.
//
// Events: OpenRecording fires AudioOpened inside the call (and AudioRecording
// too when recording starts at once), CloseRecording fires AudioClosed.
// PauseRecording and ResumeRecording fire nothing.  The audio side's events
// (AudioRecording at the trigger level, RecordEndReached, RecordPosition and
// LevelReport every 25 ms, AudioError) are queued and delivered on the
// user-interface thread.  Long results: 0 when done, else enAudioEngineError.
//
// A fault of the engine's backend while recording (the input's sound server
// gone away) is AudioError(aeeDeviceLost), as for the players: the recording
// stays open, clocked on with silence as the null backend would, what was
// recorded is kept, and CloseRecording completes the file within PortAudio's
// bound.
#pragma once
#include "components/audioengine/AudioEngine.h"
#include "components/audioengine/AudioEngineErrors.h"
#include "components/audioengine/ControlLog.h"
#include <QObject>
#include <QString>
#include <memory>

namespace orvale::components {

namespace audioengine {
class RecorderVoice;
}

class VelvoRecorder : public QObject, private audioengine::EngineClient {
    Q_OBJECT
public:
    explicit VelvoRecorder(std::shared_ptr<audioengine::AudioEngine> engine = nullptr, QObject* parent = nullptr);
    ~VelvoRecorder() override;

    int32_t OpenRecording(QString& fileName, int32_t sampleRate, int16_t channels, int16_t formatTag,
                          int16_t& triggerLevel, float& lengthSeconds);
    int32_t PauseRecording();
    int32_t ResumeRecording();
    // Keep: the file is completed; otherwise it is removed.  `keep` comes back
    // false when the file could not be completed.
    int32_t CloseRecording(bool& keep);
    void SetLogFile(const QString& name, int32_t level) { log_.setFile(name, level); }

    int16_t InputDevice() const { return inputDevice_; }
    void SetInputDevice(int16_t device) { inputDevice_ = device; }
    float RecordedSeconds() const;
    // The time left to the length limit; 0 for an unlimited recording.
    float RemainingSeconds() const;
    bool IsOpen() const { return voice_ != nullptr; }

signals:
    void RecordEndReached();
    void AudioRecording();
    void AudioOpened();
    void AudioClosed();
    void RecordPosition();
    void LevelReport(float left, float right);
    void AudioError(int32_t code);

private:
    audioengine::AudioEngine& engine();
    void deliverQueued() override;
    void audioFault() override;

    std::shared_ptr<audioengine::AudioEngine> engine_;
    int clientId_ = 0;
    std::shared_ptr<audioengine::RecorderVoice> voice_;
    int32_t device_ = 0;
    QString nativePath_;
    int16_t inputDevice_ = 0;
    int64_t overrunsReported_ = 0;
    bool writerErrorReported_ = false;
    bool faultPending_ = false;   // the engine met a fault (a device gone) while recording
    audioengine::ControlLog log_;
};

} // namespace orvale::components
