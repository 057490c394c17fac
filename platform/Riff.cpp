// RIFF chunk I/O on a POSIX file descriptor, with a small read cache so that
// walking the chunk headers of a file costs one read, not one per header.
#include "platform/Riff.h"
#include "platform/Paths.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvale::platform::riff {
namespace {

constexpr int64_t kCacheBlock = 4096;

uint32_t readLe32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
void writeLe32(unsigned char* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

} // namespace

// A character outside Latin-1 becomes a zero byte, not a blank. "ab" gives 'a', 'b' and two
// blanks, and characters from the fifth on are dropped.
uint32_t StringToFourCC(const QString& text) {
    char c[4] = {' ', ' ', ' ', ' '};
    for (int i = 0; i < 4 && i < text.size(); ++i) c[i] = char(text.at(i).toLatin1());
    return MakeFourCC(c[0], c[1], c[2], c[3]);
}

QByteArray FourCCToBytes(uint32_t code) {
    QByteArray bytes(4, '\0');
    writeLe32(reinterpret_cast<unsigned char*>(bytes.data()), code);
    return bytes;
}

RiffFile::~RiffFile() { Close(); }

// A file already open is closed first, so a failed open leaves the object closed rather than on
// the former file. The members are set once the descriptor has passed the checks.
bool RiffFile::Open(const QString& path, OpenMode mode) {
    Close();
    if (path.isEmpty()) return false;
    const QByteArray native = QFile::encodeName(paths::ToNative(path));
    int flags = O_CLOEXEC;
    switch (mode) {
    case OpenMode::Read: flags |= O_RDONLY; break;
    case OpenMode::ReadWrite: flags |= O_RDWR; break;
    case OpenMode::Create: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    }
    int fd;
    do {
        fd = ::open(native.constData(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    struct stat st;
    // The bounds checks rest on a known length and on reads at free offsets, which a pipe does not
    // give, so anything but a regular file is refused.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    writable_ = mode != OpenMode::Read;
    length_ = int64_t(st.st_size);
    position_ = 0;
    dropCache();
    return true;
}

void RiffFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    writable_ = false;
    length_ = 0;
    position_ = 0;
    dropCache();
}

void RiffFile::dropCache() {
    cache_.clear();
    older_.clear();
    cacheOffset_ = olderOffset_ = 0;
}

// Reads at an absolute offset and leaves position_ alone. The count is cut to what length_ leaves:
// with a length of 100, 20 bytes at 90 become 10. At or past the end the answer is 0; a closed
// file or a negative argument gives -1.
int64_t RiffFile::readAt(int64_t offset, void* buffer, int64_t count) {
    if (fd_ < 0 || offset < 0 || count < 0) return -1;
    if (offset >= length_ || count == 0) return 0;
    count = std::min(count, length_ - offset);
    const auto inCache = [&](const QByteArray& cache, int64_t at) {
        return offset >= at && offset + count <= at + cache.size();
    };
    // A hit in the older block makes it the current one, so the next fill moves it back to older_
    // instead of overwriting it.
    if (!inCache(cache_, cacheOffset_) && inCache(older_, olderOffset_)) {
        std::swap(cache_, older_);
        std::swap(cacheOffset_, olderOffset_);
    }
    if (inCache(cache_, cacheOffset_)) {
        std::memcpy(buffer, cache_.constData() + (offset - cacheOffset_), size_t(count));
        return count;
    }
    if (count < kCacheBlock) {
        // Fill the cache from here on: the next headers and small fields come
        // from it.  The block before stays too, so that a second search from
        // the first chunk (the readers of one open file each search from
        // there) finds the headers at the start still read.
        std::swap(cache_, older_);
        std::swap(cacheOffset_, olderOffset_);
        const int64_t block = std::min(kCacheBlock, length_ - offset);
        cache_.resize(qsizetype(block));
        int64_t got = 0;
        while (got < block) {
            const ssize_t n = ::pread(fd_, cache_.data() + got, size_t(block - got), off_t(offset + got));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                dropCache();
                return -1;
            }
            if (n == 0) break;
            got += n;
        }
        // Zero bytes read means the file has become shorter than length_ says. Cutting the block
        // to what arrived keeps later hits within bytes really read.
        cache_.resize(qsizetype(got));
        cacheOffset_ = offset;
        const int64_t take = std::min(count, got);
        std::memcpy(buffer, cache_.constData(), size_t(take));
        return take;
    }
    int64_t got = 0;
    auto* out = static_cast<char*>(buffer);
    while (got < count) {
        const ssize_t n = ::pread(fd_, out + got, size_t(count - got), off_t(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += n;
    }
    return got;
}

int64_t RiffFile::writeAt(int64_t offset, const void* buffer, int64_t count) {
    if (fd_ < 0 || !writable_ || offset < 0 || count < 0) return -1;
    // Either block may hold bytes about to be overwritten, so both are dropped before the first
    // byte goes out, even if the write then fails.
    dropCache();
    int64_t done = 0;
    const auto* in = static_cast<const char*>(buffer);
    while (done < count) {
        const ssize_t n = ::pwrite(fd_, in + done, size_t(count - done), off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Whatever part went through has changed the file's length.
            struct stat st;
            if (::fstat(fd_, &st) == 0) length_ = int64_t(st.st_size);
            return -1;
        }
        done += n;
    }
    length_ = std::max(length_, offset + count);
    return count;
}

int64_t RiffFile::Read(void* buffer, int64_t count) {
    const int64_t n = readAt(position_, buffer, count);
    if (n > 0) position_ += n;
    return n;
}

int64_t RiffFile::Write(const void* buffer, int64_t count) {
    const int64_t n = writeAt(position_, buffer, count);
    if (n > 0) position_ += n;
    return n;
}

// Offsets beyond the end are accepted: a read there gives 0, a write there extends the file and
// the gap reads as zeros.
int64_t RiffFile::Seek(int64_t offset) {
    if (fd_ < 0 || offset < 0) return -1;
    position_ = offset;
    return position_;
}

// The sum is made in 64 bits, so a stated size near 4 GiB cannot wrap round to a small end.
int64_t RiffFile::parentEnd(const ChunkInfo* parent) const {
    if (!parent) return length_;
    return std::min(length_, parent->dwDataOffset + int64_t(parent->cksize));
}

// Walks from header to header and changes position_ and ck only on a match; after ChunkNotFound
// the caller is still where it started. Each step moves on by at least the 8 header bytes, so
// chunks of size 0 cannot stall the loop.
int32_t RiffFile::Descend(ChunkInfo& ck, const ChunkInfo* parent, Find find) {
    if (fd_ < 0) return CannotRead;
    const int64_t end = parentEnd(parent);
    int64_t pos = position_;
    // Chunks start at even offsets; a search never begins on a pad byte.
    if (parent && ((pos - parent->dwDataOffset) & 1)) ++pos;
    for (;;) {
        if (pos < 0 || pos + 8 > end) return ChunkNotFound;
        unsigned char header[12];
        if (readAt(pos, header, 8) != 8) return ChunkNotFound;
        const uint32_t id = readLe32(header);
        const uint32_t size = readLe32(header + 4);
        const int64_t dataOffset = pos + 8;
        bool match = false;
        uint32_t form = 0;
        switch (find) {
        case Find::None: match = true; break;
        case Find::Chunk: match = id == ck.ckid; break;
        case Find::Riff:
        case Find::List:
            // A form type takes 4 bytes of data. A RIFF or LIST chunk too small for it, or cut off
            // before it, is no match.
            if (id == (find == Find::Riff ? RiffId : ListId) && size >= 4 && dataOffset + 4 <= end &&
                readAt(dataOffset, header + 8, 4) == 4) {
                form = readLe32(header + 8);
                match = form == ck.fccType;
            }
            break;
        }
        if (match) {
            ck.ckid = id;
            ck.cksize = size;
            if (find == Find::Riff || find == Find::List) ck.fccType = form;
            ck.dwDataOffset = dataOffset;
            ck.dirty = false;
            // With a stated size of 1000, data at 44 and an end of 500, cksize stays 1000 and
            // available becomes 456.
            ck.available = std::max<int64_t>(0, std::min<int64_t>(size, end - dataOffset));
            // dwDataOffset stays at the form type while the position goes past it, so those 4
            // bytes count in the size Ascend works out.
            position_ = dataOffset + ((find == Find::Riff || find == Find::List) ? 4 : 0);
            return NoError;
        }
        if (find == Find::None) return ChunkNotFound;
        // Data at 20 with size 5 puts the next header at 26, after the pad byte at 25.
        pos = dataOffset + int64_t(size) + (size & 1);
    }
}

// The position decides the size, so a dirty chunk must be left with the position at the end of its
// data. With data at 20 and the position at 25, size 5 goes to offset 16, a zero pad byte to 25,
// and the position ends at 26.
int32_t RiffFile::Ascend(ChunkInfo& ck) {
    if (fd_ < 0) return CannotSeek;
    if (ck.dirty) {
        const int64_t size = position_ - ck.dwDataOffset;
        if (size < 0 || size > int64_t(UINT32_MAX)) return CannotSeek;
        if (uint32_t(size) != ck.cksize) {
            unsigned char bytes[4];
            writeLe32(bytes, uint32_t(size));
            if (writeAt(ck.dwDataOffset - 4, bytes, 4) != 4) return CannotWrite;
            ck.cksize = uint32_t(size);
        }
        if (size & 1) {
            const char pad = 0;
            if (writeAt(ck.dwDataOffset + size, &pad, 1) != 1) return CannotWrite;
        }
        ck.available = size;
        ck.dirty = false;
    }
    position_ = ck.dwDataOffset + int64_t(ck.cksize) + (ck.cksize & 1);
    return NoError;
}

// The size written is whatever ck.cksize holds, until Ascend replaces it. A RIFF header at 0 takes
// 12 bytes, puts dwDataOffset at 8 and the position at 12, so an Ascend straight after gives size
// 4 for the form type alone.
int32_t RiffFile::CreateChunk(ChunkInfo& ck, Find kind) {
    if (fd_ < 0 || !writable_) return CannotWrite;
    const bool withForm = kind == Find::Riff || kind == Find::List;
    if (kind == Find::Riff) ck.ckid = RiffId;
    if (kind == Find::List) ck.ckid = ListId;
    unsigned char header[12];
    writeLe32(header, ck.ckid);
    writeLe32(header + 4, ck.cksize);
    writeLe32(header + 8, ck.fccType);
    const int64_t headerSize = withForm ? 12 : 8;
    if (writeAt(position_, header, headerSize) != headerSize) return CannotWrite;
    ck.dwDataOffset = position_ + 8;
    ck.available = 0;
    ck.dirty = true;
    position_ += headerSize;
    return NoError;
}

// Does not move position_. In a file of 21 bytes, a chunk at 0 with size 13 leads to 22, one past
// the end for the lacking pad byte, and passes. In a file of 20, a chunk of size 8 leads to 16,
// and the 4 bytes left over fail it.
bool RiffFile::ChunksReachEnd(int64_t from) {
    if (fd_ < 0 || from < 0) return false;
    int64_t pos = from;
    while (pos + 8 <= length_) {
        unsigned char header[8];
        if (readAt(pos, header, 8) != 8) return false;
        const uint32_t size = readLe32(header + 4);
        if (pos + 8 + int64_t(size) > length_) return false;
        pos += 8 + int64_t(size) + (size & 1);
    }
    return pos == length_ || pos == length_ + 1;
}

bool RiffFile::Truncate(int64_t length) {
    if (fd_ < 0 || !writable_ || length < 0) return false;
    dropCache();
    if (::ftruncate(fd_, off_t(length)) != 0) return false;
    length_ = length;
    // A position past the new end is pulled back to it, so a write after taking back an append
    // does not leave a gap.
    position_ = std::min(position_, length_);
    return true;
}

bool RiffFile::Flush() { return fd_ >= 0 && ::fsync(fd_) == 0; }

} // namespace orvale::platform::riff
