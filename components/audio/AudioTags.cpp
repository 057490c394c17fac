// The codec module's tag reader and writer: TagLib, with the file class
// chosen by the file's content (its name may say otherwise).
#include "components/audio/AudioCodecs.h"
#include <QFile>
#include <taglib/aifffile.h>
#include <taglib/flacfile.h>
#include <taglib/mpegfile.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>

namespace orvale::components {
namespace {

// TagLib's file class for a container; null for one that takes no tags here
// or a file TagLib cannot parse.
std::unique_ptr<TagLib::File> openTagFile(const QString& nativePath, AudioContainer container) {
    const QByteArray name = QFile::encodeName(nativePath);
    std::unique_ptr<TagLib::File> file;
    switch (container) {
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

namespace codecs {

bool ReadTags(const QString& nativePath, AudioContainer container, tyAudioTags& tags) {
    const auto file = openTagFile(nativePath, container);
    if (!file || !file->tag()) return false;
    tags.title = QString::fromStdWString(file->tag()->title().toWString());
    tags.artist = QString::fromStdWString(file->tag()->artist().toWString());
    tags.album = QString::fromStdWString(file->tag()->album().toWString());
    return true;
}

bool CopyTags(const QString& fromNative, AudioContainer fromContainer, const QString& toNative,
              AudioContainer toContainer) {
    const auto source = openTagFile(fromNative, fromContainer);
    if (!source) return false;
    const TagLib::PropertyMap tags = source->properties();
    if (tags.isEmpty()) return true;
    const auto destination = openTagFile(toNative, toContainer);
    if (!destination) return false;
    destination->setProperties(tags);
    return destination->save();
}

} // namespace codecs

} // namespace orvale::components
