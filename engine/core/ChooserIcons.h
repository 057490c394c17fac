// The pictures of the choosers' image lists: where a profile's data lies
// ("local", "localdrive", "networkdrive", "network") and the database types
// ("segweaver2", "adverts2", "rotaline2", "segweaver3", "orvale3",
// "newsvane3"), 32 x 32 pixels, drawn once and kept; and the new-database
// button's picture ("newdatabase").  A null pixmap for an unknown key.
#pragma once
#include <QPixmap>
#include <QString>

namespace orvale {

QPixmap ChooserIcon(const QString& key);

} // namespace orvale
