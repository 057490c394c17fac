// Renders the picture store and the player and recorder faces into PNG
// files: faces-screenshots <output folder>.
#include "engine/controls/frmGraphicsHolder.h"
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <cstdio>

using namespace orvale;
using controls::frmGraphicsHolder;

namespace {

bool saveImage(const QImage& image, const QString& folder, const QString& name) {
    const bool ok = image.save(folder + QStringLiteral("/") + name + QStringLiteral(".png"));
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(name));
    return ok;
}

// Every picture box (the box pieces four times enlarged), the four painters
// and every image list, its images in order on a chequered ground so that
// transparency shows.
QImage pictureStoreSheet() {
    const auto& store = frmGraphicsHolder::Instance();
    QImage sheet(980, 900, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    QFont label(QStringLiteral("Arial"));
    label.setPixelSize(11);
    p.setFont(label);
    int y = 8;
    const char* prefixes[] = {"picOuter", "picInner", "picSmallOuter", "picSmallInner"};
    const char* parts[] = {"TopLeft", "Top", "TopRight", "Left", "Right", "BottomLeft", "Bottom", "BottomRight"};
    for (const char* prefix : prefixes) {
        p.setPen(Qt::black);
        p.drawText(8, y + 12, QLatin1String(prefix));
        int x = 110;
        for (const char* part : parts) {
            const QImage& piece = store.Picture(QLatin1String(prefix) + QLatin1String(part));
            p.drawImage(QRect(x, y, piece.width() * 4, piece.height() * 4), piece);
            x += piece.width() * 4 + 8;
        }
        y += 48;
    }
    int x = 8;
    for (const char* name : {"picButtonLeft", "picButtonMiddle", "picButtonRight", "picClockStripWave"}) {
        const QImage& picture = store.Picture(QLatin1String(name));
        p.drawImage(QRect(x, y, picture.width() * 2, picture.height() * 2), picture);
        x += picture.width() * 2 + 12;
    }
    y += 64;
    x = 8;
    int32_t fills[] = {0x00D1A89F, 0x00B1775B, 0x00D1A89F, 0x00B1775B};
    for (int kind = 0; kind < 4; ++kind) {
        RECT r{x, y, x + 150, y + 60};
        switch (kind) {
        case 0: store.DrawOuterBox(p, r, fills[kind]); break;
        case 1: store.DrawInnerBox(p, r, fills[kind]); break;
        case 2: store.DrawSmallOuterBox(p, r, fills[kind]); break;
        default: store.DrawSmallInnerBox(p, r, fills[kind]); break;
        }
        x += 170;
    }
    y += 76;
    for (const char* name : {"imgListPlayerButtons", "imgPlayerLarge", "imgSmallButtons", "imgListRecorderLevel",
                             "imgList21", "imgList16", "imgList32", "imgListTabs"}) {
        const controls::ImageList& list = store.List(QLatin1String(name));
        p.setPen(Qt::black);
        p.drawText(8, y + 12, QLatin1String(name));
        x = 150;
        int rowHeight = list.ImageHeight();
        for (const QString& key : list.Keys()) {
            if (x + list.ImageWidth() > sheet.width() - 8) {
                x = 150;
                y += rowHeight + 4;
            }
            for (int cy = 0; cy < list.ImageHeight(); cy += 4)
                for (int cx = 0; cx < list.ImageWidth(); cx += 4)
                    p.fillRect(x + cx, y + cy, std::min(4, list.ImageWidth() - cx), std::min(4, list.ImageHeight() - cy),
                               ((cx + cy) / 4) % 2 ? QColor(230, 230, 230) : QColor(200, 200, 200));
            list.Draw(p, key, x, y);
            x += list.ImageWidth() + 4;
        }
        y += rowHeight + 10;
    }
    p.end();
    return sheet.copy(0, 0, sheet.width(), std::min(sheet.height(), y + 4));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: faces-screenshots <output folder>\n");
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);
    bool ok = saveImage(pictureStoreSheet(), out, QStringLiteral("frmGraphicsHolder"));
    return ok ? 0 : 1;
}
