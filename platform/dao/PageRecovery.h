// Inside the data-access layer: what can still be read of a damaged
// database file, read page by page from the file itself.
//
// SQLite's own recovery is neither in the library nor in the shell that
// Debian ships (both lack the page table it stands on), so the file is read
// here: the header, then the schema's B-tree from the first page, then each
// table's B-tree from its root, every page checked before it is used.  A
// page that is not a B-tree page, a cell that runs past its page or whose
// record does not add up, and an overflow chain that breaks are passed over
// and counted; what remains is written into a new file through SQLite.
// When an inner page of a table could not be read, the leaf pages no tree
// led to are given back to that table when their rows have its number of
// fields and no other damaged table's (never a page on the free list).
//
// Nothing outside platform/dao includes this header.
#pragma once
#include "platform/dao/Workspace.h"
#include <QString>

namespace orvale::platform::dao::detail {

// Reads the first 100 bytes of `nativePath`: Sound when they are the header
// of an SQLite database with a page size and layout this reader knows;
// otherwise `problem` says what is wrong with them, or the system's reason
// ("Permission denied") when they could not be read, its errno in
// `systemError`.
enum class HeaderState { Sound, NotADatabase, Unreadable };
HeaderState CheckDatabaseHeader(const QString& nativePath, QString& problem, int* systemError = nullptr);

// Err() for a file that could not be opened for the system's reason
// `error` (an errno): 70 for the account's rights, else 3051, with the file
// and the reason ("Cannot open '/x/Station.mdb': Permission denied.").
bool FailUnreadable(const QString& shownName, int error);

// Reads every row that can be read from `source` and writes them, under the
// source's own schema, into the new file `destination` (which must not
// exist).  True when a new file was made, even with losses (`report` says
// which); false with Err() set when nothing could be recovered (the header
// or the list of tables cannot be read, or the new file cannot be written;
// the destination is then removed).
bool RecoverDatabasePages(const QString& source, const QString& destination, RepairReport& report);

} // namespace orvale::platform::dao::detail
