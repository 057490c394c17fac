/*
 * Checks that LogEscapedError, called inside a catch-all handler, writes the member's name and a
 * readable text for the exception in flight. Each case throws a different kind of object, and the
 * day's log file is then searched for the expected line.
 */
#include "Common/General/Boundary.h"
#include "Common/General/DebugLog.h"
#include "components/helpers/GeneralHelper.h"
#include "testsupport/TestRoot.h"
#include <QDate>
#include <gtest/gtest.h>
#include <stdexcept>

namespace orvale {
namespace {

// Each kind of escaping error reaches the debug log with the member's name.
TEST(Boundary, LogsTheMemberAndTheError) {
    // At level 0 the log writes nothing, so the level is raised for the test and lowered again at
    // its end.
    helpers::General().SetProcessDebugLevel(5);
    const struct {
        std::function<void()> fail;
        const char* text;
    } cases[] = {
        {[] { throw std::runtime_error("disk full"); }, "cThing.Save: disk full"},
        {[] { throw std::bad_alloc(); }, "cThing.Save: out of memory"},
        {[] { throw 42; }, "cThing.Save: an unknown error"},
    };
    for (const auto& c : cases) {
        try {
            // The thrown object is not passed on: LogEscapedError gets only the member's name, so
            // it has to run while the handler is active. The int 42 stands for objects that are
            // not standard exceptions.
            c.fail();
        } catch (...) {
            LogEscapedError("cThing.Save");
        }
        const QString log = QString::fromLatin1(testing::ReadFile(DebugLog::FileNameFor(QDate::currentDate())));
        // Searched with contains because each log line starts with the time and the file also
        // holds the earlier cases.
        EXPECT_TRUE(log.contains(QLatin1String(c.text))) << c.text << "\n" << qPrintable(log);
    }
    EXPECT_EQ(EscapedErrorText(), "no error");   // outside a handler
    helpers::General().SetProcessDebugLevel(0);
}

} // namespace
} // namespace orvale
