// The table-type recordset.  Its position is the current row's rowid and
// index key; every move asks for the one row just after or before that key
// in index order (rowid breaking ties), so no statement stays open between
// calls and a row deleted under the recordset does not lose its place.
#include "platform/dao/Cursor.h"
#include "platform/dao/DaoError.h"

namespace orvale::platform::dao::detail {

namespace {

enum class Direction { After, Before };

// Per column of the table: whether a value the layer binds for its field
// type is stored unchanged (SQLite's affinity rules on the declared type),
// all false when the table has generated columns.
std::vector<bool> StoredAsBound(Connection& connection, const TableMeta& table) {
    std::vector<bool> result(table.columns.size(), false);
    Statement info = connection.prepare(std::string("SELECT name, type, hidden FROM pragma_table_xinfo(?1)"));
    if (!info || !info.bind(1, table.name))
        return result;
    std::vector<bool> stored(table.columns.size(), false);
    int rc;
    while ((rc = info.step()) == SQLITE_ROW) {
        if (sqlite3_column_int(info.get(), 2) >= 2)
            return result;   // a generated column
        const int c = table.columnIndex(info.column(0).toString());
        if (c < 0)
            continue;
        const QString type = info.column(1).toString().toUpper();
        const bool integer = type.contains(QLatin1String("INT"));
        const bool textAffinity = !integer && (type.contains(QLatin1String("CHAR")) ||
                                               type.contains(QLatin1String("CLOB")) ||
                                               type.contains(QLatin1String("TEXT")));
        const bool noAffinity = !integer && !textAffinity && (type.isEmpty() || type.contains(QLatin1String("BLOB")));
        switch (table.columns[size_t(c)].Type) {
        case dbText:
        case dbMemo:
            stored[size_t(c)] = textAffinity || noAffinity;   // a text that looks like a number stays a text
            break;
        case dbLongBinary:
            stored[size_t(c)] = true;   // a blob is stored as it is
            break;
        default:
            stored[size_t(c)] = !textAffinity;   // a number stays a number
            break;
        }
    }
    return rc == SQLITE_DONE ? stored : result;
}

class TableCursor final : public Cursor {
public:
    TableCursor(std::shared_ptr<DatabaseState> state, const TableMeta& table)
        : Cursor(std::move(state)), tableHold_(Held(table)), table_(*tableHold_) {
        name = table_.name;
        fields = table_.columns;
        fieldListId = table_.fieldListId;
        // the table's own look-ups: field i is table column i
        byName = table_.byName;
        byLowerName = table_.byLowerName;
        selectList_ = table_.selectList;
        if (selectList_.isEmpty()) {
            QStringList columns{QStringLiteral("rowid")};
            for (const Field& field : fields)
                columns << QuoteName(field.Name);
            selectList_ = columns.join(QStringLiteral(", "));
        }
        from_ = QuoteName(table_.name);
        for (int i = 0; i < int(fields.size()); ++i)
            columns_.push_back(i);
    }

    int type() const override { return dbOpenTable; }
    bool updatable() const override { return writable(); }

    int32_t recordCount() override {
        Statement stmt = connection().prepare(QStringLiteral("SELECT count(*) FROM %1").arg(from_));
        if (!stmt || stmt.step() != SQLITE_ROW)
            return 0;
        return int32_t(sqlite3_column_int64(stmt.get(), 0));
    }

    QString indexName() const override { return index_ ? index_->def.Name : QString(); }

    bool setIndex(const QString& indexName) override {
        if (indexName.isEmpty()) {
            index_ = nullptr;
        } else {
            const IndexMeta* index = table_.index(indexName);
            if (!index)
                return Fail(jet::NotInCollection);
            index_ = index;
        }
        simpleConditions_.clear();
        cancelEdit();
        return edge(true, false);
    }

    bool moveFirst() override { return edge(true, true); }
    bool moveLast() override { return edge(false, true); }

    bool moveNext() override {
        cancelEdit();
        if (eof && !hasRow)
            return Fail(jet::NoCurrentRecord);
        if (bof && !hasRow)
            return edge(true, true);
        return stepFrom(Direction::After);
    }

    bool movePrevious() override {
        cancelEdit();
        if (bof && !hasRow)
            return Fail(jet::NoCurrentRecord);
        if (eof && !hasRow)
            return edge(false, true);
        return stepFrom(Direction::Before);
    }

    bool seek(const QString& comparison, const QVariantList& keys) override;

    QByteArray bookmark() const override {
        if (!hasRow) {
            Fail(jet::NoCurrentRecord);
            return {};
        }
        return RowidBookmark(rowid_);
    }

    bool setBookmark(const QByteArray& bookmark) override {
        int64_t rowid = 0;
        if (!RowidFromBookmark(bookmark, rowid))
            return false;
        cancelEdit();
        Statement stmt = connection().prepare(byRowidSql());
        if (!stmt || !stmt.bind(1, qlonglong(rowid)))
            return false;
        const int rc = stmt.step();
        if (rc == SQLITE_ROW) {
            take(stmt);
            return true;
        }
        if (rc == SQLITE_DONE)
            return Fail(jet::RecordDeleted);
        return false;
    }

protected:
    bool storeAdd() override;
    bool storeEdit() override;
    bool deleteCurrent() override;
    const Index* primaryIndex() const override {
        const IndexMeta* primary = table_.primaryIndex();
        return primary ? &primary->def : nullptr;
    }
    int autoIncrColumn() const override { return table_.autoIncrColumn; }

private:
    struct KeyColumn {
        QString quoted;
        bool descending;
    };

    // the current index's key columns, quoted, made once per index
    const std::vector<KeyColumn>& orderColumns() const {
        if (!orderColumnsKnown_ || orderColumnsIndex_ != index_) {
            orderColumns_.clear();
            if (index_)
                for (size_t i = 0; i < index_->columns.size(); ++i)
                    orderColumns_.push_back(
                        {QuoteName(fields[size_t(index_->columns[i])].Name), index_->def.Fields[i].Descending});
            orderColumnsIndex_ = index_;
            orderColumnsKnown_ = true;
        }
        return orderColumns_;
    }

    QString orderBy(bool forward) const {
        QStringList parts;
        for (const KeyColumn& column : orderColumns()) {
            const bool descending = column.descending != !forward;
            parts << column.quoted + (descending ? QStringLiteral(" DESC") : QString());
        }
        parts << (forward ? QStringLiteral("rowid") : QStringLiteral("rowid DESC"));
        return QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
    }

    // Rows strictly after (or before) `values` in index order on the first
    // values.size() key columns; `rowidTie` adds the rowid as last key.
    // `orEqual` also takes rows whose leading keys equal `values`.
    QString keyCondition(Direction direction, const std::vector<QVariant>& values, bool orEqual,
                         const int64_t* rowidTie, QVariantList& binds) {
        const std::vector<KeyColumn>& all = orderColumns();
        const size_t count = values.size();
        bool simple = true;
        for (size_t i = 0; i < count; ++i)
            if (all[i].descending || IsNull(values[i]))
                simple = false;
        // No Null can sort before a key of the primary index, and none after
        // any key: then a plain row-value comparison walks the index.
        const bool nullsPossible = !(index_ && index_->def.Primary);
        if (simple && (direction == Direction::After || !nullsPossible)) {
            for (size_t i = 0; i < count; ++i)
                binds << values[i];
            if (rowidTie)
                binds << qlonglong(*rowidTie);
            // the text depends on the shape of the condition alone: it is
            // made once per index and shape
            const int shape = ((int(count) * 2 + (rowidTie ? 1 : 0)) * 2 + (orEqual ? 1 : 0)) * 2 +
                              (direction == Direction::After ? 1 : 0);
            auto known = simpleConditions_.constFind(shape);
            if (known != simpleConditions_.constEnd())
                return known.value();
            QStringList left, right;
            for (size_t i = 0; i < count; ++i) {
                left << all[i].quoted;
                right << QStringLiteral("?");
            }
            if (rowidTie) {
                left << QStringLiteral("rowid");
                right << QStringLiteral("?");
            }
            const QString op = direction == Direction::After ? (orEqual ? QStringLiteral(">=") : QStringLiteral(">"))
                                                             : (orEqual ? QStringLiteral("<=") : QStringLiteral("<"));
            const QString text =
                QStringLiteral("(%1) %2 (%3)").arg(left.join(QStringLiteral(", ")), op, right.join(QStringLiteral(", ")));
            simpleConditions_.insert(shape, text);
            return text;
        }
        // The general lexicographic form, with Null sorting first in
        // ascending order and last in descending order.
        QStringList terms;
        QStringList prefix;
        QVariantList prefixBinds;
        for (size_t i = 0; i < count; ++i) {
            const KeyColumn& column = all[i];
            const bool null = IsNull(values[i]);
            const bool greater = (direction == Direction::After) != column.descending;
            QString comparison;
            QVariantList comparisonBinds;
            if (greater) {
                if (null) {
                    comparison = column.quoted + QStringLiteral(" IS NOT NULL");
                } else {
                    comparison = column.quoted + QStringLiteral(" > ?");
                    comparisonBinds << values[i];
                }
            } else if (!null) {
                comparison = QStringLiteral("(%1 < ? OR %1 IS NULL)").arg(column.quoted);
                comparisonBinds << values[i];
            }
            if (!comparison.isEmpty()) {
                QStringList term = prefix;
                term << comparison;
                terms << QLatin1Char('(') + term.join(QStringLiteral(" AND ")) + QLatin1Char(')');
                binds << prefixBinds << comparisonBinds;
            }
            if (null) {
                prefix << column.quoted + QStringLiteral(" IS NULL");
            } else {
                prefix << column.quoted + QStringLiteral(" = ?");
                prefixBinds << values[i];
            }
        }
        if (rowidTie) {
            QStringList term = prefix;
            term << (direction == Direction::After ? QStringLiteral("rowid > ?") : QStringLiteral("rowid < ?"));
            terms << QLatin1Char('(') + term.join(QStringLiteral(" AND ")) + QLatin1Char(')');
            binds << prefixBinds << qlonglong(*rowidTie);
        }
        if (orEqual) {
            terms << QLatin1Char('(') + (prefix.isEmpty() ? QStringLiteral("1") : prefix.join(QStringLiteral(" AND "))) +
                         QLatin1Char(')');
            binds << prefixBinds;
        }
        return terms.isEmpty() ? QStringLiteral("0") : terms.join(QStringLiteral(" OR "));
    }

    // Runs a one-row query; the row found becomes current.  false only on an
    // engine error; `found` tells whether there was a row.
    bool fetch(const QString& where, const QVariantList& binds, bool forward, bool& found) {
        // A walk asks with one condition text again and again (kept per
        // shape): the same characters, the same index and direction are the
        // text of the last fetch.  The condition is held, so its characters
        // cannot be freed and another text take their place.
        const bool sameAsLast = !lastFetchSql_.empty() && lastFetchIndex_ == index_ &&
                                lastFetchForward_ == forward && lastFetchWhere_.size() == where.size() &&
                                lastFetchWhere_.constData() == where.constData();
        if (!sameAsLast) {
            lastFetchSql_ = fetchText(where, forward);
            lastFetchWhere_ = where;
            lastFetchIndex_ = index_;
            lastFetchForward_ = forward;
        }
        Statement stmt = connection().prepare(lastFetchSql_);
        if (!stmt || !stmt.bindAll(binds))
            return false;
        const int rc = stmt.step();
        if (rc == SQLITE_ROW) {
            take(stmt);
            found = true;
            return true;
        }
        found = false;
        return rc == SQLITE_DONE;
    }

    std::string fetchText(const QString& where, bool forward) {
        // the statement texts by index, direction and condition, shared by
        // every recordset on the table
        QHash<QString, std::string>& fetchSql = table_.texts->fetchSql;
        const QString key = (index_ ? index_->def.Name : QString()) + QChar(0x1F) +
                            (forward ? QLatin1Char('>') : QLatin1Char('<')) + where;
        auto cached = fetchSql.constFind(key);
        if (cached == fetchSql.constEnd()) {
            QString sql = QStringLiteral("SELECT %1 FROM %2").arg(selectList_, from_);
            if (!where.isEmpty())
                sql += QStringLiteral(" WHERE ") + where;
            sql += orderBy(forward) + QStringLiteral(" LIMIT 1");
            if (fetchSql.size() >= kFetchTextsKept)
                fetchSql.clear();
            cached = fetchSql.insert(key, sql.toStdString());
        }
        return cached.value();
    }

    void take(const Statement& stmt) {
        rowid_ = sqlite3_column_int64(stmt.get(), 0);
        row.resize(fields.size());
        for (size_t i = 0; i < fields.size(); ++i) {
            QVariant value = ColumnValue(stmt.get(), int(i) + 1);
            row[i].swap(value);   // the old value goes with `value`, no temporary of an assignment
        }
        captureKey();
        noteRead();
        hasRow = true;
        deleted = false;
        bof = eof = false;
    }

    // What the connection had done when the current row was read.
    struct ReadMark {
        bool inTransaction = false;
        uint64_t outsideStatements = 0;
        int64_t changes = 0;
    };

    void noteRead() {
        sqlite3* db = connection().handle();
        read_ = {!sqlite3_get_autocommit(db), connection().outsideStatements(), sqlite3_total_changes64(db)};
    }

    // True when nothing can have changed the file since the current row was
    // read: the read and now lie in one transaction (whose write lock, or
    // read snapshot, no other connection gets past), and this connection ran
    // no statement whose changes SQLite does not count.
    bool unchangedSinceRead() const {
        sqlite3* db = connection().handle();
        return read_.inTransaction && !sqlite3_get_autocommit(db) &&
               read_.outsideStatements == connection().outsideStatements() &&
               read_.changes == sqlite3_total_changes64(db);
    }

    // True when every changed value of the buffer is stored as it stands: no
    // column affinity turns a text into a number or a number into a text,
    // and no generated column follows the values written.
    bool bufferIsStored() {
        TableTexts& texts = *table_.texts;
        if (!texts.storedAsBoundKnown) {
            texts.storedAsBound = StoredAsBound(connection(), table_);
            texts.storedAsBoundKnown = true;
        }
        for (size_t i = 0; i < fields.size(); ++i)
            if (changed[i] && !texts.storedAsBound[i])
                return false;
        return true;
    }

    void captureKey() {
        key_.clear();
        if (index_)
            for (int column : index_->columns)
                key_.push_back(row[size_t(column)]);
    }

    void clearPosition(bool atEnd) {
        hasRow = false;
        deleted = false;
        if (atEnd)
            eof = true;
        else
            bof = true;
    }

    bool tableEmpty() {
        Statement stmt = connection().prepare(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(from_));
        return stmt && stmt.step() == SQLITE_DONE;
    }

    // The first or last row becomes current; with no rows BOF and EOF are
    // both set, which is an error for MoveFirst/MoveLast but not for SetIndex.
    bool edge(bool first, bool failWhenEmpty) {
        cancelEdit();
        bool found = false;
        if (!fetch({}, {}, first, found))
            return false;
        if (!found) {
            hasRow = false;
            deleted = false;
            bof = eof = true;
            return failWhenEmpty ? Fail(jet::NoCurrentRecord) : true;
        }
        return true;
    }

    bool stepFrom(Direction direction) {
        QVariantList binds;
        const QString where = keyCondition(direction, key_, false, &rowid_, binds);
        bool found = false;
        if (!fetch(where, binds, direction == Direction::After, found))
            return false;
        if (!found) {
            clearPosition(direction == Direction::After);
            if (tableEmpty())
                bof = eof = true;
        }
        return true;
    }

    const std::string& byRowidSql() {
        if (byRowidSql_.empty())
            byRowidSql_ = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1").arg(selectList_, from_).toStdString();
        return byRowidSql_;
    }

    bool refreshCurrent() {
        Statement stmt = connection().prepare(byRowidSql());
        if (!stmt || !stmt.bind(1, qlonglong(rowid_)))
            return false;
        if (stmt.step() == SQLITE_ROW)
            take(stmt);
        return true;
    }

    static constexpr qsizetype kFetchTextsKept = 64;

    // the connection's reading of the table, shared rather than copied
    static std::shared_ptr<const TableMeta> Held(const TableMeta& table) {
        std::shared_ptr<const TableMeta> held = table.weak_from_this().lock();
        return held ? held : std::make_shared<TableMeta>(table);
    }
    std::shared_ptr<const TableMeta> tableHold_;
    const TableMeta& table_;
    std::vector<int> columns_;   // field i is table column i
    std::string byRowidSql_;
    ReadMark read_;
    const IndexMeta* index_ = nullptr;
    QString selectList_;
    QString from_;
    int64_t rowid_ = 0;
    std::vector<QVariant> key_;
    QHash<int, QString> simpleConditions_;   // row-value conditions on the current index, by shape
    mutable std::vector<KeyColumn> orderColumns_;
    mutable const IndexMeta* orderColumnsIndex_ = nullptr;
    mutable bool orderColumnsKnown_ = false;
    // the last fetch: its condition, index, direction and statement text
    QString lastFetchWhere_;
    const IndexMeta* lastFetchIndex_ = nullptr;
    bool lastFetchForward_ = true;
    std::string lastFetchSql_;
};

bool TableCursor::seek(const QString& comparison, const QVariantList& keys) {
    if (!index_)
        return Fail(jet::NoCurrentIndex);
    if (keys.isEmpty() || size_t(keys.size()) > index_->columns.size())
        return Fail(jet::InvalidArgument);
    const QString op = comparison.trimmed();
    Direction direction;
    bool orEqual = false;
    bool equalOnly = false;
    if (op == QLatin1String("=")) {
        equalOnly = true;
        direction = Direction::After;
    } else if (op == QLatin1String(">=")) {
        direction = Direction::After;
        orEqual = true;
    } else if (op == QLatin1String(">")) {
        direction = Direction::After;
    } else if (op == QLatin1String("<=")) {
        direction = Direction::Before;
        orEqual = true;
    } else if (op == QLatin1String("<")) {
        direction = Direction::Before;
    } else {
        return Fail(jet::InvalidArgument);
    }
    std::vector<QVariant> values;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        QVariant stored;
        if (!ToStorage(fields[size_t(index_->columns[size_t(i)])], keys[i], stored))
            return false;
        values.push_back(stored);
    }
    cancelEdit();
    QVariantList binds;
    QString where;
    if (equalOnly) {
        QStringList parts;
        for (size_t i = 0; i < values.size(); ++i) {
            const QString column = QuoteName(fields[size_t(index_->columns[i])].Name);
            if (IsNull(values[i])) {
                parts << column + QStringLiteral(" IS NULL");
            } else {
                parts << column + QStringLiteral(" = ?");
                binds << values[i];
            }
        }
        where = parts.join(QStringLiteral(" AND "));
    } else {
        where = keyCondition(direction, values, orEqual, nullptr, binds);
    }
    bool found = false;
    if (!fetch(where, binds, direction == Direction::After, found))
        return false;
    noMatch = !found;
    if (!found)
        clearPosition(direction == Direction::After);
    return true;
}

bool TableCursor::storeAdd() {
    int64_t rowid = 0;
    if (!insertRow(table_, columns_, rowid))
        return false;
    lastModified = RowidBookmark(rowid);
    return true;
}

bool TableCursor::storeEdit() {
    lastModified = RowidBookmark(rowid_);
    sqlite3* db = connection().handle();
    const bool unchanged = unchangedSinceRead();
    const int64_t changesBefore = sqlite3_total_changes64(db);
    const bool ok = updateRow(table_, columns_, rowid_);
    if (!ok && Err().Number != jet::DataChanged)
        return false;
    // Written, and nothing else changed (no trigger, no other writer): the
    // row now holds the edit buffer, which need not be read again.
    if (ok && unchanged && sqlite3_total_changes64(db) == changesBefore + 1 && bufferIsStored()) {
        row.swap(buffer);   // the edit ends with Update; the buffer is dropped
        captureKey();
        noteRead();
        return true;
    }
    // the edited row stays current, at its new place in the index; after
    // 3197 it shows what the other writer stored
    const Error error = Err();
    if (!refreshCurrent())
        return false;
    if (!ok)
        Err() = error;
    return ok;
}

bool TableCursor::deleteCurrent() {
    Statement stmt = connection().prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(from_));
    if (!stmt || !stmt.bind(1, qlonglong(rowid_)))
        return false;
    if (stmt.step() != SQLITE_DONE)
        return false;
    if (sqlite3_changes(connection().handle()) == 0)
        return Fail(jet::RecordDeleted);
    return true;
}

} // namespace

std::unique_ptr<Cursor> OpenTableCursor(std::shared_ptr<DatabaseState> state, const TableMeta& table) {
    auto cursor = std::make_unique<TableCursor>(std::move(state), table);
    // the first row in the order of adding is current, or BOF and EOF
    if (!cursor->setIndex(QString()))
        return nullptr;
    return cursor;
}

} // namespace orvale::platform::dao::detail
