// Printing the browser's list and exporting it as a CSV file; handing the
// selected carts to a pad, and exporting them as transport files or as
// copies of their WAV files.
#include "engine/browser/uAudioBrowser.h"
#include "Common/General/ProblemReport.h"
#include "cartbank/cHardDiskItem.h"
#include "components/directory/DirectoryObject.h"
#include "components/helpers/ControlHelper.h"
#include "components/helpers/DialogHelper.h"
#include "components/helpers/FileHelper.h"
#include "components/zip/ZipControl.h"
#include "engine/browser/CartExportName.h"
#include "engine/browser/PrinterSurface.h"
#include "engine/browser/cPrinting.h"
#include "engine/browser/frmZipStatus.h"
#include "engine/stationdb/cHardDiskItems.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include "engine/browser/CartListWidgets.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace orvale {

// Turns the browser's rows into output: printed pages, a CSV file, a list of carts for a pad, ZIP
// transport files or WAV copies. Printing and CSV export work on the list itself, while the three
// cart exports take the selected references and read each cart anew from the store. These three
// share one frame: startSelectionRun, a loop that heeds stopRequested_, and endSelectionRun.
// Events run in the middle of this work and may destroy the control, so a QPointer is tested
// before members are used again. During a ZIP export the two status handlers pass progress to the
// window in zipStatus_ and carry its cancel request back.
QString CartExportName(const QString& reference, const cHardDiskItem& cart) {
    QString name = reference;
    // Empty parts add no separator: reference 123 with the title "AC/DC Live", no artist and the
    // description "Intro" ends as "123 - ACDC Live - Intro".
    for (const QString& part : {cart.ItemTitle, cart.ArtistName(1), cart.description(1)})
        if (!part.isEmpty()) name += QStringLiteral(" - ") + part;
    // The slashes and the colon must go because the result becomes one file name that is joined to
    // a folder; left in, they would be read as part of a path.
    name.removeIf([](QChar c) {
        return c == u'?' || c == u'*' || c == u'\\' || c == u'/' || c == u':' || c.unicode() == 0 ||
               c.category() == QChar::Other_Control;
    });
    return name;
}

void uAudioBrowser::SetPrinter(std::shared_ptr<PrinterSurface> printer) { printer_ = std::move(printer); }

bool uAudioBrowser::CanPrint() const { return displayMode_ == dmList && lvwHDItems_->RowCount() > 0; }

// Prints on the surface given to SetPrinter, or on the default printer when none was given, and
// reports the outcome in a message.
void uAudioBrowser::PrintInfo() {
    auto& ui = platform::Ui();
    ui.SetWaitCursor(true);
    const QPointer<uAudioBrowser> alive(this);
    QCoreApplication::processEvents();
    if (!alive) return;
    // The local shared pointer keeps the surface alive through the printing and the messages, even
    // if SetPrinter replaces the member meanwhile.
    std::shared_ptr<PrinterSurface> printer = printer_;
    if (!printer) printer = QPrinterSurface::DefaultPrinter();
    QString error;
    bool printed = false;
    {
        cPrinting printing(*printer);
        printed = printing.PrintListView(lvwHDItems_, QStringLiteral("Audio Browser"), true);
        // The error text is copied out here because the printing object ends with this block,
        // before the message is shown.
        error = printing.GetLastError();
    }
    const QString device = printer->DeviceName();
    if (printed)
        ui.MsgBox(QStringLiteral("Your Audio List has been printed on ") + device, platform::mb::Information);
    else if (device.isEmpty())
        // No printer is installed: say so rather than name an empty device.
        ui.MsgBox(QStringLiteral("There was a problem printing your Audio List: no printer is installed"),
                  platform::mb::Exclamation);
    else
        ui.MsgBox(QStringLiteral("There was a problem printing your Audio List on ") + device + error,
                  platform::mb::Exclamation);
    ui.SetWaitCursor(false);
}

void uAudioBrowser::ExportCSV() {
    // An empty list returns without a message, before the display mode is looked at.
    if (lvwHDItems_->RowCount() == 0) return;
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
    // The name of the last export is offered again for as long as the control lives; the folder
    // comes from the user's preferences and so differs by user.
    const QString keptName = csvFileName_.isEmpty() ? QStringLiteral("*.CSV") : csvFileName_;
    const auto chosen = ui.SaveFile(QStringLiteral("Export Results to CSV File..."),
                                    folder.isEmpty() ? keptName : folder + QLatin1Char('/') + keptName,
                                    QStringLiteral("Comma Separated Variable Files (*.CSV);;All Files (*.*)"));
    if (!chosen || chosen->isEmpty()) return;
    QString file = *chosen;
    // A name typed without an extension gets one, so "Monday" is saved as "Monday.CSV"; any other
    // extension is left as typed.
    if (helpers::Files().FileExtension(file).isEmpty()) file += QStringLiteral(".CSV");
    // Name and folder are remembered before the file is written, so they are offered again even
    // after a failed save.
    csvFileName_ = helpers::Files().FileNamePart(file);
    if (currentUser_)
        currentUser_->Preferences()->SetPreference(QStringLiteral("AudioBrowser.CSVExportPath"),
                                                   helpers::Files().FolderPart(file), documents);
    // One selected row exports the whole list; two or more only the selection.
    const bool selectedOnly = lvwHDItems_->SelectedCount() >= 2;
    if (helpers::Controls().ListViewToCSV(lvwHDItems_, file, QStringLiteral(","), selectedOnly))
        ui.MsgBox(QStringLiteral("Your Browser results have been saved into ") + file, platform::mb::Information);
    else
        ui.MsgBox(QStringLiteral("There was a problem saving your Browser results into ") + file,
                  platform::mb::Exclamation);
    ui.SetWaitCursor(false);
}

} // namespace orvale

namespace orvale {
namespace {

// The number at the start of a text as a 16-bit integer, halves to even;
// nullopt when it does not fit.
std::optional<int16_t> LeadingInteger(const QString& text) {
    const double value = platform::vb::RoundHalfEven(platform::vb::Val(text));
    // The range is tested while the value is still a double, since converting one that does not
    // fit into 16 bits is undefined; 40000 gives nullopt.
    if (!std::isfinite(value) || value < std::numeric_limits<int16_t>::min() ||
        value > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return int16_t(value);
}

} // namespace

void uAudioBrowser::AppendHDItemsToPad() {
    const QStringList references = GetSelectedHDReferences();
    // Entry 0 of the references is passed over and the carts are at 1 to n. Three carts make four
    // entries and n = 3; a list with entry 0 alone gives n = 0 and ends the call.
    const int32_t n = int32_t(references.size()) - 1;
    if (n <= 0 || !store_) return;
    const QPointer<uAudioBrowser> alive(this);
    cHardDiskItems items;
    SelectionRun run;
    startSelectionRun(run, QStringLiteral("Exporting To Pad..."));
    for (int32_t i = 1; i <= n; ++i) {
        if (stopRequested_) break;
        const QString& reference = references[i];
        showRunProgress(i, n, QStringLiteral("Exporting to Pad...") + reference);
        enHDInfoLevel level = hiilBasic;
        // Unreadable and empty carts are left out.
        if (auto cart = store_->GetHDItem(reference, level); cart && cart->TotalLength >= 0) items.Add(std::move(cart));
        // A false result leaves at once: neither the signal nor endSelectionRun follows, as both
        // would use the control.
        if (!yieldInRun(run)) return;
    }
    // Also when stopped, and also with an empty list.
    emit AppendToPad(items);
    // A receiver of the signal may have destroyed the control, so the run is closed only if it
    // still exists.
    if (!alive) return;
    endSelectionRun();
}

void uAudioBrowser::ExportHDItemsTransportFiles() {
    const QStringList references = GetSelectedHDReferences();
    const int32_t n = int32_t(references.size()) - 1;
    if (n <= 0 || !store_) return;
    const QPointer<uAudioBrowser> alive(this);
    const QString folder = helpers::Dialogs().BrowseForFolder(
        this, QStringLiteral("Choose the directory to export the Transport Files to"), QString(), 1, 0);
    // Events run while the folder dialog is open, so both the control and its store are tested
    // again, along with a cancelled choice.
    if (!alive || folder.isEmpty() || !store_) return;

    // The ZIP control lives on this stack frame, so that it outlasts the
    // store's use of it even when the control goes while events run.
    components::ZipControl dzip;
    // The handlers hold the guarded pointer instead of a bare this. Once the control is gone they
    // ask the packing to cancel and touch nothing else.
    dzip.ZipMajorStatus = [alive](const QString& item, int32_t percent, bool& cancel) {
        if (alive) alive->dzip_ZipMajorStatus(item, percent, cancel);
        else cancel = true;
    };
    dzip.ZipMinorStatus = [alive](const QString& item, int32_t percent, bool& cancel) {
        if (alive) alive->dzip_ZipMinorStatus(item, percent, cancel);
        else cancel = true;
    };
    SelectionRun run;
    startSelectionRun(run, QStringLiteral("Exporting Transport Files..."));

    frmZipStatus* status = new frmZipStatus(nullptr);
    // The member lets the two status handlers reach the window. It turns null when the window is
    // destroyed, which the loop below takes as a reason to end.
    zipStatus_ = status;
    const QColor background = palette().color(QPalette::Window);
    for (QWidget* part : {static_cast<QWidget*>(status), static_cast<QWidget*>(status->lblMinor),
                          static_cast<QWidget*>(status->lblMajor)}) {
        QPalette p = part->palette();
        p.setColor(QPalette::Window, background);
        part->setPalette(p);
        part->setAutoFillBackground(true);
    }
    status->show();
    if (!yieldInRun(run)) return;

    for (int32_t i = 1; i <= n; ++i) {
        // The run ends before the next cart on a stop from the browser, on the window's cancel
        // button or when the window is gone.
        if (stopRequested_ || !zipStatus_ || zipStatus_->CancelOption) break;
        zipStatus_->CancelOption = false;
        const QString& reference = references[i];
        showRunProgress(i, n, QStringLiteral("Creating Transport Files...") + reference);
        enHDInfoLevel level = hiilBasic;
        const auto cart = store_->GetHDItem(reference, level);
        if (!cart || cart->TotalLength < 0) continue;
        const QString path = platform::paths::Join(folder, CartExportName(reference, *cart) + QStringLiteral(".ZIP"));
        // An old file of the name is kept aside until the new one is made,
        // and put back when the store could not make it.
        QString aside;
        // A length of zero or more is taken to mean that the file exists, so an empty old file is
        // kept aside too.
        if (helpers::Files().FileLength(path) >= 0) {
            aside = platform::fs::CreateUniqueFile(folder, QStringLiteral(".export."), QStringLiteral("old"));
            // CreateUniqueFile has already made a file under the new name. If the old one cannot
            // be moved there, that placeholder is removed and aside is emptied, so that the steps
            // after the export do not take it for the old file.
            if (!aside.isEmpty() && !platform::fs::RenameFile(path, aside)) {
                platform::fs::RemoveFile(aside);
                aside.clear();
            }
        }
        QString error;
        const bool exported = store_->ExportHDTransportFile(0, reference, path, &dzip, QString(), false, &error, true);
        // This comes before the test of the control and uses nothing but locals, so the old file
        // is put back even when the browser went away during the packing.
        if (!aside.isEmpty()) {
            if (exported) platform::fs::RemoveFile(aside);
            else platform::fs::RenameFile(aside, path);
        }
        if (!alive) return;
    }
    if (zipStatus_) {
        zipStatus_->Unload();
        delete zipStatus_.data();
    }
    endSelectionRun();
}

void uAudioBrowser::dzip_ZipMajorStatus(const QString& ItemName, int32_t, bool& Cancel) {
    if (zipStatus_) zipStatus_->lblMajor->setText(ItemName);
    // "File 3 of 10": the item number from the 6th character up to " of ",
    // the number of items after it.  A text that does not fit (" of " too
    // early, numbers beyond 16 bits) leaves the position as it was.
    const qsizetype of = ItemName.indexOf(QLatin1String(" of "));
    // In "File 3 of 10" the separator is found at 6, so the item is the 1 character from position
    // 5, "3", and the count starts at 10, "10". A position below 5 would make the item's length
    // negative.
    if (of >= 5) {
        const auto count = LeadingInteger(ItemName.mid(of + 4));
        const auto item = LeadingInteger(ItemName.mid(5, of - 5));
        // Both numbers are stored together or not at all, so that an item number is never paired
        // with the count of another text.
        if (count && item) {
            zipItemCount_ = *count;
            zipItemNumber_ = *item;
        }
    }
    Cancel = zipStatus_ && zipStatus_->CancelOption;
}

void uAudioBrowser::dzip_ZipMinorStatus(const QString& ItemName, int32_t percent, bool& Cancel) {
    const QPointer<uAudioBrowser> alive(this);
    if (zipStatus_) {
        zipStatus_->lblMinor->setText(ItemName);
        zipStatus_->prgMinor->setValue(std::clamp(percent, 0, 100));
        // Without a number of items there is no overall share to show.
        if (zipItemCount_ > 0) {
            const double count = zipItemCount_;
            // The items before this one count in full and this one by its share: item 3 of 10 at
            // 50 percent gives 20 + 5 = 25. The count is a double so that the divisions keep their
            // fractions.
            const double overall = std::floor((zipItemNumber_ - 1) / count * 100) + std::floor(percent / count);
            // The clamp takes up item numbers outside the count; item 0 of 10 would give -10.
            zipStatus_->prgMajor->setValue(int(std::clamp(overall, 0.0, 100.0)));
        }
    }
    // The Cancel button of the progress window works while the file is packed.
    QCoreApplication::processEvents();
    // The caller is still packing when the control goes, so it is told to cancel before this
    // returns without using a member.
    if (!alive) {
        Cancel = true;
        return;
    }
    Cancel = zipStatus_ && zipStatus_->CancelOption;
}

void uAudioBrowser::ExportHDItemsWavFiles() {
    const QStringList references = GetSelectedHDReferences();
    const int32_t n = int32_t(references.size()) - 1;
    if (n <= 0 || !store_) return;
    const QPointer<uAudioBrowser> alive(this);
    const QString folder = helpers::Dialogs().BrowseForFolder(
        this, QStringLiteral("Choose the directory to Export the WAV files to"), QString(), 1, 0);
    if (!alive || folder.isEmpty() || !store_) return;

    SelectionRun run;
    startSelectionRun(run, QStringLiteral("Exporting WAV Files..."));
    if (!yieldInRun(run)) return;
    for (int32_t i = 1; i <= n; ++i) {
        if (stopRequested_) break;
        const QString& reference = references[i];
        showRunProgress(i, n, QStringLiteral("Exporting Wav Files...") + reference);
        enHDInfoLevel level = hiilBasic;
        const auto cart = store_->GetHDItem(reference, level);
        if (!cart || cart->TotalLength < 0) continue;
        const QString path = platform::paths::Join(folder, CartExportName(reference, *cart) + QStringLiteral(".wav"));
        const int32_t result = helpers::Files().CopyFileWithProgress(
            cart->AudioFileName, path,
            QStringLiteral("Exporting ") + cart->ItemTitle + QStringLiteral(" (") + cart->Reference + QLatin1Char(')'),
            0, false, true);
        if (!alive) return;
        // Zero means the file was copied. Any other result marks the step as failed, reports it
        // and ends the run, so the remaining carts are not tried; copies already made stay.
        if (result != 0) {
            failRunStep();
            ReportError(QStringLiteral("exporting the audio of Cart ") + reference + QStringLiteral(" to ") + path, 0,
                        false);
            break;
        }
        if (!yieldInRun(run)) return;
    }
    // The break after a failed copy also arrives here, with ReportError run since the last test of
    // the control.
    if (!alive) return;
    endSelectionRun();
}

} // namespace orvale
