/*
 * Describes the tool to the program frame and carries out one run of it. RundownOutputApplication
 * fills a record with titles, version, help text and switch rules; RundownOutputMain builds the
 * export window, loads it, shows it when the run is attended and returns the exit status. The
 * outcome is held by the window, so it is read after the work is over and before the window is
 * unloaded.
 */
#include "tools/rundownoutput/RundownOutput.h"
#include "orvale_version.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/rundownoutput/frmLogExport.h"
#include <QApplication>
#include <QEventLoop>
#include <QPointer>

namespace orvale {

tyApplicationInfo RundownOutputApplication() {
    tyApplicationInfo app;
    app.Title = QStringLiteral("Orvale v3 Rundown Output Tool");
    app.ProductName = QStringLiteral("Orvale v3 Rundown Output Tool");
    app.CompanyName = QStringLiteral("Halvern");
    app.ExeName = QStringLiteral("RundownOutput3");
    app.Major = kVersionMajor;
    app.Minor = kVersionMinor;
    app.Revision = kVersionRevision;
    app.Purpose = QStringLiteral("writes hours of the scheduled log to log XML or item-line files and reads them back.");
    // Switch names are repeated in Usage, UsageNotes and Switches, and for /export and /import
    // also in the two lists after them, so a renamed switch has to change in each place.
    app.Usage = QStringLiteral("[/user=<name>] [/DATABASE=<file>] [/start=<date>] [/end=<date>] "
                               "[/export=<file> | /import=<file>] [/overwrite] [/clearplays] [/silent]");
    app.UsageNotes = {
        QStringLiteral("/user=<name>               log in as this directory user (the password is asked unless"),
        QStringLiteral("                           the name is that of the account running the tool)"),
        QStringLiteral("/DATABASE=<file>           the station database in the profile's scheduled-logs folder"),
        QStringLiteral("/start=<date> /end=<date>  the export range and the import's first hour: \"nowday+1\","),
        QStringLiteral("                           \"nowhour-2\", \"2026-12-21\", \"14:00:00\", or a date T a time; a"),
        QStringLiteral("                           field out of range carries over (2026-13-01 is 2027-01-01, 25:00"),
        QStringLiteral("                           is 01:00 of the next day), and the export names the range the"),
        QStringLiteral("                           dates became"),
        QStringLiteral("/export=<file>             exports the range and ends (\".xml\": log XML, else item lines);"),
        QStringLiteral("                           a range without log entries is not exported (status 1) and an"),
        QStringLiteral("                           existing file is kept"),
        QStringLiteral("/import=<file>             imports the file from the start hour and ends"),
        QStringLiteral("/overwrite                 hours already in the log are replaced by the import"),
        QStringLiteral("/clearplays                imported entries lose their played and dropped marks"),
        QStringLiteral("/silent                    leaves out the export's and the import's own messages; what"),
        QStringLiteral("                           was not done is still named on stderr"),
    };
    app.HasWindows = true;
    // The first six switches take a value; the last three are plain flags.
    app.Switches = {{QStringLiteral("/user"), tyToolSwitch::Value}, {QStringLiteral("/DATABASE"), tyToolSwitch::Value}, {QStringLiteral("/start"), tyToolSwitch::Value}, {QStringLiteral("/end"), tyToolSwitch::Value}, {QStringLiteral("/export"), tyToolSwitch::Value}, {QStringLiteral("/import"), tyToolSwitch::Value}, {QStringLiteral("/overwrite"), tyToolSwitch::Flag}, {QStringLiteral("/clearplays"), tyToolSwitch::Flag}, {QStringLiteral("/silent"), tyToolSwitch::Flag}};
    // Matches the bar between the two switches in Usage: one run goes in one direction.
    app.SwitchConflicts = {{QStringLiteral("/export"), QStringLiteral("/import")}};
    // Two forms of one switch each, the runs that the notes describe as ending by themselves.
    app.UnattendedForms = {{QStringLiteral("/export")}, {QStringLiteral("/import")}};
    return app;
}

int RundownOutputMain() {
    // Declared outside the inner block because the window is destroyed at that block's end, before
    // the return.
    int status = 1;
    {
        frmLogExport window;
        const bool loaded = window.Load();
        // Runs whether or not loading worked, and before the window can appear.
        UnloadSplash();
        if (loaded && !window.Unattended()) {
            window.show();
            // show() returns at once, so this local loop holds the function until the last window
            // closes or this one is destroyed.
            QEventLoop loop;
            QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
            QObject::connect(qApp, &QApplication::lastWindowClosed, &loop, &QEventLoop::quit);
            loop.exec();
        }
        // A refused import gives 1 whatever ExitStatus holds. A run whose Load failed also takes
        // its status here.
        status = window.ImportRefused() ? 1 : window.ExitStatus();
        window.Unload();
    }
    return status;
}

} // namespace orvale
