// Windows-form paths at the file boundary.  Paths stay in Windows form
// wherever they are stored, shown or passed around; they are translated only
// where a file is opened:
//   X:\a\b            -> $ORVALE_ROOT/drives/x/a/b
//   \\server\share\p  -> $ORVALE_ROOT/unc/server/share/p
//   /native/path      -> used as it is
// A component of a Windows-form path (or of its native form under the machine
// root) whose exact name is missing is looked up case-insensitively, so
// stores made on Windows (".LST" beside ".lst") open; a new file gets exactly
// the name it is given.  Any other Linux path is used as it is, case and all.
#pragma once
#include "platform/export.h"
#include <QString>
#include <QStringList>
#include <initializer_list>

namespace orvale::platform::paths {

// The machine root: ORVALE_ROOT, else $XDG_DATA_HOME/orvale, else
// ~/.local/share/orvale.  SetMachineRoot overrides it for this process.
ORVALE_PLATFORM_EXPORT QString MachineRoot();
ORVALE_PLATFORM_EXPORT void SetMachineRoot(const QString& root);

// The native path for a Windows-form or native path.  Existing components of
// a Windows-form path, of its native form under the machine root and of a
// relative path are matched case-insensitively when the exact name is
// missing; the remaining components are appended as given.  Any other path
// beginning with "/" is used as it is.  "\" separators become "/".
ORVALE_PLATFORM_EXPORT QString ToNative(const QString& path);

// The Windows form of a native path under the machine root ("c:\x" for
// $ORVALE_ROOT/drives/c/x); other native paths are returned unchanged.
ORVALE_PLATFORM_EXPORT QString ToWindows(const QString& nativePath);

// True for "X:\...", "X:/..." and "\\server\share..." forms.
ORVALE_PLATFORM_EXPORT bool IsWindowsForm(const QString& path);

// Joins a folder and a name with the folder's own separator style.
ORVALE_PLATFORM_EXPORT QString Join(const QString& folder, const QString& name);

// Dir()-like listing of a folder (Windows or native form): the names (not
// paths) of the entries matching a DOS wildcard pattern ("*.lst", "OVL?????.WAV",
// case-insensitive), files and/or folders, sorted by upper-cased name.
enum class ListKind { Files, Folders, Both };
ORVALE_PLATFORM_EXPORT QStringList ListDirectory(const QString& folder, const QString& pattern,
                                                 ListKind kind = ListKind::Files);

// Whether the folder may hold an entry whose name starts with one of the
// prefixes (ASCII, any case; "." and ".." are not entries): false only when
// the folder was read through and none does.  One pass over the raw names,
// none of them decoded, for a look that is usually answered "no" in a folder
// of a thousand audio files.
ORVALE_PLATFORM_EXPORT bool MayHoldNameStartingWith(const QString& folder, std::initializer_list<const char*> prefixes);

// DOS wildcard match ("*" and "?"), case-insensitive.
ORVALE_PLATFORM_EXPORT bool MatchesWildcard(const QString& name, const QString& pattern);

} // namespace orvale::platform::paths
