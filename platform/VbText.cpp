// VB-like conversions of numbers, texts and dates.  Every function here is pure
// arithmetic in the "C" locale: the process locale (which Qt sets from the
// environment) must never change a decimal point in a stored text.
#include "platform/VbText.h"

#include <QDate>
#include <QTime>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <cmath>
#include <limits>
#include <string>

namespace orvale::platform::vb {
namespace {

// --- rounding --------------------------------------------------------------

double roundIntegerHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    const double lower = std::floor(value);
    const double diff = value - lower;
    if (diff > 0.5) return lower + 1.0;
    if (diff < 0.5) return lower;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

// --- number to text --------------------------------------------------------

constexpr int kNumberTextSize = 64;

int copyText(char* out, const char* text) {
    const int length = int(std::strlen(text));
    std::memcpy(out, text, size_t(length));
    return length;
}

// The general form with the given number of significant digits: fixed notation
// unless the decimal exponent is below -4 or at least the digit count, trailing
// zeros dropped, exponent with a sign and at least two digits ("1E+07",
// "1.5E-05").  That is what VB prints for Single (7) and Double (15).
// The seven significant digits of a Single between 1E-04 and 1E+07 that is
// not a whole number, worked out with integer arithmetic: the value scaled so
// that its seven digits are the whole part, rounded to the nearest.  The
// product is exact (a Single's 24 bits times at most 10^10, whose odd part
// 5^10 has 24 bits), and a tie is left to the exact formatting; so the text
// is the one the exact formatting gives.  0 when not taken.
int singleChars(double value, char* out) {
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
    static constexpr double kDecades[] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 1e-4 && magnitude < 1e7)) return 0;
    // The decimal exponent (10^exponent <= magnitude) from the binary one:
    // floor(binary * log10 2), which 1233 / 4096 gives exactly over this
    // range, is it or one less.  A search through the decades would guess
    // wrong half the time in a list of times that mixes two and three
    // digits before the point.
    const int binary = int(std::bit_cast<uint64_t>(magnitude) >> 52) - 1023;   // 2^binary <= magnitude
    int exponent = (binary * 1233) >> 12;
    if (magnitude >= kDecades[exponent + 5]) ++exponent;
    // The whole part by conversion (exact below 10^7, and cheaper than a
    // call of floor on a processor without its own rounding instruction).
    const double scaled = magnitude * kPow10[6 - exponent];
    const int64_t whole = int64_t(scaled);
    const double fraction = scaled - double(whole);
    if (std::fabs(fraction - 0.5) < 1e-6) return 0;
    int64_t digits = whole + (fraction > 0.5 ? 1 : 0);
    if (digits >= 10000000) {   // rounded up to the next power of ten
        digits /= 10;
        if (++exponent > 6) return 0;
    }
    // The seven digits, two at a time (a list of numbers formats millions).
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    char seven[16] = {};   // room for the fixed-size copies below
    uint32_t rest = uint32_t(digits);
    for (int i = 6; i >= 2; i -= 2) {
        const uint32_t two = rest % 100;
        rest /= 100;
        seven[i] = kPairs[2 * two + 1];
        seven[i - 1] = kPairs[2 * two];
    }
    seven[0] = char('0' + rest);
    int significant = 7;
    while (significant > 1 && seven[significant - 1] == '0') --significant;
    // The text is put together with copies of a fixed eight bytes (single
    // moves; the buffer has room to spare) and then cut to its length.
    char* o = out;
    if (value < 0) *o++ = '-';
    if (exponent >= 0) {
        const int whole = exponent + 1;
        std::memcpy(o, seven, 8);
        if (significant <= whole) return int(o - out) + whole;
        o[whole] = '.';
        std::memcpy(o + whole + 1, seven + whole, 8);
        return int(o - out) + significant + 1;
    }
    const int zeros = -exponent - 1;   // after the point, before the digits
    std::memcpy(o, "0.000000", 8);
    std::memcpy(o + 2 + zeros, seven, 8);
    return int(o - out) + 2 + zeros + significant;
}

// Writes the general form into `out` (at least kNumberTextSize bytes) and
// returns its length.  Fast paths for the common cases give exactly what the
// exact formatting gives: a whole number below 10^digits is its digits, and a
// Single in the range of fixed notation is worked out by singleChars.
int generalChars(double value, int digits, char* out) {
    if (std::isnan(value)) return copyText(out, "-1.#IND");
    if (std::isinf(value)) return copyText(out, value < 0 ? "-1.#INF" : "1.#INF");
    if (value == 0.0) return copyText(out, "0");   // also -0: VB never shows "-0"
    const double limit = digits == 7 ? 1e7 : 1e15;
    // Whole: its conversion to an integer (exact within the limit) is itself.
    if (std::fabs(value) < limit && value == double(int64_t(value))) {
        const auto result = std::to_chars(out, out + kNumberTextSize, int64_t(value));
        return int(result.ptr - out);
    }
    if (digits == 7) {
        if (const int n = singleChars(value, out)) return n;
    }
    const auto result = std::to_chars(out, out + kNumberTextSize, value, std::chars_format::general, digits);
    for (char* p = out; p < result.ptr; ++p)
        if (*p == 'e') *p = 'E';
    return int(result.ptr - out);
}

QString generalForm(double value, int digits) {
    char buffer[kNumberTextSize];
    return QString::fromLatin1(buffer, generalChars(value, digits, buffer));
}

// Str$ drops the zero before the point and puts a blank before a number that
// has no minus sign.
QString strForm(const QString& general) {
    QString text = general;
    if (text.startsWith(QLatin1String("0."))) text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0."))) text.remove(1, 1);
    if (!text.startsWith(QLatin1Char('-'))) text.prepend(QLatin1Char(' '));
    return text;
}

// --- text to number --------------------------------------------------------

bool isValBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

bool isDigitOfBase(QChar c, int base) {
    const ushort u = c.unicode();
    if (base == 16) return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
    if (base == 8) return u >= '0' && u <= '7';
    return u >= '0' && u <= '9';
}

int digitValue(QChar c) {
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    return u - 'A' + 10;
}

// A "&H" or "&O" number as VB reads it: up to 16 bits it is an Integer, up to
// 32 bits a Long, both two's complement ("&HFFFF" is -1, "&H10000" 65536).
// nullopt when the value does not fit 32 bits (VB: "Overflow").
std::optional<double> radixValue(uint64_t value) {
    if (value <= 0xFFFFu) return double(int16_t(uint16_t(value)));
    if (value <= 0xFFFFFFFFu) return double(int32_t(uint32_t(value)));
    return std::nullopt;
}

// The characters of a text after the blanks Val ignores are taken out; Val
// reads "1 2 3" as 123.
QString withoutValBlanks(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!isValBlank(c)) out.append(c);
    return out;
}

struct NumberScan {
    qsizetype length = 0;      // characters that belong to the number
    bool complete = false;     // a whole, well-formed number (for IsNumeric)
    std::optional<double> value;
};

// Reads a radix number ("&H1F", "&O17") at the start of text.
NumberScan scanRadix(const QString& text) {
    NumberScan scan;
    if (text.size() < 2 || text[0] != QLatin1Char('&')) return scan;
    const QChar kind = text[1].toUpper();
    const int base = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8 : 0;
    if (base == 0) return scan;
    qsizetype i = 2;
    uint64_t value = 0;
    bool overflow = false;
    while (i < text.size() && isDigitOfBase(text[i], base)) {
        if (value > (uint64_t(1) << 40)) overflow = true;
        else value = value * uint64_t(base) + uint64_t(digitValue(text[i]));
        ++i;
    }
    const bool anyDigit = i > 2;
    // A trailing "&" makes the number a Long: "&HFFFF&" is 65535.
    const bool asLong = anyDigit && i < text.size() && text[i] == QLatin1Char('&');
    if (asLong) ++i;
    scan.length = i;
    scan.complete = anyDigit;
    if (!anyDigit) scan.value = 0.0;
    else if (overflow || value > 0xFFFFFFFFu) scan.value = std::nullopt;
    else scan.value = asLong ? double(int32_t(uint32_t(value))) : radixValue(value);
    return scan;
}

// Reads a decimal number at the start of text: sign, digits, one point,
// digits, and an exponent ("E", or "D" where VB takes it, sign, digits) when
// digits follow it.
NumberScan scanDecimal(QStringView text, bool exponentD = true) {
    NumberScan scan;
    std::string clean;
    qsizetype i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        if (text[i] == QLatin1Char('-')) clean += '-';
        ++i;
    }
    bool anyDigit = false;
    while (i < text.size() && isDigitOfBase(text[i], 10)) { clean += char(text[i].unicode()); ++i; anyDigit = true; }
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        clean += '.';
        ++i;
        while (i < text.size() && isDigitOfBase(text[i], 10)) { clean += char(text[i].unicode()); ++i; anyDigit = true; }
    }
    if (!anyDigit) return scan;
    if (i < text.size()) {
        const QChar e = text[i].toUpper();
        if (e == QLatin1Char('E') || (exponentD && e == QLatin1Char('D'))) {
            qsizetype j = i + 1;
            std::string exponent = "e";
            if (j < text.size() && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-'))) {
                exponent += char(text[j].unicode());
                ++j;
            }
            const qsizetype firstDigit = j;
            while (j < text.size() && isDigitOfBase(text[j], 10)) { exponent += char(text[j].unicode()); ++j; }
            if (j > firstDigit) {
                clean += exponent;
                i = j;
            }
        }
    }
    scan.length = i;
    scan.complete = true;
    double value = 0.0;
    const auto result = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small is 0 (as VB); too large is VB's "Overflow".
        const bool tiny = clean.find("e-") != std::string::npos;
        scan.value = tiny ? std::optional<double>(0.0) : std::nullopt;
    } else {
        scan.value = value;
    }
    return scan;
}

NumberScan scanNumber(const QString& text) {
    if (text.startsWith(QLatin1Char('&'))) return scanRadix(text);
    return scanDecimal(text);
}

// --- dates -------------------------------------------------------------------

const QDate& dateBase() {
    static const QDate base(1899, 12, 30);
    return base;
}

constexpr double kSecondsPerDay = 86400.0;
constexpr double kMsecsPerDay = 86400000.0;

// VB's first and last dates: 1 Jan 100 and 31 Dec 9999.
constexpr double kFirstDate = -657434.0;
constexpr double kLastDate = 2958466.0;   // exclusive

// A day number and a time of day (0..1) as a VB date: the whole part is the
// day, and the fraction is the time after midnight whatever the day's sign, so
// 29 Dec 1899 06:00 is -1.25.
double encodeDate(int64_t day, double timeFraction) {
    return day < 0 ? double(day) - timeFraction : double(day) + timeFraction;
}

struct DateParts {
    QDate date;
    int64_t secondOfDay = 0;   // rounded to the second, as VB shows it
};

bool splitDate(double value, int64_t* day, double* fraction) {
    if (!std::isfinite(value) || value <= kFirstDate - 1.0 || value >= kLastDate) return false;
    const double whole = std::trunc(value);
    *day = int64_t(whole);
    *fraction = std::fabs(value - whole);
    return true;
}

DateParts datePartsRoundedToSecond(double value) {
    DateParts parts;
    int64_t day = 0;
    double fraction = 0.0;
    if (!splitDate(value, &day, &fraction)) return parts;
    int64_t seconds = int64_t(std::llround(fraction * kSecondsPerDay));
    if (seconds >= 86400) {
        seconds -= 86400;
        ++day;
    }
    parts.date = dateBase().addDays(day);
    parts.secondOfDay = seconds;
    return parts;
}

// --- date formatting --------------------------------------------------------

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

QString twoDigits(int64_t n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// 1 for Sunday .. 7 for Saturday, as VB's Weekday with its default first day.
int vbWeekday(const QDate& date) { return date.dayOfWeek() % 7 + 1; }

struct AmPmMarker {
    qsizetype length = 0;
    QString am, pm;
};

// "AM/PM", "A/P" and "AMPM" in any case; the case of the pattern is the case
// shown ("am/pm" gives "pm").
AmPmMarker amPmAt(const QString& pattern, qsizetype i) {
    AmPmMarker marker;
    const QString rest = pattern.mid(i);
    if (rest.startsWith(QLatin1String("AM/PM"), Qt::CaseInsensitive)) {
        marker.length = 5;
        marker.am = rest.left(2);
        marker.pm = rest.mid(3, 2);
    } else if (rest.startsWith(QLatin1String("A/P"), Qt::CaseInsensitive)) {
        marker.length = 3;
        marker.am = rest.left(1);
        marker.pm = rest.mid(2, 1);
    } else if (rest.startsWith(QLatin1String("AMPM"), Qt::CaseInsensitive)) {
        marker.length = 4;
        marker.am = QStringLiteral("AM");
        marker.pm = QStringLiteral("PM");
    }
    return marker;
}

bool hasAmPm(const QString& pattern) {
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == QLatin1Char('"')) quoted = !quoted;
        else if (!quoted && pattern[i] == QLatin1Char('\\')) ++i;
        else if (!quoted && amPmAt(pattern, i).length > 0) return true;
    }
    return false;
}

class DateFormatter {
public:
    DateFormatter(const DateParts& parts, const QString& pattern)
        : parts_(parts), pattern_(pattern), twelveHour_(hasAmPm(pattern)) {}

    QString run() {
        qsizetype i = 0;
        while (i < pattern_.size()) i = step(i);
        return out_;
    }

private:
    int hour() const { return int(parts_.secondOfDay / 3600); }
    int minute() const { return int(parts_.secondOfDay / 60 % 60); }
    int second() const { return int(parts_.secondOfDay % 60); }
    int shownHour() const {
        if (!twelveHour_) return hour();
        const int h = hour() % 12;
        return h == 0 ? 12 : h;
    }

    qsizetype runLength(qsizetype i) const {
        qsizetype n = 1;
        while (i + n < pattern_.size() && pattern_[i + n].toLower() == pattern_[i].toLower()) ++n;
        return n;
    }

    QString shortDate() const {
        const QDate& d = parts_.date;
        return QStringLiteral("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year(), 4, 10, QLatin1Char('0'));
    }
    QString longTime() const {
        const int h = hour() % 12;
        return QStringLiteral("%1:%2:%3 %4")
            .arg(h == 0 ? 12 : h)
            .arg(twoDigits(minute()), twoDigits(second()),
                 hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    }

    // One token or literal at i; returns the index after it.
    qsizetype step(qsizetype i) {
        const QChar c = pattern_[i];
        if (c == QLatin1Char('"')) {
            const qsizetype end = pattern_.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? pattern_.size() : end;
            out_ += pattern_.mid(i + 1, stop - i - 1);
            return end < 0 ? stop : end + 1;
        }
        if (c == QLatin1Char('\\')) {
            if (i + 1 < pattern_.size()) out_ += pattern_[i + 1];
            return i + 2;
        }
        const AmPmMarker marker = amPmAt(pattern_, i);
        if (marker.length > 0) {
            out_ += hour() < 12 ? marker.am : marker.pm;
            afterHour_ = false;
            return i + marker.length;
        }
        const qsizetype run = runLength(i);
        const QDate& d = parts_.date;
        const bool afterHour = afterHour_;
        afterHour_ = false;
        switch (c.toLower().unicode()) {
        case 'y':
            if (run >= 4) { out_ += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')); return i + 4; }
            if (run >= 2) { out_ += twoDigits(d.year() % 100); return i + 2; }
            out_ += QString::number(d.dayOfYear());
            return i + 1;
        case 'm':
            if (run >= 4) { out_ += QLatin1String(kMonthNames[d.month() - 1]); return i + 4; }
            if (run == 3) { out_ += QLatin1String(kMonthNames[d.month() - 1]).left(3); return i + 3; }
            if (afterHour) out_ += run == 2 ? twoDigits(minute()) : QString::number(minute());
            else out_ += run == 2 ? twoDigits(d.month()) : QString::number(d.month());
            return i + run;
        case 'd':
            if (run >= 6) {
                out_ += QStringLiteral("%1, %2 %3, %4").arg(QLatin1String(kDayNames[vbWeekday(d) - 1]),
                                                            QLatin1String(kMonthNames[d.month() - 1]),
                                                            twoDigits(d.day()))
                            .arg(d.year(), 4, 10, QLatin1Char('0'));
                return i + 6;
            }
            if (run == 5) { out_ += shortDate(); return i + 5; }
            if (run == 4) { out_ += QLatin1String(kDayNames[vbWeekday(d) - 1]); return i + 4; }
            if (run == 3) { out_ += QLatin1String(kDayNames[vbWeekday(d) - 1]).left(3); return i + 3; }
            out_ += run == 2 ? twoDigits(d.day()) : QString::number(d.day());
            return i + run;
        case 'h':
            out_ += run >= 2 ? twoDigits(shownHour()) : QString::number(shownHour());
            afterHour_ = true;
            return i + (run >= 2 ? 2 : 1);
        case 'n':
            out_ += run >= 2 ? twoDigits(minute()) : QString::number(minute());
            return i + (run >= 2 ? 2 : 1);
        case 's':
            out_ += run >= 2 ? twoDigits(second()) : QString::number(second());
            return i + (run >= 2 ? 2 : 1);
        case 'w':
            if (run >= 2) {
                const int jan1 = vbWeekday(QDate(d.year(), 1, 1)) - 1;
                out_ += QString::number((d.dayOfYear() - 1 + jan1) / 7 + 1);
                return i + 2;
            }
            out_ += QString::number(vbWeekday(d));
            return i + 1;
        case 'q':
            out_ += QString::number((d.month() - 1) / 3 + 1);
            return i + 1;
        case 't':
            if (run >= 5) { out_ += longTime(); return i + 5; }
            break;
        case 'c': {
            QString general;
            if (d != dateBase()) general = shortDate();
            if (parts_.secondOfDay != 0) {
                if (!general.isEmpty()) general += QLatin1Char(' ');
                general += longTime();
            }
            out_ += general;
            return i + 1;
        }
        default:
            break;
        }
        afterHour_ = afterHour;   // literals keep "m" after "h:" a minute
        out_ += c;
        return i + 1;
    }

    const DateParts& parts_;
    const QString& pattern_;
    const bool twelveHour_;
    bool afterHour_ = false;
    QString out_;
};

} // namespace

// --- rounding -----------------------------------------------------------------

double RoundHalfEven(double value, int digits) {
    if (!std::isfinite(value)) return value;
    if (digits <= 0) return roundIntegerHalfEven(value);
    const double scale = std::pow(10.0, std::min(digits, 22));
    const double scaled = value * scale;
    if (!std::isfinite(scaled)) return value;
    return roundIntegerHalfEven(scaled) / scale;
}

std::optional<int16_t> CInt(double value) {
    const double r = roundIntegerHalfEven(value);
    if (!(r >= -32768.0 && r <= 32767.0)) return std::nullopt;   // also NaN
    return int16_t(r);
}

std::optional<int32_t> CLng(double value) {
    const double r = roundIntegerHalfEven(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) return std::nullopt;
    return int32_t(r);
}

// --- number to text -------------------------------------------------------------

QString CStrSingle(float value) { return generalForm(double(value), 7); }
QString CStrDouble(double value) { return generalForm(value, 15); }

int CStrSingleChars(float value, char* buffer) { return generalChars(double(value), 7, buffer); }
QString StrSingle(float value) { return strForm(CStrSingle(value)); }
QString StrDouble(double value) { return strForm(CStrDouble(value)); }

// --- text to number -------------------------------------------------------------

double Val(const QString& text) {
    // References and counts are most often nothing but digits: read them
    // directly (up to 15 digits a double holds exactly).
    if (!text.isEmpty() && text.size() <= 15) {
        int64_t whole = 0;
        qsizetype i = 0;
        for (; i < text.size(); ++i) {
            const char16_t u = text[i].unicode();
            if (u < u'0' || u > u'9') break;
            whole = whole * 10 + (u - u'0');
        }
        if (i == text.size()) return double(whole);
    }
    const NumberScan scan = scanNumber(withoutValBlanks(text));
    return scan.value.value_or(0.0);
}

std::optional<double> LeadingDecimal(QStringView text) {
    const NumberScan scan = scanDecimal(text, false);
    if (!scan.complete) return 0.0;
    return scan.value;
}

bool IsNumeric(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return false;
    const NumberScan scan = scanNumber(trimmed);
    return scan.complete && scan.length == trimmed.size() && scan.value.has_value();
}

std::optional<double> CDbl(const QString& text) {
    const QString trimmed = text.trimmed();
    const NumberScan scan = scanNumber(trimmed);
    if (!scan.complete || scan.length != trimmed.size() || trimmed.isEmpty()) return std::nullopt;
    return scan.value;
}

QString Hex(int32_t value) { return QString::number(uint32_t(value), 16).toUpper(); }

// --- dates ---------------------------------------------------------------------

double ToVbDate(const QDateTime& when) {
    if (!when.isValid()) return 0.0;
    const QDateTime local = when.toLocalTime();
    const int64_t day = dateBase().daysTo(local.date());
    return encodeDate(day, double(local.time().msecsSinceStartOfDay()) / kMsecsPerDay);
}

QDateTime FromVbDate(double date) {
    int64_t day = 0;
    double fraction = 0.0;
    if (!splitDate(date, &day, &fraction)) return {};
    int64_t msecs = int64_t(std::llround(fraction * kMsecsPerDay));
    if (msecs >= 86400000) {
        msecs -= 86400000;
        ++day;
    }
    return QDateTime(dateBase().addDays(day), QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

double DateSerial(int year, int month, int day) {
    // Two-digit years as VB reads them: 0..29 are 2000..2029, 30..99 1930..1999.
    int64_t y = year;
    if (y >= 0 && y <= 29) y += 2000;
    else if (y >= 30 && y <= 99) y += 1900;
    // Months and days out of range carry over: month 13 is January of the
    // next year, day 0 the last day of the month before.
    const int64_t m0 = int64_t(month) - 1;
    const int64_t carry = m0 >= 0 ? m0 / 12 : -((-m0 + 11) / 12);
    y += carry;
    const int m = int(m0 - carry * 12) + 1;
    if (y < -100000 || y > 100000) return 0.0;
    const QDate first(int(y), m, 1);
    return double(dateBase().daysTo(first) + int64_t(day) - 1);
}

double TimeSerial(int hour, int minute, int second) {
    const int64_t total = int64_t(hour) * 3600 + int64_t(minute) * 60 + int64_t(second);
    const int64_t day = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
    const int64_t rest = total - day * 86400;
    return encodeDate(day, double(rest) / kSecondsPerDay);
}

double Now() {
    // VB's Now has whole seconds.
    const QDateTime now = QDateTime::currentDateTime();
    const QTime t = now.time();
    return ToVbDate(QDateTime(now.date(), QTime(t.hour(), t.minute(), t.second())));
}

double Date() { return double(dateBase().daysTo(QDate::currentDate())); }

double Timer() { return double(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0; }

QString FormatDate(double date, const QString& pattern) {
    const DateParts parts = datePartsRoundedToSecond(date);
    if (!parts.date.isValid()) return {};
    return DateFormatter(parts, pattern).run();
}

} // namespace orvale::platform::vb
