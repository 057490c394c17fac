// RIFF chunk I/O in place: the chunk walk, reads, writes and chunk creation
// that WAV metadata readers and writers need, with the multimedia I/O
// routines' meaning (descend into a chunk, ascend out of it, create one) and
// their error numbers.
//
// Every size a file states is checked against its parent chunk and the
// file: a walk never leaves the parent, a lying size ends the search instead
// of reading beyond the file, and `available` tells how much of a chunk's
// data the file really holds.  Chunks start at even offsets; ascending out of
// a chunk whose size was changed writes its size and the pad byte after an
// odd size.  Nothing here rewrites bytes it was not asked to write.
#pragma once
#include "platform/export.h"
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace orvale::platform::riff {

// Error numbers (MMSYSERR_NOERROR and the MMIOERR_ values).
enum Error : int32_t {
    NoError = 0,
    FileNotFound = 257,
    CannotOpen = 259,
    CannotRead = 261,
    CannotWrite = 262,
    CannotSeek = 263,
    CannotExpand = 264,
    ChunkNotFound = 265,
};

constexpr uint32_t MakeFourCC(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) |
           (uint32_t(uint8_t(d)) << 24);
}
constexpr uint32_t FourCC(const char (&id)[5]) { return MakeFourCC(id[0], id[1], id[2], id[3]); }
// The first four characters of a text as a code, blanks filling a shorter one.
ORVALE_PLATFORM_EXPORT uint32_t StringToFourCC(const QString& text);
ORVALE_PLATFORM_EXPORT QByteArray FourCCToBytes(uint32_t code);

inline constexpr uint32_t RiffId = FourCC("RIFF");
inline constexpr uint32_t ListId = FourCC("LIST");

// One chunk: the multimedia I/O chunk information, with the bytes the file
// really holds beside the size it states.
struct ChunkInfo {
    uint32_t ckid = 0;
    uint32_t cksize = 0;          // the size stated in the chunk header
    uint32_t fccType = 0;         // form type of a RIFF or LIST chunk
    int64_t dwDataOffset = 0;     // file offset of the data (of the form type for RIFF/LIST)
    bool dirty = false;           // Ascend writes the size from the current position
    int64_t available = 0;        // bytes of the data present within the parent and the file
};

enum class OpenMode { Read, ReadWrite, Create };
enum class Find { Chunk, Riff, List, None };

class ORVALE_PLATFORM_EXPORT RiffFile {
public:
    RiffFile() = default;
    ~RiffFile();
    RiffFile(const RiffFile&) = delete;
    RiffFile& operator=(const RiffFile&) = delete;

    // Windows-form or native path; Create cuts an existing file to 0 bytes.
    bool Open(const QString& path, OpenMode mode);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    int64_t Length() const { return length_; }
    int64_t Position() const { return position_; }

    // Reads up to `count` bytes at the current position: the number read
    // (short at the end of the file), -1 on an I/O error.
    int64_t Read(void* buffer, int64_t count);
    // Writes all `count` bytes or reports -1.
    int64_t Write(const void* buffer, int64_t count);
    // Moves to an absolute offset (0 or more); the new position or -1.
    int64_t Seek(int64_t offset);
    int64_t SeekToEnd() { return Seek(length_); }

    // Descends into a chunk.  Find::Chunk looks for `ck.ckid` among the chunks
    // from the current position to the end of `parent` (the file when none);
    // Find::Riff / Find::List look for a RIFF / LIST chunk of form `ck.fccType`;
    // Find::None takes the chunk at the current position.  On success the
    // position is at the chunk's data (after the form type for RIFF/LIST).
    int32_t Descend(ChunkInfo& ck, const ChunkInfo* parent, Find find);
    // Leaves a chunk: a dirty chunk's size becomes the current position less
    // its data offset, written into its header with a pad byte after an odd
    // size; the position moves past the chunk and its pad byte.
    int32_t Ascend(ChunkInfo& ck);
    // Writes a chunk header at the current position (a RIFF or LIST header
    // with `ck.fccType` when asked) and marks it dirty.
    int32_t CreateChunk(ChunkInfo& ck, Find kind = Find::Chunk);

    // True when the chunks from `from` follow one another up to the end of
    // the file (the last one may lack its pad byte), so that a chunk appended
    // there is found by a walk; false when a size runs past the end or bytes
    // that are no chunk are left over.
    bool ChunksReachEnd(int64_t from);

    // Cuts the file to `length` bytes (used to take back a failed append).
    bool Truncate(int64_t length);
    bool Flush();

private:
    int64_t readAt(int64_t offset, void* buffer, int64_t count);
    int64_t writeAt(int64_t offset, const void* buffer, int64_t count);
    int64_t parentEnd(const ChunkInfo* parent) const;
    void dropCache();

    int fd_ = -1;
    bool writable_ = false;
    int64_t length_ = 0;
    int64_t position_ = 0;
    // Read cache of the file's bytes at cacheOffset_ (headers are walked from
    // it), and the block read before it.
    QByteArray cache_;
    int64_t cacheOffset_ = 0;
    QByteArray older_;
    int64_t olderOffset_ = 0;
};

} // namespace orvale::platform::riff
