/*
 * Pins down the behaviour of the text file and byte array helpers, edge cases included. The line
 * reading tests run on in-memory buffers, so the exact bytes are under the test's control. The
 * temporary file tests share a fixture that sets the application title first, and they create real
 * folders and files through the platform layer. The last two tests cover copying text into a
 * fixed-size byte array and telling an array without storage from one that merely holds zeros.
 */
#include "components/helpers/GeneralHelper.h"
#include "Common/General/SmallHelpers.h"
#include "Common/General/TextFiles.h"
#include "platform/FileSystem.h"
#include "platform/UiService.h"
#include "testsupport/TestRoot.h"
#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

namespace orvale {
namespace {

TEST(ReadLineFromFile, LinesWithoutTheirBreaks) {
    QByteArray bytes("ab\r\ncd");
    QBuffer file(&bytes);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(ReadLineFromFile(&file), QStringLiteral("ab"));
    EXPECT_EQ(ReadLineFromFile(&file), QStringLiteral("cd"));
    // The last line has no break, yet reading it must still reach the end.
    EXPECT_TRUE(file.atEnd());
    EXPECT_EQ(ReadLineFromFile(&file), QString());

    QByteArray more("x\ry\n\nlast \xE9\n");   // lone CR removed, empty line, code-page text
    QBuffer second(&more);
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(ReadLineFromFile(&second), QStringLiteral("xy"));
    // An empty line and the end of the file both compare equal to QString(), so a reading loop has
    // to stop on atEnd(), not on empty text.
    EXPECT_EQ(ReadLineFromFile(&second), QString());
    EXPECT_EQ(ReadLineFromFile(&second), QStringLiteral("last \u00E9"));
    EXPECT_EQ(ReadLineFromFile(&second), QString());
}

TEST(ReadLineFromFile, NoUsableFile) {
    EXPECT_EQ(ReadLineFromFile(nullptr), QString());
    QByteArray bytes("ab\n");
    QBuffer closed(&bytes);
    EXPECT_EQ(ReadLineFromFile(&closed), QString());
    QBuffer writeOnly(&bytes);
    ASSERT_TRUE(writeOnly.open(QIODevice::WriteOnly));
    EXPECT_EQ(ReadLineFromFile(&writeOnly), QString());
}

class GetTempFileTest : public ::testing::Test {
protected:
    // The name test expects "RDO" at the start: the first three letters of this title once the
    // blank is dropped, compared without regard to case.
    void SetUp() override { platform::SetApplicationTitle(QStringLiteral("rd output")); }
};

TEST_F(GetTempFileTest, ExtensionGivesANewEmptyFileOfThatExtension) {
    const QString folder = QStringLiteral("c:\\work\\");
    ASSERT_TRUE(platform::fs::MakeFolder(folder));
    const QString first = GetTempFile(folder, QStringLiteral("MDB"));
    const QString second = GetTempFile(folder, QStringLiteral("MDB"));
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(first.endsWith(QStringLiteral(".MDB"))) << qPrintable(first);
    EXPECT_TRUE(first.startsWith(folder + QStringLiteral("RDO"), Qt::CaseInsensitive)) << qPrintable(first);
    // The first file still exists at the second call, so the same name must not come back.
    EXPECT_NE(first, second);
    EXPECT_EQ(platform::fs::FileLength(first), 0);   // the name is taken, nothing in it
}

TEST_F(GetTempFileTest, TmpOrNoExtensionGivesTheCreatedTmpFile) {
    for (const QString& extension : {QString(), QStringLiteral("TMP"), QStringLiteral("tmp")}) {
        const QString name = GetTempFile(QString(), extension);
        ASSERT_FALSE(name.isEmpty());
        EXPECT_TRUE(name.endsWith(QStringLiteral(".tmp"), Qt::CaseInsensitive)) << qPrintable(name);
        EXPECT_TRUE(platform::fs::FileExists(name)) << qPrintable(name);
        EXPECT_EQ(platform::fs::FileLength(name), 0);
    }
}

TEST_F(GetTempFileTest, FolderWithoutTrailingSeparator) {
    ASSERT_TRUE(platform::fs::MakeFolder(QStringLiteral("c:\\spool")));
    // Without an inserted separator the name would begin "c:\\spoolRDO" and land beside the
    // folder.
    const QString name = GetTempFile(QStringLiteral("c:\\spool"), QStringLiteral("WAV"));
    EXPECT_TRUE(name.startsWith(QStringLiteral("c:\\spool\\"), Qt::CaseInsensitive)) << qPrintable(name);
    EXPECT_TRUE(platform::fs::FileExists(name));
}

TEST_F(GetTempFileTest, MissingFolderGivesEmptyText) {
    EXPECT_EQ(GetTempFile(QStringLiteral("c:\\no such folder\\"), QStringLiteral("MDB")), QString());
}

TEST(StringToByteArray, CutOrZeroFilled) {
    // Prefilled with a non-zero byte, so that a tail left untouched would show.
    QByteArray bytes(8, '\x7F');
    StringToByteArray(bytes, QStringLiteral("Ab\u00E9\u20AC"));
    // The length is given because the literal contains zero bytes, at which a plain conversion
    // would stop.
    EXPECT_EQ(bytes, QByteArray("Ab\xE9\x80\0\0\0\0", 8));   // code page 1252 codes
    StringToByteArray(bytes, QString());
    EXPECT_EQ(bytes, QByteArray(8, '\0'));
    // Ten characters into eight bytes: "89" is cut and no terminating zero is stored.
    StringToByteArray(bytes, QStringLiteral("0123456789"));
    EXPECT_EQ(bytes, QByteArray("01234567"));
    unsigned char raw[3] = {9, 9, 9};
    StringToByteArray(std::span<unsigned char>(raw), QStringLiteral("x"));
    EXPECT_EQ(raw[0], 'x');
    EXPECT_EQ(raw[2], 0);
}

TEST(IsArrayEmpty, OnlyArraysWithoutStorage) {
    EXPECT_TRUE(IsArrayEmpty(QByteArray()));
    // One zero byte is still storage: the size decides, not the content.
    EXPECT_FALSE(IsArrayEmpty(QByteArray(1, '\0')));
    EXPECT_TRUE(IsArrayEmpty(std::optional<std::vector<int>>()));
    EXPECT_FALSE(IsArrayEmpty(std::optional<std::vector<int>>(std::vector<int>(1))));
}

} // namespace
} // namespace orvale
