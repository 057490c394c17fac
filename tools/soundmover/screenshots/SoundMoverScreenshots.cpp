// Renders the look-ahead copy window, idle and in the middle of a check, and
// its settings dialog with stored settings into PNG files in the folder given
// as the first argument (under a temporary machine root, with a scripted UI).
#include "engine/screenshots/ScreenshotProgram.h"
#include "platform/Paths.h"
#include "platform/UiService.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/soundmover/SoundMoverSettings.h"
#include "tools/soundmover/frmRundownSoundMover.h"
#include "tools/soundmover/frmSettings.h"
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

using namespace orvale;

namespace {

QString outputFolder;
int failures = 0;

void save(QWidget& widget, const QString& name) {
    if (!screenshots::SaveWidget(widget, outputFolder, name)) ++failures;
}

} // namespace

int main(int argc, char** argv) {
    return screenshots::Run(argc, argv, "soundmover-screenshots", [](const QString& out) {
        outputFolder = out;
        SetToolApplication(RundownSoundMoverApplication());
        WriteSoundMoverSettings({QStringLiteral("Studio A"), QStringLiteral("Studio B (Backup)"), 3, true});
        {
            // The window as a loaded one shows it: the station's name in the
            // caption, the progress line as a check writes it.
            frmRundownSoundMover window;
            window.setWindowTitle(window.windowTitle() + QStringLiteral(" - North Station"));
            save(window, QStringLiteral("frmRundownSoundMover"));
            window.cmdCheckDatabase->setText(QStringLiteral("Cancel"));
            window.lblProgress->setText(QStringLiteral("Copying cart 10245..."));
            save(window, QStringLiteral("frmRundownSoundMover-checking"));
        }
        {
            frmSettings dialog;
            save(dialog, dialog.objectName());
        }
        return failures == 0;
    });
}
