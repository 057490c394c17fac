#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace cp = orvale::platform::codepage;

namespace {

// Each test chooses its code page and leaves 1252 behind.
class CodePageTest : public ::testing::Test {
protected:
    void TearDown() override { cp::SetCurrentCodePage(1252); }
};

QByteArray allBytes() {
    QByteArray bytes(256, '\0');
    for (int b = 0; b < 256; ++b) bytes[b] = char(b);
    return bytes;
}

TEST_F(CodePageTest, Windows1252IsTheDefaultAndRoundTripsEveryByte) {
    EXPECT_EQ(cp::CurrentCodePage(), 1252);
    const QString text = cp::FromAnsi(allBytes());
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(cp::ToAnsi(text), allBytes());
    EXPECT_EQ(text[0x41], QLatin1Char('A'));
    EXPECT_EQ(text[0xE9], QChar(0x00E9));
    // Plain letters are widened eight at a time: a high byte after them, and
    // a tail shorter than eight, still go through the table.
    EXPECT_EQ(cp::FromAnsi(QByteArray("Plain letters, then \xE9\x80 and more")),
              QString::fromUtf8("Plain letters, then é€ and more"));
}

TEST_F(CodePageTest, Windows1252HighControlRange) {
    const char16_t expected[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    for (int b = 0x80; b < 0xA0; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(cp::AnsiChar(uchar(b)).unicode(), expected[b - 0x80]);
        EXPECT_EQ(cp::AnsiCode(QChar(expected[b - 0x80])), uchar(b));
    }
    EXPECT_EQ(cp::ToAnsi(QStringLiteral("€5")), QByteArray("\x80" "5"));
}

TEST_F(CodePageTest, UnmappableCharactersBecomeOneQuestionMarkEach) {
    // Cyrillic, a CJK character and a surrogate pair (one "?" per UTF-16 unit,
    // so a text keeps its length in a fixed-size field).
    const QString text = QString::fromUtf8("a\u0416b\u4E2D") + QString::fromUcs4(U"\U0001F600", 1) + "c";
    EXPECT_EQ(cp::ToAnsi(text), QByteArray("a?b???c"));
    EXPECT_EQ(cp::AnsiCode(QChar(0x0416)), uchar('?'));
    EXPECT_EQ(cp::AnsiCode(QChar(0x0080)), uchar('?'));   // 0x80 is the euro here
}

TEST_F(CodePageTest, OtherSingleByteCodePagesComeFromIconv) {
    cp::SetCurrentCodePage(1251);
    EXPECT_EQ(cp::CurrentCodePage(), 1251);
    EXPECT_EQ(cp::FromAnsi(QByteArray("\xC6\xE8")), QString::fromUtf8("Жи"));
    EXPECT_EQ(cp::FromAnsi(QByteArray("Eight ok\xC6\xE8 tail")), QString::fromUtf8("Eight okЖи tail"));
    EXPECT_EQ(cp::ToAnsi(QString::fromUtf8("Жé€")), QByteArray("\xC6?\x88"));
    // 0x98 is undefined in 1251: it reads as U+0098 and writes back unchanged.
    const QString all = cp::FromAnsi(allBytes());
    ASSERT_EQ(all.size(), 256);
    EXPECT_EQ(all[0x98], QChar(0x0098));
    EXPECT_EQ(cp::ToAnsi(all), allBytes());

    cp::SetCurrentCodePage(1250);
    EXPECT_EQ(cp::AnsiChar(0x8A), QChar(0x0160));   // Š
    EXPECT_EQ(cp::AnsiCode(QChar(0x0159)), 0xF8);   // ř

    // 0xAA has no character in 1253 (and is above the control range): it reads as "?".
    cp::SetCurrentCodePage(1253);
    EXPECT_EQ(cp::FromAnsi(QByteArray("a\xAA")), QStringLiteral("a?"));
}

// Texts are encoded in blocks of eight characters, a block of plain ASCII
// copied as it is: every length and every place of a letter above ASCII
// (one the code page has, one it lacks) gives what each character gives on
// its own, also after bytes already in the buffer; in a code page whose
// ASCII letters are other bytes (EBCDIC 500) nothing is copied as it is.
TEST_F(CodePageTest, TextsEncodeAsTheirCharactersDoOneByOne) {
    const auto oneByOne = [](const QString& text) {
        QByteArray bytes;
        for (const QChar c : text) bytes.append(char(cp::AnsiCode(c)));
        return bytes;
    };
    for (const int codePage : {1252, 500}) {
        cp::SetCurrentCodePage(codePage);
        ASSERT_EQ(cp::CurrentCodePage(), codePage);
        for (const QChar odd : {QChar(0x00E9), QChar(0x20AC), QChar(0x0416)}) {
            for (int length = 0; length <= 19; ++length) {
                for (int at = -1; at < length; ++at) {
                    QString text;
                    for (int i = 0; i < length; ++i) text += i == at ? odd : QChar(u'A' + i);
                    SCOPED_TRACE(QStringLiteral("code page %1, \"%2\"").arg(codePage).arg(text).toStdString());
                    QByteArray bytes("ab");
                    cp::AppendAnsi(bytes, text);
                    EXPECT_EQ(bytes, QByteArray("ab") + oneByOne(text));
                }
            }
        }
    }
    EXPECT_EQ(cp::ToAnsi(QStringLiteral("ABCDEFGHIJ")), QByteArray("\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xD1"));
}

TEST_F(CodePageTest, DoubleByteCodePage) {
    cp::SetCurrentCodePage(932);
    EXPECT_EQ(cp::CurrentCodePage(), 932);
    const QString text = QString::fromUtf8("aあ");
    const QByteArray bytes = cp::ToAnsi(text);
    EXPECT_EQ(bytes, QByteArray("a\x82\xA0"));
    EXPECT_EQ(cp::FromAnsi(bytes), text);
    EXPECT_EQ(cp::ToAnsi(QString::fromUtf8("Ж€")).right(1), QByteArray("?"));
    // A lead byte at the end reads as "?", never past the data.
    EXPECT_EQ(cp::FromAnsi(QByteArray("a\x82")), QStringLiteral("a?"));
}

TEST_F(CodePageTest, TrimmedDecodingDropsOnlyTheBlanksAtBothEnds) {
    const struct {
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"  two blanks, then padding        ", QStringLiteral("two blanks, then padding")},
        {"          ", QString()},
        {"", QString()},
        {"\tno blank at the ends\t ", QStringLiteral("\tno blank at the ends\t")},
        {QByteArray(" \0zero kept\0 ", 13), QString(QLatin1String("\0zero kept\0", 11))},
        {"   Caf\xE9 in the middle of plain letters \x80", QString::fromUtf8("Café in the middle of plain letters €")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        QChar out[64];
        const qsizetype n = cp::FromSingleByteAnsiTrimmed(c.bytes.constData(), c.bytes.size(), out);
        EXPECT_EQ(QString(out, n), c.expected);
    }
    cp::SetCurrentCodePage(932);
    QChar out[8];
    EXPECT_EQ(cp::FromSingleByteAnsiTrimmed(" a ", 3, out), -1);
}

TEST_F(CodePageTest, UnknownCodePageKeepsTheCurrentOne) {
    cp::SetCurrentCodePage(1253);
    cp::SetCurrentCodePage(4242);
    EXPECT_EQ(cp::CurrentCodePage(), 1253);
}

// The whole file decides between UTF-8 and the code page; a file read in
// pieces gives the answer of the whole, wherever a character is split.
TEST_F(CodePageTest, EditedTextIsUtf8OnlyWhenTheWholeFileIs) {
    const struct { const char* name; QByteArray bytes; cp::TextEncoding encoding; } cases[] = {
        {"ascii", "CartNo,Title\r\n1,Song\r\n", cp::TextEncoding::CodePage},
        {"empty", "", cp::TextEncoding::CodePage},
        {"utf8", "1,Caf\xc3\xa9 M\xc3\xbcller \xe2\x82\xac \xf0\x9f\x8e\xb5\r\n", cp::TextEncoding::Utf8},
        {"bom only", "\xef\xbb\xbf", cp::TextEncoding::Utf8},
        {"bom and plain text", "\xef\xbb\xbf" "CartNo\r\n", cp::TextEncoding::Utf8},
        {"bom before bytes that are not utf8", "\xef\xbb\xbf\xe9t\xe9", cp::TextEncoding::Utf8},
        {"code page", "1,Caf\xe9 M\xfcller\r\n", cp::TextEncoding::CodePage},
        {"one utf8 line among code page", "\xc3\xa9\r\n\xe9\r\n", cp::TextEncoding::CodePage},
        {"code page that reads as a pair", "\xc3\xa9", cp::TextEncoding::Utf8},   // "Ã©" is valid UTF-8
        {"cut at the end", "Caf\xc3", cp::TextEncoding::CodePage},
        {"overlong", "\xc0\xaf", cp::TextEncoding::CodePage},
        {"overlong three bytes", "\xe0\x80\xaf", cp::TextEncoding::CodePage},
        {"surrogate", "\xed\xa0\x80", cp::TextEncoding::CodePage},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", cp::TextEncoding::CodePage},
        {"lone continuation", "a\x80" "b", cp::TextEncoding::CodePage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cp::EditedTextEncoding(c.bytes), c.encoding);
        cp::EditedTextScan pieces;
        for (const char b : c.bytes) pieces.Add(&b, 1);
        EXPECT_EQ(pieces.Encoding(), c.encoding);
    }
    EXPECT_EQ(cp::Utf8BomLength("\xef\xbb\xbfx", 4), 3);
    EXPECT_EQ(cp::Utf8BomLength("\xef\xbb", 2), 0);
    EXPECT_EQ(cp::DecodeText(QByteArray("Caf\xc3\xa9"), cp::TextEncoding::Utf8), QString::fromUtf8("Café"));
    EXPECT_EQ(cp::DecodeText(QByteArray("Caf\xe9"), cp::TextEncoding::CodePage), QString::fromUtf8("Café"));
}

TEST_F(CodePageTest, FirstCharacterTheCodePageCannotStore) {
    const struct { int codePage; const char* text; qsizetype at; } cases[] = {
        {1252, "Café Müller € ?", -1},
        {1252, "Ok 丁 x", 3},
        {1252, "🎵", 0},
        {1252, "Ā", 0},
        {1251, "Привет", -1},
        {1251, "é", 0},
        {932, "日本 ?", -1},
        {932, "x 🎵", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        cp::SetCurrentCodePage(c.codePage);
        EXPECT_EQ(cp::FirstUnstorable(QString::fromUtf8(c.text)), c.at);
    }
}

} // namespace
