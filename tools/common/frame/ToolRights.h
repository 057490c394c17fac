// The rights of the directory's current user that the log tools read before
// they let the user at the scheduled log or the settings.
#pragma once

namespace orvale {

namespace components { class DirectoryObject; }

struct tyToolRights {
    bool EditScheduledLog = false;
    bool AdministerSettingsAndDatabases = false;
    bool EditWorkstationSettings = false;
};

// The directory keeps cart rights and one settings right per user: a user
// who may edit any cart may edit the scheduled log, and the settings right
// stands for both settings rights.  Nobody logged in (or no directory): no
// rights at all.
tyToolRights CurrentUserRights(const components::DirectoryObject* directory);

} // namespace orvale
