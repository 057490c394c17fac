// An open database file: recordsets over its tables and queries, statements,
// table definitions.  Made by Workspace::OpenDatabase / CreateDatabase.
// Several Database objects on one file share one connection, so they share
// the workspace's transactions and see each other's changes at once.
#pragma once
#include "platform/dao/DaoTypes.h"
#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

namespace orvale::platform::dao {

class Recordset;
class TableDef;
namespace detail { class Connection; struct DatabaseState; }

// How long a statement on a database file opened from now on waits for
// another program's lock on the file before it fails with 3218 ("Could not
// update; currently locked."): 15 s unless set.  A program with a bound of
// its own for waiting on other programs sets it before it opens its files.
ORVALE_PLATFORM_EXPORT void SetLockWaitMilliseconds(int milliseconds);

class ORVALE_PLATFORM_EXPORT Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The file's name as it was opened (Windows or native form).
    QString Name() const { return name_; }
    // The engine version text of the open file.
    QString Version() const;
    bool IsOpen() const;
    bool Updatable() const;

    // A recordset over a table (`source` a table name) or over a query (an SQL
    // SELECT with "?" parameters bound from `parameters`).  dbOpenDefault gives
    // a table-type recordset for a table, a dynaset for a query.  A query must
    // be exactly one statement that only reads.  Null on failure (Err()).
    std::unique_ptr<Recordset> OpenRecordset(const QString& source, int type = dbOpenDefault,
                                             int options = 0, const QVariantList& parameters = {});

    // A query that may read `table` and nothing else, for SQL that carries
    // text from outside (a filter a user typed): another table, the schema,
    // a pragma, attach or any write in it fail with 3219 and nothing runs.
    std::unique_ptr<Recordset> OpenRecordsetReading(const QString& table, const QString& sql,
                                                    int type = dbOpenSnapshot, const QVariantList& parameters = {});

    // Runs one action statement (DELETE, UPDATE, INSERT; Jet forms such as
    // "DELETE * FROM [t]" accepted) with its "?" parameters bound.  False on
    // failure; Err() tells why.
    bool Execute(const QString& sql, const QVariantList& parameters = {}, int options = 0);
    int32_t RecordsAffected() const { return recordsAffected_; }

    // TableDefs: the names of the tables (in creation order), a table
    // definition by name (null and Err() 3265 when there is none), a new
    // definition to fill and append.
    std::vector<QString> TableDefNames() const;
    std::shared_ptr<TableDef> TableDefs(const QString& name) const;
    std::shared_ptr<TableDef> CreateTableDef(const QString& name) const;
    // TableDefs.Append: creates the table with the fields and indexes the
    // definition holds (at least one field).
    bool AppendTableDef(TableDef& table);

    // Rebuilds the tables of a file made by an earlier version of the layer,
    // whose text columns name a collation of the layer's own, so that they
    // use SQLite's NOCASE and every SQLite tool can check and change the
    // file.  Nothing to do is success; on failure nothing changed (Err()).
    bool UseStandardCollations();

    // Closes the database; its recordsets are closed with it.
    void Close();

private:
    friend class Workspace;
    friend class Recordset;
    friend class TableDef;
    Database(std::shared_ptr<detail::DatabaseState> state, QString name);

    std::shared_ptr<detail::DatabaseState> state_;
    QString name_;
    int32_t recordsAffected_ = 0;
};

} // namespace orvale::platform::dao
