// Trimming as the system's own text functions do it: blanks only (character
// 32), not tabs or line breaks.
#pragma once
#include <QString>

namespace orvale {

inline QString TrimBlanks(const QString& text) {
    qsizetype first = 0, last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' ')) ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' ')) --last;
    if (first == 0 && last == text.size()) return text;   // shared, not copied
    return text.mid(first, last - first);
}

} // namespace orvale
