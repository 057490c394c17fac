// Pushing adverts into breaks: the music import leaves each advert break of
// an hour as an empty placeholder; the advert import replaces every empty
// break with the adverts that the day's advert log lists at the break's
// time, then marks the hour as having its adverts and times it again.
#include "Common/General/DebugLog.h"
#include "cartbank/cHardDiskItem.h"
#include "components/helpers/DateTimeHelper.h"
#include "components/helpers/FileHelper.h"
#include "engine/stationdb/cLogItems.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "tools/common/forms/frmLogImportProgress.h"
#include "tools/rundownintake/AdvertBreakReader.h"
#include "tools/rundownintake/AdvertLog_FN.h"
#include "tools/rundownintake/ImportReports.h"
#include "tools/rundownintake/IntakeRun.h"
#include "tools/rundownintake/MusicLogFile.h"
#include "tools/rundownintake/cRundownIntakes.h"
#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <vector>

namespace orvale {

using namespace rundownintake;

namespace {

struct tyPushCounts {
    int32_t BreaksFound = 0;
    int32_t BreaksLeftEmpty = 0;
    int32_t AdvertsPushed = 0;
};

// One advert of a break, from its line of the advert log; its cart is read
// and checked (a missing or silent cart is reported and still scheduled).
std::shared_ptr<cLogItem> MakeAdvertItem(const QString& line, float breakSeconds, int32_t cartOffset,
                                         iPlaySysAudio* store, const tySerialDate& moment, const cImportReports& reports,
                                         cRunProgress& progress) {
    auto advert = std::make_shared<cLogItem>();
    advert->ItemType = litAdvert;
    advert->ReferenceTime = breakSeconds;
    advert->EstimatedStartTime = breakSeconds;
    advert->HDReference = AdvertCartWithOffset(line, true, cartOffset);
    const QString title = GetAdvertLineTitle(line);
    advert->SetDescription(1, title);
    if (!advert->HDReference.trimmed().isEmpty()) {
        QString problem;
        const auto cart = CheckScheduledCart(store, advert->HDReference, title.trimmed(), problem);
        advert->hdItem = cart;
        if (!problem.isEmpty()) {
            reports.AddError(MomentText(moment) + problem);
            progress->IncrementReportCount(1);
        } else {
            advert->ScheduledLength = cart->Extro();
            advert->EstimatedLength = cart->Extro();
        }
        if (cart && !cart->ItemTitle.trimmed().isEmpty()) {
            advert->SetDescription(2, cart->ArtistName(1).trimmed());
            advert->SetDescription(3, cart->description(1).trimmed());
        }
    }
    advert->ItemReference = GetAdvertLineReference(line);
    advert->SchedulerReference = advert->ItemReference;
    advert->ActualEndType = retAuto;
    advert->ScheduledEndType = retAuto;
    advert->ItemStatus = rstGood;
    advert->ItemFlags |= rfNotDroppable | rfNotFadeable;
    return advert;
}

// The entries of the log the push looks at, from an hour's start on in
// reference order: the hour's breaks and hour starts, read in one query (the
// walk passes every other entry by); the first of them is the hour's start.
// The break replacements the walk makes do not change the entries read: the
// first advert takes the break's own row, the others go into the gap before
// the entry that follows, and setting a stop writes only the last advert.
// Past the hour's end (an hour not followed by the next one's start) the walk
// reads on entry by entry.  A break or hour start that cannot be read ends
// the walk, as reading it alone would; Unreadable then names it, as the
// breaks after it were never seen.
class HourWalk {
public:
    // The hour of the reference, its first one.
    HourWalk(cStationDatabase& db, double hourReference)
        : db_(db), end_(cStationDatabase::HourEndReference(hourReference)) {
        entries_ = db.GetHourLogItems(hourReference, false, &whole_, {litAdvert, litHourStart});
        // taken now: the reads and writes of the push start afresh
        if (!whole_) unreadable_ = UnreadableText(db);
    }
    // The hour's start as the walk read it: its first entry when that is an
    // hour start at the hour's reference itself, as the hour's import writes
    // it.  A row inserted keeps its distance from its neighbours, so none
    // lies between the look-up's tolerance and it: it is the row a look-up
    // of the hour start finds.  Null when the walk holds no such entry (the
    // caller looks the hour start up then).
    std::shared_ptr<cLogItem> HourStart(double hourStartReference) const {
        if (!whole_ || entries_.empty()) return nullptr;
        const std::shared_ptr<cLogItem>& first = entries_.front();
        if (first->ItemType != litHourStart || first->Reference != hourStartReference) return nullptr;
        return first;
    }
    // The first entry of those after the reference.
    std::shared_ptr<cLogItem> Next(double after) {
        while (next_ < entries_.size()) {
            const std::shared_ptr<cLogItem>& entry = entries_[next_++];
            if (entry->Reference > after) return entry;
        }
        if (!whole_) return nullptr;
        // The first row past the hour's end is the next hour's own, most
        // likely its start: one that cannot be read is named by that hour.
        if (after < end_) return db_.GetFirstLogItem(end_, false);
        auto entry = db_.GetNextLogItem(after, false);
        if (!entry && !db_.LogReadError().isEmpty()) unreadable_ = db_.LogReadError();
        return entry;
    }
    // The row of the hour that ended the walk before the hour's end, as
    // LogReadError names it; empty when the walk met none.
    const QString& Unreadable() const { return unreadable_; }

private:
    static QString UnreadableText(const cStationDatabase& db) {
        return db.LogReadError().isEmpty() ? QStringLiteral("the Scheduled Log could not be read") : db.LogReadError();
    }

    cStationDatabase& db_;
    const double end_;
    std::vector<std::shared_ptr<cLogItem>> entries_;
    size_t next_ = 0;
    bool whole_ = false;
    QString unreadable_;
};

double NowDateValue() {
    return helpers::DateTime().DateOfSerialDate(helpers::DateTime().CurrentSerialDate());
}

} // namespace

QString cAdvertRundownIntake::ReportFolder() const { return reportFolder_.isEmpty() ? ProgramFolder() : reportFolder_; }

bool cAdvertRundownIntake::ImportLogFiles(tySerialDate& sdStart, tySerialDate& sdEnd) {
    const bool silent = database_ && database_->SilentMode();
    cImportReports reports(ReportFolder());
    cRunProgress progress(progress_);
    reports.Prepare(continuesReport_);
    reports.AddHistory(QStringLiteral("Begin Advert Pusg, ") + MomentText(sdStart) + QStringLiteral(" to ") +
                       MomentText(sdEnd));
    reports.AddHistory(QStringLiteral("Pushing Adverts into Station Database ") +
                       (database_ ? database_->Description() : QString()));

    WriteDebugLog(QStringLiteral("Pushing Adverts"), 5, dmIndent);
    const bool ran = PushAdvertLogs(sdStart, sdEnd, reports, progress);
    catchUp_.clear();
    notEmptied_.clear();
    WriteDebugLog(QStringLiteral("Pushing Adverts Complete"), 5, dmOutdent);

    if (ran) progress.Finish();
    else reports.AddError(QStringLiteral("Pushing Adverts was abandoned"));
    ShowRunOutcome(reports, silent);
    return ran;
}

bool cAdvertRundownIntake::PushAdvertLogs(const tySerialDate& start, const tySerialDate& end,
                                          const cImportReports& reports, cRunProgress& progress) {
    hoursWritten_ = 0;
    stoppedByLock_ = false;
    if (!database_ || !database_->dbDatabase()) return false;
    const cRunHold hold(database_.get());
    cStationDatabase& db = *database_;
    const bool silent = db.SilentMode();
    const auto settings = db.Settings();
    const QString chainCode = settings ? settings->AdsTXChainCode : QString();
    const int32_t cartOffset = settings ? settings->AdsCartOffset : 0;
    const int32_t threshold = settings ? settings->ReportLogUnderrunningThreshold : 0;
    iPlaySysAudio* store = db.PlayoutSysAudio().get();

    progress.Start(QStringLiteral(" Opening Scheduled Log"), QStringLiteral("Pushing Advert Logs"));
    cLogItems adverts;
    tyPushCounts counts;
    const std::vector<tyRunDay> plan = PlanRunDays(start, end, catchUp_);
    const int32_t days = int32_t(plan.size());

    for (int32_t dayIndex = 0; dayIndex < days; ++dayIndex) {
        const tyRunDay& runDay = plan[size_t(dayIndex)];
        const int32_t day = runDay.Day;
        const QString dayText = LongDayText(day);
        progress->SetCurrentProcess(QStringLiteral("Opening Log for ") + dayText);
        const QString fileName = GetAdvertLogFileName(&db, day);
        if (helpers::Files().FileLength(fileName) <= 0) {
            reports.AddError(MomentText(tySerialDate{day, 0.0f}) + QStringLiteral(" - the Log File ('") + fileName +
                             QStringLiteral("') could not be found."));
            continue;
        }
        cLogLines lines;
        lines.Load(fileName);
        cAdvertBreakReader reader(std::move(lines));
        const int hours = int(runDay.Hours.size());

        for (int hourIndex = 0; hourIndex < hours; ++hourIndex) {
            const int hour = runDay.Hours[size_t(hourIndex)].Hour;
            const bool catchUp = runDay.Hours[size_t(hourIndex)].CatchUp;
            const float hourSeconds = float(hour * 3600);
            progress->SetCurrentProcessValue(100 * hourIndex / hours);
            progress->SetOverallProcessValue(
                static_cast<int>(100.0 * dayIndex / days + 100.0 * hourIndex / hours / days));
            progress->SetCurrentProcess(QStringLiteral("Pushing Adverts for ") + dayText +
                                        QStringLiteral(" %1:00").arg(hour, 2, 10, QLatin1Char('0')));
            QCoreApplication::processEvents();
            progress->SetCurrentTask(QStringLiteral("Finding %1:00 in the Scheduled Log").arg(hour));

            const tySerialDate moment{day, hourSeconds};
            // The hour's text goes only into report lines: made when one is written.
            const auto at = [&moment] { return MomentText(moment); };
            const double hourReference = cStationDatabase::GetFirstReferenceSD(moment);
            // The hour is read, pushed and marked inside its transaction, so
            // what is read is what the mark is set on.
            ForgetStoreError();
            cHourTransaction transaction;
            if (!transaction.Begun() && StoreLocked()) {
                // Every later hour would wait as long again: the push ends.
                ReportDatabaseLocked(db, moment, reports);
                stoppedByLock_ = true;
                return false;
            }
            if (!transaction.Begun()) {
                reports.AddError(at() + QStringLiteral(" - the Scheduled Log could not be written, so adverts were not sent") +
                                 StoreFailureReason(db));
                continue;
            }
            HourWalk walk(db, hourReference);
            auto hourStart = walk.HourStart(cStationDatabase::GetHourStartReference(hourReference));
            if (!hourStart) hourStart = db.GetHourStartLogItem(hourReference);
            if (!hourStart) {
                // an hour start that cannot be read is named, not taken for a missing hour
                reports.AddError(at() + (db.LogReadError().isEmpty()
                                             ? QStringLiteral(" - was not in the Scheduled log, so adverts were not sent")
                                             : QStringLiteral(" - could not be read in the Scheduled log (") +
                                                   db.LogReadError() + QStringLiteral("), so adverts were not sent")));
                continue;
            }
            const int playoutMode = static_cast<int>(hourStart->Information(1));
            if (hourStart->ItemFlags & rhsfAdvertsScheduled) {
                const auto left = notEmptied_.find({day, hour});
                if (left != notEmptied_.end())
                    // The removal before this push could not take its adverts out.
                    reports.AddError(at() + QStringLiteral(" - already had adverts in the Scheduled Log so was not "
                                                           "re-sent: its adverts could not be removed") +
                                     left->second);
                else if (!catchUp)
                    // Sent by an earlier run: nothing of this run failed.
                    reports.AddWarning(at() + QStringLiteral(" - already had adverts in the Scheduled Log so was not re-sent"));
                continue;
            }

            bool corrupt = false;
            bool pushed = false;
            bool replaceFailed = false;
            bool locked = false;   // another program kept the database locked past the wait
            int32_t hourAdverts = 0;
            // The walk goes on after the item looked at or, once a break is
            // filled, after its last advert: the adverts just put in are no
            // empty breaks, so reading them back would change nothing.
            double walkedTo = 0;
            for (auto item = hourStart; item && !corrupt && !locked; item = walk.Next(walkedTo)) {
                walkedTo = item->Reference;
                if (item != hourStart && item->ItemType == litHourStart && item->ReferenceTime != hourSeconds) break;
                if (item->ItemType != litAdvert || item->ItemStatus != rstBad) continue;
                const float w = std::round(item->ReferenceTime);
                ++counts.BreaksFound;
                const bool toStop = item->ScheduledEndType == retStop;
                progress->SetCurrentTask(QStringLiteral(" Locating advert break"));
                if (!reader.Locate(static_cast<int32_t>(w))) {
                    ++counts.BreaksLeftEmpty;
                    progress->SetCurrentTask(QStringLiteral(" Searching for next advert"));
                    continue;
                }
                adverts.Clear();
                bool badLine = false;
                for (const QString& line : reader.Gather(chainCode, badLine))
                    adverts.Add(MakeAdvertItem(line, w, cartOffset, store, moment, reports, progress));
                if (badLine) {
                    reports.AddError(at() + QStringLiteral(" - Advert log was corrupt"));
                    corrupt = true;
                }
                if (adverts.Count() > 0 && !corrupt) {
                    progress->SetCurrentTask(QStringLiteral(" Inserting Adverts into break"));
                    ForgetStoreError();
                    if (db.ReplaceLogItemWithLogItems(item.get(), &adverts)) {
                        pushed = true;
                        walkedTo = std::max(walkedTo, adverts.Item(adverts.Count())->Reference);
                        if (toStop) {
                            const auto last = adverts.Item(adverts.Count());
                            last->ScheduledEndType = retStop;
                            if (playoutMode != rmAutomation) last->ActualEndType = retStop;
                            ForgetStoreError();
                            if (!db.SaveLogItem(last->Reference, last.get())) {
                                if (StoreLocked()) locked = true;
                                else
                                    reports.AddError(at() +
                                                     QStringLiteral(" - setting a stop on the last advert in the break: ") +
                                                     helpers::DateTime().FormatSeconds(w, helpers::fsElapsedLong) +
                                                     StoreFailureReason(db));
                                corrupt = true;
                            }
                        }
                        counts.AdvertsPushed += adverts.Count();
                        hourAdverts += adverts.Count();
                    } else if (StoreLocked()) {
                        locked = true;
                    } else {
                        // The break stays empty and the hour unmarked, so the
                        // next push fills it.
                        reports.AddError(at() + QStringLiteral(" - the adverts could not be put into the break at ") +
                                         helpers::DateTime().FormatSeconds(w, helpers::fsElapsedLong) +
                                         StoreFailureReason(db));
                        replaceFailed = true;
                    }
                }
                progress->SetCurrentTask(QStringLiteral(" Searching for next advert"));
            }

            // A row that cannot be read hid the breaks after it: the hour
            // is not marked, so that a later push, once the row is mended,
            // fills them.
            const bool unseen = !corrupt && !locked && !walk.Unreadable().isEmpty();
            if (unseen)
                reports.AddError(at() + QStringLiteral(" - could not be read in the Scheduled log (") + walk.Unreadable() +
                                 QStringLiteral("), so the adverts of the breaks after it were not sent"));
            if (!corrupt && !locked && pushed) {
                // The hour is timed again with its adverts, then marked: the
                // retime stores the hour's new length in its hour start, and
                // the mark is set on that row.  An hour that cannot be timed
                // for a row the walk did not meet (one of its songs, say) is
                // pushed whole or not at all: its breaks stay empty and it
                // stays unmarked, so the next push, once the row is mended,
                // sends and times them.  A row the walk met is named above,
                // and what was pushed before it stays, as the hour comes
                // back for the breaks after it.
                progress->SetCurrentTask(QStringLiteral(" Updating Start Times in Scheduled Log"));
                ForgetStoreError();
                const bool timed = db.RetimeHour(hourStart->Reference);
                if (!timed && StoreLocked()) {
                    locked = true;
                } else if (!timed && !unseen) {
                    reports.AddError(at() + QStringLiteral(" - the hour could not be timed again (") +
                                     db.RetimeProblem() + QStringLiteral("), so its adverts were not sent"));
                    transaction.Rollback();
                    counts.AdvertsPushed -= hourAdverts;
                    hourAdverts = 0;
                } else {
                    bool marked = false;
                    if (!replaceFailed && !unseen) {
                        // read again: the retime stored the hour's length in it
                        const auto timedStart = db.GetLogItem(hourStart->Reference, false);
                        ForgetStoreError();
                        if (timedStart) {
                            timedStart->ItemFlags |= rhsfAdvertsScheduled;
                            marked = db.SaveLogItem(timedStart->Reference, timedStart.get());
                        }
                        if (!marked && StoreLocked()) locked = true;
                        else if (!timedStart && !db.LogReadError().isEmpty())
                            reports.AddError(at() + QStringLiteral(" - its hour start could not be read again to mark "
                                                                   "it as having adverts (") +
                                             db.LogReadError() + QStringLiteral(")"));
                        else if (!marked)
                            reports.AddError(at() +
                                             QStringLiteral(" - could not marked the Scheduled Log as having adverts") +
                                             StoreFailureReason(db));
                    }
                    // The breaks filled so far stay even when one could not
                    // be: they are no empty breaks any more, and the next
                    // push fills the others.
                    ForgetStoreError();
                    if (!locked && !transaction.Commit()) {
                        if (StoreLocked()) {
                            locked = true;   // rolled back below
                        } else {
                            reports.AddError(at() +
                                             QStringLiteral(" - the adverts could not be written to the Scheduled Log") +
                                             StoreFailureReason(db));
                            counts.AdvertsPushed -= hourAdverts;
                        }
                    } else if (!locked && marked) {
                        ++hoursWritten_;
                    }
                }
            } else if (!locked) {
                reports.AddError(at() + QStringLiteral(" - no adverts were pushed into the Scheduled Log"));
            }
            if (locked) {
                // Every later hour would wait as long again: the push ends,
                // and this hour is left whole for the next run.
                transaction.Rollback();
                counts.AdvertsPushed -= hourAdverts;
                ReportDatabaseLocked(db, moment, reports);
                stoppedByLock_ = true;
                break;
            }
            // What a corrupt advert log let through stays, as the hour is
            // left unmarked: the next push fills its other breaks.
            if (transaction.Begun() && !transaction.Commit()) counts.AdvertsPushed -= hourAdverts;

            const auto timed = db.GetLogItem(hourReference, false);
            if (!timed) {
                if (!db.LogReadError().isEmpty())
                    reports.AddError(at() + QStringLiteral(" - its hour start could not be read again (") +
                                     db.LogReadError() + QStringLiteral(")"));
                return false;
            }
            if (threshold > 0 && timed->EstimatedLength < float(threshold)) {
                reports.AddWarning(at() + QStringLiteral(" - this hour is only ") +
                                 helpers::DateTime().FormatSeconds(timed->EstimatedLength, helpers::fsTimeOfDay) +
                                 QStringLiteral(" minutes long, so may underrun"));
                progress->IncrementReportCount(2);
            }
        }
        progress->SetCurrentTask(QStringLiteral(" Closing Advert Log File"));
        if (stoppedByLock_) return false;
    }

    progress.Completed(QStringLiteral(" Completed Pushing Advert Logs"));
    helpers::DateTime().WaitSeconds(0.5);
    db.UpdateAdvertsLastSent(QStringLiteral("Advert Rundown Intake v") + ProgramVersionText(), NowDateValue());
    QString summary = QStringLiteral("%1 adverts pushed into %2 ad break(s)").arg(counts.AdvertsPushed).arg(counts.BreaksFound);
    if (counts.BreaksLeftEmpty > 0)
        summary += QStringLiteral(" of which %1 break(s) remained empty.").arg(counts.BreaksLeftEmpty);
    TellUser(summary, silent);
    return true;
}

} // namespace orvale
