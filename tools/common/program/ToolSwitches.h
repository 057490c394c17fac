// The command-line rules every tool keeps before it starts anything: only
// its own switches and those of every tool, each in its form (a flag alone,
// a value switch with "=" and a value, one of its values where it names
// them), each switch that needs another only with it, never two that are
// alternatives; and whether the command line runs the tool unattended.
#pragma once
#include "tools/common/ApplicationInfo.h"
#include <QString>
#include <QStringList>

namespace orvale {

// The line that names what is wrong with `arguments` ("unknown switch
// \"/exprot=x.xml\""), empty when the tool accepts them.  --help is answered
// before this check.
QString CommandLineFault(const tyApplicationInfo& application, const QStringList& arguments);
// True when every switch of one of the tool's unattended forms is there.
bool IsUnattendedCommandLine(const tyApplicationInfo& application, const QStringList& arguments);

} // namespace orvale
