// Steps every chunk function of the WAV module shares: the file test before
// anything is opened, the read-only test of the writers, and the search for
// the RIFF "WAVE" chunk.  Closing happens when the OpenWave goes out of scope,
// so every path leaves the file closed.
#pragma once
#include "cartbank/wav/MultimediaAPI.h"
#include "platform/Riff.h"
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace orvale::MultimediaAPI::wavfile {

// The file exists and holds at least one byte (the file-length query above 0).
bool HasData(const QString& fileName);
// The file carries no write permission: the read-only attribute here.
bool IsReadOnly(const QString& fileName);

struct OpenWave {
    platform::riff::RiffFile file;
    platform::riff::ChunkInfo riff;
    // Finds the RIFF chunk of form "WAVE" from the start of the file; 0 or
    // the search's error number.
    int32_t findRiff();
};

// The readers' steps on a file already open, its RIFF chunk found; each
// searches from the first sub-chunk, so they may follow one another on one
// open file (the cart record's loader reads all three in one open).
// At most maxBytes of the "fmt " chunk are read (the record's 18 unless
// asked for more).
int32_t ReadFormatFrom(OpenWave& wave, QByteArray& FormatBytes, int32_t& DataSize,
                       int64_t maxBytes = int64_t(sizeof(tyWaveFormat)));
int32_t ReadCueFrom(OpenWave& wave, std::vector<tyCuePoint>& CuePoints);
// The fixed part (at most fixedSize bytes over `fixed`) and the text after it.
bool ReadMetadataChunkFrom(OpenWave& wave, uint32_t id, void* fixed, int32_t fixedSize, QString& rest);

} // namespace orvale::MultimediaAPI::wavfile
