// A read-only result of a query over the station's library (table
// "Database"): a fixed snapshot of the selected rows with a current row,
// walked first, next, previous and last or looked up by reference.  Every
// read returns the current row as a new cDatabaseItem, or null when the
// position is on the begin- or end-of-set marker.
#pragma once
#include "engine/export.h"
#include "engine/stationdb/cDatabaseItem.h"
#include <QString>
#include <cstdint>
#include <memory>

namespace orvale {

namespace platform::dao { class Database; class Recordset; }

class HVORVALE3_EXPORT cDatabaseQuery {
public:
    ~cDatabaseQuery();
    cDatabaseQuery(const cDatabaseQuery&) = delete;
    cDatabaseQuery& operator=(const cDatabaseQuery&) = delete;

    // The station database's library query: every row of "Database", or the
    // rows for which SQLQuery (a condition over its columns) holds.  Null
    // when there is no open database, when the statement cannot be opened,
    // and when it selects no row.  The condition must keep the statement one
    // statement that only reads "Database": a condition that adds a
    // statement, writes, or reads another table or the schema is refused
    // (null, Err() 3219 for the last two, nothing run).  A query handed out holds at least one
    // row, with the first current.
    static std::unique_ptr<cDatabaseQuery> GetDatabaseItems(platform::dao::Database* StationDatabase,
                                                            const QString& SQLQuery = QString());

    // The current row; with Reference > 0 first the first row of the result
    // whose Reference is that number (null when there is none).
    std::unique_ptr<cDatabaseItem> GetCurrentItem(int32_t Reference = 0);
    std::unique_ptr<cDatabaseItem> GetFirstItem();
    std::unique_ptr<cDatabaseItem> GetNextItem();
    std::unique_ptr<cDatabaseItem> GetPreviousItem();
    std::unique_ptr<cDatabaseItem> GetLastItem();
    // The number of rows; leaves the last row current.
    int32_t NumberItems();

private:
    explicit cDatabaseQuery(std::unique_ptr<platform::dao::Recordset> recordset);

    std::unique_ptr<platform::dao::Recordset> QueryRecordset;
};

} // namespace orvale
