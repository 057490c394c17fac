/*
 * Holds the cart list's fixed column table and builds sort texts whose character order follows the
 * order of the non-negative numbers behind them. CartListModel finds the hidden twin of a "~"
 * column by its key plus SORT, so keys, positions and tags have to change together.
 */
#include "engine/browser/CartListColumns.h"
#include "platform/VbText.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace orvale {
namespace {

const CartListColumn kColumns[] = {
    {"HDREFERENCE", "Cart", 700, Qt::AlignLeft},   {"ITEMTITLE", "Title", 2000, Qt::AlignLeft},
    {"ARTIST", "Artist", 2000, Qt::AlignLeft},      {"DESCRIPTION", "Description", 2000, Qt::AlignLeft},
    {"INTRO", "Intro", 900, Qt::AlignRight},        {"LENGTH", "Length", 900, Qt::AlignRight},
    {"HOOK", "H", 300, Qt::AlignHCenter},           {"LOOP", "L", 300, Qt::AlignHCenter},
    {"ENDING", "Ending", 900, Qt::AlignLeft},       {"HDREFERENCESORT", "", 0, Qt::AlignLeft},
    {"INTROSORT", "", 0, Qt::AlignRight},           {"LENGTHSORT", "", 0, Qt::AlignRight},
};

} // namespace

// The caller must pass 0 to 11; the index is not checked here.
const CartListColumn& CartListColumnAt(int column) { return kColumns[column]; }

QString CartListColumnTag(CartListTags tags, int column) {
    if (tags == CartListTags::Browser) return column == 0 || column == 4 || column == 5 ? QStringLiteral("~") : QString();
    if (column == 0) return QStringLiteral("~");
    return column >= 1 && column <= 3 ? QStringLiteral(":") : QString();
}

QString SortText(double value) {
    const bool negative = value < 0;
    // Rounding comes before the split so that a carry reaches the whole part: 2.999999 becomes 3
    // and gives "00000003.", where rounding only the fraction would give "00000002.".
    const double rounded = platform::vb::RoundHalfEven(std::fabs(value), 5);
    const double whole = std::floor(rounded);
    // The fraction as "0.ddddd" (with a point whatever the locale): its
    // digits, trailing zeros dropped.
    char fraction[32];
    int end = int(std::to_chars(fraction, fraction + sizeof fraction, rounded - whole, std::chars_format::fixed, 5).ptr -
                  fraction);
    while (end > 2 && fraction[end - 1] == '0') --end;
    char text[64];
    // to_chars writes no NUL, so the precision is what ends the read of the digits. 83.25 gives
    // "00000083.25".
    const int n = std::snprintf(text, sizeof text, "%s%08lld.%.*s", negative ? "-" : "", static_cast<long long>(whole),
                                std::max(0, end - 2), fraction + 2);
    return QString::fromLatin1(text, std::clamp(n, 0, int(sizeof text) - 1));
}

} // namespace orvale
