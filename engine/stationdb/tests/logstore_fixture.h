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

    // Runs an SQL action statement on the open file (fixtures: triggers that
    // refuse a write, rows the store would never make).
    void Execute(const QString& sql, const QVariantList& parameters = {}) {
        ASSERT_TRUE(station.dbDatabase()->Execute(sql, parameters)) << platform::dao::Err().Description.toStdString();
    }

    std::shared_ptr<MemoryCartStore> store = std::make_shared<MemoryCartStore>();
};

} // namespace orvale::testing
