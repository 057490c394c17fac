// The rule by which the search for matching carts finds carts that look like
// an item about to be imported, and the texts of the match tree's nodes.
#pragma once
#include <QString>

namespace orvale {

class cHardDiskItem;

// True when `text` holds, anywhere and without regard to case, the first
// characters of `head` (as many as `text` has).  An empty `text` holds nothing.
bool ContainsHeadOf(const QString& text, const QString& head);

// The item's three lines against the cart's title, first artist and first
// description line.
bool ItemMatchesCart(const QString& title, const QString& artist, const QString& description,
                     const cHardDiskItem& cart);

// "Title-Artist-Desc" without the empty parts after the title.
QString MatchItemText(const QString& title, const QString& artist, const QString& description);
// "1234 : Title,Artist,Desc" without the empty parts after the title.
QString MatchCartText(const QString& reference, const cHardDiskItem& cart);

} // namespace orvale
