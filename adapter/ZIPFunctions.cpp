/*
 * Prepares the ZIP controls for use and turns a ZIP result code into text for the user. The reset
 * functions bring a control to a known state whatever it was used for before. The error function
 * works on the caller's text, replacing it where it knows the code, and shows the result unless
 * told to be silent.
 */
#include "adapter/ZIPFunctions.h"

#include "adapter/cOrvalev2.h"
#include "platform/UiService.h"

namespace orvale {

void ResetUnzipControl(components::UnzipControl& control) {
    // Reset has to come first: called after the flags, it would undo them.
    control.Reset();
    control.NoDirectoryNamesFlag = true;
    control.OverwriteFlag = true;
    control.RecurseFlag = true;
    control.TestFlag = false;
    control.QuietFlag = true;
}

void ResetZipControl(components::ZipControl& control) {
    control.Reset();
    control.CompressionFactor = 5;
}

void ShowZipError(int32_t code, QString& Text, bool silent) {
    // The user stopped the packing from a progress window: nothing to warn about.
    if (code == components::zipcode::Cancelled) {
        Text = QStringLiteral("The ZIP file was not made: zipping was cancelled.");
        return;
    }
    QString message;
    switch (code) {
    case 2: case 3: case 8: message = QStringLiteral("The ZIP file is corrupt.  Try fixing it."); break;
    case 4: message = QStringLiteral("Out of Memory.  Try closing some applications and try again."); break;
    case 5: case 16: case 20:
        message = QStringLiteral("Interal Logic Error.  Please contact your supplier immediately");
        break;
    case 7: message = QStringLiteral("Invalid comment format.  Comments must be less than 64K in length."); break;
    case 10: message = QStringLiteral("Error accessing Temp file."); break;
    case 11: message = QStringLiteral("The ZIP file could not be read."); break;
    case 12: message = QStringLiteral("There were no valid files to ZIP!"); break;
    case 13: message = QStringLiteral("The specified ZIP file does not exist."); break;
    case 14: case 15: case 18:
        message = QStringLiteral("Could not write to ZIP file.  It is either locked or the disk is full");
        break;
    case 19:
        message = QStringLiteral("The output media is invalid.  Try formating if it is a floppy disk or run scandisk "
                                 "if it is a hard disk.");
        break;
    case 21: message = QStringLiteral("A Multi-volume ZIP was used a non-multi-volume zip."); break;
    default: break;
    }
    // Code 12 gives "There were no valid files to ZIP!", a line break and "The Error code was:
    // 12". For a code without a message, such as 9, the caller's text stays.
    if (!message.isEmpty()) Text = message + QStringLiteral("\r\nThe Error code was: ") + QString::number(code);
    // The box does not depend on a message having been found: an unlisted code, 0 included, shows
    // whatever the caller had in Text. Call this only after a failure, with a fallback text
    // already set.
    if (!silent)
        platform::Ui().MsgBox(Text, platform::mb::Exclamation | platform::mb::OKOnly,
                              QString::fromLatin1(cOrvalev2::MessageCaption));
}

} // namespace orvale
