/*
 * Tests reading named values out of parameter texts such as " Title=\"two words\" N=5", together
 * with the helper functions that write and encode them. Fixed cases pin down how GetParameter and
 * GetParameterEx find a name and where a value ends. Random texts then go through encoding,
 * appending and reading, and must come back unchanged. The last tests cover the token and number
 * functions of the general helper on their own. AddParameter goes with GetParameter and
 * AddParameterEx with GetParameterEx, since each pair uses its own encoding.
 */
#include "components/helpers/GeneralHelper.h"
#include "Common/General/ParameterText.h"
#include <gtest/gtest.h>
#include <random>

namespace orvale {
namespace {

const QString kBlank = QStringLiteral(" ");

// One lookup: the whole text, the name, what must follow the name, what ends an unquoted value,
// and the value expected.
struct ReadCase {
    const char* text;
    const char* name;
    const char* separator;
    const char* delimiter;
    const char* expected;
};

// The name must be followed directly by the separator, and its case does not matter. A value that
// opens with a quote runs to the next quote, any other to the delimiter, and both run to the end
// of the text if that is missing. With name "<STOREREF", separator ">" and delimiter "</STOREREF>"
// the same rules read the content of a tag.
TEST(ParameterText, StoredTextsReadAsTheyStand) {
    const ReadCase cases[] = {
        {R"( Reference="1234" ItemType=1)", "Reference", "=", " ", "1234"},
        {R"( Reference="1234" ItemType=1)", "reference", "=", " ", "1234"},
        {R"( Reference="1234" ItemType=1)", "ItemType", "=", " ", "1"},
        {R"( Reference="1234" ItemType=1)", "Missing", "=", " ", ""},
        {" A=1 B=22", "B", "=", " ", "22"},                         // last item, no delimiter after it
        {R"( Title="a b=c")", "Title", "=", " ", "a b=c"},          // blanks and separators inside quotes
        {R"( Title="abc)", "Title", "=", " ", "abc"},               // no closing quote
        {R"( Title="")", "Title", "=", " ", ""},
        {" Title= ItemType=1", "Title", "=", " ", ""},
        {R"( Title=ab"c)", "Title", "=", " ", "ab\"c"},             // a quote inside a plain value
        {R"( StudioNotes="x" Notes="y")", "Notes", "=", " ", "x"},  // the tail of a longer name matches
        {R"( Notes="y" StudioNotes="x")", "Notes", "=", " ", "y"},
        {R"( Title="Use B=2" B=3)", "B", "=", " ", "2\""},         // first occurrence lies in a quoted value
        {R"( Reference "1")", "Reference", "=", " ", ""},            // name without its separator
        {"Title=x", "Title", "=", " ", "x"},                         // at the very start
        {" Title=", "Title", "=", " ", ""},                          // separator at the very end
        {" Title=\"", "Title", "=", " ", ""},                        // a lone quote at the very end
        {R"( <STOREREF>12345</STOREREF><COMPOSER>"A B"</COMPOSER>)", "<STOREREF", ">", "</STOREREF>", "12345"},
        {R"( <STOREREF>12345</STOREREF><COMPOSER>"A B"</COMPOSER>)", "<COMPOSER", ">", "</COMPOSER>", "A B"},
        {R"(<TITLE>Last one)", "<TITLE", ">", "</TITLE>", "Last one"},  // no closing tag: to the end
        {"", "Title", "=", " ", ""},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString name = QString::fromUtf8(c.name);
        const QString sep = QString::fromUtf8(c.separator);
        const QString delim = QString::fromUtf8(c.delimiter);
        // Without decoding the two readers must agree, so each case is run through both.
        EXPECT_EQ(GetParameter(text, name, sep, false, delim), QString::fromUtf8(c.expected))
            << c.text << " / " << c.name;
        EXPECT_EQ(GetParameterEx(text, name, sep, false, delim), QString::fromUtf8(c.expected))
            << c.text << " / " << c.name;
    }
}

// With decoding on, %20 becomes a blank and %3D an equals sign, so "a%20b%3Dc" reads as "a b=c";
// with it off the escapes come back untouched.
TEST(ParameterText, DecodingAppliesToFoundAndMissingValues) {
    auto& general = helpers::General();
    const QString text = QStringLiteral(" Title=\"a%20b%3Dc\" Plain=50%");
    EXPECT_EQ(GetParameter(text, QStringLiteral("Title"), QStringLiteral("="), true, kBlank), QStringLiteral("a b=c"));
    EXPECT_EQ(GetParameterEx(text, QStringLiteral("Title"), QStringLiteral("="), true, kBlank), QStringLiteral("a b=c"));
    EXPECT_EQ(GetParameter(text, QStringLiteral("Title"), QStringLiteral("="), false, kBlank), QStringLiteral("a%20b%3Dc"));
    // A "%" that starts no escape stays as it is.
    EXPECT_EQ(GetParameter(text, QStringLiteral("Plain"), QStringLiteral("="), true, kBlank), QStringLiteral("50%"));
    // A missing name yields whatever the matching decoder makes of an empty text. The expected
    // value is computed with that decoder, DecodeText here and DecodeValue for the Ex reader.
    EXPECT_EQ(GetParameter(text, QStringLiteral("Missing"), QStringLiteral("="), true, kBlank), general.DecodeText({}));
    EXPECT_EQ(GetParameterEx(text, QStringLiteral("Missing"), QStringLiteral("="), true, kBlank), general.DecodeValue({}));
}

// Signs, points and exponents must pass both encoders unescaped. The encode flag still decides the
// quotes: "12" is appended as N="12" with it and as N=12 without it.
TEST(ParameterText, NumbersAreAppendedAsTheirText) {
    auto& general = helpers::General();
    for (const char* number : {"12", "-1.5", "0.25", "1E+20", "-3e-05", "+7"}) {
        const QString n = QString::fromLatin1(number);
        EXPECT_EQ(general.EncodeValue(n), n);
        EXPECT_EQ(general.EncodeText(n), n);
        EXPECT_EQ(general.AddParameterEx({}, QStringLiteral("N"), n, QStringLiteral("="), true, kBlank),
                  QStringLiteral(" N=\"") + n + QLatin1Char('"'));
        EXPECT_EQ(general.AddParameterEx({}, QStringLiteral("N"), n, QStringLiteral("="), false, kBlank),
                  QStringLiteral(" N=") + n);
    }
}

// Random texts built mostly from the characters that matter to the reader.
QString randomText(std::mt19937& rng) {
    // Holds the characters that delimit or escape items, some control characters, and three
    // characters outside ASCII.
    static const char16_t specials[] = {u' ', u'=', u'"', u'\r', u'\n', u'%', u'>', u'<', u'A', u'B',
                                        u'0', u'x', u'\t', u'\0', 0x00E9, 0x20AC, 0x4E2D};
    // A text has 0 to 24 characters before the optional pair. With pick below 7, about seven in
    // ten come from the special list.
    std::uniform_int_distribution<int> length(0, 24), pick(0, 9), special(0, std::size(specials) - 1);
    // The range stops at 0xD7FF, just below the surrogates, so no unpaired half can be drawn.
    std::uniform_int_distribution<int> any(1, 0xD7FF);
    QString text;
    for (int i = length(rng); i > 0; --i) {
        if (pick(rng) < 7) text += QChar(specials[special(rng)]);
        else text += QChar(char16_t(any(rng)));
    }
    if (pick(rng) == 0) text += QChar(0xD83D), text += QChar(0xDE00);   // a surrogate pair
    return text;
}

// The first value carries what looks like items B and C. If encoding left them readable, the
// lookup of B would stop inside A and return "hijack" instead of the second value.
TEST(ParameterText, EncodedValuesSurviveAndNeverLookLikeAnotherItem) {
    auto& general = helpers::General();
    // A constant seed repeats the same sequence of generator values on each run, so a failure can
    // be reproduced.
    std::mt19937 rng(20070315);
    const QString eq = QStringLiteral("=");
    for (int round = 0; round < 400; ++round) {
        const QString first = randomText(rng) + QStringLiteral(" B=\"hijack\" C=1");
        const QString second = randomText(rng);
        const QString third = randomText(rng);

        // Each call returns the text with one more item at its end, so A, with its misleading
        // tail, stands before the real B and C.
        QString text = general.AddParameter({}, QStringLiteral("A"), first, eq, true, kBlank);
        text = general.AddParameter(text, QStringLiteral("B"), second, eq, true, kBlank);
        text = general.AddParameter(text, QStringLiteral("C"), third, eq, true, kBlank);
        ASSERT_EQ(GetParameter(text, QStringLiteral("A"), eq, true, kBlank), first) << qPrintable(text);
        ASSERT_EQ(GetParameter(text, QStringLiteral("B"), eq, true, kBlank), second) << qPrintable(text);
        ASSERT_EQ(GetParameter(text, QStringLiteral("C"), eq, true, kBlank), third) << qPrintable(text);

        // The same check for the Ex pair, with two items.
        QString ex = general.AddParameterEx({}, QStringLiteral("A"), first, eq, true, kBlank);
        ex = general.AddParameterEx(ex, QStringLiteral("B"), second, eq, true, kBlank);
        ASSERT_EQ(GetParameterEx(ex, QStringLiteral("A"), eq, true, kBlank), first) << qPrintable(ex);
        ASSERT_EQ(GetParameterEx(ex, QStringLiteral("B"), eq, true, kBlank), second) << qPrintable(ex);

        // With none of these characters left in an encoded value, it can neither end early nor
        // form a new name and separator.
        for (const QString& encoded : {general.EncodeText(first), general.EncodeValue(first)})
            for (const QChar c : {u' ', u'=', u'"', u'\r', u'\n', u'<', u'>'})
                ASSERT_FALSE(encoded.contains(c)) << qPrintable(encoded);
    }
}

// Even without encoding, a value containing a blank is put in quotes, as otherwise reading would
// stop at "two". A value without blanks, such as 5, stays bare.
TEST(ParameterText, PlainValuesWithBlanksComeBackWhole) {
    auto& general = helpers::General();
    const QString eq = QStringLiteral("=");
    QString text = general.AddParameter({}, QStringLiteral("Title"), QStringLiteral("two words"), eq, false, kBlank);
    text = general.AddParameter(text, QStringLiteral("N"), QStringLiteral("5"), eq, false, kBlank);
    EXPECT_EQ(text, QStringLiteral(" Title=\"two words\" N=5"));
    EXPECT_EQ(GetParameter(text, QStringLiteral("Title"), eq, false, kBlank), QStringLiteral("two words"));
    EXPECT_EQ(GetParameter(text, QStringLiteral("N"), eq, false, kBlank), QStringLiteral("5"));
}

// Positions count from 1. In "ab cd" the blank is at 3, and reading on from 4 gives "cd" with
// position 0, because no terminator follows.
TEST(GeneralHelper, GetTokenReportsTheTerminatorPosition) {
    auto& general = helpers::General();
    int32_t at = -1;
    EXPECT_EQ(general.GetToken(QStringLiteral("ab cd"), 1, kBlank, at), QStringLiteral("ab"));
    EXPECT_EQ(at, 3);
    EXPECT_EQ(general.GetToken(QStringLiteral("ab cd"), 4, kBlank, at), QStringLiteral("cd"));
    EXPECT_EQ(at, 0);
    // With both trailing flags false, the unterminated rest is not returned.
    EXPECT_EQ(general.GetToken(QStringLiteral("ab cd"), 4, kBlank, at, false, false), QString());
    // The terminator may be several characters long and matches regardless of case; the position
    // is that of its first character.
    EXPECT_EQ(general.GetToken(QStringLiteral("12</Tag>"), 1, QStringLiteral("</TAG>"), at), QStringLiteral("12"));
    EXPECT_EQ(at, 3);
    // A zero character inside the text counts as an ordinary terminator and does not cut the text
    // short.
    const QString nul = QStringLiteral("abc") + QChar(u'\0') + QStringLiteral("zz");
    EXPECT_EQ(general.GetToken(nul, 1, QString(QChar(u'\0')), at, false, true), QStringLiteral("abc"));
    EXPECT_EQ(at, 4);
    // A start beyond the end gives an empty token and position 0.
    EXPECT_EQ(general.GetToken(QStringLiteral("ab"), 9, kBlank, at), QString());
    EXPECT_EQ(at, 0);
}

// The doubles are compared for exact equality, so the text must carry enough digits to restore
// each one; 17 significant digits are enough for any double. It must also pass EncodeValue
// unchanged.
TEST(GeneralHelper, ReferenceTextRoundTripsExactly) {
    auto& general = helpers::General();
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> day(36000.0, 60000.0);
    for (int i = 0; i < 200; ++i) {
        const double reference = day(rng);
        const QString text = general.ReferenceToText(reference);
        EXPECT_EQ(general.EncodeValue(text), text);
        EXPECT_EQ(general.TextToReference(text), reference) << qPrintable(text);
    }
    EXPECT_EQ(general.TextToReference(QStringLiteral("not a number")), 0.0);
}

} // namespace
} // namespace orvale
