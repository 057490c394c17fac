// The command files of a workstation profile: one ".cm3" text file per
// command in the profile's commands folder, named after the command.
//   line 1      CommandType=<n> LeaveActive=<1|0> UseExisting=<1|0>
//   line 2      AdditionalSettings
//   line 3...   Information (the command itself), line by line
#pragma once
#include "engine/core/tyCommandInfo.h"
#include <QString>
#include <QStringList>

namespace orvale {

// Entry 0 is empty and not used; entries 1 to n are the names (without folder
// and extension) of the folder's "*.cm3" files in listing order.  A missing
// folder gives entry 0 only.
QStringList GetCommandFileNames(const QString& folder);

// The command in the file; the empty record for a missing or unreadable file.
// An External command's Information is one line: CR and LF are removed.
tyCommandInfo ReadCommandFile(const QString& path);

// Writes folder\<CommandName>.cm3, replacing an earlier file.  False for an
// empty folder, an empty or unsafe name (see IsSafeCommandReference), the
// type ectNone, or a file that cannot be written; then `error` (when given)
// receives the file's path and the system's reason, when there is a file.
bool WriteCommandFile(const QString& folder, const tyCommandInfo& info, QString* error = nullptr);

// The name of a command type; empty for ectNone and unknown values.
QString GetCommandTypeName(enCommandType type);

// A command reference names a file of the commands folder only: not empty,
// no path separator, no drive colon, no "..", none of * ? " < > | and no
// control character.  External commands are
// command lines the host runs, so a reference must never reach a file
// outside the folder.
bool IsSafeCommandReference(const QString& reference);

// folder\<reference>.cm3, or an empty text for an unsafe reference.
QString CommandFilePath(const QString& folder, const QString& reference);

} // namespace orvale
