#include "tools/common/audiocopy/EmptyWaveFile.h"
#include "platform/Paths.h"
#include <QFile>
#include <sndfile.h>

namespace orvale {

// Until the cart library's empty WAV writer is linked here, libsndfile makes
// the file: a "fmt " chunk of the format and an empty "data" chunk.
bool CreateEmptyWaveFile(const QString& path, int32_t sampleRate, int16_t channels, int16_t formatTag) {
    int sub = 0;
    switch (formatTag) {
    case 1: sub = SF_FORMAT_PCM_16; break;
    case 2: sub = SF_FORMAT_MS_ADPCM; break;
    case 17: sub = SF_FORMAT_IMA_ADPCM; break;
    default: return false;
    }
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | sub;
    SNDFILE* file = sf_open(QFile::encodeName(platform::paths::ToNative(path)).constData(), SFM_WRITE, &info);
    if (!file) return false;
    return sf_close(file) == 0;
}

} // namespace orvale
