// The station the log export tool's tests run on: a workstation profile, a
// Cartbank of 2000 carts, a directory with a scheduler (who may do
// everything), an editor and a listener (password "pw"), and a station
// database holding two hours of 21 December 2026 (10:00 and 11:00).
#pragma once
#include "adapter/CartStore.h"
#include "cartbank/cCartbank.h"
#include "components/directory/DirectoryObject.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/cOrvale3Settings.h"
#include "engine/stationdb/DAO_DatabaseFunctions.h"
#include "engine/stationdb/StationSettingsDialog.h"
#include "engine/stationdb/cLogItems.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "platform/FileSystem.h"
#include <gtest/gtest.h>

namespace orvale::testing {

inline const QString kProfile = QStringLiteral("Profile1");
inline constexpr int32_t kDay = 46377;   // 21 December 2026
inline const QString kOutputDatabase = QStringLiteral("d:\\Orvale\\Data\\Schedule\\Station.mdb");

class ConfirmingDialog : public iStationSettingsDialog {
public:
    bool Show(cStationDatabaseSettings&) override { return true; }
};

inline void MakeOutputStation() {
        cOrvale3Settings settings;
        settings.SetDataLocation(QStringLiteral("d:\\Orvale\\Data"));
        settings.StartupAttemptAutoLogin = true;
        EXPECT_TRUE(platform::fs::MakeFolder(QStringLiteral("d:\\Orvale\\Data\\Schedule")));
        settings.SaveProfile(kProfile);
        cCartbank cartbank;
        for (int16_t i = 1; i <= 11; ++i) {
            const QString folder = QStringLiteral("d:\\Cartbank\\Carts%1").arg(i - 1);
            EXPECT_TRUE(platform::fs::MakeFolder(folder));
            cartbank.SetAudioLocation(i, folder);
        }
        cartbank.NumberCarts = 2000;
        cartbank.SaveProfile(kProfile);
        EXPECT_TRUE(cartbank.SaveCartbankSettings(cartbank.AudioLocation(1)));
        // The list files, made by a first open of the store.
        auto loaded = std::make_shared<cCartbank>();
        loaded->LoadProfile(kProfile);
        EXPECT_FALSE(CartStore(loaded).OpenLocations(0, true));
        cOrvale3 root;
        root.Settings()->LoadProfile(kProfile);
        EXPECT_TRUE(root.RegisterComputerID(true));
        root.Settings()->SaveProfile(kProfile);

        components::DirectoryObject directory;
        EXPECT_EQ(directory.OpenDirectoryFile(QStringLiteral("d:\\Orvale\\Data\\Directory.db")), 0);
        EXPECT_TRUE(directory.AddUser(QStringLiteral("scheduler"), QString(), 0, QString(), true));
        EXPECT_TRUE(directory.AddUser(QStringLiteral("editor"), QStringLiteral("pw"), 0, QString(), false));
        EXPECT_TRUE(directory.AddUser(QStringLiteral("listener"), QStringLiteral("pw"), -1, QString(), false));
        directory.CloseDirectory();

        // the station database, its settings confirmed once, holding two hours
        QString title = QStringLiteral("Test FM");
        EXPECT_EQ(ValidateDatabase(kOutputDatabase, kStationDatabaseType, true, title), 0);
        cStationDatabase station;
        station.Settings()->SetDialog(std::make_shared<ConfirmingDialog>());
        EXPECT_EQ(station.OpenStationDatabase(kOutputDatabase, QString()), 0);
        for (int hour : {10, 11}) {
            cLogItems items;
            auto start = std::make_shared<cLogItem>();
            start->ItemType = litHourStart;
            items.Add(start);
            auto song = std::make_shared<cLogItem>();
            song->ItemType = litSong;
            items.Add(song);
            tySerialDate at{kDay, hour * 3600.0f};
            EXPECT_TRUE(station.AddHour(at, &items));
        }
        station.CloseStationDatabase();
}

} // namespace orvale::testing
