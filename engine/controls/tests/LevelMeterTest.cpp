#include "engine/controls/NCTAmpBar2.h"
#include <QApplication>
#include <QPaintEvent>
#include <QRegion>
#include <gtest/gtest.h>

using namespace orvale;

namespace {

// Collects the region of every paint event the meter gets.
struct PaintSpy : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

const QRgb kGreen = qRgb(60, 220, 70), kYellow = qRgb(245, 210, 40), kRed = qRgb(230, 40, 30);

struct Meter {
    QWidget window;
    NCTAmpBar2* meter = new NCTAmpBar2(&window);
    explicit Meter(QSize size) {
        meter->SetMeterColour(0x00B1775B);   // RGB 91, 119, 177
        meter->setGeometry(QRect(QPoint(10, 10), size));
        window.resize(100, 100);
        window.show();
        QApplication::processEvents();
    }
    // What the meter shows now, painted whole.
    QImage shown() const { return meter->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // The region painted by a change of level once the event loop runs.
    QRegion paintedBy(int32_t level) {
        PaintSpy spy;
        meter->installEventFilter(&spy);
        meter->SetMeterLevel(level);
        QApplication::processEvents();
        meter->removeEventFilter(&spy);
        return spy.painted;
    }
};

TEST(LevelMeterTest, LightsFromTheBottomInTheColourOfEachLevelAndRepaintsOnlyTheChangedRows) {
    Meter m(QSize(6, 50));
    const QRgb unlit = qRgb(91, 119, 177);
    EXPECT_EQ(m.shown().pixel(3, 49), unlit);

    // 50 of 50 pixels: a row is green up to 70 %, yellow to 90 %, red above.
    m.meter->SetMeterLevel(100);
    QApplication::processEvents();
    QImage image = m.shown();
    EXPECT_EQ(image.pixel(0, 49), kGreen);      // row 1: 2 %
    EXPECT_EQ(image.pixel(5, 15), kGreen);      // row 35: 70 %
    EXPECT_EQ(image.pixel(5, 14), kYellow);     // row 36: 72 %
    EXPECT_EQ(image.pixel(2, 5), kYellow);      // row 45: 90 %
    EXPECT_EQ(image.pixel(2, 4), kRed);         // row 46
    EXPECT_EQ(image.pixel(2, 0), kRed);

    // Down to 40: rows 21 to 50 go out; only they are painted.
    const QRegion down = m.paintedBy(40);
    EXPECT_EQ(down.boundingRect(), QRect(0, 0, 6, 30));
    image = m.shown();
    EXPECT_EQ(image.pixel(3, 29), unlit);
    EXPECT_EQ(image.pixel(3, 30), kGreen);

    // Up to 44: two more rows.
    EXPECT_EQ(m.paintedBy(44).boundingRect(), QRect(0, 28, 6, 2));
    EXPECT_EQ(m.shown().pixel(3, 28), kGreen);
    // A level that lights the same rows paints nothing; so does the same level.
    EXPECT_TRUE(m.paintedBy(45).isEmpty());
    EXPECT_TRUE(m.paintedBy(45).isEmpty());
    // Above 100 is a full meter; below 0 an empty one.
    m.meter->SetMeterLevel(250);
    QApplication::processEvents();
    EXPECT_EQ(m.shown().pixel(3, 0), kRed);
    m.meter->SetMeterLevel(-5);
    QApplication::processEvents();
    EXPECT_EQ(m.shown().pixel(3, 49), unlit);
}

TEST(LevelMeterTest, AWideMeterLightsFromTheLeft) {
    Meter m(QSize(40, 5));
    EXPECT_EQ(m.paintedBy(50).boundingRect(), QRect(0, 0, 20, 5));
    const QImage image = m.shown();
    EXPECT_EQ(image.pixel(19, 2), kGreen);
    EXPECT_EQ(image.pixel(20, 2), qRgb(91, 119, 177));
    // Resized, the meter shows the level over its new length.
    m.meter->resize(10, 5);
    QApplication::processEvents();
    EXPECT_EQ(m.shown().pixel(4, 2), kGreen);
    EXPECT_EQ(m.shown().pixel(5, 2), qRgb(91, 119, 177));
}

} // namespace
