/*
 * Passes the import's settings and copy calls on to one cCopyAudioFileNCT, and the engine's
 * progress signals back out. It keeps no settings of its own: what the setters are given lives in
 * the engine, which serves every copy made through this object.
 */
#include "tools/bankloader/ImportConverter.h"
#include "engine/audiocopy/MultimediaNCTAdditions.h"
#include "engine/audiocopy/cCopyAudioFileNCT.h"

namespace orvale {

ImportConverter::ImportConverter() : engine_(std::make_unique<cCopyAudioFileNCT>()) {
    // Signal is tied to signal, so a listener connects only to this object and need not know the
    // engine. A replacement for the engine can emit the same six signals itself.
    connect(engine_.get(), &cCopyAudioFileNCT::ScanAudioStart, this, &ImportConverter::ScanAudioStart);
    connect(engine_.get(), &cCopyAudioFileNCT::ScanAudioProgress, this, &ImportConverter::ScanAudioProgress);
    connect(engine_.get(), &cCopyAudioFileNCT::ScanAudioEnd, this, &ImportConverter::ScanAudioEnd);
    connect(engine_.get(), &cCopyAudioFileNCT::AddAudioStart, this, &ImportConverter::AddAudioStart);
    connect(engine_.get(), &cCopyAudioFileNCT::AddAudioProgress, this, &ImportConverter::AddAudioProgress);
    connect(engine_.get(), &cCopyAudioFileNCT::AddAudioEnd, this, &ImportConverter::AddAudioEnd);
}

// Defined here because the header only declares cCopyAudioFileNCT, and unique_ptr needs the
// complete type to delete it.
ImportConverter::~ImportConverter() = default;

void ImportConverter::SetNormalise(bool value) { engine_->SetNormalise(value); }
void ImportConverter::SetNormalisePercentage(float value) { engine_->SetNormalisePercentage(value); }
void ImportConverter::SetAutoTop(bool value) { engine_->SetAutoTop(value); }
void ImportConverter::SetAutoTopThreshold(float value) { engine_->SetAutoTopThreshold(value); }
void ImportConverter::SetDescription(const QString& value) { engine_->SetDescription(value); }
QString ImportConverter::Description() const { return engine_->Description(); }

int32_t ImportConverter::CopyAudioFile(const QString& SourceFile, const QString& Destination, FormatPtr& Format) {
    // A start and end of -1 set no range, so the whole source is copied.
    float start = -1, end = -1;
    return engine_->CopyAudioFile(SourceFile, Destination, Format, start, end, false);
}

QString ImportConverter::GetLastErrorDescription() const { return engine_->GetLastErrorDescription(); }

ImportConverter::FormatPtr ImportConverter::FileFormat(const QString& FileName) const {
    // The call needs a place for the sample count, which is not used here.
    int32_t samples = 0;
    return GetAudioFileFormatNCT(FileName, samples);
}

} // namespace orvale
