// The fonts the system's forms ask for by name, on a machine without them.
// The forms and controls name "Arial"; Debian's Liberation Sans has Arial's
// metrics, so a caption laid out for one fits in the other.  The
// substitution is installed when the application object starts, in every
// program and test that links the platform library.
#pragma once
#include "platform/export.h"
#include <QFont>

namespace orvale::platform {

// Maps the system's font names to their metric-compatible stand-ins.
// Installing twice changes nothing.
ORVALE_PLATFORM_EXPORT void InstallFontSubstitutes();

// A new default font object, as a control's font property starts out: the
// system's 8-point sans-serif face.
ORVALE_PLATFORM_EXPORT QFont NewFontObject();

} // namespace orvale::platform
