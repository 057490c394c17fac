// The source for a file, chosen by its content: libsndfile for the containers
// it knows and libmpg123 for MPEG audio (both in the codec module,
// AudioDecoders.cpp), FFmpeg for Windows Media audio (FfmpegSource.cpp).
#include "components/audio/AudioBackends.h"
#include "components/audio/AudioCodecs.h"
#include "components/audio/AudioIdentify.h"

namespace orvale::components {

std::unique_ptr<AudioSource> OpenAudioSource(const QString& nativePath, QString& error) {
    AudioIdentity id = IdentifyAudioFile(nativePath);
    if (id.container == AudioContainer::Asf) return OpenFfmpegSource(nativePath, error);
    // Junk before MPEG frames: the looser search.
    if (id.container == AudioContainer::Unknown && SearchMpegInFile(nativePath).container == AudioContainer::Mpeg)
        id.container = AudioContainer::Mpeg;
    if (id.container == AudioContainer::Unknown) {
        error = QStringLiteral("The file holds no audio of a known kind");
        return nullptr;
    }
    const tyAudioCodecs* codecs = AudioCodecs(error);
    if (!codecs) return nullptr;
    return id.container == AudioContainer::Mpeg ? codecs->openMpegSource(nativePath, error)
                                                : codecs->openSndfileSource(nativePath, error);
}

} // namespace orvale::components
