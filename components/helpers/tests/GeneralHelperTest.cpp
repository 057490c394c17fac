/*
 * Checks the general and the date-time helper through their shared instances, mostly with tables
 * of input and expected output. The formatter and the reader of time texts are tested against each
 * other as well as against fixed texts. Serial dates are compared with the platform's general date
 * formatter. The wait tests measure real time and need a running Qt application, because they rely
 * on timers being delivered while the helper waits.
 */
#include "components/helpers/DateTimeHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "platform/VbText.h"
#include <gtest/gtest.h>
#include <set>

namespace orvale::helpers {
namespace {

// PadText fills on the left and PadRight on the right. The width is also a limit: nine characters
// cut to 8 lose the last one, and width 0 gives an empty text. An empty fill text means spaces.
TEST(GeneralHelper, PaddingAndHex) {
    auto& g = General();
    EXPECT_EQ(g.PadText(QStringLiteral("7A"), 8, QStringLiteral("0")), QStringLiteral("0000007A"));
    EXPECT_EQ(g.PadText(QStringLiteral("ORV12345X"), 8, QStringLiteral("0")), QStringLiteral("ORV12345"));
    EXPECT_EQ(g.PadText(QStringLiteral("ab"), 4, QString()), QStringLiteral("  ab"));
    EXPECT_EQ(g.PadRight(QStringLiteral("ab"), 4, QStringLiteral("*")), QStringLiteral("ab**"));
    EXPECT_EQ(g.PadText(QStringLiteral("ab"), 0, QStringLiteral("0")), QString());
    EXPECT_EQ(g.HexDigits(255, 4), QStringLiteral("00FF"));
    // Too few digits keep the low end: 0x12345 in four digits is 2345. Negative numbers appear in
    // two's complement.
    EXPECT_EQ(g.HexDigits(0x12345, 4), QStringLiteral("2345"));
    EXPECT_EQ(g.HexDigits(-1, 8), QStringLiteral("FFFFFFFF"));
}

TEST(GeneralHelper, NumberLimits) {
    auto& g = General();
    EXPECT_EQ(g.MinimumOf(-3, 2), -3);
    EXPECT_EQ(g.MaximumOfLong(-3, 2), 2);
    EXPECT_EQ(g.MaximumOf(1.5, -2.0), 1.5);
    EXPECT_EQ(g.ClampNumber(12.0, 0.0, 10.0), 10.0);
    EXPECT_EQ(g.ClampNumber(-1.0, 0.0, 10.0), 0.0);
    EXPECT_EQ(g.ClampLong(5, 0, 10), 5);
}

// A refused key comes back as 0, an accepted one unchanged. Mode 1 takes digits but no point, mode
// 2 adds point, minus and letters, and mode 4 lets a space through but not backslash, quote or
// asterisk. Code 8 must pass in modes 1 and 4, while code 2 is refused in mode 4.
TEST(GeneralHelper, KeyFilter) {
    auto& g = General();
    const struct {
        int16_t key;
        int32_t mode;
        int16_t expected;
    } cases[] = {
        {'5', 1, '5'}, {'a', 1, 0}, {'.', 1, 0}, {8, 1, 8}, {22, 1, 22},
        {'.', 2, '.'}, {'-', 2, '-'}, {'x', 2, 'x'}, {'Q', 2, 'Q'}, {' ', 2, 0}, {'\\', 2, 0},
        {'a', 4, 'a'}, {' ', 4, ' '}, {'\\', 4, 0}, {'"', 4, 0}, {'*', 4, 0}, {2, 4, 0}, {8, 4, 8},
        {'a', 0, 'a'},
    };
    for (const auto& c : cases) EXPECT_EQ(g.FilterKey(c.key, c.mode), c.expected) << c.key << "/" << c.mode;
}

// The text must be exactly one character, so "12" and "" fail although "1" alone would do. Class 1
// accepts the point, unlike mode 1 of FilterKey.
TEST(GeneralHelper, CharacterClasses) {
    auto& g = General();
    const struct {
        const char* text;
        int32_t characterClass;
        bool expected;
    } cases[] = {
        {"0", 1, true}, {"9", 1, true}, {".", 1, true}, {"a", 1, false}, {"-", 1, false}, {" ", 1, false},
        {"12", 1, false}, {"", 1, false}, {"-", 2, true}, {"x", 2, false}, {"x", 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(g.IsCharacterOfClass(QString::fromLatin1(c.text), c.characterClass), c.expected)
            << c.text << "/" << c.characterClass;
}

// Each axis is judged by itself: offsets of 3 and 3 stay within 4, while 5 or 6 on one axis is
// enough to leave, whatever the other does.
TEST(GeneralHelper, DragThreshold) {
    auto& g = General();
    EXPECT_TRUE(g.WithinDragThreshold(103, 97, 100, 100, 4));
    EXPECT_FALSE(g.WithinDragThreshold(105, 100, 100, 100, 4));
    EXPECT_FALSE(g.WithinDragThreshold(100, 94, 100, 100, 4));
}

// Rounding comes before splitting into fields, so 59.96 carries to 0:01:00.0 and never shows 60
// seconds. The time of day wraps at 86400: 86399.6 becomes 00:00:00 and 90000 becomes 01:00:00.
// Short styles have no hours, so 3900 is 65:00. Infinity reads as zero, and the remaining styles
// drop their minus sign at zero or below.
TEST(DateTimeHelper, FormatSecondsStyles) {
    auto& dt = DateTime();
    const struct {
        double seconds;
        int32_t style;
        const char* text;
    } cases[] = {
        {3725.44, fsDuration, "1:02:05.4"}, {0, fsDuration, "0:00:00.0"}, {-2.5, fsDuration, "-0:00:02.5"},
        {59.96, fsDuration, "0:01:00.0"},
        {3725.4, fsTimeOfDay, "01:02:05"}, {86399.6, fsTimeOfDay, "00:00:00"}, {90000, fsTimeOfDay, "01:00:00"},
        {205.4, fsShort, "3:25"}, {3900, fsShort, "65:00"},
        {205.44, fsShortTenths, "3:25.4"},
        {205, fsShortPadded, "03:25"}, {5, fsShortPadded, "00:05"},
        {1.0 / 0.0, fsDuration, "0:00:00.0"},
        {3725.4, fsElapsedLong, "1:02:05"}, {205.44, fsElapsed, "3:25.4"},
        {3725.4, fsRemainingLong, "-1:02:05"}, {205.44, fsRemaining, "-3:25.4"},
        {0, fsRemaining, "0:00.0"}, {-4, fsRemaining, "0:00.0"}, {-4, fsRemainingLong, "0:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dt.FormatSeconds(c.seconds, c.style), QString::fromLatin1(c.text)) << c.seconds << "/" << c.style;
}

TEST(DateTimeHelper, TimeTextReaderReadsTheFormatterBack) {
    auto& dt = DateTime();
    auto& g = General();
    // The last value stays below 86400, because the time-of-day style would wrap and could not be
    // read back.
    for (double seconds : {0.0, 0.5, 59.9, 61.2, 3599.9, 3725.4, 86399.0}) {
        for (int32_t style : {fsDuration, fsTimeOfDay, fsElapsedLong, fsElapsed, fsRemainingLong, fsRemaining}) {
            // Starts at a value no case expects, so a reader that leaves it untouched is noticed.
            double back = -1;
            ASSERT_TRUE(g.TimeTextToSeconds(dt.FormatSeconds(seconds, style), style, back));
            // These styles show no tenths, so 3725.4 comes back as 3725; the others keep one
            // decimal. The remaining styles write a minus sign, yet the reader must return the
            // positive number.
            const bool whole = style == fsTimeOfDay || style == fsElapsedLong || style == fsRemainingLong;
            const double expected = whole ? std::round(seconds) : std::round(seconds * 10) / 10;
            EXPECT_NEAR(back, expected, 1e-9) << seconds << "/" << style;
        }
    }
    double seconds = 1;
    for (const char* bad : {"", "abc", "1:x:00", "1:2:3:4", "-", "1.2.3", ":5"}) {
        EXPECT_FALSE(g.TimeTextToSeconds(QString::fromLatin1(bad), fsDuration, seconds)) << bad;
        // A refused text must also clear the result: the variable held 1 before the first one.
        EXPECT_EQ(seconds, 0.0);
    }
    // In the duration style the minus sign is part of the value and survives reading.
    ASSERT_TRUE(g.TimeTextToSeconds(QStringLiteral("-0:00:02.5"), fsDuration, seconds));
    EXPECT_EQ(seconds, -2.5);
}

// Times carry across midnight both ways: 86000 + 1000 = 87000 leaves 600 on the next day, and 600
// - 3600 = -3000 becomes 83400 on the day before.
TEST(DateTimeHelper, SerialDateArithmetic) {
    auto& dt = DateTime();
    const tySerialDate late{39156, 86000.0f};
    const tySerialDate next = dt.AddSeconds(late, 1000.0f);
    EXPECT_EQ(next.SerialDate, 39157);
    EXPECT_FLOAT_EQ(next.SerialTime, 600.0f);
    const tySerialDate back = dt.AddSeconds(tySerialDate{39157, 600.0f}, -3600.0f);
    EXPECT_EQ(back.SerialDate, 39156);
    EXPECT_FLOAT_EQ(back.SerialTime, 83400.0f);
    EXPECT_TRUE(dt.IsLater(next, late));
    EXPECT_TRUE(dt.IsEarlier(late, next));
    // Equal moments are not later than each other; the comparison is strict.
    EXPECT_FALSE(dt.IsLater(late, late));
    EXPECT_EQ(dt.SerialDateText(tySerialDate{39156, 3725.0f}), QStringLiteral("2007-03-15 01:02:05"));
}

// The day part is written by the moment's own text for the usual years: it
// must be the general formatter's text of that day, leap days and the years'
// edges included, and days beyond those years still read as that formatter says.
TEST(DateTimeHelper, SerialDateTextDayIsTheFormattersDay) {
    auto& dt = DateTime();
    for (int32_t day : {-700000, -1, 0, 1, 2, 60, 61, 366, 36525, 36585, 73050, 2958465, 2958466}) {
        SCOPED_TRACE(day);
        EXPECT_EQ(dt.SerialDateText(tySerialDate{day, 0.0f}),
                  platform::vb::FormatDate(double(day), QStringLiteral("yyyy-mm-dd")) + QStringLiteral(" 00:00:00"));
    }
    // The last second of the day is used so that rounding up into the next day would show. ASSERT
    // stops at the first mismatch instead of reporting up to 15000.
    for (int32_t day = 36000; day < 51000; ++day)
        ASSERT_EQ(dt.SerialDateText(tySerialDate{day, 86399.0f}).left(10),
                  platform::vb::FormatDate(double(day), QStringLiteral("yyyy-mm-dd")))
            << day;
}

TEST(GeneralHelper, Soundex) {
    auto& g = General();
    EXPECT_EQ(g.SoundexText(QStringLiteral("Robert")), QStringLiteral("R163"));
    // S and c share code 2 and the h between them does not separate them, so they count once.
    EXPECT_EQ(g.SoundexText(QStringLiteral("Ashcraft")), QStringLiteral("A261"));
    // The z merges with the c before it, but the vowel a separates them from k, which gives the
    // second 2.
    EXPECT_EQ(g.SoundexText(QStringLiteral("Tymczak")), QStringLiteral("T522"));
    EXPECT_EQ(g.SoundexText(QStringLiteral("Lee")), QStringLiteral("L000"));
    EXPECT_EQ(g.SoundexText(QStringLiteral("123")), QString());
}

} // namespace
} // namespace orvale::helpers

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <thread>

namespace orvale::helpers {
namespace {

// The timer is due after 10 ms and nothing else here runs events, so it can only fire if the wait
// itself processes them.
TEST(DateTimeHelper, WaitSecondsProcessesEvents) {
    bool fired = false;
    QTimer::singleShot(10, [&fired] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    DateTime().WaitSeconds(0.1);
    EXPECT_GE(clock.elapsed(), 100);
    EXPECT_TRUE(fired);
}

// Inside a timer's slot the program's timers are held back: the wait must end
// on time all the same, and a thread without events only sleeps.
TEST(DateTimeHelper, AWaitEndsOnTimeInsideATimersSlotAndOnAThreadWithoutEvents) {
    // Stays -1 until the slot has finished; the loop below ends on it, or after ten seconds, when
    // the first check then fails instead of the test hanging.
    qint64 waited = -1;
    QTimer::singleShot(0, [&waited] {
        QElapsedTimer clock;
        clock.start();
        DateTime().WaitSeconds(0.15);
        waited = clock.elapsed();
    });
    QElapsedTimer guard;
    guard.start();
    while (waited < 0 && guard.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_GE(waited, 150);
    EXPECT_LT(waited, 3000);

    qint64 slept = -1;
    std::thread plain([&slept] {
        QElapsedTimer clock;
        clock.start();
        DateTime().WaitSeconds(0.05);
        slept = clock.elapsed();
    });
    // The join must come before the checks: it makes the thread's write to slept visible here.
    plain.join();
    EXPECT_GE(slept, 50);
    EXPECT_LT(slept, 3000);
}

} // namespace
} // namespace orvale::helpers

// Positions count hours from Sunday 0:00, so Tuesday starts at 48 and Saturday's last hour is 6 *
// 24 + 23 = 167.
TEST(DateTimeHelper, HourOfWeekPositions) {
    const orvale::helpers::DateTimeHelper& dt = orvale::helpers::DateTime();
    // 1 December 2026 is a Tuesday
    EXPECT_EQ(dt.HourOfWeekPosition(46357, 0), 2 * 24);
    EXPECT_EQ(dt.HourOfWeekPosition(46357, 23), 2 * 24 + 23);
    EXPECT_EQ(dt.HourOfWeekPosition(46355, 0), 0);      // the Sunday before
    EXPECT_EQ(dt.HourOfWeekPosition(46361, 23), 167);   // the Saturday after
    std::set<int32_t> week;
    for (int32_t day = 46355; day < 46362; ++day)
        for (int32_t hour = 0; hour < 24; ++hour)
            week.insert(dt.HourOfWeekPosition(day, hour));
    // 7 * 24 calls giving 168 different values prove that no two hours share a position.
    EXPECT_EQ(week.size(), 168u);
    EXPECT_EQ(dt.HourOfWeekPosition(46357 + 7, 5), dt.HourOfWeekPosition(46357, 5));
}

// Invalid, null, zero and empty text count as empty. "0012" does not, being a text with characters
// in it, not a number.
TEST(GeneralHelper, EmptyValues) {
    const orvale::helpers::GeneralHelper& g = orvale::helpers::General();
    EXPECT_TRUE(g.IsEmptyValue(QVariant()));
    EXPECT_TRUE(g.IsEmptyValue(QVariant::fromValue(nullptr)));
    EXPECT_TRUE(g.IsEmptyValue(0));
    EXPECT_TRUE(g.IsEmptyValue(0.0f));
    EXPECT_TRUE(g.IsEmptyValue(QString()));
    EXPECT_FALSE(g.IsEmptyValue(7));
    EXPECT_FALSE(g.IsEmptyValue(-0.5));
    EXPECT_FALSE(g.IsEmptyValue(QStringLiteral("0012")));
}
