/*
 * Exports a pad run into one new cart and checks its length, extro, messages, progress and audio.
 * Carts put in the store are appended to the pad by reference; ExportRun then asks the host for a
 * destination through a signal, adds the items in turn, saves the cart to the store and reports
 * back, while the fixture records the answers. The render test builds its own pad and compares the
 * exported file with what the device played.
 */
#include "cartbank/cAudioSettings.h"
#include "cartbank/wav/MultimediaAPI.h"
#include "components/audio/AudioFileObject.h"
#include "components/directory/DirectoryObject.h"
#include "engine/playout/cPadRun.h"
#include "engine/playout/cPlayer.h"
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
        // The pad takes the destination from what the slot leaves in ref. A connection without a
        // context object is direct, so the write is there when the emit returns; an empty
        // destination plays a host that names no cart.
        QObject::connect(&pad, &cPadRun::GetExportHDRef, [this](QString& ref) { ref = destination; });
        QObject::connect(&pad, &cPadRun::ExportComplete, [this](QString& ref) { completed << ref; });
        QObject::connect(&pad, &cPadRun::ExportProgress, [this](int32_t p) {
            progress.push_back(p);
            // Read while the signal is being delivered and pushed together with the value, so
            // index i means the same report in both vectors.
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
    // The hook from 1 to 3 s gives 2 s, and its last 0.25 s lies under cart 2: 2 - 0.25 = 1.75.
    // Cart 2 has no hook and goes in whole.
    EXPECT_NEAR(store->saved[0].TotalLength, 1.75 + 2, 0.01);
    EXPECT_NEAR(store->saved[0].Extro(), 3.75, 0.01);   // no tail: limited to the end
}

// The failures run in turn on one pad, each step mending the last fault before causing the next,
// so their order matters.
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
    // The cart stays in the store but loses its audio file, so the failure comes at the second
    // item, after cart 1 has been added. Hence the checks that no destination file is left and
    // nothing was saved.
    ASSERT_TRUE(QFile::remove(second->AudioFileName));
    EXPECT_FALSE(pad.ExportRun());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("There was a problem adding cart 2, and the problem as reported as : ")));
    EXPECT_FALSE(QFile::exists(store->GetHDAudioFileName(destination, false)));
    EXPECT_TRUE(store->saved.empty());
    // -1 closes the progress after a failure too, as it does after a finished export.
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
    // The pause counts among the 4 items though it adds no sound: 1.5 / 4 gives 37.5, rounded to
    // 38, and 2 / 4 gives 50. Counting carts alone would give 50 and 67.
    EXPECT_EQ(second, std::vector<int32_t>({38, 50}));   // item 2 of 4 half and wholly copied
}

// The pad played on the file backend and the same run exported: the new cart
// holds, sample for sample, what the sound device played, the overlap mixed
// at the copy engine's 75 % on both sides.
TEST(PadExportRender, TheExportHoldsWhatThePadPlayed) {
    testing::AudioTestPump pump(QStringLiteral("file:") + testing::MachineRoot());
    cPlayers players(pump.engine);
    testing::LoadPlayers(players, 2);
    auto store = std::make_shared<testing::ExportCartStore>();
    testing::PutPadCart(*store, QStringLiteral("1"), 2, 1.5f);
    testing::PutPadCart(*store, QStringLiteral("2"), 2, 2);
    cPadRun pad;
    pad.SetPlayoutSysAudio(store);
    pad.SetPlayers(&players);
    pad.SetCurrentUser(std::make_shared<components::DirectoryUser>(QStringLiteral("anna"),
                                                                   components::CartPermissions(1, QString()), false));
    QObject::connect(&pad, &cPadRun::GetExportHDRef, [](QString& ref) { ref = QStringLiteral("500"); });
    for (const char* r : {"1", "2"}) ASSERT_TRUE(pad.AppendCart(QString::fromLatin1(r)));

    // Both players sound on the first player's device.
    const int32_t device = players.AudioSettings()->PlayerSoundCardNumber(1);
    // The comparison reads one device's output; cart 2 on another device would be missing from it.
    ASSERT_EQ(players.AudioSettings()->PlayerSoundCardNumber(2), device);
    ASSERT_TRUE(pad.StartRun(0));
    const int64_t origin = pump.renderedFrames(device);
    ASSERT_TRUE(players.Player(1)->PlayItem());
    // 4 s of ticks cover the run's 3.5 s (1.5 s of cart 1, then 2 s of cart 2) and leave room for
    // silence before the first frame.
    for (int tick = 0; tick < 40; ++tick) {   // the 100 ms timer
        pump.advance(0.1);
        pad.PlaybackStep();
    }
    EXPECT_EQ(pad.CurrentIndex(), 2);
    pad.StopRun();
    ASSERT_TRUE(pad.ExportRun());

    components::AudioFileObject made;
    ASSERT_TRUE(made.OpenForReading(store->GetHDAudioFileName(QStringLiteral("500"), false)));
    // Frame n is compared with frame n below, which needs the same rate and channel count on both
    // sides.
    ASSERT_EQ(made.SampleRate(), pump.rate());
    ASSERT_EQ(made.Channels(), pump.channels());
    std::vector<int16_t> exported;
    ASSERT_EQ(made.ReadSamples(made.LengthFrames(), exported), int64_t(3.5 * pump.rate()) * pump.channels());

    const std::vector<float>& played = pump.rendered(device);
    int64_t start = origin;   // the first frame the device played of cart 1
    while (start < pump.renderedFrames(device) && played[size_t(start * pump.channels())] == 0.0f) ++start;
    const int64_t frames = int64_t(exported.size()) / pump.channels();
    // If nothing sounded, start has run to the end of the rendering, and this stops the test
    // before the loop reads past it.
    ASSERT_GE(pump.renderedFrames(device) - start, frames);
    const int64_t overlapFrom = int64_t(1.5 * pump.rate()), overlapTo = int64_t(2.0 * pump.rate());
    int64_t faults = 0, firstFault = -1;
    for (int64_t n = 0; n < frames; ++n) {
        for (int32_t ch = 0; ch < pump.channels(); ++ch) {
            // Brings the device's float samples to the 16-bit scale of the export: 0.5 becomes
            // 16384.
            const double heard = played[size_t((start + n) * pump.channels() + ch)] * 32768.0;
            // Inside the overlap, from 1.5 to 2.0 s, a heard 1000 must be 750 in the export;
            // outside it the level is unchanged.
            const double expected = n >= overlapFrom && n < overlapTo ? heard * 0.75 : heard;
            // One 16-bit step is allowed for rounding. Faults are counted and the first one's
            // frame kept, instead of one failure message per sample.
            if (std::abs(exported[size_t(n * pump.channels() + ch)] - expected) > 1.0) {
                if (firstFault < 0) firstFault = n;
                ++faults;
            }
        }
    }
    EXPECT_EQ(faults, 0) << "first differing frame " << firstFault;
}

} // namespace
} // namespace orvale
