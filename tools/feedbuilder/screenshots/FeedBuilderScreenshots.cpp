// Renders the podcast tool's window and its settings window into PNG files
// in the folder given as the first argument: the window on a demo station
// whose first carts carry titles (under its own temporary machine root, with
// a scripted UI), then after a run published into a folder, and the settings
// window with an FTP and with a folder destination.
#include "cartbank/cHardDiskItem.h"
#include "components/directory/DirectoryObject.h"
#include "engine/core/iPlaySysAudio.h"
#include "engine/screenshots/ScreenshotProgram.h"
#include "platform/Paths.h"
#include "platform/UiService.h"
#include "tools/bankloader/demo/DemoImportStation.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/common/program/ToolProgram.h"
#include "tools/feedbuilder/cFilePublisher.h"
#include "tools/feedbuilder/frmFeedBuilder.h"
#include "tools/feedbuilder/frmSettings.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <sndfile.h>
#include <vector>

using namespace orvale;

namespace {

// Set at the start of the run, so that save needs just the widget and the picture's name.
QString outputFolder;
// Faults are counted instead of ending the run, so the remaining pictures are still tried; the
// program succeeds when the count is 0.
int failures = 0;

void save(QWidget& widget, const QString& name) {
    if (!screenshots::SaveWidget(widget, outputFolder, name)) ++failures;
}

// Four seconds of a tone as a WAV file, the audio of the demo's first cart.
bool writeTone(const QString& path) {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    // Four seconds of 44100 frames with two samples each make 352800 values.
    std::vector<short> samples(4 * 44100 * 2);
    // The channels are interleaved, so i / 2 is the frame number and both channels get the same
    // value: a 440 Hz sine with a peak of 8000 out of 32767.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = short(8000 * std::sin(double(i / 2) * 2 * M_PI * 440 / 44100));
    // sf_write_short counts single samples, not frames, so the whole vector size is passed.
    sf_write_short(file, samples.data(), sf_count_t(samples.size()));
    // Closing completes the file, so a failed close counts as a failed tone.
    return sf_close(file) == 0;
}

// Gives carts 1 to 4 a title, an artist and a description, in the order of each row, and the tone
// as audio. It works on the tool's cart store, so InitialiseTool has to come first.
void putCarts() {
    const char* titles[][3] = {{"Morning Show Highlights", "Breakfast Team", "The best of this week's mornings"},
                               {"Station Ident", "Jingles", "Sung ident, long"},
                               {"Traffic Bed", "Production", "Music bed for travel news"},
                               {"Drive Time Interview", "Sam Carter", "An hour with the mayor"}};
    for (int i = 0; i < 4; ++i) {
        const QString reference = QString::number(i + 1);
        enHDInfoLevel level = hiilFull;
        std::shared_ptr<cHardDiskItem> cart = Tool().ToolPlaySysAudio->GetHDItem(reference, level);
        // A reference without a cart in the store gets a new one.
        if (!cart)
            cart = std::make_shared<cHardDiskItem>();
        cart->Reference = reference;
        cart->ItemTitle = QString::fromLatin1(titles[i][0]);
        cart->SetArtistName(1, QString::fromLatin1(titles[i][1]));
        cart->SetDescription(1, QString::fromLatin1(titles[i][2]));
        // The same four seconds that writeTone produces.
        cart->AudioEnd = cart->TotalLength = 4.0f;
        // The store names the cart's audio file; the tone goes there.
        if (cart->AudioFileName.isEmpty() || !writeTone(platform::paths::ToNative(cart->AudioFileName)))
            std::fprintf(stderr, "no audio for cart %s\n", qPrintable(reference));
        // A cart whose audio could not be written is reported above but still saved, so its texts
        // can be shown.
        Tool().ToolPlaySysAudio->SaveHDItem(reference, *cart, hiilFull, false, false);
    }
}

} // namespace

// The steps build on each other: the drives and the application are set before the station is
// made, the tool starts on that station, and the carts are filled before the window loads them. A
// failed set-up ends the run at once, while a failed picture is counted.
int main(int argc, char** argv) {
    return screenshots::Run(argc, argv, "feedbuilder-screenshots", [](const QString& out, platform::ScriptedUi& ui) {
        outputFolder = out;
        qputenv("ORVALE_PASSWORD_STORE", "file");
        screenshots::MakeDrives({"c", "d/podcasts"});
        SetToolApplication(FeedBuilderApplication());
        UseFileBasedCartStore();
        demo::tyImportStation station;
        station.NumberCarts = 200;
        // The tool is not started when the station could not be made.
        if (!demo::MakeImportStation(station) || !InitialiseTool(2, false, QString())) {
            std::fprintf(stderr, "could not make the demo station\n");
            return false;
        }
        putCarts();
        {
            // The block destroys the window before TerminateTool ends the tool whose store it
            // works on.
            frmFeedBuilder window;
            if (!window.Load()) {
                std::fprintf(stderr, "frmFeedBuilder did not load\n");
                TerminateTool();
                return false;
            }
            // Fills the item's texts from cart 1, so that the picture does not show empty boxes.
            window.ItemClick(QStringLiteral("1"));
            save(window, QStringLiteral("frmFeedBuilder"));

            cFilePublisher& publisher = window.Publisher();
            publisher.DestinationType = pdFolder;
            publisher.DestinationLocation = QStringLiteral("d:\\podcasts\\");
            // The window as it publishes: the action text and the progress bar.
            bool shot = false;
            // Upload returns when the run is over, so the picture of a run in progress has to be
            // taken from inside a progress signal. The flag keeps later signals from saving it
            // again.
            QObject::connect(&publisher, &cFilePublisher::PublishProgress, &window, [&](double, double, bool&) {
                if (!shot) {
                    shot = true;
                    save(window, QStringLiteral("frmFeedBuilder-publishing"));
                }
            });
            // A run that published without a progress signal fails too, because its picture is
            // missing.
            if (!window.Upload() || !shot) {
                std::fprintf(stderr, "the demo run did not publish: %s\n", qPrintable(ui.Prompts().join(QLatin1Char('|'))));
                ++failures;
                for (const auto& e : Tool().ToolDirectory->EventLog()->Events(3))
                    std::fprintf(stderr, "event: %s %s\n", qPrintable(e.Title), qPrintable(e.Message));
            }

            // These go into the publisher before the dialog is built, because the dialog reads
            // them in its constructor.
            publisher.DestinationType = pdFTPServer;
            publisher.DestinationLocation = QStringLiteral("ftp.mystation.example/uploads/podcasts/");
            publisher.UserName = QStringLiteral("podcasts");
            publisher.Password = QStringLiteral("demo-password");
            frmSettings ftp(publisher, *window.AudioFormat(), {}, &window);
            save(ftp, QStringLiteral("frmSettings-ftp"));
            frmSettings folder(publisher, *window.AudioFormat(), {}, &window);
            // The publisher is still set to FTP; changing the list entry is enough to bring up the
            // folder controls.
            folder.comboUploadType->setCurrentIndex(1);
            save(folder, QStringLiteral("frmSettings-folder"));
        }
        TerminateTool();
        return failures == 0;
    });
}
