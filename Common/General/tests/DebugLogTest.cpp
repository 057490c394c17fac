/*
 * Tests the debug log's file naming, line layout, level filter and indent. Most tests write
 * through a DebugLog whose clock is a variable of the fixture, then compare the text of that day's
 * file; the last one goes through WriteDebugLog and the real date. The process debug level lives
 * in the shared general helper, outside the fixture, so it is set before and cleared after each
 * test.
 */
#include "components/helpers/GeneralHelper.h"
#include "components/helpers/ModuleName.h"
#include "Common/General/DebugLog.h"
#include "testsupport/TestRoot.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace orvale {
namespace {

// A fixed past day keeps these files apart from the log of the day on which the tests run.
const QDate kDay(2007, 3, 15);

class DebugLogTest : public ::testing::Test {
protected:
    void SetUp() override { helpers::General().SetProcessDebugLevel(5); }
    void TearDown() override { helpers::General().SetProcessDebugLevel(0); }

    // The clock function reads `now` each time it is called, so a test moves time by assigning to
    // that member.
    DebugLog log{[this] { return now; }};
    QDateTime now{kDay, QTime(13, 4, 5)};

    // ReadFile takes the log's name as DebugLog forms it, while the direct Qt file calls in this
    // fixture need it passed through NativePath first.
    static QString contents(const QDate& day = kDay) {
        return QString::fromLatin1(testing::ReadFile(DebugLog::FileNameFor(day)));
    }
    static bool exists(const QDate& day = kDay) {
        return QFile::exists(testing::NativePath(DebugLog::FileNameFor(day)));
    }
};

TEST_F(DebugLogTest, FileNameIsTheModuleAndTheDay) {
    EXPECT_EQ(DebugLog::FileNameFor(kDay), QStringLiteral("c:\\") + helpers::ModuleName() + QStringLiteral(".20070315.log"));
}

// An opening line is printed before the indent grows and a closing line after it shrinks, so the
// two align and only the text between them moves four blanks to the right.
TEST_F(DebugLogTest, LineFormatAndIndentSteps) {
    log.Write(QStringLiteral("Start GetTempFile"), 5, dmIndent);
    log.Write(QStringLiteral("inside"), 5, dmNone);
    log.Write(QStringLiteral("End GetTempFile"), 5, dmOutdent);
    EXPECT_EQ(contents(), QStringLiteral("13:04:05 Start GetTempFile\r\n"
                                         "13:04:05     inside\r\n"
                                         "13:04:05 End GetTempFile\r\n"));
    EXPECT_EQ(log.IndentLevel(), 0);
}

// A line is written when its level does not exceed the process level, and process level -1 lets
// all the listed levels through. A line of level -1 passes at process level 5 but not at 4.
TEST_F(DebugLogTest, LevelGate) {
    const struct {
        int32_t process, line;
        bool written;
    } cases[] = {
        {5, 5, true}, {5, -1, true}, {5, 4, true}, {5, 6, false}, {5, 10, false},
        {-1, 10, true}, {-1, 99, true}, {-1, -1, true}, {10, 10, true}, {4, -1, false},
    };
    for (const auto& c : cases) {
        helpers::General().SetProcessDebugLevel(c.process);
        // Read anew for each case, because the reset line at the end of a pass can add to the file
        // as well.
        const QString before = contents();
        log.Write(QStringLiteral("probe"), c.line, dmIndent);
        EXPECT_EQ(contents() != before, c.written) << c.process << "/" << c.line;
        // A line that is filtered out must not move the indent either, or later lines would be
        // shifted by text that nobody sees.
        EXPECT_EQ(log.IndentLevel(), c.written ? 1 : 0) << c.process << "/" << c.line;
        log.Write(QStringLiteral("reset"), -1, dmReset);
    }
}

TEST_F(DebugLogTest, LevelZeroWritesNothingAndKeepsTheIndent) {
    log.Write(QStringLiteral("open"), 5, dmIndent);
    helpers::General().SetProcessDebugLevel(0);
    // The opening line created the file; with it removed, exists() shows whether one of the four
    // writes made it again. Even dmReset must leave the indent at 1.
    QFile::remove(testing::NativePath(DebugLog::FileNameFor(kDay)));
    for (int32_t mode : {dmNone, dmIndent, dmOutdent, dmReset}) log.Write(QStringLiteral("x"), 5, mode);
    EXPECT_FALSE(exists());
    EXPECT_EQ(log.IndentLevel(), 1);
}

// The indent runs 0, 1, 2 through a, b and c, so d stands eight blanks in. The reset on e takes
// effect before e itself is printed.
TEST_F(DebugLogTest, IndentModes) {
    log.Write(QStringLiteral("a"), 5, dmOutdent);     // at 0 stays at 0
    log.Write(QStringLiteral("b"), 5, dmIndent);
    log.Write(QStringLiteral("c"), 5, dmIndent);      // an opening line without its close shifts the rest
    log.Write(QStringLiteral("d"), 5, 7);             // unknown modes act as 0
    log.Write(QStringLiteral("e"), 5, dmReset);
    log.Write(QStringLiteral("f"), 5, dmOutdent);
    EXPECT_EQ(contents(), QStringLiteral("13:04:05 a\r\n"
                                         "13:04:05 b\r\n"
                                         "13:04:05     c\r\n"
                                         "13:04:05         d\r\n"
                                         "13:04:05 e\r\n"
                                         "13:04:05 f\r\n"));
    EXPECT_EQ(log.IndentLevel(), 0);
}

TEST_F(DebugLogTest, MemoryCountersFromLevelTen) {
    helpers::General().SetProcessDebugLevel(10);
    log.Write(QStringLiteral("counted"), 5, dmIndent);
    log.Write(QStringLiteral("inner"), 5, dmNone);
    const QStringList lines = contents().split(QStringLiteral("\r\n"));
    // Two lines, each ending in a line break, split into three parts, the last one empty.
    ASSERT_EQ(lines.size(), 3);
    // Each counter is right-aligned in ten columns, and the indent comes after both, which is why
    // "inner" has one separating blank plus four.
    const QRegularExpression counted(QStringLiteral("^13:04:05 [ 0-9]{9}[0-9] [ 0-9]{9}[0-9] counted$"));
    const QRegularExpression inner(QStringLiteral("^13:04:05 [ 0-9]{9}[0-9] [ 0-9]{9}[0-9]     inner$"));
    EXPECT_TRUE(counted.match(lines[0]).hasMatch()) << qPrintable(lines[0]);
    EXPECT_TRUE(inner.match(lines[1]).hasMatch()) << qPrintable(lines[1]);
}

// The file's day and the printed time must come from the same clock reading; one second apart, the
// two lines land in different files.
TEST_F(DebugLogTest, LineJustAfterMidnightGoesToTheNextDay) {
    now = QDateTime(kDay, QTime(23, 59, 59));
    log.Write(QStringLiteral("late"), 5, dmNone);
    now = QDateTime(kDay.addDays(1), QTime(0, 0, 0));
    log.Write(QStringLiteral("early"), 5, dmNone);
    EXPECT_EQ(contents(), QStringLiteral("23:59:59 late\r\n"));
    EXPECT_EQ(contents(kDay.addDays(1)), QStringLiteral("00:00:00 early\r\n"));
}

TEST_F(DebugLogTest, UnwritableFileLosesTheLineQuietly) {
    // The log file's name taken by a folder: the line is lost, the indent still moves.
    ASSERT_TRUE(QDir().mkpath(testing::NativePath(DebugLog::FileNameFor(kDay))));
    log.Write(QStringLiteral("lost"), 5, dmIndent);
    EXPECT_EQ(log.IndentLevel(), 1);
}

TEST_F(DebugLogTest, ModuleFunctionWritesTheModuleLog) {
    WriteDebugLog(QStringLiteral("through the module"), 5, dmNone);
    const QString today = QString::fromLatin1(testing::ReadFile(DebugLog::FileNameFor(QDate::currentDate())));
    // The real clock is in use here, so only the end of the file is compared and the time is left
    // out.
    EXPECT_TRUE(today.endsWith(QStringLiteral(" through the module\r\n"))) << qPrintable(today);
}

} // namespace
} // namespace orvale
