/*
 * Turns the digits at the start of a file name into the text of a cart number.
 */
#include "tools/bankloader/CartNumbering.h"
#include "platform/VbText.h"

namespace orvale {

QString FileNameCartNumber(const QString& name, bool numericReferences) {
    if (!numericReferences) return name;
    QString digits = name;
    // isDigit also accepts digits of other scripts, hence the ASCII limit. "12a34" becomes "12 34"
    // and gives "12".
    for (QChar& c : digits)
        if (!c.isDigit() || c.unicode() > 127) c = QLatin1Char(' ');
    const int blank = digits.indexOf(QLatin1Char(' '));
    const QString head = blank < 0 ? digits : digits.left(blank);
    return QString::number(platform::vb::Val(head), 'f', 0);
}

} // namespace orvale
