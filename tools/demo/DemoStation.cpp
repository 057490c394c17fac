// orvale-demo-station: the demo's helper.  It fills a demo station under the
// machine root (ORVALE_ROOT) whose workstation registry has been imported:
// the Cartbank's folders and settings file, a handful of real carts made from
// generated audio (tones and a sweep), each with its WAV file and information
// record, and the station's data folder with this computer in its computer
// list, so that no tool stops to ask for the computer's name.
//
// A root that already holds a station (a Cartbank settings file or list file
// in the first audio location) is left alone unless --force is given: the
// default root is the real station's.
#include "adapter/CartStore.h"
#include "cartbank/cCartbank.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/cOrvale3Settings.h"
#include "platform/CommandLineRefusal.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "components/helpers/RegistryHelper.h"
#include "engine/stationdb/NewStationDatabase.h"
#include "tools/rundownintake/IntakeRun.h"
#include "tools/rundownintake/demo/IntakeDemo.h"
#include <QDate>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sndfile.h>
#include <vector>

using namespace orvale;

namespace {

const QString kProfile = QStringLiteral("Profile1");
const QString kDemoDatabase = QStringLiteral("Demo.mdb");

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

const char kUsage[] =
    "Usage: orvale-demo-station [--force]\n"
    "The demo's helper (scripts/demo runs it): fills the demo station under the machine root\n"
    "$ORVALE_ROOT (default ~/.local/share/orvale), whose registry has been imported from\n"
    "scripts/demo-data/station.reg, with the Cartbank of profile \"Profile1\" (its folders, Cartbnk.ini,\n"
    "six carts with generated audio from 1001 to 2001, and records without audio for the adverts\n"
    "1101 to 1140 and the songs 3001 to 3040 that the demo's day files name), the station's data folder,\n"
    "with this computer registered in its computer list, and the station database Demo.mdb in the\n"
    "scheduled logs folder with the music and advert day files of the next three days.\n"
    "\n"
    "  --force     also over a root that already holds a station: its Cartbnk.ini, the demo's carts, its\n"
    "              station database and its day files are overwritten\n"
    "  --help, -h  this text\n"
    "\n"
    "Exit status: 0 when the station was made; 1 when it was not (the reason on stderr); 2 for a bad\n"
    "command line.\n";

// The first audio location already holds a Cartbank: settings or list files.
// Read from the registry alone: loading the Cartbank's settings would already
// upgrade its Cartbnk.ini.
QString FirstAudioLocation() {
    return platform::RegistryStore::Machine()
        .ReadString(platform::RegRoot::LocalMachine, cCartbank::ProfileKey(kProfile), QStringLiteral("AudioLocation1"))
        .value_or(QString());
}

QString ExistingStation(const QString& first) {
    for (const QString& name : {QStringLiteral("Cartbnk.ini"), QStringLiteral("Carts1.lst")}) {
        const QString file = first + QLatin1Char('\\') + name;
        if (platform::fs::FileExists(file)) return platform::paths::ToNative(file);
    }
    return {};
}

// The station's data folder, with this computer in its computer list.
bool RegisterThisComputer() {
    cOrvale3 root;
    root.Settings()->LoadProfile(kProfile);
    const QString data = root.Settings()->DataLocation();
    if (data.isEmpty() || !platform::fs::MakeFolder(data)) return false;
    return root.RegisterComputerID(true) && root.Settings()->SaveProfile(kProfile);
}

// The demo's log: the station database in the profile's scheduled logs
// folder, made as "New Database" makes one, its settings pointing at the
// schedulers' day-file folders, record-only carts for the songs (3001-3040)
// and adverts (1101-1140) the day files name, and the music and advert day
// files of the next three days.  The install folder, where the log import
// writes its reports, is made too.
bool MakeStationLog(bool force) {
    cOrvale3 root;
    root.Settings()->LoadProfile(kProfile);
    const QString install = helpers::Registry().ReadRegistryString(
        helpers::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Halvern\\Orvale v3"), QStringLiteral("InstallationPath"),
        QString());
    const QString schedules = root.Settings()->ScheduledLogsLocation();
    for (const QString& folder : {install, schedules})
        if (folder.isEmpty() || !platform::fs::MakeFolder(folder)) return Fail("cannot make the folder " + folder) == 0;
    const demo::tyIntakeCarts carts{3001, 101};
    if (!demo::AddIntakeCarts(carts)) return Fail("cannot write the records of the scheduled carts") == 0;
    const QString database = schedules + QStringLiteral("\\") + kDemoDatabase;
    if (force) platform::fs::RemoveFile(database);
    QString problem;
    if (CreateStationDatabaseFile(database, QStringLiteral("Demo Station"), &problem) != 0)
        return Fail(platform::paths::ToNative(database) + ": " + problem) == 0;
    if (!demo::WriteIntakeSettings(database)) return Fail("cannot write the settings of " + database) == 0;
    const int32_t firstDay = rundownintake::TodayNumber() + 1;
    if (!demo::WriteIntakeLogs(firstDay, 72, carts)) return Fail("cannot write the day files") == 0;
    std::printf("station database %s (\"Demo Station\"), with the music and advert day files of %s to %s\n",
                qPrintable(platform::paths::ToNative(database)),
                qPrintable(QDate(1899, 12, 30).addDays(firstDay).toString(Qt::ISODate)),
                qPrintable(QDate(1899, 12, 30).addDays(firstDay + 2).toString(Qt::ISODate)));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    bool force = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a != "--force")
            return platform::RefuseCommandLine(QStringLiteral("orvale-demo-station"),
                                               QStringLiteral("unknown argument \"%1\"").arg(QString::fromLocal8Bit(a)),
                                               QString::fromLatin1(kUsage));
        force = true;
    }
    QCoreApplication app(argc, argv);
    const QString first = FirstAudioLocation();
    if (first.trimmed().isEmpty())
        return Fail("the demo profile has no Cartbank locations: import scripts/demo-data/station.reg first "
                    "(orvale-regedit import scripts/demo-data/station.reg)");
    const QString existing = ExistingStation(first);
    if (!existing.isEmpty() && !force)
        return Fail("the machine root " + platform::paths::MachineRoot() + " already holds a station (" + existing +
                    "), so it is left alone.\nPoint ORVALE_ROOT at an empty folder, or give --force to overwrite "
                    "its Cartbnk.ini, the demo's carts and its station database.");
    auto cartbank = std::make_shared<cCartbank>();
    cartbank->LoadProfile(kProfile);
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
    if (!RegisterThisComputer()) return Fail("cannot register this computer in the station's data folder");
    std::printf("this computer is in the station's computer list\n");
    return MakeStationLog(force) ? 0 : 1;
}
