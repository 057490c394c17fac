/*
 * Wraps an SQLite connection and its prepared statements so that errors are kept as state to be
 * asked for. A connection that fails to open is closed at once, with its code and message kept. A
 * statement is prepared, bound, stepped or run, and reset for another round; a failed bind turns
 * ok_ off, after which further binds do nothing and run refuses. Both types own their SQLite
 * handle, and assigning by move leaves the source without it.
 */
#include "platform/Sqlite.h"
#include <QFile>
#include <cerrno>
#include <cstring>

namespace orvale::platform {

// ---- SqliteDatabase ----

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept {
    if (this != &other) {
        close();
        db_ = other.db_;
        other.db_ = nullptr;
        openCode_ = other.openCode_;
        openMessage_ = std::move(other.openMessage_);
    }
    return *this;
}

int SqliteDatabase::open(const QString& file, int flags) {
    close();
    const QByteArray name = file == QLatin1String(":memory:") ? QByteArray(":memory:") : QFile::encodeName(file);
    openCode_ = sqlite3_open_v2(name.constData(), &db_, flags, nullptr);
    // SQLite can hand back a connection even when opening fails. It carries the error text and
    // must still be closed, so the message is read before the close.
    if (openCode_ != SQLITE_OK) {
        openMessage_ = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(openCode_));
        // "unable to open database file" says nothing of why: the system's
        // reason (a file of another account: "Permission denied") goes with it.
        const int systemError = db_ ? sqlite3_system_errno(db_) : 0;
        if (systemError != 0)
            openMessage_ += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(systemError));
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return openCode_;
    }
    openMessage_.clear();
    sqlite3_extended_result_codes(db_, 1);
    return SQLITE_OK;
}

// sqlite3_close_v2 lets statements outlive this call: the connection is freed once the last of
// them is finalized.
void SqliteDatabase::close() {
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

bool SqliteDatabase::exec(const char* sql) const {
    return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

QString SqliteDatabase::errorMessage() const {
    if (!db_)
        return openMessage_;
    return QString::fromUtf8(sqlite3_errmsg(db_));
}

bool SqliteDatabase::storageFault() const {
    // Extended codes keep the primary code in their low byte: 778, a write error, gives 10,
    // SQLITE_IOERR.
    const int primary = errorCode() & 0xFF;
    return primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN;
}

QString SqliteDatabase::errorWithSystemReason() const {
    QString text = errorMessage();
    // After a failed open there is no connection to ask, and open has already put the system's
    // reason into the message.
    int systemError = db_ ? sqlite3_system_errno(db_) : 0;
    // A write cut short by a full drive comes back without an errno: the
    // drive had no space left for it.
    if (systemError == 0 && (errorCode() & 0xFF) == SQLITE_FULL) systemError = ENOSPC;
    if (storageFault() && systemError != 0)
        text += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(systemError));
    return text;
}

// ---- SqliteStatement ----

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql, int bytes, unsigned flags, const char** tail) {
    if (!db) {
        code_ = SQLITE_MISUSE;
        return;
    }
    code_ = sqlite3_prepare_v3(db, sql, bytes, flags, &stmt_, tail);
    // an empty text (only blanks or comments) prepares to no statement
    ok_ = code_ == SQLITE_OK && stmt_ != nullptr;
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : stmt_(other.stmt_), ok_(other.ok_), code_(other.code_) {
    other.stmt_ = nullptr;
    other.ok_ = false;
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        finalize();
        stmt_ = other.stmt_;
        ok_ = other.ok_;
        code_ = other.code_;
        other.stmt_ = nullptr;
        other.ok_ = false;
    }
    return *this;
}

void SqliteStatement::finalize() {
    if (stmt_) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    ok_ = false;
}

SqliteStatement& SqliteStatement::checked(int rc) {
    if (rc != SQLITE_OK) {
        ok_ = false;
        code_ = rc;
    }
    return *this;
}

SqliteStatement& SqliteStatement::bind(int i, int64_t value) {
    return ok_ ? checked(sqlite3_bind_int64(stmt_, i, value)) : *this;
}

SqliteStatement& SqliteStatement::bind(int i, double value) {
    return ok_ ? checked(sqlite3_bind_double(stmt_, i, value)) : *this;
}

SqliteStatement& SqliteStatement::bind(int i, const QString& utf8Text) { return bindText(i, utf8Text.toUtf8()); }

SqliteStatement& SqliteStatement::bindText(int i, const QByteArray& utf8Text) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the bytes may go away after the call, as
    // the temporary from the QString bind does.
    return ok_ ? checked(sqlite3_bind_text(stmt_, i, utf8Text.constData(), int(utf8Text.size()), SQLITE_TRANSIENT))
               : *this;
}

SqliteStatement& SqliteStatement::bindBlob(int i, const QByteArray& bytes) {
    return ok_ ? checked(sqlite3_bind_blob(stmt_, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT)) : *this;
}

SqliteStatement& SqliteStatement::bindNull(int i) { return ok_ ? checked(sqlite3_bind_null(stmt_, i)) : *this; }

int SqliteStatement::step() {
    if (!stmt_)
        return SQLITE_MISUSE;
    const int rc = sqlite3_step(stmt_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        ok_ = false;
        code_ = sqlite3_extended_errcode(sqlite3_db_handle(stmt_));
    }
    return rc;
}

bool SqliteStatement::run() {
    if (!ok_)
        return false;
    while (step() == SQLITE_ROW) {
    }
    return ok_;
}

void SqliteStatement::reset() {
    if (!stmt_)
        return;
    // sqlite3_reset keeps the bindings, so they are cleared too: a parameter not bound again is
    // then NULL, not the last round's value. Clearing the error lets a failed statement be used
    // again.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    ok_ = true;
    code_ = SQLITE_OK;
}

QString SqliteStatement::text(int col) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    // The byte count is asked for after the text, so it is the UTF-8 length, and zero bytes inside
    // the text survive. An SQL NULL gives a null QString, an empty text an empty one.
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt_, col)) : QString();
}

QByteArray SqliteStatement::blob(int col) const {
    // SQLite returns a null pointer for a blob of length 0 too, so NULL and an empty blob look the
    // same here.
    const void* p = sqlite3_column_blob(stmt_, col);
    return p ? QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(stmt_, col)) : QByteArray();
}

} // namespace orvale::platform
