// The WAV module: free functions that read a WAV file's format, length and
// cue points, read and write its cart ("cart", AES46) and broadcast-extension
// ("bext", EBU version 1) chunks, and write an empty WAV file.  Each function
// opens the file, does its work and closes it again; none keeps state, shows
// more than the writers' one message, or throws.
//
// Linked (statically) into the cart-store and engine libraries, the adapter
// and the tools; it uses nothing of them.
#pragma once
#include "components/common/hvcomct3.h"
#include <QByteArray>
#include <QString>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace orvale::MultimediaAPI {

static_assert(std::endian::native == std::endian::little,
              "the chunk records are the file's little-endian bytes");

#pragma pack(push, 1)

// One cue point as the "cue " chunk stores it.
struct tyCuePoint {
    int32_t Identifier = 0;
    int32_t Position = 0;
    uint32_t ChunkId = 0;        // four characters ("data")
    int32_t ChunkStart = 0;
    int32_t BlockStart = 0;
    int32_t SampleOffset = 0;
};

// A post timer of the cart chunk: a usage code (three letters and a
// qualifier) and a position in samples; -1 marks a timer not in use.
struct tyPostTimer {
    char Usage[4];
    int32_t Value;
};

// The 2048-byte fixed part of the cart chunk.  Text fields are code-page
// bytes, left-aligned, padded with blanks; a field never set is zero bytes.
struct tyCartChunk {
    char Version[4];
    char Title[64];
    char Artist[64];
    char CutID[64];
    char ClientID[64];
    char Category[64];
    char Classification[64];
    char OutCue[64];
    char StartDate[10];
    char StartTime[8];
    char EndDate[10];
    char EndTime[8];
    char ProducerAppID[64];
    char ProducerAppVersion[64];
    char UserDef[64];
    int32_t LevelReference;
    tyPostTimer PostTimer[8];
    char Reserved[276];
    char URL[1024];
};

// The 602-byte fixed part of the broadcast-extension chunk (version 1).
struct tyBextChunk {
    char Description[256];
    char Originator[32];
    char OriginatorReference[32];
    char OriginationDate[10];
    char OriginationTime[8];
    uint32_t TimeReferenceLow;
    uint32_t TimeReferenceHigh;
    int16_t Version;
    uint8_t UMID[64];
    char Reserved[190];
};

#pragma pack(pop)

static_assert(sizeof(tyCuePoint) == 24);
static_assert(sizeof(tyPostTimer) == 8);
static_assert(sizeof(tyCartChunk) == 2048);
static_assert(offsetof(tyCartChunk, LevelReference) == 680);
static_assert(offsetof(tyCartChunk, URL) == 1024);
static_assert(sizeof(tyBextChunk) == 602);
static_assert(offsetof(tyBextChunk, Version) == 346);

inline constexpr int32_t kCartFixedSize = 2048;
inline constexpr int32_t kBextFixedSize = 602;
inline constexpr int32_t kMaxTagText = 32000;   // tag text / coding history taken on reading

// A record of zero bytes: the starting point of every chunk that is built.
inline tyCartChunk ZeroCartChunk() { tyCartChunk c; std::memset(&c, 0, sizeof c); return c; }
inline tyBextChunk ZeroBextChunk() { tyBextChunk b; std::memset(&b, 0, sizeof b); return b; }

// A fixed-width text field: set from a text (code page, cut to the width,
// padded with blanks) and read as a text of exactly the field's width.
void SetFieldText(char* field, int width, const QString& text);
QString FieldText(const char* field, int width);
template <std::size_t N>
void SetFieldText(char (&field)[N], const QString& text) { SetFieldText(field, int(N), text); }
template <std::size_t N>
QString FieldText(const char (&field)[N]) { return FieldText(field, int(N)); }

// --- format, length and cue points ---

// 0 on success; -1 for a missing, empty or unopenable file or an unreadable
// format; otherwise the error number of the failed chunk search (265 for a
// missing chunk).  DataSize is the "data" chunk's size (0 when there is none).
int32_t ReadWaveFormat(const QString& FileName, tyWaveFormat& WaveFormat, int32_t& DataSize);
// The audio length in seconds; 0 when it cannot be worked out.
float GetWaveFileLength(const QString& FileName);
// ReadWaveFormat's work once for callers that want both: the result code,
// the "fmt " bytes read (at most 18) and the data size.  Overlay the bytes on
// a record to get what ReadWaveFormat gives for it.
int32_t ReadWaveFormatBytes(const QString& FileName, QByteArray& FormatBytes, int32_t& DataSize);
void OverlayWaveFormat(tyWaveFormat& WaveFormat, const QByteArray& FormatBytes);
// The length in seconds of DataSize bytes in the format (0 without a byte rate).
float WaveLengthOf(const tyWaveFormat& WaveFormat, int32_t DataSize);
// The number of cue points read into CuePoints (left alone for a count of 0),
// or a negative value: -1, or the negated error number of the chunk search.
int32_t ReadCueChunk(const QString& FileName, std::vector<tyCuePoint>& CuePoints);

// --- the format's own agreement ---

// What a format may give and still be audio a player reads.
inline constexpr uint32_t kMaxWaveChannels = 64;
inline constexpr uint32_t kMinWaveRate = 1000;
inline constexpr uint32_t kMaxWaveRate = 768000;
// The "fmt " bytes the check reads: an extensible format's sub-format too.
inline constexpr int32_t kFormatCheckBytes = 26;

// Why the "fmt " chunk's bytes (as read, at most kFormatCheckBytes) cannot
// describe audio that the players and other programs read as it says: no
// channels, rate, block align or byte rate, or absurd ones; for PCM, float,
// A-law and mu-law samples, bits that are no whole number of bytes, a block
// align other than channels x bytes, a byte rate other than rate x block
// align (a length worked out from it would be false).  Empty when the fields
// agree; a codec's own block and byte rate are not checked.
QString WaveFormatFault(const QByteArray& FormatBytes);
// The same for a file's "fmt " chunk; empty too for a file that has none
// (ReadWaveFormat says what is missing then).
QString WaveFileFormatFault(const QString& FileName);

// --- cart and broadcast-extension chunks ---

// True when the chunk was found and read.  The outputs are cleared first
// (texts blank, timers unused), so a false result leaves them cleared.
bool ReadCartChunk(const QString& FileName, tyCartChunk& Cart, QString& TagText);
bool ReadBextChunk(const QString& FileName, tyBextChunk& Bext, QString& CodingHistory);
// The format and the chunks the cart record's loader reads, in one open of
// the file: each part as ReadWaveFormatBytes, ReadCartChunk and ReadBextChunk
// give it, and the cue points as ReadCueChunk does (a part not wanted is
// left cleared and unread).
struct tyWaveMetadata {
    int64_t FileLength = -1;   // of the open file; -1 when it did not open
    int32_t FormatResult = -1;
    QByteArray FormatBytes;
    int32_t DataSize = 0;
    bool CartRead = false;
    tyCartChunk Cart;
    QString TagText;
    bool BextRead = false;
    tyBextChunk Bext;
    QString CodingHistory;
    int32_t CueResult = -1;
    std::vector<tyCuePoint> CuePoints;
};
tyWaveMetadata ReadWaveMetadata(const QString& FileName, bool WantCart, bool WantBext, bool WantCue);
// True when the chunk was written: rewritten in place when the file has one,
// else appended.  A write that fails leaves the file as it was.
bool WriteCartChunk(const QString& FileName, const tyCartChunk& Cart, const QString& TagText);
bool WriteBextChunk(const QString& FileName, const tyBextChunk& Bext);

// --- empty files ---

// A new WAV file with the suggested format of FormatTag for the rate and
// channels, and an empty "data" chunk; true when written completely.
bool CreateAudioFile(const QString& FileName, int32_t SampleRate, int16_t Channels, int16_t FormatTag);
// The file's format tag; 0 for PCM and for a missing, empty or unreadable file.
int16_t GetCompressionFormatTag(const QString& FileName);

} // namespace orvale::MultimediaAPI
