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
#include "platform/UiService.h"
#include "platform/VbText.h"
#include <array>
#include <cfloat>
#include <cmath>
#include <optional>

namespace orvale {

using namespace platform::dao;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kHookListReference = u"HookList"_s;

// The fields of a log row this file reads and writes.
enum LogField : int {
    fRIndex, fActualEndType, fScheduledEndType, fEndingType, fEstimatedStartTime, fReferenceStartTime,
    fEntryType, fEntryFlags, fOriginalEntryFlags, fEntryStatus, fHDReference, fHardwareEndTestNumber1,
    fHardwareEndTestState1, fHardwareEndTestNumber2, fHardwareEndTestState2, fPreCueOverride, fExtroOverride,
    fEstimatedLength, fScheduledLength, fEarlyFadeStart, fEarlyFadeLength, fItemReference, fSchedulerReference,
    fDescription1, fDescription2, fDescription3, fDescription4, fAutoFadeStart, fAutoFadeLength,
    fInformation1, fInformation2, fInformation3, fInformation4, fInformationString1, fInformationString2,
    fInformationString3, fInformationString4, fNotes, fWebText, fDabText, fRdsText, kLogFieldCount
};

const QString& logFieldName(int field) {
    static const QString names[kLogFieldCount] = {
        u"RIndex"_s, u"ActualEndType"_s, u"ScheduledEndType"_s, u"EndingType"_s, u"EstimatedStartTime"_s,
        u"ReferenceStartTime"_s, u"EntryType"_s, u"EntryFlags"_s, u"OriginalEntryFlags"_s, u"EntryStatus"_s,
        u"HDReference"_s, u"HardwareEndTestNumber1"_s, u"HardwareEndTestState1"_s, u"HardwareEndTestNumber2"_s,
        u"HardwareEndTestState2"_s, u"PreCueOverride"_s, u"ExtroOverride"_s, u"EstimatedLength"_s,
        u"ScheduledLength"_s, u"EarlyFadeStart"_s, u"EarlyFadeLength"_s, u"ItemReference"_s,
        u"SchedulerReference"_s, u"Description1"_s, u"Description2"_s, u"Description3"_s, u"Description4"_s,
        u"AutoFadeStart"_s, u"AutoFadeLength"_s, u"Information1"_s, u"Information2"_s, u"Information3"_s,
        u"Information4"_s, u"InformationString1"_s, u"InformationString2"_s, u"InformationString3"_s,
        u"InformationString4"_s, u"Notes"_s, u"WEB_Text"_s, u"DAB_Text"_s, u"RDS_Text"_s};
    return names[field];
}

using LogFieldPositions = std::array<int, kLogFieldCount>;

// Where the log fields stand in a recordset, found by name once per list of
// fields the recordsets show (-1: a field the table lacks), not at every
// value of every row.
const LogFieldPositions& logFieldPositions(const Recordset& rs) {
    thread_local uint64_t known = 0;
    thread_local LogFieldPositions positions{};
    const uint64_t list = rs.FieldListId();
    if (list == 0 || list != known) {
        for (int field = 0; field < kLogFieldCount; ++field)
            positions[size_t(field)] = rs.FieldPosition(logFieldName(field));
        known = list;
    }
    return positions;
}

// The kinds of number a log column holds, with their ranges.
enum class NumberKind { Long, Integer, Single, Double };

// The kind of each log column and whether a row must hold a value there, as
// ReadLogItemFromRecord reads the row (AutoFadeLength is required only beside
// an AutoFadeStart, which that read checks itself).
struct ColumnRule {
    bool text;
    NumberKind kind;
    bool required;
};

const ColumnRule& columnRule(int field) {
    constexpr ColumnRule text{true, NumberKind::Long, false};
    constexpr ColumnRule lng{false, NumberKind::Long, true};
    constexpr ColumnRule lngOrZero{false, NumberKind::Long, false};
    constexpr ColumnRule integer{false, NumberKind::Integer, true};
    constexpr ColumnRule integerOrZero{false, NumberKind::Integer, false};
    constexpr ColumnRule single{false, NumberKind::Single, true};
    constexpr ColumnRule singleOrZero{false, NumberKind::Single, false};
    static const ColumnRule rules[kLogFieldCount] = {
        {false, NumberKind::Double, true}, lng, lng, integerOrZero, single, single,
        lng, lngOrZero, lngOrZero, lngOrZero, text, integer,
        integer, integer, integer, singleOrZero, singleOrZero,
        singleOrZero, singleOrZero, singleOrZero, singleOrZero, text, text,
        text, text, text, text, singleOrZero, singleOrZero,
        singleOrZero, singleOrZero, singleOrZero, singleOrZero, text, text,
        text, text, text, text, text, text};
    return rules[field];
}

// The field of a column name; -1 for a name that is no log column.
int logFieldOf(const QString& column) {
    for (int field = 0; field < kLogFieldCount; ++field)
        if (logFieldName(field).compare(column, Qt::CaseInsensitive) == 0)
            return field;
    return -1;
}

// The number a value read from a number column stands for: none for a text
// that is no number, binary data or any other kind of value.
std::optional<double> numberIn(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QString:
        return platform::vb::CDbl(value.toString().trimmed());
    case QMetaType::QByteArray:
        return std::nullopt;
    default: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        return ok ? std::optional<double>(number) : std::nullopt;
    }
    }
}

// What a damaged value holds, for the message that names it.
QString heldText(const QVariant& value) {
    if (value.typeId() == QMetaType::QByteArray)
        return u"binary data (%1 bytes)"_s.arg(value.toByteArray().size());
    if (value.typeId() == QMetaType::QString) {
        QString text = value.toString();
        if (text.size() > 40)
            text = text.left(40) + u"..."_s;
        return u"the text '"_s + text + u"'"_s;
    }
    if (const std::optional<double> number = numberIn(value))
        return platform::vb::CStrDouble(*number);
    return u"a value of another kind"_s;
}

// Reads the fields of the current row.  A field that is missing, Null where
// the row must hold a value, or damaged (not a number where one is required,
// beyond its column's range, binary data) marks the whole read as failed:
// such a row is never read as some other entry.
class RowReader {
public:
    explicit RowReader(const Recordset& rs) : rs_(rs), at_(logFieldPositions(rs)) {}
    bool Failed() const { return failed_; }
    // The first field that failed, and why.
    QString Problem() const { return problem_; }
    // The row's reference could be read (the message can name it).
    bool ReferenceRead() const { return referenceRead_; }

    QVariant Raw(int field) {
        bool ok = true;
        QVariant value = rs_.ValueAt(at_[size_t(field)], &ok);
        if (!ok)
            fail(logFieldName(field) + u" cannot be read"_s);
        return value;
    }
    QVariant Required(int field) {
        QVariant value = Raw(field);
        if (IsNull(value))
            fail(logFieldName(field) + u" holds no value"_s);
        return value;
    }
    double Reference() {
        const QVariant value = Required(fRIndex);
        const double reference = IsNull(value) ? 0.0 : Number(fRIndex, value, NumberKind::Double);
        referenceRead_ = !failed_;
        return reference;
    }
    int32_t RequiredLong(int field) { return int32_t(Checked(field, Required(field), NumberKind::Long)); }
    int16_t RequiredInteger(int field) { return int16_t(Checked(field, Required(field), NumberKind::Integer)); }
    float RequiredSingle(int field) { return float(Checked(field, Required(field), NumberKind::Single)); }
    int32_t LongOrZero(int field) { return int32_t(Checked(field, Raw(field), NumberKind::Long)); }
    int16_t IntegerOrZero(int field) { return int16_t(Checked(field, Raw(field), NumberKind::Integer)); }
    float SingleOrZero(int field) { return float(Checked(field, Raw(field), NumberKind::Single)); }
    // A text column holds text: binary data there (a value another program
    // wrote as a blob) is damage, not a text to be read as whatever its
    // bytes spell.
    QString TextOrEmpty(int field) {
        const QVariant value = Raw(field);
        if (IsNull(value))
            return QString();
        if (value.typeId() != QMetaType::QString) {
            fail(logFieldName(field) + u" holds "_s + heldText(value) + u", not a text"_s);
            return QString();
        }
        return value.toString();
    }

    // The number a present value holds, in its column's kind: a whole number
    // rounded half to even, as the engine stores one; 0 and the read failed
    // when it holds none or one beyond the kind's range.
    double Number(int field, const QVariant& value, NumberKind kind) {
        // the kinds the data-access layer gives for a sound value of each
        // column, read straight (every row of every log read passes here)
        switch (value.typeId()) {
        case QMetaType::Int:
            if (kind == NumberKind::Long)
                return *static_cast<const int*>(value.constData());
            break;
        case QMetaType::Short:
            if (kind == NumberKind::Integer || kind == NumberKind::Long)
                return *static_cast<const short*>(value.constData());
            break;
        case QMetaType::Float:
            if (kind == NumberKind::Single && std::isfinite(*static_cast<const float*>(value.constData())))
                return *static_cast<const float*>(value.constData());
            break;
        case QMetaType::Double:
            if (kind == NumberKind::Double && std::isfinite(*static_cast<const double*>(value.constData())))
                return *static_cast<const double*>(value.constData());
            break;
        default:
            break;
        }
        const std::optional<double> number = numberIn(value);
        if (!number || std::isnan(*number)) {
            fail(logFieldName(field) + u" holds "_s + heldText(value) + u", not a number"_s);
            return 0.0;
        }
        double result = *number;
        const char* range = nullptr;
        switch (kind) {
        case NumberKind::Long:
            result = platform::vb::RoundHalfEven(result);
            if (!(result >= -2147483648.0 && result <= 2147483647.0))
                range = "-2147483648 to 2147483647";
            break;
        case NumberKind::Integer:
            result = platform::vb::RoundHalfEven(result);
            if (!(result >= -32768.0 && result <= 32767.0))
                range = "-32768 to 32767";
            break;
        case NumberKind::Single:
            if (!(std::fabs(result) <= double(FLT_MAX)))
                range = "a Single";
            break;
        case NumberKind::Double:
            if (!std::isfinite(result))
                range = "a Double";
            break;
        }
        if (range) {
            fail(logFieldName(field) + u" holds "_s + heldText(value) + u", beyond the range of its column ("_s +
                 QLatin1String(range) + u")"_s);
            return 0.0;
        }
        return result;
    }

    // A field in its column's kind: the number, or 0 with the text of a text
    // column in `text`.
    double Field(int field, QString* text) {
        const ColumnRule& rule = columnRule(field);
        if (rule.text) {
            *text = TextOrEmpty(field);
            return 0.0;
        }
        return Checked(field, rule.required ? Required(field) : Raw(field), rule.kind);
    }

private:
    // Null gives 0 (a field that must hold a value has failed already).
    double Checked(int field, const QVariant& value, NumberKind kind) {
        return IsNull(value) ? 0.0 : Number(field, value, kind);
    }
    void fail(const QString& problem) {
        if (!failed_)
            problem_ = problem;
        failed_ = true;
    }
    const Recordset& rs_;
    const LogFieldPositions at_;   // a copy: another list may be looked up meanwhile
    bool failed_ = false;
    bool referenceRead_ = false;
    QString problem_;
};

// Collects the writes of one row; the first that fails ends them.
class RowWriter {
public:
    explicit RowWriter(Recordset& rs) : rs_(rs), at_(logFieldPositions(rs)) {}
    bool Failed() const { return failed_; }
    void Set(int field, const QVariant& value) {
        if (!failed_ && !rs_.SetValueAt(at_[size_t(field)], value))
            failed_ = true;
    }

private:
    Recordset& rs_;
    const LogFieldPositions at_;   // a copy: another list may be looked up meanwhile
    bool failed_ = false;
};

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
    const QVariant value = rs.ValueAt(logFieldPositions(rs)[fRIndex], &ok);
    return ok ? value.toDouble() : 0.0;
}

bool SeekReference(Recordset& rs, double reference) {
    // The row of the very reference first: rows inserted before an entry may
    // lie closer to it than the tolerance, and must not be taken for it.
    if (rs.Seek(u"="_s, reference) && !rs.NoMatch())
        return true;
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

    item->Reference = row.Reference();
    item->ActualEndType = static_cast<enLogItemEndTypes>(row.RequiredLong(fActualEndType));
    item->ScheduledEndType = static_cast<enLogItemEndTypes>(row.RequiredLong(fScheduledEndType));
    item->ItemEndingType = static_cast<enHDEND>(row.IntegerOrZero(fEndingType));
    item->ItemDate = std::floor(item->Reference) + 36525.0;
    item->EstimatedStartTime = row.RequiredSingle(fEstimatedStartTime);
    item->ReferenceTime = row.RequiredSingle(fReferenceStartTime);
    item->ItemType = static_cast<enLogItemTypes>(row.RequiredLong(fEntryType));
    item->ItemFlags = row.LongOrZero(fEntryFlags);
    item->OriginalItemFlags = row.LongOrZero(fOriginalEntryFlags);
    item->ItemStatus = static_cast<enLogItemStatus>(row.LongOrZero(fEntryStatus));

    // "0", empty and blanks-only name no cart
    const QString hdReference = row.TextOrEmpty(fHDReference);
    if (!hdReference.isEmpty() && hdReference != u"0"_s)
        item->HDReference = hdReference.trimmed();

    item->SetHardwareEndNumber(1, row.RequiredInteger(fHardwareEndTestNumber1));
    item->SetHardwareEndState(1, row.RequiredInteger(fHardwareEndTestState1));
    item->SetHardwareEndNumber(2, row.RequiredInteger(fHardwareEndTestNumber2));
    item->SetHardwareEndState(2, row.RequiredInteger(fHardwareEndTestState2));
    item->PreCueOverride = row.SingleOrZero(fPreCueOverride);
    item->ExtroOverride = row.SingleOrZero(fExtroOverride);
    item->EstimatedLength = row.SingleOrZero(fEstimatedLength);
    item->ScheduledLength = row.SingleOrZero(fScheduledLength);
    item->EarlyFadeStart = row.SingleOrZero(fEarlyFadeStart);
    item->EarlyFadeLength = row.SingleOrZero(fEarlyFadeLength);
    item->ItemReference = row.TextOrEmpty(fItemReference);
    item->SchedulerReference = row.TextOrEmpty(fSchedulerReference);
    for (int16_t i = 1; i <= 4; ++i)
        item->SetDescription(i, row.TextOrEmpty(fDescription1 + i - 1));
    const QVariant autoFadeStart = row.Raw(fAutoFadeStart);
    if (!IsNull(autoFadeStart)) {
        item->AutoFadeStart = float(row.Number(fAutoFadeStart, autoFadeStart, NumberKind::Single));
        item->AutoFadeLength = row.RequiredSingle(fAutoFadeLength);
    }
    for (int16_t i = 1; i <= 4; ++i) {
        item->SetInformation(i, row.SingleOrZero(fInformation1 + i - 1));
        item->SetInformationString(i, row.TextOrEmpty(fInformationString1 + i - 1));
    }
    item->Notes = row.TextOrEmpty(fNotes);
    item->WebText = row.TextOrEmpty(fWebText);
    item->DABText = row.TextOrEmpty(fDabText);
    item->RDSText = row.TextOrEmpty(fRdsText);
    if (row.Failed()) {
        NoteUnreadableLogRow(row.ReferenceRead(), item->Reference, row.Problem());
        return nullptr;
    }

    // the synthetic cart of an automatic hook list is never looked up
    if (ReadHDItem && item->HDReference != kHookListReference && playoutSysAudio_) {
        enHDInfoLevel level = hiilBasic;
        item->hdItem = playoutSysAudio_->GetHDItem(item->HDReference, level);
    }
    return item;
}

void cStationDatabase::NoteUnreadableLogRow(bool referenceRead, double reference, const QString& problem) {
    // the row is named by its time and reference, when they can be read
    lastReadReference_ = referenceRead ? reference : 0.0;
    lastReadError_ = referenceRead ? u"The log entry at "_s + helpers::DateTime().SerialDateText(ReferenceToSD(reference)) +
                                         u" (reference "_s + platform::vb::CStrDouble(reference) +
                                         u") cannot be read: its "_s + problem + u"."_s
                                   : u"A log entry cannot be read: its "_s + problem + u"."_s;
    WriteDebugLog(lastReadError_, 5, dmNone);
}

bool cStationDatabase::RefuseUnreadableLogRow(const LogRowFields& fields) {
    NoteUnreadableLogRow(fields.ReferenceRead(), fields.Reference(), fields.Problem());
    if (!silentMode_)
        platform::Ui().MsgBox(lastReadError_, platform::mb::OKOnly | platform::mb::Exclamation);
    return false;
}

// ---- single fields of a row

double LogRowFields::read(const QString& column, QString* text) {
    const int field = logFieldOf(column);
    if (field < 0) {
        fail(column + u" is no column of the log"_s);
        return 0.0;
    }
    RowReader row(rs_);
    QString textRead;
    const double value = row.Field(field, &textRead);
    if (row.Failed()) {
        fail(row.Problem());
        return 0.0;
    }
    if (text)
        *text = textRead;
    return value;
}

void LogRowFields::fail(const QString& problem) {
    if (failed_)
        return;
    failed_ = true;
    problem_ = problem;
    RowReader at(rs_);
    reference_ = at.Reference();
    referenceRead_ = at.ReferenceRead();
}

int32_t LogRowFields::Number(const QString& column) { return int32_t(read(column, nullptr)); }

float LogRowFields::Single(const QString& column) { return float(read(column, nullptr)); }

QString LogRowFields::Text(const QString& column) {
    QString text;
    read(column, &text);
    return text;
}

bool LogRowFields::IsNull(const QString& column) {
    const int field = logFieldOf(column);
    bool ok = field >= 0;
    const QVariant value = ok ? rs_.ValueAt(logFieldPositions(rs_)[size_t(field)], &ok) : QVariant();
    if (!ok) {
        read(column, nullptr);   // names why the column cannot be read
        return false;
    }
    return platform::dao::IsNull(value);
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
        if (!rs->AddNew() || !rs->SetValueAt(logFieldPositions(*rs)[fRIndex], item->Reference)) {
            rs->CancelUpdate();
            return false;
        }
    } else if (!rs->Edit()) {
        return false;
    }

    RowWriter row(*rs);
    row.Set(fActualEndType, int32_t(item->ActualEndType));
    row.Set(fScheduledEndType, int32_t(item->ScheduledEndType));
    row.Set(fEndingType, int32_t(item->ItemEndingType));
    row.Set(fEstimatedStartTime, item->EstimatedStartTime);
    row.Set(fReferenceStartTime, item->ReferenceTime);
    row.Set(fEntryType, int32_t(item->ItemType));
    row.Set(fEntryFlags, item->ItemFlags);
    row.Set(fOriginalEntryFlags, item->OriginalItemFlags);
    row.Set(fEntryStatus, int32_t(item->ItemStatus));
    if (item->HDReference.isEmpty() && item->hdItem)
        item->HDReference = item->hdItem->Reference;
    row.Set(fHDReference, item->HDReference);
    row.Set(fHardwareEndTestNumber1, item->HardwareEndNumber(1));
    row.Set(fHardwareEndTestState1, item->HardwareEndState(1));
    row.Set(fHardwareEndTestNumber2, item->HardwareEndNumber(2));
    row.Set(fHardwareEndTestState2, item->HardwareEndState(2));
    row.Set(fPreCueOverride, item->PreCueOverride);
    row.Set(fExtroOverride, item->ExtroOverride);
    row.Set(fEstimatedLength, item->EstimatedLength);
    row.Set(fScheduledLength, item->ScheduledLength);
    row.Set(fEarlyFadeStart, item->EarlyFadeStart);
    row.Set(fEarlyFadeLength, item->EarlyFadeLength);
    row.Set(fItemReference, item->ItemReference);
    row.Set(fSchedulerReference, item->SchedulerReference);
    row.Set(fAutoFadeStart, item->AutoFadeStart);
    row.Set(fAutoFadeLength, item->AutoFadeLength);
    for (int16_t i = 1; i <= 4; ++i) {
        row.Set(fDescription1 + i - 1, item->Description(i));
        row.Set(fInformation1 + i - 1, item->Information(i));
        row.Set(fInformationString1 + i - 1, item->InformationString(i));
    }
    row.Set(fNotes, item->Notes);
    row.Set(fWebText, item->WebText);
    row.Set(fDabText, item->DABText);
    row.Set(fRdsText, item->RDSText);
    // a value that does not fit its field, or a store that fails, leaves the
    // row as it was
    if (row.Failed() || !rs->Update()) {
        rs->CancelUpdate();
        return false;
    }
    return true;
}

} // namespace orvale
