#include "adapter/PlayLogFile.h"

#include "adapter/FileErrors.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/VbText.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvale {

PlayLogRecord ZeroPlayLogRecord() {
    PlayLogRecord r;
    std::memset(&r, 0, sizeof r);
    return r;
}

void SetPlayLogText(char* field, int width, const QString& text) {
    const QByteArray bytes = platform::codepage::ToAnsi(text);
    const int n = std::min<int>(width, int(bytes.size()));
    std::memcpy(field, bytes.constData(), size_t(n));
    std::memset(field + n, ' ', size_t(width - n));
}

QString PlayLogText(const char* field, int width) {
    QString text = platform::codepage::FromAnsi(field, width);
    qsizetype first = 0, last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' ')) ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' ')) --last;
    return text.mid(first, last - first);
}

QString PlayLogFileName(int32_t day) {
    return platform::vb::FormatDate(double(day), QStringLiteral("yyyymmdd")) + QStringLiteral(".PLY");
}

int32_t AppendPlayLogRecord(const QString& path, const PlayLogRecord& record) {
    const QByteArray native = QFile::encodeName(platform::paths::ToNative(path));
    int fd;
    do {
        fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return FileErrorFromErrno(errno);

    struct flock whole;
    std::memset(&whole, 0, sizeof whole);
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;   // l_len 0: the whole file, however it grows
    int locked;
    do {
        locked = ::fcntl(fd, F_OFD_SETLKW, &whole);
    } while (locked < 0 && errno == EINTR);
    int32_t result = 0;
    struct stat sb;
    if (locked < 0 || ::fstat(fd, &sb) != 0) {
        result = FileErrorFromErrno(errno);
    } else {
        // The record number comes from the length the lock holder sees.
        const double records = platform::vb::RoundHalfEven(double(sb.st_size) / kPlayLogRecordSize);
        const off_t offset = off_t(records) * kPlayLogRecordSize;
        const char* data = reinterpret_cast<const char*>(&record);
        size_t left = sizeof record;
        off_t at = offset;
        while (left > 0) {
            const ssize_t n = ::pwrite(fd, data, left, at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                result = n < 0 ? FileErrorFromErrno(errno) : kErrDiskFull;
                break;
            }
            data += n;
            left -= size_t(n);
            at += n;
        }
        // A record cut short by a full disk is no record.
        if (result != 0) ::ftruncate(fd, sb.st_size);
    }
    if (::close(fd) != 0 && result == 0) result = FileErrorFromErrno(errno);
    return result;
}

std::vector<PlayLogRecord> ParsePlayLogRecords(const QByteArray& bytes) {
    std::vector<PlayLogRecord> records;
    for (qsizetype at = 0; at < bytes.size(); at += kPlayLogRecordSize) {
        PlayLogRecord r = ZeroPlayLogRecord();
        const qsizetype n = std::min<qsizetype>(kPlayLogRecordSize, bytes.size() - at);
        std::memcpy(&r, bytes.constData() + at, size_t(n));
        records.push_back(r);
    }
    return records;
}

} // namespace orvale
