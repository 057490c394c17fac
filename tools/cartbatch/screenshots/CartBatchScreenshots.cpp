// Renders the range batch windows into PNG files in the folder given as the
// first argument, each loaded on a demo station of 200 carts (under its own
// temporary machine root, with a scripted UI) and then after a run over a few
// carts, so that the action line and the processed count show.
#include "engine/screenshots/ScreenshotProgram.h"
#include "platform/Paths.h"
#include "platform/UiService.h"
#include "tools/bankloader/demo/DemoImportStation.h"
#include "tools/cartbatch/frmCaptionLoader.h"
#include "tools/cartbatch/frmCaptionShifter.h"
#include "tools/cartbatch/frmCaptionSqueeze.h"
#include "tools/cartbatch/frmJoiner.h"
#include "tools/cartbatch/frmUnjoiner.h"
#include "tools/common/controls/uFilePathBrowse.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/common/program/ToolProgram.h"
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

using namespace orvale;

namespace {

QString outputFolder;
// Counts windows that did not load and pictures that were not saved. The remaining windows are
// still rendered, and the total decides the program's result at the end.
int failures = 0;

void save(QWidget& widget, const QString& name) {
    if (!screenshots::SaveWidget(widget, outputFolder, name)) ++failures;
}

// Takes a factory instead of a finished window, because the application must be set before the
// window is constructed. Each window that loads gives two pictures, for example "frmJoiner" and
// "frmJoiner-done".
void render(platform::ScriptedUi& ui, const tyApplicationInfo& application,
            const std::function<std::unique_ptr<BatchWindow>()>& make,
            const std::function<void(BatchWindow&)>& prepare = {}) {
    SetToolApplication(application);
    std::unique_ptr<BatchWindow> window = make();
    if (!window->Load()) {
        std::fprintf(stderr, "%s did not load\n", qPrintable(window->objectName()));
        ++failures;
        return;
    }
    // Runs after Load, so that the start-up cannot undo what it sets, and before the first
    // picture, so that it shows there.
    if (prepare) prepare(*window);
    save(*window, window->objectName());
    window->txtStart->setText(QStringLiteral("1"));
    window->txtEnd->setText(QStringLiteral("12"));
    // The answer has to be queued before the click: click() runs the connected slot at once, and a
    // question asked in it needs its answer waiting.
    ui.QueueResult(platform::mb::Yes);
    window->cmdStart->click();
    save(*window, window->objectName() + QStringLiteral("-done"));
}

} // namespace

int main(int argc, char** argv) {
    return screenshots::Run(argc, argv, "cartbatch-screenshots", [](const QString& out, platform::ScriptedUi& ui) {
        outputFolder = out;
        screenshots::MakeDrives({"c", "d"});
        SetToolApplication(BankCaptionShifterApplication());
        UseFileBasedCartStore();
        demo::tyImportStation station;
        station.NumberCarts = 200;
        // With linking allowed, the joiner's start-up does not stop to offer it and the unjoiner's
        // does not refuse.
        station.AllowAudioFileLinking = 1;
        if (!demo::MakeImportStation(station) || !InitialiseTool(2, false, QString())) {
            std::fprintf(stderr, "could not make the demo station\n");
            return false;
        }
        // The title import reads a small list of its own.
        const QString list = QStringLiteral("c:\\Titles for the Cartbank.csv");
        // QFile needs the real path behind the drive-letter name; the window below is given the
        // drive-letter form.
        QFile listFile(platform::paths::ToNative(list));
        // A heading line and two records, for carts 1 and 2, both inside the range 1 to 12 that
        // render enters.
        if (listFile.open(QIODevice::WriteOnly)) listFile.write("CartNo,ItemTitle,ArtistName1\r\n1,Morning Show,Jingles\r\n2,News,Bed\r\n");
        listFile.close();
        render(ui, BankCaptionLoaderApplication(), [] { return std::make_unique<frmCaptionLoader>(); },
               [&](BatchWindow& window) { static_cast<frmCaptionLoader&>(window).uCSVBrowser->SetFilePath(list); });
        render(ui, BankCaptionShifterApplication(), [] { return std::make_unique<frmCaptionShifter>(); });
        render(ui, BankCaptionSqueezeApplication(), [] { return std::make_unique<frmCaptionSqueeze>(); });
        // The windows share one station, so the joiner must come before the unjoiner: the links it
        // makes are what the unjoiner's run takes back.
        render(ui, BankJoinerApplication(), [] { return std::make_unique<frmJoiner>(); });
        render(ui, BankUnjoinerApplication(), [] { return std::make_unique<frmUnjoiner>(); });
        TerminateTool();
        return failures == 0;
    });
}
