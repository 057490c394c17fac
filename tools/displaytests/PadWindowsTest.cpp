// The cart browser and two pads as windows on a real display, worked with
// the real pointer and keys: carts dragged from a cart button of the browser
// onto a pad and from one pad onto another (the X server's drag and drop
// between the windows), and the pad's question answered from the keyboard.
// What counts is what each pad's list holds afterwards.
#include "engine/browser/uAudioBrowser.h"
#include "engine/controls/uHardDiskItem3.h"
#include "engine/playout/tests/PadTestSupport.h"
#include "engine/playout/uPad.h"
#include "testsupport/AudioTestPump.h"
#include "tools/displaytests/RealInput.h"
#include "platform/UiService.h"
#include <QAction>
#include <QRegularExpression>
#include <QToolBar>
#include <QWindow>

namespace orvale {
namespace {

using namespace testing::display;

class PadWindows : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped()) return;
        testing::LoadPlayers(players, 2);
        for (int n = 1; n <= 4; ++n) {
            const QString reference = QString::number(n);
            testing::PutPadCart(*store, reference, 5, 4);
        }
        browser.SetPlayoutSystemAudio(store);
        browser.SetDisplayMode(dmSingleRow);
        browser.setWindowTitle(QStringLiteral("Browser"));
        browser.setGeometry(20, 40, 360, 460);
        browser.show();
        browser.UpdateDisplay();
        int left = 420;
        for (uPad* pad : {&first, &second}) {
            pad->SetPlayoutSysAudio(store);
            pad->SetPlayers(&players);
            pad->setGeometry(left, 40, 300, 460);
            pad->show();
            left += 340;
        }
        first.setWindowTitle(QStringLiteral("First pad"));
        second.setWindowTitle(QStringLiteral("Second pad"));
        ASSERT_TRUE(WaitUntil([&] {
            return browser.windowHandle()->isExposed() && first.windowHandle()->isExposed() &&
                   second.windowHandle()->isExposed();
        })) << "the windows were not shown";
        WaitUntil([] { return false; }, 300);   // the window manager has placed them
    }
    static QStringList references(uPad& pad) {
        QStringList out;
        for (const auto& item : pad.Run().Items()) out << item->Reference;
        return out;
    }
    // The browser's button that shows the cart.
    uHardDiskItem3* browserButton(const QString& reference) {
        for (int i = 1; i <= browser.ButtonCount(); ++i)
            if (browser.HDItem(i)->hdItem() && browser.HDItem(i)->hdItem()->Reference == reference) return browser.HDItem(i);
        return nullptr;
    }
    // A point in the pad's cart area below its last item: a drop there appends.
    static QPoint belowItems(uPad& pad) {
        const QWidget* area = pad.CartArea();
        return area->mapToGlobal(QPoint(area->width() / 2, area->height() - 10));
    }

    testing::AudioTestPump pump;
    cPlayers players{pump.engine};
    std::shared_ptr<testing::ExportCartStore> store = std::make_shared<testing::ExportCartStore>();
    uAudioBrowser browser;
    uPad first;
    uPad second;
};

TEST_F(PadWindows, CartFromTheBrowserOntoAPadAndBetweenPads) {
    uHardDiskItem3* cart2 = browserButton(QStringLiteral("2"));
    uHardDiskItem3* cart3 = browserButton(QStringLiteral("3"));
    ASSERT_TRUE(cart2 && cart3) << "the browser shows no button for carts 2 and 3";

    // The browser's carts are copied onto the first pad, in the order dropped.
    ASSERT_TRUE(Drag(CentreOf(cart3), belowItems(first)));
    ASSERT_TRUE(WaitUntil([&] { return references(first) == QStringList{"3"}; }, 5000))
        << references(first).join(u',').toStdString() << "; the screen: " << SaveScreen("pad-drag").toStdString();
    ASSERT_TRUE(Drag(CentreOf(cart2), belowItems(first)));
    ASSERT_TRUE(WaitUntil([&] { return references(first) == QStringList({"3", "2"}); }, 5000))
        << references(first).join(u',').toStdString() << "; the screen: " << SaveScreen("pad-drag").toStdString();
    EXPECT_TRUE(store->Holds(QStringLiteral("2")) && store->Holds(QStringLiteral("3")));

    // A plain drag from one pad to the other moves the item.
    ASSERT_TRUE(first.Button(1) && first.Button(1)->hdItem());
    ASSERT_TRUE(Drag(CentreOf(first.Button(1)), belowItems(second)));
    ASSERT_TRUE(WaitUntil([&] { return references(second) == QStringList{"3"}; }, 5000))
        << references(second).join(u',').toStdString() << "; the screen: " << SaveScreen("pad-drag").toStdString();
    EXPECT_TRUE(WaitUntil([&] { return references(first) == QStringList{"2"}; }, 5000))
        << references(first).join(u',').toStdString() << "; the screen: " << SaveScreen("pad-drag").toStdString();

    // With Ctrl held it is copied: both pads hold it.
    ASSERT_TRUE(Drag(CentreOf(first.Button(1)), belowItems(second), true));
    ASSERT_TRUE(WaitUntil([&] { return references(second) == QStringList({"3", "2"}); }, 5000))
        << references(second).join(u',').toStdString() << "; the screen: " << SaveScreen("pad-drag").toStdString();
    EXPECT_EQ(references(first), QStringList{"2"});
}

// The pad's toolbar button clears the pad after a question: a real message
// box over the pad, answered with the keys a person would press.
TEST_F(PadWindows, ClearQuestionIsAnsweredFromTheKeyboard) {
    platform::SetUi(std::make_shared<platform::QtUi>());
    for (const char* r : {"1", "2"}) {
        bool update = true;
        first.AppendCart(QString::fromLatin1(r), update);
    }
    ASSERT_EQ(references(first), QStringList({"1", "2"}));
    auto* toolbar = first.findChild<QToolBar*>();
    ASSERT_TRUE(toolbar);
    QWidget* clear = toolbar->widgetForAction(first.ToolbarButton(QStringLiteral("new")));
    ASSERT_TRUE(clear && clear->isVisible());
    const QString box = QLatin1Char('^') + QRegularExpression::escape(platform::ApplicationTitle()) + QLatin1Char('$');
    // The keys wait for the box that the click on the button opens.
    auto answer = [&](const QString& key) {
        KeysWhenShown keys(box, {key});
        return Click(CentreOf(clear)) && keys.Wait();
    };
    // "n" is the No button's key: the pad keeps its items.
    ASSERT_TRUE(answer(QStringLiteral("n")));
    EXPECT_EQ(references(first), QStringList({"1", "2"}));
    // Return takes the default button, Yes: the pad is emptied.
    ASSERT_TRUE(answer(QStringLiteral("Return")));
    EXPECT_TRUE(WaitUntil([&] { return references(first).isEmpty(); }, 5000)) << references(first).join(u',').toStdString();
}

} // namespace
} // namespace orvale
