#include "adapter/InfoRecord.h"
#include "platform/CodePage.h"

#include <QByteArray>
#include <cstring>
#include <gtest/gtest.h>

namespace orvale {
namespace {

QByteArray bytesOf(const InfoRecord& r) { return QByteArray(reinterpret_cast<const char*>(&r), sizeof r); }

template <typename T>
T at(const QByteArray& bytes, int offset) {
    T value;
    std::memcpy(&value, bytes.constData() + offset, sizeof value);
    return value;
}

TEST(InfoRecord, EmptyRecordBytes) {
    QByteArray expected(300, '\0');
    auto put = [&](int offset, auto value) { std::memcpy(expected.data() + offset, &value, sizeof value); };
    for (int k : {0, 20, 40}) std::memset(expected.data() + k, ' ', 20);
    for (int k : {70, 100, 130}) std::memset(expected.data() + k, ' ', 30);
    put(60, int32_t(0x8000000F));
    put(64, int32_t(0x80000012));
    put(274, -1.0f);   // TotalLength
    put(286, -1.0f);   // AudioLength
    EXPECT_EQ(bytesOf(PackInfoRecord(MakeEmptyWorkRecord())), expected);
}

TEST(InfoRecord, TitlesSplitAtTwentyAndThirtyAndNumbersAtTheirOffsets) {
    InfoWorkRecord w = MakeEmptyWorkRecord();
    w.Line1 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTabcdefghijklmnopqrstuvwxyz0123");   // 50 characters
    w.Line2 = FixedLengthText(QStringLiteral("Caf\u00e9 Artist"), 50);
    w.TotalLength = 12.5f;
    w.LastPlay[0] = 45000.25;
    w.LastPlayLocation[4] = 7;
    w.LoopWord = int16_t(0xC203);
    w.ExtraContentFlags = 5;
    w.RecordVersion = 33;
    w.HookEndHW = -2;

    const QByteArray b = bytesOf(PackInfoRecord(w));
    EXPECT_EQ(b.mid(0, 20), QByteArray("ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(b.mid(70, 30), QByteArray("abcdefghijklmnopqrstuvwxyz0123"));
    EXPECT_EQ(b.mid(20, 12), QByteArray("Caf\xe9 Artist "));   // code-page bytes
    EXPECT_EQ(b.mid(160, 24), QByteArray(24, '\0'));
    EXPECT_EQ(at<int32_t>(b, 184), 5);
    EXPECT_EQ(at<int16_t>(b, 188), 33);
    EXPECT_EQ(at<int16_t>(b, 210), -2);
    EXPECT_EQ(at<double>(b, 212), 45000.25);
    EXPECT_EQ(at<int16_t>(b, 260), 7);
    EXPECT_EQ(at<float>(b, 274), 12.5f);
    EXPECT_EQ(at<uint16_t>(b, 298), 0xC203);

    EXPECT_EQ(UnpackInfoRecord(PackInfoRecord(w)), w);
}

TEST(InfoRecord, UnpackEndsTheSecondPartAtItsFirstZeroByteAndPadsLines) {
    InfoRecord r = PackInfoRecord(MakeEmptyWorkRecord());
    std::memcpy(r.Title1a, "Twenty characters...", 20);
    std::memcpy(r.Title1b, "abcde\0xyz", 9);
    // Bytes that are no letters of the code page still give a line.
    std::memset(r.Title2a, '\x81', 20);
    std::memset(r.Title3b, '\0', 30);

    const InfoWorkRecord w = UnpackInfoRecord(r);
    EXPECT_EQ(w.Line1, FixedLengthText(QStringLiteral("Twenty characters...abcde"), 50));
    EXPECT_EQ(w.Line2.size(), 50);
    EXPECT_EQ(w.Line3, QString(50, QLatin1Char(' ')));
}

// The trimmed unpack a cart read uses gives the padded lines with their
// blanks at both ends dropped, byte pattern by byte pattern, in a one-byte
// code page and in a double-byte one (which decodes another way).
TEST(InfoRecord, TrimmedUnpackIsThePaddedLinesTrimmedOfBlanks) {
    struct Line {
        char first[21];   // 20 bytes (a shorter text ends in zero bytes)
        char rest[31];    // 30 bytes
    };
    const Line lines[] = {
        {"  Leading blanks    ", "and the rest, then blanks     "},
        {"Twenty characters...", "abcde\0xyz then zero bytes    "},   // the rest ends at its zero
        {"                    ", "                              "},   // blank: the empty text
        {"\0\0 zero bytes stay ", "\0                             "},   // zeros in the first part are kept
        {"\tTab stays, blank  \t", "                              "},   // only the blank is trimmed
        {"ABCDEFGHIJKLMNOPQRST", "abcdefghijklmnopqrstuvwxyz0123"},   // all fifty used
        {"Caf\xe9 \x81\x82       ", "      inner and after        \xa0"},
    };
    for (const int codePage : {1252, 932}) {
        platform::codepage::SetCurrentCodePage(codePage);
        for (const Line& line : lines) {
            InfoRecord r = PackInfoRecord(MakeEmptyWorkRecord());
            std::memcpy(r.Title1a, line.first, 20);
            std::memcpy(r.Title1b, line.rest, 30);
            std::memcpy(r.Title2a, line.first, 20);   // the same bytes in every line
            std::memcpy(r.Title2b, line.rest, 30);
            std::memcpy(r.Title3a, line.first, 20);
            std::memcpy(r.Title3b, line.rest, 30);
            r.TotalLength = 3.5f;
            r.LoopWord = int16_t(0x8003);

            const InfoWorkRecord padded = UnpackInfoRecord(r), trimmed = UnpackInfoRecordTrimmed(r);
            QString expected = padded.Line1;
            while (expected.endsWith(QLatin1Char(' '))) expected.chop(1);
            while (expected.startsWith(QLatin1Char(' '))) expected.remove(0, 1);
            SCOPED_TRACE(codePage);
            SCOPED_TRACE(expected.toStdString());
            for (const QString* got : {&trimmed.Line1, &trimmed.Line2, &trimmed.Line3}) {
                EXPECT_EQ(*got, expected);
                EXPECT_FALSE(got->isNull());
            }
            InfoWorkRecord rest = trimmed;
            rest.Line1 = padded.Line1;
            rest.Line2 = padded.Line2;
            rest.Line3 = padded.Line3;
            EXPECT_EQ(rest, padded);
        }
    }
    platform::codepage::SetCurrentCodePage(1252);
}

} // namespace
} // namespace orvale
