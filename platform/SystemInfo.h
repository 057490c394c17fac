// Computer and user names.
#pragma once
#include "platform/export.h"
#include <QString>
#include <cstdint>

namespace orvale::platform::sysinfo {

// The host name up to its first dot, upper-cased, at most 15 characters
// (ORVALE_COMPUTERNAME overrides it, for tests and odd hosts).
ORVALE_PLATFORM_EXPORT QString ComputerName();
// The OS account name (ORVALE_USERNAME overrides it).
ORVALE_PLATFORM_EXPORT QString UserName();
// The running program's file name without folder and extension.
ORVALE_PLATFORM_EXPORT QString ProgramName();
// Working set and page-file usage of this process in bytes (0 when unknown).
ORVALE_PLATFORM_EXPORT void ProcessMemory(uint64_t* workingSet, uint64_t* pagefileUsage);

} // namespace orvale::platform::sysinfo
