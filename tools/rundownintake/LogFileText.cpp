/*
 * Turns the bytes of a day file into lines and picks columns, words, numbers and dates out of
 * text. cLogLines holds the whole file and moves one read position forward through Next; the free
 * functions keep no state between calls. Columns and WordAt both count from 1, so a position from
 * WordAt can go straight into Columns. Day numbers count from one fixed date, which lets
 * FormatFileDate write a day into a file name and DayOfDatedFile read it back.
 */
#include "tools/rundownintake/LogFileText.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/VbText.h"
#include <QDate>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

namespace orvale::rundownintake {

namespace {
// This date is day 0, so 1 January 1900 is day 2.
const QDate kDayZero(1899, 12, 30);
}

bool cLogLines::Load(const QString& path) {
    pos_ = 0;
    auto bytes = platform::fs::ReadAll(path);
    // Moving the bytes out leaves the optional engaged, so has_value below still tells whether the
    // read worked.
    bytes_ = bytes ? std::move(*bytes) : QByteArray();
    return bytes.has_value();
}

QString cLogLines::Next() {
    if (AtEnd()) return {};
    qsizetype end = bytes_.indexOf('\n', pos_);
    if (end < 0) end = bytes_.size();
    QByteArrayView line(bytes_.constData() + pos_, end - pos_);
    // After a last line without a line feed this lies one past the size; AtEnd and PercentRead
    // allow for that.
    pos_ = end + 1;
    // Mostly a line ends in its one carriage return: the line is read where
    // it lies.  Any other carriage return in it goes as well.
    if (line.endsWith('\r')) line.chop(1);
    // Declared outside the block because line becomes a view into it and is read until the return.
    QByteArray copy;
    if (line.contains('\r')) {
        copy = line.toByteArray();
        copy.replace("\r", "");
        line = copy;
    }
    if (line.startsWith('\f')) line = line.sliced(1);
    return platform::codepage::FromAnsi(line.data(), line.size());
}

int cLogLines::PercentRead() const {
    // An empty file counts as fully read, which also avoids a division by zero.
    if (bytes_.isEmpty()) return 100;
    return static_cast<int>(std::clamp<qsizetype>(std::min(pos_, bytes_.size()) * 100 / bytes_.size(), 0, 100));
}

QString Columns(const QString& line, int first, int count) {
    if (first < 1) first = 1;
    if (first > line.size()) return {};
    return count < 0 ? line.mid(first - 1) : line.mid(first - 1, count);
}

QString WordAt(const QString& line, int start, int& endBlank) {
    int i = std::max(start, 1) - 1;
    while (i < line.size() && line[i] == u' ') ++i;
    const int wordStart = i;
    while (i < line.size() && line[i] != u' ') ++i;
    // In "AB  CD E" from position 3 the word is "CD" and endBlank is 7. A 0 passed back in as a
    // start would mean the line's beginning, so callers must test for it first.
    endBlank = i < line.size() ? i + 1 : 0;
    return line.mid(wordStart, i - wordStart);
}

double LeadingNumber(const QString& text) { return platform::vb::Val(text); }

double LeadingCount(const QString& text) { return std::max(0.0, LeadingNumber(text)); }

float ToSingle(double value) {
    if (std::isnan(value)) return 0.0f;
    constexpr double largest = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -largest, largest));
}

std::optional<QString> CartNumberText(double number, int64_t offset) {
    // Cart numbers are Longs: anything outside them is refused before the
    // conversion to a whole number.
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(number >= lowest && number <= highest)) return std::nullopt;
    // A fraction is dropped toward zero: 1234.7 with an offset of 1000 gives 2234.
    const int64_t sum = static_cast<int64_t>(number) + offset;
    if (sum < std::numeric_limits<int32_t>::min() || sum > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return QString::number(static_cast<qlonglong>(sum));
}

std::optional<int32_t> ParseShortDate(const QString& text) {
    static const QRegularExpression dmy(QStringLiteral(R"(^\s*(\d{1,2})[/.\-](\d{1,2})[/.\-](\d{2}|\d{4})\s*$)"));
    static const QRegularExpression ymd(QStringLiteral(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})\s*$)"));
    int year = 0, month = 0, day = 0;
    if (const auto m = ymd.match(text); m.hasMatch()) {
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
    } else if (const auto d = dmy.match(text); d.hasMatch()) {
        day = d.captured(1).toInt();
        month = d.captured(2).toInt();
        year = d.captured(3).toInt();
        if (d.captured(3).size() == 2) year += year < 30 ? 2000 : 1900;
    } else {
        return std::nullopt;
    }
    const QDate date(year, month, day);
    // Refuses days such as 31/02/2007 that match the expression but are in no calendar.
    if (!date.isValid()) return std::nullopt;
    return static_cast<int32_t>(kDayZero.daysTo(date));
}

QString FormatFileDate(int32_t day, const QString& pattern) {
    const QDate date = kDayZero.addDays(day);
    QString out = pattern;
    auto two = [](int v) { return QStringLiteral("%1").arg(v % 100, 2, 10, QLatin1Char('0')); };
    out.replace(QStringLiteral("yy"), two(date.year()), Qt::CaseInsensitive);
    out.replace(QStringLiteral("mm"), two(date.month()), Qt::CaseInsensitive);
    out.replace(QStringLiteral("dd"), two(date.day()), Qt::CaseInsensitive);
    return out;
}

QString DatedFileName(const QString& folder, const QString& prefix, const QString& pattern, int32_t day,
                      const QString& extension) {
    QString datePart;
    if (!pattern.isEmpty()) datePart = day == -1 ? QStringLiteral("*") : FormatFileDate(day, pattern);
    return folder + QStringLiteral("\\") + prefix + datePart + extension;
}

int32_t DayOfDatedFile(const QString& name, const QString& prefix, const QString& pattern) {
    const int n = static_cast<int>(prefix.size());
    if (name.size() <= n || name.left(n).compare(prefix, Qt::CaseInsensitive) != 0) return 0;
    if (name[n] == u'.') return 0;
    // A name without a number here gives 0 even under an unknown pattern, so -1 comes back only
    // for a file that looks dated.
    if (LeadingNumber(name.mid(n, pattern.size())) <= 0) return 0;
    const QString p = pattern.toLower();
    // "MU070205.LOG" with prefix "MU" and "yymmdd" splits into 07, 02 and 05, which is 5 February
    // 2007.
    const QString f1 = Columns(name, n + 1, 2), f2 = Columns(name, n + 3, 2), f3 = Columns(name, n + 5, 2);
    QString year, month, day;
    if (p == QLatin1String("yymmdd")) { year = f1; month = f2; day = f3; }
    else if (p == QLatin1String("yyddmm")) { year = f1; day = f2; month = f3; }
    else if (p == QLatin1String("ddmmyy")) { day = f1; month = f2; year = f3; }
    else if (p == QLatin1String("mmddyy")) { month = f1; day = f2; year = f3; }
    else return -1;
    // "20" + year, so the files' years are 2000 to 2099.
    bool okYear = false, okMonth = false, okDay = false;
    const int y = (QStringLiteral("20") + year).toInt(&okYear);
    const int m = month.toInt(&okMonth);
    const int d = day.toInt(&okDay);
    if (!okYear || !okMonth || !okDay || year.size() != 2) return 0;
    const QDate date(y, m, d);
    return date.isValid() ? static_cast<int32_t>(kDayZero.daysTo(date)) : 0;
}

} // namespace orvale::rundownintake
