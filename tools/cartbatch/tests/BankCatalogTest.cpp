/*
 * Runs the cart lister inside the test process and checks both things it produces: the list file
 * and the messages shown to the user. A test fills the station with AddCart, passes switches to
 * Run, then reads the file through ListLines and the messages through Ui. Five header lines come
 * before the records, so the first cart is at index 5.
 */
#include "tools/cartbatch/tests/CatalogStation.h"

using namespace orvale;

namespace {

using BankCatalog = orvale::testing::CatalogStation;
using orvale::testing::kList;

const QString kColumns = QStringLiteral(
    "CartNo,ItemTitle,ArtistName1,Description1,IntroStart,IntroEnd,Extro,TotalLength,AudioStart,AudioEnd,"
    "AudioLength,HookStart,HookEnd,LoopStart,LoopEnd,Ending");

TEST_F(BankCatalog, ListsTheCartsOfTheRange) {
    AddCart(1001, "Morning Jingle", "Studio Voices", 12.25f, 2);
    AddCart(1002, "Empty length", "", 0.0f);
    AddCart(1005, "Out of range", "", 3.0f);
    ASSERT_EQ(Run({"/START=1001", "/END=1003", "/FILE=" + kList, "/SILENT"}), 0);
    const QStringList lines = ListLines();
    // Five header lines plus carts 1001 and 1002: a length of 0 still counts as a cart, while 1005
    // lies past the end of 1003.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_TRUE(lines[0].startsWith("#Software: Orvale Bank Catalog Tool v3.0.24"));
    EXPECT_EQ(lines[1], "#Version: 3.01");
    EXPECT_EQ(lines[2], "#Separator: ,");
    EXPECT_TRUE(lines[3].startsWith("#Date: "));
    EXPECT_EQ(lines[4], kColumns);
    // The length 12.25 comes back as TotalLength, AudioEnd and AudioLength, ending 2 as "Fades",
    // and a cart without a loop has -1 for both loop points.
    EXPECT_EQ(lines[5], "1001,\"Morning Jingle\",\"Studio Voices\",\"\",0,7.5,0,12.25,0,12.25,12.25,0,0,-1,-1,\"Fades\"");
    EXPECT_TRUE(lines[6].startsWith("1002,\"Empty length\",")) << lines[6].toStdString();
    EXPECT_TRUE(orvale::testing::Ui().Prompts().isEmpty());   // silent: no completion message
}

TEST_F(BankCatalog, EveryEndingAndALoop) {
    AddCart(11, "None", "", 5, 0);
    AddCart(12, "Ends", "", 5, 1);
    AddCart(13, "Fades", "", 5, 2);
    AddCart(14, "Sustain", "", 5, 4);
    AddCart(15, "Slow", "", 5, 8);
    AddCart(16, "Looped", "", 20, 1, 2.5f, 17.75f);
    ASSERT_EQ(Run({"/START=11", "/END=16", "/FILE=" + kList, "/SILENT"}), 0);
    const QStringList lines = ListLines();
    ASSERT_EQ(lines.size(), 11);
    const char* endings[] = {"\"\"", "\"Ends\"", "\"Fades\"", "\"Sustain\"", "\"Slow fade\""};
    // Carts 11 to 15 are at indexes 5 to 9, in the order of their ending codes 0, 1, 2, 4 and 8.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(lines[5 + i].endsWith(endings[i])) << lines[5 + i].toStdString();
    EXPECT_TRUE(lines[10].endsWith(",2.5,17.75,\"Ends\"")) << lines[10].toStdString();
}

TEST_F(BankCatalog, SeparatorAndCompletionMessage) {
    // The title holds the separator and quotes: the field stays whole because it is quoted, with
    // its inner quotes doubled.
    AddCart(7, "A;B \"quoted\"", "", 1.5f);
    ASSERT_EQ(Run({"/START=1", "/END=10", "/FILE=" + kList, "/SEPARATOR=;"}), 0);
    const QStringList lines = ListLines();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[2], "#Separator: ;");
    // QString::replace changes the string in place, so it works on a copy of the constant.
    EXPECT_EQ(lines[4], QString(kColumns).replace(',', ';'));
    EXPECT_TRUE(lines[5].startsWith("7;\"A;B \"\"quoted\"\"\";")) << lines[5].toStdString();
    EXPECT_EQ(orvale::testing::Ui().Prompts(), QStringList{"Your Cartbank List has been sent to " + kList});
}

TEST_F(BankCatalog, EmptyRangeGivesTheHeaderOnly) {
    ASSERT_EQ(Run({"/START=100", "/END=200", "/FILE=" + kList, "/SEPARATOR=\" \""}), 0);
    const QStringList lines = ListLines();
    ASSERT_EQ(lines.size(), 5);
    // A quoted blank is not taken as a separator; the list falls back to the comma.
    EXPECT_EQ(lines[2], "#Separator: ,");
}

// A switch missing or a cart number outside the Cartbank is a bad command
// line: the box names it above the usage line of today's switches.
TEST_F(BankCatalog, UsageAndRangeMessages) {
    const QString usage = QStringLiteral(
        "\r\n\r\nUsage: BankCatalog3 /START=<cart> /END=<cart> /FILE=<file> [/SEPARATOR=<text>] [/SILENT] "
        "[/Profile=<name>] [/DEBUG[=MAX|NORMAL|OFF]]");
    struct Case { QStringList args; int status; QString message; };
    // Status 2 goes with the usage text; a reversed range gives 1 and its message alone. Bad
    // switches are reported even with /SILENT.
    const Case cases[] = {
        {{"/START=1", "/END=10"}, 2, "the switch \"/FILE=<file>\" is missing" + usage},
        {{"/START=1", "/FILE=" + kList}, 2, "the switch \"/END=<cart>\" is missing" + usage},
        {{"/END=1", "/FILE=" + kList, "/SILENT"}, 2, "the switch \"/START=<cart>\" is missing" + usage},
        // beyond the store's last cart, or no number: the valid range above the usage
        {{"/START=1", "/END=2001", "/FILE=" + kList}, 2,
         "\"/END=2001\" is not a cart number: cart numbers run from 1 to 2000" + usage},
        {{"/START=x", "/END=10", "/FILE=" + kList, "/SILENT"}, 2,
         "\"/START=x\" is not a cart number: cart numbers run from 1 to 2000" + usage},
        {{"/START=20", "/END=10", "/FILE=" + kList}, 1, "The Start cart must be before the End cart"},
    };
    for (const Case& c : cases) {
        orvale::testing::Ui().Clear();
        // Each case starts from a fresh tool state and an empty prompt list, so the exact
        // comparison below sees one run's message only.
        Tool() = tyToolState{};
        EXPECT_EQ(Run(c.args), c.status) << c.args.join(' ').toStdString();
        EXPECT_EQ(orvale::testing::Ui().Prompts(), QStringList{c.message}) << c.args.join(' ').toStdString();
        TerminateTool();
    }
    EXPECT_FALSE(platform::fs::FileExists(kList));
}

TEST_F(BankCatalog, UnwritableListIsReportedNotAnnounced) {
    ASSERT_TRUE(platform::fs::MakeFolder("c:\\lists\\carts.csv\\inside"));   // the file name is a folder
    EXPECT_NE(Run({"/START=1", "/END=10", "/FILE=" + kList}), 0);
    // Exactly one prompt means no completion message followed the error; the assert also guards
    // the index below.
    ASSERT_EQ(orvale::testing::Ui().Prompts().size(), 1);
    EXPECT_TRUE(orvale::testing::Ui().Prompts()[0].startsWith("Unable to Create the CSV File.\r\n"));
}

} // namespace
