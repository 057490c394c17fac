// One list file of information records ("Carts<i>.lst", or a cart's own
// ".LST"), open for random access in 300-byte records.  Every record is read
// and written with one positioned read or write of the whole record, so a
// reader on another workstation never sees half a record.
#pragma once
#include "adapter/InfoRecord.h"
#include "adapter/export.h"
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace orvale {

class HVORVALEV2_EXPORT CartListFile {
public:
    CartListFile() = default;
    ~CartListFile();
    CartListFile(const CartListFile&) = delete;
    CartListFile& operator=(const CartListFile&) = delete;

    // Opens the file (Windows or native form) for reading and writing,
    // creating it when missing.  0, or a file error number.
    int32_t Open(const QString& path);
    void Close();
    // Closes and opens the same file again, so that what was written is in
    // the file for every other reader (network shares flush on close).
    int32_t Reopen();
    bool IsOpen() const { return fd_ >= 0; }
    // Length in bytes; -1 when not open.
    int64_t Length() const;

    // Record r (1-based).  A record beyond the end of the file leaves `out`
    // as it was and answers 0: the number holds no cart.  0 or an error number.
    int32_t ReadRecord(int32_t r, InfoRecord& out) const;
    int32_t WriteRecord(int32_t r, const InfoRecord& record) const;
    // Writes `empty` into records first..last (nothing when first > last).
    int32_t FillRecords(int32_t first, int32_t last, const InfoRecord& empty) const;

    // An advisory byte-range lock on one record for a read-modify-write that
    // other workstations must not interleave with.  The lock has its own open
    // file description, so closing and reopening the list file keeps it.
    class HVORVALEV2_EXPORT RecordLock {
    public:
        RecordLock() = default;
        RecordLock(RecordLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
        RecordLock& operator=(RecordLock&& other) noexcept;
        ~RecordLock();
        bool IsHeld() const { return fd_ >= 0; }

    private:
        friend class CartListFile;
        int fd_ = -1;
    };
    // Waits for the lock; an unheld lock when the file cannot be locked.
    RecordLock LockRecord(int32_t r) const;

    // A cart's own list file: record 1, opened, read or written, closed.
    static int32_t ReadSingleRecord(const QString& path, InfoRecord& out);
    static int32_t WriteSingleRecord(const QString& path, const InfoRecord& record);

private:
    int fd_ = -1;
    QByteArray nativePath_;
};

} // namespace orvale
