// "Windows Automatic Logon": whether this computer logs a user on by itself
// when it starts, and as whom, as the logon's own registry values say.  It
// also reminds a computer that is not set up so, unless told not to.
//
// No password passes through this window: it never shows a stored one,
// never stores or logs one, and removes any stored password when automatic
// logon is turned off.  On Linux, automatic login is set up in the display
// manager by an administrator (see the README); these values describe it.
#pragma once
#include "engine/export.h"
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvale {

class HVORVALE3_EXPORT frmAutoLogon : public QDialog {
    Q_OBJECT
public:
    static const QString WinlogonKey;    // "SOFTWARE\Microsoft\Windows NT\CurrentVersion\Winlogon"
    static const QString ReminderKey;    // "SOFTWARE\Halvern\Utils\AutoLogon"

    explicit frmAutoLogon(QWidget* owner = nullptr);

    // True when the computer does not log on by itself and the reminder is not turned off.
    static bool ShouldDisplay();
    // "This computer will automatically Logon to Windows as '<domain>\<user>'",
    // or that it is not configured to.
    static QString AutoLogonState();

    void chkAutomaticLogon_Click();
    void chkShowAgain_Click();
    void cmdOK_Click();

    QLabel* lblReminder;
    QCheckBox* chkAutomaticLogon;
    QGroupBox* fraDetails;
    QLineEdit* txtUsername;
    QLineEdit* txtDomain;
    QLabel* lblPasswordNote;
    QCheckBox* chkShowAgain;
    QPushButton* cmdOK;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace orvale
