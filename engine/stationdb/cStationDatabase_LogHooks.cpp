// The carts an automatic hook entry draws on: the carts with a hook section
// of the audio entries that follow a reference, up to the end of its hour,
// the next hour start or the next automatic hook entry.
#include "Common/General/ProblemReport.h"
#include "Common/General/DebugLog.h"
#include "engine/core/iPlaySysAudio.h"
#include "engine/stationdb/DaoReport.h"
#include "engine/stationdb/cHardDiskItems.h"
#include "engine/stationdb/cLogItem.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabase_Log.h"

namespace orvale {

using namespace platform::dao;
using namespace Qt::Literals::StringLiterals;

namespace {
constexpr double kNoBound = 9999999.99999;
}

// The hour bound is the start of the next hour (rows before it belong to the
// hour), not the hour's last reference, so no row of the hour's final
// hundredth of a second is left out.
std::unique_ptr<cHardDiskItems> cStationDatabase::GetItemsWithHooks(double Reference, bool bFromHourStart,
                                                                    bool bUntilNextAutoHook,
                                                                    bool bUntilNextHourStart) {
    try {
        lastReadError_.clear();
        lastReadReference_ = 0.0;
        if (!LogDatabaseOpen())
            return nullptr;
        LogRecordset rs(*this);
        if (!rs.Opened()) {
            ReportDaoError(u"opening the Log to get a list of items with Hooks"_s, silentMode_);
            return nullptr;
        }
        if (!rs.Ready())
            return nullptr;
        auto carts = std::make_unique<cHardDiskItems>();
        const double hour = GetHourStartReference(Reference);
        const double bound = bUntilNextHourStart ? NextHourReference(hour) - kReferenceTolerance : kNoBound;
        const double start = bFromHourStart ? hour : Reference;
        const bool atStart = bFromHourStart ? SeekReference(*rs, start) : rs->Seek(u"="_s, start) && !rs->NoMatch();
        if (!atStart)
            return nullptr;
        // an auto hook after the row started from ends the list, however
        // close to it an insert put it
        const double startRow = CurrentReference(*rs);
        if (bFromHourStart && !rs->MoveNext())
            return nullptr;
        LogRowFields row(*rs);
        for (bool more = !rs->EOF_(); more; more = rs->MoveNext() && !rs->EOF_()) {
            const double reference = CurrentReference(*rs);
            if (reference >= bound)
                break;
            const int32_t type = row.Number(u"EntryType"_s);
            if (row.Failed())
                break;
            if (type == litAutoHook) {
                if (bUntilNextAutoHook && reference > startRow)
                    break;
                continue;
            }
            if (type == litHourStart)
                break;
            const QString hdReference = row.Text(u"HDReference"_s);
            const int32_t status = row.Number(u"EntryStatus"_s);
            if (row.Failed())
                break;
            if (hdReference.isEmpty() || !IsLogItemAudio(type, false) || (status & rstDeleted) || !playoutSysAudio_)
                continue;
            enHDInfoLevel level = hiilBasic;
            std::shared_ptr<cHardDiskItem> cart = playoutSysAudio_->GetHDItem(hdReference, level);
            if (cart && cart->HookEnd > 0)
                carts->Add(cart);
        }
        // a row that cannot be read ends the list unfinished: none, and the
        // row named, rather than the carts before it as if they were all
        if (row.Failed()) {
            NoteUnreadableLogRow(row.ReferenceRead(), row.Reference(), row.Problem());
            return nullptr;
        }
        if (carts->Count() == 0)
            return nullptr;
        return carts;
    } catch (...) {
        LogEscapedError("cStationDatabase.GetItemsWithHooks");
        return nullptr;
    }
}

} // namespace orvale
