// Test fixture of the station database object: a directory whose event log
// receives the entries, an engine root holding it, a scripted station
// settings dialog, and station database files made as the file check makes
// them.
#pragma once
#include "components/directory/DirectoryObject.h"
#include "engine/core/cOrvale3.h"
#include "engine/stationdb/DAO_DatabaseFunctions.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "engine/stationdb/tests/stationsettings_fixture.h"
#include "platform/dao/Dao.h"
#include "testsupport/TestRoot.h"
#include <gtest/gtest.h>

namespace orvale::testing {

struct EventEntry {
    int32_t code;
    QString title;
    QString detail;
    int32_t result;
    bool operator==(const EventEntry& o) const {
        return code == o.code && title == o.title && detail == o.detail && result == o.result;
    }
};

inline std::ostream& operator<<(std::ostream& out, const EventEntry& e) {
    return out << e.code << " " << e.title.toStdString() << " [" << e.detail.toStdString() << "] " << e.result;
}

class StationDatabaseFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(directory->OpenDirectoryFile(QStringLiteral("c:\\Dir\\Directory.db")), 0);
        root->SetHVDirectory(directory);
        station.SetOrvale(root);
        station.Settings()->SetDialog(dialog);
    }

    // A station database file as the file check creates it: titled, its
    // Version empty, no tables beyond Description.
    static void MakeStationFile(const QString& path, const QString& title) {
        QString description = title;
        ASSERT_EQ(ValidateDatabase(path, kStationDatabaseType, true, description), 0);
    }

    // Sets one field of the file's Description row.
    static void SetDescriptionField(const QString& path, const QString& field, const QVariant& value) {
        auto db = platform::dao::Workspace::Default().OpenDatabase(path);
        ASSERT_TRUE(db);
        auto rs = db->OpenRecordset(QStringLiteral("Description"), platform::dao::dbOpenTable);
        ASSERT_TRUE(rs && rs->Edit() && rs->SetValue(field, value) && rs->Update());
    }

    static QVariant DescriptionField(const QString& path, const QString& field) {
        auto db = platform::dao::Workspace::Default().OpenDatabase(path);
        auto rs = db ? db->OpenRecordset(QStringLiteral("Description"), platform::dao::dbOpenTable) : nullptr;
        return rs && !rs->EOF_() ? rs->Value(field) : QVariant();
    }

    static bool HasTable(const QString& path, const QString& table) {
        auto db = platform::dao::Workspace::Default().OpenDatabase(path);
        return db && db->TableDefs(table) != nullptr;
    }

    // The entries of the station database (application code 4), oldest first.
    std::vector<EventEntry> Entries() const {
        std::vector<EventEntry> entries;
        for (const components::DirectoryEvent& e : directory->EventLog()->Events(1000)) {
            EXPECT_EQ(e.ApplicationCode, kStationDatabaseApplicationCode);
            entries.push_back({e.EventCode, e.Title, e.Message, e.Result});
        }
        return entries;
    }

    std::shared_ptr<components::DirectoryObject> directory = std::make_shared<components::DirectoryObject>();
    std::shared_ptr<cOrvale3> root = std::make_shared<cOrvale3>();
    std::shared_ptr<ScriptedSettingsDialog> dialog = std::make_shared<ScriptedSettingsDialog>();
    cStationDatabase station;   // goes before the directory it writes to
};

} // namespace orvale::testing
