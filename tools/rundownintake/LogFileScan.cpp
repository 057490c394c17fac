/*
 * Builds an importer's day-file names and finds the earliest and latest dated file in its folder,
 * by listing the folder with a wildcard made from the same naming and reading each found name's
 * day back with DayOfDatedFile.
 */
#include "tools/rundownintake/LogFileScan.h"
#include "Common/General/DebugLog.h"
#include "components/helpers/FileHelper.h"
#include "platform/Paths.h"
#include "tools/rundownintake/LogFileText.h"

namespace orvale::rundownintake {

QString tyLogFileNaming::FileName(int32_t day) const { return DatedFileName(Folder, Prefix, Pattern, day, Extension); }

tyDaySpan ScanDatedFiles(const tyLogFileNaming& naming, bool traceNames) {
    tyDaySpan span;
    // Day -1 puts "*" where the date stands; the folder is cut off because ListDirectory is given
    // it separately.
    const QString pattern = helpers::Files().FileNamePart(naming.FileName(-1));
    if (traceNames) WriteDebugLog(QStringLiteral("Finding first matching file - ") + naming.FileName(-1), -1);
    const QStringList names = platform::paths::ListDirectory(naming.Folder, pattern);
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (traceNames)
            WriteDebugLog((i == 0 ? QStringLiteral("Finding first matching file Results - ")
                                  : QStringLiteral("Finding next matching file Results - ")) + names[i], -1);
        const int32_t day = DayOfDatedFile(names[i], naming.Prefix, naming.Pattern);
        if (day < 0) break;   // a pattern the scan does not know
        if (day > 0) {
            // Both ends are tested for each name, so the listing may come in any order.
            if (day < span.First) span.First = day;
            if (day > span.Last) span.Last = day;
        }
        if (traceNames) WriteDebugLog(QStringLiteral("Finding next matching file - ") + names[i], -1);
    }
    return span;
}

} // namespace orvale::rundownintake
