// A week imported by the log import program as a scheduler runs it: a fresh
// station (workstation, Cartbank with the week's 80 carts, an empty station
// database) and a generated week of music and advert day files, then
// "RundownIntake3 /AUTO /QUIT /DATABASE=Intake.mdb", from start to exit.
// After each run the log is checked: every hour present and marked, its
// songs and every advert in its break, the error report empty; a run that
// fails the check fails the benchmark.  The reference, in the same run: the
// log store alone doing the same writes in-process on a cart store in
// memory: 168 AddHour calls of the same hours, the 336 break replacements,
// each hour's mark and its timing, and the closing of the database.  It
// writes the very Log table the program writes, column for column.
// Goal: the program's processor time (user and system, of the process and
// its threads) at most 1.5x the store's, judged on the median of twenty-one
// interleaved repetitions; the set-up's files reach the disk before each
// timed part, so that neither side's flushes write them.  On this machine
// it measures 1.15 to 1.45 quiet, and 1.2 to 1.4 with every core busy,
// with memory copies running beside it or with other programs writing to
// the disk; the program takes about 0.25 to 0.3 s.  The store's own time
// swings most: a repetition takes either about 0.16 s or about 0.25 s, and
// the share of quick ones changes from run to run, which is what the many
// repetitions are for.
// Making the log store or the data-access layer faster moves the ratio
// little: the store's writes and their timing are most of both sides, so
// only what the program does beyond them counts.
// Where the program's time goes beyond the store's writes (callgrind and perf
// of the program as run here): start-up and exit alone, a run that imports
// nothing (some 100 M instructions, about 0.25x the store's week in processor
// time): the kernel's start and end of a process that maps some 57 shared
// libraries and the loader's relocations (a quarter of that run's
// instructions), fontconfig's set-up and Qt's font database for the first
// text measured (two fifths), the tool frame's settings, the station database
// and the directory; then some 1,200 reads of single log entries (the music
// import checks each hour before and after writing it; the advert push reads
// the timed hour start after each hour; the log is walked back hour by hour
// after the music import) and the push's one query an hour for the hour's
// breaks and hour starts, together under a tenth of the store's own
// instructions.  On a platform that shows no windows (Qt's offscreen one, as
// here and in a run without a display) the windows draw nothing, and the
// program's waits sleep until an event comes.
// Processor time, not the clock: the program pauses on purpose, as its
// progress window asks (about 1.6 s in all: the log read's 0.2 s, three
// times, and the half second at the end of each of the two imports), which
// is more than the whole budget; those pauses cost the machine nothing.  The
// clock times of both are printed beside the goal.
#include "engine/stationdb/DAO_DatabaseFunctions.h"
#include "engine/stationdb/StationSettingsDialog.h"
#include "engine/stationdb/cLogItems.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "platform/Paths.h"
#include "platform/UiService.h"
#include "testsupport/MemoryCartStore.h"
#include "tools/rundownintake/IntakeRun.h"
#include "tools/rundownintake/demo/IntakeDemo.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include "bench/common/BenchGoals.h"
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace orvale;

namespace {

constexpr int kHours = 168;
constexpr double kGoal = 1.5;
QString gProgram;
QTemporaryDir* gRoots = nullptr;
std::vector<double> programSeconds, storeSeconds;   // clock times, for the report

// Processor seconds of the ended and waited-for child processes.
double ChildrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Processor seconds of this process, every thread.
double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The files a run's set-up made (a station's carts, day files and database)
// go to the disk before the run is timed: the run's own flushes would
// otherwise write them too, and charge that work, which changes from run to
// run with the kernel's writeback, to the side being measured.
void SettleSetUpWrites() { ::sync(); }

class Accepting : public iStationSettingsDialog {
public:
    bool Show(cStationDatabaseSettings&) override { return true; }
};

// A new machine root for one run, for this process and the program it starts.
QString FreshRoot() {
    static int counter = 0;
    const QString root = QDir(gRoots->path()).filePath(QStringLiteral("root%1").arg(++counter));
    QDir(root).mkpath(QStringLiteral("drives/c"));
    QDir(root).mkpath(QStringLiteral("drives/d"));
    platform::paths::SetMachineRoot(root);
    qputenv("ORVALE_ROOT", root.toUtf8());
    return root;
}

void BM_RundownIntake3Week(benchmark::State& state) {
    for (auto _ : state) {
        FreshRoot();
        const int32_t firstDay = rundownintake::TodayNumber() + 1;
        if (!demo::MakeIntakeStation() || !demo::WriteIntakeLogs(firstDay, kHours)) {
            state.SkipWithError("the station could not be made");
            return;
        }
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        SettleSetUpWrites();
        const double cpuBefore = ChildrenCpuSeconds();
        QElapsedTimer timer;
        timer.start();
        program.start(gProgram, {QStringLiteral("/AUTO"), QStringLiteral("/QUIT"),
                                 QStringLiteral("/DATABASE=") + demo::kIntakeDatabase});
        const bool ended = program.waitForFinished(600000);
        const double seconds = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(std::max(1e-9, ChildrenCpuSeconds() - cpuBefore));
        if (!ended || program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0) {
            state.SkipWithError("RundownIntake3 failed");
            return;
        }
        const QStringList problems = demo::CheckIntakeLog(firstDay, kHours);
        if (!problems.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(problems.mid(0, 10).join(QLatin1Char('\n'))));
            state.SkipWithError("the imported week is not complete");
            return;
        }
        programSeconds.push_back(seconds);
    }
    state.counters["hours"] = kHours;
}

// One hour as the music import writes it from the generated day files: an
// hour start with its clock name, 18 songs with their titles and lengths,
// and two empty breaks among them.
cLogItems HourOf(int hour) {
    const int h = hour % 24;
    const QString clock = QStringLiteral("Clock %1").arg(h, 2, 10, QLatin1Char('0'));
    cLogItems items;
    auto start = std::make_shared<cLogItem>();
    start->ItemType = litHourStart;
    start->ItemStatus = rstGood;
    start->SetInformation(1, 1);
    start->ItemFlags = rhsfSongsScheduled;
    start->ItemReference = clock;
    start->SetDescription(1, clock);
    items.Add(start);
    for (int s = 0; s < demo::kIntakeSongsPerHour; ++s) {
        auto song = std::make_shared<cLogItem>();
        song->ItemType = litSong;
        song->ItemStatus = rstGood;
        song->HDReference = QString::number(3001 + (h * demo::kIntakeSongsPerHour + s) % 40);
        song->SetDescription(1, QStringLiteral("Song ") + song->HDReference);
        song->ScheduledLength = 210;
        song->EstimatedLength = 210;
        song->ScheduledEndType = retAuto;
        song->ActualEndType = retAuto;
        items.Add(song);
        if (s % 6 == 5 && s / 6 < demo::kIntakeBreaksPerHour) {
            auto gap = std::make_shared<cLogItem>();
            gap->ItemType = litAdvert;
            gap->ItemStatus = rstBad;
            gap->ReferenceTime = float(h * 3600 + 1200 * (s / 6 + 1));
            items.Add(gap);
        }
    }
    return items;
}

// The adverts of a break as the advert push makes them from the advert file.
cLogItems AdvertsOf(int hour, int brk, float at) {
    const int h = hour % 24;
    cLogItems adverts;
    for (int a = 0; a < demo::kIntakeAdvertsPerBreak; ++a) {
        const int cart = 1 + (h * 6 + brk * 3 + a) % 40;
        auto advert = std::make_shared<cLogItem>();
        advert->ItemType = litAdvert;
        advert->ItemStatus = rstGood;
        advert->HDReference = QString::number(cart + demo::kIntakeAdvertCartOffset);
        advert->SetDescription(1, QStringLiteral("Advert %1").arg(cart).leftJustified(30));
        advert->ReferenceTime = at;
        advert->ScheduledLength = 30;
        advert->EstimatedLength = 30;
        advert->ItemReference = QStringLiteral("REF%1-%2").arg(h).arg(a);
        advert->SchedulerReference = advert->ItemReference;
        advert->ScheduledEndType = retAuto;
        advert->ActualEndType = retAuto;
        advert->ItemFlags = rfNotDroppable | rfNotFadeable;
        adverts.Add(advert);
    }
    return adverts;
}

void BM_LogStoreWeek(benchmark::State& state) {
    for (auto _ : state) {
        const QString root = FreshRoot();
        const QString file = QDir(root).filePath(QStringLiteral("Week.mdb"));
        QString title = QStringLiteral("Week");
        auto carts = std::make_shared<testing::MemoryCartStore>();
        for (int n = 0; n < 40; ++n) {
            carts->Add(QString::number(3001 + n), 210, 210);
            carts->Add(QString::number(1001 + n), 30, 30);
        }
        cStationDatabase station;
        station.Settings()->SetDialog(std::make_shared<Accepting>());
        if (ValidateDatabase(file, kStationDatabaseType, true, title) != 0 ||
            station.OpenStationDatabase(file, QString()) != 0) {
            state.SkipWithError("the station database could not be made");
            return;
        }
        station.SetSilentMode(true);
        station.SetPlayoutSysAudio(carts);
        const int32_t firstDay = rundownintake::TodayNumber() + 1;
        SettleSetUpWrites();
        const double cpuBefore = ProcessCpuSeconds();
        QElapsedTimer timer;
        timer.start();
        bool ok = true;
        for (int h = 0; h < kHours && ok; ++h) {
            cLogItems items = HourOf(h);
            tySerialDate hour{firstDay + h / 24, float(h % 24 * 3600)};
            ok = station.AddHour(hour, &items);
            int brk = 0;
            for (int16_t i = 1; ok && i <= items.Count(); ++i) {
                const auto gap = items.Item(i);
                if (gap->ItemType != litAdvert) continue;
                cLogItems adverts = AdvertsOf(h, brk++, gap->ReferenceTime);
                ok = station.ReplaceLogItemWithLogItems(gap.get(), &adverts);
            }
            // The hour is marked as having its adverts, as the push marks it.
            const auto start = items.Item(1);
            start->ItemFlags |= rhsfAdvertsScheduled;
            ok = ok && station.SaveLogItem(start->Reference, start.get());
            tyCalcStartTimes timing;
            timing.rStartIndex = start->Reference;
            timing.bUseAutoFadeInfo = true;
            timing.sdBaseStartTime = hour;
            timing.bUpdateLogEntries = true;
            station.UpdateHourStartTimes(timing);
        }
        // Closed inside the time, as the program closes it: the close writes
        // what the write-ahead log holds back into the database file.
        station.CloseStationDatabase();
        const double seconds = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(std::max(1e-9, ProcessCpuSeconds() - cpuBefore));
        if (!ok) {
            state.SkipWithError("an hour could not be written");
            return;
        }
        storeSeconds.push_back(seconds);
    }
}

BENCHMARK(BM_RundownIntake3Week)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LogStoreWeek)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir roots;
    gRoots = &roots;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ORVALE_USERNAME", "scheduler");
    platform::SetUi(std::make_shared<platform::ConsoleUi>());
    gProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/RundownIntake3");

    const int status = orvale::bench::RunWithGoals(
        argc, argv,
        {{"RundownIntake3 /AUTO /QUIT week / the log store's week in-process (processor time)",
          "BM_RundownIntake3Week", "BM_LogStoreWeek", kGoal}},
        21);
    const double program = Median(programSeconds), store = Median(storeSeconds);
    std::printf("clock times, medians: RundownIntake3 /AUTO /QUIT, a week of %d hours: %.2f s; the log store's "
                "week of the same writes in-process: %.2f s\n",
                kHours, program, store);
    return status;
}
