/*
 * Takes one cPlayer, number 2 of a recording parent, through play, cue, list and close and checks
 * what each step leaves behind: the play log record, list mode, reference matches and debug lines.
 * Closing is the turning point. It gathers what was set while the item was loaded, such as the
 * scheduler and log references and preview mode, into the record that PreviousItemPlayLog then
 * returns, so those must be set before CloseItem. Time passes only through pump.advance.
 */
#include "engine/playout/cBasePlayer.h"
#include "engine/playout/cListPlayer.h"
#include "engine/playout/cPlayLog.h"
#include "engine/playout/cPlayer.h"
#include "engine/core/cOrvale3.h"
#include "engine/playout/tests/PlayoutTestSupport.h"
#include <QDir>
#include <QFile>

namespace orvale {
namespace {

using testing::MakeCart;
using Cart = std::shared_ptr<cHardDiskItem>;

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        player.SetParentPlayers(&parent);
        player.Initialise(2, parent.settings);
    }
    // Stays ahead of player, whose constructor needs pump.engine; parent too must outlive the
    // player that is given its address.
    testing::AudioTestPump pump;
    testing::RecordingParent parent;
    cPlayer player{pump.engine};
};

TEST_F(PlayerTest, ClosingAnItemLeavesItsPlayLogRecord) {
    const Cart a = MakeCart(QStringLiteral("1001"), 5);
    ASSERT_TRUE(player.PlayItem(a));
    player.SetSchedulerReference(QStringLiteral("S1"));
    player.SetLogReference(9876.5);
    player.PreviewMode(true);
    pump.advance(1);
    std::shared_ptr<cPlayLog> seenInClosing;
    // Context object of the connection. It is declared after the variable the lambda writes to and
    // so dies first, cutting the connection while player, a fixture member, lives on.
    QObject guard;
    QObject::connect(&player, &cPlayer::Closing, &guard, [&] { seenInClosing = player.PreviousItemPlayLog(); });
    ASSERT_TRUE(player.CloseItem());
    const auto record = player.PreviousItemPlayLog();
    ASSERT_TRUE(record);
    // The same object as after the close, so a listener to Closing already finds the finished
    // record.
    EXPECT_EQ(seenInClosing, record);
    EXPECT_EQ(record->PlayerNumber, 2);
    EXPECT_EQ(record->HardDiskItem, a);
    EXPECT_NEAR(record->Duration, 1.0f, 0.05f);
    EXPECT_GT(record->StartDate, 40000);
    EXPECT_EQ(record->PlayReference, QStringLiteral("S1"));
    EXPECT_EQ(record->LogReference, 9876.5);
    // Compared as a whole, so no other flag may be set, list mode included.
    EXPECT_EQ(record->Flags, plfPreviewMode);
    EXPECT_EQ(player.PreviousHDItem(), a);

    // A cued item closed unplayed: OpenItem leaves Start as it was (it
    // changes only when an item starts to play), and the new record replaces
    // the first, which stays as it was.
    const Cart b = MakeCart(QStringLiteral("1002"), 5);
    ASSERT_TRUE(player.CueItem(b));
    ASSERT_TRUE(player.CloseItem());
    const auto second = player.PreviousItemPlayLog();
    EXPECT_NE(second, record);
    EXPECT_EQ(second->StartDate, record->StartDate);
    EXPECT_EQ(second->StartTime, record->StartTime);
    // The test never switched preview mode off, so 0 shows that it did not outlast the first item.
    EXPECT_EQ(second->Flags, 0);
    EXPECT_EQ(record->HardDiskItem, a);
}

TEST_F(PlayerTest, ListItemsAreFlaggedAndEndListMode) {
    struct Case {
        const char* name;
        bool hook;
        bool preview;
        int32_t flags;
    };
    const Case cases[] = {
        {"list", false, false, plfListMode},
        {"list in preview", false, true, plfListMode + plfPreviewMode},
        // The list player's record is "List", hooks or not: only a "HookList" record is a hook.
        {"list with hooks", true, false, plfListMode},
    };
    // One player serves the cases in turn, so each also relies on the close before it having
    // emptied the list and ended list mode.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Cart a = MakeCart(QStringLiteral("1001"), 3);
        a->HookStart = 1;
        a->HookEnd = 2;
        ASSERT_TRUE(player.ListAddItem(a, c.hook ? hlitHook : hlitFull));
        EXPECT_TRUE(player.ListMode());
        player.PreviewMode(c.preview);
        ASSERT_TRUE(player.PlayItem());
        EXPECT_EQ(player.Status(), psPlaying);
        EXPECT_EQ(player.HDReference(), QStringLiteral("List"));
        bool listModeInClearing = false;
        QObject guard;
        // ListCleared is raised inside CloseItem while ListMode is still true; it is false once
        // CloseItem has returned. A listener can therefore still tell that a list was playing.
        QObject::connect(&player, &cPlayer::ListCleared, &guard, [&] { listModeInClearing = player.ListMode(); });
        ASSERT_TRUE(player.CloseItem());
        EXPECT_EQ(player.PreviousItemPlayLog()->Flags, c.flags);
        EXPECT_EQ(player.PreviousItemPlayLog()->HardDiskItem->Reference, QStringLiteral("List"));
        EXPECT_TRUE(listModeInClearing);
        EXPECT_FALSE(player.ListMode());
        EXPECT_EQ(player.PreviousHDItem()->Reference, QStringLiteral("List"));
        player.PreviewMode(false);
    }
}

TEST_F(PlayerTest, ARefusedListItemStillRoutesToTheList) {
    const Cart noAudio = std::make_shared<cHardDiskItem>();
    noAudio->Reference = QStringLiteral("7");
    EXPECT_FALSE(player.ListAddItem(noAudio, hlitFull));
    // The item was refused, yet the call has already switched the player to list mode.
    EXPECT_TRUE(player.ListMode());
    const Cart a = MakeCart(QStringLiteral("1001"), 3);
    // In list mode the cart is not passed on to the base player, so a cart that would otherwise
    // open is refused and the base player stays closed.
    EXPECT_FALSE(player.OpenItem(a, 100));
    EXPECT_FALSE(player.SeekItem(1, a));
    EXPECT_EQ(player.BasePlayer()->Status(), psClosed);
    player.ListClearItems();   // empty: nothing is cleared, list mode stays
    EXPECT_TRUE(player.ListMode());
}

TEST_F(PlayerTest, IsSameHDReference) {
    const Cart a = MakeCart(QStringLiteral("1001"), 3);
    EXPECT_FALSE(player.IsSameHDReference(QStringLiteral("1001")));   // closed
    ASSERT_TRUE(player.CueItem(a));
    player.SetLogReference(55.25);
    struct Case {
        const char* reference;
        double log;
        bool same;
    };
    // The player holds 1001 under log reference 55.25. Blanks around the reference are ignored. A
    // log of 0 or -1 leaves the reference to decide alone; any other must match too, so 12 fails.
    // Two blanks fail even with the right log.
    const Case cases[] = {
        {"", 0, false}, {" 1001 ", 0, true}, {"1001", 55.25, true}, {"1001", 12, false},
        {"", 55.25, true}, {"  ", 55.25, false}, {"1002", 0, false}, {"1001", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        EXPECT_EQ(player.IsSameHDReference(QString::fromLatin1(c.reference), c.log), c.same);
    }
}

// The debug log's lines of the library, in the machine root's drive c:.
QStringList DebugLines() {
    QStringList lines;
    const QDir c(QDir(testing::MachineRoot()).filePath(QStringLiteral("drives/c")));
    for (const QString& name : c.entryList({QStringLiteral("*.log")}, QDir::Files)) {
        QFile f(c.filePath(name));
        // A file that cannot be opened adds no lines. Splitting at the line feed can leave a
        // carriage return, which is cut off, and an empty last piece, which is skipped.
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (!line.trimmed().isEmpty()) lines << QString::fromLatin1(line.mid(9).chopped(line.endsWith('\r') ? 1 : 0));   // past "hh:nn:ss "
    }
    return lines;
}

TEST_F(PlayerTest, TransportCallsAreTracedAtLevelFive) {
    const Cart a = MakeCart(QStringLiteral("1001"), 3);
    // Never handed to the player, so the debug level it sets is shared by the library and not kept
    // per object.
    cOrvale3 root;
    root.SetDebugMode(0);
    ASSERT_TRUE(player.CueItem(a));
    EXPECT_TRUE(DebugLines().isEmpty());

    // Closed while the level is still 0, so the close adds nothing to the lines expected below.
    ASSERT_TRUE(player.CloseItem());
    root.SetDebugMode(5);
    ASSERT_TRUE(player.CueItem(a));
    // The player already holds the cued cart, so opening fails; the trace then ends in "False".
    EXPECT_FALSE(player.OpenItem(a, 100));
    player.SetInitialVolume(70);
    root.SetDebugMode(0);
    EXPECT_EQ(DebugLines(), (QStringList{
                                "Start cPlayer2.CueHDItem",
                                "    CueHDItem.Reference=1001",
                                "Finish cPlayer2.CueHDItem",
                                "Start cPlayer2.OpenItem",
                                "    OpenHDItem.Reference=1001",
                                "Finish cPlayer2.OpenItem False",
                                "Start Set cPlayer2.InitialVolume 70",
                                "Finish Set cPlayer2.InitialVolume",
                            }));
}

} // namespace
} // namespace orvale
