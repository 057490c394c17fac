/*
 * Describes the program as data and runs its main window from start-up to shut-down. The
 * description holds the title, version, usage texts and accepted switches. The run lets the
 * window's Startup decide the way on: end with a failure, end after work done during start-up, or
 * stay open under the Qt event loop. Each of these ways calls Shutdown once before the exit status
 * is returned.
 */
#include "tools/rundownintake/LogImportProgram.h"
#include "orvale_version.h"
#include "tools/rundownintake/frmLogImport.h"
#include <QApplication>

namespace orvale {

tyApplicationInfo RundownIntakeApplication() {
    tyApplicationInfo app;
    app.Title = QStringLiteral("Orvale Rundown Intake");
    app.ProductName = QStringLiteral("Orvale Rundown Intake Tool");
    app.CompanyName = QStringLiteral("Halvern");
    app.ExeName = QStringLiteral("RundownIntake3");
    app.Major = kVersionMajor;
    app.Minor = kVersionMinor;
    app.Revision = kVersionRevision;
    app.LegalCopyright = QStringLiteral("Copyright Halvern");
    app.Usage = QStringLiteral("[/DATABASE=<file>] [/AUTO [/QUIT]] [/SILENT]");
    app.Purpose = QStringLiteral("imports the music and advert logs of the station's schedulers into the scheduled log "
                                 "of a station database.");
    app.UsageNotes = {
        QStringLiteral("/DATABASE=<file>  the station database file in the profile's scheduled logs folder"),
        QStringLiteral("/AUTO             imports music and then adverts over the proposed range at start-up"),
        QStringLiteral("/QUIT             with /AUTO: ends the program afterwards; such a run shows no message and"),
        QStringLiteral("                  leaves its problems in ERROR.LOG and on stderr (exit status 1 when one"),
        QStringLiteral("                  was met or an import failed)"),
        QStringLiteral("/SILENT           the window's own messages of the import go to the debug log instead of"),
        QStringLiteral("                  a box; the window still opens (only /AUTO /QUIT runs unattended)"),
    };
    app.HasWindows = true;
    // /DATABASE carries a value; the other three are plain flags.
    app.Switches = {{QStringLiteral("/DATABASE"), tyToolSwitch::Value}, {QStringLiteral("/AUTO"), tyToolSwitch::Flag}, {QStringLiteral("/QUIT"), tyToolSwitch::Flag}, {QStringLiteral("/SILENT"), tyToolSwitch::Flag}};
    // /SILENT quiets the window but leaves it open: no unattended form.
    app.UnattendedForms = {{QStringLiteral("/AUTO"), QStringLiteral("/QUIT")}};
    return app;
}

int RundownIntakeMain() {
    // A QApplication must already exist here, since the event loop below runs on it.
    frmLogImport window;
    switch (window.Startup()) {
    case frmLogImport::enStartup::Failed:
        window.Shutdown();
        return 1;
    case frmLogImport::enStartup::Finished:
        window.Shutdown();
        // A refused import is status 1 whatever UnattendedSucceeded would say, so it is asked
        // first.
        if (window.ImportRefused()) return 1;
        return window.UnattendedSucceeded() ? 0 : 1;
    case frmLogImport::enStartup::Running:
        break;
    }
    window.show();
    // Blocks until the event loop ends; its exit code becomes the program's status.
    const int status = QApplication::exec();
    window.Shutdown();
    return status;
}

} // namespace orvale
