// The library's picture store: the bevel tiles of the cart display's borders
// (built from their pixel tables), its button and ending icons, and the
// pictures of the dialogs' buttons.
#pragma once
#include "cartbank/export.h"
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace orvale {

namespace frmGraphicsHolder {
// A bevel tile by its name ("picOuterTopLeft" ... "picInnerRight",
// "picInnerBottomLeftReversed"); a null image for an unknown name.
HVCARTBANK2_EXPORT QImage Tile(const QString& name);
// 16 x 16 icons: "info", "infogrey", "infodis", "play", "playdis", "edit",
// "editdis", "delete", "deletedis", "clock", "clockdis", "panel", "stop", "lt".
HVCARTBANK2_EXPORT QPixmap ImageList16(const QString& key);
// 12 x 12 icons: "end", "fade", "sustain", "lt".
HVCARTBANK2_EXPORT QPixmap ImageList12x12(const QString& key);
} // namespace frmGraphicsHolder

// Pictures of the dialogs' buttons and windows: "folder", "settings", "audio".
HVCARTBANK2_EXPORT QIcon CartbankIcon(const QString& key);

} // namespace orvale
