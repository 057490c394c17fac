// NCTAmpBar2: the faces' level meter.  A bar in MeterColour that lights from
// the bottom (or from the left when wider than high) in proportion to
// MeterLevel: green up to 70, yellow to 90, red above; 100 fills it.
#pragma once
#include "engine/export.h"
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
    // Repaints only when the level changes.
    void SetMeterLevel(int32_t level);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int32_t meterColour_ = 0x00B1775B;
    int32_t level_ = 0;
};

} // namespace orvale
