/*
 * Copies ranges of audio files into a newly encoded destination, converting, normalising, trimming
 * and overlapping on the way. resolveRange turns times into frames, an optional scan finds the
 * gain, and copyPass reads blocks that processBlock mixes and writes. CopyAudioFile does all of
 * this for one source; to join several, the caller uses CreateDestinationFile, AddFile per source,
 * then FinishDestAudioFile or AbandonDestAudioFile. Between those calls the writer, the
 * replacement file and the held tail live in members. Encoding goes to a temporary file, which
 * takes the destination's name on commit.
 */
#include "engine/audiocopy/cCopyAudioFileNCT.h"
#include "components/audio/AudioTagObject.h"
#include "cartbank/wav/MultimediaAPI.h"
#include "Common/General/ProblemReport.h"
#include "Common/General/TextFiles.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "engine/audiocopy/MultimediaNCTAdditions.h"
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace orvale {

using components::AudioFileObject;
using components::AudioFormatObject;

// An opened source, living for one public call. Rate, channels and length come from the reader and
// describe the decoded samples, which is what the frame arithmetic needs; `format` describes the
// file and fills gaps in the caller's destination format.
struct cCopyAudioFileNCT::SourceHandle {
    std::unique_ptr<AudioFileObject> reader;
    FormatPtr format;
    float duration = 0;       // seconds
    int64_t frames = 0;
    int32_t rate = 0;         // of the decoded samples
    int32_t channels = 0;
};

// The working values of one source's copy. Audio that must outlast it goes to heldAudio_ at the
// end of copyPass.
struct cCopyAudioFileNCT::CopyState {
    int64_t startFrame = 0;
    int64_t frameCount = 0;
    // Counted in source frames from startFrame, not from the start of the file; empty when no tail
    // is to be kept.
    std::optional<int64_t> retainPoint;
    bool converting = false;
    int32_t destRate = 0;
    int32_t destChannels = 0;
    float gain = 100;          // percent
    float silenceLevel = 0;
    int16_t lastPercent = 0;   // the last progress raised in this call by either pass
    // False while auto top is still dropping silence at the start of this source.
    bool audioStarted = true;
    bool retaining = false;
    std::vector<float> tail;   // audio of this source kept back for the next one
};

namespace {

// What the system said of the call that just failed (errno, cleared before
// the call), else the component's own text.
QString systemReason(const QString& fallback) {
    return errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : fallback;
}

constexpr int32_t kValidRates[] = {8000, 11025, 22050, 32000, 33075, 44100, 48000, 96000};
// VB's "Path/File access error", for a destination that cannot be replaced.
constexpr int32_t kPathFileAccessError = 75;

// NaN needs its own test because its comparisons are all false, so std::clamp would hand it back
// unchanged.
float clampSetting(float value, float low, float high) {
    if (std::isnan(value)) return low;
    return std::clamp(value, low, high);
}

// Rounding absorbs the error of float times: 0.7f at 44100 Hz comes to about 30869.9995, which
// truncation would make 30869 instead of 30870.
int64_t roundFrames(double value) { return int64_t(std::llrint(value)); }

// True when both names lead to one file (links included).
bool sameFile(const QString& a, const QString& b) {
    // stat follows links, and device plus inode identify a file whatever it is called. A
    // destination that does not exist yet fails the second call and counts as different.
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(platform::paths::ToNative(a)).constData(), &sa) != 0) return false;
    if (::stat(QFile::encodeName(platform::paths::ToNative(b)).constData(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The mode the finished destination gets: that of the file it replaces, or
// that of any new file (the temporary it is written to is private to us).
bool hasEncoder(int32_t type) {
    return type == components::aftWave || type == components::aftMPEGLayer3 ||
           type == components::aftOggVorbis || type == components::aftMPEGLayer2;
}

} // namespace

cCopyAudioFileNCT::cCopyAudioFileNCT(QObject* parent) : QObject(parent) {}

cCopyAudioFileNCT::~cCopyAudioFileNCT() {
    // A destination still open here is discarded, not completed; the caller must have called
    // FinishDestAudioFile to keep it.
    if (!destFileName_.isEmpty() || writer_) AbandonDestAudioFile();
    heldAudio_.clear();
}

// ---- properties ------------------------------------------------------------

void cCopyAudioFileNCT::SetNormalisePercentage(float value) {
    // The lower bound lies just above zero, so a setting of 0 becomes 0.00001 and the gain worked
    // out from it does not reach zero. A value of 600 becomes 500.
    normalisePercentage_ = clampSetting(value, 0.00001f, 500.0f);
}
void cCopyAudioFileNCT::SetAutoTopThreshold(float value) {
    autoTopThreshold_ = clampSetting(value, 0.00001f, 100.0f);
}
void cCopyAudioFileNCT::SetMixVolume(float value) { mixVolume_ = clampSetting(value, 0.00001f, 100.0f); }

float cCopyAudioFileNCT::DestinationDuration() const {
    // Counts the frames handed to the encoder so far. A tail held for the next source is left out
    // until it is written, and closing the destination takes the result back to 0.
    if (!writer_ || destFormat_.SampleRate <= 0) return 0;
    return float(double(framesWritten_) / destFormat_.SampleRate);
}

QString cCopyAudioFileNCT::ErrorDescription(int32_t code) {
    switch (code) {
    case caeNoProblem: return QStringLiteral("No problem");
    case caeSourceInvalid: return QStringLiteral("The source file was invalid");
    case caeDestinationInvalid: return QStringLiteral("The destination file was invalid");
    case caeSampleRateInvalid: return QStringLiteral("The sample rate was invalid");
    case caeChannelsInvalid: return QStringLiteral("The number of channels was invalid");
    case caeSourceNotOpened: return QStringLiteral("The source file could not be opened");
    case caeStartInvalid: return QStringLiteral("The Start Position in the source file was invalid");
    case caeEndInvalid: return QStringLiteral("The End Position in the source file was invalid");
    case caeStartAfterEnd: return QStringLiteral("The Start Position was after the End Position");
    case caeDestinationNotCreated: return QStringLiteral("The destination file could not be created");
    case caeNoDestinationFormat: return QStringLiteral("No Destination Audio Format was supplied");
    case caeDestinationTypeInvalid: return QStringLiteral("The Destination Audio Format Type was invalid");
    default: return QStringLiteral("Unknown problem, the code was ") + QString::number(code);
    }
}

QString cCopyAudioFileNCT::GetLastErrorDescription() const {
    // Details are added to this one code alone, as it is the only one for which a reason is noted.
    // A full disk might read: The destination file could not be written (path: No space left on
    // device).
    if (lastErrorCode_ != caeDestinationNotCreated || lastDestinationReason_.isEmpty())
        return ErrorDescription(lastErrorCode_);
    return (lastFailureWhileWriting_ ? QStringLiteral("The destination file could not be written")
                                     : ErrorDescription(lastErrorCode_)) +
           QStringLiteral(" (") + lastDestinationReason_ + QLatin1Char(')');
}

int32_t cCopyAudioFileNCT::finish(int32_t code) {
    lastErrorCode_ = code;
    return code;
}

void cCopyAudioFileNCT::noteDestinationFailure(bool whileWriting, const QString& reason) {
    // The first failure is the one that counts: closing after it fails too.
    if (!lastDestinationReason_.isEmpty()) return;
    // destFileName_ is set once creation has succeeded, so a failure during creation has to take
    // the path from pendingDestination_.
    const QString path = destFileName_.isEmpty() ? pendingDestination_ : destFileName_;
    lastDestinationReason_ = platform::paths::ToNative(path) + QStringLiteral(": ") +
                             (reason.isEmpty() ? QStringLiteral("unknown reason") : reason);
    lastFailureWhileWriting_ = whileWriting;
}

// Must run before an operation that can fail: noteDestinationFailure keeps the first reason it is
// given, so an old one left in place would hide the new.
void cCopyAudioFileNCT::startOperation() {
    lastDestinationReason_.clear();
    lastFailureWhileWriting_ = false;
}

// ---- public operations --------------------------------------------------------

int32_t cCopyAudioFileNCT::CreateDestinationFile(const QString& DestFileName, FormatPtr& clsDestinationFormat) {
    startOperation();
    return finish(prepareDestination(DestFileName, clsDestinationFormat));
}

// Appends one source to the destination opened by CreateDestinationFile. The last RetainLastSecs
// seconds are held back and mixed into the start of the next source. A failure leaves the
// destination open, so the caller decides whether to finish or abandon it.
int32_t cCopyAudioFileNCT::AddFile(const QString& SourceFile, float& StartTime, float& EndTime,
                                   float RetainLastSecs) {
    startOperation();
    if (!QFileInfo(platform::paths::ToNative(SourceFile)).isFile()) return finish(caeSourceInvalid);
    if (!writer_) return finish(caeDestinationInvalid);
    SourceHandle source;
    if (!openSource(SourceFile, source)) return finish(caeSourceNotOpened);
    sourceFilename_ = SourceFile;
    const int32_t code = copyRange(source, StartTime, EndTime, RetainLastSecs);
    source.reader.reset();
    if (code == caeNoProblem) sourceFilename_.clear();
    return finish(code);
}

// Returns nothing; a failure shows up in lastErrorCode_, while success leaves the earlier code as
// it was.
void cCopyAudioFileNCT::FinishDestAudioFile() {
    if (writer_) {
        // A tail still held has no following source to be mixed into, so it is written as it is.
        // This has to come before the encoder is closed.
        if (heldFrames_ > 0 && !writeToDestination(heldAudio_)) lastErrorCode_ = caeDestinationNotCreated;
        if (!closeDestination(true)) lastErrorCode_ = caeDestinationNotCreated;
    }
    heldAudio_.clear();
    heldFrames_ = 0;
    destFileName_.clear();
}

void cCopyAudioFileNCT::AbandonDestAudioFile() {
    if (destFileName_.isEmpty() && !writer_) return;
    // The unfinished file goes; a file that had the destination's name before
    // is left as it was.
    heldAudio_.clear();
    heldFrames_ = 0;
    closeDestination(false);
    destFileName_.clear();
}

int32_t cCopyAudioFileNCT::CopyAudioFile(const QString& SourceFile, const QString& DestFile,
                                         FormatPtr& clsDestinationFormat, float& StartTime, float& EndTime,
                                         bool CopyTags) {
    startOperation();
    if (!QFileInfo(platform::paths::ToNative(SourceFile)).isFile()) return finish(caeSourceInvalid);
    // Checked before anything is opened, because the finished copy would take the place of its own
    // source.
    if (sameFile(SourceFile, DestFile)) return finish(caeDestinationInvalid);
    SourceHandle source;
    if (!openSource(SourceFile, source)) return finish(caeSourceNotOpened);
    sourceFilename_ = SourceFile;

    // Whatever the caller left open of the format is the source's.
    if (!clsDestinationFormat) {
        // The parameter is a reference, so the caller gets the source's format object back and can
        // see what was used.
        clsDestinationFormat = source.format;
    } else {
        // Filled in on the caller's own object, and before prepareDestination, which refuses a
        // rate or channel count of 0.
        if (clsDestinationFormat->Channels <= 0) clsDestinationFormat->Channels = source.format->Channels;
        if (clsDestinationFormat->SampleRate <= 0) clsDestinationFormat->SampleRate = source.format->SampleRate;
        if (clsDestinationFormat->Type == components::aftWave && clsDestinationFormat->FormatTag <= 0)
            clsDestinationFormat->FormatTag = source.format->FormatTag;
    }

    int32_t code = prepareDestination(DestFile, clsDestinationFormat);
    if (code != caeNoProblem) {
        source.reader.reset();
        sourceFilename_.clear();
        return finish(code);
    }
    // With nothing to retain, the whole range is written and no tail is left for a later source.
    code = copyRange(source, StartTime, EndTime, 0);
    source.reader.reset();
    sourceFilename_.clear();
    if (code != caeNoProblem) {
        AbandonDestAudioFile();
        return finish(code);
    }
    // The copy becomes visible under the destination's name in this call. If that fails the
    // temporary is gone as well, and the code is caeDestinationNotCreated.
    const bool kept = closeDestination(true, CopyTags, SourceFile);
    destFileName_.clear();
    return finish(kept ? caeNoProblem : caeDestinationNotCreated);
}

// ---- sources ------------------------------------------------------------------

bool cCopyAudioFileNCT::openSource(const QString& path, SourceHandle& source) {
    if (platform::fs::FileLength(path) <= 0) return false;
    auto reader = std::make_unique<AudioFileObject>();
    reader->SetOption(true);
    if (!reader->OpenForReading(path, 0, 1)) return false;
    int32_t samples = 0;
    // The sample count is not used here; the length is taken from the reader below.
    source.format = GetAudioFileFormatNCT(path, samples);
    if (!source.format) {
        // Decodable, but of no type the formats name (AIFF, FLAC): the reader
        // says what the samples are.
        source.format = std::make_shared<AudioFormatObject>();
        // A source without a named type can be read but gives no usable destination type.
        // CopyAudioFile without a format of its own then ends with caeDestinationTypeInvalid.
        source.format->Type = components::aftNone;
        source.format->SampleRate = reader->SampleRate();
        source.format->Channels = reader->Channels();
    }
    source.duration = float(reader->LengthMilliseconds() / 1000.0);
    source.frames = reader->LengthFrames();
    source.rate = reader->SampleRate();
    source.channels = reader->Channels();
    // Moved last, since the lines above still read from the local pointer.
    source.reader = std::move(reader);
    return true;
}

// ---- destinations ---------------------------------------------------------------

int32_t cCopyAudioFileNCT::prepareDestination(const QString& path, const FormatPtr& format) {
    if (path.isEmpty()) return caeDestinationInvalid;
    if (!format) return caeNoDestinationFormat;
    // The type is checked first, then the rate, then the channels, so a format with several faults
    // reports the first of them.
    if (format->Type <= 0 || !hasEncoder(format->Type)) return caeDestinationTypeInvalid;
    if (std::find(std::begin(kValidRates), std::end(kValidRates), format->SampleRate) == std::end(kValidRates))
        return caeSampleRateInvalid;
    if (format->Channels != 1 && format->Channels != 2) return caeChannelsInvalid;
    // Comes after the checks, so a refused request leaves a destination that is already open
    // untouched.
    if (writer_ || !destFileName_.isEmpty()) AbandonDestAudioFile();
    // A copy, so later changes to the caller's object do not disturb the encoding under way.
    destFormat_ = *format;
    if (!createDestinationWriter(path)) return caeDestinationNotCreated;
    destFileName_ = path;
    return caeNoProblem;
}

bool cCopyAudioFileNCT::createDestinationWriter(const QString& path) {
    const QString native = platform::paths::ToNative(path);
    const QFileInfo target(native);
    // The old file is replaced only when the new one is complete; one that
    // could not be replaced then is reported now, before any work is done.
    if (target.exists() || target.isSymLink()) {
        const QFileInfo folder(target.absolutePath());
        // Stops here without noting a reason, so the caller sees the plain text for the code while
        // ReportError carries the details.
        if (target.isDir() || !target.isWritable() || !folder.isWritable()) {
            ReportError(QStringLiteral("deleting the destination file ") + path, kPathFileAccessError, false);
            return false;
        }
    }
    pendingDestination_ = path;
    auto file = std::make_unique<platform::fs::FileReplacer>();
    if (!file->Open(path)) {
        noteDestinationFailure(false, file->ErrorText());
        return false;
    }

    auto writer = std::make_unique<AudioFileObject>();
    writer->SetOption(true);
    int32_t encoder = components::aeNone;
    // The encoder's settings must be in place before CreateFile starts it. A failed template step
    // ends in false with no reason noted.
    bool ok = configureEncoder(*writer, encoder);
    if (ok) {
        writer->SetFormat(destFormat_.SampleRate, destFormat_.Channels);
        // Cleared right before the call, so that a leftover value is not reported as the cause.
        errno = 0;
        ok = writer->CreateFile(file->TemporaryPath(), encoder);
        if (!ok) noteDestinationFailure(false, systemReason(writer->LastError()));
    }
    if (!ok) return false;   // the temporary file goes with `file`
    // The members are set after every step has succeeded, and together, so a writer_ comes with
    // the destFile_ it writes to.
    destFile_ = std::move(file);
    writer_ = std::move(writer);
    framesWritten_ = 0;
    return true;
}

bool cCopyAudioFileNCT::configureEncoder(AudioFileObject& writer, int32_t& encoder) {
    const AudioFormatObject& f = destFormat_;
    switch (f.Type) {
    case components::aftWave:
        encoder = components::aeWave;
        if (f.FormatTag == 17) {
            // The encoder takes a compressed wave format from a template file.
            const QString templatePath = GetTempFile(QString(), QStringLiteral("WAV"));
            if (templatePath.isEmpty()) return false;
            // The template is made first and handed over only if that worked. The file is removed
            // either way, so the writer must be done with it when SetTemplateFile returns.
            const bool made = MultimediaAPI::CreateAudioFile(templatePath, f.SampleRate, int16_t(f.Channels), 17) &&
                              writer.SetTemplateFile(templatePath);
            platform::fs::RemoveFile(templatePath);
            return made;
        }
        writer.SetUncompressedFormat(f.SampleRate, f.Channels, f.BitsPerSample);
        return true;
    case components::aftMPEGLayer3:
        encoder = components::aeMPEGLayer3;
        writer.SetMP3Settings({f.SampleRate, f.Channels, f.BitRate});
        return true;
    case components::aftOggVorbis:
        encoder = components::aeOggVorbis;
        writer.SetOggSettings(f.SampleRate, f.Channels, f.BitRate, 0, 0, true);
        return true;
    case components::aftWindowsMedia:
        encoder = components::aeWindowsMedia;
        writer.SetWMAProfile(f.EncoderProfile);
        return true;
    case components::aftMPEGLayer2:
        encoder = components::aeMPEGLayer2;
        writer.SetMP2Settings(f.SampleRate, f.BitRate, f.Channels);
        return true;
    default:
        encoder = components::aeNone;
        return true;
    }
}

bool cCopyAudioFileNCT::writeToDestination(const std::vector<float>& samples) {
    if (!writer_) return false;
    errno = 0;
    if (!writer_->WriteSamples(samples)) {
        noteDestinationFailure(true, systemReason(writer_->LastError()));
        return false;
    }
    // Samples of all channels are interleaved: 88200 stereo samples are 44100 frames. The lower
    // bound of 1 keeps the division defined.
    framesWritten_ += int64_t(samples.size()) / std::max(destFormat_.Channels, 1);
    return true;
}

// Ends the destination in one of two ways. With `keep` the encoder is closed, tags are copied and
// the temporary is committed; without it, or after a failed close, the temporary is dropped. The
// result is true just for a committed file.
bool cCopyAudioFileNCT::closeDestination(bool keep, bool copyTagsFromSource, const QString& tagSource) {
    bool ok = writer_ != nullptr;
    errno = 0;
    // The encoder has to finish its file first; the tags are then written to the complete
    // temporary, and the commit comes last so that the destination appears with its tags.
    if (writer_) ok = writer_->Close();
    if (writer_ && !ok && keep) noteDestinationFailure(true, systemReason(writer_->LastError()));
    writer_.reset();
    if (keep && ok) {
        if (copyTagsFromSource) {
            // Tag errors do not spoil the copy.
            components::AudioTagObject tags;
            tags.SetOption(true);
            if (tags.Read(tagSource)) tags.Write(destFile_->TemporaryPath());
            tags.CloseFile();
        }
        ok = destFile_ && destFile_->Commit();
        if (destFile_ && !ok) noteDestinationFailure(true, destFile_->ErrorText());
    }
    destFile_.reset();   // an uncommitted file is removed
    framesWritten_ = 0;
    return keep && ok;
}

// ---- the copy procedure -----------------------------------------------------------

int32_t cCopyAudioFileNCT::copyRange(SourceHandle& source, float& StartTime, float& EndTime,
                                     float RetainLastSecs) {
    if (!source.reader) return caeSourceInvalid;
    if (!writer_) return caeDestinationInvalid;
    CopyState state;
    const int32_t code = resolveRange(source, StartTime, EndTime, state);
    if (code != caeNoProblem) return code;
    if (RetainLastSecs > 0) {
        // For 10 seconds at 44100 Hz with 2 to keep, the point is 441000 - 88200 = 352800. A tail
        // longer than the range gives 0, and the whole range is kept back.
        const double point = double(state.frameCount) - double(RetainLastSecs) * source.rate;
        state.retainPoint = roundFrames(std::clamp(point, 0.0, double(state.frameCount)));
    }
    state.destRate = destFormat_.SampleRate;
    state.destChannels = destFormat_.Channels;
    state.converting = source.rate != state.destRate || source.channels != state.destChannels;
    // Set to the destination's layout because processBlock sees blocks after conversion.
    processing_.Channels = state.destChannels;
    processing_.SampleRate = state.destRate;
    converter_.SetInputFormat(source.rate, source.channels);
    converter_.SetOutputFormat(state.destRate, state.destChannels, 16);
    if (!converter_.Prepare(1)) return caeSampleRateInvalid;
    // The gain depends on the peak of the whole range, so the source is read once in full before
    // the first block is copied.
    if (normalise_) state.gain = scanLevel(source, state);
    return copyPass(source, state);
}

// Turns the times into frames. A time of -1 stands for the start or the end of the source and is
// overwritten with the real value, which the caller gets back.
int32_t cCopyAudioFileNCT::resolveRange(const SourceHandle& source, float& StartTime, float& EndTime,
                                        CopyState& state) const {
    int64_t startFrame = 0;
    int64_t endFrame = source.frames;
    if (StartTime == -1.0f) {
        StartTime = 0;
    } else {
        // Written as a negated range test so that NaN is refused too; testing for below 0 or above
        // the duration would let it through.
        if (!(StartTime >= 0 && StartTime <= source.duration)) return caeStartInvalid;
        startFrame = roundFrames(double(StartTime) * source.rate);
    }
    if (EndTime == -1.0f) {
        EndTime = source.duration;
    } else {
        if (!(EndTime >= 0 && EndTime <= source.duration)) return caeEndInvalid;
        endFrame = roundFrames(double(EndTime) * source.rate);
    }
    // The duration is a float made from milliseconds and can lie slightly past the last frame, so
    // a valid time may still round beyond it.
    startFrame = std::min(startFrame, source.frames);
    endFrame = std::min(endFrame, source.frames);
    // Equal positions pass: the copy then has no frames to read and still succeeds.
    if (endFrame < startFrame) return caeStartAfterEnd;
    state.startFrame = startFrame;
    state.frameCount = endFrame - startFrame;
    return caeNoProblem;
}

// Raises a signal when the whole percent has changed, not for every block: 44100 of 176400 frames
// gives 25. An empty range would divide by zero, so it reports nothing here.
void cCopyAudioFileNCT::raiseProgress(bool scan, int64_t done, int64_t total, CopyState& state) {
    if (total <= 0) return;
    const auto percent = int16_t(std::clamp<long>(std::lround(double(done) / double(total) * 100.0), 0, 100));
    if (percent == state.lastPercent) return;
    state.lastPercent = percent;
    if (scan)
        emit ScanAudioProgress(percent);
    else
        emit AddAudioProgress(percent);
}

// The first pass: the source's peak over the range, and from it the gain that
// brings that peak to NormalisePercentage.  A range without any level (silence,
// or a read that ended at once) keeps unity gain rather than muting the copy.
float cCopyAudioFileNCT::scanLevel(SourceHandle& source, CopyState& state) {
    emit ScanAudioStart();
    source.reader->Seek(state.startFrame, 3);
    float maximum = 0;
    int64_t read = 0;
    std::vector<float> buffer;
    while (read < state.frameCount) {
        raiseProgress(true, read, state.frameCount, state);
        // Reads at most one second at a time, which bounds the buffer whatever the length of the
        // range.
        const int64_t block = std::min<int64_t>(source.rate, state.frameCount - read);
        if (block < 1) break;
        const int64_t samples = source.reader->ReadSamples(block, buffer);
        if (samples < 2) break;
        // ReadSamples counts samples over all channels, while the range is counted in frames.
        read += roundFrames(double(samples) / source.channels);
        for (const float v : buffer) maximum = std::max(maximum, std::fabs(v));
    }
    // The peak in percent of the largest 16-bit sample, as the level settings count it.
    // A float source may peak above full scale: its true peak is kept, so
    // that the gain brings it down to the setting instead of clipping it.
    const float peakPercent = maximum * (32768.0f / 32767.0f) * 100.0f;
    // A peak of 0.5 is about 50 percent, so a setting of 90 gives a gain of about 180 percent.
    const float gain = peakPercent > 0 ? normalisePercentage_ / peakPercent * 100.0f : 100.0f;
    // Left at 100 so that the copy pass, which shares this field, sees its first 0 percent as a
    // change and raises it.
    state.lastPercent = 100;
    emit ScanAudioProgress(100);
    emit ScanAudioEnd();
    return gain;
}

// The second pass: reads the range block by block, converts where needed and passes the result to
// processBlock. An error return leaves out the end signal and the hand-over of the tail.
int32_t cCopyAudioFileNCT::copyPass(SourceHandle& source, CopyState& state) {
    emit AddAudioStart();
    source.reader->Seek(state.startFrame, 3);
    // Without auto top the audio counts as started, so nothing is trimmed.
    state.audioStarted = !autoTop_;
    state.silenceLevel = processing_.ThresholdLevel(autoTopThreshold_);
    int64_t read = 0;
    std::vector<float> buffer, converted;
    while (read < state.frameCount) {
        raiseProgress(false, read, state.frameCount, state);
        int64_t block = source.rate;
        if (state.retainPoint) {
            // Blocks are cut so that none straddles the retain point, because processBlock writes
            // or keeps a block as a whole. With the point at 352800 and blocks of 44100, the
            // eighth ends exactly there and the next asks for all that remains.
            if (read >= *state.retainPoint) {
                state.retaining = true;
                block = state.frameCount - read;
            } else if (read + block > *state.retainPoint) {
                block = *state.retainPoint - read;
            }
        }
        block = std::min(block, state.frameCount - read);
        // While held audio is waiting, blocks are no longer than it. The held count is in
        // destination frames, so after a rate conversion a block can still come out longer or
        // shorter; processBlock handles both.
        if (heldFrames_ > 0) block = std::min<int64_t>(block, heldFrames_);
        if (block < 1) break;
        const int64_t samples = source.reader->ReadSamples(block, buffer);
        // A source that ends before its stated length is not an error; what was read is kept.
        if (samples == 0) break;
        read += roundFrames(double(samples) / source.channels);
        // Points at whichever buffer holds destination-format samples. processBlock changes that
        // buffer in place, and the next read or conversion fills it again.
        std::vector<float>* data = &buffer;
        if (state.converting) {
            if (!converter_.Convert(buffer, converted)) return caeSampleRateInvalid;
            data = &converted;
        }
        if (!processBlock(*data, state)) return caeDestinationNotCreated;
    }
    // What the resampler still holds belongs to the end of the range.
    if (state.converting) {
        // Goes through processBlock like any other block, so it gets the gain and, when a tail is
        // being kept, lands at the end of that tail.
        if (!converter_.Flush(converted)) return caeSampleRateInvalid;
        if (!converted.empty() && !processBlock(converted, state)) return caeDestinationNotCreated;
    }
    // When no tail was kept, held audio that a short source did not use up stays in heldAudio_ for
    // the next source or for FinishDestAudioFile.
    if (state.retaining) {
        // The kept tail is held first, then whatever of the previous source's
        // held audio this source did not use up.
        state.tail.insert(state.tail.end(), heldAudio_.begin(), heldAudio_.end());
        heldAudio_.swap(state.tail);
        // The count must be renewed with the buffer, since processBlock relies on it to know how
        // much can be mixed.
        heldFrames_ = int32_t(heldAudio_.size() / std::size_t(state.destChannels));
    }
    emit AddAudioProgress(100);
    emit AddAudioEnd();
    return caeNoProblem;
}

// One block in the destination format: auto top, gain, the overlap mix, and
// then written or kept back.
bool cCopyAudioFileNCT::processBlock(std::vector<float>& block, CopyState& state) {
    if (autoTop_ && !state.audioStarted) {
        processing_.TrimLeadingSilence(block, state.silenceLevel, 0);
        // Returns true because dropping silence is no failure. Trimming goes on with the next
        // block until one has audio in it.
        if (block.size() <= 1) return true;   // still silence: dropped
        state.audioStarted = true;
    }
    // Comes after the trimming, so the threshold is compared with the source's own level and not
    // the amplified one.
    if (normalise_) processing_.ApplyGain(block, state.gain);
    const std::size_t channels = std::size_t(state.destChannels);
    const int64_t blockFrames = int64_t(block.size() / channels);
    if (heldFrames_ > 0 && blockFrames > 0) {
        // The held audio is mixed into the start of the block; what lies beyond
        // the block stays held for the next one.
        const std::size_t overlap = std::size_t(std::min<int64_t>(blockFrames, heldFrames_)) * channels;
        // With 1000 frames held and a stereo block of 400, the overlap is 800 samples; 600 frames
        // then stay held. The rest of a block longer than the held audio passes unmixed.
        const std::vector<float> heldPart(heldAudio_.begin(), heldAudio_.begin() + std::ptrdiff_t(overlap));
        const std::vector<float> blockPart(block.begin(), block.begin() + std::ptrdiff_t(overlap));
        const std::vector<float> mixed = processing_.Mix(heldPart, mixVolume_, blockPart, mixVolume_);
        std::copy(mixed.begin(), mixed.end(), block.begin());
        if (blockFrames < heldFrames_) {
            heldAudio_.erase(heldAudio_.begin(), heldAudio_.begin() + std::ptrdiff_t(overlap));
            heldFrames_ -= int32_t(blockFrames);
        } else {
            heldAudio_.clear();
            heldFrames_ = 0;
        }
    }
    if (state.retaining) {
        // Collected apart from heldAudio_, because audio added there now would be mixed into the
        // following blocks of this same source.
        state.tail.insert(state.tail.end(), block.begin(), block.end());
        return true;
    }
    return writeToDestination(block);
}

} // namespace orvale
