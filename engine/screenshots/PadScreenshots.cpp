// Renders the pad window empty, with a run, while it plays and during an export
// into PNG files: pad-screenshots <output folder>.
#include "cartbank/cAudioSettings.h"
#include "cartbank/cHardDiskItem.h"
#include "components/audioengine/AudioEngine.h"
#include "components/directory/DirectoryObject.h"
#include "engine/playout/cPlayer.h"
#include "engine/playout/cPlayers.h"
#include "engine/playout/uPad.h"
#include "engine/screenshots/ScreenshotProgram.h"
#include "testsupport/MemoryCartStore.h"
#include <QApplication>
#include <QDir>

using namespace orvale;
using components::audioengine::AudioEngine;

namespace {

// The demo carts with their audio in the machine root; a new cart's file
// lies there too.
class PadDemoStore : public testing::MemoryCartStore {
public:
    // Builds the path from the reference alone, so 1042 gives cart1042.wav. fillStore uses the
    // same method both to write the tone and to fill AudioFileName, which keeps the two in step.
    QString GetHDAudioFileName(const QString& HDRef, bool) override {
        return QDir(platform::paths::MachineRoot()).filePath(QStringLiteral("cart%1.wav").arg(HDRef));
    }
    // Accepts the call and keeps nothing, so saving a cart leaves the demo store as fillStore made
    // it.
    int32_t SaveHDItem(const QString&, cHardDiskItem&, enHDInfoLevel, bool, bool) override { return 0; }
};

// Times are in seconds, and extro lies before length in every row, which leaves each cart a tail:
// 14 - 12 = 2 seconds for the first and half a second for the shortest.
struct DemoCart {
    int number;
    const char* title;
    const char* artist;
    float length;
    float extro;
};

const DemoCart kCarts[] = {
    {1042, "Morning Light", "The Harbour Band", 14, 12},
    {2001, "Traffic and Travel", "Station Imaging", 6, 5.5f},
    {1107, "Paper Boats", "Ellie Marsh", 12, 10},
    {1230, "City Lights", "Northbound", 11, 9.5f},
    {2010, "Station ID", "Station Imaging", 4, 3.5f},
};

bool fillStore(PadDemoStore& store) {
    for (const DemoCart& d : kCarts) {
        const QString ref = QString::number(d.number);
        // The reference picks the pitch: 1042 % 7 is 6, giving 330 + 240 = 570 Hz, and 1107 % 7 is
        // 1, giving 370 Hz.
        if (!screenshots::WriteToneWave(store.GetHDAudioFileName(ref, false), d.length, 330 + d.number % 7 * 40))
            return false;
        // Add hands back a reference to the cart held in the store, so the lines below complete
        // that cart in place.
        cHardDiskItem& c = store.Add(ref, d.length, d.extro);
        c.ItemTitle = QLatin1String(d.title);
        c.SetArtistName(1, QLatin1String(d.artist));
        c.AudioFileName = store.GetHDAudioFileName(ref, false);
    }
    return true;
}

// A pad of the demo run: four carts, a pause, the station ID.
void fillRun(uPad& pad) {
    for (const char* ref : {"1042", "2001", "1107", "-1", "1230", "2010"}) {
        bool update = true;
        pad.AppendCart(QLatin1String(ref), update);
    }
    // Back to the top before the display is refreshed, so that the picture begins with the first
    // cart of the run.
    pad.Run().ScrollOffset = 0;
    pad.UpdateDisplay();
}

// Uses one engine, one set of players and one store for two pads in turn. The first pad is shown
// empty, filled, at its smallest and playing; the second is caught in the middle of an export.
bool render(const QString& out) {
    cAudioSettings settings;
    settings.NumberPlayers = 2;
    settings.AudioFormat()->SampleRate = 48000;
    // The players take their settings by profile name, so the number of players and the sample
    // rate must be set before this save and the save must come before LoadProfile.
    if (!settings.SaveProfile(QStringLiteral("Studio"))) return false;
    AudioEngine::Options options;
    options.backend = QStringLiteral("null");
    options.virtualClock = true;
    auto engine = std::make_shared<AudioEngine>(options);
    cPlayers players(engine);
    if (!players.LoadProfile(QStringLiteral("Studio"))) return false;
    auto store = std::make_shared<PadDemoStore>();
    if (!fillStore(*store)) return false;
    bool ok = true;

    {
        uPad pad;
        pad.SetPlayoutSysAudio(store);
        pad.SetPlayers(&players);
        pad.resize(420, 290);
        ok &= screenshots::SaveWidget(pad, out, QStringLiteral("uPad-empty"));
        fillRun(pad);
        ok &= screenshots::SaveWidget(pad, out, QStringLiteral("uPad-run"));
        pad.resize(10, 10);   // held at its minimum size
        ok &= screenshots::SaveWidget(pad, out, QStringLiteral("uPad-minimum"));
        pad.resize(420, 290);

        // Started and past the first segue: the second cart plays, framed.
        pad.ToolbarCommand(QStringLiteral("play"));
        players.Player(1)->PlayItem();
        // The limit of 140 ticks is 14 seconds, the whole length of the first cart, so the loop
        // ends even if the run never moves on. The timer method is called by hand after each
        // advance, which keeps the pad in step with the virtual clock.
        for (int tick = 0; tick < 140 && pad.Run().CurrentIndex() < 2; ++tick) {
            engine->advance(0.1);
            pad.tmrActive_Timer();
        }
        // Another 1.5 seconds takes the picture well into the second cart, whose extro comes only
        // at 5.5.
        for (int tick = 0; tick < 15; ++tick) {
            engine->advance(0.1);
            pad.tmrActive_Timer();
        }
        ok &= screenshots::SaveWidget(pad, out, QStringLiteral("uPad-playing"));
        pad.ToolbarCommand(QStringLiteral("play"));
        // Players are numbered from 1. They outlive this pad, so they are emptied before the next
        // block attaches a new one.
        for (int16_t n = 1; n <= players.NumberPlayers(); ++n) players.Player(n)->CloseItem();
    }

    {
        uPad pad;
        pad.SetPlayoutSysAudio(store);
        pad.SetPlayers(&players);
        pad.SetCurrentUser(std::make_shared<components::DirectoryUser>(
            QStringLiteral("demo"), components::CartPermissions(1, QString()), false));
        pad.resize(420, 290);
        fillRun(pad);
        pad.show();
        // The signal carries its argument by reference. The connected function runs inside the
        // emit, so the pad finds the new cart's reference filled in as soon as the emit returns.
        QObject::connect(&pad, &uPad::GetExportHDRef, [](QString& ref) { ref = QStringLiteral("3000"); });
        bool taken = false;
        QObject::connect(&pad.Run(), &cPadRun::ExportProgress, [&](int32_t percent) {
            if (taken || percent < 40) return;
            // Set before the picture is taken, because SaveWidget processes events and a further
            // progress report arriving meanwhile must not take a second one.
            taken = true;
            ok &= screenshots::SaveWidget(pad, out, QStringLiteral("uPad-exporting"));
        });
        // The cast relies on screenshots::Run having installed a ScriptedUi before it calls
        // render. The answer is queued before the command, so that it is waiting if the export
        // asks a question.
        static_cast<platform::ScriptedUi&>(platform::Ui()).QueueResult(platform::mb::No);
        pad.ToolbarCommand(QStringLiteral("export"));
        // An export that never reports 40 percent or more takes no picture, and that counts as a
        // failure here.
        ok &= taken;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) { return screenshots::Run(argc, argv, "pad-screenshots", render); }
