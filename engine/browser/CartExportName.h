// The readable file name under which the browser exports a cart (a transport
// file or a WAV copy): the reference, then " - " and each of the title, the
// first artist line and the first description line that is not empty.
#pragma once
#include "engine/export.h"
#include <QString>

namespace orvale {

class cHardDiskItem;

// Without the extension.  The characters a file name cannot hold on either
// system ("?", "*", "\", "/", ":") and NUL and control characters are
// removed; everything else is kept as it is, blanks included.
HVORVALE3_EXPORT QString CartExportName(const QString& reference, const cHardDiskItem& cart);

} // namespace orvale
