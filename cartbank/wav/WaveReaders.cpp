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

int32_t wavfile::ReadFormatFrom(OpenWave& wave, QByteArray& FormatBytes, int32_t& DataSize) {
    FormatBytes.clear();
    DataSize = 0;
    wave.file.Seek(wave.riff.dwDataOffset + 4);
    ChunkInfo fmt;
    fmt.ckid = FourCC("fmt ");
    if (const int32_t rc = wave.file.Descend(fmt, &wave.riff, Find::Chunk)) return rc;
    if (fmt.cksize == 0) return 0;

    // Bytes beyond the first 18 of a longer chunk are not read.
    FormatBytes.resize(qsizetype(std::min<int64_t>(fmt.available, int64_t(sizeof(tyWaveFormat)))));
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
