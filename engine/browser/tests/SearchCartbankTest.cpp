/*
 * Drives the cart search through its named child widgets, against a store held in memory. The
 * fixture gives it five carts with audio among the numbers 1 to 20; find() sets the text, runs the
 * search and returns the references in the list's order. A search reads cart after cart and lets
 * events through on the way, so tests step into a running search from the store's read callback.
 * The last test measures the shown controls instead: text widths, scroll bar and colour contrast.
 */
#include "cartbank/cHardDiskItem.h"
#include "cartbank/uListSettings.h"
#include "engine/browser/uSearchCartbank.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/cOrvale3Settings.h"
#include "testsupport/BrowserFixtures.h"
#include "testsupport/MemoryCartStore.h"
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include "engine/browser/CartListWidgets.h"
#include <cmath>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

using namespace orvale;
using orvale::testing::MemoryCartStore;
namespace ts = orvale::testing;

namespace {

// A store that reports each cart before it is read. The callback runs inside the search loop, so a
// click, hide or start made there happens in the middle of the run.
class HookedStore : public MemoryCartStore {
public:
    std::function<void(const QString&)> onRead;
    // Switches to a percentage without a guard for start = end, to show that the search itself
    // copes with the result.
    bool naivePercent = false;
    std::shared_ptr<cHardDiskItem> GetHDItem(const QString& HDRef, enHDInfoLevel& InfoLevel) override {
        if (onRead) onRead(HDRef);
        return MemoryCartStore::GetHDItem(HDRef, InfoLevel);
    }
    float HDPercentagePositionInRange(const QString& r, const QString& s, const QString& e) override {
        if (!naivePercent) return MemoryCartStore::HDPercentagePositionInRange(r, s, e);
        // With start and end both 1, cart 60 gives 5900 / 0, which in float arithmetic is
        // infinity, and cart 1 gives 0 / 0, not a number. Neither can be turned into a bar
        // position.
        const float width = e.toFloat() - s.toFloat();   // the unguarded division
        return (r.toFloat() - s.toFloat()) * 100.0f / width;
    }
};

class SearchCartbankTest : public ::testing::Test {
protected:
    std::shared_ptr<HookedStore> store = std::make_shared<HookedStore>();
    std::unique_ptr<uSearchCartbank> search;

    void SetUp() override {
        // The walk goes up to this number. Numbers without an added cart are read too but have no
        // audio, so they don't turn up among the results.
        store->HighestCart = 20;
        const std::pair<int, const char*> carts[] = {
            {2, "Morning Glory"}, {5, "Evening News Theme"}, {9, "Robert Palmer"}, {10, "Sports Bed"},
            {14, "Weather Sting"}};
        for (auto [n, title] : carts) store->Add(QString::number(n), 180, 175).ItemTitle = QLatin1String(title);
        search = std::make_unique<uSearchCartbank>();
        search->SetPlayoutSystemAudio(store);
        // Shown before any search is started: a run that ends while the control is hidden stays
        // unfinished until the control is shown again.
        search->show();
    }
    // Finds a control by its object name and class. If either differs the result is null, so
    // renaming a control in the search means changing the name here too.
    template <typename T>
    T* child(const char* name) const { return search->findChild<T*>(QLatin1String(name)); }
    CartListView* list() const { return child<CartListView>("lvwHDItems"); }
    uListSettings* options() const { return child<uListSettings>("ctlOptions"); }
    // Column 0 holds the reference. A search without a result is not an empty list here but {"0"},
    // the reference of the row that carries the message.
    QStringList found() const {
        QStringList refs;
        for (int i = 0; i < list()->RowCount(); ++i) refs << list()->Model()->Text(i, 0);
        return refs;
    }
    QStringList find(const QString& text) {
        search->SetSearchText(text);
        search->StartSearching();
        return found();
    }
};

TEST_F(SearchCartbankTest, AllAudioListsEveryCartWithAudioAndAddsNoHistory) {
    auto user = ts::MakeUser();
    search->SetCurrentUser(user);
    search->SetStartHDReference(QStringLiteral("3"));
    // The start of 3 leaves out cart 2. The "<All Audio>" text is recognised in any letter case
    // and stands for a listing, not a term to look for, so the history stays empty.
    EXPECT_EQ(find(QStringLiteral("<ALL audio>")), QStringList({"5", "9", "10", "14"}));
    EXPECT_EQ(user->Preferences()->SearchHistoryCount(), 0);
    EXPECT_EQ(list()->SelectedCount(), 1);   // the first row
    // An invalid start walks from the first cart.
    search->SetStartHDReference(QStringLiteral("0"));
    // All five again, so cart 2 is back in the walk.
    EXPECT_EQ(find(QStringLiteral("<All Audio>")).size(), 5);
    find(QStringLiteral("news"));
    // History items count from 1, and an ordinary search text is stored.
    EXPECT_EQ(user->Preferences()->SearchHistoryItem(1), QStringLiteral("news"));
}

TEST_F(SearchCartbankTest, TextIsFoundInTheChosenFieldsOnly) {
    // Matched inside "Morning Glory" across the blank and without regard to case.
    EXPECT_EQ(find(QStringLiteral("NING gl")), QStringList({"2"}));
    options()->SetSettingValue(QStringLiteral("SearchTitle"), false);
    // With titles left out nothing else in cart 2 contains the word, so the single message row is
    // all that is listed.
    EXPECT_EQ(find(QStringLiteral("glory")), QStringList({"0"}));
    EXPECT_EQ(list()->Model()->Text(0, 2), QStringLiteral("No carts found."));
    EXPECT_TRUE(search->SelectedItemReference().isEmpty());
    store->Add(QStringLiteral("3"), 60, 50).CopyrightComposer = QStringLiteral("Glory Writer");
    EXPECT_EQ(find(QStringLiteral("glory")), QStringList({"0"}));
    options()->SetSettingValue(QStringLiteral("SearchCopyright"), true);
    EXPECT_EQ(find(QStringLiteral("glory")), QStringList({"3"}));
    // Choosing the "No carts found." row raises nothing.
    QStringList chosen;
    // Collects each reference the search hands to its host, so an unwanted signal shows up as an
    // extra entry.
    QObject::connect(search.get(), &uSearchCartbank::HDSelected, [&](const QString& r) { chosen << r; });
    find(QStringLiteral("nothing like it"));
    list()->SelectRow(0);
    emit list()->doubleClicked(list()->model()->index(0, 0));
    EXPECT_TRUE(chosen.isEmpty());
    find(QStringLiteral("glory"));
    emit list()->doubleClicked(list()->model()->index(0, 0));
    EXPECT_EQ(chosen, QStringList({"3"}));
}

TEST_F(SearchCartbankTest, SimilarItemsAreFoundByTheirSoundexFormAfterContainment) {
    options()->SetSettingValue(QStringLiteral("SearchSoundex"), false);
    EXPECT_EQ(find(QStringLiteral("Rupert")), QStringList({"0"}));
    options()->SetSettingValue(QStringLiteral("SearchSoundex"), true);
    // No title contains "Rupert", but it shares its Soundex code with "Robert": R, then 1 for p or
    // b, 6 for r and 3 for t, giving R163.
    EXPECT_EQ(find(QStringLiteral("Rupert")), QStringList({"9"}));
    EXPECT_EQ(find(QStringLiteral("sports")), QStringList({"10"}));
}

TEST_F(SearchCartbankTest, LengthAndEndingRules) {
    // The four lengths are equal, so only these extro times can tell the carts apart. Against 180
    // with 10 seconds allowed, the differences are 10.5, 10.9, 11.0 and 11.0: a part of a second
    // beyond the tolerance still passes, a whole one does not.
    const std::pair<int, float> extros[] = {{1, 169.5f}, {2, 190.9f}, {3, 169.0f}, {4, 191.0f}};
    for (auto [n, extro] : extros) store->Add(QString::number(n), 200, extro);
    store->Add(QStringLiteral("6"), 200, 180).EndType = cheSlowFade;
    search->SetStartHDReference(QStringLiteral("1"));
    search->SetTimeSearchEnabled(true);
    search->SetTimeSearchTime(180);
    search->SetTimeSearchFuzzy(tsf10Seconds);
    EXPECT_EQ(child<QLineEdit>("mskLength")->text(), QStringLiteral("00:03:00"));
    // Only the first two are compared because carts with extros of 175 and 180 also pass and
    // follow in the list.
    EXPECT_EQ(find(QStringLiteral("<All Audio>")).mid(0, 2), QStringList({"1", "2"}));
    EXPECT_FALSE(found().contains(QStringLiteral("3")));
    EXPECT_FALSE(found().contains(QStringLiteral("4")));
    search->SetTimeSearchEnabled(false);
    auto* ending = child<QComboBox>("comboEnding");
    // Set through the Qt property, so the test need not know which class of checkable control this
    // is.
    child<QWidget>("chkEndingRules")->setProperty("checked", true);
    ending->setCurrentIndex(ending->findText(QStringLiteral("Slow Fade")));
    EXPECT_EQ(find(QStringLiteral("<All Audio>")), QStringList({"6"}));
    ending->setCurrentIndex(ending->findText(QStringLiteral("Non-Specific")));
    // Everything except cart 6 with its slow fade. Carts 3 and 4 are back because the time rule
    // was switched off above.
    EXPECT_EQ(find(QStringLiteral("<All Audio>")), QStringList({"1", "2", "3", "4", "5", "9", "10", "14"}));
}

TEST_F(SearchCartbankTest, ProgressAndEventsEveryFiftiethCart) {
    store->HighestCart = 120;
    search->SetEndHDReference(QStringLiteral("120"));
    QStringList panels;
    auto* panel = child<QLabel>("cart");
    // Notes what the panel shows at the moment each cart is read, one entry a cart.
    store->onRead = [&](const QString&) { panels << panel->text(); };
    find(QStringLiteral("<All Audio>"));
    ASSERT_EQ(panels.size(), 120);
    // Entry n belongs to cart n + 1, so entry 49 is cart 50. The panel changes at carts 1, 51 and
    // 101 and keeps its text in between.
    EXPECT_EQ(panels[49], QStringLiteral("Searching 1"));
    EXPECT_EQ(panels[50], QStringLiteral("Searching 51"));
    EXPECT_EQ(panels[99], QStringLiteral("Searching 51"));
    EXPECT_EQ(panels[100], QStringLiteral("Searching 101"));
    EXPECT_EQ(panels[119], QStringLiteral("Searching 101"));
    EXPECT_TRUE(panel->text().isEmpty());
    // A range of width zero leaves the bar alone.
    store->naivePercent = true;
    // The end reference does not stop the walk: cart 60 is still read below. It serves here to
    // make the range's width zero.
    search->SetEndHDReference(QStringLiteral("1"));
    // Starts at -1 so that the final check also fails if cart 60 is never read. By cart 60 the
    // update at cart 51 has passed.
    int percentAt60 = -1;
    store->onRead = [&](const QString& r) {
        if (r == QLatin1String("60")) percentAt60 = child<QProgressBar>("prgProgress")->value();
    };
    find(QStringLiteral("<All Audio>"));
    EXPECT_EQ(percentAt60, 0);
}

TEST_F(SearchCartbankTest, StopKeepsWhatWasFoundAndASecondStartIsRefused) {
    store->HighestCart = 120;
    for (int n = 60; n <= 70; ++n) store->Add(QString::number(n), 30, 25);
    // This local name hides the fixture's find(), which is why the search below is started with
    // this->find.
    auto* find = child<QPushButton>("cmdFind");
    bool disabledWhileStopping = false;
    store->onRead = [&](const QString& r) {
        if (r == QLatin1String("62")) {
            // The host asks for a stop and at once for a new search, while the
            // run lets events through.
            find->click();
            // Read straight after the click, while the run is still inside this callback: the
            // button is disabled from the request until the run has really ended.
            disabledWhileStopping = !find->isEnabled();
            search->StartSearching();
        }
    };
    this->find(QStringLiteral("<All Audio>"));
    EXPECT_TRUE(disabledWhileStopping);
    // Cart 62 is kept because its read was already under way when the stop came; 63 to 70 are not
    // reached. A second run started from inside would have changed this list.
    EXPECT_EQ(found(), QStringList({"2", "5", "9", "10", "14", "60", "61", "62"}));
    // A stopped search leaves no row selected, unlike one that runs to its end, which selects the
    // first.
    EXPECT_TRUE((list()->SelectedCount() == 0));
    EXPECT_EQ(find->text(), QStringLiteral("&Find"));
    EXPECT_TRUE(find->isEnabled());
    EXPECT_FALSE(search->Searching());
}

TEST_F(SearchCartbankTest, ASearchThatEndsWhileHiddenIsFinishedWhenShownAgain) {
    store->HighestCart = 60;
    store->onRead = [&](const QString& r) {
        if (r == QLatin1String("30")) search->hide();
    };
    find(QStringLiteral("<All Audio>"));
    // The walk is over, since find() has returned, yet the control still counts as searching: the
    // finishing step waits for the next show.
    EXPECT_TRUE(search->Searching());
    EXPECT_EQ(child<QPushButton>("cmdFind")->text(), QStringLiteral("&Stop"));
    EXPECT_FALSE(child<QComboBox>("comboSearch")->isEnabled());
    store->onRead = {};
    search->show();
    EXPECT_FALSE(search->Searching());
    EXPECT_EQ(child<QPushButton>("cmdFind")->text(), QStringLiteral("&Find"));
    EXPECT_TRUE(child<QComboBox>("comboSearch")->isEnabled());
    EXPECT_EQ(found(), QStringList({"2", "5", "9", "10", "14"}));   // stopped at the hide: no extra row
}

TEST_F(SearchCartbankTest, ToleranceListTakesTheLastEntryNotAboveTheValue) {
    auto* tolerance = child<QComboBox>("comboLength");
    // The preset tolerance, before any value is set. Each step below starts from the entry the one
    // before it left.
    EXPECT_EQ(tolerance->currentText(), QStringLiteral("10 Seconds"));
    search->SetTimeSearchFuzzy(enTimeSearchFuzzy(45));
    EXPECT_EQ(tolerance->currentText(), QStringLiteral("30 Seconds"));
    search->SetTimeSearchFuzzy(enTimeSearchFuzzy(2));
    // No entry is as low as 2, so the selection stays where 45 had put it.
    EXPECT_EQ(tolerance->currentText(), QStringLiteral("30 Seconds"));
    search->SetTimeSearchFuzzy(enTimeSearchFuzzy(900));
    EXPECT_EQ(tolerance->currentText(), QStringLiteral("5 Minutes"));
    // The value read back is that of the chosen entry, not the 900 that was asked for.
    EXPECT_EQ(search->TimeSearchFuzzy(), tsf5Minutes);
}

TEST_F(SearchCartbankTest, OptionsFollowTheUserAndTheRootObject) {
    EXPECT_TRUE(options()->SettingValue(QStringLiteral("SearchSoundex")));   // added ticked
    auto user = ts::MakeUser();
    search->SetCurrentUser(user);
    EXPECT_FALSE(options()->SettingValue(QStringLiteral("SearchSoundex")));   // no stored value: off
    user->Preferences()->SetPreference(QStringLiteral("SearchSoundex"), true, false);
    // The same user is set again so that the options are read afresh from the changed preferences.
    search->SetCurrentUser(user);
    EXPECT_TRUE(options()->SettingValue(QStringLiteral("SearchSoundex")));
    options()->topLevelItem(0)->child(0)->setCheckState(0, Qt::Checked);   // Search Notes
    // Ticking an option by hand is written to the current user's preferences at once, without a
    // save step.
    EXPECT_TRUE(user->Preferences()->SearchNotes());

    auto orvale = std::make_shared<cOrvale3>();
    orvale->Settings()->CartbankDisplayRecentPlaysMode = drpOff;
    search->SetOrvale(orvale);
    // An empty caption means there is no such group: with recent plays switched off there is
    // nothing to exclude by.
    EXPECT_TRUE(options()->Caption(QStringLiteral("EXCLUDE")).isEmpty());
    orvale->Settings()->CartbankDisplayRecentPlaysMode = drpDurationFixed;
    search->SetOrvale(orvale);
    EXPECT_TRUE(options()->HasSetting(QStringLiteral("ExcludeRecent")));
}

TEST_F(SearchCartbankTest, HeaderClicksSortAndPlusInTheSearchBoxFinds) {
    store->Add(QStringLiteral("16"), 60, 50).ItemTitle = QStringLiteral("Alpha Test");
    auto* box = child<QComboBox>("comboSearch");
    box->setEditText(QStringLiteral("t"));
    QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
    // sendEvent delivers the key at once and the search runs inside it, so the results can be
    // checked on the next lines.
    QApplication::sendEvent(box->lineEdit(), &plus);
    EXPECT_EQ(box->currentText(), QStringLiteral("t"));   // the "+" is not typed
    // Every title with a "t" in it; "Morning Glory" has none.
    ASSERT_EQ(found(), QStringList({"5", "9", "10", "14", "16"}));
    auto* header = list()->header();
    emit header->sectionClicked(0);
    EXPECT_EQ(found(), QStringList({"5", "9", "10", "14", "16"}));   // 9 before 10: the padded reference
    emit header->sectionClicked(0);
    EXPECT_EQ(found(), QStringList({"16", "14", "10", "9", "5"}));
    emit header->sectionClicked(1);   // Title, keeping the descending order
    EXPECT_EQ(found(), QStringList({"14", "10", "9", "5", "16"}));
    // The drag carries the selected row's cart.
    ts::ClickListRow(list(), 1);
    EXPECT_EQ(list()->SelectedDragText(), QStringLiteral("!HVHardDiskItem Reference=\"10\""));
    // A search while the list is sorted puts each row found at its sorted
    // place, over several hand-overs to the event loop (every 50 carts).
    store->HighestCart = 200;
    // The titles repeat every 37 carts, so many rows share a sort key, and they are compared as
    // text: "Take 9" ranks above "Take 36".
    for (int n = 21; n <= 200; ++n) store->Add(QString::number(n), 60, 50).ItemTitle = QStringLiteral("Take %1").arg(n % 37);
    const QStringList rows = find(QStringLiteral("t"));
    // The 180 new carts, 21 to 200, and the five found before.
    ASSERT_EQ(rows.size(), 185);
    QStringList titles;
    for (int i = 0; i < list()->RowCount(); ++i) titles << list()->Model()->Text(i, 1);
    QStringList descending = titles;
    // Only the titles are compared, so the order among rows with the same title is left open.
    std::stable_sort(descending.begin(), descending.end(), [](const QString& a, const QString& b) { return b < a; });
    EXPECT_EQ(titles, descending);
}

} // namespace

namespace {

// The contrast ratio of two colours, as accessibility checks measure it.
double Contrast(const QColor& a, const QColor& b) {
    // Channels are made linear before they are weighted. The weights add up to 1, so black against
    // white gives 1.05 / 0.05 = 21 and two equal colours give 1.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter, and the 0.05
    // keeps black from dividing by zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The inputs as they are shown: the length's whole text fits its box, the
// longest option fits the options list without a scroll bar, and the grey
// of a disabled label stays readable on the page and on the time rules.
TEST_F(SearchCartbankTest, InputsShowTheirWholeTextsReadably) {
    auto* length = child<QLineEdit>("mskLength");
    QStyleOptionFrame frame;
    frame.initFrom(length);
    // The room the style leaves for text inside the frame, which is narrower than the widget
    // itself.
    const QRect contents = length->style()->subElementRect(QStyle::SE_LineEditContents, &frame, length);
    EXPECT_GE(contents.width(), length->fontMetrics().horizontalAdvance(QStringLiteral("00:03:00")) + 2);
    EXPECT_LE(length->geometry().right(), child<QLabel>("lblMinSec")->x());

    // Lets pending layout work finish, since the scroll bar's visibility is only final after it.
    QApplication::processEvents();
    EXPECT_FALSE(options()->horizontalScrollBar()->isVisible());
    const QList<QTreeWidgetItem*> longest =
        options()->findItems(QStringLiteral("Search for similar items"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(longest.size(), 1);
    const QRect row = options()->visualItemRect(longest.first());
    const int indicator = options()->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, options());
    // The row's left edge already includes the tree's indentation; the check mark and the text
    // have to fit in what remains of the viewport.
    EXPECT_LE(row.left() + indicator + options()->fontMetrics().horizontalAdvance(longest.first()->text(0)),
              options()->viewport()->width());

    for (bool running : {false, true}) {
        SCOPED_TRACE(running);
        running ? search->DisableControls() : search->EnableControls();
        for (const char* name : {"lblTimeDesc", "lblMinSec", "lblSearchDesc", "lblFindOptionsDesc"}) {
            const QLabel* label = child<QLabel>(name);
            // The colour behind the label: the first parent that fills its background.
            const QWidget* back = label->parentWidget();
            while (back && !back->autoFillBackground()) back = back->parentWidget();
            // The search for a filled parent can run out at the top level, and then there would be
            // no colour to compare with.
            ASSERT_TRUE(back);
            // The group is picked by the label's state, so that in the disabled pass it is the
            // grey that gets measured.
            const QColor text = label->palette().color(label->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                                       QPalette::WindowText);
            EXPECT_GE(Contrast(text, back->palette().color(QPalette::Window)), 4.0) << name;
        }
    }
}

} // namespace
