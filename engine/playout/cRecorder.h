// Records the workstation's sound input into the audio file of one cart
// through one recorder control.  For each recording it checks the cart and
// the format, records straight into the cart's audio file or (for a cart on
// the network, when the profile asks) into a local temporary file copied to
// the cart's place when the audio is kept, marks the cart record as being
// recorded and follows the control's reports.  It changes the cart record
// only; storing it is the caller's business.
//
// Each report goes out as the typed signal, then RecorderEvent, then to the
// parent's iPlayerCallback::RecorderEvent.
#pragma once
#include "cartbank/cHardDiskItem.h"
#include "components/common/hvcomct3.h"
#include "engine/export.h"
#include "engine/playout/PlayerEventCodes.h"
#include "engine/playout/PlayerTypes.h"
#include <QObject>
#include <QString>
#include <memory>

namespace orvale {

namespace components {
class VelvoRecorder;
struct AudioFormatObject;
namespace audioengine {
class AudioEngine;
}
} // namespace components
class cAudioSettings;
class iPlayerCallback;

enum enRecorderStatus : int32_t {
    rsRecording = 5,
    rsPaused = 9,        // open and not recording: paused, opened without a trigger level, or at its end
    rsWaitingLevel = 11, // open, waiting for the input to reach the trigger level
    rsClosed = 18,
};

enum enRecorderClosePrompt : int32_t {
    rcpDiscard = 0,
    rcpSave = 1,
    rcpPrompt = 2,   // ask the user
};

class HVORVALE3_EXPORT cRecorder : public QObject {
    Q_OBJECT
public:
    static constexpr char ClassId[] = "{E851A0CA-C381-48EC-885A-7A3FD6D1B503}";
    static constexpr char InterfaceId[] = "{B1732027-99B6-4ACF-A363-D5ADFAC7A40B}";
    static constexpr char EventInterfaceId[] = "{AD66B711-C1A1-488D-8F17-DF4EF723A83E}";

    using CartPtr = std::shared_ptr<cHardDiskItem>;

    explicit cRecorder(std::shared_ptr<components::audioengine::AudioEngine> engine = nullptr);
    ~cRecorder() override;

    // True when the control accepted the recording (the status follows the
    // control's reports).  No format: the profile's.
    bool RecordItem(CartPtr RecordHDItem, std::shared_ptr<components::AudioFormatObject> AudioFormat = nullptr,
                    int16_t TriggerLevel = -1, float RecordingLength = 0, const QString& CurrentUserName = {});
    // True when the audio was kept.
    bool CloseItem(enRecorderClosePrompt Prompt);
    bool ResumeItem();
    bool PauseItem();
    int16_t WaveInDeviceNumber() const;
    void SetWaveInDeviceNumber(int16_t device);
    void SetDebugFile(const QString& DebugFileName, VelvoDebugLevel DebugMode);
    CartPtr hdItem() const { return hdItem_; }
    CartPtr PreviousHDItem() const { return previousHDItem_; }
    float PreviousSecondsRecorded() const { return previousSecondsRecorded_; }
    int32_t PreviousRecordingReference() const { return previousRecordingReference_; }
    float SecondsRecorded() const { return secondsRecorded_; }
    float SecondsRemaining() const { return secondsRemaining_; }
    QString HDReference() const { return hdItem_ ? hdItem_->Reference : QString(); }
    tySerialDate Start() const { return start_; }
    enRecorderStatus Status() const { return status_; }
    int16_t TriggerLevel() const { return triggerLevel_; }
    void SetTriggerLevel(int16_t value) { triggerLevel_ = value; }
    int32_t RecordingReference() const { return recordingReference_; }
    void SetRecordingReference(int32_t value) { recordingReference_ = value; }
    int16_t MaxLeftLevel() const { return maxLeftLevel_; }
    int16_t MaxRightLevel() const { return maxRightLevel_; }
    bool IsSameHDReference(const QString& HDReference) const;
    // The file the control records into (empty when closed).
    QString RecordingFileName() const { return recordingFileName_; }

    // ---- internal ----
    iPlayerCallback* ParentPlayers() const { return parent_; }
    void SetParentPlayers(iPlayerCallback* parent) { parent_ = parent; }
    void Initialise(const std::shared_ptr<cAudioSettings>& AudioSettings);
    void Terminate();
    components::VelvoRecorder* RecorderControl() const { return ctl_.get(); }

signals:
    void Opened();
    void Recording();
    void Paused();
    void Resumed();
    void EndReached();
    void Closed(bool Saved);
    void LevelChanged(int16_t MaxLeftLevel, int16_t MaxRightLevel);
    void PositionChanged(float NewPosition);
    void RecorderEvent(enRecorderEvent EventReference, int32_t lValue1, int32_t lValue2);

private:
    void connectControl();
    void report(enRecorderEvent code, int32_t value1 = 0, int32_t value2 = 0);
    void positionReport();
    bool recordsLocally(const QString& fileName) const;
    std::shared_ptr<cAudioSettings> settings() const;
    // Copies the local recording to the cart's place; false (reported) when it fails.
    bool transferToNetwork();

    std::unique_ptr<components::VelvoRecorder> ctl_;
    iPlayerCallback* parent_ = nullptr;
    float secondsRecorded_ = 0;
    float secondsRemaining_ = 0;
    enRecorderStatus status_ = rsClosed;
    tySerialDate start_{};
    int16_t maxLeftLevel_ = 0;
    int16_t maxRightLevel_ = 0;
    int16_t triggerLevel_ = 0;
    float recordingLength_ = 0;
    bool recordLocal_ = false;
    QString recordingFileName_;
    CartPtr hdItem_;
    int32_t recordingReference_ = 0;
    CartPtr previousHDItem_;
    float previousSecondsRecorded_ = 0;
    int32_t previousRecordingReference_ = 0;
};

} // namespace orvale
