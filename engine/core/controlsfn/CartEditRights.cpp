/*
 * Decides whether a user may edit a cart: CanEditCart finds the logged-in user, and
 * UserCanEditCart turns the reference into a number, asks that user's permissions and shows the
 * refusal.
 */
#include "engine/core/controlsfn/CartEditRights.h"
#include "Common/General/DebugLog.h"
#include "components/directory/DirectoryObject.h"
#include "platform/UiService.h"
#include "platform/VbText.h"

namespace orvale {

bool CanEditCart(const components::DirectoryObject* directory, const QString& HDReference, bool Prompt) {
    if (HDReference.isEmpty() || !directory) return false;
    try {
        // Held in a local so the user object stays alive while its raw pointer is in use.
        const auto user = directory->CurrentUser();
        return UserCanEditCart(user.get(), HDReference, Prompt);
    } catch (...) {
        LogEscapedError("CanEditCart");
        return false;   // a directory that fails grants nothing
    }
}

bool UserCanEditCart(const components::DirectoryUser* user, const QString& HDReference, bool Prompt) {
    if (HDReference.isEmpty() || !user) return false;
    // A number beyond the 32-bit range names no cart anyone may edit.
    const auto cartNumber = platform::vb::CLng(platform::vb::Val(HDReference));
    // The test for a number comes first, because an out-of-range reference leaves nothing to
    // dereference.
    const bool allowed = cartNumber && user->Permissions(*cartNumber).Edit;
    if (!allowed && Prompt)
        platform::Ui().MsgBox(QStringLiteral("You are not allowed to edit cart ") + HDReference,
                              platform::mb::Exclamation);
    return allowed;
}

} // namespace orvale
