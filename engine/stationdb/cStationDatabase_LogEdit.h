// Inside the log store: the editing frame that the operations which put one
// entry into the log, or change one in place, run through.  Not part of the
// library's face.
//
// The frame: the operation's own checks (silent), the log recordset of the
// call ("There was a problem <opening phrase>" when it cannot be opened), the
// entry at the reference (none: False), the lock rules (a replace refuses
// rfLocked and rfLockedByRAE, an insert before the entry only
// rfLockedByRAE; an hour-start entry is never replaced), an optional lookup,
// the row edited in place or a new row at the insert position before the
// entry, the operation's fields, the update ("There was a problem <writing
// phrase>" when it fails), then the hour marked edited and retimed.
//
//     LogEdit edit;
//     edit.replace = bEditExisting;
//     edit.checks = {{[&] { return NumberItems > 0; }}};
//     edit.openingPhrase = u"opening the Log to ..."_s;
//     edit.writingPhrase = u"adding ..."_s;
//     edit.writeRow = [&](Recordset& row) { return row.SetValue(u"EntryType"_s, 21) && ...; };
//     return EditLogEntry(Reference, edit);
#pragma once
#include "engine/stationdb/cStationDatabase.h"
#include <QString>
#include <functional>
#include <vector>

namespace orvale {

// The refusals of the lock rules, and of replacing an hour's start entry.
inline const QString kLockedItemText = QStringLiteral("You cannot alter this item because it is locked.");
inline const QString kLockedByOrvaleText =
    QStringLiteral("You cannot insert before this item because Orvale has locked it.");
inline const QString kNoRoomToInsertText =
    QStringLiteral("There is no room left in the log to insert an item before this item.");
inline const QString kNoRoomToMoveText =
    QStringLiteral("There is no room left in the log to move an item to before this item.");
inline const QString kHourStartItemText = QStringLiteral("You cannot alter the start of an hour.");

// The two end types of a new audio entry.
struct cStationDatabase::EntryEndTypes {
    int32_t scheduled = retAuto;
    int32_t actual = retAuto;
};

struct cStationDatabase::LogEdit {
    // One precondition of the operation, checked in order before anything
    // is opened; exitLine is the trace line written when it fails.
    struct Check {
        Check(std::function<bool()> condition, QString exit = {})
            : holds(std::move(condition)), exitLine(std::move(exit)) {}
        std::function<bool()> holds;
        QString exitLine;
    };

    bool replace = false;            // true: change the entry; false: insert before it
    QString traceName;               // not empty: the traced form, with this name
    QString traceArguments;          // follows "Start <name>: Ref=<reference>"
    std::vector<Check> checks;
    QString openingPhrase;           // reported when the log cannot be opened
    QString writingPhrase;           // reported when the row cannot be stored

    // Runs after the lock checks and before the row is placed; false ends the
    // call with False and nothing written.
    std::function<bool()> lookup;

    // Row-field form: writes the operation's fields on the row being edited
    // or added; false (a value its column cannot hold) ends the call with
    // False and nothing stored.
    std::function<bool(platform::dao::Recordset& row)> writeRow;

    // Record-object form (recordType not litEmpty): a replace reads the entry
    // into a record and accepts only an entry of recordType; an insert starts
    // from a new record of that type.  writeItem sets its values; the record
    // is stored with the row writer.
    enLogItemTypes recordType = litEmpty;
    std::function<void(cLogItem& item)> writeItem;
};

} // namespace orvale
