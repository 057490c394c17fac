// The file moves of the link tools: a readable name built from a cart's
// title lines, and a move that never replaces a file that is already there.
#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

namespace orvale {

// The readable name, without folder, attempt number and extension: each part
// without the separator character, followed by " S " when it holds text or
// empty parts are included, the last " S " dropped.
QString LinkedNameBase(const std::array<QString, 3>& parts, QChar separator, bool includeEmpty);

// True when the name can be a file name on every workstation of the station:
// none of \ / : * ? " < > | (and no control character), so a name can never
// reach another folder.
bool IsPortableFileName(const QString& name);

// True for a name a cart store gives a cart's own files: "OVL", five or more
// digits and any extension, in any case ("ovl01004.wav").  Such a name is
// the file of a cart whether or not that cart holds anything yet.
bool IsStoreFileName(const QString& name);
// The cart number of such a name; 0 for any other name.
int32_t StoreFileNumber(const QString& name);

// Moves `from` into `folder` under the first free name base + ("" or " n") +
// "." + extension, claiming each candidate with a rename that refuses an
// existing file.  A store file name is never taken, nor a candidate `taken`
// (when given) says is spoken for.  The new path, or empty when the file
// could not be moved.  beforeMove (when given) is told each candidate before
// its rename; false from it ends the attempts without a move.
QString MoveToFreeName(const QString& from, const QString& folder, const QString& base, const QString& extension,
                       const std::function<bool(const QString& candidate)>& beforeMove = {},
                       const std::function<bool(const QString& candidate)>& taken = {});

// Moves `from` to `to` unless `to` exists; true when moved.
bool MoveWithoutReplacing(const QString& from, const QString& to);

} // namespace orvale
