#include "platform/dao/Cursor.h"
#include "platform/dao/DaoError.h"
#include <QRegularExpression>
#include <cstring>

namespace orvale::platform::dao::detail {

QString TranslateJetSql(const QString& sql) {
    QString out;
    out.reserve(sql.size() + 8);
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'')) {
            // a single-quoted literal is copied as it is
            qsizetype j = i + 1;
            while (j < n && !(sql[j] == QLatin1Char('\'') && !(j + 1 < n && sql[j + 1] == QLatin1Char('\''))))
                j += (sql[j] == QLatin1Char('\'')) ? 2 : 1;
            out += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == QLatin1Char('[')) {
            const qsizetype j = sql.indexOf(QLatin1Char(']'), i);
            const qsizetype end = j < 0 ? n - 1 : j;
            out += sql.mid(i, end - i + 1);
            i = end;
        } else if (c == QLatin1Char('"')) {
            // Jet reads "text" as a literal; SQLite would take it for a name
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
        } else {
            out += c;
        }
    }
    static const QRegularExpression deleteStar(QStringLiteral("^\\s*DELETE\\s+\\*\\s+FROM\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    out.replace(deleteStar, QStringLiteral("DELETE FROM"));
    return out;
}

bool LooksLikeSql(const QString& source) {
    static const QRegularExpression statement(
        QStringLiteral("^\\s*(SELECT|WITH|VALUES|TRANSFORM|PARAMETERS|DELETE|UPDATE|INSERT)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return statement.match(source).hasMatch();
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

bool Cursor::usable() const {
    if (!open || !state_ || !state_->open)
        return Fail(jet::ObjectInvalid);
    return true;
}

void Cursor::indexFields() {
    byName.clear();
    byLowerName.clear();
    for (int i = 0; i < int(fields.size()); ++i) {
        byName.insert(fields[size_t(i)].Name, i);
        byLowerName.insert(fields[size_t(i)].Name.toLower(), i);
    }
}

int Cursor::fieldIndex(const QString& fieldName) const {
    auto it = byName.constFind(fieldName);
    if (it != byName.constEnd())
        return it.value();
    return byLowerName.value(fieldName.toLower(), -1);
}

bool Cursor::beginAdd() {
    if (!updatable())
        return Fail(jet::ReadOnly);
    buffer.assign(fields.size(), QVariant());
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
    for (size_t i = 0; i < fields.size(); ++i) {
        const Field& field = fields[i];
        if (int(i) == autoIncrColumn())
            continue;
        const QVariant& value = buffer[i];
        if (field.Required && IsNull(value))
            return Fail(jet::FieldRequired, name + QLatin1Char('.') + field.Name);
        if (changed[i] && !field.AllowZeroLength && (field.Type == dbText || field.Type == dbMemo) &&
            value.typeId() == QMetaType::QString && value.toString().isEmpty())
            return Fail(jet::ZeroLengthText, name + QLatin1Char('.') + field.Name);
    }
    if (const Index* primary = primaryIndex()) {
        for (const IndexField& key : primary->Fields) {
            const int i = fieldIndex(key.Name);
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
    if (ok)
        cancelEdit();
    return ok;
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
