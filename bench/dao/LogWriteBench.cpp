// A week of log rows (168 hours of 40 entries) written in one transaction
// into a new station database's Log table, two ways:
//   - through the layer: a table recordset (and, second, a dynaset over the
//     table), AddNew, SetValue of every column, Update, inside
//     BeginTrans/CommitTrans;
//   - the reference, plain SQLite C: one prepared INSERT of every column,
//     sqlite3_bind_int / sqlite3_bind_double / sqlite3_bind_text of values
//     prepared before the clock starts (UTF-8 text), step, reset, inside
//     BEGIN IMMEDIATE/COMMIT, on a connection set up as the layer sets up its
//     own (WAL, synchronous NORMAL).
// Both get their values ready-made (the layer as QVariants, the reference as
// C values), so neither pays for making them.  The three run interleaved, in
// several repetitions; each layer writer's median time is judged against the
// reference's (goal: at most 2x, both).
// Where the layer's time goes now, beyond the inserts SQLite runs for both
// (about 1.7 times the reference's instructions, 1.4 to 1.6 times its time):
// each SetValue finds its field (the one that followed the last, compared
// in place) and converts the value into the edit buffer, a QVariant of the
// stored kind made in its place; each Update checks the buffer and binds
// every assigned column from it, the ASCII of a text copied once for SQLite.
// The INSERT text and its prepared statement are found again for each row.
#include "engine/stationdb/StationTables.h"
#include "bench/common/BenchGoals.h"
#include "platform/dao/Dao.h"
#include <QDir>
#include <QTemporaryDir>
#include "bench/common/BenchGoals.h"
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

using namespace orvale;
namespace bench = orvale::bench;
using namespace orvale::platform::dao;

namespace {

constexpr int kHours = 168;
constexpr int kEntries = 40;
constexpr int kRepetitions = 9;
constexpr double kGoal = 2.0;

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

// Every row's values, made once: as the layer takes them and as C values.
struct CValue {
    enum Kind { Integer, Real, Text } kind = Integer;
    int integer = 0;
    double real = 0.0;
    std::string text;
};

struct Rows {
    std::vector<std::vector<QVariant>> layer;
    std::vector<std::vector<CValue>> plain;
};

const Rows& rows() {
    static const Rows made = [] {
        Rows r;
        const std::vector<TableColumn>& columns = LogTableStructure().Columns;
        for (int h = 0; h < kHours; ++h)
            for (int e = 0; e < kEntries; ++e) {
                std::vector<QVariant> values;
                std::vector<CValue> plain;
                for (const TableColumn& column : columns) {
                    const QVariant v = valueFor(column, h, e);
                    values.push_back(v);
                    CValue c;
                    switch (column.Type) {
                    case dbDouble:
                    case dbSingle:
                        c.kind = CValue::Real;
                        c.real = v.toDouble();
                        break;
                    case dbLong:
                    case dbInteger:
                        c.kind = CValue::Integer;
                        c.integer = v.toInt();
                        break;
                    default:
                        c.kind = CValue::Text;
                        c.text = v.toString().toStdString();
                    }
                    plain.push_back(std::move(c));
                }
                r.layer.push_back(std::move(values));
                r.plain.push_back(std::move(plain));
            }
        return r;
    }();
    return made;
}

// `dynaset`: through a dynaset over the table instead of a table recordset.
void layerAddNewUpdate(benchmark::State& state, bool dynaset) {
    const std::vector<TableColumn>& columns = LogTableStructure().Columns;
    const Rows& values = rows();
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = freshLogFile();
        auto db = Workspace::Default().OpenDatabase(path);
        state.ResumeTiming();
        auto rs = dynaset ? db->OpenRecordset(QStringLiteral("SELECT * FROM Log"), dbOpenDynaset)
                          : db->OpenRecordset(QStringLiteral("Log"), dbOpenTable);
        Workspace::Default().BeginTrans();
        for (const std::vector<QVariant>& row : values.layer) {
            rs->AddNew();
            for (size_t c = 0; c < columns.size(); ++c)
                rs->SetValue(columns[c].Name, row[c]);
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

void LayerAddNewUpdate(benchmark::State& state) { layerAddNewUpdate(state, false); }
void LayerDynasetAddNewUpdate(benchmark::State& state) { layerAddNewUpdate(state, true); }

void PlainSqliteInsert(benchmark::State& state) {
    const std::vector<TableColumn>& columns = LogTableStructure().Columns;
    const Rows& values = rows();
    std::string sql = "INSERT INTO \"Log\" (";
    std::string marks;
    for (size_t c = 0; c < columns.size(); ++c) {
        sql += (c ? ", \"" : "\"") + columns[c].Name.toStdString() + "\"";
        marks += c ? ", ?" : "?";
    }
    sql += ") VALUES (" + marks + ")";
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray path = freshLogFile().toUtf8();
        sqlite3* db = nullptr;
        sqlite3_open(path.constData(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const std::vector<CValue>& row : values.plain) {
            for (size_t c = 0; c < row.size(); ++c) {
                const CValue& v = row[c];
                const int i = int(c) + 1;
                switch (v.kind) {
                case CValue::Integer:
                    sqlite3_bind_int(stmt, i, v.integer);
                    break;
                case CValue::Real:
                    sqlite3_bind_double(stmt, i, v.real);
                    break;
                case CValue::Text:
                    sqlite3_bind_text(stmt, i, v.text.data(), int(v.text.size()), SQLITE_STATIC);
                    break;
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

BENCHMARK(LayerAddNewUpdate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LayerDynasetAddNewUpdate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PlainSqliteInsert)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    rows();   // made before anything is timed
    return bench::RunWithGoals(argc, argv,
                               {{"table AddNew/Update / plain SQLite C", "LayerAddNewUpdate",
                                 "PlainSqliteInsert", kGoal, true},
                                {"dynaset AddNew/Update / plain SQLite C",
                                 "LayerDynasetAddNewUpdate",
                                 "PlainSqliteInsert", kGoal, true}},
                               kRepetitions);
}
