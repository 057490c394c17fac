// The window side of the tool program: the widget application and the
// splash form.  Every program with windows or message boxes links it.
#include "tools/common/frame/frmSplash.h"
#include "tools/common/program/ToolProgram.h"
#include <QApplication>
#include <QGuiApplication>

namespace orvale {
namespace {

// Qt's widget platform shows windows: not the offscreen or minimal one, nor a
// core application.
bool ShowsWindows() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace

int RunToolProgram(int argc, char** argv, const tyApplicationInfo& application, const std::function<int()>& tool) {
    tyToolWindowSide windows;
    windows.MakeApplication = [](int& count, char** values) -> std::unique_ptr<QCoreApplication> {
        return std::make_unique<QApplication>(count, values);
    };
    windows.ShowsWindows = ShowsWindows;
    windows.PlatformName = [] { return QGuiApplication::platformName(); };
    windows.Prepare = InstallSplashForm;
    return RunToolProgramWith(argc, argv, application, tool, &windows);
}

} // namespace orvale
