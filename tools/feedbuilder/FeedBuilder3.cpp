// FeedBuilder3: the podcast tool.
#include "tools/common/frame/ToolFrame.h"
#include "tools/common/program/ToolProgram.h"
#include "tools/feedbuilder/frmFeedBuilder.h"
#include <QApplication>

int main(int argc, char** argv) {
    using namespace orvale;
    return RunToolProgram(argc, argv, FeedBuilderApplication(), [] {
        // On failure the splash is removed here, because the later UnloadSplash is not reached.
        if (!InitialiseTool(2, true, QString())) {
            UnloadSplash();
            return 1;
        }
        int status = 1;
        {
            // The inner block destroys the window before TerminateTool runs. When Load fails, no
            // event loop starts and the status stays 1.
            frmFeedBuilder window;
            UnloadSplash();
            if (window.Load()) {
                window.show();
                status = QApplication::exec();
            }
        }
        TerminateTool();
        return status;
    });
}
