/*
 * Gives up without reading only when the claim is null and InUse is set; a null claim alone still
 * reads.
 */
#include "engine/core/HeldCart.h"
#include "cartbank/cHardDiskItem.h"

namespace orvale {

tyHeldCart HoldHDItem(iPlaySysAudio& store, const QString& HDRef, enHDInfoLevel level) {
    tyHeldCart held;
    held.Claim = store.ClaimHDItem(HDRef, held.InUse);
    if (!held.Claim && held.InUse) return held;
    held.Cart = store.GetHDItem(HDRef, level);
    return held;
}

} // namespace orvale
