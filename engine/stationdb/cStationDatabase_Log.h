// Inside the log store: the recordset every log operation works on and the
// small rules that many of them share.  Not part of the library's face.
#pragma once
#include "engine/stationdb/cStationDatabase.h"
#include "platform/dao/Dao.h"
#include <memory>

namespace orvale {

// Log references from different arithmetic routes to one moment differ in the
// last bits: a row looked for by a computed reference (an hour start) is the
// one at that very reference, else the first within this (in days, about
// 8.6 microseconds).  An insert before an hour start keeps more than this
// below it.
inline constexpr double kReferenceTolerance = 1e-10;

// The name of the log table and of its primary index on RIndex.
inline const QString kLogTable = QStringLiteral("Log");
inline const QString kLogIndex = QStringLiteral("Main");

// The log recordset of one call: the persistent one while it is held and
// PersistentLogObject is on, else a table recordset on Log opened for the
// call and closed when the lease ends, on every path.  Its index is "Main".
class cStationDatabase::LogRecordset {
public:
    explicit LogRecordset(cStationDatabase& owner);
    LogRecordset(const LogRecordset&) = delete;
    LogRecordset& operator=(const LogRecordset&) = delete;

    // A recordset was obtained (opening the table did not fail).
    bool Opened() const { return rs_ != nullptr; }
    // Obtained and indexed on "Main": the lookups can start.
    bool Ready() const { return ready_; }
    bool Persistent() const { return rs_ != nullptr && !owned_; }
    platform::dao::Recordset* get() const { return rs_; }
    platform::dao::Recordset* operator->() const { return rs_; }
    platform::dao::Recordset& operator*() const { return *rs_; }

private:
    std::unique_ptr<platform::dao::Recordset> owned_;
    platform::dao::Recordset* rs_ = nullptr;
    bool ready_ = false;
};

// Single fields of the log row a recordset stands on (whichever row it
// stands on at each read), each read in its column's kind with the checks of
// ReadLogItemFromRecord: a value that is damaged (not a number where one is
// required, beyond its column's range, binary data in a text column) or
// missing where its column needs one fails the read, 0 or empty.  An
// operation that meets such a row refuses it (RefuseUnreadableLogRow, which
// names the row by its time, reference and column as a read of the whole row
// names it) rather than act on what the failed read gave: a locked entry
// whose flags cannot be read is not taken for an unlocked one.
class LogRowFields {
public:
    explicit LogRowFields(const platform::dao::Recordset& rs) : rs_(rs) {}
    // A Long or Integer column (EntryType, EntryFlags, EntryStatus, ...).
    int32_t Number(const QString& column);
    // A Single column (EstimatedStartTime, ReferenceStartTime, ...).
    float Single(const QString& column);
    // A text column; empty for Null.
    QString Text(const QString& column);
    // The column holds no value (a column that may be Null).
    bool IsNull(const QString& column);
    // A read so far failed; the first failure's row and why.
    bool Failed() const { return failed_; }
    bool ReferenceRead() const { return referenceRead_; }
    double Reference() const { return reference_; }
    QString Problem() const { return problem_; }

private:
    double read(const QString& column, QString* text);
    void fail(const QString& problem);
    const platform::dao::Recordset& rs_;
    bool failed_ = false;
    bool referenceRead_ = false;
    double reference_ = 0.0;
    QString problem_;
};

// A transaction of the default workspace that is rolled back on every way
// out unless it was committed.
class LogTransaction {
public:
    LogTransaction() = default;
    LogTransaction(const LogTransaction&) = delete;
    LogTransaction& operator=(const LogTransaction&) = delete;
    bool Begin() { return begun_ = platform::dao::Workspace::Default().BeginTrans(); }
    bool Commit() {
        if (!platform::dao::Workspace::Default().CommitTrans())
            return false;
        begun_ = false;
        return true;
    }
    void Rollback() {
        if (begun_)
            platform::dao::Workspace::Default().Rollback();
        begun_ = false;
    }
    ~LogTransaction() { Rollback(); }

private:
    bool begun_ = false;
};

// Cuts a time to the start of its hour (the seconds rounded to whole first),
// into the next day where the rounding reaches it.
void CutToHourStart(tySerialDate& hour);

// The RIndex of the current row; 0 without one.
double CurrentReference(const platform::dao::Recordset& rs);

// Positions on the row at `reference` itself, else on the first whose
// reference lies within the tolerance of it; false (NoMatch) when there is
// none.
bool SeekReference(platform::dao::Recordset& rs, double reference);

} // namespace orvale
