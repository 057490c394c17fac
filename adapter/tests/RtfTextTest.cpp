/*
 * Checks RtfToPlainText by comparing its result with the expected text: a table covers input that
 * is not RTF, skipped groups, escapes, Unicode and binary data, and a second test covers extreme
 * nesting and oversized numbers.
 */
#include "adapter/RtfText.h"

#include <gtest/gtest.h>

namespace orvale {
namespace {

TEST(RtfText, PlainTextOfDocuments) {
    struct Case {
        const char* rtf;
        QString text;
    } cases[] = {
        {"Just notes, not RTF {at all}", QStringLiteral("Just notes, not RTF {at all}")},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}\\f0\\fs20 Hello\\par World}",
         QStringLiteral("Hello\r\nWorld")},
        {"{\\rtf1 Caf\\'e9 \\{x\\} a\\\\b\\tab c}", QStringLiteral("Caf\u00e9 {x} a\\b\tc")},
        {"{\\rtf1\\uc1 Euro \\u8364?, minus \\u-3?\\uc0 \\u955 done}", QStringLiteral("Euro \u20ac, minus \ufffd\u03bbdone")},
        {"{\\rtf1{\\*\\generator Riched20;}{\\info{\\title T}}Text\\line two}", QStringLiteral("Text\r\ntwo")},
        {"{\\rtf1 a{\\b bold}c \\bin3 xyzd}", QStringLiteral("aboldc d")},
        {"{\\rtf1 cut \\'", QStringLiteral("cut ")},
    };
    for (const Case& c : cases) EXPECT_EQ(RtfToPlainText(QString::fromLatin1(c.rtf)), c.text) << c.rtf;
}

TEST(RtfText, HostileNestingAndUnbalancedGroupsEndQuietly) {
    // Of the four extra closers one ends the document group and three are surplus; " end" after
    // them still comes out.
    const QString deep = QStringLiteral("{\\rtf1 top") + QString(100000, QLatin1Char('{')) + QStringLiteral("deep") +
                         QString(100000, QLatin1Char('}')) + QStringLiteral("}}}} end");
    EXPECT_EQ(RtfToPlainText(deep), QStringLiteral("top end"));
    EXPECT_EQ(RtfToPlainText(QStringLiteral("{\\rtf1 \\u99999999999999999999 \\uc99999999999 x")),
              QStringLiteral("\ufffd"));
}

} // namespace
} // namespace orvale
