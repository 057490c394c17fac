#include "platform/dao/Cursor.h"
#include "platform/dao/DaoError.h"
#include <QRegularExpression>
#include <algorithm>
#include <cstring>

namespace orvale::platform::dao::detail {

namespace {

// The blanks of the regular expressions' \s: space, tab, line feed,
// vertical tab, form feed and carriage return.
bool blank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

} // namespace

QString TranslateJetSql(const QString& sql) {
    QString out;
    out.reserve(sql.size() + 8);
    const qsizetype n = sql.size();
    // Everything but a double-quoted literal is copied as it stands: the
    // text from `copied` on is appended in one piece when a literal or the
    // end comes, rather than a character at a time.
    qsizetype copied = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'')) {
            // a single-quoted literal is copied as it is
            qsizetype j = i + 1;
            while (j < n && !(sql[j] == QLatin1Char('\'') && !(j + 1 < n && sql[j + 1] == QLatin1Char('\''))))
                j += (sql[j] == QLatin1Char('\'')) ? 2 : 1;
            i = j;
        } else if (c == QLatin1Char('[')) {
            const qsizetype j = sql.indexOf(QLatin1Char(']'), i);
            i = j < 0 ? n - 1 : j;
        } else if (c == QLatin1Char('"')) {
            // Jet reads "text" as a literal; SQLite would take it for a name
            out += QStringView(sql).mid(copied, i - copied);
            QString literal;
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                if (sql[j] == QLatin1Char('"')) {
                    if (j + 1 < n && sql[j + 1] == QLatin1Char('"')) {
                        literal += QLatin1Char('"');
                        ++j;
                        continue;
                    }
                    break;
                }
                literal += sql[j];
            }
            literal.replace(QLatin1Char('\''), QLatin1String("''"));
            out += QLatin1Char('\'') + literal + QLatin1Char('\'');
            i = j;
            copied = std::min(j + 1, n);
        }
    }
    if (copied < n)
        out += QStringView(sql).mid(copied);
    // "DELETE * FROM" is Jet's; only a text whose first word can be DELETE
    // (or that starts beyond ASCII, where the expression's case folding
    // decides) is given to the expression.
    static const QRegularExpression deleteStar(QStringLiteral("^\\s*DELETE\\s+\\*\\s+FROM\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    qsizetype first = 0;
    while (first < out.size() && blank(out.at(first).unicode()))
        ++first;
    if (first < out.size()) {
        const char16_t c = out.at(first).unicode();
        if (c == u'D' || c == u'd' || c >= 0x80)
            out.replace(deleteStar, QStringLiteral("DELETE FROM"));
    }
    return out;
}

bool LooksLikeSql(const QString& source) {
    // A table name is given far more often than a statement: its first word
    // is read by hand, and only a word with a character beyond ASCII (which
    // the expression's case folding may match to a keyword's letter) goes
    // to the expression.
    static const QRegularExpression statement(
        QStringLiteral("^\\s*(SELECT|WITH|VALUES|TRANSFORM|PARAMETERS|DELETE|UPDATE|INSERT)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const char* const keywords[] = {"SELECT", "WITH",   "VALUES", "TRANSFORM",
                                           "PARAMETERS", "DELETE", "UPDATE", "INSERT"};
    const qsizetype n = source.size();
    qsizetype start = 0;
    while (start < n && blank(source.at(start).unicode()))
        ++start;
    qsizetype end = start;
    while (end < n) {
        const char16_t c = source.at(end).unicode();
        if (c >= 0x80)
            return statement.match(source).hasMatch();
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_'))
            break;
        ++end;
    }
    // the keyword must be the whole word (the expression's word boundary)
    const QStringView word = QStringView(source).mid(start, end - start);
    for (const char* keyword : keywords)
        if (word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QByteArray RowidBookmark(int64_t rowid) {
    QByteArray bookmark(int(sizeof rowid), '\0');
    std::memcpy(bookmark.data(), &rowid, sizeof rowid);
    return bookmark;
}

bool RowidFromBookmark(const QByteArray& bookmark, int64_t& rowid) {
    if (bookmark.size() != int(sizeof rowid))
        return Fail(jet::InvalidBookmark);
    std::memcpy(&rowid, bookmark.constData(), sizeof rowid);
    return true;
}

bool Cursor::setIndex(const QString&) { return Fail(jet::NotSupported); }
bool Cursor::seek(const QString&, const QVariantList&) { return Fail(jet::NotSupported); }
bool Cursor::find(int, const QString&, const QVariantList&) { return Fail(jet::NotSupported); }

bool Cursor::notUsable() { return Fail(jet::ObjectInvalid); }

void Cursor::indexFields() {
    fieldListId = NewFieldListId();
    byName.clear();
    byLowerName.clear();
    for (int i = 0; i < int(fields.size()); ++i) {
        byName.insert(fields[size_t(i)].Name, i);
        byLowerName.insert(fields[size_t(i)].Name.toLower(), i);
    }
}

namespace {

// Names compared as the characters they hold, without a call into Qt: the
// look-up of a field runs for every value read or assigned.
inline bool sameName(const QString& a, const QString& b) {
    const qsizetype size = a.size();
    return size == b.size() &&
           (a.constData() == b.constData() || std::memcmp(a.constData(), b.constData(), size_t(size) * sizeof(QChar)) == 0);
}

} // namespace

int Cursor::fieldPosition(const QString& fieldName) const {
    auto it = byName.constFind(fieldName);
    return it != byName.constEnd() ? it.value() : byLowerName.value(fieldName.toLower(), -1);
}

int Cursor::fieldIndex(const QString& fieldName) const {
    // callers mostly go through the fields in one order: try the field that
    // followed the last one before, then the next one
    const int count = int(fields.size());
    if (followedBy_.size() != fields.size())
        followedBy_.assign(fields.size(), -1);
    const int last = lastField_;
    int* follower = last >= 0 && last < count ? &followedBy_[size_t(last)] : nullptr;
    if (follower) {
        const int predicted = *follower;
        if (predicted >= 0 && predicted < count && sameName(fields[size_t(predicted)].Name, fieldName))
            return lastField_ = predicted;
    }
    int found = -1;
    const int next = last + 1;
    if (next >= 0 && next < count && sameName(fields[size_t(next)].Name, fieldName)) {
        found = next;
    } else {
        found = fieldPosition(fieldName);
    }
    if (follower)
        *follower = found;
    return lastField_ = found;
}

bool Cursor::beginAdd() {
    if (!updatable())
        return Fail(jet::ReadOnly);
    // every field Null: made in place rather than copied from a Null
    buffer.clear();
    buffer.resize(fields.size());
    changed.assign(fields.size(), false);
    editMode = dbEditAdd;
    return true;
}

bool Cursor::beginEdit() {
    if (!updatable())
        return Fail(jet::ReadOnly);
    if (!hasRow)
        return Fail(jet::NoCurrentRecord);
    if (deleted)
        return Fail(jet::RecordDeleted);
    buffer = row;
    changed.assign(fields.size(), false);
    editMode = dbEditInProgress;
    return true;
}

void Cursor::cancelEdit() {
    editMode = dbEditNone;
    buffer.clear();
    changed.clear();
}

bool Cursor::checkBuffer() const {
    const int counter = autoIncrColumn();
    for (size_t i = 0; i < fields.size(); ++i) {
        const Field& field = fields[i];
        const bool emptyTextRefused = !field.AllowZeroLength && (field.Type == dbText || field.Type == dbMemo);
        if ((!field.Required && !emptyTextRefused) || int(i) == counter)
            continue;
        const QVariant& value = buffer[i];
        if (field.Required && IsNull(value))
            return Fail(jet::FieldRequired, name + QLatin1Char('.') + field.Name);
        if (changed[i] && emptyTextRefused && value.typeId() == QMetaType::QString &&
            static_cast<const QString*>(value.constData())->isEmpty())
            return Fail(jet::ZeroLengthText, name + QLatin1Char('.') + field.Name);
    }
    if (const Index* primary = primaryIndex()) {
        for (const IndexField& key : primary->Fields) {
            const int i = fieldPosition(key.Name);
            if (i >= 0 && i != autoIncrColumn() && IsNull(buffer[size_t(i)]))
                return Fail(jet::NullInIndex);
        }
    }
    return true;
}

bool Cursor::update() {
    if (editMode == dbEditNone)
        return Fail(jet::UpdateWithoutEdit);
    if (!checkBuffer())
        return false;
    const bool ok = editMode == dbEditAdd ? storeAdd() : storeEdit();
    // after 3197 the edit is over too: the caller edits the row anew
    if (ok || Err().Number == jet::DataChanged)
        cancelEdit();
    return ok;
}

// The INSERT text for the set of table columns assigned, made once per set.
static const std::string& insertText(const TableMeta& table, const std::vector<bool>& assigned) {
    std::unordered_map<std::vector<bool>, std::string>& insertSql = table.texts->insertSql;
    auto cached = insertSql.find(assigned);
    if (cached == insertSql.end()) {
        QStringList columns, marks;
        for (size_t c = 0; c < assigned.size(); ++c)
            if (assigned[c]) {
                columns << QuoteName(table.columns[c].Name);
                marks << QStringLiteral("?%1").arg(c + 1);
            }
        const QString sql = columns.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QuoteName(table.name))
                                              : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                    .arg(QuoteName(table.name), columns.join(QStringLiteral(", ")),
                                                         marks.join(QStringLiteral(", ")));
        cached = insertSql.emplace(assigned, sql.toStdString()).first;
    }
    return cached->second;
}

bool Cursor::insertRow(const TableMeta& table, const std::vector<int>& tableColumns, int64_t& rowid) {
    Connection& db = connection();
    const int counterColumn = table.autoIncrColumn;
    int counterField = -1;
    std::vector<bool>& assigned = assignedScratch_;
    assigned.assign(table.columns.size(), false);
    for (size_t i = 0; i < fields.size(); ++i) {
        const int column = tableColumns[i];
        if (column < 0)
            continue;
        if (column == counterColumn)
            counterField = int(i);
        if (changed[i])
            assigned[size_t(column)] = true;
    }
    const bool needsCounter = counterColumn >= 0 &&
                              !(counterField >= 0 && changed[size_t(counterField)] && !IsNull(buffer[size_t(counterField)]));
    if (needsCounter)
        assigned[size_t(counterColumn)] = true;

    const bool ownTransaction = needsCounter && db.transactionLevel() == 0 && sqlite3_get_autocommit(db.handle());
    if (ownTransaction && !db.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    auto fail = [&]() {
        if (ownTransaction) {
            const Error error = Err();
            db.exec(QStringLiteral("ROLLBACK"));
            Err() = error;
        }
        return false;
    };
    int64_t counter = 0;
    if (needsCounter) {
        if (!db.nextCounterValue(table, counter))
            return fail();
        if (counterField >= 0) {
            buffer[size_t(counterField)] = qlonglong(counter);
            changed[size_t(counterField)] = true;
        }
    }

    // rows added one after another mostly assign the same columns: the text
    // of the last insert is kept with the set it was for
    if (!(insertTexts_ == table.texts && insertAssigned_ == assigned)) {
        insertSqlText_ = &insertText(table, assigned);
        insertTexts_ = table.texts;
        insertAssigned_ = assigned;
    }
    Statement stmt = db.prepare(*insertSqlText_);
    if (!stmt)
        return fail();
    // parameter ?n is table column n-1; the buffer stays as it is until the
    // statement is reset below
    if (textScratch_.size() != fields.size())
        textScratch_.resize(fields.size());
    for (size_t i = 0; i < fields.size(); ++i)
        if (changed[i] && tableColumns[i] >= 0 &&
            !BindValue(stmt.get(), tableColumns[i] + 1, buffer[i], true, &textScratch_[i]))
            return fail();
    if (needsCounter && !BindValue(stmt.get(), counterColumn + 1, qlonglong(counter)))
        return fail();
    if (stmt.step() != SQLITE_DONE)
        return fail();
    rowid = sqlite3_last_insert_rowid(db.handle());
    stmt.reset();
    if (ownTransaction && !db.exec(QStringLiteral("COMMIT")))
        return fail();
    return true;
}

// The UPDATE text for the set of table columns assigned, made once per set:
// of m columns assigned, parameter ?k is the new value of the k-th, ?m+k its
// value at Edit, ?2m+1 the rowid.
static const std::string& updateText(const TableMeta& table, const std::vector<bool>& assigned) {
    const size_t columnCount = table.columns.size();
    std::unordered_map<std::vector<bool>, std::string>& updateSql = table.texts->updateSql;
    auto cached = updateSql.find(assigned);
    if (cached == updateSql.end()) {
        const int count = int(std::count(assigned.begin(), assigned.end(), true));
        QStringList assignments, checks;
        int k = 0;
        for (size_t c = 0; c < columnCount; ++c) {
            if (!assigned[c])
                continue;
            ++k;
            const QString column = QuoteName(table.columns[c].Name);
            assignments << column + QStringLiteral(" = ?") + QString::number(k);
            // compared as stored: a change of case is a change
            checks << column + QStringLiteral(" IS ?") + QString::number(count + k) + QStringLiteral(" COLLATE BINARY");
        }
        const QString sql = QStringLiteral("UPDATE ") + QuoteName(table.name) + QStringLiteral(" SET ") +
                            assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE rowid = ?") +
                            QString::number(2 * count + 1) + QStringLiteral(" AND ") +
                            checks.join(QStringLiteral(" AND "));
        cached = updateSql.emplace(assigned, sql.toStdString()).first;
    }
    return cached->second;
}

bool Cursor::updateRow(const TableMeta& table, const std::vector<int>& tableColumns, int64_t rowid) {
    const size_t columnCount = table.columns.size();
    std::vector<bool>& assigned = assignedScratch_;
    assigned.assign(columnCount, false);
    bool any = false;
    for (size_t i = 0; i < fields.size(); ++i)
        if (changed[i] && tableColumns[i] >= 0)
            any = assigned[size_t(tableColumns[i])] = true;
    if (!any)
        return true;
    // edits one after another mostly assign the same columns: the text of
    // the last one is kept with the set it was for
    if (!(updateTexts_ == table.texts && updateAssigned_ == assigned)) {
        updateSqlText_ = &updateText(table, assigned);
        updateTexts_ = table.texts;
        updateAssigned_ = assigned;
        // the place of each assigned column among them
        updateSlots_.assign(columnCount, 0);
        updateCount_ = 0;
        for (size_t c = 0; c < columnCount; ++c)
            if (assigned[c])
                updateSlots_[c] = ++updateCount_;
    }
    Statement stmt = connection().prepare(*updateSqlText_);
    if (!stmt)
        return false;
    // the buffer and the values read at Edit (the row, unchanged while the
    // edit lasts) stay as they are until the statement is reset
    static const QVariant null;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (!changed[i] || tableColumns[i] < 0)
            continue;
        const int slot = updateSlots_[size_t(tableColumns[i])];
        if (!BindValue(stmt.get(), slot, buffer[i], true) ||
            !BindValue(stmt.get(), updateCount_ + slot, i < row.size() ? row[i] : null, true))
            return false;
    }
    if (!BindValue(stmt.get(), 2 * updateCount_ + 1, qlonglong(rowid)) || stmt.step() != SQLITE_DONE)
        return false;
    if (sqlite3_changes(connection().handle()) > 0)
        return true;
    Statement exists =
        connection().prepare(QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?1").arg(QuoteName(table.name)));
    if (!exists || !exists.bind(1, qlonglong(rowid)))
        return false;
    const int rc = exists.step();
    if (rc == SQLITE_ROW)
        return Fail(jet::DataChanged);
    if (rc == SQLITE_DONE)
        return Fail(jet::RecordDeleted);
    return false;
}

bool Cursor::removeCurrent() {
    if (!updatable())
        return Fail(jet::ReadOnly);
    if (editMode != dbEditNone)
        cancelEdit();
    if (!hasRow)
        return Fail(jet::NoCurrentRecord);
    if (deleted)
        return Fail(jet::RecordDeleted);
    if (!deleteCurrent())
        return false;
    deleted = true;
    return true;
}

} // namespace orvale::platform::dao::detail
