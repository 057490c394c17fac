// A tiny playout host, built against an installed prefix.  Without arguments
// it makes a cart record and the engine root and prints what they say.
// Given a station database file (one made by orvale-stationdb create), it
// works on that database as a service without widgets would: a plain
// QCoreApplication, the UI service the library chooses for it (the console),
// or the scripted one with "scripted".  It writes an hour with an advert
// break into the log, then removes the break's adverts and the hour without
// silent mode, and prints what the log holds after each step.  Without
// arguments it also plays a cart of its own through a player on an audio
// engine of its own (the file backend on the virtual clock), advances the
// engine and prints where the player got to.
#include "cartbank/cHardDiskItem.h"
#include "components/audioengine/AudioEngine.h"
#include "engine/playout/cBasePlayer.h"
#include "engine/core/cOrvale3.h"
#include "engine/stationdb/cLogItems.h"
#include "engine/stationdb/cStationDatabase.h"
#include "orvale_version.h"
#include "platform/UiService.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdio>
#include <memory>

namespace {

constexpr int32_t kDay = 46357;   // 1 December 2026

std::shared_ptr<orvale::cLogItem> Entry(orvale::enLogItemTypes type, float breakTime = 0.0f) {
    auto entry = std::make_shared<orvale::cLogItem>();
    entry->ItemType = type;
    entry->ItemStatus = orvale::rstGood;
    entry->ReferenceTime = breakTime;
    if (type == orvale::litAdvert) entry->HDReference = QStringLiteral("1500");
    return entry;
}

// "98 4 4 1": the types of the log's entries, in order.
QString LogTypes(orvale::cStationDatabase& station) {
    QStringList types;
    for (auto e = station.GetFirstLogItem(); e; e = station.GetNextLogItem(e->Reference, false))
        types << QString::number(int(e->ItemType));
    return types.join(u' ');
}

int WorkOnDatabase(const QString& file, bool scripted) {
    std::shared_ptr<orvale::platform::ScriptedUi> script;
    if (scripted) {
        script = std::make_shared<orvale::platform::ScriptedUi>();
        orvale::platform::SetUi(script);
    }
    auto root = std::make_shared<orvale::cOrvale3>();
    orvale::cStationDatabase station;
    station.SetOrvale(root);
    if (const int32_t opened = station.OpenStationDatabase(file, QString()); opened != 0) {
        std::fprintf(stderr, "host: %s does not open: %d\n", qPrintable(file), int(opened));
        return 1;
    }
    orvale::cLogItems items;
    for (auto type : {orvale::litHourStart, orvale::litSong, orvale::litAdvert, orvale::litAdvert})
        items.Add(Entry(type, 36600.0f));
    orvale::tySerialDate hour{kDay, 36000.0f};
    if (!station.AddHour(hour, &items)) {
        std::fprintf(stderr, "host: the hour was not written\n");
        return 1;
    }
    std::printf("host: log %s\n", qPrintable(LogTypes(station)));
    const orvale::tySerialDate start{kDay, 36000.0f}, end{kDay, 36000.0f};
    const int32_t adverts = station.RemoveAdvertsFromBreaks(start, end);
    std::printf("host: adverts removed (%d), log %s\n", int(adverts), qPrintable(LogTypes(station)));
    const bool removed = station.RemoveFromLog(start, end, QString(168, u'Y'));
    std::printf("host: hour removed (%s), log %s\n", removed ? "true" : "false", qPrintable(LogTypes(station)));
    if (script)
        for (const QString& prompt : script->Prompts()) std::printf("host: shown \"%s\"\n", qPrintable(prompt));
    std::fflush(stdout);
    return adverts == -1 && removed ? 0 : 1;
}

// A second of a 16-bit stereo 48 kHz WAV file: a quiet square wave.
bool WriteCartAudio(const QString& path) {
    constexpr quint32 kRate = 48000, kFrames = 48000;
    QByteArray wav("RIFF....WAVEfmt ", 16);
    auto u32 = [&](quint32 v) { wav.append(QByteArray(4, 0)); qToLittleEndian(v, wav.data() + wav.size() - 4); };
    auto u16 = [&](quint16 v) { wav.append(QByteArray(2, 0)); qToLittleEndian(v, wav.data() + wav.size() - 2); };
    u32(16);
    u16(1);
    u16(2);
    u32(kRate);
    u32(kRate * 4);
    u16(4);
    u16(16);
    wav.append("data");
    u32(kFrames * 4);
    for (quint32 f = 0; f < kFrames; ++f) {
        const quint16 v = (f / 50) % 2 ? 0x0400 : 0xFC00;
        u16(v);
        u16(v);
    }
    qToLittleEndian(quint32(wav.size() - 8), wav.data() + 4);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(wav) == wav.size();
}

// Plays a cart through a player given an engine of the host's own and
// advances that engine by half a second.
int PlayOnAnEngineOfItsOwn() {
    namespace audio = orvale::components::audioengine;
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("cart.wav"));
    if (!folder.isValid() || !WriteCartAudio(path)) {
        std::fprintf(stderr, "host: the cart's audio was not written\n");
        return 1;
    }
    if (!audio::AudioEngine::BackendChoiceFault(QStringLiteral("file:") + folder.path()).isEmpty() ||
        audio::CreateAudioBackend(QStringLiteral("null"), true)->name() != QLatin1String("null")) {
        std::fprintf(stderr, "host: the backends are not what they should be\n");
        return 1;
    }
    audio::AudioEngine::Options options;
    options.backend = QStringLiteral("file:") + QDir(folder.path()).filePath(QStringLiteral("out"));
    options.virtualClock = true;
    auto engine = std::make_shared<audio::AudioEngine>(options);
    auto cart = std::make_shared<orvale::cHardDiskItem>();
    cart->Reference = QStringLiteral("1001");
    cart->AudioFileName = path;
    cart->AudioEnd = cart->TotalLength = 1.0f;
    orvale::cBasePlayer player(engine);
    if (!player.PlayItem(cart, 100)) {
        std::fprintf(stderr, "host: the cart did not play: %s\n", qPrintable(engine->backendFault()));
        return 1;
    }
    engine->advance(0.5);
    std::printf("host: played %.2f s of 1.00 s on the %s backend, its clock at %.2f s\n", double(player.SecondsPlayed()),
                qPrintable(engine->backendName()), engine->now());
    player.Terminate();
    return engine->backendFault().isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (!arguments.isEmpty())
        return WorkOnDatabase(arguments.at(0), arguments.value(1) == QLatin1String("scripted"));
    orvale::cHardDiskItem cart;
    cart.EndType = orvale::cheEnd;
    orvale::cOrvale3 engine;
    std::printf("host: cart ends \"%s\"; engine %s\n", qPrintable(cart.EndTypeDescription(false)),
                engine.ClassId);
    return PlayOnAnEngineOfItsOwn();
}
