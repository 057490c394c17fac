/*
 * Checks the arithmetic on cart references held as text: which are valid, what comes first, last,
 * next and previous, and where one lies in a range. Those tests put no carts in the store. The
 * last test does, because its scans look for used and empty carts. Each test gets a newly built
 * fixture.
 */
#include "TestStore.h"

#include "testsupport/TestRoot.h"

#include <gtest/gtest.h>

namespace orvale::testing {
namespace {

class Navigation : public ::testing::Test {
protected:
    TestStore store;
    // Bound to the adapter inside `store`, so it must stay declared after it: members are
    // initialised in order of declaration.
    cOrvalev2& a = store.Adapter();
};

TEST_F(Navigation, ValidReferences) {
    for (const char* ref : {"1", "9999", " 42abc", "12.5"}) EXPECT_TRUE(a.IsHDReferenceValid(QString::fromLatin1(ref))) << ref;
    for (const char* ref : {"0", "10000", "-4", "abc", "", "9999.5"})
        EXPECT_FALSE(a.IsHDReferenceValid(QString::fromLatin1(ref))) << ref;
}

TEST_F(Navigation, FirstLastNextPrevious) {
    // Only the lower bound is raised for the first reference: 20000 comes back unchanged. Next and
    // previous check the start as well as the result, so "0" has no next and "10000" no previous,
    // and a fraction survives the step.
    struct Case {
        QString (cOrvalev2::*member)(const QString&);
        const char* in;
        const char* out;
    } cases[] = {
        {&cOrvalev2::GetFirstHDReference, "", "1"},
        {&cOrvalev2::GetFirstHDReference, "0", "1"},
        {&cOrvalev2::GetFirstHDReference, "-7", "1"},
        {&cOrvalev2::GetFirstHDReference, "20000", "20000"},
        {&cOrvalev2::GetFirstHDReference, "1e30", "2147483647"},
        {&cOrvalev2::GetLastHDReference, "", "9999"},
        {&cOrvalev2::GetLastHDReference, "50000", "9999"},
        {&cOrvalev2::GetLastHDReference, "abc", "0"},
        {&cOrvalev2::GetNextHDReference, "9998", "9999"},
        {&cOrvalev2::GetNextHDReference, "9999", ""},
        {&cOrvalev2::GetNextHDReference, "0", ""},
        {&cOrvalev2::GetNextHDReference, " 007", "8"},
        {&cOrvalev2::GetNextHDReference, "12.5", "13.5"},
        {&cOrvalev2::GetPreviousHDReference, "2", "1"},
        {&cOrvalev2::GetPreviousHDReference, "1", ""},
        {&cOrvalev2::GetPreviousHDReference, "10000", ""},
    };
    for (const Case& c : cases) EXPECT_EQ((a.*c.member)(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST_F(Navigation, RangesAndPositions) {
    EXPECT_TRUE(a.IsHDReferenceInRange("5", "1", "10"));
    EXPECT_FALSE(a.IsHDReferenceInRange("11", "1", "10"));
    EXPECT_FALSE(a.IsHDReferenceInRange("5", "0", "10"));
    EXPECT_FALSE(a.IsHDReferenceInRange("5", "1", ""));
    // Both ends count: cart 50 of 1 to 100 is 50 of 100 places, and the first cart gives 1, not 0.
    EXPECT_FLOAT_EQ(a.HDPercentagePositionInRange("1", "1", "100"), 1.0f);
    EXPECT_FLOAT_EQ(a.HDPercentagePositionInRange("100", "1", "100"), 100.0f);
    EXPECT_FLOAT_EQ(a.HDPercentagePositionInRange("50", "1", "100"), 50.0f);
    EXPECT_EQ(a.HDPercentagePositionInRange("", "1", "100"), 0.0f);
    EXPECT_EQ(a.HDPercentagePositionInRange("5", "1", ""), 0.0f);
    // A range whose end is one below its start has no width.
    EXPECT_EQ(a.HDPercentagePositionInRange("5", "10", "9"), 0.0f);
}

TEST_F(Navigation, FirstUsedAndFirstEmptyScans) {
    // "0" means that no used cart was found.
    EXPECT_EQ(a.GetFirstUsedHDReference("1"), QStringLiteral("0"));
    store.PutRecord(4, TestStore::Cart(QStringLiteral("Four")));
    store.PutRecord(1, TestStore::Cart(QStringLiteral("One")));
    EXPECT_EQ(a.GetFirstUsedHDReference("2"), QStringLiteral("4"));
    EXPECT_EQ(a.GetFirstUsedHDReference("-1000000000"), QStringLiteral("1"));
    EXPECT_EQ(a.GetFirstEmptyHDReference("4"), QStringLiteral("5"));
    // The scan does not lift its start to 1, so -5 counts as empty itself.
    EXPECT_EQ(a.GetFirstEmptyHDReference("-5"), QStringLiteral("-5"));
    EXPECT_FALSE(Ui().WaitCursor());
}

} // namespace
} // namespace orvale::testing
