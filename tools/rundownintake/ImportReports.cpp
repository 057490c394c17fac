#include "tools/rundownintake/ImportReports.h"
#include "components/helpers/FileHelper.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include <QDateTime>
#include <QFile>

namespace orvale::rundownintake {

cImportReports::cImportReports(const QString& programFolder)
    : error_(platform::paths::Join(programFolder, QStringLiteral("ERROR.LOG"))),
      history_(platform::paths::Join(programFolder, QStringLiteral("history.log"))) {}

bool cImportReports::appendLine(const QString& path, const QString& text) {
    QFile file(platform::paths::ToNative(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const QByteArray line = platform::codepage::ToAnsi(text) + "\r\n";
    return file.write(line) == line.size();
}

void cImportReports::Prepare() {
    if (helpers::Files().FileLength(error_) >= 0 && !platform::fs::RemoveFile(error_))
        AddHistory(QStringLiteral("Couldn't delete old Error Log"));
    if (helpers::Files().FileLength(history_) >= kHistoryLimit && !platform::fs::RemoveFile(history_))
        AddHistory(QStringLiteral("Couldn't delete Log File"));
}

bool cImportReports::AddHistory(const QString& text) const {
    return appendLine(history_, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ")) + text);
}

bool cImportReports::AddError(const QString& text) const { return appendLine(error_, text); }

bool cImportReports::HasErrors() const { return helpers::Files().FileLength(error_) > 0; }

} // namespace orvale::rundownintake
