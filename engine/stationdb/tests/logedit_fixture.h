// Test fixture of the editing operations: the log store fixture with one
// hour at 10:00 of two cart entries, library rows made on request, and
// readers of single columns of a row.
#pragma once
#include "engine/stationdb/tests/logstore_fixture.h"
#include <map>

namespace orvale::testing {

class LogEditFixture : public LogStoreFixture {
protected:
    void SetUp() override {
        LogStoreFixture::SetUp();
        store->Add(QStringLiteral("1"), 100, 90);
        store->Add(QStringLiteral("2"), 60, 50);
        const auto entries = AddHourOf({MakeEntry(litCart, QStringLiteral("1")), MakeEntry(litCart, QStringLiteral("2"))},
                                       36000.0f);
        first = entries[1]->Reference;
        second = entries[2]->Reference;
        hour = entries[0]->Reference;
        Ui().Clear();
    }

    // A row of the library table with the given columns; its Reference.
    int32_t AddLibraryRow(const std::map<QString, QVariant>& columns) {
        auto rs = station.dbDatabase()->OpenRecordset(QStringLiteral("Database"), platform::dao::dbOpenTable);
        EXPECT_TRUE(rs && rs->AddNew());
        for (const auto& [name, value] : columns)
            EXPECT_TRUE(rs->SetValue(name, value)) << name.toStdString();
        EXPECT_TRUE(rs->Update());
        EXPECT_TRUE(rs->SetBookmark(rs->LastModified()));
        return rs->Value(QStringLiteral("Reference")).toInt();
    }

    // One column of the row at the reference, as stored (Null included).
    QVariant Column(double reference, const QString& name) {
        auto rs = station.dbDatabase()->OpenRecordset(QStringLiteral("Log"), platform::dao::dbOpenTable);
        EXPECT_TRUE(rs && rs->SetIndex(QStringLiteral("Main")) && rs->Seek(QStringLiteral("="), reference) &&
                    !rs->NoMatch());
        return rs->Value(name);
    }

    void SetColumn(double reference, const QString& name, const QVariant& value) {
        Execute(QStringLiteral("UPDATE Log SET %1 = ? WHERE RIndex = ?").arg(name), {value, reference});
    }

    bool HourEdited(double reference) {
        return (station.GetHourStartLogItem(reference)->ItemFlags & rhsfHourEdited) != 0;
    }

    double hour = 0, first = 0, second = 0;
};

} // namespace orvale::testing
