#include "engine/playout/cBasePlayer.h"
#include "engine/playout/cListPlayer.h"
#include "engine/playout/tests/PlayoutTestSupport.h"
#include <QDir>
#include <QFile>

namespace orvale {
namespace {

using testing::MakeCart;
using Cart = std::shared_ptr<cHardDiskItem>;
using Codes = std::vector<int32_t>;

// Long carts are written small (8 kHz mono) and played from near their end.
testing::FixtureShape small() {
    testing::FixtureShape s;
    s.sampleRate = 8000;
    s.channels = 1;
    return s;
}

class ListPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        list.SetParentPlayers(&parent);
        list.Initialise(3, parent.settings);
    }
    Cart cart(const char* reference, double seconds, float extro = 0) {
        Cart c = MakeCart(QString::fromLatin1(reference), seconds, small());
        c->SetExtro(extro > 0 ? extro : float(seconds));
        return c;
    }
    testing::AudioTestPump pump;
    testing::RecordingParent parent;
    cListPlayer list{pump.engine};
};

TEST_F(ListPlayerTest, SeguesAtTheExtroAndLetsTheTailPlayOut) {
    const Cart a = cart("1001", 180, 170);
    const Cart b = cart("1002", 30, 20);
    ASSERT_TRUE(list.AddItem(a, hlitFull));
    ASSERT_TRUE(list.AddItem(b, hlitFull));
    EXPECT_FLOAT_EQ(list.TotalLength(), 190);
    ASSERT_TRUE(list.CueItems());
    ASSERT_TRUE(list.InnerPlayer(1)->SeekItem(150));
    ASSERT_TRUE(list.PlayItems());

    struct Seen {
        float a;
        enPlayerStatus b;
    };
    std::vector<Seen> seen;
    QObject guard;
    QObject::connect(&list, &cListPlayer::PositionChanged, &guard, [&](float, float) {
        seen.push_back({list.InnerPlayer(1)->SecondsPlayed(), list.InnerPlayer(2)->Status()});
    });
    pump.advance(35);
    auto first = [&](enPlayerStatus s) {
        return std::find_if(seen.begin(), seen.end(), [&](const Seen& x) { return x.b == s; });
    };
    auto cued = first(psCued), started = first(psPlaying);
    ASSERT_NE(cued, seen.end());
    ASSERT_NE(started, seen.end());
    ASSERT_NE(cued, seen.begin());
    EXPECT_GE(cued->a, 160.0f);
    EXPECT_LT((cued - 1)->a, 160.0f);
    EXPECT_GE(started->a, 170.0f);
    EXPECT_LT((started - 1)->a, 170.0f);

    EXPECT_EQ(list.CurrentItem(), 2);
    EXPECT_EQ(list.InnerPlayer(1)->Status(), psClosed);   // closed at its audio end
    EXPECT_FLOAT_EQ(list.SecondsPlayed(), 170 + list.InnerPlayer(2)->SecondsPlayed());
    EXPECT_EQ(list.hdItem()->ItemTitle, b->ItemTitle);
    const Codes codes = parent.codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), peClosing), 0);   // A closed without a word
    EXPECT_EQ(std::count(codes.begin(), codes.end(), pePlayerListCurrentItemChanged), 1);
    // A reached its extro, and that is told before (or with) the segue to B.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), peExtroReached), 1);
    EXPECT_LT(std::find(codes.begin(), codes.end(), peExtroReached) - codes.begin(),
              std::find(codes.begin(), codes.end(), pePlayerListCurrentItemChanged) - codes.begin());
    EXPECT_EQ(list.Section(), epsExtro);
}

TEST_F(ListPlayerTest, HookItemsCountFromTheirStartAndSegueJustBeforeTheirEnd) {
    const Cart h = cart("1001", 50, 45);
    h->HookStart = 30;
    h->HookEnd = 42;
    const Cart b = cart("1002", 10);
    ASSERT_TRUE(list.AddItem(h, hlitHook));
    ASSERT_TRUE(list.AddItem(b, hlitFull));
    ASSERT_TRUE(list.CueItems());
    EXPECT_FLOAT_EQ(list.InnerPlayer(1)->SecondsPlayed(), 30);
    ASSERT_TRUE(list.InnerPlayer(1)->SeekItem(39));
    ASSERT_TRUE(list.PlayItems());
    pump.advance(0.5);
    EXPECT_NEAR(list.SecondsPlayed(), 9.5f, 0.1f);

    float atSegue = 0;
    QObject guard;
    QObject::connect(&list, &cListPlayer::ListCurrentItemChanged, &guard,
                     [&](int16_t) { atSegue = list.InnerPlayer(1)->SecondsPlayed(); });
    pump.advance(3);
    EXPECT_GE(atSegue, 41.9f);
    EXPECT_LT(atSegue, 42.0f);
    EXPECT_EQ(list.CurrentItem(), 2);
    EXPECT_EQ(list.InnerPlayer(1)->Status(), psClosed);   // closed itself at the hook end
}

TEST_F(ListPlayerTest, ReportSequences) {
    const Cart a = cart("1001", 1);
    ASSERT_TRUE(list.AddItem(a, hlitFull));
    parent.clear();
    ASSERT_TRUE(list.PlayItems());
    EXPECT_EQ(parent.codes(true), (Codes{15, 14, 11, 111, 101, 5}));

    // A paused list resumes with 5 alone and keeps its start.
    pump.advance(0.1);
    ASSERT_TRUE(list.PauseItems());
    const tySerialDate started = list.Start();
    parent.clear();
    ASSERT_TRUE(list.PlayItems());
    EXPECT_EQ(parent.codes(true), (Codes{5}));
    EXPECT_EQ(list.Start(), started);

    // Cueing a playing list starts it again at item 1.
    pump.advance(0.2);
    parent.clear();
    ASSERT_TRUE(list.CueItems());
    EXPECT_EQ(parent.codes(true), (Codes{224, 11, 111, 101}));
    ASSERT_TRUE(list.PlayItems());

    // The natural end of the list clears it.
    parent.clear();
    pump.advance(1.5);
    const Codes codes = parent.codes(true);
    ASSERT_GE(codes.size(), 5u);
    EXPECT_EQ(Codes(codes.end() - 5, codes.end()), (Codes{19, 221, 111, 101, 18}));
    EXPECT_EQ(parent.codes(), (Codes{61, 19, 221, 18}));
    EXPECT_EQ(list.NumberItems(), 0);
    EXPECT_EQ(list.Status(), psClosed);
    EXPECT_EQ(list.PreviousHDItem()->Reference, QStringLiteral("List"));

    // Removing the only item of a closed list clears it.
    ASSERT_TRUE(list.AddItem(a, hlitFull));
    parent.clear();
    EXPECT_TRUE(list.RemoveItem(1));
    EXPECT_EQ(parent.codes(true), (Codes{221}));
    EXPECT_FALSE(list.RemoveItem(1));
}

TEST_F(ListPlayerTest, ItemsThatCannotBeCuedArePassedOver) {
    const Cart a = cart("1001", 1);
    const Cart separator = std::make_shared<cHardDiskItem>();
    separator->Reference = QStringLiteral("9");
    Cart missing = cart("1002", 5);
    missing->AudioFileName = QDir(testing::MachineRoot()).filePath(QStringLiteral("gone.wav"));
    const Cart b = cart("1003", 5);
    ASSERT_TRUE(list.AddItem(a, hlitFull));
    ASSERT_TRUE(list.AddItem(separator, hlitSeparator));
    ASSERT_TRUE(list.AddItem(missing, hlitFull));
    ASSERT_TRUE(list.AddItem(b, hlitFull));
    ASSERT_TRUE(list.PlayItems());
    pump.advance(1.5);
    EXPECT_EQ(list.CurrentItem(), 4);
    EXPECT_EQ(list.Status(), psPlaying);
    EXPECT_NEAR(list.SecondsPlayed(), 1.0f + 5.0f + list.InnerPlayer(2)->SecondsPlayed(), 0.05f);

    // With nothing playable left the list ends instead of waiting in silence.
    list.CloseItems();
    ASSERT_TRUE(list.AddItem(a, hlitFull));
    ASSERT_TRUE(list.AddItem(missing, hlitFull));
    ASSERT_TRUE(list.PlayItems());
    pump.advance(1.5);
    EXPECT_EQ(list.Status(), psClosed);
    EXPECT_EQ(list.NumberItems(), 0);
}

TEST_F(ListPlayerTest, RemovingKeepsTheIndexesOnTheirItems) {
    const Cart a = cart("1001", 1), b = cart("1002", 20), c = cart("1003", 5), d = cart("1004", 5);
    for (const Cart& x : {a, b, c, d}) ASSERT_TRUE(list.AddItem(x, hlitFull));
    ASSERT_TRUE(list.PlayItems());
    pump.advance(0.2);   // item 2 is cued to follow
    EXPECT_FALSE(list.RemoveItem(1));   // playing
    parent.clear();
    EXPECT_TRUE(list.RemoveItem(3));
    EXPECT_EQ(parent.codes(), Codes{223});
    pump.advance(1.5);
    ASSERT_EQ(list.CurrentItem(), 2);
    ASSERT_TRUE(list.PauseItems());
    EXPECT_FALSE(list.RemoveItem(2));   // the item paused
    EXPECT_TRUE(list.RemoveItem(1));
    EXPECT_EQ(list.CurrentItem(), 1);
    EXPECT_EQ(list.Item(list.CurrentItem()).hdItem, b);
    EXPECT_FLOAT_EQ(list.TotalLength(), 25);
    ASSERT_TRUE(list.PlayItems());
    pump.advance(0.1);
    EXPECT_NEAR(list.SecondsPlayed(), list.InnerPlayer(2)->SecondsPlayed(), 0.01f);

    // The next item, already cued, can go: the following one takes its place.
    list.InnerPlayer(2)->SeekItem(15);
    pump.advance(0.1);
    ASSERT_EQ(list.InnerPlayer(1)->Status(), psCued);
    EXPECT_TRUE(list.RemoveItem(2));
    EXPECT_EQ(list.InnerPlayer(1)->Status(), psClosed);
    EXPECT_EQ(list.NumberItems(), 1);
    pump.advance(6);
    EXPECT_EQ(list.Status(), psClosed);   // b was the last item left
}

TEST_F(ListPlayerTest, AddingAListSkipsRefusedItemsSilently) {
    cHardDiskItemsList source;
    for (const char* r : {"1001", "1002", "1003", "1004"}) ASSERT_TRUE(source.AddItem(cart(r, 3), hlitFull));
    source.Item(4).hdItem->AudioEnd = 0;   // the lengths are taken afresh: this one is refused
    parent.clear();
    EXPECT_TRUE(list.AddList(&source));
    EXPECT_EQ(list.NumberItems(), 3);
    EXPECT_TRUE(parent.codes().empty());
    EXPECT_TRUE(list.RaiseEvents());
}


// A device that fails under a list (here its device file on a full disk):
// the host hears of it once, as the list's error report with the lost
// device, and the list plays on through its items as a plain player would,
// its position without a jump and its next item after the extro.  A list
// torn down while it plays does not take the closing of its players for the
// end of an item (no extro, no next item reported).
TEST(ListPlayerOnAFailingDevice, TellsItsHostOnceAndPlaysOn) {
    const QString folder = QDir(testing::MachineRoot()).filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), QDir(folder).filePath(QStringLiteral("device0.wav"))));
    testing::AudioTestPump pump(QStringLiteral("file:") + folder);
    testing::RecordingParent parent;
    for (const bool tornDown : {false, true}) {
        SCOPED_TRACE(tornDown ? "torn down" : "played to its end");
        cListPlayer list(pump.engine);
        list.SetParentPlayers(&parent);
        list.Initialise(0, parent.settings);
        const Cart a = MakeCart(QStringLiteral("8001"), 1.0, small()), b = MakeCart(QStringLiteral("8002"), 1.0, small());
        a->SetExtro(0.8f);
        ASSERT_TRUE(list.AddItem(a, hlitFull));
        ASSERT_TRUE(list.AddItem(b, hlitFull));
        parent.clear();
        ASSERT_TRUE(list.PlayItems());
        pump.advance(0.3);
        if (tornDown) {
            list.Terminate();
            for (const int32_t code : parent.codes()) {
                EXPECT_NE(code, peExtroReached);
                EXPECT_NE(code, pePlayerListCurrentItemChanged);
            }
            continue;
        }
        for (int i = 0; i < 50 && list.Status() != psClosed; ++i) pump.advance(0.1);
        ASSERT_EQ(list.Status(), psClosed);
        const testing::ListCourse course = testing::CourseOf(parent.reports);
        EXPECT_EQ(course.errors, 1);
        EXPECT_TRUE(course.onlyDeviceLost);
        EXPECT_FALSE(course.wentBack);
        EXPECT_LE(course.largestStep, 0.06f);
        EXPECT_NEAR(course.changedAt, 0.8f, 0.03f);
        EXPECT_NEAR(course.last, 1.8f, 0.03f);
    }
}

} // namespace
} // namespace orvale
