// The browser's commands: the dispatcher, the new-cart question, the filter
// toggles and the selection commands (block copy and move, cart chunk,
// colours, delete, erase, pad append, transport and WAV export).
#include "cartbank/cHardDiskItem.h"
#include "components/directory/DirectoryObject.h"
#include "components/zip/ZipControl.h"
#include "engine/browser/CartExportName.h"
#include "engine/browser/frmZipStatus.h"
#include "engine/browser/uAudioBrowser.h"
#include "engine/controls/uHardDiskItem3.h"
#include "engine/playout/cPadRun.h"
#include "engine/playout/cPlayers.h"
#include "engine/stationdb/cHardDiskItems.h"
#include "platform/FileSystem.h"
#include "testsupport/BrowserFixtures.h"
#include "testsupport/MemoryCartStore.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBar>
#include <QTimer>
#include "engine/browser/CartListWidgets.h"
#include <gtest/gtest.h>
#include <functional>

using namespace orvale;
using orvale::testing::MemoryCartStore;
namespace ts = orvale::testing;
namespace mb = orvale::platform::mb;

namespace {

// The memory store with the store operations the commands call.  Every
// operation is logged ("copy 1>10") and first runs the test's hook, through
// which a test stops the run, refuses a cart or presses Cancel.
class CommandStore : public MemoryCartStore {
public:
    // An empty hook accepts every operation. The run under test is inside the store call while the
    // hook runs, so a hook can look at the browser in mid-run or call into it.
    std::function<bool(const QString& operation, const QString& reference)> hook;   // false refuses
    QStringList log;

    // The entry goes into the log before the hook is asked, so a refused operation is logged too.
    // That is why a test can expect "delete 3" in the log while cart 3 is still stored.
    bool step(const QString& operation, const QString& reference) {
        log << operation + QLatin1Char(' ') + reference;
        return !hook || hook(operation, reference);
    }
    // Logs before it checks, so a copy with a bad reference or an empty source still leaves an
    // entry. The stored cart is duplicated by value and given the destination's reference before
    // Put, which leaves the source cart as it was.
    bool CopyHDItem(const QString& source, const QString& destination, bool, int32_t) override {
        if (!step(QStringLiteral("copy"), source + QLatin1Char('>') + destination)) return false;
        if (!IsHDReferenceValid(source) || !IsHDReferenceValid(destination) || !Stored(source)) return false;
        cHardDiskItem copy = *Stored(source);
        copy.Reference = destination;
        Put(copy);
        return true;
    }
    // A move is a copy followed by a removal of the source. The removal goes straight to the base
    // class, past the log and the hook, so a move shows up as a single "copy 2>3" entry. The
    // references are compared as numbers, so "7" and "07" count as the same cart.
    bool MoveHDItem(const QString& source, const QString& destination, bool silent, int32_t hwnd) override {
        if (source.toInt() == destination.toInt()) return false;   // never onto itself
        if (!CopyHDItem(source, destination, silent, hwnd)) return false;
        MemoryCartStore::DeleteHDItem(source, false, true);
        return true;
    }
    // A refusal by the hook returns before the base class is reached, so the cart stays stored.
    bool DeleteHDItem(const QString& reference, bool history, bool silent) override {
        if (!step(QStringLiteral("delete"), reference)) return false;
        return MemoryCartStore::DeleteHDItem(reference, history, silent);
    }
    // Searches upwards from start, which is itself a candidate, to HighestCart and does not wrap
    // round. Text that is no number gives 0 and is raised to 1. With carts 1 to 5 stored, a start
    // of 2 yields "6"; when nothing is empty up to the end the answer is "0".
    QString GetFirstEmptyHDReference(const QString& start) override {
        for (int n = std::max(1, start.toInt()); n <= HighestCart; ++n)
            if (!Stored(QString::number(n))) return QString::number(n);
        return QStringLiteral("0");
    }
    // Changes nothing in the store; the log entry and the result are what the tests look at.
    bool UpdateHDItemCartChunk(const QString& reference) override {
        return step(QStringLiteral("chunk"), reference) && IsHDReferenceValid(reference);
    }
    // A refusal by the hook is reported as 1 and the cart is not handed to the base class, so the
    // stored cart keeps its old values.
    int32_t SaveHDItem(const QString& reference, cHardDiskItem& cart, enHDInfoLevel level, bool history,
                       bool chunk) override {
        if (!step(QStringLiteral("save"), reference)) return 1;
        return MemoryCartStore::SaveHDItem(reference, cart, level, history, chunk);
    }
    // Runs before each read through GetHDItem and has no say in the result. Reads are not logged,
    // which keeps the log down to the operations that go through step.
    std::function<void(const QString&)> onRead;
    std::shared_ptr<cHardDiskItem> GetHDItem(const QString& reference, enHDInfoLevel& level) override {
        if (onRead) onRead(reference);
        return MemoryCartStore::GetHDItem(reference, level);
    }
    // Writes the cart's reference into the file; the hook may drive the
    // ZIP control's progress handlers meanwhile.
    components::ZipControl* zip = nullptr;
    // The control is kept before the hook runs, so that the hook can already use it. The file
    // holds just the reference, for example "2", which lets a test tell a freshly written file
    // from an older one of the same name. A refused export does not touch the file.
    bool ExportHDTransportFile(int32_t, const QString& reference, const QString& file, components::ZipControl* dzip,
                               const QString&, bool, QString*, bool) override {
        zip = dzip;
        if (!step(QStringLiteral("export"), reference)) return false;
        return ts::WriteFile(file, reference.toLatin1());
    }
};

// Each test gets its own fixture, and so a fresh store and browser. The usual course is select,
// then queue the answers to the dialogs in the order they will be asked, then press, and finally
// compare the store's log and the recorded prompts.
class BrowserCommandsTest : public ::testing::Test {
protected:
    // Declared before the browser, so it is destroyed after it: the browser goes while the fixture
    // still holds the store. It also outlives a test that resets the browser in mid-run.
    std::shared_ptr<CommandStore> store = std::make_shared<CommandStore>();
    std::unique_ptr<uAudioBrowser> browser;

    // Carts 1 to 5 are occupied and 6 to 20 are empty, and the expected cart numbers in the tests
    // rest on this. The store is filled before the browser receives it.
    void SetUp() override {
        store->HighestCart = 20;
        for (int n = 1; n <= 5; ++n) store->Add(QString::number(n), 30, 25);
        browser = std::make_unique<uAudioBrowser>();
        browser->resize(900, 600);
        browser->SetPlayoutSystemAudio(store);
        browser->SetCurrentUser(ts::MakeUser());
        browser->show();
    }

    CartListView* list() const { return browser->findChild<CartListView*>(QStringLiteral("lvwHDItems")); }
    QString status() const { return browser->findChild<QLabel*>(QStringLiteral("StatusPanel1"))->text(); }
    int progress() const { return browser->findChild<QProgressBar*>(QStringLiteral("prgProgress"))->value(); }
    // The command has run to its end, dialogs included, when this returns. Answers therefore have
    // to be queued before the call, and results can be checked straight after it.
    void press(const char* key) { browser->ToolButton(QLatin1String(key))->trigger(); }
    // List mode with every cart of the range 1 to `last` listed and the
    // given ones selected.
    void select(const QStringList& references, int last = 20) {
        // With empty carts listed too, the row index follows from the cart number: row 3 is cart 4
        // when the range starts at 1. The toggle and the range are set before UpdateDisplay, which
        // fills the list from them.
        browser->ToolButton(QStringLiteral("displayemptyhditems"))->setChecked(true);
        browser->findChild<QLineEdit*>(QStringLiteral("txtHDRangeEnd"))->setText(QString::number(last));
        browser->SetDisplayMode(dmList);
        browser->UpdateDisplay();
        list()->clearSelection();
        // Goes by the text of column 0, the reference. Rows are selected from the top down
        // whatever the order in references, and a reference that is not listed is passed over
        // without notice.
        for (int i = 0; i < list()->RowCount(); ++i)
            if (references.contains(list()->Model()->Text(i, 0))) list()->SelectRow(i);
        // Cleared last, so that the log and the prompts hold nothing from building the list. The
        // store's hook is left in place: a hook set for one run still acts in the next unless the
        // test replaces it.
        store->log.clear();
        ts::Ui().Clear();
    }
    // Both ends are included and the result is in ascending order, so it can be compared with a
    // literal list.
    QStringList holding(int from, int to) const {
        QStringList refs;
        for (int n = from; n <= to; ++n)
            if (store->Stored(QString::number(n))) refs << QString::number(n);
        return refs;
    }
    // Gives an empty string when no prompt was recorded, because last() must not be called on an
    // empty list. A comparison with an expected text then simply fails.
    QString lastMessage() const { return ts::Ui().Prompts().isEmpty() ? QString() : ts::Ui().Prompts().last(); }
};

// ---- the dispatcher

TEST_F(BrowserCommandsTest, DispatcherOffersEveryKeyToTheHostFirst) {
    QStringList offered;
    bool cancel = false;
    // The host answers through the reference c. The variable cancel is captured by reference, so
    // changing it later in the test changes the host's answer without a new connection.
    QObject::connect(browser.get(), &uAudioBrowser::ToolButtonClick, [&](const QString& key, bool& c) {
        offered << key;
        c = cancel;
    });
    QStringList events;
    QObject::connect(browser.get(), &uAudioBrowser::ItemSelected, [&](const QString& r) { events << "selected " + r; });
    QObject::connect(browser.get(), &uAudioBrowser::PlayItem, [&](const QString& r) { events << "play " + r; });
    QObject::connect(browser.get(), &uAudioBrowser::ImportWav, [&](const QString& r) { events << "wav " + r; });
    QObject::connect(browser.get(), &uAudioBrowser::ImportCD, [&](const QString& r) { events << "cd " + r; });
    browser->SetDisplayMode(dmGrid);
    browser->UpdateDisplay();
    ASSERT_EQ(browser->HDReference(), QStringLiteral("1"));
    // Grid mode has cart 1 as the current cart, so each of the four keys must reach its own signal
    // with "1".
    for (const char* key : {"tick", "play", "importwav", "importcd"}) press(key);
    EXPECT_EQ(events, QStringList({"selected 1", "play 1", "wav 1", "cd 1"}));

    // A key in another case acts as its lower-case form; the host sees it as it came.
    browser->ToolButton(QStringLiteral("copy"))->setObjectName(QStringLiteral("Copy"));
    // No answer is queued, so the command ends at its first question; that question being the last
    // prompt shows that the key was recognised as copy.
    press("Copy");
    EXPECT_EQ(offered.last(), QStringLiteral("Copy"));
    EXPECT_EQ(lastMessage(), QStringLiteral("Enter the first Cart to copy the Cart(s) to:"));

    // Cancelled by the host: nothing happens.
    cancel = true;
    ts::Ui().Clear();
    events.clear();
    // One key that emits a signal and two that would open a dialog: the two checks below cover
    // both kinds of effect.
    for (const char* key : {"tick", "Copy", "delete"}) press(key);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(ts::Ui().Shown().empty());
    cancel = false;

    // A muted main toolbar dispatches nothing, not even to the host; the
    // search toolbar is never muted.
    offered.clear();
    browser->findChild<QToolBar*>(QStringLiteral("toolButtons"))->setProperty("Tag", QStringLiteral("1"));
    press("tick");
    press("Copy");
    press("search");
    EXPECT_EQ(offered, QStringList({"search"}));
    // The toolbar is unmuted again, since otherwise the mute and not the store's flags would keep
    // the next commands quiet.
    browser->findChild<QToolBar*>(QStringLiteral("toolButtons"))->setProperty("Tag", QStringLiteral("0"));

    // A store that cannot save ignores the commands that would change it.
    store->StoreFlags = afReadableAudio | afPlayableAudio;
    events.clear();
    for (const char* key : {"importwav", "importcd", "Copy", "move", "delete"}) press(key);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(ts::Ui().Shown().empty());
}

TEST_F(BrowserCommandsTest, EditNamesTheListsCurrentRowOrTheCurrentCart) {
    QStringList edited;
    QObject::connect(browser.get(), &uAudioBrowser::EditItem, [&](const QString& r) { edited << r; });
    select({"3"});
    // The click makes cart 4 the current row although cart 3 was selected first. The edit command
    // follows the current row here, and in grid mode the current cart, which is 1.
    ts::ClickListRow(list(), 3);   // cart 4
    press("edit");
    browser->SetDisplayMode(dmGrid);
    browser->UpdateDisplay();
    press("edit");
    EXPECT_EQ(edited, QStringList({"4", "1"}));
}

TEST_F(BrowserCommandsTest, NewCartProposesTheFirstEmptyCartOrTakesTheSelectedEmptyOne) {
    QStringList edited;
    QObject::connect(browser.get(), &uAudioBrowser::EditItem, [&](const QString& r) { edited << r; });
    // Grid: a selected cart with audio proposes the first empty cart at or after the jump box.
    browser->SetDisplayMode(dmGrid);
    browser->findChild<QLineEdit*>(QStringLiteral("txtJumpTo"))->setText(QStringLiteral("2"));
    browser->UpdateDisplay();
    // Carts 1 to 5 are occupied, so from a jump box of 2 the proposal is 6. The user's answer of 9
    // differs from it on purpose: the cart to be edited must be the one typed in, not the one
    // proposed.
    ts::Ui().QueueText(QStringLiteral("9"));
    press("new");
    ASSERT_EQ(ts::Ui().Shown().size(), 1u);
    EXPECT_EQ(ts::Ui().Shown()[0].prompt, QStringLiteral("What Cart do you want to create?"));
    EXPECT_EQ(ts::Ui().Shown()[0].title, QStringLiteral("New Cart"));
    EXPECT_EQ(ts::Ui().Shown()[0].defaultText, QStringLiteral("6"));
    // A cancel, or an answer that is no cart, ends it silently.
    ts::Ui().QueueText(std::nullopt);
    press("new");
    // 99 lies above the store's highest cart, 20. Neither this answer nor the cancel before it may
    // emit EditItem, so the list of edited carts stays at "9".
    ts::Ui().QueueText(QStringLiteral("99"));
    press("new");
    EXPECT_EQ(edited, QStringList({"9"}));

    // A selected empty cart is the new cart at once.
    browser->ToolButton(QStringLiteral("displayemptyhditems"))->setChecked(true);
    browser->findChild<QLineEdit*>(QStringLiteral("txtJumpTo"))->setText(QStringLiteral("7"));
    browser->UpdateDisplay();
    ts::Ui().Clear();
    press("new");
    EXPECT_TRUE(ts::Ui().Shown().empty());
    EXPECT_EQ(edited.last(), QStringLiteral("7"));

    // List without a current row: the first empty cart at or after the range start.
    browser->findChild<QLineEdit*>(QStringLiteral("txtHDRangeStart"))->setText(QStringLiteral("3"));
    browser->SetDisplayMode(dmList);
    browser->UpdateDisplay();
    ts::ClickListRow(list(), 0);   // enables "new"
    // Removes the current row after the click has enabled the button; with a current row left, the
    // command would not have to fall back on the range. From a range start of 3 the first empty
    // cart is again 6.
    list()->setCurrentIndex(QModelIndex());
    press("new");
    ASSERT_FALSE(ts::Ui().Shown().empty());
    EXPECT_EQ(ts::Ui().Shown().back().defaultText, QStringLiteral("6"));
}

TEST_F(BrowserCommandsTest, SongAndLinkFilterToggles) {
    // No button carries these keys; a host that gives two buttons those keys
    // gets the toggles, and the library buttons show the state.
    QAction* songs = browser->ToolButton(QStringLiteral("dbdisplaysongs"));
    QAction* links = browser->ToolButton(QStringLiteral("dbdisplaylinks"));
    // All four buttons are fetched before the renaming below, because ToolButton looks them up by
    // object name and "save" and "advanced" are no longer found afterwards.
    QAction* toggleSongs = browser->ToolButton(QStringLiteral("save"));
    QAction* toggleLinks = browser->ToolButton(QStringLiteral("advanced"));
    toggleSongs->setObjectName(QStringLiteral("displaysongs"));
    toggleLinks->setObjectName(QStringLiteral("displaylinks"));
    toggleLinks->trigger();
    // A filter category of -1 means that this filter is off, while 0 is a category in use.
    // Switching one filter on sets the other to -1, so at most one of the two is active in the
    // steps below.
    EXPECT_EQ(browser->FilterMode(), 2);
    EXPECT_EQ(browser->LinkFilterCategory(), 0);
    EXPECT_TRUE(links->isChecked());
    EXPECT_EQ(links->toolTip(), QStringLiteral("Show only Cart's that are already in 'Links'."));
    toggleSongs->trigger();   // the link filter goes off, the song filter on
    EXPECT_EQ(browser->SongFilterCategory(), 0);
    EXPECT_EQ(browser->LinkFilterCategory(), -1);
    EXPECT_FALSE(links->isChecked());
    toggleSongs->trigger();   // and off again: the filter is off altogether
    EXPECT_EQ(browser->SongFilterCategory(), -1);
    EXPECT_EQ(browser->FilterMode(), 0);
    EXPECT_EQ(songs->toolTip(), QStringLiteral("Show all Cart's whether in 'Songs' or not."));
}

// ---- block copy and move

TEST_F(BrowserCommandsTest, SelectionCommandsWithNothingSelectedShowNothing) {
    select({});
    // Each command has to return before its first question and before its first store operation.
    // Erase is called directly, as it is not among the keys pressed here.
    for (const char* key : {"copy", "move", "cartchunk", "changecolour", "delete", "pad", "transport", "exportwav"})
        press(key);
    browser->EraseHDItemsLastPlays();
    EXPECT_TRUE(ts::Ui().Shown().empty());
    EXPECT_TRUE(store->log.isEmpty());
}

TEST_F(BrowserCommandsTest, BlockCopyStepsOverOrOverwritesOccupiedCarts) {
    // This cart stands in the way of the first copy run; its title shows afterwards whether it was
    // overwritten.
    store->Add(QStringLiteral("11"), 10, 5).ItemTitle = QStringLiteral("Occupant");
    // Step over (No): 1 and 2 land on 10 and 12, passing 11.
    select({"1", "2"});
    // The blanks around the number are dropped: the confirmation below speaks of Cart 10. The
    // answers are taken in the order start cart, confirmation, overwrite question.
    ts::Ui().QueueText(QStringLiteral(" 10 "));
    ts::Ui().QueueResult(mb::Yes);
    ts::Ui().QueueResult(mb::No);
    press("copy");
    EXPECT_EQ(store->log, QStringList({"copy 1>10", "copy 2>12"}));
    EXPECT_EQ(store->Stored(QStringLiteral("11"))->ItemTitle, QStringLiteral("Occupant"));
    const QStringList prompts = ts::Ui().Prompts();
    ASSERT_EQ(prompts.size(), 4);
    EXPECT_EQ(prompts[1], QStringLiteral("Are you sure you want to copy the selected items to new positions on the "
                                         "Cart bank starting at Cart 10?"));
    EXPECT_EQ(prompts[2], QStringLiteral("Do you want to overwrite any Carts that are already in the destination "
                                         "area?\n\n(Clicking 'NO' will preserve them by stepping over them)"));
    EXPECT_EQ(prompts[3], QStringLiteral("2 Cart(s) were copied"));
    EXPECT_FALSE(browser->Updating());
    EXPECT_TRUE(browser->isEnabled());

    // Overwrite (Yes): 3 and 4 land on 15 and 16; an occupied 16 is deleted
    // first, an empty 15 is not.
    store->Add(QStringLiteral("16"), 10, 5);
    select({"3", "4"});
    ts::Ui().QueueText(QStringLiteral("15"));
    ts::Ui().QueueResult(mb::Yes);
    ts::Ui().QueueResult(mb::Yes);
    press("copy");
    // The delete comes right before the copy onto the same cart and not at the start of the run,
    // so an occupied destination is cleared only when its turn comes.
    EXPECT_EQ(store->log, QStringList({"copy 3>15", "delete 16", "copy 4>16"}));
}

TEST_F(BrowserCommandsTest, BlockMoveRefusesAnOverwriteOfTheSelectionAndTellsTheNote) {
    select({"2", "3"});
    // Moving 2 and 3 to a start of 3 gives the destinations 3 and 4. Cart 3 is itself selected,
    // and overwriting it with cart 2 would destroy it before its own move.
    ts::Ui().QueueText(QStringLiteral("3"));
    ts::Ui().QueueResult(mb::Yes);
    ts::Ui().QueueResult(mb::Yes);
    press("move");
    // The overlap is found before the first store operation, so nothing is moved, not even in
    // part. The refusal comes after the overwrite question, as the fourth prompt.
    EXPECT_TRUE(store->log.isEmpty());
    EXPECT_EQ(holding(1, 20), QStringList({"1", "2", "3", "4", "5"}));
    const QStringList prompts = ts::Ui().Prompts();
    ASSERT_EQ(prompts.size(), 4);
    EXPECT_TRUE(prompts[1].endsWith(QStringLiteral("starting at Cart 3?\n\nNote : If any of these items are listed in "
                                                   "your scheduling system (i.e. Segweaver), you will have to manually "
                                                   "update the numbers there as well!")));
    EXPECT_TRUE(prompts[3].startsWith(QStringLiteral("The destination area overlaps the selected Carts: Cart 3")));
}

TEST_F(BrowserCommandsTest, BlockCopyEndsWithTheCountAfterAnEarlyEnd) {
    // One way for a copy run of carts 1, 2 and 3 to end early. way is the answer to the overwrite
    // question, arrange prepares the store, and done is the number of copies the closing message
    // must report.
    struct Case {
        const char* name;
        const char* start;
        int way;
        std::function<void()> arrange;
        QString warning;
        int done;
    };
    const Case cases[] = {
        // Overwriting from the last cart: nothing follows it.
        {"end of store", "20", mb::Yes, [] {}, "No further empty Carts could be found.", 1},
        // Stepping over when no empty cart is left after the first copy.
        {"no empty cart", "19", mb::No, [this] { store->Add(QStringLiteral("20"), 5, 5); },
         "No further empty Carts could be found.", 1},
        {"store refuses", "10", mb::No,
         [this] { store->hook = [](const QString&, const QString& r) { return r != QLatin1String("2>11"); }; },
         "Copying stopped at Cart item 2", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away what the previous case left in 6 to 20, through the base class so that
        // neither hook nor log is involved. Clearing the carts and the hook has to come before
        // arrange, which may store cart 20 or set a new hook.
        for (int n = 6; n <= 20; ++n) store->MemoryCartStore::DeleteHDItem(QString::number(n), false, true);
        store->hook = nullptr;
        c.arrange();
        select({"1", "2", "3"});
        ts::Ui().QueueText(QString::fromLatin1(c.start));
        ts::Ui().QueueResult(mb::Yes);
        ts::Ui().QueueResult(c.way);
        press("copy");
        const QStringList prompts = ts::Ui().Prompts();
        // Start cart, confirmation, overwrite question, warning and count. The count is shown even
        // though the run ended early, and the browser is enabled again.
        ASSERT_EQ(prompts.size(), 5);
        EXPECT_EQ(prompts[3], c.warning);
        EXPECT_EQ(prompts[4], QString::number(c.done) + QStringLiteral(" Cart(s) were copied"));
        EXPECT_TRUE(browser->isEnabled());
    }
}

TEST_F(BrowserCommandsTest, StopAfterTheSecondOfFiveCopiesReportsTwo) {
    select({"1", "2", "3", "4", "5"});
    // The checks run inside each store call: during the run the browser reports Updating and is
    // disabled. The stop is asked for in the middle of the second copy, which is still finished
    // and counted; cart 3 is not started.
    store->hook = [this](const QString& op, const QString& r) {
        EXPECT_TRUE(browser->Updating());
        EXPECT_FALSE(browser->isEnabled());
        if (op == QLatin1String("copy") && r.startsWith(QLatin1String("2>"))) browser->StopUpdating();
        return true;
    };
    ts::Ui().QueueText(QStringLiteral("10"));
    ts::Ui().QueueResult(mb::Yes);
    ts::Ui().QueueResult(mb::No);
    press("copy");
    EXPECT_EQ(store->log, QStringList({"copy 1>10", "copy 2>11"}));
    EXPECT_EQ(lastMessage(), QStringLiteral("2 Cart(s) were copied"));
    EXPECT_FALSE(browser->Updating());
}

TEST_F(BrowserCommandsTest, ARunWhoseControlIsDestroyedDuringAYieldStops) {
    select({"1", "2", "3"});
    // The queued call does not destroy the browser inside the store operation but when events are
    // next handled, which is between two copies. The run must notice this and touch neither the
    // control nor the store again, so cart 2 is not copied.
    store->hook = [this](const QString&, const QString& r) {
        // The control goes while the run lets events run after this copy.
        if (r.startsWith(QLatin1String("1>")))
            QMetaObject::invokeMethod(qApp, [this] { browser.reset(); }, Qt::QueuedConnection);
        return true;
    };
    ts::Ui().QueueText(QStringLiteral("10"));
    ts::Ui().QueueResult(mb::Yes);
    ts::Ui().QueueResult(mb::No);
    press("copy");
    EXPECT_FALSE(browser);
    EXPECT_EQ(store->log, QStringList({"copy 1>10"}));
    // The three are the start cart, the confirmation and the overwrite question.
    EXPECT_EQ(ts::Ui().Prompts().size(), 3);   // no count after the control went
}

// ---- cart chunk, colours, delete, erase

TEST_F(BrowserCommandsTest, CartChunkUpdateKeepsToTheCartsTheUserMayEdit) {
    browser->SetCurrentUser(ts::MakeUser(QStringLiteral("1-2,4-5")));
    select({"1", "2", "3", "4", "5"});
    QStringList shown;
    // The status text is read from inside the store call, which shows that it is set before the
    // cart is worked on and not after it.
    store->hook = [&](const QString&, const QString& r) {
        shown << status();
        return r != QLatin1String("5");
    };
    ts::Ui().QueueResult(mb::Yes);
    press("cartchunk");
    // Cart 3 is turned down by the user's rights and does not reach the store. Cart 5 reaches it,
    // is logged and is then refused by the hook. That leaves 1, 2 and 4 for the count of 3.
    EXPECT_EQ(store->log, QStringList({"chunk 1", "chunk 2", "chunk 4", "chunk 5"}));
    EXPECT_EQ(shown.first(), QStringLiteral("Updating CartChunk Info for Cart 1"));
    const QStringList prompts = ts::Ui().Prompts();
    ASSERT_EQ(prompts.size(), 4);
    EXPECT_EQ(prompts[1], QStringLiteral("You are not allowed to edit cart 3"));
    EXPECT_EQ(prompts[2], QStringLiteral("There was a problem updating the Cart Chunk information in Cart 5"));
    EXPECT_EQ(prompts[3], QStringLiteral("3 Cart(s) were updated"));
}

TEST_F(BrowserCommandsTest, ColourChangeCancelledAtEitherChooserChangesNothing) {
    select({"1"});
    // In the first round no colour is queued and the background chooser is cancelled, after 2
    // prompts. In the second one colour is queued, so the text chooser is the one cancelled, after
    // 4.
    for (int cancelled = 0; cancelled < 2; ++cancelled) {
        ts::Ui().Clear();
        if (cancelled == 1) ts::Ui().QueueColour(0x112233);
        press("changecolour");   // the next chooser has no colour queued: cancelled
        EXPECT_TRUE(store->log.isEmpty());
        EXPECT_EQ(ts::Ui().Prompts().size(), 2 * (cancelled + 1));   // an information box and a chooser each
    }
}

TEST_F(BrowserCommandsTest, ColourChangeSavesEachEditableCartWithProgressEveryFifthCart) {
    for (int n = 6; n <= 12; ++n) store->Add(QString::number(n), 30, 25);
    store->MemoryCartStore::DeleteHDItem(QStringLiteral("7"), false, true);   // an empty cart is skipped
    browser->SetCurrentUser(ts::MakeUser(QStringLiteral("1-8,10-12")));
    QStringList all;
    for (int n = 1; n <= 12; ++n) all << QString::number(n);
    select(all, 12);
    QStringList seen;
    QString previous;
    store->hook = [&](const QString&, const QString& r) {
        // Notes a save only when the status text has changed since the save before, so seen holds
        // one entry per display update, as cart and progress value.
        if (status() != previous) seen << r + QLatin1Char(':') + QString::number(progress());
        previous = status();
        return true;
    };
    ts::Ui().QueueColour(0x0000FF);
    ts::Ui().QueueColour(0xFFFFFF);
    // The two OKs answer the information boxes before the choosers and the Yes answers the
    // confirmation. Colours have a queue of their own, the background colour first and the text
    // colour second.
    for (int answer : {mb::OK, mb::OK, mb::Yes}) ts::Ui().QueueResult(answer);
    press("changecolour");
    // Saved: 1-6, 8, 10-12 (7 is empty, 9 refused); progress shown at 1, 6 and 11.
    EXPECT_EQ(store->log.size(), 10);
    // The progress is the position among the 12 selected carts, with the skipped and refused ones
    // counted in: 1 of 12 is 8, 6 of 12 is 50 and 11 of 12 is 92.
    EXPECT_EQ(seen, QStringList({"1:8", "6:50", "11:92"}));
    EXPECT_EQ(store->Stored(QStringLiteral("12"))->BackColour, 0x0000FF);
    EXPECT_EQ(store->Stored(QStringLiteral("12"))->TextColour, 0xFFFFFF);
    EXPECT_EQ(store->Stored(QStringLiteral("9"))->BackColour, cHardDiskItem::DefaultBackColour);
    const QStringList prompts = ts::Ui().Prompts();
    EXPECT_EQ(prompts[0], QStringLiteral("Choose from the following Window the colour that you want to change the "
                                         "background colour to"));
    EXPECT_EQ(prompts[1], QStringLiteral("Choose the new background colour:"));
    EXPECT_EQ(prompts[3], QStringLiteral("Choose the new text colour:"));
    EXPECT_TRUE(prompts.contains(QStringLiteral("You are not allowed to edit cart 9")));
    EXPECT_EQ(prompts.last(), QStringLiteral("10 Cart(s) were updated"));
}

TEST_F(BrowserCommandsTest, DeleteAsksFourTimesAndStopsAtARefusedCart) {
    const QStringList five({"1", "2", "3", "4", "5"});
    // Declining any one of the four questions deletes nothing.
    const int accept[] = {mb::Yes, mb::OK, mb::Yes, mb::OK};
    // Parallel to accept: entry q is the refusal that fits the buttons of question q.
    const int decline[] = {mb::No, mb::Cancel, mb::No, mb::Cancel};
    for (int declined = 0; declined < 4; ++declined) {
        select(five);
        // Accepts the questions before the declined one and then declines. For declined = 2 the
        // queue is Yes, OK, No, and the command must have shown exactly 3 prompts.
        for (int q = 0; q <= declined; ++q) ts::Ui().QueueResult(q == declined ? decline[q] : accept[q]);
        press("delete");
        EXPECT_TRUE(store->log.isEmpty()) << declined;
        EXPECT_EQ(ts::Ui().Prompts().size(), declined + 1);
    }
    EXPECT_TRUE(ts::Ui().Prompts().last().startsWith(QStringLiteral("OK, last chance.")));

    select(five);
    store->hook = [](const QString&, const QString& r) { return r != QLatin1String("3"); };
    for (int q : accept) ts::Ui().QueueResult(q);
    store->ClearReads();
    press("delete");
    // The refused cart 3 is in the log because the attempt is logged before the hook answers. The
    // run ends there, so 4 and 5 are not attempted and the count is 2.
    EXPECT_EQ(store->log, QStringList({"delete 1", "delete 2", "delete 3"}));
    EXPECT_EQ(holding(1, 5), QStringList({"3", "4", "5"}));
    EXPECT_EQ(lastMessage(), QStringLiteral("2 Cart(s) were deleted"));
    // The display was rebuilt afterwards.
    EXPECT_FALSE(store->Reads().empty());
}

TEST_F(BrowserCommandsTest, EraseClearsTheLastPlaysOfEditableCarts) {
    for (const char* r : {"1", "2"}) {
        // Works on a copy, since the stored cart is read-only through Stored, and puts it back
        // with five plays at locations 11 to 15.
        cHardDiskItem cart = *store->Stored(QLatin1String(r));
        for (int16_t i = 1; i <= 5; ++i) {
            cart.SetLastPlay(i, 46000.5 + i);
            cart.SetLastPlayLocation(i, int16_t(10 + i));
        }
        store->Put(cart);
    }
    browser->SetCurrentUser(ts::MakeUser(QStringLiteral("1,3-5")));
    // Cart 8 is empty and also outside the user's range, yet the prompts below hold no refusal for
    // it: an empty cart is passed over before the right to edit is asked.
    select({"1", "2", "8"});
    ts::Ui().QueueResult(mb::Yes);
    browser->EraseHDItemsLastPlays();
    const cHardDiskItem* erased = store->Stored(QStringLiteral("1"));
    for (int16_t i = 1; i <= 5; ++i) {
        EXPECT_EQ(erased->LastPlay(i), 0.0);
        EXPECT_EQ(erased->LastPlayLocation(i), 0);
    }
    // Location 1 was set to 10 + 1, so 11 shows that the refused cart kept its history.
    EXPECT_EQ(store->Stored(QStringLiteral("2"))->LastPlayLocation(1), 11);
    EXPECT_EQ(ts::Ui().Prompts(), QStringList({"Are you sure you want to Erase the Last Plays histories of the selected carts?",
                                               "You are not allowed to edit cart 2",
                                               "1 carts' Last Play histories were Erased"}));
}

// ---- pad append and exports

TEST_F(BrowserCommandsTest, PadAppendHandsTheReadableCartsToTheHost) {
    auto pad = std::make_unique<cPadRun>();
    pad->SetPlayoutSysAudio(store);
    std::vector<int> sizes;
    // The host reads the list while the signal is being emitted, when the browser still counts as
    // updating. Items are numbered from 1.
    QObject::connect(browser.get(), &uAudioBrowser::AppendToPad, [&](cHardDiskItems& items) {
        EXPECT_TRUE(browser->Updating());
        sizes.push_back(items.Count());
        for (int16_t i = 1; i <= items.Count(); ++i) pad->AppendCart(items.Item(i)->Reference, false);
    });
    select({"1", "2", "3", "8"});
    store->MakeUnreadable(QStringLiteral("3"));
    press("pad");
    EXPECT_EQ(pad->Count(), 2);
    // Only empty carts: an empty list all the same.
    select({"8", "9"});
    press("pad");
    // Stopped at the second cart: the carts gathered so far.
    select({"1", "2", "4"});
    // Set after select, so that reads made while the list is built cannot trigger the stop. The
    // stop comes before cart 2 is read, but that read is completed and the cart is included; cart
    // 4 is not.
    store->onRead = [this](const QString& r) {
        if (r == QLatin1String("2")) browser->StopUpdating();
    };
    press("pad");
    EXPECT_EQ(sizes, (std::vector<int>{2, 0, 2}));
    // 2 + 0 + 2. Carts 1 and 2 were appended twice, and the pad counts both times.
    EXPECT_EQ(pad->Count(), 4);
    EXPECT_TRUE(ts::Ui().Shown().empty());
    EXPECT_TRUE(browser->isEnabled());
}

TEST(CartExportName, KeepsWhatAFileNameCanHold) {
    struct Case {
        const char* reference;
        QString title, artist, description, name;
    };
    // Reference, title, artist and description are joined with " - " and an empty part is left out
    // together with its separator. An artist of one blank is not empty and keeps its place, which
    // gives the three spaces in the fourth name. Control characters vanish without a blank in
    // their stead, so "Tab", "New" and "line" run together.
    const Case cases[] = {
        {"1234", "Jingle: Morning?", "Studio", "", "1234 - Jingle Morning - Studio"},
        {"57", "", "", "", "57"},
        {"88", "A/B", "", "Sting", "88 - AB - Sting"},
        {"9", "Say \"Hi\" *now*", " ", "C:\\Path", "9 - Say \"Hi\" now -   - CPath"},
        {"10", QStringLiteral("Tab\tNew\nline") + QChar(0) + QChar(0x7F) + QChar(0x85), "", "", "10 - TabNewline"},
    };
    for (const Case& c : cases) {
        cHardDiskItem cart;
        cart.ItemTitle = c.title;
        cart.SetArtistName(1, c.artist);
        cart.SetDescription(1, c.description);
        EXPECT_EQ(CartExportName(QLatin1String(c.reference), cart), c.name) << c.reference;
    }
}

TEST_F(BrowserCommandsTest, WavExportCopiesEachCartsAudioAndWarnsNamingAFailedCart) {
    // Cart 4 is given audio as well. Its file is missing from the folder below, which shows that
    // the failure at cart 3 ends the run and does not merely skip that cart.
    for (const char* r : {"1", "2", "4"}) {
        cHardDiskItem cart = *store->Stored(QLatin1String(r));
        cart.AudioFileName = ts::WriteWav(QStringLiteral("d:\\audio\\") + QLatin1String(r) + QStringLiteral(".wav"), 0.1);
        store->Put(cart);
    }
    platform::fs::MakeFolder(QStringLiteral("d:\\out"));
    select({"1", "2", "8", "3", "4"});
    ts::Ui().QueueText(QStringLiteral("d:\\out"));
    press("exportwav");
    // 8 is empty and skipped; 3 has no audio file: the run ends there.
    EXPECT_EQ(QDir(ts::NativePath(QStringLiteral("d:\\out"))).entryList(QDir::Files),
              QStringList({"1 - Cart 1.wav", "2 - Cart 2.wav"}));
    EXPECT_EQ(ts::Ui().Shown()[0].prompt, QStringLiteral("Choose the directory to Export the WAV files to"));
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("There was a problem exporting the audio of Cart 3 to ")));
    EXPECT_TRUE(browser->isEnabled());
    // A cancelled folder chooser does nothing.
    ts::Ui().Clear();
    // No folder is queued this time, which counts as a cancel. The chooser itself is the one
    // prompt shown, with no message after it.
    press("exportwav");
    EXPECT_EQ(ts::Ui().Shown().size(), 1u);
}

TEST_F(BrowserCommandsTest, TransportExportWritesOneFilePerCartAndStopsOnCancel) {
    platform::fs::MakeFolder(QStringLiteral("d:\\out"));
    // Old files for carts 2 and 4: the first has to be replaced by a successful export, the second
    // has to survive a failed one.
    ts::WriteFile(QStringLiteral("d:\\out\\2 - Cart 2.ZIP"), "old");
    ts::WriteFile(QStringLiteral("d:\\out\\4 - Cart 4.ZIP"), "old");
    select({"1", "2", "3", "4", "5"});
    store->hook = [this](const QString&, const QString& r) {
        frmZipStatus* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* z = qobject_cast<frmZipStatus*>(w); z && z->isVisible()) window = z;
        EXPECT_TRUE(window);
        // A failed EXPECT does not leave the function, so the missing window must be handled
        // before it is used below.
        if (!window) return false;
        // Cancel is pressed while cart 2 is being exported. That export still completes and
        // replaces its file, and carts 3 to 5 are not started.
        if (r == QLatin1String("2")) window->cmdCancel->click();
        return r != QLatin1String("4");
    };
    ts::Ui().QueueText(QStringLiteral("d:\\out"));
    press("transport");
    EXPECT_EQ(store->log, QStringList({"export 1", "export 2"}));
    EXPECT_EQ(ts::ReadFile(QStringLiteral("d:\\out\\2 - Cart 2.ZIP")), QByteArray("2"));   // replaced
    EXPECT_TRUE(browser->isEnabled());
    EXPECT_FALSE(browser->Updating());
    // Hidden windows are top-level widgets too, so this shows that the progress window was
    // destroyed and not just hidden.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<frmZipStatus*>(w));

    // A failed export leaves the old file of the name.
    select({"4", "5"});
    ts::Ui().QueueText(QStringLiteral("d:\\out"));
    press("transport");
    EXPECT_EQ(store->log, QStringList({"export 4", "export 5"}));
    EXPECT_EQ(ts::ReadFile(QStringLiteral("d:\\out\\4 - Cart 4.ZIP")), QByteArray("old"));
    // Carts 1, 2 and 5 were exported, and the old file of cart 4 is the fourth.
    EXPECT_EQ(QDir(ts::NativePath(QStringLiteral("d:\\out"))).entryList(QDir::Files).size(), 4);
}

TEST_F(BrowserCommandsTest, ClosingTheZipWindowDuringARunLetsTheRunFinish) {
    platform::fs::MakeFolder(QStringLiteral("d:\\out"));
    select({"1", "2", "3", "4"});
    store->hook = [](const QString&, const QString& r) {
        // Closing the window is not a cancel: the run goes on without a visible window, writes the
        // remaining carts and still cleans the window up at the end.
        if (r == QLatin1String("2"))
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* z = qobject_cast<frmZipStatus*>(w); z && z->isVisible()) z->close();
        return true;
    };
    ts::Ui().QueueText(QStringLiteral("d:\\out"));
    press("transport");
    EXPECT_EQ(store->log, QStringList({"export 1", "export 2", "export 3", "export 4"}));
    EXPECT_EQ(QDir(ts::NativePath(QStringLiteral("d:\\out"))).entryList(QDir::Files).size(), 4);
    EXPECT_FALSE(browser->Updating());
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<frmZipStatus*>(w));
}

TEST_F(BrowserCommandsTest, ZipProgressTextsMoveTheOverallBar) {
    struct Case {
        QString major;
        int percent;
        int overall;
    };
    // The cases run in this order on one window and build on each other, as a text without a
    // usable position keeps the last one. The overall value is the finished files plus the share
    // of the current one: 3 of 10 at 50 percent is 2.5 / 10, so 25, and 1 of 4 at 50 percent is
    // 12.5, shown as 12.
    const Case cases[] = {
        {"File 3 of 10", 50, 25},
        {"Packing", 100, 30},        // no " of ": the position stays 3 of 10
        {"F of 4", 0, 20},           // " of " before the 6th character: stays
        {"File 99999 of 100000", 0, 20},   // beyond 16 bits: stays
        {"File 1 of 0", 80, 20},     // no items: the overall bar is left alone
        {"File 1 of 4", 50, 12},
    };
    select({"1"});
    std::vector<int> overall;
    QStringList captions;
    store->hook = [&](const QString&, const QString&) {
        frmZipStatus* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* z = qobject_cast<frmZipStatus*>(w)) window = z;
        // An ASSERT cannot be used here, because it returns without a value and this hook has to
        // return a bool.
        if (!window) {
            ADD_FAILURE() << "no progress window";
            return false;
        }
        for (const Case& c : cases) {
            // Starts as true, so the check below shows that the handler itself sets it to false
            // while nobody has pressed Cancel.
            bool cancel = true;
            store->zip->ZipMajorStatus(c.major, 0, cancel);
            EXPECT_FALSE(cancel);
            // The major text supplies the position and the minor call the percentage, so the bar
            // is read after both.
            store->zip->ZipMinorStatus(QStringLiteral("OVL00001.WAV"), c.percent, cancel);
            overall.push_back(window->prgMajor->value());
            captions << window->lblMajor->text();
        }
        return true;
    };
    ts::Ui().QueueText(QStringLiteral("d:\\"));
    press("transport");
    std::vector<int> expected;
    for (const Case& c : cases) expected.push_back(c.overall);
    EXPECT_EQ(overall, expected);
    EXPECT_EQ(captions.first(), QStringLiteral("File 3 of 10"));
    EXPECT_EQ(captions[1], QStringLiteral("Packing"));
}

} // namespace
