// Whole runs of entries: a new hour written at once, a list of entries put in
// the place of one, and the end of the last scheduled hour.  Each runs in one
// transaction and leaves the log as it was when a row fails.
#include "Common/General/DebugLog.h"
#include "components/helpers/DateTimeHelper.h"
#include "engine/stationdb/DaoReport.h"
#include "engine/stationdb/cLogItems.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabase_Log.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include <cmath>

namespace orvale {

using namespace platform::dao;
using namespace Qt::Literals::StringLiterals;

namespace {

// One second as a Single holds it, in days; new entries of an hour stand five
// of them apart, added step by step.
const double kOneSecond = double(1.0f / 86400.0f);
const double kEntrySpacing = 5.0 * kOneSecond;
// Entries 5 s apart from the hour start: the 721st would be the next hour's.
constexpr int kMaximumEntriesPerHour = 720;


int presentEntries(const cLogItems& items) {
    int count = 0;
    for (int16_t i = 1; i <= items.Count(); ++i)
        if (items.Item(i))
            ++count;
    return count;
}

} // namespace

// Cuts a time to the start of its hour (the seconds rounded to whole first)
// and keeps the record on one day.
void CutToHourStart(tySerialDate& hour) {
    const double seconds = platform::vb::RoundHalfEven(double(hour.SerialTime));
    double start = std::floor(seconds / 3600.0) * 3600.0;
    const double days = std::floor(start / 86400.0);
    hour.SerialDate += static_cast<int32_t>(days);
    start -= days * 86400.0;
    hour.SerialTime = static_cast<float>(start);
}

bool cStationDatabase::AddHour(tySerialDate& sdHour, cLogItems* LogItems) {
    try {
        if (!LogDatabaseOpen() || sdHour.SerialDate == 0 || !LogItems || LogItems->Count() == 0)
            return false;
        const std::shared_ptr<cLogItem> first = LogItems->Item(1);
        if (!first || first->ItemType != litHourStart)
            return false;
        if (presentEntries(*LogItems) > kMaximumEntriesPerHour) {
            WriteDebugLog(u"AddHour - more entries than an hour can hold"_s, 5, dmNone);
            return false;
        }
        CutToHourStart(sdHour);
        const double hourReference = GetFirstReferenceSD(sdHour);
        if (hourReference == 0)
            return false;

        LogRecordset rs(*this);
        if (!rs.Opened()) {
            ReportDaoError(u"opening the Log to create a new hour"_s, silentMode_);
            return false;
        }
        if (!rs.Ready())
            return false;
        if (SeekReference(*rs, hourReference)) {
            if (!silentMode_)
                platform::Ui().MsgBox(u"This hour is already in the log."_s,
                                      platform::mb::OKOnly | platform::mb::Information);
            return false;
        }

        LogTransaction transaction;
        if (!transaction.Begin()) {
            ReportDaoError(u"adding the the hour to the log"_s, silentMode_);
            return false;
        }
        // when no row lies where the hour goes, the rows are added without
        // looking for each one first
        const double lastReference = hourReference + presentEntries(*LogItems) * kEntrySpacing;
        const bool rangeEmpty = rs->Seek(u">="_s, hourReference - kReferenceTolerance) &&
                                (rs->NoMatch() || CurrentReference(*rs) > lastReference + kReferenceTolerance);
        double reference = hourReference;
        for (int16_t i = 1; i <= LogItems->Count(); ++i) {
            const std::shared_ptr<cLogItem> item = LogItems->Item(i);
            if (!item)
                continue;
            item->Reference = reference;
            item->ItemDate = sdHour.SerialDate;
            if (i == 1) {
                item->ReferenceTime = sdHour.SerialTime;
                item->EstimatedStartTime = sdHour.SerialTime;
            }
            if (!WriteLogItemToRecord(rs.get(), item.get(), rangeEmpty))
                return false;   // rolled back with the transaction
            reference += kEntrySpacing;
        }
        if (!transaction.Commit()) {
            ReportDaoError(u"adding the the hour to the log"_s, silentMode_);
            return false;
        }

        tyCalcStartTimes timing;
        timing.rStartIndex = GetFirstReferenceSD(sdHour);
        timing.bUseAutoFadeInfo = true;
        timing.sdBaseStartTime = sdHour;
        timing.bUpdateLogEntries = true;
        timing.bReturnTotalHourTime = false;
        UpdateHourStartTimes(timing);
        return true;
    } catch (...) {
        LogEscapedError("cStationDatabase.AddHour");
        return false;
    }
}

// The new entries share the gap up to the entry that follows evenly (one
// second apart after the last entry of the log); the first takes the
// replaced entry's own row.  Every row write is checked: one that fails
// undoes them all.
bool cStationDatabase::ReplaceLogItemWithLogItems(const cLogItem* OriginalLogItem, cLogItems* NewLogItems) {
    try {
        if (!LogDatabaseOpen() || !OriginalLogItem || !NewLogItems || OriginalLogItem->Reference == 0 ||
            NewLogItems->Count() == 0)
            return false;
        std::unique_ptr<Recordset> rs = dbDatabase_->OpenRecordset(kLogTable, dbOpenTable);
        if (!rs || !rs->SetIndex(kLogIndex))
            return false;
        double reference = OriginalLogItem->Reference;
        const std::shared_ptr<cLogItem> next = GetNextLogItem(reference, false);
        const double step = next ? (next->Reference - reference) / double(NewLogItems->Count()) : kOneSecond;
        // entries closer than that could not be told apart
        if (NewLogItems->Count() > 1 && !(step > 2 * kReferenceTolerance))
            return false;

        LogTransaction transaction;
        if (!transaction.Begin())
            return false;
        for (int16_t i = 1; i <= NewLogItems->Count(); ++i) {
            const std::shared_ptr<cLogItem> item = NewLogItems->Item(i);
            if (!item)
                return false;
            item->Reference = reference;
            if (!WriteLogItemToRecord(rs.get(), item.get()))
                return false;
            reference += step;
        }
        return transaction.Commit();
    } catch (...) {
        LogEscapedError("cStationDatabase.ReplaceLogItemWithLogItems");
        return false;
    }
}

// The last second of the hour that holds the log's last entry; the zero date
// for an empty log.
tySerialDate cStationDatabase::GetLastScheduledTime(QString& Text) {
    try {
        if (!LogDatabaseOpen())
            return {};
        LogRecordset rs(*this);
        if (!rs.Opened()) {
            ReportDaoError(u"opening the Log to read the time and date of the last scheduled items"_s, silentMode_);
            return {};
        }
        if (!rs.Ready() || !rs->MoveLast() || rs->EOF_())
            return {};
        const helpers::DateTimeHelper& dateTime = helpers::DateTime();
        const tySerialDate last = dateTime.AddSeconds(GetHourStartSD(CurrentReference(*rs)), 3599.0f);
        Text = dateTime.SerialDateText(last);
        return last;
    } catch (...) {
        LogEscapedError("cStationDatabase.GetLastScheduledTime");
        return {};
    }
}

} // namespace orvale
