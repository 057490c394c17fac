// An image list of the picture store: images of one size, reached by key or
// by 1-based index in the order they were added.  A masked list draws its
// images transparent wherever they hold the mask colour (silver, 192 192 192);
// the images it hands out already have those pixels transparent.
#pragma once
#include "engine/export.h"
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;

namespace orvale::controls {

class HVORVALE3_EXPORT ImageList {
public:
    static constexpr QRgb kMaskColour = 0xFFC0C0C0u;

    ImageList() = default;
    ImageList(QSize imageSize, bool masked) : size_(imageSize), masked_(masked) {}

    int ImageWidth() const { return size_.width(); }
    int ImageHeight() const { return size_.height(); }
    bool Masked() const { return masked_; }
    int Count() const { return int(images_.size()); }
    QStringList Keys() const { return keys_; }

    // Adds an image drawn at the list's size; a masked list turns its silver
    // pixels transparent.
    void Add(const QString& key, const QImage& image);

    // The image of the key (or 1-based index); a null image when there is none.
    QImage Image(const QString& key) const;
    QImage Image(int index) const;
    // Draws the image of the key with its top-left corner at (x, y); false
    // (nothing drawn) when the key is unknown.
    bool Draw(QPainter& painter, const QString& key, int x, int y) const;

private:
    QSize size_;
    bool masked_ = true;
    QStringList keys_;
    std::vector<QImage> images_;
    QHash<QString, int> index_;
};

} // namespace orvale::controls
