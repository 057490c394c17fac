// The cart lister end to end: the built BankCatalog3 program listing a
// generated Cartbank of 10,000 and of 99,999 carts
//   BankCatalog3 /START=1 /END=<carts> /FILE=<csv> /SILENT /Profile=<station>
// against a Python script (/usr/bin/python3, catalog_reference.py) that does
// the same work: it reads the same list files, unpacks every record, skips the
// empty carts, writes the same CSV bytes in the same code page and puts the
// file in place the same way (a temporary file beside it, flushed to disk,
// renamed, the folder flushed).  Both outputs are compared, all but the "#Date:" line, and must be
// equal.  Each iteration runs the program and then the script, so the two are
// interleaved; the ratio printed is the median of the iterations' ratios.
// Goals: at most 0.25 of the script's time at both sizes, the program's
// peak memory flat (at 99,999 carts within 10% and 2 MiB of that at 10,000),
// and its start-up without carts (a one-number range that holds no cart) at
// most 60 ms.
//
// Where the time goes (callgrind instruction counts of single runs, perf
// and strace of many; wall times on a shared machine swing with its load,
// the counts do not).  BankCatalog3 is the listing alone: the library code a
// listing runs, linked into the program over Qt Core, SQLite and sodium,
// 22 shared objects in all and none of the window system (Qt Gui, Widgets,
// PrintSupport, X11, GL, fontconfig) or the sound libraries, which only its
// window build in libexec/orvale maps, for a run on a display.  A run
// without carts is 10.7 million instructions: 5.9 million in the dynamic
// loader (most of them QtCore's and ICU's symbol look-ups; "BankCatalog3
// --help", which starts nothing, is 6.0 million and about 6 ms), 4.3 in
// InitialiseTool (the registry's reads, the workstation profile, the audio
// settings and the store's opening; no directory and no station database
// are opened).  Its wall time, 8 to 16 ms, is mostly the kernel's: 770
// system calls (1,460 before each settings load became one registry read
// transaction, 16 a start-up instead of 193, and the store's opening
// looked once through each location's names for left-overs instead of
// listing it three times), 280 of them before the program's own work (the
// loader's, the C library's locale files, Qt's), and 520 page faults.
// At 10,000 carts the run is 90 million instructions, 59 million of them on
// the walk's thread (7,500 a cart before the records were written on a
// thread of their own, 4,900 on the walk's thread now): the cart record
// (GetHDItem, 3,300, with the record's read and its title lines' code page,
// 1,800, and the audio file name, 400), the walk's references (550) and the
// cart's release (about 500); the writing thread's 31 million (3,100 a
// cart: the eleven times' text, 1,150, the title lines written back in the
// code page, 1,100, and the line's write) run beside them.  Most of the
// list's flush to disk is taken off the end of the run by handing each
// block to the disk as it is written.  Measured on this machine under a
// load average of 2 to 12 (other builds running): 21 to 32 ms at 10,000
// carts, 0.20 to 0.26 of the script (the script gets faster on a quiet
// machine, the program's start-up and flush much less), 110 to 180 ms at
// 99,999 (0.14 to 0.19), start-up 8.4 to 16 ms.  With the records written
// on their own thread, under a load average of 6 to 16, 25 runs of each
// program against the script, one after the other, in four sessions: at
// 10,000 carts medians of 0.214 to 0.249 (without the thread 0.243 to
// 0.255 in the same sessions), at 99,999 0.142 and 117 ms (0.185 and
// 168 ms); single benchmark runs at 10,000 carts scatter from 0.20 to 0.35
// with or without it, as the disk's flushes stall.  What is
// left at 10,000 carts is the start-up (13 ms under load, two thirds of it
// the kernel's: the loader's and Qt's files, page faults) and the flush:
// the list's fsync, its rename over the old list and the folder's fsync,
// which the script does alike and which a busy disk stretches to tens of
// milliseconds for both.
// The exit status is 1 when a run failed or the outputs differ, 3 (the
// benchmarks' convention for scripts/bench) when a ratio, the memory or the
// start-up goal was missed (printed as MISSED).
#include "CatalogReference.h"
#include "bench/common/BenchGoals.h"
#include "adapter/CartStore.h"
#include "adapter/InfoRecord.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/cOrvale3Settings.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/UiService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

using namespace orvale;

namespace {

struct Run {
    bool ok = false;
    double seconds = 0;
    long peakKiB = 0;
};

struct Figures {
    std::vector<double> ratios;
    long programPeakKiB = 0;
    bool outputsEqual = true;
};
std::map<int, Figures> figures;
QString gRoot;
QString gProgram;
QString gScript;

QString Station(int carts) { return QStringLiteral("Bench%1").arg(carts); }
QString StationFolder(int carts) { return QStringLiteral("d:\\Bench%1").arg(carts); }
QString LocationFolder(int carts, int index) { return StationFolder(carts) + QStringLiteral("\\Carts%1").arg(index); }

// A cart of the store: titles with a code-page letter, times with fractions,
// an ending and now and then a loop; every 17th number holds no cart.
InfoWorkRecord BenchCart(int32_t n) {
    InfoWorkRecord w = MakeEmptyWorkRecord();
    if (n % 17 == 0) return w;
    w.Line1 = FixedLengthText(QStringLiteral("Cart title number %1 of the bench store").arg(n), 50);
    w.Line2 = FixedLengthText(QStringLiteral("Artiste %1 Caf\u00e9").arg(n % 97), 50);
    w.Line3 = FixedLengthText(n % 3 ? QStringLiteral("Description %1").arg(n % 13) : QString(), 50);
    w.TotalLength = 30.0f + float(n % 600) * 0.3517f;
    w.AudioStart = float(n % 5) * 0.125f;
    w.AudioEnd = w.TotalLength - float(n % 7) * 0.1f;
    w.AudioLength = w.AudioEnd - w.AudioStart;
    w.IntroEnd = float(n % 23) * 0.731f;
    w.Extro = w.TotalLength - 4.25f;
    w.HookStart = float(n % 11);
    w.HookEnd = w.HookStart + 2.5f;
    w.EndType = int16_t(1 << (n % 4));
    if (n % 9 == 0) {
        w.LoopWord = int16_t(0x8003);
        w.LoopStart = 1.5f;
        w.LoopEnd = w.TotalLength - 2.0f;
    }
    return w;
}

bool GenerateStation(int carts) {
    auto& registry = platform::RegistryStore::Machine();
    const QString cartbankKey = QStringLiteral("SOFTWARE\\Halvern\\Cartbank\\Profiles\\") + Station(carts);
    for (int i = 1; i <= 11; ++i) {
        if (!platform::fs::MakeFolder(LocationFolder(carts, i))) return false;
        registry.WriteString(platform::RegRoot::LocalMachine, cartbankKey, QStringLiteral("AudioLocation%1").arg(i),
                             LocationFolder(carts, i));
    }
    const QByteArray ini = QStringLiteral("[Cartbank]\r\nNoCarts=%1\r\nVersion=2.6\r\n").arg(carts).toLatin1();
    if (!platform::fs::WriteAllAtomic(LocationFolder(carts, 1) + QStringLiteral("\\Cartbnk.ini"), ini)) return false;
    for (int16_t i = 1; i <= CartStore::CartLocationIndex(carts); ++i) {
        const int32_t first = i == 11 ? 10001 : (i - 1) * 1000 + 1;
        const int32_t last = std::min(carts, i == 11 ? carts : i * 1000);
        QByteArray bytes;
        bytes.reserve((last - first + 1) * kInfoRecordSize);
        for (int32_t n = first; n <= last; ++n) {
            const InfoRecord r = PackInfoRecord(BenchCart(n));
            bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
        }
        if (!platform::fs::WriteAllAtomic(LocationFolder(carts, i) + QStringLiteral("\\Carts%1.lst").arg(i), bytes))
            return false;
    }
    // The workstation: a data folder with this computer in its list, so the
    // program asks nothing.
    cOrvale3 root;
    root.Settings()->LoadProfile(Station(carts));
    root.Settings()->SetDataLocation(StationFolder(carts) + QStringLiteral("\\Data"));
    if (!platform::fs::MakeFolder(root.Settings()->DataLocation())) return false;
    return root.RegisterComputerID(true) && root.Settings()->SaveProfile(Station(carts));
}

// Runs a program to its end, its output thrown away; wall time and peak
// resident memory.
Run Spawn(const std::vector<QByteArray>& args) {
    std::vector<char*> argv;
    for (const QByteArray& a : args) argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKiB = usage.ru_maxrss;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

QByteArray WithoutDateLine(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = f.readAll();
    const qsizetype date = bytes.indexOf("#Date: ");
    if (date >= 0) bytes.remove(date, bytes.indexOf('\n', date) + 1 - date);
    return bytes;
}

void BM_BankCatalog(benchmark::State& state) {
    const int carts = int(state.range(0));
    const QString programCsv = gRoot + QStringLiteral("/program%1.csv").arg(carts);
    const QString scriptCsv = gRoot + QStringLiteral("/script%1.csv").arg(carts);
    std::vector<QByteArray> program = {QFile::encodeName(gProgram), "/START=1", "/END=" + QByteArray::number(carts),
                                       "/FILE=" + QFile::encodeName(programCsv), "/SILENT",
                                       "/Profile=" + Station(carts).toLatin1()};
    std::vector<QByteArray> script = {"/usr/bin/python3", QFile::encodeName(gScript), QByteArray::number(carts),
                                      QFile::encodeName(scriptCsv)};
    for (int i = 1; i <= 11; ++i)
        script.push_back(QFile::encodeName(platform::paths::ToNative(LocationFolder(carts, i))));
    Figures& f = figures[carts];
    for (auto _ : state) {
        const Run p = Spawn(program);
        const Run s = Spawn(script);
        if (!p.ok || !s.ok) {
            state.SkipWithError(!p.ok ? "BankCatalog3 failed" : "the reference script failed");
            return;
        }
        state.SetIterationTime(p.seconds);
        f.ratios.push_back(p.seconds / s.seconds);
        f.programPeakKiB = std::max(f.programPeakKiB, p.peakKiB);
        state.counters["script_ms"] = s.seconds * 1000;
    }
    const QByteArray expected = WithoutDateLine(scriptCsv);
    f.outputsEqual = !expected.isEmpty() && WithoutDateLine(programCsv) == expected;
    if (!f.outputsEqual) state.SkipWithError("the program's list differs from the script's");
    state.counters["carts"] = carts;
    state.counters["peak_rss_kib"] = double(f.programPeakKiB);
}

// Start-up without carts: the program listing one number that holds no cart
// (every 17th is empty), so that all it does is start, check the range,
// write the header and put the file in place.
std::vector<double> startupSeconds;

void BM_BankCatalogStartup(benchmark::State& state) {
    const QString csv = gRoot + QStringLiteral("/startup.csv");
    const std::vector<QByteArray> program = {QFile::encodeName(gProgram), "/START=17", "/END=17",
                                             "/FILE=" + QFile::encodeName(csv), "/SILENT",
                                             "/Profile=" + Station(10000).toLatin1()};
    for (auto _ : state) {
        const Run p = Spawn(program);
        if (!p.ok) {
            state.SkipWithError("BankCatalog3 failed");
            return;
        }
        state.SetIterationTime(p.seconds);
        startupSeconds.push_back(p.seconds);
    }
}

BENCHMARK(BM_BankCatalog)->Arg(10000)->Arg(99999)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_BankCatalogStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

constexpr double kRatioGoal = 0.25;     // of the script's time, at both sizes
constexpr double kStartupGoal = 0.060;  // seconds, start-up without carts

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    // ORVALE_BENCH_KEEP_STATION=1 keeps the generated stations after the run,
    // so that a single program run can be profiled by hand.
    root.setAutoRemove(qEnvironmentVariable("ORVALE_BENCH_KEEP_STATION") != QLatin1String("1"));
    if (!root.autoRemove()) std::fprintf(stderr, "stations kept in %s\n", qPrintable(root.path()));
    QDir(root.path()).mkpath(QStringLiteral("drives/c"));
    QDir(root.path()).mkpath(QStringLiteral("drives/d"));
    gRoot = root.path();
    qputenv("ORVALE_ROOT", root.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::paths::SetMachineRoot(root.path());
    platform::SetUi(std::make_shared<platform::ConsoleUi>());
    gProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/BankCatalog3");
    gScript = root.path() + QStringLiteral("/catalog_reference.py");
    if (!platform::fs::WriteAllAtomic(gScript, QByteArray(kCatalogReferenceScript)) || !GenerateStation(10000) ||
        !GenerateStation(99999)) {
        std::fprintf(stderr, "the bench stations could not be made\n");
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    orvale::bench::ConsoleReporter reporter(orvale::bench::OutputOptionsOf(argc, argv));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    bool met = true, failed = false;
    for (const int carts : {10000, 99999}) {
        const Figures& f = figures[carts];
        const double ratio = Median(f.ratios);
        failed = failed || !f.outputsEqual || ratio <= 0;
        // Outputs that differ always fail.
        const bool ok = f.outputsEqual && ratio > 0 && ratio <= kRatioGoal;
        std::printf("BankCatalog3 / script, %d carts: %.2f (goal at most 0.25)%s%s\n", carts, ratio,
                    ok ? "" : "  ", ok ? "" : (f.outputsEqual ? "MISSED" : "OUTPUTS DIFFER"));
        met = met && ok;
    }
    const long small = figures[10000].programPeakKiB, big = figures[99999].programPeakKiB;
    const bool flat = small > 0 && double(big) <= double(small) * 1.1 + 2048;
    std::printf("BankCatalog3 peak memory: %ld KiB at 10,000 carts, %ld KiB at 99,999 (goal: flat)%s\n", small, big,
                flat ? "" : "  MISSED");
    if (!startupSeconds.empty()) {
        const double startup = Median(startupSeconds);
        const bool quick = startup <= kStartupGoal;
        std::printf("BankCatalog3 start-up without carts: %.1f ms (median of %zu runs; goal at most 60 ms)%s\n",
                    startup * 1000, startupSeconds.size(), quick ? "" : "  MISSED");
        met = met && quick;
    }
    if (failed) return 1;
    return met && flat ? 0 : bench::kGoalMissed;
}
