// Format identification of untrusted bytes: the header parser, the MPEG frame
// search, and the same bytes as a file through identification, the tag
// object and a full decode.
#include "components/audio/AudioFileObject.h"
#include "components/audio/AudioIdentify.h"
#include "components/audio/AudioTagObject.h"
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvale::components;
    IdentifyAudioData(data, size, true);
    IdentifyAudioData(data, size, false, 100);
    FindMpegFrames(data, size, true);
    Id3v2TagSize(data, size);

    static QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/input");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    AudioTagObject tag;
    tag.Read(path);
    AudioTagObject::IsMP3Second(path);
    AudioFileObject reader;
    if (reader.OpenForReading(path)) {
        std::vector<int16_t> samples;
        // Bounded: a hostile header may claim hours of audio.
        for (int i = 0; i < 8 && reader.ReadSamples(4096, samples) > 0; ++i) {
        }
        reader.Seek(reader.LengthFrames() / 2);
        reader.ReadSamples(1024, samples);
    }
    return 0;
}
