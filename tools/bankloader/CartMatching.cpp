/*
 * Decides whether a cart looks like an item to be imported, and writes both as lines for the match
 * tree. ItemMatchesCart applies ContainsHeadOf to pairs of lines, and one hit is enough.
 */
#include "tools/bankloader/CartMatching.h"
#include "Common/General/TextTrim.h"
#include "cartbank/cHardDiskItem.h"

namespace orvale {

bool ContainsHeadOf(const QString& text, const QString& head) {
    if (text.isEmpty()) return false;
    // Cutting the head lets a shorter cart text match: "Blue" is found for "Blue Moon". An empty
    // head is found in any non-empty text, so callers test for it first.
    return text.contains(head.left(text.size()), Qt::CaseInsensitive);
}

bool ItemMatchesCart(const QString& title, const QString& artist, const QString& description,
                     const cHardDiskItem& cart) {
    const QString cartArtist = cart.ArtistName(1);
    const QString cartDescription = cart.description(1);
    // A title of blanks alone would match any cart title with a blank in it.
    if (!TrimBlanks(title).isEmpty() && ContainsHeadOf(cart.ItemTitle, title)) return true;
    // Artist and description are each tried against both cart lines, so swapped lines still match.
    if (!artist.isEmpty() && (ContainsHeadOf(cartArtist, artist) || ContainsHeadOf(cartDescription, artist)))
        return true;
    if (!description.isEmpty() &&
        (ContainsHeadOf(cartArtist, description) || ContainsHeadOf(cartDescription, description)))
        return true;
    return false;
}

QString MatchItemText(const QString& title, const QString& artist, const QString& description) {
    QString text = title;
    if (!artist.isEmpty()) text += QLatin1Char('-') + artist;
    if (!description.isEmpty()) text += QLatin1Char('-') + description;
    return text;
}

QString MatchCartText(const QString& reference, const cHardDiskItem& cart) {
    QString text = reference + QStringLiteral(" : ") + cart.ItemTitle;
    if (!cart.ArtistName(1).isEmpty()) text += QLatin1Char(',') + cart.ArtistName(1);
    if (!cart.description(1).isEmpty()) text += QLatin1Char(',') + cart.description(1);
    return text;
}

} // namespace orvale
