// Rows of the Settings table: one row per key, the key in Item, the value in
// the memo field Value.  A key without a row reads as its reader's default,
// and writing a key's default removes its row.
#include "engine/stationdb/DAO_DatabaseFunctions.h"
#include "engine/stationdb/DaoReport.h"
#include "engine/stationdb/StationTables.h"
#include "platform/VbText.h"
#include "platform/dao/Dao.h"

namespace orvale {

using namespace platform::dao;

namespace {

const QString kItem = QStringLiteral("Item");
const QString kValue = QStringLiteral("Value");

// Keys are cut to the width of Item (250 when it reports none), for reading
// and writing alike, so an over-long key maps onto one row both ways.
QString cutKey(const Recordset& rs, const QString& key) {
    const std::optional<Field> item = rs.FieldNamed(kItem);
    const int32_t width = item && item->Size > 0 ? item->Size : 250;
    return key.left(width);
}

const QString kMainIndex = QStringLiteral("Main");

// Positions the recordset on the key's row; false on an engine error.  A
// recordset already on the index Main is sought on it as it stands (setting
// the index again would only read its first row before the seek).
bool findRow(Recordset& rs, const QString& key, bool& found) {
    if (rs.Type() == dbOpenTable) {
        if (rs.Index().compare(kMainIndex, Qt::CaseInsensitive) != 0 && !rs.SetIndex(kMainIndex))
            return false;
        if (!rs.Seek(QStringLiteral("="), key))
            return false;
    } else if (!rs.FindFirst(QStringLiteral("[Item] = ?"), {key.trimmed()})) {
        // the key is bound, never pasted into the criterion
        return false;
    }
    found = !rs.NoMatch();
    return true;
}

enum class Kind { Empty, Null, Number, Text, Other };

Kind kindOf(const QVariant& v) {
    if (!v.isValid())
        return Kind::Empty;
    if (IsVbNull(v))
        return Kind::Null;
    switch (v.typeId()) {
    case QMetaType::QString:
        return Kind::Text;
    case QMetaType::Bool: case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short:
    case QMetaType::UShort: case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Float: case QMetaType::Double: case QMetaType::QDateTime: case QMetaType::QDate:
        return Kind::Number;
    default:
        return Kind::Other;
    }
}

double numberOf(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? -1.0 : 0.0;
    case QMetaType::Float:
        return double(v.toFloat());
    case QMetaType::QDateTime:
        return platform::vb::ToVbDate(v.toDateTime());
    case QMetaType::QDate:
        return platform::vb::ToVbDate(v.toDate().startOfDay());
    default:
        return v.toDouble();
    }
}

// Texts by their characters (case counts), numbers by value; Empty equals
// "", 0 and Empty; a number never equals a text; Null equals nothing.
bool sameValue(QVariant a, QVariant b) {
    Kind ka = kindOf(a), kb = kindOf(b);
    if (ka == Kind::Null || kb == Kind::Null)
        return false;
    if (ka == Kind::Empty && kb == Kind::Empty)
        return true;
    if (ka == Kind::Empty)
        std::swap(a, b), std::swap(ka, kb);
    if (kb == Kind::Empty)
        return ka == Kind::Text ? a.toString().isEmpty() : (ka == Kind::Number && numberOf(a) == 0.0);
    if (ka == Kind::Text && kb == Kind::Text)
        return a.toString() == b.toString();
    if (ka == Kind::Number && kb == Kind::Number)
        return numberOf(a) == numberOf(b);
    if (ka == Kind::Other && kb == Kind::Other)
        return a == b;
    return false;
}

} // namespace

QVariant VbNull() { return QVariant::fromValue(nullptr); }
bool IsVbNull(const QVariant& value) { return value.isValid() && IsNull(value); }

QVariant ReadDatabaseSetting(Recordset* SettingsRecordset, const QString& Key, const QVariant& Default) {
    if (!SettingsRecordset || Key.isEmpty())
        return QVariant();
    const Error before = Err();
    bool found = false;
    const bool searched = findRow(*SettingsRecordset, cutKey(*SettingsRecordset, Key), found);
    Err() = before;   // reading reports nothing and raises nothing
    if (!searched || !found)
        return Default;
    bool ok = false;
    const QVariant value = SettingsRecordset->Value(kValue, &ok);
    Err() = before;
    if (!ok)
        return Default;
    return IsNull(value) ? VbNull() : value;
}

// A key as the Settings table's index Main tells keys apart: the column's
// text order folds the letters A to Z alone.
QString foldedKey(const QString& key) {
    QString folded = key;
    for (QChar& c : folded)
        if (c.unicode() >= u'A' && c.unicode() <= u'Z')
            c = QChar(char16_t(c.unicode() + (u'a' - u'A')));
    return folded;
}

bool DatabaseSettingRows::Read(Database& database, const Recordset& settings) {
    values_.clear();
    const std::optional<Field> item = settings.FieldNamed(kItem);
    keyWidth_ = item && item->Size > 0 ? item->Size : 250;
    // Only text keys: a seek with a text key finds no row whose key is a
    // number, a blob or Null.  In the index's order, so that of two rows
    // with one key the one a seek finds first is the one kept.
    const Error before = Err();
    Err().Clear();
    std::unique_ptr<Recordset> rows = database.OpenRecordset(
        QStringLiteral("SELECT [Item], [Value] FROM [%1] WHERE typeof([Item]) = 'text' ORDER BY [Item], rowid")
            .arg(settings.Name()),
        dbOpenSnapshot);
    bool ok = rows != nullptr;
    while (ok && !rows->EOF_()) {
        bool itemRead = false;
        bool valueRead = false;
        const QVariant key = rows->ValueAt(0, &itemRead);
        const QVariant value = rows->ValueAt(1, &valueRead);
        ok = itemRead && valueRead;
        if (ok) {
            values_.try_emplace(foldedKey(key.toString()), IsNull(value) ? VbNull() : value);
            ok = rows->MoveNext();
        }
    }
    ok = ok && !Err();
    Err() = before;   // reading reports nothing and raises nothing
    if (!ok)
        values_.clear();
    return ok;
}

QVariant DatabaseSettingRows::Value(const QString& Key, const QVariant& Default) const {
    if (Key.isEmpty())
        return QVariant();
    const auto row = values_.find(foldedKey(Key.left(keyWidth_)));
    return row == values_.end() ? Default : row->second;
}

int32_t WriteDatabaseSetting(Recordset* SettingsRecordset, const QString& Key, const QVariant& Value,
                             const QVariant& Default, bool Silent) {
    if (!SettingsRecordset || Key.isEmpty() || !SettingsRecordset->Updatable())
        return 0;
    Recordset& rs = *SettingsRecordset;
    const QString key = cutKey(rs, Key);
    bool found = false;
    if (!findRow(rs, key, found))
        return ReportDaoError(QStringLiteral("locating the database setting : ") + Key, Silent);
    if (sameValue(Value, Default)) {
        if (!found)
            return 0;
        if (!rs.Delete() || (!rs.EOF_() && !rs.MoveNext()))
            return ReportDaoError(QStringLiteral("clearing the database setting : ") + Key, Silent);
        return 0;
    }
    if (!found) {
        if (!rs.AddNew())
            return ReportDaoError(QStringLiteral("starting to add a new setting : ") + Key, Silent);
        if (!rs.SetValue(kItem, key))
            return ReportDaoError(QStringLiteral("setting the item name for a new setting : ") + Key, Silent);
    } else if (!rs.Edit()) {
        return ReportDaoError(QStringLiteral("starting to edit an existing setting : ") + Key, Silent);
    }
    // Empty is stored as the empty text, Null as Null
    const QVariant stored = kindOf(Value) == Kind::Empty ? QVariant(QString(QLatin1String(""))) : Value;
    if (!rs.SetValue(kValue, stored)) {
        const int32_t error = ReportDaoError(QStringLiteral("setting the value for a setting : ") + Key, Silent);
        rs.CancelUpdate();
        return error;
    }
    if (!rs.Update()) {
        const int32_t error = ReportDaoError(QStringLiteral("updating the database setting : ") + Key, Silent);
        rs.CancelUpdate();
        return error;
    }
    return 0;
}

int32_t ValidateSettingsTable(Database& Database, bool Silent, bool* complete) {
    return ValidateTable(Database, SettingsTableStructure(), Silent, complete);
}

} // namespace orvale
