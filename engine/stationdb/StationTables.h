// The structure of the station database's tables and the one validator that
// creates or completes each of them: a missing table is made with its first
// column, then every missing column is added in list order and every missing
// index; nothing that exists is compared, changed or dropped.
#pragma once
#include "engine/export.h"
#include <QString>
#include <cstdint>
#include <vector>

namespace orvale {

namespace platform::dao { class Database; }

struct TableColumn {
    QString Name;
    int16_t Type = 0;          // DAO type code
    int32_t Size = 0;
    int32_t Attributes = 0;
};

struct TableIndex {
    QString Name;
    std::vector<QString> Columns;   // in key order
};

struct TableStructure {
    QString Name;
    std::vector<TableColumn> Columns;   // in table order
    std::vector<TableIndex> Indexes;    // the first is the primary key
    // Text and memo columns allow a zero-length value (the Description table's
    // fields keep the engine's default).
    bool AllowZeroLength = true;
    // The size of the first column when the table is created with it (the
    // Description table's title is created unsized but added 200 wide).
    int32_t FirstColumnCreateSize = -1;
};

HVORVALE3_EXPORT const TableStructure& LogTableStructure();
HVORVALE3_EXPORT const TableStructure& SettingsTableStructure();
HVORVALE3_EXPORT const TableStructure& DatabaseTableStructure();
HVORVALE3_EXPORT const TableStructure& ScheduleTableStructure();
HVORVALE3_EXPORT const TableStructure& DescriptionTableStructure();

// 0 when the table is in shape, else the error number of the step that
// stopped it (reported through the problem reporter, silent when asked).  An
// index that could not be added is reported and leaves the result 0, but
// `complete` (when given) becomes false, so that the caller does not stamp
// the structure as current and the check runs again.
HVORVALE3_EXPORT int32_t ValidateTable(platform::dao::Database& Database, const TableStructure& Structure,
                                       bool Silent, bool* complete = nullptr);

HVORVALE3_EXPORT int32_t ValidateLogTable(platform::dao::Database& Database, bool Silent, bool* complete = nullptr);
HVORVALE3_EXPORT int32_t ValidateDatabaseTable(platform::dao::Database& Database, bool Silent,
                                               bool* complete = nullptr);
HVORVALE3_EXPORT int32_t ValidateScheduleTable(platform::dao::Database& Database, bool Silent,
                                               bool* complete = nullptr);

} // namespace orvale
