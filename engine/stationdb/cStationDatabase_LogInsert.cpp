// Blank rows, the place for a new entry before an existing one, and the mark
// that an hour was edited.
#include "engine/stationdb/cStationDatabase.h"
#include "Common/General/DebugLog.h"
#include "components/helpers/DateTimeHelper.h"
#include "engine/stationdb/cStationDatabase_Log.h"
#include "platform/UiService.h"
#include "platform/VbText.h"

namespace orvale {

using namespace platform::dao;
using namespace Qt::Literals::StringLiterals;

bool cStationDatabase::CreateBlankItem(Recordset* rsLog, double Reference) {
    try {
        if (!rsLog || !rsLog->AddNew())
            return false;
        struct Value {
            QString field;
            QVariant value;
        };
        const QString empty;
        const Value values[] = {
            {u"RIndex"_s, Reference},           {u"EntryType"_s, 0},
            {u"EntryStatus"_s, 0},              {u"EntryFlags"_s, 0},
            {u"OriginalEntryFlags"_s, Null()},  {u"EstimatedStartTime"_s, 0.0f},
            {u"ReferenceStartTime"_s, 0.0f},    {u"EstimatedLength"_s, 0.0f},
            {u"ScheduledLength"_s, 0.0f},       {u"EndingType"_s, 0},
            {u"ScheduledEndType"_s, int32_t(retAuto)}, {u"ActualEndType"_s, int32_t(retAuto)},
            {u"ItemReference"_s, empty},        {u"SchedulerReference"_s, empty},
            {u"HDReference"_s, empty},          {u"Description1"_s, empty},
            {u"Description2"_s, empty},         {u"Description3"_s, empty},
            {u"Description4"_s, empty},         {u"Information1"_s, 0.0f},
            {u"Information2"_s, 0.0f},          {u"Information3"_s, 0.0f},
            {u"Information4"_s, 0.0f},          {u"InformationString1"_s, empty},
            {u"InformationString2"_s, empty},   {u"PreCueOverride"_s, 0.0f},
            {u"ExtroOverride"_s, 0.0f},         {u"EarlyFadeStart"_s, 0.0f},
            {u"EarlyFadeLength"_s, 0.0f},       {u"HardwareEndTestNumber1"_s, 0},
            {u"HardwareEndTestState1"_s, 0},    {u"HardwareEndTestNumber2"_s, 0},
            {u"HardwareEndTestState2"_s, 0},    {u"PlayedDate"_s, 0},
            {u"PlayedTime"_s, 0.0f},            {u"PlayedLength"_s, 0.0f},
            {u"PlayedTerminal"_s, 0},           {u"Notes"_s, empty},
            {u"WEB_Text"_s, empty},             {u"DAB_Text"_s, empty},
            {u"RDS_Text"_s, empty},             {u"SegueCodes"_s, empty},
            {u"AutoFadeStart"_s, 0.0f},         {u"AutoFadeLength"_s, 0.0f},
        };
        for (const Value& v : values)
            if (!rsLog->SetValue(v.field, v.value))
                return false;
        return true;
    } catch (...) {
        LogEscapedError("cStationDatabase.CreateBlankItem");
        return false;
    }
}

// The midpoint between the entry and the one before it.  An entry before an
// hour start goes to the end of the hour before, which must exist.  No other
// row ever moves for an insert: the engine and the host hold references to
// the entries (the one on air among them).
double cStationDatabase::GetInsertBeforeItemReference(double Reference) {
    bool noRoom = false;
    return InsertPlaceBefore(Reference, noRoom);
}

// `noRoom`: the entry and the one before it are too close for a row between
// them: their midpoint is one of them (the last place of a double), or,
// before an hour start, it lies so close to the hour's start that the hour
// before would no longer hold it; every other 0 is no place at all.
double cStationDatabase::InsertPlaceBefore(double Reference, bool& noRoom) {
    noRoom = false;
    try {
        if (!LogDatabaseOpen() || !(Reference > 0))
            return 0.0;
        LogRecordset rs(*this);
        if (!rs.Ready())
            return 0.0;
        // Before an hour start is the row's own type, not its distance from
        // the hour's reference: repeated inserts at the top of an hour put
        // rows closer to the hour start than the tolerance.
        if (!rs->Seek(u"="_s, Reference) || rs->NoMatch())
            return 0.0;
        LogRowFields row(*rs);
        const bool beforeHourStart = row.Number(u"EntryType"_s) == litHourStart;
        if (row.Failed())
            return RefuseUnreadableLogRow(row), 0.0;
        const double hour = beforeHourStart ? PreviousHourReference(Reference) : GetHourStartReference(Reference);
        if (!SeekReference(*rs, hour))
            return 0.0;
        if (!rs->Seek(u"="_s, Reference) || rs->NoMatch())
            return 0.0;
        if (!rs->MovePrevious() || rs->BOF())
            return 0.0;
        const double previous = CurrentReference(*rs);
        const double middle = previous + (Reference - previous) / 2.0;
        // Rows of one hour are found by their very reference, so an insert
        // may come as close to its neighbours as a double allows.  Before an
        // hour start the row must stay below the end of the hour before, as
        // every read of an hour bounds it (HourEndReference), or it would be
        // taken for a row of the hour it precedes.
        const bool between = previous < middle && middle < Reference;
        if (between && (!beforeHourStart || middle < HourEndReference(previous)))
            return middle;
        noRoom = true;
        WriteDebugLog(u"No room left in the log before "_s + platform::vb::CStrDouble(Reference), 5, dmNone);
        return 0.0;
    } catch (...) {
        LogEscapedError("cStationDatabase.GetInsertBeforeItemReference");
        return 0.0;
    }
}

// The hour-edited mark on the hour start of the reference's hour.  An
// EntryFlags without a value counts as 0.
bool cStationDatabase::MarkHourEdited(Recordset* rs, double Reference) {
    try {
        if (!rs || !(Reference > 0))
            return false;
        if (!SeekReference(*rs, GetHourStartReference(Reference)))
            return false;
        LogRowFields row(*rs);
        const int32_t flags = row.Number(u"EntryFlags"_s);
        if (row.Failed()) {
            NoteUnreadableLogRow(row.ReferenceRead(), row.Reference(), row.Problem());
            return false;
        }
        if (!rs->Edit())
            return false;
        if (!rs->SetValue(u"EntryFlags"_s, flags | int32_t(rhsfHourEdited)) || !rs->Update()) {
            rs->CancelUpdate();
            return false;
        }
        return true;
    } catch (...) {
        LogEscapedError("cStationDatabase.MarkHourEdited");
        return false;
    }
}

bool cStationDatabase::RetimeHour(double Reference) {
    tyCalcStartTimes timing;
    timing.rStartIndex = GetHourStartReference(Reference);
    timing.bUseAutoFadeInfo = true;
    timing.sdBaseStartTime = GetHourStartSD(Reference);
    timing.bUpdateLogEntries = true;
    timing.bReturnTotalHourTime = false;
    UpdateHourStartTimes(timing);
    return lastRetimeProblem_.isEmpty();
}

void cStationDatabase::RetimeEditedHour(double Reference) {
    if (RetimeHour(Reference))
        return;
    const QString text = u"The times of the hour at "_s + helpers::DateTime().SerialDateText(GetHourStartSD(Reference)) +
                         u" could not be updated: "_s + lastRetimeProblem_;
    WriteDebugLog(text, 5, dmNone);
    if (!silentMode_)
        platform::Ui().MsgBox(text, platform::mb::OKOnly | platform::mb::Exclamation);
}

void cStationDatabase::MarkAndRetimeHour(Recordset* rs, double Reference) {
    MarkHourEdited(rs, Reference);
    RetimeEditedHour(Reference);
}

} // namespace orvale
