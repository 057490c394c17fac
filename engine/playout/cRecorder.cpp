/*
 * Records audio into a cart's file through a VelvoRecorder control and keeps the cart's marks in
 * step while it runs. The control's signals set the status, and the resulting events go out first
 * as this object's signals and then to the parent. RecordItem needs a parent, a closed recorder
 * and a target file that does not exist yet; CloseItem ends the recording and decides whether the
 * audio is kept. A target on the network may be recorded into a local temporary file and copied
 * over at closing, with a place holder at the target meanwhile.
 */
#include "engine/playout/cRecorder.h"

#include "Common/General/DebugLog.h"
#include "Common/General/TextFiles.h"
#include "cartbank/cAudioSettings.h"
#include "cartbank/wav/MultimediaAPI.h"
#include "components/audio/AudioFormatObject.h"
#include "components/audioengine/VelvoRecorder.h"
#include "components/helpers/DateTimeHelper.h"
#include "components/helpers/FileHelper.h"
#include "components/helpers/SystemInfoHelper.h"
#include "engine/playout/iPlayerCallback.h"
#include "platform/Paths.h"
#include "platform/UiService.h"
#include <QFile>
#include <cmath>

namespace orvale {

using components::VelvoRecorder;

namespace {
// The start of a recording not yet begun: day 0, seconds -1.
constexpr tySerialDate kNotStarted{0, -1.0f};

void removeFile(const QString& path) {
    if (!path.isEmpty()) QFile::remove(platform::paths::ToNative(path));
}
} // namespace

cRecorder::cRecorder(std::shared_ptr<components::audioengine::AudioEngine> engine)
    : ctl_(std::make_unique<VelvoRecorder>(std::move(engine))) {
    connectControl();
}

cRecorder::~cRecorder() { Terminate(); }

void cRecorder::connectControl() {
    VelvoRecorder* c = ctl_.get();
    connect(c, &VelvoRecorder::AudioOpened, this, [this] {
        // Relies on RecordItem having stored the trigger level before it opens the control; any
        // level other than 0 means that recording waits for sound.
        status_ = triggerLevel_ != 0 ? rsWaitingLevel : rsPaused;
        emit Opened();
        report(reOpened);
    });
    connect(c, &VelvoRecorder::AudioRecording, this, [this] {
        status_ = rsRecording;
        // Only the first start is noted, while the date is still 0; resuming after a pause keeps
        // the original time.
        if (start_.SerialDate == 0) start_ = helpers::DateTime().CurrentSerialDate();
        emit Recording();
        report(reRecording);
    });
    connect(c, &VelvoRecorder::RecordEndReached, this, [this] {
        // Reaching the end only pauses: the cart and its file stay open until CloseItem decides
        // about them.
        status_ = rsPaused;
        emit EndReached();
        report(reEndReached);
    });
    connect(c, &VelvoRecorder::AudioClosed, this, [this] { status_ = rsClosed; });
    connect(c, &VelvoRecorder::RecordPosition, this, [this] { positionReport(); });
    connect(c, &VelvoRecorder::LevelReport, this, [this](float left, float right) {
        maxLeftLevel_ = int16_t(std::lrint(left));
        maxRightLevel_ = int16_t(std::lrint(right));
        emit LevelChanged(maxLeftLevel_, maxRightLevel_);
        report(reAudioLevelChanged, maxLeftLevel_, maxRightLevel_);
    });
    connect(c, &VelvoRecorder::AudioError, this, [this](int32_t code) { report(reError, code); });
}

std::shared_ptr<cAudioSettings> cRecorder::settings() const {
    return parent_ ? parent_->AudioSettings() : nullptr;
}

void cRecorder::report(enRecorderEvent code, int32_t value1, int32_t value2) {
    emit RecorderEvent(code, value1, value2);
    // Tested after the signal, so that a handler that calls Terminate also stops the report to the
    // parent. The callback takes references, hence the local copies.
    if (parent_) {
        enRecorderEvent c = code;
        float v1 = float(value1), v2 = float(value2);
        parent_->RecorderEvent(c, v1, v2);
    }
}

void cRecorder::positionReport() {
    if (!ctl_ || !hdItem_) return;
    secondsRecorded_ = ctl_->RecordedSeconds();
    secondsRemaining_ = ctl_->RemainingSeconds();
    cHardDiskItem& c = *hdItem_;
    // Must be worked out before AudioEnd changes. With both marks at 12.0 and 12.5 seconds
    // recorded, both move to 12.5; an extro set elsewhere, say at 10.0, stays there.
    const bool extroFollows = c.AudioEnd == c.Extro();
    c.TotalLength = secondsRecorded_;
    c.AudioEnd = secondsRecorded_;
    if (extroFollows) c.SetExtro(c.AudioEnd);
    emit PositionChanged(secondsRecorded_);
    report(rePositionChanged);
}

void cRecorder::Initialise(const std::shared_ptr<cAudioSettings>& AudioSettings) {
    if (ctl_ && AudioSettings) ctl_->SetInputDevice(AudioSettings->RecordingSoundCardNumber);
}

void cRecorder::Terminate() {
    if (ctl_) {
        // Disconnecting first keeps signals raised during the control's destruction from reaching
        // this object. Afterwards the null control makes the recording commands return false.
        ctl_->disconnect(this);
        ctl_.reset();
    }
    parent_ = nullptr;
}

// A cart on a network path or a network drive is recorded locally first.
bool cRecorder::recordsLocally(const QString& fileName) const {
    auto s = settings();
    if (!s || s->AudioRecordLocal == 0 || fileName.isEmpty()) return false;
    // Two leading backslashes mark a network share, which has no drive letter to look up.
    if (fileName.startsWith(QLatin1String("\\\\"))) return true;
    // Drive letters name the same drive in either case.
    return helpers::SystemInfo().DriveLetters(helpers::DRIVE_REMOTE).contains(fileName.at(0), Qt::CaseInsensitive);
}

bool cRecorder::RecordItem(CartPtr RecordHDItem, std::shared_ptr<components::AudioFormatObject> AudioFormat,
                           int16_t TriggerLevel, float RecordingLength, const QString& CurrentUserName) {
    // A recording that is open, even if only paused, must be closed before another can begin.
    if (!parent_ || !ctl_ || !RecordHDItem || status_ != rsClosed) return false;
    auto s = settings();
    if (!AudioFormat && s) AudioFormat = s->AudioFormat();
    if (!AudioFormat) return false;
    // The rate must lie above 0 and below 48000: 44100 is accepted, 48000 is not.
    if (!(AudioFormat->SampleRate > 0 && AudioFormat->SampleRate < 48000)) return false;
    if (AudioFormat->Channels != 1 && AudioFormat->Channels != 2) return false;
    const QString target = RecordHDItem->AudioFileName;
    // An existing file is not recorded over; the cart must name a new one.
    if (target.isEmpty() || helpers::Files().FileExists(target)) return false;

    // This state and the cart are set before the control is opened, because its signals use them:
    // the opened handler reads the trigger level and positionReport needs hdItem_.
    start_ = kNotStarted;
    secondsRecorded_ = secondsRemaining_ = 0;
    maxLeftLevel_ = maxRightLevel_ = 0;
    triggerLevel_ = TriggerLevel;
    recordingLength_ = RecordingLength;
    recordLocal_ = recordsLocally(target);
    if (recordLocal_) {
        // An empty file holds the cart's place while the recording runs.
        MultimediaAPI::CreateAudioFile(target, AudioFormat->SampleRate, int16_t(AudioFormat->Channels), 1);
        recordingFileName_ = GetTempFile(QString(), QStringLiteral("WAV"));
    } else {
        recordingFileName_ = target;
    }
    cHardDiskItem& c = *RecordHDItem;
    c.BackColour = 255;
    c.TextColour = 0xFFFFFF;
    c.SetAudioStart(0);
    c.AudioEnd = 0;
    c.SetExtro(0);
    c.SetIntroEnd(0);
    c.SetIntroStart(0);
    c.EndType = cheNonSpecific;
    hdItem_ = RecordHDItem;
    QString file = recordingFileName_;
    int16_t trigger = triggerLevel_;
    float length = recordingLength_;
    if (!ctl_ || ctl_->OpenRecording(file, AudioFormat->SampleRate, int16_t(AudioFormat->Channels),
                                     int16_t(AudioFormat->FormatTag), trigger, length) != 0) {
        hdItem_.reset();
        // The place holder would keep the cart from being recorded again.
        if (recordLocal_) removeFile(target);
        return false;
    }
    if (c.ItemTitle.isEmpty()) {
        // CloseItem looks for this title and replaces it once the audio is kept, so the two texts
        // must stay the same. A title the cart already had is left alone.
        c.ItemTitle = QStringLiteral("Recording");
        if (!CurrentUserName.isEmpty()) c.SetArtistName(1, CurrentUserName);
        const QString computer = helpers::SystemInfo().ComputerName().trimmed();
        if (!computer.isEmpty()) c.SetDescription(1, QStringLiteral("On ") + computer);
    }
    return true;
}

bool cRecorder::PauseItem() {
    if (!parent_ || !ctl_ || status_ == rsClosed || !hdItem_) return false;
    const enRecorderStatus before = status_;
    // The new status is in place before the control acts, so handlers that run during the call see
    // it; if the control refuses, the old status comes back.
    status_ = rsPaused;
    if (ctl_->PauseRecording() != 0) {
        status_ = before;
        return false;
    }
    emit Paused();
    report(rePaused);
    return true;
}

bool cRecorder::ResumeItem() {
    if (!parent_ || !ctl_ || status_ == rsClosed || !hdItem_) return false;
    const enRecorderStatus before = status_;
    status_ = rsRecording;
    if (ctl_->ResumeRecording() != 0) {
        status_ = before;
        return false;
    }
    emit Resumed();
    // The parent gets the same code as when recording first starts; only the signals Resumed and
    // Recording tell the two apart.
    report(reRecording);
    return true;
}

bool cRecorder::transferToNetwork() {
    const QString target = hdItem_->AudioFileName;
    // 0 means the copy succeeded, and only then is the local file deleted. After a failure it
    // stays on disk, and its path is logged because CloseItem clears recordingFileName_
    // afterwards.
    if (helpers::Files().CopyFileWithProgress(recordingFileName_, target, QStringLiteral("Transferring to Network"), 0,
                                              true, false) == 0) {
        removeFile(recordingFileName_);
        return true;
    }
    WriteDebugLog(QStringLiteral("cRecorder: the recording could not be copied to ") + target +
                      QStringLiteral("; it is kept in ") + recordingFileName_,
                  -1, dmNone);
    report(reError, components::aeeWriteFailed);
    return false;
}

bool cRecorder::CloseItem(enRecorderClosePrompt Prompt) {
    if (!parent_ || !ctl_) return false;
    if (status_ == rsClosed) return true;
    if (!hdItem_) return false;
    // Paused before the question, so that nothing more is recorded while the user makes up their
    // mind.
    ctl_->PauseRecording();
    // The cart, its length and its reference are copied here because the fields they come from are
    // cleared further down.
    previousHDItem_ = hdItem_;
    previousSecondsRecorded_ = secondsRecorded_;
    previousRecordingReference_ = recordingReference_;
    bool keep = Prompt == rcpSave;
    if (Prompt == rcpPrompt)
        keep = platform::Ui().MsgBox(QStringLiteral("Do you want to save the audio you have recorded into ") +
                                         hdItem_->Reference + QStringLiteral("?"),
                                     platform::mb::YesNo | platform::mb::Question) == platform::mb::Yes;
    // The file has to be closed before it is copied, measured or removed below.
    if (ctl_) ctl_->CloseRecording(keep);
    cHardDiskItem& c = *hdItem_;
    if (keep && recordLocal_ && !transferToNetwork()) {
        keep = false;
        removeFile(c.AudioFileName);   // the empty place holder; the recording stays in the local file
        c.AudioEnd = -1;
    } else if (keep) {
        if (c.ItemTitle.trimmed() == QLatin1String("Recording")) {
            c.ItemTitle = QStringLiteral("New Audio Recorded");
            c.BackColour = cHardDiskItem::DefaultBackColour;
            c.TextColour = cHardDiskItem::DefaultTextColour;
        }
        // The length is measured from the finished file and replaces the running count from the
        // position reports. For a local recording the copy is already at the target by now.
        c.TotalLength = MultimediaAPI::GetWaveFileLength(c.AudioFileName);
        c.AudioEnd = c.TotalLength;
        c.SetExtro(c.AudioLength());
    } else {
        // When recording went straight to the cart's file this is that file; otherwise it is the
        // temporary one, and the place holder goes separately.
        removeFile(recordingFileName_);
        if (recordLocal_) removeFile(c.AudioFileName);   // the place holder
        c.AudioEnd = -1;
    }
    maxLeftLevel_ = maxRightLevel_ = 0;
    secondsRecorded_ = secondsRemaining_ = 0;
    triggerLevel_ = 0;
    recordingLength_ = 0;
    recordingReference_ = 0;
    recordLocal_ = false;
    recordingFileName_.clear();
    start_ = kNotStarted;
    hdItem_.reset();
    // The recorder is fully reset before Closed is raised, so a handler may start the next
    // recording at once.
    status_ = rsClosed;
    emit Closed(keep);
    report(reClosed, keep ? 1 : 0, 0);
    // Tells whether the audio was kept, not whether closing worked: a discarded recording or a
    // failed transfer gives false, with the recorder closed all the same.
    return keep;
}

int16_t cRecorder::WaveInDeviceNumber() const { return ctl_ ? ctl_->InputDevice() : int16_t(0); }

void cRecorder::SetWaveInDeviceNumber(int16_t device) {
    if (ctl_) ctl_->SetInputDevice(device);
}

void cRecorder::SetDebugFile(const QString& DebugFileName, VelvoDebugLevel DebugMode) {
    if (ctl_) ctl_->SetLogFile(DebugFileName, DebugMode);
}

bool cRecorder::IsSameHDReference(const QString& HDReference) const {
    // An empty reference matches nothing, not even a cart whose own reference is empty.
    if (HDReference.isEmpty() || status_ == rsClosed || !hdItem_) return false;
    return HDReference.compare(hdItem_->Reference, Qt::CaseInsensitive) == 0;
}

} // namespace orvale
