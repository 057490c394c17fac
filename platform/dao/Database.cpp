/*
 * Opens recordsets, runs action statements and hands out table definitions over one shared
 * DatabaseState. Each of these operations first checks that the database is open, then decides by
 * the source and type which cursor or definition to make, and passes the state on to it. Failures
 * are left in Err() and shown by false, null or an empty list. Once Close() has run, the object
 * stays closed and its operations fail with 3420.
 */
#include "platform/dao/Database.h"
#include "platform/dao/Cursor.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include <QRegularExpression>

namespace orvale::platform::dao {

using detail::DatabaseState;

Database::Database(std::shared_ptr<DatabaseState> state, QString name)
    : state_(std::move(state)), name_(std::move(name)) {}

Database::~Database() { Close(); }

QString Database::Version() const { return QStringLiteral("4.0"); }

bool Database::IsOpen() const { return state_ && state_->open; }

bool Database::Updatable() const { return IsOpen() && state_->writable(); }

// The flag is cleared on the shared state before this object lets go of it, so that whoever else
// holds the state sees it closed. A second call, such as the destructor's, finds no state and does
// nothing.
void Database::Close() {
    if (!state_)
        return;
    state_->open = false;
    state_->connection.reset();
    state_.reset();
}

std::unique_ptr<Recordset> Database::OpenRecordset(const QString& source, int type, int options,
                                                   const QVariantList& parameters) {
    if (!IsOpen()) {
        Fail(jet::ObjectInvalid);
        return nullptr;
    }
    const bool isSql = detail::LooksLikeSql(source);
    std::unique_ptr<detail::Cursor> cursor;
    if (!isSql) {
        const detail::TableMeta* table = state_->connection->table(source);
        if (!table) {
            Fail(jet::TableNotFound, source);
            return nullptr;
        }
        if (type == dbOpenDefault || type == dbOpenTable) {
            cursor = detail::OpenTableCursor(state_, *table);
        } else {
            // The query uses the name from the table's metadata, quoted, and not the caller's
            // text. A type other than dynaset gives a snapshot.
            cursor = detail::OpenQueryCursor(state_, QStringLiteral("SELECT * FROM ") + detail::QuoteName(table->name),
                                             {}, type != dbOpenDynaset);
        }
    } else {
        if (type == dbOpenTable) {
            Fail(jet::InvalidOperation);
            return nullptr;
        }
        // dbReadOnly turns even a dynaset request into a snapshot: type 2 with option 4 gives one.
        const bool snapshot = type == dbOpenSnapshot || type == dbOpenForwardOnly || (options & dbReadOnly);
        cursor = detail::OpenQueryCursor(state_, source, parameters, snapshot);
    }
    if (!cursor)
        return nullptr;
    return std::unique_ptr<Recordset>(new Recordset(std::move(cursor)));
}

std::unique_ptr<Recordset> Database::OpenRecordsetReading(const QString& table, const QString& sql, int type,
                                                          const QVariantList& parameters) {
    if (!IsOpen()) {
        Fail(jet::ObjectInvalid);
        return nullptr;
    }
    if (table.isEmpty() || type == dbOpenTable || !detail::LooksLikeSql(sql)) {
        Fail(jet::InvalidOperation);
        return nullptr;
    }
    // The last argument limits the query to this table, which is why an empty name was refused
    // above. Unlike in OpenRecordset, dbOpenDefault gives a snapshot here.
    auto cursor = detail::OpenQueryCursor(state_, sql, parameters, type != dbOpenDynaset, table);
    if (!cursor)
        return nullptr;
    return std::unique_ptr<Recordset>(new Recordset(std::move(cursor)));
}

bool Database::Execute(const QString& sql, const QVariantList& parameters, int options) {
    // Reset first, so that a failed statement reports 0 rows.
    recordsAffected_ = 0;
    if (!IsOpen())
        return Fail(jet::ObjectInvalid);
    detail::Connection& db = *state_->connection;
    db.noteOutsideStatement();
    const QByteArray text = detail::TranslateJetSql(sql).toUtf8();
    const char* tail = nullptr;
    platform::SqliteStatement statement(db.handle(), text.constData(), int(text.size()), 0, &tail);
    if (statement.code() != SQLITE_OK)
        return detail::FailSqlite(db.handle(), sqlite3_extended_errcode(db.handle()));
    sqlite3_stmt* stmt = statement.get();
    // SQLite prepares blank text or a lone comment without an error but gives no statement for it.
    if (!stmt)
        return Fail(jet::SqlSyntaxError);
    const QString rest = QString::fromUtf8(tail).trimmed();
    // Only the first statement was prepared. "DELETE FROM a; DELETE FROM b" stops here, before
    // either has run.
    if (!rest.isEmpty() && rest != QLatin1String(";"))
        return Fail(jet::CharactersAfterEnd);
    if (sqlite3_column_count(stmt) > 0)
        return Fail(jet::CannotExecuteSelect);
    if (!state_->writable() && !sqlite3_stmt_readonly(stmt))
        return Fail(jet::ReadOnly);
    const int count = sqlite3_bind_parameter_count(stmt);
    // Surplus values are ignored; two marks with one value fail with "Expected 2."
    if (count > parameters.size())
        return Fail(jet::TooFewParameters, QString::number(count));
    for (int i = 0; i < count; ++i)
        if (!detail::BindValue(stmt, i + 1, parameters[i]))
            return false;
    if (sqlite3_step(stmt) != SQLITE_DONE)
        return detail::FailSqlite(db.handle(), sqlite3_extended_errcode(db.handle()));
    // SQLite leaves rows changed by triggers out of this count.
    recordsAffected_ = sqlite3_changes(db.handle());
    // a dropped table or index takes its DAO definitions with it
    static const QRegularExpression drop(QStringLiteral("^\\s*DROP\\b"), QRegularExpression::CaseInsensitiveOption);
    if (drop.match(sql).hasMatch())
        db.dropStaleMetadata();
    (void)options;   // every statement is all-or-nothing, as with dbFailOnError
    return true;
}

bool Database::UseStandardCollations() {
    if (!IsOpen())
        return Fail(jet::ObjectInvalid);
    if (!state_->writable())
        return true;   // a read-only opening reads the file as it is
    return state_->connection->rebuildOldCollations();
}

std::vector<QString> Database::TableDefNames() const {
    if (!IsOpen()) {
        Fail(jet::ObjectInvalid);
        return {};
    }
    return state_->connection->tableNames();
}

std::shared_ptr<TableDef> Database::TableDefs(const QString& name) const {
    if (!IsOpen()) {
        Fail(jet::ObjectInvalid);
        return nullptr;
    }
    const detail::TableMeta* table = state_->connection->table(name);
    if (!table) {
        Fail(jet::NotInCollection);
        return nullptr;
    }
    // The flag true marks a table that exists in the file; CreateTableDef passes false, and
    // AppendTableDef refuses a definition already appended.
    return std::shared_ptr<TableDef>(new TableDef(state_, table->name, true));
}

std::shared_ptr<TableDef> Database::CreateTableDef(const QString& name) const {
    if (!IsOpen()) {
        Fail(jet::ObjectInvalid);
        return nullptr;
    }
    if (name.trimmed().isEmpty()) {
        Fail(jet::InvalidArgument);
        return nullptr;
    }
    return std::shared_ptr<TableDef>(new TableDef(state_, name, false));
}

bool Database::AppendTableDef(TableDef& table) {
    if (!IsOpen())
        return Fail(jet::ObjectInvalid);
    if (table.IsAppended())
        return Fail(jet::TableExists, table.Name());
    return table.createTable();
}

} // namespace orvale::platform::dao
