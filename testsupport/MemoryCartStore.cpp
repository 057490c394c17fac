/*
 * Keeps cart records in a map under one plain form of their number and logs the calls made on it.
 * Reads, saves, deletions and imports bring the caller's text to that form before they touch the
 * map, so "007" and "7" meet the same cart. Reads and deletions are logged before any check, saves
 * and imports only once the number is accepted. The walk counts through numbers alone and does not
 * ask whether a cart lies there.
 */
#include "testsupport/MemoryCartStore.h"
#include "cartbank/wav/MultimediaAPI.h"
#include <algorithm>
#include <cmath>

namespace orvale::testing {

// " 007 " gives "7"; text that is no whole number, such as "12.5", gives an empty string.
QString MemoryCartStore::key(const QString& reference) {
    bool ok = false;
    const int number = reference.trimmed().toInt(&ok);
    return ok ? QString::number(number) : QString();
}

// The reference returned points into the map, so changes made through it change the stored cart.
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
    // Logged as the caller wrote it, before the checks, so refused reads show up too.
    reads_.push_back(HDRef);
    levels_.push_back(InfoLevel);
    if (!IsHDReferenceValid(HDRef))
        return nullptr;
    if (std::find(unreadable_.begin(), unreadable_.end(), key(HDRef)) != unreadable_.end())
        return nullptr;
    const auto found = carts_.find(key(HDRef));
    if (found != carts_.end())
        return std::make_shared<cHardDiskItem>(found->second);
    // A valid number without a cart is no failure: null is kept for invalid and unreadable
    // numbers.
    auto empty = std::make_shared<cHardDiskItem>();
    empty->Reference = key(HDRef);
    empty->TotalLength = -1.0f;
    return empty;
}

int32_t MemoryCartStore::SaveHDItem(const QString& HDRef, cHardDiskItem& cHDItem, enHDInfoLevel, bool, bool) {
    if (!IsHDReferenceValid(HDRef))
        return -1;
    // The caller's own item also gets the plain form of the number.
    cHDItem.Reference = key(HDRef);
    carts_[key(HDRef)] = cHDItem;
    saves_.push_back(key(HDRef));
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
    // An end that is no number reads as 0, so nothing lies in such a range.
    const int number = HDRef.trimmed().toInt();
    return RangeStart.trimmed().toInt() <= number && number <= RangeEnd.trimmed().toInt();
}

bool MemoryCartStore::DeleteHDItem(const QString& HDRef, bool WriteHistory, bool SilentMode) {
    deletions_.push_back({HDRef, WriteHistory, SilentMode});
    // The order matters: a refused deletion stops before erase and leaves the cart in place.
    return !RefuseDeletions && IsHDReferenceValid(HDRef) && carts_.erase(key(HDRef)) > 0;
}

const cHardDiskItem* MemoryCartStore::Stored(const QString& reference) const {
    const auto found = carts_.find(key(reference));
    return found == carts_.end() ? nullptr : &found->second;
}

namespace {
// Goes through double, so "12.7" gives 12 where key() refuses it; text that is no number gives 0.
int NumberOf(const QString& reference) { return int(std::trunc(reference.trimmed().toDouble())); }
} // namespace

QString MemoryCartStore::GetFirstHDReference(const QString& StartHDRef) {
    return QString::number(std::max(1, NumberOf(StartHDRef)));
}

QString MemoryCartStore::GetLastHDReference(const QString& EndHDRef) {
    if (EndHDRef.trimmed().isEmpty()) return QString::number(HighestCart);
    return QString::number(std::min(NumberOf(EndHDRef), HighestCart));
}

QString MemoryCartStore::GetNextHDReference(const QString& StartHDRef) {
    // The empty string ends the walk at the highest number.
    if (!IsHDReferenceValid(StartHDRef) || NumberOf(StartHDRef) >= HighestCart) return {};
    return QString::number(NumberOf(StartHDRef) + 1);
}

QString MemoryCartStore::GetPreviousHDReference(const QString& StartHDRef) {
    if (!IsHDReferenceValid(StartHDRef) || NumberOf(StartHDRef) <= 1) return {};
    return QString::number(NumberOf(StartHDRef) - 1);
}

float MemoryCartStore::HDPercentagePositionInRange(const QString& HDRef, const QString& RangeStart,
                                                   const QString& RangeEnd) {
    const int start = NumberOf(RangeStart), end = NumberOf(RangeEnd);
    // Keeps the division below from a zero span. From 100 to 300, cart 150 gives 50 * 100 / 200 =
    // 25; a cart outside the range gives less than 0 or more than 100.
    if (end <= start) return 0.0f;
    return float(NumberOf(HDRef) - start) * 100.0f / float(end - start);
}

bool MemoryCartStore::ImportAudioFile(int32_t, const QString& HDRef, const QString& Filename, bool, bool, bool*,
                                      const QString&, bool) {
    if (!IsHDReferenceValid(HDRef)) return false;
    imports_.push_back(key(HDRef));
    cHardDiskItem cart;
    // An import into an existing cart replaces only its audio fields; the title, for one, stays.
    if (const auto found = carts_.find(key(HDRef)); found != carts_.end()) cart = found->second;
    cart.Reference = key(HDRef);
    cart.AudioFileName = Filename;
    cart.TotalLength = MultimediaAPI::GetWaveFileLength(Filename);
    cart.AudioEnd = cart.TotalLength;
    cart.SetExtro(cart.TotalLength);
    carts_[cart.Reference] = cart;
    return true;
}

} // namespace orvale::testing
