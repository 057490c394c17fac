/*
 * Drives the clock strip with a settable clock in place of real time, so each reading is exact and
 * no test has to wait. The fixture keeps the time in a field that the strip's clock function
 * reads. A test changes that field, asks the strip to update, then reads back text, paint counts
 * or menu state. The drawing tests compare pixels of the strip's surface with pictures from the
 * shared graphics store, and the mouse and drag tests send Qt events straight to the widget.
 */
#include "engine/controls/frmGraphicsHolder.h"
#include "engine/controls/uClockStrip.h"
#include "engine/playout/cAutoPlay.h"
#include "cartbank/OleColour.h"
#include "platform/VbText.h"
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace orvale;

namespace {

// A date serial counts days, so the time of day goes in as a fraction: 10:30:00 is 37800 / 86400 =
// 0.4375. Seconds may be fractional, which the rounding checks below depend on.
double at(int h, int m, double s) { return platform::vb::DateSerial(2026, 3, 10) + (h * 3600 + m * 60 + s) / 86400.0; }

struct Strip {
    uClockStrip strip;
    double now = at(10, 0, 0);
    QList<int> modes;
    // Clock and scale are set before the strip is initialised and shown, so no layout depends on
    // the real screen. The 600 x 66 size matters: the pixel positions used in the tests are worked
    // out from it. The signal is connected last, so whatever set-up raises is not recorded.
    Strip() {
        strip.Kit().SetClock([this] { return now; });
        strip.Kit().SetTwipsPerPixel(15, 15);
        strip.InitProperties();
        strip.resize(600, 66);
        strip.show();   // a shown strip lays out on every resize
        QObject::connect(&strip, &uClockStrip::ClockDisplayModeChanged, [this](int32_t m) { modes << m; });
    }
    // Moves the clock first and then updates by hand, so the text belongs to exactly this time and
    // no timer has to fire.
    QString clockAt(double when) {
        now = when;
        strip.UpdateClock();
        return strip.ClockText();
    }
};

// Sends a release with no press before it, at a fixed y of 30, which is inside the 66-pixel strip.
// Delivery is synchronous, so the caller can check the outcome at once.
void release(QWidget& w, double x, Qt::MouseButton button) {
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(x, 30), w.mapToGlobal(QPointF(x, 30)), button, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

} // namespace

TEST(ClockStrip, TheCountDownRunsFrom3600To1AndAutoPlayGoesNegative) {
    Strip s;
    s.strip.SetClockDisplayMode(cdmCountDown);
    // Half a second is left and it shows as 1, because the remainder is rounded up. On the hour
    // itself the count starts again at 3600, so it does not show 0.
    EXPECT_EQ(s.clockAt(at(10, 59, 59.5)), QStringLiteral("00:00:01"));
    EXPECT_EQ(s.clockAt(at(11, 0, 0)), QStringLiteral("01:00:00"));
    s.strip.SetClockDisplayMode(cdmNormal);
    // The plain clock cuts the fraction instead of rounding: 7.9 seconds read as 07.
    EXPECT_EQ(s.clockAt(at(9, 5, 7.9)), QStringLiteral("09:05:07"));

    s.strip.SetClockDisplayMode(cdmAutoPlay);
    EXPECT_EQ(s.clockAt(at(10, 59, 0.2)), QStringLiteral("1:00")) << "no auto-play object: the count-down in layout 202";
    cAutoPlay item;
    item.SetItem(QStringLiteral("42"), QStringLiteral("News jingle"), 90);
    s.strip.SetAutoPlay(&item);
    EXPECT_EQ(s.clockAt(at(10, 59, 0.2)), QStringLiteral("-0:30"));   // 59.8 - 90 = -30.2, rounded up
}

TEST(ClockStrip, TheClockPanelIsRedrawnOnlyWhenItsTextChanges) {
    Strip s;
    s.strip.SetClockDisplayMode(cdmCountDown);
    // With 1799.9 seconds left this shows 30:00, and so do the readings at 0.35 and 0.6. At 1.1
    // seconds 1798.9 are left, the text becomes 29:59 and one paint is due. The paint count is
    // taken after this first reading so that its own paint is left out.
    s.clockAt(at(10, 30, 0.1));
    const int paints = s.strip.ClockPanelPaints();
    s.clockAt(at(10, 30, 0.35));
    s.clockAt(at(10, 30, 0.6));
    EXPECT_EQ(s.strip.ClockPanelPaints(), paints);
    s.clockAt(at(10, 30, 1.1));
    EXPECT_EQ(s.strip.ClockPanelPaints(), paints + 1);
}

TEST(ClockStrip, ModeChangesRaiseTheirEventAndCheckTheMenu) {
    Strip s;
    EXPECT_EQ(s.strip.ClockDisplayMode(), cdmNormal);
    EXPECT_TRUE(s.strip.mnuDisplayClock->isChecked());
    s.modes.clear();
    const int paints = s.strip.ClockPanelPaints();
    s.strip.SetClockDisplayMode(cdmNormal);   // the present value
    EXPECT_TRUE(s.modes.isEmpty());
    EXPECT_EQ(s.strip.ClockPanelPaints(), paints);
    s.strip.SetClockDisplayMode(cdmCountDown);
    EXPECT_TRUE(s.strip.mnuDisplayCountDown->isChecked());
    EXPECT_FALSE(s.strip.mnuDisplayClock->isChecked());
    // A value without a menu item of its own still raises the event and also blanks the clock
    // text. The drawing test further down uses this to keep text off the surface.
    s.strip.SetClockDisplayMode(5);
    EXPECT_EQ(s.modes, (QList<int>{cdmCountDown, 5}));
    EXPECT_TRUE(s.strip.mnuDisplayCountDown->isChecked()) << "other values leave the checks";
    EXPECT_EQ(s.strip.ClockText(), QString());
}

TEST(ClockStrip, DropWidthIsClampedInTwipsAndStoredInPixels) {
    Strip s;
    // At 15 twips per pixel, 3 twips are 0.2 of a pixel and are stored as 0. The large width reads
    // back as 10005, which is 667 whole pixels times 15. The height of 375 twips is 25 pixels and
    // is not touched by setting the width.
    s.strip.SetDropWidth(3);
    EXPECT_EQ(s.strip.DropWidth(), 0);
    s.strip.SetDropWidth(20000);
    EXPECT_EQ(s.strip.DropWidth(), 10005);
    EXPECT_EQ(s.strip.DropHeight(), 375);
}

TEST(ClockStrip, TheCaptionIsCutToItsRoom) {
    Strip s;
    // Ten pixels per character, whatever the font, makes the cut predictable: 392 / 10 leaves 39
    // whole characters.
    s.strip.Kit().SetTextMeasure([](const QFont&, const QString& t) { return int(t.size()) * 10; },
                                 [](const QFont&) { return 12; });
    // logo at 600 - 14 - 38 = 548: room 548 - 3 - 150 - 3 = 392 pixels, 39 characters
    ASSERT_EQ(s.strip.imgLogo->x(), 548);
    s.strip.SetCaption(QString(50, QLatin1Char('c')));
    EXPECT_EQ(s.strip.PaintedCaption(), QString(39, QLatin1Char('c')));
    s.strip.SetCaption(QStringLiteral("Short"));
    EXPECT_EQ(s.strip.PaintedCaption(), QStringLiteral("Short"));
    EXPECT_EQ(s.strip.CutToRoom(QStringLiteral("Wide"), QFont(), 5), QStringLiteral("Wide"))
        << "not even one character fits: drawn whole";
}

TEST(ClockStrip, WithoutTheTopEdgeTheSidesRunToTheTop) {
    Strip s;
    const auto& store = controls::frmGraphicsHolder::Instance();
    const QRgb strip = OleColourToQColor(uClockStrip::kStripColour).rgb();
    EXPECT_EQ(s.strip.Surface().pixel(100, 0), store.Picture(QStringLiteral("picOuterTop")).pixel(1, 0));
    s.strip.SetDisplayTopEdge(false);
    // The surface is read straight after the setter, so the setter itself has to repaint. The top
    // row now shows the strip's colour at x 100 and the left side's picture at x 1.
    EXPECT_EQ(s.strip.Surface().pixel(100, 0), strip);
    EXPECT_EQ(s.strip.Surface().pixel(1, 0), store.Picture(QStringLiteral("picOuterLeft")).pixel(1, 0));
    EXPECT_EQ(s.strip.Surface().pixel(1, 10), store.Picture(QStringLiteral("picOuterLeft")).pixel(1, 1));
}

TEST(ClockStrip, TheMenuOpensOnlyOverTheDropAndRemovesTheItem) {
    Strip s;
    cAutoPlay item;
    s.strip.SetAutoPlay(&item);
    // The item gets its title after it was handed to the strip, so the menu has to follow later
    // changes to the item and not just read it once.
    item.SetItem(QStringLiteral("42"), QStringLiteral("Top of the hour"), 30);
    EXPECT_EQ(s.strip.mnuDisplayAutoPlayItem->text(), QStringLiteral("AutoPlay: Top of the hour"));
    EXPECT_TRUE(s.strip.mnuDisplayAutoPlayItem->isEnabled());
    EXPECT_TRUE(s.strip.mnuAutoPlayRemove->isVisible());

    // The default drop is 150 pixels wide, so on a 600-pixel strip it begins at x 450: 300 lies
    // outside it and 500 inside.
    release(s.strip, 300, Qt::RightButton);   // the main part, left of the drop
    EXPECT_FALSE(s.strip.mnuPopupClock->isVisible());
    release(s.strip, 500, Qt::LeftButton);    // over the drop
    EXPECT_TRUE(s.strip.mnuPopupClock->isVisible());
    s.strip.mnuPopupClock->hide();

    // The action's visibility is its own property, so it can be checked and triggered while the
    // menu is closed. Removing empties the item itself, not just the menu text.
    s.strip.mnuAutoPlayRemove->trigger();
    EXPECT_EQ(s.strip.mnuDisplayAutoPlayItem->text(), QStringLiteral("AutoPlay: (No Cart loaded)"));
    EXPECT_FALSE(s.strip.mnuDisplayAutoPlayItem->isEnabled());
    EXPECT_FALSE(s.strip.mnuAutoPlayRemove->isVisible());
    EXPECT_TRUE(item.Caption().isEmpty());
    EXPECT_TRUE(item.Reference().isEmpty());
}

// The wave piece joins the main part's lower edge to the drop's lower edge:
// its ends carry the frame's bottom rows, it hides the upper end of the
// drop's straight left side, and the rest of it is the strip's colour.
TEST(ClockStrip, TheWavePieceCarriesTheLowerEdgeDownToTheDrop) {
    Strip s;
    const auto& store = controls::frmGraphicsHolder::Instance();
    const QImage wave = store.Picture(QStringLiteral("picClockStripWave"));
    ASSERT_EQ(wave.size(), QSize(47, 28));
    const QImage bottom = store.Picture(QStringLiteral("picOuterBottom"));
    const QRgb strip = OleColourToQColor(uClockStrip::kStripColour).rgb();
    // The lower edge is three rows thick. It sits in rows 0 to 2 at the left end and in rows 25 to
    // 27 at the right end, so it descends by 25 pixels, the height of the default drop.
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(wave.pixel(0, row), bottom.pixel(0, row)) << row;        // the main part's lower edge
        EXPECT_EQ(wave.pixel(46, 25 + row), bottom.pixel(0, row)) << row;  // the drop's lower edge
    }
    EXPECT_EQ(wave.pixel(46, 0), strip);    // inside the drop
    EXPECT_EQ(wave.pixel(0, 27), strip);    // outside, below the main part
    EXPECT_EQ(wave.pixel(10, 14), strip);
    // On the strip (default drop 150 x 25): the piece's bottom-right corner
    // meets (W - Dw, H); the clock panel, which starts 6 pixels left of the
    // drop, covers its right end above the lower edge; the drop's left side
    // no longer shows.
    s.strip.SetClockDisplayMode(5);   // no clock text over the piece
    s.strip.PaintStrip();
    const QImage& surface = s.strip.Surface();
    const int W = s.strip.width(), H = s.strip.height();
    // Columns 41 to 46 are skipped above row 25 because the clock panel covers those six pixels.
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 47; ++x)
            if (x < 41 || y >= 25) ASSERT_EQ(surface.pixel(W - 150 - 47 + x, H - 28 + y), wave.pixel(x, y)) << x << "," << y;
    // This point is column 44, row 8 of the piece, inside the area the loop skips, so it needs a
    // check of its own.
    EXPECT_NE(surface.pixel(W - 150 - 3, H - 20), store.Picture(QStringLiteral("picOuterLeft")).pixel(0, 0));
}

// A drag that enters, moves over and leaves the strip reaches the host as
// OLEDragOver with the states 0, 2 and 1.
TEST(ClockStrip, ADragThatLeavesTellsTheHost) {
    Strip s;
    QList<int> states;
    QObject::connect(&s.strip, &uClockStrip::OLEDragOver,
                     [&](const QMimeData*, int32_t& effect, int16_t, int16_t, float, float, int16_t state) {
                         states << state;
                         effect = 1;
                     });
    QMimeData data;
    data.setText(QStringLiteral("!HVHardDiskItem Reference=\"12\""));
    // Qt passes moves and the leave to the widget that accepted the enter, so the enter has to be
    // sent first.
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&s.strip, &enter);
    QDragMoveEvent move(QPoint(30, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&s.strip, &move);
    // A leave event carries neither data nor position, so the strip has to supply the arguments of
    // its last signal itself.
    QDragLeaveEvent leave;
    QApplication::sendEvent(&s.strip, &leave);
    EXPECT_EQ(states, QList<int>({0, 2, 1}));
}
