// Where a program and its libraries lie, for the files an install keeps
// beside them (the audio modules in lib/, share/orvale/, the window build in
// libexec/orvale/).  Every path is the real one, links resolved, so a program
// started through a symbolic link (or a chain of them), a relative path or
// PATH finds them exactly as one started by its full path.
#pragma once
#include "platform/export.h"
#include <QString>

namespace orvale::platform::install {

// The running program's own file (/proc/self/exe); empty when unknown.
ORVALE_PLATFORM_EXPORT QString ProgramFile();
// The folder of the program or shared library whose code holds `address`
// (pass the address of a function of the caller's own module): a library's
// real folder, or the program's when the code is linked into the program.
ORVALE_PLATFORM_EXPORT QString CodeFolder(const void* address);
// The install prefix (or build tree) above a program's or library's folder:
// the folder above bin/ and lib/, two above libexec/orvale/.
ORVALE_PLATFORM_EXPORT QString PrefixOf(const QString& folder);
// A file of the install's data, <prefix>/share/orvale/<name>, from the
// running program's prefix.
ORVALE_PLATFORM_EXPORT QString DataFile(const QString& name);

} // namespace orvale::platform::install
