// Inside the data-access layer: what every kind of recordset shares (the
// field list, the current row, the edit buffer and its checks) and the
// three kinds behind Recordset.
#pragma once
#include "platform/dao/Connection.h"
#include "platform/dao/DaoTypes.h"
#include <QByteArray>
#include <QHash>
#include <QVariantList>
#include <memory>
#include <vector>

namespace orvale::platform::dao::detail {

// What Database objects on one file share with their recordsets.
struct DatabaseState {
    std::shared_ptr<Connection> connection;
    bool open = true;
    bool readOnly = false;   // opened read-only (the shared connection may not be)

    bool writable() const { return !readOnly && connection && !connection->readOnly(); }
};

// Jet SQL forms the system writes, in SQLite's dialect: "DELETE * FROM",
// double-quoted text literals.
QString TranslateJetSql(const QString& sql);
// True for a text that is a statement rather than a table name.
bool LooksLikeSql(const QString& source);

class Cursor {
public:
    explicit Cursor(std::shared_ptr<DatabaseState> state) : state_(std::move(state)) {}
    virtual ~Cursor() = default;

    virtual int type() const = 0;
    virtual bool updatable() const = 0;
    virtual int32_t recordCount() = 0;
    virtual bool moveFirst() = 0;
    virtual bool moveLast() = 0;
    virtual bool moveNext() = 0;
    virtual bool movePrevious() = 0;
    virtual QString indexName() const { return {}; }
    virtual bool setIndex(const QString&);
    virtual bool seek(const QString&, const QVariantList&);
    // direction: 0 first, 1 next, 2 previous, 3 last
    virtual bool find(int direction, const QString& criteria, const QVariantList& parameters);
    virtual QByteArray bookmark() const = 0;
    virtual bool setBookmark(const QByteArray& bookmark) = 0;

    // checks shared by the public calls
    bool usable() const;          // open, and its database open (else 3420)

    QString name;
    std::vector<Field> fields;
    QHash<QString, int> byName;
    QHash<QString, int> byLowerName;
    int fieldIndex(const QString& fieldName) const;
    void indexFields();

    // position
    bool bof = true;
    bool eof = true;
    bool hasRow = false;     // a row is current (possibly deleted)
    bool deleted = false;
    bool noMatch = false;
    std::vector<QVariant> row;   // stored values of the current row

    // edit buffer
    int editMode = dbEditNone;
    std::vector<QVariant> buffer;
    std::vector<bool> changed;
    QByteArray lastModified;
    bool open = true;

    bool beginAdd();
    bool beginEdit();
    bool update();
    void cancelEdit();
    bool removeCurrent();

protected:
    virtual bool storeAdd() = 0;
    virtual bool storeEdit() = 0;
    virtual bool deleteCurrent() = 0;
    virtual const Index* primaryIndex() const { return nullptr; }
    virtual int autoIncrColumn() const { return -1; }
    bool checkBuffer() const;

    Connection& connection() const { return *state_->connection; }
    bool writable() const { return state_->writable(); }
    std::shared_ptr<DatabaseState> state_;
};

std::unique_ptr<Cursor> OpenTableCursor(std::shared_ptr<DatabaseState> state, const TableMeta& table);
std::unique_ptr<Cursor> OpenQueryCursor(std::shared_ptr<DatabaseState> state, const QString& sql,
                                        const QVariantList& parameters, bool snapshot);

QByteArray RowidBookmark(int64_t rowid);
bool RowidFromBookmark(const QByteArray& bookmark, int64_t& rowid);

} // namespace orvale::platform::dao::detail
