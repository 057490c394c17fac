// The audio copy and convert engine: copies a time range of a source audio
// file into a destination of a chosen format, converting the sample rate and
// channel count on the way; can bring each source to a target peak (two
// passes), drop the silence at the start, and join several sources into one
// destination with the end of one mixed into the start of the next.
//
// Results are the negative codes of GetLastErrorDescription.  A destination
// is written to a temporary file in its folder and renamed into place only
// when it is complete, so an existing file of that name survives a failed or
// abandoned copy.
#pragma once
#include "components/audio/AudioFileObject.h"
#include "components/audio/AudioFormatObject.h"
#include "components/audio/AudioProcessingObject.h"
#include "components/audio/SampleConverterObject.h"
#include "platform/FileSystem.h"
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace orvale {

// Result codes.
enum enCopyAudioError : int32_t {
    caeNoProblem = 0,
    caeSourceInvalid = -1,
    caeDestinationInvalid = -2,
    caeSampleRateInvalid = -3,
    caeChannelsInvalid = -4,
    caeSourceNotOpened = -5,
    caeStartInvalid = -6,
    caeEndInvalid = -7,
    caeStartAfterEnd = -8,
    caeDestinationNotCreated = -10,
    caeNoDestinationFormat = -11,
    caeDestinationTypeInvalid = -12,
};

class cCopyAudioFileNCT : public QObject {
    Q_OBJECT
public:
    using FormatPtr = std::shared_ptr<components::AudioFormatObject>;

    explicit cCopyAudioFileNCT(QObject* parent = nullptr);
    // An open destination is abandoned: its unfinished file is deleted.
    ~cCopyAudioFileNCT() override;

    // Opens a new destination for AddFile.
    int32_t CreateDestinationFile(const QString& DestFileName, FormatPtr& clsDestinationFormat);
    // Appends StartTime..EndTime (seconds; -1 for the start or the end, and the
    // value used is written back) of a source to the open destination, keeping
    // the last RetainLastSecs seconds back to mix into the next source.
    int32_t AddFile(const QString& SourceFile, float& StartTime, float& EndTime, float RetainLastSecs = 0);
    // Writes any held audio and completes the destination.
    void FinishDestAudioFile();
    // Closes the destination and throws its file away.
    void AbandonDestAudioFile();
    // Copies one source into a new destination in one call.  An empty format
    // takes the source's own, which is handed back in clsDestinationFormat.
    int32_t CopyAudioFile(const QString& SourceFile, const QString& DestFile, FormatPtr& clsDestinationFormat,
                          float& StartTime, float& EndTime, bool CopyTags);
    // The text of LastErrorCode; for a destination that could not be made or
    // written, followed by the file and the system's reason (a full disk
    // while the audio is written is no file that "could not be created").
    QString GetLastErrorDescription() const;
    static QString ErrorDescription(int32_t code);

    QString SourceFilename() const { return sourceFilename_; }
    QString DestFileName() const { return destFileName_; }
    QString Description() const { return description_; }
    void SetDescription(const QString& value) { description_ = value; }
    bool Normalise() const { return normalise_; }
    void SetNormalise(bool value) { normalise_ = value; }
    float NormalisePercentage() const { return normalisePercentage_; }
    void SetNormalisePercentage(float value);   // clamped to 0.00001 .. 500
    bool AutoTop() const { return autoTop_; }
    void SetAutoTop(bool value) { autoTop_ = value; }
    float AutoTopThreshold() const { return autoTopThreshold_; }
    void SetAutoTopThreshold(float value);      // clamped to 0.00001 .. 100
    float MixVolume() const { return mixVolume_; }
    void SetMixVolume(float value);             // clamped to 0.00001 .. 100
    int32_t LastErrorCode() const { return lastErrorCode_; }
    float DestinationDuration() const;          // 0 when no destination is open

signals:
    void ScanAudioStart();
    void ScanAudioProgress(int16_t PercentComplete);
    void ScanAudioEnd();
    void AddAudioStart();
    void AddAudioProgress(int16_t PercentComplete);
    void AddAudioEnd();

private:
    struct SourceHandle;
    struct CopyState;

    int32_t finish(int32_t code);
    bool openSource(const QString& path, SourceHandle& source);
    int32_t prepareDestination(const QString& path, const FormatPtr& format);
    bool createDestinationWriter(const QString& path);
    bool configureEncoder(components::AudioFileObject& writer, int32_t& encoder);
    int32_t copyRange(SourceHandle& source, float& StartTime, float& EndTime, float RetainLastSecs);
    int32_t resolveRange(const SourceHandle& source, float& StartTime, float& EndTime, CopyState& state) const;
    float scanLevel(SourceHandle& source, CopyState& state);
    int32_t copyPass(SourceHandle& source, CopyState& state);
    bool processBlock(std::vector<float>& block, CopyState& state);
    void raiseProgress(bool scan, int64_t done, int64_t total, CopyState& state);
    bool writeToDestination(const std::vector<float>& samples);
    // Closes the writer; with `keep` the temporary file is renamed into place.
    bool closeDestination(bool keep, bool copyTagsFromSource = false, const QString& tagSource = {});
    void clearDestination();
    // Notes why the destination failed (the first failure of an operation
    // counts): the file and the system's reason.
    void noteDestinationFailure(bool whileWriting, const QString& reason);
    void startOperation();

    QString sourceFilename_;
    QString destFileName_;
    QString description_;
    bool autoTop_ = false;
    float autoTopThreshold_ = 0;
    bool normalise_ = false;
    float normalisePercentage_ = 0;
    float mixVolume_ = 75;
    std::vector<float> heldAudio_;
    int32_t heldFrames_ = 0;
    std::unique_ptr<components::AudioFileObject> writer_;
    components::AudioFormatObject destFormat_;
    std::unique_ptr<platform::fs::FileReplacer> destFile_;   // the file being written, renamed into place when kept
    int64_t framesWritten_ = 0;
    components::AudioProcessingObject processing_;
    components::SampleConverterObject converter_;
    int32_t lastErrorCode_ = 0;
    QString pendingDestination_;      // the destination being made
    QString lastDestinationReason_;   // "<file>: <system's reason>" of the last destination failure
    bool lastFailureWhileWriting_ = false;
};

} // namespace orvale
