// The columns of the cart list shared by the browser's list display and the
// Cartbank search's results: twelve columns (the cart, its titles, intro,
// length, hook and loop marks, ending, and three hidden columns of sortable
// texts) with their keys, captions, widths and alignments, the tags each of
// the two lists gives them, and the sortable text of a number of seconds.
#pragma once
#include "engine/export.h"
#include <QString>
#include <Qt>

namespace orvale {

enum class CartListTags {
    Browser,   // Cart, Intro and Length sort by their twins
    Search,    // Cart sorts by its twin; Title, Artist and Description share the free width
};

struct CartListColumn {
    const char* key;
    const char* caption;
    int twips;   // 0: a hidden column
    Qt::Alignment alignment;
};

inline constexpr int kCartListColumns = 12;
HVORVALE3_EXPORT const CartListColumn& CartListColumnAt(int column);
// "~": sorts by the hidden twin; ":": shares the free width.
HVORVALE3_EXPORT QString CartListColumnTag(CartListTags tags, int column);
// "00000000.#####": eight integer digits and up to five decimals.
HVORVALE3_EXPORT QString SortText(double value);

} // namespace orvale
