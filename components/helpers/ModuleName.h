// The name of the program or library this copy of the helper module is linked
// into.  It names the debug log file ("c:\<name>.<yyyymmdd>.log").  A program
// uses its own file name; each shared library states its name once with
// ORVALE_MODULE_NAME in one of its source files.
#pragma once
#include <QString>

namespace orvale::helpers {

QString ModuleName();
void SetModuleName(const char* name);

} // namespace orvale::helpers

#define ORVALE_MODULE_NAME(name)                                                   \
    namespace {                                                                    \
    [[maybe_unused]] const bool orvaleModuleNameSet =                              \
        (::orvale::helpers::SetModuleName(name), true);                            \
    }
