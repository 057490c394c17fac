// A station of 2000 cart places for the cart lister's tests: workstation and
// Cartbank settings in the test's machine root, this computer registered, and
// carts added one by one.
#pragma once
#include "adapter/CartStore.h"
#include "cartbank/cCartbank.h"
#include "components/helpers/GeneralHelper.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/cOrvale3Settings.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "testsupport/TestRoot.h"
#include "tools/cartbatch/CBCatalog.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/common/frame/frmSplash.h"
#include "tools/common/program/ToolProgram.h"
#include <QStringList>
#include <gtest/gtest.h>

namespace orvale::testing {

inline const QString kProfile = QStringLiteral("Profile1");
// SetUp makes the folder of this path, so a run can write its list there at once.
inline const QString kList = QStringLiteral("c:\\lists\\carts.csv");

class CatalogStation : public ::testing::Test {
protected:
    // The order matters: the profile and the cart locations are saved before the store is opened
    // and the computer registered. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        helpers::General().SetProcessDebugLevel(0);
        Tool() = tyToolState{};
        SetToolApplication(BankCatalogApplication());
        UseFileBasedCartStore();

        cOrvale3Settings settings;
        settings.SetDataLocation("d:\\Orvale\\Data");
        ASSERT_TRUE(platform::fs::MakeFolder("d:\\Orvale\\Data"));
        settings.SaveProfile(kProfile);
        cartbank_ = std::make_shared<cCartbank>();
        // Locations count from 1 but folders from 0: location 1 is Carts0 and location 11 is
        // Carts10.
        for (int16_t i = 1; i <= 11; ++i) {
            const QString folder = QStringLiteral("d:\\Cartbank\\Carts%1").arg(i - 1);
            ASSERT_TRUE(platform::fs::MakeFolder(folder));
            cartbank_->SetAudioLocation(i, folder);
        }
        cartbank_->NumberCarts = 2000;
        cartbank_->SaveProfile(kProfile);
        ASSERT_TRUE(cartbank_->SaveCartbankSettings(cartbank_->AudioLocation(1)));
        ASSERT_FALSE(CartStore(cartbank_).OpenLocations(0, true));   // the list files
        ASSERT_TRUE(platform::fs::MakeFolder("c:\\lists"));
        // This workstation is in the station's computer list already.
        cOrvale3 root;
        // The profile saved above is loaded first, so that saving it again after the registration
        // keeps its settings.
        root.Settings()->LoadProfile(kProfile);
        ASSERT_TRUE(root.RegisterComputerID(true));
        root.Settings()->SaveProfile(kProfile);
        // Drops anything recorded during the setup, so that a test sees only its own prompts.
        Ui().Clear();
    }
    void TearDown() override {
        TerminateTool();
        Tool() = tyToolState{};
    }

    // A negative loopStart means no loop. The ASSERTs end only this helper, not the calling test.
    void AddCart(int32_t n, const QString& title, const QString& artist, float length, int16_t endType = 0,
                 float loopStart = -1, float loopEnd = -1) {
        CartStore store(cartbank_);
        ASSERT_FALSE(store.OpenLocations(0, true));
        // Fields not set below keep the values of an empty record.
        InfoWorkRecord w = MakeEmptyWorkRecord();
        w.Line1 = FixedLengthText(title, InfoWorkRecord::kLineLength);
        w.Line2 = FixedLengthText(artist, InfoWorkRecord::kLineLength);
        w.TotalLength = length;
        w.AudioEnd = length;
        w.AudioLength = length;
        // A cart of 12.75 seconds gets an intro end of 7.5; one of exactly 10 or less gets 0.
        w.IntroEnd = length > 10 ? 7.5f : 0;
        w.EndType = endType;
        w.LoopStart = loopStart;
        w.LoopEnd = loopEnd;
        // The top bit makes the value negative as an int16_t, 0x8002 being -32766, hence the cast.
        if (loopStart >= 0) w.LoopWord = int16_t(0x8000 | 2);
        ASSERT_EQ(store.WriteInfoRecord(w, n, false), 0);
    }

    // Runs the lister inside the test process; the arguments must be set before its main function
    // is called.
    int Run(const QStringList& args) {
        SetToolCommandLine(args);
        return CBCatalogMain();
    }

    // A list that ends in a line break splits into one extra empty entry, which is dropped. Only
    // one is removed, so a blank line before the end still shows, and an empty file gives no
    // lines.
    QStringList ListLines() {
        QStringList lines = QString::fromLatin1(ReadFile(kList)).split("\r\n");
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }

    // Shared with every CartStore that the fixture opens, so they all use the settings made in
    // SetUp.
    std::shared_ptr<cCartbank> cartbank_;
};

} // namespace orvale::testing
