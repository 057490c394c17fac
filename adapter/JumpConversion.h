// The one-time conversion of the older jump-button lists into jump-button
// files (".jm3"): random-access files of 512-byte records, one per button,
// of four blank-padded code-page texts.
//   offset   0   64 bytes  caption
//   offset  64  256 bytes  destination: the cart number as decimal text
//   offset 320   32 bytes  icon key (blank: no icon)
//   offset 352  160 bytes  reserved, always blank
// Sources: the old shared list "Jumps.lst" (33-byte records: a 32-bit cart
// number, a 25-character description, 4 unused bytes) and the section
// CartBank of the older system's "orvale.ini" (NumberCartJumpButtons,
// <n>JumpCartNumber, <n>JumpDescription).
// The new file is written whole to a temporary file and renamed into place,
// so a failed conversion leaves no partial file behind.
#pragma once
#include "adapter/export.h"
#include "engine/controls/JumpButtonFile.h"
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace orvale {

// The record (tyJumpButton) and the largest count (kMaxJumpButtons) are the
// engine's, which owns the format.

// A button with a caption and a destination, icon and reserved blank.
HVORVALEV2_EXPORT tyJumpButton MakeJumpButton(const QString& caption, const QString& destination);

// The buttons of an old "Jumps.lst" as the bytes of a jump-button file.
HVORVALEV2_EXPORT QByteArray JumpsListToJumpButtons(const QByteArray& jumpsList);

// ConvertJumpsList: nothing when the old list is missing or empty.  True
// when there was nothing to do or the new file is in place.
HVORVALEV2_EXPORT bool ConvertJumpsList(const QString& oldListPath, const QString& newJumpFilePath);
// ConvertIniJumps: nothing when the INI file names no buttons.
HVORVALEV2_EXPORT bool ConvertIniJumps(const QString& iniFileName, const QString& newJumpFilePath);

} // namespace orvale
