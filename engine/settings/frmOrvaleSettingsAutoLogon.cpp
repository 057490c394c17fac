// The "Advanced" tab's automatic logon: the state in its label, and the
// window that changes it.  The logon values are written by that window at
// once, whatever the settings dialog's OK or Cancel.
#include "engine/settings/frmAutoLogon.h"
#include "engine/settings/frmOrvaleSettings.h"
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace orvale {

void frmOrvaleSettings::ShowAutoLogonState() { lblAutoLogon->setText(frmAutoLogon::AutoLogonState()); }

void frmOrvaleSettings::cmdAutoLogon_Click() {
    frmAutoLogon form(this);
    form.chkShowAgain->hide();
    form.exec();
    ShowAutoLogonState();
    changed();
}

} // namespace orvale
