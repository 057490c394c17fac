// Removing whole hours of the log, the whole log and the whole library, and
// the pieces every bulk removal shares (LogRemovalSteps.h).
#include "Common/General/DebugLog.h"
#include "components/helpers/DateTimeHelper.h"
#include "engine/stationdb/DaoReport.h"
#include "engine/stationdb/LogRemovalSteps.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabase_Log.h"
#include "Common/General/ProblemReport.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace orvale {

using namespace platform::dao;
using namespace Qt::Literals::StringLiterals;

// ---- shared steps

RemovalProgress::RemovalProgress(bool silent) : silent_(silent) { platform::Ui().SetWaitCursor(true); }

// Leaving the scope by an early return or an exception also takes the progress display away and
// gives the cursor back. After an explicit End() this does nothing more.
RemovalProgress::~RemovalProgress() { End(); }

void RemovalProgress::End() {
    // End() can be called early, before a closing message is shown, and again by the destructor;
    // the flag makes the second call a no-op.
    if (ended_)
        return;
    ended_ = true;
    if (form_) {
        form_->hide();
        UnloadPlayoutProgress();
    }
    if (serviceShown_) {
        // With the flag cleared, later SetTask, SetBar or ShowAgain calls no longer reach the
        // service and cannot bring its display back.
        serviceShown_ = false;
        platform::Ui().Progress(-1, {});
    }
    platform::Ui().SetWaitCursor(false);
}

// The window is the Qt widgets service's form of the progress; any other
// service (a console, a test's script, a host without widgets) is given the
// task and the bar through its own progress display.
void RemovalProgress::Show(const QString& task) {
    // A silent removal leaves form_ unset and serviceShown_ false, so the other display calls need
    // no check for silence; only the wait cursor still changes.
    if (silent_)
        return;
    if (!dynamic_cast<platform::QtUi*>(&platform::Ui())) {
        serviceShown_ = true;
        percent_ = 0;
        // SetTask skips a text equal to the one held and does nothing for the service until
        // serviceShown_ is set, so both are prepared before the first task goes out.
        task_.clear();
        SetTask(task);
        return;
    }
    form_ = &PlayoutProgress();
    form_->SetCurrentTask(task);
    // Setting the task text lets pending events run, and the form may be gone afterwards, so form_
    // is tested again before each use.
    if (form_)
        form_->SetOverallProcess(0.0f);
    if (form_)
        form_->show();
}

void RemovalProgress::SetTask(const QString& task) {
    if (form_)
        form_->SetCurrentTask(task);
    // The unchanged-text check spares only the service; the form has been given the text already.
    if (!serviceShown_ || task == task_)
        return;
    task_ = task;
    platform::Ui().Progress(percent_, task_);
    // As the window does: a new task text lets pending events run.
    QCoreApplication::processEvents();
}

void RemovalProgress::SetBar(float percent) {
    if (form_)
        form_->SetOverallProcess(percent);
    if (!serviceShown_)
        return;
    // NaN passes through a clamp and has no defined int value, so anything not finite becomes 0
    // first. The rest is held to 0 to 100 and rounded half to even: 12.5 gives 12, 13.5 gives 14.
    percent_ = std::isfinite(percent) ? int(platform::vb::RoundHalfEven(std::clamp(percent, 0.0f, 100.0f))) : 0;
    platform::Ui().Progress(percent_, task_);
}

// Unlike End(), this keeps serviceShown_, percent_ and task_, so ShowAgain can restore the same
// display after an error message.
void RemovalProgress::Hide() {
    if (form_)
        form_->hide();
    if (serviceShown_)
        platform::Ui().Progress(-1, {});
}

void RemovalProgress::ShowAgain() {
    if (form_)
        form_->show();
    if (serviceShown_)
        platform::Ui().Progress(percent_, task_);
}

void RemovalProgress::SetHourglass(bool busy) { platform::Ui().SetWaitCursor(busy); }

QString RemovalRangeText(const tySerialDate& start, const tySerialDate& end) {
    const helpers::DateTimeHelper& dateTime = helpers::DateTime();
    return dateTime.SerialDateText(start) + u" to "_s + dateTime.SerialDateText(end);
}

QString LongDateText(int32_t day) {
    return QLocale().toString(platform::vb::FromVbDate(double(day)).date(), QLocale::LongFormat);
}

QString ShortDateText(int32_t day) {
    return QLocale().toString(platform::vb::FromVbDate(double(day)).date(), QLocale::ShortFormat);
}

QString TwoDigitHour(int32_t hour) { return QString::number(hour).rightJustified(2, QLatin1Char('0')); }

// Whole hours, both ends included. For a start at 5400 s on day 100 and an end at 7200 s on day
// 102, day 100 gives 1 to 23, day 101 gives 0 to 23 and day 102 gives 0 to 2: an end exactly on
// the hour still takes in that hour. If both fall on one day with the start later, first exceeds
// last and the callers' loops run no hour.
RangeHours HoursOfRangeDay(int32_t day, const tySerialDate& start, const tySerialDate& end) {
    RangeHours hours{0, 23};
    if (day == start.SerialDate)
        hours.first = int32_t(std::floor(start.SerialTime / 3600.0f));
    if (day == end.SerialDate)
        hours.last = int32_t(std::floor(end.SerialTime / 3600.0f));
    return hours;
}

// ---- removing hours

namespace {

const QString kRemovedTitle = u"Log Removed"_s;
constexpr int32_t kLogRemovedEvent = 202;

// The hour's character of the mask, blanks trimmed, is not empty.
bool maskSelects(const QString& mask, int32_t day, int32_t hour) {
    // A position past the end of the mask yields an empty text, so hours a short mask does not
    // reach are not selected.
    const int32_t position = helpers::DateTime().HourOfWeekPosition(day, hour);
    return !mask.mid(position, 1).trimmed().isEmpty();
}

} // namespace

// The range is narrowed to the hours the log holds.  Each hour goes in a
// transaction of its own: a set-based delete of the hour's rows, then a pass
// over the recordset for any row the statement left.  An hour runs up to the
// next hour's start, so no entry placed in an hour's last hundredth of a
// second is left behind.
bool cStationDatabase::RemoveFromLog(const tySerialDate& sdStart, const tySerialDate& sdEnd,
                                     const QString& ScheduleMask) {
    try {
        if (!LogDatabaseOpen())
            return false;
        const helpers::DateTimeHelper& dateTime = helpers::DateTime();
        const QString rangeText = RemovalRangeText(sdStart, sdEnd);
        RemovalProgress progress(silentMode_);
        progress.Show(u"Opening Scheduled Log"_s);

        std::unique_ptr<Recordset> rs = dbDatabase_->OpenRecordset(kLogTable, dbOpenTable);
        if (!rs) {
            ReportDaoError(u"opening the Log to Remove a range of items from the Log"_s, silentMode_);
            return false;
        }
        // MoveFirst, MoveLast and the seeks below all follow this index, which is what makes the
        // first and last rows the ends of the log in time.
        rs->SetIndex(kLogIndex);
        if (rs->BOF() && rs->EOF_())
            return true;

        tySerialDate start = sdStart;
        tySerialDate end = sdEnd;
        if (!rs->MoveFirst())
            return false;
        const tySerialDate firstHour = GetHourStartSD(CurrentReference(*rs));
        if (dateTime.IsLater(firstHour, start))
            start = firstHour;
        if (!rs->MoveLast())
            return false;
        // Ending just short of the next hour keeps HoursOfRangeDay on the last entry's own hour:
        // an entry at 14:20 gives an end of 14:59:59.99, hence hour 14 and not 15.
        const tySerialDate lastHourEnd = dateTime.AddSeconds(GetHourStartSD(CurrentReference(*rs)), 3599.99f);
        if (dateTime.IsEarlier(lastHourEnd, end))
            end = lastHourEnd;
        // The range asked for lies wholly outside the log. That counts as success, and no
        // directory event is written.
        if (dateTime.IsEarlier(end, start)) {
            progress.SetTask(u"Closing Scheduled Log"_s);
            rs->Close();
            progress.SetTask(u"Finished Removing Entries"_s);
            progress.SetBar(100.0f);
            return true;
        }

        bool anyFailed = false;
        Error firstFailure;   // the database's reason for the first hour that stayed
        const int32_t days = end.SerialDate - start.SerialDate + 1;
        const double dayShare = 1.0 / double(days) * 100.0;
        progress.SetTask(u"Removing from Scheduled Log"_s);
        for (int32_t day = start.SerialDate; day <= end.SerialDate; ++day) {
            const float dayBase = float(dayShare * double(day - start.SerialDate));
            progress.SetBar(dayBase);
            const RangeHours hours = HoursOfRangeDay(day, start, end);
            for (int32_t hour = hours.first; hour <= hours.last; ++hour) {
                // Hour 0 to 23 is spread over the day's share of the bar. With four days the share
                // is 25, so the second day runs from 25 to 50.
                progress.SetBar(float(double(hour) / 23.0 * dayShare + double(dayBase)));
                if (!maskSelects(ScheduleMask, day, hour))
                    continue;
                const double first = GetFirstReference(day, float(hour * 3600));
                const double next = NextHourReference(first);
                LogTransaction transaction;
                // Clears any older error, so that a failure recorded below belongs to this hour.
                Err().Clear();
                bool removed = transaction.Begin() &&
                               dbDatabase_->Execute(u"DELETE * FROM [log] WHERE [rindex]>=? AND [rindex]<?"_s,
                                                    {first - kReferenceTolerance, next - kReferenceTolerance});
                // Seek returning false is a failure; finding no row is told by NoMatch and is the
                // normal case after the statement. Both bounds are lowered by the same tolerance,
                // so neighbouring hours neither overlap nor leave a gap.
                if (removed && rs->Seek(u">="_s, first - kReferenceTolerance)) {
                    while (removed && !rs->NoMatch() && !rs->EOF_() &&
                           CurrentReference(*rs) < next - kReferenceTolerance)
                        removed = rs->Delete() && rs->MoveNext();
                } else {
                    removed = false;
                }
                if (removed)
                    removed = transaction.Commit();
                if (!removed) {
                    // The error is copied before the rollback and the report, either of which may
                    // replace it.
                    if (!anyFailed)
                        firstFailure = Err();
                    transaction.Rollback();
                    // The walk goes on with the next hour; hours already committed stay removed.
                    anyFailed = true;
                    progress.Hide();
                    ReportError(u"removing the "_s + TwoDigitHour(hour) + u":00 hour on the "_s + LongDateText(day),
                                0, silentMode_);
                    progress.ShowAgain();
                }
            }
        }

        progress.SetTask(u"Closing Scheduled Log"_s);
        rs->Close();
        progress.SetTask(u"Finished Removing Entries"_s);
        progress.SetBar(100.0f);
        // The event carries the range as it was asked for, not as narrowed to the log.
        WriteDirectoryEvent(kLogRemovedEvent, kRemovedTitle, rangeText, anyFailed ? 0 : 1);
        // the caller can name why an hour stayed
        if (anyFailed)
            Err() = firstFailure;
        return !anyFailed;
    } catch (...) {
        LogEscapedError("cStationDatabase.RemoveFromLog");
        return false;
    }
}

// ---- removing the whole log and the library

namespace {

// Runs one purge statement in a transaction; false (rolled back, reported)
// when it fails.
bool purgeTable(Database& database, const QString& sql, const QString& what, bool silent) {
    LogTransaction transaction;
    if (transaction.Begin() && database.Execute(sql) && transaction.Commit())
        return true;
    // Copied before the rollback, then handed to the report explicitly, so the message gives the
    // statement's own failure.
    const Error error = Err();
    transaction.Rollback();
    platform::Ui().SetWaitCursor(false);
    ReportError(what, error.Number, silent, HandledError{error.Number, error.Description});
    return false;
}

} // namespace

bool cStationDatabase::RemoveEntireLog() {
    try {
        if (!LogDatabaseOpen())
            return false;
        RemovalProgress progress(silentMode_);
        progress.Show(u"Removing all items from the Scheduled Log"_s);
        QCoreApplication::processEvents();
        // Pending events have just run and may have closed the database, so it is checked again
        // before being dereferenced.
        if (!LogDatabaseOpen())
            return false;
        const bool purged = purgeTable(*dbDatabase_, u"DELETE * FROM [log]"_s, u"purging the Scheduled Log"_s,
                                       silentMode_);
        // Written whether the purge succeeded or not, with the outcome in the last argument.
        WriteDirectoryEvent(kLogRemovedEvent, kRemovedTitle, u"Entire Log!"_s, purged ? 1 : 0);
        return purged;
    } catch (...) {
        LogEscapedError("cStationDatabase.RemoveEntireLog");
        return false;
    }
}

bool cStationDatabase::RemoveDatabaseItems() {
    try {
        if (!LogDatabaseOpen())
            return false;
        RemovalProgress progress(silentMode_);
        progress.Show(u"Removing Items (Songs, Links etc)"_s);
        // Show can let pending events run as well, hence the second check.
        if (!LogDatabaseOpen())
            return false;
        // Only table Database is emptied; the log's rows stay, and unlike the log removals this
        // writes no directory event.
        return purgeTable(*dbDatabase_, u"DELETE * FROM [Database]"_s,
                          u"Removing the database items from the Station Database"_s, silentMode_);
    } catch (...) {
        LogEscapedError("cStationDatabase.RemoveDatabaseItems");
        return false;
    }
}

} // namespace orvale
