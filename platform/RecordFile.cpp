/*
 * Turns 1-based record numbers into byte offsets, (number - 1) * record size, and moves whole
 * records with positioned calls, so no current file position has to be kept. Opening stores the
 * native path, which outlives Close: Reopen and LockRecords both go back to it. A lock opens that
 * path a second time and is therefore independent of the data descriptor. Append joins the parts:
 * it locks the file, measures it, writes at the end and then lets the lock go.
 */
#include "platform/RecordFile.h"

#include "platform/Paths.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orvale::platform {
namespace {

// pwrite may take only part of the data: if 60 of 100 bytes go out, the next turn writes the other
// 40 at offset + 60.
int writeAll(int fd, const char* data, size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // No progress without an error is reported as a full disk; otherwise the loop could run
        // for ever.
        if (n == 0) return ENOSPC;
        data += n;
        size -= size_t(n);
        offset += n;
    }
    return 0;
}

// nanosleep puts the time left back into t, so a signal does not shorten the pause. The argument
// must stay below 1000, as the nanosecond field may not hold a full second.
void pause(int milliseconds) {
    struct timespec t{0, long(milliseconds) * 1000000L};
    while (::nanosleep(&t, &t) != 0 && errno == EINTR) {}
}

} // namespace

int LockRange(int fd, int64_t offset, int64_t length, int waitMilliseconds, int& waited) {
    waited = 0;
    struct flock range;
    // Open-file-description locks require l_pid to be zero.
    std::memset(&range, 0, sizeof range);
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = off_t(offset);
    range.l_len = off_t(length);
    QElapsedTimer clock;
    clock.start();
    int delay = 1;
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &range) == 0) {
            waited = int(clock.elapsed());
            return 0;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EACCES) return errno;
        // Checked after a failed try, so a wait of 0 still makes one attempt. Pauses grow 1, 2, 4,
        // 8, 16, 32, then 50 ms.
        if (clock.elapsed() >= waitMilliseconds) {
            waited = int(clock.elapsed());
            return EAGAIN;
        }
        pause(delay);
        delay = std::min(delay * 2, 50);
    }
}

RecordFile::~RecordFile() { Close(); }

int RecordFile::openAs(int flags) {
    if (native_.isEmpty()) return ENOENT;
    do fd_ = ::open(native_.constData(), flags | O_CLOEXEC, 0666);
    while (fd_ < 0 && errno == EINTR);
    return fd_ < 0 ? errno : 0;
}

// The path is kept even when the open fails, so Reopen can try it again.
int RecordFile::Open(const QString& path, bool create) {
    Close();
    native_ = QFile::encodeName(paths::ToNative(path));
    readOnly_ = false;
    return openAs(O_RDWR | (create ? O_CREAT : 0));
}

int RecordFile::OpenReadOnly(const QString& path) {
    Close();
    native_ = QFile::encodeName(paths::ToNative(path));
    readOnly_ = true;
    return openAs(O_RDONLY);
}

void RecordFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// A read-write file that has gone in the meantime is made anew, empty.
int RecordFile::Reopen() {
    Close();
    return openAs(readOnly_ ? O_RDONLY : O_RDWR | O_CREAT);
}

int64_t RecordFile::Length() const {
    if (fd_ < 0) return -1;
    struct stat st;
    return ::fstat(fd_, &st) == 0 ? int64_t(st.st_size) : -1;
}

// Rounds down and counts an unreadable length as none: 250 bytes of 100-byte records are 2.
int64_t RecordFile::Records() const { return std::max<int64_t>(Length(), 0) / size_; }

int64_t RecordFile::ReadRecords(int64_t first, int64_t count, void* out) const {
    if (fd_ < 0) {
        errno = EBADF;
        return -1;
    }
    if (first < 1 || count < 1) {
        errno = EINVAL;
        return -1;
    }
    char* data = static_cast<char*>(out);
    const off_t offset = off_t(first - 1) * size_;
    const size_t wanted = size_t(count) * size_t(size_);
    size_t done = 0;
    while (done < wanted) {
        const ssize_t n = ::pread(fd_, data + done, wanted - done, offset + off_t(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        done += size_t(n);
    }
    return int64_t(done);
}

// Takes no lock itself; a caller that needs exclusion holds one from LockRecords. A count of 0
// writes nothing and succeeds.
int RecordFile::Write(int64_t first, const void* data, int64_t count) const {
    if (fd_ < 0) return EBADF;
    if (first < 1 || count < 0) return EINVAL;
    return writeAll(fd_, static_cast<const char*>(data), size_t(count) * size_t(size_), off_t(first - 1) * size_);
}

int RecordFile::Sync() const {
    if (fd_ < 0) return EBADF;
    // A file system that cannot sync (a pipe, some shares) has nothing to lose.
    return ::fsync(fd_) == 0 || errno == EINVAL ? 0 : errno;
}

int RecordFile::Append(const void* data, int* waited) const {
    if (fd_ < 0) return EBADF;
    // Held until return, so it also covers the truncation. A caller must not hold a record lock of
    // this file here: even in the same process the two conflict, and the append fails with EAGAIN
    // after the wait.
    const Lock whole = LockRecords(1, 0);
    if (waited) *waited = whole.Waited();
    if (!whole.IsHeld()) return whole.Error();
    // The record number comes from the length the lock holder sees.
    const int64_t length = Length();
    if (length < 0) return errno;
    // With 100-byte records, 260 bytes round to 3 and the write starts at 300; 250 bytes round to
    // 2 and it starts at 200.
    const double records = std::nearbyint(double(length) / size_);   // halves to even
    const off_t offset = off_t(records) * size_;
    const int error = writeAll(fd_, static_cast<const char*>(data), size_t(size_), offset);
    // A failed truncation is passed over, so the caller gets the write's error.
    if (error != 0 && ::ftruncate(fd_, off_t(length)) != 0) {}
    return error;
}

RecordFile::Lock::Lock(Lock&& other) noexcept : fd_(other.fd_), error_(other.error_), waited_(other.waited_) {
    other.fd_ = -1;
}

// A lock already held here is released before the other is taken over; clearing the source leaves
// one owner to close the descriptor.
RecordFile::Lock& RecordFile::Lock::operator=(Lock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        error_ = other.error_;
        waited_ = other.waited_;
        other.fd_ = -1;
    }
    return *this;
}

RecordFile::Lock::~Lock() {
    // Closing the lock's own description releases its lock.
    if (fd_ >= 0) ::close(fd_);
}

RecordFile::Lock RecordFile::LockRecords(int64_t first, int64_t count, int waitMilliseconds) const {
    Lock lock;
    if (native_.isEmpty() || first < 1 || count < 0) {
        lock.error_ = native_.isEmpty() ? EBADF : EINVAL;
        return lock;
    }
    int fd;
    // Opened for writing because an exclusive lock needs a writable descriptor.
    do fd = ::open(native_.constData(), O_RDWR | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        lock.error_ = errno;
        return lock;
    }
    // First 3, count 2 with 100-byte records locks bytes 200 to 399. A count of 0 gives length 0,
    // which runs to the end however far the file grows.
    lock.error_ = LockRange(fd, (first - 1) * size_, count * size_, waitMilliseconds, lock.waited_);
    if (lock.error_ != 0) ::close(fd);
    else lock.fd_ = fd;
    return lock;
}

} // namespace orvale::platform
