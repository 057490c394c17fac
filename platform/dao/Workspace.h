// The database engine's workspace: opening and creating database files,
// compacting them, and the transactions that span every database the
// process has open.  Transactions nest: the outermost is a real transaction
// (taking the write lock at once, so two programs writing queue instead of
// failing), inner ones are savepoints.
#pragma once
#include "platform/dao/Database.h"
#include "platform/dao/DaoTypes.h"
#include <QString>
#include <memory>

namespace orvale::platform::dao {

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
    // other program while it is copied.
    bool CompactDatabase(const QString& source, const QString& destination);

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

} // namespace orvale::platform::dao
