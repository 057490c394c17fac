// Split cart groups: an entry that stands for a numbered group, and the
// group's length and description written into every such entry around an
// hour.
#include "Common/General/DebugLog.h"
#include "components/helpers/DateTimeHelper.h"
#include "engine/stationdb/cStationDatabase_Log.h"
#include "engine/stationdb/cStationDatabase_LogEdit.h"

namespace orvale {

using namespace platform::dao;
using namespace Qt::Literals::StringLiterals;

bool cStationDatabase::EditSplitCartGroup(double Reference, int32_t GroupNumber, bool bEditExisting) {
    LogEdit edit;
    edit.replace = bEditExisting;
    edit.checks = {{[this] { return LogDatabaseOpen(); }},
                   {[Reference] { return Reference > 0; }},
                   {[GroupNumber] { return GroupNumber > 0; }}};
    edit.openingPhrase = u"opening the Log to add/edit a Split Cart Group"_s;
    edit.writingPhrase = (bEditExisting ? u"editing"_s : u"adding"_s) + u" a Split Cart Group in the Scheduled Log"_s;
    edit.writeRow = [&](Recordset& row) {
        const EntryEndTypes ends = NewAudioEndTypes(false);
        return row.SetValue(u"EntryType"_s, int32_t(litSplitCartGroup)) &&
               row.SetValue(u"Information1"_s, float(GroupNumber)) &&
               row.SetValue(u"EntryStatus"_s, int32_t(rstGood)) && row.SetValue(u"ScheduledEndType"_s, ends.scheduled) &&
               row.SetValue(u"ActualEndType"_s, ends.actual);
    };
    return EditLogEntry(Reference, edit);
}

// The window runs from the first reference of the hour before sdHour's hour
// to the last of the hour after it.  Every value is bound; one failed row
// undoes them all.
bool cStationDatabase::UpdateSplitGroupInfo(const tySerialDate& sdHour, int16_t SplitGroup, float GroupLength,
                                            const QString& Description) {
    try {
        if (!LogDatabaseOpen() || SplitGroup <= 0)
            return false;
        const helpers::DateTimeHelper& dateTime = helpers::DateTime();
        const double firstReference = GetFirstReferenceSD(dateTime.AddSeconds(sdHour, -3600.0f));
        const double lastReference = GetLastReferenceSD(dateTime.AddSeconds(sdHour, 3600.0f));

        LogTransaction transaction;
        if (!transaction.Begin())
            return false;
        std::unique_ptr<Recordset> groups = dbDatabase_->OpenRecordset(
            u"SELECT * FROM [Log] WHERE [EntryType] = ? AND ([RIndex]>=? AND [RIndex]<=?) AND [Information1]=?"_s,
            dbOpenDynaset, 0, {int32_t(litSplitCartGroup), firstReference, lastReference, float(SplitGroup)});
        if (!groups)
            return false;
        while (!groups->EOF_()) {
            const bool stored = groups->Edit() && groups->SetValue(u"EstimatedLength"_s, GroupLength) &&
                                (Description.isEmpty() || groups->SetValue(u"Description1"_s, Description)) &&
                                groups->Update();
            if (!stored) {
                groups->CancelUpdate();
                return false;   // rolled back with the transaction
            }
            if (!groups->MoveNext())
                return false;
        }
        groups->Close();
        return transaction.Commit();
    } catch (...) {
        LogEscapedError("cStationDatabase.UpdateSplitGroupInfo");
        return false;
    }
}

} // namespace orvale
