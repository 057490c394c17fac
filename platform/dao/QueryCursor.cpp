// Recordsets over a query.  A snapshot copies every row when it opens and
// never sees later changes.  A dynaset keeps the rowids of the rows the query
// selected and reads each row from its table when it becomes current, so it
// can change them; it can do so when every column comes from one table.
#include "platform/dao/Cursor.h"
#include "platform/dao/DaoError.h"
#include <QRegularExpression>
#include <cstring>
#include <optional>

namespace orvale::platform::dao::detail {

namespace {

constexpr const char* kRowidAlias = "__dao_rowid";

int16_t typeOfStored(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::LongLong:
        return dbLong;
    case QMetaType::Double:
        return dbDouble;
    case QMetaType::QByteArray:
        return dbLongBinary;
    default:
        return dbMemo;
    }
}

// A query must be exactly one statement, and one that only reads.
bool prepareQuery(Connection& db, const QString& sql, platform::SqliteStatement& stmt) {
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    stmt = platform::SqliteStatement(db.handle(), text.constData(), int(text.size()), 0, &tail);
    if (stmt.code() != SQLITE_OK)
        return FailSqlite(db.handle(), sqlite3_extended_errcode(db.handle()));
    if (!stmt)
        return Fail(jet::SqlSyntaxError);
    const QString rest = QString::fromUtf8(tail).trimmed();
    if (!rest.isEmpty() && rest != QLatin1String(";")) {
        stmt.finalize();
        return Fail(jet::CharactersAfterEnd);
    }
    if (!sqlite3_stmt_readonly(stmt.get()) || sqlite3_column_count(stmt.get()) == 0) {
        stmt.finalize();
        return Fail(jet::InvalidOperation);
    }
    return true;
}

// The same checks on a statement of the connection's cache, which keeps it
// prepared for the next query of the same text; false (and nothing lent)
// when the statement is not there or fails them, so that prepareQuery says
// why.
bool lendQuery(Connection& db, const QString& sql, Statement& stmt) {
    const std::string text = sql.toStdString();
    stmt = db.prepare(text);
    if (!stmt)
        return false;
    // the text of the first statement alone, when the text holds more
    const char* compiled = sqlite3_sql(stmt.get());
    const size_t length = compiled ? std::strlen(compiled) : 0;
    const QString rest = length < text.size() ? QString::fromUtf8(text.data() + length, qsizetype(text.size() - length)).trimmed()
                                              : QString();
    if ((!rest.isEmpty() && rest != QLatin1String(";")) || !sqlite3_stmt_readonly(stmt.get()) ||
        sqlite3_column_count(stmt.get()) == 0) {
        stmt.reset();
        return false;
    }
    return true;
}

class QueryCursor final : public Cursor {
public:
    QueryCursor(std::shared_ptr<DatabaseState> state, bool snapshot) : Cursor(std::move(state)), snapshot_(snapshot) {}

    bool load(const QString& sql, const QVariantList& parameters, const QString& onlyTable);

    int type() const override { return snapshot_ ? dbOpenSnapshot : dbOpenDynaset; }
    bool updatable() const override { return !snapshot_ && base_ != nullptr && writable(); }
    int32_t recordCount() override {
        int32_t count = 0;
        for (const Entry& entry : entries_)
            if (!entry.deleted)
                ++count;
        return count;
    }

    bool moveFirst() override { return moveTo(firstLive(0, +1), true); }
    bool moveLast() override { return moveTo(firstLive(int(entries_.size()) - 1, -1), true); }
    bool moveNext() override {
        cancelEdit();
        if (eof && !hasRow)
            return Fail(jet::NoCurrentRecord);
        return moveTo(firstLive(hasRow ? position_ + 1 : 0, +1), false, +1);
    }
    bool movePrevious() override {
        cancelEdit();
        if (bof && !hasRow)
            return Fail(jet::NoCurrentRecord);
        return moveTo(firstLive(hasRow ? position_ - 1 : int(entries_.size()) - 1, -1), false, -1);
    }

    bool find(int direction, const QString& criteria, const QVariantList& parameters) override;

    QByteArray bookmark() const override {
        if (!hasRow) {
            Fail(jet::NoCurrentRecord);
            return {};
        }
        return RowidBookmark(position_);
    }
    bool setBookmark(const QByteArray& bookmark) override {
        int64_t position = 0;
        if (!RowidFromBookmark(bookmark, position))
            return false;
        if (position < 0 || position >= int64_t(entries_.size()))
            return Fail(jet::InvalidBookmark);
        if (entries_[size_t(position)].deleted)
            return Fail(jet::RecordDeleted);
        cancelEdit();
        return moveTo(int(position), false);
    }

protected:
    bool storeAdd() override;
    bool storeEdit() override;
    bool deleteCurrent() override;
    const Index* primaryIndex() const override {
        const IndexMeta* primary = base_ ? base_->primaryIndex() : nullptr;
        return primary ? &primary->def : nullptr;
    }
    int autoIncrColumn() const override {
        if (!base_ || base_->autoIncrColumn < 0)
            return -1;
        for (size_t i = 0; i < baseColumns_.size(); ++i)
            if (baseColumns_[i] == base_->autoIncrColumn)
                return int(i);
        return -1;
    }

private:
    struct Entry {
        int64_t rowid = 0;
        std::vector<QVariant> values;   // snapshot rows only
        bool deleted = false;
    };

    int firstLive(int from, int step) const {
        for (int i = from; i >= 0 && i < int(entries_.size()); i += step)
            if (!entries_[size_t(i)].deleted)
                return i;
        return step > 0 ? int(entries_.size()) : -1;
    }

    // Makes row i current; outside the rows sets BOF/EOF (an error for
    // MoveFirst/MoveLast on no rows).
    bool moveTo(int i, bool edgeMove, int step = 0) {
        cancelEdit();
        if (i < 0 || i >= int(entries_.size())) {
            hasRow = false;
            deleted = false;
            if (edgeMove || recordCount() == 0) {
                bof = eof = true;
                return edgeMove ? Fail(jet::NoCurrentRecord) : true;
            }
            if (step > 0)
                eof = true;
            else
                bof = true;
            return true;
        }
        position_ = i;
        if (!readRow(entries_[size_t(i)]))
            return false;
        hasRow = true;
        bof = eof = false;
        return true;
    }

    bool readRow(Entry& entry) {
        deleted = false;
        if (snapshot_ || !base_) {
            row = entry.values;
            return true;
        }
        Statement stmt = connection().prepare(
            QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1").arg(baseSelectList_, QuoteName(base_->name)));
        if (!stmt || !stmt.bind(1, qlonglong(entry.rowid)))
            return false;
        const int rc = stmt.step();
        if (rc == SQLITE_ROW) {
            row.resize(fields.size());
            for (size_t c = 0; c < fields.size(); ++c)
                row[c] = stmt.column(int(c));
            return true;
        }
        if (rc != SQLITE_DONE)
            return false;
        // deleted by someone else since the query ran
        row.assign(fields.size(), QVariant());
        deleted = true;
        return true;
    }

    bool snapshot_;
    std::vector<Entry> entries_;
    int position_ = -1;
    std::shared_ptr<TableMeta> baseCopy_;
    const TableMeta* base_ = nullptr;
    std::vector<QString> baseColumnNames_;   // origin column of each field
    std::vector<int> baseColumns_;           // its position in base_ (-1: none)
    QString baseSelectList_;
};

bool QueryCursor::load(const QString& sql, const QVariantList& parameters, const QString& onlyTable) {
    Connection& db = connection();
    std::optional<OnlyReading> restricted;
    if (!onlyTable.isEmpty())
        restricted.emplace(db, onlyTable);
    const QString translated = TranslateJetSql(sql);
    QString text = translated;
    bool keyed = false;
    if (!snapshot_) {
        // ask for each row's rowid beside its columns, when the query allows it
        static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\s+(?!DISTINCT\\b)"),
                                               QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = select.match(translated);
        if (match.hasMatch()) {
            const QString keyedText = translated.left(match.capturedEnd()) + QStringLiteral("_rowid_ AS ") +
                                      QLatin1String(kRowidAlias) + QStringLiteral(", ") +
                                      translated.mid(match.capturedEnd());
            const QByteArray utf8 = keyedText.toUtf8();
            if (platform::SqliteStatement(db.handle(), utf8.constData(), int(utf8.size())).ok()) {
                keyed = true;
                text = keyedText;
            }
        }
    }
    // A query that carries text from outside is prepared under its
    // restriction, every time; the layer's own callers' queries come from the
    // statement cache (the text of a query of the log, say, is the same at
    // every call and only its parameters change).
    platform::SqliteStatement query;
    Statement lent;
    if (restricted || !lendQuery(db, text, lent)) {
        if (!prepareQuery(db, text, query))
            return false;
    }
    restricted.reset();   // what the layer itself reads from here on is its own
    sqlite3_stmt* stmt = lent ? lent.get() : query.get();
    const int parameterCount = sqlite3_bind_parameter_count(stmt);
    if (parameterCount > parameters.size())
        return Fail(jet::TooFewParameters, QString::number(parameterCount));
    for (int i = 0; i < parameterCount; ++i)
        if (!BindValue(stmt, i + 1, parameters[i]))
            return false;

    const int first = keyed ? 1 : 0;
    const int columnCount = sqlite3_column_count(stmt);
    QString baseName;
    bool oneTable = keyed;
    // the table of the column before, mostly the table of this one too
    QByteArray lastTable;
    QString lastTableName;
    const TableMeta* lastMeta = nullptr;
    // the table whose columns the fields are, every one in its place
    // ("SELECT *" of one table): its look-ups and its field-list number serve
    const TableMeta* wholeTable = nullptr;
    bool asTable = true;
    for (int c = first; c < columnCount; ++c) {
        Field field;
        field.Name = QString::fromUtf8(sqlite3_column_name(stmt, c));
        field.AllowZeroLength = true;
        field.OrdinalPosition = int16_t(c - first);
        const char* table = sqlite3_column_table_name(stmt, c);
        const char* origin = sqlite3_column_origin_name(stmt, c);
        QString originName;
        if (table && origin) {
            if (lastTableName.isEmpty() || lastTable != table) {
                lastTable = table;
                lastTableName = QString::fromUtf8(table);
                lastMeta = db.table(lastTableName);
            }
            const QString& tableName = lastTableName;
            originName = QString::fromUtf8(origin);
            if (baseName.isEmpty())
                baseName = tableName;
            else if (baseName.compare(tableName, Qt::CaseInsensitive) != 0)
                oneTable = false;
            if (const TableMeta* meta = lastMeta) {
                const int position = meta->columnIndex(originName);
                if (position >= 0) {
                    const Field& definition = meta->columns[size_t(position)];
                    field.Type = definition.Type;
                    field.Size = definition.Size;
                    field.Attributes = definition.Attributes;
                    field.AllowZeroLength = definition.AllowZeroLength;
                    field.Required = definition.Required;
                    if (!wholeTable)
                        wholeTable = meta;
                    asTable = asTable && meta == wholeTable && position == c - first && field.Name == definition.Name &&
                              field.OrdinalPosition == definition.OrdinalPosition;
                } else {
                    asTable = false;
                }
            } else {
                asTable = false;
            }
        } else {
            oneTable = false;
            asTable = false;
            field.Type = -1;   // taken from the first value below
        }
        fields.push_back(field);
        baseColumnNames_.push_back(originName);
    }
    const bool sharedLookUps = asTable && wholeTable && fields.size() == wholeTable->columns.size();
    if (sharedLookUps) {
        byName = wholeTable->byName;
        byLowerName = wholeTable->byLowerName;
        fieldListId = wholeTable->fieldListId;
    }

    if (!snapshot_ && oneTable && !baseName.isEmpty()) {
        if (const TableMeta* meta = db.table(baseName)) {
            baseCopy_ = std::make_shared<TableMeta>(*meta);
            base_ = baseCopy_.get();
            QStringList columns;
            for (const QString& origin : baseColumnNames_) {
                columns << QuoteName(origin);
                baseColumns_.push_back(base_->columnIndex(origin));
            }
            baseSelectList_ = columns.join(QStringLiteral(", "));
        }
    }

    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        Entry entry;
        if (keyed)
            entry.rowid = sqlite3_column_int64(stmt, 0);
        if (snapshot_ || !base_) {
            entry.values.reserve(fields.size());
            for (int c = first; c < columnCount; ++c)
                entry.values.push_back(ColumnValue(stmt, c));
        }
        entries_.push_back(std::move(entry));
    }
    if (rc != SQLITE_DONE)
        return FailSqlite(db.handle(), sqlite3_extended_errcode(db.handle()));
    for (size_t c = 0; c < fields.size(); ++c) {
        if (fields[c].Type != -1)
            continue;
        fields[c].Type = dbMemo;
        for (const Entry& entry : entries_)
            if (c < entry.values.size() && !IsNull(entry.values[c])) {
                fields[c].Type = typeOfStored(entry.values[c]);
                break;
            }
    }
    if (!sharedLookUps)
        indexFields();
    name = sql;
    moveTo(firstLive(0, +1), false);
    return true;
}

bool QueryCursor::find(int direction, const QString& criteria, const QVariantList& parameters) {
    // The condition is evaluated by the engine over one row at a time, its
    // columns given as named parameters.
    QStringList columns;
    for (size_t c = 0; c < fields.size(); ++c) {
        QString column = QStringLiteral(":__c%1").arg(c);
        if (fields[c].Type == dbText || fields[c].Type == dbMemo)
            column += QStringLiteral(" COLLATE NOCASE");
        columns << column + QStringLiteral(" AS ") + QuoteName(fields[c].Name);
    }
    const QString sql = QStringLiteral("SELECT CASE WHEN (%1) THEN 1 ELSE 0 END FROM (SELECT %2)")
                            .arg(TranslateJetSql(criteria), columns.join(QStringLiteral(", ")));
    Statement stmt = connection().prepare(sql);
    if (!stmt)
        return false;
    for (qsizetype i = 0; i < parameters.size(); ++i)
        if (!stmt.bind(int(i) + 1, parameters[i]))
            return false;
    std::vector<int> columnParameters;
    for (size_t c = 0; c < fields.size(); ++c)
        columnParameters.push_back(sqlite3_bind_parameter_index(stmt.get(), QStringLiteral(":__c%1").arg(c).toUtf8().constData()));

    int start, step;
    switch (direction) {
    case 0: start = 0; step = +1; break;
    case 1: start = hasRow ? position_ + 1 : (bof ? 0 : int(entries_.size())); step = +1; break;
    case 2: start = hasRow ? position_ - 1 : (eof ? int(entries_.size()) - 1 : -1); step = -1; break;
    default: start = int(entries_.size()) - 1; step = -1; break;
    }
    // Reading the candidate rows moves the current row; unless one matches,
    // the row that was current before comes back as it was (a deleted one
    // stays deleted), also when the search fails half-way.
    const int keepPosition = position_;
    const bool keepRow = hasRow;
    const bool keepDeleted = deleted;
    const std::vector<QVariant> keepValues = row;
    auto restore = [&]() {
        position_ = keepPosition;
        hasRow = keepRow;
        deleted = keepDeleted;
        row = keepValues;
    };
    for (int i = start; i >= 0 && i < int(entries_.size()); i += step) {
        Entry& entry = entries_[size_t(i)];
        if (entry.deleted)
            continue;
        if (!readRow(entry)) {
            const Error error = Err();
            restore();
            Err() = error;
            return false;
        }
        if (deleted)
            continue;
        bool bound = true;
        for (size_t c = 0; bound && c < fields.size(); ++c)
            bound = columnParameters[c] <= 0 || stmt.bind(columnParameters[c], row[c]);
        const int rc = bound ? stmt.step() : SQLITE_ERROR;
        if (rc != SQLITE_ROW) {
            const Error error = Err();
            restore();
            Err() = error;
            return false;
        }
        const bool match = sqlite3_column_int(stmt.get(), 0) != 0;
        sqlite3_reset(stmt.get());
        if (match) {
            cancelEdit();
            noMatch = false;
            position_ = i;
            hasRow = true;
            deleted = false;
            bof = eof = false;
            return true;
        }
    }
    // nothing found: the current row stays
    noMatch = true;
    restore();
    return true;
}

bool QueryCursor::storeAdd() {
    Entry entry;
    if (!insertRow(*base_, baseColumns_, entry.rowid))
        return false;
    entries_.push_back(entry);
    lastModified = RowidBookmark(int64_t(entries_.size()) - 1);
    return true;
}

bool QueryCursor::storeEdit() {
    lastModified = RowidBookmark(position_);
    const bool ok = updateRow(*base_, baseColumns_, entries_[size_t(position_)].rowid);
    if (!ok && Err().Number != jet::DataChanged)
        return false;
    // after 3197 the row shows what the other writer stored
    const Error error = Err();
    if (!readRow(entries_[size_t(position_)]))
        return false;
    if (!ok)
        Err() = error;
    return ok;
}

bool QueryCursor::deleteCurrent() {
    Entry& entry = entries_[size_t(position_)];
    Statement stmt = connection().prepare(
        QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(QuoteName(base_->name)));
    if (!stmt || !stmt.bind(1, qlonglong(entry.rowid)) || stmt.step() != SQLITE_DONE)
        return false;
    entry.deleted = true;
    return true;
}

} // namespace

std::unique_ptr<Cursor> OpenQueryCursor(std::shared_ptr<DatabaseState> state, const QString& sql,
                                        const QVariantList& parameters, bool snapshot, const QString& onlyTable) {
    auto cursor = std::make_unique<QueryCursor>(std::move(state), snapshot);
    if (!cursor->load(sql, parameters, onlyTable))
        return nullptr;
    return cursor;
}

} // namespace orvale::platform::dao::detail
