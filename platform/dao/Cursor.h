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
#include <string>
#include <unordered_map>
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
    // open, and its database open (else 3420)
    bool usable() const { return (open && state_ && state_->open) || notUsable(); }
    static bool notUsable();

    QString name;
    std::vector<Field> fields;
    QHash<QString, int> byName;
    QHash<QString, int> byLowerName;
    uint64_t fieldListId = 0;   // the list of `fields` (NewFieldListId)
    // A field by name for the callers' reads and assignments, which follow
    // the order they went in before; fieldPosition looks it up alone and
    // leaves that order as it is (for the layer's own look-ups).
    int fieldIndex(const QString& fieldName) const;
    int fieldPosition(const QString& fieldName) const;
    mutable int lastField_ = -1;   // the field found last
    // per field, the field asked for after it the last time (callers read
    // the fields of each row in one fixed order, not always the table's)
    mutable std::vector<int> followedBy_;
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
    std::vector<char> changed;   // per field: assigned in this edit (a byte each, read at every bind)
    // (While an edit lasts, `row` holds what Edit read: every move, seek or
    // find ends the edit first, or puts the row back as it was.)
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

    // The edit buffer written to `table`, whose column tableColumns[i] holds
    // field i of the recordset (-1: none).
    // A new row: a counter column that was not assigned gets its next value
    // (into the buffer too, when the recordset shows the column).
    bool insertRow(const TableMeta& table, const std::vector<int>& tableColumns, int64_t& rowid);
    // An edited row, provided the changed columns still hold the values read
    // at Edit: otherwise nothing is written and the call fails with 3197
    // (someone changed the row since) or 3167 (someone deleted it).
    bool updateRow(const TableMeta& table, const std::vector<int>& tableColumns, int64_t rowid);

    Connection& connection() const { return *state_->connection; }
    bool writable() const { return state_->writable(); }
    std::shared_ptr<DatabaseState> state_;

private:
    // Per field, the bytes of a text bound for the insert being stepped.
    std::vector<std::string> textScratch_;
    // The INSERT text of the last row added, the columns it assigns and the
    // statement texts it belongs to (held, so the text stays while kept).
    std::shared_ptr<TableTexts> insertTexts_;
    std::vector<bool> insertAssigned_;
    const std::string* insertSqlText_ = nullptr;
    // and likewise for the last row edited
    std::shared_ptr<TableTexts> updateTexts_;
    std::vector<bool> updateAssigned_;
    const std::string* updateSqlText_ = nullptr;
    std::vector<int> updateSlots_;   // per table column: its place among those assigned (1 = first), 0 none
    int updateCount_ = 0;            // the columns assigned
    std::vector<bool> assignedScratch_;   // the columns the row being stored assigns
};

std::unique_ptr<Cursor> OpenTableCursor(std::shared_ptr<DatabaseState> state, const TableMeta& table);
// `onlyTable` not empty: the query may read that table and nothing else (3219).
std::unique_ptr<Cursor> OpenQueryCursor(std::shared_ptr<DatabaseState> state, const QString& sql,
                                        const QVariantList& parameters, bool snapshot,
                                        const QString& onlyTable = QString());

QByteArray RowidBookmark(int64_t rowid);
bool RowidFromBookmark(const QByteArray& bookmark, int64_t& rowid);

} // namespace orvale::platform::dao::detail
