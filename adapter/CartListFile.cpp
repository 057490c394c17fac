/*
 * Gives access to a list file by record number and turns system errors into the store's error
 * numbers. Open settles whether the file can be written, only read, or neither, and keeps the
 * reason, which later reads and writes report. Walks in order are served from a block of records
 * read ahead. That block is a cache shared by the const methods, so whatever opens, writes or
 * locks drops it first; a new method that changes the file must do the same.
 */
#include "adapter/CartListFile.h"

#include "adapter/FileErrors.h"
#include "Common/General/DebugLog.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace orvale {
namespace {

int32_t fileError(int error) { return error == 0 ? 0 : FileErrorFromErrno(error); }


int32_t readRecordFrom(const platform::RecordFile& file, int32_t r, InfoRecord& out) {
    if (r < 1) return kErrPathFileAccess;
    // Read into a buffer first, so a short read leaves the caller's record untouched.
    char buffer[kInfoRecordSize];
    const int64_t n = file.Read(r, buffer);
    if (n < 0) return FileErrorFromErrno(errno);
    // A record past the end (or cut short by another program) is no record.
    if (n == kInfoRecordSize) std::memcpy(&out, buffer, sizeof out);
    return 0;
}

} // namespace

QString CartListFile::OpenFailure() const {
    return openError_ ? QString::fromLocal8Bit(std::strerror(openError_)) : QString();
}

// After a failed Open the answer is that failure; a file that was never opened gives the bad file
// number error.
int32_t CartListFile::notOpenError() const { return openError_ ? fileError(openError_) : kErrBadFileNumber; }

int32_t LockError(const CartListFile::RecordLock& lock) {
    if (lock.IsHeld()) return 0;
    // A lock that is not held and carries no error counts as EBADF; passing on its 0 would look
    // like success.
    return lock.Error() == EAGAIN ? kErrPermissionDenied : fileError(lock.Error() ? lock.Error() : EBADF);
}

int32_t CartListFile::Open(const QString& path) {
    // The block may hold records of the file opened before.
    DropReadAhead();
    if (path.isEmpty()) {
        file_.Close();
        return kErrFileNotFound;
    }
    readOnlyReason_.clear();
    readOnlyError_ = 0;
    openError_ = 0;
    const int error = file_.Open(path);
    if (error == 0) return 0;
    // -1 means the read-only open was not tried, so the first error is the one to report.
    int readOnly = -1;
    // Only a refusal of write access is worth a second, read-only try; other errors would not be
    // cured by it.
    if ((error == EACCES || error == EPERM || error == EROFS) && (readOnly = file_.OpenReadOnly(path)) == 0) {
        readOnlyError_ = error;
        readOnlyReason_ = QString::fromLocal8Bit(std::strerror(error));
        return 0;
    }
    // a file that may not even be read: the reason of that open
    openError_ = readOnly > 0 ? readOnly : error;
    return fileError(openError_);
}

int32_t CartListFile::Reopen() {
    DropReadAhead();
    // Without a path from an earlier open there is nothing to open again.
    if (file_.NativePath().isEmpty()) return kErrBadFileNumber;
    return fileError(file_.Reopen());
}

int32_t CartListFile::ReadRecord(int32_t r, InfoRecord& out) const {
    if (!file_.IsOpen()) return notOpenError();
    return readRecordFrom(file_, r, out);
}

int32_t CartListFile::ReadRecordAhead(int32_t r, InfoRecord& out) const {
    if (!file_.IsOpen()) return notOpenError();
    if (r < 1) return kErrPathFileAccess;
    // With a count of 0 the range is empty, so a dropped block never matches. With records 1 to
    // 512 in the block, 512 is served from memory and 513 reads the next block.
    if (r < aheadFirst_ || r >= aheadFirst_ + aheadCount_) {
        // Cleared before the buffer is overwritten: if the read fails, no half-replaced block is
        // left to serve from.
        aheadCount_ = 0;
        if (!ahead_) ahead_ = std::make_unique_for_overwrite<InfoRecord[]>(kReadAheadRecords);
        const int64_t n = file_.ReadRecords(r, kReadAheadRecords, ahead_.get());
        if (n < 0) return FileErrorFromErrno(errno);
        aheadFirst_ = r;
        // Whole records only: 1000 bytes make 3 records of 300, and the last 100 bytes are
        // ignored.
        aheadCount_ = int32_t(n / kInfoRecordSize);
        // Past the end (or a record cut short): no record, as a single read.
        if (aheadCount_ == 0) return 0;
    }
    std::memcpy(&out, &ahead_[size_t(r - aheadFirst_)], sizeof out);
    return 0;
}

int32_t CartListFile::WriteRecord(int32_t r, const InfoRecord& record) const {
    DropReadAhead();
    if (!file_.IsOpen()) return notOpenError();
    if (r < 1) return kErrPathFileAccess;
    // Refused with the error that the open for writing met.
    if (readOnlyError_) return fileError(readOnlyError_);
    return fileError(file_.Write(r, &record));
}

int32_t CartListFile::FillRecords(int32_t first, int32_t last, const InfoRecord& empty) const {
    DropReadAhead();
    if (!file_.IsOpen()) return notOpenError();
    if (readOnlyError_) return fileError(readOnlyError_);
    if (first < 1) first = 1;
    // Whole blocks of records at a time: a new list file is 1000 records.
    constexpr int32_t kBlock = 256;
    std::vector<InfoRecord> block(kBlock, empty);
    for (int32_t r = first; r <= last;) {
        // The last block may be shorter: records 1 to 1000 go out as 256, 256, 256 and 232.
        const int32_t count = int32_t(std::min<int64_t>(kBlock, int64_t(last) - r + 1));
        // The first failure ends the fill; blocks written before it stay in the file.
        if (const int error = file_.Write(r, block.data(), count)) return fileError(error);
        r += count;
    }
    return 0;
}

CartListFile::RecordLock CartListFile::LockRecord(int32_t r, int waitMilliseconds) const {
    // What is read under the lock must be what the file holds now.
    DropReadAhead();
    RecordLock lock = file_.LockRecords(r, 1, waitMilliseconds);
    const QString file = QFile::decodeName(file_.NativePath());
    // Only waits are logged. A lock that fails at once for another reason is returned silently, so
    // callers have to check it, for instance with LockError.
    if (!lock.IsHeld() && lock.Error() == EAGAIN)
        WriteDebugLog(QStringLiteral("Record ") + QString::number(r) + QStringLiteral(" of ") + file +
                          QStringLiteral(" is in use: gave up after ") + QString::number(lock.Waited()) +
                          QStringLiteral(" ms"),
                      5);
    else if (lock.Waited() > 0)
        WriteDebugLog(QStringLiteral("Waited ") + QString::number(lock.Waited()) + QStringLiteral(" ms for record ") +
                          QString::number(r) + QStringLiteral(" of ") + file,
                      5);
    return lock;
}

// An empty or short file gives 0 and leaves `out` as it was, so the caller should fill it
// beforehand.
int32_t CartListFile::ReadSingleRecord(const QString& path, InfoRecord& out) {
    platform::RecordFile file(kInfoRecordSize);
    if (const int error = file.OpenReadOnly(path)) return fileError(error);
    return readRecordFrom(file, 1, out);
}

int32_t CartListFile::WriteSingleRecord(const QString& path, const InfoRecord& record) {
    CartListFile file;
    // Open creates a missing file and may settle for reading only; WriteRecord then returns the
    // refusal.
    if (const int32_t error = file.Open(path)) return error;
    return file.WriteRecord(1, record);
}

} // namespace orvale
