// The file import run behind the results page: each summary item, in list
// order, into its cart through the tool's cart store.  A transport file is
// unpacked into the cart; an audio file is converted into a temporary WAV
// file in the cart's folder when the format options call for it, then
// imported, so the cart's old audio stays until the new is in place; the
// titles and timing points of the summary are written into the record; the
// source is deleted when asked (never a file the cart itself uses).  A WAV
// file that is no WAV file is refused; a damaged one (its audio cut short)
// is converted, so that the cart's header tells the truth.  The converted
// copy lies under a reserved name in the cart's folder, which the next open
// of the store removes should the run be killed, and is moved into the
// cart, not copied.  Each item ends with its outcome line ("<file> -> cart
// <n>: imported", "<file> -> cart <n>: imported, but <what the cart lacks>"
// or "<file>: not imported: <reason>", the last two on stderr too); a
// failure of one item is not the end of the run, only the Stop button is.
#include "tools/bankloader/frmImportAudio.h"
#include "adapter/CartFiles.h"
#include "Common/General/ProblemReport.h"
#include "Common/General/TextFiles.h"
#include "components/audio/AudioIdentify.h"
#include "cartbank/cAudioSettings.h"
#include "cartbank/cHardDiskItem.h"
#include "cartbank/wav/MultimediaAPI.h"
#include "components/audio/AudioModules.h"
#include "components/helpers/FileHelper.h"
#include "engine/core/controlsfn/CartEditRights.h"
#include "engine/core/iImportHandler.h"
#include "engine/core/iPlaySysAudio.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include "tools/bankloader/FileInformation.h"
#include "tools/bankloader/ImportConverter.h"
#include "tools/bankloader/ImportListView.h"
#include "tools/bankloader/WaveChunkOrder.h"
#include "engine/audiocopy/cCopyAudioFileNCT.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/common/frame/ToolOutcome.h"
#include <QFileInfo>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace orvale {
namespace {

int message(const QString& text, int icon) {
    return platform::Ui().MsgBox(text, icon | platform::mb::OKOnly, ToolApplication().Title);
}

float numberOf(const QString& text) { return float(platform::vb::Val(text)); }

// Why an item that had to be converted was not: a WAV file whose header
// cannot be right says so first, since no player could take it as it is.
QString unconvertible(const QString& headerFault, const QString& reason) {
    if (headerFault.isEmpty()) return reason;
    return QStringLiteral("it is a damaged WAV file: ") + headerFault + QStringLiteral(", and no decoder reads it (") +
           reason + QLatin1Char(')');
}

bool samePath(const QString& a, const QString& b) {
    return !a.isEmpty() && !b.isEmpty() &&
           (a.compare(b, Qt::CaseInsensitive) == 0 ||
            platform::paths::ToNative(a).compare(platform::paths::ToNative(b), Qt::CaseInsensitive) == 0);
}

} // namespace

struct frmImportAudio::RunItem {
    QTreeWidgetItem* item = nullptr;
    QString sourcePath;
    QString currentFile;
    QString cart;
    QString cartAudio;       // the cart's own audio file in its location
    QString temporaryFile;   // the converted copy, moved into the cart
    std::unique_ptr<ReservedBase> temporaryBase;   // holds the converted copy's name
    bool mustConvert = false;   // a damaged WAV file: never taken as it is
    QString headerFault;        // why its WAV header cannot be as it says
    bool mustReorder = false;   // a WAV file whose audio comes before its format
    QString reorderedFile;      // its copy in the usual order
    QString failure;         // why the item was not imported
    QString lacking;         // what an imported cart lacks, and why
};

// The item's outcome line in the results; a failure is also named on stderr.
void frmImportAudio::reportItem(const RunItem& run, bool imported) {
    if (imported) {
        const QString line = run.sourcePath + QStringLiteral(" -> cart ") + run.cart + QStringLiteral(": imported");
        if (run.lacking.isEmpty()) {
            AddResultText(line, true);
            return;
        }
        AddResultText(line + QStringLiteral(", but ") + run.lacking, true);
        ReportNotDone(run.sourcePath, QStringLiteral("imported into cart ") + run.cart + QStringLiteral(", but ") +
                                          run.lacking);
        return;
    }
    const QString reason = run.failure.isEmpty() ? QStringLiteral("the import failed") : run.failure;
    AddResultText(run.sourcePath + QStringLiteral(": not imported: ") + reason, true);
    ReportNotDone(run.sourcePath, QStringLiteral("not imported: ") + reason);
}

// Why a source cannot be imported at all, before anything is done with it.
// A WAV file whose audio is cut short (or that holds audio of another kind),
// or whose format fields contradict one another (`headerFault` says how),
// can still be read: mustConvert says it goes in converted, never as it is,
// so that the cart's file is one that every player reads.
QString frmImportAudio::sourceFault(const QString& path, bool& mustConvert, bool& mustReorder, QString& headerFault) {
    mustConvert = mustReorder = false;
    headerFault.clear();
    const QFileInfo file(platform::paths::ToNative(path));
    if (!file.exists()) return QStringLiteral("the file does not exist");
    if (file.isDir()) return QStringLiteral("it is a folder, not a file");
    if (!file.isReadable()) return QStringLiteral("the file cannot be read");
    const enImportFileKind kind = ImportFileKind(path);
    if (kind == ifkOther)
        return QStringLiteral("not a kind of file that can be imported (WAV, MP2, MP3, Ogg or WMA audio, or a ZIP "
                              "transport file)");
    if (kind != ifkWave) return {};
    using components::AudioContainer;
    const components::AudioIdentity id = components::IdentifyAudioFile(path);
    if (id.container == AudioContainer::Unknown)
        return QStringLiteral("it is not a WAV file (it has no RIFF WAVE header) and holds no audio that can be read");
    if (id.container != AudioContainer::Wave) {
        mustConvert = true;
        return {};
    }
    if (id.formatOffset < 0)
        return QStringLiteral("it is a damaged WAV file: it has no audio format (\"fmt \" chunk)");
    if (id.dataOffset < 0) return QStringLiteral("it is a damaged WAV file: it has no audio (\"data\" chunk)");
    headerFault = MultimediaAPI::WaveFileFormatFault(path);
    // Audio of no channels or no rate is nothing any decoder could read.
    if (id.sampleRate <= 0 || id.channels <= 0)
        return QStringLiteral("it is a damaged WAV file: ") +
               (headerFault.isEmpty() ? QStringLiteral("it has no audio format (\"fmt \" chunk)") : headerFault);
    mustConvert = id.dataOffset + id.dataSize > id.fileSize || !headerFault.isEmpty();
    mustReorder = id.dataBeforeFormat();
    return {};
}

bool frmImportAudio::ImportFiles() {
    if (!prepareRun()) return false;
    bool failed = false;       // a file is in no cart
    bool incomplete = false;   // a file is in its cart without all it brought
    cmdStopImport->setEnabled(true);
    for (int i = 1; i <= lvwSummary->RowCount(); ++i) {
        if (bStopImport) break;
        importItem(lvwSummary->Row(i), failed, incomplete);
    }
    setStatus(QStringLiteral("Finished!"));
    AddResultText(QStringLiteral("Finished!"), true);
    platform::Ui().SetWaitCursor(false);
    if (failed) {
        message(QStringLiteral("Some files were not imported"), platform::mb::Exclamation);
        return false;
    }
    // Every file is in its cart: a second run would put it into a second
    // one, so the summary says what the carts lack, not that files failed.
    if (incomplete) {
        message(QStringLiteral("All files were imported, but some carts lack part of what their file brought (see "
                               "the results)"),
                platform::mb::Exclamation);
        return false;
    }
    prgCurrent->setValue(100);
    prgOverall->setValue(100);
    return true;
}

// The checks before the first item and the converter the options call for.
bool frmImportAudio::prepareRun() {
    setStatus(QString());
    bStopImport = false;
    iPlaySysAudio& cartStore = store();
    if (lvwSummary->RowCount() == 0) {
        message(QStringLiteral("There are no Files to import!"), platform::mb::Information);
        return false;
    }
    if (optAssignHDRefs->isChecked() && !cartStore.IsHDReferenceValid(txtInitialHDRef->text())) {
        message(QStringLiteral("You must set the initial Cart number to start importing to."), platform::mb::Exclamation);
        return false;
    }
    if (CurrentImportHandler && !CurrentImportHandler->PreImportAudio()) return false;
    ItemsTotal = lvwSummary->RowCount();
    if (ItemsTotal == 0) {
        message(QStringLiteral("You must select at least 1 file to be imported"), platform::mb::Exclamation);
        return false;
    }
    ItemsDone = 0;
    results_.clear();
    txtResults->clear();
    platform::Ui().SetWaitCursor(true);
    QApplication::processEvents();
    if (chkFilesCreateLink->isChecked()) chkFilesDeleteOriginal->setChecked(false);

    bool nonWave = false;
    for (int i = 1; i <= lvwSummary->RowCount() && !nonWave; ++i)
        nonWave = helpers::Files().FileExtension(ImportListView::Key(lvwSummary->Row(i)).mid(1)).toUpper() !=
                  QLatin1String("WAV");
    if (optAudioFormatDefault->isChecked() || optAudioFormatConvert->isChecked() || chkNormalise->isChecked() ||
        nonWave) {
        setStatus(QStringLiteral("Creating Converters"));
        chkFilesCreateLink->setChecked(false);
        makeConverter();
    } else {
        clsCompress.reset();
    }
    return true;
}

// The run's converter with its progress events, set up as the format and
// normalise options ask.
void frmImportAudio::makeConverter() {
    clsCompress.reset();
    clsCompress = ConverterFactory();
    connect(clsCompress.get(), &ImportConverter::ScanAudioStart, this, &frmImportAudio::onScanStart);
    connect(clsCompress.get(), &ImportConverter::ScanAudioProgress, this, &frmImportAudio::onScanProgress);
    connect(clsCompress.get(), &ImportConverter::ScanAudioEnd, this, &frmImportAudio::onScanEnd);
    connect(clsCompress.get(), &ImportConverter::AddAudioStart, this, &frmImportAudio::onAddStart);
    connect(clsCompress.get(), &ImportConverter::AddAudioProgress, this, &frmImportAudio::onAddProgress);
    connect(clsCompress.get(), &ImportConverter::AddAudioEnd, this, &frmImportAudio::onAddEnd);
    if (optAudioFormatDefault->isChecked() && Tool().ToolAudioSettings && Tool().ToolAudioSettings->AudioFormat() &&
        ImportFormat)
        *ImportFormat = *Tool().ToolAudioSettings->AudioFormat();
    if (chkNormalise->isChecked()) {
        clsCompress->SetNormalise(true);
        clsCompress->SetNormalisePercentage(numberOf(txtNormalise->text()));
    }
}

// One summary item; false (and failed set) when it was not imported.
bool frmImportAudio::importItem(QTreeWidgetItem* item, bool& failed, bool& incomplete) {
    iPlaySysAudio& cartStore = store();
    prgCurrent->setValue(0);
    ++ItemsDone;
    RunItem run;
    run.item = item;
    run.sourcePath = ImportListView::Key(item).mid(1).trimmed();
    run.currentFile = run.sourcePath;
    setStatus(QStringLiteral("Importing ") + helpers::Files().FileNamePart(run.sourcePath));
    run.cart = ImportListView::SubItem(item, QStringLiteral("DEST"));

    // A destination that is no cart of the store ("0" included) is refused.
    enHDInfoLevel level = hiilBasic;
    const auto record = cartStore.IsHDReferenceValid(run.cart) ? cartStore.GetHDItem(run.cart, level) : nullptr;
    run.failure = sourceFault(run.sourcePath, run.mustConvert, run.mustReorder, run.headerFault);
    if (!run.failure.isEmpty()) {
        failed = true;
        reportItem(run, false);
        setOverall(double(ItemsDone) / ItemsTotal);
        return false;
    }
    if (!record) {
        AddResultText(QStringLiteral("Couldn't import ") + run.sourcePath + QStringLiteral(" because no cart number"), true);
        // A Cartbank this account can only read has no empty cart to offer:
        // say that, with the file and the system's reason, where it is so.
        const QString refusal =
            cartStore.HDItemWriteRefusal(cartStore.IsHDReferenceValid(run.cart) ? run.cart : QStringLiteral("1"));
        run.failure = refusal.isEmpty()
                          ? QStringLiteral("no cart to go into (the numbering ran past the Cartbank's last cart, or the "
                                           "cart its name gives is in use)")
                          : QStringLiteral("the Cartbank cannot be written: ") + refusal;
        failed = true;
        reportItem(run, false);
        return false;
    }
    // A cart filled since the summary was made (by another run, say) is
    // passed over for the next free one where the numbering allows.
    while (cartTaken(run.cart)) {
        AddResultText(QStringLiteral("Couldn't import '") + run.sourcePath + QStringLiteral("' into cart ") + run.cart +
                          QStringLiteral(" because the cart is in use"),
                      true);
        run.failure = QStringLiteral("cart ") + run.cart + QStringLiteral(" is in use");
        const QString next = nextFreeCart(run.cart);
        if (next.isEmpty()) {
            failed = true;
            reportItem(run, false);
            setOverall(double(ItemsDone) / ItemsTotal);
            return false;
        }
        run.cart = next;
        run.failure.clear();
        lvwSummary->SetSubItem(item, QStringLiteral("DEST"), run.cart);
    }
    // Nothing is converted or touched for a cart the user may not change.
    if (!CanEditCart(Tool().ToolDirectory.get(), run.cart, false)) {
        AddResultText(QStringLiteral("Couldn't import '") + run.sourcePath + QStringLiteral("' into cart ") + run.cart +
                          QStringLiteral(" because you are not allowed to edit it"),
                      true);
        run.failure = QStringLiteral("you may not edit cart ") + run.cart;
        failed = true;
        reportItem(run, false);
        return false;
    }
    run.cartAudio = cartStore.GetHDAudioFileName(run.cart, true);

    const enImportFileKind kind = ImportFileKind(run.sourcePath);
    bool ok = true;
    if (kind == ifkTransport) ok = importTransportFile(run);
    else if (kind == ifkWave || kind == ifkCompressed) ok = importAudioItem(run);
    if (!ok) {
        // A cart that holds the file all the same says so, with what it lacks.
        const bool holdsTheFile = !run.lacking.isEmpty();
        (holdsTheFile ? incomplete : failed) = true;
        reportItem(run, holdsTheFile);
        if (holdsTheFile) lvwFiles->SetChecked(lvwFiles->FindRow(ImportListView::Key(item)), false);
        setOverall(double(ItemsDone) / ItemsTotal);
        return false;
    }
    reportItem(run, true);
    lvwFiles->SetChecked(lvwFiles->FindRow(ImportListView::Key(item)), false);
    prgCurrent->setValue(100);
    setOverall(double(ItemsDone) / ItemsTotal);
    return true;
}

bool frmImportAudio::importTransportFile(RunItem& run) {
    const std::unique_ptr<HDItemClaim> claim = claimItemCart(run);
    if (!claim) return false;
    const QString name = helpers::Files().FileNamePart(run.sourcePath);
    setStatus(QStringLiteral("Unpacking Transport File '") + name + QStringLiteral("'..."));
    AddResultText(QStringLiteral("Unpacking Transport File '") + run.sourcePath + QStringLiteral("'..."), false);
    QString error;
    if (!store().ImportTransportFile(int32_t(winId()), run.cart, run.sourcePath, nullptr, QString(), false, &error, true)) {
        AddResultText(QStringLiteral("Failed!"), true);
        run.failure = error.isEmpty() ? QStringLiteral("the transport file could not be unpacked into the cart") : error;
        return false;
    }
    AddResultText(QStringLiteral("OK"), true);
    if (CurrentImportHandler && !CurrentImportHandler->AudioImported(run.sourcePath, run.cart)) {
        // The program that started the import ends it.
        run.failure = QStringLiteral("the program that started the import refused it");
        bStopImport = true;
        return false;
    }
    return true;
}

// Converts the item when its format or the normalising calls for it; false
// when the conversion failed (or the source's format cannot be read, for a
// file that is not a WAV file and so cannot go into a cart unchanged).
bool frmImportAudio::convertItem(RunItem& run, bool& converted) {
    converted = false;
    // A damaged WAV file is converted even in a run that converts nothing else.
    if (!clsCompress && run.mustConvert) makeConverter();
    if (!clsCompress) return true;
    ImportConverter::FormatPtr format = clsCompress->FileFormat(run.currentFile);
    if (!format) {
        if (ImportFileKind(run.sourcePath) == ifkWave && !run.mustConvert) return true;
        // An audio module that did not load is the cause, not the file.
        const QString modules = components::AudioModuleProblem(run.sourcePath);
        run.failure =
            modules.isEmpty() ? unconvertible(run.headerFault, QStringLiteral("its audio format could not be read")) : modules;
        AddResultText(QStringLiteral("Couldn't import '") + run.sourcePath +
                          (modules.isEmpty() ? QStringLiteral("' because its audio format could not be read")
                                             : QStringLiteral("': ") + modules),
                      true);
        return false;
    }
    const components::AudioFormatObject& wanted = ImportFormat ? *ImportFormat : components::AudioFormatObject{};
    bool differs = format->Type != components::aftWave;
    if (!(format->Type == components::aftWave && optAudioFormatLeave->isChecked()))
        differs = differs || format->Type != wanted.Type || format->FormatTag != wanted.FormatTag ||
                  format->SampleRate != wanted.SampleRate || format->Channels != wanted.Channels;
    if (differs) *format = wanted;
    if (!differs && !chkNormalise->isChecked() && !run.mustConvert) return true;

    format->Type = components::aftWave;
    // The converted copy goes under a reserved name in the cart's folder:
    // the store moves it into the cart, and the next open of the store
    // removes it should this run be killed before.
    if (!run.temporaryBase) run.temporaryBase = std::make_unique<ReservedBase>(helpers::Files().FolderPart(run.cartAudio));
    if (run.temporaryBase->IsValid()) run.temporaryFile = run.temporaryBase->Path(QStringLiteral(".WAV"));
    const QString word = optAudioFormatLeave->isChecked() ? QStringLiteral("Normalising '") : QStringLiteral("Converting '");
    setStatus(word + helpers::Files().FileNamePart(run.sourcePath) + QStringLiteral("'"));
    AddResultText(word + run.sourcePath + QStringLiteral("'..."), false);
    if (run.temporaryFile.isEmpty()) {
        AddResultText(QStringLiteral("Failed! ") + cCopyAudioFileNCT::ErrorDescription(caeDestinationNotCreated), true);
        run.failure = cCopyAudioFileNCT::ErrorDescription(caeDestinationNotCreated) + QStringLiteral(" (") +
                      platform::paths::ToNative(helpers::Files().FolderPart(run.cartAudio)) +
                      QStringLiteral(": no name could be reserved there for the converted audio)");
        return false;
    }
    clsCompress->SetDescription(ImportListView::SubItem(run.item, QStringLiteral("TITLE")));
    const int32_t code = clsCompress->CopyAudioFile(run.currentFile, run.temporaryFile, format);
    if (code != 0) {
        // An audio module that did not load is named as the cause.
        const QString modules = components::AudioModuleProblem(run.sourcePath);
        const QString reason = modules.isEmpty() ? clsCompress->GetLastErrorDescription() : modules;
        AddResultText(QStringLiteral("Failed! ") + reason, true);
        run.failure = modules.isEmpty() ? unconvertible(run.headerFault, QStringLiteral("the conversion failed: ") + reason)
                                        : QStringLiteral("the conversion failed: ") + reason;
        platform::fs::RemoveFile(run.temporaryFile);
        return false;
    }
    AddResultText(QStringLiteral("OK"), true);
    run.currentFile = run.temporaryFile;
    converted = true;
    return true;
}

// A WAV file whose audio comes before its format is copied with its chunks
// in the usual order, under a reserved name beside the cart; the copy is
// what the run converts or imports.
bool frmImportAudio::reorderItem(RunItem& run) {
    if (!run.mustReorder) return true;
    run.temporaryBase = std::make_unique<ReservedBase>(helpers::Files().FolderPart(run.cartAudio));
    QString error;
    if (!run.temporaryBase->IsValid()) {
        error = platform::paths::ToNative(helpers::Files().FolderPart(run.cartAudio)) +
                QStringLiteral(": no name could be reserved there");
    } else {
        run.reorderedFile = run.temporaryBase->Path(QStringLiteral("-0.WAV"));
        if (WriteWaveFormatFirst(run.sourcePath, run.reorderedFile, error)) {
            run.currentFile = run.reorderedFile;
            return true;
        }
    }
    run.failure = QStringLiteral("its audio, which comes before its format, could not be put in order (") + error +
                  QLatin1Char(')');
    return false;
}

bool frmImportAudio::importAudioItem(RunItem& run) {
    const bool link = chkFilesCreateLink->isChecked();
    bool converted = false;
    const auto dropTemporaries = [&] {
        for (const QString& file : {run.temporaryFile, run.reorderedFile})
            if (!file.isEmpty()) platform::fs::RemoveFile(file);
        run.temporaryBase.reset();
    };
    if (!reorderItem(run) || !convertItem(run, converted)) {
        dropTemporaries();
        return false;
    }
    // A copy in order that needed no conversion is the store's to move in.
    if (!converted && !run.reorderedFile.isEmpty()) {
        converted = true;
        run.temporaryFile = run.reorderedFile;
    }
    // The audio and the titles go in under one hold of the cart, so they come
    // from this file even with another run importing into the same station.
    const std::unique_ptr<HDItemClaim> claim = claimItemCart(run);
    if (!claim) {
        dropTemporaries();
        return false;
    }
    setStatus(QStringLiteral("Importing '") + helpers::Files().FileNamePart(run.currentFile) + QStringLiteral("'"));
    // The results name the source and its cart, never the converted copy.
    AddResultText(QStringLiteral("Importing '") + run.sourcePath + QStringLiteral("' into cart ") + run.cart +
                      QStringLiteral("..."),
                  false);
    // The converted copy is the store's to move into the cart.
    const bool imported = store().ImportAudioFile(int32_t(winId()), run.cart, run.currentFile, link && !converted,
                                                  converted, nullptr, run.sourcePath, true);
    const QString problem = store().LastImportProblem();
    dropTemporaries();
    if (!imported) {
        AddResultText(QStringLiteral("Failed!"), true);
        run.failure = QStringLiteral("the cart store could not take its audio into cart ") + run.cart +
                      (problem.isEmpty() ? QString() : QStringLiteral(": ") + problem);
        return false;
    }
    // From here the cart holds the file: what fails now is named as missing.
    QStringList lacking;
    if (!problem.isEmpty()) lacking << problem;
    QString titles;
    // A chunk the import could not write is not tried again.
    if (!saveTitles(run, problem.isEmpty(), titles)) lacking << titles;
    run.lacking = lacking.join(QStringLiteral("; "));
    if (!run.lacking.isEmpty()) {
        AddResultText(QStringLiteral("Imported, but incomplete"), true);
        run.failure = run.lacking;
        return false;
    }
    if (CurrentImportHandler && !CurrentImportHandler->AudioImported(run.sourcePath, run.cart)) {
        // The program that started the import ends it.
        run.failure = QStringLiteral("the program that started the import refused it");
        bStopImport = true;
        return false;
    }
    AddResultText(QStringLiteral("OK"), true);
    deleteSource(run);
    return true;
}

// Whether the cart holds audio that is not to be overwritten.
bool frmImportAudio::cartTaken(const QString& cart) {
    enHDInfoLevel level = hiilBasic;
    const auto record = store().GetHDItem(cart, level);
    return record && record->TotalLength >= 0 && !chkOverwriteHDItems->isChecked();
}

// The cart after `cart` that may take a file when the numbering gives carts
// in order: the next free one, or simply the next when carts are
// overwritten.  Empty with numbering from the file names, or past the last
// cart (the numbering never starts over at the first).
QString frmImportAudio::nextFreeCart(const QString& cart) {
    if (!optAssignHDRefs->isChecked()) return {};
    const QString after = store().GetNextHDReference(cart);
    if (after.isEmpty()) return {};
    const QString next = chkOverwriteHDItems->isChecked() ? after : store().GetFirstEmptyHDReference(after);
    // The store answers "0" when no empty cart is left.
    return store().IsHDReferenceValid(next) ? next : QString();
}

// Holds `cart` for the moment a file's audio and record are put in place and
// checks again, under the hold, that the cart is still free (or to be
// overwritten): another run, here or on another workstation, may have filled
// it while this file was converted.  A cart taken meanwhile is reported in
// use and, with moveOn, the next free cart is tried where the numbering
// allows (`cart` then names it).  Null when no cart is left: `failure` says
// why.
std::unique_ptr<HDItemClaim> frmImportAudio::claimCart(QString& cart, const QString& source, QString& failure,
                                                       bool moveOn) {
    iPlaySysAudio& cartStore = store();
    for (;;) {
        bool inUse = false;
        std::unique_ptr<HDItemClaim> claim = cartStore.ClaimHDItem(cart, inUse);
        if (claim) inUse = cartTaken(cart);
        else if (!inUse) {
            const QString refusal = cartStore.HDItemWriteRefusal(cart);
            failure = QStringLiteral("cart ") + cart + QStringLiteral(" could not be held for the import") +
                      (refusal.isEmpty() ? QString() : QStringLiteral(": ") + refusal);
            return nullptr;
        }
        if (!inUse) {
            if (CanEditCart(Tool().ToolDirectory.get(), cart, false)) return claim;
            AddResultText(QStringLiteral("Couldn't import '") + source + QStringLiteral("' into cart ") + cart +
                              QStringLiteral(" because you are not allowed to edit it"),
                          true);
            failure = QStringLiteral("you may not edit cart ") + cart;
            return nullptr;
        }
        claim.reset();
        AddResultText(QStringLiteral("Couldn't import '") + source + QStringLiteral("' into cart ") + cart +
                          QStringLiteral(" because the cart is in use"),
                      true);
        failure = QStringLiteral("cart ") + cart + QStringLiteral(" is in use");
        const QString next = moveOn ? nextFreeCart(cart) : QString();
        if (next.isEmpty()) return nullptr;
        cart = next;
    }
}

// The item's cart held for its import; a new cart is written into the
// summary and becomes the item's cart.
std::unique_ptr<HDItemClaim> frmImportAudio::claimItemCart(RunItem& run) {
    const QString planned = run.cart;
    std::unique_ptr<HDItemClaim> claim = claimCart(run.cart, run.sourcePath, run.failure, true);
    if (run.cart != planned) {
        lvwSummary->SetSubItem(run.item, QStringLiteral("DEST"), run.cart);
        run.cartAudio = store().GetHDAudioFileName(run.cart, true);
    }
    if (claim) run.failure.clear();
    return claim;
}

// The summary's titles and timing points into the imported cart's record,
// then the cart chunk from it; a point that does not fit before the next one
// leaves the import's value.  False with `failure` saying what the cart
// lacks and why.
bool frmImportAudio::saveTitles(RunItem& run, bool writeChunk, QString& failure) {
    enHDInfoLevel level = hiilBasic;
    const auto record = store().GetHDItem(run.cart, level);
    if (!record) {
        failure = QStringLiteral("its record could not be read back to take the titles");
        return false;
    }
    record->ItemTitle = ImportListView::SubItem(run.item, QStringLiteral("TITLE"));
    record->SetArtistName(1, ImportListView::SubItem(run.item, QStringLiteral("ARTIST")));
    record->SetDescription(1, ImportListView::SubItem(run.item, QStringLiteral("DESC")));
    const float extro = numberOf(ImportListView::SubItem(run.item, QStringLiteral("EXTRO")));
    if (extro > 0 && extro < record->AudioEnd) record->SetExtro(extro);
    const float introEnd = numberOf(ImportListView::SubItem(run.item, QStringLiteral("INTROEND")));
    if (introEnd > 0 && introEnd < record->Extro()) record->SetIntroEnd(introEnd);
    const float introStart = numberOf(ImportListView::SubItem(run.item, QStringLiteral("INTROSTART")));
    if (introStart > 0 && introStart < record->IntroEnd()) record->SetIntroStart(introStart);
    errno = 0;
    if (const int32_t code = store().SaveHDItem(run.cart, *record, hiilBasic, false, false)) {
        const QString refusal = store().HDItemWriteRefusal(run.cart);
        const QString reason = !refusal.isEmpty() ? refusal
                               : errno != 0       ? QString::fromLocal8Bit(std::strerror(errno))
                                                  : RuntimeErrorText(code);
        failure = QStringLiteral("its titles and timing points could not be saved in its record (") +
                  (reason.isEmpty() ? QStringLiteral("error ") + QString::number(code) : reason) +
                  QStringLiteral("): it keeps the titles the file gave");
        return false;
    }
    // The cart chunk carries the new titles; one that cannot be written is named.
    errno = 0;
    if (writeChunk && !store().UpdateHDItemCartChunk(run.cart)) {
        failure = QStringLiteral("its cart chunk could not be written into ") +
                  platform::paths::ToNative(store().GetHDAudioFileName(run.cart, true)) +
                  (errno != 0 ? QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)) : QString());
        return false;
    }
    return true;
}

// The source goes only when it is no file the cart itself plays: not the
// cart's own audio file, nor the file its link points to.
void frmImportAudio::deleteSource(RunItem& run) {
    if (!chkFilesDeleteOriginal->isChecked()) return;
    if (samePath(run.sourcePath, run.cartAudio) || samePath(run.sourcePath, store().GetHDAudioFileName(run.cart, false)))
        return;
    const QString name = helpers::Files().FileNamePart(run.sourcePath);
    setStatus(QStringLiteral("Deleting '") + name + QStringLiteral("'"));
    AddResultText(QStringLiteral("Deleting '") + name + QStringLiteral("'..."), false);
    QFile file(platform::paths::ToNative(run.sourcePath));
    if (file.remove()) AddResultText(QStringLiteral("OK"), true);
    else AddResultText(QStringLiteral("Failed! - ") + file.errorString(), true);
}

void frmImportAudio::setOverall(double fraction) {
    prgOverall->setValue(std::clamp(int(platform::vb::RoundHalfEven(fraction * prgOverall->maximum())), 0, 100));
}

// The copy engine's progress events.

void frmImportAudio::onScanStart() {
    const QString text = QStringLiteral("Scanning '") + clsCompress->Description() + QStringLiteral("'...");
    AddResultText(text, false);
    setStatus(text);
}

void frmImportAudio::onScanProgress(int16_t percent) {
    prgCurrent->setValue(std::clamp<int>(percent, 0, 100));
    setOverall((percent / 100.0 * 0.2 + ItemsDone - 0.6) / std::max(ItemsTotal, 1));
    progressPause(percent);
}

void frmImportAudio::onScanEnd() {
    AddResultText(QStringLiteral("Finished"), true);
    setStatus(QStringLiteral("Finished Scanning '") + clsCompress->Description() + QStringLiteral("'"));
}

void frmImportAudio::onAddStart() {
    const QString text = QStringLiteral("Processing '") + clsCompress->Description() + QStringLiteral("'...");
    AddResultText(text, false);
    setStatus(text);
}

void frmImportAudio::onAddProgress(int16_t percent) {
    prgCurrent->setValue(std::clamp<int>(percent, 0, 100));
    setOverall((percent / 100.0 * 0.4 + ItemsDone - 0.4) / std::max(ItemsTotal, 1));
    progressPause(percent);
}

void frmImportAudio::onAddEnd() {
    AddResultText(QStringLiteral("Finished"), true);
    setStatus(QStringLiteral("Finished Processing '") + clsCompress->Description() + QStringLiteral("'"));
}

void frmImportAudio::progressPause(int16_t percent) {
    prgCurrent->repaint();
    prgOverall->repaint();
    if (percent % 10 == 1) QApplication::processEvents();
}

} // namespace orvale
