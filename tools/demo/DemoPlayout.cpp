// orvale-demo-playout: the demo's player.  It loads the profile's player set,
// puts two carts of the demo Cartbank into player 1's list with a segue (the
// first cart's extro one second before its end, when it has none) and plays
// the list to its end, printing every report of the players as it arrives
// (position reports once a second).  Where it sounds is the profile's choice
// of audio backend, or ORVALE_AUDIO_BACKEND ("file:<folder>" writes what the
// player's device would play into <folder>/device<n>.wav).
//
//   orvale-demo-playout [/Profile=<name>] [/CARTS=<first>,<second>]
#include "cartbank/cHardDiskItem.h"
#include "engine/core/iPlaySysAudio.h"
#include "engine/playout/cListPlayer.h"
#include "engine/playout/cPlayer.h"
#include "engine/playout/cPlayers.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/common/frame/ToolOutcome.h"
#include "tools/common/program/ToolProgram.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <map>

using namespace orvale;

namespace {

const std::map<int32_t, const char*> kEventNames = {
    {1, "Locked"}, {2, "Unlocked"}, {5, "Playing"}, {9, "Paused"}, {11, "Cued"}, {14, "Opened"},
    {15, "Opening"}, {18, "Closed"}, {19, "Closing"}, {21, "SweeperStartReached"}, {31, "IntroStartReached"},
    {32, "IntroEndReached"}, {41, "HookStartReached"}, {42, "HookEndReached"}, {51, "LoopRestart"},
    {52, "LoopCompleted"}, {61, "ExtroReached"}, {91, "AudioEndReached"}, {101, "AudioLevelChanged"},
    {102, "AudioVolumeChanged"}, {106, "VolumeChangeStartNotify"}, {107, "VolumeChangeNotify"},
    {108, "VolumeChangeEndNotify"}, {109, "FadingOut"}, {111, "PositionChanged"}, {121, "Linked"},
    {122, "LinkCleared"}, {131, "Reserved"}, {132, "ReservationCleared"}, {141, "SetPlayHookMode"},
    {142, "ClearPlayHookMode"}, {151, "SetPreviewMode"}, {152, "ClearPreviewMode"}, {221, "PlayerListCleared"},
    {222, "PlayerListItemAdded"}, {223, "PlayerListItemRemoved"}, {224, "PlayerListCurrentItemChanged"},
    {255, "Error"},
};

// Set by Ctrl-C or a termination request: the run ends the way it ends at the
// end of the list, so the device file's header holds its length.
std::atomic<bool> interrupted{false};

void Interrupt(int) { interrupted.store(true); }

void CatchInterrupts() {
    struct sigaction action {};
    action.sa_handler = Interrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

tyApplicationInfo DemoPlayoutApplication() {
    tyApplicationInfo app;
    app.Title = QStringLiteral("Orvale v3 Demo Playout");
    app.ProductName = QStringLiteral("Orvale Demo Playout");
    app.CompanyName = QStringLiteral("Halvern");
    app.ExeName = QStringLiteral("orvale-demo-playout");
    app.Major = 3;
    app.Usage = QStringLiteral("[/CARTS=<first>,<second>]");
    app.Purpose = QStringLiteral("plays two carts through a list player with a segue and prints the players' reports.");
    app.UsageNotes = {QStringLiteral("/CARTS=<first>,<second>  the two carts (1001,1003 unless given)")};
    // It sounds through the audio backend the profile or ORVALE_AUDIO_BACKEND
    // names; the start-up itself needs no sound devices.
    app.UsesSoundDevices = false;
    app.Switches = {{QStringLiteral("/CARTS"), tyToolSwitch::Value}};
    return app;
}

int DemoPlayoutMain() {
    // Two cart numbers or none: a value that does not read as two is a
    // command line to refuse, not one to replace by the demo's own carts.
    QStringList carts = {QStringLiteral("1001"), QStringLiteral("1003")};
    if (const QString value = ToolSwitchValue(QStringLiteral("/CARTS")); !value.isEmpty()) {
        carts = value.split(QLatin1Char(','));
        bool ok = carts.size() == 2;
        for (QString& cart : carts) {
            cart = cart.trimmed();
            bool number = false;
            ok = ok && cart.toLongLong(&number) >= 1 && number;
        }
        if (!ok)
            return RefuseCommandLine(
                QStringLiteral("\"/CARTS=%1\" is not two cart numbers: /CARTS=<first>,<second>").arg(value));
    }
    if (!InitialiseTool(0, false, QString())) return 1;
    iPlaySysAudio& store = *Tool().ToolPlaySysAudio;

    cPlayers set;
    if (!set.LoadProfile(Tool().ToolProfileName) || set.NumberPlayers() < 1) {
        std::fprintf(stderr, "The profile %s has no players.\n", qPrintable(Tool().ToolProfileName));
        return 1;
    }
    // A backend that cannot write its device files plays to nobody.
    if (const QString fault = set.AudioFault(); !fault.isEmpty()) {
        ReportNotDone(QString(), fault);
        set.Terminate();
        TerminateTool();
        return 1;
    }
    auto player = set.Player(1);
    for (int i = 0; i < 2; ++i) {
        enHDInfoLevel level = hiilBasic;
        auto cart = store.GetHDItem(carts[i], level);
        if (!cart || !(cart->AudioLength() > 0)) {
            std::fprintf(stderr, "Cart %s has no audio.\n", qPrintable(carts[i]));
            return 1;
        }
        if (i == 0 && !(cart->Extro() > 0)) cart->SetExtro(cart->AudioEnd - 1.0f);
        std::printf("Item %d: cart %s \"%s\", %.1f s, the next item starts at %.1f s\n", i + 1,
                    qPrintable(cart->Reference), qPrintable(cart->ItemTitle), double(cart->AudioLength()),
                    double(cart->Extro()));
        player->ListAddItem(cart, hlitFull);
    }

    QEventLoop loop;
    double lastPosition = -1;
    QObject::connect(&set, &cPlayers::PlayerEvent, &loop, [&](int16_t p, enPlayerEvent code, float a, float b) {
        if (code == peAudioLevelChanged || code == peAudioVolumeChanged) return;
        if (code == pePositionChanged) {
            if (a < lastPosition + 1.0 && a >= lastPosition) return;
            lastPosition = a;
        }
        const auto name = kEventNames.find(code);
        std::printf("player %d  %3d %-30s %8.2f %8.2f\n", p, int(code), name != kEventNames.end() ? name->second : "",
                    double(a), double(b));
        std::fflush(stdout);
    });
    QObject::connect(player.get(), &cPlayer::ListCleared, &loop, [&] { QTimer::singleShot(200, &loop, &QEventLoop::quit); });
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    CatchInterrupts();
    // A fault of the audio side (a device file that cannot be written, a
    // sound server that went away) ends the run at once: nobody hears the rest.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        if (interrupted.load() || !set.AudioFault().isEmpty()) loop.quit();
    });
    watch.start(50);
    if (!player->PlayItem()) {
        std::fprintf(stderr, "The list did not start.\n");
        return 1;
    }
    loop.exec();
    const bool ended = !player->ListMode() && !interrupted.load() && set.AudioFault().isEmpty();
    set.Terminate();
    // Closing the players can meet a fault of its own (a device that does
    // not answer any more).
    const QString fault = set.AudioFault();
    if (ended && fault.isEmpty()) std::printf("The list has played to its end.\n");
    if (!fault.isEmpty()) ReportNotDone(QString(), fault);
    if (interrupted.load()) ReportNotDone(QString(), QStringLiteral("interrupted: the list did not play to its end"));
    else if (!ended && fault.isEmpty()) ReportNotDone(QString(), QStringLiteral("the list did not end in time"));
    std::fflush(stdout);
    TerminateTool();
    return ended && fault.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    return RunToolProgram(argc, argv, DemoPlayoutApplication(), [] { return DemoPlayoutMain(); });
}
