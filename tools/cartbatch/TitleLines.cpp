/*
 * Carries the three caption lines between a cart record and the store, and fills in the
 * application description the batch tools share. ReadTitleLines and WriteTitleLines work only on
 * the record in memory; SaveTitleLines stores it and then asks CartChunkFailure about the chunk.
 */
#include "tools/cartbatch/TitleLines.h"
#include "cartbank/cHardDiskItem.h"
#include "engine/core/iPlaySysAudio.h"
#include "orvale_version.h"
#include "tools/common/frame/ToolFrame.h"

namespace orvale {

std::array<QString, 3> ReadTitleLines(const cHardDiskItem& cart) {
    return {cart.ItemTitle.trimmed(), cart.ArtistName(1).trimmed(), cart.description(1).trimmed()};
}

// The lines go in as given: trimming is done on reading, not here.
void WriteTitleLines(cHardDiskItem& cart, const std::array<QString, 3>& lines) {
    cart.ItemTitle = lines[0];
    cart.SetArtistName(1, lines[1]);
    cart.SetDescription(1, lines[2]);
}

bool SaveTitleLines(const QString& reference, cHardDiskItem& cart, QString& failure) {
    // The tool's store must be set up before this call, as the pointer is used at once.
    iPlaySysAudio& store = *Tool().ToolPlaySysAudio;
    const int32_t saved = store.SaveHDItem(reference, cart, hiilBasic, true, true);
    if (saved != 0) {
        const QString refusal = store.HDItemWriteRefusal(reference);
        // Without a refusal text the number stands in, so a result of 5 reads "error 5".
        failure = QStringLiteral("cart %1: not changed: the Cartbank refused the save (%2)")
                      .arg(reference, refusal.isEmpty() ? QStringLiteral("error %1").arg(saved) : refusal);
        return false;
    }
    failure = CartChunkFailure(store, reference);
    return true;
}

// The fault is that of the store's last save or import, so ask before another one follows.
QString CartChunkFailure(const iPlaySysAudio& store, const QString& reference) {
    const QString fault = store.LastCartChunkFault();
    if (fault.isEmpty()) return {};
    return QStringLiteral("cart %1: the cart chunk was not written: %2").arg(reference, fault);
}

// Usage, switches and unattended forms are left for the caller to add, as
// BankCaptionLoaderApplication does.
tyApplicationInfo BatchToolApplication(const QString& title, const QString& productName, const QString& exeName,
                                       const QString& purpose) {
    tyApplicationInfo app;
    app.Title = title;
    app.ProductName = productName;
    app.CompanyName = QStringLiteral("Halvern");
    app.ExeName = exeName;
    app.Major = kVersionMajor;
    app.Minor = kVersionMinor;
    app.Revision = kVersionRevision;
    app.Purpose = purpose;
    app.HasWindows = true;
    return app;
}

} // namespace orvale
