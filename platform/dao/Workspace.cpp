#include "platform/dao/Workspace.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/dao/Cursor.h"
#include "platform/dao/DaoError.h"
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include "platform/Sqlite.h"
#include <sys/stat.h>
#include <unistd.h>

namespace orvale::platform::dao {

using detail::Connection;

namespace {

QString nativeOf(const QString& name) { return paths::ToNative(name); }

// A connection of its own that holds a file exclusively: no other program or
// connection has it open while it lives.  Leaving WAL mode needs every other
// connection gone; the exclusive lock then keeps newcomers out.
class ExclusiveHold {
public:
    bool acquire(const QString& nativePath, const QString& shownName) {
        if (Connection::Find(nativePath))
            return Fail(jet::AlreadyOpen);
        const int rc = db_.open(nativePath, SQLITE_OPEN_READWRITE);
        if (rc != SQLITE_OK)
            return detail::FailSqlite(nullptr, rc, shownName);
        sqlite3_busy_timeout(db_.get(), 2000);
        detail::RegisterJetCollation(db_.get());
        // a lock held elsewhere means the file is open elsewhere; any other
        // failure (a damaged file, say) is reported as itself
        auto step = [this, &shownName](const char* sql) {
            if (run(sql))
                return true;
            if (Err().Number == jet::Locked)
                return Fail(jet::AlreadyOpen);
            if (Err().Number == jet::UnrecognisedFormat)
                return Fail(jet::UnrecognisedFormat, shownName);
            return false;
        };
        return step("PRAGMA locking_mode=EXCLUSIVE") && step("PRAGMA journal_mode=DELETE") &&
               step("BEGIN EXCLUSIVE") && step("COMMIT");
    }

    bool run(const char* sql) {
        platform::SqliteStatement stmt(db_.get(), sql);
        if (!stmt.run())
            return detail::FailSqlite(db_.get(), db_.errorCode());
        return true;
    }

    sqlite3* handle() const { return db_.get(); }

private:
    platform::SqliteDatabase db_;
};

int64_t modifiedNs(const QString& nativePath) {
    struct stat info {};
    if (::stat(QFile::encodeName(nativePath).constData(), &info) != 0)
        return -1;
    return int64_t(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
}

} // namespace

Workspace& Workspace::Default() {
    static Workspace workspace;
    return workspace;
}

std::shared_ptr<Database> Workspace::OpenDatabase(const QString& name, bool exclusive, bool readOnly,
                                                  const QString& connect) {
    (void)exclusive;
    (void)connect;   // never stored or logged: it may carry a password
    if (name.trimmed().isEmpty()) {
        Fail(jet::FileNotFound, name);
        return nullptr;
    }
    const QString native = nativeOf(name);
    std::shared_ptr<Connection> connection = Connection::Open(native, readOnly, false);
    if (!connection) {
        // the engine names the file as the caller gave it
        if (Err().Number == jet::FileNotFound || Err().Number == jet::UnrecognisedFormat)
            Fail(Err().Number, name);
        return nullptr;
    }
    // a file opened inside a transaction joins it
    while (connection->transactionLevel() < level_)
        if (!connection->begin())
            return nullptr;
    auto state = std::make_shared<detail::DatabaseState>();
    state->connection = connection;
    state->readOnly = readOnly;
    return std::shared_ptr<Database>(new Database(state, name));
}

std::shared_ptr<Database> Workspace::CreateDatabase(const QString& name, const QString& locale, int options) {
    (void)locale;    // text is always compared in the general sort order
    (void)options;
    if (name.trimmed().isEmpty()) {
        Fail(jet::InvalidPath, name);
        return nullptr;
    }
    const QString native = nativeOf(name);
    std::shared_ptr<Connection> connection = Connection::Open(native, false, true);
    if (!connection) {
        if (Err().Number == jet::InvalidPath)
            Fail(jet::InvalidPath, name);
        return nullptr;
    }
    auto state = std::make_shared<detail::DatabaseState>();
    state->connection = connection;
    return std::shared_ptr<Database>(new Database(state, name));
}

bool Workspace::CompactDatabase(const QString& source, const QString& destination) {
    const QString from = nativeOf(source);
    const QString to = nativeOf(destination);
    if (!QFileInfo(from).isFile())
        return Fail(jet::FileNotFound, source);
    if (QFileInfo::exists(to))
        return Fail(jet::DatabaseExists);
    ExclusiveHold hold;
    if (!hold.acquire(from, source))
        return false;
    platform::SqliteStatement vacuum(hold.handle(), "VACUUM INTO ?1");
    if (!vacuum.ok())
        return detail::FailSqlite(hold.handle(), sqlite3_extended_errcode(hold.handle()), source);
    if (!vacuum.bindText(1, to.toUtf8()).run()) {
        detail::FailSqlite(hold.handle(), sqlite3_extended_errcode(hold.handle()), source);
        QFile::remove(to);
        return false;
    }
    return true;
}

bool Workspace::BeginTrans() {
    std::vector<std::shared_ptr<Connection>> begun;
    for (const std::shared_ptr<Connection>& connection : Connection::All()) {
        if (connection->transactionLevel() > level_)
            continue;
        if (!connection->begin()) {
            const Error error = Err();
            for (const auto& undo : begun)
                undo->rollback();
            Err() = error;
            return false;
        }
        begun.push_back(connection);
    }
    ++level_;
    return true;
}

bool Workspace::CommitTrans() {
    if (level_ == 0)
        return Fail(jet::NoTransaction);
    bool ok = true;
    for (const std::shared_ptr<Connection>& connection : Connection::All())
        if (connection->transactionLevel() == level_ && !connection->commit())
            ok = false;
    if (ok)
        --level_;
    return ok;
}

bool Workspace::Rollback() {
    if (level_ == 0)
        return Fail(jet::NoTransaction);
    bool ok = true;
    for (const std::shared_ptr<Connection>& connection : Connection::All())
        if (connection->transactionLevel() == level_ && !connection->rollback())
            ok = false;
    --level_;
    return ok;
}

bool ReplaceDatabaseFile(const QString& file, const QString& replacement, const QString& backup) {
    const QString target = nativeOf(file);
    const QString fresh = nativeOf(replacement);
    const QString kept = nativeOf(backup);
    if (!QFileInfo(target).isFile())
        return Fail(jet::FileNotFound, file);
    if (!QFileInfo(fresh).isFile())
        return Fail(jet::FileNotFound, replacement);
    if (QFileInfo::exists(kept))
        return Fail(jet::DatabaseExists);
    ExclusiveHold hold;
    if (!hold.acquire(target, file))
        return false;
    // a write since the copy was made would be lost by the swap
    if (modifiedNs(target) > modifiedNs(fresh))
        return Fail(jet::DataChanged);
    const QByteArray targetName = QFile::encodeName(target);
    const QByteArray keptName = QFile::encodeName(kept);
    if (::link(targetName.constData(), keptName.constData()) != 0) {
        if (!fs::CopyFile(target, kept))
            return Fail(jet::DiskError);
    }
    if (::rename(QFile::encodeName(fresh).constData(), targetName.constData()) != 0) {
        ::unlink(keptName.constData());
        return Fail(jet::DiskError);
    }
    return true;
}

} // namespace orvale::platform::dao
