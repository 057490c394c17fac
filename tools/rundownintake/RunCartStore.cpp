/*
 * Serves cart reads from what the run has already read, asking the store only on a miss.
 */
#include "tools/rundownintake/RunCartStore.h"
#include "cartbank/cHardDiskItem.h"

namespace orvale::rundownintake {

std::shared_ptr<cHardDiskItem> cRunCartStore::GetHDItem(const QString& HDRef, enHDInfoLevel& InfoLevel) {
    const Key key{int32_t(InfoLevel), HDRef};
    auto it = reads_.constFind(key);
    if (it == reads_.constEnd()) {
        enHDInfoLevel level = InfoLevel;
        auto item = store_->GetHDItem(HDRef, level);
        // A null item is kept too, so a missing cart is asked for once.
        it = reads_.insert(key, Read{std::move(item), level});
    }
    InfoLevel = it->level;
    return it->item ? std::make_shared<cHardDiskItem>(*it->item) : nullptr;
}

} // namespace orvale::rundownintake
