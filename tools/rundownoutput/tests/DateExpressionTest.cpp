// Date expressions evaluated against a fixed present moment.
#include "tools/rundownoutput/XML.h"
#include <gtest/gtest.h>

using orvale::tySerialDate;
using orvale::XML::ParseDateExpressionAt;

namespace {

constexpr int32_t k1May2024 = 45413;  // odd
constexpr float k1320 = 13 * 3600 + 20 * 60;

struct Case {
    const char* text;
    tySerialDate now;
    tySerialDate expected;
};

class DateExpressionTest : public ::testing::TestWithParam<Case> {};

TEST_P(DateExpressionTest, Evaluates) {
    const Case& c = GetParam();
    const tySerialDate got = ParseDateExpressionAt(QString::fromUtf8(c.text), c.now);
    EXPECT_EQ(got.SerialDate, c.expected.SerialDate) << c.text;
    EXPECT_FLOAT_EQ(got.SerialTime, c.expected.SerialTime) << c.text;
}

const tySerialDate now{k1May2024, k1320};

INSTANTIATE_TEST_SUITE_P(Table, DateExpressionTest, ::testing::Values(
    // The document's own form, and the command line's upper-case form.
    Case{"2024-05-01T13:05:00", {40000, 100}, {k1May2024, 47100}},
    Case{"NOWDAY-1TNOWHOUR+1", now, {k1May2024 - 1, 14 * 3600}},
    // A lower-case t does not separate: one nowday part, the rest ignored.
    Case{"nowday-1tnowhour+1", now, {k1May2024 - 1, k1320}},
    // Later parts work on what earlier ones set.
    Case{"13:30TNOWHOUR+1", {k1May2024, 100}, {k1May2024, 50400}},
    Case{"2024-01-01TNOWDAY-1", now, {45291, k1320}},
    // Offsets: none, signed, fractional, exponent, blanks, trimmed and any case.
    Case{"nowday", now, now},
    Case{"nowday0", now, now},
    Case{"nowday+0", now, now},
    Case{"nowdayx", now, now},
    Case{"nowday-", now, now},
    Case{" NowDay - 2 ", now, {k1May2024 - 2, k1320}},
    Case{"nowday-1e1", now, {k1May2024 - 10, k1320}},
    Case{"nowhour0.5", now, {k1May2024, 13 * 3600 + 1800}},
    Case{"nowhour", now, {k1May2024, 13 * 3600}},
    // Half a day rounds to the even day number.
    Case{"nowday+0.5", {k1May2024 - 1, 0}, {k1May2024 - 1, 0}},
    Case{"nowday+0.5", {k1May2024, 0}, {k1May2024 + 1, 0}},
    // Not normalised: the seconds go below zero and the day stays.
    Case{"NOWHOUR-30", now, {k1May2024, -61200}},
    // A bare date keeps the time, a bare time the date; fields carry over.
    Case{"2024-03-15", now, {45366, k1320}},
    Case{"2024-02-30", now, {45352, k1320}},
    Case{"2024-13-01", now, {45658, k1320}},
    Case{"2024-03-00", now, {45351, k1320}},
    Case{"2024-00-15", now, {45275, k1320}},
    Case{"25:00", now, {k1May2024, 90000}},
    Case{"99:99:99", now, {k1May2024, 362439}},
    // Parts that match no form are ignored.
    Case{"", now, now},
    Case{"hello world", now, now},
    Case{"TT", now, now},
    Case{"2024-5-1", now, now},
    Case{"9:30", now, now},
    Case{"13:30:5", now, now},
    Case{"2024-05-01 t 13:05", now, now}));

} // namespace
