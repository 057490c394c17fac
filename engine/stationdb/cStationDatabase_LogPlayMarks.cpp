// What happened on air, recorded on the log and taken back: the moment an
// entry started, the played mark with when, how long and where it played,
// and clearing the played marks again.  None of them marks or retimes the
// hour.
#include "Common/General/DebugLog.h"
#include "components/helpers/DateTimeHelper.h"
#include "engine/stationdb/DaoReport.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabase_Log.h"

namespace orvale {

using namespace platform::dao;
using namespace Qt::Literals::StringLiterals;

// The record of the first play stays: an entry already played is not
// marked again.  Setting the mark also lifts the automation's lock.
bool cStationDatabase::MarkItemPlayed(double Reference, const tySerialDate& PlayedAt, float PlayedLength,
                                      int16_t ComputerID) {
    try {
        if (!LogDatabaseOpen() || !(Reference > 0))
            return false;
        LogRecordset rs(*this);
        if (!rs.Opened()) {
            ReportDaoError(u"opening the Log to mark an item as Played"_s, silentMode_);
            return false;
        }
        if (!rs.Ready() || !rs->Seek(u"="_s, Reference) || rs->NoMatch())
            return false;
        LogRowFields row(*rs);
        const int32_t status = row.Number(u"EntryStatus"_s);
        const int32_t flags = row.Number(u"EntryFlags"_s);
        if (row.Failed())
            return RefuseUnreadableLogRow(row);
        if (status & rstPlayed)
            return false;
        const bool stored = rs->Edit() && rs->SetValue(u"EntryStatus"_s, status | int32_t(rstPlayed)) &&
                            rs->SetValue(u"EntryFlags"_s, flags & ~int32_t(rfLockedByRAE)) &&
                            rs->SetValue(u"PlayedDate"_s, PlayedAt.SerialDate) &&
                            rs->SetValue(u"PlayedTime"_s, PlayedAt.SerialTime) &&
                            rs->SetValue(u"PlayedLength"_s, PlayedLength) &&
                            rs->SetValue(u"PlayedTerminal"_s, ComputerID) && rs->Update();
        if (!stored)
            rs->CancelUpdate();
        return stored;
    } catch (...) {
        LogEscapedError("cStationDatabase.MarkItemPlayed");
        return false;
    }
}

bool cStationDatabase::SetItemStarted(double Reference) {
    return UpdateItemStartTime(Reference, helpers::DateTime().CurrentSerialDate());
}

// Only the time of day is kept: the entry's own reference gives its day.
bool cStationDatabase::UpdateItemStartTime(double Reference, const tySerialDate& StartTime) {
    try {
        if (!LogDatabaseOpen() || !(Reference > 0))
            return false;
        LogRecordset rs(*this);
        if (!rs.Opened()) {
            ReportDaoError(u"opening the Log to update and item's start time"_s, silentMode_);
            return false;
        }
        if (!rs.Ready() || !rs->Seek(u"="_s, Reference) || rs->NoMatch())
            return false;
        const bool stored =
            rs->Edit() && rs->SetValue(u"EstimatedStartTime"_s, StartTime.SerialTime) && rs->Update();
        if (!stored)
            rs->CancelUpdate();
        return stored;
    } catch (...) {
        LogEscapedError("cStationDatabase.UpdateItemStartTime");
        return false;
    }
}

// From the entry to the next hour start, which is cleared too (or to the
// end of the log).  The played date, time, length and computer stay.  The
// walk is one transaction: when a row cannot be changed, none is, and the
// result is False.
bool cStationDatabase::RemovePlayMarkers(double Reference, bool CompleteLog) {
    try {
        if (!LogDatabaseOpen() || !(Reference > 0))
            return false;
        LogRecordset rs(*this);
        if (!rs.Opened()) {
            ReportDaoError(u"opening the Log to remove played marks"_s, silentMode_);
            return false;
        }
        if (!rs.Ready() || !rs->Seek(u"="_s, Reference))
            return false;
        if (rs->NoMatch())
            return true;

        LogTransaction transaction;
        LogRowFields row(*rs);
        bool ok = transaction.Begin();
        for (bool first = true; ok && !rs->EOF_(); first = false) {
            const int32_t status = row.Number(u"EntryStatus"_s);
            const int32_t flags = row.Number(u"EntryFlags"_s);
            const int32_t type = row.Number(u"EntryType"_s);
            if (row.Failed()) {
                // no mark of the walk is removed: a row of it cannot be read
                transaction.Rollback();
                return RefuseUnreadableLogRow(row);
            }
            if ((status & rstPlayed) || (flags & rfLockedByRAE)) {
                ok = rs->Edit() && rs->SetValue(u"EntryStatus"_s, status & ~int32_t(rstPlayed)) &&
                     rs->SetValue(u"EntryFlags"_s, flags & ~int32_t(rfLockedByRAE)) && rs->Update();
                if (!ok)
                    rs->CancelUpdate();
            }
            if (ok && !CompleteLog && !first && type == litHourStart)
                break;
            ok = ok && rs->MoveNext();
        }
        return ok && transaction.Commit();
    } catch (...) {
        LogEscapedError("cStationDatabase.RemovePlayMarkers");
        return false;
    }
}

} // namespace orvale
