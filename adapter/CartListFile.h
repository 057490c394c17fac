// One list file of information records ("Carts<i>.lst", or a cart's own
// ".LST"), open for random access in 300-byte records (platform/RecordFile):
// every record is read and written with one positioned read or write of the
// whole record, so a reader on another workstation never sees half a record.
#pragma once
#include "adapter/InfoRecord.h"
#include "adapter/export.h"
#include "platform/RecordFile.h"
#include <QString>
#include <cstdint>
#include <memory>

namespace orvale {

class HVORVALEV2_EXPORT CartListFile {
public:
    CartListFile() = default;
    CartListFile(const CartListFile&) = delete;
    CartListFile& operator=(const CartListFile&) = delete;

    // Opens the file (Windows or native form) for reading and writing,
    // creating it when missing.  0, or a file error number.  A file this
    // account may read but not write (a read-only mount, a file of another
    // account of the station's group) is opened for reading only: its
    // records are read as ever, and every write is refused with the
    // system's reason (ReadOnlyReason).
    int32_t Open(const QString& path);
    // Why the file is open for reading only ("Read-only file system"), or
    // empty when it is open for writing too.
    const QString& ReadOnlyReason() const { return readOnlyReason_; }
    // Why the file could not be opened at all, not even for reading ("Permission
    // denied"), or empty.
    QString OpenFailure() const;
    void Close() {
        ReleaseReadAhead();
        file_.Close();
        openError_ = 0;
    }
    // Closes and opens the same file again, so that what was written is in
    // the file for every other reader (network shares flush on close).
    int32_t Reopen();
    bool IsOpen() const { return file_.IsOpen(); }
    // Length in bytes; -1 when not open.
    int64_t Length() const { return file_.Length(); }

    // Record r (1-based).  A record beyond the end of the file leaves `out`
    // as it was and answers 0: the number holds no cart.  0 or an error number.
    int32_t ReadRecord(int32_t r, InfoRecord& out) const;
    // The same for a walk over the records in order: the records after r are
    // read with it in one block and served from it until DropReadAhead(), a
    // write, a lock, a reopen or a close through this object.  Another
    // workstation's write after the block was read is seen once the block is
    // dropped, so a walk drops it whenever it hands control back.
    int32_t ReadRecordAhead(int32_t r, InfoRecord& out) const;
    // Drops the block; its memory is kept for the next block, so a walk that
    // hands control back every hundred carts does not allocate it again.
    void DropReadAhead() const { aheadCount_ = 0; }
    // Drops the block and gives its memory back.
    void ReleaseReadAhead() const {
        aheadCount_ = 0;
        ahead_.reset();
    }
    int32_t WriteRecord(int32_t r, const InfoRecord& record) const;
    // Writes `empty` into records first..last (nothing when first > last).
    int32_t FillRecords(int32_t first, int32_t last, const InfoRecord& empty) const;

    // A lock on one record for a read-modify-write that other workstations
    // must not interleave with; it has its own open file, so closing and
    // reopening the list file keeps it.  It waits at most `waitMilliseconds`
    // for another holder (the wait is logged); then it is not held and its
    // Error() is EAGAIN: the record is in use (kErrPermissionDenied).
    using RecordLock = platform::RecordFile::Lock;
    RecordLock LockRecord(int32_t r, int waitMilliseconds = platform::RecordFile::kLockWaitMilliseconds) const;

    // A cart's own list file: record 1, opened, read or written, closed.
    static int32_t ReadSingleRecord(const QString& path, InfoRecord& out);
    static int32_t WriteSingleRecord(const QString& path, const InfoRecord& record);

private:
    static constexpr int32_t kReadAheadRecords = 512;
    platform::RecordFile file_{kInfoRecordSize};
    QString readOnlyReason_;
    int readOnlyError_ = 0;
    // Why the latest Open failed (an errno): every read and write of the
    // file then says so ("Permission denied"), not that nothing is open.
    int openError_ = 0;
    int32_t notOpenError() const;
    // The block of whole records first .. first+count-1 read ahead.
    mutable std::unique_ptr<InfoRecord[]> ahead_;
    mutable int32_t aheadFirst_ = 0;
    mutable int32_t aheadCount_ = 0;
};

// The store's error number for a lock that could not be had: the record is
// in use (kErrPermissionDenied) after a wait that ran out, else the file error.
HVORVALEV2_EXPORT int32_t LockError(const CartListFile::RecordLock& lock);

} // namespace orvale
