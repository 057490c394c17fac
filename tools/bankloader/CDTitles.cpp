/*
 * Makes the title, artist and description of CD tracks from their looked-up titles.
 * SharedTitleSeparators proposes the separators for a whole disc, MakeCDTitles splits one title by
 * them, and CDTrackInformationText keeps the title and disc details as one parameter text. The
 * functions share no state; each works only from its arguments.
 */
#include "tools/bankloader/CDTitles.h"
#include "Common/General/TextTrim.h"
#include "components/helpers/GeneralHelper.h"

namespace orvale {

tyTitleLines MakeCDTitles(const QString& title, int order, const QString& separator1, const QString& separator2,
                          const QString* forcedTitle, const QString* forcedArtist) {
    tyTitleLines lines{title, {}, {}};
    for (const QString& box : {separator1, separator2}) {
        const QString separator = TitleSeparatorText(box);
        if (title.isEmpty() || separator.isEmpty()) continue;
        // With "-" and the order Normal, "Ann - Blue - Live" gives the artist "Ann", the title
        // "Blue" and the description "Live"; a fourth piece is dropped. A title without the
        // separator is one piece: it becomes the artist and also stays the title.
        const QStringList pieces = title.split(separator);
        const QString first = TrimBlanks(pieces[0]);
        if (order == ctoReversed) {
            lines.Title = first;
            if (pieces.size() > 1) lines.Artist = TrimBlanks(pieces[1]);
        } else {
            lines.Artist = first;
            if (pieces.size() > 1) lines.Title = TrimBlanks(pieces[1]);
        }
        if (pieces.size() > 2) lines.Description = TrimBlanks(pieces[2]);
        break;
    }
    // Underscores go only after the split, since "_" may itself be the separator.
    lines.Title = WithoutUnderscoresAndQuotes(lines.Title);
    lines.Artist = WithoutUnderscoresAndQuotes(lines.Artist);
    lines.Description = WithoutUnderscoresAndQuotes(lines.Description);
    // Forced texts are set last and so keep their underscores and quotes.
    if (forcedTitle) lines.Title = *forcedTitle;
    if (forcedArtist) lines.Artist = *forcedArtist;
    return lines;
}

std::pair<QString, QString> SharedTitleSeparators(const QStringList& titles, const QString& separator1,
                                                  const QString& separator2) {
    QString boxes[2] = {separator1, separator2};
    int next = 0;
    // The order of this list is the priority when more than two characters are shared. For "A-B_C"
    // and "D-E_F" the boxes become "-" and "_".
    for (const QChar c : {u',', u'-', u'_', u'/', u'\\'}) {
        bool shared = true;
        for (const QString& title : titles)
            if (!title.isEmpty() && !title.contains(c)) shared = false;
        if (shared && next < 2) boxes[next++] = QString(c);
    }
    return {boxes[0], boxes[1]};
}

QString CDTrackInformationText(const QString& title, const components::tyCDDiscDetails& disc) {
    const auto& general = helpers::General();
    const QString eq = QStringLiteral("="), blank = QStringLiteral(" ");
    QString text;
    const std::pair<const char*, const QString*> items[] = {{"Title", &title},
                                                            {"AlbumName", &disc.AlbumName},
                                                            {"AlbumYear", &disc.AlbumYear},
                                                            {"AlbumGenre", &disc.AlbumGenre},
                                                            {"AlbumNotes", &disc.AlbumNotes},
                                                            {"AlbumArtist", &disc.AlbumArtist}};
    // Each pass hands the text so far back in, so the items keep the order of the table. The
    // quotes are removed from a copy, which leaves the caller's disc details unchanged.
    for (const auto& [name, value] : items)
        text = general.AppendParameter(text, QLatin1String(name), QString(*value).remove(QLatin1Char('"')), eq, false,
                                       blank);
    return text;
}

} // namespace orvale
