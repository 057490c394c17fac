/*
 * Checks archive entry names and turns the text of item lists and file selections into names and
 * patterns. ParseFilePatterns takes one quoted name literally or passes the text to SplitItemList,
 * and the FilePatterns it returns is then asked about names through Matches. Nothing here keeps
 * state or touches a file.
 */
#include "components/zip/ZipEntryNames.h"

#include "platform/Paths.h"

namespace orvale::components::zipnames {

bool IsSafeEntryName(const QString& name) {
    if (name.isEmpty() || name.size() > 255) return false;
    if (name == QLatin1String(".") || name == QLatin1String("..")) return false;
    if (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' '))) return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F) return false;
        switch (u) {
        case '/': case '\\': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
            return false;
        default: break;
        }
    }
    return true;
}

QStringList SplitItemList(const QString& itemList) {
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = itemList.size();
    while (i < n) {
        while (i < n && itemList.at(i).isSpace()) ++i;
        if (i >= n) break;
        QString item;
        if (itemList.at(i) == QLatin1Char('"')) {
            const qsizetype close = itemList.indexOf(QLatin1Char('"'), i + 1);
            // An item whose closing quote is absent runs to the end of the text. For "y" with i at
            // 0, close is 2 and mid(1, 1) gives y.
            const qsizetype end = close < 0 ? n : close;
            item = itemList.mid(i + 1, end - i - 1);
            i = close < 0 ? n : close + 1;
        } else {
            const qsizetype start = i;
            while (i < n && !itemList.at(i).isSpace()) ++i;
            item = itemList.mid(start, i - start);
        }
        if (!item.isEmpty()) items.append(item);
    }
    return items;
}

bool FilePatterns::Matches(const QString& name) const {
    // With no patterns, as after parsing blank text, the loop does not run and no name matches.
    for (const QString& pattern : Patterns) {
        if (Exact) {
            if (name.compare(pattern, Qt::CaseInsensitive) == 0) return true;
        } else if (platform::paths::MatchesWildcard(name, pattern)) {
            return true;
        }
    }
    return false;
}

FilePatterns ParseFilePatterns(const QString& text) {
    FilePatterns result;
    const QString trimmed = text.trimmed();
    // Two quotes in all, one at each end, mean one exact name; "a" "b" has four and is split below
    // instead.
    if (trimmed.size() >= 2 && trimmed.startsWith(QLatin1Char('"')) && trimmed.endsWith(QLatin1Char('"')) &&
        trimmed.count(QLatin1Char('"')) == 2) {
        result.Exact = true;
        result.Patterns.append(trimmed.mid(1, trimmed.size() - 2));
        return result;
    }
    result.Patterns = SplitItemList(trimmed);
    return result;
}

} // namespace orvale::components::zipnames
