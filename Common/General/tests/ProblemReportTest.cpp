/*
 * Tests the wording of problem messages, the choice of description, and the effects of a report
 * that is not silent. The wording tests call ReportError silently and compare the returned text.
 * The box test calls ShowProblem and inspects the box recorded by the test user interface, the
 * wait cursor and the end of the day's log.
 */
#include "components/helpers/GeneralHelper.h"
#include "Common/General/DebugLog.h"
#include "Common/General/ProblemReport.h"
#include "testsupport/TestRoot.h"
#include <gtest/gtest.h>

namespace orvale {
namespace {

class ProblemReportTest : public ::testing::Test {
protected:
    // ShowProblem uses the application title as the box title, so a known one is set for the
    // comparison below.
    void SetUp() override { platform::SetApplicationTitle(QStringLiteral("Bank Loader")); }
    void TearDown() override { helpers::General().SetProcessDebugLevel(0); }
};

// The phrases carry stray blanks at either end to show that the message is built from trimmed
// text.
TEST_F(ProblemReportTest, MessageTexts) {
    const struct {
        const char* what;
        int32_t error;
        const char* expected;
    } cases[] = {
        {" editing the details", 0, "There was a problem editing the details"},
        {"saving the cart  ", 53, "There was a problem saving the cart and the error's description was "
                                  "reported as : \n\n\"File not found\""},
        {"reading", 11, "There was a problem reading and the error's description was reported as : "
                        "\n\n\"Division by zero\""},
        {"reading", 31999, "There was a problem reading"},   // no standard text, nothing being handled
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportError(QString::fromUtf8(c.what), c.error, true), QString::fromUtf8(c.expected)) << c.what;
    EXPECT_TRUE(testing::Ui().Shown().empty());   // silent: no box
}

// 31999 is absent from the standard table, so the handled error supplies the description and its
// number is added in brackets.
TEST_F(ProblemReportTest, HandledErrorGivesItsOwnDescription) {
    const HandledError current{31999, QStringLiteral("Widget jammed")};
    EXPECT_EQ(ReportError(QStringLiteral("loading"), 31999, true, current),
              QStringLiteral("There was a problem loading and the error's description was reported as : "
                             "\n\n\"Widget jammed (31999)\""));
    // A standard text wins; another number's description is not used.
    EXPECT_EQ(ReportError(QStringLiteral("loading"), 31998, true, current), QStringLiteral("There was a problem loading"));
    // Number 6 has the standard text "Overflow", which is used although the handled error matches
    // and describes itself as "own".
    EXPECT_EQ(ReportError(QStringLiteral("loading"), 6, true, HandledError{6, QStringLiteral("own")}),
              QStringLiteral("There was a problem loading and the error's description was reported as : \n\n\"Overflow\""));
}

TEST_F(ProblemReportTest, ShownInAWarningBoxAndLogged) {
    helpers::General().SetProcessDebugLevel(5);
    // The cursor starts as busy so that the check after the call can tell restoring it from merely
    // leaving it off.
    testing::Ui().SetWaitCursor(true);
    const QString message = ShowProblem(QStringLiteral("opening the log "), QStringLiteral("  Disk full "), false);
    EXPECT_EQ(message, QStringLiteral("There was a problem opening the log and the error's description was "
                                      "reported as : \n\n\"Disk full\""));
    ASSERT_EQ(testing::Ui().Shown().size(), 1u);
    const auto& shown = testing::Ui().Shown().front();
    EXPECT_EQ(shown.prompt, message);
    EXPECT_EQ(shown.style, platform::mb::Exclamation);
    EXPECT_EQ(shown.title, QStringLiteral("Bank Loader"));
    EXPECT_TRUE(testing::Ui().WaitCursor());   // put back afterwards

    const QString log = QString::fromLatin1(testing::ReadFile(DebugLog::FileNameFor(QDate::currentDate())));
    // The message contains line feeds of its own, so the end of the whole file is compared and not
    // a single line.
    EXPECT_TRUE(log.endsWith(QLatin1Char(' ') + message + QStringLiteral("\r\n"))) << qPrintable(log);
}

TEST_F(ProblemReportTest, RuntimeTextsOfCommonErrors) {
    EXPECT_EQ(RuntimeErrorText(5), QStringLiteral("Invalid procedure call or argument"));
    EXPECT_EQ(RuntimeErrorText(91), QStringLiteral("Object variable or With block variable not set"));
    EXPECT_EQ(RuntimeErrorText(3021), QStringLiteral("No current record"));
    // 0 means no error and has no entry in the table.
    EXPECT_EQ(RuntimeErrorText(0), QString());
}

} // namespace
} // namespace orvale
