// The functions every database file of the system goes through: creating
// and checking a file and its one-row Description table, reading that
// description, compacting and repairing the file, retitling it; and the rows
// of the station database's Settings table, one row per key.
//
// Results: 0 for success, -1 when nothing was done (declined, or the file is
// missing), otherwise the database engine's error number.
#pragma once
#include "engine/export.h"
#include "engine/stationdb/tyDatabaseInfo.h"
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <unordered_map>

namespace orvale {

namespace platform { class UiService; }
namespace platform::dao { class Database; class Recordset; }

// ---- database files ----

// Makes sure the file exists (asking before creating it unless Silent), can
// be opened and has a complete Description table with one row.  Description
// is the title for a new row and receives the title written.
HVORVALE3_EXPORT int16_t ValidateDatabase(const QString& FileName, int32_t DatabaseType, bool Silent,
                                          QString& Description, const QString& Connect = {});

// Fills Info from the file's Description row.  A missing or empty file gives
// -1 with Info untouched; a file the engine does not recognise is offered for
// compacting and repair (with an empty Connect) and read again when that
// succeeded, otherwise its error is returned.
HVORVALE3_EXPORT int16_t ReadDatabaseInformation(const QString& FileName, tyDatabaseInfo& Info, bool ShowErrors,
                                                 const QString& Connect = {});

// Compacts the file into a copy and swaps it in, keeping the old file as
// "<name>-0001.BAK" (the first free counter).  An empty FileName lets the user
// pick the file through FileDialog (none: False).  Refused while another
// program has the file open.  True when the compacted file is in place.
// A damaged file is repaired: what can still be read of it goes into the
// copy, and Outcome (when given) receives what was recovered and what was
// lost (empty after a plain compact).  A file that cannot be read, or whose
// header cannot be, is refused with that reason and left as it is.
HVORVALE3_EXPORT bool CompactRepairDatabase(const QString& FileName, platform::UiService* FileDialog,
                                            const QString& InitialFolder, bool Silent, QString* Outcome = nullptr);

// Sets the Description row's title, cut to the field's width.
HVORVALE3_EXPORT bool WriteDatabaseDescription(const QString& FileName, const QString& NewTitle);

// The locking mode of an open database file, learnt through a second
// connection of its own: 1 record-level locking, -1 when there is no file or
// it cannot be opened.  Every write of the data-access layer locks no more
// than the rows it changes and it has no page-level mode, so an open file is
// in record-level locking.  The steps go to the progress trace; nothing
// reaches the user and no error is left pending.
HVORVALE3_EXPORT int32_t ReadLockingMode(platform::dao::Database* database);

// The text form of dates in the Description table (ISO 8601), and reading
// one back: false when the text is not a date.
HVORVALE3_EXPORT QString DescriptionDateText(const QDateTime& when);
HVORVALE3_EXPORT bool ReadDescriptionDate(const QString& text, double& vbDate);

// ---- settings rows ----

// Values are QVariants: an invalid QVariant is VB's Empty, VbNull() its Null.
HVORVALE3_EXPORT QVariant VbNull();
HVORVALE3_EXPORT bool IsVbNull(const QVariant& value);

// The key's row value, Default when there is none; Empty for a null
// recordset or an empty key.  The recordset is left on the key's row.
HVORVALE3_EXPORT QVariant ReadDatabaseSetting(platform::dao::Recordset* SettingsRecordset, const QString& Key,
                                              const QVariant& Default = QVariant());

// Every row of a Settings table read with one query, for a caller that reads
// many keys: Value gives what ReadDatabaseSetting gives for the key on the
// table recordset `settings` (its key width, its index's way of telling keys
// apart), without a seek per key.  Read is false, and nothing is kept, when
// the rows cannot be read; the caller then reads key by key.
class HVORVALE3_EXPORT DatabaseSettingRows {
public:
    bool Read(platform::dao::Database& database, const platform::dao::Recordset& settings);
    QVariant Value(const QString& Key, const QVariant& Default = QVariant()) const;

private:
    std::unordered_map<QString, QVariant> values_;   // by key, the letters A to Z folded
    int32_t keyWidth_ = 250;
};

// Adds, changes or (when Value equals Default) removes the key's row.
HVORVALE3_EXPORT int32_t WriteDatabaseSetting(platform::dao::Recordset* SettingsRecordset, const QString& Key,
                                              const QVariant& Value, const QVariant& Default, bool Silent);

// Creates or completes the Settings table (see ValidateTable for `complete`).
HVORVALE3_EXPORT int32_t ValidateSettingsTable(platform::dao::Database& Database, bool Silent = false,
                                               bool* complete = nullptr);

} // namespace orvale
