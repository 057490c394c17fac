// The RundownIntake3 program: its description (title, version, switches)
// and its run, the main window from start-up to shut-down.
#pragma once
#include "tools/common/ApplicationInfo.h"

namespace orvale {

tyApplicationInfo RundownIntakeApplication();
// 0 when the program ran (an unattended run: when its imports succeeded),
// 1 when start-up ended it, 2 when an unattended import failed.
int RundownIntakeMain();

} // namespace orvale
