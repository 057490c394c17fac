// Renders the picture store and the player and recorder faces into PNG
// files: faces-screenshots <output folder>.
#include "cartbank/cAudioSettings.h"
#include "cartbank/cHardDiskItem.h"
#include "components/audioengine/AudioEngine.h"
#include "engine/controls/frmGraphicsHolder.h"
#include "engine/playout/cPlayer.h"
#include "engine/playout/iPlayerCallback.h"
#include "engine/playout/cRecorder.h"
#include "engine/playout/uPlayer3.h"
#include "engine/playout/uRecorder3.h"
#include "engine/screenshots/ScreenshotProgram.h"
#include "components/audio/AudioFormatObject.h"
#include "platform/Paths.h"
#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>

using namespace orvale;
using controls::frmGraphicsHolder;
using components::audioengine::AudioEngine;

namespace {

// Prints a "wrote" or "FAILED" line for the picture and hands the result back. The callers fold it
// in with &=, so one picture that cannot be written leaves the others to be drawn and still turns
// the exit code of main to 1.
bool saveImage(const QImage& image, const QString& folder, const QString& name) {
    const bool ok = image.save(folder + QStringLiteral("/") + name + QStringLiteral(".png"));
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(name));
    return ok;
}

// Every picture box (the box pieces four times enlarged), the four painters
// and every image list, its images in order on a chequered ground so that
// transparency shows.
QImage pictureStoreSheet() {
    const auto& store = frmGraphicsHolder::Instance();
    // The height is a fixed upper limit, not the real one: y grows with each row drawn, and the
    // return line cuts the sheet to the rows used. Anything painted below 900 is clipped, so a new
    // list or a longer one may need a taller sheet.
    QImage sheet(980, 900, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    QFont label(QStringLiteral("Arial"));
    label.setPixelSize(11);
    p.setFont(label);
    int y = 8;
    const char* prefixes[] = {"picOuter", "picInner", "picSmallOuter", "picSmallInner"};
    const char* parts[] = {"TopLeft", "Top", "TopRight", "Left", "Right", "BottomLeft", "Bottom", "BottomRight"};
    for (const char* prefix : prefixes) {
        p.setPen(Qt::black);
        p.drawText(8, y + 12, QLatin1String(prefix));
        int x = 110;
        for (const char* part : parts) {
            // The store is asked by joined name, so "picOuter" and "TopLeft" fetch
            // "picOuterTopLeft". Four prefixes with eight parts give 32 pictures, and a renamed
            // picture in the store has to be renamed in these two tables as well.
            const QImage& piece = store.Picture(QLatin1String(prefix) + QLatin1String(part));
            p.drawImage(QRect(x, y, piece.width() * 4, piece.height() * 4), piece);
            x += piece.width() * 4 + 8;
        }
        // Rows lie 48 pixels apart and the pieces are drawn at four times their size, so pieces up
        // to 12 pixels high fit without running into the next row.
        y += 48;
    }
    int x = 8;
    for (const char* name : {"picButtonLeft", "picButtonMiddle", "picButtonRight", "picClockStripWave"}) {
        const QImage& picture = store.Picture(QLatin1String(name));
        p.drawImage(QRect(x, y, picture.width() * 2, picture.height() * 2), picture);
        x += picture.width() * 2 + 12;
    }
    y += 64;
    x = 8;
    int32_t fills[] = {0x00D1A89F, 0x00B1775B, 0x00D1A89F, 0x00B1775B};
    for (int kind = 0; kind < 4; ++kind) {
        // Each box is 150 by 60. The step of 170 leaves 20 pixels between boxes, and the step of
        // 76 after the loop leaves 16 below them.
        RECT r{x, y, x + 150, y + 60};
        switch (kind) {
        case 0: store.DrawOuterBox(p, r, fills[kind]); break;
        case 1: store.DrawInnerBox(p, r, fills[kind]); break;
        case 2: store.DrawSmallOuterBox(p, r, fills[kind]); break;
        default: store.DrawSmallInnerBox(p, r, fills[kind]); break;
        }
        x += 170;
    }
    y += 76;
    for (const char* name : {"imgListPlayerButtons", "imgPlayerLarge", "imgSmallButtons", "imgListRecorderLevel",
                             "imgList21", "imgList16", "imgList32", "imgListTabs"}) {
        const controls::ImageList& list = store.List(QLatin1String(name));
        p.setPen(Qt::black);
        p.drawText(8, y + 12, QLatin1String(name));
        x = 150;
        int rowHeight = list.ImageHeight();
        for (const QString& key : list.Keys()) {
            // Wraps before an image would cross the right margin, which lies at 980 - 8 = 972.
            // With images 32 wide the step is 36, so 22 of them fit from x = 150: the last starts
            // at 906 and ends at 938, and the next would end at 974.
            if (x + list.ImageWidth() > sheet.width() - 8) {
                x = 150;
                y += rowHeight + 4;
            }
            for (int cy = 0; cy < list.ImageHeight(); cy += 4)
                for (int cx = 0; cx < list.ImageWidth(); cx += 4)
                    p.fillRect(x + cx, y + cy, std::min(4, list.ImageWidth() - cx), std::min(4, list.ImageHeight() - cy),
                               ((cx + cy) / 4) % 2 ? QColor(230, 230, 230) : QColor(200, 200, 200));
            list.Draw(p, key, x, y);
            x += list.ImageWidth() + 4;
        }
        // Moves past the last row of this list only; the rows before it were already counted by
        // the wrap inside the loop.
        y += rowHeight + 10;
    }
    p.end();
    // The std::min keeps the cut within the sheet, because QImage::copy would fill an area beyond
    // the image with blank pixels.
    return sheet.copy(0, 0, sheet.width(), std::min(sheet.height(), y + 4));
}

// The player set the faces' players report to: two players, so the sweep
// button shows for a cued cart.
class ScreenshotSet : public iPlayerCallback {
public:
    // One settings object serves both ways in: the callback returns it here, and the same pointer
    // goes to Initialise, so a player or recorder cannot see two different sets of settings.
    std::shared_ptr<cAudioSettings> settings = std::make_shared<cAudioSettings>();
    std::shared_ptr<cAudioSettings> AudioSettings() override { return settings; }
    int16_t NumberPlayers() override { return 2; }
};

// One picture of the player face. setUp brings a fresh player into the state to be shown; the
// engine it receives is shared by all the shots, and advancing it is how a shot lets play time
// pass.
struct FaceShot {
    const char* name;
    std::function<void(cPlayer&, const std::shared_ptr<cHardDiskItem>&, components::audioengine::AudioEngine&)> setUp;
};

// Draws one picture for each entry of the shots table. The engine runs on a virtual clock, so play
// time moves by the seconds a shot asks for and not by how long the machine takes, which keeps
// positions and countdowns the same from run to run.
bool playerFaces(const QString& out, const QString& folder) {
    AudioEngine::Options options;
    options.backend = QStringLiteral("null");
    options.virtualClock = true;
    auto engine = std::make_shared<AudioEngine>(options);
    ScreenshotSet set;
    const QString audio = QDir(folder).filePath(QStringLiteral("cart.wav"));
    // The tone is 40 seconds long to agree with the AudioEnd and TotalLength given to the carts
    // below. Without the file there is nothing to play, so the function gives up before any
    // picture.
    if (!screenshots::WriteToneWave(audio, 40)) return false;
    // Makes a new cart for each shot, so that nothing a player changes in its cart carries over to
    // the next picture.
    auto makeCart = [&] {
        auto cart = std::make_shared<cHardDiskItem>();
        cart->Reference = QStringLiteral("1042");
        cart->ItemTitle = QStringLiteral("Morning Light");
        cart->SetArtistName(1, QStringLiteral("The Harbour Band"));
        cart->SetDescription(1, QStringLiteral("Radio edit"));
        cart->AudioFileName = audio;
        cart->AudioEnd = 40;
        cart->TotalLength = 40;
        cart->SetIntroEnd(8);
        cart->SetExtro(30);
        cart->HookStart = 12;
        cart->HookEnd = 27;
        cart->EndType = cheFades;
        cart->Notes = QStringLiteral("Back-announce the band");
        return cart;
    };
    using Engine = components::audioengine::AudioEngine;
    // The advances are chosen against the cart's marks. 2.6 seconds lies within the intro that
    // ends at 8, leaving 5.4 to go; 12.3 is past the intro and well before the extro; 26.2 is 3.8
    // short of the extro at 30. The hook runs from 12 to 27, 15 seconds, and is shown 3.4 seconds
    // in. Moving a mark in makeCart means choosing these again.
    const FaceShot shots[] = {
        {"uPlayer3-empty", [](cPlayer&, auto&, Engine&) {}},
        {"uPlayer3-cued", [](cPlayer& p, auto& cart, Engine&) { p.CueItem(cart); }},
        {"uPlayer3-playing-intro", [](cPlayer& p, auto& cart, Engine& e) { p.PlayItem(cart); e.advance(2.6); }},
        {"uPlayer3-playing-main", [](cPlayer& p, auto& cart, Engine& e) { p.PlayItem(cart); e.advance(12.3); }},
        {"uPlayer3-playing-extro-countdown",
         [](cPlayer& p, auto& cart, Engine& e) { p.PlayItem(cart); e.advance(26.2); }},
        {"uPlayer3-hook", [](cPlayer& p, auto& cart, Engine& e) { p.PlayItemHook(cart); e.advance(3.4); }},
        {"uPlayer3-reserved",
         [](cPlayer& p, auto& cart, Engine&) { p.OpenItem(cart, 100); p.SetReservation(7, QStringLiteral("News at ten")); }},
        {"uPlayer3-locked", [](cPlayer& p, auto&, Engine&) { p.LockPlayer(); }},
    };
    bool ok = true;
    for (const FaceShot& shot : shots) {
        auto player = std::make_shared<cPlayer>(engine);
        // The player is given the plain address of set, which therefore stands outside the loop
        // and outlives every player made in it.
        player->SetParentPlayers(&set);
        player->Initialise(2, set.settings);
        uPlayer3 face;
        face.InitProperties();
        face.show();
        face.resize(399, 118);
        face.SetPlayer(player);
        // Runs after the face is shown, sized and attached to its player, so the face is already
        // following the player when its state changes. The events processed next let pending
        // updates and paints through before the grab.
        shot.setUp(*player, makeCart(), *engine);
        QApplication::processEvents();
        ok &= saveImage(face.grab().toImage(), out, QLatin1String(shot.name));
        // The engine stays in use for the next shot, so this player is shut down before another
        // one is made on it.
        player->Terminate();
    }
    return ok;
}

// Draws the recorder face before a recording, while it waits and while it records. It is built
// like playerFaces, but the level and lamp animation is stepped by hand, so the picture does not
// depend on when a timer fires.
bool recorderFaces(const QString& out, const QString& folder) {
    AudioEngine::Options options;
    options.backend = QStringLiteral("null");
    options.virtualClock = true;
    auto engine = std::make_shared<AudioEngine>(options);
    ScreenshotSet set;
    set.settings->RecordingSoundCardNumber = 0;
    auto format = std::make_shared<components::AudioFormatObject>();
    format->SampleRate = 44100;
    format->Channels = 2;
    format->FormatTag = 1;
    struct Shot {
        const char* name;
        int16_t trigger;   // -2: not recording
        double seconds;
    };
    const Shot shots[] = {{"uRecorder3-ready", -2, 0}, {"uRecorder3-waiting", 90, 1.0}, {"uRecorder3-recording", -1, 83.4}};
    bool ok = true;
    // Counts only the shots that record, so the files are take1.wav and take2.wav and the two
    // recordings never share one.
    int take = 0;
    for (const Shot& shot : shots) {
        auto recorder = std::make_shared<cRecorder>(engine);
        recorder->SetParentPlayers(&set);
        recorder->Initialise(set.settings);
        uRecorder3 face;
        face.InitProperties();
        face.show();
        face.resize(180, 118);
        face.SetRecorder(recorder);
        if (shot.trigger != -2) {
            auto cart = std::make_shared<cHardDiskItem>();
            cart->Reference = QStringLiteral("3105");
            cart->AudioFileName = QDir(folder).filePath(QStringLiteral("take%1.wav").arg(++take));
            recorder->RecordItem(cart, format, shot.trigger, 600);
            // 83.4 seconds puts the last shot at 1 minute 23.4, so the time shown has both minutes
            // and seconds in it.
            engine->advance(shot.seconds);
        }
        QApplication::processEvents();
        // The recording shown lit, the wait at its third level step.
        for (int tick = 0; shot.trigger != -2 && tick < 6; ++tick) {
            // The key is tested before each tick, so the loop stops while the wanted image is
            // still showing. After six ticks it stops anyway, and the picture is then taken with
            // whatever key the button has reached.
            if (face.ButtonKey() == QLatin1String("recordlit") || face.ButtonKey() == QLatin1String("level3")) break;
            face.AnimationTick();
        }
        ok &= saveImage(face.grab().toImage(), out, QLatin1String(shot.name));
        // Runs for the ready shot too, although no item was opened there.
        recorder->CloseItem(rcpDiscard);
        recorder->Terminate();
    }
    return ok;
}

} // namespace

// Returns 2 without an output folder, 1 when a picture failed and 0 otherwise. The arguments are
// counted after QApplication is built, because Qt takes its own options out of argv.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: faces-screenshots <output folder>\n");
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);
    QTemporaryDir root;
    // Set before the first picture, so that everything after it works under the temporary folder.
    // The same folder holds the tone and the takes, and QTemporaryDir removes it all when main
    // ends.
    platform::paths::SetMachineRoot(root.path());
    bool ok = saveImage(pictureStoreSheet(), out, QStringLiteral("frmGraphicsHolder"));
    // The &= does not short-circuit: the player and recorder faces are drawn even when an earlier
    // picture failed.
    ok &= playerFaces(out, root.path());
    ok &= recorderFaces(out, root.path());
    return ok ? 0 : 1;
}
