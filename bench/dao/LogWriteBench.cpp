// A week of log rows (168 hours of 40 entries) written in one transaction:
// through the layer's recordset AddNew/Update, and as raw SQLite prepared
// inserts of the same rows into the same table.  Prints the ratio.
#include "engine/stationdb/StationTables.h"
#include "platform/dao/Dao.h"
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>
#include <map>

using namespace orvale;
using namespace orvale::platform::dao;

namespace {

constexpr int kHours = 168;
constexpr int kEntries = 40;

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// A new station database file holding an empty Log table.
QString freshLogFile() {
    static int counter = 0;
    const QString path = QDir(folder().path()).filePath(QStringLiteral("log%1.mdb").arg(++counter));
    auto db = Workspace::Default().CreateDatabase(path);
    ValidateLogTable(*db, true);
    return path;
}

// The value of column c for entry e of hour h, the same for both writers.
QVariant valueFor(const TableColumn& column, int h, int e) {
    switch (column.Type) {
    case dbDouble:
        return 1.0 + h / 24.0 + e * 5.0 / 86400.0;
    case dbSingle:
        return float(e * 3.5f);
    case dbLong:
    case dbInteger:
        return e % 7;
    default:
        return QStringLiteral("Entry %1 of hour %2").arg(e).arg(h);
    }
}

void LayerAddNewUpdate(benchmark::State& state) {
    const std::vector<TableColumn>& columns = LogTableStructure().Columns;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = freshLogFile();
        auto db = Workspace::Default().OpenDatabase(path);
        state.ResumeTiming();
        auto rs = db->OpenRecordset(QStringLiteral("Log"), dbOpenTable);
        Workspace::Default().BeginTrans();
        for (int h = 0; h < kHours; ++h)
            for (int e = 0; e < kEntries; ++e) {
                rs->AddNew();
                for (const TableColumn& column : columns)
                    rs->SetValue(column.Name, valueFor(column, h, e));
                if (!rs->Update())
                    state.SkipWithError("update failed");
            }
        Workspace::Default().CommitTrans();
        state.PauseTiming();
        rs.reset();
        db.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kHours * kEntries);
}

void RawSqliteInsert(benchmark::State& state) {
    const std::vector<TableColumn>& columns = LogTableStructure().Columns;
    QStringList names, marks;
    for (const TableColumn& column : columns) {
        names << QLatin1Char('"') + column.Name + QLatin1Char('"');
        marks << QStringLiteral("?");
    }
    const QByteArray sql = QStringLiteral("INSERT INTO \"Log\" (%1) VALUES (%2)")
                               .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                               .toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray path = freshLogFile().toUtf8();
        sqlite3* db = nullptr;
        sqlite3_open(path.constData(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int h = 0; h < kHours; ++h)
            for (int e = 0; e < kEntries; ++e) {
                for (size_t c = 0; c < columns.size(); ++c) {
                    const QVariant v = valueFor(columns[c], h, e);
                    const int i = int(c) + 1;
                    switch (columns[c].Type) {
                    case dbDouble:
                    case dbSingle:
                        sqlite3_bind_double(stmt, i, v.toDouble());
                        break;
                    case dbLong:
                    case dbInteger:
                        sqlite3_bind_int(stmt, i, v.toInt());
                        break;
                    default: {
                        const QString text = v.toString();
                        sqlite3_bind_text16(stmt, i, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
                    }
                    }
                }
                if (sqlite3_step(stmt) != SQLITE_DONE)
                    state.SkipWithError("insert failed");
                sqlite3_reset(stmt);
            }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_finalize(stmt);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kHours * kEntries);
}

BENCHMARK(LayerAddNewUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(RawSqliteInsert)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration to print the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                times[run.run_name.function_name] = run.real_accumulated_time / double(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto layer = reporter.times.find("LayerAddNewUpdate");
    const auto raw = reporter.times.find("RawSqliteInsert");
    if (layer != reporter.times.end() && raw != reporter.times.end() && raw->second > 0)
        std::printf("layer / raw SQLite: %.2fx (goal: at most 3x)\n", layer->second / raw->second);
    benchmark::Shutdown();
    return 0;
}
