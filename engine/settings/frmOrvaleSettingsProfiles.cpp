// The "Manage" button of the "Advanced" tab: the profile management dialog.
#include "engine/core/cOrvale3Settings.h"
#include "engine/settings/frmOrvaleSettings.h"
#include "engine/settings/frmProfileManagement.h"
#include "platform/UiService.h"
#include <QPushButton>

namespace orvale {

void frmOrvaleSettings::cmdProfileManagement_Click() {
    frmProfileManagement form(this);
    form.DataLocationRegKey = cOrvale3Settings::ProfilesKey();
    form.UpdateDisplay();
    // modal only where someone can answer it; the profiles it edits are
    // written as they change, so a run without a display has nothing to do
    if (dynamic_cast<platform::QtUi*>(&platform::Ui())) form.exec();
    cmdOK->setEnabled(true);
}

} // namespace orvale
