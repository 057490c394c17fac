#include "engine/controls/NCTAmpBar2.h"
#include "engine/core/SystemColour.h"
#include <QPainter>
#include <algorithm>

namespace orvale {

NCTAmpBar2::NCTAmpBar2(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void NCTAmpBar2::SetMeterColour(int32_t colour) {
    meterColour_ = colour;
    update();
}

void NCTAmpBar2::SetMeterLevel(int32_t level) {
    if (level == level_) return;
    level_ = level;
    update();
}

void NCTAmpBar2::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ColourFromValue(meterColour_));
    const bool upright = height() >= width();
    const int length = upright ? height() : width();
    const int lit = std::clamp(level_, 0, 100) * length / 100;
    // Lit from the start of the bar: each pixel row (column) in the colour of
    // the level it stands for.
    for (int i = 0; i < lit; ++i) {
        const int percent = (i + 1) * 100 / std::max(1, length);
        const QColor colour = percent > 90 ? QColor(230, 40, 30) : percent > 70 ? QColor(245, 210, 40) : QColor(60, 220, 70);
        if (upright) p.fillRect(0, height() - 1 - i, width(), 1, colour);
        else p.fillRect(i, 0, 1, height(), colour);
    }
}

} // namespace orvale
