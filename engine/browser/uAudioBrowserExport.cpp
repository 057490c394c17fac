// Printing the browser's list and exporting it as a CSV file.
#include "engine/browser/uAudioBrowser.h"
#include "components/directory/DirectoryObject.h"
#include "components/helpers/ControlHelper.h"
#include "components/helpers/FileHelper.h"
#include "engine/browser/PrinterSurface.h"
#include "engine/browser/cPrinting.h"
#include "platform/UiService.h"
#include <QApplication>
#include <QTreeWidget>

namespace orvale {

void uAudioBrowser::SetPrinter(std::shared_ptr<PrinterSurface> printer) { printer_ = std::move(printer); }

bool uAudioBrowser::CanPrint() const { return displayMode_ == dmList && lvwHDItems_->topLevelItemCount() > 0; }

void uAudioBrowser::PrintInfo() {
    auto& ui = platform::Ui();
    ui.SetWaitCursor(true);
    const QPointer<uAudioBrowser> alive(this);
    QCoreApplication::processEvents();
    if (!alive) return;
    std::shared_ptr<PrinterSurface> printer = printer_;
    if (!printer) printer = QPrinterSurface::DefaultPrinter();
    QString error;
    bool printed = false;
    {
        cPrinting printing(*printer);
        printed = printing.PrintListView(lvwHDItems_, QStringLiteral("Audio Browser"), true);
        error = printing.GetLastError();
    }
    if (printed)
        ui.MsgBox(QStringLiteral("Your Audio List has been printed on ") + printer->DeviceName(),
                  platform::mb::Information);
    else
        ui.MsgBox(QStringLiteral("There was a problem printing your Audio List on ") + printer->DeviceName() + error,
                  platform::mb::Exclamation);
    ui.SetWaitCursor(false);
}

void uAudioBrowser::ExportCSV() {
    if (lvwHDItems_->topLevelItemCount() == 0) return;
    auto& ui = platform::Ui();
    if (displayMode_ != dmList) {
        ui.MsgBox(QStringLiteral("You can only Export a CSV file when you are in the List View!"),
                  platform::mb::Exclamation);
        return;
    }
    const QString documents = helpers::Files().SpecialFolder(helpers::CSIDL_PERSONAL);
    QString folder;
    if (currentUser_)
        folder = currentUser_->Preferences()
                     ->GetPreference(QStringLiteral("AudioBrowser.CSVExportPath"), documents)
                     .toString();
    const QString keptName = csvFileName_.isEmpty() ? QStringLiteral("*.CSV") : csvFileName_;
    const auto chosen = ui.SaveFile(QStringLiteral("Export Results to CSV File..."),
                                    folder.isEmpty() ? keptName : folder + QLatin1Char('/') + keptName,
                                    QStringLiteral("Comma Separated Variable Files (*.CSV);;All Files (*.*)"));
    if (!chosen || chosen->isEmpty()) return;
    QString file = *chosen;
    if (helpers::Files().FileExtension(file).isEmpty()) file += QStringLiteral(".CSV");
    csvFileName_ = helpers::Files().FileNamePart(file);
    if (currentUser_)
        currentUser_->Preferences()->SetPreference(QStringLiteral("AudioBrowser.CSVExportPath"),
                                                   helpers::Files().FolderPart(file), documents);
    // One selected row exports the whole list; two or more only the selection.
    const bool selectedOnly = lvwHDItems_->selectedItems().size() >= 2;
    if (helpers::Controls().ListViewToCSV(lvwHDItems_, file, QStringLiteral(","), selectedOnly))
        ui.MsgBox(QStringLiteral("Your Browser results have been saved into ") + file, platform::mb::Information);
    else
        ui.MsgBox(QStringLiteral("There was a problem saving your Browser results into ") + file,
                  platform::mb::Exclamation);
    ui.SetWaitCursor(false);
}

} // namespace orvale
