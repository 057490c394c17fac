// NCTAmpBar2: the faces' level meter.  A bar in MeterColour that lights from
// the bottom (or from the left when wider than high) in proportion to
// MeterLevel: green up to 70, yellow to 90, red above; 100 fills it.
#pragma once
#include "engine/export.h"
#include <QImage>
#include <QWidget>
#include <cstdint>

namespace orvale {

class HVORVALE3_EXPORT NCTAmpBar2 : public QWidget {
    Q_OBJECT
public:
    explicit NCTAmpBar2(QWidget* parent = nullptr);

    int32_t MeterColour() const { return meterColour_; }
    void SetMeterColour(int32_t colour);
    int32_t MeterLevel() const { return level_; }
    // Repaints only the pixels whose lit state the new level changes.
    void SetMeterLevel(int32_t level);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool upright() const;
    int litLength(int32_t level) const;
    QRect spanBetween(int from, int to) const;
    const QImage& litPicture();

    QImage lit_;
    int32_t meterColour_ = 0x00B1775B;
    int32_t level_ = 0;
};

} // namespace orvale
