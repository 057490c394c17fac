// Automatic logon: the state the settings dialog shows, when a reminder is
// due, and what the logon window writes; no password ever passes through it.
#include "SettingsDialogs.h"
#include "engine/settings/frmAutoLogon.h"
#include "platform/Registry.h"
#include "testsupport/SecretScan.h"
#include "testsupport/TestRoot.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace orvale;
using orvale::testing::OnNextDialog;
using platform::RegistryStore;
using platform::RegRoot;

namespace {

// Planted as the stored password in one test, then searched for in the text boxes and in the files
// on disk.
const QString kPassword = QStringLiteral("Pa55-w0rd-secret");

void setLogon(const char* name, const QString& value) {
    RegistryStore::Machine().WriteString(RegRoot::LocalMachine, frmAutoLogon::WinlogonKey, name, value);
}

// An absent value comes back as nullopt, which lets the tests tell a removed value from an empty
// one.
std::optional<QString> logon(const char* name) {
    return RegistryStore::Machine().ReadString(RegRoot::LocalMachine, frmAutoLogon::WinlogonKey, name);
}

void setNoReminder(uint32_t value) {
    RegistryStore::Machine().WriteNumber(RegRoot::LocalMachine, frmAutoLogon::ReminderKey, "NoReminder", value);
}

class AutoLogon : public orvale::testing::SettingsTab {};

// Both "1" and "2" count as on, while "0" and a missing value count as off. An empty domain drops
// the backslash as well, leaving the user name alone.
TEST_F(AutoLogon, TheLabelSaysWhoLogsOn) {
    const struct {
        const char* on;   // nullptr: no value
        const char* user;
        const char* domain;
        const char* shown;
    } cases[] = {
        {"1", "studio", "HALVERN", "This computer will automatically Logon to Windows as 'HALVERN\\studio'"},
        {"1", "studio", "", "This computer will automatically Logon to Windows as 'studio'"},
        {"2", "studio", "", "This computer will automatically Logon to Windows as 'studio'"},
        {"0", "studio", "HALVERN", "This computer is not configured to automatically Logon to Windows"},
        {nullptr, "studio", "", "This computer is not configured to automatically Logon to Windows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // The store keeps its values from one case to the next, so without this the nullptr case
        // would still find the "0" of the case before it.
        RegistryStore::Machine().DeleteValue(RegRoot::LocalMachine, frmAutoLogon::WinlogonKey, "AutoAdminLogon");
        if (c.on) setLogon("AutoAdminLogon", c.on);
        setLogon("DefaultUserName", c.user);
        setLogon("DefaultDomainName", c.domain);
        EXPECT_EQ(open()->lblAutoLogon->text(), c.shown);
    }
}

// Of the four combinations only logon off with NoReminder 0 is due; either value set to 1 is
// enough to suppress the reminder.
TEST_F(AutoLogon, AReminderIsDueOnlyWithoutLogonAndWithoutNoReminder) {
    const struct {
        const char* on;
        uint32_t noReminder;
        bool due;
    } cases[] = {{"0", 0, true}, {"0", 1, false}, {"1", 0, false}, {"1", 1, false}};
    for (const auto& c : cases) {
        setLogon("AutoAdminLogon", c.on);
        setNoReminder(c.noReminder);
        EXPECT_EQ(frmAutoLogon::ShouldDisplay(), c.due) << c.on << "/" << c.noReminder;
    }
}

TEST_F(AutoLogon, OKWritesTrimmedValuesAndTurningOffRemovesAStoredPassword) {
    root.SetDebugMode(10);   // anything written to the debug log is looked at too
    setLogon("AutoAdminLogon", "1");
    setLogon("DefaultUserName", "studio");
    setLogon("DefaultPassword", kPassword);
    {
        frmAutoLogon form;
        EXPECT_TRUE(form.chkAutomaticLogon->isChecked());
        EXPECT_TRUE(form.txtUsername->isEnabled());
        // Goes through every line edit of the form, so a box added later is covered too.
        for (const QLineEdit* box : form.findChildren<QLineEdit*>()) EXPECT_FALSE(box->text().contains(kPassword));
        form.txtUsername->setText("  presenter ");
        form.txtDomain->setText(" HALVERN ");
        // Unticks the box, which disables the name fields. Their contents are still expected in
        // the registry after OK, trimmed, although logon is now off.
        form.chkAutomaticLogon->click();
        EXPECT_FALSE(form.txtUsername->isEnabled());
        form.cmdOK_Click();
    }
    EXPECT_EQ(logon("AutoAdminLogon"), "0");
    // The value was planted as "DefaultUserName"; Windows registry value names ignore case, so
    // there both spellings mean the same value.
    EXPECT_EQ(logon("DefaultUsername"), "presenter");
    EXPECT_EQ(logon("DefaultDomainName"), "HALVERN");
    // Turning logon off has to remove the value, not blank it: an empty string would fail here.
    EXPECT_EQ(logon("DefaultPassword"), std::nullopt);
    // no file but the registry store, which held it before, has the password
    for (const QString& file : orvale::testing::FilesHolding({kPassword}))
        EXPECT_TRUE(file.startsWith("registry.db")) << file.toStdString();
    root.SetDebugMode(0);
}

TEST_F(AutoLogon, TheReminderBoxWritesAtOnceAndTheCloseBoxWritesNoLogonValue) {
    setLogon("AutoAdminLogon", "0");
    {
        frmAutoLogon form;
        // The value is read back before the form is closed and without OK, which shows that the
        // click itself writes it.
        form.chkShowAgain->click();
        EXPECT_EQ(RegistryStore::Machine().ReadNumber(RegRoot::LocalMachine, frmAutoLogon::ReminderKey, "NoReminder"), 1u);
        form.show();
        form.close();
    }
    // Nothing earlier in this test sets a user name, so a value found here could only have come
    // from the form.
    EXPECT_EQ(logon("DefaultUsername"), std::nullopt);

    // from the settings dialog: no reminder box; the label is shown again and OK enabled
    auto settingsForm = open();
    // Starts as true so that the check below also fails if the logon dialog never opens and the
    // handler never runs.
    bool reminderShown = true;
    OnNextDialog<frmAutoLogon>([&](frmAutoLogon& form) {
        reminderShown = form.chkShowAgain->isVisible();
        setLogon("AutoAdminLogon", "1");   // set up meanwhile, as another program may
        form.close();
    });
    settingsForm->cmdAutoLogon_Click();
    EXPECT_FALSE(reminderShown);
    // The name is empty because no user name was ever stored. The changed text shows that the
    // label is read again after the logon dialog closes, even when it closes without OK.
    EXPECT_EQ(settingsForm->lblAutoLogon->text(), "This computer will automatically Logon to Windows as ''");
    EXPECT_TRUE(settingsForm->cmdOK->isEnabled());
}

} // namespace
