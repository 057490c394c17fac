/*
 * Checks the lookup from code page text to charset number, the cutting of text at a null
 * character, and the refresh of the locale values that the getters return. Those values and the
 * current code page are shared state, so the last test puts both back.
 */
#include "engine/core/LocalisationFN.h"
#include "platform/CodePage.h"
#include <gtest/gtest.h>

namespace orvale {
namespace {

TEST(LocalisationFN, CodePageToCharsetTable) {
    const struct {
        const char* codePage;
        int16_t charset;
    } cases[] = {
        {"932", 128}, {"936", 134}, {"949", 129}, {"950", 136}, {"1250", 238}, {"1251", 204},
        {"1252", 0},  {"1253", 161}, {"1254", 162}, {"1255", 177}, {"1256", 178}, {"1257", 186},
        // outside the table, and texts that only look like a row
        {"874", 0}, {"1258", 0}, {"1251 ", 0}, {" 1251", 0}, {"", 0}, {"12510", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodePageToCharset(QString::fromLatin1(c.codePage)), c.charset) << c.codePage;
    // A failed locale read leaves a buffer of blanks.
    EXPECT_EQ(CodePageToCharset(QString(256, QLatin1Char(' '))), 0);
}

TEST(LocalisationFN, CutAtNull) {
    EXPECT_EQ(CutAtNull(QStringLiteral("1252")), QStringLiteral("1252"));
    // A null in first place leaves nothing, even with text behind it.
    EXPECT_EQ(CutAtNull(QString(QChar(u'\0')) + QStringLiteral("1252")), QString());
    EXPECT_EQ(CutAtNull(QStringLiteral("1250") + QChar(u'\0') + QStringLiteral("   ")), QStringLiteral("1250"));
    EXPECT_EQ(CutAtNull(QString()), QString());
}

TEST(LocalisationFN, InitialiseReadsTheCodePageEveryTime) {
    const int saved = platform::codepage::CurrentCodePage();
    platform::codepage::SetCurrentCodePage(1251);
    InitialiseLocaleInfo();
    EXPECT_EQ(LocaleCharset(), 204);
    EXPECT_EQ(LocaleCodePage(), QStringLiteral("1251"));
    InitialiseLocaleInfo();   // a second control: same result
    EXPECT_EQ(LocaleCharset(), 204);
    // Restoring the code page alone would leave the values for 1251 in place, so the locale info
    // is read again before the final check.
    platform::codepage::SetCurrentCodePage(saved);
    InitialiseLocaleInfo();
    EXPECT_EQ(LocaleCharset(), CodePageToCharset(QString::number(saved)));
}

} // namespace
} // namespace orvale
