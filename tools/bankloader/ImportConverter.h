// The copy and convert engine as the import runs use it: a thin layer over
// cCopyAudioFileNCT whose members are virtual, so that a run can be given
// another engine (the tests give one that records what it was asked).
#pragma once
#include "components/audio/AudioFormatObject.h"
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

namespace orvale {

class cCopyAudioFileNCT;

class ImportConverter : public QObject {
    Q_OBJECT
public:
    using FormatPtr = std::shared_ptr<components::AudioFormatObject>;

    ImportConverter();
    ~ImportConverter() override;

    virtual void SetNormalise(bool value);
    virtual void SetNormalisePercentage(float value);
    virtual void SetAutoTop(bool value);
    virtual void SetAutoTopThreshold(float value);
    virtual void SetDescription(const QString& value);
    virtual QString Description() const;
    // The whole source into Destination, without its tags; 0 or the
    // engine's negative code.
    virtual int32_t CopyAudioFile(const QString& SourceFile, const QString& Destination, FormatPtr& Format);
    virtual QString GetLastErrorDescription() const;
    // The source's format (GetAudioFileFormatNCT); null when it cannot be read.
    virtual FormatPtr FileFormat(const QString& FileName) const;

signals:
    void ScanAudioStart();
    void ScanAudioProgress(int16_t PercentComplete);
    void ScanAudioEnd();
    void AddAudioStart();
    void AddAudioProgress(int16_t PercentComplete);
    void AddAudioEnd();

private:
    std::unique_ptr<cCopyAudioFileNCT> engine_;
};

} // namespace orvale
