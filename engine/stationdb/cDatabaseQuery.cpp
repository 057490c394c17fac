#include "engine/stationdb/cDatabaseQuery.h"
#include "Common/General/DebugLog.h"
#include "engine/stationdb/LibraryItemFields.h"
#include "platform/VbText.h"
#include "platform/dao/Dao.h"

namespace orvale {
namespace {

namespace dao = platform::dao;

const QString kSelectAll = QStringLiteral("SELECT * FROM [Database]");

// A column value as a number: Null, and a text that is not a number, give 0.
double NumberOf(const QVariant& value) {
    if (dao::IsNull(value)) return 0.0;
    if (value.typeId() == QMetaType::QString) return platform::vb::CDbl(value.toString()).value_or(0.0);
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? -1.0 : 0.0;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : 0.0;
}

QString TextOf(const QVariant& value) {
    if (dao::IsNull(value)) return QString();
    if (value.typeId() == QMetaType::Float) return platform::vb::CStrSingle(value.toFloat());
    if (value.typeId() == QMetaType::Double) return platform::vb::CStrDouble(value.toDouble());
    return value.toString();
}

// Fills a new item from the recordset's current row, field by field in
// table order.  A column that is missing or Null gives 0 or an empty text,
// and so does a number that does not fit its field.
std::unique_ptr<cDatabaseItem> ItemFromRow(const dao::Recordset& row) {
    auto item = std::make_unique<cDatabaseItem>();
    for (const libraryitem::Field& field : libraryitem::Fields()) {
        bool ok = false;
        const QVariant value = row.Value(field.Column, &ok);
        if (!ok) continue;
        if (field.Kind == libraryitem::FieldKind::Text) item.get()->*field.TextMember = TextOf(value);
        else field.SetNumber(*item, NumberOf(value));
    }
    return item;
}

} // namespace

cDatabaseQuery::cDatabaseQuery(std::unique_ptr<dao::Recordset> recordset) : QueryRecordset(std::move(recordset)) {}

cDatabaseQuery::~cDatabaseQuery() = default;

std::unique_ptr<cDatabaseQuery> cDatabaseQuery::GetDatabaseItems(dao::Database* StationDatabase,
                                                                 const QString& SQLQuery) {
    try {
        if (!StationDatabase || !StationDatabase->IsOpen()) return nullptr;
        const QString sql = SQLQuery.isEmpty() ? kSelectAll : kSelectAll + QStringLiteral(" WHERE ") + SQLQuery;
        // The data-access layer opens a query only when it is exactly one
        // statement that reads the library table and nothing else; the
        // snapshot is a copy that can write nothing back.  A caller's
        // condition that appends a statement, writes, or reads another table
        // or the schema therefore fails here before anything runs.
        std::unique_ptr<dao::Recordset> snapshot =
            StationDatabase->OpenRecordsetReading(QStringLiteral("Database"), sql, dao::dbOpenSnapshot);
        if (!snapshot || !snapshot->IsOpen() || snapshot->Updatable()) return nullptr;
        if (snapshot->RecordCount() <= 0) return nullptr;
        return std::unique_ptr<cDatabaseQuery>(new cDatabaseQuery(std::move(snapshot)));
    } catch (...) {
        LogEscapedError("cDatabaseQuery.GetDatabaseItems");
        return nullptr;
    }
}

std::unique_ptr<cDatabaseItem> cDatabaseQuery::GetCurrentItem(int32_t Reference) {
    try {
        if (!QueryRecordset) return nullptr;
        if (Reference > 0) {
            if (!QueryRecordset->FindFirst(QStringLiteral("[Reference]=?"), {Reference})) return nullptr;
            if (QueryRecordset->NoMatch()) return nullptr;
        }
        if (QueryRecordset->BOF() || QueryRecordset->EOF_()) return nullptr;
        return ItemFromRow(*QueryRecordset);
    } catch (...) {
        LogEscapedError("cDatabaseQuery.GetCurrentItem");
        return nullptr;
    }
}

std::unique_ptr<cDatabaseItem> cDatabaseQuery::GetFirstItem() {
    if (!QueryRecordset || QueryRecordset->BOF()) return nullptr;
    QueryRecordset->MoveFirst();
    return GetCurrentItem();
}

std::unique_ptr<cDatabaseItem> cDatabaseQuery::GetNextItem() {
    if (!QueryRecordset || QueryRecordset->EOF_()) return nullptr;
    QueryRecordset->MoveNext();
    return GetCurrentItem();
}

std::unique_ptr<cDatabaseItem> cDatabaseQuery::GetPreviousItem() {
    if (!QueryRecordset || QueryRecordset->BOF()) return nullptr;
    QueryRecordset->MovePrevious();
    return GetCurrentItem();
}

std::unique_ptr<cDatabaseItem> cDatabaseQuery::GetLastItem() {
    if (!QueryRecordset || QueryRecordset->EOF_()) return nullptr;
    QueryRecordset->MoveLast();
    return GetCurrentItem();
}

int32_t cDatabaseQuery::NumberItems() {
    if (!QueryRecordset) return 0;
    QueryRecordset->MoveLast();
    return QueryRecordset->RecordCount();
}

} // namespace orvale
