#include "tools/rundownintake/AdvertBreakReader.h"
#include <gtest/gtest.h>

using namespace orvale::rundownintake;

namespace {
// A full-layout line: time, chain, cart, title.
QByteArray Line(const char* time, const char* chain, const char* cart, const char* title) {
    return QString("%1 %2 %3 %4").arg(time).arg(QString(chain).leftJustified(4)).arg(QString(cart).rightJustified(8))
        .arg(title).toLatin1() + "\n";
}
} // namespace

TEST(AdvertBreakReader, BreaksByTimeChainAndBlankLine) {
    const QByteArray file = Line("09:00:00", "PRIM", "1001", "Early") + "\n" +
                            Line("09:15:00", "PRIM", "1002", "First") + Line("09:15:00", "SEC", "1003", "Other chain") +
                            Line("09:16:00", "prim", "1004", "Later time, same break") + "   \n" +
                            Line("09:30:00", "PRIM", "1005", "Half past") + "\n" +
                            Line("10:00:00", "PRIM", "", "") ;
    cAdvertBreakReader reader{cLogLines(file)};
    bool corrupt = true;
    // A break at a time no line has: stays empty.
    EXPECT_FALSE(reader.Locate(9 * 3600 + 600));
    ASSERT_TRUE(reader.Locate(9 * 3600 + 900));
    const QStringList prim = reader.Gather("prim ", corrupt);
    EXPECT_FALSE(corrupt);
    ASSERT_EQ(prim.size(), 2);
    EXPECT_TRUE(prim[0].contains("First"));
    EXPECT_TRUE(prim[1].contains("Later time"));
    ASSERT_TRUE(reader.Locate(9 * 3600 + 1800));
    EXPECT_EQ(reader.Gather("", corrupt).size(), 1);
    // A line of the chain with neither cart nor title makes the break corrupt.
    ASSERT_TRUE(reader.Locate(10 * 3600));
    EXPECT_TRUE(reader.Gather("PRIM", corrupt).isEmpty());
    EXPECT_TRUE(corrupt);
    // Past the end of the file: no break found.
    EXPECT_FALSE(reader.Locate(11 * 3600));
}

TEST(AdvertBreakReader, AllChainsWhenNoneIsSet) {
    cAdvertBreakReader reader{cLogLines(Line("09:15:00", "PRIM", "1", "a") + Line("09:15:00", "SEC", "2", "b"))};
    bool corrupt = false;
    ASSERT_TRUE(reader.Locate(9 * 3600 + 900));
    EXPECT_EQ(reader.Gather("  ", corrupt).size(), 2);
}
