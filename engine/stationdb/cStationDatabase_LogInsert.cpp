// Blank rows, the place for a new entry before an existing one, and the mark
// that an hour was edited.
#include "engine/stationdb/cStationDatabase.h"
#include "Common/General/DebugLog.h"
#include "engine/stationdb/cStationDatabase_Log.h"
#include <vector>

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
// hour start goes to the end of the hour before, which must exist.  When the
// midpoint comes too close to a neighbour to be told apart, the hour's rows
// are spaced evenly again first, leaving a place for the new entry.
double cStationDatabase::GetInsertBeforeItemReference(double Reference) {
    try {
        double hour = GetHourStartReference(Reference);
        if (std::abs(Reference - hour) <= kReferenceTolerance)
            hour = PreviousHourReference(Reference);
        if (!LogDatabaseOpen() || !(Reference > 0))
            return 0.0;
        LogRecordset rs(*this);
        if (!rs.Ready())
            return 0.0;
        if (!SeekReference(*rs, hour))
            return 0.0;
        if (!rs->Seek(u"="_s, Reference) || rs->NoMatch())
            return 0.0;
        if (!rs->MovePrevious() || rs->BOF())
            return 0.0;
        const double previous = CurrentReference(*rs);
        const double middle = previous + (Reference - previous) / 2.0;
        if (middle - previous > 2 * kReferenceTolerance && Reference - middle > 2 * kReferenceTolerance)
            return middle;
        return RespaceHourForInsert(*rs, hour, previous);
    } catch (...) {
        LogEscapedError("cStationDatabase.GetInsertBeforeItemReference");
        return 0.0;
    }
}

// Spaces the rows of the hour evenly over the hour's range, the hour start
// staying at its place, with one free place after the row at `after`, and
// returns that place; 0 when the rows could not be moved (nothing changed).
// The rows are moved in one transaction through places below zero, so no two
// rows ever meet on one key.
double cStationDatabase::RespaceHourForInsert(Recordset& rs, double hour, double after) {
    const double nextHour = NextHourReference(hour);
    std::vector<double> rows;
    if (!rs.Seek(u">="_s, hour - kReferenceTolerance) || rs.NoMatch())
        return 0.0;
    while (!rs.EOF_()) {
        const double reference = CurrentReference(rs);
        if (reference >= nextHour - kReferenceTolerance)
            break;
        rows.push_back(reference);
        if (!rs.MoveNext())
            return 0.0;
    }
    size_t freePlace = 0;
    while (freePlace < rows.size() && rows[freePlace] <= after)
        ++freePlace;
    const double step = (nextHour - hour) / double(rows.size() + 1);
    if (rows.empty() || freePlace == 0 || !(step > 4 * kReferenceTolerance))
        return 0.0;

    auto place = [&](size_t k) { return hour + double(k < freePlace ? k : k + 1) * step; };
    Workspace& workspace = Workspace::Default();
    if (!workspace.BeginTrans())
        return 0.0;
    const QString move = u"UPDATE Log SET RIndex = ? WHERE RIndex = ?"_s;
    bool ok = true;
    for (size_t k = 1; ok && k < rows.size(); ++k)
        ok = dbDatabase_->Execute(move, {-place(k), rows[k]}) && dbDatabase_->RecordsAffected() == 1;
    for (size_t k = 1; ok && k < rows.size(); ++k)
        ok = dbDatabase_->Execute(move, {place(k), -place(k)}) && dbDatabase_->RecordsAffected() == 1;
    if (!ok || !workspace.CommitTrans()) {
        workspace.Rollback();
        return 0.0;
    }
    return hour + double(freePlace) * step;
}

// The hour-edited mark on the hour start of the reference's hour.  An
// EntryFlags without a value counts as 0.
bool cStationDatabase::MarkHourEdited(Recordset* rs, double Reference) {
    try {
        if (!rs || !(Reference > 0))
            return false;
        if (!SeekReference(*rs, GetHourStartReference(Reference)))
            return false;
        const int32_t flags = rs->Value(u"EntryFlags"_s).toInt();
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

void cStationDatabase::RetimeHour(double Reference) {
    tyCalcStartTimes timing;
    timing.rStartIndex = GetHourStartReference(Reference);
    timing.bUseAutoFadeInfo = true;
    timing.sdBaseStartTime = GetHourStartSD(Reference);
    timing.bUpdateLogEntries = true;
    timing.bReturnTotalHourTime = false;
    UpdateHourStartTimes(timing);
}

void cStationDatabase::MarkAndRetimeHour(Recordset* rs, double Reference) {
    MarkHourEdited(rs, Reference);
    RetimeHour(Reference);
}

} // namespace orvale
