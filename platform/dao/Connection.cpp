/*
 * Keeps one shared SQLite connection per database file and gives it DAO behaviour: SQLite's codes
 * become DAO errors, and nested transactions become savepoints. Opening looks in the pool first,
 * then checks the file, opens it and registers the collation before any SQL runs. Prepared
 * statements stay in a cache and are lent out one holder at a time, with values passing through
 * BindValue and ColumnValue. Table definitions come from SQLite's schema overlaid with two
 * metadata tables, and are kept until the schema version changes. A mutex guards the pool alone,
 * so a connection's own state must be used by one thread at a time.
 */
#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/PageRecovery.h"
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <string_view>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace orvale::platform::dao::detail {

namespace {

// How long a writer waits for another program's write to finish, unless
// the program set its own bound (SetLockWaitMilliseconds).
std::atomic<int> busyTimeoutMs{kBusyTimeoutMs};
// Checked before a new statement is added. Only idle statements can be evicted, so the cache grows
// past this number while that many are lent out.
constexpr size_t kStatementCacheLimit = 256;

// A static inside the function is built at first use, so the pool works whatever the order in
// which static objects of other files are initialised.
QMutex& poolMutex() {
    static QMutex mutex;
    return mutex;
}
// Weak pointers: the pool finds connections but does not keep them open. A file closes when its
// last user lets go, and the expired entry stays until Open puts a new connection under the same
// key.
std::map<QString, std::weak_ptr<Connection>>& pool() {
    static std::map<QString, std::weak_ptr<Connection>> connections;
    return connections;
}

// The canonical path resolves links, so two routes to one file share one connection. It is empty
// for a file that does not exist, and the absolute path then serves as the key.
QString poolKey(const QString& nativePath) {
    const QFileInfo info(nativePath);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// Text comparison of the general sort order: case is not told apart, so
// "ABC" and "abc" are one key of a unique index, as in the original engine.
int compareText(void*, int lengthA, const void* a, int lengthB, const void* b) {
    // SQLite gives the lengths in bytes, and a UTF-16 unit takes two: 6 bytes are 3 units.
    // fromRawData wraps the memory without copying it, so these strings must not outlive the call.
    const QString left = QString::fromRawData(static_cast<const QChar*>(a), lengthA / 2);
    const QString right = QString::fromRawData(static_cast<const QChar*>(b), lengthB / 2);
    const int c = left.compare(right, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// WAL needs shared memory that network file systems do not give reliably.
bool onLocalDisk(const QString& nativePath) {
    struct statfs info {};
    // The folder is asked, not the file. When the question itself fails the place counts as local,
    // so WAL is still tried there.
    const QByteArray folder = QFile::encodeName(QFileInfo(nativePath).absolutePath());
    if (statfs(folder.constData(), &info) != 0)
        return true;
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969UL:       // NFS
    case 0x517BUL:       // SMB
    case 0xFF534D42UL:   // CIFS
    case 0xFE534D42UL:   // SMB2
    case 0x65735546UL:   // FUSE
        return false;
    default:
        return true;
    }
}

// The order of the tests decides: a declaration such as "FLOATING POINT" contains "INT" and so
// becomes dbLong before "FLOA" is looked for. An empty or unknown declaration gives dbMemo. This
// is only a first value, which loadTable replaces when the metadata has a row for the column.
int16_t typeFromDeclaration(const QString& declared) {
    const QString upper = declared.toUpper();
    if (upper.contains(QLatin1String("INT")))
        return dbLong;
    if (upper.contains(QLatin1String("REAL")) || upper.contains(QLatin1String("FLOA")) ||
        upper.contains(QLatin1String("DOUB")))
        return dbDouble;
    if (upper.contains(QLatin1String("BLOB")))
        return dbLongBinary;
    return dbMemo;
}

// The name with the letters A to Z folded; false for a name with any other
// character beyond ASCII.
bool asciiFolded(const QString& name, QString& folded) {
    // On a false return `folded` is left partly folded, so callers must not use it then.
    folded = name;
    for (QChar& c : folded) {
        const char16_t u = c.unicode();
        if (u >= 0x80)
            return false;
        if (u >= u'A' && u <= u'Z')
            c = QChar(char16_t(u + (u'a' - u'A')));
    }
    return true;
}

// A field's definition from its row of the columns table (type, size,
// attributes, zero length allowed, required).
void applyColumnMetadata(const Statement& row, Field& field) {
    // Column 0 is the column's name, which the caller has already used to choose the field. A NULL
    // in the row reads as 0, hence as false for the two flags.
    field.Type = int16_t(sqlite3_column_int(row.get(), 1));
    field.Size = sqlite3_column_int(row.get(), 2);
    field.Attributes = sqlite3_column_int(row.get(), 3);
    field.AllowZeroLength = sqlite3_column_int(row.get(), 4) != 0;
    field.Required = sqlite3_column_int(row.get(), 5) != 0;
}

int onlyReadingAuthoriser(void* context, int action, const char* first, const char* second, const char* database,
                          const char*) {
    const QString& allowed = *static_cast<const QString*>(context);
    switch (action) {
    case SQLITE_SELECT:
        return SQLITE_OK;
    case SQLITE_READ:
        // For SQLITE_READ `first` is the table's name. A table of the same name in the temp schema
        // or an attached database is refused, because only "main" or no database name passes.
        if (first && (!database || std::strcmp(database, "main") == 0) &&
            allowed.compare(QString::fromUtf8(first), Qt::CaseInsensitive) == 0)
            return SQLITE_OK;
        return SQLITE_DENY;
    case SQLITE_FUNCTION:
        // For a function the name comes in `second`, not in `first`.
        return second && qstricmp(second, "load_extension") == 0 ? SQLITE_DENY : SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

} // namespace

// SQLite keeps the address of table_, so this object must stay where it is until its destructor
// takes the authoriser off again.
OnlyReading::OnlyReading(Connection& connection, const QString& table) : db_(connection.handle()), table_(table) {
    sqlite3_set_authorizer(db_, onlyReadingAuthoriser, &table_);
}

// A connection has a single authoriser. Two of these objects on one connection must not overlap,
// since the end of either removes the check for both.
OnlyReading::~OnlyReading() { sqlite3_set_authorizer(db_, nullptr, nullptr); }

// Must run before any statement that compares or sorts a column declared with JETTEXT, as SQLite
// otherwise fails with an unknown collation. The aligned UTF-16 form lets compareText read the
// memory directly as QChar.
void RegisterJetCollation(sqlite3* db) {
    sqlite3_create_collation_v2(db, "JETTEXT", SQLITE_UTF16_ALIGNED, nullptr, compareText, nullptr);
}

// An inner quote is doubled, as SQL asks: a"b becomes "a""b". Names cannot be bound as parameters,
// so they go through here before they are put into a statement's text.
QString QuoteName(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Sets the DAO error for a SQLite code and returns what Fail returns, so that callers can return
// it directly. The code may be extended: its low byte is the primary one, so 1299 (NOT NULL) gives
// 1299 & 0xFF = 19, SQLITE_CONSTRAINT. `db` may be null, and then the code alone decides.
bool FailSqlite(sqlite3* db, int rc, const QString& name) {
    const int primary = rc & 0xFF;
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Fail(jet::Locked);
    case SQLITE_CONSTRAINT:
        // Only the extended code tells a missing value from the other constraints. A caller that
        // passes the bare primary code gets DuplicateKey for both.
        if (rc == SQLITE_CONSTRAINT_NOTNULL)
            return Fail(jet::FieldRequired, name);
        return Fail(jet::DuplicateKey);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return Fail(jet::UnrecognisedFormat, name);
    case SQLITE_READONLY:
        return Fail(jet::ReadOnly);
    case SQLITE_CANTOPEN: {
        // A side file (the log, its index) the account may not open: the
        // system's reason goes with the engine's error.
        const int systemError = db ? sqlite3_system_errno(db) : 0;
        if (systemError == EACCES || systemError == EPERM)
            return FailUnreadable(name.isEmpty() ? QString::fromUtf8(sqlite3_db_filename(db, "main")) : name,
                                  systemError);
        return Fail(jet::CannotOpenFile, name);
    }
    case SQLITE_IOERR:
    case SQLITE_FULL: {
        // A full disk is no damage and no fault of the disk: its text says
        // what it is, also where SQLite calls it an I/O error (the -shm
        // file that cannot grow).  Any other I/O error keeps the engine's
        // text with SQLite's and the system's reason.
        const int systemError = db ? sqlite3_system_errno(db) : 0;
        const QString sqliteText = message.isEmpty() ? QString::fromUtf8(sqlite3_errstr(rc)) : message;
        if (primary == SQLITE_FULL || systemError == ENOSPC || systemError == EDQUOT)
            return FailWithText(jet::DiskError, QStringLiteral("Not enough space on disk: database or disk is full."));
        QString reason = sqliteText;
        if (systemError != 0)
            reason += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(systemError));
        return FailWithText(jet::DiskError, ErrorText(jet::DiskError) + QStringLiteral(" (") + reason + QLatin1Char(')'));
    }
    case SQLITE_RANGE:
        return Fail(jet::TooFewParameters, QStringLiteral("1"));
    case SQLITE_AUTH:
        return Fail(jet::InvalidOperation);
    default:
        break;
    }
    // These failures share the general SQLITE_ERROR code, so only the message tells them apart.
    // The prefix is 15 characters long, so "no such table: Items" leaves "Items". Whatever matches
    // none of the texts below ends as SyntaxError with SQLite's own message.
    if (message.startsWith(QLatin1String("no such table: ")))
        return Fail(jet::TableNotFound, message.mid(15));
    if (message.startsWith(QLatin1String("no such column: ")))
        return Fail(jet::UnknownName, message.mid(16));
    if (message.startsWith(QLatin1String("table ")) && message.endsWith(QLatin1String(" already exists")))
        return Fail(jet::TableExists, name);
    if (message.startsWith(QLatin1String("duplicate column name")))
        return Fail(jet::FieldDefinedTwice);
    return Fail(jet::SyntaxError, message);
}

// ---- Statement ----

Statement::Statement(CachedStatement* entry) : entry_(entry), stmt_(entry->statement.get()) { entry_->lent = true; }

// The source is emptied, so the cache entry is given back exactly once, by the new holder.
Statement::Statement(Statement&& other) noexcept : entry_(other.entry_), stmt_(other.stmt_) {
    other.entry_ = nullptr;
    other.stmt_ = nullptr;
}

// The entry held so far goes back to the cache before the other is taken over. Without the self
// test, an assignment to itself would give its own entry away.
Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        reset();
        entry_ = other.entry_;
        stmt_ = other.stmt_;
        other.entry_ = nullptr;
        other.stmt_ = nullptr;
    }
    return *this;
}

Statement::~Statement() { reset(); }

// Gives the statement back to the cache: it is reset first and marked free afterwards, so prepare
// can lend it again. entry_ points into the connection's cache, so a Statement must be gone before
// its Connection is destroyed. Calling this twice does nothing more.
void Statement::reset() {
    if (entry_) {
        entry_->statement.reset();
        entry_->lent = false;
    }
    entry_ = nullptr;
    stmt_ = nullptr;
}

bool Statement::bind(int position, const QVariant& value) { return BindValue(stmt_, position, value); }

namespace {

// Counted in UTF-16 units. It is also the size of the stack buffer in bindTextInPlace, so
// asciiCopy must refuse anything longer.
constexpr qsizetype kAsciiBindLimit = 512;

// The text as ASCII bytes when it is short and holds no other character.
bool asciiCopy(const QString& text, char* out) {
    const qsizetype size = text.size();
    if (size > kAsciiBindLimit)
        return false;
    const char16_t* in = reinterpret_cast<const char16_t*>(text.utf16());
    // All units are OR-ed together and tested once after the loop. One unit of 0x80 or above
    // leaves a high bit set: 0x61 | 0xE9 = 0xE9, so the answer is false. `out` then holds cut-off
    // bytes and must not be used. No terminator is written, so the length must be passed on.
    char16_t seen = 0;
    for (qsizetype i = 0; i < size; ++i) {
        seen |= in[i];
        out[i] = char(in[i]);
    }
    return seen < 0x80;
}

// A text that stays unchanged until the step: ASCII copied as it binds
// (`copyAscii`), anything else bound where it lies as UTF-16.
[[gnu::noinline]] int bindTextInPlace(sqlite3_stmt* stmt, int position, const QString& text, bool copyAscii) {
    // This buffer ends with the function, so SQLite must take its own copy (SQLITE_TRANSIENT).
    // Keeping the function out of line means its 512 bytes of stack are used only on this path.
    char ascii[kAsciiBindLimit];
    if (copyAscii && asciiCopy(text, ascii))
        return sqlite3_bind_text(stmt, position, ascii, int(text.size()), SQLITE_TRANSIENT);
    // The length is in bytes, two per unit. SQLITE_STATIC makes no copy, so the caller's string
    // must stay alive and unchanged until the statement has run or the position is bound anew.
    return sqlite3_bind_text16(stmt, position, text.utf16(), int(text.size() * 2), SQLITE_STATIC);
}

} // namespace

// Binds one value; positions count from 1. With `outlivesStep` the caller promises that the
// variant stays unchanged until the step, which lets its text be bound without a copy. `scratch`
// must last as long, and each position needs its own: a second text in the same scratch would
// overwrite bytes that SQLite still points to.
bool BindValue(sqlite3_stmt* stmt_, int position, const QVariant& value, bool outlivesStep, std::string* scratch) {
    int rc = SQLITE_OK;
    const int type = value.typeId();
    if (type == QMetaType::UnknownType || type == QMetaType::Nullptr) {
        rc = sqlite3_bind_null(stmt_, position);
    } else {
        switch (type) {
        case QMetaType::Bool:
            // True is bound as -1, VB's own value for it. ColumnValue later returns it as the
            // integer -1, not as a Bool.
            rc = sqlite3_bind_int(stmt_, position, value.toBool() ? -1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(stmt_, position, value.toLongLong());
            break;
        // the kinds the layer stores its numbers as, read without conversion
        case QMetaType::LongLong:
            rc = sqlite3_bind_int64(stmt_, position, *static_cast<const qlonglong*>(value.constData()));
            break;
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt_, position, static_cast<double>(value.toFloat()));
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(stmt_, position, *static_cast<const double*>(value.constData()));
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // `bytes` ends with this case, so SQLite has to copy it.
            rc = sqlite3_bind_blob(stmt_, position, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QString:
            if (outlivesStep) {
                const QString& text = *static_cast<const QString*>(value.constData());
                // The database keeps its text as UTF-8: a short text of ASCII
                // alone is handed over as such, which spares SQLite turning
                // UTF-16 into UTF-8 at each step.
                if (scratch && text.size() <= kAsciiBindLimit) {
                    // When the text turns out not to be ASCII, the break below is not reached and
                    // the text is bound as UTF-16 instead. The bytes left in scratch are then
                    // unused.
                    scratch->resize(size_t(text.size()));
                    if (asciiCopy(text, scratch->data())) {
                        rc = sqlite3_bind_text(stmt_, position, scratch->data(), int(text.size()), SQLITE_STATIC);
                        break;
                    }
                }
                // With a scratch the ASCII form has already been tried or the text is too long for
                // it, so a second attempt is left out. Without one, the ASCII bytes are copied by
                // SQLite.
                rc = bindTextInPlace(stmt_, position, text, !scratch);
                break;
            }
            [[fallthrough]];
        default: {
            // Reached by text that may change before the step, and by other kinds, which are
            // stored in their text form. The local string ends here, hence the copy.
            const QString text = value.toString();
            rc = sqlite3_bind_text16(stmt_, position, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        return FailSqlite(sqlite3_db_handle(stmt_), rc);
    return true;
}

// `first` is the position of the first value, so a caller can bind the positions before it by
// itself. With 5 parameters and first = 3, 5 - 2 = 3 values are needed. Fewer fail before anything
// is bound; surplus values are ignored.
bool Statement::bindAll(const QVariantList& values, int first) {
    const int count = sqlite3_bind_parameter_count(stmt_);
    if (count - (first - 1) > values.size())
        return Fail(jet::TooFewParameters, QString::number(count - (first - 1)));
    for (int i = 0; i < values.size() && first + i <= count; ++i)
        if (!BindValue(stmt_, first + i, values[i]))
            return false;
    return true;
}

// Returns SQLITE_ROW, SQLITE_DONE or an error code, with the DAO error already set in the last
// case. The extended code and the message are read before the reset, and the reset ends the failed
// run so that it holds no locks.
int Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        const int extended = sqlite3_extended_errcode(sqlite3_db_handle(stmt_));
        FailSqlite(sqlite3_db_handle(stmt_), extended);
        sqlite3_reset(stmt_);
    }
    return rc;
}

QVariant Statement::column(int i) const { return ColumnValue(stmt_, i); }

// Goes by the kind of the stored value, not by the column's declared type: integers come back as
// qlonglong and floating numbers as double, whatever was bound.
QVariant ColumnValue(sqlite3_stmt* stmt_, int i) {
    // one call for the column, then its kind and value read from it (the
    // connection is used by one thread at a time)
    sqlite3_value* value = sqlite3_column_value(stmt_, i);
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(value));
    case SQLITE_TEXT: {
        // the file's own UTF-8, converted once (SQLite's UTF-16 form would be a second copy)
        const unsigned char* data = sqlite3_value_text(value);
        // The byte count must be asked after sqlite3_value_text, so that it is the length of the
        // UTF-8 form.
        const int bytes = sqlite3_value_bytes(value);
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(data), bytes));
    }
    case SQLITE_BLOB: {
        const void* data = sqlite3_value_blob(value);
        const int bytes = sqlite3_value_bytes(value);
        return QVariant(QByteArray(static_cast<const char*>(data), bytes));
    }
    default:
        // NULL becomes an invalid QVariant, which BindValue turns back into NULL.
        return QVariant();
    }
}

// ---- TableMeta ----

uint64_t NewFieldListId() {
    // Numbers start at 1, so 0 is free to mean "none yet". Relaxed order is enough, because only
    // the uniqueness of the number matters and no other data is published with it.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// The exact spelling comes first, which matters for names such as "Ä" and "ä": SQLite folds only
// ASCII letters and allows both in one table. In the lower-case map the later column has replaced
// the earlier one. Returns -1 for an unknown name.
int TableMeta::columnIndex(const QString& columnName) const {
    auto it = byName.constFind(columnName);
    if (it != byName.constEnd())
        return it.value();
    return byLowerName.value(columnName.toLower(), -1);
}

// The pointer leads into this TableMeta's own list and is valid only as long as the TableMeta is.
const IndexMeta* TableMeta::index(const QString& indexName) const {
    for (const IndexMeta& meta : indexes)
        if (meta.def.Name.compare(indexName, Qt::CaseInsensitive) == 0)
            return &meta;
    return nullptr;
}

const IndexMeta* TableMeta::primaryIndex() const {
    for (const IndexMeta& meta : indexes)
        if (meta.def.Primary)
            return &meta;
    return nullptr;
}

// ---- Connection ----

Connection::~Connection() {
    // statements first: the connection closes only once they are finalised
    statements_.clear();
}

// An expired entry gives nullptr from lock(), just like a path that was never opened. Whether the
// connection is read-only is left for the caller to check.
std::shared_ptr<Connection> Connection::Find(const QString& nativePath) {
    QMutexLocker lock(&poolMutex());
    auto it = pool().find(poolKey(nativePath));
    return it == pool().end() ? nullptr : it->second.lock();
}

// The strong references are taken under the mutex, so every connection in the list stays open for
// as long as the caller keeps the list.
std::vector<std::shared_ptr<Connection>> Connection::All() {
    QMutexLocker lock(&poolMutex());
    std::vector<std::shared_ptr<Connection>> open;
    for (auto& entry : pool())
        if (auto connection = entry.second.lock())
            open.push_back(connection);
    return open;
}

// Returns nullptr with the DAO error set when anything fails. With `create` the file must not
// exist yet; otherwise a connection already open on the file is shared and nothing is opened
// twice.
std::shared_ptr<Connection> Connection::Open(const QString& nativePath, bool readOnly, bool create) {
    const QFileInfo info(nativePath);
    if (create) {
        if (info.exists()) {
            Fail(jet::DatabaseExists);
            return nullptr;
        }
        if (!QFileInfo(info.absolutePath()).isDir()) {
            Fail(jet::InvalidPath, info.absolutePath());
            return nullptr;
        }
    } else {
        if (auto existing = Find(nativePath)) {
            // A read-only connection cannot serve a caller that wants to write. The other way
            // round is allowed: a reader is given the writable connection.
            if (existing->readOnly_ && !readOnly) {
                Fail(jet::FileInUse, nativePath);
                return nullptr;
            }
            return existing;
        }
        if (!info.exists() || info.isDir()) {
            // a folder the account may not enter hides no missing file
            struct stat st;
            // stat succeeds for a folder, so a path that names a folder is reported as not found,
            // like a missing file.
            if (::stat(QFile::encodeName(nativePath).constData(), &st) != 0 && errno != ENOENT && errno != ENOTDIR)
                FailUnreadable(nativePath, errno);
            else
                Fail(jet::FileNotFound, nativePath);
            return nullptr;
        }
        // Only a file that was read and is not a database is one the engine
        // does not recognise: one that could not be read is named with the
        // system's reason, and nobody offers to repair it.
        QString problem;
        int systemError = 0;
        switch (CheckDatabaseHeader(nativePath, problem, &systemError)) {
        case HeaderState::Unreadable:
            FailUnreadable(nativePath, systemError);
            return nullptr;
        case HeaderState::NotADatabase:
            Fail(jet::UnrecognisedFormat, nativePath);
            return nullptr;
        case HeaderState::Sound:
            break;
        }
    }

    std::shared_ptr<Connection> connection(new Connection());
    connection->path_ = nativePath;
    connection->readOnly_ = readOnly;
    // A connection is used by one thread at a time (its statement cache and
    // transaction state are not shared between threads), so SQLite's own
    // lock around every call is left out.
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    if (create)
        flags |= SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE;
    int rc = connection->db_.open(nativePath, flags);
    if (rc != SQLITE_OK) {
        // No handle is passed, so the code alone decides: SQLITE_CANTOPEN becomes CannotOpenFile
        // with this path.
        FailSqlite(nullptr, rc, nativePath);
        return nullptr;
    }
    sqlite3* db = connection->db_.get();
    // The bound is read once, here. A later change of it affects only connections opened
    // afterwards.
    sqlite3_busy_timeout(db, busyTimeoutMs.load());
    RegisterJetCollation(db);

    // Reading the schema shows whether the file is a database at all.
    if (!connection->db_.exec("SELECT count(*) FROM sqlite_master")) {
        FailSqlite(db, connection->db_.errorCode(), nativePath);
        return nullptr;
    }
    if (!readOnly) {
        // Both results are ignored on purpose of use: where WAL is refused, the connection goes on
        // in the journal mode it has. With WAL, synchronous=NORMAL may lose the last commits in a
        // power cut but leaves the database consistent. A file on a network disk keeps its own
        // mode.
        if (onLocalDisk(nativePath)) {
            connection->db_.exec("PRAGMA journal_mode=WAL");
            connection->db_.exec("PRAGMA synchronous=NORMAL");
        }
        // Metadata tables are made only in a new file. An existing file without them still opens,
        // and loadTable then works from the declared types alone.
        if (create && !connection->ensureMetadataTables())
            return nullptr;
    }
    {
        QMutexLocker lock(&poolMutex());
        // Entered only after every check has passed, so Find never returns a half-opened
        // connection. The file exists by now, also after a create, so its key is the canonical
        // path.
        pool()[poolKey(nativePath)] = connection;
    }
    return connection;
}

bool Connection::ensureMetadataTables() {
    // The NOCASE keys make "Items" and "ITEMS" one table here, as in SQLite's own names. NextValue
    // serves nextCounterValue, and Columns holds an index's fields as one text that loadTable
    // takes apart.
    const QString sql = QStringLiteral(
        "CREATE TABLE IF NOT EXISTS %1 (TableName TEXT COLLATE NOCASE NOT NULL, "
        "ColumnName TEXT COLLATE NOCASE NOT NULL, Type INTEGER, Size INTEGER, Attributes INTEGER, "
        "AllowZeroLength INTEGER, Required INTEGER, NextValue INTEGER, PRIMARY KEY (TableName, ColumnName));"
        "CREATE TABLE IF NOT EXISTS %2 (TableName TEXT COLLATE NOCASE NOT NULL, "
        "IndexName TEXT COLLATE NOCASE NOT NULL, PhysicalName TEXT NOT NULL, IsPrimary INTEGER, "
        "IsUnique INTEGER, IgnoreNulls INTEGER, Required INTEGER, Columns TEXT, "
        "PRIMARY KEY (TableName, IndexName));")
                            .arg(QLatin1String(kColumnsTable), QLatin1String(kIndexesTable));
    if (!exec(sql))
        return false;
    // Saves loadTable the question to sqlite_master, which it asks only while metadataKnown_ is
    // false.
    metadataKnown_ = true;
    hasMetadata_ = true;
    return true;
}

// Removes the rows of tables and indexes that are gone; otherwise a new table of the same name
// would inherit the old column definitions. The result is not looked at, so in a file without
// metadata tables this simply removes nothing.
void Connection::dropStaleMetadata() {
    invalidateSchema();
    db_.exec("DELETE FROM MSysDaoColumns WHERE TableName NOT IN "
             "(SELECT name FROM sqlite_master WHERE type = 'table');"
             "DELETE FROM MSysDaoIndexes WHERE PhysicalName NOT IN "
             "(SELECT name FROM sqlite_master WHERE type = 'index')");
}

size_t Connection::SqlTextHash::operator()(const std::string& sql) const noexcept {
    constexpr size_t kPart = 96;
    const std::hash<std::string_view> hash;
    // Texts of up to 192 bytes are hashed whole. Of a longer one only the first and last 96 bytes
    // and the length count: at 200 bytes the 8 in the middle are left out. Texts that differ only
    // there share a hash but stay separate, because the map still compares the full text.
    if (sql.size() <= 2 * kPart)
        return hash(sql);
    const std::string_view text(sql);
    return hash(text.substr(0, kPart)) ^ (hash(text.substr(text.size() - kPart)) * 31) ^ sql.size();
}

Statement Connection::prepare(const QString& sql) { return prepare(sql.toStdString()); }

// One text can have several entries: while a statement is lent, a second request for the same SQL,
// as in a nested loop, needs one of its own. Returns an empty Statement with the error set when
// the SQL does not compile, so callers must test it before use.
Statement Connection::prepare(const std::string& sql) {
    const auto [first, last] = statements_.equal_range(sql);
    for (auto it = first; it != last; ++it) {
        CachedStatement& entry = *it->second;
        if (!entry.lent) {
            entry.lastUse = ++useCounter_;
            return Statement(&entry);
        }
    }
    if (statements_.size() >= kStatementCacheLimit)
        evictIdleStatements();
    auto entry = std::make_unique<CachedStatement>();
    entry->statement = platform::SqliteStatement(db_.get(), sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT);
    if (!entry->statement.ok()) {
        FailSqlite(db_.get(), db_.errorCode());
        return Statement();
    }
    entry->lastUse = ++useCounter_;
    // The pointer is taken before the entry moves into the map. Each entry has its own allocation,
    // so its address holds when the map grows or other entries are erased.
    CachedStatement* lent = entry.get();
    statements_.emplace(sql, std::move(entry));
    return Statement(lent);
}

// Finalises the older half of the statements nobody holds; a statement that
// is lent out stays whatever its age.
void Connection::evictIdleStatements() {
    std::vector<uint64_t> ages;
    for (const auto& entry : statements_)
        if (!entry.second->lent)
            ages.push_back(entry.second->lastUse);
    if (ages.empty())
        return;
    // Finds the age in the middle without sorting the whole list. With idle ages 5, 9, 12 and 20
    // the middle is index 2, age 12, so 5, 9 and 12 go and 20 stays. A single idle statement is
    // evicted too.
    auto middle = ages.begin() + ptrdiff_t(ages.size() / 2);
    std::nth_element(ages.begin(), middle, ages.end());
    const uint64_t newestEvicted = *middle;
    for (auto it = statements_.begin(); it != statements_.end();) {
        if (!it->second->lent && it->second->lastUse <= newestEvicted)
            it = statements_.erase(it);
        else
            ++it;
    }
}

// The text may hold several statements. They run in turn until one fails, and those before it
// stand unless a transaction or savepoint surrounds them.
bool Connection::exec(const QString& sql) {
    noteOutsideStatement();
    char* message = nullptr;
    const int rc = sqlite3_exec(db_.get(), sql.toUtf8().constData(), nullptr, nullptr, &message);
    // The copy of the message belongs to the caller and must be freed with SQLite's own function.
    // FailSqlite reads the text from the connection instead.
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        return FailSqlite(db_.get(), db_.errorCode());
    return true;
}

bool Connection::rebuildOldCollations() {
    // the schema text as SQLite keeps it, with the old collation's name replaced
    auto standard = [](QString sql) {
        // Matches the name with or without quotes and in any case, so both COLLATE "JETTEXT" and
        // collate jettext become COLLATE NOCASE.
        static const QRegularExpression old(QStringLiteral("\\bCOLLATE\\s+\"?JETTEXT\"?"),
                                            QRegularExpression::CaseInsensitiveOption);
        return sql.replace(old, QStringLiteral("COLLATE NOCASE"));
    };
    // The list is complete and its statement given back before any table is changed, because DROP
    // TABLE fails while a SELECT on the connection is unfinished.
    std::vector<std::pair<QString, QString>> tables;   // name, CREATE TABLE text
    {
        Statement stmt = prepare(QStringLiteral(
            "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND sql LIKE '%JETTEXT%' ORDER BY rowid"));
        if (!stmt)
            return false;
        while (stmt.step() == SQLITE_ROW)
            tables.emplace_back(stmt.column(0).toString(), stmt.column(1).toString());
    }
    if (tables.empty())
        return true;
    // The table is made anew under a name of its own, filled, and takes the
    // old one's place; then its indexes are made again.
    auto rebuild = [&](const QString& name, const QString& createSql) {
        // Everything from the first parenthesis on is reused, and the part before it, with the
        // table's name, is written anew: CREATE TABLE Items (Id INTEGER) becomes CREATE TABLE
        // "Items~rebuild" (Id INTEGER).
        const qsizetype open = createSql.indexOf(QLatin1Char('('));
        QStringList indexes, columns;
        {
            // Read before the table is dropped, since its indexes vanish with it. Indexes without
            // SQL text are those SQLite makes for PRIMARY KEY and UNIQUE, and the new CREATE TABLE
            // brings them back by itself.
            Statement stmt = prepare(QStringLiteral(
                "SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 AND sql IS NOT NULL ORDER BY rowid"));
            if (!stmt || !stmt.bind(1, name))
                return false;
            while (stmt.step() == SQLITE_ROW)
                indexes << stmt.column(0).toString();
        }
        {
            Statement stmt = prepare(QStringLiteral("SELECT name FROM pragma_table_info(?1) ORDER BY cid"));
            if (!stmt || !stmt.bind(1, name))
                return false;
            while (stmt.step() == SQLITE_ROW)
                columns << QuoteName(stmt.column(0).toString());
        }
        if (open < 0 || columns.isEmpty())
            return Fail(jet::UnrecognisedFormat, name);
        const QString rebuilt = QuoteName(name + QStringLiteral("~rebuild"));
        // The rowid is copied by name, so each row keeps its number in the new table.
        const QString list = QStringLiteral("rowid, ") + columns.join(QStringLiteral(", "));
        // The order matters: the old name is free only after the DROP, and the indexes come after
        // the rename because their texts name the table by its old name.
        if (!exec(QStringLiteral("CREATE TABLE %1 %2").arg(rebuilt, standard(createSql.mid(open)))) ||
            !exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(rebuilt, list, QuoteName(name))) ||
            !exec(QStringLiteral("DROP TABLE %1").arg(QuoteName(name))) ||
            !exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(rebuilt, QuoteName(name))))
            return false;
        for (const QString& index : indexes)
            if (!exec(standard(index)))
                return false;
        return true;
    };
    // A savepoint works both inside an open transaction and outside one, and makes the change hold
    // for all tables or for none.
    if (!exec(QStringLiteral("SAVEPOINT dao_collation")))
        return false;
    bool ok = true;
    for (const auto& [name, createSql] : tables)
        if (!(ok = rebuild(name, createSql)))
            break;
    ok = ok && exec(QStringLiteral("RELEASE dao_collation"));
    if (!ok) {
        // The rollback runs SQL of its own that can set another error, so the first one is kept
        // and put back. ROLLBACK TO leaves the savepoint standing, and RELEASE then removes it.
        const Error error = Err();
        exec(QStringLiteral("ROLLBACK TO dao_collation; RELEASE dao_collation"));
        Err() = error;
    }
    invalidateSchema();
    return ok;
}

// SQLite raises this number with every schema change, also one made by another program, so a
// different number makes all cached definitions stale. Returns false when the number cannot be
// read.
bool Connection::checkSchemaVersion() {
    Statement stmt = prepare(QStringLiteral("PRAGMA schema_version"));
    if (!stmt)
        return false;
    if (stmt.step() != SQLITE_ROW)
        return false;
    const int64_t version = sqlite3_column_int64(stmt.get(), 0);
    if (version != schemaVersion_) {
        tables_.clear();
        metadataKnown_ = false;
        schemaVersion_ = version;
    }
    return true;
}

// Needed where the number alone would mislead. A change inside a transaction may raise it from 7
// to 8, a rollback returns it to 7, and the next change makes it 8 again with another schema
// behind it.
void Connection::invalidateSchema() {
    tables_.clear();
    metadataKnown_ = false;
    schemaVersion_ = -1;
}

std::vector<QString> Connection::tableNames() {
    std::vector<QString> names;
    // The underscore is escaped because LIKE takes a bare one for any character, which would hide
    // a table named "sqliteXdata" as well. An empty list can mean no tables or a failed query.
    Statement stmt = prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
        "AND name NOT IN ('MSysDaoColumns', 'MSysDaoIndexes') ORDER BY rowid"));
    if (!stmt)
        return names;
    while (stmt.step() == SQLITE_ROW)
        names.push_back(stmt.column(0).toString());
    return names;
}

// The pointer belongs to the cache: it must not be kept across a later call that may find the
// schema changed, nor across a rollback. A table that is not found is not remembered, so it is
// looked up again each time.
const TableMeta* Connection::table(const QString& name) {
    if (!checkSchemaVersion())
        return nullptr;
    const QString key = name.toLower();
    auto it = tables_.constFind(key);
    if (it != tables_.constEnd())
        return it.value().get();
    std::unique_ptr<TableMeta> meta = loadTable(name);
    if (!meta)
        return nullptr;
    auto shared = std::shared_ptr<TableMeta>(std::move(meta));
    tables_.insert(key, shared);
    return shared.get();
}

std::unique_ptr<TableMeta> Connection::loadTable(const QString& name) {
    // The metadata tables are treated as if they did not exist, in any spelling.
    if (name.compare(QLatin1String(kColumnsTable), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String(kIndexesTable), Qt::CaseInsensitive) == 0)
        return nullptr;
    QString actualName;
    {
        // Fetches the name as the file spells it, whatever spelling was asked for. The later
        // queries compare with this form.
        Statement stmt = prepare(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"));
        if (!stmt || !stmt.bind(1, name) || stmt.step() != SQLITE_ROW)
            return nullptr;
        actualName = stmt.column(0).toString();
    }
    if (!metadataKnown_) {
        Statement stmt = prepare(QStringLiteral(
            "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'MSysDaoColumns'"));
        hasMetadata_ = stmt && stmt.step() == SQLITE_ROW && sqlite3_column_int(stmt.get(), 0) > 0;
        metadataKnown_ = true;
    }

    auto meta = std::make_unique<TableMeta>();
    meta->name = actualName;
    {
        Statement stmt = prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?1) ORDER BY cid"));
        if (!stmt || !stmt.bind(1, actualName))
            return nullptr;
        while (stmt.step() == SQLITE_ROW) {
            Field field;
            field.Name = stmt.column(0).toString();
            field.Type = typeFromDeclaration(stmt.column(1).toString());
            field.AllowZeroLength = true;
            field.OrdinalPosition = int16_t(meta->columns.size());
            meta->columns.push_back(field);
        }
    }
    if (hasMetadata_) {
        Statement stmt = prepare(QStringLiteral(
            "SELECT ColumnName, Type, Size, Attributes, AllowZeroLength, Required FROM MSysDaoColumns "
            "WHERE TableName = ?1"));
        if (stmt && stmt.bind(1, actualName)) {
            // The columns by name with the letters A to Z folded, when every
            // name is ASCII (case-insensitive comparison of ASCII names is
            // that folding); otherwise each row is compared with every field.
            QHash<QString, int> byAsciiName;
            bool asciiNames = true;
            for (int i = 0; asciiNames && i < int(meta->columns.size()); ++i) {
                QString folded;
                asciiNames = asciiFolded(meta->columns[size_t(i)].Name, folded);
                if (asciiNames)
                    byAsciiName.insert(folded, i);
            }
            while (stmt.step() == SQLITE_ROW) {
                const QString columnName = stmt.column(0).toString();
                QString folded;
                if (asciiNames && asciiFolded(columnName, folded)) {
                    const auto found = byAsciiName.constFind(folded);
                    // A metadata row for a column the table no longer has is passed over.
                    if (found == byAsciiName.constEnd())
                        continue;
                    applyColumnMetadata(stmt, meta->columns[size_t(found.value())]);
                    continue;
                }
                for (Field& field : meta->columns) {
                    if (field.Name.compare(columnName, Qt::CaseInsensitive) != 0)
                        continue;
                    applyColumnMetadata(stmt, field);
                }
            }
        }
    }
    // Both maps must be filled before the indexes are read, because columnIndex looks the index
    // fields up in them.
    for (int i = 0; i < int(meta->columns.size()); ++i) {
        meta->byName.insert(meta->columns[i].Name, i);
        meta->byLowerName.insert(meta->columns[i].Name.toLower(), i);
        if (meta->columns[i].Attributes & dbAutoIncrField)
            meta->autoIncrColumn = i;
    }
    if (hasMetadata_) {
        // The join leaves out rows whose index is gone from the file, and the order is that of
        // sqlite_master.
        Statement stmt = prepare(QStringLiteral(
            "SELECT m.IndexName, m.PhysicalName, m.IsPrimary, m.IsUnique, m.IgnoreNulls, m.Required, m.Columns "
            "FROM MSysDaoIndexes m JOIN sqlite_master s ON s.type = 'index' AND s.name = m.PhysicalName "
            "WHERE m.TableName = ?1 ORDER BY s.rowid"));
        if (stmt && stmt.bind(1, actualName)) {
            while (stmt.step() == SQLITE_ROW) {
                IndexMeta index;
                index.def.Name = stmt.column(0).toString();
                index.physicalName = stmt.column(1).toString();
                index.def.Primary = sqlite3_column_int(stmt.get(), 2) != 0;
                index.def.Unique = sqlite3_column_int(stmt.get(), 3) != 0;
                index.def.IgnoreNulls = sqlite3_column_int(stmt.get(), 4) != 0;
                index.def.Required = sqlite3_column_int(stmt.get(), 5) != 0;
                bool complete = true;
                // The first character of each part is the direction and is cut off: "-Date" is
                // Date descending, and any other first character, as in "+Name", means ascending.
                for (const QString& part : stmt.column(6).toString().split(QChar(0x1F), Qt::SkipEmptyParts)) {
                    IndexField field;
                    field.Descending = part.startsWith(QLatin1Char('-'));
                    field.Name = part.mid(1);
                    const int position = meta->columnIndex(field.Name);
                    if (position < 0)
                        complete = false;
                    index.def.Fields.push_back(field);
                    index.columns.push_back(position);
                }
                // An index that names an unknown column is left out whole, so the positions in
                // every listed index are valid.
                if (complete)
                    meta->indexes.push_back(index);
            }
        }
    }
    // The rowid comes first, so column i of the table is result column i + 1: the first field is
    // read at 1.
    QStringList select{QStringLiteral("rowid")};
    for (const Field& field : meta->columns)
        select << QuoteName(field.Name);
    meta->selectList = select.join(QStringLiteral(", "));
    return meta;
}

// SQLite rolls a whole transaction back by itself when a write of it meets
// a full disk or an I/O error; the levels above then stand on nothing.  From
// then on until the outermost level ends, every level fails with that
// error: no savepoint begins a new transaction of its own, and no commit
// says that what was rolled back was written.
bool Connection::transactionLost() {
    // Autocommit being on while a level is still open shows that SQLite has ended the transaction
    // by itself. Once noticed, the flag keeps the answer true until rollback reaches level 0.
    if (txLevel_ == 0 || (!lostTransaction_ && !sqlite3_get_autocommit(db_.get())))
        return false;
    if (!lostTransaction_) {
        lostTransaction_ = true;
        // The error standing at this moment is kept as the cause and given again at every later
        // level. Only when none is set does the general text stand in.
        lostError_ = Err() ? Err() : Error{jet::NoTransaction, QStringLiteral(
                                               "The database rolled the transaction back after a write of it failed.")};
    }
    Err() = lostError_;
    return true;
}

bool Connection::begin() {
    if (transactionLost())
        return false;
    // BEGIN IMMEDIATE takes the write lock at once, so waiting for another writer happens here and
    // not at the first write. Inner levels are savepoints named by their level: a second begin
    // makes dao_2, which the matching commit releases.
    const bool ok = txLevel_ == 0 ? exec(QStringLiteral("BEGIN IMMEDIATE"))
                                  : exec(QStringLiteral("SAVEPOINT dao_%1").arg(txLevel_ + 1));
    if (ok)
        ++txLevel_;
    return ok;
}

bool Connection::commit() {
    if (txLevel_ == 0)
        return Fail(jet::NoTransaction);
    if (transactionLost())
        return false;
    // Releasing an inner level only merges it into the one outside; nothing is lasting before the
    // outermost COMMIT. The level drops only on success, so after a failed COMMIT the caller can
    // still try again or roll back.
    const bool ok = txLevel_ == 1 ? exec(QStringLiteral("COMMIT"))
                                  : exec(QStringLiteral("RELEASE dao_%1").arg(txLevel_));
    if (ok)
        --txLevel_;
    return ok;
}

bool Connection::rollback() {
    if (txLevel_ == 0)
        return Fail(jet::NoTransaction);
    // Taken first, because transactionLost replaces the current error.
    const Error before = Err();
    // Nothing is left to roll back when SQLite did it already: the error
    // that made it do so stays the one to tell.
    bool ok = transactionLost();
    if (!ok)
        ok = exec(txLevel_ == 1 ? QStringLiteral("ROLLBACK")
                                : QStringLiteral("ROLLBACK TO dao_%1; RELEASE dao_%1").arg(txLevel_));
    // Asked again because SQLite may have ended the transaction in the meantime, and then the
    // failed ROLLBACK counts as done. In a lost transaction each level just counts down: three
    // open levels still need three calls.
    if (!ok && transactionLost())
        ok = true;
    if (ok && lostTransaction_)
        Err() = before ? before : lostError_;
    if (ok)
        --txLevel_;
    // Cleared only at the outermost level, so the next begin starts afresh.
    if (txLevel_ == 0)
        lostTransaction_ = false;
    // Tables made or changed inside the transaction may be gone now, so no cached definition is
    // kept.
    invalidateSchema();
    return ok;
}

// The table must have a counter column, as autoIncrColumn is used unchecked. Reading and storing
// are separate statements, so only a write transaction around both keeps another program from
// getting the same number.
bool Connection::nextCounterValue(const TableMeta& table, int64_t& value) {
    const Field& field = table.columns[size_t(table.autoIncrColumn)];
    int64_t next = 1;
    {
        Statement stmt = prepare(QStringLiteral("SELECT max(%1) FROM %2")
                                     .arg(QuoteName(field.Name), QuoteName(table.name)));
        if (!stmt || stmt.step() != SQLITE_ROW)
            return false;
        // max() over an empty table is NULL, which reads as 0, so the first number is 1.
        next = sqlite3_column_int64(stmt.get(), 0) + 1;
    }
    if (hasMetadata_) {
        Statement stmt = prepare(QStringLiteral(
            "SELECT NextValue FROM MSysDaoColumns WHERE TableName = ?1 AND ColumnName = ?2"));
        if (stmt && stmt.bind(1, table.name) && stmt.bind(2, field.Name) && stmt.step() == SQLITE_ROW)
            next = std::max<int64_t>(next, sqlite3_column_int64(stmt.get(), 0));
    }
    value = next;
    if (hasMetadata_) {
        Statement stmt = prepare(QStringLiteral(
            "UPDATE MSysDaoColumns SET NextValue = ?3 WHERE TableName = ?1 AND ColumnName = ?2"));
        if (!stmt || !stmt.bind(1, table.name) || !stmt.bind(2, field.Name) || !stmt.bind(3, qlonglong(next + 1)))
            return false;
        if (stmt.step() != SQLITE_DONE)
            return false;
    }
    return true;
}

} // namespace orvale::platform::dao::detail

namespace orvale::platform::dao {

// A negative value counts as 0, which makes a locked database fail at once instead of waiting.
// Connections already open keep the bound they were opened with.
void SetLockWaitMilliseconds(int milliseconds) { detail::busyTimeoutMs = std::max(0, milliseconds); }

} // namespace orvale::platform::dao
