// List files through plain POSIX descriptors: positioned reads and writes of
// whole records, and open-file-description locks for record ranges.
#include "adapter/CartListFile.h"

#include "adapter/FileErrors.h"
#include "platform/Paths.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace orvale {
namespace {

off_t recordOffset(int32_t r) { return off_t(r - 1) * kInfoRecordSize; }

int openNative(const QByteArray& nativePath) {
    int fd;
    do {
        fd = ::open(nativePath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Writes all of `size` bytes at `offset`; 0 or an error number.
int32_t writeAt(int fd, const char* data, size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return FileErrorFromErrno(errno);
        }
        if (n == 0) return kErrDiskFull;
        data += n;
        size -= size_t(n);
        offset += n;
    }
    return 0;
}

// Reads up to `size` bytes at `offset`; the count read, or -1 with errno set.
ssize_t readAt(int fd, char* data, size_t size, off_t offset) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, data + done, size - done, offset + off_t(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        done += size_t(n);
    }
    return ssize_t(done);
}

int32_t readRecordFrom(int fd, int32_t r, InfoRecord& out) {
    if (r < 1) return kErrPathFileAccess;
    char buffer[kInfoRecordSize];
    const ssize_t n = readAt(fd, buffer, sizeof buffer, recordOffset(r));
    if (n < 0) return FileErrorFromErrno(errno);
    // A record past the end (or cut short by another program) is no record.
    if (n == kInfoRecordSize) std::memcpy(&out, buffer, sizeof out);
    return 0;
}

} // namespace

CartListFile::~CartListFile() { Close(); }

int32_t CartListFile::Open(const QString& path) {
    Close();
    nativePath_ = QFile::encodeName(platform::paths::ToNative(path));
    if (nativePath_.isEmpty()) return kErrFileNotFound;
    fd_ = openNative(nativePath_);
    return fd_ < 0 ? FileErrorFromErrno(errno) : 0;
}

void CartListFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

int32_t CartListFile::Reopen() {
    Close();
    if (nativePath_.isEmpty()) return kErrBadFileNumber;
    fd_ = openNative(nativePath_);
    return fd_ < 0 ? FileErrorFromErrno(errno) : 0;
}

int64_t CartListFile::Length() const {
    if (fd_ < 0) return -1;
    const off_t end = ::lseek(fd_, 0, SEEK_END);
    return end < 0 ? -1 : int64_t(end);
}

int32_t CartListFile::ReadRecord(int32_t r, InfoRecord& out) const {
    if (fd_ < 0) return kErrBadFileNumber;
    return readRecordFrom(fd_, r, out);
}

int32_t CartListFile::WriteRecord(int32_t r, const InfoRecord& record) const {
    if (fd_ < 0) return kErrBadFileNumber;
    if (r < 1) return kErrPathFileAccess;
    return writeAt(fd_, reinterpret_cast<const char*>(&record), sizeof record, recordOffset(r));
}

int32_t CartListFile::FillRecords(int32_t first, int32_t last, const InfoRecord& empty) const {
    if (fd_ < 0) return kErrBadFileNumber;
    if (first < 1) first = 1;
    // Whole blocks of records at a time: a new list file is 1000 records.
    constexpr int32_t kBlock = 256;
    std::vector<InfoRecord> block(kBlock, empty);
    for (int32_t r = first; r <= last;) {
        const int32_t count = std::min<int64_t>(kBlock, int64_t(last) - r + 1);
        if (const int32_t error = writeAt(fd_, reinterpret_cast<const char*>(block.data()),
                                          size_t(count) * kInfoRecordSize, recordOffset(r)))
            return error;
        r += count;
    }
    return 0;
}

CartListFile::RecordLock& CartListFile::RecordLock::operator=(RecordLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

CartListFile::RecordLock::~RecordLock() {
    // Closing the lock's own description releases its lock.
    if (fd_ >= 0) ::close(fd_);
}

CartListFile::RecordLock CartListFile::LockRecord(int32_t r) const {
    RecordLock lock;
    if (nativePath_.isEmpty() || r < 1) return lock;
    const int fd = ::open(nativePath_.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return lock;
    struct flock range;
    std::memset(&range, 0, sizeof range);
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = recordOffset(r);
    range.l_len = kInfoRecordSize;
    int result;
    do {
        result = ::fcntl(fd, F_OFD_SETLKW, &range);
    } while (result < 0 && errno == EINTR);
    if (result < 0) {
        ::close(fd);
        return lock;
    }
    lock.fd_ = fd;
    return lock;
}

int32_t CartListFile::ReadSingleRecord(const QString& path, InfoRecord& out) {
    const QByteArray native = QFile::encodeName(platform::paths::ToNative(path));
    int fd;
    do {
        fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return FileErrorFromErrno(errno);
    const int32_t result = readRecordFrom(fd, 1, out);
    ::close(fd);
    return result;
}

int32_t CartListFile::WriteSingleRecord(const QString& path, const InfoRecord& record) {
    CartListFile file;
    if (const int32_t error = file.Open(path)) return error;
    return file.WriteRecord(1, record);
}

} // namespace orvale
