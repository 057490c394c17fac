// The log export window's start-up: the command-line user and the rights,
// the station database, the summary, the switches, and the unattended run.
#include "components/directory/DirectoryObject.h"
#include "components/helpers/DateTimeHelper.h"
#include "components/helpers/FileHelper.h"
#include "engine/controls/uDateRange.h"
#include "engine/controls/uTabStrip3.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/cOrvale3Settings.h"
#include "engine/stationdb/cStationDatabase.h"
#include "platform/UiService.h"
#include "tools/common/controls/uDatePicker.h"
#include "tools/common/controls/uFilePathBrowse.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/common/frame/ToolOutcome.h"
#include "tools/common/frame/ToolRights.h"
#include "tools/common/frame/frmSplash.h"
#include "tools/rundownoutput/XML.h"
#include "tools/rundownoutput/frmLogExport.h"
#include <QAction>
#include <QMenu>
#include <unistd.h>

namespace orvale {

namespace {

constexpr int32_t kApplicationCode = 4;
const QString kApplicationName = QStringLiteral("Orvale Rundown Output");

void warn(const QString& text, int icon = platform::mb::Exclamation) {
    platform::Ui().MsgBox(text, icon | platform::mb::OKOnly, ToolApplication().Title);
}

void splashLine(const QString& text) {
    if (Tool().Splash) Tool().Splash->SetCurrentAction(text);
}

// True when the switch stands on the command line, with or without a value.
bool hasSwitch(const QString& name) {
    return ToolHasFlag(name) || ToolCommandLine().contains(name + QLatin1Char('='), Qt::CaseInsensitive);
}

} // namespace

bool frmLogExport::LoginCommandLineUser(const QString& userName) {
    const auto& directory = Tool().ToolDirectory;
    if (!directory || !directory->FindUser(userName)) {
        ReportNotDone(QStringLiteral("/user=") + userName, QStringLiteral("no such user in the station directory"));
        warn(QStringLiteral("Invalid User specified on the command line!"));
        return false;
    }
    // Another user's rights are never taken without that user's password.
    // A silent run asks nobody, but a password piped to its standard input
    // is read.
    const bool mayAsk = !ToolHasFlag(QStringLiteral("/silent")) || ::isatty(STDIN_FILENO) != 1;
    if (directory->LoginNamed(kApplicationCode, kApplicationName, userName, mayAsk) != 0) {
        ReportNotDone(QStringLiteral("/user=") + userName,
                      QStringLiteral("could not be logged in: no password or a wrong one (a command-line run reads it "
                                     "from standard input)"));
        warn(QStringLiteral("The user specified on the command line could not be logged in!"));
        return false;
    }
    return true;
}

bool frmLogExport::OpenDatabase() {
    const tyToolRights rights = CurrentUserRights(Tool().ToolDirectory.get());
    const auto settings = Tool().ToolEngine ? Tool().ToolEngine->Settings() : nullptr;
    if (!settings) return false;
    const QString folder = settings->ScheduledLogsLocation();
    QString name = ToolSwitchValue(QStringLiteral("/DATABASE"));
    if (name.isEmpty() && settings->StartupOpenStationDatabase == osdSpecified &&
        helpers::Files().FileExists(folder + QLatin1Char('\\') + settings->DefaultStationDatabase))
        name = settings->DefaultStationDatabase;
    if (name.isEmpty()) {
        splashLine(QStringLiteral("Choosing Station Database..."));
        name = Tool().ToolEngine->ChooseDatabase(folder, kStationDatabaseType, rights.AdministerSettingsAndDatabases, this);
    }
    if (name.isEmpty()) {
        ReportNotDone(QStringLiteral("the station database"), QStringLiteral("none was named with /DATABASE or chosen"));
        return false;
    }

    splashLine(QStringLiteral("Opening Station Database..."));
    auto database = std::make_shared<cStationDatabase>();
    database->SetOrvale(Tool().ToolEngine);
    database->SetPlayoutSysAudio(Tool().ToolPlaySysAudio);
    database->SetAudioSettings(Tool().ToolAudioSettings);
    // an unattended silent run must never stop for the database's own messages
    database->SetSilentMode(ToolHasFlag(QStringLiteral("/silent")));
    ToolStationDatabase() = database;
    if (database->OpenStationDatabase(folder + QLatin1Char('\\') + name, QString()) != 0) {
        ReportNotDone(folder + QLatin1Char('\\') + name, QStringLiteral("the station database could not be opened"));
        return false;
    }
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + database->Description());
    return true;
}

bool frmLogExport::ApplySwitches() {
    // A date expression is read upper-cased, as a command line always reached
    // it: a "t" typed there separates a date from a time.
    const QString start = ToolSwitchValue(QStringLiteral("/start")).toUpper();
    const QString end = ToolSwitchValue(QStringLiteral("/end")).toUpper();
    // A date that does not read, or a range that runs backwards, would export
    // something nobody asked for: the command line is refused instead.
    for (const auto& [name, value] : {std::pair{QStringLiteral("/start"), start}, std::pair{QStringLiteral("/end"), end}})
        if (hasSwitch(name) && !XML::IsDateExpression(value)) {
            exitStatus_ = RefuseCommandLine(QStringLiteral("\"%1=%2\" is not a date: \"nowday+1\", \"nowhour-2\", "
                                                           "\"2026-12-21\", \"14:00:00\" or a date T a time")
                                                .arg(name, ToolSwitchValue(name)));
            return false;
        }
    // A field out of its range carries over, as on a calendar: 2026-13-01 is
    // 1 January 2027, 25:00 is 01:00 of the next day, nowhour-30 lies on the
    // day before; the range control then holds the very moment meant.
    const auto dateOf = [](const QString& expression) {
        return helpers::DateTime().AddSeconds(XML::ParseDateExpression(expression), 0.0f);
    };
    if (hasSwitch(QStringLiteral("/start")) && hasSwitch(QStringLiteral("/end")) &&
        helpers::DateTime().IsEarlier(dateOf(end), dateOf(start))) {
        exitStatus_ = RefuseCommandLine(
            QStringLiteral("\"/start=%1\" is after \"/end=%2\": the range must not run backwards")
                .arg(ToolSwitchValue(QStringLiteral("/start")), ToolSwitchValue(QStringLiteral("/end"))));
        return false;
    }
    if (hasSwitch(QStringLiteral("/start"))) {
        tySerialDate first = dateOf(start);
        dtExportRange->SetStartDate(first);
        tySerialDate firstHour = dateOf(start);
        dtImport->SetDate(firstHour);
    }
    if (hasSwitch(QStringLiteral("/end"))) {
        tySerialDate last = dateOf(end);
        dtExportRange->SetEndDate(last);
    }
    if (hasSwitch(QStringLiteral("/export"))) uExportBrowse->SetFilePath(ToolSwitchValue(QStringLiteral("/export")));
    if (hasSwitch(QStringLiteral("/import"))) uImportFileBrowse->SetFilePath(ToolSwitchValue(QStringLiteral("/import")));
    OverwriteHours = ToolHasFlag(QStringLiteral("/overwrite"));
    SilentRun = ToolHasFlag(QStringLiteral("/silent"));
    ClearPlays = ToolHasFlag(QStringLiteral("/clearplays"));
    return true;
}

void frmLogExport::SetDateLimits() {
    // 1 January 2005 to the last moment of 21 November 2036
    const tySerialDate earliest{38353, 0.0f};
    const tySerialDate latest{50000, 86399.99f};
    dtExportRange->SetEarliestDate(earliest);
    dtExportRange->SetLatestDate(latest);
    dtImport->SetEarliestDate(earliest);
    dtImport->SetLatestDate(latest);
}

bool frmLogExport::Load() {
    exitStatus_ = 1;
    const QString userName = ToolSwitchValue(QStringLiteral("/user"));
    if (!InitialiseTool(userName.isEmpty() ? 2 : 1, true, QString())) return false;
    if (!userName.isEmpty() && !LoginCommandLineUser(userName)) return false;

    const tyToolRights rights = CurrentUserRights(Tool().ToolDirectory.get());
    if (!rights.EditScheduledLog) {
        warn(QStringLiteral("You do not have the correct Permissions to Edit the Scheduled Log so you cannot use ") +
                 ToolApplication().ProductName,
             platform::mb::Critical);
        return false;
    }
    mnuSettings->menuAction()->setVisible(rights.AdministerSettingsAndDatabases);
    mnuOrvaleSettings->setEnabled(rights.EditWorkstationSettings);

    if (!OpenDatabase()) return false;

    splashLine(QStringLiteral("Reading Last Scheduled Information..."));
    SetDateLimits();
    ReadLogDetails();
    if (!ApplySwitches()) return false;

    tabStrip->SetTabCaption(1, QStringLiteral("Export"));
    tabStrip->SetTabCaption(2, QStringLiteral("Import"));
    tabStrip->SetSelectedTab(1);
    TabClick(2);
    UnloadSplash();

    const bool runExport = hasSwitch(QStringLiteral("/export"));
    const bool runImport = !runExport && hasSwitch(QStringLiteral("/import"));
    if (runExport || runImport) {
        unattended_ = true;
        // a silent run answers nothing: what it must still say goes to the
        // terminal and the run goes on
        if (SilentRun && dynamic_cast<platform::QtUi*>(&platform::Ui()))
            platform::SetUi(std::make_shared<platform::ConsoleUi>());
        ActionClick(runExport ? 1 : 2);
        exitStatus_ = actionDone_ ? 0 : 1;
        return true;
    }
    exitStatus_ = 0;
    return true;
}

} // namespace orvale
