// Inside the data-access layer: one SQLite connection per database file and
// process, shared by every Database object on that file (so that they share
// the workspace's transactions and never lock each other out), with its cache
// of prepared statements and of the DAO schema kept beside the tables.
// Nothing outside platform/dao includes this header.
#pragma once
#include "platform/Sqlite.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/DaoTypes.h"
#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvale::platform::dao::detail {

// Metadata tables of the layer: DAO field types, sizes and attributes, and
// index definitions with their logical names.  They are hidden from TableDefs.
inline constexpr const char* kColumnsTable = "MSysDaoColumns";
inline constexpr const char* kIndexesTable = "MSysDaoIndexes";

struct IndexMeta {
    Index def;
    QString physicalName;
    std::vector<int> columns;   // positions in TableMeta::columns
};

// What the recordsets on one table work out once and then share: the texts
// of their statements and the storage facts of the columns.  It belongs to
// one reading of the table's schema, so a changed schema starts it afresh.
struct TableTexts {
    // INSERT and UPDATE texts by the set of table columns they assign
    std::unordered_map<std::vector<bool>, std::string> insertSql;
    std::unordered_map<std::vector<bool>, std::string> updateSql;
    // one-row reads of a table recordset, by index, direction and condition
    QHash<QString, std::string> fetchSql;
    // per column: a value bound for its field type is stored unchanged
    bool storedAsBoundKnown = false;
    std::vector<bool> storedAsBound;
};

// A number no other list of fields in the process has had: recordsets that
// show one list give its number, so a caller's positions of fields found
// under it hold for each of them.
uint64_t NewFieldListId();

// Read once per schema and never changed after: the connection and the
// recordsets on the table share one.
struct TableMeta : std::enable_shared_from_this<TableMeta> {
    uint64_t fieldListId = NewFieldListId();   // the list of `columns`
    QString name;
    std::vector<Field> columns;
    std::vector<IndexMeta> indexes;
    QHash<QString, int> byName;        // exact names
    QHash<QString, int> byLowerName;   // case-insensitive look-up
    int autoIncrColumn = -1;
    QString selectList;   // "rowid" and every column, quoted: what a table recordset reads
    // shared by the copies recordsets take of this reading of the schema
    std::shared_ptr<TableTexts> texts = std::make_shared<TableTexts>();

    int columnIndex(const QString& columnName) const;
    const IndexMeta* index(const QString& indexName) const;
    const IndexMeta* primaryIndex() const;
};

QString QuoteName(const QString& name);

// Maps an SQLite result code to the engine's error and sets Err().
bool FailSqlite(sqlite3* db, int rc, const QString& name = {});

class Connection;

// Registers the case-blind sort order ("JETTEXT") that files made by earlier
// versions of the layer name in their schema, so they still open; new files
// use SQLite's own NOCASE.
void RegisterJetCollation(sqlite3* db);

// Binding and reading values of any prepared statement.
// `outlivesStep`: the QVariant itself stays unchanged until the statement has
// run, so its text is bound where it lies instead of copied.
// `scratch`, when given, lives until the step too: a text of ASCII alone is
// copied into it and bound from there without a further copy.
bool BindValue(sqlite3_stmt* stmt, int position, const QVariant& value, bool outlivesStep = false,
               std::string* scratch = nullptr);
QVariant ColumnValue(sqlite3_stmt* stmt, int i);

struct CachedStatement;

// A prepared statement lent by the connection's cache.  While it lives the
// statement is its holder's alone: the cache neither lends it twice nor
// finalises it.  It is reset and its bindings cleared when it goes out of
// scope, so no statement stays active between calls.  (Exported for the
// layer's own tests of the cache.)
class ORVALE_PLATFORM_EXPORT Statement {
public:
    Statement() = default;
    explicit Statement(CachedStatement* entry);
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }
    bool bind(int position, const QVariant& value);
    bool bindAll(const QVariantList& values, int first = 1);
    // SQLITE_ROW, SQLITE_DONE, or an error (Err() set).
    int step();
    QVariant column(int i) const;
    // Gives the statement back to the cache.
    void reset();

private:
    CachedStatement* entry_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

// An entry of the statement cache.
struct CachedStatement {
    SqliteStatement statement;
    bool lent = false;
    uint64_t lastUse = 0;
};

class ORVALE_PLATFORM_EXPORT Connection {
public:
    ~Connection();

    // The shared connection of a file (native path), opened on first use.
    // `create`: make a new file (fails when one exists).
    static std::shared_ptr<Connection> Open(const QString& nativePath, bool readOnly, bool create);
    // The open connection of a file in this process, if any.
    static std::shared_ptr<Connection> Find(const QString& nativePath);
    // Every open connection (for the workspace's transactions).
    static std::vector<std::shared_ptr<Connection>> All();

    sqlite3* handle() const { return db_.get(); }
    const QString& path() const { return path_; }
    bool readOnly() const { return readOnly_; }

    // A statement from the cache, prepared on first use.  A statement that
    // is lent out is never lent again nor evicted: a second user of the same
    // text gets a statement of its own.
    Statement prepare(const QString& sql);
    Statement prepare(const std::string& sql);
    // Runs statements without results and without parameters (DDL, pragmas).
    bool exec(const QString& sql);

    // Counts the statements run outside the statement cache (exec, the
    // caller's own SQL, transactions and savepoints): a recordset that read
    // a row under one count and finds it unchanged knows that nothing but
    // the cached statements, whose changes SQLite counts, touched the file.
    uint64_t outsideStatements() const { return outsideStatements_; }
    void noteOutsideStatement() { ++outsideStatements_; }

    // Schema of a table from the layer's metadata (or derived from SQLite for
    // tables the layer did not make); nullptr when the table does not exist.
    const TableMeta* table(const QString& name);
    std::vector<QString> tableNames();
    void invalidateSchema();

    // Workspace transactions: the connection's own nesting level.
    int transactionLevel() const { return txLevel_; }
    bool begin();
    bool commit();
    bool rollback();

    // The next value of an automatic counter column (within the current write).
    bool nextCounterValue(const TableMeta& table, int64_t& value);

    // Rebuilds every table whose schema names the old JETTEXT collation with
    // NOCASE in its place (rows, rowids and indexes kept), in one savepoint.
    bool rebuildOldCollations();

    bool ensureMetadataTables();
    // Removes the definitions of tables and indexes that no longer exist.
    void dropStaleMetadata();

private:
    Connection() = default;
    bool checkSchemaVersion();
    std::unique_ptr<TableMeta> loadTable(const QString& name);

    void evictIdleStatements();

    platform::SqliteDatabase db_;
    QString path_;
    bool readOnly_ = false;
    int txLevel_ = 0;
    // SQLite rolled the open transaction back itself, with this error.
    bool lostTransaction_ = false;
    Error lostError_;
    bool transactionLost();
    int64_t schemaVersion_ = -1;
    // A statement text is hashed by its length, its start and its end: the
    // texts of one table's statements differ there (the columns assigned,
    // the condition and order), and a long text is not read whole at every
    // prepare.  Equal hashes are still told apart by the whole text.
    struct SqlTextHash {
        size_t operator()(const std::string& sql) const noexcept;
    };
    std::unordered_multimap<std::string, std::unique_ptr<CachedStatement>, SqlTextHash> statements_;
    uint64_t useCounter_ = 0;
    uint64_t outsideStatements_ = 0;
    QHash<QString, std::shared_ptr<TableMeta>> tables_;   // lower-case name
    bool metadataKnown_ = false;
    bool hasMetadata_ = false;
};

// While it lives, statements prepared on the connection may read one table
// (in any sub-query too) and call functions, and nothing else: another
// table, the schema, a pragma, attach, every write are refused as the
// statement is prepared (SQLite's authoriser; prepare then fails with
// SQLITE_AUTH).  Statements prepared before or after are not concerned.
class OnlyReading {
public:
    OnlyReading(Connection& connection, const QString& table);
    ~OnlyReading();
    OnlyReading(const OnlyReading&) = delete;
    OnlyReading& operator=(const OnlyReading&) = delete;

private:
    sqlite3* db_;
    QString table_;
};

// Value conversion between the DAO field types and SQLite storage.
// ToStorage checks and converts what a caller assigns to a field (false and
// Err() set on overflow, conversion error or a text too long); FromStorage
// gives the QVariant of the field's type (Single as float, Boolean as bool).
bool ToStorage(const Field& field, const QVariant& value, QVariant& stored);
QVariant FromStorage(const Field& field, const QVariant& stored);
// The SQLite column declaration of a DAO field.
QString ColumnDeclaration(const Field& field);

} // namespace orvale::platform::dao::detail
