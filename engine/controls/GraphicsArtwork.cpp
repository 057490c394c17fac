// The box pieces are pixel tables, so the frames look the same on every
// workstation and scale; the images are drawn once, when the store loads.
#include "engine/controls/GraphicsArtwork.h"
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>
#include <functional>

namespace orvale::controls::artwork {
namespace {

// ---- box pieces ------------------------------------------------------------

// Colours of the frames: black, white, the outer highlight, the outer shadow
// and the dark shadow (the raised frame), the sunken frame's three dark and
// three light rows from the outside in.
constexpr QRgb K = 0xFF000000u, W = 0xFFFFFFFFu, H = 0xFFE8E0F8u, S = 0xFF8C7C9Cu, D = 0xFF404040u;
// Index 0 is the outermost band and index 2 the innermost. addFrame asks for bands 0 to corner -
// 1, so a frame with a corner of 3 needs exactly these three entries; a larger corner would read
// past the end.
constexpr std::array<QRgb, 3> kSunkenDark{0xFF5A5A6Eu, 0xFF343446u, 0xFF24283Cu};
constexpr std::array<QRgb, 3> kSunkenLight{0xFFFFFFFFu, 0xFFE6E8F6u, 0xFFC4CAE6u};

// Calls colourAt once for each pixel, row by row from the top. The image is in RGB32, which has no
// usable alpha, so a colour given here comes out opaque whatever its top byte says.
QImage pixels(int width, int height, const std::function<QRgb(int, int)>& colourAt) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, colourAt(x, y));
    return image;
}

// The nine colours are read row by row: x = 2, y = 1 takes rows[5], the last colour of the middle
// line. That lets the tables below be read as small pictures, three colours to a line.
QImage table3(const std::array<QRgb, 9>& rows) {
    return pixels(3, 3, [&](int x, int y) { return rows[size_t(y * 3 + x)]; });
}

// A frame whose edges are bands of colours from the outside in: the top and
// left edges take `topLeft`, the bottom and right edges `bottomRight`; the
// corners split along their diagonal.
void addFrame(QHash<QString, QImage>& out, const QString& prefix, int corner, int edgeLength,
              const std::function<QRgb(int)>& topLeft, const std::function<QRgb(int)>& bottomRight) {
    // `last` turns a position into a distance from the far side. With a corner of 3, the bottom
    // row y = 2 gives band 0, the outermost colour, and y = 0 gives band 2, the innermost.
    const int c = corner, last = corner - 1;
    // An edge piece's colour depends only on the distance across the edge, so it is uniform along
    // its length. edgeLength can therefore change without altering the look of the frame.
    out.insert(prefix + QStringLiteral("Top"), pixels(edgeLength, c, [&](int, int y) { return topLeft(y); }));
    out.insert(prefix + QStringLiteral("Left"), pixels(c, edgeLength, [&](int x, int) { return topLeft(x); }));
    out.insert(prefix + QStringLiteral("Bottom"),
               pixels(edgeLength, c, [&](int, int y) { return bottomRight(last - y); }));
    out.insert(prefix + QStringLiteral("Right"),
               pixels(c, edgeLength, [&](int x, int) { return bottomRight(last - x); }));
    // The smaller of the two distances picks the band, which makes nested L shapes that meet the
    // top and left edges. Pixel (2, 1) of a three-pixel corner takes band 1, the same as row 1 of
    // the top edge.
    out.insert(prefix + QStringLiteral("TopLeft"),
               pixels(c, c, [&](int x, int y) { return topLeft(std::min(x, y)); }));
    out.insert(prefix + QStringLiteral("BottomRight"),
               pixels(c, c, [&](int x, int y) { return bottomRight(std::min(last - x, last - y)); }));
    out.insert(prefix + QStringLiteral("TopRight"), pixels(c, c, [&](int x, int y) {
                   return y < last - x ? topLeft(y) : bottomRight(std::min(last - x, last - y));
               }));
    out.insert(prefix + QStringLiteral("BottomLeft"), pixels(c, c, [&](int x, int y) {
                   return x < last - y ? topLeft(x) : bottomRight(std::min(last - x, last - y));
               }));
}

// Adds four families of frame pieces, named by prefix and position: picOuter, picInner,
// picSmallOuter and picSmallInner. The first is written out as tables, the next two come from
// addFrame and the last is made of single pixels. An insert under a name already in the hash
// replaces its image.
void addBoxPieces(QHash<QString, QImage>& out) {
    // The raised three-pixel frame: a black line outside, white and highlight
    // along the top and left, shadow and dark shadow along the bottom and right.
    out.insert(QStringLiteral("picOuterTopLeft"), table3({K, K, K, K, W, W, K, W, H}));
    // Each line of the table is one colour, so the piece is the same in every column: black on
    // top, then white, then highlight. The left piece below is the same sequence turned on its
    // side.
    out.insert(QStringLiteral("picOuterTop"), table3({K, K, K, W, W, W, H, H, H}));
    out.insert(QStringLiteral("picOuterTopRight"), table3({K, K, K, W, S, D, H, S, D}));
    out.insert(QStringLiteral("picOuterLeft"), table3({K, W, H, K, W, H, K, W, H}));
    out.insert(QStringLiteral("picOuterRight"), table3({H, S, D, H, S, D, H, S, D}));
    out.insert(QStringLiteral("picOuterBottomLeft"), table3({K, W, H, K, S, S, K, D, D}));
    out.insert(QStringLiteral("picOuterBottom"), table3({S, S, S, S, S, S, D, D, D}));
    out.insert(QStringLiteral("picOuterBottomRight"), table3({S, S, D, S, S, D, D, D, D}));
    // The sunken three-pixel frame: dark bands top and left, light bands
    // bottom and right; its top and bottom edges 10 wide, its sides 10 high.
    addFrame(out, QStringLiteral("picInner"), 3, 10, [](int band) { return kSunkenDark[size_t(band)]; },
             [](int band) { return kSunkenLight[size_t(band)]; });
    // The small outer frame: a raised eight-pixel margin in the faces' colour.
    const std::array<QRgb, 8> raisedLight{K, W, 0xFFF0ECFAu, H, 0xFFB8BEE0u, 0xFFA8B0DAu, 0xFFA3ABD5u, 0xFF9FA8D1u};
    // Both lists end in 0xFF9FA8D1, which is 159, 168, 209, the colour that buttonLeft uses for
    // the faces. The innermost band thus runs into the face without a visible step; change the
    // face colour and both last entries have to follow.
    const std::array<QRgb, 8> raisedDark{K, D, 0xFF60607Au, S, 0xFF8E96C0u, 0xFF969ECAu, 0xFF9BA3CEu, 0xFF9FA8D1u};
    // The corner of 8 must equal the length of both colour lists, because the bands asked for run
    // from 0 to 7.
    addFrame(out, QStringLiteral("picSmallOuter"), 8, 8, [=](int band) { return raisedLight[size_t(band)]; },
             [=](int band) { return raisedDark[size_t(band)]; });
    // The small inner frame: one pixel, dark top and left, white bottom and right.
    for (const char* name : {"TopLeft", "Top", "TopRight", "Left", "BottomLeft"})
        out.insert(QStringLiteral("picSmallInner") + QLatin1String(name), pixels(1, 1, [](int, int) { return D; }));
    // A one-pixel corner has no room for a diagonal split, so the two mixed corners, top right and
    // bottom left, are counted with the dark pieces above, and only the bottom right corner is
    // white.
    for (const char* name : {"Right", "Bottom", "BottomRight"})
        out.insert(QStringLiteral("picSmallInner") + QLatin1String(name), pixels(1, 1, [](int, int) { return W; }));
}

// ---- button parts and the clock strip's wave --------------------------------

// The face button's body: a dark rounded outline round a light vertical
// gradient, a highlight along the top and a shadow along the bottom.
QRgb buttonBody(int y) {
    // This height has to agree with the 25 rows that the left, middle and right pieces are made
    // with; the outline, the shadow and the gradient's end are all placed from it.
    constexpr int height = 25;
    if (y == 0 || y == height - 1) return 0xFF2A2E4Cu;
    if (y == 1) return 0xFFFFFFFFu;
    if (y == height - 2) return 0xFF6E7298u;
    // The gradient covers rows 2 to 22, between the highlight and the shadow, so t runs from 0 to
    // 20/20 = 1. Row 12 has t = 0.5 and gives 191, 197, 226.
    const double t = double(y - 2) / double(height - 5);
    const int r = int(226 - 70 * t), g = int(230 - 66 * t), b = int(246 - 40 * t);
    return qRgb(r, g, b);
}

// Columns 2 to 10 come straight from buttonBody, so they match the middle piece row for row. Only
// the first two columns differ, as the outline and the lit inner side.
QImage buttonLeft() {
    return pixels(11, 25, [](int x, int y) -> QRgb {
        const bool corner = (x == 0 && (y == 0 || y == 24));
        if (corner) return qRgb(159, 168, 209);   // the faces' colour round the rounded corner
        if (x == 0) return 0xFF2A2E4Cu;
        // Rows 0 and 24 are left out so that the outline there still comes from buttonBody. Row 23
        // takes the shadow colour so that the bottom shadow runs right up to the outline.
        if (x == 1 && y > 0 && y < 24) return y == 23 ? 0xFF6E7298u : 0xFFF4F6FFu;
        return buttonBody(y);
    });
}

QImage buttonRight() {
    return pixels(10, 25, [](int x, int y) -> QRgb {
        if (x == 9 && (y == 0 || y == 24)) return qRgb(159, 168, 209);
        if (x == 9) return 0xFF2A2E4Cu;
        // The counterpart of the lit column in buttonLeft, but in shadow: only row 1, where the
        // top highlight ends, stays light, and rows 2 to 23 are dark.
        if (x == 8 && y > 0 && y < 24) return y == 1 ? 0xFFF4F6FFu : 0xFF6E7298u;
        return buttonBody(y);
    });
}

// The clock strip's wave: a bevel piece that carries the main part's lower
// edge (rows 0 to 2 at its left end) down to the drop's lower edge (rows 25
// to 27 at its right end) in an S-curve, so that the drop grows out of the
// strip instead of standing off it with a straight left side.  The band is
// the outer frame's three rows: shadow, shadow and dark shadow from the
// inside out where it runs level, black, white and highlight from the
// outside in where it runs down (as the frame's left edge), blended by the
// band's slope; both sides take the strip colour.  Drawn with 3 x 3
// samples a pixel against the curve's nearest point.
QImage clockStripWave() {
    // The height follows from the curve: its centre line ends at y = 26.5, the middle of rows 25
    // to 27, so row 27 is the last one needed. The width is the x at which the curve ends.
    constexpr int width = 47, height = 28;
    const QRgb strip = qRgb(159, 168, 209);   // &H00D1A89F
    const std::array<QRgb, 3> level{D, S, S};  // outside in
    const std::array<QRgb, 3> down{K, W, H};
    // The band's centre line: a cubic from (0, 1.5) to (47, 26.5), level at
    // both ends, steepest two thirds of the way across.
    const QPointF p0(0, 1.5), p1(30, 1.5), p2(34, 26.5), p3(47, 26.5);
    struct Sample {
        // The normal has length 1, which lets a dot product with it be read as a distance in
        // pixels. As y grows downwards, a level tangent (1, 0) gives the normal (0, 1), pointing
        // below the curve.
        QPointF at, normal;   // normal: towards the outside (below and left)
    };
    std::vector<Sample> curve;
    // The derivative's longest control vector is 3 * 30 = 90, so neighbouring samples lie at most
    // 90 / 400 = 0.225 pixel apart. That is fine enough to use the nearest sample in place of the
    // exact nearest point.
    constexpr int steps = 400;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps, u = 1 - t;
        const QPointF at = u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
        // The derivative of the cubic. The control points' x values 0, 30, 34, 47 rise, so its x
        // part is positive for every t: the length divided by below cannot be 0, and the samples
        // come out sorted by x, as the binary search needs.
        const QPointF tangent = 3 * u * u * (p1 - p0) + 6 * u * t * (p2 - p1) + 3 * t * t * (p3 - p2);
        const double length = std::hypot(tangent.x(), tangent.y());
        curve.push_back({at, QPointF(-tangent.y() / length, tangent.x() / length)});
    }
    const auto colourAt = [&](double x, double y) -> std::array<double, 3> {
        // The curve runs left to right, so only its samples within the
        // band's reach of x can be the nearest within the band.
        const auto first = std::lower_bound(curve.begin(), curve.end(), x - 2.0,
                                            [](const Sample& c, double left) { return c.at.x() < left; });
        // If no sample fell within reach, best would keep its large start value and the distance
        // test below would give the strip colour, so this first sample is only a placeholder.
        const Sample* nearest = &curve.front();
        double best = 1e9;
        // The window of 2 pixels to each side is wider than the band's half width of 1.5, so a
        // sample close enough to matter cannot be missed. Widening the band means widening both
        // limits of the window.
        for (auto c = first; c != curve.end() && c->at.x() <= x + 2.0; ++c) {
            const double dx = x - c->at.x(), dy = y - c->at.y(), d = dx * dx + dy * dy;
            if (d < best) best = d, nearest = &*c;
        }
        // The signed distance from the curve along the normal: positive on the outside, below or
        // left of the curve, and negative on the inside.
        const double across = (x - nearest->at.x()) * nearest->normal.x() + (y - nearest->at.y()) * nearest->normal.y();
        if (std::sqrt(best) > 1.5 || std::abs(across) > 1.5)
            return {double(qRed(strip)), double(qGreen(strip)), double(qBlue(strip))};
        // Three bands one pixel wide, matching the outside-in order of the two colour lists. At
        // the level left end, y = 2.5 is 1 below the centre line and takes band 0, dark shadow; y
        // = 0.5 is 1 above it and takes band 2, shadow.
        const size_t band = across > 0.5 ? 0 : across > -0.5 ? 1 : 2;
        // As the normal has length 1, its squared parts add up to 1 and serve as the two weights.
        // A level stretch gives 1 and takes only the level colours; a slope of 45 degrees gives
        // 0.5 and mixes both lists equally.
        const double l = nearest->normal.y() * nearest->normal.y();   // level share
        const QRgb a = level[band], b = down[band];
        return {l * qRed(a) + (1 - l) * qRed(b), l * qGreen(a) + (1 - l) * qGreen(b), l * qBlue(a) + (1 - l) * qBlue(b)};
    };
    return pixels(width, height, [&](int x, int y) {
        double r = 0, g = 0, b = 0;
        for (int sy = 0; sy < 3; ++sy)
            for (int sx = 0; sx < 3; ++sx) {
                // The samples sit at 1/6, 3/6 and 5/6 of the pixel in each direction. The whole
                // image takes 47 * 28 * 9 = 11844 of these look-ups, which the limited search
                // window keeps cheap.
                const auto c = colourAt(x + (sx + 0.5) / 3, y + (sy + 0.5) / 3);
                r += c[0], g += c[1], b += c[2];
            }
        // The nine samples are averaged before rounding, so the edges of the band come out smooth
        // and no rounding error adds up. An average of values from 0 to 255 stays in that range.
        return qRgb(int(std::lround(r / 9)), int(std::lround(g / 9)), int(std::lround(b / 9)));
    });
}

// ---- drawing helpers for the images ------------------------------------------

QImage transparent(int width, int height) {
    // A new QImage of a given size has undefined contents, so the fill is needed before anything
    // is painted. The alpha format keeps the parts that are not drawn see-through.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// The pair of colours a glyph is drawn with, so that one outline can be painted as normal, lit or
// disabled without repeating its shape.
struct Look {
    QColor fill;
    QColor line;
};

// The three looks of a face button's glyph.
Look normalLook() { return {QColor(32, 40, 84), QColor(12, 16, 40)}; }
// The outline is derived from the fill: darker(220) divides the brightness by 2.2, so each lit
// colour gets a matching edge.
Look lightLook(const QColor& colour) { return {colour, colour.darker(220)}; }
Look disabledLook() { return {QColor(150, 154, 178), QColor(120, 124, 150)}; }

// Leaves its pen and brush set on the painter. A caller that goes on drawing has to set its own,
// as drawExclamation does with the pen before its stroke.
void shape(QPainter& p, const Look& look, const QPainterPath& path) {
    p.setPen(QPen(look.line, 1));
    p.setBrush(look.fill);
    p.drawPath(path);
}

// addPolygon leaves the path open unless its last point repeats the first. closeSubpath adds the
// missing side; without it the outline of a triangle would show only two of its three sides.
QPainterPath polygonPath(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

// The callers mostly pass coordinates that end in .5. A pen one pixel wide is centred on the edge,
// so an edge at 2.5 covers the pixel from 2 to 3 exactly and stays sharp under antialiasing.
QPainterPath rectPath(double x, double y, double w, double h) {
    QPainterPath path;
    path.addRect(QRectF(x, y, w, h));
    return path;
}

QPainterPath ellipsePath(double x, double y, double w, double h) {
    QPainterPath path;
    path.addEllipse(QRectF(x, y, w, h));
    return path;
}

// Runs `draw` before it returns, so a callback may capture the caller's locals by reference. The
// painter starts with antialiasing on; a drawing that wants hard pixel edges turns it off itself,
// as recorderLevel does.
QImage glyph(int width, int height, const std::function<void(QPainter&)>& draw) {
    QImage image = transparent(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    draw(p);
    return image;
}

// ---- imgListPlayerButtons (18 x 19) --------------------------------------------

QImage playerButton(const QString& glyphName, const Look& look) {
    // The name is compared exactly, and one that matches none of the four branches leaves the
    // picture fully transparent, without any error.
    return glyph(18, 19, [&](QPainter& p) {
        if (glyphName == QLatin1String("eject")) {
            shape(p, look, polygonPath({{9, 3.5}, {15.5, 10.5}, {2.5, 10.5}}));
            shape(p, look, rectPath(2.5, 13.5, 13, 3));
        } else if (glyphName == QLatin1String("pause")) {
            shape(p, look, rectPath(3.5, 3.5, 4, 12));
            shape(p, look, rectPath(10.5, 3.5, 4, 12));
        } else if (glyphName == QLatin1String("play")) {
            shape(p, look, polygonPath({{4.5, 2.5}, {15.5, 9.5}, {4.5, 16.5}}));
        } else if (glyphName == QLatin1String("cue")) {
            shape(p, look, rectPath(2.5, 3.5, 3, 12));
            shape(p, look, polygonPath({{15.5, 3.5}, {6.5, 9.5}, {15.5, 15.5}}));
        }
    });
}

QImage recordButton(bool lit) {
    return glyph(18, 19, [&](QPainter& p) {
        if (lit) {
            // The glow is centred on the disc drawn below: 1.5 + 15 / 2 = 9 and 2 + 15 / 2 = 9.5.
            // Its radius of 8.5 is larger than the disc's 7.5, so the darkest red is approached at
            // the rim but not quite reached.
            QRadialGradient glow(QPointF(9, 9.5), 8.5);
            glow.setColorAt(0, QColor(255, 200, 190));
            glow.setColorAt(0.5, QColor(255, 40, 20));
            glow.setColorAt(1, QColor(190, 0, 0));
            p.setPen(QPen(QColor(110, 0, 0), 1));
            p.setBrush(glow);
        } else {
            p.setPen(QPen(QColor(70, 0, 0), 1));
            p.setBrush(QColor(150, 20, 20));
        }
        p.drawEllipse(QRectF(1.5, 2, 15, 15));
    });
}

// The first four glyphs come in three looks, told apart by the start of the key: "dis" for
// disabled, "hi" for lit and no prefix for normal. The record button has only an unlit and a lit
// picture.
ImageList playerButtons() {
    ImageList list(QSize(18, 19), true);
    const QColor red(230, 50, 40), yellow(250, 210, 40), green(40, 200, 60), blue(60, 140, 250);
    list.Add(QStringLiteral("diseject"), playerButton(QStringLiteral("eject"), disabledLook()));
    list.Add(QStringLiteral("hieject"), playerButton(QStringLiteral("eject"), lightLook(red)));
    list.Add(QStringLiteral("eject"), playerButton(QStringLiteral("eject"), normalLook()));
    list.Add(QStringLiteral("dispause"), playerButton(QStringLiteral("pause"), disabledLook()));
    list.Add(QStringLiteral("hipause"), playerButton(QStringLiteral("pause"), lightLook(yellow)));
    list.Add(QStringLiteral("pause"), playerButton(QStringLiteral("pause"), normalLook()));
    // The key is the prefix "dis" put before "play": the disabled play button.
    list.Add(QStringLiteral("display"), playerButton(QStringLiteral("play"), disabledLook()));
    list.Add(QStringLiteral("hiplay"), playerButton(QStringLiteral("play"), lightLook(green)));
    list.Add(QStringLiteral("play"), playerButton(QStringLiteral("play"), normalLook()));
    list.Add(QStringLiteral("discue"), playerButton(QStringLiteral("cue"), disabledLook()));
    list.Add(QStringLiteral("hicue"), playerButton(QStringLiteral("cue"), lightLook(blue)));
    list.Add(QStringLiteral("cue"), playerButton(QStringLiteral("cue"), normalLook()));
    list.Add(QStringLiteral("record"), recordButton(false));
    list.Add(QStringLiteral("recordlit"), recordButton(true));
    return list;
}

// ---- imgPlayerLarge (54 x 54) ---------------------------------------------------

QImage largeMark(bool circle, const QColor& colour) {
    return glyph(54, 54, [&](QPainter& p) {
        QLinearGradient shade(0, 0, 0, 54);
        shade.setColorAt(0, colour.lighter(135));
        shade.setColorAt(1, colour.darker(135));
        // A pen 2 wide reaches 1 pixel to either side of the edge. With the area running from 2 to
        // 52, the outline covers 1 to 53 and is not cut off by the 54-pixel image.
        p.setPen(QPen(colour.darker(260), 2));
        p.setBrush(shade);
        const QRectF area(2, 2, 50, 50);
        if (circle) p.drawEllipse(area);
        else p.drawRoundedRect(area, 6, 6);
    });
}

ImageList playerLarge() {
    ImageList list(QSize(54, 54), true);
    const QColor green(40, 170, 60), red(210, 40, 30), yellow(230, 200, 30), blue(50, 90, 200);
    list.Add(QStringLiteral("greensquare"), largeMark(false, green));
    list.Add(QStringLiteral("redsquare"), largeMark(false, red));
    list.Add(QStringLiteral("yellowsquare"), largeMark(false, yellow));
    list.Add(QStringLiteral("bluecircle"), largeMark(true, blue));
    list.Add(QStringLiteral("greencircle"), largeMark(true, green));
    list.Add(QStringLiteral("redcircle"), largeMark(true, red));
    list.Add(QStringLiteral("yellowcircle"), largeMark(true, yellow));
    list.Add(QStringLiteral("bluesquare"), largeMark(false, blue));
    return list;
}

// ---- imgSmallButtons (17 x 17, no mask: drawn on the faces' colour) ---------------

QImage smallButton(bool info, bool enabled) {
    // The picture is opaque and filled with the faces' colour first, so the antialiased rim of the
    // disc blends into that colour directly. On a background of another colour the square would
    // show.
    QImage image(17, 17, QImage::Format_RGB32);
    image.fill(qRgb(159, 168, 209));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // A disabled button takes the same grey-blue disc whichever kind it is; only the mark drawn on
    // top still tells the two apart.
    const QColor body = enabled ? (info ? QColor(30, 50, 150) : QColor(240, 170, 20)) : QColor(136, 144, 186);
    p.setPen(QPen(enabled ? body.darker(200) : QColor(112, 120, 160), 1));
    p.setBrush(body);
    p.drawEllipse(QRectF(1.5, 1.5, 14, 14));
    p.setPen(QPen(enabled ? Qt::white : QColor(190, 196, 226), 1.6));
    if (info) {
        p.drawLine(QPointF(8.5, 7.5), QPointF(8.5, 12.5));
        p.drawPoint(QPointF(8.5, 4.8));
    } else {
        // Two crossing curves: one item sweeping over another.
        QPainterPath path;
        path.moveTo(4.5, 11.5);
        path.cubicTo(7, 3, 10, 3, 12.5, 6);
        // drawPath fills an open path as if its ends were joined, so the brush is switched off to
        // leave just the curve's line.
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        // Together with the next line, this makes an arrowhead at (12.5, 6), the point where the
        // curve ends. If the curve's end moves, both strokes have to move with it.
        p.drawLine(QPointF(12.5, 6), QPointF(10, 6.2));
        p.drawLine(QPointF(12.5, 6), QPointF(12.3, 3.6));
        p.drawLine(QPointF(4.5, 6.5), QPointF(12.5, 12));
    }
    return image;
}

ImageList smallButtons() {
    ImageList list(QSize(17, 17), false);
    list.Add(QStringLiteral("disinfo"), smallButton(true, false));
    list.Add(QStringLiteral("dissupersweep"), smallButton(false, false));
    list.Add(QStringLiteral("info"), smallButton(true, true));
    list.Add(QStringLiteral("supersweep"), smallButton(false, true));
    return list;
}

// ---- imgListRecorderLevel (46 x 13): five steps of a rising level ------------------

QImage recorderLevel(int lit) {
    // `lit` is the number of steps switched on, counted from the left. 0 would draw all five in
    // grey, and values above 5 look the same as 5.
    return glyph(46, 13, [&](QPainter& p) {
        // The bars lie on whole pixels, where antialiasing would smear their one-pixel outlines
        // over two rows or columns.
        p.setRenderHint(QPainter::Antialiasing, false);
        for (int i = 0; i < 5; ++i) {
            const QColor on = i < 3 ? QColor(40, 200, 60) : (i == 3 ? QColor(240, 200, 30) : QColor(230, 40, 30));
            // The heights are 4, 6, 8, 10 and 12, and every bar ends on row 12, the last of the
            // 13. The outline adds a pixel to the width, so a bar covers 8 columns of its 9-pixel
            // step and leaves a gap of one.
            const int h = 4 + i * 2;
            p.setPen(QColor(30, 30, 50));
            p.setBrush(i < lit ? on : QColor(110, 116, 150));
            p.drawRect(1 + i * 9, 12 - h, 7, h);
        }
    });
}

ImageList recorderLevels() {
    ImageList list(QSize(46, 13), true);
    // The full level is added before the others, so the order in the list is 5, 1, 2, 3, 4. Look a
    // level up by its key rather than counting on its position; there is no "level0".
    list.Add(QStringLiteral("level5"), recorderLevel(5));
    for (int step = 1; step <= 4; ++step) list.Add(QStringLiteral("level%1").arg(step), recorderLevel(step));
    return list;
}

// ---- small icons shared by imgList21, imgList16 and imgList32 ----------------------

const QColor kNavy(20, 40, 130), kGrey(140, 140, 150), kGreen(30, 160, 50), kRed(210, 30, 30),
    kYellow(250, 200, 30), kBlue(50, 110, 220), kBrown(150, 100, 40);

// The points are laid out on a grid of 16 units and multiplied by s, so s = 1 suits a 16-pixel
// icon. The outline stays one pixel wide at any scale.
void drawSpeaker(QPainter& p, double s, const QColor& colour) {
    p.setPen(QPen(colour.darker(180), 1));
    p.setBrush(colour);
    p.drawPath(polygonPath({{1 * s, 6 * s}, {4 * s, 6 * s}, {8 * s, 2.5 * s}, {8 * s, 13.5 * s}, {4 * s, 10 * s},
                            {1 * s, 10 * s}}));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, from three o'clock and anticlockwise. This
    // one starts at -60 and spans 120 degrees, which makes a sound wave open towards the speaker.
    p.drawArc(QRectF(6 * s, 5 * s, 5 * s, 6 * s), -60 * 16, 120 * 16);
}

// The stroke width and the positions follow the area, so the mark keeps its proportions: an area
// 27 wide gets a stroke of about 3.4, one 15 wide a stroke of about 1.9.
void drawInfoMark(QPainter& p, const QRectF& area, const QColor& colour) {
    p.setPen(QPen(colour.darker(180), 1));
    p.setBrush(colour);
    p.drawEllipse(area);
    p.setPen(QPen(Qt::white, area.width() / 8));
    const double cx = area.center().x();
    p.drawLine(QPointF(cx, area.top() + area.height() * 0.45), QPointF(cx, area.bottom() - area.height() * 0.2));
    p.drawPoint(QPointF(cx, area.top() + area.height() * 0.25));
}

void drawLoopArrow(QPainter& p, const QRectF& area, const QColor& colour) {
    p.setPen(QPen(colour, 2));
    p.setBrush(Qt::NoBrush);
    // The arc starts at 30 degrees and runs 300, which leaves a gap of 60 degrees centred on three
    // o'clock. The arrowhead's tip below is placed in that gap, at the right of the area.
    p.drawArc(area, 30 * 16, 300 * 16);
    const QPointF tip(area.right() - 1, area.center().y() - 1);
    p.drawLine(tip, tip + QPointF(-3, -3));
    p.drawLine(tip, tip + QPointF(2, -4));
}

void drawHookMark(QPainter& p, const QRectF& area, const QColor& colour) {
    p.setPen(QPen(colour, 2));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(area.center().x() + 2, area.top());
    path.lineTo(area.center().x() + 2, area.bottom() - 4);
    // The rectangle's right edge is at centre - 5 + 7 = centre + 2, the x of the stem, so the
    // curve carries on from the line. The sweep of -180 goes clockwise, under the stem and up on
    // its left.
    path.arcTo(QRectF(area.center().x() - 5, area.bottom() - 8, 7, 7), 0, -180);
    p.drawPath(path);
}

void drawArrow(QPainter& p, bool right, bool enabled, double size) {
    const Look look = enabled ? Look{kNavy, kNavy.darker(150)} : disabledLook();
    // Only the centre follows the size; the triangle itself stays 8 wide and 12 high. At 16
    // pixels, m is 8 and the right arrow has the corners (4, 2), (12, 8) and (4, 14).
    const double m = size / 2;
    if (right) shape(p, look, polygonPath({{m - 4, m - 6}, {m + 4, m}, {m - 4, m + 6}}));
    else shape(p, look, polygonPath({{m + 4, m - 6}, {m - 4, m}, {m + 4, m + 6}}));
}

void drawExclamation(QPainter& p, double size) {
    // The drawing is laid out on 16 units, so s is 1 in the 16-pixel list and 2 in the 32-pixel
    // one.
    const double s = size / 16;
    shape(p, {kYellow, QColor(120, 90, 0)}, polygonPath({{8 * s, 1 * s}, {15 * s, 15 * s}, {1 * s, 15 * s}}));
    p.setPen(QPen(Qt::black, 1.6 * s));
    p.drawLine(QPointF(8 * s, 5.5 * s), QPointF(8 * s, 10.5 * s));
    p.drawPoint(QPointF(8 * s, 13 * s));
}

void drawPlayedRecently(QPainter& p, double size) {
    const double s = size / 16;
    p.setPen(QPen(QColor(120, 0, 0), 1));
    p.setBrush(QColor(230, 60, 40));
    p.drawEllipse(QRectF(1 * s, 1 * s, 14 * s, 14 * s));
    p.setPen(QPen(Qt::white, 1.5 * s));
    p.drawLine(QPointF(8 * s, 8 * s), QPointF(8 * s, 3.5 * s));
    p.drawLine(QPointF(8 * s, 8 * s), QPointF(11.5 * s, 10 * s));
}

// ---- imgList21 (20 x 21): the cart button's state icons -------------------------------

QImage list21(const QString& key) {
    return glyph(20, 21, [&](QPainter& p) {
        // Disabled icons are recognised by their key's prefix alone, so a new key that starts with
        // "dis" is drawn in grey whatever else it means.
        const bool disabled = key.startsWith(QLatin1String("dis"));
        const QColor tone = disabled ? kGrey : kNavy;
        // Every audio key gets the speaker first and then at most one overlay. "disaudio" matches
        // none of the exact comparisons below and so stays a plain grey speaker.
        if (key.contains(QLatin1String("audio"))) {
            drawSpeaker(p, 1.1, tone);
            if (key == QLatin1String("audioexclamation")) {
                p.setPen(QPen(kRed, 2));
                p.drawLine(QPointF(16, 4), QPointF(16, 13));
                p.drawPoint(QPointF(16, 17));
            } else if (key == QLatin1String("audiocross")) {
                p.setPen(QPen(kRed, 2));
                p.drawLine(QPointF(12, 11), QPointF(18, 18));
                p.drawLine(QPointF(18, 11), QPointF(12, 18));
            } else if (key == QLatin1String("audiotick")) {
                p.setPen(QPen(kGreen, 2));
                p.drawLine(QPointF(11, 15), QPointF(14, 18));
                p.drawLine(QPointF(14, 18), QPointF(19, 10));
            }
        } else if (key.endsWith(QLatin1String("info"))) {
            drawInfoMark(p, QRectF(2.5, 3, 15, 15), disabled ? kGrey : kBlue);
        } else if (key.endsWith(QLatin1String("hookloop"))) {
            // The suffix test takes both "hookloop" and "dishookloop". The single "loop" and
            // "hook" icons are compared exactly further down and have no disabled form.
            drawLoopArrow(p, QRectF(1.5, 6, 11, 10), disabled ? kGrey : kGreen);
            drawHookMark(p, QRectF(9, 3, 10, 15), disabled ? kGrey : kBrown);
        } else if (key == QLatin1String("loop")) {
            drawLoopArrow(p, QRectF(3, 5, 14, 12), kGreen);
        } else if (key == QLatin1String("hook")) {
            drawHookMark(p, QRectF(4, 3, 12, 16), kBrown);
        }
    });
}

ImageList imageList21() {
    // list21 picks the drawing from these same strings, so a key that is added here also needs a
    // branch there, or its picture stays empty.
    ImageList list(QSize(20, 21), true);
    for (const char* key : {"audioexclamation", "audiocross", "audiotick", "info", "disaudio", "disinfo", "hookloop",
                            "dishookloop", "loop", "hook"})
        list.Add(QLatin1String(key), list21(QLatin1String(key)));
    return list;
}

// ---- imgList16 (16 x 16): page arrows and the recent-play mark ------------------------

ImageList imageList16() {
    ImageList list(QSize(16, 16), true);
    // The two flags of drawArrow are direction and then enabled state. In this list "dis" ends the
    // key, where the other lists put it at the front.
    list.Add(QStringLiteral("rightdis"), glyph(16, 16, [](QPainter& p) { drawArrow(p, true, false, 16); }));
    list.Add(QStringLiteral("left"), glyph(16, 16, [](QPainter& p) { drawArrow(p, false, true, 16); }));
    list.Add(QStringLiteral("leftdis"), glyph(16, 16, [](QPainter& p) { drawArrow(p, false, false, 16); }));
    list.Add(QStringLiteral("right"), glyph(16, 16, [](QPainter& p) { drawArrow(p, true, true, 16); }));
    list.Add(QStringLiteral("exclamation"), glyph(16, 16, [](QPainter& p) { drawExclamation(p, 16); }));
    list.Add(QStringLiteral("playedrecently"), glyph(16, 16, [](QPainter& p) { drawPlayedRecently(p, 16); }));
    return list;
}

// ---- imgList32 (32 x 32): the icons of jump buttons and cart buttons --------------------

void icon32(QPainter& p, const QString& key) {
    // The default pen for the branches that do not set their own. Several of them change it, which
    // has no effect on other icons because every key is drawn with a new painter.
    const QPen outline(QColor(30, 30, 40), 1);
    p.setPen(outline);
    if (key == QLatin1String("waveform")) {
        p.fillRect(QRectF(1, 5, 30, 22), Qt::black);
        p.setPen(QPen(QColor(60, 230, 60), 1));
        // Fourteen half heights, one for each pass of the loop; the two counts must stay equal.
        // The lines stand at x = 3 to 29 and reach at most 10 from the middle, y = 6 to 26, which
        // keeps them inside the black field.
        const int h[] = {2, 5, 9, 4, 10, 7, 3, 8, 10, 6, 2, 9, 5, 10};
        for (int i = 0; i < 14; ++i) p.drawLine(QPointF(3 + 2 * i, 16 - h[i]), QPointF(3 + 2 * i, 16 + h[i]));
    } else if (key == QLatin1String("cd")) {
        // The first and last stops have the same colour, because the gradient's end meets its
        // start at the 45 degree line and any difference would show there as a hard seam.
        QConicalGradient sheen(QPointF(16, 16), 45);
        sheen.setColorAt(0, QColor(230, 230, 240));
        sheen.setColorAt(0.25, QColor(170, 200, 240));
        sheen.setColorAt(0.5, QColor(240, 220, 230));
        sheen.setColorAt(0.75, QColor(180, 240, 200));
        sheen.setColorAt(1, QColor(230, 230, 240));
        p.setBrush(sheen);
        p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(12.5, 12.5, 7, 7));
    } else if (key == QLatin1String("cassette")) {
        p.setBrush(QColor(60, 60, 70));
        p.drawRoundedRect(QRectF(1.5, 6.5, 29, 19), 2, 2);
        p.setBrush(QColor(240, 230, 200));
        p.drawRect(QRectF(5.5, 9.5, 21, 8));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(8.5, 11.5, 4, 4));
        p.drawEllipse(QRectF(19.5, 11.5, 4, 4));
    } else if (key == QLatin1String("title") || key == QLatin1String("artist")) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 3.5, 25, 25));
        QFont font(QStringLiteral("Arial"));
        // The size is given in pixels, not points, so the letter fills the same part of the icon
        // whatever the screen's dots per inch.
        font.setPixelSize(18);
        font.setBold(true);
        p.setFont(font);
        p.setPen(key == QLatin1String("title") ? kNavy : kRed.darker(130));
        p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, key == QLatin1String("title") ? QStringLiteral("T") : QStringLiteral("A"));
    } else if (key == QLatin1String("info")) {
        drawInfoMark(p, QRectF(2.5, 2.5, 27, 27), kBlue);
    } else if (key == QLatin1String("link")) {
        p.setPen(QPen(kGrey.darker(150), 3));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(3, 10, 14, 10), 5, 5);
        p.drawRoundedRect(QRectF(15, 12, 14, 10), 5, 5);
    } else if (key == QLatin1String("song")) {
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(Qt::black);
        p.drawEllipse(QRectF(5, 21, 7, 6));
        p.drawEllipse(QRectF(19, 18, 7, 6));
        p.drawLine(QPointF(11.5, 24), QPointF(11.5, 6));
        p.drawLine(QPointF(25.5, 21), QPointF(25.5, 4));
        p.drawLine(QPointF(11.5, 6), QPointF(25.5, 4));
    } else if (key == QLatin1String("clock")) {
        p.setBrush(Qt::white);
        p.setPen(QPen(kNavy, 2));
        p.drawEllipse(QRectF(2, 2, 28, 28));
        p.drawLine(QPointF(16, 16), QPointF(16, 7));
        p.drawLine(QPointF(16, 16), QPointF(22, 19));
    } else if (key == QLatin1String("bin")) {
        p.setBrush(QColor(170, 175, 185));
        p.drawPath(polygonPath({{7, 8}, {25, 8}, {23, 29}, {9, 29}}));
        p.drawRect(QRectF(5.5, 5.5, 21, 3));
        p.drawRect(QRectF(13.5, 3.5, 5, 2));
    } else if (key == QLatin1String("closedfolder") || key == QLatin1String("openfolder")) {
        p.setBrush(QColor(220, 170, 50));
        p.drawRect(QRectF(2.5, 7.5, 10, 4));
        p.drawRect(QRectF(2.5, 10.5, 27, 17));
        // The open folder is the closed one with a lighter slanted front painted over it, so this
        // has to come after the two rectangles above.
        if (key == QLatin1String("openfolder")) {
            p.setBrush(QColor(250, 215, 100));
            p.drawPath(polygonPath({{6, 15}, {31, 15}, {27, 27.5}, {2.5, 27.5}}));
        }
    } else if (key == QLatin1String("computer") || key == QLatin1String("monitor")) {
        p.setBrush(QColor(200, 200, 210));
        p.drawRect(QRectF(3.5, 3.5, 25, 18));
        p.setBrush(QColor(40, 80, 160));
        p.drawRect(QRectF(6.5, 6.5, 19, 12));
        p.setBrush(QColor(200, 200, 210));
        p.drawRect(QRectF(12.5, 21.5, 7, 3));
        // Both keys share the screen and its foot; the computer adds a wide case below and the
        // monitor just a narrow stand.
        if (key == QLatin1String("computer")) p.drawRect(QRectF(3.5, 25.5, 25, 4));
        else p.drawRect(QRectF(8.5, 24.5, 15, 2));
    } else if (key == QLatin1String("disks")) {
        // The second disk is drawn 6 pixels further right and down and covers part of the first.
        // Its far edge is at 2.5 + 6 + 20 = 28.5, still inside the 32 pixels.
        for (int i = 0; i < 2; ++i) {
            const double o = i * 6;
            p.setBrush(i == 0 ? QColor(40, 60, 150) : QColor(60, 90, 190));
            p.drawRect(QRectF(2.5 + o, 2.5 + o, 20, 20));
            p.setBrush(QColor(200, 200, 210));
            p.drawRect(QRectF(6.5 + o, 2.5 + o, 11, 7));
        }
    } else if (key == QLatin1String("email")) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 7.5, 27, 18));
        p.drawLine(QPointF(2.5, 7.5), QPointF(16, 18));
        p.drawLine(QPointF(29.5, 7.5), QPointF(16, 18));
    } else if (key == QLatin1String("exclamation")) {
        drawExclamation(p, 32);
    } else if (key == QLatin1String("go")) {
        shape(p, {kGreen, kGreen.darker(200)}, polygonPath({{3, 11}, {17, 11}, {17, 4}, {29, 16}, {17, 28}, {17, 21}, {3, 21}}));
    } else if (key == QLatin1String("hammer")) {
        p.setBrush(kBrown);
        p.drawPath(polygonPath({{9, 13}, {12, 10}, {28, 26}, {25, 29}}));
        p.setBrush(QColor(110, 110, 120));
        p.drawPath(polygonPath({{3, 10}, {11, 2}, {18, 9}, {10, 17}}));
    } else if (key == QLatin1String("head")) {
        p.setBrush(QColor(240, 200, 160));
        p.drawEllipse(QRectF(9.5, 3.5, 13, 14));
        p.setBrush(kBlue);
        p.drawPath(polygonPath({{4, 30}, {6, 21}, {12, 18}, {20, 18}, {26, 21}, {28, 30}}));
    } else if (key == QLatin1String("globe")) {
        p.setBrush(QColor(60, 130, 220));
        p.drawEllipse(QRectF(2.5, 2.5, 27, 27));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(10.5, 2.5, 11, 27));
        p.drawLine(QPointF(2.5, 16), QPointF(29.5, 16));
        p.drawLine(QPointF(5, 9), QPointF(27, 9));
        p.drawLine(QPointF(5, 23), QPointF(27, 23));
    } else if (key == QLatin1String("key")) {
        p.setBrush(kYellow);
        p.drawEllipse(QRectF(2.5, 9.5, 12, 12));
        p.drawRect(QRectF(14.5, 13.5, 15, 4));
        p.drawRect(QRectF(23.5, 17.5, 3, 5));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(6, 13, 5, 5));
    } else if (key == QLatin1String("newspaper") || key == QLatin1String("pages")) {
        const int sheets = key == QLatin1String("pages") ? 3 : 1;
        // Runs from the rearmost sheet to the front one, so that each covers part of the one
        // behind. For three sheets the offsets are (6, 4), (3, 2) and (0, 0), and the text lines
        // below fit the last, front sheet.
        for (int i = sheets - 1; i >= 0; --i) {
            p.setBrush(Qt::white);
            p.drawRect(QRectF(4.5 + i * 3, 3.5 + i * 2, 20, 24));
        }
        p.setPen(QPen(kGrey, 1));
        for (int y = 9; y < 26; y += 3) p.drawLine(QPointF(7, y), QPointF(22, y));
        if (sheets == 1) p.fillRect(QRectF(7, 6, 15, 2), Qt::black);
    } else if (key == QLatin1String("halvernlogo")) {
        // The station mark: a mast sending waves.
        p.setPen(QPen(kNavy, 2));
        p.drawLine(QPointF(16, 12), QPointF(10, 30));
        p.drawLine(QPointF(16, 12), QPointF(22, 30));
        p.setBrush(kRed);
        p.drawEllipse(QRectF(13, 9, 6, 6));
        p.setBrush(Qt::NoBrush);
        // Both arcs share the centre (16, 12) with the red ball: 8 + 16 / 2 and 4 + 16 / 2 here, 3
        // + 26 / 2 and -1 + 26 / 2 in the next line. Move one and the others have to move too.
        p.drawArc(QRectF(8, 4, 16, 16), 30 * 16, 120 * 16);
        p.drawArc(QRectF(3, -1, 26, 26), 35 * 16, 110 * 16);
    } else if (key == QLatin1String("halvernpanel")) {
        p.setBrush(QColor(159, 168, 209));
        p.drawRect(QRectF(1.5, 5.5, 29, 21));
        p.setBrush(QColor(91, 119, 177));
        p.drawRect(QRectF(4.5, 8.5, 23, 10));
        p.fillRect(QRectF(4, 21, 23, 3), QColor(240, 240, 250));
    } else if (key == QLatin1String("playedrecently")) {
        drawPlayedRecently(p, 32);
    }
}

ImageList imageList32() {
    // The pictures are drawn while the loop runs, so capturing `key` by reference is sound. A key
    // that icon32 has no branch for would be added as a fully transparent picture.
    ImageList list(QSize(32, 32), true);
    for (const char* key : {"waveform",  "cd",       "cassette", "title",       "artist",      "info",  "link",
                            "song",      "clock",    "bin",      "closedfolder", "openfolder", "computer", "disks",
                            "email",     "exclamation", "go",    "hammer",      "head",        "globe", "key",
                            "monitor",   "newspaper", "halvernlogo", "halvernpanel", "pages",  "playedrecently"})
        list.Add(QLatin1String(key), glyph(32, 32, [&](QPainter& p) { icon32(p, QLatin1String(key)); }));
    return list;
}

// ---- imgListTabs (90 x 10): the tab strip's pieces --------------------------------------
//
// Drawn for a strip whose tabs stand on the right of the page (tsoRight): the
// page runs from the left of the piece, the tab takes its last kTab columns.
// The left-hand pieces are these mirrored.  Silver stays transparent, so the
// strip's own fill shows through the page and round the tabs.

constexpr int kTabW = 90, kTabH = 10, kTab = 20;
constexpr QRgb kTabLine = 0xFF202030u, kTabLight = 0xFFFFFFFFu, kTabFace = 0xFFE0E4F4u, kTabShade = 0xFF9098C0u;

// The part of a tab a piece shows. Top and Bottom draw the tab's outline across and leave the row
// beyond it free; Middle runs through the full height, so that it can be repeated between them.
enum class TabRow { Top, Middle, Bottom };

// RGB32 carries no alpha, so see-through parts are marked by the list's mask colour instead.
// Whatever the drawing below leaves untouched keeps that colour.
QImage tabCanvas() {
    QImage image(kTabW, kTabH, QImage::Format_RGB32);
    image.fill(ImageList::kMaskColour);
    return image;
}

// Both ends are included. Only y is clipped to the piece, so x has to be between 0 and 89; a range
// whose start lies after its end draws nothing.
void vline(QImage& image, int x, int y0, int y1, QRgb colour) {
    for (int y = std::max(0, y0); y <= std::min(kTabH - 1, y1); ++y) image.setPixel(x, y, colour);
}
// The counterpart of vline: x is clipped and y is not, so y has to be between 0 and 9.
void hline(QImage& image, int x0, int x1, int y, QRgb colour) {
    for (int x = std::max(0, x0); x <= std::min(kTabW - 1, x1); ++x) image.setPixel(x, y, colour);
}

// One right-hand piece.  `selected`: the tab is joined to the page (no page
// edge beside it) and drawn in full; `edge`: the first tab's top or the last
// tab's bottom, where the page's own top or bottom border runs along the
// piece; `border`: the opposite page border is drawn into the piece's left column.
QImage rightTabPiece(TabRow row, bool selected, bool edge, bool border) {
    QImage image = tabCanvas();
    // With the sizes above this is column 69 and tabRight is column 87. The tab's face fills
    // columns 70 to 86, and columns 88 and 89 keep the mask colour outside the tab.
    const int pageEdge = kTabW - kTab - 1;      // the page's right border column
    const int tabRight = kTabW - 3;             // the tab's outer line
    // A top piece starts its face at row 2 and a bottom piece ends it at row 7. That leaves room
    // for the outline on row 1 or row 8, with the outermost row outside the tab.
    const int first = row == TabRow::Top ? 2 : 0, last = row == TabRow::Bottom ? kTabH - 3 : kTabH - 1;
    // The tab's face.
    for (int y = first; y <= last; ++y) hline(image, pageEdge + 1, tabRight - 1, y, selected ? kTabFace : kTabShade);
    vline(image, tabRight, first, last, kTabLine);
    // Painted over the face's last column, so it must come after the fill. An unselected tab needs
    // a darker tone of its own here, because its face is already filled with kTabShade.
    vline(image, tabRight - 1, first, last, selected ? kTabShade : 0xFF6A70A0u);
    if (row == TabRow::Top) hline(image, pageEdge + 1, tabRight, first - 1, kTabLine);
    if (row == TabRow::Bottom) hline(image, pageEdge + 1, tabRight, last + 1, kTabLine);
    // The page's right border beside an unselected tab.
    if (!selected) vline(image, pageEdge, 0, kTabH - 1, kTabLine);
    else if (row == TabRow::Top && !edge) vline(image, pageEdge, 0, first - 1, kTabLine);
    else if (row == TabRow::Bottom && !edge) vline(image, pageEdge, last + 1, kTabH - 1, kTabLine);
    // The page's top or bottom border along the first tab's top or the last tab's bottom.
    if (edge && row == TabRow::Top) hline(image, 0, pageEdge, 0, kTabLine), hline(image, 0, pageEdge - 1, 1, kTabLight);
    if (edge && row == TabRow::Bottom) hline(image, 0, pageEdge, kTabH - 1, kTabLine);
    if (border) {
        vline(image, 0, 0, kTabH - 1, kTabLine);
        // The light column gives way to the page's border lines: it starts at row 1 under a top
        // border and ends at row 8 above a bottom one. Drawn in full, it would cut a gap into
        // those lines at column 1.
        vline(image, 1, edge && row == TabRow::Top ? 1 : 0, edge && row == TabRow::Bottom ? kTabH - 2 : kTabH - 1,
              kTabLight);
    }
    return image;
}

// Flips left and right only, so column x becomes 89 - x: the page border moves from 69 to 20 and
// the tab's outer line from 87 to 2. Rows stay put, so a top piece remains a top piece.
QImage mirrored(const QImage& image) { return image.mirrored(true, false); }

// Page borders without a tab beside them. The light line lies just inside the top and left
// borders; the bottom border has none, as in rightTabPiece.
QImage borderPiece(bool top, bool bottom, bool leftColumn, bool rightColumn) {
    QImage image = tabCanvas();
    if (top) hline(image, 0, kTabW - 1, 0, kTabLine), hline(image, leftColumn ? 1 : 0, kTabW - 1, 1, kTabLight);
    if (bottom) hline(image, 0, kTabW - 1, kTabH - 1, kTabLine);
    // The light column starts below a top border and stops above a bottom one, since it is drawn
    // after them and would otherwise overwrite a pixel of each line.
    if (leftColumn) vline(image, 0, 0, kTabH - 1, kTabLine), vline(image, 1, top ? 1 : 0, bottom ? kTabH - 2 : kTabH - 1, kTabLight);
    if (rightColumn) vline(image, kTabW - 1, 0, kTabH - 1, kTabLine);
    return image;
}

ImageList tabPieces() {
    ImageList list(QSize(kTabW, kTabH), true);
    struct Shape {
        const char* name;
        TabRow row;
        bool selected;
        bool edge;
    };
    // In the names, "full" goes with a selected tab and "half" with an unselected one, and "edge"
    // marks the pieces at the page's own top or bottom. The flags after each name must agree with
    // it, as nothing checks them.
    constexpr Shape shapes[] = {
        {"bottomedgefull", TabRow::Bottom, true, true}, {"bottomedgehalf", TabRow::Bottom, false, true},
        {"bottomtabfull", TabRow::Bottom, true, false}, {"bottomtabhalf", TabRow::Bottom, false, false},
        {"fullwidth", TabRow::Middle, true, false},     {"halfwidth", TabRow::Middle, false, false},
        {"topedgefull", TabRow::Top, true, true},       {"topedgehalf", TabRow::Top, false, true},
        {"toptabfull", TabRow::Top, true, false},       {"toptabhalf", TabRow::Top, false, false},
    };
    // The key is side, then "no" where the opposite page border is left out, then the shape's
    // name, for example "rightnotoptabfull". Two sides, two border forms and ten shapes make 40
    // pieces.
    for (const char* no : {"", "no"})
        for (const char* side : {"right", "left"})
            for (const Shape& s : shapes) {
                // Both sides start from the right-hand drawing and the left one is its mirror
                // image, so a change in rightTabPiece reaches both strips alike.
                const QImage right = rightTabPiece(s.row, s.selected, s.edge, no[0] == '\0');
                list.Add(QLatin1String(side) + QLatin1String(no) + QLatin1String(s.name),
                         side[0] == 'r' ? right : mirrored(right));
            }
    list.Add(QStringLiteral("bottom"), borderPiece(false, true, false, false));
    list.Add(QStringLiteral("rightleftedge"), borderPiece(false, false, true, false));
    // Made by mirroring the left border instead of drawing a right one, so the light line comes
    // along and lies inside the border, in column 88 next to the dark column 89.
    list.Add(QStringLiteral("leftrightedge"), mirrored(borderPiece(false, false, true, false)));
    list.Add(QStringLiteral("top"), borderPiece(true, false, false, false));
    list.Add(QStringLiteral("righttopleft"), borderPiece(true, false, true, false));
    list.Add(QStringLiteral("lefttopright"), mirrored(borderPiece(true, false, true, false)));
    list.Add(QStringLiteral("rightbottomleft"), borderPiece(false, true, true, false));
    list.Add(QStringLiteral("leftbottomright"), mirrored(borderPiece(false, true, true, false)));
    list.Add(QStringLiteral("blank"), tabCanvas());
    return list;
}

} // namespace

// Draws everything anew on each call and keeps nothing, so the caller owns the result and should
// hold on to it. The keys are the names the pieces are looked up by.
QHash<QString, QImage> PictureBoxes() {
    QHash<QString, QImage> out;
    addBoxPieces(out);
    out.insert(QStringLiteral("picButtonLeft"), buttonLeft());
    // All its columns are alike and come from the same buttonBody as the side pieces, so the three
    // parts join without a seam.
    out.insert(QStringLiteral("picButtonMiddle"), pixels(10, 25, [](int, int y) { return buttonBody(y); }));
    out.insert(QStringLiteral("picButtonRight"), buttonRight());
    return out;
}

// Returns a freshly computed image each time, at the cost of the curve sampling above, so it is
// worth keeping rather than asking for at every paint.
QImage ClockStripWave() { return clockStripWave(); }

// Builds all eight lists on each call. The "title" and "artist" icons draw text, and Qt needs a
// QGuiApplication for fonts, so call this only once the application object exists.
QHash<QString, ImageList> ImageLists() {
    QHash<QString, ImageList> out;
    out.insert(QStringLiteral("imgListPlayerButtons"), playerButtons());
    out.insert(QStringLiteral("imgPlayerLarge"), playerLarge());
    out.insert(QStringLiteral("imgSmallButtons"), smallButtons());
    out.insert(QStringLiteral("imgListRecorderLevel"), recorderLevels());
    out.insert(QStringLiteral("imgList21"), imageList21());
    out.insert(QStringLiteral("imgList16"), imageList16());
    out.insert(QStringLiteral("imgList32"), imageList32());
    out.insert(QStringLiteral("imgListTabs"), tabPieces());
    return out;
}

} // namespace orvale::controls::artwork
