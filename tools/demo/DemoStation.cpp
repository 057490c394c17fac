// orvale-demo-station: fills a demo station under the machine root
// (ORVALE_ROOT) whose workstation registry has been imported: the Cartbank's
// folders and settings file, and a handful of real carts made from generated
// audio (tones and a sweep), each with its WAV file and information record.
#include "adapter/CartStore.h"
#include "cartbank/cCartbank.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sndfile.h>
#include <vector>

using namespace orvale;

namespace {

const QString kProfile = QStringLiteral("Profile1");

struct DemoCart {
    int32_t number;
    const char* title;
    const char* artist;
    const char* description;
    double seconds;
    double frequency;   // 0: a rising sweep
    int16_t endType;    // enHDEND
    float introEnd;
};

const DemoCart kCarts[] = {
    {1001, "Morning Show Jingle", "Studio Voices", "Station ident, short", 6.5, 880.0, 1, 1.5f},
    {1002, "Traffic Bed", "Library Music", "Bed under the traffic news", 30.0, 220.0, 2, 4.0f},
    {1003, "Weather Sting", "Studio Voices", "", 3.2, 660.0, 1, 0.0f},
    {1005, "News Intro", "Newsroom", "Top of the hour", 12.0, 0.0, 4, 2.5f},
    {1010, "Late Show Theme", "House Band", "Theme, fades out", 45.0, 330.0, 2, 9.0f},
    {2001, "Advert: Corner Shop", "Sales", "30 second spot", 30.0, 440.0, 1, 0.0f},
};

bool WriteTone(const QString& path, double seconds, double frequency) {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(QFile::encodeName(platform::paths::ToNative(path)).constData(), SFM_WRITE, &info);
    if (!file) return false;
    const sf_count_t frames = static_cast<sf_count_t>(seconds * info.samplerate);
    std::vector<short> block(2 * 4410);
    double phase = 0.0;
    for (sf_count_t done = 0; done < frames;) {
        const sf_count_t n = std::min<sf_count_t>(4410, frames - done);
        for (sf_count_t i = 0; i < n; ++i) {
            const double t = double(done + i) / info.samplerate;
            const double f = frequency > 0 ? frequency : 200.0 + 600.0 * t / seconds;
            phase += 2.0 * M_PI * f / info.samplerate;
            const double fade = std::min(1.0, (seconds - t) * 4.0);
            const short v = static_cast<short>(std::sin(phase) * 9000.0 * fade);
            block[2 * i] = v;
            block[2 * i + 1] = v;
        }
        if (sf_writef_short(file, block.data(), n) != n) {
            sf_close(file);
            return false;
        }
        done += n;
    }
    return sf_close(file) == 0;
}

int Fail(const QString& what) {
    std::fprintf(stderr, "orvale-demo-station: %s\n", qPrintable(what));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    auto cartbank = std::make_shared<cCartbank>();
    cartbank->LoadProfile(kProfile);
    if (cartbank->AudioLocation(1).isEmpty()) return Fail("the demo profile has no Cartbank locations");
    for (int16_t i = 1; i <= 11; ++i) {
        if (!platform::fs::MakeFolder(cartbank->AudioLocation(i)))
            return Fail("cannot make " + cartbank->AudioLocation(i));
    }
    cartbank->NumberCarts = 9999;
    if (!cartbank->SaveCartbankSettings(cartbank->AudioLocation(1))) return Fail("cannot write Cartbnk.ini");

    CartStore store(cartbank);
    if (store.OpenLocations(0, true)) return Fail("cannot open the Cartbank's list files");
    for (const DemoCart& c : kCarts) {
        const QString audio = store.CartFileBase(c.number) + QStringLiteral(".WAV");
        if (!WriteTone(audio, c.seconds, c.frequency)) return Fail("cannot write " + audio);
        InfoWorkRecord w = MakeEmptyWorkRecord();
        w.Line1 = FixedLengthText(QString::fromLatin1(c.title), InfoWorkRecord::kLineLength);
        w.Line2 = FixedLengthText(QString::fromLatin1(c.artist), InfoWorkRecord::kLineLength);
        w.Line3 = FixedLengthText(QString::fromLatin1(c.description), InfoWorkRecord::kLineLength);
        w.TotalLength = static_cast<float>(c.seconds);
        w.AudioEnd = w.TotalLength;
        w.AudioLength = w.TotalLength;
        w.IntroEnd = c.introEnd;
        w.Extro = c.endType == 2 ? w.TotalLength - 5.0f : 0.0f;
        w.EndType = c.endType;
        w.LoopStart = -1;
        w.LoopEnd = -1;
        if (store.WriteInfoRecord(w, c.number, false) != 0) return Fail("cannot write the record of a cart");
        std::printf("cart %d: %s (%.1f s)\n", c.number, c.title, c.seconds);
    }
    return 0;
}
