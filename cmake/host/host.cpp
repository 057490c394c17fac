// A tiny playout host, built against an installed prefix.  Without arguments
// it makes a cart record and the engine root and prints what they say.
// Given a station database file (one made by orvale-stationdb create), it
// works on that database as a service without widgets would: a plain
// QCoreApplication, the UI service the library chooses for it (the console),
// or the scripted one with "scripted".  It writes an hour with an advert
// break into the log, then removes the break's adverts and the hour without
// silent mode, and prints what the log holds after each step.
#include "cartbank/cHardDiskItem.h"
#include "engine/core/cOrvale3.h"
#include "engine/stationdb/cLogItems.h"
#include "engine/stationdb/cStationDatabase.h"
#include "orvale_version.h"
#include "platform/UiService.h"
#include <QCoreApplication>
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
    return 0;
}
