/*
 * Derives a tool's rights from the directory's current user; a null or closed directory, or no
 * user, leaves the defaults.
 */
#include "tools/common/frame/ToolRights.h"
#include "components/directory/DirectoryObject.h"

namespace orvale {

tyToolRights CurrentUserRights(const components::DirectoryObject* directory) {
    tyToolRights rights;
    const auto user = directory && directory->IsOpen() ? directory->CurrentUser() : nullptr;
    if (!user) return rights;
    // An overall cart right of 0 already grants this; a negative one does not.
    rights.EditScheduledLog = user->Permissions().OverallCartRight() >= 0;
    rights.AdministerSettingsAndDatabases = user->SettingsRight();
    rights.EditWorkstationSettings = user->SettingsRight();
    return rights;
}

} // namespace orvale
