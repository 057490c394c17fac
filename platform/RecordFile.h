// A file of fixed-size records that several workstations read and write at
// once over a network share: the list files of cart records, the play-log
// day files, the computer list.  Every record is read and written with one
// positioned read or write of the whole record, so no reader sees half a
// record; appends put whole records at the end under a lock of the file.
// Locks are open-file-description locks (per open file, not per process:
// closing another descriptor of the same file in the process keeps them;
// NFSv4 and SMB3 carry them).  A lock waits a bounded time, a few seconds,
// and then fails as a file in use, so one workstation that holds a record
// never freezes the others.
#pragma once
#include "platform/export.h"
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace orvale::platform {

class ORVALE_PLATFORM_EXPORT RecordFile {
public:
    // How long a lock waits for another holder before it fails.
    static constexpr int kLockWaitMilliseconds = 4000;

    explicit RecordFile(int32_t recordSize) : size_(recordSize) {}
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Results are 0 or an errno value.  Opens (Windows or native path) for
    // reading and writing, creating the file when `create` is set.
    int Open(const QString& path, bool create = true);
    int OpenReadOnly(const QString& path);
    void Close();
    // Closes and opens the same file again (a network share flushes on close).
    int Reopen();
    bool IsOpen() const { return fd_ >= 0; }
    const QByteArray& NativePath() const { return native_; }
    int32_t RecordSize() const { return size_; }
    // Length in bytes; -1 when not open.
    int64_t Length() const;
    // Whole records in the file.
    int64_t Records() const;

    // Record r (1-based) into `out` (RecordSize bytes): the number of bytes
    // read (less than a record at the end of the file), or -1 (errno set).
    int64_t Read(int64_t r, void* out) const { return ReadRecords(r, 1, out); }
    // Records first .. first+count-1 into `out` with one positioned read: the
    // number of bytes read (less at the end of the file), or -1 (errno set).
    int64_t ReadRecords(int64_t first, int64_t count, void* out) const;
    // `count` whole records from record `first` on, with one write each block.
    int Write(int64_t first, const void* data, int64_t count = 1) const;
    int Sync() const;
    // Appends one record at record number round(length / size) + 1, under a
    // lock of the whole file held for the write; a record cut short (a full
    // disk) is taken off again.  `waited` (when given) receives how long the
    // lock was waited for, in milliseconds.
    int Append(const void* data, int* waited = nullptr) const;

    // A lock on a range of records with its own open file, so that closing
    // and reopening the file keeps it; released when destroyed.
    class ORVALE_PLATFORM_EXPORT Lock {
    public:
        Lock() = default;
        Lock(Lock&& other) noexcept;
        Lock& operator=(Lock&& other) noexcept;
        ~Lock();
        bool IsHeld() const { return fd_ >= 0; }
        // 0 when held, else the errno value (EAGAIN: another holder kept it
        // past the wait).
        int Error() const { return error_; }
        // How long the lock was waited for, in milliseconds.
        int Waited() const { return waited_; }

    private:
        friend class RecordFile;
        int fd_ = -1;
        int error_ = 0;
        int waited_ = 0;
    };
    // Records first .. first+count-1 (count 0: the whole file, however it
    // grows), exclusive.
    Lock LockRecords(int64_t first, int64_t count, int waitMilliseconds = kLockWaitMilliseconds) const;

private:
    int openAs(int flags);
    int32_t size_;
    int fd_ = -1;
    QByteArray native_;
    bool readOnly_ = false;
};

// Locks the range of the open file `fd` (exclusive; length 0 to the end),
// retrying for at most `waitMilliseconds`.  0 or an errno value (EAGAIN when
// the wait ran out); `waited` receives the milliseconds spent waiting.
ORVALE_PLATFORM_EXPORT int LockRange(int fd, int64_t offset, int64_t length, int waitMilliseconds, int& waited);

} // namespace orvale::platform
