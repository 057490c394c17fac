// VB-like conversions of numbers, texts and dates.  Stored texts, timing rules
// and file names depend on these giving exactly what the system always gave:
// banker's rounding, the general text form of Single (7 significant digits) and
// Double (15), the leading-number reader, "&H" hex, and dates as days since
// 30 December 1899 with the time of day as the fraction.
#pragma once
#include "platform/export.h"
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

namespace orvale::platform::vb {

// Round half to even, as VB's CInt/CLng/Round do.
ORVALE_PLATFORM_EXPORT double RoundHalfEven(double value, int digits = 0);

// CInt/CLng: half-to-even rounding; nullopt when the result does not fit
// (VB raises "Overflow" there).  Callers choose what an overflow means.
ORVALE_PLATFORM_EXPORT std::optional<int16_t> CInt(double value);
ORVALE_PLATFORM_EXPORT std::optional<int32_t> CLng(double value);

// The general text form of CStr/Str$: Single with 7 significant digits, Double
// with 15; no trailing zeros, no leading zero before the point ("0.5" is ".5"
// only for Str$; CStr gives "0.5"), exponent form "1E+07" / "1E-05" when the
// decimal exponent is below -4 or at least the digit count (so a Single of
// 10000000 is "1E+07", a Double of 1E+14 "100000000000000").  Never "-0".
// Str$ puts a leading blank before non-negative numbers.
ORVALE_PLATFORM_EXPORT QString CStrSingle(float value);
ORVALE_PLATFORM_EXPORT QString CStrDouble(double value);
// CStrSingle as ASCII into `buffer` (at least 64 bytes), for writers of large
// files; returns the length.
ORVALE_PLATFORM_EXPORT int CStrSingleChars(float value, char* buffer);
ORVALE_PLATFORM_EXPORT QString StrSingle(float value);   // Str$ form
ORVALE_PLATFORM_EXPORT QString StrDouble(double value);  // Str$ form

// Val(): reads the leading number of a text, skipping blanks, tabs and line
// feeds anywhere in it; "&H1F" and "&O17" are hex and octal (an Integer up
// to 16 bits, so "&HFFFF" is -1; a Long up to 32 bits or with a trailing "&");
// 0 when there is no number, and 0 for a number too large for a Double or a
// radix number beyond 32 bits (VB raises "Overflow" there).
ORVALE_PLATFORM_EXPORT double Val(const QString& text);

// The leading decimal number of a stored text (a log item's text form, a date
// expression's offset): an optional sign, digits, an optional point and
// digits, an optional exponent ("E" or "e", a sign, digits), always with a
// point whatever the process locale.  Unlike Val nothing is skipped and there
// is no "&H" form or "D" exponent.  0 when the text does not start with a
// number; nullopt when the number is too large for a Double.
ORVALE_PLATFORM_EXPORT std::optional<double> LeadingDecimal(QStringView text);

// IsNumeric(): the whole text (trimmed) reads as a number in the C locale
// ("12", "-1.5", "1e3", "&HFF").
ORVALE_PLATFORM_EXPORT bool IsNumeric(const QString& text);

// CDbl/CSng of a text: nullopt when the text is not numeric ("Type mismatch").
ORVALE_PLATFORM_EXPORT std::optional<double> CDbl(const QString& text);

// Hex$(): upper-case hex of the 32-bit two's-complement value.
ORVALE_PLATFORM_EXPORT QString Hex(int32_t value);

// Dates: days since 30 December 1899 (local time), time of day as fraction.
ORVALE_PLATFORM_EXPORT double ToVbDate(const QDateTime& when);
ORVALE_PLATFORM_EXPORT QDateTime FromVbDate(double date);
ORVALE_PLATFORM_EXPORT double DateSerial(int year, int month, int day);
ORVALE_PLATFORM_EXPORT double TimeSerial(int hour, int minute, int second);
ORVALE_PLATFORM_EXPORT double Now();          // the current local date and time
ORVALE_PLATFORM_EXPORT double Date();         // today, whole days
ORVALE_PLATFORM_EXPORT double Timer();        // seconds since local midnight

// Format() of a date with the VB pattern letters the system uses: yyyy, yy,
// mm/m (month, or minutes after h/hh), dd/d, hh/h, nn/n, ss/s, ddd, mmm,
// dddd, mmmm, AM/PM; other characters are copied.
ORVALE_PLATFORM_EXPORT QString FormatDate(double date, const QString& pattern);

} // namespace orvale::platform::vb
