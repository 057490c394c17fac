// Empty WAV files for recordings and conversions, and the compressed-audio test.
#include "cartbank/wav/AudioCompressionManager.h"
#include "cartbank/wav/MultimediaAPI.h"
#include "cartbank/wav/WaveFile.h"
#include "Common/General/DebugLog.h"

#include <algorithm>

namespace orvale::MultimediaAPI {

using namespace platform::riff;

namespace {

constexpr uint16_t kPcmTag = 1;
// The bit depth is not among the fixed fields, so a PCM suggestion made with these flags has 16
// bits.
constexpr uint32_t kSuggestFlags = acm::kSuggestTag | acm::kSuggestChannels | acm::kSuggestSamplesPerSec;

// Returns exactly `size` bytes of the record. The buffer is first made large enough for the whole
// structure so that the copy fits, then cut: 16 bytes for PCM lose the trailing fields, while 20
// for IMA ADPCM gain zeros at the end.
QByteArray recordBytes(const tyWaveFormat& format, int size) {
    QByteArray bytes(std::max<int>(size, int(sizeof format)), '\0');
    std::memcpy(bytes.data(), &format, sizeof format);
    return bytes.left(size);
}

// RIFF "WAVE", the "fmt " chunk holding `format`, an empty "data" chunk.
bool writeEmptyWave(const QString& fileName, const QByteArray& format) {
    // The order of calls gives the file its nesting: "fmt " and "data" are each ascended before
    // the next step, which makes them neighbours inside the RIFF chunk, and RIFF is ascended last
    // because it encloses both.
    RiffFile file;
    if (!file.Open(fileName, OpenMode::Create)) return false;
    if (file.Seek(0) < 0) return false;
    ChunkInfo riff;
    riff.fccType = FourCC("WAVE");
    if (file.CreateChunk(riff, Find::Riff) != NoError) return false;
    ChunkInfo fmt;
    fmt.ckid = FourCC("fmt ");
    if (file.CreateChunk(fmt) != NoError) return false;
    // A short write counts as failure, not just an error result.
    if (file.Write(format.constData(), format.size()) != format.size()) return false;
    if (file.Ascend(fmt) != NoError) return false;
    ChunkInfo data;
    data.ckid = FourCC("data");
    if (file.CreateChunk(data) != NoError) return false;
    if (file.Ascend(data) != NoError) return false;
    return file.Ascend(riff) == NoError;
}

} // namespace

bool CreateAudioFile(const QString& FileName, int32_t SampleRate, int16_t Channels, int16_t FormatTag) {
    // This call indents the log, so every way out below has to log with dmOutdent to keep the
    // levels paired.
    WriteDebugLog(QStringLiteral("Start CreateAudioFile"), 5, dmIndent);
    if (FileName.isEmpty()) {
        WriteDebugLog(QStringLiteral("Exit CreateAudioFile (Filename = \"\")"), 5, dmOutdent);
        return false;
    }
    if (SampleRate == 0) {
        WriteDebugLog(QStringLiteral("Exit CreateAudioFile (SampleRate = 0)"), 5, dmOutdent);
        return false;
    }
    if (Channels == 0) {
        WriteDebugLog(QStringLiteral("Exit CreateAudioFile (Channels = 0)"), 5, dmOutdent);
        return false;
    }

    // The PCM seed, and the PCM format the manager suggests for it.
    tyWaveFormat seed;
    seed.wFormatTag = kPcmTag;
    // A negative count passes the zero test but wraps here, -1 becoming 65535, and the suggestion
    // refuses it as it does anything above 2 channels.
    seed.nChannels = uint16_t(Channels);
    seed.nSamplesPerSec = uint32_t(SampleRate);
    // Two bytes per 16-bit sample: stereo at 44100 gives 2 * 44100 * 2 = 176400 bytes per second
    // and a block of 4.
    seed.nAvgBytesPerSec = uint32_t(Channels) * uint32_t(SampleRate) * 2u;
    seed.nBlockAlign = uint16_t(Channels * 2);
    seed.wBitsPerSample = 16;
    // The buffer has the full structure's size, which the suggestion keeps, so the copy back into
    // `pcm` below reads no further than its end.
    QByteArray pcmBytes = recordBytes(seed, int(sizeof(tyWaveFormat)));
    if (const int32_t rc = acm::FormatSuggest(seed, pcmBytes, kSuggestFlags)) {
        WriteDebugLog(QStringLiteral("Exit CreateAudioFile (acmFormatSuggestFailed. rc = ") + QString::number(rc),
                      5, dmOutdent);
        return false;
    }
    tyWaveFormat pcm;
    std::memcpy(&pcm, pcmBytes.constData(), sizeof pcm);

    acm::FormatTagDetails details;
    // The tag is checked before the file is touched, so an unknown one neither creates nor
    // overwrites anything.
    if (const int32_t rc = acm::FormatTagDetailsOf(uint16_t(FormatTag), details)) {
        WriteDebugLog(QStringLiteral("Exit CreateAudioFile (acmFormatTagDetails failed. rc = ") + QString::number(rc),
                      5, dmOutdent);
        return false;
    }

    // The block of the format's size, seeded with tag, channels and rate.
    tyWaveFormat wanted;
    wanted.wFormatTag = details.formatTag;
    wanted.nChannels = pcm.nChannels;
    wanted.nSamplesPerSec = pcm.nSamplesPerSec;
    // The suggestion needs a buffer of the tag's own size, and that same size becomes the length
    // of the "fmt " chunk.
    QByteArray block = recordBytes(wanted, int(details.formatSize));
    // The file is opened only once the suggestion has succeeded. Both failures share the "Finish"
    // log line and show only in the result.
    const bool written = acm::FormatSuggest(pcm, block, kSuggestFlags) == acm::kNoError &&
                         writeEmptyWave(FileName, block);
    WriteDebugLog(QStringLiteral("Finish CreateAudioFile"), 5, dmOutdent);
    return written;
}

int16_t GetCompressionFormatTag(const QString& FileName) {
    if (!wavfile::HasData(FileName)) return 0;
    tyWaveFormat format;
    int32_t dataSize = 0;
    if (ReadWaveFormat(FileName, format, dataSize) != 0) return 0;
    // The tag is returned as a signed number, so one above 32767 comes back negative: 0xFFFE reads
    // as -2. Callers should compare with 0 rather than test for a positive value.
    return format.wFormatTag == kPcmTag ? 0 : int16_t(format.wFormatTag);
}

} // namespace orvale::MultimediaAPI
