/*
 * Tests the single progress window that shows the current step and the overall percentage of a log
 * operation. PlayoutProgress() gives the one instance and UnloadPlayoutProgress() removes it, so
 * each test ends with the window unloaded and the next begins with a new one. Setting a new step
 * text also runs pending events.
 */
#include "engine/stationdb/frmPlayoutProgress.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace orvale {
namespace {

TEST(PlayoutProgress, TextsAndTheBar) {
    frmPlayoutProgress& form = PlayoutProgress();
    EXPECT_TRUE(PlayoutProgressLoaded());
    EXPECT_EQ(&PlayoutProgress(), &form);   // one instance
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Scheduled Log Progress"));
    EXPECT_EQ(form.lblCurrentTaskDesc->text(), QStringLiteral("Current Task:"));
    EXPECT_FALSE(form.isModal());
    EXPECT_FALSE(form.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                                       Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint));
    form.SetCurrentTask(QStringLiteral("Opening Scheduled Log"));
    form.SetOverallProcess(0);
    form.show();
    EXPECT_EQ(form.CurrentTask(), QStringLiteral("Opening Scheduled Log"));
    // The value is kept within 0 to 100 and keeps its fraction, while the bar shows a whole
    // number: 33.7 shows as 34, 12.5 as 12.
    const struct {
        float set, kept;
        int shown;
    } values[] = {{12.5f, 12.5f, 12}, {33.7f, 33.7f, 34}, {100, 100, 100}, {150, 100, 100}, {-3, 0, 0}};
    for (const auto& v : values) {
        form.SetOverallProcess(v.set);
        EXPECT_EQ(form.OverallProcess(), v.kept);
        EXPECT_EQ(form.progOverallProcess->value(), v.shown);
    }
    form.hide();
    UnloadPlayoutProgress();
    EXPECT_FALSE(PlayoutProgressLoaded());
}

TEST(PlayoutProgress, TheUserCannotCloseIt) {
    frmPlayoutProgress& form = PlayoutProgress();
    form.show();
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    form.reject();   // Escape
    EXPECT_TRUE(form.isVisible());
    form.hide();     // the operation can
    EXPECT_FALSE(form.isVisible());
    UnloadPlayoutProgress();
}

// A new step text lets queued events run before the caller goes on, also
// one that unloads the window.
TEST(PlayoutProgress, ANewStepLetsPendingEventsRun) {
    frmPlayoutProgress& form = PlayoutProgress();
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    form.SetCurrentTask(QStringLiteral("Removing from Scheduled Log"));
    EXPECT_TRUE(ran);
    ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    form.SetCurrentTask(QStringLiteral("Removing from Scheduled Log"));   // unchanged: no yield
    EXPECT_FALSE(ran);
    // Runs the timer still waiting, which holds a reference to the local variable ran and must not
    // fire after the test has returned.
    QCoreApplication::processEvents();

    QTimer::singleShot(0, [] { UnloadPlayoutProgress(); });
    // The timer unloads the window during this very call, so the call has to survive the loss of
    // its own object. The reference form is dead afterwards.
    PlayoutProgress().SetCurrentTask(QStringLiteral("Closing Scheduled Log"));
    EXPECT_FALSE(PlayoutProgressLoaded());
}

} // namespace
} // namespace orvale
