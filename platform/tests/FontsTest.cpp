#include "platform/Fonts.h"
#include <QFontInfo>
#include <QStringList>
#include <gtest/gtest.h>

using namespace orvale::platform;

// The application object of the test main installed the substitution: a
// form asking for Arial gets its metric twin, not whatever face is nearest.
TEST(Fonts, ArialIsDrawnInLiberationSans) {
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Arial"))).family(), QStringLiteral("Liberation Sans"));
    InstallFontSubstitutes();
    EXPECT_EQ(QFont::substitutes(QStringLiteral("Arial")).size(), 1);   // once, however often installed

    const QFont fresh = NewFontObject();
    EXPECT_EQ(QFontInfo(fresh).family(), QStringLiteral("Liberation Sans"));
    EXPECT_DOUBLE_EQ(fresh.pointSizeF(), 8.25);
}
