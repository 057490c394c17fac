// Cart numbers and navigation: validity, ranges, positions, and walking the
// store from cart to cart.
#include "adapter/cOrvalev2.h"

#include "adapter/CartReference.h"
#include "platform/UiService.h"
#include "platform/VbText.h"

#include <cmath>

namespace orvale {
namespace {

// The decimal digits of a positive number, written straight into the text
// (a walk makes one for every cart it passes).
QString digitsOf(qint64 n) {
    char16_t buffer[20];
    char16_t* end = buffer + 20;
    char16_t* p = end;
    do {
        *--p = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n > 0);
    return QString(reinterpret_cast<const QChar*>(p), qsizetype(end - p));
}

} // namespace

bool cOrvalev2::IsHDReferenceValid(const QString& HDRef) {
    const double v = ReferenceValue(HDRef);
    return v > 0 && v <= store_->NumberCarts();
}

bool cOrvalev2::IsHDReferenceInRange(const QString& HDRef, const QString& RangeStart, const QString& RangeEnd) {
    // Each reference read once: a walk asks this for every cart.
    const double carts = store_->NumberCarts();
    const double v = ReferenceValue(HDRef);
    if (!(v > 0 && v <= carts)) return false;
    const double start = ReferenceValue(RangeStart);
    if (!(start > 0 && start <= carts)) return false;
    return start <= v && v <= ReferenceValue(RangeEnd);
}

float cOrvalev2::HDPercentagePositionInRange(const QString& HDRef, const QString& RangeStart,
                                             const QString& RangeEnd) {
    if (HDRef.isEmpty() || RangeStart.isEmpty() || RangeEnd.isEmpty()) return 0.0f;
    const double start = ReferenceValue(RangeStart);
    const double width = ReferenceValue(RangeEnd) - start + 1;
    // A range of no width has no positions in it.
    if (width == 0) return 0.0f;
    return float((ReferenceValue(HDRef) + 1 - start) / width * 100);
}

QString cOrvalev2::GetFirstHDReference(const QString& StartHDRef) {
    return QString::number(std::max(1, ReferenceNumber(StartHDRef)));
}

QString cOrvalev2::GetLastHDReference(const QString& EndHDRef) {
    if (EndHDRef.isEmpty()) return QString::number(store_->NumberCarts());
    return QString::number(std::min(ReferenceNumber(EndHDRef), store_->NumberCarts()));
}

QString cOrvalev2::GetNextHDReference(const QString& StartHDRef) {
    const double v = ReferenceValue(StartHDRef);
    // Valid (above 0, at most the last cart) and not the last cart.
    if (!(v > 0 && v < store_->NumberCarts())) return {};
    // A whole number (every reference a walk hands on) is its digits, as the
    // general form writes it.
    if (v == std::floor(v) && v + 1 < 1e15) return digitsOf(qint64(v) + 1);
    return platform::vb::CStrDouble(v + 1);
}

QString cOrvalev2::GetPreviousHDReference(const QString& StartHDRef) {
    const double v = ReferenceValue(StartHDRef);
    if (!IsHDReferenceValid(StartHDRef) || !(v > 1)) return {};
    return platform::vb::CStrDouble(v - 1);
}

// The first used (or empty) cart from the start on; "0" when there is none.
QString cOrvalev2::scanFrom(const QString& StartHDRef, bool wantUsed) {
    platform::Ui().SetWaitCursor(true);
    const double v = ReferenceValue(StartHDRef);
    double x = v != 0 ? double(float(v)) : 1.0;
    // Numbers that round below 1 hold no cart: a search for a used cart
    // steps over them at once.
    if (wantUsed && x <= 0.5) x += std::floor(0.5 - x) + 1;
    QString answer = QStringLiteral("0");
    const double last = store_->NumberCarts();
    for (; x <= last; x += 1) {
        InfoWorkRecord w;
        const bool used = store_->ReadInfoRecord(w, WholeNumber(x)) == 0 && w.TotalLength >= 0;
        if (used == wantUsed) {
            answer = platform::vb::CStrSingle(float(x));
            break;
        }
    }
    platform::Ui().SetWaitCursor(false);
    return answer;
}

QString cOrvalev2::GetFirstUsedHDReference(const QString& StartHDRef) { return scanFrom(StartHDRef, true); }

QString cOrvalev2::GetFirstEmptyHDReference(const QString& StartHDRef) { return scanFrom(StartHDRef, false); }

} // namespace orvale
