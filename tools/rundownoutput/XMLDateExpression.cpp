// Date expressions: see XML.h.  Each part works on the record as the parts
// before it left it, so "13:30TNOWHOUR+1" counts the hour from 13:00.
#include "tools/rundownoutput/XML.h"
#include "components/helpers/DateTimeHelper.h"
#include "platform/VbText.h"
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace orvale::XML {
namespace {

namespace vb = platform::vb;

// The text without the blanks a number may hold ("nowday - 2").
QString withoutBlanks(const QString& text) {
    QString compact;
    compact.reserve(text.size());
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') compact.append(c);
    return compact;
}

} // namespace

// Text that does not begin with a number counts as 0, so a bare "nowday" or "nowhour" leaves the
// offset at nothing. Blanks go first, which lets " - 2" read as -2.
double LeadingNumber(const QString& text) { return vb::LeadingDecimal(withoutBlanks(text)).value_or(0.0); }

namespace {

// The test is negated so that a NaN, which fails every comparison, also takes the lowest day. Both
// bounds come before the cast because casting a double outside the int32 range is undefined.
int32_t clampDay(double day) {
    if (!(day >= double(std::numeric_limits<int32_t>::min()))) return std::numeric_limits<int32_t>::min();
    if (day > double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return int32_t(day);
}

float clampSeconds(double seconds) {
    const double limit = double(std::numeric_limits<float>::max());
    if (seconds > limit) return std::numeric_limits<float>::max();
    if (seconds < -limit) return -std::numeric_limits<float>::max();
    return float(seconds);
}

// Changes the record in place. A part that fits none of the four forms, an empty one included,
// changes nothing, so callers that must reject bad text ask IsDateExpression first.
void applyPart(const QString& rawPart, tySerialDate& record) {
    const QString part = rawPart.trimmed().toLower();
    if (part.startsWith(QLatin1String("nowday"))) {
        // The sum is rounded, not the offset, and the time of day stays as it was.
        const double day = double(record.SerialDate) + LeadingNumber(part.mid(6));
        record.SerialDate = clampDay(vb::RoundHalfEven(day));
        return;
    }
    if (part.startsWith(QLatin1String("nowhour"))) {
        // 13:30 is 48600 seconds, which floors to 46800 (13:00); "+1" then gives 50400, or 14:00.
        // The result is not wrapped at midnight: 23:00 with "+2" becomes 90000 seconds and
        // SerialDate stays put.
        const double hourStart = std::floor(double(record.SerialTime) / 3600.0) * 3600.0;
        record.SerialTime = clampSeconds(hourStart + LeadingNumber(part.mid(7)) * 3600.0);
        return;
    }
    // The pattern checks digits, not ranges, so a month of 13 still reaches DateSerial.
    static const QRegularExpression date(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})$"));
    if (const QRegularExpressionMatch m = date.match(part); m.hasMatch()) {
        const double day = vb::DateSerial(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        record.SerialDate = clampDay(day);
        return;
    }
    static const QRegularExpression time(QStringLiteral("^([0-9]{2}):([0-9]{2})(?::([0-9]{2}))?$"));
    if (const QRegularExpressionMatch m = time.match(part); m.hasMatch()) {
        // The seconds group is optional; "13:30" captures nothing there and counts as 0 seconds.
        const int seconds = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
        record.SerialTime = float(m.captured(1).toInt() * 3600 + m.captured(2).toInt() * 60 + seconds);
    }
}

} // namespace

// Stricter than the parser: one unknown part fails the whole text, where applyPart would pass over
// it. A text with no part at all, such as "" or "T", is refused too.
bool IsDateExpression(const QString& text) {
    // The word's offset: nothing, a sign alone, or a number (exponent
    // included) that a Double holds, blanks anywhere; each of them reads as
    // ParseDateExpression reads it.
    static const QRegularExpression offset(
        QStringLiteral("^[+-]?(([0-9]+\\.?[0-9]*|\\.[0-9]+)(e[+-]?[0-9]+)?)?$"));
    static const QRegularExpression dateOrTime(
        QStringLiteral("^([0-9]{4}-[0-9]{2}-[0-9]{2}|[0-9]{2}:[0-9]{2}(:[0-9]{2})?)$"));
    bool anyPart = false;
    for (const QString& rawPart : text.split(QChar(u'T'))) {
        const QString part = rawPart.trimmed().toLower();
        if (part.isEmpty()) continue;   // two T in a row: an empty part, ignored
        anyPart = true;
        const qsizetype word = part.startsWith(QLatin1String("nowday"))    ? 6
                               : part.startsWith(QLatin1String("nowhour")) ? 7
                                                                           : 0;
        const QString number = withoutBlanks(part.mid(word));
        // The pattern sets no limit on the exponent, so LeadingDecimal must also yield a value.
        const bool matches = word > 0 ? offset.match(number).hasMatch() && vb::LeadingDecimal(number).has_value()
                                      : dateOrTime.match(part).hasMatch();
        if (!matches) return false;
    }
    return anyPart;
}

// Starts from a copy of now, so whatever the text does not set keeps its value from now: "08:00"
// keeps the date, "2024-03-01" keeps the time, and an empty text returns now itself.
tySerialDate ParseDateExpressionAt(const QString& text, const tySerialDate& now) {
    tySerialDate record = now;
    if (text.isEmpty()) return record;
    for (const QString& part : text.split(QChar(u'T')))
        applyPart(part, record);
    return record;
}

tySerialDate ParseDateExpression(const QString& text) {
    return ParseDateExpressionAt(text, helpers::DateTime().CurrentSerialDate());
}

} // namespace orvale::XML
