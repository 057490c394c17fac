// The two box painters the bevelled panel uses: a raised box with a
// three-pixel frame of corner and edge pieces (the released face) and a
// sunken box with a one-pixel frame (the pressed face).  Each fills the
// rectangle with the fill colour first; the pieces are fixed pixels, drawn
// the same on every workstation.
#pragma once
#include <QColor>
#include <QRect>

class QImage;

namespace orvale::panelbevels {

// Rect is left, top, right, bottom with right and bottom exclusive.
void DrawOuterBox(QImage& target, const QRect& rect, const QColor& fill);
void DrawSmallInnerBox(QImage& target, const QRect& rect, const QColor& fill);

} // namespace orvale::panelbevels
