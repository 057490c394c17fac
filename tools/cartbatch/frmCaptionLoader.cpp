#include "tools/cartbatch/frmCaptionLoader.h"
#include "cartbank/cCartbank.h"
#include "cartbank/cHardDiskItem.h"
#include "cartbank/wav/MultimediaAPI.h"
#include "components/helpers/FileHelper.h"
#include "engine/core/HeldCart.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/iPlaySysAudio.h"
#include "platform/Paths.h"
#include "platform/UiService.h"
#include "tools/cartbatch/CaptionRecord.h"
#include "tools/cartbatch/TitleLines.h"
#include "tools/common/controls/uFilePathBrowse.h"
#include "tools/common/csv/cCSVFile.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/common/frame/ToolOutcome.h"
#include <QApplication>
#include <QFile>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace orvale {
namespace {

int Warn(const QString& text) {
    return platform::Ui().MsgBox(text, platform::mb::Exclamation, ToolApplication().Title);
}

// The length in seconds of a cart's audio file; nullopt, with *problem set
// to the file and the reason, when it cannot be read as a WAV file (it is
// missing, on a share that is offline, of another account, or damaged).
std::optional<float> MeasureAudio(const QString& audioFile, QString* problem) {
    tyWaveFormat format{};
    int32_t dataSize = 0;
    if (!audioFile.isEmpty() && MultimediaAPI::ReadWaveFormat(audioFile, format, dataSize) == 0 &&
        format.nAvgBytesPerSec > 0)
        return MultimediaAPI::WaveLengthOf(format, dataSize);
    if (audioFile.isEmpty()) {
        *problem = QStringLiteral("the cart names no audio file");
        return std::nullopt;
    }
    const QString native = platform::paths::ToNative(audioFile);
    QString reason = QStringLiteral("it is not a WAV file whose length can be read");
    const int fd = ::open(QFile::encodeName(native).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = QString::fromLocal8Bit(std::strerror(errno));
    } else {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) reason = QStringLiteral("the file is empty");
        ::close(fd);
    }
    *problem = native + QStringLiteral(": ") + reason;
    return std::nullopt;
}

// How many carts of one store there are: the top of the cart-number range.
int32_t NumberOfCarts(iPlaySysAudio& store) {
    const auto cartbank = store.CartBank();
    return cartbank ? cartbank->NumberCarts : 9999;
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

void frmCaptionLoader::ShowUsage() const { Warn(ToolUsageLine()); }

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

    // A range switch that names no cart of this Cartbank is a bad command
    // line: the usage says so with the valid range.
    const auto refuseRange = [&](const QString& name, const QString& value) {
        exitStatus_ = RefuseCommandLine(CartRangeFault(name, value, NumberOfCarts(store)));
        return false;
    };
    if (start.isEmpty()) start = store.GetFirstHDReference(QString());
    if (!store.IsHDReferenceValid(start)) return refuseRange(QStringLiteral("/START"), start);
    if (end.isEmpty()) end = store.GetLastHDReference(QString());
    if (!store.IsHDReferenceValid(end)) return refuseRange(QStringLiteral("/END"), end);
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

    exitStatus_ = ImportList(Tool().ToolSilent) ? kToolDone : kToolNotDone;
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
        // The file as the user gave it, so a mistyped name can be seen.
        Warn(QStringLiteral("The specified filename does not exist!") +
             (file.isEmpty() ? QString() : QStringLiteral("\r\n") + file));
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

    // A Cartbank whose folder cannot be written takes no titles at all: said
    // once, before anything is read, instead of once for every cart.
    if (const auto cartbank = store.CartBank()) {
        const QString folder = cartbank->AudioLocation(1);
        if (!folder.isEmpty() && ::access(QFile::encodeName(platform::paths::ToNative(folder)).constData(), W_OK) != 0) {
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            ReportNotDone(folder, QStringLiteral("no cart can be written: the Cartbank's folder is not writable (%1)")
                                      .arg(reason));
            if (!ToolUnattended())
                Warn(QStringLiteral("No titles can be imported: the Cartbank's folder %1 is not writable (%2).")
                         .arg(folder, reason));
            return false;
        }
    }

    LockRange(true);
    SetAction(QStringLiteral(" Backing Up Cartbank"));
    if (const auto cartbank = store.CartBank()) cartbank->BackupCartbank(true);
    cmdStop->setEnabled(true);

    SetAction(QStringLiteral("Opening CSV File"));
    bool complete = false;
    cCSVFile csv;
    const int32_t opened = csv.OpenFile(file, separator_);
    const QPointer<frmCaptionLoader> self(this);
    if (opened != 0) {
        Warn(QStringLiteral("There was a problem opening the CSV file!\r\n") + csv.GetErrorSring(opened));
    } else {
        SetAction(QStringLiteral("Importing Carts"));
        const QStringList fieldNames = csv.Fields();
        int32_t processed = 0;
        QStringList notWritten;   // "cart <n>: <reason>" of each save that failed, and of each cart to look at
        int32_t refused = 0;      // the records of those lines that were not written
        QStringList record;
        // An empty line gives no record (and never the one before it again).
        while ((record.clear(), csv.ReadRecord(record) == 0) && cmdStop->isEnabled()) {
            QApplication::processEvents();
            if (!self) return false;   // the window went away under the run
            if (!cmdStop->isEnabled()) break;
            if (record.isEmpty()) continue;
            // A record that does not split into the list's columns is not
            // applied (its values may belong to other columns): named with
            // its cart and line, unless its cart lies outside the range.
            const QString splitFault = RecordSplitFault(record, fieldNames, csv.RecordWhole(), csv.Separator());
            if (!splitFault.isEmpty()) {
                const QString given = GivenCartNumber(record, fieldNames).trimmed();
                if (!store.IsHDReferenceValid(given) || store.IsHDReferenceInRange(given, start, end)) {
                    ++refused;
                    notWritten << QStringLiteral("%1line %2: not written: %3")
                                      .arg(given.isEmpty() ? QString() : QStringLiteral("cart %1, ").arg(given))
                                      .arg(csv.LineNumber())
                                      .arg(splitFault);
                }
                continue;
            }
            // A saved cart may still be named: its audio could not be
            // measured, or its cart chunk was not written.
            const qsizetype named = notWritten.size();
            if (ImportRecord(record, fieldNames, csv.LineNumber(), start, end, timing, cartChunk, &notWritten)) {
                ++processed;
                lblProcessedCount->setText(QString::number(processed));
            } else if (notWritten.size() > named) {
                ++refused;
            }
        }
        // A list that names no cart, or carts that could not be saved, is
        // not an import that succeeded: each is named, and the run says so.
        if (!FieldsNameTheCart(fieldNames)) {
            ++refused;   // the list as a whole
            notWritten.prepend(QStringLiteral("%1: no column names the cart (%2); the columns read were \"%3\", split "
                                              "on \"%4\"")
                                   .arg(file, CartColumnNames(), fieldNames.join(QStringLiteral("\", \"")),
                                        csv.Separator()));
        }
        for (const QString& line : notWritten) ReportNotDone(QString(), line);
        complete = notWritten.isEmpty();
        if (!complete) {
            // Unattended, the lines on stderr are the whole report.
            if (!ToolUnattended())
                Warn(QStringLiteral("The Cart CSV List file was not imported in full: %1 cart(s) written, %2 not:\r\n")
                         .arg(processed)
                         .arg(refused) +
                     QStringList(notWritten.mid(0, 10)).join(QStringLiteral("\r\n")));
        } else if (!Silent) {
            platform::Ui().MsgBox(QStringLiteral("Cart CSV List file has been successfully imported."),
                                  platform::mb::Information, ToolApplication().Title);
        }
    }
    csv.CloseFile();
    cmdStart->setText(QStringLiteral("Start"));
    LockRange(false);
    cmdStop->setEnabled(false);
    SetAction(QStringLiteral(" Done"));
    return opened == 0 && complete;
}

bool frmCaptionLoader::ImportRecord(const QStringList& record, const QStringList& fieldNames, int64_t line,
                                    const QString& start, const QString& end, bool timing, bool cartChunk,
                                    QStringList* failures) {
    iPlaySysAudio& store = Store();
    const bool numeric = (store.Flags() & afNumericReference) != 0;
    const std::shared_ptr<cHardDiskItem> values = CreateCartFromRecord(record, fieldNames, numeric);
    if (!values) return false;
    const QString reference = values->Reference;
    // A record outside the chosen range is passed over as asked; one that
    // names no cart, or a cart that cannot be written, is named.
    if (!store.IsHDReferenceValid(reference)) {
        // The cart number as the list gives it ("abc", not the 0 it reads as).
        const QString given = GivenCartNumber(record, fieldNames);
        if (!given.trimmed().isEmpty())
            *failures << QStringLiteral("\"%1\": not written: it names no cart (cart numbers run from 1 to %2)")
                             .arg(given)
                             .arg(NumberOfCarts(store));
        return false;
    }
    if (!store.IsHDReferenceInRange(reference, start, end)) return false;
    if (!Tool().ToolEngine || !Tool().ToolEngine->CanEditHDItem(reference, false)) {
        *failures << QStringLiteral("cart %1: not written: you may not edit this cart").arg(reference);
        return false;
    }
    // A text the cart would store otherwise than the list gives it (a
    // character its code page lacks, a line cut short) is a change nobody
    // asked for: the record is refused.
    if (const QString fault = RecordTextFault(*values); !fault.isEmpty()) {
        *failures << QStringLiteral("cart %1, line %2: not written: %3").arg(reference).arg(line).arg(fault);
        return false;
    }
    // The cart is held from before it is read and measured until it is
    // saved: an import or a join of it by another program is complete
    // first, and no change of it comes between this read and this save.
    const tyHeldCart held = HoldHDItem(store, reference);
    if (held.InUse) {
        *failures << QStringLiteral("cart %1: not written: the cart is in use by another program").arg(reference);
        return false;
    }
    const std::shared_ptr<cHardDiskItem>& cart = held.Cart;
    if (!cart) {
        *failures << QStringLiteral("cart %1: not written: the cart cannot be read").arg(reference);
        return false;
    }

    const QString audioFile = store.GetHDAudioFileName(reference);
    QString audioProblem;
    std::optional<float> length = MeasureAudio(audioFile, &audioProblem);
    // A cart without a length (an empty one) has no timing to keep: it
    // takes the titles and the length 0.  One with a length whose audio
    // cannot be read keeps the length and points its record holds.
    if (!length && !(cart->TotalLength > 0)) {
        length = 0.0f;
        audioProblem.clear();
    }
    if (ApplyCaptionRecord(*values, *cart, timing, length)) {
        // A record without titles: the cart is rebuilt from what its own
        // audio file carries; the record read from the list is then saved
        // over it all the same.
        store.ImportAudioFile(0, reference, audioFile, false, false, nullptr, QString(), true);
    }
    const int32_t saved = store.SaveHDItem(reference, *cart, hiilBasic, true, cartChunk);
    if (saved != 0) {
        *failures << QStringLiteral("cart %1: not written: the Cartbank refused the save (error %2; are its files "
                                    "read-only, or is the cart in use?)")
                         .arg(reference)
                         .arg(saved);
        return false;
    }
    if (!audioProblem.isEmpty())
        *failures << QStringLiteral("cart %1: its audio could not be read (%2); %3")
                         .arg(reference, audioProblem,
                              timing ? QStringLiteral("its titles and timings were written, its length kept")
                                     : QStringLiteral("its titles were written, its timings kept"));
    // The titles are in; a cart chunk asked for and not written is named.
    if (cartChunk)
        if (const QString chunk = CartChunkFailure(store, reference); !chunk.isEmpty()) *failures << chunk;
    return true;
}

} // namespace orvale
