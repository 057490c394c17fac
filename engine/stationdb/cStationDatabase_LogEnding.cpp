// Changing how one entry ends, and locking or unlocking it, in place.
#include "components/helpers/DateTimeHelper.h"
#include "Common/General/DebugLog.h"
#include "engine/stationdb/DaoReport.h"
#include "engine/stationdb/cLogItem.h"
#include "engine/stationdb/cRAudioEngine.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabase_Log.h"

namespace orvale {

using namespace platform::dao;
using namespace Qt::Literals::StringLiterals;

namespace {
// The hour start's Information1 of an hour that runs in automation.
constexpr float kAutomationHour = 2.0f;
}

// Refused in the hour that automation is playing, and a stop ending in an
// hour that runs in automation.  The entry's hour is marked edited and
// retimed after the change.
bool cStationDatabase::SetItemEnding(double Reference, enLogItemEndTypes NewEnding) {
    try {
        if (!LogDatabaseOpen() || !(Reference > 0))
            return false;
        LogRecordset rs(*this);
        if (!rs.Opened()) {
            ReportDaoError(u"opening the Log to set an item's ending"_s, silentMode_);
            return false;
        }
        if (!rs.Ready())
            return false;

        bool onAir = false;
        if (rAudioEngine_ &&
            helpers::DateTime().SameSerialDate(rAudioEngine_->GetCurrentHour(), GetHourStartSD(Reference))) {
            if (rAudioEngine_->Mode() == rmAutomation)
                return false;
            onAir = true;
        }
        if (!onAir) {
            const std::shared_ptr<cLogItem> hourStart = GetHourStartLogItem(Reference);
            if (!hourStart)
                return false;
            if (hourStart->Information(1) == kAutomationHour && NewEnding == retStop)
                return false;
        }
        if (!rs->Seek(u"="_s, Reference) || rs->NoMatch())
            return false;
        // Once the entry is found the result is True: the event tells
        // whether the ending really changed, and the hour is marked and
        // retimed either way.
        const bool stored = rs->Edit() && rs->SetValue(u"ActualEndType"_s, int32_t(NewEnding)) &&
                            rs->SetValue(u"ScheduledEndType"_s, int32_t(NewEnding)) && rs->Update();
        if (stored)
            emit ItemEndingChanged(Reference, NewEnding);
        else
            rs->CancelUpdate();
        MarkAndRetimeHour(rs.get(), Reference);
        return true;
    } catch (...) {
        LogEscapedError("cStationDatabase.SetItemEnding");
        return false;
    }
}

// bLockedByRAE chooses the automation's lock when it counts as true, else the
// user's lock.  An EntryFlags without a value stays without one.
bool cStationDatabase::SetItemLocked(double Reference, bool bLock, const QVariant& bLockedByRAE) {
    try {
        if (!LogDatabaseOpen() || !(Reference > 0))
            return false;
        LogRecordset rs(*this);
        if (!rs.Opened()) {
            ReportDaoError(u"opening the Log to lock/unlock an item"_s, silentMode_);
            return false;
        }
        if (!rs.Ready())
            return false;
        if (!rs->Seek(u"="_s, Reference) || rs->NoMatch())
            return false;
        const bool byAutomation = !IsNull(bLockedByRAE) && bLockedByRAE.toBool();
        const int32_t flag = byAutomation ? rfLockedByRAE : rfLocked;
        // Or and And Not of a Null give Null again: such a row is left as it is
        LogRowFields row(*rs);
        if (row.IsNull(u"EntryFlags"_s))
            return true;
        const int32_t flags = row.Number(u"EntryFlags"_s);
        if (row.Failed())
            return RefuseUnreadableLogRow(row);
        const bool stored = rs->Edit() && rs->SetValue(u"EntryFlags"_s, bLock ? (flags | flag) : (flags & ~flag)) &&
                            rs->Update();
        if (!stored)
            rs->CancelUpdate();
        return stored;
    } catch (...) {
        LogEscapedError("cStationDatabase.SetItemLocked");
        return false;
    }
}

} // namespace orvale
