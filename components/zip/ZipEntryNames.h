// What an archive entry may be called before our layer extracts it: a bare
// file name that lands inside the extraction folder and nowhere else.
#pragma once
#include <QString>
#include <QStringList>

namespace orvale::components::zipnames {

// True for a bare file name: not empty, at most 255 characters, no folder
// separator of either kind, no drive letter or stream colon, no control
// character, no wildcard or other character a Windows name cannot hold, not
// "." or "..", and no trailing dot or blank (Windows would drop them and the
// name would become another file's).
bool IsSafeEntryName(const QString& name);

// The items of an item list: blank-separated, an item in double quotes may
// hold blanks.  Empty items are dropped.
QStringList SplitItemList(const QString& itemList);

// The patterns of a file selection: one name in double quotes is taken
// exactly; otherwise blank-separated DOS wildcard patterns.
struct FilePatterns {
    QStringList Patterns;
    bool Exact = false;
    bool Matches(const QString& name) const;
};
FilePatterns ParseFilePatterns(const QString& text);

} // namespace orvale::components::zipnames
