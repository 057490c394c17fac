// Sending music logs: each hour of the range that the scheduled log does not
// hold yet is read from its day's music log file and written as one whole
// hour; every scheduled cart is checked and every written hour's length.
#include "Common/General/DebugLog.h"
#include "cartbank/cHardDiskItem.h"
#include "components/helpers/DateTimeHelper.h"
#include "components/helpers/FileHelper.h"
#include "engine/core/iPlaySysAudio.h"
#include "engine/stationdb/cLogItems.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "platform/dao/DaoError.h"
#include "tools/common/forms/frmAbout.h"
#include "tools/common/forms/frmLogImportProgress.h"
#include "tools/common/frame/ToolOutcome.h"
#include "tools/rundownintake/ImportReports.h"
#include "tools/rundownintake/IntakeRun.h"
#include "tools/rundownintake/cRundownIntakes.h"
#include <QDateTime>
#include <algorithm>
#include <optional>

namespace orvale {

using namespace rundownintake;

namespace {

// The day files may start a line with a form feed (a page break of the
// scheduler's print-out).
QString WithoutFormFeed(QString line) {
    if (line.startsWith(QLatin1Char('\f'))) line.remove(0, 1);
    return line;
}

bool AtOrAfter(const tySerialDate& a, const tySerialDate& b) { return !helpers::DateTime().IsEarlier(a, b); }

double NowDateValue() {
    return helpers::DateTime().DateOfSerialDate(helpers::DateTime().CurrentSerialDate());
}

} // namespace

QString cMusicRundownIntake::ReportFolder() const { return reportFolder_.isEmpty() ? ProgramFolder() : reportFolder_; }

tyMusicCartRanges cMusicRundownIntake::CartRanges() const {
    tyMusicCartRanges ranges;
    const auto settings = database_ ? database_->Settings() : nullptr;
    if (!settings) return ranges;
    ranges.LinksStart = settings->LinksStart;
    ranges.LinksEnd = settings->LinksEnd;
    ranges.SweepersStart = settings->SweepersStart;
    ranges.SweepersEnd = settings->SweepersEnd;
    ranges.AdvertsStart = settings->AdvertsStart;
    ranges.AdvertsEnd = settings->AdvertsEnd;
    ranges.CartGroupsStart = settings->CartGroupsStart;
    ranges.CartGroupsEnd = settings->CartGroupsEnd;
    ranges.SongsStart = settings->SongsStart;
    ranges.SongsEnd = settings->SongsEnd;
    return ranges;
}

// An hour start that stands in the log but cannot be read is in the log all
// the same (LogReadError names it): the hour is never written over it.
bool cMusicRundownIntake::HourInLog(const tySerialDate& hour) const {
    return database_->GetLogItem(cStationDatabase::GetFirstReferenceSD(hour), false) != nullptr ||
           !database_->LogReadError().isEmpty();
}

bool cMusicRundownIntake::ImportLogFiles(tySerialDate& sdStart, tySerialDate& sdEnd) {
    hoursWritten_ = 0;
    stoppedByLock_ = false;
    if (!database_) return false;
    const bool silent = database_->SilentMode();
    cImportReports reports(ReportFolder());
    Progress progress(progress_);
    reports.Prepare();
    reports.AddHistory(QStringLiteral("Begin send new entries, ") + MomentText(sdStart) + QStringLiteral(" to ") +
                       MomentText(sdEnd));

    const auto settings = database_->Settings();
    const int32_t keepDays = settings ? settings->RemoveLogEntriesAfterDays : 0;
    if (keepDays > 0) {
        WriteDebugLog(QStringLiteral("Beginning Auto-Purge of old Log entries"), 5, dmIndent);
        // Today and the keepDays days before it stay.
        const tySerialDate purgeStart{36526, 0.0f};   // 1 January 2000
        const tySerialDate purgeEnd{TodayNumber() - keepDays - 1, 86399.99f};
        reports.AddHistory(QStringLiteral("Purging older entries from Log, Log Start = ") +
                           helpers::DateTime().SerialDateText(purgeStart) + QStringLiteral(", Log End = ") +
                           helpers::DateTime().SerialDateText(purgeEnd));
        ForgetStoreError();
        if (purgeEnd.SerialDate >= purgeStart.SerialDate &&
            !database_->RemoveFromLog(purgeStart, purgeEnd, QString(168, QLatin1Char('Y')))) {
            // the database's own reason (the log's refusals are of other calls)
            const platform::dao::Error& error = platform::dao::Err();
            reports.AddError(QStringLiteral("The entries older than %1 days could not all be purged from the Log").arg(keepDays) +
                             (error ? QStringLiteral(": ") + error.Description : QString()));
        }
        WriteDebugLog(QStringLiteral("Purging old Log entries complete"), 5, dmOutdent);
    }
    reports.AddHistory(QStringLiteral("Importing log into Station Database ") + database_->Description());

    WriteDebugLog(QStringLiteral("Importing Log Entries"), 5, dmIndent);
    const int32_t failedBefore = ToolNotDoneCount();
    const bool wrote = SendMusicLogs(sdStart, sdEnd, reports, progress);
    catchUp_.clear();
    WriteDebugLog(QStringLiteral("Importing Log Entries Complete"), 5, dmOutdent);

    // Nothing written because every hour was in the log already is a run
    // that had nothing to do, not one that failed: the report still says so.
    const bool failed = ToolNotDoneCount() > failedBefore || !database_ || !database_->dbDatabase();
    if (wrote) progress.Finish();
    else if (failed) reports.AddError(QStringLiteral("Importing log was abandoned"));
    else reports.AddWarning(QStringLiteral("Importing log was abandoned"));
    ShowRunOutcome(reports, silent);
    return wrote;
}

bool cMusicRundownIntake::SendMusicLogs(const tySerialDate& start, const tySerialDate& end, const Reports& reports,
                                        Progress& progress) {
    if (!database_ || !database_->dbDatabase()) return false;
    const cRunHold hold(database_.get());
    const bool silent = database_->SilentMode();
    const auto settings = database_->Settings();
    const int32_t cartOffset = settings ? settings->MusicCartOffset : 0;
    const tyMusicCartRangeTexts ranges = CartRanges();
    const std::shared_ptr<iPlaySysAudio> store = database_->PlayoutSysAudio();
    const RangeTest inRange = [store](const QString& ref, const QString& first, const QString& last) {
        return store && store->IsHDReferenceInRange(ref, first, last);
    };

    cLogItems hourList;
    progress.Start(QStringLiteral(" Opening Scheduled Log"), QStringLiteral("Sending Music Logs"));
    const std::vector<tyRunDay> plan = PlanRunDays(start, end, catchUp_);
    const int32_t days = int32_t(plan.size());
    bool wrote = false;

    for (int32_t dayIndex = 0; dayIndex < days; ++dayIndex) {
        const tyRunDay& runDay = plan[size_t(dayIndex)];
        const int32_t day = runDay.Day;
        progress->SetOverallProcess(QStringLiteral("Sending Music Log for ") + LongDayText(day));
        const int firstHour = runDay.Hours.empty() ? 0 : runDay.Hours.front().Hour;
        const QString fileName = GetImportLogFileName(day);
        if (helpers::Files().FileLength(fileName) <= 0) {
            // Hours left behind on a day without its file stay as they are.
            if (runDay.CatchUpOnly()) continue;
            TellUser(QStringLiteral("The log file : ") + fileName + QStringLiteral(" for ") + LongDayText(day) +
                         QStringLiteral(" could not be found."),
                     silent);
            ReportNotDone(fileName, QStringLiteral("the music log for ") + LongDayText(day) +
                                        QStringLiteral(" could not be found or is empty"));
            continue;
        }
        progress->SetCurrentProcess(QStringLiteral("Opening Log for ") +
                                    QStringLiteral("%1:00").arg(firstHour, 2, 10, QLatin1Char('0')));
        cLogLines file;
        file.Load(fileName);
        tySerialDate lastHeader{0, 0.0f};
        QString clockName;
        tyMusicHourState state;
        bool dayRead = runDay.CatchUpOnly();   // an hour of the day was found in the file, or was in the log already
        QStringList unread;     // the hours of the range the file does not hold
        const int hoursOfDay = int(runDay.Hours.size());

        for (int hourIndex = 0; hourIndex < hoursOfDay; ++hourIndex) {
            const int hour = runDay.Hours[size_t(hourIndex)].Hour;
            const bool catchUp = runDay.Hours[size_t(hourIndex)].CatchUp;
            progress->SetOverallProcessValue(
                static_cast<int>(100.0 * (double(hourIndex) / double(hoursOfDay) / days + double(dayIndex) / days)));
            progress->SetCurrentProcess(QString());
            progress->SetCurrentTask(QStringLiteral("Finding %1:00 in the Log").arg(hour));
            const tySerialDate moment{day, float(hour * 3600)};
            // The hour's text goes only into report lines: made when one is written.
            const auto hourText = [&moment] { return MomentText(moment); };
            hourList.Clear();
            if (HourInLog(moment)) {
                dayRead = true;
                if (const QString unreadable = database_->LogReadError(); !unreadable.isEmpty())
                    reports.AddError(hourText() + QStringLiteral(" - its hour start in the Station Database Log cannot be "
                                                                 "read (") +
                                     unreadable + QStringLiteral("), so it was not sent"));
                else if (!catchUp)
                    reports.AddWarning(hourText() +
                                       QStringLiteral(" - was already in the Station Database Log so was not re-sent"));
                continue;
            }
            progress->SetCurrentTask(QStringLiteral("Finding %1:00 in the Music Log").arg(hour));
            while (!AtOrAfter(lastHeader, moment) && !file.AtEnd()) {
                progress->SetCurrentProcessValue(std::min(100, file.PercentRead()));
                const QString line = WithoutFormFeed(file.Next());
                if (line.startsWith(QLatin1Char('+')) && !ReadHourHeader(file, line, lastHeader, clockName, silent)) {
                    lastHeader = tySerialDate{0, 0.0f};
                    break;
                }
            }
            progress->SetCurrentProcess(QStringLiteral("Importing into ") +
                                        helpers::DateTime().FormatSeconds(hour * 3600.0, helpers::fsTimeOfDay));
            if (!helpers::DateTime().SameSerialDate(lastHeader, moment)) {
                if (!catchUp) unread << QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0'));
                continue;
            }
            dayRead = true;

            progress->SetCurrentTask(QStringLiteral("Adding Hour Start"));
            auto hourStart = std::make_shared<cLogItem>();
            hourStart->ItemDate = day;
            hourStart->ReferenceTime = float(hour * 3600);
            hourStart->ItemReference = clockName;
            hourStart->SetDescription(1, clockName);
            hourStart->ItemType = litHourStart;
            hourStart->ItemStatus = rstGood;
            hourStart->SetInformation(1, 1);
            hourStart->SetInformation(2, 0);
            state = tyMusicHourState{};
            bool failed = !CheckCartAudio(&hourList, moment, hourStart, state.PlayoutMode, reports, progress);

            while (!failed && !file.AtEnd()) {
                progress->SetCurrentProcessValue(std::clamp(file.PercentRead(), 0, 100));
                const QString line = WithoutFormFeed(file.Next());
                auto entry = std::make_shared<cLogItem>();
                const QChar first = line.isEmpty() ? QChar() : line.at(0);
                bool made = false;
                if (first == QLatin1Char('+')) {
                    if (!ReadHourHeader(file, line, lastHeader, clockName, silent)) lastHeader = tySerialDate{0, 0.0f};
                    break;
                }
                if (first == QLatin1Char(':')) {
                    progress->SetCurrentTask(QStringLiteral("Processing Break Note"));
                    made = ParseMusicLogLine(float(hour * 3600), line, entry.get(), state, frmAbout::SupportEmail, silent);
                } else if (first == QLatin1Char('@') || first == QLatin1Char('#')) {
                    progress->SetCurrentTask(QStringLiteral("Adding Song/Jingle"));
                    ReadItemLine(line, file, cartOffset, *entry);
                    ApplyCartRanges(line, ranges, inRange, state, *entry);
                    made = true;
                }
                if (made && !CheckCartAudio(&hourList, moment, entry, state.PlayoutMode, reports, progress)) failed = true;
            }

            if (failed) {
                reports.AddError(hourText() + QStringLiteral(" - one of the Log Items could not be added to the log"));
                continue;
            }
            ForgetStoreError();
            if (CheckHourLength(moment, &hourList, state, reports, progress)) {
                wrote = true;
                ++hoursWritten_;
            } else if (StoreLocked()) {
                // Every later hour would wait as long again: the run ends.
                ReportDatabaseLocked(*database_, moment, reports);
                stoppedByLock_ = true;
                break;
            } else {
                reports.AddError(hourText() + QStringLiteral(" - could not be written to the Log") +
                                 StoreFailureReason(*database_));
            }
        }
        progress->SetCurrentTask(QStringLiteral(" Closing Log File"));
        if (stoppedByLock_) break;
        if (!dayRead)
            ReportNotDone(fileName, QStringLiteral("no hour of ") + LongDayText(day) +
                                        QStringLiteral(" could be read from the music log"));
        else if (!unread.isEmpty())
            ReportNotDone(fileName, QStringLiteral("these hours of ") + LongDayText(day) +
                                        QStringLiteral(" are not in the music log: ") + unread.join(QStringLiteral(", ")));
    }

    progress.Completed(QStringLiteral(" Completed Pushing Music Logs"));
    helpers::DateTime().WaitSeconds(0.5);
    // Who sent last is recorded whether or not an hour was written (not
    // into a database that another program keeps locked).
    if (!stoppedByLock_)
        database_->UpdateMusicLastSent(QStringLiteral("Music Rundown Intake v") + ProgramVersionText(), NowDateValue());
    return wrote;
}

bool cMusicRundownIntake::CheckCartAudio(cLogItems* list, const tySerialDate& hour,
                                         const std::shared_ptr<cLogItem>& entry, int16_t playoutMode,
                                         const Reports& reports, Progress& progress) {
    if (!list || !entry) return false;
    const QString cart = entry->HDReference.trimmed();
    if (!cart.isEmpty()) {
        QString problem;
        const QString title = entry->Description(1).trimmed();
        const auto hdItem = CheckScheduledCart(database_->PlayoutSysAudio().get(), cart, title, problem);
        entry->hdItem = hdItem;
        if (!problem.isEmpty()) {
            reports.AddError(MomentText(hour) + problem);
            progress->IncrementReportCount(1);
        } else {
            entry->EstimatedLength = hdItem->Extro();
            entry->ScheduledLength = hdItem->Extro();
        }
        if (hdItem && !hdItem->ItemTitle.trimmed().isEmpty() && (title.isEmpty() || title == cart)) {
            entry->SetDescription(1, hdItem->ItemTitle.trimmed());
            entry->SetDescription(2, hdItem->ArtistName(1).trimmed());
            entry->SetDescription(3, hdItem->description(1).trimmed());
        }
    }
    entry->EstimatedStartTime = hour.SerialTime;
    if (playoutMode == rmAutomation)
        entry->ActualEndType = entry->ScheduledEndType == retSweep ? retSweep : retAuto;
    else
        entry->ActualEndType = entry->ScheduledEndType;
    return list->Add(entry);
}

bool cMusicRundownIntake::CheckHourLength(const tySerialDate& hour, cLogItems* list, const tyMusicHourState& state,
                                          const Reports& reports, Progress& progress) {
    if (!list || list->Count() == 0 || list->Item(1)->ItemType != litHourStart) return false;
    const auto first = list->Item(1);
    first->SetInformation(1, state.PlayoutMode);
    first->ItemFlags |= rhsfSongsScheduled;
    // The run-to-time flag is the sign bit of the 16-bit flag word: as a
    // 32-bit word it sets bit 15 and every bit above it.
    if (state.RunToTime) first->ItemFlags |= rhsfRunToTime;
    else first->ItemFlags &= 0x7FFF;
    // In a run that shows no boxes, the check, the write and its reading back
    // share one transaction: no other program puts the hour in between, and
    // the hour's writes are committed once.  A run that can show a box (the
    // store asks about entries already in the hour) writes write by write,
    // so that no box waits while the database is held; so does a database
    // that cannot begin one.
    std::optional<cHourTransaction> transaction;
    if (database_->SilentMode()) transaction.emplace();
    if (HourInLog(hour)) return false;
    tySerialDate moment = hour;
    if (!database_->AddHour(moment, list)) return false;
    const auto written = database_->GetLogItem(cStationDatabase::GetFirstReferenceSD(hour), false);
    const QString untimed = database_->RetimeProblem();
    if (transaction && transaction->Begun() && !transaction->Commit()) return false;
    if (!written) return false;
    // Written, but its times are those of the file: the advert push times it
    // again once it can be.
    if (!untimed.isEmpty())
        reports.AddError(MomentText(hour) + QStringLiteral(" - was written to the Log, but could not be timed (") + untimed +
                         QStringLiteral(")"));
    const auto settings = database_->Settings();
    const int32_t threshold = settings ? settings->ReportLogUnderrunningThreshold : 0;
    if (threshold > 0 && written->EstimatedLength < float(threshold)) {
        reports.AddWarning(MomentText(hour) + QStringLiteral(" - this hour is only ") +
                         helpers::DateTime().FormatSeconds(written->EstimatedLength, helpers::fsTimeOfDay) +
                         QStringLiteral(" minutes long, so may underrun"));
        progress->IncrementReportCount(2);
    }
    return true;
}

} // namespace orvale
