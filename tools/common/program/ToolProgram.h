// The main() of every tool: picks the Qt platform (offscreen when there is no
// display, so a tool runs from a terminal or a scheduler), creates the
// application, records the program's description and command line, makes the
// file-based cart store the tools' playout system, and runs the tool.
#pragma once
#include "tools/common/ApplicationInfo.h"
#include <functional>

namespace orvale {

// Runs `tool` and returns its exit status.
int RunToolProgram(int argc, char** argv, const tyApplicationInfo& application, const std::function<int()>& tool);

// Makes the tool frame create the file-based cart store at start-up.
void UseFileBasedCartStore();

} // namespace orvale
