#include "orvale_version.h"
#include "tools/cartbatch/CBCatalog.h"
#include "cartbank/cCartbank.h"
#include "cartbank/cHardDiskItem.h"
#include "engine/core/iPlaySysAudio.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include "tools/common/csv/cCSVFile.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/common/frame/ToolOutcome.h"
#include <QCoreApplication>

namespace orvale {
namespace {

const QString kUsage = QStringLiteral(
    "usage: /START=<Start Cart No> /END=<End Cart No> /SEPARATOR=<Field Separation Char> /File=<filename> [/SILENT]");

const QStringList kColumns = {
    QStringLiteral("CartNo"),    QStringLiteral("ItemTitle"),   QStringLiteral("ArtistName1"),
    QStringLiteral("Description1"), QStringLiteral("IntroStart"), QStringLiteral("IntroEnd"),
    QStringLiteral("Extro"),     QStringLiteral("TotalLength"), QStringLiteral("AudioStart"),
    QStringLiteral("AudioEnd"),  QStringLiteral("AudioLength"), QStringLiteral("HookStart"),
    QStringLiteral("HookEnd"),   QStringLiteral("LoopStart"),   QStringLiteral("LoopEnd"),
    QStringLiteral("Ending"),
};

int Tell(const QString& text, int style) {
    platform::Ui().MsgBox(text, style, ToolApplication().Title);
    return 1;
}

// A CSV failure: the message's own text, the writer's text, then the Linux
// file and the system's reason, each part that has something to say on its
// own line.
int TellCsvFailure(const QString& text, const cCSVFile& csv, int32_t result) {
    QStringList parts{text};
    for (const QString& part : {csv.GetErrorSring(result), csv.SystemErrorText()})
        if (!part.isEmpty()) parts << part;
    return Tell(parts.join(QStringLiteral("\r\n")), platform::mb::Exclamation);
}

// Only an empty value or one of blanks alone falls back to ",": a tab, or any
// other separator, is kept as given.
QString SeparatorOf(const QString& value) {
    for (const QChar c : value)
        if (c != QLatin1Char(' ')) return value;
    return QStringLiteral(",");
}

// One cart's record: the number, the three title lines in double quotes, the
// eleven times in the general text form of a Single (always with a point, so
// the list reads back the same on every workstation) and the ending.
int32_t WriteCartRecord(cCSVFile& csv, const QString& reference, const cHardDiskItem& cart) {
    csv.BeginRecord();
    csv.AddField(reference);
    csv.AddQuotedField(cart.ItemTitle);
    csv.AddQuotedField(cart.ArtistName(1));
    csv.AddQuotedField(cart.description(1));
    const float times[] = {cart.IntroStart(), cart.IntroEnd(), cart.Extro(),     cart.TotalLength,
                           cart.AudioStart(), cart.AudioEnd,   cart.AudioLength(), cart.HookStart,
                           cart.HookEnd,      cart.LoopStart,  cart.LoopEnd};
    csv.AddFields(times);
    csv.AddQuotedField(cart.EndTypeDescription(false));
    return csv.EndRecord();
}

} // namespace

tyApplicationInfo BankCatalogApplication() {
    tyApplicationInfo app;
    app.Title = QStringLiteral("Orvale v3 Bank Catalog");
    app.ProductName = QStringLiteral("Orvale Bank Catalog Tool");
    app.CompanyName = QStringLiteral("Halvern");
    app.ExeName = QStringLiteral("BankCatalog3");
    app.Major = kVersionMajor;
    app.Minor = kVersionMinor;
    app.Revision = kVersionRevision;
    app.Usage = QStringLiteral("/START=<cart> /END=<cart> /FILE=<file> [/SEPARATOR=<text>] [/SILENT]");
    app.Purpose = QStringLiteral("lists the carts of a range of cart numbers to a CSV file.");
    app.UsageNotes = {
        QStringLiteral("/START=<cart> /END=<cart>  the first and the last cart number of the range"),
        QStringLiteral("/FILE=<file>               the CSV file to write; an existing regular file is replaced"),
        QStringLiteral("                           once the new list is written whole"),
        QStringLiteral("/SEPARATOR=<text>          the field separator (\",\" when empty or only blanks)"),
        QStringLiteral("/SILENT                    no completion message"),
    };
    app.Switches = {{QStringLiteral("/START"), tyToolSwitch::Value}, {QStringLiteral("/END"), tyToolSwitch::Value}, {QStringLiteral("/FILE"), tyToolSwitch::Value}, {QStringLiteral("/SEPARATOR"), tyToolSwitch::FlagOrValue}, {QStringLiteral("/SILENT"), tyToolSwitch::Flag}};
    app.UnattendedForms = {{QStringLiteral("/SILENT")}};
    return app;
}

int CBCatalogMain() {
    if (!InitialiseTool(0, false, QString())) return 1;
    iPlaySysAudio& store = *Tool().ToolPlaySysAudio;

    const QString start = ToolSwitchValue(QStringLiteral("/START"));
    const QString end = ToolSwitchValue(QStringLiteral("/END"));
    const QString file = ToolSwitchValue(QStringLiteral("/FILE"));
    const QString separator = SeparatorOf(ToolSwitchValue(QStringLiteral("/SEPARATOR")));
    QCoreApplication::processEvents();

    // A range value that names no cart of this Cartbank is a bad command
    // line: the usage comes with the valid range.
    for (const auto& [name, value] : {std::pair{QStringLiteral("/START"), start}, std::pair{QStringLiteral("/END"), end}}) {
        if (value.isEmpty() || store.IsHDReferenceValid(value)) continue;
        const auto cartbank = store.CartBank();
        Tell(CartRangeFault(name, value, cartbank ? cartbank->NumberCarts : 9999) + QStringLiteral("\r\n") + kUsage,
             platform::mb::Exclamation);
        return kToolBadCommandLine;
    }
    if (!store.IsHDReferenceValid(start) || !store.IsHDReferenceValid(end) || file.isEmpty())
        return Tell(kUsage, platform::mb::Exclamation);
    if (!store.IsHDReferenceInRange(start, start, end))
        return Tell(QStringLiteral("The Start cart must be before the End cart"), platform::mb::Critical);

    // The list goes to a temporary file beside the target and replaces it
    // only once it is written whole; what exists there and is not a regular
    // file (a device, a named pipe, a folder) is refused.
    cCSVFile csv;
    int32_t result = csv.CreateFile(file, true, QStringLiteral("3.01"), separator);
    if (result != 0) return TellCsvFailure(QStringLiteral("Unable to Create the CSV File."), csv, result);
    const tyApplicationInfo app = ToolApplication();
    result = csv.WriteHeader(&app);
    if (result != 0) return TellCsvFailure(QStringLiteral("Unable write the CSV Header."), csv, result);
    result = csv.WriteRecord(kColumns);

    // Every record write is checked: a list that could not be written whole
    // is reported, never announced as sent.  The walk runs in cart order
    // without yielding, so the store may read the records ahead.
    store.SetSequentialReads(true);
    for (QString reference = store.GetFirstHDReference(start);
         result == 0 && store.IsHDReferenceInRange(reference, start, end);
         reference = store.GetNextHDReference(reference)) {
        enHDInfoLevel level = hiilBasic;
        const std::shared_ptr<cHardDiskItem> cart = store.GetHDItem(reference, level);
        if (!cart || cart->TotalLength < 0) continue;
        result = WriteCartRecord(csv, reference, *cart);
    }
    store.SetSequentialReads(false);
    const int32_t closed = csv.CloseFileChecked();
    if (result == 0) result = closed;
    if (result != 0) return TellCsvFailure(QStringLiteral("Unable to write the CSV File."), csv, result);

    if (!Tool().ToolSilent)
        platform::Ui().MsgBox(QStringLiteral("Your Cartbank List has been sent to ") + file, platform::mb::Information,
                              app.Title);
    TerminateTool();
    return 0;
}

} // namespace orvale
