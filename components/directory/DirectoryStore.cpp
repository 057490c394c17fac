/*
 * Stores the directory's data in three SQLite tables and reports the outcome of each call by its
 * return value. The constructor opens the file and creates the tables, and closes the connection
 * again when a table cannot be made. The query methods test db_ first, so on a closed store they
 * give an empty result or false without touching SQLite. Reads step a statement and copy its
 * columns out, while writes bind their values and finish in Done, which keeps the failure text in
 * lastError_.
 */
#include "components/directory/DirectoryStore.h"
#include "components/directory/DirectoryObject.h"

namespace orvale::components {
namespace {

using platform::SqliteStatement;

// Columns are taken by position, so the SELECT in User must list them in exactly this order.
StoredUser ReadUser(const SqliteStatement& s) {
    StoredUser u;
    u.name = s.text(0);
    u.passwordHash = s.text(1);
    u.overallCartRight = static_cast<int32_t>(s.integer(2));
    u.cartRanges = s.text(3);
    u.settingsRight = s.integer(4) != 0;
    return u;
}

} // namespace

DirectoryStore::DirectoryStore(const QString& nativeFile) : file_(nativeFile) {
    if (db_.open(nativeFile, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) != SQLITE_OK) {
        lastError_ = QStringLiteral("%1 (%2)").arg(nativeFile, db_.errorMessage());
        return;
    }
    // When another connection holds the lock, SQLite retries for up to 5000 ms before it reports
    // busy. This is set before the tables are created, as that may already need the lock.
    sqlite3_busy_timeout(db_.get(), 5000);
    // The chain stops at the first statement that fails, so the connection's error still belongs
    // to that statement below. NOCASE on the keys makes "Anna" and "ANNA" the same user; SQLite
    // folds only ASCII letters this way.
    const bool ok = Exec("CREATE TABLE IF NOT EXISTS users (name TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,"
                         " password TEXT NOT NULL DEFAULT '', overall_cart_right INTEGER NOT NULL DEFAULT 0,"
                         " cart_ranges TEXT NOT NULL DEFAULT '', settings_right INTEGER NOT NULL DEFAULT 0)") &&
                    Exec("CREATE TABLE IF NOT EXISTS user_settings (user TEXT NOT NULL COLLATE NOCASE,"
                         " key TEXT NOT NULL COLLATE NOCASE, value TEXT NOT NULL, PRIMARY KEY (user, key))") &&
                    Exec("CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                         " at TEXT NOT NULL, application INTEGER NOT NULL, code INTEGER NOT NULL,"
                         " title TEXT NOT NULL, message TEXT NOT NULL, result INTEGER NOT NULL,"
                         " computer TEXT NOT NULL, user TEXT NOT NULL)");
    if (!ok) {
        // Only a file SQLite finds damaged is called so; a full disk or an
        // I/O error is named with its own reason.
        const int code = db_.errorCode() & 0xff;
        // The mask strips the detail bits of an extended code: SQLITE_CORRUPT_VTAB is 267, and 267
        // & 0xff is 11, which is SQLITE_CORRUPT.
        lastError_ = code == SQLITE_CORRUPT || code == SQLITE_NOTADB
                         ? QStringLiteral("%1 is damaged or not a directory file (%2)").arg(nativeFile, db_.errorMessage())
                         : QStringLiteral("%1 could not be written (%2)").arg(nativeFile, db_.errorWithSystemReason());
        // Closed only now, because the error text above comes from this connection.
        db_.close();
    }
}

// A write returns no rows, so one step runs it to the end. An UPDATE or DELETE that matches
// nothing also ends in SQLITE_DONE; only the change count, 0 instead of 1, tells it apart. SQLite
// counts matched rows, so an update with unchanged values still succeeds.
bool DirectoryStore::Done(SqliteStatement& s, bool changedOne) {
    const int rc = s.step();
    if (rc == SQLITE_DONE && (!changedOne || db_.changes() == 1)) return true;
    lastError_ = rc != SQLITE_DONE ? QStringLiteral("%1: %2").arg(file_, db_.errorWithSystemReason())
                                   : QStringLiteral("%1: no row was changed").arg(file_);
    return false;
}

DirectoryStore::~DirectoryStore() = default;

bool DirectoryStore::Exec(const char* sql) {
    return db_.exec(sql);
}

// The name in the result is spelled as stored, not as asked for: "ANNA" finds and returns "Anna".
std::optional<StoredUser> DirectoryStore::User(const QString& name) const {
    if (!db_) return std::nullopt;
    SqliteStatement s(db_.get(), "SELECT name, password, overall_cart_right, cart_ranges, settings_right"
                     " FROM users WHERE name = ?1");
    s.bind(1, name);
    if (s.step() != SQLITE_ROW) return std::nullopt;
    return ReadUser(s);
}

QStringList DirectoryStore::UserNames() const {
    QStringList names;
    if (!db_) return names;
    SqliteStatement s(db_.get(), "SELECT name FROM users ORDER BY name COLLATE NOCASE");
    while (s.step() == SQLITE_ROW) names.append(s.text(0));
    return names;
}

// A name that already exists, in whatever ASCII case, violates the primary key, so the step fails
// and the old row stays.
bool DirectoryStore::InsertUser(const StoredUser& u) {
    if (!db_) return false;
    SqliteStatement s(db_.get(), "INSERT INTO users (name, password, overall_cart_right, cart_ranges, settings_right)"
                     " VALUES (?1, ?2, ?3, ?4, ?5)");
    s.bind(1, u.name).bind(2, u.passwordHash).bind(3, u.overallCartRight).bind(4, u.cartRanges)
        .bind(5, u.settingsRight ? 1 : 0);
    return Done(s);
}

// The numbered parameters let the name be bound first although it stands last in the SQL. It only
// selects the row; its stored spelling is not changed.
bool DirectoryStore::UpdateUser(const StoredUser& u) {
    if (!db_) return false;
    SqliteStatement s(db_.get(), "UPDATE users SET password = ?2, overall_cart_right = ?3, cart_ranges = ?4,"
                     " settings_right = ?5 WHERE name = ?1");
    s.bind(1, u.name).bind(2, u.passwordHash).bind(3, u.overallCartRight).bind(4, u.cartRanges)
        .bind(5, u.settingsRight ? 1 : 0);
    return Done(s, true);
}

bool DirectoryStore::DeleteUser(const QString& name) {
    if (!db_) return false;
    SqliteStatement s(db_.get(), "DELETE FROM users WHERE name = ?1");
    s.bind(1, name);
    return Done(s, true);
}

std::optional<QString> DirectoryStore::Setting(const QString& user, const QString& key) const {
    if (!db_) return std::nullopt;
    SqliteStatement s(db_.get(), "SELECT value FROM user_settings WHERE user = ?1 AND key = ?2");
    s.bind(1, user).bind(2, key);
    if (s.step() != SQLITE_ROW) return std::nullopt;
    return s.text(0);
}

// A second write for the same user and key replaces the value instead of failing; "excluded" is
// the row that could not be inserted.
bool DirectoryStore::SetSetting(const QString& user, const QString& key, const QString& value) {
    if (!db_) return false;
    SqliteStatement s(db_.get(), "INSERT INTO user_settings (user, key, value) VALUES (?1, ?2, ?3)"
                     " ON CONFLICT (user, key) DO UPDATE SET value = excluded.value");
    s.bind(1, user).bind(2, key).bind(3, value);
    return Done(s);
}

// Id is not bound: AUTOINCREMENT assigns a higher one than before, which Events relies on for its
// order.
bool DirectoryStore::AddEvent(const DirectoryEvent& e) {
    if (!db_) return false;
    SqliteStatement s(db_.get(), "INSERT INTO events (at, application, code, title, message, result, computer, user)"
                     " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    s.bind(1, e.When).bind(2, e.ApplicationCode).bind(3, e.EventCode).bind(4, e.Title).bind(5, e.Message)
        .bind(6, e.Result).bind(7, e.Computer).bind(8, e.User);
    return Done(s);
}

// The inner query picks the newest rows, the outer one puts them back in ascending order: with ids
// 1 to 5 and a count of 2 it picks 5 and 4 and returns 4, 5. A count of 0 gives none; SQLite reads
// a negative LIMIT as no limit.
std::vector<DirectoryEvent> DirectoryStore::Events(int32_t count) const {
    std::vector<DirectoryEvent> events;
    if (!db_) return events;
    SqliteStatement s(db_.get(), "SELECT id, at, application, code, title, message, result, computer, user FROM"
                     " (SELECT * FROM events ORDER BY id DESC LIMIT ?1) ORDER BY id");
    s.bind(1, count);
    while (s.step() == SQLITE_ROW) {
        DirectoryEvent e;
        e.Id = s.integer(0);
        e.When = s.text(1);
        e.ApplicationCode = static_cast<int32_t>(s.integer(2));
        e.EventCode = static_cast<int32_t>(s.integer(3));
        e.Title = s.text(4);
        e.Message = s.text(5);
        e.Result = static_cast<int32_t>(s.integer(6));
        e.Computer = s.text(7);
        e.User = s.text(8);
        events.push_back(e);
    }
    return events;
}

} // namespace orvale::components
