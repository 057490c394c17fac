// Renders the tools' shared controls into PNG files: the file path control
// with its caption to the left, above, and disabled.
#include "engine/screenshots/ScreenshotProgram.h"
#include "tools/common/controls/uFilePathBrowse.h"

using namespace orvale;

int main(int argc, char** argv) {
    return screenshots::Run(argc, argv, "controls-screenshots", [](const QString& out) {
        bool ok = true;
        {
            uFilePathBrowse path;
            path.resize(420, 26);
            path.SetCaption(QStringLiteral("Export file"));
            path.SetOrientation(0);
            path.SetFilePath(QStringLiteral("c:\\exports\\week51.xml"));
            ok &= screenshots::SaveWidget(path, out, QStringLiteral("uFilePathBrowse-left"));
        }
        {
            uFilePathBrowse path;
            path.resize(420, 50);
            path.SetCaption(QStringLiteral("Select a CSV File to Import"));
            path.SetOrientation(1);
            path.SetFilePath(QStringLiteral("c:\\imports\\titles.csv"));
            path.SetEnabled(false);
            ok &= screenshots::SaveWidget(path, out, QStringLiteral("uFilePathBrowse-above-disabled"));
        }
        return ok;
    });
}
