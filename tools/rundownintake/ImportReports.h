// The two report files of an import run, in the program's folder:
// "ERROR.LOG" (one line per problem of the current run, shown after it) and
// "history.log" (one stamped line per step of every run, started afresh once
// it reaches 500000 bytes).  Each problem also goes to stderr and makes the
// run's exit status say that something was not done; a report or a history
// that cannot be written is itself such a problem, so nothing is lost
// without a word.
#pragma once
#include <QString>

namespace orvale::rundownintake {

class cImportReports {
public:
    explicit cImportReports(const QString& programFolder);

    QString ErrorReport() const { return error_; }
    QString History() const { return history_; }

    // Starts the error report afresh (an old one that cannot be removed is
    // emptied; one that can be neither is a problem of this run), unless
    // `continues` (the advert import of "Import Music and Adverts" adds its
    // problems to those of the music import before it), and deletes a
    // history of 500000 bytes or more, noting in the history what could not
    // be deleted.
    void Prepare(bool continues = false);
    // Appends one line: the history's with a date-and-time stamp, the error
    // report's as given.  A problem goes to stderr as well and counts as not
    // done; a warning (an hour that may underrun) goes to the report and to
    // stderr only.
    bool AddHistory(const QString& text) const;
    bool AddError(const QString& text) const;
    bool AddWarning(const QString& text) const;
    // Appends a problem already said on stderr (and counted) elsewhere, so
    // that the error report holds every problem of the run.
    bool KeepProblem(const QString& text) const { return addReportLine(text); }
    // True when the error report holds anything, or this run had a problem
    // its report could not keep.
    bool HasErrors() const;

    static constexpr qint64 kHistoryLimit = 500000;

private:
    static bool appendLine(const QString& path, const QString& text, QString* reason = nullptr);
    bool addReportLine(const QString& text) const;
    QString error_;
    QString history_;
    mutable bool lines_ = false;        // this run wrote a line to the error report, or tried to
    mutable bool unwritable_ = false;   // the error report could not be written (said once)
};

} // namespace orvale::rundownintake
