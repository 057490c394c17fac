// What the music send and the advert push share in one import run: the texts
// of moments and days in report lines, the cart checks, the progress window
// of the run, the messages that a silent (unattended) run writes to the debug
// log instead of showing, and the end of a run (the error report shown in the
// print preview, or the success message).
#pragma once
#include "components/common/hvcomct3.h"
#include "tools/common/forms/frmLogImportProgress.h"
#include "tools/rundownintake/ImportReports.h"
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace orvale {
class cHardDiskItem;
class cStationDatabase;
class frmLogImportProgress;
class iPlaySysAudio;
}

namespace orvale::rundownintake {

// A moment of a report line or message (the date and time text of the runs).
QString MomentText(const tySerialDate& moment);
// A day in the workstation's long date form.
QString LongDayText(int32_t day);
// Today as a day number.
int32_t TodayNumber();
// The program's folder: where the report files and "Updates.rtf" lie.
QString ProgramFolder();
// "<major>.<minor>.<revision>" of the program.
QString ProgramVersionText();

// An information message, or its text in the debug log when silent.
void TellUser(const QString& text, bool silent);

// The cart of a scheduled entry, read at the basic level; null when the
// store has none.  problem: the report text after the hour's moment
// (" - Cart ... does not exist" / "... has no audio"), empty when the cart
// has audio.
std::shared_ptr<cHardDiskItem> CheckScheduledCart(iPlaySysAudio* store, const QString& cart, const QString& title,
                                                  QString& problem);

// The reason a report line about a failed write of the log carries: the
// data-access layer's error is forgotten before the write, and afterwards
// ": " + the log's refusal or, failing that, the database's own text of the
// error ("database or disk is full"); empty when neither says anything.
void ForgetStoreError();
QString StoreFailureReason(const cStationDatabase& database);
// True when the data-access layer's latest error is another program's lock
// on the database file that outlasted the wait for it.
bool StoreLocked();
// A database that stays locked ends the run: one line naming the database
// and the lock and the hour the run stopped at, in the error report and on
// stderr; what was not imported is taken up by the next run.
void ReportDatabaseLocked(const cStationDatabase& database, const tySerialDate& hour, const cImportReports& reports);

// The station database as one run of reads and writes uses it, from the
// making of this object to its end: its log recordset is kept open, so that
// the hour-by-hour reads and writes do not open the log table for every
// call, and its carts are read through a cRunCartStore, each once in the
// run.  The database's own setting and store come back at the end.
class cRunHold {
public:
    explicit cRunHold(cStationDatabase* database);
    ~cRunHold();
    cRunHold(const cRunHold&) = delete;
    cRunHold& operator=(const cRunHold&) = delete;

private:
    cStationDatabase* database_;
    bool heldBefore_ = false;
    std::shared_ptr<iPlaySysAudio> store_;
};

// The transaction of one hour's import: what the hour's import reads and
// writes is committed together, and an hour left on any other way out (a
// kill included, by the database itself) is rolled back whole.  Nested in
// it, the store's own transactions become parts of it.
class cHourTransaction {
public:
    cHourTransaction();
    ~cHourTransaction();
    cHourTransaction(const cHourTransaction&) = delete;
    cHourTransaction& operator=(const cHourTransaction&) = delete;
    bool Begun() const { return begun_; }
    // False when the transaction was not begun or its commit failed (then
    // it is rolled back).
    bool Commit();
    void Rollback();

private:
    bool begun_ = false;
};

// The progress window of a run: the one given, or one of the run's own.
class cRunProgress {
public:
    explicit cRunProgress(frmLogImportProgress* given);
    ~cRunProgress();
    frmLogImportProgress* operator->() const { return window_; }
    frmLogImportProgress* get() const { return window_; }
    // Shows the window without waiting, its bars at 0 and the report titles
    // of both runs set.
    void Start(const QString& currentTask, const QString& overallProcess);
    // The closing lines of a run, both bars at 100.
    void Completed(const QString& overallProcess);
    // Empties the lines and reports and hides the window.
    void Finish();

private:
    std::unique_ptr<frmLogImportProgress> own_;
    QPointer<frmLogImportProgress> window_;
};

// The hours one import visits, day by day in order: every hour of its range
// and, before the range, the catch-up hours it was given (hours left behind
// by an earlier run that failed).  A catch-up hour is visited quietly: when
// it turns out to need nothing (it is in the log already, or the day file
// does not hold it), nothing is said of it.
struct tyRunHour {
    int Hour = 0;
    bool CatchUp = false;
};
struct tyRunDay {
    int32_t Day = 0;
    std::vector<tyRunHour> Hours;
    // Only catch-up hours: a missing day file is no problem of the range.
    bool CatchUpOnly() const;
};
std::vector<tyRunDay> PlanRunDays(const tySerialDate& start, const tySerialDate& end,
                                  const std::vector<tySerialDate>& catchUp);

// Shows the error report when it holds anything (print preview "Import Log",
// modal; only its debug-log note when silent), else the success message.
void ShowRunOutcome(const cImportReports& reports, bool silent);

} // namespace orvale::rundownintake
