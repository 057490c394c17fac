// A table definition: its fields and indexes, and adding to them.  Fields and
// indexes are only ever added (the system completes structures, never alters
// them).  A definition made by CreateTableDef exists only in memory until
// Database::AppendTableDef; one taken from TableDefs changes the file at once.
#pragma once
#include "platform/dao/DaoTypes.h"
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace orvale::platform::dao {

namespace detail { struct DatabaseState; }

class ORVALE_PLATFORM_EXPORT TableDef {
public:
    QString Name() const { return name_; }
    bool IsAppended() const { return appended_; }

    std::vector<Field> Fields() const;
    // The field of that name (case ignored); nullopt and Err() 3265 when missing.
    std::optional<Field> FieldNamed(const QString& name) const;
    std::vector<Index> Indexes() const;
    std::optional<Index> IndexNamed(const QString& name) const;

    // CreateField / CreateIndex: a new definition for the caller to complete
    // and append.
    Field CreateField(const QString& name, int16_t type, int32_t size = 0) const;
    Index CreateIndex(const QString& name) const;
    // Fields.Append / Indexes.Append.  An index needs at least one field that
    // the table has (3264 / 3265); a duplicate name gives 3191 / 3284.
    bool AppendField(const Field& field);
    bool AppendIndex(const Index& index);

    int32_t RecordCount() const;

private:
    friend class Database;
    TableDef(std::shared_ptr<detail::DatabaseState> state, QString name, bool appended);
    bool createTable();

    std::shared_ptr<detail::DatabaseState> state_;
    QString name_;
    bool appended_ = false;
    std::vector<Field> pendingFields_;
    std::vector<Index> pendingIndexes_;
};

} // namespace orvale::platform::dao
