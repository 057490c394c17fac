// A new hour made from a list of carts: an hour start, an absolute time at
// hh:59:59.5 that closes the hour, and between them each cart with audio,
// in list order, placed as an ordinary cart insertion.  All of it is one
// transaction: a cart that cannot be placed leaves the log as it was, so no
// cart is ever left out silently.
#include "Common/General/DebugLog.h"
#include "engine/stationdb/DaoReport.h"
#include "engine/stationdb/cHardDiskItems.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabase_Log.h"
#include "Common/General/ProblemReport.h"
#include "platform/UiService.h"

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

// The reference of the hour's last row, the closing absolute time: an
// insertion that runs out of room spaces the hour's rows anew and moves it.
double lastRowBefore(Recordset& rs, double nextHour) {
    if (!rs.Seek(u"<"_s, nextHour - kReferenceTolerance) || rs.NoMatch())
        return 0.0;
    return CurrentReference(rs);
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
        const double nextHour = NextHourReference(hourStart);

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

        const int16_t count = cHDItems ? cHDItems->Count() : 0;
        for (int16_t i = 1; i <= count; ++i) {
            const std::shared_ptr<cHardDiskItem> cart = cHDItems->Item(i);
            if (!cart || !(cart->AudioLength() > 0))
                continue;
            const double hourEnd = lastRowBefore(*rs, nextHour);
            Err().Clear();
            if (hourEnd == 0 || !AddHDOrDBItem(hourEnd, cart.get(), false))
                return fail(addingPhrase);
        }
        if (!transaction.Commit())
            return fail(addingPhrase);
        RetimeHour(hourStart);
        return true;
    } catch (...) {
        LogEscapedError("cStationDatabase.CreateHour");
        return false;
    }
}

} // namespace orvale
