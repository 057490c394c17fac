// A recordset: a current row over a table (table-type, ordered by its
// current index, positioned with Seek), over a query whose rows can be
// changed (dynaset) or over a fixed copy of a query's rows (snapshot).
//
// Positions follow DAO: after opening, the first row is current, or BOF and
// EOF are both true when there is none; moving past the last row sets EOF,
// before the first sets BOF; a move from there fails with 3021.  Seek and
// FindFirst set NoMatch.  AddNew and Edit fill an edit buffer that Update
// stores and CancelUpdate drops (a move also drops it); after an added row
// is stored the row that was current stays current, after an edit the
// edited row does (at its new place when its key changed).  A deleted row
// stays current, without values (3167), until the next move.
//
// A table-type recordset keeps no statement open between calls: each move
// reads one row by key, so several recordsets can be open on one table while
// others write, and no reader ever holds up a writer.
#pragma once
#include "platform/dao/DaoTypes.h"
#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

namespace orvale::platform::dao {

namespace detail { class Cursor; }

class ORVALE_PLATFORM_EXPORT Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    int Type() const;              // dbOpenTable, dbOpenDynaset or dbOpenSnapshot
    QString Name() const;          // the table name or the SQL
    bool Updatable() const;
    bool IsOpen() const;
    void Close();

    bool BOF() const;
    // DAO's EOF; the trailing underscore keeps it clear of the C library's EOF macro.
    bool EOF_() const;
    bool NoMatch() const;
    int EditMode() const;          // dbEditNone, dbEditInProgress, dbEditAdd
    int32_t RecordCount() const;

    // Table-type only: the current index by its logical name ("" = none,
    // rows in the order they were added).  Setting it makes the first row of
    // the new order current.
    QString Index() const;
    bool SetIndex(const QString& indexName);
    // Seek with "=", ">=", ">", "<" or "<=" on the current index; fewer keys
    // than the index has columns compare the leading columns.  "=", ">=" and
    // ">" find the first row in index order, "<" and "<=" the last.
    bool Seek(const QString& comparison, const QVariantList& keys);
    bool Seek(const QString& comparison, const QVariant& key) { return Seek(comparison, QVariantList{key}); }

    bool MoveFirst();
    bool MoveLast();
    bool MoveNext();
    bool MovePrevious();

    // Dynaset and snapshot only: the first/next/previous/last row for which
    // the condition (SQL over the recordset's columns, "?" parameters) holds.
    bool FindFirst(const QString& criteria, const QVariantList& parameters = {});
    bool FindNext(const QString& criteria, const QVariantList& parameters = {});
    bool FindPrevious(const QString& criteria, const QVariantList& parameters = {});
    bool FindLast(const QString& criteria, const QVariantList& parameters = {});

    bool AddNew();
    bool Edit();
    bool Update();
    bool CancelUpdate();
    bool Delete();

    // The field's value in the current row (or the edit buffer while editing);
    // Null for a Null field.  On failure (no current row 3021, no such field
    // 3265, deleted row 3167) Null, *ok false and Err() set.
    QVariant Value(const QString& field, bool* ok = nullptr) const;
    // Assigns a field of the edit buffer, converted to the field's type.
    bool SetValue(const QString& field, const QVariant& value);

    // Fields by position, as Fields() lists them, for a caller that reads or
    // assigns many fields of every row: it finds their positions once per
    // FieldListId().  That number belongs to the list of fields a recordset
    // shows and no other list in the process ever has it, so positions found
    // under it hold in any recordset that gives it.  FieldPosition is -1 for
    // a name that is none of them; a position out of range fails as an
    // unknown name does (3265).
    int FieldPosition(const QString& field) const;
    uint64_t FieldListId() const;
    QVariant ValueAt(int position, bool* ok = nullptr) const;
    bool SetValueAt(int position, const QVariant& value);

    std::vector<Field> Fields() const;
    std::optional<Field> FieldNamed(const QString& name) const;

    // Bookmarks are valid within the recordset that gave them.
    QByteArray Bookmark() const;
    bool SetBookmark(const QByteArray& bookmark);
    QByteArray LastModified() const;

private:
    friend class Database;
    explicit Recordset(std::unique_ptr<detail::Cursor> cursor);
    std::unique_ptr<detail::Cursor> cursor_;
};

} // namespace orvale::platform::dao
