/*
 * Drives a uPlayer3 face from both ends and reads back what it shows. The fixture gives it a
 * cPlayer on the pump's virtual clock, so pump.advance moves playback and the position reports the
 * face follows, while made-up mouse events are sent straight to the face or its parts. Signals the
 * face raises are collected in order as short strings in events, and drags counts the drags it
 * starts. Tests compare these with the player's status and with the face's texts, pixels and
 * geometry. A test binds the player with SetPlayer itself, some only after cueing a cart.
 */
#include "cartbank/PropertyBag.h"
#include "engine/controls/HoverCommand.h"
#include "engine/controls/NCTAmpBar2.h"
#include "engine/playout/cBasePlayer.h"
#include "engine/playout/cListPlayer.h"
#include "engine/playout/cPlayer.h"
#include "engine/playout/tests/PlayoutTestSupport.h"
#include "engine/playout/uPlayer3.h"
#include <QApplication>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>

namespace orvale {
namespace {

using testing::MakeCart;

// Sends one mouse event at a point local to w. Qt expects the set of held buttons to include the
// button on its press but not on its release, so it is added for a press only; a move passes
// NoButton and names the dragging button in held. sendEvent runs the handlers before it returns,
// so results can be checked on the next line.
void mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint at, Qt::MouseButtons held = Qt::NoButton) {
    if (type == QEvent::MouseButtonPress) held |= button;
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void click(HoverCommand* b) {
    mouse(b, QEvent::MouseButtonPress, Qt::LeftButton, {5, 5});
    mouse(b, QEvent::MouseButtonRelease, Qt::LeftButton, {5, 5});
}

// A player set of the face's player and `others`, for the sweep action.
class SweepSet : public testing::RecordingParent {
public:
    // Filled by makeSet; until then the set is empty and NumberPlayers gives 0.
    std::vector<std::shared_ptr<cPlayer>> players;
    int16_t NumberPlayers() override { return int16_t(players.size()); }
    std::shared_ptr<cPlayer> Player(int16_t index) override {
        // Player numbers count from 1, so number 3 is players[2]; 0 and numbers past the end give
        // none. The range is tested before the subscript.
        return index >= 1 && index <= int16_t(players.size()) ? players[size_t(index - 1)] : nullptr;
    }
};

// A face bound to a player on the virtual clock; every text ten
// pixels a character and sixteen high, fifteen twips a pixel.
struct TestFace : uPlayer3 {
    using uPlayer3::dropEvent;
    using uPlayer3::eventFilter;
};

class PlayerFaceTest : public ::testing::Test {
protected:
    // The player gets its parent and number first. Scale and text measure are then fixed before
    // InitProperties and the resize, so the figures the tests expect do not hang on the fonts or
    // the screen.
    void SetUp() override {
        player->SetParentPlayers(&parent);
        player->Initialise(3, parent.settings);
        face.Kit().SetTwipsPerPixel(15, 15);
        face.Kit().SetTextMeasure([](const QFont&, const QString& t) { return int(t.size()) * 10; },
                                  [](const QFont&) { return 16; });
        face.InitProperties();
        face.show();
        face.resize(399, 300);
        // Replaced so that no menu opens during a test; the sweep test puts in its own version to
        // record the place.
        face.PopupMenu = [](QMenu&, QPoint) {};
        // Counts the request in place of running a drag.
        face.StartDrag = [this] { ++drags; };
        // These five signals share one type, which lets one loop connect them. The lambda takes
        // signal by value because it runs long after the loop variable is gone. SeekClicked has
        // other parameters and is connected on its own below.
        for (auto signal : {&uPlayer3::PlayClicked, &uPlayer3::PauseClicked, &uPlayer3::CueClicked,
                            &uPlayer3::CloseClicked, &uPlayer3::InfoClicked})
            QObject::connect(&face, signal, [this, signal] { events << (signal == &uPlayer3::PlayClicked    ? "Play"
                                                                       : signal == &uPlayer3::PauseClicked ? "Pause"
                                                                       : signal == &uPlayer3::CueClicked   ? "Cue"
                                                                       : signal == &uPlayer3::CloseClicked ? "Close"
                                                                                                           : "Info"); });
        QObject::connect(&face, &uPlayer3::SeekClicked, [this](int16_t button, float position) {
            events << QStringLiteral("Seek %1 %2").arg(button).arg(position);
        });
        // Of the four arguments only y is kept, so a press at row 64 is recorded as "Down 64".
        for (auto signal : {&uPlayer3::MouseDown, &uPlayer3::MouseMove, &uPlayer3::MouseUp})
            QObject::connect(&face, signal, [this, signal](int16_t&, int16_t&, float&, float& y) {
                events << QStringLiteral("%1 %2")
                              .arg(signal == &uPlayer3::MouseDown ? "Down" : signal == &uPlayer3::MouseMove ? "Move" : "Up")
                              .arg(y);
            });
    }
    // After makeSet(4) the face's player is also in parent.players and is terminated twice, so
    // Terminate has to bear a second call.
    void TearDown() override {
        player->Terminate();
        for (auto& p : parent.players) p->Terminate();
    }
    // Players 1 to n of the set; the face's player is number 3.
    void makeSet(int n) {
        // Players are appended in number order because SweepSet::Player finds number j at place j
        // - 1. Number 3 was given its parent and number in SetUp and is only added here.
        for (int16_t j = 1; j <= n; ++j) {
            auto p = j == 3 ? player : std::make_shared<cPlayer>(pump.engine);
            if (j != 3) {
                p->SetParentPlayers(&parent);
                p->Initialise(j, parent.settings);
            }
            parent.players.push_back(p);
        }
    }

    // The cast is unchecked: the name must be that of a HoverCommand part.
    HoverCommand* button(const char* name) { return static_cast<HoverCommand*>(face.Part(QLatin1String(name))); }
    QLabel* label(const char* name) { return static_cast<QLabel*>(face.Part(QLatin1String(name))); }
    // A cart with an intro end, an extro and a hook.
    std::shared_ptr<cHardDiskItem> cart(double seconds = 30) {
        auto c = MakeCart(QStringLiteral("1234"), seconds);
        // With the default 30 seconds this gives an intro from 0 to 3, a main section from 3 to 20
        // and an extro from 20 to 30; the countdown tests reckon with these bounds.
        c->SetIntroEnd(3);
        c->SetExtro(20);
        c->SetArtistName(1, QStringLiteral("Artist"));
        return c;
    }

    // Declared before the player, which is built from pump.engine: members are made in this order
    // and destroyed in reverse, so the engine is there for the player's whole life.
    testing::AudioTestPump pump;
    SweepSet parent;
    std::shared_ptr<cPlayer> player = std::make_shared<cPlayer>(pump.engine);
    TestFace face;
    QStringList events;
    int drags = 0;
};

TEST_F(PlayerFaceTest, LaysItselfOutAtItsHeldHeight) {
    // SetUp asked for a height of 300 and the next line asks for 40; both end at 118, so only the
    // width follows a resize.
    EXPECT_EQ(face.height(), 118);
    face.resize(399, 40);
    EXPECT_EQ(face.height(), 118);
    EXPECT_EQ(button("hovPlay")->geometry(), QRect(5, 88, 95, 25));
    // The buttons keep 5 pixels to the edges: 299 + 95 is 394 of 399 across, and 88 + 25 is 113 of
    // 118 down.
    EXPECT_EQ(button("hovEject")->geometry(), QRect(299, 88, 95, 25));
    EXPECT_EQ(label("lblTimePlayed")->geometry(), QRect(321, 5, 58, 22));
    EXPECT_EQ(face.Part("nctRightLevel")->geometry(), QRect(388, 4, 6, 58));
    EXPECT_TRUE(face.findChildren<QTimer*>().isEmpty());   // the face runs no timer
}

TEST_F(PlayerFaceTest, ScreenRectangleInTheContainersScale) {
    const QPoint corner = face.mapToGlobal(QPoint(0, 0));
    face.ContainerScaleMode = 3;   // pixels
    EXPECT_EQ(face.ScreenLeft(), corner.x());
    EXPECT_EQ(face.ScreenWidth(), 399);
    face.ContainerScaleMode = 0;   // none: twips
    EXPECT_EQ(face.ScreenLeft(), corner.x() * 15);
    EXPECT_EQ(face.ScreenWidth(), 399 * 15);
    // The held height of 118 pixels times the 15 twips set in SetUp.
    EXPECT_EQ(face.ScreenHeight(), 1770);
}

TEST(PlayerFaceDesign, ADesignedFaceShowsItsOwnSamplePlayer) {
    uPlayer3 designed;
    // Cleared before InitProperties. No SetPlayer follows, so the player found below is one the
    // face made for itself.
    designed.UserMode = false;
    designed.InitProperties();
    designed.show();
    ASSERT_TRUE(designed.Player());
    EXPECT_EQ(designed.Player()->Reference(), 1);
    EXPECT_EQ(designed.LargeTimeMode(), ltmIntro);
    EXPECT_EQ(designed.LargeTimeText(), "12");
    EXPECT_FALSE(designed.Part("picLargeTime")->isHidden());
}

TEST_F(PlayerFaceTest, BindingFollowsThePlayersStatusAndNoneIsIgnored) {
    // Cued before the face is bound, so the texts must come from the player's state at SetPlayer
    // and not from an event the face has heard.
    ASSERT_TRUE(player->CueItem(cart()));
    face.SetPlayer(player);
    EXPECT_EQ(face.ShownLines(), (QStringList{"Title 1234", "Artist", "1234"}));
    // A child counts as visible only when its parents are too, so the second half lets the check
    // pass if the face itself is not visible. The other tests use isHidden, which does not depend
    // on the parents.
    EXPECT_TRUE(face.Part("picPosition")->isVisible() || !face.isVisible());
    EXPECT_EQ(face.LargeTimeMode(), ltmIntro);   // cued before the intro end: the countdown shows
    // At position 0 the whole 3 seconds to the intro end are left.
    EXPECT_EQ(face.LargeTimeText(), "3");
    face.SetPlayer(nullptr);
    EXPECT_EQ(face.Player(), player);
    // A locked player holds no cart: the display box shows it closed.
    player->LockPlayer();
    EXPECT_EQ(face.ShownLines(), QStringList{"Empty"});
    EXPECT_FALSE(face.Part("picLocked")->isHidden());
    player->UnLockPlayer();
    EXPECT_TRUE(face.Part("picLocked")->isHidden());
}

TEST_F(PlayerFaceTest, TransportButtonsRaiseThenActOnlyWhileProcessingCommands) {
    face.SetPlayer(player);
    click(button("hovPlay"));
    click(button("hovCue"));
    EXPECT_TRUE(events.isEmpty());   // no cart: nothing
    click(button("hovInfo"));        // Info always
    EXPECT_EQ(events, QStringList{"Info"});
    events.clear();

    ASSERT_TRUE(player->OpenItem(cart(), 100));
    click(button("hovCue"));
    EXPECT_EQ(player->Status(), psCued);
    click(button("hovPlay"));
    EXPECT_EQ(player->Status(), psPlaying);
    // From here the buttons still raise their signals but no longer act: Pause and Close are
    // recorded below while the player goes on playing.
    face.SetProcessCommands(false);
    click(button("hovPause"));
    click(button("hovEject"));
    EXPECT_EQ(player->Status(), psPlaying);
    face.SetProcessCommands(true);
    click(button("hovEject"));
    EXPECT_EQ(player->Status(), psClosed);
    // The first "Close" is the eject pressed with commands off, the second the one that closed the
    // player.
    EXPECT_EQ(events, (QStringList{"Cue", "Play", "Pause", "Close", "Close"}));
}

TEST_F(PlayerFaceTest, CountdownBarAndLabelsFollowThePosition) {
    face.SetPlayer(player);
    ASSERT_TRUE(player->PlayItem(cart()));
    pump.advance(1.0);
    EXPECT_EQ(face.LargeTimeMode(), ltmIntro);
    // One second in, 2 of the 3 intro seconds are left.
    EXPECT_EQ(face.LargeTimeText(), "2");
    // The played time and the large countdown take turns: the label is hidden while the countdown
    // shows and comes back when its mode is ltmHidden.
    EXPECT_TRUE(label("lblTimePlayed")->isHidden());
    EXPECT_TRUE(face.EndingText().startsWith("-"));   // the remaining time and the short ending
    const int introFill = face.PlayedBarEnd();
    // During the intro the bar stands for the intro alone, not the cart: 1 of 3 seconds fills a
    // third of 387 pixels, 129, give or take 6. Measured on the 30 seconds it would be about 13.
    EXPECT_NEAR(introFill, 387 / 3, 6);
    pump.advance(3.0);   // 4 s: the main section, 16 s before the extro
    EXPECT_EQ(face.LargeTimeMode(), ltmHidden);
    EXPECT_FALSE(label("lblTimePlayed")->isHidden());
    EXPECT_EQ(face.PlayedText(), "0:04.0");
    pump.advance(7.5);   // 11.5 s: 8.5 s before the extro
    EXPECT_EQ(face.LargeTimeMode(), ltmEarlyExtro);
    // Half seconds go up: 8.5 left shows as 9, and 4.5 left at 15.5 s shows as 5.
    EXPECT_EQ(face.LargeTimeText(), "9");
    pump.advance(4.0);   // 15.5 s
    EXPECT_EQ(face.LargeTimeMode(), ltmNearExtro);
    EXPECT_EQ(face.LargeTimeText(), "5");
    // A seek backwards shortens the fill; the face shows the fill's colour.
    const int before = face.PlayedBarEnd();
    player->SetSecondsPlayed(2.0f);
    // The clock moves on a little so that the seek has reached the face before it is read.
    pump.advance(0.05);
    EXPECT_LT(face.PlayedBarEnd(), before);
    EXPECT_EQ(face.Face().pixel(6 + face.PlayedBarEnd() + 2, 70), qRgb(91, 119, 177));   // erased beyond the end
    EXPECT_EQ(face.Face().pixel(7, 70), qRgb(128, 255, 128));                            // intro green
    EXPECT_EQ(face.MarkerPlace().y(), 78);
}

TEST_F(PlayerFaceTest, OnlyTheChangedPartOfTheFaceIsRepaintedOnAPositionReport) {
    face.SetPlayer(player);
    ASSERT_TRUE(player->PlayItem(cart(60)));
    pump.advance(5.0);
    // Works off the paint events still waiting from the start of play, so that the spy sees only
    // those of the next 0.1 s.
    QApplication::processEvents();
    struct PaintSpy : QObject {
        QRegion painted;
        // Adds up the painted regions and returns false, so the face still gets the event and
        // paints as usual.
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    } spy;
    face.installEventFilter(&spy);
    const int fill = face.PlayedBarEnd();
    pump.advance(0.1);
    ASSERT_GT(face.PlayedBarEnd(), fill);
    QApplication::processEvents();
    face.removeEventFilter(&spy);
    // At most the bar's few new pixels and the marker's old and new places.
    ASSERT_FALSE(spy.painted.isEmpty());
    EXPECT_LE(spy.painted.boundingRect().height(), 20);
    EXPECT_GE(spy.painted.boundingRect().top(), 62);
    int area = 0;
    // The rectangles of a QRegion do not overlap, so their areas add up to the exact number of
    // pixels.
    for (const QRect& r : spy.painted) area += r.width() * r.height();
    // 182 pixels for the marker plus 36 for the fill, 218 in all; a repaint of the whole face
    // would be 399 by 118, or 47082.
    EXPECT_LE(area, 2 * 13 * 7 + 4 * 9);   // the marker's two places and the fill's new pixels
}

TEST_F(PlayerFaceTest, PlayHookModeShowsTheHookCountdownAndNoBox) {
    face.SetPlayer(player);
    auto c = cart();
    // The hook starts at 5 s, after the intro end at 3.
    c->HookStart = 5;
    c->HookEnd = 25;
    ASSERT_TRUE(player->PlayItemHook(c));
    pump.advance(0.5);
    // Only the start is compared, so the check does not hang on the digits behind the colon.
    EXPECT_TRUE(face.ShownCaption().startsWith("HOOK 00:"));
    EXPECT_TRUE(face.Part("picLargeTime")->isHidden());
    EXPECT_FALSE(label("lblTimePlayed")->isHidden());
}

// The marker drag reports the fraction of the cart's audio length and moves
// the player to the same fraction of its total length.
TEST_F(PlayerFaceTest, MarkerDragAndRightClickSeekTheWholeLength) {
    face.SetPlayer(player);
    auto c = cart(30);
    // Audio of 30 s in a total of 40 s keeps the two scales apart: the drag of 193 pixels in 387
    // must be reported as about 14.96 s, yet take the player to about 19.95 s. With equal lengths
    // a mix-up would go unseen.
    c->TotalLength = 40;   // the file runs on past the audio's end
    ASSERT_TRUE(player->PlayItem(c));
    QWidget* marker = face.Part("picPosition");
    const QPoint start = marker->pos();
    mouse(marker, QEvent::MouseButtonPress, Qt::LeftButton, {6, 3});
    mouse(marker, QEvent::MouseMove, Qt::NoButton, {6 + 387 / 2, 3}, Qt::LeftButton);
    mouse(marker, QEvent::MouseButtonRelease, Qt::LeftButton, {6 + 387 / 2, 3});
    // Press, move and release together leave a single entry, so the marker raises one seek for the
    // drag and none of the face's own mouse signals.
    ASSERT_EQ(events.size(), 1);
    // The third word of the "Seek button position" entry is the position in seconds.
    EXPECT_NEAR(events[0].section(' ', 2).toFloat(), 30.0f * (387 / 2) / 387, 0.01);   // of AudioLength
    pump.advance(0.05);
    EXPECT_NEAR(player->SecondsPlayed(), 40.0f * (387 / 2) / 387, 0.1);                // of TotalLength
    events.clear();
    // Dragged to the far right: nothing raised, nothing sought.
    ASSERT_LT(marker->pos().x(), start.x() + 387);
    mouse(marker, QEvent::MouseButtonPress, Qt::LeftButton, {6, 3});
    mouse(marker, QEvent::MouseMove, Qt::NoButton, {6 + 400, 3}, Qt::LeftButton);
    mouse(marker, QEvent::MouseButtonRelease, Qt::LeftButton, {6, 3});
    EXPECT_TRUE(events.isEmpty());

    // The right button on the band: at x 5 or less to 0 (here the position
    // already: nothing raised), past the end to TotalLength.
    player->CloseItem();
    ASSERT_TRUE(player->OpenItem(c, 100));
    events.clear();
    mouse(&face, QEvent::MouseButtonPress, Qt::RightButton, {3, 84});
    mouse(&face, QEvent::MouseButtonPress, Qt::RightButton, {500, 65});
    // One entry for two clicks, from the second: button 2 and the 40 s of TotalLength, not the 30
    // s of audio.
    EXPECT_EQ(events, QStringList{"Seek 2 40"});
    events.clear();
    face.SetProcessCommands(false);
    const float before = player->SecondsPlayed();
    // The band's zero is at x 5, so this is 129 of 387 pixels, a third, or 13.33 of 40 s. With
    // commands off the seek is reported but the player stays where it was.
    mouse(&face, QEvent::MouseButtonPress, Qt::RightButton, {5 + 129, 70});
    EXPECT_EQ(events, QStringList{QStringLiteral("Seek 2 %1").arg(float(129.0 / 387 * 40))});
    pump.advance(0.05);
    EXPECT_EQ(player->SecondsPlayed(), before);
}

TEST_F(PlayerFaceTest, MouseOutsideTheBandGoesToTheHostAndALeftDragStartsTheFacesOwn) {
    face.SetPlayer(player);
    // Rows 65 to 84 are the position band. A left press there raises neither Down nor Up, so of
    // the four rows only 64 and 85 are recorded.
    for (int y : {64, 65, 84, 85}) {
        mouse(&face, QEvent::MouseButtonPress, Qt::LeftButton, {50, y});
        mouse(&face, QEvent::MouseButtonRelease, Qt::LeftButton, {50, y});
    }
    EXPECT_EQ(events, (QStringList{"Down 64", "Up 64", "Down 85", "Up 85"}));
    ASSERT_TRUE(player->CueItem(cart()));
    mouse(&face, QEvent::MouseButtonPress, Qt::LeftButton, {50, 30});
    // 4 across and 3 down from the press point; the next move, 10 across, is far enough to start
    // the drag.
    mouse(&face, QEvent::MouseMove, Qt::NoButton, {54, 33}, Qt::LeftButton);
    EXPECT_EQ(drags, 0);   // within 5 pixels
    mouse(&face, QEvent::MouseMove, Qt::NoButton, {60, 30}, Qt::LeftButton);
    EXPECT_EQ(drags, 1);
    // The time labels' mouse activity is the face's, at face points.
    events.clear();
    mouse(label("lblTimeRemaining"), QEvent::MouseButtonPress, Qt::LeftButton, {4, 4});
    // The label's row 4 is reported as 30, its place on the face, with the label's top at row 26.
    EXPECT_EQ(events.first(), "Down 30");
}

TEST_F(PlayerFaceTest, DropsOnAPartArriveAtTheFacesPoint) {
    face.SetPlayer(player);
    QList<QPointF> points;
    // The two points are compared only with each other, so the unit they are reported in does not
    // matter here.
    QObject::connect(&face, &uPlayer3::OLEDragDrop,
                     [&](const QMimeData*, int32_t&, int16_t&, int16_t&, float& x, float& y) { points << QPointF(x, y); });
    QMimeData data;
    data.setText(QStringLiteral("!HVHardDiskItem Reference=\"1234\""));
    QLabel* played = label("lblTimePlayed");
    QDropEvent onLabel(QPointF(4, 6), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    // The label's drop is handed straight to the face's filter in the label's own coordinates. The
    // second drop adds the label's place by hand, so both must report one point.
    face.eventFilter(played, &onLabel);
    QDropEvent onFace(QPointF(played->x() + 4, played->y() + 6), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    face.dropEvent(&onFace);
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(points[0], points[1]);
}

TEST_F(PlayerFaceTest, ButtonPicturesFollowTheStatusAndTheHostsEjectAnswer) {
    face.SetPlayer(player);
    // The pictures of a face whose player is closed serve as the model of the disabled look for
    // the checks at the end.
    const QImage closedEject = button("hovEject")->NormalPicture();
    const QImage closedPlay = button("hovPlay")->NormalPicture();
    ASSERT_FALSE(closedEject.isNull());
    ASSERT_TRUE(player->CueItem(cart()));
    EXPECT_NE(button("hovPlay")->NormalPicture(), closedPlay);
    EXPECT_NE(button("hovEject")->NormalPicture(), closedEject);
    // The host answers through the bool reference. It is connected after the cued pictures were
    // compared, so its refusal first counts when PlayItem changes the status.
    QObject::connect(&face, &uPlayer3::CheckButtonEnabledState, [](enPlayerStatus which, bool& enabled) {
        if (which == psClosed) enabled = false;
    });
    ASSERT_TRUE(player->PlayItem());
    EXPECT_EQ(button("hovEject")->NormalPicture(), closedEject);   // "diseject"
    EXPECT_EQ(button("hovPlay")->NormalPicture(), closedPlay);     // "display" while not looping
}

TEST_F(PlayerFaceTest, LevelMetersAndPropertiesStored) {
    face.SetPlayer(player);
    ASSERT_TRUE(player->PlayItem(cart()));
    pump.advance(0.5);
    EXPECT_GT(static_cast<NCTAmpBar2*>(face.Part("nctLeftLevel"))->MeterLevel(), 0);
    player->CloseItem();
    // Read without moving the clock: closing itself brings the meter to 0, not a later level
    // report.
    EXPECT_EQ(static_cast<NCTAmpBar2*>(face.Part("nctLeftLevel"))->MeterLevel(), 0);

    face.SetTextColour(0x000000FF);
    face.SetDisplayDescription(true);
    cPropertyBag bag;
    face.WriteProperties(bag);
    // TextColour was changed as well but is not among the keys written, so the loaded face has
    // 0x00FFFFFF again.
    EXPECT_EQ(bag.Values.keys(), QStringList{"DisplayDescription"});   // defaults are not stored
    uPlayer3 loaded;
    loaded.ReadProperties(bag);
    EXPECT_TRUE(loaded.DisplayDescription());
    EXPECT_EQ(loaded.TextColour(), 0x00FFFFFF);
}

TEST_F(PlayerFaceTest, SweepLinksToTheOnlyCandidateOrOffersAMenu) {
    makeSet(4);
    face.SetPlayer(player);
    ASSERT_TRUE(player->CueItem(cart()));
    // A point no menu opens at: while it stays (-1, -1), PopupMenu has not been called.
    QPoint poppedAt(-1, -1);
    face.PopupMenu = [&](QMenu&, QPoint at) { poppedAt = at; };
    // The sweep button acts on the press, so no release is sent in this test.
    mouse(button("hovSweep"), QEvent::MouseButtonPress, Qt::LeftButton, {4, 4});
    EXPECT_EQ(poppedAt, QPoint(-1, -1));   // no candidate: nothing
    EXPECT_FALSE(player->LinkedToPlayer());

    // One playing player before the extro point: linked at once, no menu.
    ASSERT_TRUE(parent.players[0]->PlayItem(MakeCart(QStringLiteral("2001"), 30)));
    pump.advance(1.0);
    mouse(button("hovSweep"), QEvent::MouseButtonPress, Qt::LeftButton, {4, 4});
    EXPECT_EQ(poppedAt, QPoint(-1, -1));
    ASSERT_TRUE(player->LinkedToPlayer());
    EXPECT_TRUE(button("hovSweep")->ToolTipText().startsWith("Linked to Player 1-Title 2001"));
    // Pressed again: unlinked.
    mouse(button("hovSweep"), QEvent::MouseButtonPress, Qt::LeftButton, {4, 4});
    EXPECT_FALSE(player->LinkedToPlayer());
    EXPECT_EQ(button("hovSweep")->ToolTipText(), "SuperSweep");

    // Two candidates: the menu, left-aligned at the button's right edge.
    ASSERT_TRUE(parent.players[3]->PlayItem(MakeCart(QStringLiteral("2004"), 30)));
    pump.advance(0.5);
    mouse(button("hovSweep"), QEvent::MouseButtonPress, Qt::LeftButton, {4, 4});
    EXPECT_EQ(face.SweepMenuItems(), (QStringList{"1: Title 2001", "4: Title 2004"}));
    EXPECT_EQ(poppedAt, face.mapToGlobal(QPoint(2 + 18, 19)));
    // The choice is the place in the menu counted from 1, not the player's number: item 2 is "4:
    // Title 2004".
    face.ChooseSweepItem(2);
    ASSERT_TRUE(player->LinkedToPlayer());
    // The link is to the base player inside the cPlayer, not to the cPlayer.
    EXPECT_EQ(player->LinkedToPlayer(), parent.players[3]->BasePlayer());
}

TEST_F(PlayerFaceTest, ListModeCaptions) {
    face.SetPlayer(player);
    ASSERT_TRUE(player->ListAddItem(cart(), hlitFull));
    ASSERT_TRUE(player->ListAddItem(MakeCart(QStringLiteral("2002"), 30), hlitFull));
    ASSERT_TRUE(player->CueItem());
    EXPECT_EQ(face.ShownCaption(), "LIST");
    // Closed and emptied first, so that the hook is the only item when the caption is read again.
    player->CloseItem();
    player->ListClearItems();
    auto hook = cart();
    hook->HookStart = 5;
    hook->HookEnd = 10;
    ASSERT_TRUE(player->ListAddItem(hook, hlitHook));
    ASSERT_TRUE(player->CueItem());
    EXPECT_EQ(face.ShownCaption(), "HOOK");
}

TEST_F(PlayerFaceTest, LongCartsWidenTheTimeLabelsUntilClosed) {
    face.SetPlayer(player);
    auto c = cart(2);
    c->AudioEnd = 3600;   // the length is read from the cart, not the file
    ASSERT_TRUE(player->OpenItem(c, 100));
    EXPECT_EQ(label("lblTimePlayed")->width(), 82);
    // The 24 pixels the label gains, from 58 to 82, are taken from the display box, 295 down to
    // 271; closing gives them back.
    EXPECT_EQ(face.Layout().DisplayBoxWidth, 271);
    player->CloseItem();
    EXPECT_EQ(label("lblTimePlayed")->width(), 58);
    EXPECT_EQ(face.Layout().DisplayBoxWidth, 295);
}

} // namespace
} // namespace orvale
