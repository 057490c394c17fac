// Log rows: turning a row of table Log into a cLogItem and back, the
// recordset each log operation works on, and the switch that keeps one
// recordset open between calls.
#include "engine/stationdb/DaoReport.h"
#include "Common/General/DebugLog.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabase_Log.h"
#include "engine/core/iPlaySysAudio.h"
#include "engine/stationdb/cLogItem.h"
#include "components/helpers/DateTimeHelper.h"
#include "platform/VbText.h"
#include <cmath>

namespace orvale {

using namespace platform::dao;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kHookListReference = u"HookList"_s;

// Reads the fields of the current row; a field that is missing, or Null where
// the row must hold a value, marks the whole read as failed.
class RowReader {
public:
    explicit RowReader(const Recordset& rs) : rs_(rs) {}
    bool Failed() const { return failed_; }
    // The first field that failed, and why.
    QString Problem() const { return problem_; }

    QVariant Raw(const QString& name) {
        bool ok = true;
        QVariant value = rs_.Value(name, &ok);
        if (!ok)
            fail(name + u" cannot be read"_s);
        return value;
    }
    QVariant Required(const QString& name) {
        QVariant value = Raw(name);
        if (IsNull(value))
            fail(name + u" holds no value"_s);
        return value;
    }
    int32_t RequiredLong(const QString& name) { return Required(name).toInt(); }
    int16_t RequiredInteger(const QString& name) { return static_cast<int16_t>(Required(name).toInt()); }
    float RequiredSingle(const QString& name) { return Required(name).toFloat(); }
    int32_t LongOrZero(const QString& name) { return Raw(name).toInt(); }
    float SingleOrZero(const QString& name) { return Raw(name).toFloat(); }
    QString TextOrEmpty(const QString& name) {
        const QVariant value = Raw(name);
        return IsNull(value) ? QString() : value.toString();
    }

private:
    void fail(const QString& problem) {
        if (!failed_)
            problem_ = problem;
        failed_ = true;
    }
    const Recordset& rs_;
    bool failed_ = false;
    QString problem_;
};

// Collects the writes of one row; the first that fails ends them.
class RowWriter {
public:
    explicit RowWriter(Recordset& rs) : rs_(rs) {}
    bool Failed() const { return failed_; }
    void Set(const QString& name, const QVariant& value) {
        if (!failed_ && !rs_.SetValue(name, value))
            failed_ = true;
    }

private:
    Recordset& rs_;
    bool failed_ = false;
};

const QString& descriptionField(int i) {
    static const QString names[] = {u"Description1"_s, u"Description2"_s, u"Description3"_s, u"Description4"_s};
    return names[i - 1];
}
const QString& informationField(int i) {
    static const QString names[] = {u"Information1"_s, u"Information2"_s, u"Information3"_s, u"Information4"_s};
    return names[i - 1];
}
const QString& informationStringField(int i) {
    static const QString names[] = {u"InformationString1"_s, u"InformationString2"_s, u"InformationString3"_s,
                                    u"InformationString4"_s};
    return names[i - 1];
}

} // namespace

// ---- the recordset of a call

cStationDatabase::LogRecordset::LogRecordset(cStationDatabase& owner) {
    if (owner.persistentLogObject_ && owner.persistentLogRecordset_ && owner.persistentLogRecordset_->IsOpen()) {
        rs_ = owner.persistentLogRecordset_.get();
    } else if (owner.LogDatabaseOpen()) {
        owned_ = owner.dbDatabase_->OpenRecordset(kLogTable, dbOpenTable);
        rs_ = owned_.get();
    }
    if (rs_)
        ready_ = rs_->Index().compare(kLogIndex, Qt::CaseInsensitive) == 0 || rs_->SetIndex(kLogIndex);
}

bool cStationDatabase::LogDatabaseOpen() const { return dbDatabase_ && dbDatabase_->IsOpen(); }

double CurrentReference(const Recordset& rs) {
    bool ok = true;
    const QVariant value = rs.Value(u"RIndex"_s, &ok);
    return ok ? value.toDouble() : 0.0;
}

bool SeekReference(Recordset& rs, double reference) {
    if (!rs.Seek(u">="_s, reference - kReferenceTolerance) || rs.NoMatch())
        return false;
    return CurrentReference(rs) <= reference + kReferenceTolerance;
}

// ---- the persistent recordset

void cStationDatabase::SetPersistentLogObject(bool value) {
    try {
        if (!value) {
            if (persistentLogRecordset_)
                persistentLogRecordset_->Close();
            persistentLogRecordset_.reset();
            persistentLogObject_ = false;
            return;
        }
        if (!LogDatabaseOpen())
            return;
        if (!persistentLogRecordset_ || !persistentLogRecordset_->IsOpen()) {
            std::unique_ptr<Recordset> rs = dbDatabase_->OpenRecordset(kLogTable, dbOpenTable);
            if (!rs) {
                ReportDaoError(u"opening the Log to keep it open for a run of log operations"_s, silentMode_);
                return;
            }
            persistentLogRecordset_ = std::move(rs);
        }
        persistentLogObject_ = true;
    } catch (...) {
        LogEscapedError("cStationDatabase.SetPersistentLogObject");
        persistentLogRecordset_.reset();
    }
}

// ---- row to record and back

std::shared_ptr<cLogItem> cStationDatabase::ReadLogItemFromRecord(const Recordset& rs, bool ReadHDItem) {
    RowReader row(rs);
    auto item = std::make_shared<cLogItem>();
    item->RAEType = 0;
    item->VolumeDuckEnd = -1.0f;
    item->VolumeDuckStart = -1.0f;

    item->Reference = row.Required(u"RIndex"_s).toDouble();
    item->ActualEndType = static_cast<enLogItemEndTypes>(row.RequiredLong(u"ActualEndType"_s));
    item->ScheduledEndType = static_cast<enLogItemEndTypes>(row.RequiredLong(u"ScheduledEndType"_s));
    item->ItemEndingType = static_cast<enHDEND>(row.LongOrZero(u"EndingType"_s));
    item->ItemDate = std::floor(item->Reference) + 36525.0;
    item->EstimatedStartTime = row.RequiredSingle(u"EstimatedStartTime"_s);
    item->ReferenceTime = row.RequiredSingle(u"ReferenceStartTime"_s);
    item->ItemType = static_cast<enLogItemTypes>(row.RequiredLong(u"EntryType"_s));
    item->ItemFlags = row.LongOrZero(u"EntryFlags"_s);
    item->OriginalItemFlags = row.LongOrZero(u"OriginalEntryFlags"_s);
    item->ItemStatus = static_cast<enLogItemStatus>(row.LongOrZero(u"EntryStatus"_s));

    // "0", empty and blanks-only name no cart
    const QString hdReference = row.TextOrEmpty(u"HDReference"_s);
    if (!hdReference.isEmpty() && hdReference != u"0"_s)
        item->HDReference = hdReference.trimmed();

    item->SetHardwareEndNumber(1, row.RequiredInteger(u"HardwareEndTestNumber1"_s));
    item->SetHardwareEndState(1, row.RequiredInteger(u"HardwareEndTestState1"_s));
    item->SetHardwareEndNumber(2, row.RequiredInteger(u"HardwareEndTestNumber2"_s));
    item->SetHardwareEndState(2, row.RequiredInteger(u"HardwareEndTestState2"_s));
    item->PreCueOverride = row.SingleOrZero(u"PreCueOverride"_s);
    item->ExtroOverride = row.SingleOrZero(u"ExtroOverride"_s);
    item->EstimatedLength = row.SingleOrZero(u"EstimatedLength"_s);
    item->ScheduledLength = row.SingleOrZero(u"ScheduledLength"_s);
    item->EarlyFadeStart = row.SingleOrZero(u"EarlyFadeStart"_s);
    item->EarlyFadeLength = row.SingleOrZero(u"EarlyFadeLength"_s);
    item->ItemReference = row.TextOrEmpty(u"ItemReference"_s);
    item->SchedulerReference = row.TextOrEmpty(u"SchedulerReference"_s);
    for (int16_t i = 1; i <= 4; ++i)
        item->SetDescription(i, row.TextOrEmpty(descriptionField(i)));
    const QVariant autoFadeStart = row.Raw(u"AutoFadeStart"_s);
    if (!IsNull(autoFadeStart)) {
        item->AutoFadeStart = autoFadeStart.toFloat();
        item->AutoFadeLength = row.RequiredSingle(u"AutoFadeLength"_s);
    }
    for (int16_t i = 1; i <= 4; ++i) {
        item->SetInformation(i, row.SingleOrZero(informationField(i)));
        item->SetInformationString(i, row.TextOrEmpty(informationStringField(i)));
    }
    item->Notes = row.TextOrEmpty(u"Notes"_s);
    item->WebText = row.TextOrEmpty(u"WEB_Text"_s);
    item->DABText = row.TextOrEmpty(u"DAB_Text"_s);
    item->RDSText = row.TextOrEmpty(u"RDS_Text"_s);
    if (row.Failed()) {
        const double reference = CurrentReference(rs);
        lastReadError_ = u"The log entry at "_s + helpers::DateTime().SerialDateText(ReferenceToSD(reference)) +
                         u" (reference "_s + platform::vb::CStrDouble(reference) + u") cannot be read: its "_s +
                         row.Problem() + u"."_s;
        WriteDebugLog(lastReadError_, 5, dmNone);
        return nullptr;
    }

    // the synthetic cart of an automatic hook list is never looked up
    if (ReadHDItem && item->HDReference != kHookListReference && playoutSysAudio_) {
        enHDInfoLevel level = hiilBasic;
        item->hdItem = playoutSysAudio_->GetHDItem(item->HDReference, level);
    }
    return item;
}

// `knownNew`: the caller knows no row sits at the reference, so none is looked for.
bool cStationDatabase::WriteLogItemToRecord(Recordset* rs, cLogItem* item, bool knownNew) {
    if (!rs || !item)
        return false;
    if (rs->Index().compare(kLogIndex, Qt::CaseInsensitive) != 0 && !rs->SetIndex(kLogIndex))
        return false;
    if (!knownNew && !rs->Seek(u"="_s, item->Reference))
        return false;
    if (knownNew || rs->NoMatch()) {
        if (!rs->AddNew() || !rs->SetValue(u"RIndex"_s, item->Reference)) {
            rs->CancelUpdate();
            return false;
        }
    } else if (!rs->Edit()) {
        return false;
    }

    RowWriter row(*rs);
    row.Set(u"ActualEndType"_s, int32_t(item->ActualEndType));
    row.Set(u"ScheduledEndType"_s, int32_t(item->ScheduledEndType));
    row.Set(u"EndingType"_s, int32_t(item->ItemEndingType));
    row.Set(u"EstimatedStartTime"_s, item->EstimatedStartTime);
    row.Set(u"ReferenceStartTime"_s, item->ReferenceTime);
    row.Set(u"EntryType"_s, int32_t(item->ItemType));
    row.Set(u"EntryFlags"_s, item->ItemFlags);
    row.Set(u"OriginalEntryFlags"_s, item->OriginalItemFlags);
    row.Set(u"EntryStatus"_s, int32_t(item->ItemStatus));
    if (item->HDReference.isEmpty() && item->hdItem)
        item->HDReference = item->hdItem->Reference;
    row.Set(u"HDReference"_s, item->HDReference);
    row.Set(u"HardwareEndTestNumber1"_s, item->HardwareEndNumber(1));
    row.Set(u"HardwareEndTestState1"_s, item->HardwareEndState(1));
    row.Set(u"HardwareEndTestNumber2"_s, item->HardwareEndNumber(2));
    row.Set(u"HardwareEndTestState2"_s, item->HardwareEndState(2));
    row.Set(u"PreCueOverride"_s, item->PreCueOverride);
    row.Set(u"ExtroOverride"_s, item->ExtroOverride);
    row.Set(u"EstimatedLength"_s, item->EstimatedLength);
    row.Set(u"ScheduledLength"_s, item->ScheduledLength);
    row.Set(u"EarlyFadeStart"_s, item->EarlyFadeStart);
    row.Set(u"EarlyFadeLength"_s, item->EarlyFadeLength);
    row.Set(u"ItemReference"_s, item->ItemReference);
    row.Set(u"SchedulerReference"_s, item->SchedulerReference);
    row.Set(u"AutoFadeStart"_s, item->AutoFadeStart);
    row.Set(u"AutoFadeLength"_s, item->AutoFadeLength);
    for (int16_t i = 1; i <= 4; ++i) {
        row.Set(descriptionField(i), item->Description(i));
        row.Set(informationField(i), item->Information(i));
        row.Set(informationStringField(i), item->InformationString(i));
    }
    row.Set(u"Notes"_s, item->Notes);
    row.Set(u"WEB_Text"_s, item->WebText);
    row.Set(u"DAB_Text"_s, item->DABText);
    row.Set(u"RDS_Text"_s, item->RDSText);
    // a value that does not fit its field, or a store that fails, leaves the
    // row as it was
    if (row.Failed() || !rs->Update()) {
        rs->CancelUpdate();
        return false;
    }
    return true;
}

} // namespace orvale
