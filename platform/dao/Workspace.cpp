#include "platform/dao/Workspace.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/dao/Cursor.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/PageRecovery.h"
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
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
    // `waitMs`: how long another program's lock is waited for.
    bool acquire(const QString& nativePath, const QString& shownName, int waitMs = 2000) {
        if (Connection::Find(nativePath))
            return Fail(jet::AlreadyOpen);
        // a file the account may not change is named with the system's reason
        if (::access(QFile::encodeName(nativePath).constData(), R_OK | W_OK) != 0)
            return detail::FailUnreadable(shownName, errno);
        const int rc = db_.open(nativePath, SQLITE_OPEN_READWRITE);
        if (rc != SQLITE_OK)
            return detail::FailSqlite(nullptr, rc, shownName);
        sqlite3_busy_timeout(db_.get(), waitMs);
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

// The journal and shared-memory index SQLite keeps beside a file it has
// open: they belong to that file and never to one put in its place.
bool removeSideFiles(const QString& nativePath) {
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        const QByteArray name = QFile::encodeName(nativePath + QLatin1String(side));
        if (::unlink(name.constData()) != 0 && errno != ENOENT)
            return FailWithText(jet::DiskError, QStringLiteral("'%1' could not be removed: %2.")
                                                    .arg(QFile::decodeName(name), QString::fromLocal8Bit(std::strerror(errno))));
    }
    return true;
}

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

bool Workspace::CompactDatabase(const QString& source, const QString& destination, RepairReport* report) {
    const QString from = nativeOf(source);
    const QString to = nativeOf(destination);
    if (report)
        *report = RepairReport();
    if (!QFileInfo(from).isFile())
        return Fail(jet::FileNotFound, source);
    if (QFileInfo::exists(to))
        return Fail(jet::DatabaseExists);
    // a header that cannot be read leaves nothing to repair from
    QString problem;
    int systemError = 0;
    switch (detail::CheckDatabaseHeader(from, problem, &systemError)) {
    case detail::HeaderState::Unreadable:
        return detail::FailUnreadable(source, systemError);
    case detail::HeaderState::NotADatabase:
        return FailWithText(jet::UnrecognisedFormat, QStringLiteral("'%1' cannot be repaired: %2.").arg(source, problem));
    case detail::HeaderState::Sound:
        break;
    }
    ExclusiveHold hold;
    const bool held = hold.acquire(from, source);
    // A file SQLite finds damaged at its first pages gives no hold; it is
    // read for its rows all the same, unless it has changes in a log of its
    // own that only SQLite could have put back.
    if (!held && (Err().Number != jet::UnrecognisedFormat || QFileInfo(from + QStringLiteral("-wal")).size() > 0))
        return false;
    if (held) {
        platform::SqliteStatement vacuum(hold.handle(), "VACUUM INTO ?1");
        if (vacuum.ok() && vacuum.bindText(1, to.toUtf8()).run())
            return true;
        const int code = sqlite3_extended_errcode(hold.handle());
        detail::FailSqlite(hold.handle(), code, source);
        QFile::remove(to);
        if ((code & 0xFF) != SQLITE_CORRUPT && (code & 0xFF) != SQLITE_NOTADB)
            return false;
    }
    // Damaged: every row that can still be read goes into the copy.
    RepairReport recovered;
    if (!detail::RecoverDatabasePages(from, to, recovered))
        return false;
    if (report)
        *report = recovered;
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
    // A damaged file may give no hold (the copy was then read from it page
    // by page, with no log beside it).
    ExclusiveHold hold;
    if (!hold.acquire(target, file) && Err().Number != jet::UnrecognisedFormat)
        return false;
    if (!removeSideFiles(target))
        return false;
    // a write since the copy was made would be lost by the swap
    if (modifiedNs(target) > modifiedNs(fresh))
        return Fail(jet::DataChanged);
    const QByteArray targetName = QFile::encodeName(target);
    const QByteArray keptName = QFile::encodeName(kept);
    // the file keeps its mode and group (where the account may give it)
    struct stat old {};
    if (::stat(targetName.constData(), &old) == 0) {
        const QByteArray freshName = QFile::encodeName(fresh);
        if (::chown(freshName.constData(), uid_t(-1), old.st_gid) != 0) {
            // a group the account is not in stays the account's own
        }
        ::chmod(freshName.constData(), old.st_mode & 07777);
    }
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

bool OverwriteDatabaseFile(const QString& file, const QString& replacement) {
    const QString target = nativeOf(file);
    const QString fresh = nativeOf(replacement);
    if (!QFileInfo(fresh).isFile())
        return Fail(jet::FileNotFound, replacement);
    ExclusiveHold hold;
    QString problem;
    int systemError = 0;
    const detail::HeaderState state =
        QFileInfo(target).isFile() ? detail::CheckDatabaseHeader(target, problem, &systemError) : detail::HeaderState::NotADatabase;
    // A file that cannot be opened cannot be locked either: whether another
    // program has it open is not known, so it is not replaced.
    if (state == detail::HeaderState::Unreadable)
        return detail::FailUnreadable(file, systemError);
    if (state == detail::HeaderState::Sound) {
        // Leaving the log mode needs every other connection gone, and puts
        // the log's committed pages into the old file and removes the log
        // and its index; the exclusive lock then keeps newcomers out until
        // the new file stands in its place.
        if (!hold.acquire(target, file, kBusyTimeoutMs) && Err().Number != jet::UnrecognisedFormat)
            return false;
    }
    if (!removeSideFiles(target))
        return false;
    if (::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(target).constData()) != 0)
        return FailWithText(jet::DiskError, QStringLiteral("'%1' could not be put in place: %2.")
                                                .arg(file, QString::fromLocal8Bit(std::strerror(errno))));
    return true;
}

bool CheckDatabaseFile(const QString& file, QStringList& damage, bool* headerDamaged) {
    damage.clear();
    if (headerDamaged)
        *headerDamaged = false;
    const QString native = nativeOf(file);
    QString problem;
    int systemError = 0;
    switch (detail::CheckDatabaseHeader(native, problem, &systemError)) {
    case detail::HeaderState::Unreadable:
        return detail::FailUnreadable(file, systemError);
    case detail::HeaderState::NotADatabase:
        damage << problem;
        if (headerDamaged)
            *headerDamaged = true;
        return true;
    case detail::HeaderState::Sound:
        break;
    }
    std::shared_ptr<Connection> connection = Connection::Open(native, false, false);
    if (!connection) {
        if (Err().Number != jet::UnrecognisedFormat)
            return false;
        damage << Err().Description;
        return true;
    }
    platform::SqliteStatement check(connection->handle(), "PRAGMA quick_check(5)");
    while (check.row()) {
        for (const QString& line : check.text(0).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (line != QLatin1String("ok") && !line.startsWith(QLatin1String("*** ")))
                damage << line;
    }
    if (!check.ok()) {
        const int code = sqlite3_extended_errcode(connection->handle());
        detail::FailSqlite(connection->handle(), code, file);
        if ((code & 0xFF) != SQLITE_CORRUPT && (code & 0xFF) != SQLITE_NOTADB)
            return false;
        damage << QString::fromUtf8(sqlite3_errmsg(connection->handle()));
    }
    return true;
}

namespace {

QString counted(int64_t count, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

} // namespace

QString RepairReport::Text() const {
    int tables = 0, tablesLost = 0;
    int64_t rows = 0, rowsLost = 0;
    int64_t pagesLost = 0;
    QStringList details;
    for (const RepairedTable& table : Tables) {
        rows += table.RowsRecovered;
        rowsLost += table.RowsLost;
        pagesLost += table.PagesLost;
        if (table.Lost) {
            ++tablesLost;
            details << QStringLiteral("  table %1: lost (%2)").arg(table.Name, table.LostReason);
            continue;
        }
        ++tables;
        QString line = QStringLiteral("  table %1: %2 recovered").arg(table.Name, counted(table.RowsRecovered, "row", "rows"));
        QStringList lost;
        if (table.PagesLost > 0)
            lost << QStringLiteral("the rows on %1 that could not be read").arg(counted(table.PagesLost, "page", "pages"));
        if (table.RowsLost > 0)
            lost << QStringLiteral("%1 that could not be read").arg(counted(table.RowsLost, "row", "rows"));
        if (!lost.isEmpty())
            line += QStringLiteral("; lost: ") + lost.join(QStringLiteral(", "));
        details << line;
    }
    for (const QString& index : IndexesNotMade)
        details << QStringLiteral("  not made again: %1").arg(index);
    QString text = QStringLiteral("recovered %1 of %2 and %3")
                       .arg(tables)
                       .arg(counted(tables + tablesLost, "table", "tables"), counted(rows, "row", "rows"));
    QStringList lost;
    if (tablesLost > 0)
        lost << counted(tablesLost, "table", "tables");
    if (pagesLost > 0)
        lost << QStringLiteral("the rows on ") + counted(pagesLost, "page", "pages");
    if (rowsLost > 0)
        lost << counted(rowsLost, "row", "rows");
    text += lost.isEmpty() ? QStringLiteral("; nothing was lost that could be seen")
                           : QStringLiteral("; lost: ") + lost.join(QStringLiteral(", "));
    return details.isEmpty() ? text : text + QLatin1Char('\n') + details.join(QLatin1Char('\n'));
}

} // namespace orvale::platform::dao
