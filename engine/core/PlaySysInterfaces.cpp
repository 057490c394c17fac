// Out-of-line destructors: the interfaces' type information lives in the
// engine library.
#include "cartbank/cHardDiskItem.h"
#include "engine/core/iImportHandler.h"
#include "engine/core/iPlaySysAudio.h"
#include "engine/core/iPlaySysGeneral.h"
#include "engine/core/iPlaySysPlayLog.h"

namespace orvale {

HDItemClaim::~HDItemClaim() = default;
iPlaySysAudio::~iPlaySysAudio() = default;
iPlaySysGeneral::~iPlaySysGeneral() = default;
iPlaySysPlayLog::~iPlaySysPlayLog() = default;
iImportHandler::~iImportHandler() = default;

// Reads the cart at basic level through the store's own GetHDItem and flattens it with ListItemOf.
// When no cart comes back, Item is left untouched, so its content means something only after a
// true result.
bool iPlaySysAudio::GetHDListItem(const QString& HDRef, tyHDListItem& Item) {
    enHDInfoLevel level = hiilBasic;
    const std::shared_ptr<cHardDiskItem> cart = GetHDItem(HDRef, level);
    if (!cart) return false;
    Item = ListItemOf(*cart);
    return true;
}

// Needs only the cart, not the store. The artist and description are the ones at index 1, and the
// three texts lose their surrounding blanks on the way.
tyHDListItem iPlaySysAudio::ListItemOf(const cHardDiskItem& cart) {
    tyHDListItem item;
    item.ItemTitle = cart.ItemTitle.trimmed();
    item.ArtistName = cart.ArtistName(1).trimmed();
    item.Description = cart.description(1).trimmed();
    item.IntroEnd = cart.IntroEnd();
    item.Extro = cart.Extro();
    item.HookEnd = cart.HookEnd;
    item.LoopEnd = cart.LoopEnd;
    item.TotalLength = cart.TotalLength;
    item.EndType = int32_t(cart.EndType);
    return item;
}

} // namespace orvale
