// The picture store's artwork, drawn in code: the box pieces as pixel
// tables, the button parts and every image list's images.  Only the sizes,
// keys and order are fixed; the look is this library's own.
#pragma once
#include "engine/controls/ImageList.h"
#include <QHash>
#include <QImage>
#include <QString>

namespace orvale::controls::artwork {

// Every picture box's picture by its name ("picOuterTopLeft", "picButtonLeft",
// ...), the clock strip's wave apart.
QHash<QString, QImage> PictureBoxes();
// The clock strip's wave ("picClockStripWave"): the one picture drawn point by
// point against a curve, far more work than all the others together, so the
// picture store makes it only when a clock strip first asks for it.
QImage ClockStripWave();
// Every image list by its name ("imgListPlayerButtons", "imgList32", ...).
QHash<QString, ImageList> ImageLists();

} // namespace orvale::controls::artwork
