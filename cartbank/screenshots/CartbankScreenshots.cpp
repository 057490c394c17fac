// Renders every form and control of the cart-store library with demo data
// into PNG files in the folder given as the first argument.  It runs under
// its own temporary machine root with a scripted UI (no message box ever
// waits for an answer) and a fake table of sound devices.
#include "cartbank/MultimediaDevices.h"
#include "cartbank/cAudioSettings.h"
#include "cartbank/cCartbank.h"
#include "cartbank/cHardDiskItem.h"
#include "cartbank/frmAudioFormat.h"
#include "cartbank/frmAudioLocations.h"
#include "cartbank/frmAudioSettings.h"
#include "cartbank/frmGlobalCartbankSettings.h"
#include "cartbank/uHardDiskItem.h"
#include "components/devices/FakeWaveDevices.h"
#include "platform/Paths.h"
#include "platform/UiService.h"
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

using namespace orvale;

namespace {

// Set once in main before the first dialog is drawn; save builds its file paths from it.
QString outputFolder;
// Counts pictures that could not be written. A failed write does not stop the run: the remaining
// pictures are still tried, and main turns a count above 0 into exit code 1.
int failures = 0;

// Shows the widget, grabs it as it is painted and writes "<name>.png" into outputFolder. The
// widget stays shown afterwards, so a caller can change its page or scale and save it again.
void save(QWidget& widget, const QString& name, int scale = 1) {
    widget.show();
    // Showing a widget queues events for its layout and painting; they are run here so that the
    // grab sees the finished window.
    QApplication::processEvents();
    QImage image = widget.grab().toImage();
    // Fast transformation repeats pixels and does not blend them, so with a scale of 3 a grab of
    // 180 x 100 pixels becomes 540 x 300 with sharp 3 x 3 blocks.
    if (scale > 1)
        image = image.scaled(image.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QString file = QDir(outputFolder).filePath(name + QStringLiteral(".png"));
    if (!image.save(file)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(file));
        ++failures;
        return;
    }
    std::printf("%s\n", qPrintable(file));
}

// Saves one picture for each page of the tab widget, numbered from 0: three pages give "name-0",
// "name-1" and "name-2". The whole dialog is grabbed, so tabs must belong to that dialog for the
// page change to show.
void saveTabs(QDialog& dialog, QTabWidget* tabs, const QString& name) {
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        save(dialog, name + QStringLiteral("-%1").arg(i));
    }
}

// Builds five outputs and one input. The settings number devices one above their place in this
// table, so output numbers run from 1 to 5 and 5 is "Headphones".
std::shared_ptr<components::FakeWaveDeviceTable> demoDevices() {
    using namespace components::waveformat;
    auto devices = std::make_shared<components::FakeWaveDeviceTable>();
    for (const char* name : {"Studio Desk Channel 1", "Studio Desk Channel 2", "Studio Desk Channel 3",
                             "Studio Desk Channel 4", "Headphones"})
        devices->AddOut(WAVE_FORMAT_4M16 | WAVE_FORMAT_4S16, QLatin1String(name));
    devices->AddIn(WAVE_FORMAT_4M16 | WAVE_FORMAT_4S16, QStringLiteral("Studio Microphone"));
    return devices;
}

// Makes two pictures: one with carts spread over two folders and one with the same folder for all
// eleven locations. The cartbank is declared before the forms that get its address, so it is
// destroyed after them.
void locationDialog() {
    cCartbank cartbank;
    cartbank.SetAudioLocation(1, QStringLiteral("\\\\playout\\carts\\bank1"));
    // Locations 2 to 5 get bank1, as location 1 did above, and 6 to 11 get bank2.
    for (int16_t i = 2; i <= 11; ++i)
        cartbank.SetAudioLocation(i, QStringLiteral("\\\\playout\\carts\\bank%1").arg(i > 5 ? 2 : 1));
    frmAudioLocations form;
    form.SetCartbank(&cartbank);
    save(form, QStringLiteral("frmAudioLocations"));
    for (int16_t i = 1; i <= 11; ++i)
        cartbank.SetAudioLocation(i, QStringLiteral("c:\\Orvale\\Cartbank"));
    // A second form is used so that it takes in the changed locations from the start, with nothing
    // left over from the first.
    frmAudioLocations single;
    single.SetCartbank(&cartbank);
    save(single, QStringLiteral("frmAudioLocations-single"));
}

// The store exists in memory here; the form is handed its address and then photographed page by
// page.
void storeSettingsDialog() {
    cCartbank cartbank;
    cartbank.NumberCarts = 20000;
    cartbank.PictureFileExtension = QStringLiteral("JPG");
    cartbank.CDDBEnabled = 1;
    cartbank.CDDBServer = QLatin1String(cCartbank::DefaultCDDBServer);
    cartbank.CDDBEmailAddress = QStringLiteral("engineer@station.example");
    cartbank.CDRipNormalisePercent = 90;
    cartbank.UseIndividualCartListFiles = -1;
    frmGlobalCartbankSettings form;
    form.SetCartbank(&cartbank);
    saveTabs(form, form.tbsSettings, QStringLiteral("frmGlobalCartbankSettings"));
}

// Makes the audio settings pictures from one settings object: the full dialog page by page, then
// page 1 in limited mode, then the format chooser filled from the same settings.
void audioSettingsDialog() {
    cAudioSettings settings;
    settings.NumberPlayers = 4;
    // Manual assignment goes with the explicit device numbers below, where player 1 has device 1
    // and so on up to player 4.
    settings.AutomaticPlayerAssignment = false;
    for (int16_t i = 1; i <= 4; ++i)
        settings.SetPlayerSoundCardNumber(i, i);
    // Device 5 is the one output the four players leave free.
    settings.EditSoundCardNumber = 5;
    settings.RecordingSoundCardNumber = 1;
    settings.HookPlayer = 4;
    settings.InstantPlayerNumber = 0;
    settings.PreviewPlayer = cAudioSettings::LastPlayerCode;
    settings.AudioEditor = QStringLiteral("c:\\Program Files\\Editor\\editor.exe");
    settings.VelvoStreamDebugMode = 1;
    {
        // This form ends with its block, before the limited form is given the same settings
        // object.
        frmAudioSettings form;
        form.SetSettings(&settings);
        saveTabs(form, form.tbsView, QStringLiteral("frmAudioSettings"));
    }
    frmAudioSettings limited;
    limited.SetSettings(&settings);
    // Limited mode is switched on after the settings are in and before the page is chosen, so the
    // picture shows page 1 as limited mode leaves it.
    limited.SetLimitedMode(true);
    limited.tbsView->setCurrentIndex(1);
    save(limited, QStringLiteral("frmAudioSettings-limited-1"));

    frmAudioFormat chooser(components::aftWave, afcSampleRate | afcChannels | afcSampleSize | afcBitRate);
    chooser.SetFormat(*settings.AudioFormat());
    save(chooser, QStringLiteral("frmAudioFormat"));
}

// Gives a new cart at each call, so a display cannot alter the cart shown by the next one. The
// extro at 28.4 of 32.5 seconds leaves 4.1 seconds to the end.
std::shared_ptr<cHardDiskItem> demoCart() {
    auto item = std::make_shared<cHardDiskItem>();
    item->Reference = QStringLiteral("1234");
    item->SetDescription(1, QStringLiteral("Morning Show Jingle"));
    item->SetDescription(2, QStringLiteral("Station Voices"));
    item->SetDescription(3, QStringLiteral("Long version"));
    item->TotalLength = 32.5f;
    item->AudioEnd = 32.5f;
    item->SetExtro(28.4f);
    item->EndType = cheFades;
    // The low byte is red: 0xC0FFFF means red FF, green FF and blue C0.
    item->BackColour = 0xC0FFFF;   // pale yellow
    item->TextColour = 0x000000;
    item->Notes = QStringLiteral("Use before the news on weekdays.");
    return item;
}

// Draws the cart display in four views, each at normal size and enlarged three times.
void cartDisplay() {
    const struct {
        const char* name;
        bool skinny;
        bool withCart;
        bool allImages;
    } views[] = {{"uHardDiskItem-normal", false, true, false},
                 {"uHardDiskItem-normal-empty", false, false, false},
                 {"uHardDiskItem-skinny", true, true, false},
                 {"uHardDiskItem-skinny-all-images", true, true, true}};
    for (const auto& view : views) {
        // A new control for each view keeps the edit and delete switches of the last view out of
        // the others.
        uHardDiskItem control;
        control.InitProperties();
        control.SetCanEdit(true);
        control.SetCanPlay(true);
        if (view.allImages) {
            control.SetDisplayEditInSkinny(true);
            control.SetDisplayDeleteinSkinny(true);
        }
        control.SetSkinnyMode(view.skinny);
        // The skinny view is 10 pixels high, which is why an enlarged picture is saved as well:
        // 420 x 10 becomes 1260 x 30.
        control.resize(view.skinny ? 420 : 180, view.skinny ? 10 : 100);
        if (view.withCart)
            control.SetHardDiskItem(demoCart());
        control.show();
        save(control, QLatin1String(view.name));
        save(control, QLatin1String(view.name) + QStringLiteral("-x3"), 3);
    }
}

} // namespace

// Returns 2 when the folder argument is missing, 1 when a folder or picture could not be made, and
// 0 when every picture was written.
int main(int argc, char** argv) {
    // Created before the arguments are counted because Qt takes its own options, such as the
    // platform choice, out of argc and argv. What is left at argv[1] is the output folder.
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: cartbank-screenshots <output folder>\n");
        return 2;
    }
    outputFolder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(outputFolder)) {
        std::fprintf(stderr, "could not make %s\n", argv[1]);
        return 1;
    }
    // Lives until main returns and then deletes the folder, so the machine root stays valid while
    // the forms are drawn.
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    // The environment variable and the path helper get the same folder, and both are set before a
    // form or settings object is made.
    qputenv("ORVALE_ROOT", QFile::encodeName(root.path()));
    platform::paths::SetMachineRoot(root.path());
    platform::SetUi(std::make_shared<platform::ScriptedUi>());
    // The settings look at the devices when they are constructed, so the fake table has to be in
    // place before the first dialog.
    SetWaveDeviceTable(demoDevices());

    locationDialog();
    storeSettingsDialog();
    audioSettingsDialog();
    cartDisplay();

    // The table and the UI service are taken out while the application object still exists.
    SetWaveDeviceTable(nullptr);
    platform::SetUi(nullptr);
    return failures == 0 ? 0 : 1;
}
