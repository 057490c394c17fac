// The "Manage" button of the "Advanced" tab: the profile management dialog.
#include "engine/settings/frmOrvaleSettings.h"

namespace orvale {

void frmOrvaleSettings::cmdProfileManagement_Click() {}

} // namespace orvale
