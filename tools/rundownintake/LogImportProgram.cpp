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
    app.Usage = QStringLiteral("[/DATABASE=<file>] [/AUTO [/QUIT]]");
    app.Purpose = QStringLiteral("imports the music and advert logs of the station's schedulers into the scheduled log "
                                 "of a station database.");
    app.UsageNotes = {
        QStringLiteral("/DATABASE=<file>  the station database file in the profile's scheduled logs folder"),
        QStringLiteral("/AUTO             imports music and then adverts over the proposed range at start-up"),
        QStringLiteral("/QUIT             with /AUTO: ends the program afterwards; such a run shows no message and"),
        QStringLiteral("                  leaves its problems in ERROR.LOG (exit status 2 when an import failed)"),
    };
    app.HasWindows = true;
    return app;
}

int RundownIntakeMain() {
    frmLogImport window;
    switch (window.Startup()) {
    case frmLogImport::enStartup::Failed:
        window.Shutdown();
        return 1;
    case frmLogImport::enStartup::Finished:
        window.Shutdown();
        if (window.ImportRefused()) return 1;
        return window.UnattendedSucceeded() ? 0 : 2;
    case frmLogImport::enStartup::Running:
        break;
    }
    window.show();
    const int status = QApplication::exec();
    window.Shutdown();
    return status;
}

} // namespace orvale
