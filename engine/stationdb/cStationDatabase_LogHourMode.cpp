// The playout mode of an hour: kept in the hour start, and every other entry
// of the hour brought in line with it (endings, automatic fade points and
// dropped marks) in one transaction.
#include "Common/General/DebugLog.h"
#include "engine/stationdb/DaoReport.h"
#include "engine/stationdb/cRAudioEngine.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabase_Log.h"
#include "platform/UiService.h"

namespace orvale {

using namespace platform::dao;
using namespace Qt::Literals::StringLiterals;

namespace {

// The run-to-time flag as the 32-bit field holds it: bits 15 to 31.
constexpr int32_t kRunToTimeBits = int32_t(rhsfRunToTime);
constexpr int32_t kBelowRunToTime = 32767;

bool writeHourStart(Recordset& rs, LogRowFields& row, enRAERunMode mode, bool runToTime) {
    const int32_t flags = row.Number(u"EntryFlags"_s);
    return !row.Failed() && rs.SetValue(u"Information1"_s, float(mode)) &&
           rs.SetValue(u"EntryFlags"_s, runToTime ? (flags | kRunToTimeBits) : (flags & kBelowRunToTime));
}

// Every entry, whatever its type, status or lock.
bool writeEntry(Recordset& rs, LogRowFields& row, enRAERunMode mode, bool autoFade) {
    bool ok = true;
    if (!(mode == rmAutomation && autoFade)) {
        const int32_t status = row.Number(u"EntryStatus"_s);
        ok = !row.Failed() && rs.SetValue(u"AutoFadeStart"_s, 0.0f) && rs.SetValue(u"AutoFadeLength"_s, 0.0f) &&
             rs.SetValue(u"EntryStatus"_s, status & ~int32_t(rstDropped));
    }
    if (ok && mode == rmLiveAssist) {
        const int32_t scheduled = row.Number(u"ScheduledEndType"_s);
        ok = !row.Failed() && rs.SetValue(u"ActualEndType"_s, scheduled);
    }
    if (ok && mode == rmAutomation) {
        const int32_t actual = row.Number(u"ActualEndType"_s);
        ok = !row.Failed() && (actual != retStop || rs.SetValue(u"ActualEndType"_s, int32_t(retAuto)));
    }
    return ok;
}

} // namespace

// The hour runs from its start up to the next hour's first reference, so its
// last row is changed whichever arithmetic placed it.
bool cStationDatabase::ChangeHourMode(double Reference, enRAERunMode PlayoutMode, bool AutoFade) {
    try {
        if (!LogDatabaseOpen() || !(Reference > 0))
            return false;
        if (PlayoutMode != rmAutomation)
            AutoFade = false;
        std::unique_ptr<Recordset> rs = dbDatabase_->OpenRecordset(kLogTable, dbOpenTable);
        if (!rs) {
            ReportDaoError(u"opening the Log to change the Hour's Playout Mode"_s, silentMode_);
            return false;
        }
        rs->SetIndex(kLogIndex);
        const double hourStart = GetHourStartReference(Reference);
        const double nextHour = NextHourReference(Reference);
        if (!SeekReference(*rs, hourStart)) {
            if (!silentMode_)
                platform::Ui().MsgBox(u"The Hour could not be found in the Log to change the Playout Mode"_s,
                                      platform::mb::OKOnly | platform::mb::Information);
            return false;
        }

        LogTransaction transaction;
        LogRowFields row(*rs);
        bool changed = transaction.Begin();
        while (changed && !rs->EOF_() && CurrentReference(*rs) < nextHour - kReferenceTolerance) {
            const bool isHourStart = row.Number(u"EntryType"_s) == litHourStart;
            changed = !row.Failed() && rs->Edit() &&
                      (isHourStart ? writeHourStart(*rs, row, PlayoutMode, AutoFade)
                                   : writeEntry(*rs, row, PlayoutMode, AutoFade)) &&
                      rs->Update() && rs->MoveNext();
        }
        if (changed)
            changed = transaction.Commit();
        if (row.Failed()) {
            // the hour keeps its mode: a row of it cannot be read
            rs->CancelUpdate();
            transaction.Rollback();
            return RefuseUnreadableLogRow(row);
        }
        if (!changed) {
            const Error error = Err();
            rs->CancelUpdate();
            transaction.Rollback();
            Err() = error;
            ReportDaoError(u"changing the the Hour's Playout Mode"_s, silentMode_);
            return false;
        }
        MarkAndRetimeHour(rs.get(), Reference);
        return true;
    } catch (...) {
        LogEscapedError("cStationDatabase.ChangeHourMode");
        return false;
    }
}

} // namespace orvale
