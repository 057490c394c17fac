// Whole runs of entries: a new hour written at once, a list of entries put in
// the place of one, and the end of the last scheduled hour.  Each runs in one
// transaction and leaves the log as it was when a row fails.
#include "Common/General/DebugLog.h"
#include "components/helpers/DateTimeHelper.h"
#include "engine/stationdb/DaoReport.h"
#include "engine/stationdb/LogRemovalSteps.h"
#include "engine/stationdb/cLogItems.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabase_Log.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include <QScopeGuard>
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
constexpr int32_t kLogRemovedEvent = 202;


int presentEntries(const cLogItems& items) {
    int count = 0;
    for (int32_t i = 1; i <= items.Count(); ++i)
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
    return WriteHour(sdHour, LogItems, false);
}

bool cStationDatabase::ReplaceHour(tySerialDate& sdHour, cLogItems* LogItems) {
    return WriteHour(sdHour, LogItems, true);
}

// The check that the hour is free and the writes run in one transaction, so
// another program cannot put rows into the hour between them.  Replacing, the
// rows of the hour's range are removed in the same transaction: the log holds
// the old hour or the new one, never both and never neither.
bool cStationDatabase::WriteHour(tySerialDate& sdHour, cLogItems* LogItems, bool replace) {
    try {
        lastLogRefusal_.clear();
        if (!LogDatabaseOpen() || sdHour.SerialDate == 0 || !LogItems || LogItems->Count() == 0)
            return false;
        const std::shared_ptr<cLogItem> first = LogItems->Item(1);
        if (!first || first->ItemType != litHourStart)
            return false;
        if (const int entries = presentEntries(*LogItems); entries > kMaximumEntriesPerHour) {
            lastLogRefusal_ = u"This hour has %1 entries, more than an hour of the log can hold: entries stand "
                              "5 seconds apart, at most %2 in an hour."_s.arg(entries).arg(kMaximumEntriesPerHour);
            WriteDebugLog(u"AddHour - "_s + lastLogRefusal_, 5, dmNone);
            if (!silentMode_)
                platform::Ui().MsgBox(lastLogRefusal_, platform::mb::OKOnly | platform::mb::Exclamation);
            return false;
        }
        CutToHourStart(sdHour);
        const double hourReference = GetFirstReferenceSD(sdHour);
        if (hourReference == 0)
            return false;
        const double nextHour = NextHourReference(hourReference);

        // the check, the writes and the timing after them share one held
        // recordset, let go again on every way out when the caller held none
        const bool wasPersistent = persistentLogObject_;
        SetPersistentLogObject(true);
        const auto release = qScopeGuard([&] {
            if (!wasPersistent)
                SetPersistentLogObject(false);
        });
        LogRecordset rs(*this);
        if (!rs.Opened()) {
            ReportDaoError(u"opening the Log to create a new hour"_s, silentMode_);
            return false;
        }
        if (!rs.Ready())
            return false;

        LogTransaction transaction;
        if (!transaction.Begin()) {
            ReportDaoError(u"adding the the hour to the log"_s, silentMode_);
            return false;
        }
        bool removedRows = false;
        if (replace) {
            if (!dbDatabase_->Execute(u"DELETE * FROM [log] WHERE [rindex]>=? AND [rindex]<?"_s,
                                      {hourReference - kReferenceTolerance, nextHour - kReferenceTolerance})) {
                ReportDaoError(u"removing the hour the new hour replaces"_s, silentMode_);
                return false;   // rolled back with the transaction
            }
            removedRows = dbDatabase_->RecordsAffected() > 0;
        } else if (rs->Seek(u">="_s, hourReference - kReferenceTolerance) && !rs->NoMatch() &&
                   CurrentReference(*rs) < nextHour - kReferenceTolerance) {
            // an hour start, or rows of the hour without one (another program
            // writing into the hour): the hour is not merged into them
            lastLogRefusal_ = SeekReference(*rs, hourReference) ? u"This hour is already in the log."_s
                                                                : u"There are already entries in the log in this hour."_s;
            if (!silentMode_)
                platform::Ui().MsgBox(lastLogRefusal_, platform::mb::OKOnly | platform::mb::Information);
            return false;
        }

        // the range is empty now: every row is added without looking for it first
        double reference = hourReference;
        for (int32_t i = 1; i <= LogItems->Count(); ++i) {
            const std::shared_ptr<cLogItem> item = LogItems->Item(i);
            if (!item)
                continue;
            item->Reference = reference;
            item->ItemDate = sdHour.SerialDate;
            if (i == 1) {
                item->ReferenceTime = sdHour.SerialTime;
                item->EstimatedStartTime = sdHour.SerialTime;
            }
            if (!WriteLogItemToRecord(rs.get(), item.get(), true))
                return false;   // rolled back with the transaction
            reference += kEntrySpacing;
        }
        if (!transaction.Commit()) {
            ReportDaoError(u"adding the the hour to the log"_s, silentMode_);
            return false;
        }
        if (removedRows)
            WriteDirectoryEvent(kLogRemovedEvent, u"Log Removed"_s,
                                RemovalRangeText(sdHour, helpers::DateTime().AddSeconds(sdHour, 3599.99f)), 1);

        tyCalcStartTimes timing;
        timing.rStartIndex = GetFirstReferenceSD(sdHour);
        timing.bUseAutoFadeInfo = true;
        timing.sdBaseStartTime = sdHour;
        timing.bUpdateLogEntries = true;
        timing.bReturnTotalHourTime = false;
        // The hour is written whether or not it can be timed; RetimeProblem()
        // tells the caller when it could not be.
        UpdateHourStartTimes(timing);
        if (!lastRetimeProblem_.isEmpty())
            WriteDebugLog(u"The hour that was added could not be timed: "_s + lastRetimeProblem_, 5, dmNone);
        return true;
    } catch (...) {
        LogEscapedError(replace ? "cStationDatabase.ReplaceHour" : "cStationDatabase.AddHour");
        return false;
    }
}

namespace {

// What the caller read of an entry is what its row still holds: everything
// but the estimated start and length, which a retime of the hour changes.
bool sameStoredEntry(const cLogItem& read, const cLogItem& row) {
    if (read.ItemType != row.ItemType || read.ItemStatus != row.ItemStatus || read.ItemFlags != row.ItemFlags ||
        read.OriginalItemFlags != row.OriginalItemFlags || read.HDReference != row.HDReference ||
        read.ItemReference != row.ItemReference || read.SchedulerReference != row.SchedulerReference ||
        read.ReferenceTime != row.ReferenceTime || read.ScheduledLength != row.ScheduledLength ||
        read.ActualEndType != row.ActualEndType || read.ScheduledEndType != row.ScheduledEndType)
        return false;
    for (int16_t i = 1; i <= 4; ++i)
        if (read.Description(i) != row.Description(i) || read.Information(i) != row.Information(i) ||
            read.InformationString(i) != row.InformationString(i))
            return false;
    return true;
}

} // namespace

// The new entries share the gap up to the entry that follows evenly (one
// second apart after the last entry of the log); the first takes the
// replaced entry's own row.  Inside the transaction the replaced entry is
// read again: when another program changed or replaced it since the caller
// read it, nothing is written and the caller reads it again.  Every row write
// is checked: one that fails undoes them all.
bool cStationDatabase::ReplaceLogItemWithLogItems(const cLogItem* OriginalLogItem, cLogItems* NewLogItems) {
    try {
        lastLogRefusal_.clear();
        if (!LogDatabaseOpen() || !OriginalLogItem || !NewLogItems || OriginalLogItem->Reference == 0 ||
            NewLogItems->Count() == 0)
            return false;
        std::unique_ptr<Recordset> rs = dbDatabase_->OpenRecordset(kLogTable, dbOpenTable);
        if (!rs || !rs->SetIndex(kLogIndex))
            return false;

        LogTransaction transaction;
        if (!transaction.Begin())
            return false;
        double reference = OriginalLogItem->Reference;
        const std::shared_ptr<cLogItem> stored =
            rs->Seek(u"="_s, reference) && !rs->NoMatch() ? ReadLogItemFromRecord(*rs, false) : nullptr;
        if (!stored || !sameStoredEntry(*OriginalLogItem, *stored)) {
            lastLogRefusal_ = u"The entry to be replaced has been changed or removed since it was read."_s;
            WriteDebugLog(u"ReplaceLogItemWithLogItems - "_s + lastLogRefusal_, 5, dmNone);
            return false;
        }
        // the hour may not grow past what a list of entries, and so a log
        // file of the tools, can carry
        const double hour = GetHourStartReference(reference);
        const std::unique_ptr<Recordset> count =
            dbDatabase_->OpenRecordset(u"SELECT COUNT(*) AS Rows FROM Log WHERE RIndex >= ? AND RIndex < ?"_s,
                                       dbOpenSnapshot, 0,
                                       {hour - kReferenceTolerance, NextHourReference(hour) - kReferenceTolerance});
        if (!count)
            return false;
        if (const qint64 rows = count->Value(u"Rows"_s).toLongLong() - 1 + NewLogItems->Count();
            rows > cLogItems::MaximumCount) {
            lastLogRefusal_ = u"The hour would hold %1 entries, more than the %2 an hour of the log can carry."_s
                                  .arg(rows)
                                  .arg(cLogItems::MaximumCount);
            WriteDebugLog(u"ReplaceLogItemWithLogItems - "_s + lastLogRefusal_, 5, dmNone);
            if (!silentMode_)
                platform::Ui().MsgBox(lastLogRefusal_, platform::mb::OKOnly | platform::mb::Exclamation);
            return false;
        }
        const std::shared_ptr<cLogItem> next = GetNextLogItem(reference, false);
        // a next row that cannot be read still stands where its reference
        // says: the new entries keep below it (none when even that is unknown)
        const double nextReference = next ? next->Reference : lastReadReference_;
        if (!next && !lastReadError_.isEmpty() && !(nextReference > reference))
            return false;
        const double step = nextReference > reference ? (nextReference - reference) / double(NewLogItems->Count())
                                                      : kOneSecond;
        // entries closer than that could not be told apart
        if (NewLogItems->Count() > 1 && !(step > 2 * kReferenceTolerance))
            return false;

        for (int32_t i = 1; i <= NewLogItems->Count(); ++i) {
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
