// The title lines of a CD track row, from the track's title text by a title
// order and two separators, and the separators that every looked-up title
// of a disc shares.
#pragma once
#include "components/cd/uFREEDB.h"
#include "tools/bankloader/FileTitles.h"
#include <QString>
#include <QStringList>
#include <utility>

namespace orvale {

// The order box's entries.
enum enCDTitleOrder : int { ctoNormal = 0, ctoReversed = 1 };

// The lines for one track title.  The first separator box with a text is
// used (even when the title does not hold it): with the order Normal the
// first piece is the artist and the second the title, Reversed the other way
// round; a third piece is the description.  A forced title or artist (when
// given) replaces the split's.
tyTitleLines MakeCDTitles(const QString& title, int order, const QString& separator1, const QString& separator2,
                          const QString* forcedTitle, const QString* forcedArtist);

// The separator boxes' texts after a lookup: each of ",", "-", "_", "/", "\"
// that every non-empty title holds (all of them when no title has text)
// goes into the next box, box 1 first; a box left over keeps its text.
std::pair<QString, QString> SharedTitleSeparators(const QStringList& titles, const QString& separator1,
                                                  const QString& separator2);

// A track row's information text after a lookup: the items "Title",
// "AlbumName", "AlbumYear", "AlbumGenre", "AlbumNotes" and "AlbumArtist".
// Double quotes are left out of the values (the title split drops them
// anyway), so that the "Title" item always reads back whole.
QString CDTrackInformationText(const QString& title, const components::tyCDDiscDetails& disc);

} // namespace orvale
