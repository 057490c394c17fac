/*
 * Drives the audio browser control through whole display passes, with a cart store held in memory
 * and the dialogs recorded instead of shown. Most tests follow one path: set the search box, range
 * boxes or toggles, run UpdateDisplay, then read back the list rows or the carts on the buttons.
 * Changing a box or the display mode is kept apart from the pass that scans the store, so a test
 * that skips the pass sees the earlier results. The rest covers what hangs on those results:
 * paging, jumps, stopped and nested passes, command buttons, printing and CSV export.
 */
#include "cartbank/cHardDiskItem.h"
#include "components/directory/DirectoryObject.h"
#include "engine/browser/uAudioBrowser.h"
#include "engine/controls/uHardDiskItem3.h"
#include "testsupport/BrowserFixtures.h"
#include "testsupport/MemoryCartStore.h"
#include "testsupport/RecordingPrinter.h"
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolBar>
#include "engine/browser/CartListWidgets.h"
#include <QPrinterInfo>
#include <gtest/gtest.h>
#include <functional>

using namespace orvale;
using orvale::testing::MemoryCartStore;
namespace ts = orvale::testing;

namespace {

// A store that runs a step of the test when a chosen cart is read.
class HookedStore : public MemoryCartStore {
public:
    // May be empty, and then reads pass straight through. Tests clear it by assigning {} once the
    // step has done its work.
    std::function<void(const QString&)> onRead;
    // The hook runs before the read and inside the browser's own call, so whatever it does, such
    // as stopping the pass, happens in the middle of a scan.
    std::shared_ptr<cHardDiskItem> GetHDItem(const QString& HDRef, enHDInfoLevel& InfoLevel) override {
        if (onRead) onRead(HDRef);
        return MemoryCartStore::GetHDItem(HDRef, InfoLevel);
    }
};

// Five carts with gaps between them (3, 5, 12, 20, 25) below a highest cart of 30, so that passes
// over existing carts and passes over every cart number give different results.
class AudioBrowserTest : public ::testing::Test {
protected:
    // Declared before the browser, so it is destroyed after it: members go in reverse order, and
    // the fixture's share of the store outlasts the control.
    std::shared_ptr<HookedStore> store = std::make_shared<HookedStore>();
    std::unique_ptr<uAudioBrowser> browser;

    void SetUp() override {
        // The upper limit of the cart numbers, which lies above the last existing cart, 25. A
        // range end above it is brought back to it.
        store->HighestCart = 30;
        for (int n : {3, 5, 12, 20, 25}) {
            cHardDiskItem& c = store->Add(QString::number(n), 60, 55);
            c.ItemTitle = QStringLiteral("Title %1").arg(n);
        }
        browser = std::make_unique<uAudioBrowser>();
        browser->resize(900, 600);
        browser->SetPlayoutSystemAudio(store);
        browser->show();
    }

    template <typename T>
    T* child(const char* name) const { return browser->findChild<T*>(QLatin1String(name)); }
    CartListView* list() const { return child<CartListView>("lvwHDItems"); }
    // Column 0 of the model holds the cart's reference, so the result is the listed carts in row
    // order.
    QStringList listed() const {
        QStringList refs;
        for (int i = 0; i < list()->RowCount(); ++i) refs << list()->Model()->Text(i, 0);
        return refs;
    }
    // One entry for each button on the page, counted from 1. A button without a cart gives "-", so
    // gaps and the unfilled tail of a page can be compared as well.
    QStringList onButtons() const {
        QStringList refs;
        for (int i = 1; i <= browser->ButtonCount(); ++i) {
            const auto cart = browser->HDItem(i)->hdItem();
            refs << (cart ? cart->Reference : QStringLiteral("-"));
        }
        return refs;
    }
    void press(const char* key) { browser->ToolButton(QLatin1String(key))->trigger(); }
    // Sets the toggle's state without triggering the action; the tests then run UpdateDisplay to
    // see its effect on the carts shown.
    void setChecked(const char* key, bool on) { browser->ToolButton(QLatin1String(key))->setChecked(on); }
    void search(const QString& text) { child<QComboBox>("comboSearch")->setEditText(text); }
    QString status() const { return child<QLabel>("StatusPanel1")->text(); }
    // Runs the delayed update of the selected count at once instead of waiting for the timer. The
    // timer must be active, which also proves that the step before it started the count. It is
    // stopped first, so a later call succeeds only if something has started it again.
    void tickCountTimer() {
        auto* timer = browser->findChild<QTimer*>(QStringLiteral("tmrUpdateSelectedCount"));
        ASSERT_TRUE(timer->isActive());
        timer->stop();
        QMetaObject::invokeMethod(timer, "timeout");
    }
    // Both calls are needed: changing the mode only brings the list into view with the rows it
    // had, and the pass fills it.
    void listMode() {
        browser->SetDisplayMode(dmList);
        browser->UpdateDisplay();
    }
    void clickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { ts::ClickListRow(list(), row, modifiers); }
};

TEST_F(AudioBrowserTest, ListShowsMatchedCartsOrEveryReadableCartOfTheRange) {
    // A number that cannot be read is left out of the list even when empty carts are shown, unlike
    // 1, 2 and 6, which are readable but empty.
    store->MakeUnreadable(QStringLiteral("4"));
    child<QLineEdit>("txtHDRangeEnd")->setText(QStringLiteral("6"));
    listMode();
    EXPECT_EQ(listed(), QStringList({"3", "5"}));
    setChecked("displayemptyhditems", true);
    browser->UpdateDisplay();
    EXPECT_EQ(listed(), QStringList({"1", "2", "3", "5", "6"}));   // 4 cannot be read
    // A search, a notes search or a filter shows matches only.
    for (const std::function<void()>& narrow :
         std::initializer_list<std::function<void()>>{[&] { search(QStringLiteral("title")); },
                                                      [&] { setChecked("notes", true); },
                                                      [&] { browser->SetSettings(QStringLiteral("EndingType=0")); }}) {
        // Empty carts are still switched on here, yet each narrowing brings the five rows back to
        // 3 and 5. The three settings are reset after each round so that each is tested alone.
        narrow();
        browser->UpdateDisplay();
        EXPECT_EQ(listed(), QStringList({"3", "5"}));
        search(QString());
        setChecked("notes", false);
        browser->SetSettings(QString());
    }
    // The content test alone does not narrow it.
    browser->SetSettings(QStringLiteral("MustHave=1"));
    // The toggle for empty carts is still on, so the five rows are 1, 2, 3, 5 and 6 again.
    browser->UpdateDisplay();
    EXPECT_EQ(listed().size(), 5);
}

// The last three columns hold padded texts: the reference filled with blanks to 16 characters, and
// the two times as eight digits and a point. At equal width, text order is number order, so 9
// comes before 10. The intro of 65 seconds appears as 1:05 and as 00000065., and 125 as 2:05 and
// 00000125.
TEST_F(AudioBrowserTest, ListRowHoldsTheCartsColumns) {
    cHardDiskItem& c = store->Add(QStringLiteral("9"), 185.5f, 125);
    // The blanks around the title are trimmed in the list's column, so the row shows "Padded".
    c.ItemTitle = QStringLiteral("  Padded  ");
    c.SetArtistName(1, QStringLiteral("Artist"));
    c.SetIntroEnd(65);
    c.HookEnd = 3;
    c.EndType = cheEnd;
    child<QLineEdit>("txtHDRangeStart")->setText(QStringLiteral("9"));
    child<QLineEdit>("txtHDRangeEnd")->setText(QStringLiteral("9"));
    listMode();
    ASSERT_EQ(list()->RowCount(), 1);
    // The row's key is the letter c followed by the reference.
    EXPECT_EQ(list()->model()->index(0, 0).data(CartListModel::KeyRole).toString(), QStringLiteral("c9"));
    const QStringList expected = {"9", "Padded", "Artist", "", "1:05", "2:05", "H", "", "Ends",
                                  QString(15, QLatin1Char(' ')) + "9", "00000065.", "00000125."};
    for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(list()->Model()->Text(0, i), expected[i]) << i;
}

// An empty or blank box is filled with "<All Audio>", while the phrase typed in lower case is
// recognised and left as typed.
TEST_F(AudioBrowserTest, SearchTextAllAudioInAnyCaseSearchesForNothing) {
    for (const char* text : {"<all audio>", "", "  "}) {
        search(QLatin1String(text));
        listMode();
        EXPECT_EQ(listed().size(), 5) << text;
        EXPECT_EQ(child<QComboBox>("comboSearch")->currentText(), QString::fromLatin1(text).trimmed().isEmpty()
                                                                     ? QStringLiteral("<All Audio>")
                                                                     : QString::fromLatin1(text));
    }
    auto user = ts::MakeUser();
    browser->SetCurrentUser(user);
    // Matches part of the title: "Title 20" and "Title 25" contain it, "Title 12" does not. The
    // text searched for also becomes the first entry of the user's search history.
    search(QStringLiteral("Title 2"));
    browser->UpdateDisplay();
    EXPECT_EQ(listed(), QStringList({"20", "25"}));
    EXPECT_EQ(user->Preferences()->SearchHistoryItem(1), QStringLiteral("Title 2"));
}

// A reversed range, here 20 to 10, ends the pass before the list is touched, so the five earlier
// rows remain.
TEST_F(AudioBrowserTest, RangeEndBeforeStartWarnsAndLeavesTheList) {
    listMode();
    child<QLineEdit>("txtHDRangeStart")->setText(QStringLiteral("20"));
    child<QLineEdit>("txtHDRangeEnd")->setText(QStringLiteral("10"));
    browser->UpdateDisplay();
    EXPECT_EQ(ts::Ui().Prompts().last(), QStringLiteral("The end of your Range is before the start!"));
    EXPECT_EQ(listed().size(), 5);
    // Texts that are not cart numbers become the first and last carts.
    child<QLineEdit>("txtHDRangeStart")->setText(QStringLiteral("x"));
    // 99 is a number but lies above the highest cart, 30, so it is replaced just as the letter in
    // the start box is. The boxes themselves are rewritten to 1 and 30.
    child<QLineEdit>("txtHDRangeEnd")->setText(QStringLiteral("99"));
    browser->UpdateDisplay();
    EXPECT_EQ(child<QLineEdit>("txtHDRangeStart")->text(), QStringLiteral("1"));
    EXPECT_EQ(child<QLineEdit>("txtHDRangeEnd")->text(), QStringLiteral("30"));
}

// The five carts take the first buttons and the other five stay without a cart. The pass selects
// button 1 itself and raises ItemClick once for it, with no click by the user.
TEST_F(AudioBrowserTest, GridFillsThePageAndSelectsItsFirstCart) {
    QStringList clicks;
    QObject::connect(browser.get(), &uAudioBrowser::ItemClick, [&](const QString& r) { clicks << r; });
    browser->SetDisplayMode(dmSingleRow);
    browser->UpdateDisplay();
    ASSERT_EQ(browser->ButtonCount(), 10);
    EXPECT_EQ(onButtons(), QStringList({"3", "5", "12", "20", "25", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(browser->SelectedButton(), 1);
    EXPECT_EQ(browser->HDReference(), QStringLiteral("3"));
    EXPECT_EQ(clicks, QStringList({"3"}));
    EXPECT_EQ(browser->LastShownReference(), QStringLiteral("25"));
    EXPECT_TRUE(browser->LastScanComplete());
    // Every cart number with the empty carts shown: unreadable ones as empty buttons.
    store->MakeUnreadable(QStringLiteral("2"));
    // Now each button stands for a cart number in turn, so 2 keeps its place as an empty button.
    // The list view leaves out such a row instead.
    setChecked("displayemptyhditems", true);
    browser->UpdateDisplay();
    EXPECT_EQ(onButtons(), QStringList({"1", "-", "3", "4", "5", "6", "7", "8", "9", "10"}));
}

// Paging back starts from the cart in the jump box and looks for carts below it. From 20 it finds
// only 3, 5 and 12, too few for ten buttons, so the page continues with 20 and 25 rather than
// leaving them out.
TEST_F(AudioBrowserTest, BackwardPagingFillsThePageForwardsWhenItReachesTheFirstCart) {
    browser->SetDisplayMode(dmSingleRow);
    child<QLineEdit>("txtJumpTo")->setText(QStringLiteral("3"));
    press("backward");   // nothing before 3
    EXPECT_EQ(onButtons().mid(0, 5), QStringList({"3", "5", "12", "20", "25"}));
    child<QLineEdit>("txtJumpTo")->setText(QStringLiteral("20"));
    press("backward");
    // The carts before 20, then on from 20 after them.
    EXPECT_EQ(onButtons().mid(0, 6), QStringList({"3", "5", "12", "20", "25", "-"}));
    // The jump box follows the first cart shown, so the next paging step starts from the page now
    // in view.
    EXPECT_EQ(browser->FirstShownReference(), QStringLiteral("3"));
    EXPECT_EQ(child<QLineEdit>("txtJumpTo")->text(), QStringLiteral("3"));
}

// The scan asks the store for 8 although no such cart exists, and the stop takes effect there: 3
// and 5 are listed, 12 and above are not. A jump to 20 then finds no row, and because the last
// scan was incomplete the browser scans again before it selects the cart.
TEST_F(AudioBrowserTest, StoppedListScanRescansOnceForAJumpBeyondIt) {
    store->onRead = [&](const QString& ref) {
        if (ref == QLatin1String("8")) browser->StopUpdating();
    };
    listMode();
    EXPECT_EQ(listed(), QStringList({"3", "5"}));
    EXPECT_FALSE(browser->LastScanComplete());
    EXPECT_FALSE(browser->Updating());
    // Must be cleared before the jump, or the second scan would stop at 8 as well and never reach
    // 20.
    store->onRead = {};
    browser->SetHDReference(QStringLiteral("20"));
    EXPECT_EQ(listed().size(), 5);
    ASSERT_EQ(list()->SelectedCount(), 1);
    EXPECT_EQ(list()->Model()->Text(list()->SelectedRows().first(), 0), QStringLiteral("20"));
    // Outside the range boxes: the warning and nothing else.
    child<QLineEdit>("txtHDRangeEnd")->setText(QStringLiteral("10"));
    // Cart 25 has a row in the list, but the range box now ends at 10 and decides. The selection
    // stays on 20.
    browser->SetHDReference(QStringLiteral("25"));
    EXPECT_EQ(ts::Ui().Prompts().last(),
              QStringLiteral("You cannot jump to Cart 25 because it is not in the range you have specified"));
    EXPECT_EQ(list()->Model()->Text(list()->SelectedRows().first(), 0), QStringLiteral("20"));
}

TEST_F(AudioBrowserTest, PassThatLetsEventsRunSurvivesANewPassAndItsOwnDestruction) {
    // A host that stops the pass and starts another while the first lets events run.
    browser->SetDisplayMode(dmList);
    // A zero timer fires as soon as the running pass lets events through, so the step runs nested
    // inside UpdateDisplay.
    QTimer::singleShot(0, browser.get(), [&] {
        browser->StopUpdating();
        search(QStringLiteral("Title 1"));
        browser->UpdateDisplay();
    });
    search(QString());
    browser->UpdateDisplay();
    // Only the inner pass's result may remain. "Title 1" matches cart 12 alone; any further row
    // would mean that the outer pass, once it resumed, had gone on adding its own.
    EXPECT_EQ(listed(), QStringList({"12"}));
    EXPECT_FALSE(browser->Updating());
    EXPECT_TRUE(list()->isVisible());
    // The control destroyed while the pass lets events run.
    uAudioBrowser* doomed = browser.release();
    QTimer::singleShot(0, doomed, [doomed] { delete doomed; });
    // Once the events have run, the object is gone, so UpdateDisplay must return without touching
    // its members. Reaching the next line is the check.
    doomed->UpdateDisplay();
    SUCCEED();
}

// A cart that is on a button costs one read. A cart that is on none, such as 13, makes the browser
// read again for every button holding a cart, here five; the five empty buttons cause no read.
TEST_F(AudioBrowserTest, RefreshDisplayReReadsTheButtonOfTheCartOrEveryButton) {
    browser->SetDisplayMode(dmSingleRow);
    browser->UpdateDisplay();
    store->ClearReads();
    browser->RefreshDisplay(QStringLiteral("12"));
    EXPECT_EQ(store->Reads(), std::vector<QString>({"12"}));
    store->ClearReads();
    browser->RefreshDisplay(QStringLiteral("13"));
    EXPECT_EQ(store->Reads().size(), 5u);   // the buttons that hold a cart
    store->Add(QStringLiteral("12"), 60, 50).ItemTitle = QStringLiteral("Changed");
    browser->RefreshDisplay();
    // Cart 12 stands on the third button, after 3 and 5.
    EXPECT_EQ(browser->HDItem(3)->hdItem()->ItemTitle, QStringLiteral("Changed"));
}

TEST_F(AudioBrowserTest, ToolbarFollowsModeStoreAndRights) {
    browser->SetMiniBrowserMode(true);
    EXPECT_TRUE(browser->ToolButton(QStringLiteral("tick"))->isVisible());
    for (const char* key : {"edit", "editsep", "new", "newsep"})
        EXPECT_FALSE(browser->ToolButton(QLatin1String(key))->isVisible()) << key;
    browser->SetMiniBrowserMode(false);
    EXPECT_TRUE(browser->ToolButton(QStringLiteral("edit"))->isVisible());
    EXPECT_FALSE(browser->ToolButton(QStringLiteral("dbdisplaysongs"))->isVisible());

    browser->SetDisplayMode(dmSingleRow);
    browser->SetShowDisplayOptions(false);   // the mode does not follow the users' preference
    const auto play = [&] { return browser->ToolButton(QStringLiteral("play"))->isEnabled(); };
    const auto edit = [&] { return browser->ToolButton(QStringLiteral("edit"))->isEnabled(); };
    browser->UpdateDisplay();   // selects cart 3
    EXPECT_FALSE(play());       // no user: nothing allowed
    // The first text gives the carts the user may edit, the second those the user may play. Cart 3
    // lies within 1-4 but outside 1-2, so editing is allowed and playing is not.
    browser->SetCurrentUser(ts::MakeUser(QStringLiteral("1-4"), QStringLiteral("1-2")));
    EXPECT_FALSE(play());       // may not play 3
    EXPECT_TRUE(edit());
    // Cart 3 lies outside 10-20, so it cannot be edited; with no second text given, it can be
    // played.
    browser->SetCurrentUser(ts::MakeUser(QStringLiteral("10-20")));
    EXPECT_TRUE(play());
    EXPECT_FALSE(edit());
    // An empty cart cannot be played even by a user who may.
    setChecked("displayemptyhditems", true);
    browser->UpdateDisplay();   // selects cart 1, empty
    EXPECT_FALSE(play());
}

// The command buttons depend on the selection, but the list has a case of its own: right after a
// pass they are enabled with no row selected, and only a selection change that leaves nothing
// selected disables them.
TEST_F(AudioBrowserTest, SelectionEnablesTheEditTaggedButtonsAndTheCountFollows) {
    browser->SetMiniBrowserMode(true);   // shows "tick"
    const auto editCommands = [this] {
        QStringList enabled;
        for (const char* key : {"tick", "print", "exportcsv", "copy", "delete", "pad"})
            if (browser->ToolButton(QLatin1String(key))->isEnabled()) enabled << QLatin1String(key);
        return enabled.join(QLatin1Char(' '));
    };
    const QString all = QStringLiteral("tick print exportcsv copy delete pad");
    // Grid and single row (where print and CSV are hidden): enabled while a
    // cart button is selected.
    for (enBrowserDisplayMode mode : {dmGrid, dmSingleRow}) {
        SCOPED_TRACE(int(mode));
        // Needed on the second round, because the first leaves a search that matches nothing.
        search(QStringLiteral("<All Audio>"));
        browser->SetDisplayMode(mode);
        browser->UpdateDisplay();
        EXPECT_EQ(editCommands(), QStringLiteral("tick copy delete pad"));
        search(QStringLiteral("no such title"));
        browser->UpdateDisplay();   // an empty page: nothing selected
        EXPECT_EQ(editCommands(), QString());
        browser->SetDisplayMode(dmList);
    }
    search(QStringLiteral("<All Audio>"));
    browser->SetDisplayMode(dmGrid);
    browser->UpdateDisplay();
    tickCountTimer();
    // The 20 is the number of the grid's buttons, not the five carts found.
    EXPECT_EQ(status(), QStringLiteral("1 item(s) selected of 20"));

    // List: a pass that lists rows enables them; a click on a row that is
    // then not selected disables them, so "tick" cannot hand on a cart the
    // user deselected; selecting it again enables them.
    for (int n = 31; n <= 87; ++n) store->Add(QString::number(n), 10, 9);
    // Without this the range end of 87 would be brought back to the last cart, 30. Carts 31 to 87
    // then give 57 rows.
    store->HighestCart = 87;
    child<QLineEdit>("txtHDRangeEnd")->setText(QStringLiteral("87"));
    child<QLineEdit>("txtHDRangeStart")->setText(QStringLiteral("31"));
    listMode();
    EXPECT_EQ(editCommands(), all);
    tickCountTimer();
    // With no row selected the text gives the total alone.
    EXPECT_EQ(status(), QStringLiteral("57 items"));
    QStringList chosen;
    QObject::connect(browser.get(), &uAudioBrowser::ItemSelected, [&](const QString& r) { chosen << r; });
    clickRow(0, Qt::ControlModifier);   // selects row 0
    clickRow(0, Qt::ControlModifier);   // and deselects it
    EXPECT_EQ(editCommands(), QString());
    ts::Ui().Clear();
    // The two commands must do nothing now: no ItemSelected event and no prompt.
    press("tick");
    press("print");
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_TRUE(ts::Ui().Prompts().isEmpty());
    // Each selection change restarts the count's timer.
    clickRow(0);
    EXPECT_EQ(editCommands(), all);
    tickCountTimer();
    EXPECT_EQ(status(), QStringLiteral("1 item(s) selected of 57"));
    press("tick");
    EXPECT_EQ(chosen, QStringList({"31"}));
}

// With no printer set the browser prints on the machine's default printer;
// where none is installed the warning says so.
TEST_F(AudioBrowserTest, PrintingWithNoPrinterInstalledSaysSo) {
    if (!QPrinterInfo::defaultPrinterName().isEmpty()) GTEST_SKIP() << "this machine has a printer";
    listMode();
    clickRow(1);
    ts::Ui().Clear();
    // The outcome is reported in a prompt and not by an exception, so exactly one prompt is
    // expected.
    browser->PrintInfo();
    ASSERT_EQ(ts::Ui().Prompts().size(), 1);
    EXPECT_EQ(ts::Ui().Prompts().last(), QStringLiteral("There was a problem printing your Audio List: no printer is installed"));
}

TEST_F(AudioBrowserTest, PrintsTheSelectedRowsAndReportsTheOutcome) {
    auto printer = std::make_shared<ts::RecordingPrinter>();
    browser->SetPrinter(printer);
    browser->SetDisplayMode(dmSingleRow);
    browser->UpdateDisplay();
    EXPECT_FALSE(browser->CanPrint());
    listMode();
    EXPECT_TRUE(browser->CanPrint());
    // Rows count from 0, so this is cart 5. Its title must be printed and that of cart 3, in row
    // 0, must not.
    list()->SelectRow(1);
    browser->PrintInfo();
    EXPECT_EQ(ts::Ui().Prompts().last(), QStringLiteral("Your Audio List has been printed on Recording Printer"));
    EXPECT_TRUE(printer->Printed().contains(QStringLiteral("Title 5")));
    EXPECT_FALSE(printer->Printed().contains(QStringLiteral("Title 3")));

    auto failing = std::make_shared<ts::RecordingPrinter>();
    // Makes the printer fail while the list is being printed. The job must then be aborted and not
    // ended, and the printer's own message is added to the prompt.
    failing->FailAtText = 3;
    browser->SetPrinter(failing);
    browser->PrintInfo();
    EXPECT_EQ(ts::Ui().Prompts().last(),
              QStringLiteral("There was a problem printing your Audio List on Recording PrinterPrinter out of paper"));
    EXPECT_TRUE(failing->Aborted);
    EXPECT_FALSE(failing->Ended);
}

// One selected row does not limit the export: with row 2 selected the file holds the heading and
// all five rows. When row 4 is selected as well, only those two are written, giving three lines.
TEST_F(AudioBrowserTest, ExportsAllRowsOrTheSelectionAsCsv) {
    const QString file = ts::NativePath(QStringLiteral("c:\\export\\carts.csv"));
    // An ordinary file, used further down as if it were a folder to make a write fail.
    ts::WriteFile(QStringLiteral("c:\\export\\keep.txt"), "x");
    browser->ExportCSV();   // an empty list: nothing
    EXPECT_TRUE(ts::Ui().Shown().empty());
    listMode();
    auto user = ts::MakeUser();
    browser->SetCurrentUser(user);
    list()->SelectRow(2);
    // The answer the file dialog will give. With nothing queued, the dialog counts as cancelled.
    ts::Ui().QueueText(file);
    browser->ExportCSV();
    ASSERT_EQ(ts::Ui().Shown().size(), 2u);
    EXPECT_EQ(ts::Ui().Shown()[0].prompt, QStringLiteral("Export Results to CSV File..."));
    EXPECT_EQ(ts::Ui().Shown()[1].prompt, QStringLiteral("Your Browser results have been saved into ") + file);
    QStringList lines = QString::fromLatin1(ts::ReadFile(file)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 6);   // the heading and all five rows
    EXPECT_TRUE(lines[0].startsWith(QLatin1String("\"Cart\",\"Title\"")));
    EXPECT_TRUE(lines[1].startsWith(QLatin1String("\"3\",\"Title 3\"")));
    // Only the folder is kept as the user's preference, without the file name.
    EXPECT_EQ(user->Preferences()->GetPreference(QStringLiteral("AudioBrowser.CSVExportPath"), QString()).toString(),
              ts::NativePath(QStringLiteral("c:\\export")));

    list()->SelectRow(4);
    ts::Ui().QueueText(file);
    browser->ExportCSV();
    lines = QString::fromLatin1(ts::ReadFile(file)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 3);

    // A write that fails is reported; a cancelled dialog does nothing.
    ts::Ui().Clear();
    // The path runs through keep.txt, which is a file, so nothing can be created below it.
    ts::Ui().QueueText(ts::NativePath(QStringLiteral("c:\\export\\keep.txt\\inside.csv")));
    browser->ExportCSV();
    EXPECT_TRUE(ts::Ui().Prompts().last().startsWith(QLatin1String("There was a problem saving")));
    ts::Ui().Clear();
    browser->ExportCSV();
    EXPECT_EQ(ts::Ui().Shown().size(), 1u);
    // Outside the list view the rows left from a list scan cannot be exported.
    browser->SetDisplayMode(dmGrid);
    CartListModel::Row left;
    left.reference = QStringLiteral("1");
    // A row is added by hand because an empty list ends the export without a prompt, as at the
    // start of this test, and the check of the display mode would not be seen.
    list()->Model()->Add(left);
    browser->ExportCSV();
    EXPECT_EQ(ts::Ui().Prompts().last(), QStringLiteral("You can only Export a CSV file when you are in the List View!"));
}

} // namespace
