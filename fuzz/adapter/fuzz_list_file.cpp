// Any bytes as a location's list file "Carts1.lst", read by the store as a
// station would: the store opens, walks its carts from the first to the
// last and reads each at every level; a cart number past the file's whole
// records and the one cut short holds no cart (the store pads the file with
// empty records from there).
#include "fuzz/adapter/FuzzStore.h"

#include <cstddef>
#include <cstdint>

using namespace orvale;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int kCarts = 60;
    if (!fuzzing::PrepareStore(kCarts)) __builtin_trap();
    if (!fuzzing::WriteStoreFile(QStringLiteral("Carts1.lst"), data, size)) return 0;
    const auto store = fuzzing::OpenStore();
    if (!store) return 0;
    int walked = 0;
    for (QString ref = store->GetFirstHDReference(QString()); !ref.isEmpty() && walked <= kCarts;
         ref = store->GetNextHDReference(ref), ++walked) {
        for (enHDInfoLevel wanted : {hiilBasic, hiilExtended, hiilFull}) {
            enHDInfoLevel level = wanted;
            const auto cart = store->GetHDItem(ref, level);
            if (cart && ref.toInt() > int((size + 299) / 300) && cart->TotalLength >= 0) __builtin_trap();
        }
    }
    if (walked > kCarts) __builtin_trap();   // the walk ends
    (void)store->GetFirstUsedHDReference(QString());
    (void)store->GetFirstEmptyHDReference(QString());
    (void)store->GetLastHDReference(QString());
    return 0;
}
