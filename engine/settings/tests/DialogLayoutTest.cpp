// The workstation settings' detail dialogs read whole and in order.
#include "engine/settings/frmAutoLogon.h"
#include "engine/settings/frmCommandDetails.h"
#include "engine/settings/frmComputerDetails.h"
#include "engine/settings/frmRadioClockTester.h"
#include "platform/Registry.h"
#include "testsupport/FormChecks.h"
#include <QComboBox>
#include <gtest/gtest.h>

using namespace orvale;

namespace {

// Shows the form first, so the checks see it laid out. The faults are joined into one string and
// compared with "", so a failure prints the faults themselves and not just a count.
void expectReadable(QWidget& form) {
    form.show();
    EXPECT_EQ(orvale::testing::ClippedTexts(form).join("; ").toStdString(), "");
    EXPECT_EQ(orvale::testing::TabOrderFaults(form).join("; ").toStdString(), "");
}

TEST(SettingsDetailDialogs, EveryDialogReadsWholeAndInOrder) {
    for (enCommandType type : {ectOrvaleCommand, ectSerial, ectTCPIP, ectExternal}) {
        SCOPED_TRACE(int(type));
        // A fresh form for each type keeps one type's layout from carrying over into the next; the
        // trace names the type that failed.
        frmCommandDetails form;
        form.SetCommandInfo({type, QStringLiteral("Name"), false, false, QString(), QString()});
        expectReadable(form);
    }
    frmComputerDetails computer;
    expectReadable(computer);
    frmAutoLogon logon;
    expectReadable(logon);
    // its port is a device that is not there: the test stays idle
    platform::RegistryStore::Machine().WriteString(platform::RegRoot::LocalMachine, QStringLiteral("Software\\Halvern\\Serial Ports"),
                                                   QStringLiteral("COM1"), QStringLiteral("/nonexistent/ttyRadio"));
    // Created after the port entry is written, so the lookup finds it when the form is shown.
    frmRadioClockTester tester;
    expectReadable(tester);
    // Ends the dialog before it goes out of scope.
    tester.done(0);
}

} // namespace
