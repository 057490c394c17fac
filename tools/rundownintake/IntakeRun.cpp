/*
 * Supplies the parts an import run is built from: the plan of days and hours, a hold on the
 * database, a transaction, the progress window and the closing message. The hold and the
 * transaction undo themselves when they go out of scope, so an early return leaves neither behind.
 * StoreFailureReason, StoreLocked and ReportDatabaseLocked read the shared DAO error, which
 * ForgetStoreError clears; they have to be called before another database step replaces that
 * error.
 */
#include "tools/rundownintake/IntakeRun.h"
#include "tools/rundownintake/RunCartStore.h"
#include "Common/General/DebugLog.h"
#include "cartbank/cHardDiskItem.h"
#include "components/helpers/DateTimeHelper.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/iPlaySysAudio.h"
#include "engine/stationdb/cStationDatabase.h"
#include "platform/Paths.h"
#include "platform/UiService.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Workspace.h"
#include "tools/common/forms/frmLogImportProgress.h"
#include "tools/common/forms/frmPrintPreview.h"
#include "tools/common/frame/ToolFrame.h"
#include <QDate>
#include <QLocale>
#include <algorithm>
#include <map>

namespace orvale::rundownintake {

namespace {
// Day numbers count from this date: day 1 is 31 December 1899 and day 2 is 1 January 1900.
const QDate kDayZero(1899, 12, 30);
const QString kMissingAudio = QStringLiteral("Number of items missing audio:");
const QString kUnderrunning = QStringLiteral("Number of Underrunning Hours:");
} // namespace

QString MomentText(const tySerialDate& moment) { return helpers::DateTime().SerialDateText(moment); }

QString LongDayText(int32_t day) { return QLocale::system().toString(kDayZero.addDays(day), QLocale::LongFormat); }

int32_t TodayNumber() { return static_cast<int32_t>(kDayZero.daysTo(QDate::currentDate())); }

QString ProgramFolder() { return InstallFolder(); }

QString ProgramVersionText() {
    const tyApplicationInfo& app = ToolApplication();
    return QStringLiteral("%1.%2.%3").arg(app.Major).arg(app.Minor).arg(app.Revision);
}

void TellUser(const QString& text, bool silent) {
    if (silent) WriteDebugLog(text, 5);
    else platform::Ui().MsgBox(text, platform::mb::Information);
}

// Leaves problem empty when the cart can play. A null store reads the same as a cart that does not
// exist, while a cart with a length of zero or less is still returned along with its problem, so
// callers must look at both results.
std::shared_ptr<cHardDiskItem> CheckScheduledCart(iPlaySysAudio* store, const QString& cart, const QString& title,
                                                  QString& problem) {
    problem.clear();
    std::shared_ptr<cHardDiskItem> item;
    if (store) {
        enHDInfoLevel level = hiilBasic;
        item = store->GetHDItem(cart, level);
    }
    // The text is made only for a cart that has a problem: most have none.
    const auto named = [&] { return QStringLiteral(" - Cart ") + cart + QStringLiteral(" ('") + title + QStringLiteral("')"); };
    if (!item) problem = named() + QStringLiteral(" has been scheduled to play, but does not exist");
    else if (!(item->TotalLength > 0)) problem = named() + QStringLiteral(" has been scheduled to play, but has no audio");
    return item;
}

void ForgetStoreError() { platform::dao::Err().Clear(); }

// The database's own refusal text goes before the DAO description. The result begins with a colon
// so that it can be put straight after a message, and is empty when neither source has a reason.
QString StoreFailureReason(const cStationDatabase& database) {
    QString reason = database.LastLogRefusal();
    if (reason.isEmpty() && platform::dao::Err()) reason = platform::dao::Err().Description;
    return reason.isEmpty() ? QString() : QStringLiteral(": ") + reason;
}

bool StoreLocked() {
    const int32_t number = platform::dao::Err().Number;
    return number == platform::dao::jet::Locked || number == platform::dao::jet::LockedTable;
}

void ReportDatabaseLocked(const cStationDatabase& database, const tySerialDate& hour, const cImportReports& reports) {
    const QString file = database.Location();
    reports.AddError(file + QStringLiteral(" (") + platform::paths::ToNative(file) +
                     QStringLiteral("): the Station Database stayed locked by another program past the wait (") +
                     platform::dao::Err().Description + QStringLiteral("), so the import stopped at ") + MomentText(hour) +
                     QStringLiteral("; the next run takes up what was not imported"));
}

// Notes the log object setting as it was, then wraps the playout store in a cRunCartStore for the
// length of the run. The database is held by plain pointer and has to outlive this object; a null
// one makes the hold do nothing.
cRunHold::cRunHold(cStationDatabase* database) : database_(database) {
    if (!database_) return;
    heldBefore_ = database_->PersistentLogObject();
    database_->SetPersistentLogObject(true);
    store_ = database_->PlayoutSysAudio();
    if (store_) database_->SetPlayoutSysAudio(std::make_shared<cRunCartStore>(store_));
}

// Puts the original store back, and switches the persistent log object off only if it was off
// before, so a hold taken by someone else survives this one.
cRunHold::~cRunHold() {
    if (!database_) return;
    if (store_) database_->SetPlayoutSysAudio(store_);
    if (!heldBefore_) database_->SetPersistentLogObject(false);
}

// If BeginTrans fails, begun_ is false: Commit then returns false and Rollback does nothing.
cHourTransaction::cHourTransaction() : begun_(platform::dao::Workspace::Default().BeginTrans()) {}

cHourTransaction::~cHourTransaction() { Rollback(); }

bool cHourTransaction::Commit() {
    if (!begun_) return false;
    // Cleared before the attempt, because a failed commit is rolled back right here and the
    // destructor must not roll back a second time.
    begun_ = false;
    if (platform::dao::Workspace::Default().CommitTrans()) return true;
    platform::dao::Workspace::Default().Rollback();
    return false;
}

void cHourTransaction::Rollback() {
    if (begun_) platform::dao::Workspace::Default().Rollback();
    begun_ = false;
}

// A window handed in remains the caller's and is not deleted here; without one the object makes
// and owns its own.
cRunProgress::cRunProgress(frmLogImportProgress* given) : window_(given) {
    if (!window_) {
        own_ = std::make_unique<frmLogImportProgress>();
        window_ = own_.get();
    }
}

cRunProgress::~cRunProgress() = default;

void cRunProgress::Start(const QString& currentTask, const QString& overallProcess) {
    if (!window_) return;
    window_->SetOverallProcessValue(0);
    window_->SetCurrentProcessValue(0);
    window_->SetCurrentTask(currentTask);
    window_->SetCurrentProcess(QString());
    window_->SetOverallProcess(overallProcess);
    window_->Clear(kMissingAudio, kUnderrunning);
    window_->show();
}

void cRunProgress::Completed(const QString& overallProcess) {
    if (!window_) return;
    window_->SetCurrentTask(QStringLiteral("Closing Scheduled Log"));
    window_->SetCurrentProcess(QStringLiteral("Tidying Up"));
    window_->SetOverallProcess(overallProcess);
    window_->SetCurrentProcessValue(100);
    window_->SetOverallProcessValue(100);
}

void cRunProgress::Finish() {
    if (!window_) return;
    window_->SetCurrentTask(QString());
    window_->SetCurrentProcess(QString());
    window_->SetOverallProcess(QStringLiteral("Finishing"));
    window_->SetCurrentProcessValue(100);
    window_->SetOverallProcessValue(100);
    window_->Clear(QString(), QString());
    window_->hide();
}

// Also true for a day without hours, which PlanRunDays yields when start and end share a day and
// the end hour is the earlier.
bool tyRunDay::CatchUpOnly() const {
    return std::all_of(Hours.begin(), Hours.end(), [](const tyRunHour& h) { return h.CatchUp; });
}

// The end hour is included. With start day 100 at 22:00, end day 101 at 01:00 and catch-up hours
// 20 and 23 of day 100, day 100 gets 20 as catch-up, then 22 and 23 as ordinary hours, and day 101
// gets 0 and 1. Hour 23 is not catch-up because it does not lie before the start.
std::vector<tyRunDay> PlanRunDays(const tySerialDate& start, const tySerialDate& end,
                                  const std::vector<tySerialDate>& catchUp) {
    // SerialTime is in seconds, so 79200 gives hour 22; 86400 would give 24 and is held at 23.
    const auto hourOf = [](const tySerialDate& moment) { return std::clamp(int(moment.SerialTime / 3600), 0, 23); };
    std::map<int32_t, std::map<int, bool>> hours;   // day -> hour -> catch-up
    // Compared by whole hours, so a catch-up moment within the start hour is left to the main
    // range. Duplicates fall together in the map.
    for (const tySerialDate& hour : catchUp)
        if (hour.SerialDate < start.SerialDate || (hour.SerialDate == start.SerialDate && hourOf(hour) < hourOf(start)))
            hours[hour.SerialDate].emplace(hourOf(hour), true);
    for (int32_t day = start.SerialDate; day <= end.SerialDate; ++day) {
        const int first = day == start.SerialDate ? hourOf(start) : 0;
        const int last = day == end.SerialDate ? hourOf(end) : 23;
        auto& ofDay = hours[day];
        for (int hour = first; hour <= last; ++hour) ofDay[hour] = false;
    }
    std::vector<tyRunDay> days;
    // The maps are sorted by key, so days and their hours come out in ascending order whatever the
    // order of catchUp.
    for (const auto& [day, ofDay] : hours) {
        tyRunDay plan;
        plan.Day = day;
        for (const auto& [hour, quiet] : ofDay) plan.Hours.push_back(tyRunHour{hour, quiet});
        days.push_back(std::move(plan));
    }
    return days;
}

// HasErrors takes in warnings as well, so a run that gave only warnings shows the report and not
// the success message.
void ShowRunOutcome(const cImportReports& reports, bool silent) {
    if (reports.HasErrors()) {
        // An unattended run never waits on the preview: the report stays in
        // its file for whoever looks next.
        if (silent) {
            WriteDebugLog(QStringLiteral("The import wrote problems to ") + reports.ErrorReport(), 5);
            return;
        }
        frmPrintPreview preview;
        preview.DisplayFile(reports.ErrorReport(), QStringLiteral("Import Log"), 1, false);
        return;
    }
    TellUser(QStringLiteral("The log was successfully imported into the database"), silent);
}

} // namespace orvale::rundownintake
