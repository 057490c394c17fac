#include "components/audio/AudioTagObject.h"
#include "components/audio/AudioBackends.h"
#include "platform/Paths.h"
#include <QFile>
#include <QFileInfo>
#include <taglib/aifffile.h>
#include <taglib/flacfile.h>
#include <taglib/mpegfile.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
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
    const QString kbps = QStringLiteral("%1 kbit/s").arg(std::lround(bitRate / 1000.0));
    switch (id.container) {
    case AudioContainer::Wave:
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

// TagLib's file class for a file's content (its name may say otherwise).
std::unique_ptr<TagLib::File> openTagFile(const QString& nativePath) {
    const QByteArray name = QFile::encodeName(nativePath);
    std::unique_ptr<TagLib::File> file;
    switch (IdentifyAudioFile(nativePath).container) {
    case AudioContainer::Wave: file = std::make_unique<TagLib::RIFF::WAV::File>(name.constData()); break;
    case AudioContainer::Aiff: file = std::make_unique<TagLib::RIFF::AIFF::File>(name.constData()); break;
    case AudioContainer::Mpeg: file = std::make_unique<TagLib::MPEG::File>(name.constData()); break;
    case AudioContainer::OggVorbis: file = std::make_unique<TagLib::Ogg::Vorbis::File>(name.constData()); break;
    case AudioContainer::Flac: file = std::make_unique<TagLib::FLAC::File>(name.constData()); break;
    default: return nullptr;
    }
    if (!file->isValid()) return nullptr;
    return file;
}

} // namespace

bool AudioTagObject::Read(const QString& path) {
    CloseFile();
    const QString native = platform::paths::ToNative(path);
    QFile file(native);
    if (!QFileInfo(native).isFile() || !file.open(QIODevice::ReadOnly)) {
        error_ = QStringLiteral("The file could not be opened");
        return false;
    }
    const int64_t size = file.size();
    file.close();
    path_ = native;
    identity_ = IdentifyAudioFile(native);
    if (identity_.container == AudioContainer::Unknown) {
        const AudioIdentity later = SearchMpegInFile(native);
        if (later.container == AudioContainer::Mpeg) identity_ = later;
    }
    switch (identity_.container) {
    case AudioContainer::Wave: kind_ = afkWave; break;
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
    if (auto source = OpenAudioSource(native, error)) {
        sampleRate_ = source->sampleRate;
        channels_ = source->channels;
        samples_ = source->frames;
        if (identity_.container != AudioContainer::Wave && identity_.container != AudioContainer::Mpeg &&
            samples_ > 0 && sampleRate_ > 0) {
            const double seconds = double(samples_) / sampleRate_;
            bitRate_ = int32_t(std::min<double>(double(size) * 8.0 / seconds, 0x7fffffff));
        }
    }
    description_ = describe(identity_, sampleRate_, channels_, bitRate_);
    if (auto tags = openTagFile(native); tags && tags->tag()) {
        title_ = QString::fromStdWString(tags->tag()->title().toWString());
        artist_ = QString::fromStdWString(tags->tag()->artist().toWString());
        album_ = QString::fromStdWString(tags->tag()->album().toWString());
    }
    error_.clear();
    return true;
}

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
    if (id.container == AudioContainer::Unknown) id = SearchMpegInFile(path);
    return id.container == AudioContainer::Mpeg && id.mpegLayer == 2;
}
bool AudioTagObject::IsWMA(const QString& path) {
    return IdentifyAudioFile(path).container == AudioContainer::Asf;
}
bool AudioTagObject::IsOgg(const QString& path) {
    return IdentifyAudioFile(path).container == AudioContainer::OggVorbis;
}

bool AudioTagObject::Write(const QString& path) {
    if (path_.isEmpty()) return false;
    auto source = openTagFile(path_);
    if (!source) return false;
    const TagLib::PropertyMap tags = source->properties();
    if (tags.isEmpty()) return true;
    auto destination = openTagFile(platform::paths::ToNative(path));
    if (!destination) return false;
    destination->setProperties(tags);
    return destination->save();
}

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
