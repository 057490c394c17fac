/*
 * Checks command files by writing raw text and reading it as records, by saving records and
 * comparing bytes, and by listing the folder. The tests share one folder and reuse file names, and
 * the listing checks expect exact contents, so each test needs to start without command files left
 * by another. Refused writes are checked twice, by the return value and by the absence of a new
 * file.
 */
#include "engine/core/controlsfn/CommandFiles.h"
#include "platform/FileSystem.h"
#include "testsupport/TestRoot.h"
#include <gtest/gtest.h>

using namespace orvale;
using orvale::testing::ReadFile;
using orvale::testing::WriteFile;

namespace {

const QString kFolder = QStringLiteral("d:\\Station\\Commands");

QString fileIn(const char* name) { return kFolder + QStringLiteral("\\") + QString::fromLatin1(name); }

TEST(CommandFiles, ReadsTheThreePartsOfAFile) {
    ASSERT_TRUE(WriteFile(fileIn("Jingle.cm3"), "CommandType=3 LeaveActive=0 UseExisting=1\r\nhost:5000\r\nPLAY 12\r\n"));
    const tyCommandInfo info = ReadCommandFile(fileIn("Jingle.cm3"));
    EXPECT_EQ(info.CommandType, ectTCPIP);
    EXPECT_EQ(info.CommandName, "Jingle");
    EXPECT_FALSE(info.LeaveActive);
    EXPECT_TRUE(info.UseExisting);
    EXPECT_EQ(info.AdditionalSettings, "host:5000");
    // Information keeps its line end, while the settings line above has lost its own.
    EXPECT_EQ(info.Information, "PLAY 12\r\n");
}

TEST(CommandFiles, FirstLineValuesAndShortFiles) {
    struct Case { const char* content; enCommandType type; bool leaveActive; const char* settings; const char* information; };
    // The cases end the file at different points. In the second, "x" is the settings line and
    // nothing follows, so Information must be empty, not a lone CR LF.
    const Case cases[] = {
        {"CommandType=2 LeaveActive=1 UseExisting=0", ectSerial, true, "", ""},   // first line only
        {"CommandType=7 LeaveActive=2\r\nx\r\n", ectNone, true, "x", ""},         // out of range; 2 is true
        {"LeaveActive=0\r\n", ectNone, false, "", ""},                           // type missing
        {"CommandType=abc\r\n", ectNone, false, "", ""},
        {"", ectNone, false, "", ""},                                             // empty file
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file, and the content streamed into the checks tells which
        // case failed.
        ASSERT_TRUE(WriteFile(fileIn("c.cm3"), c.content));
        const tyCommandInfo info = ReadCommandFile(fileIn("c.cm3"));
        EXPECT_EQ(info.CommandType, c.type) << c.content;
        EXPECT_EQ(info.LeaveActive, c.leaveActive) << c.content;
        EXPECT_EQ(info.AdditionalSettings, c.settings) << c.content;
        EXPECT_EQ(info.Information, c.information) << c.content;
    }
}

TEST(CommandFiles, AnExternalCommandLineIsOneLine) {
    // The blank second line is the empty settings line, so the command starts on the third. The
    // blank after notepad.exe is the only thing that separates it from its argument once the line
    // ends are gone.
    ASSERT_TRUE(WriteFile(fileIn("Run.cm3"), "CommandType=4\r\n\r\nnotepad.exe \r\nc:\\a.txt\r\n"));
    EXPECT_EQ(ReadCommandFile(fileIn("Run.cm3")).Information, "notepad.exe c:\\a.txt");
}

TEST(CommandFiles, MissingFileGivesTheEmptyRecord) {
    const tyCommandInfo info = ReadCommandFile(fileIn("None.cm3"));
    EXPECT_EQ(info.CommandType, ectNone);
    // The empty name tells a file that could not be read from a file without a valid type, which
    // still gets its name.
    EXPECT_TRUE(info.CommandName.isEmpty());
    EXPECT_TRUE(info.Information.isEmpty());
}

TEST(CommandFiles, WriteThenReadWritesTheSameFile) {
    tyCommandInfo info;
    info.CommandType = ectSerial;
    info.CommandName = QStringLiteral("Lights");
    info.LeaveActive = true;
    info.AdditionalSettings = QStringLiteral("COM1:9600,n,8,1");
    info.Information = QStringLiteral("ON\r\nOFF\r\n");
    // The folder has to exist first, because writing does not create it; WriteRefusals relies on
    // that.
    ASSERT_TRUE(platform::fs::MakeFolder(kFolder));
    ASSERT_TRUE(WriteCommandFile(kFolder + QStringLiteral("  "), info));   // the folder is trimmed
    const QByteArray first = ReadFile(fileIn("Lights.cm3"));
    EXPECT_TRUE(first.endsWith("COM1:9600,n,8,1\r\nON\r\nOFF\r\n")) << first.constData();
    // Trimming first keeps the check independent of any blank ahead of the first parameter.
    EXPECT_TRUE(first.trimmed().startsWith("CommandType=2 LeaveActive=1 UseExisting=0\r\n"));

    const tyCommandInfo read = ReadCommandFile(fileIn("Lights.cm3"));
    EXPECT_EQ(read.CommandType, ectSerial);
    EXPECT_EQ(read.Information, info.Information);
    // Saves the record exactly as read, so any text gained or lost in one round trip shows up as a
    // difference in bytes.
    ASSERT_TRUE(WriteCommandFile(kFolder, read));
    EXPECT_EQ(ReadFile(fileIn("Lights.cm3")), first);   // no second line break
}

TEST(CommandFiles, WriteRefusals) {
    tyCommandInfo info;
    info.CommandType = ectOrvaleCommand;
    info.CommandName = QStringLiteral("Ok");
    ASSERT_TRUE(WriteFile(fileIn("keep.txt"), "x"));   // the folder exists
    EXPECT_FALSE(WriteCommandFile(QString(), info));
    // Folder and type are valid here, so only the name can cause the refusal. The names cover the
    // empty text, both separators, a drive colon and a bare "..".
    for (const char* name : {"", "..\\evil", "a/b", "c:x", ".."}) {
        info.CommandName = QString::fromLatin1(name);
        EXPECT_FALSE(WriteCommandFile(kFolder, info)) << name;
    }
    // The good name is put back so that ectNone is the only reason left to refuse.
    info.CommandName = QStringLiteral("Ok");
    info.CommandType = ectNone;
    EXPECT_FALSE(WriteCommandFile(kFolder, info));
    // The record itself is valid, so this refusal comes from the write to a missing folder.
    EXPECT_FALSE(WriteCommandFile(QStringLiteral("d:\\NoSuchFolder"), tyCommandInfo{ectSerial, "Ok"}));
    // Only keep.txt is in the folder, so entry 0 alone proves that no refused write left a command
    // file behind.
    EXPECT_EQ(GetCommandFileNames(kFolder), QStringList{QString()});
}

TEST(CommandFiles, NamesOfTheFolder) {
    EXPECT_EQ(GetCommandFileNames(QStringLiteral("d:\\Missing")), QStringList{QString()});
    for (const char* name : {"b.cm3", "A.CM3", "notes.txt"}) ASSERT_TRUE(WriteFile(fileIn(name), "CommandType=1"));
    // A.CM3 shows that the extension matches in either case. It was written after b.cm3 yet is
    // expected first, so the order is not that of creation.
    EXPECT_EQ(GetCommandFileNames(kFolder), (QStringList{QString(), "A", "b"}));
}

TEST(CommandFiles, TypeNamesAndReferences) {
    EXPECT_EQ(GetCommandTypeName(ectNone), "");
    EXPECT_EQ(GetCommandTypeName(ectOrvaleCommand), "Orvale Command");
    EXPECT_EQ(GetCommandTypeName(ectSerial), "Serial");
    EXPECT_EQ(GetCommandTypeName(ectTCPIP), "TCP/IP");
    EXPECT_EQ(GetCommandTypeName(ectExternal), "External");
    // 9 is no enumerator and must reach the default branch.
    EXPECT_EQ(GetCommandTypeName(static_cast<enCommandType>(9)), "");
    EXPECT_EQ(CommandFilePath(kFolder, "Jingle"), kFolder + "\\Jingle.cm3");
    EXPECT_EQ(CommandFilePath(kFolder, "..\\..\\x"), "");
}

} // namespace
