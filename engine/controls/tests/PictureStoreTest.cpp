/*
 * Checks how box frames are cut into picture pieces and painted, and what the store's pictures and
 * image lists hold. BoxPieces turns a box kind and a rectangle into positioned pieces, which are
 * compared as text; the painting tests then compare pixels of a drawn image with the pictures
 * themselves. The store is one shared instance reached through Instance(), so its state carries
 * over between tests, and the test that unloads it depends on the next use loading it again. The
 * last test builds an ImageList of its own and follows one silver pixel through Add, Image and
 * Draw.
 */
#include "engine/controls/cGraphicsRenderer.h"
#include "engine/controls/frmGraphicsHolder.h"
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <gtest/gtest.h>

using namespace orvale;
using controls::BoxKind;
using controls::BoxPiece;
using controls::frmGraphicsHolder;

namespace {

// The pieces of one name as "x,y wxh" texts, in painting order.
std::vector<std::string> placed(const std::vector<BoxPiece>& pieces, const char* name) {
    // A name without pieces gives an empty list, which is what the cases expecting {} compare
    // with.
    std::vector<std::string> out;
    for (const BoxPiece& p : pieces)
        if (p.picture == QLatin1String(name))
            out.push_back(std::to_string(p.x) + "," + std::to_string(p.y) + " " + std::to_string(p.width) + "x" +
                          std::to_string(p.height));
    return out;
}

using Texts = std::vector<std::string>;

} // namespace

// An edge run starts after the first corner and steps up to and including the far corner's
// position; a piece is as long as the smaller of its copy size and the distance left to that
// corner. In the 10 wide outer box the far corner is at 7, so x 3 gives min(3, 4) = 3 and x 6
// gives min(3, 1) = 1. As the end is included, a run that lands on the corner closes with a piece
// of length 0.
TEST(PictureStore, TilesEdgesByTheStepAndCutsTheLastPieceAtTheCorner) {
    struct Case {
        BoxKind kind;
        // Left, top, right, bottom, with right and bottom excluded. In {4, 2, 30, 20} the 8 wide
        // right corner starts at 30 - 8 = 22, so the top piece at 20 is cut to 2.
        RECT rect;
        const char* piece;
        Texts expected;
    };
    const Case cases[] = {
        // A 10 x 10 outer box: corners at 0 and 7, edges at 3 (3 long) and 6 (1 long).
        {BoxKind::Outer, {0, 0, 10, 10}, "picOuterTopLeft", {"0,0 3x3"}},
        {BoxKind::Outer, {0, 0, 10, 10}, "picOuterBottomRight", {"7,7 3x3"}},
        {BoxKind::Outer, {0, 0, 10, 10}, "picOuterTop", {"3,0 3x3", "6,0 1x3"}},
        {BoxKind::Outer, {0, 0, 10, 10}, "picOuterBottom", {"3,7 3x3", "6,7 1x3"}},
        {BoxKind::Outer, {0, 0, 10, 10}, "picOuterLeft", {"0,3 3x3", "0,6 3x1"}},
        {BoxKind::Outer, {0, 0, 10, 10}, "picOuterRight", {"7,3 3x3", "7,6 3x1"}},
        // Narrower than two corners: overlapping corners, no edges.
        {BoxKind::Outer, {0, 0, 5, 5}, "picOuterTopRight", {"2,0 3x3"}},
        {BoxKind::Outer, {0, 0, 5, 5}, "picOuterTop", {}},
        {BoxKind::Outer, {0, 0, 5, 5}, "picOuterLeft", {}},
        // An inner box 30 wide: pieces 10 wide every 3 pixels, overlapping,
        // the last one 0 wide.
        {BoxKind::Inner, {0, 0, 30, 8}, "picInnerTop",
         {"3,0 10x3", "6,0 10x3", "9,0 10x3", "12,0 10x3", "15,0 10x3", "18,0 9x3", "21,0 6x3", "24,0 3x3",
          "27,0 0x3"}},
        {BoxKind::Inner, {0, 0, 30, 8}, "picInnerLeft", {"0,3 3x2"}},
        // Offsets follow the rectangle; the small boxes step by 8 and by 1.
        {BoxKind::SmallOuter, {4, 2, 30, 20}, "picSmallOuterTop", {"12,2 8x8", "20,2 2x8"}},
        {BoxKind::SmallInner, {0, 0, 4, 3}, "picSmallInnerTop", {"1,0 2x1", "2,0 1x1", "3,0 0x1"}},
        {BoxKind::SmallInner, {0, 0, 4, 3}, "picSmallInnerRight", {"3,1 1x1", "3,2 1x0"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placed(frmGraphicsHolder::BoxPieces(c.kind, c.rect), c.piece), c.expected) << c.piece;
}

TEST(PictureStore, PaintersFillThenCopyPiecesAndTheRendererPaintsTheSame) {
    const int32_t fillValue = 0x00B1775B;   // &H00BBGGRR: red 91, green 119, blue 177
    // Each call starts from a fresh green image, so a pixel that is still green was not painted.
    // The rectangle and the fill are new locals each time because the painters take them by
    // reference; a change made to them by one painter cannot reach the next comparison.
    auto paint = [&](auto&& draw) {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::green);
        QPainter painter(&image);
        RECT rect{2, 1, 32, 17};
        int32_t fill = fillValue;
        draw(painter, rect, fill);
        return image;
    };
    const QImage drawn = paint([](QPainter& p, RECT& r, int32_t& f) { frmGraphicsHolder::Instance().DrawInnerBox(p, r, f); });
    const auto& store = frmGraphicsHolder::Instance();
    EXPECT_EQ(drawn.pixel(15, 8), qRgb(91, 119, 177));             // the interior takes the fill
    EXPECT_EQ(drawn.pixel(32, 8), QColor(Qt::green).rgb());        // right edge excluded
    EXPECT_EQ(drawn.pixel(1, 8), QColor(Qt::green).rgb());
    EXPECT_EQ(drawn.pixel(2, 1), store.Picture("picInnerTopLeft").pixel(0, 0));
    EXPECT_EQ(drawn.pixel(31, 16), store.Picture("picInnerBottomRight").pixel(2, 2));
    // The top run starts at x 5 and steps by 3, so a piece begins exactly at 20 and this is its
    // first column; y 2 is its second row.
    EXPECT_EQ(drawn.pixel(20, 2), store.Picture("picInnerTop").pixel(0, 1));
    // Pieces of the left run start at y 4, 7, 10 and 13, so y 9 is row 2 of one of them. Comparing
    // with row 0 works as long as the picture's first column has the same colour in both rows.
    EXPECT_EQ(drawn.pixel(2, 9), store.Picture("picInnerLeft").pixel(0, 0));

    cGraphicsRenderer renderer;
    // Compares the whole image, so the renderer must leave the green outside the box alone as
    // well.
    EXPECT_EQ(paint([&](QPainter& p, RECT& r, int32_t& f) { renderer.DrawInnerBox(p, r, f); }), drawn);

    // The small inner box is a one-pixel frame: dark top and left, white
    // bottom and right, whatever the pieces' longer copy width.
    const QImage framed = paint([](QPainter& p, RECT& r, int32_t& f) { frmGraphicsHolder::Instance().DrawSmallInnerBox(p, r, f); });
    EXPECT_EQ(framed.pixel(10, 1), framed.pixel(2, 10));
    EXPECT_EQ(framed.pixel(10, 16), qRgb(255, 255, 255));
    EXPECT_EQ(framed.pixel(31, 10), qRgb(255, 255, 255));
    // The row just below the one-pixel top line already has the fill.
    EXPECT_EQ(framed.pixel(10, 2), qRgb(91, 119, 177));
}

TEST(PictureStore, PaintsIntoARecordingAndAfterAnUnload) {
    QPicture recording;
    {
        // The painter lives in its own block because the recording is complete only after the
        // painter has ended, and size() is read right after it.
        QPainter painter(&recording);
        RECT rect{0, 0, 10, 10};
        int32_t fill = 0x00D1A89F;
        cGraphicsRenderer().DrawOuterBox(painter, rect, fill);
    }
    EXPECT_GT(recording.size(), 0u);

    // Loads the store first, so that Unload has something to release whichever tests ran before.
    frmGraphicsHolder::Instance();
    frmGraphicsHolder::Unload();
    EXPECT_FALSE(frmGraphicsHolder::IsLoaded());
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::green);
    QPainter painter(&image);
    RECT rect{0, 0, 10, 10};
    int32_t fill = 0x00D1A89F;
    // Drawing alone has to bring the store back; no call to Instance() is made between Unload and
    // this line.
    cGraphicsRenderer().DrawOuterBox(painter, rect, fill);
    EXPECT_TRUE(frmGraphicsHolder::IsLoaded());
    // The fill 0x00D1A89F has blue in the high byte: D1 = 209, A8 = 168 and 9F = 159, hence red
    // 159, green 168, blue 209.
    EXPECT_EQ(image.pixel(5, 5), qRgb(159, 168, 209));
    EXPECT_EQ(image.pixel(0, 0), frmGraphicsHolder::Instance().Picture("picOuterTopLeft").pixel(0, 0));
}

TEST(PictureStore, PicturesAndImageListsHaveTheirSizesKeysAndOrder) {
    const auto& store = frmGraphicsHolder::Instance();
    const struct {
        const char* name;
        int width;
        int height;
    } pictures[] = {{"picOuterTopLeft", 3, 3},      {"picOuterBottom", 3, 3},       {"picInnerTopLeft", 3, 3},
                    {"picInnerTop", 10, 3},         {"picInnerBottom", 10, 3},      {"picInnerLeft", 3, 10},
                    {"picInnerRight", 3, 10},       {"picSmallOuterTopLeft", 8, 8}, {"picSmallOuterRight", 8, 8},
                    {"picSmallInnerBottom", 1, 1},  {"picButtonLeft", 11, 25},      {"picButtonMiddle", 10, 25},
                    {"picButtonRight", 10, 25},     {"picClockStripWave", 47, 28}};
    for (const auto& p : pictures) {
        EXPECT_EQ(store.Picture(p.name).size(), QSize(p.width, p.height)) << p.name;
        // These pictures are copied as opaque rectangles; transparency belongs to the masked lists
        // below.
        EXPECT_FALSE(store.Picture(p.name).hasAlphaChannel()) << p.name;
    }
    // An unknown name gives a null image instead of an error, so a misspelt name shows up only as
    // a missing piece.
    EXPECT_TRUE(store.Picture("picNothing").isNull());

    const struct {
        const char* name;
        QSize size;
        bool masked;
        int count;
        const char* first;
        const char* last;
    } lists[] = {
        {"imgListPlayerButtons", {18, 19}, true, 14, "diseject", "recordlit"},
        {"imgPlayerLarge", {54, 54}, true, 8, "greensquare", "bluesquare"},
        {"imgSmallButtons", {17, 17}, false, 4, "disinfo", "supersweep"},
        {"imgListRecorderLevel", {46, 13}, true, 5, "level5", "level4"},
        {"imgList21", {20, 21}, true, 10, "audioexclamation", "hook"},
        {"imgList16", {16, 16}, true, 6, "rightdis", "playedrecently"},
        {"imgList32", {32, 32}, true, 27, "waveform", "playedrecently"},
        {"imgListTabs", {90, 10}, true, 49, "rightbottomedgefull", "blank"},
    };
    for (const auto& l : lists) {
        const controls::ImageList& list = store.List(l.name);
        EXPECT_EQ(QSize(list.ImageWidth(), list.ImageHeight()), l.size) << l.name;
        EXPECT_EQ(list.Masked(), l.masked) << l.name;
        // ASSERT, not EXPECT: the following lines call first() and last() on the keys, which must
        // not happen on an empty list.
        ASSERT_EQ(list.Count(), l.count) << l.name;
        EXPECT_EQ(list.Keys().first(), QLatin1String(l.first)) << l.name;
        EXPECT_EQ(list.Keys().last(), QLatin1String(l.last)) << l.name;
        for (const QString& key : list.Keys()) EXPECT_EQ(list.Image(key).size(), l.size) << l.name << " " << qPrintable(key);
        // The number passed to Image counts from 1, while the positions in Keys() count from 0.
        EXPECT_EQ(list.Image(1), list.Image(list.Keys().first()));
    }
    const controls::ImageList& tabs = store.List("imgListTabs");
    // The order of the keys is part of the contract, because an image can also be fetched by its
    // number; a key inserted in the middle would shift all later numbers.
    EXPECT_EQ(tabs.Keys().indexOf("leftnotoptabfull"), 38);   // index 39, 1-based
    EXPECT_EQ(tabs.Keys().indexOf("rightnotopedgehalf"), 27);
    EXPECT_EQ(store.List("imgList32").Keys().indexOf("halvernpanel"), 24);

    // A masked list draws silver as transparent; the small buttons are opaque.
    EXPECT_EQ(qAlpha(store.List("imgPlayerLarge").Image("redcircle").pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(store.List("imgSmallButtons").Image("info").pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(store.List("imgListTabs").Image("blank").pixel(40, 5)), 0);
    // An unknown list name gives an empty list that can still be asked for images and its count.
    EXPECT_TRUE(store.List("imgNothing").Image("x").isNull());
    EXPECT_EQ(store.List("imgNothing").Count(), 0);
}

TEST(PictureStore, ImageListMasksSilverAndDrawsByKey) {
    controls::ImageList list(QSize(2, 1), true);
    QImage drawn(2, 1, QImage::Format_RGB32);
    drawn.setPixel(0, 0, controls::ImageList::kMaskColour);
    drawn.setPixel(1, 0, qRgb(10, 20, 30));
    list.Add("a", drawn);
    // The masked pixel becomes 0 as a whole, with its colour cleared along with its alpha, while
    // the other pixel keeps its exact colour.
    EXPECT_EQ(list.Image("a").pixel(0, 0), 0u);
    EXPECT_EQ(list.Image("a").pixel(1, 0), qRgb(10, 20, 30));

    QImage target(2, 1, QImage::Format_RGB32);
    target.fill(Qt::red);
    QPainter painter(&target);
    EXPECT_TRUE(list.Draw(painter, "a", 0, 0));
    // A missing key is reported by the return value.
    EXPECT_FALSE(list.Draw(painter, "b", 0, 0));
    // Ends the painter before the target's pixels are read, so that all drawing has reached the
    // image.
    painter.end();
    EXPECT_EQ(target.pixel(0, 0), QColor(Qt::red).rgb());   // silver left the target as it was
    EXPECT_EQ(target.pixel(1, 0), qRgb(10, 20, 30));
}
