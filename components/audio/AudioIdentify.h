// Identifies an audio file by its content, never by its name: a WAV file
// called ".mp3" is a WAV file, and a text file called ".wav" is nothing.
// The parser works on the first bytes of the file (and the chunk headers of
// a WAV file) and checks every length against the bytes it was given.
#pragma once
#include <QString>
#include <cstddef>
#include <cstdint>

namespace orvale::components {

enum class AudioContainer {
    Unknown,
    Wave,       // RIFF/RF64 "WAVE"
    Aiff,       // "FORM" "AIFF"/"AIFC"
    Flac,       // native FLAC stream
    OggVorbis,  // Ogg whose first stream is Vorbis
    OggOther,   // Ogg with another codec (Opus, FLAC)
    Asf,        // Windows Media (ASF header object)
    Mpeg,       // MPEG audio frames (layer in mpegLayer)
};

struct AudioIdentity {
    AudioContainer container = AudioContainer::Unknown;
    int32_t sampleRate = 0;
    int32_t channels = 0;
    int32_t bitRate = 0;          // bit/s where the header tells it (WAV, MPEG)
    // WAV only: the "fmt " chunk.
    int32_t formatTag = 0;        // as stored (65534 for the extensible form)
    int32_t subFormatTag = 0;     // the extensible form's sub-format, else formatTag
    int32_t bitsPerSample = 0;
    int32_t blockAlign = 0;
    // WAV files identified by IdentifyAudioFile: where the "data" chunk's
    // bytes start and how many its size claims (-1 when there is none), and
    // the file's size, so that a damaged file (a size past the end) shows.
    int64_t dataOffset = -1;
    int64_t dataSize = -1;
    int64_t fileSize = -1;
    int64_t formatOffset = -1;    // where the "fmt " chunk's bytes start
    // The audio comes before its format: many readers take no such file.
    bool dataBeforeFormat() const { return dataOffset >= 0 && formatOffset > dataOffset; }
    // MPEG only.
    int32_t mpegLayer = 0;        // 1, 2 or 3
    bool mpegAtStart = false;     // the frames start at the first byte after any ID3v2 tag
    int64_t mpegOffset = 0;       // offset of the first frame in the file
};

// How much of a file IdentifyAudioFile reads at its start (and again after a
// long ID3v2 tag).
inline constexpr std::size_t kIdentifyHeadBytes = 64 * 1024;

// Identifies the bytes of a file's start.  `wholeFile` says that the bytes are
// the whole file, so that a single MPEG frame ending exactly at the end counts.
// `fileOffset` is where `data` starts in the file (for mpegOffset).
AudioIdentity IdentifyAudioData(const uint8_t* data, std::size_t size, bool wholeFile,
                                int64_t fileOffset = 0);

// The size of an ID3v2 tag at the start of the bytes (header and footer
// included), or 0 when there is none.
int64_t Id3v2TagSize(const uint8_t* data, std::size_t size);

// Looks for MPEG audio frames anywhere in the bytes: the first place where
// two frames of one stream follow each other (or one frame fills the rest of a
// whole file).  A container of Unknown when there is none.
AudioIdentity FindMpegFrames(const uint8_t* data, std::size_t size, bool wholeFile,
                             int64_t fileOffset = 0);

// Reads the start of a file (Windows-form or native path) and identifies it;
// a long ID3v2 tag is skipped by reading again after it.  The chunks of a
// WAV file are walked through the whole file, so a "fmt " chunk after a long
// "data" chunk is found too.  Unknown when the file cannot be read.
AudioIdentity IdentifyAudioFile(const QString& path);
// As IdentifyAudioFile, but the MPEG frames may start anywhere in the first
// bytes after the ID3v2 tag (files with junk before the audio).
AudioIdentity SearchMpegInFile(const QString& path);

} // namespace orvale::components
