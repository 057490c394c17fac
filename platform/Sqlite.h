// Owners of SQLite connections and prepared statements: the one place that
// closes a connection and finalises a statement, so that no store of the tree
// writes that by hand or forgets it on an early return.
//
// SqliteDatabase owns a connection and closes it when it goes (close_v2: a
// statement that is still alive keeps the connection until it is finalised).
// SqliteStatement owns a prepared statement; its bind calls chain and remember
// the first failure, so a caller writes `q.bind(1, a).bind(2, b).run()` and
// tests once.  Text is bound and read as UTF-8.
#pragma once
#include "platform/export.h"
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <sqlite3.h>

namespace orvale::platform {

class ORVALE_PLATFORM_EXPORT SqliteDatabase {
public:
    SqliteDatabase() = default;
    ~SqliteDatabase() { close(); }
    SqliteDatabase(SqliteDatabase&& other) noexcept : db_(other.db_) { other.db_ = nullptr; }
    SqliteDatabase& operator=(SqliteDatabase&& other) noexcept;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Opens `file` (a native path, or ":memory:") with sqlite3_open_v2's
    // flags.  On failure the connection is closed again and the result code
    // returned; errorMessage() is then SQLite's text for it, with the
    // system's reason when there is one ("...: Permission denied").
    int open(const QString& file, int flags);
    void close();

    sqlite3* get() const { return db_; }
    explicit operator bool() const { return db_ != nullptr; }

    // Runs statements without parameters or results; false on an error.
    bool exec(const char* sql) const;
    int errorCode() const { return db_ ? sqlite3_extended_errcode(db_) : SQLITE_CANTOPEN; }
    QString errorMessage() const;
    // True when the last error is the storage's (a full drive, an I/O error,
    // a file or side file that cannot be made or opened), not the content's.
    bool storageFault() const;
    // errorMessage(), and after a storage fault the system's own reason of the
    // failed read or write ("database or disk is full: No space left on device").
    QString errorWithSystemReason() const;
    int64_t lastInsertRowid() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }
    int changes() const { return db_ ? sqlite3_changes(db_) : 0; }

private:
    sqlite3* db_ = nullptr;
    int openCode_ = SQLITE_OK;
    QString openMessage_;
};

class ORVALE_PLATFORM_EXPORT SqliteStatement {
public:
    SqliteStatement() = default;
    // Prepares the first statement of `sql`; `tail` (when given) receives
    // where the rest of the text starts.  `flags` are sqlite3_prepare_v3's.
    SqliteStatement(sqlite3* db, const char* sql, int bytes = -1, unsigned flags = 0, const char** tail = nullptr);
    ~SqliteStatement() { finalize(); }
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // The statement was prepared and every bind and step so far worked.
    bool ok() const { return ok_; }
    // The result code of the prepare (or of the latest failing call).
    int code() const { return code_; }
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

    SqliteStatement& bind(int i, int64_t value);
    SqliteStatement& bind(int i, int32_t value) { return bind(i, int64_t(value)); }
    SqliteStatement& bind(int i, double value);
    SqliteStatement& bind(int i, const QString& utf8Text);
    SqliteStatement& bindText(int i, const QByteArray& utf8Text);
    SqliteStatement& bindBlob(int i, const QByteArray& bytes);
    SqliteStatement& bindNull(int i);

    // One step: SQLITE_ROW, SQLITE_DONE or an error (ok() then false).
    int step();
    // True while a row is there; ok() tells an error from the end.
    bool row() { return ok_ && step() == SQLITE_ROW; }
    // Steps through to the end; true when that worked.
    bool run();
    // Ready to run again with new values: resets and clears the bindings.
    void reset();
    void finalize();

    int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }
    double real(int col) const { return sqlite3_column_double(stmt_, col); }
    bool isNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
    QString text(int col) const;
    QByteArray blob(int col) const;

private:
    SqliteStatement& checked(int rc);

    sqlite3_stmt* stmt_ = nullptr;
    bool ok_ = false;
    int code_ = SQLITE_MISUSE;
};

} // namespace orvale::platform
