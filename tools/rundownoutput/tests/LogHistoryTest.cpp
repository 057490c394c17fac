// The log history grid (24 cells a day, a separator after each Sunday) and
// the window size limiter's answers to the three sizing messages.
#include "engine/stationdb/tests/logstore_fixture.h"
#include "tools/rundownoutput/WindowSizeLimiter.h"
#include "tools/rundownoutput/frmLogExport.h"
#include "tools/rundownoutput/frmLogHistory.h"
#include <QLabel>
#include <QTableWidget>

namespace orvale::testing {
namespace {

// Saturday 26 and Sunday 27 December 2026, Monday 28.
constexpr int32_t kSaturday = 46382;

// Lends the fixture's station to the tool's shared pointer, which is where frmLogHistory looks for
// its database.
class LogHistoryTest : public LogStoreFixture {
protected:
    void SetUp() override {
        LogStoreFixture::SetUp();
        // The deleter does nothing because the fixture owns station; a normal one would delete an
        // object that was not made with new.
        ToolStationDatabase() = std::shared_ptr<cStationDatabase>(&station, [](cStationDatabase*) {});
    }
    void TearDown() override {
        // Cleared before the base tears down, so the shared pointer does not outlast the station
        // it points to.
        ToolStationDatabase().reset();
        LogStoreFixture::TearDown();
    }
    static QColor cell(const frmLogHistory& w, int row, int column) {
        // The cell must exist, as item() gives null for one that was never set. Hour h stands in
        // column h + 1.
        return w.grdLog->item(row, column)->background().color();
    }
};

TEST_F(LogHistoryTest, OneRowOfTwentyFourHoursADayAndAGreyRowAfterSunday) {
    AddHourOf({}, 0.0f, kSaturday);                          // an hour start alone is an hour
    AddHourOf({MakeEntry(litSong)}, 23 * 3600.0f, kSaturday + 1);
    AddHourOf({MakeEntry(litSong)}, 7 * 3600.0f, kSaturday + 2);
    frmLogHistory window;
    window.StartDate = kSaturday;
    // Saturday to Monday holds one Sunday, so the separator is row 3 and Monday moves to row 4.
    window.EndDate = kSaturday + 2;
    window.Load();
    ASSERT_EQ(window.grdLog->columnCount(), 25);
    ASSERT_EQ(window.grdLog->rowCount(), 5);   // header, Saturday, Sunday, separator, Monday
    EXPECT_EQ(window.grdLog->item(0, 0)->text(), QStringLiteral("Date"));
    EXPECT_EQ(window.grdLog->item(0, 24)->text(), QStringLiteral("23"));
    const QColor green(0, 255, 0), white(255, 255, 255);
    struct Hour {
        int row, hour;
        bool present;
    };
    // Pairs a stored hour with an empty one on the same day, so a row painted in one colour
    // throughout would fail.
    for (const Hour& h : {Hour{1, 0, true}, Hour{1, 1, false}, Hour{2, 23, true}, Hour{2, 0, false}, Hour{4, 7, true},
                          Hour{4, 8, false}})
        EXPECT_EQ(cell(window, h.row, h.hour + 1), h.present ? green : white) << h.row << " " << h.hour;
    EXPECT_TRUE(window.grdLog->item(3, 0)->text().isEmpty());
    for (int c = 1; c <= 24; ++c) EXPECT_NE(cell(window, 3, c), white);
    EXPECT_FALSE(window.grdLog->item(4, 0)->text().isEmpty());
    // the width held at 9200 twips at once, the columns sharing the grid
    EXPECT_EQ(window.width(), 613);
    // The hour columns share one width, so column 1 stands for all 24: 83 + 24 * 21 = 587 pixels
    // in a grid of 603.
    EXPECT_LE(window.grdLog->columnWidth(0) + 24 * window.grdLog->columnWidth(1), window.grdLog->width());
}

TEST_F(LogHistoryTest, AnEmptyRangeAndNoDatabase) {
    frmLogHistory reversed;
    reversed.StartDate = kSaturday + 1;
    // The end lies before the start, so the day loop does not run and the header is all that
    // remains.
    reversed.EndDate = kSaturday;
    reversed.Load();
    EXPECT_EQ(reversed.grdLog->rowCount(), 1);

    ToolStationDatabase().reset();
    frmLogHistory none;
    none.StartDate = kSaturday;
    none.EndDate = kSaturday + 3;
    none.Load();
    // isHidden tells whether the widget itself was hidden. isVisible would be false for the grid
    // and the label alike, since the dialog is never shown.
    EXPECT_TRUE(none.grdLog->isHidden());
    EXPECT_FALSE(none.lblNoLog->isHidden());
    EXPECT_EQ(none.lblNoLog->text(), QStringLiteral("No Station Log is open!"));
    EXPECT_EQ(none.grdLog->rowCount(), 1);
}

TEST(WindowSizeLimiter, DraggedEdgesOnTheNTPlatform) {
    // The 2 picks the platform family that answers WM_SIZING; the next test passes 1, which
    // answers WM_GETMINMAXINFO.
    WindowSizeLimiter limiter(2);
    limiter.LimitSize = true;
    limiter.MinWidth = 9200;   // 613.3 pixels: a size taken from it is 613
    limiter.MaxWidth = 9200;
    limiter.MaxHeight = 6105;  // 407 pixels
    struct Case {
        intptr_t edge;
        winmsg::RECT dragged;
        winmsg::RECT result;
    };
    // The dragged edge moves and the opposite one stays: the left edge becomes 900 - 613 = 287,
    // the top one 500 - 407 = 93, and the corner lands on 100 + 613 and 50 + 407.
    const Case cases[] = {
        {1, {100, 50, 900, 300}, {287, 50, 900, 300}},    // left edge: the right edge stays
        {2, {100, 50, 600, 300}, {100, 50, 713, 300}},    // right edge
        {3, {100, 0, 713, 500}, {100, 93, 713, 500}},     // top edge: too tall
        {8, {100, 50, 700, 600}, {100, 50, 713, 457}},    // bottom-right corner
        {6, {100, 50, 713, 100}, {100, 50, 713, 100}},    // MinHeight 0 never binds
    };
    for (const Case& c : cases) {
        // A copy, because WindowProc writes the corrected rectangle back through the pointer in
        // its last parameter.
        winmsg::RECT r = c.dragged;
        bool handled = false;
        limiter.WindowProc(nullptr, winmsg::WM_SIZING, c.edge, reinterpret_cast<intptr_t>(&r), handled);
        EXPECT_TRUE(handled);
        EXPECT_EQ(std::tie(r.left, r.top, r.right, r.bottom),
                  std::tie(c.result.left, c.result.top, c.result.right, c.result.bottom))
            << "edge " << c.edge;
    }
    // the other family's message is not this platform's
    winmsg::MINMAXINFO info;
    // Starts as true, so the false below shows that WindowProc sets the flag itself.
    bool handled = true;
    limiter.WindowProc(nullptr, winmsg::WM_GETMINMAXINFO, 0, reinterpret_cast<intptr_t>(&info), handled);
    EXPECT_FALSE(handled);
}

TEST(WindowSizeLimiter, TrackingSizesOnThe95PlatformAndLimitsLeftFree) {
    WindowSizeLimiter limiter(1);
    limiter.LimitSize = true;
    limiter.MinWidth = 9200;
    // -1 leaves a limit free: the maximum width and the minimum height keep the values that the
    // message brought.
    limiter.MaxWidth = -1;
    limiter.MinHeight = -1;
    limiter.MaxHeight = 6105;
    winmsg::MINMAXINFO info;
    // The starting values differ from the limits, so a field that was written can be told from one
    // left alone.
    info.ptMaxTrackSize = {1000, 1000};
    info.ptMinTrackSize = {5, 6};
    bool handled = false;
    limiter.WindowProc(nullptr, winmsg::WM_GETMINMAXINFO, 0, reinterpret_cast<intptr_t>(&info), handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(info.ptMinTrackSize.x, 613);
    EXPECT_EQ(info.ptMinTrackSize.y, 6);      // -1: left as it was
    EXPECT_EQ(info.ptMaxTrackSize.x, 1000);
    EXPECT_EQ(info.ptMaxTrackSize.y, 407);
    winmsg::RECT r{0, 0, 10, 10};
    // handled is still true from the call before, so the false has to come from this one.
    limiter.WindowProc(nullptr, winmsg::WM_SIZING, 2, reinterpret_cast<intptr_t>(&r), handled);
    EXPECT_FALSE(handled);
    limiter.LimitSize = false;
    limiter.WindowProc(nullptr, winmsg::WM_GETMINMAXINFO, 0, reinterpret_cast<intptr_t>(&info), handled);
    EXPECT_FALSE(handled);
}

TEST(WindowSizeLimiter, ARestoredWindowIsCorrectedAfterItsSizeChanges) {
    QWidget window;
    window.resize(604, 361);   // the designed 9060 x 5415 twips
    cSubclasser subclasser;
    WindowSizeLimiter limiter(2);
    limiter.LimitSize = true;
    limiter.CorrectAfterSize = true;
    limiter.MinWidth = limiter.MaxWidth = 9200;
    limiter.MaxHeight = 6105;
    limiter.AttachSubclasser(subclasser);
    struct Sink : ISubclassingSink {
        WindowSizeLimiter* limiter;
        void Before(bool& h, intptr_t& r, QWidget* w, uint32_t m, intptr_t wp, intptr_t lp) override {
            r = limiter->WindowProc(w, m, wp, lp, h);
        }
        void After(intptr_t&, QWidget*, uint32_t, intptr_t, intptr_t) override {}
    } sink;
    // Set before Subclass, because the pointer has no value until here and Before follows it on
    // the first message.
    sink.limiter = &limiter;
    subclasser.Subclass(&window, &sink);
    window.show();
    // the limits are of the outer size, frame included
    window.resize(700, 500);
    EXPECT_EQ(window.frameGeometry().size(), QSize(613, 407));
    // The frame's size depends on the window system, so the inner width is measured. Asking for
    // that same width keeps the outer one at 613, and a height of 200 meets no minimum.
    const QSize client = window.size();
    window.resize(client.width(), 200);
    EXPECT_EQ(window.size(), QSize(client.width(), 200));
    // With the correction off, 650 stays although it is above the maximum width.
    limiter.CorrectAfterSize = false;
    window.resize(650, 200);
    EXPECT_EQ(window.size(), QSize(650, 200));
}

} // namespace
} // namespace orvale::testing
