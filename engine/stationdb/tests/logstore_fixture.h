// Test fixture of the log store: an open station database with an empty log,
// a cart store in memory, and helpers that build entries and hours.
#pragma once
#include "engine/stationdb/cLogItems.h"
#include "engine/stationdb/tests/stationdatabase_fixture.h"
#include "testsupport/MemoryCartStore.h"
#include <vector>

namespace orvale::testing {

// 1 December 2026, a day number of this century.
inline constexpr int32_t kLogDay = 46357;

inline std::shared_ptr<cLogItem> MakeEntry(enLogItemTypes type, const QString& cart = {},
                                           enLogItemStatus status = rstGood) {
    auto entry = std::make_shared<cLogItem>();
    entry->ItemType = type;
    entry->HDReference = cart;
    entry->ItemStatus = status;
    return entry;
}

class LogStoreFixture : public StationDatabaseFixture {
protected:
    void SetUp() override {
        StationDatabaseFixture::SetUp();
        const QString path = QStringLiteral("c:\\Data\\Log.mdb");
        MakeStationFile(path, QStringLiteral("Log Station"));
        dialog->confirm = true;
        ASSERT_EQ(station.OpenStationDatabase(path, QString()), 0);
        station.SetPlayoutSysAudio(store);
        Ui().Clear();
    }

    // An hour of the given entries after its hour start, written at the hour
    // of `seconds` on `day`; the entries keep their references.
    std::vector<std::shared_ptr<cLogItem>> AddHourOf(std::vector<std::shared_ptr<cLogItem>> entries,
                                                     float seconds, int32_t day = kLogDay) {
        cLogItems items;
        entries.insert(entries.begin(), MakeEntry(litHourStart));
        for (const auto& e : entries)
            items.Add(e);
        tySerialDate hour{day, seconds};
        EXPECT_TRUE(station.AddHour(hour, &items));
        return entries;
    }

    // Every row of the log, in reference order, as the store reads them.
    std::vector<std::shared_ptr<cLogItem>> Rows() {
        std::vector<std::shared_ptr<cLogItem>> rows;
        for (auto e = station.GetFirstLogItem(); e; e = station.GetNextLogItem(e->Reference, false))
            rows.push_back(e);
        return rows;
    }

    // Every row of the log with every field, in reference order: the log
    // before and after a call compare equal when the call changed nothing.
    std::vector<QStringList> RawRows() {
        std::vector<QStringList> rows;
        auto rs = station.dbDatabase()->OpenRecordset(QStringLiteral("Log"), platform::dao::dbOpenTable);
        EXPECT_TRUE(rs && rs->SetIndex(QStringLiteral("Main")));
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            QStringList row;
            for (const platform::dao::Field& f : rs->Fields())
                row << f.Name + QLatin1Char('=') + rs->Value(f.Name).toString();
            rows.push_back(row);
        }
        return rows;
    }

    // One field of the row at the reference; invalid when there is no row.
    QVariant RowField(double reference, const QString& field) {
        auto rs = station.dbDatabase()->OpenRecordset(QStringLiteral("Log"), platform::dao::dbOpenTable);
        if (!rs || !rs->SetIndex(QStringLiteral("Main")) || !rs->Seek(QStringLiteral("="), reference) ||
            rs->NoMatch())
            return {};
        return rs->Value(field);
    }

    // The event-log entries of one code, oldest first.
    std::vector<testing::EventEntry> EntriesOf(int32_t code) const {
        std::vector<testing::EventEntry> found;
        for (const testing::EventEntry& e : Entries())
            if (e.code == code)
                found.push_back(e);
        return found;
    }

    // Runs an SQL action statement on the open file (fixtures: triggers that
    // refuse a write, rows the store would never make).
    void Execute(const QString& sql, const QVariantList& parameters = {}) {
        ASSERT_TRUE(station.dbDatabase()->Execute(sql, parameters)) << platform::dao::Err().Description.toStdString();
    }

    std::shared_ptr<MemoryCartStore> store = std::make_shared<MemoryCartStore>();
};

} // namespace orvale::testing
