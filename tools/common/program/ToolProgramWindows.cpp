// The window side of the tool program: the widget application and the
// splash form.  Every program with windows or message boxes links it.
#include "tools/common/frame/frmSplash.h"
#include "tools/common/program/ToolProgram.h"
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

namespace orvale {
namespace {

// Qt's widget platform shows windows: not the offscreen or minimal one, nor a
// core application.
bool ShowsWindows() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// On a platform that shows no windows nobody sees what a window draws: each
// window stops drawing as it is shown (its updates are turned off, so
// neither a repaint nor an update paints it).  The window is shown all the
// same, with its sizes, texts and values, for the code that reads them.
class NoDrawing : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show && object->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(object);
            if (widget->isWindow()) widget->setUpdatesEnabled(false);
        }
        return false;
    }
};

void PrepareWindows() {
    InstallSplashForm();
    if (!ShowsWindows() && QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(new NoDrawing(QCoreApplication::instance()));
}

} // namespace

int RunToolProgram(int argc, char** argv, const tyApplicationInfo& application, const std::function<int()>& tool) {
    tyToolWindowSide windows;
    windows.MakeApplication = [](int& count, char** values) -> std::unique_ptr<QCoreApplication> {
        return std::make_unique<QApplication>(count, values);
    };
    windows.ShowsWindows = ShowsWindows;
    windows.PlatformName = [] { return QGuiApplication::platformName(); };
    windows.Prepare = PrepareWindows;
    return RunToolProgramWith(argc, argv, application, tool, &windows);
}

} // namespace orvale
