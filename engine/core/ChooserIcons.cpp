/*
 * Paints small icons in code and hands them out by key. ChooserIcon looks in its cache first; on a
 * miss draw matches the key to one of the painting functions, which start from a transparent
 * square, and the result is stored. The cache has no lock and QPixmap belongs to the GUI thread,
 * so calls must come from that thread.
 */
#include "engine/core/ChooserIcons.h"
#include <QHash>
#include <QImage>
#include <QPainter>

namespace orvale {
namespace {

constexpr int kSize = 32;

// Images, not pixmaps, are kept: they outlive the application object safely.
QImage blank() {
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A disk drive: a flat box with a light, and a cable to a globe for network drives.
QImage drive(bool network) {
    QImage pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(200, 200, 200));
    // Edges on half pixels let the one-pixel pen fill whole pixel rows, which keeps the straight
    // sides sharp under antialiasing.
    p.drawRoundedRect(QRectF(2.5, 8.5, 27, 11), 2, 2);
    p.setBrush(QColor(0, 200, 0));
    p.drawEllipse(QRectF(24, 12, 3, 3));
    if (network) {
        p.drawLine(16, 20, 16, 25);
        p.setBrush(QColor(80, 140, 230));
        p.drawEllipse(QRectF(10.5, 24.5, 11, 7));
    }
    return pixmap;
}

// A network path: two computers joined by a cable.
QImage network() {
    QImage pixmap = blank();
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 1));
    // Each computer is 12 wide, so their middles lie at 8 and 24, where the cables below start.
    for (int x : {2, 18}) {
        p.setBrush(QColor(230, 230, 230));
        p.drawRect(x, 4, 12, 10);
        p.setBrush(QColor(40, 80, 160));
        p.drawRect(x + 2, 6, 8, 6);
    }
    p.drawLine(8, 15, 8, 24);
    p.drawLine(24, 15, 24, 24);
    p.drawLine(8, 24, 24, 24);
    p.drawLine(16, 24, 16, 29);
    return pixmap;
}

// A database: a cylinder in the type's colour with its short name.
QImage database(const QColor& colour, const QString& label) {
    QImage pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(colour);
    p.drawRect(QRectF(4.5, 6.5, 23, 19));
    p.drawEllipse(QRectF(4.5, 22, 23, 7));
    // Repainting the inside without a pen hides the upper arc of the bottom ellipse, leaving only
    // its lower arc as the cylinder's base. The lid must come after this, since the fill starts at
    // y 7 and would cover part of it.
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(5, 7, 22, 18.5));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(colour.lighter(130));
    p.drawEllipse(QRectF(4.5, 3, 23, 7));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(4, 10, 24, 14), Qt::AlignCenter, label);
    return pixmap;
}

QImage newDatabase() {
    // The empty label leaves the cylinder bare for the plus sign, which is centred on (26, 14)
    // with arms of 4 pixels.
    QImage pixmap = database(QColor(160, 160, 160), QString());
    QPainter p(&pixmap);
    p.setPen(QPen(QColor(255, 210, 0), 3));
    p.drawLine(22, 14, 30, 14);
    p.drawLine(26, 10, 26, 18);
    return pixmap;
}

QImage draw(const QString& key) {
    // Keys must match exactly, including case.
    if (key == QLatin1String("local") || key == QLatin1String("localdrive")) return drive(false);
    if (key == QLatin1String("networkdrive")) return drive(true);
    if (key == QLatin1String("network")) return network();
    if (key == QLatin1String("segweaver2")) return database(QColor(40, 120, 40), QStringLiteral("S2"));
    if (key == QLatin1String("adverts2")) return database(QColor(170, 90, 20), QStringLiteral("AD"));
    if (key == QLatin1String("rotaline2")) return database(QColor(60, 60, 160), QStringLiteral("R2"));
    if (key == QLatin1String("segweaver3")) return database(QColor(20, 150, 110), QStringLiteral("S3"));
    if (key == QLatin1String("orvale3")) return database(QColor(150, 30, 60), QStringLiteral("O3"));
    if (key == QLatin1String("newsvane3")) return database(QColor(120, 40, 150), QStringLiteral("N3"));
    if (key == QLatin1String("newdatabase")) return newDatabase();
    return {};
}

} // namespace

QPixmap ChooserIcon(const QString& key) {
    static QHash<QString, QImage> cache;
    auto it = cache.find(key);
    // An unknown key is cached too, as a null image, so asking again does not run the comparisons
    // a second time.
    if (it == cache.end()) it = cache.insert(key, draw(key));
    return it->isNull() ? QPixmap() : QPixmap::fromImage(*it);
}

} // namespace orvale
