// The list's hidden sort columns: seconds as texts that sort as numbers.
#include "engine/browser/CartListColumns.h"

#include <gtest/gtest.h>

namespace orvale {
namespace {

TEST(CartListColumns, SortTextsHoldEightWholeDigitsAndTheDecimalsThatCount) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "00000000."},           {12.5, "00000012.5"},       {3.000004, "00000003."},
        {-2.25, "-00000002.25"},    {0.123456, "00000000.12346"}, {1.999996, "00000002."},
        {123456789.1, "123456789.1"}, {59.99999, "00000059.99999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(SortText(c.value), QString::fromLatin1(c.text));
    }
    EXPECT_LT(SortText(9.5), SortText(10.25));   // as text, in number order
}

} // namespace
} // namespace orvale
