// The picture store.  The bevel tiles are exact pixel tables (the borders
// must look the same as on every other station); the icons are drawn once on
// first use and kept.
#include "cartbank/frmGraphicsHolder.h"
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace orvale {
namespace {

// One bevel tile as text, one letter for each pixel. The number of rows must be either one or
// exactly the height, because buildTile picks the row by its y position.
struct TileTable {
    const char* name;
    int width;
    int height;
    const char* rows;   // rows joined by '/'; a single row stands for every row
};

// K black, W white, G grey (132,132,132), g grey (132,130,132), L light blue.
constexpr TileTable kTiles[] = {
    {"picOuterTopLeft", 6, 6, "LLLLKK/LLLKWW/LLKWWW/LKWWWL/KWWWLL/KWWLLL"},
    {"picOuterTopRight", 6, 6, "KKLLLL/WWKLLL/WGGKLL/LGGGKL/LLGGGK/LLLGGK"},
    {"picOuterBottomLeft", 6, 6, "KWWLLL/KWGGLL/LKGGGL/LLKGGG/LLLKGG/LLLLKK"},
    {"picOuterBottomRight", 6, 6, "LLLGGK/LLGGGK/LGGGKL/GGGKLL/GGKLLL/KKLLLL"},
    {"picOuterTop", 6, 6, "KKKKKK/WWWWWW/WWWWWW/LLLLLL/LLLLLL/LLLLLL"},
    {"picOuterBottom", 6, 6, "LLLLLL/LLLLLL/LLLLLL/GGGGGG/GGGGGG/KKKKKK"},
    {"picOuterLeft", 6, 6, "KWWLLL"},
    {"picOuterRight", 6, 6, "LLLGGK"},
    {"picInnerTopLeft", 3, 3, "ggg/ggg/ggK"},
    {"picInnerTopRight", 3, 3, "ggg/ggW/KWW"},
    {"picInnerBottomLeft", 3, 3, "ggK/gWW/WWW"},
    {"picInnerBottomRight", 3, 3, "KWW/WWW/WWW"},
    {"picInnerTop", 8, 3, "GGGGGGGG/GGGGGGGG/KKKKKKKK"},
    {"picInnerBottom", 8, 3, "KKKKKKKK/WWWWWWWW/WWWWWWWW"},
    {"picInnerLeft", 3, 8, "GGK"},
    {"picInnerRight", 3, 8, "KWW"},
    {"picInnerBottomLeftReversed", 3, 3, "Kgg/WWg/WWW"},
};

// G and g differ only by 2 in the green part, so they look alike but must not be merged if the
// tiles are to stay exact. L has no case of its own: it and any unlisted letter give the light
// blue.
QRgb tileColour(char code) {
    switch (code) {
    case 'K': return qRgb(0, 0, 0);
    case 'W': return qRgb(255, 255, 255);
    case 'G': return qRgb(132, 132, 132);
    case 'g': return qRgb(132, 130, 132);
    default: return qRgb(192, 192, 255);
    }
}

QImage buildTile(const TileTable& table) {
    QImage image(table.width, table.height, QImage::Format_RGB32);
    const QList<QByteArray> rows = QByteArray(table.rows).split('/');
    for (int y = 0; y < table.height; ++y) {
        // A tile that is the same all the way down gives its row once: "GGK" with height 8 is
        // drawn as eight equal rows.
        const QByteArray& row = rows.size() == 1 ? rows[0] : rows[y];
        // A row shorter than the width would repeat its last letter, so "GGK" at width 8 would
        // give GGKKKKKK. The tables above all give full rows.
        for (int x = 0; x < table.width; ++x)
            image.setPixel(x, y, tileColour(row[x < row.size() ? x : row.size() - 1]));
    }
    return image;
}

const QColor kNavy(0, 0, 128);
const QColor kGrey(128, 128, 128);
const QColor kLightGrey(192, 192, 192);
const QColor kGreen(0, 160, 0);
const QColor kRed(200, 0, 0);

// A new pixmap has undefined contents, so it must be filled before anything is drawn on it.
QPixmap canvas(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A dot of 2 by 2 and a stem of 2 by 7 with one empty row between them, covering y 3 to 12. It
// replaces the painter's pen and brush, and callers turn antialiasing off first to keep the edges
// on whole pixels.
void drawLetterI(QPainter& p, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRect(7, 3, 2, 2);
    p.drawRect(7, 6, 2, 7);
}

// Picks the drawing by key; a key ending in "dis" is the greyed form of the same picture. An
// unknown key matches no branch and gives a fully transparent 16 by 16 pixmap.
QPixmap drawIcon16(const QString& key) {
    QPixmap pixmap = canvas(16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (key == QLatin1String("info")) {
        p.setPen(Qt::NoPen);
        p.setBrush(kNavy);
        p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
        p.setRenderHint(QPainter::Antialiasing, false);
        drawLetterI(p, Qt::white);
    } else if (key == QLatin1String("infogrey")) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(1, 1, 14, 14, kLightGrey);
        p.setPen(Qt::white);
        // White along the top and left with grey along the bottom and right gives a raised look.
        // The grey lines come second and so take the two corners that both colours share.
        p.drawLine(1, 1, 14, 1);
        p.drawLine(1, 1, 1, 14);
        p.setPen(kGrey);
        p.drawLine(1, 14, 14, 14);
        p.drawLine(14, 1, 14, 14);
        drawLetterI(p, kNavy);
    } else if (key == QLatin1String("infodis")) {
        p.setRenderHint(QPainter::Antialiasing, false);
        drawLetterI(p, kGrey);
    } else if (key == QLatin1String("play") || key == QLatin1String("playdis")) {
        const QPolygonF triangle{QPointF(4, 2), QPointF(13, 8), QPointF(4, 14)};
        if (key == QLatin1String("play")) {
            p.setPen(QPen(QColor(0, 100, 0), 1));
            p.setBrush(kGreen);
        } else {
            p.setPen(QPen(kGrey, 1));
            p.setBrush(Qt::NoBrush);
        }
        p.drawPolygon(triangle);
    } else if (key == QLatin1String("edit") || key == QLatin1String("editdis")) {
        const bool enabled = key == QLatin1String("edit");
        p.setRenderHint(QPainter::Antialiasing, false);
        if (enabled)
            p.fillRect(0, 1, 16, 14, Qt::black);
        p.setPen(QPen(enabled ? QColor(0, 220, 0) : kGrey, 1));
        // Half-heights of twelve upright lines around y 8, like a waveform. The fourth, 6, runs
        // from y 2 to 14 at x 5, which still fits the black area of y 1 to 14. The loop count must
        // match the number of entries.
        const int heights[] = {2, 5, 3, 6, 4, 2, 5, 3, 1, 4, 2, 5};
        for (int i = 0; i < 12; ++i)
            p.drawLine(2 + i, 8 - heights[i], 2 + i, 8 + heights[i]);
    } else if (key == QLatin1String("delete") || key == QLatin1String("deletedis")) {
        const bool enabled = key == QLatin1String("delete");
        if (enabled) {
            // The square is filled without smoothing to keep its edges sharp; the slanting strokes
            // of the cross need it back on.
            p.setRenderHint(QPainter::Antialiasing, false);
            p.fillRect(1, 1, 14, 14, kRed);
            p.setRenderHint(QPainter::Antialiasing, true);
        }
        p.setPen(QPen(enabled ? Qt::white : kGrey, enabled ? 2.5 : 1.2));
        p.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
        p.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
    } else if (key == QLatin1String("clock") || key == QLatin1String("clockdis")) {
        const bool enabled = key == QLatin1String("clock");
        p.setPen(QPen(enabled ? kNavy : kGrey, 1.5));
        p.setBrush(enabled ? QColor(230, 230, 255) : QColor(235, 235, 235));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        // Both hands start at 8,8, the centre of the circle: 1.5 plus half of 13.
        p.drawLine(QPointF(8, 8), QPointF(8, 4));
        p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
    } else if (key == QLatin1String("panel")) {
        p.fillRect(1, 3, 14, 10, kLightGrey);
        p.setPen(kGrey);
        p.drawRect(1, 3, 13, 9);
    } else if (key == QLatin1String("stop")) {
        p.fillRect(3, 3, 10, 10, kRed);
    } else if (key == QLatin1String("lt")) {
        p.setPen(QPen(kNavy, 2));
        p.drawLine(QPointF(11, 3), QPointF(5, 8));
        p.drawLine(QPointF(5, 8), QPointF(11, 13));
    }
    return pixmap;
}

// The ending pictures: a green level on white, cut by a red upright marker
// at x 6; after it the level drops to a lower step, slopes down or runs on.
QPixmap drawIcon12(const QString& key) {
    QPixmap pixmap = canvas(12);
    QPainter p(&pixmap);
    // The arrow has a transparent ground, so it returns before the white fill and the grey frame
    // that the ending pictures share.
    if (key == QLatin1String("lt")) {
        p.setPen(QPen(kNavy, 1));
        p.drawLine(8, 2, 4, 6);
        p.drawLine(4, 6, 8, 10);
        return pixmap;
    }
    p.fillRect(0, 0, 12, 12, Qt::white);
    // The level before the marker, the same for each ending: x 0 to 5, from y 2 to the bottom.
    // With an unknown key nothing is added to the right of the marker.
    p.fillRect(0, 2, 6, 10, kGreen);
    if (key == QLatin1String("end")) {
        p.fillRect(6, 8, 6, 4, kGreen);
    } else if (key == QLatin1String("fade")) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawPolygon(QPolygonF{QPointF(6, 2), QPointF(12, 11), QPointF(12, 12), QPointF(6, 12)});
        p.setRenderHint(QPainter::Antialiasing, false);
    } else if (key == QLatin1String("sustain")) {
        p.fillRect(6, 2, 6, 10, kGreen);
    }
    // Drawn after the green parts so that it covers the seam between them at x 5 and 6.
    p.fillRect(5, 0, 2, 12, kRed);
    p.setPen(kGrey);
    p.setBrush(Qt::NoBrush);
    // With a one-pixel pen an outline is a pixel larger than the size given, so 11 by 11 frames
    // all 12 pixels. It comes last and covers the ends of the marker.
    p.drawRect(0, 0, 11, 11);
    return pixmap;
}

// Calls the drawing function only when the key is not yet in the map. Whatever it returns is kept,
// including the result for an unknown key.
QPixmap cached(QHash<QString, QPixmap>& cache, const QString& key, QPixmap (*draw)(const QString&)) {
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, draw(key));
    return *it;
}

} // namespace

namespace frmGraphicsHolder {

QImage Tile(const QString& name) {
    static QHash<QString, QImage> tiles;
    // The first call builds the whole set, so later calls are plain lookups. An unknown name gives
    // a null image.
    if (tiles.isEmpty()) {
        for (const TileTable& table : kTiles)
            tiles.insert(QLatin1String(table.name), buildTile(table));
    }
    return tiles.value(name);
}

QPixmap ImageList16(const QString& key) {
    // Each size has a map of its own because the keys overlap: "lt" exists at both 16 and 12
    // pixels. Pixmaps need a running GUI application, so the first call must come after it has
    // been created.
    static QHash<QString, QPixmap> cache;
    return cached(cache, key, drawIcon16);
}

QPixmap ImageList12x12(const QString& key) {
    static QHash<QString, QPixmap> cache;
    return cached(cache, key, drawIcon12);
}

} // namespace frmGraphicsHolder

// Unlike the two image lists, this draws the icon anew at each call. Any key other than "folder"
// and "settings" gets the navy shape of the last branch.
QIcon CartbankIcon(const QString& key) {
    QPixmap pixmap = canvas(16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (key == QLatin1String("folder")) {
        p.setPen(QColor(150, 110, 0));
        p.setBrush(QColor(240, 200, 80));
        p.drawRect(QRectF(1.5, 4.5, 13, 9));
        p.drawRect(QRectF(1.5, 2.5, 5, 2));
    } else if (key == QLatin1String("settings")) {
        p.setPen(QPen(kNavy, 1.5));
        p.setBrush(QColor(200, 200, 230));
        // Both circles are centred on 8,8, so the white one leaves an even ring 3 units wide
        // around it.
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(5.5, 5.5, 5, 5));
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(kNavy);
        p.drawRect(QRectF(2, 6, 3, 4));
        p.drawPolygon(QPolygonF{QPointF(5, 6), QPointF(10, 2), QPointF(10, 14), QPointF(5, 10)});
    }
    return QIcon(pixmap);
}

} // namespace orvale
