// The player faces' cost on the user-interface thread: 12 faces, each bound
// to a player playing a cart, following its position reports (one every
// 25 ms, 40 a second) for 60 s of virtual time, every report's repaint
// painted; against the same 12 players playing with no face bound.  The
// difference, over the 60 s, is the share of one core the faces keep the
// user-interface thread busy (goal: under 2.5%).  A face repaints only what
// changed: the time labels whose text changed, the bar's new pixels, the
// marker's two places and the meter pixels whose lit state changed.
#include "../common/BenchGoals.h"
#include "cartbank/cAudioSettings.h"
#include "cartbank/cHardDiskItem.h"
#include "components/audioengine/AudioEngine.h"
#include "engine/playout/cPlayer.h"
#include "engine/playout/iPlayerCallback.h"
#include "engine/playout/uPlayer3.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <sndfile.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using orvale::cAudioSettings;
using orvale::cHardDiskItem;
using orvale::cPlayer;
using orvale::components::audioengine::AudioEngine;

constexpr int kFaces = 12;
constexpr double kSeconds = 60;
constexpr double kReport = 0.025;

class Set : public orvale::iPlayerCallback {
public:
    std::shared_ptr<cAudioSettings> settings = std::make_shared<cAudioSettings>();
    std::shared_ptr<cAudioSettings> AudioSettings() override { return settings; }
    int16_t NumberPlayers() override { return kFaces; }
};

// One 70-second quiet tone the carts share.
struct Audio {
    QTemporaryDir dir;
    QString path = dir.path() + QStringLiteral("/cart.wav");
    Audio() {
        SF_INFO info{};
        info.samplerate = 48000;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
        std::vector<int16_t> block(2 * 48000);
        for (int second = 0; second < 70; ++second) {
            for (int n = 0; n < 48000; ++n)
                block[2 * n] = block[2 * n + 1] = int16_t(2000 * std::sin(2 * M_PI * 330.0 * (second + n / 48000.0)));
            sf_writef_short(f, block.data(), 48000);
        }
        sf_close(f);
    }
};

Audio& audio() {
    static Audio a;
    return a;
}

// Carts whose intro ends at 8 s and whose extro is at 50 s: the run passes
// through the intro countdown, the main section and the extro countdown.
std::shared_ptr<cHardDiskItem> cart(int i) {
    auto c = std::make_shared<cHardDiskItem>();
    c->Reference = QString::number(1000 + i);
    c->ItemTitle = QStringLiteral("Benchmark cart %1").arg(i);
    c->SetArtistName(1, QStringLiteral("Artist %1").arg(i));
    c->AudioFileName = audio().path;
    c->AudioEnd = 70;
    c->TotalLength = 70;
    c->SetIntroEnd(8);
    c->SetExtro(50);
    return c;
}

void playFor60Seconds(benchmark::State& state, bool withFaces) {
    for (auto _ : state) {
        AudioEngine::Options options;
        options.backend = QStringLiteral("null");
        options.virtualClock = true;
        auto engine = std::make_shared<AudioEngine>(options);
        Set set;
        std::vector<std::shared_ptr<cPlayer>> players;
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        std::vector<orvale::uPlayer3*> faces;
        for (int i = 0; i < kFaces; ++i) {
            auto player = std::make_shared<cPlayer>(engine);
            player->SetParentPlayers(&set);
            player->Initialise(int16_t(i + 1), set.settings);
            players.push_back(player);
            if (withFaces) {
                auto* face = new orvale::uPlayer3(&window);
                face->InitProperties();
                column->addWidget(face);
                face->SetPlayer(player);
                faces.push_back(face);
            }
        }
        window.resize(399, 118 * kFaces);
        window.show();
        QApplication::processEvents();
        for (int i = 0; i < kFaces; ++i) players[size_t(i)]->PlayItem(cart(i));
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        for (int step = 0; step < int(kSeconds / kReport); ++step) {
            engine->advance(kReport);
            QApplication::processEvents();
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        for (auto& player : players) player->Terminate();
    }
}

void BM_FacesFollowingPlayers(benchmark::State& state) { playFor60Seconds(state, true); }
void BM_PlayersWithoutFaces(benchmark::State& state) { playFor60Seconds(state, false); }

BENCHMARK(BM_FacesFollowingPlayers)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayersWithoutFaces)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return orvale::bench::RunWithGoals(argc, argv, {}, 5,
                                       {{"12 faces, 40 reports a second: the user-interface thread's busy share",
                                         "BM_FacesFollowingPlayers",
                                         "BM_PlayersWithoutFaces", kSeconds, 0.025}});
}
