// The three title lines a file's cart gets: from the file's name (whole, or
// split at a separator into title, artist and description) or from the
// information found in and beside the file.
#pragma once
#include "tools/bankloader/FileInformation.h"
#include <QString>
#include <optional>

namespace orvale {

// The title-processing modes, by their place in the list.
enum enTitleProcessing : int {
    tpWholeName = 0,         // "Don't interpret the file's name"
    tpEmbedded = 1,          // "Use embedded information"
    tpTitleArtist = 2,       // "Line 1"-"Line 2"-"Line 3"
    tpArtistTitle = 3,       // "Line 2"-"Line 1"-"Line 3"
};

struct tyTitleLines {
    QString Title, Artist, Description;
};

// A separator box's text as the separator: "{space}" (in any case) stands
// for one blank.
QString TitleSeparatorText(const QString& text);
// A title line without underscores and double quotes.
QString WithoutUnderscoresAndQuotes(QString text);

// The lines for one file; nullopt when the row is to keep the lines it has
// (no file name, or an empty title).  A separator "{space}" (in any case)
// stands for one blank.
std::optional<tyTitleLines> MakeFileTitles(const tyFileInformation& info, int mode, const QString& separator1,
                                           const QString& separator2);

} // namespace orvale
