// The directory's SQLite file: users, per-user settings and the event log.
// Every statement binds its values as parameters.
#pragma once
#include "platform/Sqlite.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace orvale::components {

struct DirectoryEvent;

struct StoredUser {
    QString name;
    QString passwordHash;     // libsodium crypto_pwhash_str text; empty: no password set
    int32_t overallCartRight = 0;
    QString cartRanges;
    bool settingsRight = false;
};

class DirectoryStore {
public:
    // Opens (creating when missing) the file; IsOpen() tells whether it worked.
    explicit DirectoryStore(const QString& nativeFile);
    ~DirectoryStore();
    DirectoryStore(const DirectoryStore&) = delete;
    DirectoryStore& operator=(const DirectoryStore&) = delete;

    bool IsOpen() const { return bool(db_); }
    // Why the file did not open, or why the last write failed: the file and
    // SQLite's reason ("database or disk is full").
    QString LastError() const { return lastError_; }

    std::optional<StoredUser> User(const QString& name) const;
    QStringList UserNames() const;
    bool InsertUser(const StoredUser& user);
    bool UpdateUser(const StoredUser& user);
    bool DeleteUser(const QString& name);

    std::optional<QString> Setting(const QString& user, const QString& key) const;
    bool SetSetting(const QString& user, const QString& key, const QString& value);

    bool AddEvent(const DirectoryEvent& event);
    std::vector<DirectoryEvent> Events(int32_t count) const;

private:
    bool Exec(const char* sql);
    // Runs a write; on an SQLite failure keeps the file and the reason in
    // LastError.  `changedOne`: a write that changed no row is false too.
    bool Done(platform::SqliteStatement& s, bool changedOne = false);
    QString file_;
    platform::SqliteDatabase db_;
    mutable QString lastError_;
};

} // namespace orvale::components
