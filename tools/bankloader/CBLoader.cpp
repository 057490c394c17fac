#include "tools/bankloader/CBLoader.h"
#include "orvale_version.h"
#include "tools/bankloader/frmImportAudio.h"
#include "tools/common/frame/ToolFrame.h"
#include <QCoreApplication>

namespace orvale {

tyApplicationInfo BankLoaderApplication() {
    tyApplicationInfo app;
    app.Title = QStringLiteral("Orvale v3 Bank Loader");
    app.ProductName = QStringLiteral("Orvale Bank Loader");
    app.CompanyName = QStringLiteral("Halvern");
    app.ExeName = QStringLiteral("BankLoader3");
    app.Major = kVersionMajor;
    app.Minor = kVersionMinor;
    app.Revision = kVersionRevision;
    app.Purpose = QStringLiteral("the wizard that imports audio files, folders and transport files into carts.");
    app.HasWindows = true;
    return app;
}

int CBLoaderMain() {
    if (!InitialiseTool(2, true, QString())) {
        UnloadSplash();
        return 1;
    }
    QCoreApplication::processEvents();
    UnloadSplash();
    if (!CanEditCarts(false)) {
        TerminateTool();
        return 1;
    }
    {
        frmImportAudio wizard;
        wizard.DisplayWizard(nullptr, 0, QString(), QString(), nullptr);
    }
    TerminateTool();
    return 0;
}

} // namespace orvale
