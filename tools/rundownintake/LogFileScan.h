// Where an importer's day files lie and the span of days their names give:
// the folder, prefix, date pattern and extension of the files, and the
// earliest and latest day of the dated files in the folder.
#pragma once
#include <QString>
#include <cstdint>

namespace orvale::rundownintake {

struct tyLogFileNaming {
    QString Folder;
    QString Prefix;
    QString Pattern;   // "yymmdd" ...; empty: one file without a date
    QString Extension = QStringLiteral(".LOG");

    QString FileName(int32_t day) const;
};

// The first and last day of the dated files of the folder; First stays
// 99999 and Last 0 when none counts.  A pattern other than the four known
// ones ends the listing at the first dated file.
struct tyDaySpan {
    int32_t First = 99999;
    int32_t Last = 0;
};
tyDaySpan ScanDatedFiles(const tyLogFileNaming& naming, bool traceNames);

} // namespace orvale::rundownintake
