// Test support for the display tests: real input on a real X display.  The
// pointer and the keyboard are driven by xdotool (XTest through the X
// server, the same road a person's mouse and keys take), never by events
// the test hands to a widget.  While xdotool runs, this process's event loop
// runs, so that its own windows see the input as it comes.
#pragma once
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

class QProcess;
class QTimer;
class QWidget;

namespace orvale::testing::display {

// Why the display tests cannot run here (no DISPLAY, not an X server, no
// xdotool); empty when they can.  Decided once, before the application
// object is made.
QString Unavailable();
void SetUnavailable(const QString& reason);
// Decides it: the reason, empty when the display answers.  The connection
// that answered stays open until ReleaseDisplayProbe (after the application
// object has made its own).
QString CheckDisplay();
void ReleaseDisplayProbe();

// A window manager for focus and for modal dialogs placed over their
// window: started on the display when none runs there, stopped at the end.
void StartWindowManager();
void StopWindowManager();

// Runs xdotool with `arguments`; true when it exited 0.  Its output goes to
// `out` when given.
bool Xdotool(const QStringList& arguments, QString* out = nullptr, int timeoutMs = 30000);

// The centre of a widget, in screen coordinates.
QPoint CentreOf(const QWidget* widget);
// A left click at a screen point.
bool Click(QPoint at);
// A press at `from`, a move in steps past the drag threshold to `to`, a
// release there.  `ctrl` holds the Ctrl key through the drag.
bool Drag(QPoint from, QPoint to, bool ctrl = false);
// Key names as xdotool takes them ("Return", "Tab", "alt+n", "y"), pressed
// one after the other into the window that has the focus.
bool Keys(const QStringList& keys);
// Starts, without waiting for it, a process that waits for a visible window
// whose name matches `name` and then presses `keys` into the focused window:
// for a modal box that the next input opens, whose own event loop holds the
// test until it is answered.  Should the keys not answer it within
// `timeoutMs`, the box is closed, so that the test fails instead of hanging.
class KeysWhenShown {
public:
    KeysWhenShown(const QString& name, const QStringList& keys, int timeoutMs = 30000);
    ~KeysWhenShown();
    // Waits until it is done; true when the window came and the keys went.
    bool Wait();

private:
    std::unique_ptr<QProcess> process_;
    std::unique_ptr<QTimer> guard_;
    bool timedOut_ = false;
};

// Lets the event loop run until `done` holds or `timeoutMs` passed.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 15000);
// The id of a visible window whose name matches the regular expression
// `name` (of the process `pid` when not 0), once one is there; empty when
// none came in time.
QString WaitForWindow(const QString& name, qint64 pid = 0, int timeoutMs = 20000);
// Saves a picture of the whole screen (every process's windows), for a
// failure's message; the path, empty when it could not be saved.
QString SaveScreen(const QString& name);
// The names of the visible windows of a process.
QStringList WindowNames(qint64 pid);

// The fixture of every display test: skips with the reason when there is no
// usable X display.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Unavailable().isEmpty()) GTEST_SKIP() << Unavailable().toStdString();
    }
};

} // namespace orvale::testing::display
