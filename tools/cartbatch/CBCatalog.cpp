#include "orvale_version.h"
#include "tools/cartbatch/CBCatalog.h"
#include "cartbank/cHardDiskItem.h"
#include "engine/core/iPlaySysAudio.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include "tools/common/csv/cCSVFile.h"
#include "tools/common/frame/ToolFrame.h"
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

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// Numbers in the general text form of a 32-bit float, always with a point,
// so the list reads back the same on every workstation.
QString Number(float value) { return platform::vb::CStrSingle(value); }

QStringList CartRecord(const QString& reference, const cHardDiskItem& cart) {
    return {reference,
            Quoted(cart.ItemTitle),
            Quoted(cart.ArtistName(1)),
            Quoted(cart.description(1)),
            Number(cart.IntroStart()),
            Number(cart.IntroEnd()),
            Number(cart.Extro()),
            Number(cart.TotalLength),
            Number(cart.AudioStart()),
            Number(cart.AudioEnd),
            Number(cart.AudioLength()),
            Number(cart.HookStart),
            Number(cart.HookEnd),
            Number(cart.LoopStart),
            Number(cart.LoopEnd),
            Quoted(cart.EndTypeDescription(false))};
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
    return app;
}

int CBCatalogMain() {
    if (!InitialiseTool(0, false, QString())) return 1;
    iPlaySysAudio& store = *Tool().ToolPlaySysAudio;

    const QString start = ToolSwitchValue(QStringLiteral("/START"));
    const QString end = ToolSwitchValue(QStringLiteral("/END"));
    const QString file = ToolSwitchValue(QStringLiteral("/FILE"));
    QString separator = ToolSwitchValue(QStringLiteral("/SEPARATOR"));
    if (separator.trimmed().isEmpty()) separator = QStringLiteral(",");
    QCoreApplication::processEvents();

    if (!store.IsHDReferenceValid(start) || !store.IsHDReferenceValid(end) || file.isEmpty())
        return Tell(kUsage, platform::mb::Exclamation);
    if (!store.IsHDReferenceInRange(start, start, end))
        return Tell(QStringLiteral("The Start cart must be before the End cart"), platform::mb::Critical);

    cCSVFile csv;
    int32_t result = csv.CreateFile(file, true, QStringLiteral("3.01"), separator);
    if (result != 0)
        return Tell(QStringLiteral("Unable to Create the CSV File.\r\n") + csv.GetErrorSring(result),
                    platform::mb::Exclamation);
    const tyApplicationInfo app = ToolApplication();
    result = csv.WriteHeader(&app);
    if (result != 0)
        return Tell(QStringLiteral("Unable write the CSV Header.\r\n") + csv.GetErrorSring(result),
                    platform::mb::Exclamation);
    result = csv.WriteRecord(kColumns);

    // Every record write is checked: a list that could not be written whole
    // is reported, never announced as sent.
    for (QString reference = store.GetFirstHDReference(start);
         result == 0 && store.IsHDReferenceInRange(reference, start, end);
         reference = store.GetNextHDReference(reference)) {
        enHDInfoLevel level = hiilBasic;
        const std::shared_ptr<cHardDiskItem> cart = store.GetHDItem(reference, level);
        if (!cart || cart->TotalLength < 0) continue;
        result = csv.WriteRecord(CartRecord(reference, *cart));
    }
    csv.CloseFile();
    if (result != 0)
        return Tell(QStringLiteral("Unable to write the CSV File.\r\n") + csv.GetErrorSring(result),
                    platform::mb::Exclamation);

    if (!Tool().ToolSilent)
        platform::Ui().MsgBox(QStringLiteral("Your Cartbank List has been sent to ") + file, platform::mb::Information,
                              app.Title);
    TerminateTool();
    return 0;
}

} // namespace orvale
