/*
 * Gathers what is known of one audio file: its format values, length, description text and tags.
 * Read works in stages: the container is identified from the content, a search for later MPEG
 * frames follows when that finds nothing, and opening a decoder then replaces the rate and channel
 * count and supplies the frame count. Write depends on the path that a successful Read left
 * behind. The static content tests identify the file afresh and touch none of this state.
 */
#include "components/audio/AudioTagObject.h"
#include "components/audio/AudioBackends.h"
#include "components/audio/AudioCodecs.h"
#include "platform/Paths.h"
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <memory>

namespace orvale::components {
namespace {

QString channelText(int32_t channels) {
    if (channels == 1) return QStringLiteral("Mono");
    if (channels == 2) return QStringLiteral("Stereo");
    return QStringLiteral("%1 channels").arg(channels);
}

QString describe(const AudioIdentity& id, int32_t rate, int32_t channels, int32_t bitRate) {
    const QString where = QStringLiteral("%1 Hz, %2").arg(rate).arg(channelText(channels));
    // bitRate is in bit/s and is rounded, not cut, to whole kbit/s: 127600 shows as 128.
    const QString kbps = QStringLiteral("%1 kbit/s").arg(std::lround(bitRate / 1000.0));
    switch (id.container) {
    case AudioContainer::Wave:
        // Sub-format tags 1 and 3 share the PCM wording with the bit depth; any other wave file
        // shows its format tag as a number.
        if (id.subFormatTag == 1 || id.subFormatTag == 3)
            return QStringLiteral("WAV PCM %1 bit, %2").arg(id.bitsPerSample).arg(where);
        return QStringLiteral("WAV format %1, %2").arg(id.formatTag).arg(where);
    case AudioContainer::Mpeg:
        return QStringLiteral("MPEG Layer %1, %2, %3").arg(id.mpegLayer).arg(kbps, where);
    case AudioContainer::OggVorbis: return QStringLiteral("Ogg Vorbis, %1, %2").arg(kbps, where);
    case AudioContainer::OggOther: return QStringLiteral("Ogg, %1").arg(where);
    case AudioContainer::Aiff: return QStringLiteral("AIFF, %1").arg(where);
    case AudioContainer::Flac: return QStringLiteral("FLAC, %1").arg(where);
    case AudioContainer::Asf: return QStringLiteral("Windows Media Audio");
    case AudioContainer::Unknown: break;
    }
    return QStringLiteral("Unknown");
}

} // namespace

bool AudioTagObject::Read(const QString& path) {
    // The old values go first, so a Read that fails leaves path_ empty and a later Write returns
    // false instead of copying the previous file's tags.
    CloseFile();
    const QString native = platform::paths::ToNative(path);
    QFile file(native);
    if (!QFileInfo(native).isFile() || !file.open(QIODevice::ReadOnly)) {
        error_ = QStringLiteral("The file could not be opened");
        return false;
    }
    // Kept for the average bit rate worked out further down; the decoder opens the file again by
    // its path.
    const int64_t size = file.size();
    file.close();
    // The decoders and the tag reader are in the codec module.
    const tyAudioCodecs* codecs = AudioCodecs(error_);
    if (!codecs) return false;
    path_ = native;
    identity_ = IdentifyAudioFile(native);
    const AudioContainer tagged = identity_.container;   // MPEG after junk takes no tags
    if (identity_.container == AudioContainer::Unknown) {
        const AudioIdentity later = SearchMpegInFile(native);
        if (later.container == AudioContainer::Mpeg) identity_ = later;
    }
    switch (identity_.container) {
    case AudioContainer::Wave: kind_ = afkWave; break;
    // With mpegAtStart false the stream still gives its rate and layer to the description, but the
    // kind stays afkOther.
    case AudioContainer::Mpeg: kind_ = identity_.mpegAtStart ? afkMPEG : afkOther; break;
    case AudioContainer::OggVorbis: kind_ = afkOggVorbis; break;
    default: kind_ = afkOther; break;
    }
    sampleRate_ = identity_.sampleRate;
    channels_ = identity_.channels;
    bitRate_ = identity_.bitRate;
    formatTag_ = identity_.formatTag;
    // The decoder knows the exact length (and the values of containers whose
    // header was not parsed here).
    QString error;
    // A decoder that cannot be opened does not fail Read: its message stays in the local error,
    // the header's values stand, and samples_ remains 0, which makes PlayLengthMs return 0.
    if (auto source = OpenAudioSource(native, error)) {
        sampleRate_ = source->sampleRate;
        channels_ = source->channels;
        samples_ = source->frames;
        if (identity_.container != AudioContainer::Wave && identity_.container != AudioContainer::Mpeg &&
            samples_ > 0 && sampleRate_ > 0) {
            // The average over the whole file, tags and headers included: 1000000 bytes lasting 10
            // s give 800000 bit/s. The cap keeps a tiny duration from overflowing int32_t.
            const double seconds = double(samples_) / sampleRate_;
            bitRate_ = int32_t(std::min<double>(double(size) * 8.0 / seconds, 0x7fffffff));
        }
    }
    description_ = describe(identity_, sampleRate_, channels_, bitRate_);
    // A false result is no error here: the three strings stay empty, as CloseFile left them.
    if (tyAudioTags tags; codecs->readTags(native, tagged, tags)) {
        title_ = tags.title;
        artist_ = tags.artist;
        album_ = tags.album;
    }
    error_.clear();
    return true;
}

// Multiplies in double, so a long file cannot overflow, and rounds to the nearest millisecond:
// 441000 frames at 44100 Hz give 10000.
int64_t AudioTagObject::PlayLengthMs() const {
    if (sampleRate_ <= 0 || samples_ <= 0) return 0;
    return std::llround(double(samples_) * 1000.0 / sampleRate_);
}

bool AudioTagObject::IsWave(const QString& path) {
    return IdentifyAudioFile(path).container == AudioContainer::Wave;
}
bool AudioTagObject::IsMP3(const QString& path) {
    const AudioIdentity id = IdentifyAudioFile(path);
    return id.container == AudioContainer::Mpeg && id.mpegLayer == 3;
}
bool AudioTagObject::IsMP3Second(const QString& path) {
    const AudioIdentity id = SearchMpegInFile(path);
    return id.container == AudioContainer::Mpeg && id.mpegLayer == 3;
}
bool AudioTagObject::IsMP2(const QString& path) {
    AudioIdentity id = IdentifyAudioFile(path);
    // The search runs just for an unidentified file, so one answer covers layer 2 frames both at
    // the start and after junk, which layer 3 splits into two tests.
    if (id.container == AudioContainer::Unknown) id = SearchMpegInFile(path);
    return id.container == AudioContainer::Mpeg && id.mpegLayer == 2;
}
bool AudioTagObject::IsWMA(const QString& path) {
    return IdentifyAudioFile(path).container == AudioContainer::Asf;
}
bool AudioTagObject::IsOgg(const QString& path) {
    return IdentifyAudioFile(path).container == AudioContainer::OggVorbis;
}

// The destination must already exist with its audio content, since its container, found from that
// content, decides how the tags are written. A source without tags counts as success and leaves
// the destination as it was.
bool AudioTagObject::Write(const QString& path) {
    if (path_.isEmpty()) return false;
    const tyAudioCodecs* codecs = AudioCodecs(error_);
    if (!codecs) return false;
    const QString destination = platform::paths::ToNative(path);
    return codecs->copyTags(path_, IdentifyAudioFile(path_).container, destination,
                            IdentifyAudioFile(destination).container);
}

// Leaves option_ and error_ alone, so the setting and the last message outlive the file.
void AudioTagObject::CloseFile() {
    path_.clear();
    identity_ = {};
    kind_ = afkOther;
    sampleRate_ = channels_ = bitRate_ = formatTag_ = 0;
    samples_ = 0;
    description_.clear();
    title_.clear();
    artist_.clear();
    album_.clear();
}

} // namespace orvale::components
