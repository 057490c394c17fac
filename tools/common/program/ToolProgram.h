// The main() of every tool: answers --help without starting anything, gives
// Qt a private runtime folder when the session has none, picks the Qt
// platform (offscreen when there is no display, so a tool runs from a
// terminal or a scheduler), creates the application, records the program's
// description and command line, makes the file-based cart store the tools'
// playout system, and runs the tool.
#pragma once
#include "tools/common/ApplicationInfo.h"
#include "tools/common/frame/ToolOutcome.h"
#include <QStringList>
#include <functional>
#include <memory>

class QCoreApplication;

namespace orvale {

// Runs `tool` and returns its exit status.
int RunToolProgram(int argc, char** argv, const tyApplicationInfo& application, const std::function<int()>& tool);

// What the window side of a program brings to the run: the widget
// application, whether its platform shows windows, and the splash form.
struct tyToolWindowSide {
    std::unique_ptr<QCoreApplication> (*MakeApplication)(int& argc, char** argv) = nullptr;
    bool (*ShowsWindows)() = nullptr;
    QString (*PlatformName)() = nullptr;
    // Installs the window forms the tool frame shows (the splash).
    void (*Prepare)() = nullptr;
};

// The run with the given window side; without one (nullptr) a run that may
// show a box on a display, or a program with windows, is handed to the
// window build by ExecWindowProgram, and every other run takes the console.
int RunToolProgramWith(int argc, char** argv, const tyApplicationInfo& application, const std::function<int()>& tool,
                       const tyToolWindowSide* windows);
// RunToolProgramWith without a window side: the program links no widget code.
int RunConsoleToolProgram(int argc, char** argv, const tyApplicationInfo& application, const std::function<int()>& tool);
// Replaces the process with the program of the same name in libexec/orvale
// beside this program's bin/ folder, with the same arguments and environment.
// Returns 1 (the reason on stderr) when that program cannot be started.
int ExecWindowProgram(char** argv);

// Makes the tool frame create the file-based cart store at start-up.
void UseFileBasedCartStore();

// True when the arguments ask for the usage ("--help", "-h" or "/?").
bool AsksForHelp(const QStringList& arguments);

// Sets XDG_RUNTIME_DIR to a folder of this user's alone (mode 0700, under
// TMPDIR or /tmp) when it is not set, so that Qt neither complains nor shares
// a folder with other users.  Leaves the variable unset when no such folder
// can be had.
void EnsurePrivateRuntimeFolder();

} // namespace orvale
