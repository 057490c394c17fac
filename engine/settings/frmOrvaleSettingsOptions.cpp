// The "Cartbank" and "'On-Air' Control" tabs: which controls each choice
// enables.  Every rule sets its controls from the current values, so it
// holds whether the user or the loading made the choice.
#include "cartbank/OleColour.h"
#include "engine/settings/frmOrvaleSettings.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace orvale {
namespace {

void enableField(QWidget* field, bool on) {
    field->setEnabled(on);
    SetFieldBackColour(field, on ? kColourWindowBackground : kColourButtonFace);
}

} // namespace

void frmOrvaleSettings::chkCBRefreshInterval_Click() {
    enableField(txtCBRefreshInterval, chkCBRefreshInterval->isChecked());
}

void frmOrvaleSettings::chkCBShowRecentPlays_Click() {
    const bool on = chkCBShowRecentPlays->isChecked();
    fraCBRecentPlays->setEnabled(on);
    optCBRecentDuration->setEnabled(on);
    optCBRecentMultiple->setEnabled(on);
    optCBRecent_Click();
}

void frmOrvaleSettings::optCBRecent_Click() {
    const bool on = chkCBShowRecentPlays->isChecked();
    const bool forDuration = on && optCBRecentDuration->isChecked();
    const bool multiple = on && optCBRecentMultiple->isChecked();
    enableField(mskCBRecentDuration, forDuration);
    lblCBRecentDuration->setEnabled(forDuration);
    enableField(txtCBRecentMultiple, multiple);
    lblCBRecentMultiple->setEnabled(multiple);
    changed();
}

void frmOrvaleSettings::optOnAir_Click() {
    const bool simple = optSimpleOnAirControl->isChecked();
    const bool advanced = optAdvancedOnAirControl->isChecked();
    fraOnAirSimple->setEnabled(simple);
    chkSimpleOnAirLock->setEnabled(simple);
    takeAtLogStart_[0]->setEnabled(simple);
    fraOnAirAdvanced->setEnabled(advanced);
    for (QLabel* label : {lblOnAirAdvancedWhenHasControlDesc, lblOnAirAdvancedReleaseDesc,
                          lblOnAirAdvancedReleaseTimeoutDesc, lblOnAirAdvancedNeedsControlDesc, lblOnAirAdvancedRequestDesc})
        label->setEnabled(advanced);
    enableField(comboOnAirAdvancedRelease, advanced);
    enableField(comboOnAirAdvancedRequest, advanced);
    comboOnAirAdvancedRelease_Click();
    takeAtLogStart_[1]->setEnabled(advanced);
    changed();
}

void frmOrvaleSettings::comboOnAirAdvancedRelease_Click() {
    // the delay belongs to the delayed release, which is not offered
    enableField(txtOnAirAdvancedReleaseDuration, false);
    changed();
}

void frmOrvaleSettings::chkTakeAtLogStart_Click(int index) {
    if (!syncingTakeAtLogStart_) {
        // the two boxes are one setting: each shows the other's tick
        syncingTakeAtLogStart_ = true;
        QCheckBox* other = takeAtLogStart_[index == 1 ? 1 : 0];
        other->setChecked(takeAtLogStart_[size_t(index - 1)]->isChecked());
        syncingTakeAtLogStart_ = false;
    }
    changed();
}

} // namespace orvale
