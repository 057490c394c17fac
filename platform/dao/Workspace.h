// The database engine's workspace: opening and creating database files,
// compacting them, and the transactions that span every database the
// process has open.  Transactions nest: the outermost is a real transaction
// (taking the write lock at once, so two programs writing queue instead of
// failing), inner ones are savepoints.
#pragma once
#include "platform/dao/Database.h"
#include "platform/dao/DaoTypes.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace orvale::platform::dao {

// What the repair of a damaged file recovered and what it lost, table by
// table.  Rows on a page that could not be read are lost without a count:
// such pages are counted instead.
struct ORVALE_PLATFORM_EXPORT RepairedTable {
    QString Name;
    int64_t RowsRecovered = 0;
    int64_t RowsLost = 0;        // rows found but not readable, or refused by the new file
    int32_t PagesLost = 0;       // pages of the table that could not be read
    bool Lost = false;           // the table could not be made again at all
    QString LostReason;
};

struct ORVALE_PLATFORM_EXPORT RepairReport {
    bool Recovered = false;      // the file was damaged and its rows were recovered
    std::vector<RepairedTable> Tables;
    QStringList IndexesNotMade;  // "name: reason"
    // One line of the totals, then one line a table that lost anything.
    QString Text() const;
};

class ORVALE_PLATFORM_EXPORT Workspace {
public:
    // The default workspace (DBEngine.Workspaces(0)).
    static Workspace& Default();

    // OpenDatabase(name, exclusive, readOnly, connect): the file must exist
    // and be a database (3024, 3343).  The connect text is accepted and never
    // stored or logged.  Paths in Windows form are translated.
    std::shared_ptr<Database> OpenDatabase(const QString& name, bool exclusive = false,
                                           bool readOnly = false, const QString& connect = {});
    // CreateDatabase(name, locale): a new, empty file; 3204 when one exists.
    std::shared_ptr<Database> CreateDatabase(const QString& name, const QString& locale = dbLangGeneral,
                                             int options = 0);
    // CompactDatabase(source, destination): writes a compacted copy of the
    // source into a new destination file.  Refused (3356) while any other
    // connection has the source open, and the source is locked against every
    // other program while it is copied.  A damaged source (one SQLite cannot
    // copy as a whole) is repaired: every row that can still be read goes
    // into the copy, and `report` (when given) says what was recovered and
    // what was lost.  A source whose header cannot be read is refused (3343,
    // with that reason), as is one the account may not read (its reason).
    bool CompactDatabase(const QString& source, const QString& destination, RepairReport* report = nullptr);

    bool BeginTrans();
    bool CommitTrans();
    bool Rollback();
    int TransactionLevel() const { return level_; }

private:
    Workspace() = default;
    int level_ = 0;
};

// Puts a compacted copy in place of a database file and keeps the old file
// under `backup`: the old file is linked (or copied) to the backup name, then
// the copy is renamed over the file, which is therefore never missing.  When
// the second step fails the backup is removed again and the file is as it
// was.  Refused (3356) while another connection has the file open.
ORVALE_PLATFORM_EXPORT bool ReplaceDatabaseFile(const QString& file, const QString& replacement,
                                                const QString& backup);

// Checks every page of a database file (SQLite's quick check) through the
// connection the layer opens on it.  False with Err() set when the file
// could not be read at all for a reason other than damage (the account may
// not read it, a full disk, an I/O error, a lock held past the wait).
// Otherwise true, with `damage` empty for a sound file and else saying what
// is damaged (at most a few lines; the header when it is not a database's,
// and `headerDamaged` is then set: nothing can be recovered from it).
ORVALE_PLATFORM_EXPORT bool CheckDatabaseFile(const QString& file, QStringList& damage, bool* headerDamaged = nullptr);

// Puts a new database file in place of an existing one, which is lost.  The
// existing file's lock is taken first, waiting as long as a writer waits for
// another program's write: refused (3356, nothing changed) while another
// program has the file open, in a transaction or not.  The old file's
// journal and shared-memory index go with it, so the new file never meets
// the old one's pages.  A file that is not a database at all (its header is
// not SQLite's) is replaced as it is; one that cannot be opened (another
// account's) is not replaced, with the system's reason.
ORVALE_PLATFORM_EXPORT bool OverwriteDatabaseFile(const QString& file, const QString& replacement);

} // namespace orvale::platform::dao
