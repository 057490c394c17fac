/*
 * Shows and edits the registry values that describe the automatic logon. The small readers at the
 * top fetch the values on each call, and both the constructor and the static questions
 * ShouldDisplay and AutoLogonState go through them, so they agree on what counts as switched on.
 * Edits reach the registry at two different moments: the reminder choice as soon as its box is
 * clicked, the logon values only with OK. Closing the window in another way drops the edited logon
 * values but keeps the reminder choice.
 */
#include "engine/settings/frmAutoLogon.h"
#include "cartbank/OleColour.h"
#include "components/helpers/ControlHelper.h"
#include "components/helpers/RegistryHelper.h"
#include "platform/VbText.h"
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvale {

// Both keys are public so that other code, such as the demo data, can write to the place this form
// reads. They are built while the program starts, so static initialisers in other source files
// cannot count on them yet.
const QString frmAutoLogon::WinlogonKey = QStringLiteral("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon");
const QString frmAutoLogon::ReminderKey = QStringLiteral("SOFTWARE\\Halvern\\Utils\\AutoLogon");

namespace {

// The empty text is passed as the fallback, so a missing value is treated like an empty one.
QString logonText(const QString& name) {
    return helpers::Registry().ReadRegistryString(helpers::HKEY_LOCAL_MACHINE, frmAutoLogon::WinlogonKey, name, QString());
}

// The flag is stored as text, so it is read by its leading number: "1" gives 1 and means on, while
// "0" or an empty text gives 0 and means off.
bool logsOnByItself() { return platform::vb::Val(logonText(QStringLiteral("AutoAdminLogon"))) != 0; }

// The fallback of 0 means the reminder is shown until somebody has turned it off.
int32_t noReminder() {
    return helpers::Registry().ReadRegistryNumber(helpers::HKEY_LOCAL_MACHINE, frmAutoLogon::ReminderKey,
                                                  QStringLiteral("NoReminder"), 0);
}

} // namespace

frmAutoLogon::frmAutoLogon(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmAutoLogon"));
    setWindowTitle(QStringLiteral("Windows Automatic Logon"));
    lblReminder = new QLabel(
        QStringLiteral("It has been detected that this PC is not setup to automatically logon to Windows(tm) when it "
                       "starts. If this is because you are using a Novell logon client then you can ignore this "
                       "message.  Otherwise please enter the details below."),
        this);
    lblReminder->setWordWrap(true);
    lblReminder->setAlignment(Qt::AlignHCenter);
    chkAutomaticLogon = new QCheckBox(QStringLiteral("Automatically Logon"), this);
    chkAutomaticLogon->setObjectName(QStringLiteral("chkAutomaticLogon"));
    fraDetails = new QGroupBox(this);
    txtUsername = new QLineEdit(fraDetails);
    txtUsername->setObjectName(QStringLiteral("txtUsername"));
    txtDomain = new QLineEdit(fraDetails);
    txtDomain->setObjectName(QStringLiteral("txtDomain"));
    lblPasswordNote = new QLabel(QStringLiteral("The password is never kept here: an administrator sets up automatic "
                                                "login in the display manager."),
                                 fraDetails);
    lblPasswordNote->setObjectName(QStringLiteral("lblPasswordNote"));
    lblPasswordNote->setWordWrap(true);
    auto* details = new QFormLayout(fraDetails);
    details->addRow(QStringLiteral("Username:"), txtUsername);
    details->addRow(QStringLiteral("Domain:"), txtDomain);
    details->addRow(lblPasswordNote);
    chkShowAgain = new QCheckBox(QStringLiteral("Don't show this window again "), this);
    chkShowAgain->setObjectName(QStringLiteral("chkShowAgain"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkShowAgain);
    bottom->addStretch();
    bottom->addWidget(cmdOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblReminder);
    layout->addWidget(chkAutomaticLogon);
    layout->addWidget(fraDetails);
    layout->addLayout(bottom);
    setFixedWidth(420);

    // the values as the logon keeps them
    chkAutomaticLogon->setChecked(logsOnByItself());
    // Setting the check mark in code does not emit clicked, so the handler is called by hand to
    // bring the boxes in line with the loaded state.
    chkAutomaticLogon_Click();
    txtUsername->setText(logonText(QStringLiteral("DefaultUserName")));
    txtDomain->setText(logonText(QStringLiteral("DefaultDomainName")));
    chkShowAgain->setChecked(noReminder() != 0);

    // These listen to clicked rather than toggled, so only the user's own clicks run them. With
    // toggled, a later setChecked on chkShowAgain would write to the registry as well.
    connect(chkAutomaticLogon, &QCheckBox::clicked, this, &frmAutoLogon::chkAutomaticLogon_Click);
    connect(chkShowAgain, &QCheckBox::clicked, this, &frmAutoLogon::chkShowAgain_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmAutoLogon::cmdOK_Click);
    txtUsername->installEventFilter(this);
    txtDomain->installEventFilter(this);
}

// It is static, so a caller can ask before building the dialog. With AutoAdminLogon "0" and
// NoReminder 0 it is true; once the user ticks the box, NoReminder is 1 and it is false although
// the logon is still off.
bool frmAutoLogon::ShouldDisplay() { return !logsOnByItself() && noReminder() == 0; }

// The backslash appears only together with a domain: domain OFFICE and user studio give
// 'OFFICE\studio', an empty domain gives just 'studio'.
QString frmAutoLogon::AutoLogonState() {
    if (!logsOnByItself()) return QStringLiteral("This computer is not configured to automatically Logon to Windows");
    const QString domain = logonText(QStringLiteral("DefaultDomainName"));
    return QStringLiteral("This computer will automatically Logon to Windows as '") +
           (domain.isEmpty() ? QString() : domain + QStringLiteral("\\")) + logonText(QStringLiteral("DefaultUserName")) +
           QStringLiteral("'");
}

// Switching off greys the boxes but leaves their text, so the user can switch back on without
// typing it again, and cmdOK_Click stores the text in either state.
void frmAutoLogon::chkAutomaticLogon_Click() {
    const bool on = chkAutomaticLogon->isChecked();
    for (QLineEdit* box : {txtUsername, txtDomain}) {
        box->setEnabled(on);
        SetFieldBackColour(box, on ? kColourWindowBackground : kColourButtonFace);
    }
    lblPasswordNote->setEnabled(on);
}

// Writes at once and does not wait for OK, so the choice holds even if the window is closed with
// its close box. Clearing the box writes 0, which brings the reminder back.
void frmAutoLogon::chkShowAgain_Click() {
    helpers::Registry().WriteRegistryNumber(helpers::HKEY_LOCAL_MACHINE, ReminderKey, QStringLiteral("NoReminder"),
                                            chkShowAgain->isChecked() ? 1 : 0);
}

// Stores the switch and both names, then closes the dialog as accepted. The names are written even
// when the logon is off, so they are there the next time the form opens.
void frmAutoLogon::cmdOK_Click() {
    const auto& registry = helpers::Registry();
    const bool on = chkAutomaticLogon->isChecked();
    // Written as text because logsOnByItself reads it back as text.
    registry.WriteRegistryString(helpers::HKEY_LOCAL_MACHINE, WinlogonKey, QStringLiteral("AutoAdminLogon"),
                                 on ? QStringLiteral("1") : QStringLiteral("0"));
    registry.WriteRegistryString(helpers::HKEY_LOCAL_MACHINE, WinlogonKey, QStringLiteral("DefaultUsername"),
                                 txtUsername->text().trimmed());
    // Trimming turns a domain of blanks into an empty one, for which AutoLogonState leaves out the
    // backslash.
    registry.WriteRegistryString(helpers::HKEY_LOCAL_MACHINE, WinlogonKey, QStringLiteral("DefaultDomainName"),
                                 txtDomain->text().trimmed());
    // a password left from an older set-up is not kept once nobody logs on by itself
    if (!on) registry.DeleteRegistryValue(helpers::HKEY_LOCAL_MACHINE, WinlogonKey, QStringLiteral("DefaultPassword"));
    accept();
}

// Selects the whole text when a box gets the focus, so typing replaces it. The cast holds because
// the filter is installed on the two line edits only. The event is still passed on, or the box
// would miss its own focus handling.
bool frmAutoLogon::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) helpers::Controls().SelectAllText(static_cast<QWidget*>(watched));
    return QDialog::eventFilter(watched, event);
}

} // namespace orvale
