/*
 * Drives a real X display for the tests by running xdotool, xprop and a window manager as child
 * processes and polling for what they did. CheckDisplay comes before the application object and
 * leaves an open connection behind, which ReleaseDisplayProbe closes later. Each gesture is built
 * as one argument list and handed to Xdotool. That waits through WaitUntil, which keeps this
 * process's event loop turning, so its own windows can react while the input arrives. Window
 * searches use the same road and read the ids from xdotool's standard output, one per line.
 */
#include "tools/displaytests/RealInput.h"
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>
#include <cstdio>
#include <memory>
#include <xcb/xcb.h>

namespace orvale::testing::display {

namespace {

QString& unavailable() {
    static QString reason;
    return reason;
}

// Returned by reference so that CheckDisplay can fill it and ReleaseDisplayProbe can empty it;
// null means no connection is held.
xcb_connection_t*& probe() {
    static xcb_connection_t* connection = nullptr;
    return connection;
}

// Stays null when the session already had a window manager, or when openbox is missing or did not
// start; StopWindowManager then has nothing to end.
std::unique_ptr<QProcess>& windowManager() {
    static std::unique_ptr<QProcess> process;
    return process;
}

// xdotool's coordinates and its sleeps between the steps of one gesture.
QStringList moveTo(QPoint p) { return {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())}; }
QStringList pause(double seconds) { return {QStringLiteral("sleep"), QString::number(seconds)}; }

} // namespace

QString Unavailable() { return unavailable(); }
void SetUnavailable(const QString& reason) { unavailable() = reason; }

// Runs before the application object exists.  Xvfb resets itself when its
// last client leaves (the test before this one) and refuses connections
// meanwhile: a display that is there is tried again for a while, and the
// connection that answered is held until the application has its own, so
// that no reset comes between the two.
QString CheckDisplay() {
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) return QStringLiteral("DISPLAY is not set: the display tests need an X server (xvfb-run -a)");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        return QStringLiteral("xdotool is not installed (scripts/setup installs it)");
    // A local display without its socket is not there at all: no waiting.
    const QString name = QString::fromLocal8Bit(display);
    const bool local = name.startsWith(QLatin1Char(':'));
    // For ":99.0" the part between the colon and the dot is "99", which gives /tmp/.X11-unix/X99.
    // The path is looked at only for local displays.
    const QString socket = QStringLiteral("/tmp/.X11-unix/X") + name.mid(1).section(QLatin1Char('.'), 0, 0);
    // A patience of 0 still allows one attempt, because the loop connects first and compares the
    // time afterwards.
    const int patience = local && !QFileInfo::exists(socket) ? 0 : 10000;
    QElapsedTimer waited;
    waited.start();
    while (true) {
        // xcb_connect returns an object even when it fails, so the error has to be asked of it,
        // and a failed connection must be disconnected as well.
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        if (!xcb_connection_has_error(connection)) {
            probe() = connection;
            return {};
        }
        xcb_disconnect(connection);
        if (waited.elapsed() >= patience)
            return QStringLiteral("DISPLAY=%1 is not an X server that answers").arg(QString::fromLocal8Bit(display));
        QThread::msleep(100);
    }
}

void ReleaseDisplayProbe() {
    if (probe()) xcb_disconnect(probe());
    probe() = nullptr;
}

void StartWindowManager() {
    // A window manager of the session is kept; otherwise openbox, when there.
    QProcess check;
    check.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    // If xprop cannot be run, the wait returns false and the code goes on to openbox as if no
    // window manager had answered.
    if (check.waitForFinished(10000) && check.readAllStandardOutput().contains("window id")) return;
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (openbox.isEmpty()) return;
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::MergedChannels);
    // With the channels merged, this discards openbox's error output too, so nothing piles up in
    // this process.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start(openbox, {QStringLiteral("--sm-disable")});
    if (!process->waitForStarted(10000)) return;
    // Ready once it has claimed the screen.
    QElapsedTimer waited;
    waited.start();
    // Running out of the ten seconds is not treated as an error: the process is still stored
    // below, so that StopWindowManager can end it.
    while (waited.elapsed() < 10000) {
        QProcess again;
        again.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        if (again.waitForFinished(5000) && again.readAllStandardOutput().contains("window id")) break;
        QThread::msleep(100);
    }
    windowManager() = std::move(process);
}

void StopWindowManager() {
    auto& process = windowManager();
    if (!process) return;
    process->terminate();
    // Asks politely first and kills only after five seconds; the reset then makes a second call
    // return at once.
    if (!process->waitForFinished(5000)) {
        process->kill();
        process->waitForFinished(2000);
    }
    process.reset();
}

bool Xdotool(const QStringList& arguments, QString* out, int timeoutMs) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForStarted(10000)) return false;
    // QProcess learns of output and of the exit through the event loop, which WaitUntil runs. A
    // blocking wait here would freeze this process's windows just when the input reaches them.
    const bool ended = WaitUntil([&] { return process.state() == QProcess::NotRunning; }, timeoutMs);
    if (!ended) {
        process.kill();
        process.waitForFinished(2000);
        return false;
    }
    // Filled even when xdotool exits with an error, but left untouched when it did not start or
    // ran out of time.
    if (out) *out = QString::fromLocal8Bit(process.readAllStandardOutput());
    const bool ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    const QByteArray complaint = process.readAllStandardError().trimmed();
    if (!ok && !complaint.isEmpty()) std::fprintf(stderr, "xdotool %s: %s\n", qPrintable(arguments.join(u' ')), complaint.constData());
    return ok;
}

QPoint CentreOf(const QWidget* widget) { return widget->mapToGlobal(widget->rect().center()); }

bool Click(QPoint at) {
    return Xdotool(moveTo(at) + pause(0.2) + QStringList{QStringLiteral("click"), QStringLiteral("1")} + pause(0.2));
}

bool Drag(QPoint from, QPoint to, bool ctrl) {
    // The sleeps add up to about 3.1 seconds, well inside Xdotool's default limit of 30. Ctrl goes
    // down before the button and comes up after it, so it is held at both the press and the drop.
    QStringList steps = moveTo(from) + pause(0.3);
    if (ctrl) steps << QStringLiteral("keydown") << QStringLiteral("ctrl");
    steps << QStringLiteral("mousedown") << QStringLiteral("1");
    steps += pause(0.3);
    // Past the drag threshold in small steps, then across, then a last
    // small move over the target so that it sees the pointer settle there.
    for (int i = 1; i <= 4; ++i) steps += moveTo(from + QPoint(6 * i, 2 * i)) + pause(0.1);
    const QPoint across = from + QPoint(24, 8);
    // Multiplying before dividing keeps rounding from adding up, and i = 8 lands exactly on the
    // target. From (100,100) to (300,200), across is (124,108) and the first step goes to
    // (146,120).
    for (int i = 1; i <= 8; ++i) steps += moveTo(across + (to - across) * i / 8) + pause(0.1);
    steps += pause(0.3) + moveTo(to + QPoint(1, 1)) + pause(0.3) + moveTo(to) + pause(0.4);
    steps << QStringLiteral("mouseup") << QStringLiteral("1");
    if (ctrl) steps << QStringLiteral("keyup") << QStringLiteral("ctrl");
    steps += pause(0.3);
    return Xdotool(steps);
}

bool Keys(const QStringList& keys) {
    QStringList steps;
    for (const QString& key : keys) steps << QStringLiteral("key") << QStringLiteral("--clearmodifiers") << key
                                          << QStringLiteral("sleep") << QStringLiteral("0.3");
    return Xdotool(steps);
}

KeysWhenShown::KeysWhenShown(const QString& name, const QStringList& keys, int timeoutMs)
    : process_(std::make_unique<QProcess>()), guard_(std::make_unique<QTimer>()) {
    // Two xdotool runs: chained after a search, "key" would send its keys to
    // the found window as synthetic events; on its own it types through
    // XTest into the focused window, as a keyboard does.
    const QString script = QStringLiteral(
        "xdotool search --sync --onlyvisible --name \"$1\" >/dev/null || exit 1; shift; sleep 0.5; "
        "for k in \"$@\"; do xdotool key --clearmodifiers \"$k\" || exit 1; sleep 0.3; done");
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The name and keys travel as positional parameters, not as script text, so spaces and quotes
    // in them need no escaping. The extra "sh" fills $0; the name is $1, and after the shift "$@"
    // holds just the keys.
    process_->start(QStringLiteral("/bin/sh"), QStringList{QStringLiteral("-c"), script, QStringLiteral("sh"), name} + keys);
    process_->waitForStarted(10000);
    guard_->setSingleShot(true);
    // A modal box's own event loop still delivers this timeout, which is how the guard can act
    // while the test is held inside the box. Capturing this is sound because the timer is a member
    // and dies with the object.
    QObject::connect(guard_.get(), &QTimer::timeout, [this] {
        if (process_->state() == QProcess::NotRunning) return;
        timedOut_ = true;
        process_->kill();
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    guard_->start(timeoutMs);
}

KeysWhenShown::~KeysWhenShown() {
    if (process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(2000);
    }
}

bool KeysWhenShown::Wait() {
    // The result is not needed, since the state is asked again below: a script still running after
    // 60 seconds gives false.
    WaitUntil([&] { return process_->state() == QProcess::NotRunning; }, 60000);
    return !timedOut_ && process_->state() == QProcess::NotRunning && process_->exitStatus() == QProcess::NormalExit &&
           process_->exitCode() == 0;
}

// The condition is tested before the clock, so one that already holds succeeds even with a limit
// of 0. Calls may nest: WaitForWindow's condition runs Xdotool, which waits here again.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents returns at once when nothing is pending, so this short sleep keeps the
        // loop from taking a whole processor.
        QThread::msleep(5);
    }
    return true;
}

QString WaitForWindow(const QString& name, qint64 pid, int timeoutMs) {
    QString found;
    WaitUntil(
        [&] {
            QStringList arguments{QStringLiteral("search"), QStringLiteral("--onlyvisible")};
            // xdotool by default accepts a window that meets any one condition; --all makes it
            // require both the process and the name.
            if (pid) arguments << QStringLiteral("--all") << QStringLiteral("--pid") << QString::number(pid);
            arguments << QStringLiteral("--name") << name;
            QString out;
            if (!Xdotool(arguments, &out, 5000)) return false;
            // With several matches the first id is taken; value(0) gives an empty string for an
            // empty list, which keeps the wait going.
            found = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0).trimmed();
            return !found.isEmpty();
        },
        timeoutMs);
    return found;
}

QString SaveScreen(const QString& name) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    const QString path = QDir(QDir::tempPath()).filePath(name + QStringLiteral(".png"));
    // Window 0 stands for the whole screen; a later picture with the same name replaces the
    // earlier one in the temporary folder.
    return screen->grabWindow(0).save(path) ? path : QString();
}

QStringList WindowNames(qint64 pid) {
    QString ids;
    Xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid),
             QStringLiteral("--name"), QStringLiteral(".*")},
            &ids, 5000);
    QStringList names;
    // When the search finds nothing, ids is empty and so is the returned list.
    for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QString name;
        Xdotool({QStringLiteral("getwindowname"), id.trimmed()}, &name, 5000);
        names << name.trimmed();
    }
    return names;
}

} // namespace orvale::testing::display
