/*
 * Drives the pad window through its toolbar commands, mouse events and timer handler, and checks
 * the run, labels, buttons and highlights that result. Each test first calls load, which gives
 * both pads the store and the player set; cart then fills the store and append puts carts on a
 * pad. Dialogs do not wait for a user: an answer is queued before the command that asks for it,
 * and the prompts shown are recorded for checking. Time passes on the engine's virtual clock.
 */
#include "cartbank/cAudioSettings.h"
#include "components/directory/DirectoryObject.h"
#include "engine/controls/uHardDiskItem3.h"
#include "engine/playout/cPlayer.h"
#include "engine/playout/cPlayers.h"
#include "engine/playout/tests/PadTestSupport.h"
#include "engine/playout/tests/PlayoutTestSupport.h"
#include "engine/playout/uPad.h"
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>

namespace orvale {
namespace {

using testing::MakeCart;

class PadWindowTest : public ::testing::Test {
protected:
    void load(int32_t count) {
        testing::LoadPlayers(players, count);
        for (uPad* p : {&pad, &other}) {
            p->SetPlayoutSysAudio(store);
            p->SetPlayers(&players);
            // The layout test works out its rows from this height of 300 pixels.
            p->resize(320, 300);
        }
        host.show();
    }
    void cart(const QString& reference, double seconds, float extro, float hookStart = 0, float hookEnd = 0) {
        testing::PutPadCart(*store, reference, seconds, extro, hookStart, hookEnd);
    }
    void append(uPad& p, std::initializer_list<const char*> references) {
        for (const char* r : references) {
            bool update = true;
            p.AppendCart(QString::fromLatin1(r), update);
        }
    }
    bool enabled(const char* key) { return pad.ToolbarButton(QLatin1String(key))->isEnabled(); }
    // The pad's 100 ms timer on the virtual clock.
    void tick(double seconds) {
        // Adding 0.5 rounds to the nearest step, so 4.2 seconds give 42 steps even if the product
        // falls just short of 42. The clock moves before the handler is called, so each call sees
        // the new position.
        for (int i = 0; i < int(seconds * 10 + 0.5); ++i) {
            pump.advance(0.1);
            pad.tmrActive_Timer();
        }
    }
    // A press and a move past the drag threshold on the button: its drag
    // runs through the button's drag runner.
    static void dragButton(uHardDiskItem3* button) {
        // The pointer goes from x 10 to x 40 with the left button held. Both events are sent and
        // not posted, so the whole drag, its drop included, is over when this returns.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(button, &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(40, 10), QPointF(40, 10), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(button, &move);
    }
    QStringList references(uPad& p) {
        QStringList out;
        for (const auto& item : p.Run().Items()) out << item->Reference;
        return out;
    }

    // Members are destroyed from last to first: both pads go before their host, which would
    // otherwise delete them as its children, and before the players and the engine.
    testing::AudioTestPump pump;
    cPlayers players{pump.engine};
    std::shared_ptr<testing::ExportCartStore> store = std::make_shared<testing::ExportCartStore>();
    QWidget host;   // the window the pads sit on
    uPad pad{&host};
    uPad other{&host};
};

TEST_F(PadWindowTest, ToolbarAndStripFollowTheRun) {
    load(2);
    EXPECT_EQ(pad.PadTimeLabel()->text(), QStringLiteral("No Items"));
    for (const char* key : {"play", "new", "export", "save"}) EXPECT_FALSE(enabled(key)) << key;
    EXPECT_TRUE(enabled("open"));
    EXPECT_TRUE(enabled("pause"));
    cart(QStringLiteral("1"), 20, 15);
    cart(QStringLiteral("2"), 12, 10);
    append(pad, {"1", "2"});
    pad.ToolbarCommand(QStringLiteral("PAUSE"));   // keys in any case
    EXPECT_EQ(pad.Run().Count(), 3);
    EXPECT_EQ(pad.PadTimeLabel()->text(), QStringLiteral("3 Items - Total Time:"));
    // With two players each cart counts up to its segue point, 15 + 10 seconds, and the pause adds
    // nothing.
    EXPECT_EQ(pad.RemainingLabel()->text(), QStringLiteral("00:00:25"));
    for (const char* key : {"play", "new", "export", "save"}) EXPECT_TRUE(enabled(key)) << key;

    pad.ToolbarCommand(QStringLiteral("play"));
    ASSERT_TRUE(pad.Run().Running());
    EXPECT_EQ(pad.PadTimeLabel()->text(), QStringLiteral("3 Items - Time Remaining:"));
    // Play stays enabled during a run because the same button then stops it.
    EXPECT_TRUE(enabled("play"));
    EXPECT_FALSE(enabled("new"));
    EXPECT_FALSE(enabled("export"));
    EXPECT_EQ(pad.PlayImageKey(), QStringLiteral("stop"));
    EXPECT_TRUE(pad.ActiveTimer()->isActive());
    EXPECT_EQ(pad.ActiveTimer()->interval(), 100);
    pad.ToolbarCommand(QStringLiteral("new"));   // disabled: no question
    EXPECT_TRUE(testing::Ui().Shown().empty());

    pad.ToolbarCommand(QStringLiteral("play"));
    EXPECT_FALSE(pad.Run().Running());
    EXPECT_EQ(pad.PlayImageKey(), QStringLiteral("play"));
    EXPECT_FALSE(pad.ActiveTimer()->isActive());

    pad.ToolbarCommand(QStringLiteral("loop"));
    pad.ToolbarCommand(QStringLiteral("hook"));
    EXPECT_TRUE(pad.Run().LoopMode);
    EXPECT_TRUE(pad.ToolbarButton(QStringLiteral("hook"))->isChecked());
    // Answers are queued ahead of the question: No leaves the three items in place, and Yes clears
    // them together with the loop and hook settings.
    testing::Ui().QueueResult(platform::mb::No);
    pad.ToolbarCommand(QStringLiteral("new"));
    EXPECT_EQ(pad.Run().Count(), 3);
    testing::Ui().QueueResult(platform::mb::Yes);
    pad.ToolbarCommand(QStringLiteral("new"));
    EXPECT_EQ(testing::Ui().Prompts(), QStringList({"Clear the Pad?", "Clear the Pad?"}));
    EXPECT_EQ(pad.Run().Count(), 0);
    EXPECT_FALSE(pad.Run().LoopMode);
    EXPECT_FALSE(pad.ToolbarButton(QStringLiteral("loop"))->isChecked());
    EXPECT_FALSE(pad.ToolbarButton(QStringLiteral("hook"))->isChecked());
    EXPECT_EQ(pad.RemainingLabel()->text(), QString());
    EXPECT_EQ(pad.PadTimeLabel()->text(), QStringLiteral("No Items"));
}

TEST_F(PadWindowTest, SaveButtonShowsWithTheUsersPermission) {
    load(2);
    auto user = std::make_shared<components::DirectoryUser>(QStringLiteral("anna"),
                                                            components::CartPermissions(1, QString()), false);
    QAction* save = pad.ToolbarButton(QStringLiteral("save"));
    EXPECT_TRUE(save->isVisible());   // as designed, without a user
    pad.SetCurrentUser(user);
    EXPECT_FALSE(save->isVisible());
    user->SetPermission(QStringLiteral("savesharedpadruns"), true);
    EXPECT_TRUE(save->isVisible());
    cart(QStringLiteral("1"), 5, 4);
    // With an item on the pad there is something to save, so it is the hidden button that stops
    // the save command below, not an empty run.
    append(pad, {"1"});
    user->SetPermission(QLatin1String(components::DirectoryUser::SaveSharedPadRuns), false);
    EXPECT_FALSE(save->isVisible());
    pad.ToolbarCommand(QStringLiteral("save"));   // hidden: no dialog
    EXPECT_TRUE(testing::Ui().Shown().empty());

    // A user the pad no longer shows changes nothing.
    auto next = std::make_shared<components::DirectoryUser>(QStringLiteral("ben"),
                                                            components::CartPermissions(1, QString()), false);
    next->SetPermission(QLatin1String(components::DirectoryUser::SaveSharedPadRuns), true);
    pad.SetCurrentUser(next);
    EXPECT_TRUE(save->isVisible());
    // If the pad still followed the first user, this would hide the button that the second user's
    // permission shows.
    user->SetPermission(QLatin1String(components::DirectoryUser::SaveSharedPadRuns), false);
    EXPECT_TRUE(save->isVisible());
}

TEST_F(PadWindowTest, CartListDialogsSaveAndLoadTheRun) {
    load(2);
    // No file name has been queued, so the open dialog returns as cancelled and the run stays
    // empty.
    pad.ToolbarCommand(QStringLiteral("open"));   // cancelled
    ASSERT_EQ(testing::Ui().Shown().size(), 1u);
    EXPECT_EQ(testing::Ui().Shown()[0].kind, platform::ShownMessage::Open);
    EXPECT_EQ(testing::Ui().Shown()[0].prompt, QStringLiteral("Select the file to Load into the Pad"));
    EXPECT_EQ(testing::Ui().Shown()[0].filter, QStringLiteral("Cart Lists (*.CLS)"));
    EXPECT_EQ(pad.Run().Count(), 0);

    cart(QStringLiteral("7"), 5, 4);
    cart(QStringLiteral("8"), 5, 4);
    append(pad, {"7", "-1", "8"});
    const QString name = QDir(testing::MachineRoot()).filePath(QStringLiteral("run"));
    testing::Ui().QueueText(name);   // the default extension is added
    pad.ToolbarCommand(QStringLiteral("save"));
    EXPECT_EQ(testing::Ui().Shown().back().prompt, QStringLiteral("Select the file to Save Pad the into"));
    EXPECT_EQ(testing::ReadFile(name + QStringLiteral(".CLS")), QByteArray("7\r\n<PAUSE>\r\n8\r\n"));

    testing::Ui().QueueText(name + QStringLiteral(".CLS"));
    pad.ToolbarCommand(QStringLiteral("open"));   // appended after what is there
    EXPECT_EQ(references(pad), QStringList({"7", "<PAUSE>", "8", "7", "<PAUSE>", "8"}));
    EXPECT_EQ(pad.PadTimeLabel()->text(), QStringLiteral("6 Items - Total Time:"));

    // Forgets the dialogs shown so far, so that the prompts compared below are those of the next
    // two commands.
    testing::Ui().Clear();
    testing::Ui().QueueResult(platform::mb::Yes);
    pad.ToolbarCommand(QStringLiteral("new"));
    // An empty pad disables the button, which would stop the command early; it is enabled by hand
    // to reach the command's own check for an empty run.
    pad.ToolbarButton(QStringLiteral("save"))->setEnabled(true);
    pad.ToolbarCommand(QStringLiteral("save"));
    EXPECT_EQ(testing::Ui().Prompts(), QStringList({"Clear the Pad?", "There is nothing on the pad to save"}));
    EXPECT_EQ(testing::Ui().Shown().back().style, platform::mb::Exclamation);
}

TEST_F(PadWindowTest, LayoutFillsTheCartAreaWithRowsAndKeepsItsMinimum) {
    load(2);
    for (int i = 1; i <= 10; ++i) {
        cart(QString::number(i), 5, 4);
        append(pad, {qPrintable(QString::number(i))});
    }
    // 300 pixels high: a cart area of 3510 twips holds rows of 420 with gaps
    // of 30; the eighth row starts inside and is cut by the lower edge.
    EXPECT_EQ(pad.VisibleRows(), 8);
    // A row and its gap take 450 twips, so the eighth row starts at 7 x 450 = 3150 and would end
    // at 3570, past the area's 3510. Appending keeps one row free below the last item: at offset 3
    // the first seven rows hold items 4 to 10 and the eighth is empty.
    EXPECT_EQ(pad.ShownButtons(), 7);       // the last item on the last row but one
    EXPECT_EQ(pad.Run().ScrollOffset, 3);
    EXPECT_EQ(pad.Button(7)->hdItem()->Reference, QStringLiteral("10"));
    // Ten items and one empty row, less the eight visible rows, leave three steps to scroll.
    EXPECT_EQ(pad.ScrollBar()->maximum(), 3);
    EXPECT_EQ(pad.ScrollBar()->value(), 3);

    pad.ScrollBar()->setValue(0);   // the user scrolls to the top
    EXPECT_EQ(pad.Run().ScrollOffset, 0);
    EXPECT_EQ(pad.ShownButtons(), 8);
    EXPECT_EQ(pad.Button(1)->hdItem()->Reference, QStringLiteral("1"));
    const uHardDiskItem3* last = pad.Button(8);
    EXPECT_LT(last->y(), pad.CartArea()->height());
    EXPECT_GT(last->y() + last->height(), pad.CartArea()->height());
    EXPECT_LE(pad.Button(1)->x() + pad.Button(1)->width(), pad.ScrollBar()->x());
    // The gap of 30 twips is 2 pixels, at 15 twips to the pixel.
    EXPECT_EQ(pad.Button(2)->y() - (pad.Button(1)->y() + pad.Button(1)->height()), 2);

    pad.resize(100, 100);
    // The size asked for is below the minimum, so the pad takes the minimum instead: 3240 / 15 =
    // 216, and 2500 / 15 = 166.67, rounded up to 167.
    EXPECT_EQ(pad.width(), 216);    // 3240 twips
    EXPECT_EQ(pad.height(), 167);   // 2500 twips
    EXPECT_LT(pad.VisibleRows(), 8);
    EXPECT_TRUE(pad.Button(8)->isHidden());
    auto* toolbar = pad.findChild<QToolBar*>("toolbarMain");
    for (QAction* a : toolbar->actions()) {   // every button fits the minimum width
        const QWidget* w = toolbar->widgetForAction(a);
        ASSERT_TRUE(w && w->isVisibleTo(toolbar)) << qPrintable(a->objectName());
        EXPECT_LE(w->geometry().right(), toolbar->width()) << qPrintable(a->objectName());
    }
}

TEST_F(PadWindowTest, TimerStepsThePlaybackAndMovesTheHighlight) {
    load(2);
    cart(QStringLiteral("1"), 20, 15);
    cart(QStringLiteral("2"), 12, 10);
    append(pad, {"1", "2"});
    pad.ToolbarCommand(QStringLiteral("play"));
    ASSERT_TRUE(pad.Run().Running());
    EXPECT_TRUE(pad.Highlight()->isVisibleTo(&pad));
    EXPECT_TRUE(pad.Highlight()->geometry().contains(pad.Button(1)->geometry()));
    // Player 1 is started by hand, and the seconds ticked below count from here.
    ASSERT_TRUE(players.Player(1)->PlayItem());
    tick(1);
    const QString early = pad.RemainingLabel()->text();
    tick(1);
    EXPECT_NE(pad.RemainingLabel()->text(), early);   // refreshed as it plays
    // 6.2 seconds into the first cart the second is already cued. Nine more make 15.2, just past
    // the first cart's segue point at 15, so the run has moved on to item 2 and the highlight with
    // it.
    tick(4.2);
    EXPECT_TRUE(pad.Run().NextCued());
    tick(9);
    EXPECT_EQ(pad.Run().CurrentIndex(), 2);
    EXPECT_TRUE(pad.Highlight()->geometry().contains(pad.Button(2)->geometry()));

    // Items up to the current one stay while it runs.
    pad.ButtonDoubleClicked(1);
    EXPECT_EQ(testing::Ui().Prompts(),
              QStringList{"You cannot remove any previous items, or the\ncurrent item from the pad while it is running."});
    EXPECT_EQ(pad.Run().Count(), 2);
    // Play stops the run here, and the same double click may now remove item 1.
    pad.ToolbarCommand(QStringLiteral("play"));
    pad.ButtonDoubleClicked(1);
    EXPECT_EQ(references(pad), QStringList{"2"});
    EXPECT_FALSE(pad.Highlight()->isVisibleTo(&pad));
}

TEST_F(PadWindowTest, StartMenuOffersThePlayersHoldingCarts) {
    load(2);
    cart(QStringLiteral("1"), 20, 15);
    cart(QStringLiteral("9"), 20, 15);
    append(pad, {"1"});
    enHDInfoLevel level = hiilBasic;
    // Player 1 now holds cart 9, which is not on the pad. An occupied player makes the play
    // command offer a menu; with free players it starts the run at once.
    ASSERT_TRUE(players.Player(1)->PlayItem(store->GetHDItem(QStringLiteral("9"), level), -1));
    QStringList shown;
    QString pick;
    // Stands in for the menu on screen, which would wait for a click. It notes the entries a user
    // would see and returns the one named by pick, or null, as for a dismissed menu, while pick is
    // empty.
    pad.PopupMenu = [&](QMenu& menu) -> QAction* {
        QAction* chosen = nullptr;
        for (QAction* a : menu.actions()) {
            if (a->isVisible() && !a->isSeparator()) shown << a->text();
            if (!pick.isEmpty() && a->objectName() == pick) chosen = a;
        }
        return chosen;
    };
    pad.ToolbarCommand(QStringLiteral("play"));   // dismissed
    EXPECT_EQ(shown, QStringList({"Start after: 'Title 9' in Cart Player &1", "Ignore items in players"}));
    EXPECT_FALSE(pad.Run().Running());
    pick = QStringLiteral("mnuPadStartPlayersIgnore");
    // Ignoring the players leaves cart 9 where it is, so the run starts on the free player 2.
    pad.ToolbarCommand(QStringLiteral("play"));
    ASSERT_TRUE(pad.Run().Running());
    EXPECT_EQ(pad.Run().CurrentPlayer(), 2);
    pad.ToolbarCommand(QStringLiteral("play"));
    // Starting after player 1 takes its cart into the run: 9 goes in front of 1, and player 1
    // becomes the current player.
    pick = QStringLiteral("mnuPadStartPlayer1");
    pad.ToolbarCommand(QStringLiteral("play"));
    EXPECT_EQ(pad.Run().CurrentPlayer(), 1);
    EXPECT_EQ(references(pad), QStringList({"9", "1"}));
}

TEST_F(PadWindowTest, DragsBetweenPadsMoveOrCopyAndWithinAPadReorder) {
    load(2);
    for (const char* r : {"1", "2", "3"}) cart(QString::fromLatin1(r), 5, 4);
    append(pad, {"1", "2", "-1"});
    append(other, {"3"});
    // Each drag of the pad's buttons drops at once on the target the test names.
    uPad* target = &other;
    int targetY = 0;
    bool ctrl = false;
    QString dragged;
    // The runner replaces the system's drag loop: it hovers over the target, drops there and
    // returns the resulting action, from which the source decides whether to remove its item. The
    // buttons belong to rows and not to items, so setting it once on three rows is enough, and the
    // captured references let each drag below choose another target, height and Ctrl state.
    for (int row = 1; row <= 3; ++row)
        pad.Button(row)->Kit().SetDragRunner([&](QWidget*, QMimeData* data, Qt::DropActions) {
            dragged = data->text();
            const int32_t offered = target->DragOver(data, targetY, ctrl);
            // The insertion mark must show exactly when the pad offers to take the drag.
            EXPECT_EQ(offered != 0, target->DragHighlight()->isVisibleTo(target));
            const int32_t effect = target->DropOn(data, targetY, ctrl);
            return dragdrop::ActionOf(effect);
        });

    ctrl = true;
    dragButton(pad.Button(2));   // copied into the other pad, before its item
    EXPECT_EQ(dragged, QStringLiteral("!HVHardDiskItem Reference=\"2\" RandomAudioBaseReference=%1 PadHDItemPosition=2")
                           .arg(pad.Run().RandomAudioBaseReference()));
    EXPECT_EQ(references(other), QStringList({"2", "3"}));
    EXPECT_EQ(references(pad), QStringList({"1", "2", "<PAUSE>"}));
    ctrl = false;
    targetY = 10000;
    dragButton(pad.Button(1));   // moved to the other pad's end
    EXPECT_EQ(references(other), QStringList({"2", "3", "1"}));
    EXPECT_EQ(references(pad), QStringList({"2", "<PAUSE>"}));
    // The drop reports a copy for the pause even without Ctrl, which is what keeps it in the
    // source.
    dragButton(pad.Button(2));   // a pause is not taken there, so the source keeps it
    EXPECT_EQ(references(other), QStringList({"2", "3", "1"}));
    EXPECT_EQ(references(pad), QStringList({"2", "<PAUSE>"}));

    append(pad, {"3"});
    target = &pad;
    // A drop on row 3 makes the item the third of the reordered run, so cart 2 lands after cart 3
    // and not before it: 2, <PAUSE>, 3 becomes <PAUSE>, 3, 2.
    targetY = pad.Button(3)->y() + 5;
    dragButton(pad.Button(1));   // within the pad: reordered, nothing removed
    EXPECT_EQ(references(pad), QStringList({"<PAUSE>", "3", "2"}));
    EXPECT_FALSE(pad.DragHighlight()->isVisibleTo(&pad));

    QMimeData foreign;
    foreign.setText(QStringLiteral("some text"));
    EXPECT_EQ(pad.DragOver(&foreign, 0, false), 0);
    EXPECT_FALSE(pad.DragHighlight()->isVisibleTo(&pad));
    // Such a text has no source item to remove, so a copy is offered even without Ctrl.
    QMimeData browserCart;   // a cart button's text without a pad position
    browserCart.setText(uHardDiskItem3::DragText(QStringLiteral("1")));
    EXPECT_EQ(pad.DragOver(&browserCart, 10000, false), 1);
    const uHardDiskItem3* last = pad.Button(pad.ShownButtons());
    // Far below the items the mark sits at the end of the list, under the last button; the 2
    // pixels allow for the gap between rows.
    EXPECT_GT(pad.DragHighlight()->y(), last->y() + last->height() - 2);
}

TEST_F(PadWindowTest, ExportShowsProgressWithTheToolbarDisabled) {
    load(2);
    cart(QStringLiteral("1"), 1, 1);
    cart(QStringLiteral("2"), 1, 1);
    append(pad, {"1", "2"});
    auto user = std::make_shared<components::DirectoryUser>(QStringLiteral("anna"),
                                                            components::CartPermissions(1, QString()), false);
    pad.SetCurrentUser(user);
    // The pad asks for the target cart through a signal with a reference parameter, and the slot
    // answers by writing into it.
    QObject::connect(&pad, &uPad::GetExportHDRef, [](QString& ref) { ref = QStringLiteral("500"); });
    struct Seen {
        int percent;
        bool toolbar, busy, bar;
    };
    std::vector<Seen> seen;
    QObject::connect(&pad.Run(), &cPadRun::ExportProgress, [&](int32_t p) {
        seen.push_back({p, pad.findChild<QToolBar*>("toolbarMain")->isEnabled(), testing::Ui().WaitCursor(),
                        pad.Progress()->isVisibleTo(&pad)});
    });
    QStringList completed;
    QObject::connect(&pad, &uPad::ExportComplete, [&](QString& ref) {
        completed << ref;
        EXPECT_FALSE(pad.Progress()->isVisibleTo(&pad));
    });
    // Declines the offer to hear the result, so no player may be in use at the end.
    testing::Ui().QueueResult(platform::mb::No);
    pad.ToolbarCommand(QStringLiteral("export"));
    ASSERT_EQ(store->saved.size(), 1u);
    EXPECT_EQ(completed, QStringList{"500"});
    // At least two reports during the work and the closing one, so that the loop below has
    // something to check.
    ASSERT_GE(seen.size(), 3u);
    for (size_t i = 0; i + 1 < seen.size(); ++i) {
        EXPECT_FALSE(seen[i].toolbar);
        EXPECT_TRUE(seen[i].busy);
        EXPECT_TRUE(seen[i].bar);
    }
    // The closing report carries -1 instead of a percentage. By the time it is seen here, the
    // toolbar is enabled again, the wait cursor is gone and the bar is hidden.
    EXPECT_EQ(seen.back().percent, -1);
    EXPECT_TRUE(seen.back().toolbar);
    EXPECT_FALSE(seen.back().busy);
    EXPECT_FALSE(seen.back().bar);
    EXPECT_EQ(testing::Ui().Prompts(), QStringList{"The pad run has been exported to 500\n\nDo you want to hear it?"});
    EXPECT_EQ(players.GetNumberPlayersInUse(), 0);
}

} // namespace
} // namespace orvale
