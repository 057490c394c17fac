// The pieces are tiled as the shared picture store tiles them: corners at the
// rectangle's corners, edges copied every piece width from the left (top) and
// cut to what remains, so an edge run never covers a corner.
#include "engine/controls/PanelBevels.h"
#include <QImage>
#include <algorithm>

namespace orvale::panelbevels {
namespace {

// Three-pixel outer pieces, rows from the top.  K black, W white, H the
// highlight, S the shadow, D the dark shadow.
constexpr QRgb K = 0xFF000000u, W = 0xFFFFFFFFu, H = 0xFFE8E0F8u, S = 0xFF8C7C9Cu, D = 0xFF404040u;

struct Piece {
    int width;
    int height;
    QRgb pixels[9];
};

constexpr Piece kOuterTopLeft{3, 3, {K, K, K, K, W, W, K, W, H}};
constexpr Piece kOuterTop{3, 3, {K, K, K, W, W, W, H, H, H}};
constexpr Piece kOuterTopRight{3, 3, {K, K, K, W, S, D, H, S, D}};
constexpr Piece kOuterLeft{3, 3, {K, W, H, K, W, H, K, W, H}};
constexpr Piece kOuterRight{3, 3, {H, S, D, H, S, D, H, S, D}};
constexpr Piece kOuterBottomLeft{3, 3, {K, W, H, K, S, S, K, D, D}};
constexpr Piece kOuterBottom{3, 3, {S, S, S, S, S, S, D, D, D}};
constexpr Piece kOuterBottomRight{3, 3, {S, S, D, S, S, D, D, D, D}};

constexpr QRgb kInnerDark = D, kInnerLight = W;

void copyPiece(QImage& target, const Piece& piece, int x, int y, int width, int height) {
    for (int row = 0; row < std::min(height, piece.height); ++row)
        for (int col = 0; col < std::min(width, piece.width); ++col) {
            const int px = x + col, py = y + row;
            if (px >= 0 && py >= 0 && px < target.width() && py < target.height())
                target.setPixel(px, py, piece.pixels[row * piece.width + col]);
        }
}

void fill(QImage& target, const QRect& rect, const QColor& colour) {
    const QRgb value = colour.rgb();
    for (int y = std::max(0, rect.top()); y < std::min(target.height(), rect.bottom() + 1); ++y)
        for (int x = std::max(0, rect.left()); x < std::min(target.width(), rect.right() + 1); ++x)
            target.setPixel(x, y, value);
}

void setPixel(QImage& target, int x, int y, QRgb value) {
    if (x >= 0 && y >= 0 && x < target.width() && y < target.height()) target.setPixel(x, y, value);
}

} // namespace

void DrawOuterBox(QImage& target, const QRect& rect, const QColor& colour) {
    fill(target, rect, colour);
    const int left = rect.left(), top = rect.top(), right = rect.right() + 1, bottom = rect.bottom() + 1;
    copyPiece(target, kOuterTopLeft, left, top, 3, 3);
    copyPiece(target, kOuterTopRight, right - 3, top, 3, 3);
    copyPiece(target, kOuterBottomLeft, left, bottom - 3, 3, 3);
    copyPiece(target, kOuterBottomRight, right - 3, bottom - 3, 3, 3);
    for (int x = left + 3; x <= right - 3; x += 3) {
        copyPiece(target, kOuterTop, x, top, std::min(3, right - 3 - x), 3);
        copyPiece(target, kOuterBottom, x, bottom - 3, std::min(3, right - 3 - x), 3);
    }
    for (int y = top + 3; y <= bottom - 3; y += 3) {
        copyPiece(target, kOuterLeft, left, y, 3, std::min(3, bottom - 3 - y));
        copyPiece(target, kOuterRight, right - 3, y, 3, std::min(3, bottom - 3 - y));
    }
}

void DrawSmallInnerBox(QImage& target, const QRect& rect, const QColor& colour) {
    fill(target, rect, colour);
    const int left = rect.left(), top = rect.top(), right = rect.right() + 1, bottom = rect.bottom() + 1;
    // A sunken frame: dark along the top and left, light along the bottom and right.
    for (int x = left; x < right; ++x) {
        setPixel(target, x, top, kInnerDark);
        setPixel(target, x, bottom - 1, kInnerLight);
    }
    for (int y = top; y < bottom; ++y) {
        setPixel(target, left, y, kInnerDark);
        setPixel(target, right - 1, y, kInnerLight);
    }
    setPixel(target, right - 1, top, kInnerDark);
    setPixel(target, left, bottom - 1, kInnerDark);
}

} // namespace orvale::panelbevels
