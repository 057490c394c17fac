// Segue accuracy of the list player: 100 segues on the file backend, each
// cart's segue point (its extro) against the moment the next cart's first
// sample sounds, read back from the WAV file the backend wrote.  The carts
// alternate between the left and the right channel and hold the "position
// code" (frame n holds (n - 16384) / 32768), so every rendered sample tells
// which cart sounds and where in its file it is.  The extros fall at 50
// places spread over the engine's 10 ms block (each twice), so a segue taken
// at the next block instead of on its own frame shows.  The list is played
// twice: with the extros inside the carts, and with each cart's audio end on
// its extro (a list played back to back), where the next cart is due on the
// frame after the last one.  The figure printed is the largest distance in
// frames of each; the goal is one frame for both.  The benchmark
// itself times the 100 segues on the virtual clock (reported, no goal).
// Exit status 3 when the goal is missed, 1 when the run fails.
#include "bench/common/BenchGoals.h"
#include "cartbank/cAudioSettings.h"
#include "cartbank/cHardDiskItem.h"
#include "components/audioengine/AudioEngine.h"
#include "engine/playout/cListPlayer.h"
#include "engine/playout/iPlayerCallback.h"
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <sndfile.h>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using orvale::cHardDiskItem;
using orvale::cListPlayer;
using orvale::components::audioengine::AudioEngine;

constexpr int kRate = 48000;
constexpr int kSegues = 100;
constexpr double kCartSeconds = 0.6;
constexpr int kBlockFrames = kRate / 100;
constexpr int kPlaces = 50;   // extro places over a block
constexpr int64_t kGoalFrames = 1;

// The extro of cart k, in frames: 0.45 s or a little more, so that, with every
// segue exact, the k-th extro falls (k mod 50) / 50 of the way through its
// block; at least 0.14 s of tail.
int extroFrames(int k) {
    static const std::vector<int> extros = [] {
        std::vector<int> out;
        int64_t start = 0;   // the first cart starts with the first block
        for (int i = 0; i <= kSegues; ++i) {
            const int64_t wanted = std::lround((i % kPlaces) * double(kBlockFrames) / kPlaces);
            const int64_t base = 21600;
            out.push_back(int(base + ((wanted - (start + base)) % kBlockFrames + kBlockFrames) % kBlockFrames));
            start += out.back();
        }
        return out;
    }();
    return extros[std::size_t(k)];
}
double extroSeconds(int k) { return double(extroFrames(k)) / kRate; }

class Parent : public orvale::iPlayerCallback {
public:
    std::shared_ptr<orvale::cAudioSettings> AudioSettings() override { return settings; }
    std::shared_ptr<orvale::cAudioSettings> settings = std::make_shared<orvale::cAudioSettings>();
};

// A stereo file with the position code on one channel and silence on the other.
bool writeCart(const QString& path, int channel) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!f) return false;
    const int frames = int(kCartSeconds * kRate);
    std::vector<int16_t> samples(std::size_t(frames) * 2, 0);
    for (int n = 0; n < frames; ++n) samples[std::size_t(n) * 2 + std::size_t(channel)] = int16_t(n % 32768 - 16384);
    sf_writef_short(f, samples.data(), frames);
    sf_close(f);
    return true;
}

struct Run {
    bool ok = false;
    std::vector<int16_t> rendered;   // interleaved stereo, 16-bit
};

// Plays 101 carts through one list player on the file backend (virtual
// clock); with `endAtExtro` each cart's audio end is its extro.
Run playList(const QString& folder, bool endAtExtro) {
    Run run;
    const QString left = folder + QStringLiteral("/left.wav"), right = folder + QStringLiteral("/right.wav");
    if (!writeCart(left, 0) || !writeCart(right, 1)) return run;
    const QString out = folder + QStringLiteral("/out");
    if (!QDir().mkpath(out)) return run;
    {
        AudioEngine::Options options;
        options.backend = QStringLiteral("file:") + out;
        options.virtualClock = true;
        options.sampleRate = kRate;
        auto engine = std::make_shared<AudioEngine>(options);
        Parent parent;
        cListPlayer list(engine);
        list.SetParentPlayers(&parent);
        list.Initialise(0, parent.settings);   // player 0: the default device
        for (int k = 0; k <= kSegues; ++k) {
            auto cart = std::make_shared<cHardDiskItem>();
            cart->Reference = QString::number(1000 + k);
            cart->AudioFileName = k % 2 ? right : left;
            cart->AudioEnd = cart->TotalLength = float(kCartSeconds);
            cart->SetExtro(float(extroSeconds(k)));
            if (endAtExtro) cart->AudioEnd = cart->Extro();
            if (!list.AddItem(cart, orvale::hlitFull)) return run;
        }
        if (!list.PlayItems()) return run;
        for (int i = 0; i < 2 * kSegues && list.Status() != orvale::psClosed; ++i) engine->advance(0.5);
        if (list.Status() != orvale::psClosed) return run;
    }
    SF_INFO info{};
    SNDFILE* f = sf_open(QFile::encodeName(out + QStringLiteral("/device0.wav")).constData(), SFM_READ, &info);
    if (!f || info.channels != 2 || info.samplerate != kRate) {
        if (f) sf_close(f);
        return run;
    }
    run.rendered.resize(std::size_t(info.frames) * 2);
    sf_readf_short(f, run.rendered.data(), info.frames);
    sf_close(f);
    run.ok = true;
    return run;
}

// The largest distance, in frames, between a cart's segue point and the
// next cart's first sample; -1 when the output does not hold 100 segues.
int64_t largestDistance(const Run& run) {
    const int64_t frames = int64_t(run.rendered.size() / 2);
    auto sample = [&](int64_t f, int c) { return run.rendered[std::size_t(f) * 2 + std::size_t(c)]; };
    auto firstSound = [&](int64_t from, int c) {
        for (int64_t f = std::max<int64_t>(0, from); f < frames; ++f)
            if (sample(f, c) != 0) return f;
        return int64_t(-1);
    };
    int64_t start = firstSound(0, 0);
    int64_t largest = 0;
    for (int k = 0; k < kSegues; ++k) {
        if (start < 0) return -1;
        const int c = k % 2;
        // The frame after the one where this cart's own audio plays the
        // frame before its extro (its last one when it ends there).
        const int extroFrame = int(std::lround(double(float(extroSeconds(k))) * kRate));
        int64_t segue = -1;
        for (int64_t f = start; f < frames && segue < 0; ++f)
            if (int(sample(f, c)) + 16384 >= extroFrame - 1) segue = f + 1;
        // The next cart starts after the tail of the one before it on its channel.
        const int64_t next = firstSound(start + int64_t(0.2 * kRate), 1 - c);
        if (segue < 0 || next < 0) return -1;
        largest = std::max(largest, std::abs(next - segue));
        start = next;
    }
    return largest;
}

void BM_HundredSegues(benchmark::State& state) {
    int64_t largest = 0;
    for (auto _ : state) {
        QTemporaryDir folder;
        const Run run = playList(folder.path(), false);
        largest = run.ok ? largestDistance(run) : -1;
        if (largest < 0) {
            state.SkipWithError("the list did not play its 100 segues");
            return;
        }
    }
    state.counters["largest_frames"] = double(largest);
}
BENCHMARK(BM_HundredSegues)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int status = orvale::bench::RunWithGoals(argc, argv, {}, 1);
    if (status != 0) return status;
    bool met = true;
    for (const bool endAtExtro : {false, true}) {
        QTemporaryDir folder;
        const Run run = playList(folder.path(), endAtExtro);
        const int64_t largest = run.ok ? largestDistance(run) : -1;
        if (largest < 0) {
            std::printf("segue accuracy: the list did not play its %d segues\n", kSegues);
            return 1;
        }
        const bool thisMet = largest <= kGoalFrames;
        met = met && thisMet;
        std::printf("segue accuracy over %d segues on the file backend, %s at %d places in the block: largest "
                    "distance %lld frames, %.3f ms (goal at most %lld frame) %s\n",
                    kSegues, endAtExtro ? "audio ends on the extro" : "extros", kPlaces,
                    static_cast<long long>(largest), double(largest) * 1000.0 / kRate,
                    static_cast<long long>(kGoalFrames), thisMet ? "met" : "MISSED");
    }
    return met ? 0 : orvale::bench::kGoalMissed;
}
