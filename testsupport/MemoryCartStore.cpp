#include "testsupport/MemoryCartStore.h"

namespace orvale::testing {

QString MemoryCartStore::key(const QString& reference) {
    bool ok = false;
    const int number = reference.trimmed().toInt(&ok);
    return ok ? QString::number(number) : QString();
}

cHardDiskItem& MemoryCartStore::Add(const QString& reference, float audioLength, float extro) {
    cHardDiskItem cart;
    cart.Reference = key(reference);
    cart.AudioEnd = audioLength;
    cart.TotalLength = audioLength;
    cart.SetExtro(extro);
    cart.ItemTitle = QStringLiteral("Cart ") + cart.Reference;
    return carts_[cart.Reference] = cart;
}

void MemoryCartStore::Put(const cHardDiskItem& cart) { carts_[key(cart.Reference)] = cart; }

std::shared_ptr<cHardDiskItem> MemoryCartStore::GetHDItem(const QString& HDRef, enHDInfoLevel& InfoLevel) {
    reads_.push_back(HDRef);
    levels_.push_back(InfoLevel);
    if (!IsHDReferenceValid(HDRef))
        return nullptr;
    const auto found = carts_.find(key(HDRef));
    if (found != carts_.end())
        return std::make_shared<cHardDiskItem>(found->second);
    auto empty = std::make_shared<cHardDiskItem>();
    empty->Reference = key(HDRef);
    empty->TotalLength = -1.0f;
    return empty;
}

int32_t MemoryCartStore::SaveHDItem(const QString& HDRef, cHardDiskItem& cHDItem, enHDInfoLevel, bool, bool) {
    if (!IsHDReferenceValid(HDRef))
        return -1;
    carts_[key(HDRef)] = cHDItem;
    return 0;
}

bool MemoryCartStore::IsHDReferenceValid(const QString& HDRef) {
    bool ok = false;
    const int number = HDRef.trimmed().toInt(&ok);
    return ok && number > 0 && number <= HighestCart;
}

bool MemoryCartStore::IsHDReferenceInRange(const QString& HDRef, const QString& RangeStart, const QString& RangeEnd) {
    if (!IsHDReferenceValid(HDRef) || !IsHDReferenceValid(RangeStart))
        return false;
    const int number = HDRef.trimmed().toInt();
    return RangeStart.trimmed().toInt() <= number && number <= RangeEnd.trimmed().toInt();
}

bool MemoryCartStore::DeleteHDItem(const QString& HDRef, bool WriteHistory, bool SilentMode) {
    deletions_.push_back({HDRef, WriteHistory, SilentMode});
    return IsHDReferenceValid(HDRef) && carts_.erase(key(HDRef)) > 0;
}

} // namespace orvale::testing
