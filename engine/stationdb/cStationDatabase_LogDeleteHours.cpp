// Whole hours at once: removing the hour of an entry for good, and marking
// the entries of an hour deleted or restoring them, in one transaction.
// None of them marks or retimes the hour.
#include "Common/General/DebugLog.h"
#include "engine/stationdb/DaoReport.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabase_Log.h"

namespace orvale {

using namespace platform::dao;
using namespace Qt::Literals::StringLiterals;

bool cStationDatabase::DeleteHour(double Reference) {
    try {
        if (!LogDatabaseOpen() || !(Reference > 0))
            return false;
        {
            LogRecordset rs(*this);
            if (!rs.Opened()) {
                ReportDaoError(u"opening the Log to permanently delete an entire hour"_s, silentMode_);
                return false;
            }
            if (!rs.Ready() || !rs->Seek(u"="_s, Reference) || rs->NoMatch())
                return false;
        }
        const tySerialDate hour = GetHourStartSD(Reference);
        return RemoveFromLog(hour, hour, QString(168, QLatin1Char('Y')));
    } catch (...) {
        LogEscapedError("cStationDatabase.DeleteHour");
        return false;
    }
}

namespace {

// Entries of these types carry no deleted mark of their own.
bool keepsItsMark(int32_t type) {
    return type == litEmpty || type == litShowRules || type == litHourEnd || type == litHourStart;
}

} // namespace

bool cStationDatabase::SoftDeleteHour(double Reference) { return ChangeDeletedMarksOfHour(Reference, true); }

bool cStationDatabase::RestoreEntireHour(double Reference) { return ChangeDeletedMarksOfHour(Reference, false); }

// From the entry at the reference to the end of its hour (up to the next
// hour's start), the mark set (or cleared) with Or (And Not), never flipped:
// played, locked and voice-link entries are all changed.
bool cStationDatabase::ChangeDeletedMarksOfHour(double Reference, bool Deleted) {
    try {
        if (!LogDatabaseOpen() || !(Reference > 0))
            return false;
        LogRecordset rs(*this);
        if (!rs.Opened()) {
            ReportDaoError(Deleted ? u"opening the Log to soft delete an entire hour"_s
                                   : u"opening the Log to restore an entire hour"_s,
                           silentMode_);
            return false;
        }
        if (!rs.Ready() || !rs->Seek(u"="_s, Reference) || rs->NoMatch())
            return false;
        const double nextHour = NextHourReference(Reference);

        LogTransaction transaction;
        LogRowFields row(*rs);
        bool ok = transaction.Begin();
        while (ok && !rs->EOF_() && CurrentReference(*rs) < nextHour - kReferenceTolerance) {
            const int32_t type = row.Number(u"EntryType"_s);
            const int32_t status = row.Number(u"EntryStatus"_s);
            ok = !row.Failed();
            if (ok && !keepsItsMark(type)) {
                ok = rs->Edit() &&
                     rs->SetValue(u"EntryStatus"_s, Deleted ? (status | int32_t(rstDeleted))
                                                            : (status & ~int32_t(rstDeleted))) &&
                     rs->Update();
            }
            ok = ok && rs->MoveNext();
        }
        if (ok)
            ok = transaction.Commit();
        if (row.Failed()) {
            // the hour keeps its marks: a row of it cannot be read
            rs->CancelUpdate();
            transaction.Rollback();
            return RefuseUnreadableLogRow(row);
        }
        if (!ok) {
            const Error error = Err();
            rs->CancelUpdate();
            transaction.Rollback();
            Err() = error;
            ReportDaoError(Deleted ? u"soft deleting some items"_s : u"restoring some items"_s, silentMode_);
        }
        return ok;
    } catch (...) {
        LogEscapedError("cStationDatabase.ChangeDeletedMarksOfHour");
        return false;
    }
}

} // namespace orvale
