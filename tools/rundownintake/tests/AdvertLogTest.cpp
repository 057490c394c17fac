#include "tools/rundownintake/AdvertLog_FN.h"
#include <gtest/gtest.h>

using namespace orvale::rundownintake;

TEST(AdvertLogLine, BothLayoutsAndTheFieldReaders) {
    const QString title30 = QStringLiteral("Garden Centre Spring Sale").leftJustified(30);
    // Full layout: hh:mm:ss chain cart title, 6 unread, reference from 60.
    const QString full = "09:15:30 prim" + QString(" ") + "    1234" + " " + title30 + "xxxxxx" + "REF-77 ";
    // Short layout: hh:mm|chain cart title, 5 unread, reference from 52.
    const QString shortLine = "12:30|PRIM 1234 " + title30 + "yyyyy" + "REF-88";
    struct Case { QString line; float time; const char* chain; const char* cart; QString title; const char* ref; };
    const Case cases[] = {
        {full, 9 * 3600 + 15 * 60 + 30, "PRIM", "1234", title30, "REF-77 "},
        {shortLine, 45000, "PRIM", "1234", title30, "REF-88"},
        {"09:15:30 PRIM     1234 short title", 33330, "PRIM", "1234", "short title", ""},
        {"07:05:09", 25509, "", "", "", ""},
        {"", -1, "", "0", "", ""},
    };
    for (const Case& c : cases) {
        const std::string name = c.line.toStdString();
        EXPECT_EQ(GetAdvertLineTime(c.line), c.time) << name;
        EXPECT_EQ(GetAdvertLineChain(c.line), c.chain) << name;
        EXPECT_EQ(GetAdvertLineCart(nullptr, c.line, true), c.cart) << name;
        EXPECT_EQ(GetAdvertLineTitle(c.line), c.title) << name;
        EXPECT_EQ(GetAdvertLineReference(c.line), c.ref) << name;
    }
    // The short line in the full layout.
    EXPECT_EQ(NormaliseAdvertLine(shortLine), "12:30:00|PRIM     1234 " + title30 + "y yyyy" + "REF-88");
    EXPECT_EQ(NormaliseAdvertLine(full), full);
}

TEST(AdvertLogLine, CartOffset) {
    const QString line = QString("09:15:30 PRIM") + " " + " 0042   " + " " + "Title";
    EXPECT_EQ(AdvertCartWithOffset(line, true, 1000), "1042");
    EXPECT_EQ(AdvertCartWithOffset(line, false, 1000), "0042");
    // A blank cart field gives the offset itself.
    EXPECT_EQ(AdvertCartWithOffset(QString("09:15:30 PRIM") + QString(10, ' ') + "Title", true, 1000), "1000");
    EXPECT_EQ(AdvertCartWithOffset("", true, 1000), "0");
    EXPECT_TRUE(GetAdvertLogFileName(nullptr, 5).isEmpty());
}

TEST(AdvertLogLine, NumbersBeyondTheirRangeAreHeldBeforeConversion) {
    const QString prefix = QString("09:15:30 PRIM") + " ";
    // A cart field no cart number can carry is handed on as the file has it.
    for (const char* cart : {"9e99", "-3e9", "1e300"})
        EXPECT_EQ(AdvertCartWithOffset(prefix + QString(cart).leftJustified(8) + " Title", true, 1000), cart);
    EXPECT_EQ(AdvertCartWithOffset(prefix + "99999999 Title", true, 1000), "100000999");
    // Time fields reading negative count 0: only an empty line is -1.
    struct Case { const char* line; float time; };
    const Case cases[] = {{"00:-1:59", 59}, {"-1", 0}, {"-0:-0:-1", 0}, {" ", 0}, {"99:99:99", 99 * 3600 + 99 * 60 + 99}};
    for (const Case& c : cases) EXPECT_EQ(GetAdvertLineTime(c.line), c.time) << c.line;
}
