// Whether a database file is open in any program, this one included.  The
// data-access layer keeps its files in write-ahead mode, and every program
// that has one open holds a lock on the file or its "-shm" index for as long
// as it is open.  The test reads the kernel's lock table instead of taking a
// lock itself: taking and dropping a lock here would also drop the locks
// this program's own open database holds on the same file.
#pragma once
#include <QString>

namespace orvale {

// `path` in Windows or native form.  False for a missing file.
bool DatabaseFileInUse(const QString& path);

} // namespace orvale
