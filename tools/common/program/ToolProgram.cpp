#include "tools/common/program/ToolProgram.h"
#include "adapter/cOrvalev2.h"
#include "tools/common/frame/ToolFrame.h"
#include <QApplication>
#include <cstdlib>

namespace orvale {

void UseFileBasedCartStore() {
    SetPlaySystemFactory([] { return MakePlaySystem(std::make_shared<cOrvalev2>()); });
}

int RunToolProgram(int argc, char** argv, const tyApplicationInfo& application, const std::function<int()>& tool) {
    const bool haveDisplay = !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (!haveDisplay && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(application.ExeName);
    SetToolApplication(application);
    SetToolCommandLine(argc, argv);
    UseFileBasedCartStore();
    const int status = tool();
    UnloadSplash();
    return status;
}

} // namespace orvale
