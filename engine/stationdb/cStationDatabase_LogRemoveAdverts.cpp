// Emptying the advert breaks of a range of hours, so that the log import can
// fill them from advert logs again.  Each break keeps its first entry,
// emptied and marked unscheduled; its other adverts are deleted; the hour
// start loses its adverts-scheduled flag.  Each hour is one transaction: any
// failure in it puts the whole hour back, and the walk goes on with the next
// hour; the summary names every hour so left, with the reason.
#include "Common/General/DebugLog.h"
#include "engine/stationdb/DaoReport.h"
#include "engine/stationdb/LogRemovalSteps.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabase_Log.h"
#include "platform/UiService.h"
#include <QCoreApplication>
#include <algorithm>

namespace orvale {

using namespace platform::dao;
using namespace Qt::Literals::StringLiterals;

namespace {

struct BreakCounts {
    int32_t adverts = 0;   // the kept entry of each break counts as one
    int32_t breaks = 0;
    int32_t alreadyEmpty = 0;

    void Add(const BreakCounts& hour) {
        adverts += hour.adverts;
        breaks += hour.breaks;
        alreadyEmpty += hour.alreadyEmpty;
    }
};

// The hours left as they were, named after the counts: grouped by the
// reason, each group's hours then the reason in brackets.
QString summaryText(const BreakCounts& counts, const std::vector<cStationDatabase::tyHourLeft>& left) {
    QString text = QString::number(counts.adverts) + u" advert(s) were removed from "_s +
                   QString::number(counts.breaks) + u" advert break(s)"_s;
    if (counts.alreadyEmpty > 0)
        text += u" and a further "_s + QString::number(counts.alreadyEmpty) + u" break(s) were already empty."_s;
    if (left.empty())
        return text;
    std::vector<std::pair<QString, QStringList>> byReason;
    for (const auto& hour : left) {
        auto group = std::find_if(byReason.begin(), byReason.end(),
                                  [&](const auto& g) { return g.first == hour.Reason; });
        if (group == byReason.end())
            group = byReason.insert(byReason.end(), {hour.Reason, {}});
        group->second << ShortDateText(hour.Hour.SerialDate) + u" "_s +
                             TwoDigitHour(int32_t(hour.Hour.SerialTime / 3600)) + u":00"_s;
    }
    QStringList groups;
    for (const auto& [reason, hours] : byReason)
        groups << hours.join(u", "_s) + (reason.isEmpty() ? QString() : u" ("_s + reason + u")"_s);
    text += u"\n\nThe adverts of "_s + QString::number(left.size()) +
            u" hour(s) could not be removed, so those hours keep their adverts: "_s + groups.join(u"; "_s);
    return text;
}

// The values of a break's first entry once the break is emptied, in the
// order they are written.  The fields not named keep their values.
struct FieldValue {
    QString field;
    QVariant value;
};
const std::vector<FieldValue>& emptiedBreakValues() {
    static const std::vector<FieldValue> values = {
        {u"EntryStatus"_s, int32_t(rstBad)},
        {u"Description1"_s, QString()},      {u"Description2"_s, QString()},
        {u"Description3"_s, QString()},      {u"Description4"_s, QString()},
        {u"EntryFlags"_s, 0},                {u"ScheduledLength"_s, 0.0f},
        {u"EstimatedLength"_s, 0.0f},        {u"ItemReference"_s, QString()},
        {u"SchedulerReference"_s, QString()}, {u"EndingType"_s, 0},
        {u"PreCueOverride"_s, 0.0f},         {u"ExtroOverride"_s, 0.0f},
        {u"EarlyFadeStart"_s, 0.0f},         {u"EarlyFadeLength"_s, 0.0f},
        {u"HDReference"_s, QString()},       {u"PlayedDate"_s, 0},
        {u"PlayedTime"_s, 0.0f},             {u"PlayedLength"_s, 0.0f},
        {u"PlayedTerminal"_s, 0},            {u"SegueCodes"_s, QString()},
        {u"AutoFadeStart"_s, 0.0f},          {u"AutoFadeLength"_s, 0.0f},
        {u"Notes"_s, QString()},             {u"WEB_Text"_s, QString()},
        {u"DAB_Text"_s, QString()},          {u"RDS_Text"_s, QString()},
    };
    return values;
}

// One hour's walk over its breaks.
class HourOfBreaks {
public:
    HourOfBreaks(Recordset& rs, RemovalProgress& progress, bool silent, int32_t day, int32_t hour)
        : rs_(rs), progress_(progress), silent_(silent), date_(ShortDateText(day)), hour_(hour) {}

    const BreakCounts& Counts() const { return counts_; }
    // The fields the walk read; Failed when it stopped at a row that cannot
    // be read (not reported: the caller names the row).
    const LogRowFields& Row() const { return row_; }

    // From the hour start (current) to the next hour start or the end of the
    // log; false when a step failed (reported).
    bool Walk() {
        bool first = true;
        while (!rs_.EOF_()) {
            const int32_t type = row_.Number(u"EntryType"_s);
            const int32_t status = row_.Number(u"EntryStatus"_s);
            if (row_.Failed())
                return false;
            if (type == litHourStart && !first)
                break;
            first = false;
            if (type == litAdvert && (status & rstGood)) {
                if (!emptyBreak())
                    return false;
                continue;   // positioned on the entry after the kept one
            }
            if (type == litAdvert)
                ++counts_.alreadyEmpty;
            if (!rs_.MoveNext())
                return stepFailed();
        }
        return true;
    }

private:
    QString hourText() const { return date_ + u" "_s + TwoDigitHour(hour_) + u":00"_s; }

    // A step of the walk that the walk does not guard itself failed.
    bool stepFailed() {
        report(u"removing the adverts from the Breaks for "_s + date_ + u", Hour: "_s + QString::number(hour_) +
               u":00"_s);
        return false;
    }

    void report(const QString& what) {
        progress_.Hide();
        ReportDaoError(what, silent_);
        progress_.ShowAgain();
    }

    // Empties the break whose first entry is current and leaves the
    // recordset on the entry after that one; false when a step failed (reported).
    bool emptyBreak() {
        progress_.SetTask(u" Found Break "_s + hourText());
        progress_.SetTask(u" Emptying Advert Break"_s);
        const double kept = CurrentReference(rs_);
        const float breakTime = row_.Single(u"ReferenceStartTime"_s);
        bool stopEnding = row_.Number(u"ScheduledEndType"_s) == retStop;
        if (row_.Failed())
            return false;
        if (kept == 0)
            return stepFailed();
        ++counts_.breaks;
        ++counts_.adverts;

        bool stored = rs_.Edit();
        for (const FieldValue& v : emptiedBreakValues())
            stored = stored && rs_.SetValue(v.field, v.value);
        if (!stored || !rs_.Update()) {
            const Error error = Err();
            rs_.CancelUpdate();
            Err() = error;
            report(u"marking the Advert Break as Unscheduled for "_s + date_ + u", Hour: "_s +
                   QString::number(hour_) + u":00"_s);
            return false;
        }

        // the further adverts of the break: same start time, whatever their status
        if (!rs_.MoveNext())
            return stepFailed();
        while (!rs_.EOF_()) {
            const int32_t type = row_.Number(u"EntryType"_s);
            const float time = row_.Single(u"ReferenceStartTime"_s);
            const int32_t ending = row_.Number(u"ScheduledEndType"_s);
            if (row_.Failed())
                return false;
            if (type != litAdvert || time != breakTime)
                break;
            if (ending == retStop)
                stopEnding = true;
            if (!rs_.Delete() || !rs_.MoveNext())
                return stepFailed();
            ++counts_.adverts;
        }

        // the kept entry's ending; a failure here is passed over
        if (SeekReference(rs_, kept)) {
            if (!(rs_.Edit() && rs_.SetValue(u"ScheduledEndType"_s, int32_t(stopEnding ? retStop : retAuto)) &&
                  rs_.Update()))
                rs_.CancelUpdate();
        }
        progress_.SetTask(u" Searching for next advert"_s);
        // on from the kept row itself: rows inserted after it may lie closer
        // to it than the tolerance
        if (!rs_.Seek(u">"_s, kept))
            return stepFailed();
        return true;
    }

    Recordset& rs_;
    LogRowFields row_{rs_};
    RemovalProgress& progress_;
    bool silent_;
    QString date_;
    int32_t hour_;
    BreakCounts counts_;
};

// The hour start loses its adverts-scheduled flag, every other bit kept.
bool clearAdvertsScheduled(Recordset& rs, LogRowFields& row, double hourStart) {
    if (!SeekReference(rs, hourStart))
        return false;
    const int32_t flags = row.Number(u"EntryFlags"_s);
    if (row.Failed())
        return false;
    if (rs.Edit() && rs.SetValue(u"EntryFlags"_s, flags & ~int32_t(rhsfAdvertsScheduled)) && rs.Update())
        return true;
    rs.CancelUpdate();
    return false;
}

} // namespace

int32_t cStationDatabase::RemoveAdvertsFromBreaks(const tySerialDate& sdStart, const tySerialDate& sdEnd) {
    try {
        advertHoursNotEmptied_.clear();
        if (!LogDatabaseOpen())
            return 0;
        RemovalProgress progress(silentMode_);
        const QString rangeText = RemovalRangeText(sdStart, sdEnd);
        progress.Show(u" Opening Scheduled Log"_s);
        QCoreApplication::processEvents();
        if (!LogDatabaseOpen())
            return 0;

        std::unique_ptr<Recordset> rs = dbDatabase_->OpenRecordset(kLogTable, dbOpenTable);
        if (!rs) {
            ReportDaoError(u"opening the Log to remove adverts from Breaks"_s, silentMode_);
            return 0;
        }
        rs->SetIndex(kLogIndex);

        BreakCounts counts;
        const int32_t days = sdEnd.SerialDate - sdStart.SerialDate + 1;
        bool stillOpen = true;
        for (int32_t day = sdStart.SerialDate; stillOpen && day <= sdEnd.SerialDate; ++day) {
            progress.SetTask(u" Opening Log for "_s + LongDateText(day));
            const QString date = ShortDateText(day);
            const RangeHours hours = HoursOfRangeDay(day, sdStart, sdEnd);
            for (int32_t hour = hours.first; stillOpen && hour <= hours.last; ++hour) {
                progress.SetBar(float(double(day - sdStart.SerialDate) / days * 100.0 +
                                      double(hour - hours.first) / double(hours.last - hours.first + 1) / days * 100.0));
                progress.SetTask(u" Finding "_s + date + u" "_s + TwoDigitHour(hour) +
                                 u":00 in the Station Database  Log"_s);
                const double hourStart = GetFirstReference(day, float(hour * 3600));
                if (!SeekReference(*rs, hourStart)) {
                    progress.SetHourglass(false);
                    if (!silentMode_)
                        platform::Ui().MsgBox(u"Adverts could not be removed from the Scheduled Log for "_s + date +
                                                  u" "_s + QString::number(hour) + u":00 because it was empty"_s,
                                              platform::mb::OKOnly | platform::mb::Information);
                    progress.SetHourglass(true);
                    continue;
                }

                HourOfBreaks walk(*rs, progress, silentMode_, day, hour);
                LogRowFields hourStartRow(*rs);
                LogTransaction transaction;
                Err().Clear();
                bool done = transaction.Begin() && walk.Walk() &&
                            clearAdvertsScheduled(*rs, hourStartRow, hourStart);
                if (done) {
                    progress.SetTask(u" Saving Breaks for "_s + date + u" "_s + TwoDigitHour(hour) + u":00"_s);
                    done = transaction.Commit();
                }
                if (done) {
                    counts.Add(walk.Counts());
                } else {
                    // The hour is put back whole; the summary and the
                    // caller name it with the database's reason.
                    QString reason = Err() ? Err().Description : QString();
                    // a row that cannot be read is the reason, named
                    for (const LogRowFields* row : {&walk.Row(), static_cast<const LogRowFields*>(&hourStartRow)})
                        if (row->Failed()) {
                            NoteUnreadableLogRow(row->ReferenceRead(), row->Reference(), row->Problem());
                            reason = lastReadError_;
                        }
                    transaction.Rollback();
                    advertHoursNotEmptied_.push_back(tyHourLeft{tySerialDate{day, float(hour * 3600)}, reason});
                }
                QCoreApplication::processEvents();
                stillOpen = LogDatabaseOpen();
            }
        }

        progress.SetTask(u" Closing Scheduled Log"_s);
        rs->Close();
        progress.End();
        const QString summary = summaryText(counts, advertHoursNotEmptied_);
        WriteDirectoryEvent(212, u"Log Adverts Removed"_s, rangeText + u" - "_s + summary,
                            stillOpen && advertHoursNotEmptied_.empty() ? 1 : 0);
        if (!silentMode_)
            platform::Ui().MsgBox(summary, platform::mb::OKOnly | platform::mb::Information);
        return -1;
    } catch (...) {
        LogEscapedError("cStationDatabase.RemoveAdvertsFromBreaks");
        return 0;
    }
}

} // namespace orvale
