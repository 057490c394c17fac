#include "cartbank/cAudioSettings.h"
#include "cartbank/wav/MultimediaAPI.h"
#include "components/directory/DirectoryObject.h"
#include "engine/playout/cPadRun.h"
#include "engine/playout/cPlayers.h"
#include "engine/playout/tests/PlayoutTestSupport.h"
#include "engine/playout/tests/PadTestSupport.h"
#include <QDir>
#include <QFile>
#include <algorithm>

namespace orvale {
namespace {

using testing::MakeCart;

class PadExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::LoadPlayers(players, 2);
        pad.SetPlayoutSysAudio(store);
        pad.SetPlayers(&players);
        pad.SetCurrentUser(user);
        pad.ShowMessage = [this](const QString& text, int) { messages << text; };
        pad.AskYesNo = [this](const QString& text) { questions << text; return false; };
        QObject::connect(&pad, &cPadRun::GetExportHDRef, [this](QString& ref) { ref = destination; });
        QObject::connect(&pad, &cPadRun::ExportComplete, [this](QString& ref) { completed << ref; });
        QObject::connect(&pad, &cPadRun::ExportProgress, [this](int32_t p) {
            progress.push_back(p);
            progressItems.push_back(pad.ExportItemIndex());
        });
    }
    void cart(const QString& reference, double seconds, float extro, float hookStart = 0, float hookEnd = 0) {
        testing::PutPadCart(*store, reference, seconds, extro, hookStart, hookEnd);
    }
    testing::AudioTestPump pump;
    cPlayers players{pump.engine};
    std::shared_ptr<testing::ExportCartStore> store = std::make_shared<testing::ExportCartStore>();
    std::shared_ptr<components::DirectoryUser> user = std::make_shared<components::DirectoryUser>(
        QStringLiteral("anna"), components::CartPermissions(1, QString()), false);
    cPadRun pad;
    QString destination = QStringLiteral("500");
    QStringList messages, questions, completed;
    std::vector<int32_t> progress;
    std::vector<int32_t> progressItems;   // the item being added at each progress value
};

TEST_F(PadExportTest, CartsOverlapByTheirTimeAfterTheExtroAndPausesAddNothing) {
    cart(QStringLiteral("1"), 2, 1.5f);
    cart(QStringLiteral("2"), 3, 2.5f);
    for (const char* r : {"1", "-1", "2"}) ASSERT_TRUE(pad.AppendCart(QString::fromLatin1(r)));
    ASSERT_TRUE(pad.ExportRun());
    ASSERT_EQ(store->saved.size(), 1u);
    const cHardDiskItem& made = store->saved[0];
    EXPECT_NEAR(made.TotalLength, 4.5, 0.01);   // 1.5 s of cart 1, then the whole of cart 2
    EXPECT_EQ(made.AudioEnd, made.TotalLength);
    EXPECT_NEAR(made.Extro(), 4.0, 0.01);       // where cart 2's tail begins
    EXPECT_TRUE(made.ItemTitle.startsWith(QStringLiteral("Cart Created by ")));
    EXPECT_FALSE(made.ArtistName(1).isEmpty());
    EXPECT_EQ(completed, QStringList{destination});
    EXPECT_EQ(user->PreferredCarts(), std::vector<int32_t>{500});
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0], QStringLiteral("The pad run has been exported to 500\n\nDo you want to hear it?"));
    EXPECT_EQ(players.GetNumberPlayersInUse(), 0);   // No leaves the players alone
    ASSERT_FALSE(progress.empty());
    for (int32_t p : progress) EXPECT_LE(p, 100);
    EXPECT_EQ(progress.back(), -1);
}

TEST_F(PadExportTest, HooksContributeOnlyTheHookAndOverlapAQuarterSecond) {
    cart(QStringLiteral("1"), 6, 5, 1, 3);
    cart(QStringLiteral("2"), 2, 2);
    for (const char* r : {"1", "2"}) ASSERT_TRUE(pad.AppendCart(QString::fromLatin1(r)));
    pad.SetHooksOnly(true);
    ASSERT_TRUE(pad.ExportRun());
    ASSERT_EQ(store->saved.size(), 1u);
    EXPECT_NEAR(store->saved[0].TotalLength, 1.75 + 2, 0.01);
    EXPECT_NEAR(store->saved[0].Extro(), 3.75, 0.01);   // no tail: limited to the end
}

TEST_F(PadExportTest, FailuresCleanUpAndReportNothingDone) {
    EXPECT_FALSE(pad.ExportRun());
    EXPECT_EQ(messages, QStringList{QStringLiteral("There is nothing on the pad to export.")});
    cart(QStringLiteral("1"), 2, 1.5f);
    cart(QStringLiteral("2"), 2, 1.5f);
    for (const char* r : {"1", "2"}) ASSERT_TRUE(pad.AppendCart(QString::fromLatin1(r)));
    messages.clear();
    destination.clear();
    EXPECT_FALSE(pad.ExportRun());   // the host named no cart
    destination = QStringLiteral("500");
    pad.SetCurrentUser(nullptr);
    EXPECT_FALSE(pad.ExportRun());   // nobody may edit it
    EXPECT_TRUE(messages.isEmpty());
    pad.SetCurrentUser(user);

    enHDInfoLevel level = hiilBasic;
    auto second = store->GetHDItem(QStringLiteral("2"), level);
    ASSERT_TRUE(QFile::remove(second->AudioFileName));
    EXPECT_FALSE(pad.ExportRun());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("There was a problem adding cart 2, and the problem as reported as : ")));
    EXPECT_FALSE(QFile::exists(store->GetHDAudioFileName(destination, false)));
    EXPECT_TRUE(store->saved.empty());
    EXPECT_EQ(progress.back(), -1);

    ASSERT_TRUE(pad.RemoveHDItem(2));
    store->saveResult = -1;
    messages.clear();
    EXPECT_FALSE(pad.ExportRun());
    EXPECT_EQ(messages, QStringList{QStringLiteral("There was a problem saving cart 500")});
    EXPECT_TRUE(completed.isEmpty());
}

TEST(PadExportProgress, CountsEveryItemAndRoundsHalfToEven) {
    struct Case {
        int32_t percent, item, count, value;
    } cases[] = {
        {50, 2, 4, 38},    // 37.5
        {50, 1, 4, 12},    // 12.5 goes to the even neighbour
        {0, 1, 4, 0},
        {100, 4, 4, 100},
        {100, 1, 3, 33},
        {100, 5, 4, 100},  // limited
        {50, 1, 0, 0},     // no items
    };
    for (const Case& c : cases)
        EXPECT_EQ(cPadRun::ExportProgressValue(c.percent, c.item, c.count), c.value)
            << c.percent << "% of item " << c.item << " of " << c.count;
}

TEST_F(PadExportTest, ProgressFollowsTheItemBeingCopied) {
    // Copied a second at a time: each cart reports 50 and 100 percent.
    for (const char* r : {"1", "2", "3"}) cart(QString::fromLatin1(r), 2, 2);
    for (const char* r : {"1", "2", "-1", "3"}) ASSERT_TRUE(pad.AppendCart(QString::fromLatin1(r)));
    ASSERT_TRUE(pad.ExportRun());
    std::vector<int32_t> second;
    for (size_t i = 0; i < progress.size(); ++i)
        if (progressItems[i] == 2 && progress[i] >= 0) second.push_back(progress[i]);
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second, std::vector<int32_t>({38, 50}));   // item 2 of 4 half and wholly copied
}

} // namespace
} // namespace orvale
