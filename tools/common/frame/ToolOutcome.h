// What a tool's run tells the person or the scheduler that started it: the
// exit status (0 all asked was done, 1 something asked was not done, 2 a bad
// command line), one line on stderr for each item that was not done, and
// whether the run is unattended (no box or question may wait then).
#pragma once
#include "tools/common/ApplicationInfo.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace orvale {

enum : int { kToolDone = 0, kToolNotDone = 1, kToolBadCommandLine = 2 };

// One line on stderr, after the program's name ("RundownOutput3: ...").
void ToolStderr(const QString& text);
// One line of the run's results on stdout ("<file>: 4 log entries exported, ...").
void ToolStdout(const QString& text);
// Something asked was not done: "<program>: <item>: <reason>" on stderr; the
// run's exit status becomes 1 (ToolExitStatus).
void ReportNotDone(const QString& item, const QString& reason);
// How many items ReportNotDone named in this run, and their lines (without
// the program's name), in the order said.
int32_t ToolNotDoneCount();
QStringList ToolNotDoneLines();
// The status a run ends with: the tool's own, raised to 1 when an item was
// named as not done.
int ToolExitStatus(int status);

// The command line is refused: its line on stderr, then the usage; in a run
// that shows message boxes also a box with the line and the usage line.
// Returns 2.
int RefuseCommandLine(const QString& line);

// The usage text --help prints: the tool's own switches, then those of every
// tool, the range of cart numbers and where the machine root is.
QString ToolUsageText(const tyApplicationInfo& application);
// Its first line, of the running tool: "Usage: <program> <switches>".
QString ToolUsageLine();
// The tool's unattended forms as the usage names them ("/AUTO /QUIT or /SILENT").
QString UnattendedFormsText(const tyApplicationInfo& application);

// True when the command line runs the tool unattended ("/SILENT",
// "/AUTO /QUIT", "/AUTORUN", a command-line export or import).
bool ToolUnattended();
void SetToolUnattended(bool unattended);
// True when someone can answer the run's questions: a run with windows on a
// display that is not unattended.  A run nobody answers (unattended, or
// without a display, where each question takes its default answer) creates
// none of a station's storage.  True until a program's start sets it.
bool ToolAttended();
void SetToolAttended(bool attended);

// A cart-number switch ("/START=1001") read from the kept command line and
// checked against the Cartbank's range 1..noCarts.  nullopt when the switch
// is absent (and *fault empty) or its value is not a cart number of that
// range (*fault is then the line naming it and the range).
std::optional<int32_t> CartNumberSwitch(const QString& name, int32_t noCarts, QString* fault);
// The line that says a value is not a cart number of 1..noCarts.
QString CartRangeFault(const QString& name, const QString& value, int32_t noCarts);

} // namespace orvale
