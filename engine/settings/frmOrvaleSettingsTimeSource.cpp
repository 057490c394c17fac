// The "Advanced" tab's time source: whether the computer's clock is kept
// right from a radio clock, which port the receiver is on, and its test.
#include "cartbank/OleColour.h"
#include "components/helpers/ModuleName.h"
#include "engine/core/cOrvale3Settings.h"
#include "engine/settings/frmOrvaleSettings.h"
#include "engine/settings/frmRadioClockTester.h"
#include "platform/UiService.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace orvale {

void frmOrvaleSettings::optTimeSync_Click() {
    const bool on = optTimeSync->isChecked();
    fraTimeSync->setEnabled(on);
    lblTimeSourceDesc->setEnabled(on);
    comboTimeSync->setEnabled(on);
    SetFieldBackColour(comboTimeSync, on ? kColourWindowBackground : kColourButtonFace);
    // The port controls and the test button depend on this option as well as on the chosen source,
    // so the source's handler has to run again after each switch.
    comboTimeSync_Click();
    changed();
}

void frmOrvaleSettings::comboTimeSync_Click() {
    // Only this source has a port to choose and test. For another one the test button is hidden
    // and the port controls keep their present state.
    if (comboTimeSync->currentData().toInt() == tstGalleonBar) {
        const bool on = optTimeSync->isChecked();
        for (QWidget* w : {fraRadioClockOptions, static_cast<QWidget*>(lblRadioClockOptionsDesc),
                           static_cast<QWidget*>(lblRadioClockPortDesc), static_cast<QWidget*>(comboRadioClockPort)})
            w->setEnabled(on);
        SetFieldBackColour(comboRadioClockPort, on ? kColourWindowBackground : kColourButtonFace);
        cmdTestRadioClock->show();
        cmdTestRadioClock->setEnabled(on);
    } else {
        cmdTestRadioClock->hide();
    }
    changed();
}

void frmOrvaleSettings::cmdTestRadioClock_Click() {
    // An index below 0 means no port is chosen. The test stops here, because the empty data would
    // otherwise convert to port 0.
    if (comboRadioClockPort->currentIndex() < 0) {
        platform::Ui().MsgBox(QStringLiteral("You must choose a valid Com Port"),
                              platform::mb::Exclamation | platform::mb::OKOnly, helpers::ModuleName());
        return;
    }
    // exec() returns only when the tester is closed, so the wait cursor covers its whole run and
    // is taken back afterwards. The port is handed over before exec() so that the tester has it
    // from the start.
    platform::Ui().SetWaitCursor(true);
    frmRadioClockTester tester(this);
    tester.SetPort(int16_t(comboRadioClockPort->currentData().toInt()));
    tester.exec();
    platform::Ui().SetWaitCursor(false);
}

} // namespace orvale
