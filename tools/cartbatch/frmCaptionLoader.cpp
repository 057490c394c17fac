#include "tools/cartbatch/frmCaptionLoader.h"
#include "cartbank/cCartbank.h"
#include "cartbank/cHardDiskItem.h"
#include "cartbank/wav/MultimediaAPI.h"
#include "components/helpers/FileHelper.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/iPlaySysAudio.h"
#include "platform/UiService.h"
#include "tools/cartbatch/CaptionRecord.h"
#include "tools/cartbatch/TitleLines.h"
#include "tools/common/controls/uFilePathBrowse.h"
#include "tools/common/csv/cCSVFile.h"
#include "tools/common/frame/ToolFrame.h"
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace orvale {
namespace {

const QString kUsage = QStringLiteral(
    "usage: /START=<Start Cart No> /END=<End Cart No> /SEPARATOR=<Field Separation Char> /FILE=<filename> "
    "[/TIMINGS] [/CARTCHUNK] [/AUTORUN] [/SILENT]");

int Warn(const QString& text) {
    return platform::Ui().MsgBox(text, platform::mb::Exclamation, ToolApplication().Title);
}

} // namespace

tyApplicationInfo BankCaptionLoaderApplication() {
    tyApplicationInfo app = BatchToolApplication(
        QStringLiteral("Orvale v3 Bank Caption Loader"), QStringLiteral("Orvale Bank Caption Loader Tool"),
        QStringLiteral("BankCaptionLoader3"), QStringLiteral("reads cart titles from a CSV file onto a range of carts."));
    app.Usage = QStringLiteral(
        "[/START=<cart>] [/END=<cart>] [/FILE=<file>] [/SEPARATOR=<text>] [/TIMINGS] [/CARTCHUNK] [/AUTORUN] [/SILENT]");
    app.UsageNotes = {
        QStringLiteral("/START=<cart> /END=<cart>  the range of carts whose records are read (default: every cart)"),
        QStringLiteral("/FILE=<file>               the CSV file; a list written by BankCatalog3 reads back"),
        QStringLiteral("/SEPARATOR=<text>          the field separator, in place of the file's \"#Separator:\" line"),
        QStringLiteral("/TIMINGS                   also import the timing points and the ending"),
        QStringLiteral("/CARTCHUNK                 also rewrite each cart's WAV cart chunk"),
        QStringLiteral("/AUTORUN                   import at start-up without showing the window, then end"),
        QStringLiteral("/SILENT                    no completion message in the automatic run"),
    };
    app.Switches = {{QStringLiteral("/START"), tyToolSwitch::Value}, {QStringLiteral("/END"), tyToolSwitch::Value}, {QStringLiteral("/FILE"), tyToolSwitch::Value}, {QStringLiteral("/SEPARATOR"), tyToolSwitch::Value}, {QStringLiteral("/TIMINGS"), tyToolSwitch::Flag}, {QStringLiteral("/CARTCHUNK"), tyToolSwitch::Flag}, {QStringLiteral("/AUTORUN"), tyToolSwitch::Flag}, {QStringLiteral("/SILENT"), tyToolSwitch::Flag}};
    app.SwitchNeeds = {{QStringLiteral("/AUTORUN"), QStringLiteral("/FILE")}};
    app.UnattendedForms = {{QStringLiteral("/AUTORUN")}};
    return app;
}

frmCaptionLoader::frmCaptionLoader(QWidget* parent)
    : BatchWindow({QStringLiteral("frmCaptionLoader"), QStringLiteral("Bank Caption Loader"), 3945, 3195, 100}, parent) {
    uCSVBrowser = new uFilePathBrowse(this);
    uCSVBrowser->setObjectName(QStringLiteral("uCSVBrowser"));
    uCSVBrowser->SetBrowserType(0);
    uCSVBrowser->SetCaption(QStringLiteral("Select a CSV File to Import"));
    uCSVBrowser->setGeometry(2, kOptionsTop, width() - 4, 52);
    chkImportTiming = new QCheckBox(QStringLiteral("Import Cart Timing Information"), this);
    chkImportTiming->setObjectName(QStringLiteral("chkImportTiming"));
    chkImportTiming->setGeometry(6, kOptionsTop + 54, width() - 12, 22);
    chkUpdateCartChunk = new QCheckBox(QStringLiteral("Update CartChunk Information "), this);
    chkUpdateCartChunk->setObjectName(QStringLiteral("chkUpdateCartChunk"));
    chkUpdateCartChunk->setGeometry(6, kOptionsTop + 76, width() - 12, 22);
}

QString frmCaptionLoader::Confirmation() const {
    return QStringLiteral("Are you sure you want to import title information onto the Carts on your Cartbank?");
}

void frmCaptionLoader::ShowUsage() const { Warn(kUsage); }

bool frmCaptionLoader::Load() {
    exitStatus_ = 1;
    if (!Tool().ToolPlaySysAudio || !CanEditCarts(false)) return false;
    iPlaySysAudio& store = Store();
    const QPointer<frmCaptionLoader> self(this);
    QApplication::processEvents();
    if (!self) return false;

    // Values keep the case they were given in: Linux paths are case-sensitive.
    QString start = ToolSwitchValue(QStringLiteral("/START"));
    QString end = ToolSwitchValue(QStringLiteral("/END"));
    const QString file = ToolSwitchValue(QStringLiteral("/FILE"));
    separator_ = ToolSwitchValue(QStringLiteral("/SEPARATOR"));
    const bool timings = ToolHasFlag(QStringLiteral("/TIMINGS"));
    const bool cartChunk = ToolHasFlag(QStringLiteral("/CARTCHUNK"));
    const bool autoRun = ToolHasFlag(QStringLiteral("/AUTORUN"));

    if (start.isEmpty()) start = store.GetFirstHDReference(QString());
    if (!store.IsHDReferenceValid(start)) {
        ShowUsage();
        return false;
    }
    if (end.isEmpty()) end = store.GetLastHDReference(QString());
    if (!store.IsHDReferenceValid(end)) {
        ShowUsage();
        return false;
    }
    if (const auto cartbank = store.CartBank()) lblNumberCarts->setText(QString::number(cartbank->NumberCarts));
    if (file.isEmpty() && autoRun) {
        // The window opens as designed, for the user to fill in.
        ShowUsage();
        return true;
    }
    uCSVBrowser->SetFilePath(file);
    txtStart->setText(start);
    txtEnd->setText(end);
    chkImportTiming->setChecked(timings);
    chkUpdateCartChunk->setChecked(cartChunk);
    if (!autoRun) return true;

    exitStatus_ = ImportList(Tool().ToolSilent) ? 0 : 1;
    return false;
}

void frmCaptionLoader::StartClicked() {
    if (Running()) return;
    if (Tell(Confirmation(), platform::mb::Question | platform::mb::YesNo | platform::mb::DefaultButton2) ==
        platform::mb::Yes)
        ImportList(true);
}

bool frmCaptionLoader::ImportList(bool Silent) {
    if (Running()) return false;
    iPlaySysAudio& store = Store();
    const QString file = uCSVBrowser->FilePath();
    const QString start = txtStart->text();
    const QString end = txtEnd->text();
    const bool timing = chkImportTiming->isChecked();
    const bool cartChunk = chkUpdateCartChunk->isChecked();

    if (!helpers::Files().FileExists(file)) {
        Warn(QStringLiteral("The specified filename does not exist!"));
        return false;
    }
    if (start.trimmed().isEmpty() || end.trimmed().isEmpty()) {
        Warn(QStringLiteral("You must enter a start and end for the range to process"));
        return false;
    }
    if (!store.IsHDReferenceValid(start)) {
        Warn(QStringLiteral("The 'Start' of the range you have entered is invalid"));
        return false;
    }
    if (!store.IsHDReferenceValid(end)) {
        Warn(QStringLiteral("The 'End' of the range you have entered is invalid"));
        return false;
    }
    if (!store.IsHDReferenceInRange(start, start, end)) {
        Warn(QStringLiteral("The Start cart must be before the End cart"));
        return false;
    }

    LockRange(true);
    SetAction(QStringLiteral(" Backing Up Cartbank"));
    if (const auto cartbank = store.CartBank()) cartbank->BackupCartbank(true);
    cmdStop->setEnabled(true);

    SetAction(QStringLiteral("Opening CSV File"));
    cCSVFile csv;
    const int32_t opened = csv.OpenFile(file, separator_);
    const QPointer<frmCaptionLoader> self(this);
    if (opened != 0) {
        Warn(QStringLiteral("There was a problem opening the CSV file!\r\n") + csv.GetErrorSring(opened));
    } else {
        SetAction(QStringLiteral("Importing Carts"));
        const QStringList fieldNames = csv.Fields();
        int32_t processed = 0;
        QStringList record;
        while (csv.ReadRecord(record) == 0 && cmdStop->isEnabled()) {
            QApplication::processEvents();
            if (!self) return false;   // the window went away under the run
            if (!cmdStop->isEnabled()) break;
            if (ImportRecord(record, fieldNames, start, end, timing, cartChunk)) {
                ++processed;
                lblProcessedCount->setText(QString::number(processed));
            }
        }
        if (!Silent) platform::Ui().MsgBox(QStringLiteral("Cart CSV List file has been successfully imported."),
                                           platform::mb::Information, ToolApplication().Title);
    }
    csv.CloseFile();
    cmdStart->setText(QStringLiteral("Start"));
    LockRange(false);
    cmdStop->setEnabled(false);
    SetAction(QStringLiteral(" Done"));
    return opened == 0;
}

bool frmCaptionLoader::ImportRecord(const QStringList& record, const QStringList& fieldNames, const QString& start,
                                    const QString& end, bool timing, bool cartChunk) {
    iPlaySysAudio& store = Store();
    const bool numeric = (store.Flags() & afNumericReference) != 0;
    const std::shared_ptr<cHardDiskItem> values = CreateCartFromRecord(record, fieldNames, numeric);
    if (!values) return false;
    const QString reference = values->Reference;
    if (!store.IsHDReferenceValid(reference) || !store.IsHDReferenceInRange(reference, start, end)) return false;
    if (!Tool().ToolEngine || !Tool().ToolEngine->CanEditHDItem(reference, false)) return false;
    enHDInfoLevel level = hiilBasic;
    const std::shared_ptr<cHardDiskItem> cart = store.GetHDItem(reference, level);
    if (!cart) return false;

    const QString audioFile = store.GetHDAudioFileName(reference);
    const float length = MultimediaAPI::GetWaveFileLength(audioFile);
    if (ApplyCaptionRecord(*values, *cart, timing, length)) {
        // A record without titles: the cart is rebuilt from what its own
        // audio file carries; the record read from the list is then saved
        // over it all the same.
        store.ImportAudioFile(0, reference, audioFile, false, false, nullptr, QString(), true);
    }
    return store.SaveHDItem(reference, *cart, hiilBasic, true, cartChunk) == 0;
}

} // namespace orvale
