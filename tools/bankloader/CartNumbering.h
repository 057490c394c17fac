// The cart number a file's name gives when the wizard numbers carts from
// the file names.
#pragma once
#include <QString>

namespace orvale {

// With numeric references: the run of digits at the very start of the name,
// without leading zeros ("0042 Jingle" gives "42"), and "0" when the name
// does not begin with a digit.  Otherwise the name itself.
QString FileNameCartNumber(const QString& name, bool numericReferences);

} // namespace orvale
