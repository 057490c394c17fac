// A station for the look-ahead copy tool: two workstation profiles on this
// computer, "Profile1" whose Cartbank of 2000 carts is the source and
// "Profile2" whose Cartbank of 1000 carts is the destination; a directory
// user who logs in automatically and may edit every cart and the settings;
// the tool's settings in the registry; and a station database
// "Station.mdb" in the scheduled logs folder whose log the test fills.
#pragma once
#include "adapter/CartStore.h"
#include "cartbank/cCartbank.h"
#include "components/directory/DirectoryObject.h"
#include "components/helpers/GeneralHelper.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/cOrvale3Settings.h"
#include "engine/stationdb/DAO_DatabaseFunctions.h"
#include "engine/stationdb/cLogItems.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "engine/stationdb/tests/stationsettings_fixture.h"
#include "platform/FileSystem.h"
#include "testsupport/TestRoot.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/common/frame/frmSplash.h"
#include "tools/common/program/ToolProgram.h"
#include "tools/soundmover/SoundMoverSettings.h"
#include "tools/soundmover/frmRundownSoundMover.h"
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace orvale::testing {

inline const QString kSource = QStringLiteral("Profile1");
inline const QString kDestination = QStringLiteral("Profile2");
inline const QString kStationFile = QStringLiteral("d:\\Orvale\\Data\\Schedule\\Station.mdb");
// 1 December 2026, and an hour of it that the checks start from.
inline constexpr int32_t kDay = 46357;
inline const tySerialDate kTen{kDay, 10 * 3600.0f};
// Modification times of the fixture's audio files (date values).
inline constexpr double kOld = 46000.5;
inline constexpr double kNew = 46300.25;

// Records every text the progress line shows, as it is painted.
class ProgressRecorder : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const QString text = static_cast<QLabel*>(watched)->text();
            if (texts.isEmpty() || texts.back() != text) {
                texts << text;
                if (onText) onText(text);
            }
        }
        return false;
    }
    QStringList texts;
    std::function<void(const QString&)> onText;
};

class SoundMoverStation : public ::testing::Test {
protected:
    void SetUp() override {
        helpers::General().SetProcessDebugLevel(0);
        Tool() = tyToolState{};
        SetToolApplication(RundownSoundMoverApplication());
        SetToolCommandLine(QStringList{QStringLiteral("/DATABASE=Station.mdb")});
        UseFileBasedCartStore();
        qputenv("ORVALE_USERNAME", "editor");
        ASSERT_TRUE(platform::fs::MakeFolder(QStringLiteral("d:\\Orvale\\Data\\Schedule")));
        source_ = MakeProfile(kSource, QStringLiteral("d:\\Source"), 2000);
        destination_ = MakeProfile(kDestination, QStringLiteral("d:\\Dest"), 1000);
        {
            cOrvale3 root;
            root.Settings()->LoadProfile(kSource);
            ASSERT_TRUE(root.RegisterComputerID(true));
            root.Settings()->SaveProfile(kSource);
        }
        {
            components::DirectoryObject directory;
            directory.SetProfile(kSource);
            ASSERT_EQ(directory.OpenDefaultDirectory(true), 0);
            ASSERT_TRUE(directory.AddUser("editor", QString(), 1, QString(), true));
        }
        WriteSoundMoverSettings({kSource, kDestination, 2, false});
        MakeStationDatabase();
        Ui().Clear();
    }
    void TearDown() override {
        window.reset();
        TerminateTool();
        Tool() = tyToolState{};
        qunsetenv("ORVALE_USERNAME");
    }

    static std::shared_ptr<cCartbank> MakeProfile(const QString& profile, const QString& folder, int32_t carts) {
        cOrvale3Settings settings;
        settings.SetDataLocation(QStringLiteral("d:\\Orvale\\Data"));
        settings.StartupAttemptAutoLogin = true;
        settings.SaveProfile(profile);
        auto cartbank = std::make_shared<cCartbank>();
        for (int16_t i = 1; i <= 11; ++i) {
            const QString location = folder + QStringLiteral("\\Carts%1").arg(i - 1);
            EXPECT_TRUE(platform::fs::MakeFolder(location));
            cartbank->SetAudioLocation(i, location);
        }
        cartbank->NumberCarts = carts;
        cartbank->SaveProfile(profile);
        EXPECT_TRUE(cartbank->SaveCartbankSettings(cartbank->AudioLocation(1)));
        return cartbank;
    }

    static void MakeStationDatabase() {
        QString title = QStringLiteral("North Station");
        ASSERT_EQ(ValidateDatabase(kStationFile, kStationDatabaseType, true, title), 0);
        cStationDatabase station;
        station.SetOrvale(std::make_shared<cOrvale3>());
        station.Settings()->SetDialog(std::make_shared<ScriptedSettingsDialog>());
        ASSERT_EQ(station.OpenStationDatabase(kStationFile, QString()), 0);
        station.CloseStationDatabase();
    }

    // An hour of the log at `hour` o'clock of the fixture's day: its hour
    // start, then one entry per (type, cart).
    static void AddHour(int hour, const std::vector<std::pair<enLogItemTypes, int32_t>>& entries) {
        cStationDatabase station;
        station.SetOrvale(std::make_shared<cOrvale3>());
        ASSERT_EQ(station.OpenStationDatabase(kStationFile, QString()), 0);
        cLogItems items;
        auto start = std::make_shared<cLogItem>();
        start->ItemType = litHourStart;
        items.Add(start);
        for (const auto& [type, cart] : entries) {
            auto entry = std::make_shared<cLogItem>();
            entry->ItemType = type;
            entry->HDReference = cart ? QString::number(cart) : QString();
            entry->ItemStatus = rstGood;
            items.Add(entry);
        }
        tySerialDate when{kDay, hour * 3600.0f};
        ASSERT_TRUE(station.AddHour(when, &items));
        station.CloseStationDatabase();
    }

    // A cart of one of the two stores with its title and, unless nullopt,
    // its audio file last written at `written`.
    static void PutCart(const std::shared_ptr<cCartbank>& cartbank, int32_t n, const QString& title,
                        const std::optional<QByteArray>& audio, double written = kOld) {
        CartStore store(cartbank);
        ASSERT_FALSE(store.OpenLocations(0, true));
        InfoWorkRecord w = MakeEmptyWorkRecord();
        w.Line1 = FixedLengthText(title, InfoWorkRecord::kLineLength);
        w.TotalLength = w.AudioEnd = w.AudioLength = 5.0f;
        ASSERT_EQ(store.WriteInfoRecord(w, n, false), 0);
        if (!audio) return;
        const QString file = store.CartAudioFileName(n, false);
        ASSERT_TRUE(WriteFile(file, *audio));
        ASSERT_TRUE(platform::fs::SetLastWriteTime(file, written));
    }
    static QString AudioFile(const std::shared_ptr<cCartbank>& cartbank, int32_t n) {
        CartStore store(cartbank);
        EXPECT_FALSE(store.OpenLocations(0, true));
        return store.CartAudioFileName(n, false);
    }
    static QString Title(const std::shared_ptr<cCartbank>& cartbank, int32_t n) {
        CartStore store(cartbank);
        EXPECT_FALSE(store.OpenLocations(0, true));
        InfoWorkRecord w;
        EXPECT_EQ(store.ReadInfoRecord(w, n), 0);
        return w.Line1.trimmed();
    }

    // The window loaded and shown, its progress line recorded.
    frmRundownSoundMover& Window() {
        window = std::make_unique<frmRundownSoundMover>();
        Ui().QueueResult(platform::mb::Yes);   // the source store has more carts
        EXPECT_TRUE(window->Load()) << Ui().Prompts().join(" | ").toStdString();
        window->show();
        window->lblProgress->installEventFilter(&progress);
        return *window;
    }

    std::shared_ptr<cCartbank> source_;
    std::shared_ptr<cCartbank> destination_;
    std::unique_ptr<frmRundownSoundMover> window;
    ProgressRecorder progress;
};

} // namespace orvale::testing
