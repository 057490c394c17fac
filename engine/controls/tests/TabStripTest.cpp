/*
 * Checks a vertical strip of tabs: which pieces it draws, which tab a press selects, how its
 * limits work and what it stores. The drawing tests read the lists of drawn pieces and captions
 * instead of pixels, so they check positions and order without depending on the pictures. Presses
 * are sent straight to the widget, and the Strip helper records the Click and MouseDown signals
 * that follow.
 */
#include "cartbank/PropertyBag.h"
#include "engine/controls/uTabStrip3.h"
#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace orvale;
using Piece = uTabStrip3::Piece;

namespace {

// Sends no release, so whatever a test sees afterwards was caused by the press alone.
void press(QWidget& w, double x, double y, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(x, y), w.mapToGlobal(QPointF(x, y)), button, button, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

struct Strip {
    uTabStrip3 strip;
    QList<int> clicks;   // the PreviousTab of each Click
    int downs = 0;
    Strip(int w, int h, int tabs) {
        // Fixes the scale at 15 twips per pixel, the value for 96 dots per inch, so that results
        // do not depend on the screen.
        strip.Kit().SetTwipsPerPixel(15, 15);
        strip.resize(w, h);
        strip.SetTabs(int16_t(tabs));
        QObject::connect(&strip, &uTabStrip3::Click, [this](int16_t previous) { clicks << previous; });
        QObject::connect(&strip, &uTabStrip3::MouseDown, [this](int16_t, int16_t, float, float) { ++downs; });
    }
};

} // namespace

TEST(TabStrip, TheLogExportStripDrawsItsPiecesInOrder) {
    Strip s(329, 298, 2);
    // Replaces the font measuring by fixed numbers, 10 pixels per character and 16 per line, so
    // the caption's position is the same on any machine.
    s.strip.Kit().SetTextMeasure([](const QFont&, const QString& t) { return int(t.size()) * 10; },
                                 [](const QFont&) { return 16; });
    s.strip.SetTabOrientation(tsoRight);
    s.strip.SetTabCaption(1, QStringLiteral("Import"));
    EXPECT_EQ(s.strip.TabStep(), 149);

    // The pieces are 90 wide and the right-hand one must end at 329, so it starts at 239 and lies
    // over the end of the filler at 180. Full pieces belong to the selected tab 1, half pieces to
    // tab 2.
    std::vector<Piece> expected{{"righttopleft", 0, 0}, {"top", 90, 0}, {"top", 180, 0}, {"rightnotopedgefull", 239, 0}};
    for (int y = 10; y <= 130; y += 10) {
        expected.push_back({"rightleftedge", 0, y});
        expected.push_back({"rightnofullwidth", 239, y});
    }
    // The tab's last row starts at 149 - 10 = 139 and overlaps the row at 130 by one pixel; in the
    // same way the second tab ends with a row at 298 - 10 = 288 over the one at 279.
    expected.push_back({"rightleftedge", 0, 139});
    expected.push_back({"rightnobottomtabfull", 239, 139});
    expected.push_back({"rightleftedge", 0, 149});
    expected.push_back({"rightnotoptabhalf", 239, 149});
    for (int y = 159; y <= 279; y += 10) {
        expected.push_back({"rightleftedge", 0, y});
        expected.push_back({"rightnohalfwidth", 239, y});
    }
    for (const Piece& p : std::vector<Piece>{{"rightbottomleft", 0, 288}, {"bottom", 90, 288}, {"bottom", 180, 288},
                                              {"rightnobottomedgehalf", 239, 288}})
        expected.push_back(p);
    EXPECT_EQ(s.strip.DrawnPieces(), expected);

    // Tab 2 has no caption and adds no entry. ASSERT protects the call to front() below.
    ASSERT_EQ(s.strip.DrawnCaptions().size(), 1u);
    const auto caption = s.strip.DrawnCaptions().front();
    EXPECT_EQ(caption.x, 327);
    EXPECT_FALSE(caption.upwards);
    // The text runs down the tab, so its width of 6 x 10 = 60 is centred in the tab's length of
    // 149, giving 44.5.
    EXPECT_EQ(caption.y, (149 - 60) / 2.0);
}

TEST(TabStrip, TabStepAndTabLengths) {
    struct Case {
        int height, tabs, tabSize, step;
        std::vector<int> tops;
        int lastLength;
    };
    // With tab size 0 the step is the height divided by the tabs, rounded down, and the last tab
    // takes the rest: 100 / 3 = 33, and 100 - 66 leaves 34. A given tab size is used as it is, so
    // three tabs of 40 end at 120 in a strip 300 high.
    const Case cases[] = {{298, 2, 0, 149, {0, 149}, 149}, {100, 3, 0, 33, {0, 33, 66}, 34}, {300, 3, 40, 40, {0, 40, 80}, 40}};
    for (const Case& c : cases) {
        Strip s(90, c.height, c.tabs);
        s.strip.SetTabSize(c.tabSize);
        EXPECT_EQ(s.strip.TabStep(), c.step);
        std::vector<int> tops;
        int lastBottom = 0;
        for (const Piece& p : s.strip.DrawnPieces()) {
            // The first tab's top row is named topedge and the later ones toptab, so both endings
            // are needed to find where each tab starts.
            if (p.key.endsWith(QLatin1String("topedgefull")) || p.key.endsWith(QLatin1String("topedgehalf")) ||
                p.key.endsWith(QLatin1String("toptabfull")) || p.key.endsWith(QLatin1String("toptabhalf")))
                tops.push_back(p.y);
            if (p.key.contains(QLatin1String("bottomedge"))) lastBottom = p.y;
        }
        EXPECT_EQ(tops, c.tops) << c.height;
        // A row is 10 high, so for 100 pixels and 3 tabs the bottom row at 90 gives 90 + 10 - 66 =
        // 34.
        EXPECT_EQ(lastBottom + 10 - c.tops.back(), c.lastLength) << c.height;
    }
}

TEST(TabStrip, PressesSelectOnTheTabSideOnly) {
    Strip s(90, 300, 3);
    s.strip.SetTabSize(40);
    // 250 / 40 is 6, and counting from 1 makes it tab 7.
    press(s.strip, 10, 250);   // computed tab 7, limited to 3
    EXPECT_EQ(s.strip.SelectedTab(), 3);
    EXPECT_EQ(s.clicks, QList<int>{1});
    press(s.strip, 10, 90);    // the selected tab again: Click with itself as previous
    EXPECT_EQ(s.clicks, (QList<int>{1, 3}));
    press(s.strip, 40, 10);    // the page area: MouseDown only
    EXPECT_EQ(s.strip.SelectedTab(), 3);
    EXPECT_EQ(s.clicks.size(), 2);
    // All three presses raised MouseDown, whether they selected a tab or not.
    EXPECT_EQ(s.downs, 3);
    s.strip.SetSelectedTab(1);   // from code: no Click
    EXPECT_EQ(s.clicks.size(), 2);

    s.strip.SetTabOrientation(tsoRight);
    press(s.strip, 65, 10);   // right side: only x at least ScaleWidth - 20 counts
    EXPECT_EQ(s.clicks.size(), 2);
    // x 70 is just inside 90 - 20, and 45 / 40 = 1 makes it tab 2.
    press(s.strip, 70, 45);
    EXPECT_EQ(s.strip.SelectedTab(), 2);

    // a hundred tabs on 40 pixels: TabStep 0 selects nothing and divides by nothing
    Strip tiny(90, 40, 100);
    EXPECT_EQ(tiny.strip.TabStep(), 0);
    press(tiny.strip, 5, 30);
    EXPECT_TRUE(tiny.clicks.isEmpty());
    EXPECT_EQ(tiny.downs, 1);
}

TEST(TabStrip, TabsAreLimitedAndCaptionsKept) {
    Strip s(90, 300, 3);
    s.strip.SetTabCaption(2, QStringLiteral("Two"));
    s.strip.SetSelectedTab(3);
    s.strip.SetTabs(2);
    // The selection moves down with the last tab, and Caption() then gives that tab's text.
    EXPECT_EQ(s.strip.SelectedTab(), 2);
    EXPECT_EQ(s.strip.Caption(), QStringLiteral("Two"));
    s.strip.SetTabs(4);
    EXPECT_EQ(s.strip.TabCaption(1), QStringLiteral("Caption 1"));
    // A tab added later starts with an empty caption; only the first has a default text.
    EXPECT_EQ(s.strip.TabCaption(4), QString());
    EXPECT_EQ(s.strip.TabCaption(9), QString());
    // Setting a caption beyond the last tab must not create tabs.
    s.strip.SetTabCaption(9, QStringLiteral("ignored"));
    EXPECT_EQ(s.strip.Tabs(), 4);
    s.strip.SetTabs(0);
    EXPECT_EQ(s.strip.Tabs(), 1);
    s.strip.SetTabs(150);
    EXPECT_EQ(s.strip.Tabs(), 100);
}

TEST(TabStrip, AStripOfTheMinimumWidthIsNotWideAndNarrowerComesBack) {
    Strip s(90, 200, 2);
    for (const bool border : {true, false}) {
        s.strip.SetDisplayOppositeEdge(border);
        for (const Piece& p : s.strip.DrawnPieces()) {
            EXPECT_EQ(p.x, 0) << p.key.toStdString();
            EXPECT_TRUE(p.key.startsWith(border ? QLatin1String("left") : QLatin1String("leftno")));
            // Needed besides the line above, because a key beginning with leftno also begins with
            // left.
            EXPECT_NE(border, p.key.startsWith(QLatin1String("leftno")));
        }
    }
    // The strip must be visible for the next resize to be delivered at once.
    s.strip.show();
    int resizes = 0;
    QObject::connect(&s.strip, &uTabStrip3::Resize, [&] { ++resizes; });
    s.strip.resize(60, 200);
    EXPECT_EQ(s.strip.width(), 90);
    EXPECT_EQ(resizes, 1);   // only for the width that was kept
}

TEST(TabStrip, PropertiesRoundTripAndTheOrientationDefaultQuirk) {
    uTabStrip3 placed;
    EXPECT_EQ(placed.TabOrientation(), tsoLeft);
    cPropertyBag bag;
    // A new strip starts on the left, but the bag's default is right. Values equal to the bag's
    // default are left out, so left has to be written, whereas the unchanged tab count is not.
    placed.WriteProperties(bag);
    EXPECT_EQ(bag.Values.value(QStringLiteral("TabOrientation")).toInt(), 1) << "a left strip stores its orientation";
    EXPECT_FALSE(bag.Values.contains(QStringLiteral("Tabs")));

    cPropertyBag empty;
    uTabStrip3 loaded;
    loaded.ReadProperties(empty);
    EXPECT_EQ(loaded.TabOrientation(), tsoRight) << "a bag without the key loads as right";

    // The second strip starts from its own defaults, so the two tabs and the caption can only have
    // come through the bag.
    placed.SetTabs(2);
    placed.SetTabCaption(2, QStringLiteral("Export"));
    cPropertyBag two;
    placed.WriteProperties(two);
    uTabStrip3 back;
    back.ReadProperties(two);
    EXPECT_EQ(back.Tabs(), 2);
    EXPECT_EQ(back.TabCaption(1), QStringLiteral("Caption 1"));
    EXPECT_EQ(back.TabCaption(2), QStringLiteral("Export"));
}
