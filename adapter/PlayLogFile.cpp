/*
 * Builds, appends and reads back the fixed-size records of the play-log day files. A caller starts
 * from ZeroPlayLogRecord, fills the texts with SetPlayLogText and passes the record to
 * AppendPlayLogRecord with the path of the day's file. In the other direction ParsePlayLogRecords
 * cuts a file's bytes into records, and PlayLogText takes a text out of a field.
 */
#include "adapter/PlayLogFile.h"

#include "adapter/FileErrors.h"
#include "Common/General/DebugLog.h"
#include "platform/RecordFile.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/VbText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace orvale {

PlayLogRecord ZeroPlayLogRecord() {
    PlayLogRecord r;
    std::memset(&r, 0, sizeof r);
    return r;
}

void SetPlayLogText(char* field, int width, const QString& text) {
    const QByteArray bytes = platform::codepage::ToAnsi(text);
    // The cut counts code-page bytes, and a text that fills the width has no terminator, so
    // readers must pass the same width.
    const int n = std::min<int>(width, int(bytes.size()));
    std::memcpy(field, bytes.constData(), size_t(n));
    std::memset(field + n, ' ', size_t(width - n));
}

// Only blanks are trimmed, so a field that was never written comes back as zero characters and not
// as an empty text.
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

int32_t AppendPlayLogRecord(const QString& path, const PlayLogRecord& record, QString* reason) {
    platform::RecordFile file(kPlayLogRecordSize);
    int error = file.Open(path);
    int waited = 0;
    // Runs only after a successful open. The wait is logged below even when the append then fails.
    if (!error) error = file.Append(&record, &waited);
    if (waited > 0)
        WriteDebugLog(QStringLiteral("Waited ") + QString::number(waited) + QStringLiteral(" ms to add a play to ") + path,
                      5);
    if (!error) return 0;
    if (reason)
        *reason = error == EAGAIN ? QStringLiteral("another workstation kept the file locked")
                                  : QString::fromLocal8Bit(std::strerror(error));
    if (error == EAGAIN) return kErrPermissionDenied;   // another workstation kept the file past the wait
    return FileErrorFromErrno(error);
}

std::vector<PlayLogRecord> ParsePlayLogRecords(const QByteArray& bytes) {
    std::vector<PlayLogRecord> records;
    for (qsizetype at = 0; at < bytes.size(); at += kPlayLogRecordSize) {
        PlayLogRecord r = ZeroPlayLogRecord();
        // For 600 bytes the second pass copies the last 88 and leaves the other 424 bytes of the
        // record zero.
        const qsizetype n = std::min<qsizetype>(kPlayLogRecordSize, bytes.size() - at);
        std::memcpy(&r, bytes.constData() + at, size_t(n));
        records.push_back(r);
    }
    return records;
}

} // namespace orvale
