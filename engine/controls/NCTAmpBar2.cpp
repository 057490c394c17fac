#include "engine/controls/NCTAmpBar2.h"
#include "engine/core/SystemColour.h"
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace orvale {
namespace {

// The colour of lit pixel i (0 at the start) of a meter `length` pixels long.
QColor litColour(int i, int length) {
    const int percent = (i + 1) * 100 / std::max(1, length);
    return percent > 90 ? QColor(230, 40, 30) : percent > 70 ? QColor(245, 210, 40) : QColor(60, 220, 70);
}

} // namespace

NCTAmpBar2::NCTAmpBar2(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void NCTAmpBar2::SetMeterColour(int32_t colour) {
    meterColour_ = colour;
    update();
}

bool NCTAmpBar2::upright() const { return height() >= width(); }

int NCTAmpBar2::litLength(int32_t level) const {
    const int length = upright() ? height() : width();
    return std::clamp(level, 0, 100) * length / 100;
}

// The pixels between two lit lengths, as a rectangle of the widget.
QRect NCTAmpBar2::spanBetween(int from, int to) const {
    const int low = std::min(from, to), high = std::max(from, to);
    if (upright()) return QRect(0, height() - high, width(), high - low);
    return QRect(low, 0, high - low, height());
}

void NCTAmpBar2::SetMeterLevel(int32_t level) {
    if (level == level_) return;
    const int before = litLength(level_), after = litLength(level);
    level_ = level;
    // Only the pixels that change from lit to unlit or back are painted again.
    if (before != after) update(spanBetween(before, after));
}

void NCTAmpBar2::resizeEvent(QResizeEvent* event) {
    lit_ = QImage();
    QWidget::resizeEvent(event);
}

// The whole meter lit, each pixel row (column) in the colour of the level it
// stands for; made once for the meter's size, then copied from.
const QImage& NCTAmpBar2::litPicture() {
    if (!lit_.isNull() && lit_.size() == size()) return lit_;
    lit_ = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    QPainter p(&lit_);
    const bool up = upright();
    const int length = up ? height() : width();
    for (int i = 0; i < length; ++i) {
        if (up) p.fillRect(0, height() - 1 - i, width(), 1, litColour(i, length));
        else p.fillRect(i, 0, 1, height(), litColour(i, length));
    }
    return lit_;
}

void NCTAmpBar2::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect dirty = event->rect();
    const int lit = litLength(level_);
    const QRect litArea = spanBetween(0, lit);
    if (!litArea.contains(dirty)) p.fillRect(dirty, ColourFromValue(meterColour_));
    const QRect shown = dirty & litArea;
    if (!shown.isEmpty()) p.drawImage(shown.topLeft(), litPicture(), shown);
}

} // namespace orvale
