// RundownOutput3 run as a process, as a scheduler or an administrator runs
// it: each command line with its exit status and the lines it writes on
// stderr.
#include "adapter/CartStore.h"
#include "adapter/InfoRecord.h"
#include "platform/dao/Dao.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include "tools/rundownoutput/LogTransfer.h"
#include "tools/rundownoutput/tests/OutputStation.h"
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace orvale::testing {
namespace {

class RundownOutputProgram : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("ORVALE_USERNAME", "scheduler");
        MakeOutputStation();
        ASSERT_TRUE(platform::fs::MakeFolder(QStringLiteral("c:\\Exports")));
        ASSERT_TRUE(platform::fs::MakeFolder(QStringLiteral("c:\\Exports\\folder.log")));
        ASSERT_TRUE(WriteFile(QStringLiteral("c:\\Exports\\empty.log"), QByteArray()));
        // a log XML file in Latin-1: its letter at byte 70 is not UTF-8
        ASSERT_TRUE(WriteFile(QStringLiteral("c:\\Exports\\latin1.xml"),
                              "<log><logsection><item><ItemType>hourstart</ItemType><Description1>Caf\xe9"
                              "</Description1></item></logsection></log>"));
    }
    void TearDown() override { qunsetenv("ORVALE_USERNAME"); }
};

const QString kRange[] = {QStringLiteral("/DATABASE=Station.mdb"), QStringLiteral("/start=2026-12-21T10:00:00"),
                          QStringLiteral("/end=2026-12-21T11:00:00")};

TEST_F(RundownOutputProgram, EachCommandLineEndsWithItsTrueStatus) {
    const QString two = NativePath(QStringLiteral("c:\\Exports\\two.log"));
    const QString folder = NativePath(QStringLiteral("c:\\Exports\\folder.log"));
    const QString missing = NativePath(QStringLiteral("c:\\Exports\\missing.log"));
    const QString empty = NativePath(QStringLiteral("c:\\Exports\\empty.log"));
    const QString nowhere = NativePath(QStringLiteral("c:\\Nowhere\\x.log"));
    const QString latin1 = NativePath(QStringLiteral("c:\\Exports\\latin1.xml"));
    const QStringList range(std::begin(kRange), std::end(kRange));
    struct Case {
        QStringList arguments;
        int status;
        QString stderrLine;   // a line stderr must hold ("" when nothing is asked of it)
        QByteArray input = {};
    };
    const Case cases[] = {
        {range + QStringList{"/export=" + two, "/silent"}, 0, {}},
        // the export's hours are there already
        {range + QStringList{"/import=" + two, "/silent"}, 1,
         "RundownOutput3: " + two + ": not imported: these hours are already in the log: "},
        {range + QStringList{"/import=" + two, "/overwrite", "/silent"}, 0, {}},
        {{"/DATABASE=Station.mdb", "/start=2026-12-24T06:00:00", "/import=" + two}, 0, {}},
        {{"/DATABASE=Station.mdb", "/import=" + missing, "/silent"}, 1,
         "RundownOutput3: " + missing + ": not imported: the file does not exist"},
        {{"/DATABASE=Station.mdb", "/import=" + empty, "/silent"}, 1,
         "RundownOutput3: " + empty + ": not imported: No Log Items were read from the file!"},
        {{"/DATABASE=Station.mdb", "/start=2026-12-25T06:00:00", "/import=" + latin1, "/silent"}, 1,
         "RundownOutput3: " + latin1 + ": not imported: '" + latin1 + "' is not UTF-8 at byte offset 70"},
        {range + QStringList{"/export=" + folder, "/silent"}, 1, "RundownOutput3: " + folder + ": not exported: "},
        {range + QStringList{"/export=" + nowhere}, 1,
         "RundownOutput3: " + nowhere + ": not exported: its folder does not exist"},
        {{"/DATABASE=Missing.mdb", "/export=" + two, "/silent"}, 1, "the station database could not be opened"},
        // another user's rights only with that user's password, read from standard input
        {range + QStringList{"/user=editor", "/export=" + two}, 0, {}, "pw\n"},
        {range + QStringList{"/user=editor", "/export=" + two, "/silent"}, 0, {}, "pw\n"},
        {range + QStringList{"/user=editor", "/export=" + two}, 1,
         "RundownOutput3: /user=editor: could not be logged in: no password or a wrong one", "wrong\n"},
        {range + QStringList{"/user=editor", "/export=" + two}, 1, "RundownOutput3: /user=editor: could not be logged in"},
        {range + QStringList{"/user=alice", "/export=" + two}, 1,
         "RundownOutput3: /user=alice: no such user in the station directory"},
        // refused command lines
        {{"/exprot=" + two}, 2, "RundownOutput3: unknown switch \"/exprot=" + two + "\""},
        {{"/export=" + two, "/silnet"}, 2, "RundownOutput3: unknown switch \"/silnet\""},
        {{"/DATABASE=", "/export=" + two}, 2,
         "RundownOutput3: the switch \"/DATABASE\" needs a value: \"/DATABASE=<value>\""},
        {{"/DATABASE=Station.mdb", "/start=garbage", "/export=" + two}, 2,
         "RundownOutput3: \"/start=garbage\" is not a date: \"nowday+1\", \"nowhour-2\", \"2026-12-21\", "
         "\"14:00:00\" or a date T a time"},
        {{"/DATABASE=Station.mdb", "/start=2026-12-21T11:00:00", "/end=2026-12-21T10:00:00", "/export=" + two}, 2,
         "RundownOutput3: \"/start=2026-12-21T11:00:00\" is after \"/end=2026-12-21T10:00:00\": the range must not "
         "run backwards"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ProgramRun run = RunProgram(QStringLiteral("RundownOutput3"), c.arguments, c.input);
        const QString err = QString::fromLocal8Bit(run.err);
        EXPECT_EQ(run.exitCode, c.status) << err.toStdString();
        if (!c.stderrLine.isEmpty()) EXPECT_TRUE(err.contains(c.stderrLine)) << err.toStdString();
        if (c.status == 2) EXPECT_TRUE(err.contains(QStringLiteral("\nUsage: RundownOutput3 "))) << err.toStdString();
    }
    EXPECT_EQ(ItemLines(ReadFile(two)).size(), 4);
}

// Puts a value another program may leave into a column of the log's row
// `row` (0 the first, in reference order); gives back what the column held.
QString Damage(int row, const QString& column, const QString& value) {
    auto db = platform::dao::Workspace::Default().OpenDatabase(kOutputDatabase);
    if (!db) return QStringLiteral("<no database>");
    const QString where = QStringLiteral(" FROM [Log] ORDER BY [RIndex] LIMIT 1 OFFSET %1").arg(row);
    QString held = QStringLiteral("<none>");
    if (auto rs = db->OpenRecordset(QStringLiteral("SELECT quote([%1]) AS v").arg(column) + where, platform::dao::dbOpenSnapshot))
        if (!rs->EOF_()) held = rs->Value(QStringLiteral("v")).toString();
    if (!db->Execute(QStringLiteral("UPDATE [Log] SET [%1] = %2 WHERE rowid = (SELECT rowid").arg(column, value) + where +
                     QLatin1Char(')')))
        held = QStringLiteral("<not written>");
    db->Close();
    return held;
}

// A row that cannot be read (a damaged value of each column kind) is named
// by the export with the hour it stands in, and nothing is written: a first
// or last row of the log does not make it an empty log exported as a
// success, the next hour's start row is not blamed on the hour before.  An
// overwrite import over an hour holding such a row names the row and its
// column and leaves the log as it was.
TEST_F(RundownOutputProgram, AnUnreadableRowIsNamedWithItsHourAndNothingIsWritten) {
    const QString two = NativePath(QStringLiteral("c:\Exports\two.log"));
    const QString xml = NativePath(QStringLiteral("c:\Exports\two.xml"));
    const QStringList range(std::begin(kRange), std::end(kRange));
    ASSERT_EQ(RunProgram(QStringLiteral("RundownOutput3"), range + QStringList{"/export=" + two, "/silent"}).exitCode, 0);
    const QByteArray healthy = ReadFile(two);
    // the rows: 10:00 hour start, its song, 11:00 hour start, its song
    struct Case {
        int row;
        QString column, value, hour, problem;
    };
    const Case cases[] = {
        {0, "EntryType", "'abc'", "21/12/2026 10:00", "10:00:00 (reference 9852.41666666667) cannot be read: its "
                                                       "EntryType holds the text 'abc', not a number."},
        {3, "HardwareEndTestNumber1", "70000", "21/12/2026 11:00",
         "cannot be read: its HardwareEndTestNumber1 holds 70000, beyond the range of its column (-32768 to 32767)."},
        {2, "EstimatedStartTime", "X'0102'", "21/12/2026 11:00",
         "11:00:00 (reference 9852.45833333333) cannot be read: its EstimatedStartTime holds binary data (2 bytes), "
         "not a number."},
        {1, "EntryStatus", "1e12", "21/12/2026 10:00",
         "cannot be read: its EntryStatus holds 1000000000000, beyond the range of its column (-2147483648 to "
         "2147483647)."},
        // an Integer column holds less than a Long one
        {1, "EndingType", "70000", "21/12/2026 10:00",
         "cannot be read: its EndingType holds 70000, beyond the range of its column (-32768 to 32767)."},
        {3, "EstimatedLength", "1e300", "21/12/2026 11:00",
         "cannot be read: its EstimatedLength holds 1E+300, beyond the range of its column (a Single)."},
        // binary data in a text column is not the text its bytes spell
        {1, "Description1", "X'C3A9'", "21/12/2026 10:00",
         "cannot be read: its Description1 holds binary data (2 bytes), not a text."},
        {3, "HDReference", "X'00'", "21/12/2026 11:00",
         "cannot be read: its HDReference holds binary data (1 bytes), not a text."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column.toStdString());
        const QString held = Damage(c.row, c.column, c.value);
        ASSERT_FALSE(held.startsWith(QLatin1Char('<'))) << held.toStdString();
        for (const QString& file : {two, xml}) {
            const ProgramRun run = RunProgram(QStringLiteral("RundownOutput3"), range + QStringList{"/export=" + file, "/silent"});
            const QString err = QString::fromLocal8Bit(run.err);
            EXPECT_EQ(run.exitCode, 1) << err.toStdString();
            EXPECT_TRUE(err.contains(file + QStringLiteral(": not exported: exporting the ") + c.hour +
                                     QStringLiteral(" hour: The log entry at 2026-12-21 ")))
                << err.toStdString();
            EXPECT_TRUE(err.contains(c.problem)) << err.toStdString();
        }
        EXPECT_EQ(ReadFile(two), healthy);   // the old export is kept
        EXPECT_FALSE(QFile::exists(xml));

        const QStringList import = {"/DATABASE=Station.mdb", "/start=2026-12-21T10:00:00", "/import=" + two, "/overwrite",
                                    "/silent"};
        const ProgramRun run = RunProgram(QStringLiteral("RundownOutput3"), import);
        const QString err = QString::fromLocal8Bit(run.err);
        EXPECT_EQ(run.exitCode, 1) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("not imported: the ") + c.hour +
                                 QStringLiteral(" hour of the log cannot be read to be replaced (The log entry at ")))
            << err.toStdString();
        EXPECT_TRUE(err.contains(c.problem + QStringLiteral(") and every change was rolled back"))) << err.toStdString();
        // the damaged row is still there (the hour was not replaced); put right again
        EXPECT_NE(Damage(c.row, c.column, held), held);
    }
    // put right, the log exports as before (an hour an import rolled back is
    // timed again: its estimated start times may be new)
    EXPECT_EQ(RunProgram(QStringLiteral("RundownOutput3"), range + QStringList{"/export=" + two, "/silent"}).exitCode, 0);
    const QRegularExpression start(QStringLiteral(" EstimatedStartTime=\\S*"));
    EXPECT_EQ(QString::fromLatin1(ReadFile(two)).remove(start).toStdString(),
              QString::fromLatin1(healthy).remove(start).toStdString());
}

// A date field out of its range carries over as on a calendar, the export
// names the range the dates became, and a range that holds no log entry is
// not exported: the old file stays and the run ends with status 1.
TEST_F(RundownOutputProgram, DatesCarryOverAndAnEmptyRangeExportsNothing) {
    const QString file = NativePath(QStringLiteral("c:\\Exports\\range.log"));
    const QString xml = NativePath(QStringLiteral("c:\\Exports\\range.xml"));
    const struct {
        QString start, end, file;
        int status;
        QString said;   // the line on stdout (status 0) or stderr
        int lines;      // the file's entries afterwards; -1: the old file
    } cases[] = {
        {"2026-12-20T34:00", "2026-12-20T35:00", file, 0,
         file + ": 4 log entries exported, between 2026-12-21 10:00 and 2026-12-21 11:59\n", 4},
        {"2026-11-51t10:00", "2026-12-21T10:59", xml, 0,
         xml + ": 2 log entries exported, between 2026-12-21 10:00 and 2026-12-21 10:59\n", -2},
        {"2026-12-21T11:00:00", "2026-12-21T11:59:60", file, 0,
         file + ": 2 log entries exported, between 2026-12-21 11:00 and 2026-12-21 12:59\n", 2},
        {"2026-13-01T00:00", "2026-13-01T05:00", file, 1,
         "RundownOutput3: " + file + ": no log entries between 2027-01-01 00:00 and 2027-01-01 05:59; nothing exported\n",
         -1},
        {"2026-12-21T25:00", "2026-12-21T26:00", xml, 1,
         "RundownOutput3: " + xml + ": no log entries between 2026-12-22 01:00 and 2026-12-22 02:59; nothing exported\n",
         -1},
        {"2026-12-32T00:00", "2026-12-32T23:00", file, 1,
         "RundownOutput3: " + file + ": no log entries between 2027-01-01 00:00 and 2027-01-01 23:59; nothing exported\n",
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.start + " " + c.end + " " + c.file).toStdString());
        ASSERT_TRUE(WriteFile(c.file, "old"));
        const ProgramRun run = RunProgram(QStringLiteral("RundownOutput3"),
                                          {"/DATABASE=Station.mdb", "/start=" + c.start, "/end=" + c.end, "/export=" + c.file});
        EXPECT_EQ(run.exitCode, c.status) << run.err.data();
        EXPECT_TRUE(QString::fromLocal8Bit(c.status == 0 ? run.out : run.err).contains(c.said))
            << run.out.data() << run.err.data();
        if (c.lines == -1) EXPECT_EQ(ReadFile(c.file), "old");
        else if (c.lines > 0) EXPECT_EQ(ItemLines(ReadFile(c.file)).size(), c.lines);
        else EXPECT_EQ(ReadFile(c.file).count("<item "), -c.lines);
    }
}

// An export that reads a cart whole notes in the cart's record that it has
// notes, when the record does not say so yet.  An I/O error on that write
// is named with the system's reason; the export itself is whole.
TEST_F(RundownOutputProgram, AnIOErrorOnACartsNoteOfItsNotesIsNamed) {
    {
        auto cartbank = std::make_shared<cCartbank>();
        cartbank->LoadProfile(kProfile);
        CartStore store(cartbank);
        ASSERT_FALSE(store.OpenLocations(0, true));
        InfoWorkRecord w = MakeEmptyWorkRecord();
        w.Line1 = FixedLengthText(QStringLiteral("Morning jingle"), InfoWorkRecord::kLineLength);
        w.TotalLength = w.AudioEnd = w.AudioLength = w.Extro = 5.0f;
        ASSERT_EQ(store.WriteInfoRecord(w, 1, false), 0);
    }
    ASSERT_TRUE(WriteFile(QStringLiteral("d:\\Cartbank\\Carts0\\OVL00001.RTF"), "Read the traffic first"));
    ASSERT_NE(Damage(1, QStringLiteral("HDReference"), QStringLiteral("'1'")), QStringLiteral("<not written>"));
    const QString xml = NativePath(QStringLiteral("c:\\Exports\\two.xml"));
    const QStringList arguments = QStringList(std::begin(kRange), std::end(kRange)) + QStringList{"/export=" + xml, "/silent"};
    const ProgramRun run = RunProgramWithFailingWrites({"/Carts0/Carts1.lst", 1, 5, false}, "RundownOutput3", arguments);
    const QString err = QString::fromLocal8Bit(run.err);
    EXPECT_EQ(run.exitCode, 0) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("There was a problem reading cart 1: its record could not note that it has "
                                            "notes (")))
        << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("Carts1.lst: Input/output error)"))) << err.toStdString();
    EXPECT_TRUE(ReadFile(xml).contains("Read the traffic first"));
    // With a disk that writes, the note is made.
    ASSERT_EQ(RunProgram(QStringLiteral("RundownOutput3"), arguments).exitCode, 0);
    auto cartbank = std::make_shared<cCartbank>();
    cartbank->LoadProfile(kProfile);
    CartStore store(cartbank);
    ASSERT_FALSE(store.OpenLocations(0, true));
    InfoWorkRecord read;
    ASSERT_EQ(store.ReadInfoRecord(read, 1), 0);
    EXPECT_EQ(read.ExtraContentFlags & kExtraNotes, kExtraNotes);
}

TEST_F(RundownOutputProgram, HelpStatesTheExitStatuses) {
    const ProgramRun run = RunProgram(QStringLiteral("RundownOutput3"), {"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains("Exit status: 0 when everything asked was done; 1 when something asked was not done"))
        << run.out.data();
}

} // namespace
} // namespace orvale::testing
