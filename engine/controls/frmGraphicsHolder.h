// The engine's picture store: every button face, icon, tab piece and box
// border the engine's controls draw, held once, and the four box painters.
//
// Controls ask for a picture box's picture by name ("picOuterTopLeft"), for
// an image list by name ("imgListPlayerButtons") and take its images by key,
// or let the store paint a bevelled box with DrawOuterBox, DrawInnerBox,
// DrawSmallOuterBox or DrawSmallInnerBox.  The device context of the original
// painters is a QPainter here, so a box can be painted into a back buffer, a
// widget or a recording QPicture alike.
//
// The store loads on first reference (its image lists on the first List) and
// stays loaded until Unload (the player set's Terminate); the next reference
// loads it again.  It keeps no
// state a reload would lose.  User-interface thread only.
#pragma once
#include "engine/controls/ImageList.h"
#include "engine/export.h"
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

namespace orvale {

// A rectangle as the box painters take it: right and bottom exclusive, in
// pixels of the surface painted.
struct RECT {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
};

namespace controls {

enum class BoxKind { Outer, Inner, SmallOuter, SmallInner };

// One copy a box painter makes: the piece named, its top-left w x h pixels
// to (x, y).
struct BoxPiece {
    QString picture;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

class HVORVALE3_EXPORT frmGraphicsHolder {
public:
    // The loaded store (loading it when it is not).
    static frmGraphicsHolder& Instance();
    // Frees the pictures and image lists; the next Instance() loads them again.
    static void Unload();
    static bool IsLoaded();

    // A picture box's picture by name; a null image for an unknown name.
    const QImage& Picture(const QString& name) const;
    // An image list by name; an empty list (no images, size 0 x 0) for an
    // unknown name.
    const ImageList& List(const QString& name) const;

    void DrawOuterBox(QPainter& hdc, RECT& rct, int32_t& FillColour) const;
    void DrawInnerBox(QPainter& hdc, RECT& rct, int32_t& FillColour) const;
    void DrawSmallOuterBox(QPainter& hdc, RECT& rct, int32_t& FillColour) const;
    void DrawSmallInnerBox(QPainter& hdc, RECT& rct, int32_t& FillColour) const;

    // The copies a painter of that kind makes for the rectangle, after its
    // fill, in the order it makes them.  Pieces of width or height 0 are listed
    // (they copy nothing).
    static std::vector<BoxPiece> BoxPieces(BoxKind kind, const RECT& rct);

    ~frmGraphicsHolder();
    frmGraphicsHolder(const frmGraphicsHolder&) = delete;
    frmGraphicsHolder& operator=(const frmGraphicsHolder&) = delete;

private:
    frmGraphicsHolder();
    void DrawBox(BoxKind kind, QPainter& hdc, const RECT& rct, int32_t fillColour) const;

    struct Store;
    std::unique_ptr<Store> store_;
};

} // namespace controls
} // namespace orvale
