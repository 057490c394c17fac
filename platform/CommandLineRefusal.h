// A command line that does not read, refused as every program of the pack
// refuses one: the line naming the problem, after the program's name, on
// standard error, then the usage; the exit status is 2.
#pragma once
#include "platform/export.h"
#include <QString>

namespace orvale::platform {

enum : int { kBadCommandLine = 2 };

// Writes "<program>: <problem>" and the usage to stderr; returns 2.
ORVALE_PLATFORM_EXPORT int RefuseCommandLine(const QString& program, const QString& problem, const QString& usage);

} // namespace orvale::platform
