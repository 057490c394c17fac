// The two report files of an import run, in the program's folder:
// "ERROR.LOG" (one line per problem of the current run, shown after it) and
// "history.log" (one stamped line per step of every run, started afresh once
// it reaches 500000 bytes).
#pragma once
#include <QString>

namespace orvale::rundownintake {

class cImportReports {
public:
    explicit cImportReports(const QString& programFolder);

    QString ErrorReport() const { return error_; }
    QString History() const { return history_; }

    // Deletes the old error report and a history of 500000 bytes or more,
    // noting in the history what could not be deleted.
    void Prepare();
    // Appends one line: the history's with a date-and-time stamp, the error
    // report's as given.
    bool AddHistory(const QString& text) const;
    bool AddError(const QString& text) const;
    // True when the error report holds anything.
    bool HasErrors() const;

    static constexpr qint64 kHistoryLimit = 500000;

private:
    static bool appendLine(const QString& path, const QString& text);
    QString error_;
    QString history_;
};

} // namespace orvale::rundownintake
