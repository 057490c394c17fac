// The browser's reactions to the user: the keys it takes before its
// children, list sorting and drag, the cart buttons' presses, the paging
// buttons and the search, jump and range boxes.
#include "cartbank/cHardDiskItem.h"
#include "components/directory/DirectoryObject.h"
#include "engine/browser/uAudioBrowser.h"
#include "engine/controls/uHardDiskItem3.h"
#include "testsupport/BrowserFixtures.h"
#include "testsupport/MemoryCartStore.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include "engine/browser/CartListWidgets.h"
#include <gtest/gtest.h>

using namespace orvale;
using orvale::testing::MemoryCartStore;
namespace ts = orvale::testing;

namespace {

// Gives each test its own in-memory store with carts 1 to 30 and a visible browser connected to
// it. The tests act through sent events, emitted signals and triggered actions, then read the
// outcome from signals, browser state and child widgets found by object name.
class AudioBrowserEventsTest : public ::testing::Test {
protected:
    // Shared with the browser, so a test can change the store after connecting it. Declared first,
    // it is also released after the browser, since members are destroyed in reverse order.
    std::shared_ptr<MemoryCartStore> store = std::make_shared<MemoryCartStore>();
    std::unique_ptr<uAudioBrowser> browser;

    void SetUp() override {
        store->HighestCart = 30;
        for (int n = 1; n <= 30; ++n) store->Add(QString::number(n), 60, 55).ItemTitle = QStringLiteral("Cart %1").arg(n);
        browser = std::make_unique<uAudioBrowser>();
        browser->resize(900, 600);
        browser->SetPlayoutSystemAudio(store);
        // Needed by the checks on isVisible, which is false for a child while its window is
        // hidden.
        browser->show();
    }

    // findChild searches the whole widget tree and gives null for an unknown name or a wrong type.
    // The callers dereference the result unchecked, so a renamed widget shows up as a crash in the
    // test.
    template <typename T>
    T* child(const char* name) const { return browser->findChild<T*>(QLatin1String(name)); }
    CartListView* list() const { return child<CartListView>("lvwHDItems"); }
    QLineEdit* jumpBox() const { return child<QLineEdit>("txtJumpTo"); }
    QComboBox* searchBox() const { return child<QComboBox>("comboSearch"); }
    // Runs the pass explicitly, so the rows are in place before a test selects or reads them.
    void listMode() {
        browser->SetDisplayMode(dmList);
        browser->UpdateDisplay();
    }
    // sendEvent delivers at once, so the handlers have finished when this returns and the event
    // may live on the stack. The text has to be given separately, because Qt does not derive it
    // from the key code.
    void key(QWidget* to, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, k, modifiers, text);
        QApplication::sendEvent(to, &press);
    }
    // Reads the model's rows from the top down, so the result shows the current sort order.
    QStringList column(int c) const {
        QStringList texts;
        for (int i = 0; i < list()->RowCount(); ++i) texts << list()->Model()->Text(i, c);
        return texts;
    }
};

// Takes one browser through grid mode, list mode and finally a host that swallows keys. State
// carries over between the stages: commands is cleared where a fresh count is wanted, while
// cancels runs on to the end.
TEST_F(AudioBrowserEventsTest, ControlTakesCtrlAPagingInsertAndEscapeUnlessTheHostTookTheKey) {
    int cancels = 0;
    QStringList commands;
    QObject::connect(browser.get(), &uAudioBrowser::CancelSelected, [&] { ++cancels; });
    // The cancel argument is a reference and the connection is direct, so the value set here is
    // back in the browser as soon as the signal returns.
    QObject::connect(browser.get(), &uAudioBrowser::ToolButtonClick,
                     [&](const QString& k, bool& cancel) {
                         commands << k;
                         cancel = k == QLatin1String("delete");   // the host keeps the carts
                     });
    bool hostTakesKeys = false;
    QStringList heard;
    // Code and shift are references too. Setting code to 0 is how a host takes a key away from the
    // browser.
    QObject::connect(browser.get(), &uAudioBrowser::KeyDown, [&](int16_t& code, int16_t& shift) {
        heard << QStringLiteral("%1/%2").arg(code).arg(shift);
        if (hostTakesKeys) code = 0;
    });

    // Grid: PageDown pages on.  Insert and Ctrl+Delete reach the dispatcher
    // also while their entries are disabled (no user: no rights); Delete
    // alone does nothing.
    browser->SetDisplayMode(dmGrid);
    browser->UpdateDisplay();
    // The key goes to a cart button and still pages the browser. The page started at cart 1, so 21
    // in the jump box means a grid page of 20 carts.
    key(browser->HDItem(1), Qt::Key_PageDown);
    EXPECT_EQ(jumpBox()->text(), QStringLiteral("21"));
    commands.clear();
    QStringList edited;
    QObject::connect(browser.get(), &uAudioBrowser::EditItem, [&](const QString& r) { edited << r; });
    // Makes sure the Insert below really meets a disabled entry; otherwise the test would prove
    // nothing about that case.
    ASSERT_FALSE(browser->ToolButton(QStringLiteral("edit"))->isEnabled());
    key(browser.get(), Qt::Key_Insert);
    key(browser.get(), Qt::Key_Delete);
    key(browser.get(), Qt::Key_Delete, Qt::ControlModifier);
    // Three keys give two commands, as plain Delete adds none. The edit concerns cart 21, where
    // the page now starts.
    EXPECT_EQ(commands, QStringList({"edit", "delete"}));
    EXPECT_EQ(edited, QStringList({"21"}));
    browser->SetShowDisplayOptions(false);
    browser->SetCurrentUser(ts::MakeUser());
    commands.clear();
    key(browser.get(), Qt::Key_Insert);
    EXPECT_EQ(commands, QStringList({"edit"}));
    key(browser.get(), Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);

    // List: Ctrl+A (in whichever case) selects every row; A alone does not;
    // PageDown is the list's own.
    listMode();
    list()->setFocus();
    key(list(), Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // One selected row is allowed, because a plain letter may start the view's own keyboard search
    // and move the selection.
    EXPECT_LE(list()->SelectedCount(), 1);
    key(list(), Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
    EXPECT_EQ(list()->SelectedCount(), 30);
    // The timer is still pending, since sending events directly does not run the event loop that
    // would let it fire.
    EXPECT_TRUE(child<QTimer>("tmrUpdateSelectedCount")->isActive());
    const QString jump = jumpBox()->text();
    key(list(), Qt::Key_PageDown);
    EXPECT_EQ(jumpBox()->text(), jump);
    // The entries read code/shift: 65 is A with 2 for Ctrl, and 34 is PageDown with no modifier.
    // The host thus hears even the key that the browser leaves to the list.
    EXPECT_TRUE(heard.contains(QStringLiteral("65/2")));
    EXPECT_TRUE(heard.contains(QStringLiteral("34/0")));

    // A host that takes the keys leaves the control none of its own.
    hostTakesKeys = true;
    // Without this the 30 rows selected earlier would hide whether Ctrl+A was swallowed.
    list()->clearSelection();
    key(list(), Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
    key(list(), Qt::Key_Escape);
    key(browser.get(), Qt::Key_Insert);
    EXPECT_TRUE((list()->SelectedCount() == 0));
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(commands, QStringList({"edit"}));
}

// Relies on UpdateDisplay handling events while it scans. The zero timer is queued before the call
// and can only fire inside the pass, as nothing else here runs an event loop.
TEST_F(AudioBrowserEventsTest, EscapeDuringAPassStopsItInsteadOfCancelling) {
    store->HighestCart = 2000;
    int cancels = 0;
    QObject::connect(browser.get(), &uAudioBrowser::CancelSelected, [&] { ++cancels; });
    browser->SetDisplayMode(dmList);
    // Widens the range to match the raised HighestCart, so that the pass is long enough to be
    // interrupted.
    child<QLineEdit>("txtHDRangeEnd")->setText(QStringLiteral("2000"));
    QTimer::singleShot(0, browser.get(), [&] { key(list(), Qt::Key_Escape); });
    browser->UpdateDisplay();
    EXPECT_FALSE(browser->LastScanComplete());
    EXPECT_EQ(cancels, 0);
    EXPECT_FALSE(browser->Updating());
}

TEST_F(AudioBrowserEventsTest, EnterOrDoubleClickChoosesTheSelectedRow) {
    QStringList chosen;
    QObject::connect(browser.get(), &uAudioBrowser::ItemSelected, [&](const QString& r) { chosen << r; });
    listMode();
    // Must add nothing to chosen: the single entry expected at the end comes from the second
    // Return. Rows count from 0, so row 4 is cart 5.
    key(list(), Qt::Key_Return);   // no row selected
    list()->SelectOnly(4);
    key(list(), Qt::Key_Return);
    EXPECT_EQ(chosen, QStringList({"5"}));
}

TEST_F(AudioBrowserEventsTest, ColumnClicksSortByTheHiddenTwinsAndStayInForce) {
    // The values are picked so that sorting by text would fail. As text "10:00" comes before
    // "1:05", because '0' sorts before ':', which gives carts 1, 2, 3; by value 65 < 125 < 600
    // gives 2, 3, 1.
    for (auto [n, intro] : {std::pair{1, 600.0f}, std::pair{2, 65.0f}, std::pair{3, 125.0f}}) {
        store->Add(QString::number(n), 700, 650).SetIntroEnd(intro);
    }
    // Limits the list to the three carts whose values were just set.
    child<QLineEdit>("txtHDRangeEnd")->setText(QStringLiteral("3"));
    listMode();
    QHeaderView* header = list()->header();
    emit header->sectionClicked(4);   // Intro: by the value, not the shown text
    EXPECT_EQ(column(0), QStringList({"2", "3", "1"}));
    EXPECT_EQ(column(4), QStringList({"1:05", "2:05", "10:00"}));
    emit header->sectionClicked(0);   // Cart, keeping the direction
    EXPECT_EQ(column(0), QStringList({"1", "2", "3"}));
    // A second click on the same column turns the direction round, whereas moving from Intro to
    // Cart kept it ascending.
    emit header->sectionClicked(0);
    EXPECT_EQ(column(0), QStringList({"3", "2", "1"}));
    browser->UpdateDisplay();   // the next pass keeps the order
    EXPECT_EQ(column(0), QStringList({"3", "2", "1"}));
}

TEST_F(AudioBrowserEventsTest, DragCarriesOnlyTheSelectedRowsCart) {
    listMode();
    const auto dragText = [&]() -> QString {
        return list()->SelectedDragText();
    };
    for (int i : {2, 3, 4}) list()->SelectRow(i);
    // NoUpdate moves the current row but leaves all three rows selected. Row index 3 is cart 4, so
    // the drag text follows the current row and not the whole selection.
    list()->selectionModel()->setCurrentIndex(list()->model()->index(3, 0), QItemSelectionModel::NoUpdate);
    EXPECT_EQ(dragText(), QStringLiteral("!HVHardDiskItem Reference=\"4\""));

    // Grabbing a row: once the pointer leaves the press point's neighbourhood
    // (30 twips, 2 pixels) the row under it becomes the selected one, and the
    // drag carries it (the list's own drag starts only further away).
    QWidget* viewport = list()->viewport();
    // visualRect answers in viewport coordinates, and the viewport is also the widget that
    // receives a scroll area's mouse events.
    const QRect fourth = list()->visualRect(list()->model()->index(3, 0));
    const QRect fifth = list()->visualRect(list()->model()->index(4, 0));
    const auto mouse = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        // Qt reports no single button for a move; the buttons held down are passed in the separate
        // set.
        QMouseEvent e(type, QPointF(at), viewport->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &e);
    };
    // Pressing one pixel above the row's last line leaves room for a one-pixel move that stays in
    // the same row. The later move to the fifth row's top + 2 is about 4 pixels down, past the
    // 2-pixel limit.
    mouse(QEvent::MouseButtonPress, QPoint(40, fourth.bottom() - 1), Qt::LeftButton);
    mouse(QEvent::MouseMove, QPoint(41, fourth.bottom()), Qt::LeftButton);   // within the neighbourhood
    EXPECT_EQ(list()->CurrentRow(), 3);
    mouse(QEvent::MouseMove, QPoint(40, fifth.top() + 2), Qt::LeftButton);
    EXPECT_EQ(list()->CurrentRow(), 4);
    EXPECT_TRUE(list()->IsRowSelected(4));
    EXPECT_EQ(dragText(), QStringLiteral("!HVHardDiskItem Reference=\"5\""));
    mouse(QEvent::MouseButtonRelease, QPoint(40, fifth.top() + 2), Qt::NoButton);

    // Clearing the selection leaves the current index alone, so the empty text shows that a
    // current row is not enough for a drag.
    list()->clearSelection();
    EXPECT_EQ(dragText(), QString());
}

TEST_F(AudioBrowserEventsTest, RightPressOnACartButtonSelectsItLikeALeftPress) {
    QStringList clicks;
    browser->SetDisplayMode(dmGrid);
    browser->UpdateDisplay();
    // Connected after the pass, so clicks holds only what the press itself causes.
    QObject::connect(browser.get(), &uAudioBrowser::ItemClick, [&](const QString& r) { clicks << r; });
    uHardDiskItem3* button = browser->HDItem(6);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    // Buttons count from 1 and the grid starts at cart 1, so button 6 carries cart 6.
    EXPECT_EQ(browser->SelectedButton(), 6);
    EXPECT_EQ(browser->HDReference(), QStringLiteral("6"));
    EXPECT_EQ(clicks, QStringList({"6"}));
    auto* frame = child<QFrame>("shpHighlight");
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->geometry().contains(button->geometry()));
}

TEST_F(AudioBrowserEventsTest, TheHighlightFollowsItsButtonWhenAHiddenBrowserIsResized) {
    // A host lays the browser out before its window is shown.
    browser->hide();
    browser->SetDisplayMode(dmSingleRow);
    browser->UpdateDisplay();
    uHardDiskItem3* button = browser->HDItem(1);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    ASSERT_EQ(browser->SelectedButton(), 1);
    // Qt holds back the resize event of a hidden widget until it is shown, so the new layout and
    // the highlight are compared only after show.
    browser->resize(400, 600);
    browser->show();
    // The frame reaches 1 pixel beyond the button at the left and top and 2 at the right and
    // bottom. Its right edge must still lie inside the browser, whose last column is width - 1, or
    // 399 at a width of 400.
    EXPECT_EQ(child<QFrame>("shpHighlight")->geometry(), button->geometry().adjusted(-1, -1, 2, 2));
    EXPECT_LE(child<QFrame>("shpHighlight")->geometry().right(), browser->width() - 1);
}

TEST_F(AudioBrowserEventsTest, PagingStopsAtTheStoresEnds) {
    browser->SetDisplayMode(dmSingleRow);
    jumpBox()->setText(QStringLiteral("25"));
    browser->ToolButton(QStringLiteral("jump"))->trigger();
    // Precondition for the next step: the row starting at 25 already reaches the last cart, so a
    // full step forward would run past the store's end.
    ASSERT_EQ(browser->LastShownReference(), QStringLiteral("30"));
    browser->ToolButton(QStringLiteral("forward"))->trigger();   // past the last cart: the last again
    EXPECT_EQ(jumpBox()->text(), QStringLiteral("30"));
    EXPECT_EQ(browser->HDItem(1)->HDReference(), QStringLiteral("30"));

    browser->ToolButton(QStringLiteral("displayemptyhditems"))->setChecked(true);
    jumpBox()->setText(QStringLiteral("1"));
    browser->UpdateDisplay();
    EXPECT_FALSE(browser->ToolButton(QStringLiteral("backward"))->isEnabled());
    // An action ignores trigger while it is disabled. Enabling it by hand lets the call reach the
    // paging code, which has to stop at cart 1 without the button's help.
    browser->ToolButton(QStringLiteral("backward"))->setEnabled(true);
    browser->ToolButton(QStringLiteral("backward"))->trigger();
    EXPECT_EQ(jumpBox()->text(), QStringLiteral("1"));
    EXPECT_EQ(browser->HDItem(1)->HDReference(), QStringLiteral("1"));
}

TEST_F(AudioBrowserEventsTest, NumberBoxesTakeDigitsOnlyFromANumericStore) {
    // Types one key press per character, as the filter works on single keys; setText would bypass
    // it. The browser is a parameter so that one without a store can be tried as well.
    const auto typed = [&](uAudioBrowser& b, const char* box, const QString& text) {
        auto* edit = b.findChild<QLineEdit*>(QLatin1String(box));
        edit->clear();
        for (const QChar c : text) {
            // A digit's character code equals its Qt key code. Other characters all go out as
            // Key_X, with the real character in the event's text.
            QKeyEvent press(QEvent::KeyPress, c.isDigit() ? Qt::Key(c.unicode()) : Qt::Key_X, Qt::NoModifier, c);
            QApplication::sendEvent(edit, &press);
        }
        return edit->text();
    };
    browser->SetDisplayMode(dmList);   // shows the range boxes
    ASSERT_TRUE(child<QLineEdit>("txtHDRangeEnd")->isVisible());
    for (const char* box : {"txtJumpTo", "txtHDRangeStart", "txtHDRangeEnd"}) EXPECT_EQ(typed(*browser, box, "1x2"), "12") << box;
    // Cleared while the browser stays connected, so the box has to look at the store's flag at the
    // time of typing.
    store->StoreFlags &= ~afNumericReference;
    EXPECT_EQ(typed(*browser, "txtJumpTo", "1x2"), "1x2");
    uAudioBrowser unconnected;
    EXPECT_EQ(typed(unconnected, "txtJumpTo", "1x2"), "1x2");
}

// The list is filled when the popup opens, hence the showPopup and hidePopup pairs before each
// count. Refilling must not disturb the text being edited.
TEST_F(AudioBrowserEventsTest, SearchBoxListsTheHistoryAndFallsBackToAllAudio) {
    searchBox()->setEditText(QStringLiteral("typed"));
    searchBox()->showPopup();
    searchBox()->hidePopup();
    EXPECT_EQ(searchBox()->count(), 1);
    EXPECT_EQ(searchBox()->itemText(0), QStringLiteral("<All Audio>"));
    EXPECT_EQ(searchBox()->currentText(), QStringLiteral("typed"));

    auto user = ts::MakeUser();
    user->Preferences()->AddSearchHistory(QStringLiteral("older"));
    user->Preferences()->AddSearchHistory(QStringLiteral("newer"));
    browser->SetCurrentUser(user);
    searchBox()->showPopup();
    searchBox()->hidePopup();
    // The fixed "<All Audio>" entry plus two history entries, with the latest search first.
    ASSERT_EQ(searchBox()->count(), 3);
    EXPECT_EQ(searchBox()->itemText(1), QStringLiteral("newer"));
    EXPECT_EQ(searchBox()->itemText(2), QStringLiteral("older"));
    // Choosing an entry only fills the box: no display pass.
    store->ClearReads();
    searchBox()->setCurrentIndex(2);
    EXPECT_EQ(searchBox()->currentText(), QStringLiteral("older"));
    EXPECT_TRUE(store->Reads().empty());

    // Leaving the box with blanks only restores "<All Audio>".
    searchBox()->setEditText(QStringLiteral("   "));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    // Sent to the inner line edit, which holds the focus of an editable combo box. Sending the
    // event by hand avoids depending on the test window being active.
    QApplication::sendEvent(searchBox()->lineEdit(), &out);
    EXPECT_EQ(searchBox()->currentText(), QStringLiteral("<All Audio>"));
    // Entering a box selects its text.
    jumpBox()->setText(QStringLiteral("123"));
    // Drops any selection, so the one found afterwards can only come from the focus event.
    jumpBox()->deselect();
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(jumpBox(), &in);
    EXPECT_EQ(jumpBox()->selectedText(), QStringLiteral("123"));
}

TEST_F(AudioBrowserEventsTest, UpdatedCartRefreshesItsButtonsOutsideTheList) {
    browser->SetDisplayMode(dmSingleRow);
    browser->UpdateDisplay();
    // Changes the store behind the browser's back; the button is expected to show the new title
    // only after the HardDiskItemUpdated call.
    store->Add(QStringLiteral("3"), 60, 50).ItemTitle = QStringLiteral("Changed");
    browser->HardDiskItemUpdated(QStringLiteral("3"));
    EXPECT_EQ(browser->HDItem(3)->hdItem()->ItemTitle, QStringLiteral("Changed"));
    listMode();
    // The list pass itself reads the store, so the record is emptied first. In list mode the
    // notice must then cause no read at all.
    store->ClearReads();
    browser->HardDiskItemUpdated(QStringLiteral("3"));
    EXPECT_TRUE(store->Reads().empty());
}

} // namespace
