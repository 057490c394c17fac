// One cart read for a change under its claim: the claim is taken first and
// the record read inside it, so the change starts from what the cart holds
// once every other program's change of it is complete, and nothing else
// writes the cart until the holder lets it go.
#pragma once
#include "engine/core/iPlaySysAudio.h"
#include "engine/export.h"
#include <memory>

namespace orvale {

class cHardDiskItem;

struct HVORVALE3_EXPORT tyHeldCart {
    // The hold; null when the cart is not held (another program keeps it,
    // or the store cannot hold it at all).
    std::unique_ptr<HDItemClaim> Claim;
    // The record read inside the hold; null when the cart is in use or its
    // record cannot be read.
    std::shared_ptr<cHardDiskItem> Cart;
    // Another program (here or on another workstation) kept the cart past
    // the store's wait: it is left as it is.
    bool InUse = false;
};

// Holds cart `HDRef` and then reads it at `level`.  A store that cannot hold
// the cart at all (no record locks on its files, a list file it may only
// read) still has the cart read, unheld: its save then answers for itself.
HVORVALE3_EXPORT tyHeldCart HoldHDItem(iPlaySysAudio& store, const QString& HDRef, enHDInfoLevel level = hiilBasic);

} // namespace orvale
