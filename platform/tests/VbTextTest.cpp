/*
 * Pins down the vb conversions with tables of inputs and expected results: rounding, number to
 * text, text to number, hexadecimal, and dates held as day counts. The fast number formatting is
 * also compared with snprintf over a large generated set. Three readers of number text are kept
 * apart by their tables: Val is the most lenient, LeadingDecimal reads a stricter prefix, and CDbl
 * needs the whole text.
 */
#include "platform/VbText.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>
#include <limits>

namespace vb = orvale::platform::vb;

namespace {

// A tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The range is checked after
// rounding: -32768.5 is below the 16-bit range but rounds to -32768 and fits, while 32767.5 rounds
// to 32768 and does not.
TEST(VbRounding, CIntAndCLngRoundHalfToEvenAndReportOverflow) {
    // An empty optional stands for overflow, and also for NaN and infinity.
    struct Case { double value; std::optional<int16_t> cint; std::optional<int32_t> clng; };
    const Case cases[] = {
        {2.5, 2, 2},           {3.5, 4, 4},          {-2.5, -2, -2},      {-3.5, -4, -4},
        {0.5, 0, 0},           {1.5, 2, 2},          {2.4999, 2, 2},      {2.5001, 3, 3},
        {-0.4, 0, 0},          {32767.0, 32767, 32767},
        {32767.5, std::nullopt, 32768},               // rounds to 32768: overflow
        {-32768.5, -32768, -32768},                    // rounds to the even -32768
        {-32769.0, std::nullopt, -32769},
        {2147483647.4, std::nullopt, 2147483647},
        {2147483647.5, std::nullopt, std::nullopt},
        {-2147483648.5, std::nullopt, -2147483647 - 1},
        {std::nan(""), std::nullopt, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(vb::CInt(c.value), c.cint);
        EXPECT_EQ(vb::CLng(c.value), c.clng);
    }
}

TEST(VbRounding, RoundWithDigits) {
    // 0.125 and 0.375 are exact in binary, so both are true ties at two digits: one goes down to
    // the even 2, the other up to the even 8.
    EXPECT_DOUBLE_EQ(vb::RoundHalfEven(0.125, 2), 0.12);
    EXPECT_DOUBLE_EQ(vb::RoundHalfEven(0.375, 2), 0.38);
    EXPECT_DOUBLE_EQ(vb::RoundHalfEven(-1.5), -2.0);
    EXPECT_DOUBLE_EQ(vb::RoundHalfEven(12.3456, 1), 12.3);
}

TEST(VbNumberText, SingleGeneralForm) {
    // The two texts differ in two ways: str puts a space where a minus sign would stand and drops
    // the zero before the point, so 0.1 is "0.1" in one and " .1" in the other.
    struct Case { float value; const char* cstr; const char* str; };
    // Seven significant digits. Fixed notation runs from 0.0001 up to seven whole digits: 1234567
    // stays as it is, while 12345678 becomes 1.234568E+07 and 0.00001 becomes 1E-05. Negative zero
    // loses its sign.
    const Case cases[] = {
        {0.1f, "0.1", " .1"},
        {1.0f / 3.0f, "0.3333333", " .3333333"},
        {-0.5f, "-0.5", "-.5"},
        {0.0f, "0", " 0"},
        {-0.0f, "0", " 0"},
        {1.5e-5f, "1.5E-05", " 1.5E-05"},
        {1e-5f, "1E-05", " 1E-05"},
        {0.0001f, "0.0001", " .0001"},
        {99999.99f, "99999.99", " 99999.99"},
        {1234567.0f, "1234567", " 1234567"},
        {12345678.0f, "1.234568E+07", " 1.234568E+07"},
        {1e7f, "1E+07", " 1E+07"},
        {123456789.0f, "1.234568E+08", " 1.234568E+08"},
        {1e15f, "1E+15", " 1E+15"},
        {-42.0f, "-42", "-42"},
        {3.4028235e38f, "3.402823E+38", " 3.402823E+38"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cstr);
        EXPECT_EQ(vb::CStrSingle(c.value), QString::fromLatin1(c.cstr));
        EXPECT_EQ(vb::StrSingle(c.value), QString::fromLatin1(c.str));
    }
}

TEST(VbNumberText, DoubleGeneralForm) {
    struct Case { double value; const char* cstr; const char* str; };
    // Fifteen significant digits, which hides the binary error of 0.1 + 0.2 but shows that of a
    // widened 0.1f. The change to an exponent comes at 1E+15, the first whole number with sixteen
    // digits.
    const Case cases[] = {
        {0.1 + 0.2, "0.3", " .3"},
        {1.0 / 3.0, "0.333333333333333", " .333333333333333"},
        {0.1f, "0.100000001490116", " .100000001490116"},   // a Single widened to Double
        {999999999999999.0, "999999999999999", " 999999999999999"},
        {1e15, "1E+15", " 1E+15"},
        {123456789012345678.0, "1.23456789012346E+17", " 1.23456789012346E+17"},
        {1e-300, "1E-300", " 1E-300"},
        {-2.5e-7, "-2.5E-07", "-2.5E-07"},
        {1.7976931348623157e308, "1.79769313486232E+308", " 1.79769313486232E+308"},
        {-0.0, "0", " 0"},
        {39156.5, "39156.5", " 39156.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cstr);
        EXPECT_EQ(vb::CStrDouble(c.value), QString::fromLatin1(c.cstr));
        EXPECT_EQ(vb::StrDouble(c.value), QString::fromLatin1(c.str));
    }
}

// The fast paths of the general form (whole numbers, Singles in fixed
// notation) against the exact formatting of the C library, over a wide spread
// of values: every decade, fractions with few and with many digits, values
// next to rounding ties and to powers of ten.
TEST(VbNumberText, FastPathsGiveTheExactGeneralForm) {
    auto exact = [](double value, int digits) {
        // The %G conversion would print negative zero as "-0", so zero is handled apart.
        if (value == 0) return QStringLiteral("0");
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
        return QString::fromLatin1(buffer);
    };
    // The fixed seed makes a failure repeatable. The generator relies on unsigned arithmetic
    // wrapping at 32 bits.
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    std::vector<float> values = {1e-4f, 9.9999995e-5f, 0.99999997f, 9999999.0f, 1e7f, 8388607.5f, 0.5f, 2.5f,
                                 0.125f, 12.25f, 1234567.0f, 123456.7f, 0.1f, 0.3f, 180.5f, 1.0000001f};
    // Each power of ten of the fixed range and its two neighbours, where the
    // decimal exponent changes.
    for (int k = -4; k <= 7; ++k) {
        const float power = float(std::pow(10.0, k));
        values.insert(values.end(), {std::nextafter(power, 0.0f), power, std::nextafter(power, 1e9f)});
    }
    for (int i = 0; i < 200000; ++i) {
        // The mask keeps the sign and the 23 fraction bits, and the exponent field is set to
        // 100..159, that is 2^-27 to 2^32. Infinity, NaN and subnormal values therefore cannot
        // occur.
        const uint32_t bits = (next() & 0x807FFFFFu) | (uint32_t(100 + next() % 60) << 23);   // about 1e-8..1e10
        float f;
        std::memcpy(&f, &bits, sizeof f);
        values.push_back(f);
        // Thousandths from -1000.000 to 999.999: values with few decimal digits.
        values.push_back(float(int32_t(next() % 2000000) - 1000000) / 1000.0f);
        // Eighths are exact in binary, so some are true ties at seven digits: 12499.875 has eight
        // digits and must round to 12499.88.
        values.push_back(float(next() % 100000) / 8.0f);
    }
    for (const float f : values) {
        // Widening a float to double is exact, so snprintf formats the very same value. The
        // assertion is fatal to stop at the first mismatch instead of reporting thousands.
        ASSERT_EQ(vb::CStrSingle(f), exact(double(f), 7)) << f;
        char buffer[64];
        // The returned count marks the end of the text, so nothing here depends on a terminator in
        // the buffer.
        ASSERT_EQ(QString::fromLatin1(buffer, vb::CStrSingleChars(f, buffer)), vb::CStrSingle(f));
    }
    for (const double d : {1e14, 123456789012345.0, 1e15, -42.0, 100001.0, 0.5, 1.0 / 3.0})
        EXPECT_EQ(vb::CStrDouble(d), exact(d, 15)) << d;
}

TEST(VbTextNumber, ValReadsTheLeadingNumber) {
    struct Case { const char* text; double value; };
    // Spaces, tabs and line feeds are skipped even inside a number, so "1 2 3" is 123, but a
    // carriage return ends it. An exponent without digits is ignored. Up to four hex digits are
    // read as a signed 16-bit value, so &HFFFF is -1, unless a trailing & widens it to 65535.
    // Overflow gives 0.
    const Case cases[] = {
        {"12abc", 12},      {"abc", 0},          {"  -3.5x", -3.5},   {"1,5", 1},
        {"1e3", 1000},      {"1E+3", 1000},      {"2.5e-1", 0.25},    {"1d2", 100},
        {"1e", 1},          {"1e+", 1},          {"&H1F", 31},        {"&h1f", 31},
        {"&O17", 15},       {"&HFFFF", -1},      {"&H8000", -32768},  {"&H10000", 65536},
        {"&HFFFFFFFF", -1}, {"&HFFFF&", 65535},  {"&H100000000", 0},  {"&H", 0},           {"&Z1", 0},          {"1 2 3", 123},
        {"\t4\n5", 45},     {"- 7", -7},         {".5", 0.5},         {"+5", 5},
        {"--5", 0},         {"1.2.3", 1.2},      {"", 0},             {"-", 0},
        {"1e400", 0},       {"1e-400", 0},       {"\r5", 0},
        // plain digits, read without the general scan: up to 15 exactly
        {"0012", 12},       {"99999", 99999},    {"123456789012345", 123456789012345.0},
        {"1234567890123456", 1234567890123456.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(vb::Val(QString::fromLatin1(c.text)), c.value);
    }
}

// The reader of stored number texts: a point always, nothing skipped, no
// radix or "D" exponent, and an overflow told apart from "no number".
TEST(VbTextNumber, LeadingDecimalReadsTheStoredForm) {
    struct Case { const char* text; std::optional<double> value; };
    // Unlike Val, a blank ends the number, so " 5" is 0 and "1 2" is 1. Only overflow gives an
    // empty optional; text without a number gives 0, and so does underflow.
    const Case cases[] = {
        {"212.25", 212.25}, {"-2.5x", -2.5},     {"+.5", 0.5},        {"7.", 7},
        {"1E+07", 1e7},     {"1.5e-05", 1.5e-5}, {"3e", 3},           {"3e+", 3},
        {"1,5", 1},         {"1d2", 1},          {"&H10", 0},         {" 5", 0},
        {"1 2", 1},         {"", 0},             {"-", 0},            {"+e5", 0},
        {".", 0},           {"1e400", {}},       {"-1e400", {}},      {"1e-400", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(vb::LeadingDecimal(QString::fromLatin1(c.text)), c.value);
    }
}

TEST(VbTextNumber, IsNumericAndCDblNeedTheWholeText) {
    struct Case { const char* text; std::optional<double> value; };
    // Blanks around the number are accepted, but not within it. Overflow counts as not numeric
    // here, so IsNumeric and CDbl must agree in every row.
    const Case cases[] = {
        {"12", 12},        {" -1.5 ", -1.5},   {"1e3", 1000},       {"&HFF", 255},
        {".5", 0.5},       {"5.", 5},          {"12abc", {}},       {"", {}},
        {"  ", {}},        {".", {}},          {"-", {}},           {"1e", {}},
        {"&H", {}},        {"1 2", {}},        {"1,5", {}},         {"1e400", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(vb::IsNumeric(text), c.value.has_value());
        EXPECT_EQ(vb::CDbl(text), c.value);
    }
}

TEST(VbTextNumber, HexOfTwosComplement) {
    EXPECT_EQ(vb::Hex(255), QStringLiteral("FF"));
    EXPECT_EQ(vb::Hex(0), QStringLiteral("0"));
    EXPECT_EQ(vb::Hex(-1), QStringLiteral("FFFFFFFF"));
    // Written as a subtraction because 2147483648 does not fit an int, so negating it would not
    // give an int constant.
    EXPECT_EQ(vb::Hex(-2147483647 - 1), QStringLiteral("80000000"));
}

TEST(VbDates, DaysSinceTheEndOf1899) {
    struct Case { int y, m, d, h, n, s; double value; };
    // Day 0 is 30 December 1899. Before it the whole part counts backwards while the fraction
    // still runs forwards: -1.25 is 06:00 on 29 December, not 18:00 on the 28th as plain
    // arithmetic would give.
    const Case cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0},     {1899, 12, 31, 0, 0, 0, 1.0},
        {1900, 1, 1, 0, 0, 0, 2.0},       {2007, 3, 15, 12, 0, 0, 39156.5},
        {1899, 12, 29, 6, 0, 0, -1.25},   // fraction is the time after midnight
        {1899, 12, 30, 18, 0, 0, 0.75},   {100, 1, 1, 0, 0, 0, -657434.0},
        {9999, 12, 31, 0, 0, 0, 2958465.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const QDateTime when(QDate(c.y, c.m, c.d), QTime(c.h, c.n, c.s));
        EXPECT_DOUBLE_EQ(vb::ToVbDate(when), c.value);
        EXPECT_EQ(vb::FromVbDate(c.value), when);
    }
    // 3,000,000 lies beyond 2958465, the last day of the year 9999.
    EXPECT_FALSE(vb::FromVbDate(3e6).isValid());
    EXPECT_FALSE(vb::FromVbDate(std::nan("")).isValid());
    // Rounding to the millisecond may carry into the next day.
    EXPECT_EQ(vb::FromVbDate(0.9999999999), QDateTime(QDate(1899, 12, 31), QTime(0, 0)));
}

TEST(VbDates, DateSerialAndTimeSerialCarryOver) {
    EXPECT_DOUBLE_EQ(vb::DateSerial(2007, 3, 15), 39156.0);
    EXPECT_DOUBLE_EQ(vb::DateSerial(2007, 13, 1), vb::DateSerial(2008, 1, 1));
    EXPECT_DOUBLE_EQ(vb::DateSerial(2007, 1, 0), vb::DateSerial(2006, 12, 31));
    // Month 0 is the December before, and counting on down, month -12 is December of 2005. Day 0
    // works alike and gives the last day of the previous month.
    EXPECT_DOUBLE_EQ(vb::DateSerial(2007, 0, 1), vb::DateSerial(2006, 12, 1));
    EXPECT_DOUBLE_EQ(vb::DateSerial(2007, -12, 1), vb::DateSerial(2005, 12, 1));
    EXPECT_DOUBLE_EQ(vb::DateSerial(2008, 2, 30), vb::DateSerial(2008, 3, 1));
    EXPECT_DOUBLE_EQ(vb::DateSerial(7, 3, 15), 39156.0);   // two-digit years
    EXPECT_DOUBLE_EQ(vb::DateSerial(99, 1, 1), vb::DateSerial(1999, 1, 1));
    EXPECT_DOUBLE_EQ(vb::TimeSerial(12, 0, 0), 0.5);
    EXPECT_DOUBLE_EQ(vb::TimeSerial(6, -15, 0), vb::TimeSerial(5, 45, 0));
    EXPECT_DOUBLE_EQ(vb::TimeSerial(25, 0, 0), 1.0 + 1.0 / 24.0);
    // The plain sum, -1/24, would read as 01:00 on 30 December because the fraction counts
    // forwards, so the result has to be day -1 plus 23 hours.
    EXPECT_DOUBLE_EQ(vb::TimeSerial(-1, 0, 0), -1.0 - 23.0 / 24.0);   // 29 Dec 1899 23:00
}

TEST(VbDates, NowDateAndTimerAgree) {
    const double now = vb::Now();
    const double today = vb::Date();
    EXPECT_EQ(std::floor(now), today);
    // The subtraction leaves a tiny binary error, so the second is recovered by rounding. Near day
    // 45000 doubles lie less than a microsecond apart, which the tolerance of 1e-4 below easily
    // covers.
    const double secondOfDay = std::round((now - today) * 86400.0);
    // The clock may move on between the calls, hence the two seconds.
    EXPECT_NEAR(secondOfDay, vb::Timer(), 2.0);
    EXPECT_NEAR((now - today) * 86400.0, secondOfDay, 1e-4) << "Now has whole seconds";
}

TEST(VbDates, FormatPatterns) {
    const double when = vb::DateSerial(2007, 3, 5) + vb::TimeSerial(14, 7, 9);
    struct Case { const char* pattern; const char* text; };
    // An m means minutes after an hour and the month otherwise, which "dd mm hh mm" shows in one
    // pattern. Quoted text and a character after a backslash are copied as they are. The day of
    // the year is 31 + 28 + 5 = 64, and weekdays count from Sunday as 1.
    const Case cases[] = {
        {"yyyymmdd", "20070305"},           {"hh:nn:ss", "14:07:09"},
        {"hh:mm:ss", "14:07:09"},           {"h:m", "14:7"},
        {"dd/mm/yyyy", "05/03/2007"},       {"d/m/yy", "5/3/07"},
        {"mmm", "Mar"},                     {"mmmm", "March"},
        {"ddd", "Mon"},                     {"dddd", "Monday"},
        {"YYYY-MM-DD", "2007-03-05"},       {"hh:nn AM/PM", "02:07 PM"},
        {"h a/p", "2 p"},                   {"y", "64"},
        {"w", "2"},                         {"q", "1"},
        {"\"at\" hh\\h", "at 14h"},         {"dd mm hh mm", "05 03 14 07"},
        {"[yyyy]", "[2007]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(vb::FormatDate(when, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.text));
    }
    // The half hour after midnight is 12:30, not 0:30, and the marker takes its case from the
    // pattern.
    EXPECT_EQ(vb::FormatDate(vb::TimeSerial(0, 30, 0), QStringLiteral("h:nn am/pm")), QStringLiteral("12:30 am"));
    // Just before midnight rounds to the next day's 00:00:00.
    EXPECT_EQ(vb::FormatDate(0.99999999, QStringLiteral("dd hh:nn:ss")), QStringLiteral("31 00:00:00"));
    EXPECT_EQ(vb::FormatDate(-1.25, QStringLiteral("yyyy-mm-dd hh:nn")), QStringLiteral("1899-12-29 06:00"));
}

} // namespace
