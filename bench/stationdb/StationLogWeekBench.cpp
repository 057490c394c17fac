// A week of the scheduled log imported the way the log import does it: 168
// AddHour calls of an hour start and 40 entries, each hour timed by the
// start-time calculation as AddHour ends.  The reference is a plain SQLite
// program doing the same work on the same table: per hour one transaction of
// the 41 inserts, then one transaction for the timing that reads the hour
// start and walks the entries by the index, each with its cart from memory,
// and updates the start and length of each entry and the hour's total.
// The two run interleaved, five times; the median of the ratios is printed
// with the heap the store's week gains over days 2 to 4 and over days 5 to 7
// (SQLite's page cache, bounded, left out).  A missed goal, of time or of
// memory, is printed with "MISSED" and fails the run (exit status 3); an
// hour that could not be written fails it (exit status 1).
// Where the store's time goes now, beyond the statements SQLite runs for
// both (the store runs about 1.65 times the reference's instructions; its
// time is 1.5 to 1.8 times the reference's): each entry read copies all
// 46 columns of its row into QVariants and makes a cLogItem of them, the
// fields found by their positions, looked up once per list of fields; each
// entry written converts its 46 values into the edit buffer and binds them;
// each timing update checks the two columns it changes against the values
// read.  What remains is spread thinly over those per-column steps.
#include "engine/stationdb/DAO_DatabaseFunctions.h"
#include "engine/stationdb/StationSettingsDialog.h"
#include "engine/stationdb/StationTables.h"
#include "engine/stationdb/cLogItems.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "platform/Paths.h"
#include "platform/UiService.h"
#include "platform/dao/Dao.h"
#include "testsupport/MemoryCartStore.h"
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include "bench/common/BenchGoals.h"
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <vector>

using namespace orvale;

namespace {

constexpr int kHours = 168;
constexpr int kEntries = 40;
constexpr int kCarts = 20;
constexpr int32_t kFirstDay = 46357;   // 1 December 2026
constexpr int kGoalMissed = 3;
constexpr double kGoal = 2.0;   // the store at most twice the plain program's time
bool writeFailed = false;
using Clock = std::chrono::steady_clock;

class ConfirmingDialog : public iStationSettingsDialog {
public:
    bool Show(cStationDatabaseSettings&) override { return true; }
};

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

QString freshFile() {
    static int counter = 0;
    return QDir(folder().path()).filePath(QStringLiteral("week%1.mdb").arg(++counter));
}

// Cart k: an audio length and a segue point a little before its end.
float cartExtro(int k) { return 150.0f + 7.5f * float(k); }

cLogItems hourOf(int hour) {
    cLogItems items;
    auto start = std::make_shared<cLogItem>();
    start->ItemType = litHourStart;
    items.Add(start);
    for (int e = 0; e < kEntries; ++e) {
        auto entry = std::make_shared<cLogItem>();
        entry->ItemType = e % 3 == 0 ? litSong : litCart;
        entry->ItemStatus = rstGood;
        entry->HDReference = QString::number(1 + (hour * kEntries + e) % kCarts);
        entry->SetDescription(1, QStringLiteral("Entry %1 of hour %2").arg(e).arg(hour));
        items.Add(entry);
    }
    return items;
}

// The heap in use outside SQLite's own page cache, which grows with the file
// up to its fixed size limit.
long long heapInUse() { return (long long)mallinfo2().uordblks - (long long)sqlite3_memory_used(); }

struct StoreRun {
    double seconds = 0;
    long long firstHalfGrowth = 0;    // heap bytes gained from the end of day 1 to the end of day 4
    long long secondHalfGrowth = 0;   // and from there to the end of the week
};

StoreRun storeWeek() {
    const QString path = freshFile();
    QString title = QStringLiteral("Week");
    ValidateDatabase(path, kStationDatabaseType, true, title);
    auto store = std::make_shared<testing::MemoryCartStore>();
    for (int k = 1; k <= kCarts; ++k)
        store->Add(QString::number(k), cartExtro(k) + 5.0f, cartExtro(k));
    cStationDatabase station;
    station.Settings()->SetDialog(std::make_shared<ConfirmingDialog>());
    station.SetSilentMode(true);
    station.OpenStationDatabase(path, QString());
    station.SetPlayoutSysAudio(store);
    std::vector<cLogItems> hours;
    for (int h = 0; h < kHours; ++h)
        hours.push_back(hourOf(h));

    StoreRun run;
    long long afterDay1 = 0, afterDay4 = 0;
    const auto start = Clock::now();
    for (int h = 0; h < kHours; ++h) {
        tySerialDate hour{kFirstDay + h / 24, float(3600 * (h % 24))};
        if (!station.AddHour(hour, &hours[size_t(h)])) {
            std::fprintf(stderr, "AddHour failed at hour %d\n", h);
            writeFailed = true;
        }
        store->ClearReads();   // the test store's own record of reads is not the engine's memory
        if (h == 23)
            afterDay1 = heapInUse();
        if (h == 4 * 24 - 1)
            afterDay4 = heapInUse();
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.firstHalfGrowth = afterDay4 - afterDay1;
    run.secondHalfGrowth = heapInUse() - afterDay4;
    station.CloseStationDatabase();
    return run;
}

// ---- the plain program

struct Plain {
    sqlite3* db = nullptr;
    std::vector<sqlite3_stmt*> statements;
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        statements.push_back(stmt);
        return stmt;
    }
    ~Plain() {
        for (sqlite3_stmt* s : statements)
            sqlite3_finalize(s);
        sqlite3_close(db);
    }
};

double plainWeek() {
    const QString path = freshFile();
    {
        auto db = platform::dao::Workspace::Default().CreateDatabase(path);
        ValidateLogTable(*db, true);
    }
    std::map<std::string, float> carts;
    for (int k = 1; k <= kCarts; ++k)
        carts[std::to_string(k)] = cartExtro(k);
    std::vector<cLogItems> hours;
    for (int h = 0; h < kHours; ++h)
        hours.push_back(hourOf(h));

    Plain p;
    sqlite3_open(path.toUtf8().constData(), &p.db);
    sqlite3_exec(p.db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    const std::vector<TableColumn>& columns = LogTableStructure().Columns;
    std::string names, marks;
    for (const TableColumn& c : columns) {
        names += (names.empty() ? "\"" : ",\"") + c.Name.toStdString() + "\"";
        marks += marks.empty() ? "?" : ",?";
    }
    sqlite3_stmt* exists = p.prepare("SELECT 1 FROM Log WHERE RIndex = ?");
    sqlite3_stmt* insert = p.prepare(("INSERT INTO Log (" + names + ") VALUES (" + marks + ")").c_str());
    sqlite3_stmt* byKey = p.prepare(("SELECT " + names + " FROM Log WHERE RIndex = ?").c_str());
    sqlite3_stmt* next = p.prepare(("SELECT " + names + " FROM Log WHERE RIndex > ? ORDER BY RIndex LIMIT 1").c_str());
    sqlite3_stmt* update = p.prepare("UPDATE Log SET EstimatedStartTime = ?, EstimatedLength = ? WHERE RIndex = ?");
    sqlite3_stmt* total = p.prepare("UPDATE Log SET EstimatedLength = ? WHERE RIndex = ?");
    const int colType = 1, colStart = 5, colLength = 8, colCart = 11;   // places in LogTableStructure

    const double spacing = 5.0 * double(1.0f / 86400.0f);
    const auto start = Clock::now();
    for (int h = 0; h < kHours; ++h) {
        const int32_t day = kFirstDay + h / 24;
        const float hourSeconds = float(3600 * (h % 24));
        const double first = cStationDatabase::GetFirstReference(day, hourSeconds);
        sqlite3_bind_double(exists, 1, first);
        const bool present = sqlite3_step(exists) == SQLITE_ROW;
        sqlite3_reset(exists);
        if (present)
            continue;
        // the inserts
        sqlite3_exec(p.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        double reference = first;
        const cLogItems& items = hours[size_t(h)];
        for (int16_t i = 1; i <= items.Count(); ++i) {
            const cLogItem& e = *items.Item(i);
            for (size_t c = 0; c < columns.size(); ++c) {
                const int at = int(c) + 1;
                const QString& name = columns[c].Name;
                if (c == 0) sqlite3_bind_double(insert, at, reference);
                else if (int(c) == colType) sqlite3_bind_int(insert, at, e.ItemType);
                else if (int(c) == colStart) sqlite3_bind_double(insert, at, i == 1 ? hourSeconds : 0.0);
                else if (int(c) == colCart) {
                    const QByteArray cart = e.HDReference.toUtf8();
                    sqlite3_bind_text(insert, at, cart.constData(), int(cart.size()), SQLITE_TRANSIENT);
                } else if (name == QLatin1String("Description1")) {
                    const QByteArray text = e.Description(1).toUtf8();
                    sqlite3_bind_text(insert, at, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                } else if (name == QLatin1String("ScheduledEndType") || name == QLatin1String("ActualEndType"))
                    sqlite3_bind_int(insert, at, 50);
                else if (name == QLatin1String("EntryStatus")) sqlite3_bind_int(insert, at, e.ItemStatus);
                else if (columns[c].Type == platform::dao::dbText || columns[c].Type == platform::dao::dbMemo)
                    sqlite3_bind_text(insert, at, "", 0, SQLITE_STATIC);
                else sqlite3_bind_int(insert, at, 0);
            }
            sqlite3_step(insert);
            sqlite3_reset(insert);
            reference += spacing;
        }
        sqlite3_exec(p.db, "COMMIT", nullptr, nullptr, nullptr);

        // the timing
        sqlite3_exec(p.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_double(byKey, 1, first);
        sqlite3_step(byKey);
        sqlite3_reset(byKey);
        float clock = hourSeconds, hourTotal = 0;
        double at = first;
        for (;;) {
            sqlite3_bind_double(next, 1, at);
            if (sqlite3_step(next) != SQLITE_ROW) {
                sqlite3_reset(next);
                break;
            }
            at = sqlite3_column_double(next, 0);
            if (sqlite3_column_int(next, colType) == litHourStart) {
                sqlite3_reset(next);
                break;
            }
            const auto cart = carts.find(reinterpret_cast<const char*>(sqlite3_column_text(next, colCart)));
            const float length = cart != carts.end() ? cart->second : 0.0f;
            const float storedStart = float(sqlite3_column_double(next, colStart));
            const float storedLength = float(sqlite3_column_double(next, colLength));
            sqlite3_reset(next);
            if (storedStart != clock || storedLength != length) {
                sqlite3_bind_double(update, 1, clock);
                sqlite3_bind_double(update, 2, length);
                sqlite3_bind_double(update, 3, at);
                sqlite3_step(update);
                sqlite3_reset(update);
            }
            clock += length;
            hourTotal += length;
        }
        sqlite3_bind_double(total, 1, hourTotal);
        sqlite3_bind_double(total, 2, first);
        sqlite3_step(total);
        sqlite3_reset(total);
        sqlite3_exec(p.db, "COMMIT", nullptr, nullptr, nullptr);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::vector<double> ratios;
std::vector<StoreRun> storeRuns;

// Each iteration runs both weeks, the order alternating; the time reported
// is the store's.
void BM_WeekImportInterleaved(benchmark::State& state) {
    bool storeFirst = true;
    for (auto _ : state) {
        double plain = 0;
        StoreRun store;
        if (storeFirst) {
            store = storeWeek();
            plain = plainWeek();
        } else {
            plain = plainWeek();
            store = storeWeek();
        }
        storeFirst = !storeFirst;
        state.SetIterationTime(store.seconds);
        state.counters["plain_s"] = plain;
        ratios.push_back(store.seconds / plain);
        storeRuns.push_back(store);
    }
}

} // namespace

BENCHMARK(BM_WeekImportInterleaved)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir root;
    if (qEnvironmentVariableIsEmpty("ORVALE_ROOT"))
        platform::paths::SetMachineRoot(root.path());
    platform::SetUi(std::make_shared<platform::ScriptedUi>());
    benchmark::Initialize(&argc, argv);
    orvale::bench::ConsoleReporter reporter(orvale::bench::OutputOptionsOf(argc, argv));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bool met = false;
    if (!ratios.empty()) {
        std::vector<double> sorted = ratios;
        std::sort(sorted.begin(), sorted.end());
        const double ratio = sorted[sorted.size() / 2];
        const bool fast = ratio <= kGoal;
        std::printf("station log store / plain SQLite, a week of 168 hours: %.2fx median of %zu interleaved runs "
                    "(goal: at most 2x)%s\n",
                    ratio, sorted.size(), fast ? "" : "  MISSED");
        const StoreRun& last = storeRuns.back();
        // flat: the second half gains no more than the first, give or take 64 KiB
        const bool flat = last.secondHalfGrowth <= std::max(last.firstHalfGrowth, 0LL) + 64 * 1024;
        std::printf("heap growth of the store's week outside SQLite's page cache: days 2 to 4 %lld KiB, "
                    "days 5 to 7 %lld KiB (goal: flat)%s\n",
                    last.firstHalfGrowth / 1024, last.secondHalfGrowth / 1024, flat ? "" : "  MISSED");
        met = flat && fast;
    }
    benchmark::Shutdown();
    platform::SetUi(nullptr);
    if (writeFailed || ratios.empty())
        return 1;
    if (met)
        return 0;
    return kGoalMissed;
}
