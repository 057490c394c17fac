// A new hour made from a list of carts: an hour start, an absolute time at
// hh:59:59.5 that closes the hour, and between them each cart with audio,
// in list order, placed as an ordinary cart insertion (which reports its own
// failures).  A cart that cannot be placed is left out and the hour is made
// all the same; the hour's rows go in one transaction.
#include "Common/General/DebugLog.h"
#include "engine/stationdb/DaoReport.h"
#include "engine/stationdb/cHardDiskItems.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabase_Log.h"
#include "Common/General/ProblemReport.h"
#include "platform/UiService.h"
#include <vector>

namespace orvale {

using namespace platform::dao;
using namespace Qt::Literals::StringLiterals;

namespace {

// The closing absolute time: half a second before the next hour.
constexpr float kHourEndOffset = 3599.5f;

bool writeRow(Recordset& rs, int32_t type, float startTime, bool hourStart) {
    return rs.SetValue(u"EntryType"_s, type) && rs.SetValue(u"EntryStatus"_s, int32_t(rstGood)) &&
           (!hourStart || (rs.SetValue(u"Information1"_s, 1.0f) && rs.SetValue(u"Information2"_s, 0.0f))) &&
           rs.SetValue(u"EstimatedStartTime"_s, startTime) && rs.SetValue(u"ReferenceStartTime"_s, startTime) &&
           rs.SetValue(u"ActualEndType"_s, int32_t(retAuto)) && rs.SetValue(u"ScheduledEndType"_s, int32_t(retAuto));
}

} // namespace

bool cStationDatabase::CreateHour(tySerialDate& sdTime, cHardDiskItems* cHDItems) {
    try {
        if (!LogDatabaseOpen() || sdTime.SerialDate == 0)
            return false;
        CutToHourStart(sdTime);
        const double hourStart = GetFirstReferenceSD(sdTime);
        if (hourStart == 0)
            return false;

        LogRecordset rs(*this);
        if (!rs.Opened()) {
            ReportDaoError(u"opening the Log to create a new hour"_s, silentMode_);
            return false;
        }
        if (!rs.Ready()) {
            ReportDaoError(u"setting the index in the Log to create a new hour"_s, silentMode_);
            return false;
        }
        if (SeekReference(*rs, hourStart)) {
            if (!silentMode_)
                platform::Ui().MsgBox(u"This hour is already in the log."_s,
                                      platform::mb::OKOnly | platform::mb::Information);
            return false;
        }

        LogTransaction transaction;
        auto fail = [&](const QString& what) {
            const Error error = Err();
            rs->CancelUpdate();
            transaction.Rollback();
            ReportError(what, error.Number, silentMode_, HandledError{error.Number, error.Description});
            return false;
        };
        const QString addingPhrase = u"adding the the hour to the log"_s;
        if (!transaction.Begin())
            return fail(addingPhrase);
        if (!CreateBlankItem(rs.get(), hourStart))
            return fail(u"creating a blank Item to enter into the log"_s);
        if (!writeRow(*rs, litHourStart, sdTime.SerialTime, true) || !rs->Update())
            return fail(addingPhrase);
        if (!CreateBlankItem(rs.get(), GetLastReference(sdTime.SerialDate, sdTime.SerialTime)))
            return fail(u"creating a blank entry to enter into the log"_s);
        if (!writeRow(*rs, litAbsoluteTime, sdTime.SerialTime + kHourEndOffset, false) || !rs->Update())
            return fail(addingPhrase);

        std::vector<std::shared_ptr<cHardDiskItem>> carts;
        const int32_t count = cHDItems ? cHDItems->Count() : 0;
        for (int32_t i = 1; i <= count; ++i)
            if (const std::shared_ptr<cHardDiskItem> cart = cHDItems->Item(i); cart && cart->AudioLength() > 0)
                carts.push_back(cart);
        PlaceCartsBefore(carts, 0, int32_t(carts.size()) - 1,
                         GetLastReference(sdTime.SerialDate, sdTime.SerialTime));
        if (!transaction.Commit())
            return fail(addingPhrase);
        RetimeEditedHour(hourStart);
        return true;
    } catch (...) {
        LogEscapedError("cStationDatabase.CreateHour");
        return false;
    }
}

// Each insert lands halfway between two rows, so carts inserted one after
// another before the hour end would halve one gap again and again and soon
// find no room.  The middle cart of the run goes in first, then each half
// the same way before its neighbour, so the gaps shrink only with the depth
// of that halving (ten levels for 720 carts) and the carts end in list order.
void cStationDatabase::PlaceCartsBefore(const std::vector<std::shared_ptr<cHardDiskItem>>& carts, int32_t first,
                                        int32_t last, double before) {
    if (first > last)
        return;
    const int32_t middle = first + (last - first) / 2;
    const double place = GetInsertBeforeItemReference(before);
    const bool placed = place > 0 && AddHDOrDBItem(before, carts[size_t(middle)].get(), false);
    PlaceCartsBefore(carts, first, middle - 1, placed ? place : before);
    PlaceCartsBefore(carts, middle + 1, last, before);
}

} // namespace orvale
