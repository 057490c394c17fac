/*
 * Chooses the title lines for one file. MakeFileTitles starts from the file's name, lets splitName
 * divide it in the two separator modes, and in the embedded mode replaces the lines with those
 * found in or beside the file. The name's lines stay as the fallback when nothing embedded has a
 * title.
 */
#include "tools/bankloader/FileTitles.h"
#include "Common/General/TextTrim.h"
#include "components/helpers/FileHelper.h"
#include <QStringList>

namespace orvale {

QString TitleSeparatorText(const QString& text) {
    return text.compare(QLatin1String("{space}"), Qt::CaseInsensitive) == 0 ? QStringLiteral(" ") : text;
}

QString WithoutUnderscoresAndQuotes(QString text) {
    text.remove(QLatin1Char('_'));
    text.remove(QLatin1Char('"'));
    return text;
}

namespace {

// Splits the name at the first separator that occurs in it.
void splitName(const QString& name, int mode, const QString& separator1, const QString& separator2,
               tyTitleLines& lines) {
    for (const QString& given : {separator1, separator2}) {
        const QString separator = TitleSeparatorText(given);
        // Unlike the split of CD titles, a separator that the name does not hold is passed over
        // and the second one gets its turn. When neither occurs, the whole name stays the title.
        if (separator.isEmpty() || !name.contains(separator)) continue;
        const QStringList parts = name.split(separator);
        const QString first = TrimBlanks(parts.value(0));
        const QString second = parts.size() > 1 ? TrimBlanks(parts[1]) : QString();
        // "Ann - Blue - Live" split at "-" gives the title "Ann" and the artist "Blue" with
        // tpTitleArtist, and the reverse with tpArtistTitle. The description is "Live" both times.
        lines.Title = mode == tpTitleArtist ? first : second;
        lines.Artist = mode == tpTitleArtist ? second : first;
        lines.Description = parts.size() > 2 ? TrimBlanks(parts[2]) : QString();
        return;
    }
}

} // namespace

std::optional<tyTitleLines> MakeFileTitles(const tyFileInformation& info, int mode, const QString& separator1,
                                           const QString& separator2) {
    const QString name = helpers::Files().FileBaseName(info.FileName);
    if (name.isEmpty()) return std::nullopt;
    tyTitleLines lines{name, {}, {}};
    if (mode == tpTitleArtist || mode == tpArtistTitle) splitName(name, mode, separator1, separator2, lines);
    // This has to follow the split, or "_" could not be used as a separator.
    lines.Title = WithoutUnderscoresAndQuotes(lines.Title);
    lines.Artist = WithoutUnderscoresAndQuotes(lines.Artist);
    lines.Description = WithoutUnderscoresAndQuotes(lines.Description);
    if (mode == tpEmbedded) {
        const auto nonEmpty = [](const std::optional<QString>& v) { return v && !v->isEmpty(); };
        // The first source with a title supplies all three lines; sources are never mixed. A tag
        // title without an artist therefore leaves the artist empty, even when a chunk names one.
        // These texts keep their underscores and quotes.
        if (!info.ItemTitle.isEmpty()) {
            lines = {info.ItemTitle, info.ItemArtist, info.ItemAlbum};
        } else if (nonEmpty(info.CartChunkTitle)) {
            lines = {*info.CartChunkTitle, info.CartChunkArtist.value_or(QString()), {}};
        } else if (nonEmpty(info.BextChunkDescription)) {
            lines = {*info.BextChunkDescription, info.BextChunkOriginator.value_or(QString()), {}};
        }
    }
    // A name such as "- Blue" has an empty first piece, so tpTitleArtist finds no title and the
    // row keeps its lines.
    if (lines.Title.isEmpty()) return std::nullopt;
    return lines;
}

} // namespace orvale
