// The log operations' progress window on a real display, in the fonts the
// display gives it: every label's text as the runs set it is drawn whole.
#include "tools/common/forms/frmLogImportProgress.h"
#include "tools/displaytests/RealInput.h"
#include <QLabel>
#include <QTest>

namespace orvale {
namespace {

using namespace testing::display;

class LogProgressWindow : public DisplayTest {};

// The labels whose text does not fit their width in the window as drawn.
QStringList Clipped(const frmLogImportProgress& window) {
    QStringList clipped;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty()) continue;
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        if (needed > label->contentsRect().width())
            clipped << QStringLiteral("'%1' needs %2 px, has %3").arg(label->text()).arg(needed).arg(label->contentsRect().width());
    }
    return clipped;
}

// The report titles of the log import and of the log export, first set
// before the window is shown and after (the window is shown first by the
// reading of the log, with no titles, and the runs set theirs later).
TEST_F(LogProgressWindow, EveryReportLineIsDrawnWhole) {
    const struct {
        const char* first;
        const char* second;
        const char* count;
    } titles[] = {
        {"Number of items missing audio:", "Number of Underrunning Hours:", "12345"},
        {"32767 entries found in the log file", "168 hours found in the log file", ""},
    };
    for (const bool shownFirst : {false, true}) {
        for (const auto& t : titles) {
            SCOPED_TRACE(std::string(t.first) + (shownFirst ? ", shown first" : ""));
            frmLogImportProgress window;
            window.SetCurrentTask(QStringLiteral(" Opening Scheduled Log"));
            window.SetOverallProcess(QStringLiteral("Pushing Advert Logs"));
            if (shownFirst) {
                window.Clear(QString(), QString());
                window.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            }
            if (*t.count) {
                window.Clear(QString::fromLatin1(t.first), QString::fromLatin1(t.second));
                for (int i = 0; i < 12345; ++i) window.IncrementReportCount(1);
            } else {
                window.SetReportDescription(1, QString::fromLatin1(t.first));
                window.SetReportDescription(2, QString::fromLatin1(t.second));
            }
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            QTest::qWait(50);
            const QStringList clipped = Clipped(window);
            EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QStringLiteral("; ")).toStdString() << " (screen: "
                                           << SaveScreen(QStringLiteral("log-progress")).toStdString() << ")";
        }
    }
}

} // namespace
} // namespace orvale
