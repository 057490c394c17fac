// The store is one object made on first reference and dropped by Unload; its
// pictures are drawn once, when it is made, and its image lists once, when
// the first of them is asked for (the box painters, which many windows use
// alone, need only the pictures).
#include "engine/controls/frmGraphicsHolder.h"
#include "engine/controls/GraphicsArtwork.h"
#include <QPainter>
#include <algorithm>
#include <optional>

namespace orvale::controls {
namespace {

// The names and numbers of one painter: its eight pieces, the corner size
// (also the step) and the length of its edge pieces.
struct BoxRecipe {
    const char* prefix;
    int32_t corner;
    int32_t edgeWidth;
    int32_t edgeHeight;
};

BoxRecipe recipeOf(BoxKind kind) {
    switch (kind) {
    case BoxKind::Outer: return {"picOuter", 3, 3, 3};
    case BoxKind::Inner: return {"picInner", 3, 10, 3};
    case BoxKind::SmallOuter: return {"picSmallOuter", 8, 8, 8};
    case BoxKind::SmallInner: break;
    }
    return {"picSmallInner", 1, 10, 1};
}

std::unique_ptr<frmGraphicsHolder>& holder() {
    static std::unique_ptr<frmGraphicsHolder> instance;
    return instance;
}

} // namespace

struct frmGraphicsHolder::Store {
    QHash<QString, QImage> pictures = artwork::PictureBoxes();
    std::optional<QHash<QString, ImageList>> lists;
    QImage noPicture;
    ImageList noList;
};

frmGraphicsHolder::frmGraphicsHolder() : store_(std::make_unique<Store>()) {}
frmGraphicsHolder::~frmGraphicsHolder() = default;

frmGraphicsHolder& frmGraphicsHolder::Instance() {
    auto& instance = holder();
    if (!instance) instance.reset(new frmGraphicsHolder());
    return *instance;
}

void frmGraphicsHolder::Unload() { holder().reset(); }

bool frmGraphicsHolder::IsLoaded() { return holder() != nullptr; }

const QImage& frmGraphicsHolder::Picture(const QString& name) const {
    static const QString wave = QStringLiteral("picClockStripWave");
    if (name == wave && !store_->pictures.contains(wave)) store_->pictures.insert(wave, artwork::ClockStripWave());
    const auto it = store_->pictures.constFind(name);
    return it == store_->pictures.constEnd() ? store_->noPicture : *it;
}

const ImageList& frmGraphicsHolder::List(const QString& name) const {
    if (!store_->lists) store_->lists = artwork::ImageLists();
    const auto it = store_->lists->constFind(name);
    return it == store_->lists->constEnd() ? store_->noList : *it;
}

std::vector<BoxPiece> frmGraphicsHolder::BoxPieces(BoxKind kind, const RECT& rct) {
    const BoxRecipe r = recipeOf(kind);
    const QString prefix = QLatin1String(r.prefix);
    const int32_t c = r.corner;
    std::vector<BoxPiece> pieces{
        {prefix + QStringLiteral("TopLeft"), rct.Left, rct.Top, c, c},
        {prefix + QStringLiteral("TopRight"), rct.Right - c, rct.Top, c, c},
        {prefix + QStringLiteral("BottomLeft"), rct.Left, rct.Bottom - c, c, c},
        {prefix + QStringLiteral("BottomRight"), rct.Right - c, rct.Bottom - c, c, c},
    };
    // Edge pieces longer than the step overlap: each later one covers the
    // part of the one before it that it reaches; the last is cut at the corner.
    for (int64_t x = int64_t(rct.Left) + c; x <= int64_t(rct.Right) - c; x += c) {
        const auto width = int32_t(std::min<int64_t>(r.edgeWidth, int64_t(rct.Right) - c - x));
        pieces.push_back({prefix + QStringLiteral("Top"), int32_t(x), rct.Top, width, c});
        pieces.push_back({prefix + QStringLiteral("Bottom"), int32_t(x), rct.Bottom - c, width, c});
    }
    for (int64_t y = int64_t(rct.Top) + c; y <= int64_t(rct.Bottom) - c; y += c) {
        const auto height = int32_t(std::min<int64_t>(r.edgeHeight, int64_t(rct.Bottom) - c - y));
        pieces.push_back({prefix + QStringLiteral("Left"), rct.Left, int32_t(y), c, height});
        pieces.push_back({prefix + QStringLiteral("Right"), rct.Right - c, int32_t(y), c, height});
    }
    return pieces;
}

void frmGraphicsHolder::DrawBox(BoxKind kind, QPainter& hdc, const RECT& rct, int32_t fillColour) const {
    if (!hdc.isActive()) return;
    hdc.save();
    hdc.setCompositionMode(QPainter::CompositionMode_Source);
    // The colour value goes to the brush as it is: its low three bytes are
    // red, green and blue.
    const auto value = static_cast<uint32_t>(fillColour);
    const QColor fill(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
    const int64_t width = int64_t(rct.Right) - rct.Left, height = int64_t(rct.Bottom) - rct.Top;
    if (width > 0 && height > 0) hdc.fillRect(QRect(rct.Left, rct.Top, int(width), int(height)), fill);
    for (const BoxPiece& piece : BoxPieces(kind, rct)) {
        const QImage& picture = Picture(piece.picture);
        // A copy takes the piece from its top-left corner, and no more of it
        // than the picture holds.
        const int w = std::min(piece.width, int32_t(picture.width()));
        const int h = std::min(piece.height, int32_t(picture.height()));
        if (w > 0 && h > 0) hdc.drawImage(QPoint(piece.x, piece.y), picture, QRect(0, 0, w, h));
    }
    hdc.restore();
}

void frmGraphicsHolder::DrawOuterBox(QPainter& hdc, RECT& rct, int32_t& FillColour) const {
    DrawBox(BoxKind::Outer, hdc, rct, FillColour);
}
void frmGraphicsHolder::DrawInnerBox(QPainter& hdc, RECT& rct, int32_t& FillColour) const {
    DrawBox(BoxKind::Inner, hdc, rct, FillColour);
}
void frmGraphicsHolder::DrawSmallOuterBox(QPainter& hdc, RECT& rct, int32_t& FillColour) const {
    DrawBox(BoxKind::SmallOuter, hdc, rct, FillColour);
}
void frmGraphicsHolder::DrawSmallInnerBox(QPainter& hdc, RECT& rct, int32_t& FillColour) const {
    DrawBox(BoxKind::SmallInner, hdc, rct, FillColour);
}

} // namespace orvale::controls
