/*
 * Fills a workstation with sample settings and renders its sub-dialogs with sample values.
 * WorkstationDemoData writes to two places, the files under the settings' data location and the
 * registry, while WorkstationDemoDialogs builds each form, loads it and hands it to the caller's
 * `save`. Most forms get their values directly here, but the automatic logon form reads the
 * registry as it is built. WorkstationDemoData therefore has to run first if that picture is to
 * show the demo user.
 */
#include "WorkstationDemo.h"
#include "components/helpers/SystemInfoHelper.h"
#include "engine/core/ComputerList.h"
#include "engine/core/ViewItems.h"
#include "engine/core/cOrvale3Settings.h"
#include "engine/core/controlsfn/CommandFiles.h"
#include "engine/settings/frmAutoLogon.h"
#include "engine/settings/frmCommandDetails.h"
#include "engine/settings/frmComputerDetails.h"
#include "engine/settings/frmRadioClockTester.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/VbText.h"
#include <QComboBox>
#include <QProgressBar>

namespace orvale {

void WorkstationDemoData(cOrvale3Settings& settings) {
    const QString data = settings.DataLocation();
    const struct {
        const char* name;
        const char* network;
        int day;
    } computers[] = {{"Studio 1", "STUDIO1", 12}, {"Studio 2", "STUDIO2", 14}, {"", "NEWSROOM", 0}, {"Production", "", 3}};
    // The set holds the gaps a real list can have: one computer without a name and one without a
    // network name.
    for (const auto& c : computers) {
        ComputerRecord record;
        record.SetName(QString::fromLatin1(c.name));
        record.SetNetworkIDName(QString::fromLatin1(c.network));
        // Day 0 marks a computer that was never used: the setter is skipped, so the record keeps
        // whatever a new one starts with. The others get their day at half past nine.
        if (c.day) record.SetLastUsed(platform::vb::DateSerial(2026, 12, c.day) + platform::vb::TimeSerial(9, 30, 0));
        AppendComputerRecord(data, record);
    }
    settings.ComputerID = 1;

    // The folder comes before the files: the loop below writes each command into it.
    platform::fs::MakeFolder(data + QStringLiteral("\\Commands"));
    const tyCommandInfo commands[] = {
        {ectOrvaleCommand, QStringLiteral("StartLog"), false, false, QString(), QStringLiteral("LOG START")},
        {ectSerial, QStringLiteral("StudioLight"), true, false,
         QStringLiteral("Settings=9600,n,8,1 ComPort=2 Handshaking=0"), QStringLiteral("ON AIR 1")},
        {ectTCPIP, QStringLiteral("RdsText"), false, true,
         QStringLiteral("IPAddress=10.0.0.20 IPPort=7000 IPProtocol=1"), QStringLiteral("RT=Now playing")},
        {ectExternal, QStringLiteral("Backup"), false, false, QStringLiteral("WindowStyle=7"),
         QStringLiteral("/usr/local/bin/backup-logs")}};
    // There is one command of each of the four types, each with the settings text its page in
    // frmCommandDetails reads.
    for (const tyCommandInfo& c : commands) WriteCommandFile(data + QStringLiteral("\\Commands"), c);

    AddViewItem(data, {vitLocation, QStringLiteral("What's On"), QStringLiteral("http://www.example.com/whatson.htm")});
    // A separator has neither caption nor address; it is added between the two locations so that
    // it divides them.
    AddViewItem(data, {vitSeparator, QString(), QString()});
    AddViewItem(data, {vitLocation, QStringLiteral("Studio Rota"), QStringLiteral("d:\\Orvale\\Rota.htm")});

    settings.TimeSourceType = tstGalleonBar;
    // The radio clock tester is opened on the same port number in WorkstationDemoDialogs.
    settings.TimeSourceConfiguration = QStringLiteral("Port=2");
    auto& registry = platform::RegistryStore::Machine();
    // The key is taken from the form itself, so the demo values land where frmAutoLogon looks for
    // them.
    const QString winlogon = frmAutoLogon::WinlogonKey;
    registry.WriteString(platform::RegRoot::LocalMachine, winlogon, QStringLiteral("AutoAdminLogon"), QStringLiteral("1"));
    registry.WriteString(platform::RegRoot::LocalMachine, winlogon, QStringLiteral("DefaultUserName"), QStringLiteral("studio"));
    registry.WriteString(platform::RegRoot::LocalMachine, winlogon, QStringLiteral("DefaultDomainName"), QStringLiteral("HALVERN"));
}

// Each form lives in its own block or loop turn and is destroyed before the next is built, so
// `save` must finish with the widget before it returns. The results are gathered with &=, which
// still calls `save` after a failure: one bad picture makes the result false but the others are
// rendered all the same.
bool WorkstationDemoDialogs(const std::function<bool(QWidget&, const QString&)>& save) {
    bool ok = true;
    {
        frmComputerDetails form;
        ComputerRecord record;
        record.SetName(QStringLiteral("Studio 1"));
        record.SetNetworkIDName(QStringLiteral("STUDIO1"));
        record.SetLastUsed(platform::vb::DateSerial(2026, 12, 12) + platform::vb::TimeSerial(9, 30, 0));
        form.SetComputerRecord(record);
        ok &= save(form, QStringLiteral("frmComputerDetails"));
    }
    const struct {
        const char* picture;
        tyCommandInfo info;
    } commands[] = {
        {"frmCommandDetails-orvale", {ectOrvaleCommand, QStringLiteral("StartLog"), false, false, QString(), QStringLiteral("LOG START")}},
        {"frmCommandDetails-serial",
         {ectSerial, QStringLiteral("StudioLight"), true, false, QStringLiteral("Settings=9600,n,8,1 ComPort=2 Handshaking=2"),
          QStringLiteral("ON AIR 1")}},
        {"frmCommandDetails-tcpip",
         {ectTCPIP, QStringLiteral("RdsText"), false, true, QStringLiteral("IPAddress=10.0.0.20 IPPort=7000 IPProtocol=1"),
          QStringLiteral("RT=Now playing")}},
        {"frmCommandDetails-external",
         {ectExternal, QStringLiteral("Backup"), false, false, QStringLiteral("WindowStyle=7"),
          QStringLiteral("/usr/local/bin/backup-logs")}}};
    for (const auto& c : commands) {
        frmCommandDetails form;
        // Loading the command also turns the dialog to the page of its type, which is how one form
        // gives four different pictures. A new form for each command keeps the values of the last
        // one out of the picture.
        form.SetCommandInfo(c.info);
        ok &= save(form, QString::fromLatin1(c.picture));
    }
    {
        // Nothing is set here because the constructor loads the fields from the registry.
        frmAutoLogon form;
        ok &= save(form, QStringLiteral("frmAutoLogon"));
    }
    {
        // the receiver's port is mapped to a device that is not there, so
        // the test stays idle and the bar shows a strength set here
        platform::RegistryStore::Machine().WriteString(platform::RegRoot::LocalMachine,
                                                       QStringLiteral("Software\\Halvern\\Serial Ports"),
                                                       QStringLiteral("COM2"), QStringLiteral("/nonexistent/ttyDemo"));
        frmRadioClockTester form;
        form.SetPort(2);
        // 80 is a strength the receiver can report: digit 4 gives 4 / 5 * 100 in
        // RadioClockReplies::Strength.
        form.pnlSignalStrength->setValue(80);
        ok &= save(form, QStringLiteral("frmRadioClockTester"));
    }
    return ok;
}

} // namespace orvale
