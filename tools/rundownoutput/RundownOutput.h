// The log export program: its description and its whole run.
#pragma once
#include "tools/common/ApplicationInfo.h"

namespace orvale {

tyApplicationInfo RundownOutputApplication();
// The window's start-up, the window (unless the run is unattended) and the
// shut-down; the program's exit status.
int RundownOutputMain();

} // namespace orvale
