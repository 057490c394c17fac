// The CD rip run behind the results page: the ticked tracks, one after
// another, each ripped by the CD ripper into a temporary WAV file in its
// destination cart's folder (under a reserved name, which the next open of
// the store removes should the run be killed), converted when the format,
// normalising or topping asks for it, and only then, complete, moved into
// the cart, so
// that a cancelled or failed rip leaves the cart's old audio untouched.  The
// titles of the summary go into the cart's record and an entry into the
// directory's event log.  The run's entry starts the first track and waits,
// letting the event loop run, while the ripper's events work through the
// queue.
#include "Common/General/TextFiles.h"
#include "cartbank/cHardDiskItem.h"
#include "components/cd/CDRipperX.h"
#include "components/helpers/FileHelper.h"
#include "components/helpers/DateTimeHelper.h"
#include "engine/core/controlsfn/CartEditRights.h"
#include "engine/core/iImportHandler.h"
#include "engine/core/iPlaySysAudio.h"
#include "platform/FileSystem.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include "tools/bankloader/ImportConverter.h"
#include "tools/bankloader/ImportListView.h"
#include "tools/bankloader/frmImportAudio.h"
#include "adapter/CartFiles.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/common/frame/ToolOutcome.h"
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace orvale {
namespace {

constexpr int32_t kEventImportCDTrack = 7;

int message(const QString& text, int icon) {
    return platform::Ui().MsgBox(text, icon | platform::mb::OKOnly, ToolApplication().Title);
}

QString twoDigits(int number) { return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')); }

int barValue(const QProgressBar* bar, double fraction) {
    return std::clamp(int(platform::vb::RoundHalfEven(bar->maximum() * fraction)), 0, 100);
}

QString statusText(int32_t code) {
    switch (code) {
    case 3: return QStringLiteral("Speed Adjusted to Correct Error.");
    case 4: return QStringLiteral("Read Failed.");
    case 5: return QStringLiteral("Retrying Read.");
    case 6: return QStringLiteral("Retry Failed.");
    case 8: return QStringLiteral("File Aborted.");
    case 9: return QStringLiteral("Buffer Could Not Be Initialized.");
    case 10: return QStringLiteral("Error Creating File.");
    case 11: return QStringLiteral("Error Writing File.");
    case 12: return QStringLiteral("Error Closing File.");
    case 13: return QStringLiteral("Drive Could Not Be Initialized.");
    case 14: return QStringLiteral("Ripping Cancelled.");
    default: return {};
    }
}

} // namespace

bool frmImportAudio::RipTracks() {
    bool anyTicked = false;
    for (int i = 1; i <= lvwCDTracks->RowCount() && !anyTicked; ++i) anyTicked = lvwCDTracks->Checked(lvwCDTracks->Row(i));
    // The summary's rows in the order they stand: each names its track (its
    // key, as in the track list) beside its cart and titles.
    RipQueue.assign(1, RipItem{});
    for (int i = 1; anyTicked && i <= lvwSummary->RowCount(); ++i) {
        QTreeWidgetItem* row = lvwSummary->Row(i);
        RipItem item;
        item.track = int16_t(ImportListView::Key(row).mid(2).toInt());
        item.cart = ImportListView::SubItem(row, QStringLiteral("DEST")).trimmed();
        item.text = ImportListView::Text(row);
        item.title = ImportListView::SubItem(row, QStringLiteral("TITLE"));
        item.artist = ImportListView::SubItem(row, QStringLiteral("ARTIST"));
        item.description = ImportListView::SubItem(row, QStringLiteral("DESC"));
        RipQueue.push_back(item);
    }
    ItemsTotal = int32_t(RipQueue.size()) - 1;
    if (ItemsTotal == 0) {
        message(QStringLiteral("You must select a CD Track to Rip first"), platform::mb::Exclamation);
        return false;
    }
    if (CurrentImportHandler && !CurrentImportHandler->PreImportAudio()) return false;
    results_.clear();
    txtResults->clear();
    platform::Ui().SetWaitCursor(true);
    QApplication::processEvents();
    cmdStopImport->setEnabled(true);
    bStopImport = false;
    ripFailed_ = false;
    ripIncomplete_ = false;
    prgCurrent->setValue(0);
    CDRipperX1->FullSpeed = false;
    clsCompress.reset();
    if (optAudioFormatConvert->isChecked() || optAudioFormatDefault->isChecked() || chkNormalise->isChecked()) {
        setStatus(QStringLiteral("Creating Converters"));
        makeConverter();
        if (chkCDAutoTop->isChecked() && optRipCD->isChecked()) {
            clsCompress->SetAutoTop(true);
            clsCompress->SetAutoTopThreshold(0);
        }
    }
    setStatus(QStringLiteral("Queueing first track to rip..."));
    prgOverall->setValue(0);
    bStopImport = true;
    ripQueueDone_ = false;
    if (RipNextTrack(1)) {
        bRipping = true;
        bStopImport = false;
        // The ripper's events come through the event loop; the heartbeat
        // makes sure the wait looks at the flags at least every 100 ms.
        QPointer<frmImportAudio> self(this);
        QTimer heartbeat;
        heartbeat.start(100);
        while (self && bRipping && !bStopImport) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // A stopped rip ends at the ripper's next slice; its file is thrown
        // away then, before the run reports.
        while (self && CDRipperX1->Ripping()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!self) return false;
    } else if (ripQueueDone_) {
        // Every queued cart was in use: nothing was refused.
        bStopImport = false;
    }
    setStatus(QStringLiteral("Finished!"));
    AddResultText(QStringLiteral("Finished!"), true);
    platform::Ui().SetWaitCursor(false);
    if (!bStopImport && !ripFailed_) {
        prgCurrent->setValue(100);
        prgOverall->setValue(100);
        if (!ripIncomplete_) return true;
        message(QStringLiteral("All tracks were imported, but some carts lack their titles (see the results)"),
                platform::mb::Exclamation);
        return false;
    }
    message(QStringLiteral("Some files were not ripped"), platform::mb::Exclamation);
    return false;
}

// Whether the destination of queued track n already holds audio that is not
// to be overwritten; the track is then skipped.
bool frmImportAudio::ripDestinationInUse(int16_t n) {
    enHDInfoLevel level = hiilBasic;
    const auto record = store().GetHDItem(RipCart, level);
    if (!record || record->TotalLength < 0 || chkOverwriteHDItems->isChecked()) return false;
    AddResultText(QStringLiteral("Couldn't import '") + RipQueue[size_t(n)].text +
                      QStringLiteral("' into cart ") + RipCart + QStringLiteral(" because the cart is in use"),
                  true);
    return true;
}

bool frmImportAudio::RipNextTrack(int16_t n) {
    // Skipped carts are walked over in a loop, not by recursion.
    for (;; ++n) {
        if (n > ItemsTotal) {
            ripQueueDone_ = true;
            return false;
        }
        CDRipperX1->ResetRip();
        const RipItem& queued = RipQueue[size_t(n)];
        RipCart = queued.cart;
        const auto refused = [this] {
            discardRipFile();
            bStopImport = true;
            return false;
        };
        if (RipCart.isEmpty()) return refused();
        RipTrack = queued.track;
        ItemsDone = n;
        RipFileName = store().GetHDAudioFileName(RipCart, true);
        const QString itemText = queued.text;
        if (!store().IsHDReferenceValid(RipCart) || RipFileName.isEmpty()) {
            AddResultText(QStringLiteral("Couldn't import '") + itemText + QStringLiteral("' because no cart number"), true);
            return refused();
        }
        if (ripDestinationInUse(n)) {
            prgOverall->setValue(barValue(prgOverall, double(n) / ItemsTotal));
            continue;
        }
        // Nothing is ripped into a cart the user may not change.
        if (!CanEditCart(Tool().ToolDirectory.get(), RipCart, false)) {
            AddResultText(QStringLiteral("Couldn't import '") + itemText + QStringLiteral("' into cart ") + RipCart +
                              QStringLiteral(" because you are not allowed to edit it"),
                          true);
            return refused();
        }
        if (!CDRipperX1->IsAudioTrack(RipTrack)) {
            message(QStringLiteral("Track #") + twoDigits(RipTrack) + QStringLiteral(" is a data track and cannot be Ripped!"),
                    platform::mb::Exclamation);
            return refused();
        }
        // The track goes under a reserved name in the cart's folder, which the
        // next open of the store removes should this run be killed.
        ripTemporaryBase_ = std::make_unique<ReservedBase>(helpers::Files().FolderPart(RipFileName));
        ripTemporaryFile_ = ripTemporaryBase_->IsValid() ? ripTemporaryBase_->Path(QStringLiteral("-0.WAV")) : QString();
        if (ripTemporaryFile_.isEmpty() || !CDRipperX1->PrepareTrackRip(n, ripTemporaryFile_, RipTrack)) {
            message(QStringLiteral("Track #") + twoDigits(RipTrack) + QStringLiteral(" could not be Ripped!"),
                    platform::mb::Exclamation);
            return refused();
        }
        if (!CDRipperX1->StartRipping()) {
            message(QStringLiteral("The Ripping could not start."), platform::mb::Information);
            bRipping = false;
            return refused();
        }
        return true;
    }
}

void frmImportAudio::onRipStarted(const QString&, int32_t first, int32_t last, int32_t) {
    prgCurrent->setValue(0);
    const QString text = QStringLiteral("Ripping ") + twoDigits(RipTrack) + QStringLiteral(" - '") + ripItem().title +
                         QStringLiteral("'...");
    setStatus(text);
    AddResultText(text, false);
    RipFirstBlock = first;
    RipLastBlock = last;
}

void frmImportAudio::onRipStatus(int32_t code, int32_t position) {
    if (code == components::rsJitterNotCorrected) {
        setStatus(QStringLiteral("Jitter Could Not Be Corrected.  ") + QString::number(position));
    } else if (code == components::rsProgress) {
        setStatus(QStringLiteral("Ripping ") + components::CDRipperX::BlocksToTime(position - RipFirstBlock) +
                  QStringLiteral(" / ") + components::CDRipperX::BlocksToTime(RipLastBlock - RipFirstBlock));
        // A track of one block is complete with its first progress report.
        const int32_t span = RipLastBlock - RipFirstBlock;
        const auto percent = int16_t(span > 0 ? platform::vb::RoundHalfEven((position - RipFirstBlock) * 100.0 / span) : 100);
        prgCurrent->setValue(std::clamp<int>(percent, 0, 100));
        prgOverall->setValue(
            barValue(prgOverall, (percent / 100.0 * 0.4 + (ItemsDone - 1)) / std::max(ItemsTotal, 1)));
    } else if (const QString text = statusText(code); !text.isEmpty()) {
        setStatus(text);
    }
    // A short pause for the window; a status event during it does not pause again.
    if (!ripStatusPausing_) {
        ripStatusPausing_ = true;
        QApplication::processEvents();
        ripStatusPausing_ = false;
    }
}

void frmImportAudio::discardRipFile() {
    if (!ripTemporaryFile_.isEmpty()) platform::fs::RemoveFile(ripTemporaryFile_);
    ripTemporaryFile_.clear();
    ripTemporaryBase_.reset();
}

void frmImportAudio::onRipFinished() {
    prgCurrent->setValue(100);
    const bool complete = CDRipperX1->LastRipComplete();
    if (!bRipping || !complete) {
        // A cancelled or failed rip is thrown away; the cart keeps its audio.
        discardRipFile();
        AddResultText(bRipping ? QStringLiteral("Failed!") : QStringLiteral("Cancelled"), true);
        if (bRipping) bStopImport = true;
        endRipRun(bRipping);
        return;
    }
    setStatus(lblCurrentStatus->text() + QStringLiteral("Finished"));
    AddResultText(QStringLiteral("Finished"), true);
    QPointer<frmImportAudio> self(this);
    processRippedTrack();
    if (!self) return;
    importRippedTrack();
    if (!self) return;
    bool goOn = true;
    if (CurrentImportHandler) goOn = CurrentImportHandler->AudioImported(RipFileName, RipCart);
    prgOverall->setValue(barValue(prgOverall, double(ItemsDone) / std::max(ItemsTotal, 1)));
    ++ItemsDone;
    if (bRipping) {
        if (!goOn) {
            bStopImport = true;
        } else if (RipNextTrack(int16_t(ItemsDone))) {
            return;
        }
        endRipRun(true);
        return;
    }
    endRipRun(false);
}

// The queued track being ripped (an empty one outside the queue).
const frmImportAudio::RipItem& frmImportAudio::ripItem() const {
    static const RipItem none;
    return ItemsDone >= 1 && size_t(ItemsDone) < RipQueue.size() ? RipQueue[size_t(ItemsDone)] : none;
}

// Converts the ripped file when the options ask for it; false when the
// conversion failed (the unconverted rip is then imported).
bool frmImportAudio::processRippedTrack() {
    const int tag = ImportFormat ? ImportFormat->FormatTag : 1;
    const bool needed = chkCDAutoTop->isChecked() || tag != 1 || chkNormalise->isChecked();
    if (!needed || !bRipping) return true;
    prgOverall->setValue(barValue(prgOverall, (ItemsDone - 0.6) / std::max(ItemsTotal, 1)));
    QString parts;
    if (chkNormalise->isChecked()) parts += QStringLiteral(", Normalising");
    if (chkCDAutoTop->isChecked()) parts += QStringLiteral(", 'Topping'");
    if (tag > 1) parts += QStringLiteral(", Compressing");
    setStatus(parts.mid(2) + QStringLiteral(" CD Track..."));
    if (!clsCompress) return true;
    const QString converted =
        ripTemporaryBase_ && ripTemporaryBase_->IsValid() ? ripTemporaryBase_->Path(QStringLiteral(".WAV")) : QString();
    clsCompress->SetDescription(ripItem().title);
    ImportConverter::FormatPtr format =
        std::make_shared<components::AudioFormatObject>(ImportFormat ? *ImportFormat : components::AudioFormatObject{});
    const int32_t result = converted.isEmpty() ? -1 : clsCompress->CopyAudioFile(ripTemporaryFile_, converted, format);
    if (result != 0) {
        message(QStringLiteral("There was a problem compressing the Ripped Track, and the problem was reported as \n\n") +
                    clsCompress->GetLastErrorDescription(),
                platform::mb::Exclamation);
        if (!converted.isEmpty()) platform::fs::RemoveFile(converted);
        return false;
    }
    platform::fs::RemoveFile(ripTemporaryFile_);
    ripTemporaryFile_ = converted;
    return true;
}

// The complete rip into the cart, then the summary's titles; the event log
// says whether both worked.
void frmImportAudio::importRippedTrack() {
    prgCurrent->setValue(100);
    const RipItem& queued = ripItem();
    const QString itemText = queued.text;
    const QString title = queued.title;
    // The audio and the titles go in under one hold of the cart, checked
    // again for another run's import since the rip began; a cart filled
    // meanwhile is skipped, as one filled since the summary is.
    QString failure;
    const std::unique_ptr<HDItemClaim> claim = claimCart(RipCart, itemText, failure, false);
    if (!claim) {
        discardRipFile();
        AddResultText(itemText + QStringLiteral(": not imported: ") + failure, true);
        ReportNotDone(itemText, QStringLiteral("not imported: ") + failure);
        ripFailed_ = true;
        eventLog(kEventImportCDTrack, QStringLiteral("Import CD Track"),
                 QStringLiteral("CD Track : ") + itemText + QStringLiteral(" '(") + title + QStringLiteral("')") +
                     QStringLiteral(" into Cart ") + RipCart,
                 0);
        return;
    }
    // The track is the store's to move into the cart: no second copy of it.
    const bool imported =
        store().ImportAudioFile(int32_t(winId()), RipCart, ripTemporaryFile_, false, true, nullptr, QString(), false);
    discardRipFile();
    bool ok = imported;
    if (imported) {
        enHDInfoLevel level = hiilBasic;
        const auto record = store().GetHDItem(RipCart, level);
        ok = record != nullptr;
        if (record) {
            record->ItemTitle = title;
            record->SetArtistName(1, queued.artist);
            record->SetDescription(1, queued.description);
            ok = store().SaveHDItem(RipCart, *record, hiilBasic, false, true) == 0;
        }
    }
    if (!imported) {
        AddResultText(QStringLiteral("Importing into cart ") + RipCart + QStringLiteral("...Failed!"), true);
        ripFailed_ = true;
    } else if (!ok) {
        // The track is in its cart: ripping it again would put it in a second one.
        const QString lacking = QStringLiteral("its titles could not be saved in its record");
        AddResultText(QStringLiteral("Importing into cart ") + RipCart + QStringLiteral("...Imported, but ") + lacking, true);
        ReportNotDone(itemText, QStringLiteral("imported into cart ") + RipCart + QStringLiteral(", but ") + lacking);
        ripIncomplete_ = true;
    }
    eventLog(kEventImportCDTrack, QStringLiteral("Import CD Track"),
             QStringLiteral("CD Track : ") + itemText + QStringLiteral(" '(") + title + QStringLiteral("')") +
                 QStringLiteral(" into Cart ") + RipCart,
             ok ? 1 : 0);
}

// The run is over: after a short pause when it ended by itself, the bars go
// back to 0 and the status line is emptied.
void frmImportAudio::endRipRun(bool pause) {
    if (pause) {
        QPointer<frmImportAudio> self(this);
        helpers::DateTime().WaitSeconds(0.5);
        if (!self) return;
    }
    prgCurrent->setValue(0);
    prgOverall->setValue(0);
    setStatus(QString());
    bRipping = false;
}

} // namespace orvale
