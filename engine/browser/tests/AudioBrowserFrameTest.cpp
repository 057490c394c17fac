// The browser's frame: the arrangement of its cart buttons in twips, the
// display modes and their event and preference, resizing, the property bag,
// the set-up texts and the current user's preferences and rights.
#include "cartbank/PropertyBag.h"
#include "cartbank/cHardDiskItem.h"
#include "components/directory/DirectoryObject.h"
#include "engine/browser/uAudioBrowser.h"
#include "engine/controls/uHardDiskItem3.h"
#include "testsupport/BrowserFixtures.h"
#include "testsupport/MemoryCartStore.h"
#include <QAction>
#include <QMenu>
#include <QToolBar>
#include "engine/browser/CartListWidgets.h"
#include <gtest/gtest.h>

using namespace orvale;
using orvale::testing::MemoryCartStore;
namespace ts = orvale::testing;

namespace {

constexpr int kTwips = 15;

class AudioBrowserFrameTest : public ::testing::Test {
protected:
    std::shared_ptr<MemoryCartStore> store = std::make_shared<MemoryCartStore>();
    std::unique_ptr<uAudioBrowser> browser;
    std::vector<int32_t> modeEvents;

    void SetUp() override {
        store->HighestCart = 40;
        for (int n = 1; n <= 30; ++n) store->Add(QString::number(n), 60, 55).ItemTitle = QStringLiteral("Cart %1").arg(n);
        browser = std::make_unique<uAudioBrowser>();
        QObject::connect(browser.get(), &uAudioBrowser::DisplayModeChanged, [this](int32_t m) { modeEvents.push_back(m); });
        browser->SetPlayoutSystemAudio(store);
        browser->show();
    }

    CartListView* list() const { return browser->findChild<CartListView*>(QStringLiteral("lvwHDItems")); }
    QWidget* resultArea() const { return browser->findChild<QWidget*>(QStringLiteral("picLoading")); }
    bool shown(const char* key) const { return browser->ToolButton(QLatin1String(key))->isVisible(); }
    QRect twips(const QWidget* w) const {
        const QRect g = w->geometry();
        return {g.x() * kTwips, g.y() * kTwips, g.width() * kTwips, g.height() * kTwips};
    }
};

// Twips are placed in whole pixels (15 twips each): within half a pixel.
// A height below 0 is not compared (a skinny cart button sets its own).
void ExpectPlaced(const QRect& actual, int left, int top, int width, int height, int index) {
    EXPECT_NEAR(actual.x(), left, 8) << "left of " << index;
    EXPECT_NEAR(actual.y(), top, 8) << "top of " << index;
    EXPECT_NEAR(actual.width(), width, 8) << "width of " << index;
    if (height >= 0) EXPECT_NEAR(actual.height(), height, 8) << "height of " << index;
}

TEST_F(AudioBrowserFrameTest, NewBrowserShowsTenSkinnyButtonsAndAFreshFilter) {
    EXPECT_EQ(browser->DisplayMode(), dmSingleRow);
    EXPECT_TRUE(browser->ShowDisplayOptions());
    EXPECT_FALSE(browser->MiniBrowserMode());
    EXPECT_TRUE(browser->ShowMainToolbar());
    ASSERT_EQ(browser->ButtonCount(), 10);
    const QRect area = twips(resultArea());
    for (int i = 1; i <= 10; ++i) {
        const uHardDiskItem3* button = browser->HDItem(i);
        EXPECT_TRUE(button->SkinnyMode());
        ExpectPlaced(twips(button), area.left(), area.top() + (i - 1) * 510, area.width() - 30, -1, i);
    }
    for (const char* key : {"print", "printsep", "exportcsv", "exportcsvsep", "picHDRangeAction"})
        EXPECT_FALSE(shown(key)) << key;
    EXPECT_TRUE(browser->ToolButton(QStringLiteral("displaysinglerow"))->isChecked());
    const QString zeros(34, QLatin1Char('0'));
    EXPECT_EQ(browser->Settings().simplified(), QStringLiteral("AudFmtMode=0 MustHave=") + zeros + " CantHave=" + zeros);
}

TEST_F(AudioBrowserFrameTest, GridStandsInFixedCellsNumberedDownEachColumn) {
    browser->resize(9465 / kTwips, 4665 / kTwips);   // the design size
    browser->SetDisplayMode(dmGrid);
    ASSERT_EQ(browser->ButtonCount(), 20);   // all count, though the last columns lie beyond the edge
    const QRect area = twips(resultArea());
    EXPECT_EQ(area.left(), 60);
    const int lefts[] = {60, 2745, 5430, 8115, 10800};
    for (int c = 0; c < 5; ++c) {
        for (int r = 0; r < 4; ++r) {
            const uHardDiskItem3* button = browser->HDItem(c * 4 + r + 1);
            ExpectPlaced(twips(button), lefts[c], area.top() + r * 1750, 2655, 1720, c * 4 + r + 1);
            EXPECT_FALSE(button->SkinnyMode());
        }
    }
    EXPECT_EQ(modeEvents, std::vector<int32_t>({dmGrid}));
    EXPECT_TRUE(browser->ToolButton(QStringLiteral("displaygrid"))->isChecked());
    EXPECT_FALSE(browser->ToolButton(QStringLiteral("displaysinglerow"))->isChecked());
    EXPECT_EQ(browser->findChild<QToolBar*>(QStringLiteral("toolButtons"))->property("Tag").toString(), "0");
}

// Without a directory user the cart buttons keep their design fonts, Arial
// 9.75 for title and time, in both modes and on buttons made later.
TEST_F(AudioBrowserFrameTest, CartButtonsWithoutAUserDrawInTheirDesignFont) {
    for (enBrowserDisplayMode mode : {dmGrid, dmSingleRow}) {
        browser->SetDisplayMode(mode);
        for (int i = 1; i <= browser->ButtonCount(); ++i) {
            SCOPED_TRACE(i);
            for (const auto& font : {browser->HDItem(i)->MainFont(), browser->HDItem(i)->TimeFont()}) {
                ASSERT_TRUE(font);
                EXPECT_EQ(font->Font.family(), QStringLiteral("Arial"));
                EXPECT_DOUBLE_EQ(font->Font.pointSizeF(), 9.75);
                EXPECT_FALSE(font->Font.bold());
            }
        }
    }
}

TEST_F(AudioBrowserFrameTest, ModeChangesTheirEventSelectionAndList) {
    browser->UpdateDisplay();
    ASSERT_EQ(browser->HDReference(), QStringLiteral("1"));
    // The mode in force again: nothing happens.
    browser->SetDisplayMode(dmSingleRow);
    EXPECT_TRUE(modeEvents.empty());
    EXPECT_EQ(browser->HDReference(), QStringLiteral("1"));

    // The list through the property: shown with its earlier rows, not refilled.
    browser->SetDisplayMode(dmList);
    browser->UpdateDisplay();
    browser->SetDisplayMode(dmGrid);
    const int rows = list()->RowCount();
    store->ClearReads();
    browser->SetDisplayMode(dmList);
    EXPECT_TRUE(store->Reads().empty());
    EXPECT_EQ(list()->RowCount(), rows);
    EXPECT_TRUE(list()->isVisible());
    EXPECT_TRUE(browser->HDReference().isEmpty());
    for (const char* key : {"print", "exportcsv", "picHDRangeAction"}) EXPECT_TRUE(shown(key)) << key;
    EXPECT_FALSE(browser->ToolButton(QStringLiteral("forward"))->isEnabled());
    EXPECT_EQ(modeEvents, std::vector<int32_t>({dmList, dmGrid, dmList}));

    // A mode outside the three: every button hidden, no event, read back as given.
    browser->SetDisplayMode(dmGrid);
    modeEvents.clear();
    browser->SetDisplayMode(enBrowserDisplayMode(5));
    EXPECT_EQ(int(browser->DisplayMode()), 5);
    EXPECT_EQ(browser->ButtonCount(), 0);
    for (int i = 1; i <= 20; ++i) EXPECT_FALSE(browser->HDItem(i)->isVisible()) << i;
    EXPECT_TRUE(modeEvents.empty());
}

TEST_F(AudioBrowserFrameTest, ModeIsStoredAsTheUsersPreferenceOnlyWithTheDisplayOptions) {
    struct Case { bool mini; bool options; const char* name; int stored; };
    const Case cases[] = {
        {true, true, "AudioMiniBrowserDisplayMode", 1},
        {false, true, "AudioFullBrowserDisplayMode", 1},
        {true, false, "AudioMiniBrowserDisplayMode", 2},   // not stored: the default reads back
    };
    for (const Case& c : cases) {
        uAudioBrowser b;
        b.SetMiniBrowserMode(c.mini);
        b.SetShowDisplayOptions(c.options);
        auto user = ts::MakeUser();
        b.SetCurrentUser(user);
        b.SetDisplayMode(dmList);
        b.SetDisplayMode(dmGrid);
        EXPECT_EQ(user->Preferences()->GetPreference(QLatin1String(c.name), 2).toInt(), c.stored) << c.name;
    }
}

TEST_F(AudioBrowserFrameTest, ResizeBelow2000TwipsLeavesTheArrangement) {
    browser->resize(600, 400);
    const QRect before = list()->geometry();
    browser->resize(133, 400);   // 1995 twips wide
    EXPECT_EQ(list()->geometry(), before);
    browser->resize(600, 133);
    EXPECT_EQ(list()->geometry(), before);
    browser->resize(134, 134);   // 2010 twips
    EXPECT_NE(list()->geometry(), before);
    EXPECT_EQ(list()->width() * kTwips, 2010 - 120);
}

TEST_F(AudioBrowserFrameTest, HiddenMainToolbarMovesTheResultAreaUp) {
    const int top = resultArea()->y();
    browser->SetShowMainToolbar(false);
    EXPECT_FALSE(browser->findChild<QToolBar*>(QStringLiteral("toolButtons"))->isVisible());
    EXPECT_LT(resultArea()->y(), top);
    EXPECT_EQ(browser->HDItem(1)->y(), resultArea()->y());
}

// A bag that records the keys in the order they are read and written, and
// refuses to store one chosen key.
class RecordingBag : public cPropertyBag {
public:
    QStringList reads, writes;
    QString refused;
    QVariant ReadProperty(const QString& Name, const QVariant& DefaultValue) override {
        reads << Name;
        return cPropertyBag::ReadProperty(Name, DefaultValue);
    }
    bool WriteProperty(const QString& Name, const QVariant& Value, const QVariant& DefaultValue) override {
        writes << Name;
        return Name != refused && cPropertyBag::WriteProperty(Name, Value, DefaultValue);
    }
};

TEST_F(AudioBrowserFrameTest, PropertyBagDefaultsOrderAndStoredValues) {
    RecordingBag empty;
    uAudioBrowser fresh;
    fresh.SetShowDisplayOptions(false);
    fresh.SetMiniBrowserMode(true);
    fresh.SetDisplayMode(dmList);
    fresh.SetShowMainToolbar(false);
    fresh.ReadProperties(empty);
    EXPECT_EQ(empty.reads, QStringList({"ShowDisplayOptions", "MiniBrowserMode", "DisplayMode", "ShowMainToolbar"}));
    EXPECT_TRUE(fresh.ShowDisplayOptions());
    EXPECT_FALSE(fresh.MiniBrowserMode());
    EXPECT_EQ(fresh.DisplayMode(), dmSingleRow);
    EXPECT_TRUE(fresh.ShowMainToolbar());

    // Defaults are not stored; a key that cannot be stored does not stop the others.
    RecordingBag defaults;
    fresh.WriteProperties(defaults);
    EXPECT_EQ(defaults.writes, QStringList({"ShowDisplayOptions", "ShowMainToolbar", "MiniBrowserMode", "DisplayMode"}));
    EXPECT_TRUE(defaults.Values.isEmpty());
    fresh.SetMiniBrowserMode(true);
    fresh.SetShowMainToolbar(false);
    fresh.SetDisplayMode(dmGrid);
    RecordingBag stored;
    stored.refused = QStringLiteral("ShowMainToolbar");
    fresh.WriteProperties(stored);
    EXPECT_EQ(stored.Values.keys(), QStringList({"DisplayMode", "MiniBrowserMode"}));

    uAudioBrowser restored;
    stored.Values.insert(QStringLiteral("ShowMainToolbar"), false);
    restored.ReadProperties(stored);
    EXPECT_TRUE(restored.MiniBrowserMode());
    EXPECT_FALSE(restored.ShowMainToolbar());
    EXPECT_EQ(restored.DisplayMode(), dmGrid);
    EXPECT_TRUE(restored.ToolButton(QStringLiteral("tick"))->isVisible());
}

// The browser's own buttons by key, as the set-up leaves them: caption, the
// tooltip and description with the cart word filled in, and the tag that
// marks the commands on the selection.
TEST_F(AudioBrowserFrameTest, ToolbarButtonsCarryTheirTooltipsDescriptionsAndTags) {
    struct Row {
        const char* key;
        const char* caption;
        const char* tip;   // tooltip and description; a menu entry's text
        const char* tag;
    };
    const Row rows[] = {
        {"tick", "Select Cart(s)", "Select Cart(s) and close Browser", "edit"},
        {"save", "Save", "Save the Report's Settings", ""},
        {"refresh", "Refresh", "Refresh the display", ""},
        {"advanced", "Advanced", "Display Advanced Search Options", ""},
        {"displaygrid", "Grid", "Display the Cart(s) in a grid", ""},
        {"displaysinglerow", "Single Row", "Displays the Cart(s) 1 per row", ""},
        {"displaylist", "List", "Displays the Cart(s) in a list", ""},
        {"print", "Print", "Print a list of the Cart(s) ", "edit"},
        {"exportcsv", "CSV", "Export results to a CSV file", "edit"},
        {"play", "Play", "Play the last selected Cart", "edit"},
        {"pad", nullptr, "Add Selected Cart(s) to a Pad Run ", "edit"},
        {"edit", "Edit", "Edit the last selected Cart", "edit"},
        {"changecolour", nullptr, "Change the Colours", "edit"},
        {"cartchunk", nullptr, "Update Cart Chunk Information", "edit"},
        {"copy", nullptr, "Copy the selected Cart(s)", "edit"},
        {"move", nullptr, "Move the selected Cart(s)", "edit"},
        {"delete", nullptr, "Delete the selected Cart(s)", "edit"},
        {"transport", nullptr, "Export to Transport Files", "edit"},
        {"exportwav", nullptr, "Export to WAV file", "edit"},
        {"new", "New", "Create a new Cart", ""},
        {"importwav", nullptr, "Import WAV File", ""},
        {"importcd", nullptr, "\"Rip\" track(s) from a CD", ""},
        {"dbimport", "Import", "Import as new Songs or Links", "edit"},
        {"dbrelink", "Re-link", "Re-link Items to Carts using the Cart's Title", "edit"},
        {"search", "Search", "Search for Cart", ""},
        {"stop", "Stop", "Stops the current process", ""},
        {"displayemptyhditems", "Empty", "Display empty Carts on the Cartbank", ""},
        {"notes", "Notes", "Search the Cart(s) Notes as well", ""},
        {"copyright", "Copyright", "Search the Cart(s) Copyright Info as well", ""},
        {"jump", "Jump", "Jump to Cart(s)", ""},
        {"bigbackward", "<<", "Scroll Back 1 Page", ""},
        {"backward", "<", "Scroll Back 1 Page", ""},
        {"forward", ">", "Scroll Forward 1 Page", ""},
    };
    cPropertyBag none;
    browser->ReadProperties(none);   // the set-up runs again: the texts are filled in once
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        const QAction* action = browser->ToolButton(QLatin1String(row.key));
        ASSERT_TRUE(action);
        if (row.caption) {
            EXPECT_EQ(action->text(), QLatin1String(row.caption));
            EXPECT_EQ(action->toolTip(), QLatin1String(row.tip));
            EXPECT_EQ(action->statusTip(), QLatin1String(row.tip));
            EXPECT_EQ(action->property("Description").toString(), QLatin1String(row.tip));
        } else {
            EXPECT_EQ(action->text(), QLatin1String(row.tip));
        }
        EXPECT_EQ(action->property("Tag").toString(), QLatin1String(row.tag));
    }
    // Qt shows a tooltip as its button shows it: the tip, not the caption.
    auto* bar = browser->findChild<QToolBar*>(QStringLiteral("toolSearch"));
    const QWidget* empty = bar->widgetForAction(browser->ToolButton(QStringLiteral("displayemptyhditems")));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->toolTip(), QStringLiteral("Display empty Carts on the Cartbank"));
    for (const char* name : {"toolButtons", "toolSearch", "toolNavigation"}) {
        for (const QAction* action : browser->findChild<QToolBar*>(QLatin1String(name))->actions()) {
            EXPECT_FALSE(action->text().contains(QLatin1String("###"))) << action->text().toStdString();
            EXPECT_FALSE(action->toolTip().contains(QLatin1String("###"))) << action->toolTip().toStdString();
            if (const QMenu* menu = action->menu())
                for (const QAction* entry : menu->actions()) EXPECT_FALSE(entry->text().contains(QLatin1String("###")));
        }
    }
    EXPECT_EQ(list()->model()->columnCount(), 12);   // the columns once, not twice
}

TEST_F(AudioBrowserFrameTest, ConnectingAUserFollowsItsPreferences) {
    // No user: no event.
    browser->SetCurrentUser(nullptr);
    EXPECT_TRUE(modeEvents.empty());

    // Without the display options the mode stays: list, no display pass.
    browser->SetShowDisplayOptions(false);
    browser->SetDisplayMode(dmList);
    modeEvents.clear();
    store->ClearReads();
    browser->SetCurrentUser(ts::MakeUser());
    EXPECT_EQ(modeEvents, std::vector<int32_t>({dmList}));
    EXPECT_TRUE(store->Reads().empty());

    // With them the user's stored mode, the grid's font and the empty-carts toggle.
    auto user = ts::MakeUser();
    user->Preferences()->SetPreference(QStringLiteral("AudioFullBrowserDisplayMode"), 1, 3);
    user->Preferences()->SetCartbankFont(QFont(QStringLiteral("Arial"), 15));
    user->Preferences()->SetShowEmptyCarts(true);
    browser->SetShowDisplayOptions(true);
    modeEvents.clear();
    browser->SetCurrentUser(user);
    EXPECT_EQ(browser->DisplayMode(), dmGrid);
    EXPECT_EQ(modeEvents, std::vector<int32_t>({dmGrid, dmGrid}));   // the change, then the user's
    EXPECT_EQ(browser->HDItem(20)->MainFont()->Font.pointSize(), 15);
    EXPECT_EQ(browser->HDItem(1)->MainFont(), browser->HDItem(20)->TimeFont());   // one font object
    EXPECT_TRUE(browser->ToolButton(QStringLiteral("displayemptyhditems"))->isChecked());

    // A change of CartFont in the grid changes no font, but the toggle still follows.
    browser->ToolButton(QStringLiteral("displayemptyhditems"))->setChecked(false);
    user->Preferences()->SetCartFont(QFont(QStringLiteral("Arial"), 20));
    EXPECT_EQ(browser->HDItem(1)->MainFont()->Font.pointSize(), 15);
    EXPECT_TRUE(browser->ToolButton(QStringLiteral("displayemptyhditems"))->isChecked());
    // Another place that stores the mode preference moves this browser too.
    user->Preferences()->SetPreference(QStringLiteral("AudioFullBrowserDisplayMode"), 2, 3);
    EXPECT_EQ(browser->DisplayMode(), dmSingleRow);
    EXPECT_EQ(browser->HDItem(1)->MainFont()->Font.pointSize(), 20);
    // Other applications' changes are not the browser's.
    user->Preferences()->SetShowEmptyCarts(false);
    browser->ToolButton(QStringLiteral("displayemptyhditems"))->setChecked(true);
    user->RaisePreferencesChanged(4, QString());
    EXPECT_TRUE(browser->ToolButton(QStringLiteral("displayemptyhditems"))->isChecked());
}

TEST_F(AudioBrowserFrameTest, RightsChangesReachTheCommandButtonsUntilTheUserIsReplaced) {
    browser->SetShowDisplayOptions(false);
    auto user = ts::MakeUser(QStringLiteral("none"));
    browser->SetCurrentUser(user);
    browser->UpdateDisplay();   // cart 1 selected
    QAction* edit = browser->ToolButton(QStringLiteral("edit"));
    EXPECT_FALSE(edit->isEnabled());
    user->SetPermissions(components::CartPermissions(0, QString()));
    EXPECT_TRUE(edit->isEnabled());
    // Replaced, and then destroyed with the old user still alive: the old
    // user's events no longer reach it.
    browser->SetCurrentUser(ts::MakeUser(QStringLiteral("none")));
    user->SetPermissions(components::CartPermissions(0, QString()));
    EXPECT_FALSE(edit->isEnabled());
    auto kept = browser->CurrentUser();
    browser.reset();
    kept->SetPermissions(components::CartPermissions(0, QString()));
    kept->Preferences()->SetShowEmptyCarts(true);
}

} // namespace
