// The WAV module's plain readers: format record and data size, audio length,
// cue points.
#include "cartbank/wav/MultimediaAPI.h"
#include "cartbank/wav/WaveFile.h"

#include <algorithm>

namespace orvale::MultimediaAPI {

using namespace platform::riff;

int32_t ReadWaveFormatBytes(const QString& FileName, QByteArray& FormatBytes, int32_t& DataSize) {
    FormatBytes.clear();
    if (!wavfile::HasData(FileName)) return -1;
    DataSize = 0;
    wavfile::OpenWave wave;
    if (!wave.file.Open(FileName, OpenMode::Read)) return -1;
    if (const int32_t rc = wave.findRiff()) return rc;
    return wavfile::ReadFormatFrom(wave, FormatBytes, DataSize);
}

int32_t wavfile::ReadFormatFrom(OpenWave& wave, QByteArray& FormatBytes, int32_t& DataSize, int64_t maxBytes) {
    FormatBytes.clear();
    DataSize = 0;
    wave.file.Seek(wave.riff.dwDataOffset + 4);
    ChunkInfo fmt;
    fmt.ckid = FourCC("fmt ");
    if (const int32_t rc = wave.file.Descend(fmt, &wave.riff, Find::Chunk)) return rc;
    if (fmt.cksize == 0) return 0;

    // Bytes beyond the first maxBytes of a longer chunk are not read.
    FormatBytes.resize(qsizetype(std::min<int64_t>(fmt.available, maxBytes)));
    const int64_t got = wave.file.Read(FormatBytes.data(), FormatBytes.size());
    if (got < 0) {
        FormatBytes.clear();
        return -1;
    }
    FormatBytes.resize(qsizetype(got));
    wave.file.Ascend(fmt);

    // "data" may lie before or after "fmt ": search from the first sub-chunk.
    wave.file.Seek(wave.riff.dwDataOffset + 4);
    ChunkInfo data;
    data.ckid = FourCC("data");
    if (wave.file.Descend(data, &wave.riff, Find::Chunk) == NoError) {
        // A size that runs past the end of the file (a cut-off recording)
        // counts the audio bytes the file really holds.
        const int64_t present = std::max<int64_t>(0, wave.file.Length() - data.dwDataOffset);
        DataSize = int32_t(std::min<int64_t>({int64_t(data.cksize), present, int64_t(INT32_MAX)}));
        wave.file.Ascend(data);
    }
    return 0;
}

void OverlayWaveFormat(tyWaveFormat& WaveFormat, const QByteArray& FormatBytes) {
    // The chunk's bytes go over the start of the record: fields beyond a
    // short chunk keep what they held.
    std::memcpy(&WaveFormat, FormatBytes.constData(),
                std::min<size_t>(sizeof WaveFormat, size_t(FormatBytes.size())));
}

float WaveLengthOf(const tyWaveFormat& WaveFormat, int32_t DataSize) {
    if (WaveFormat.nAvgBytesPerSec == 0) return 0.0f;
    return float(double(DataSize) / double(WaveFormat.nAvgBytesPerSec));
}

int32_t ReadWaveFormat(const QString& FileName, tyWaveFormat& WaveFormat, int32_t& DataSize) {
    QByteArray bytes;
    const int32_t rc = ReadWaveFormatBytes(FileName, bytes, DataSize);
    if (rc == 0) OverlayWaveFormat(WaveFormat, bytes);
    return rc;
}

float GetWaveFileLength(const QString& FileName) {
    tyWaveFormat format;
    int32_t dataSize = 0;
    if (ReadWaveFormat(FileName, format, dataSize) != 0) return 0.0f;
    return WaveLengthOf(format, dataSize);
}

namespace {

uint32_t formatField(const QByteArray& bytes, int at, int width) {
    uint32_t value = 0;
    for (int k = width - 1; k >= 0; --k) value = value << 8 | uint8_t(bytes[at + k]);
    return value;
}

// The sample kinds whose frame size follows from the channels and the bits:
// PCM, IEEE float, A-law and mu-law.
bool isSampleFormat(uint32_t tag) { return tag == 1 || tag == 3 || tag == 6 || tag == 7; }

} // namespace

QString WaveFormatFault(const QByteArray& FormatBytes) {
    if (FormatBytes.size() < 14) return QStringLiteral("its format (\"fmt \" chunk) is cut short");
    const uint32_t tag = formatField(FormatBytes, 0, 2);
    const uint32_t channels = formatField(FormatBytes, 2, 2);
    const uint32_t rate = formatField(FormatBytes, 4, 4);
    const uint32_t byteRate = formatField(FormatBytes, 8, 4);
    const uint32_t blockAlign = formatField(FormatBytes, 12, 2);
    const uint32_t bits = FormatBytes.size() >= 16 ? formatField(FormatBytes, 14, 2) : 0;
    if (channels == 0) return QStringLiteral("its format gives no channels");
    if (channels > kMaxWaveChannels) return QStringLiteral("its format gives %1 channels").arg(channels);
    if (rate < kMinWaveRate || rate > kMaxWaveRate)
        return QStringLiteral("its format gives a sample rate of %1 Hz").arg(rate);
    if (blockAlign == 0) return QStringLiteral("its format gives no block align (bytes a frame)");
    if (byteRate == 0) return QStringLiteral("its format gives no byte rate");
    uint32_t kind = tag;
    if (tag == 0xFFFE) {
        // The extensible form carries the sample kind in its sub-format.
        if (FormatBytes.size() < 26) return QStringLiteral("its extensible format is cut short");
        kind = formatField(FormatBytes, 24, 2);
    }
    if (!isSampleFormat(kind)) return {};   // a codec's own block and byte rate
    const uint32_t widest = kind == 3 ? 64 : 32;
    if (bits == 0 || bits % 8 != 0 || bits > widest || (kind == 3 && bits != 32 && bits != 64) ||
        ((kind == 6 || kind == 7) && bits != 8))
        return QStringLiteral("its format says %1 bits per sample").arg(bits);
    const uint64_t frame = uint64_t(channels) * (bits / 8);
    if (blockAlign != frame)
        return QStringLiteral("its block align is %1 bytes where %2 channel(s) of %3 bits take %4")
            .arg(blockAlign)
            .arg(channels)
            .arg(bits)
            .arg(frame);
    if (uint64_t(byteRate) != uint64_t(rate) * frame)
        return QStringLiteral("its byte rate is %1 where %2 Hz of %3-byte frames make %4")
            .arg(byteRate)
            .arg(rate)
            .arg(frame)
            .arg(uint64_t(rate) * frame);
    return {};
}

QString WaveFileFormatFault(const QString& FileName) {
    if (!wavfile::HasData(FileName)) return {};
    wavfile::OpenWave wave;
    if (!wave.file.Open(FileName, OpenMode::Read) || wave.findRiff() != 0) return {};
    QByteArray bytes;
    int32_t dataSize = 0;
    if (wavfile::ReadFormatFrom(wave, bytes, dataSize, kFormatCheckBytes) != 0 || bytes.isEmpty()) return {};
    return WaveFormatFault(bytes);
}

int32_t ReadCueChunk(const QString& FileName, std::vector<tyCuePoint>& CuePoints) {
    if (!wavfile::HasData(FileName)) return -1;
    wavfile::OpenWave wave;
    if (!wave.file.Open(FileName, OpenMode::Read)) return -1;
    if (const int32_t rc = wave.findRiff()) return -rc;
    return wavfile::ReadCueFrom(wave, CuePoints);
}

int32_t wavfile::ReadCueFrom(OpenWave& wave, std::vector<tyCuePoint>& CuePoints) {
    wave.file.Seek(wave.riff.dwDataOffset + 4);
    ChunkInfo cue;
    cue.ckid = FourCC("cue ");
    if (const int32_t rc = wave.file.Descend(cue, &wave.riff, Find::Chunk)) return -rc;
    if (cue.cksize == 0) return -1;

    int32_t count = 0;
    if (wave.file.Read(&count, 4) < 0) return -1;
    if (count > 0) {
        // Never read points from beyond the chunk: a count larger than the
        // chunk holds is cut to the points that are there.
        const int64_t room = std::max<int64_t>(0, (cue.available - 4) / int64_t(sizeof(tyCuePoint)));
        count = int32_t(std::min<int64_t>(count, room));
        if (count > 0) {
            std::vector<tyCuePoint> points(static_cast<size_t>(count));
            const int64_t bytes = int64_t(count) * int64_t(sizeof(tyCuePoint));
            if (wave.file.Read(points.data(), bytes) < 0) return -1;
            CuePoints = std::move(points);
        }
    }
    wave.file.Ascend(cue);
    return count;
}

} // namespace orvale::MultimediaAPI
