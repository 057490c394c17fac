/*
 * Carries out the shared text and number operations, each working from its arguments alone without
 * touching the stored debug level or command line. To build a parameter text, a value is
 * percent-encoded and quoted, or quoted only where needed, and appendItem then adds it at the end.
 * Both named encodings run through the same percentEncode and percentDecode, so either decoder
 * reads what either encoder wrote. The time reader depends on the style numbers of
 * DateTimeHelper.h to decide what a leading minus means.
 */
#include "components/helpers/GeneralHelper.h"
#include "components/helpers/DateTimeHelper.h"
#include "platform/VbText.h"
#include <QLocale>
#include <QLoggingCategory>
#include <cmath>
#include <cstdlib>

namespace orvale::helpers {
namespace {

Q_LOGGING_CATEGORY(lcTrace, "orvale.trace", QtWarningMsg)

// Characters that would let an encoded value end early or be read as another
// item: the blank delimiter, the separators of both text forms, the quote, the
// line breaks (and every other control character), and the escape itself.
bool mustEscape(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x20 || u == u' ' || u == u'=' || u == u'<' || u == u'>' || u == u'"' || u == u'%' ||
           u == 0x7F;
}

// Lower-case digits are accepted too, although percentEncode writes upper-case ones.
int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    return -1;
}

// "%XX" for each character that must not stand in a value.
QString percentEncode(const QString& text) {
    static const char digits[] = "0123456789ABCDEF";
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // The escape sign is itself escaped: "%41" is stored as "%2541" and reads back as "%41",
        // not as "A".
        if (mustEscape(c)) {
            out += QLatin1Char('%');
            // Each character that mustEscape picks lies below 0x80, so two hex digits hold its
            // whole code: a blank (0x20) becomes "%20".
            out += QLatin1Char(digits[(c.unicode() >> 4) & 0xF]);
            out += QLatin1Char(digits[c.unicode() & 0xF]);
        } else {
            out += c;
        }
    }
    return out;
}

// The inverse; a "%" not followed by two hex digits stays as it is, so texts
// stored by hand read back unchanged.
QString percentDecode(const QString& text) {
    if (!text.contains(QLatin1Char('%'))) return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Both digits must lie inside the text: in "ab%4" the sign is at 2 and the size is 4, so 4
        // < 4 fails and the sign is copied as it is.
        if (c == QLatin1Char('%') && i + 2 < text.size()) {
            const int hi = hexValue(text.at(i + 1));
            const int lo = hexValue(text.at(i + 2));
            if (hi >= 0 && lo >= 0) {
                out += QChar(char16_t(hi * 16 + lo));
                // Steps over the two digits, while the loop's own step passes the sign. The
                // decoded character is not examined again, so a decoded "%" cannot start another
                // escape.
                i += 2;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Cuts the fill to one character, a blank when none is given, so that repeating it n times adds
// exactly n characters.
QString fillCharacter(const QString& padCharacter) {
    return padCharacter.isEmpty() ? QStringLiteral(" ") : padCharacter.left(1);
}

// The delimiter goes in front even when `text` is still empty, so the first item starts with it as
// well.
QString appendItem(const QString& text, const QString& name, const QString& value,
                   const QString& separator, const QString& delimiter) {
    return text + delimiter + name + separator + value;
}

QString quoted(const QString& value) { return QLatin1Char('"') + value + QLatin1Char('"'); }

// A plain value stands as given; one that holds the delimiter would end early,
// so it is quoted when it can be (it holds no quote of its own).
QString plainValue(const QString& value, const QString& delimiter) {
    // Qt finds an empty text inside every text, so without the first test an empty delimiter would
    // cause every value without a quote to be quoted.
    if (!delimiter.isEmpty() && value.contains(delimiter, Qt::CaseInsensitive) &&
        !value.contains(QLatin1Char('"')))
        return quoted(value);
    return value;
}

// Accepts ASCII digits only and refuses an empty text, which is how TimeTextToSeconds turns down
// "1::05".
bool allDigits(QStringView s) {
    if (s.isEmpty()) return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// Expects an upper-case letter; SoundexText converts and filters before calling.
int soundexCode(char16_t c) {
    switch (c) {
    case u'B': case u'F': case u'P': case u'V': return 1;
    case u'C': case u'G': case u'J': case u'K': case u'Q': case u'S': case u'X': case u'Z': return 2;
    case u'D': case u'T': return 3;
    case u'L': return 4;
    case u'M': case u'N': return 5;
    case u'R': return 6;
    case u'H': case u'W': return -1;   // do not separate equal codes
    default: return 0;                 // vowels separate equal codes
    }
}

} // namespace

// noquote() writes the text without added quotes or escaped characters.
void GeneralHelper::WriteTrace(const QString& text) const { qCDebug(lcTrace).noquote() << text; }

bool GeneralHelper::IsNumericText(const QString& text) const { return platform::vb::IsNumeric(text); }

bool GeneralHelper::IsEmptyValue(const QVariant& value) const {
    if (!value.isValid() || value.isNull())
        return true;
    // Texts are settled before the number conversion; otherwise the text "0" would convert to 0
    // and count as empty.
    if (value.typeId() == QMetaType::QString)
        return value.toString().isEmpty();
    bool ok = false;
    const double number = value.toDouble(&ok);
    // A value that cannot be converted to a number counts as not empty.
    return ok && number == 0.0;
}

QString GeneralHelper::PadText(const QString& text, int32_t length, const QString& padCharacter) const {
    if (length <= 0) return {};
    if (text.size() >= length) return text.left(length);
    // The text is shorter than `length` here, so the count is at least 1: "7" brought to 3 with
    // "0" gives "007".
    return fillCharacter(padCharacter).repeated(length - text.size()) + text;
}

QString GeneralHelper::PadRight(const QString& text, int32_t length, const QString& padCharacter) const {
    if (length <= 0) return {};
    if (text.size() >= length) return text.left(length);
    return text + fillCharacter(padCharacter).repeated(length - text.size());
}

double GeneralHelper::ClampNumber(double value, double low, double high) const {
    // The upper limit is applied first, so the lower one has the last word: with low 10 and high
    // 5, a 7 becomes 5 and then 10. A NaN fails both comparisons and comes back unchanged.
    if (value > high) value = high;
    if (value < low) value = low;
    return value;
}

int32_t GeneralHelper::ClampLong(int32_t value, int32_t low, int32_t high) const {
    if (value > high) value = high;
    if (value < low) value = low;
    return value;
}

QString GeneralHelper::HexDigits(int32_t number, int32_t digits) const {
    const QString hex = platform::vb::Hex(number);
    // A digit count of 0 or less gives the hex text without padding or cutting.
    if (digits <= 0) return hex;
    // With 4 digits, 74565 (12345 in hex) is cut to "2345", while 255 is filled up to "00FF".
    if (hex.size() >= digits) return hex.right(digits);
    return QString(digits - hex.size(), QLatin1Char('0')) + hex;
}

QString GeneralHelper::GetToken(const QString& text, int32_t start, const QString& terminator,
                                int32_t& foundAt, bool ignoreCase, bool restWhenMissing) const {
    foundAt = 0;
    if (start < 1) start = 1;
    // A start beyond the end gives an empty text even with restWhenMissing, since no rest is left.
    if (start > text.size()) return {};
    const qsizetype from = start - 1;
    const qsizetype at =
        text.indexOf(terminator, from, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
    if (at < 0) return restWhenMissing ? text.mid(from) : QString();
    // In "a=1;b=2" with start 3 and terminator ";", the match at index 3 gives "1" and foundAt 4.
    // A foundAt above 0 also tells an empty token from a missing terminator.
    foundAt = static_cast<int32_t>(at + 1);
    return text.mid(from, at - from);
}

QString GeneralHelper::EncodeText(const QString& text) const { return percentEncode(text); }
QString GeneralHelper::DecodeText(const QString& text) const { return percentDecode(text); }
QString GeneralHelper::EncodeValue(const QString& text) const { return percentEncode(text); }
QString GeneralHelper::DecodeValue(const QString& text) const { return percentDecode(text); }

QString GeneralHelper::AddParameter(const QString& text, const QString& name, const QString& value,
                                    const QString& separator, bool encode,
                                    const QString& delimiter) const {
    // The encoding leaves no double quote in the value, so the first quote after the opening one
    // ends it. Name n, value "a b", separator "=" and a blank delimiter append a blank and
    // n="a%20b".
    return appendItem(text, name, encode ? quoted(EncodeText(value)) : plainValue(value, delimiter),
                      separator, delimiter);
}

QString GeneralHelper::AddParameterEx(const QString& text, const QString& name, const QString& value,
                                      const QString& separator, bool encode,
                                      const QString& delimiter) const {
    return appendItem(text, name, encode ? quoted(EncodeValue(value)) : plainValue(value, delimiter),
                      separator, delimiter);
}

QString GeneralHelper::ReferenceToText(double reference) const {
    return QString::number(reference, 'g', QLocale::FloatingPointShortest);
}

double GeneralHelper::TextToReference(const QString& text) const {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

int16_t GeneralHelper::FilterKey(int16_t keyAscii, int32_t mode) const {
    // Tested ahead of the mode, so Ctrl+A, C, V, X and Z (1, 3, 22, 24 and 26) still work where
    // only digits may be typed.
    switch (keyAscii) {
    case 1: case 3: case 8: case 9: case 13: case 22: case 24: case 26: case 27: return keyAscii;
    default: break;
    }
    const bool digit = keyAscii >= '0' && keyAscii <= '9';
    switch (mode) {
    case 1: return digit ? keyAscii : 0;
    case 2: {
        // a network name: letters, digits, point and minus
        const bool letter = (keyAscii >= 'A' && keyAscii <= 'Z') || (keyAscii >= 'a' && keyAscii <= 'z');
        return (digit || letter || keyAscii == '.' || keyAscii == '-') ? keyAscii : 0;
    }
    case 4:
        if (keyAscii >= 0 && keyAscii < 32) return 0;
        if (QStringLiteral("\\/:*?\"<>|").contains(QChar(char16_t(keyAscii)))) return 0;
        return keyAscii;
    default: return keyAscii;
    }
}

bool GeneralHelper::IsCharacterOfClass(const QString& text, int32_t characterClass) const {
    if (text.size() != 1) return false;
    const QChar c = text[0];
    const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    switch (characterClass) {
    case 1: return digit || c == QLatin1Char('.');
    case 2: return digit || c == QLatin1Char('.') || c == QLatin1Char('-');
    default: return true;
    }
}

bool GeneralHelper::WithinDragThreshold(int32_t x, int32_t y, int32_t x0, int32_t y0,
                                        int32_t threshold) const {
    // The differences are taken in 64 bits because two distant 32-bit coordinates could overflow.
    // The area is a square including its edge: with threshold 4, a move of (4, 4) is within and
    // (5, 0) is not.
    return std::llabs(int64_t(x) - x0) <= threshold && std::llabs(int64_t(y) - y0) <= threshold;
}

bool GeneralHelper::TimeTextToSeconds(const QString& text, int32_t style, double& seconds) const {
    seconds = 0.0;
    QStringView s = QStringView(text).trimmed();
    bool negative = false;
    if (s.startsWith(QLatin1Char('-'))) {
        negative = true;
        s = s.mid(1);
    }
    const QList<QStringView> fields = s.split(QLatin1Char(':'));
    // An empty text splits into one empty field, so it passes here and is refused by the digit
    // test on the seconds.
    if (fields.isEmpty() || fields.size() > 3) return false;
    double total = 0.0;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QStringView field = fields.at(i);
        const bool last = i + 1 == fields.size();
        if (!last) {
            if (!allDigits(field)) return false;
            // Each field moves the earlier ones up by a factor of 60: "1:02:05.4" runs through 1
            // and 62 to 3725.4. Fields are not held below 60, so "90:00" reads as 5400.
            total = total * 60.0 + field.toDouble();
            continue;
        }
        // The seconds: digits with an optional fraction.
        const qsizetype point = field.indexOf(QLatin1Char('.'));
        const QStringView whole = point < 0 ? field : field.left(point);
        const QStringView fraction = point < 0 ? QStringView() : field.mid(point + 1);
        if (!allDigits(whole) || (point >= 0 && !fraction.isEmpty() && !allDigits(fraction)))
            return false;
        total = total * 60.0 + field.toDouble();
    }
    // The remaining-time styles show the time left with a "-" in front.
    seconds = negative && style != fsRemaining && style != fsRemainingLong ? -total : total;
    return true;
}

QString GeneralHelper::SoundexText(const QString& text) const {
    QString code;
    int previous = 0;
    for (const QChar ch : text) {
        const QChar c = ch.toUpper();
        // Characters outside A to Z, accented letters included, are skipped and leave `previous`
        // alone, so equal codes on either side of them still count as neighbours.
        if (c < QLatin1Char('A') || c > QLatin1Char('Z')) continue;
        const int value = soundexCode(c.unicode());
        if (code.isEmpty()) {
            code += c;
            // The first letter stands as itself, but its code is remembered: in "SCORE" the C
            // shares code 2 with the S and is dropped, giving S600.
            previous = value;
            continue;
        }
        if (value > 0 && value != previous) code += QChar(char16_t(u'0' + value));
        // H and W leave `previous` as it was, so in "CASHCOW" the C after the H repeats the code
        // of S and is dropped, giving C200. A vowel sets it to 0, which lets the same code be
        // written again.
        if (value != -1) previous = value;
        if (code.size() == 4) break;
    }
    if (code.isEmpty()) return {};
    return code.leftJustified(4, QLatin1Char('0'));
}

GeneralHelper& General() {
    static GeneralHelper helper;
    return helper;
}

} // namespace orvale::helpers
