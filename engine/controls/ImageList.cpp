/*
 * Keeps the images in a vector in the order added, with a hash from key to zero-based position
 * beside it for the lookups by key.
 */
#include "engine/controls/ImageList.h"
#include <QPainter>

namespace orvale::controls {

void ImageList::Add(const QString& key, const QImage& drawn) {
    QImage image = drawn.convertToFormat(QImage::Format_ARGB32);
    if (masked_) {
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            // Alpha is forced to opaque for the comparison, so silver of whatever transparency
            // matches.
            for (int x = 0; x < image.width(); ++x)
                if ((line[x] | 0xFF000000u) == kMaskColour) line[x] = 0;
        }
    }
    // Taken before the push, the size is the new image's position; a repeated key then finds the
    // newer image.
    index_.insert(key, int(images_.size()));
    keys_.append(key);
    images_.push_back(image);
}

QImage ImageList::Image(const QString& key) const {
    const auto it = index_.constFind(key);
    return it == index_.constEnd() ? QImage() : images_[size_t(*it)];
}

QImage ImageList::Image(int index) const {
    return index >= 1 && index <= Count() ? images_[size_t(index - 1)] : QImage();
}

bool ImageList::Draw(QPainter& painter, const QString& key, int x, int y) const {
    const auto it = index_.constFind(key);
    if (it == index_.constEnd()) return false;
    painter.drawImage(x, y, images_[size_t(*it)]);
    return true;
}

} // namespace orvale::controls
