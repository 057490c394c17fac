/*
 * Appends lines to two text files, opening the file anew for each line, and turns a failed write
 * into a reported problem. Prepare belongs before the first line of a run, since it resets the
 * flags and clears out old files. The flags of the error report live in the object, while failed
 * histories are remembered for the whole process, by path.
 */
#include "tools/rundownintake/ImportReports.h"
#include "components/helpers/FileHelper.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "tools/common/frame/ToolOutcome.h"
#include <QDateTime>
#include <QFile>
#include <QSet>

namespace orvale::rundownintake {
namespace {

// The histories this run found unwritable: the music and the advert import
// of one run each write through reports of their own, and the run says it
// once.
QSet<QString>& UnwritableHistories() {
    static QSet<QString> histories;
    return histories;
}

} // namespace

cImportReports::cImportReports(const QString& programFolder)
    : error_(platform::paths::Join(programFolder, QStringLiteral("ERROR.LOG"))),
      history_(platform::paths::Join(programFolder, QStringLiteral("history.log"))) {}

// The byte count and the flush are both checked because QFile buffers: a full disk may show up
// only when the buffer is written out.
bool cImportReports::appendLine(const QString& path, const QString& text, QString* reason) {
    QFile file(platform::paths::ToNative(path));
    const QByteArray line = platform::codepage::ToAnsi(text) + "\r\n";
    if (file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(line) == line.size() && file.flush())
        return true;
    if (reason) *reason = file.errorString();
    return false;
}

void cImportReports::Prepare(bool continues) {
    lines_ = false;
    unwritable_ = false;
    // A continuing import keeps the mark, so a history failure already told by the import before
    // it is not told again.
    if (!continues) UnwritableHistories().remove(history_);
    if (!continues && helpers::Files().FileLength(error_) >= 0 && !platform::fs::RemoveFile(error_)) {
        AddHistory(QStringLiteral("Couldn't delete old Error Log"));
        // The old report must never read as this run's.
        QFile old(platform::paths::ToNative(error_));
        if (!old.open(QIODevice::WriteOnly | QIODevice::Truncate))
            ReportNotDone(platform::paths::ToNative(error_),
                          QStringLiteral("the problem report of an earlier run could not be removed or emptied: ") +
                              old.errorString());
    }
    if (helpers::Files().FileLength(history_) >= kHistoryLimit && !platform::fs::RemoveFile(history_))
        AddHistory(QStringLiteral("Couldn't delete Log File"));
}

bool cImportReports::AddHistory(const QString& text) const {
    QString reason;
    if (appendLine(history_, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ")) + text,
                   &reason))
        return true;
    // A history with lines missing is a problem of the run, said once.
    if (!UnwritableHistories().contains(history_)) {
        UnwritableHistories().insert(history_);
        ReportNotDone(platform::paths::ToNative(history_), QStringLiteral("the import history could not be written: ") + reason);
    }
    return false;
}

bool cImportReports::addReportLine(const QString& text) const {
    // Set before the write is tried, so that HasErrors still answers true when the file could not
    // take the line.
    lines_ = true;
    QString reason;
    if (appendLine(error_, text, &reason)) return true;
    if (!unwritable_) {
        unwritable_ = true;
        ReportNotDone(platform::paths::ToNative(error_), QStringLiteral("the problem report could not be written: ") + reason);
    }
    return false;
}

bool cImportReports::AddError(const QString& text) const {
    ReportNotDone(QString(), text);
    return addReportLine(text);
}

bool cImportReports::AddWarning(const QString& text) const {
    ToolStderr(text);
    return addReportLine(text);
}

// Warnings count here too, as they go to the same file. When the report is missing or empty
// because its writes failed, the two flags give the answer instead.
bool cImportReports::HasErrors() const {
    return helpers::Files().FileLength(error_) > 0 || (lines_ && unwritable_);
}

} // namespace orvale::rundownintake
