/*
 * Describes the program to the tool frame and runs the import wizard, by hand or unattended.
 * BankLoaderApplication declares the switches that CBLoaderMain later reads. CBLoaderMain starts
 * the frame, checks the user's right to edit carts and the /START number, and only then builds the
 * wizard. RunUnattended presses Next on that same wizard, so both ways of running share its pages.
 */
#include "tools/bankloader/CBLoader.h"
#include "orvale_version.h"
#include "tools/bankloader/frmImportAudio.h"
#include "components/wizard/WizardManager.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/common/frame/ToolOutcome.h"
#include "cartbank/cCartbank.h"
#include "engine/core/iPlaySysAudio.h"
#include <cstdio>
#include <QCoreApplication>

namespace orvale {

namespace {

// The wizard driven as a user who takes every default would drive it: from
// the file list through numbering, format and summary (its question takes
// its default answer, Yes) to the run.  0 when the finish page was reached.
int RunUnattended(frmImportAudio& wizard, const QString& first, const QString& files) {
    // Page 2 is the file list, the same start page CBLoaderMain uses for /FILES with a user
    // present.
    if (!wizard.PrepareWizard(2, first, files, nullptr)) return 1;
    for (int32_t page = wizard.ctlWizard->CurrentPageNumber(); page != components::WizardManager::kFinishPage;) {
        wizard.ctlWizard->PressNext();
        const int32_t now = wizard.ctlWizard->CurrentPageNumber();
        // An unchanged page number is the only sign that Next was not carried out; without this
        // test the loop would press it forever.
        if (now == page) break;   // refused, or the run failed
        page = now;
    }
    // The results are printed after a stopped run as well, so the caller can see how far it came.
    const QByteArray results = wizard.ResultsText().toLocal8Bit();
    std::fwrite(results.constData(), 1, size_t(results.size()), stdout);
    std::fflush(stdout);
    return wizard.ctlWizard->CurrentPageNumber() == components::WizardManager::kFinishPage ? 0 : 1;
}

} // namespace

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
    app.Usage = QStringLiteral("[/FILES=<file>|<file>... [/START=<cart>] [/SILENT]]");
    app.UsageNotes = {
        QStringLiteral("/FILES=<files>             opens the wizard on its file list with these files, joined by \"|\""),
        QStringLiteral("/START=<cart>              the first cart of the numbering (else the first empty cart)"),
        QStringLiteral("/SILENT                    with /FILES: runs the import unattended with the wizard's"),
        QStringLiteral("                           defaults, prints its results and exits 0 when all was imported"),
    };
    app.HasWindows = true;
    // The names must stay equal to the texts CBLoaderMain passes to ToolSwitchValue and
    // CartNumberSwitch.
    app.Switches = {{QStringLiteral("/FILES"), tyToolSwitch::Value}, {QStringLiteral("/START"), tyToolSwitch::Value}, {QStringLiteral("/SILENT"), tyToolSwitch::Flag}};
    app.SwitchNeeds = {{QStringLiteral("/SILENT"), QStringLiteral("/FILES")}};
    app.UnattendedForms = {{QStringLiteral("/SILENT")}};
    return app;
}

int CBLoaderMain() {
    if (!InitialiseTool(2, true, QString())) {
        // A failed start takes down only the splash; from here on every way out goes through
        // TerminateTool.
        UnloadSplash();
        return 1;
    }
    QCoreApplication::processEvents();
    UnloadSplash();
    if (!CanEditCarts(false)) {
        TerminateTool();
        return 1;
    }
    // A first cart outside the Cartbank is a command line to refuse, not a
    // number to round into range.
    const auto cartbank = Tool().ToolPlaySysAudio ? Tool().ToolPlaySysAudio->CartBank() : nullptr;
    QString fault;
    // Without a Cartbank the upper limit falls back to 9999. The check comes before the wizard
    // exists, so a bad number opens no window.
    CartNumberSwitch(QStringLiteral("/START"), cartbank ? cartbank->NumberCarts : 9999, &fault);
    if (!fault.isEmpty()) {
        TerminateTool();
        return RefuseCommandLine(fault);
    }
    int status = 0;
    {
        // The block ends the wizard's life before TerminateTool shuts down the frame it works on.
        frmImportAudio wizard;
        const QString files = ToolSwitchValue(QStringLiteral("/FILES"));
        const QString first = ToolSwitchValue(QStringLiteral("/START"));
        // Without files the wizard opens on page 0, and /START is still handed on. Only the
        // unattended run can change the status; after a run with a user it stays 0.
        if (files.isEmpty()) wizard.DisplayWizard(nullptr, 0, first, QString(), nullptr);
        else if (!Tool().ToolSilent) wizard.DisplayWizard(nullptr, 2, first, files, nullptr);
        else status = RunUnattended(wizard, first, files);
    }
    TerminateTool();
    return status;
}

} // namespace orvale
