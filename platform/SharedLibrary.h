// Opening a shared library at run time, for the outside libraries that only
// some programs need (sound devices, ZIP files): a program that never uses
// one does not pay for loading it, and what it pulls in, at start-up.
#pragma once
#include <dlfcn.h>

namespace orvale::platform {

// The library by its file name (its soname), kept loaded for the process's
// life; nullptr when it is not there.
inline void* OpenSharedLibrary(const char* soname) { return ::dlopen(soname, RTLD_NOW | RTLD_LOCAL); }

// One entry point of an opened library into `entry`: false when it has none
// of that name.
template <typename F>
bool ResolveSymbol(void* library, const char* name, F& entry) {
    entry = reinterpret_cast<F>(::dlsym(library, name));
    return entry != nullptr;
}

} // namespace orvale::platform
