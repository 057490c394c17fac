#include "adapter/InfoRecord.h"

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

} // namespace
} // namespace orvale
