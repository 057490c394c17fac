/*
 * Forwards the public calls to one Cursor, which holds the position, the rows and the edit buffer;
 * table-type behaviour comes from the TableCursor subclass. Calls that move, search or write ask
 * usable() first, and && stops there, so an unusable cursor is never asked to do the work. Field
 * access by name is turned into a position, and both forms then share valueAt and setValueAt,
 * which choose between current row and edit buffer by editMode.
 */
#include "platform/dao/Recordset.h"
#include "platform/dao/Cursor.h"
#include "platform/dao/DaoError.h"

namespace orvale::platform::dao {

using detail::Cursor;

// Takes sole ownership. The pointer must not be null, since the methods dereference it without a
// test.
Recordset::Recordset(std::unique_ptr<Cursor> cursor) : cursor_(std::move(cursor)) {}
// Defined here because unique_ptr needs the complete Cursor type to delete it, and the header only
// declares that class.
Recordset::~Recordset() = default;

int Recordset::Type() const { return cursor_->type(); }
QString Recordset::Name() const { return cursor_->name; }
bool Recordset::Updatable() const { return cursor_->usable() && cursor_->updatable(); }
bool Recordset::IsOpen() const { return cursor_->open && cursor_->usable(); }

// The cursor object survives closing, so Name() and Fields() still have something to read.
void Recordset::Close() {
    cursor_->cancelEdit();
    cursor_->open = false;
}

bool Recordset::BOF() const { return cursor_->bof; }
bool Recordset::EOF_() const { return cursor_->eof; }
bool Recordset::NoMatch() const { return cursor_->noMatch; }
int Recordset::EditMode() const { return cursor_->editMode; }

// 0 does not prove an empty table: an unusable recordset gives it too, as does a failed count in a
// table-type one.
int32_t Recordset::RecordCount() const {
    if (!cursor_->usable())
        return 0;
    return cursor_->recordCount();
}

QString Recordset::Index() const { return cursor_->indexName(); }

bool Recordset::SetIndex(const QString& indexName) {
    return cursor_->usable() && cursor_->setIndex(indexName);
}

// In a table-type recordset true means the search ran, not that it found a row, so test NoMatch().
// With ascending keys 10, 20, 30, "<=" 25 lands on 20, while ">" 30 returns true with NoMatch and
// EOF set and no current row.
bool Recordset::Seek(const QString& comparison, const QVariantList& keys) {
    return cursor_->usable() && cursor_->seek(comparison, keys);
}

bool Recordset::MoveFirst() { return cursor_->usable() && cursor_->moveFirst(); }
bool Recordset::MoveLast() { return cursor_->usable() && cursor_->moveLast(); }
// A table-type step off the last row still returns true and sets EOF, so loops must test EOF_(),
// not only the result.
bool Recordset::MoveNext() { return cursor_->usable() && cursor_->moveNext(); }
bool Recordset::MovePrevious() { return cursor_->usable() && cursor_->movePrevious(); }

bool Recordset::FindFirst(const QString& criteria, const QVariantList& parameters) {
    // The first argument selects the search: 0 first, 1 next, 2 previous, 3 last.
    return cursor_->usable() && cursor_->find(0, criteria, parameters);
}
bool Recordset::FindNext(const QString& criteria, const QVariantList& parameters) {
    return cursor_->usable() && cursor_->find(1, criteria, parameters);
}
bool Recordset::FindPrevious(const QString& criteria, const QVariantList& parameters) {
    return cursor_->usable() && cursor_->find(2, criteria, parameters);
}
bool Recordset::FindLast(const QString& criteria, const QVariantList& parameters) {
    return cursor_->usable() && cursor_->find(3, criteria, parameters);
}

bool Recordset::AddNew() { return cursor_->usable() && cursor_->beginAdd(); }
bool Recordset::Edit() { return cursor_->usable() && cursor_->beginEdit(); }
bool Recordset::Update() { return cursor_->usable() && cursor_->update(); }

bool Recordset::CancelUpdate() {
    if (!cursor_->usable())
        return false;
    // Cancelling with no edit pending is an error here, whereas Close() cancels unconditionally.
    if (cursor_->editMode == dbEditNone)
        return Fail(jet::UpdateWithoutEdit);
    cursor_->cancelEdit();
    return true;
}

bool Recordset::Delete() { return cursor_->usable() && cursor_->removeCurrent(); }

namespace {

// The value of field i, by position or by name, with the checks of both (an
// unusable recordset fails before an unknown name).  Kept here, inline in
// each public call, so that a call by name does not go through a second one.
inline QVariant valueAt(const Cursor& cursor, int i, bool* ok) {
    auto failed = [ok]() {
        if (ok)
            *ok = false;
        return QVariant();
    };
    if (!cursor.usable())
        return failed();
    // An unknown name arrives as a negative index and so fails like a bad position: with three
    // fields, 0 to 2 pass, -1 and 3 do not.
    if (i < 0 || size_t(i) >= cursor.fields.size()) {
        Fail(jet::NotInCollection);
        return failed();
    }
    const Field& definition = cursor.fields[size_t(i)];
    // Tested before hasRow, because AddNew can fill a buffer while there is no current row.
    if (cursor.editMode != dbEditNone) {
        if (ok)
            *ok = true;
        return detail::FromStorage(definition, cursor.buffer[size_t(i)]);
    }
    // The flag decides, not the vector: a table cursor that runs off the end leaves the old values
    // in row.
    if (!cursor.hasRow) {
        Fail(jet::NoCurrentRecord);
        return failed();
    }
    if (cursor.deleted) {
        Fail(jet::RecordDeleted);
        return failed();
    }
    if (ok)
        *ok = true;
    return detail::FromStorage(definition, cursor.row[size_t(i)]);
}

inline bool setValueAt(Cursor& cursor, int i, const QVariant& value) {
    if (!cursor.usable())
        return false;
    if (i < 0 || size_t(i) >= cursor.fields.size())
        return Fail(jet::NotInCollection);
    if (cursor.editMode == dbEditNone)
        return Fail(jet::UpdateWithoutEdit);
    const Field& definition = cursor.fields[size_t(i)];
    if (definition.Attributes & dbAutoIncrField)
        return Fail(jet::FieldNotUpdatable);
    // converted straight into the edit buffer; a refused value leaves it as it was
    if (!detail::ToStorage(definition, value, cursor.buffer[size_t(i)]))
        return false;
    // Marked only after the conversion succeeded; a table cursor consults these flags when
    // deciding whether an edited row must be read again.
    cursor.changed[size_t(i)] = true;
    return true;
}

} // namespace

QVariant Recordset::Value(const QString& field, bool* ok) const {
    return valueAt(*cursor_, cursor_->fieldIndex(field), ok);
}
QVariant Recordset::ValueAt(int i, bool* ok) const { return valueAt(*cursor_, i, ok); }

bool Recordset::SetValue(const QString& field, const QVariant& value) {
    return setValueAt(*cursor_, cursor_->fieldIndex(field), value);
}
bool Recordset::SetValueAt(int i, const QVariant& value) { return setValueAt(*cursor_, i, value); }

int Recordset::FieldPosition(const QString& field) const { return cursor_->fieldPosition(field); }
uint64_t Recordset::FieldListId() const { return cursor_->fieldListId; }

std::vector<Field> Recordset::Fields() const { return cursor_->fields; }

std::optional<Field> Recordset::FieldNamed(const QString& name) const {
    const int i = cursor_->fieldIndex(name);
    if (i < 0) {
        Fail(jet::NotInCollection);
        return std::nullopt;
    }
    return cursor_->fields[size_t(i)];
}

QByteArray Recordset::Bookmark() const {
    if (!cursor_->usable())
        return {};
    return cursor_->bookmark();
}

bool Recordset::SetBookmark(const QByteArray& bookmark) {
    return cursor_->usable() && cursor_->setBookmark(bookmark);
}

// After an added row is stored in a table-type recordset this is the new row's bookmark, so
// passing it to SetBookmark() makes that row current.
QByteArray Recordset::LastModified() const { return cursor_->lastModified; }

} // namespace orvale::platform::dao
