// Table definitions.  SQLite keeps the columns; the layer's metadata tables
// keep what DAO knows beyond them (field type, width, attributes, whether a
// zero-length text is allowed; index names, which belong to their table, and
// the primary flag).  Every change to the file happens inside a savepoint,
// so a column or index is added with its metadata or not at all.
#include "platform/dao/TableDef.h"
#include "platform/dao/Cursor.h"
#include "platform/dao/DaoError.h"

namespace orvale::platform::dao {

using detail::Connection;
using detail::QuoteName;

namespace {

// Runs `body` inside a savepoint of its own: all of it or none of it.
template <typename Body>
bool inSavepoint(Connection& db, Body body) {
    // If the savepoint cannot be opened, the body never runs. When a caller's transaction is
    // already open, the savepoint nests in it and RELEASE only merges the work; otherwise RELEASE
    // commits it.
    if (!db.exec(QStringLiteral("SAVEPOINT dao_ddl")))
        return false;
    if (!body()) {
        // Copied first, because the rollback runs through the same connection and could overwrite
        // the error that explains why the body failed.
        const Error error = Err();
        // ROLLBACK TO undoes the changes but leaves the savepoint on SQLite's stack, so RELEASE
        // has to follow to remove it.
        db.exec(QStringLiteral("ROLLBACK TO dao_ddl; RELEASE dao_ddl"));
        db.invalidateSchema();
        Err() = error;
        return false;
    }
    const bool ok = db.exec(QStringLiteral("RELEASE dao_ddl"));
    db.invalidateSchema();
    return ok;
}

// Seven values are bound for seven placeholders; NextValue is the literal 1 in the statement. A
// new column in the list needs its placeholder and its bound value in the same position.
bool writeFieldMetadata(Connection& db, const QString& table, const Field& field) {
    detail::Statement stmt = db.prepare(QStringLiteral(
        "INSERT OR REPLACE INTO MSysDaoColumns (TableName, ColumnName, Type, Size, Attributes, "
        "AllowZeroLength, Required, NextValue) VALUES (?, ?, ?, ?, ?, ?, ?, 1)"));
    if (!stmt)
        return false;
    if (!stmt.bindAll({table, field.Name, int(field.Type), field.Size, field.Attributes,
                       field.AllowZeroLength ? 1 : 0, field.Required ? 1 : 0}))
        return false;
    return stmt.step() == SQLITE_DONE;
}

// Checks what can be judged from the field alone; duplicates are left to AppendField. A name of
// blanks only is refused, but the name is not trimmed for storage. Size counts only for dbText,
// where 0 to 255 passes and 256 fails.
bool validField(const Field& field) {
    if (field.Name.trimmed().isEmpty())
        return Fail(jet::InvalidArgument);
    switch (field.Type) {
    case dbBoolean: case dbByte: case dbInteger: case dbLong: case dbCurrency: case dbSingle:
    case dbDouble: case dbDate: case dbText: case dbLongBinary: case dbMemo:
        break;
    default:
        return Fail(jet::InvalidArgument);
    }
    if (field.Type == dbText && (field.Size < 0 || field.Size > 255))
        return Fail(jet::InvalidArgument);
    return true;
}

// The declaration depends on the type alone: a dbText field of Size 20 becomes TEXT COLLATE
// NOCASE, with no length and no NOT NULL. Size and Required therefore survive only through
// writeFieldMetadata.
QString columnDefinition(const Field& field) {
    return QuoteName(field.Name) + QLatin1Char(' ') + detail::ColumnDeclaration(field);
}

} // namespace

TableDef::TableDef(std::shared_ptr<detail::DatabaseState> state, QString name, bool appended)
    : state_(std::move(state)), name_(std::move(name)), appended_(appended) {}

// Returns copies, so changing a returned Field does not change the definition. Once appended, the
// columns are looked up by name on each call; a closed database or an unknown table gives an empty
// list.
std::vector<Field> TableDef::Fields() const {
    if (!appended_)
        return pendingFields_;
    if (!state_->open)
        return {};
    const detail::TableMeta* table = state_->connection->table(name_);
    return table ? table->columns : std::vector<Field>{};
}

std::optional<Field> TableDef::FieldNamed(const QString& name) const {
    // Fields() is also empty when the database is closed, so this test comes first to report
    // ObjectInvalid instead of a missing name.
    if (appended_ && !state_->open) {
        Fail(jet::ObjectInvalid);
        return std::nullopt;
    }
    for (const Field& field : Fields())
        if (field.Name.compare(name, Qt::CaseInsensitive) == 0)
            return field;
    Fail(jet::NotInCollection);
    return std::nullopt;
}

std::vector<Index> TableDef::Indexes() const {
    if (!appended_)
        return pendingIndexes_;
    std::vector<Index> indexes;
    if (!state_->open)
        return indexes;
    if (const detail::TableMeta* table = state_->connection->table(name_))
        for (const detail::IndexMeta& index : table->indexes)
            indexes.push_back(index.def);
    return indexes;
}

// Compares the logical names from the metadata, not the physical names AppendIndex makes for
// SQLite.
std::optional<Index> TableDef::IndexNamed(const QString& name) const {
    if (appended_ && !state_->open) {
        Fail(jet::ObjectInvalid);
        return std::nullopt;
    }
    for (const Index& index : Indexes())
        if (index.Name.compare(name, Qt::CaseInsensitive) == 0)
            return index;
    Fail(jet::NotInCollection);
    return std::nullopt;
}

// Nothing is checked or attached here; AppendField validates the result. A size given for any type
// but dbText is dropped.
Field TableDef::CreateField(const QString& name, int16_t type, int32_t size) const {
    Field field;
    field.Name = name;
    field.Type = type;
    field.Size = type == dbText ? size : 0;
    if (type == dbMemo)
        field.Size = 0;
    return field;
}

Index TableDef::CreateIndex(const QString& name) const {
    Index index;
    index.Name = name;
    return index;
}

bool TableDef::AppendField(const Field& field) {
    if (!validField(field))
        return false;
    // FieldNamed ignores case, so "Code" and "CODE" collide. On a closed database it finds
    // nothing, and the open test further down reports the error.
    if (FieldNamed(field.Name))
        return Fail(jet::FieldDefinedTwice);
    if (!appended_) {
        Field added = field;
        // Positions count from 0 in order of appending: the third pending field gets 2.
        added.OrdinalPosition = int16_t(pendingFields_.size());
        pendingFields_.push_back(added);
        return true;
    }
    if (!state_->open)
        return Fail(jet::ObjectInvalid);
    Connection& db = *state_->connection;
    if (!state_->writable())
        return Fail(jet::ReadOnly);
    // Metadata tables, column and metadata row share one savepoint, so if the row cannot be
    // written the new column is rolled back too.
    return inSavepoint(db, [&] {
        return db.ensureMetadataTables() &&
               db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(QuoteName(name_), columnDefinition(field))) &&
               writeFieldMetadata(db, name_, field);
    });
}

bool TableDef::AppendIndex(const Index& index) {
    if (index.Name.trimmed().isEmpty())
        return Fail(jet::InvalidArgument);
    if (index.Fields.empty())
        return Fail(jet::NoFieldDefined);
    if (IndexNamed(index.Name))
        return Fail(jet::IndexExists);
    // Fields must be appended before an index that uses them. FieldNamed has already set the error
    // when this returns false.
    for (const IndexField& key : index.Fields)
        if (!FieldNamed(key.Name))
            return false;
    if (index.Primary)
        for (const Index& existing : Indexes())
            if (existing.Primary)
                return Fail(jet::IndexExists);
    // Only kept in memory for now; createTable passes it through this method again once the table
    // exists.
    if (!appended_) {
        pendingIndexes_.push_back(index);
        return true;
    }
    if (!state_->open)
        return Fail(jet::ObjectInvalid);
    Connection& db = *state_->connection;
    if (!state_->writable())
        return Fail(jet::ReadOnly);
    return inSavepoint(db, [&] {
        if (!db.ensureMetadataTables())
            return false;
        // Index names are the database's, not the table's: each index gets a
        // physical name of its own and keeps its logical name in the metadata.
        QString physical = name_ + QLatin1Char('@') + index.Name;
        // Tries names until sqlite_master has none like it, ignoring case: for index Key on table
        // Orders, "Orders@Key", then "Orders@Key#2", then "Orders@Key#3".
        for (int n = 2;; ++n) {
            detail::Statement stmt = db.prepare(QStringLiteral(
                "SELECT count(*) FROM sqlite_master WHERE name = ?1 COLLATE NOCASE"));
            if (!stmt || !stmt.bind(1, physical) || stmt.step() != SQLITE_ROW)
                return false;
            if (sqlite3_column_int(stmt.get(), 0) == 0)
                break;
            physical = name_ + QLatin1Char('@') + index.Name + QLatin1Char('#') + QString::number(n);
        }
        QStringList columns, stored;
        for (const IndexField& key : index.Fields) {
            // The dereference relies on the loop above having found every key field. Taking the
            // name from the table's field keeps the table's spelling, whatever case the caller
            // used.
            const Field field = *FieldNamed(key.Name);
            columns << QuoteName(field.Name) + (key.Descending ? QStringLiteral(" DESC") : QString());
            // The metadata keeps the direction as a prefix: A ascending and B descending are
            // stored as "+A" and "-B", joined by the character 0x1F. The sign is always there, so
            // the name starts at the second character.
            stored << (key.Descending ? QStringLiteral("-") : QStringLiteral("+")) + field.Name;
        }
        // A primary index is unique even if the caller left Unique unset, and the metadata row
        // records it as such.
        const bool unique = index.Primary || index.Unique;
        // All four parts go into one arg() call, which substitutes in a single pass; with chained
        // calls, a "%1" inside a name would be taken for a placeholder.
        if (!db.exec(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                         .arg(unique ? QStringLiteral("UNIQUE ") : QString(), QuoteName(physical), QuoteName(name_),
                              columns.join(QStringLiteral(", ")))))
            return false;
        detail::Statement stmt = db.prepare(QStringLiteral(
            "INSERT OR REPLACE INTO MSysDaoIndexes (TableName, IndexName, PhysicalName, IsPrimary, IsUnique, "
            "IgnoreNulls, Required, Columns) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        if (!stmt || !stmt.bindAll({name_, index.Name, physical, index.Primary ? 1 : 0, unique ? 1 : 0,
                                    index.IgnoreNulls ? 1 : 0, index.Required ? 1 : 0,
                                    stored.join(QChar(0x1F))}))
            return false;
        return stmt.step() == SQLITE_DONE;
    });
}

// Counts the rows with a query on each call. A result of 0 can also mean a definition not yet
// appended, a closed database or a failed query.
int32_t TableDef::RecordCount() const {
    if (!appended_ || !state_->open)
        return 0;
    detail::Statement stmt =
        state_->connection->prepare(QStringLiteral("SELECT count(*) FROM %1").arg(QuoteName(name_)));
    if (!stmt || stmt.step() != SQLITE_ROW)
        return 0;
    return int32_t(sqlite3_column_int64(stmt.get(), 0));
}

bool TableDef::createTable() {
    if (pendingFields_.empty())
        return Fail(jet::NoFieldDefined);
    if (!state_->open)
        return Fail(jet::ObjectInvalid);
    Connection& db = *state_->connection;
    if (!state_->writable())
        return Fail(jet::ReadOnly);
    if (db.table(name_))
        return Fail(jet::TableExists, name_);
    const bool created = inSavepoint(db, [&] {
        if (!db.ensureMetadataTables())
            return false;
        QStringList columns;
        for (const Field& field : pendingFields_)
            columns << columnDefinition(field);
        if (!db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(QuoteName(name_), columns.join(QStringLiteral(", ")))))
            return false;
        for (const Field& field : pendingFields_)
            if (!writeFieldMetadata(db, name_, field))
                return false;
        return true;
    });
    if (!created)
        return false;
    // Set before the indexes are replayed, so that AppendIndex creates them in the file instead of
    // queueing them again, and FieldNamed looks at the real table. The table's savepoint is
    // already released here; each index opens its own.
    appended_ = true;
    const std::vector<Index> indexes = std::move(pendingIndexes_);
    pendingIndexes_.clear();
    pendingFields_.clear();
    for (const Index& index : indexes)
        if (!AppendIndex(index))
            return false;
    return true;
}

} // namespace orvale::platform::dao
