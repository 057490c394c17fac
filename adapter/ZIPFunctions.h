// The small ZIP helpers of the transport files: resetting the controls and
// the text of a ZIP error code.
#pragma once
#include "adapter/export.h"
#include "components/zip/ZipControl.h"
#include <QString>
#include <cstdint>

namespace orvale {

// Every option neutral; the unpacking control keeps four flags on, the
// packing control its compression factor at 5.
HVORVALEV2_EXPORT void ResetUnzipControl(components::UnzipControl& control);
HVORVALEV2_EXPORT void ResetZipControl(components::ZipControl& control);
// Sets Text to the code's message, CR LF, "The Error code was: " and the
// code; a code outside the table leaves Text.  Unless silent, shows it.
HVORVALEV2_EXPORT void ShowZipError(int32_t code, QString& Text, bool silent);

} // namespace orvale
