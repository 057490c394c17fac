// The cart display's size rules, layout and painting: the outer and inner
// bevels from their tiles, the panel fills, the texts and the ending
// picture, and the state of the button images.
#include "cartbank/OleColour.h"
#include "cartbank/cHardDiskItem.h"
#include "cartbank/frmGraphicsHolder.h"
#include "cartbank/uHardDiskItem.h"
#include "components/helpers/DateTimeHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "platform/VbText.h"
#include <QFontMetrics>
#include <QPainter>

namespace orvale {
namespace {

// Both minimums hold outside skinny mode only; in skinny mode the height is fixed by the border
// width instead.
constexpr int32_t kMinimumWidthTwips = 2010;
constexpr int32_t kMinimumHeightTwips = 1260;
constexpr int32_t kSkinnyTextLeft = 44;
// The system colour number for a button face. The cast is needed because the literal does not fit
// a signed 32-bit value. drawDisplay treats this and light grey as a cart without a colour of its
// own.
constexpr int32_t kButtonFace = static_cast<int32_t>(0x8000000F);
constexpr int32_t kLightGrey = 0xC0C0C0;
// A 16 pixel image and a gap of 2.
constexpr int kImageStep = 18;

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int roundHalfEven(double value) { return static_cast<int>(platform::vb::RoundHalfEven(value)); }

// Draws a text with its top-left corner at (x, y), without a background.
void drawTextAt(QPainter& painter, double x, double y, const QString& text) {
    // Qt places text by its baseline, so the ascent is added to turn the top edge into one.
    painter.drawText(QPointF(x, y + QFontMetrics(painter.font()).ascent()), text);
}

int textWidth(const QPainter& painter, const QString& text) {
    return QFontMetrics(painter.font()).horizontalAdvance(text);
}

} // namespace

// Corrects one dimension at a time. Each correction returns at once, and the layout is completed
// only by a run that finds the size acceptable.
void uHardDiskItem::RefreshLayout() {
    const int32_t twips = kTwipsPerPixel;
    if (skinnyMode_) {
        // Two borders and 300 twips between them. With a border of 6 and 15 twips to the pixel
        // that is 6 * 15 * 2 + 300 = 480 twips, or 32 pixels.
        const int32_t wanted = roundHalfEven(borderWidth_ * twips * 2.0 + 300);
        if (HeightTwips() != wanted) {
            resize(width(), wanted / twips);
            return;   // the resize runs the layout again
        }
    } else if (WidthTwips() < kMinimumWidthTwips) {
        resize(kMinimumWidthTwips / twips, height());
        return;
    } else if (HeightTwips() < kMinimumHeightTwips) {
        resize(width(), kMinimumHeightTwips / twips);
        return;
    }
    QRect captionBevel, timeBevel;
    // The bevel rectangles are not kept: this call is for the image positions and the two text
    // areas. paintEvent works the bevels out again.
    workOutLayout(width(), height(), captionBevel, timeBevel);
    update();
    UpdateDisplay();
    UpdateButtonImages();
}

// Places the images and works out the two panels for a window of that
// size: the rectangles their bevels go round, and their text areas.
void uHardDiskItem::workOutLayout(int W, int H, QRect& captionBevel, QRect& timeBevel) {
    const int B = borderWidth_;
    if (skinnyMode_) {
        // Works leftwards from the right edge, delete first. With W 400 and all four shown the
        // images land at 378, 360, 342 and 324. A hidden one takes no step, so the others close
        // up.
        int x = W - 6 + 2;
        const std::pair<uHardDiskItemImage*, bool> order[] = {
            {imgDelete, displayDeleteInSkinny_}, {imgPlay, displayPlayInSkinny_},
            {imgEdit, displayEditInSkinny_},     {imgInfo, displayInfoInSkinny_}};
        for (const auto& [image, shown] : order) {
            if (shown)
                x -= kImageStep;
            image->move(x, B + 2);
        }
        const int P = skinnyTimePanelWidth_;
        // The time panel ends 2 pixels before the leftmost image. With x 324 and P 60 it starts at
        // 262; the caption bevel then has width 255 from x 6 for a border of 6, and leaves one
        // pixel free between them.
        const int t = x - 2 - P;
        captionBevel = QRect(B, B, t - B - 1, H - 2 * B);
        timeBevel = QRect(t, B, P, H - 2 * B);
    } else {
        // The images stand in one column, 18 pixels apart, right of both panels.
        const int x = W - 6 - 15;
        imgInfo->move(x, B + 1);
        imgTimes->move(x, B + 19);
        imgEdit->move(x, B + 37);
        imgPlay->move(x, B + 55);
        // The time bevel is 20 high and starts exactly where the caption bevel ends, at H - B -
        // 20. Both have the same left edge and width, which drawNormalTexts relies on when it
        // aligns the time by the caption area.
        captionBevel = QRect(B, B, W - 3 * B - 17, H - 2 * B - 20);
        timeBevel = QRect(B, H - B - 20, W - 3 * B - 17, 20);
    }
    // The text areas lie inside the bevels and the margin.
    const int grow = 3 + textMargin_;
    // Both sides plus one pixel. With a margin of 2, grow is 5 and shrink is 11, so a bevel 165
    // wide at x 6 gives a text area 154 wide at x 11.
    const int shrink = 6 + 2 * textMargin_ + 1;
    caption_ = QRect(captionBevel.x() + grow, captionBevel.y() + grow, captionBevel.width() - shrink,
                     captionBevel.height() - shrink);
    time_ = QRect(timeBevel.x() + grow, timeBevel.y() + grow, timeBevel.width() - shrink, timeBevel.height() - shrink);
}

void uHardDiskItem::paintEvent(QPaintEvent*) {
    // The platform has cleared the window to BackColor already.
    QPainter painter(this);
    const int W = width();
    const int H = height();
    QRect captionBevel, timeBevel;
    // Repeated here so that the bevels, caption_ and time_ all belong to the size being painted.
    workOutLayout(W, H, captionBevel, timeBevel);
    DrawOuterBevel(painter, 0, 0, W, H);
    // Without its bevel the caption panel is still filled and written on by drawDisplay.
    if (displayCaptionBevel_)
        DrawInnerBevel(painter, captionBevel.x(), captionBevel.y(), captionBevel.width(), captionBevel.height());
    DrawInnerBevel(painter, timeBevel.x(), timeBevel.y(), timeBevel.width(), timeBevel.height());
    drawDisplay(painter);
}

void uHardDiskItem::UpdateDisplay() {
    // Widgets paint only in their paint event: this asks for one, which
    // draws the panels of the current layout.
    update();
}

namespace {

// Tile names as frmGraphicsHolder::Tile takes them. The two sets below are filled by position, so
// the order of the fields must not change alone.
struct BevelTiles {
    const char* topLeft;
    const char* topRight;
    const char* bottomLeft;
    const char* bottomRight;
    const char* top;
    const char* bottom;
    const char* left;
    const char* right;
};

constexpr BevelTiles kOuter{"picOuterTopLeft", "picOuterTopRight", "picOuterBottomLeft", "picOuterBottomRight",
                            "picOuterTop",     "picOuterBottom",   "picOuterLeft",       "picOuterRight"};
constexpr BevelTiles kInner{"picInnerTopLeft", "picInnerTopRight", "picInnerBottomLeft", "picInnerBottomRight",
                            "picInnerTop",     "picInnerBottom",   "picInnerLeft",       "picInnerRight"};

// Copies the top-left w x h pixels of a tile to (x, y), unscaled.
void blit(QPainter& painter, const char* tile, int x, int y, int w, int h) {
    // drawBevel reaches a zero size on its last step when an edge is a whole number of tiles long.
    if (w <= 0 || h <= 0)
        return;
    painter.drawImage(QPoint(x, y), frmGraphicsHolder::Tile(QLatin1String(tile)), QRect(0, 0, w, h));
}

// Draws the four corners as s x s squares, then repeats the edge tiles between them.
void drawBevel(QPainter& painter, const BevelTiles& tiles, int s, int left, int top, int width, int height) {
    blit(painter, tiles.topLeft, left, top, s, s);
    blit(painter, tiles.topRight, left + width - s, top, s, s);
    blit(painter, tiles.bottomLeft, left, top + height - s, s, s);
    blit(painter, tiles.bottomRight, left + width - s, top + height - s, s, s);
    const int e = left + width - s;
    for (int x = left + s; x <= e; x += s) {
        // The last tile is cut so that it stops at the corner. With left 0, width 20 and s 6, e is
        // 14: tiles go to 6 with width 6 and to 12 with width 2.
        const int w = std::min(s, e - x);
        blit(painter, tiles.top, x, top, w, s);
        blit(painter, tiles.bottom, x, top + height - s, w, s);
    }
    const int f = top + height - s;
    for (int y = top + s; y <= f; y += s) {
        const int h = std::min(s, f - y);
        blit(painter, tiles.left, left, y, s, h);
        blit(painter, tiles.right, left + width - s, y, s, h);
    }
}

} // namespace

void uHardDiskItem::DrawOuterBevel(QPainter& painter, int32_t left, int32_t top, int32_t width, int32_t height) const {
    drawBevel(painter, kOuter, 6, left, top, width, height);
}

void uHardDiskItem::DrawInnerBevel(QPainter& painter, int32_t left, int32_t top, int32_t width, int32_t height) const {
    drawBevel(painter, kInner, 3, left, top, width, height);
}

// Returns the longest beginning of the text that fits, cut without an ellipsis. The whole
// beginning is measured at each step, not the sum of single characters. At 7 pixels a character a
// limit of 20 keeps two, since three need 21. A negative limit gives an empty text.
QString uHardDiskItem::FitTextToWidth(const QString& text, int32_t limit, const QFont& font) {
    const QFontMetrics metrics(font);
    QString result;
    for (const QChar c : text) {
        if (metrics.horizontalAdvance(result + c) > limit)
            return result;
        result += c;
    }
    return result;
}

void uHardDiskItem::drawDisplay(QPainter& painter) const {
    const int m = textMargin_;
    int32_t fill = backColor_;
    // The cart's own colour is used only if the option is on, its length is not negative and the
    // colour is neither of the two greys. In other cases the control's BackColor stays.
    if (item_ && displayItemBackColour_ && item_->TotalLength >= 0 && item_->BackColour != kButtonFace &&
        item_->BackColour != kLightGrey)
        fill = item_->BackColour;
    // Each box runs from (left - m, top - m) to (left + width + m, top +
    // height + m) with both corners filled, so that it meets the inner bevel
    // on all four sides: the text area ends one pixel further from the
    // bevel's right and bottom lines than from its left and top ones.
    const auto box = [m](const QRect& panel) {
        // With m 2, a text area at x 11 and 154 wide gives a box from 9 to 167, exactly the inside
        // of a bevel that runs from 6 to 170.
        return QRect(panel.x() - m, panel.y() - m, panel.width() + 2 * m + 1, panel.height() + 2 * m + 1);
    };
    painter.fillRect(box(caption_), OleColourToQColor(fill));
    painter.fillRect(box(time_), OleColourToQColor(timeBackColor_));
    // Without a cart the panels are still filled, just left empty.
    if (!item_)
        return;
    // Set before the texts are drawn, because the drawing and measuring helpers use the painter's
    // current font.
    painter.setFont(mainFont_);
    painter.setPen(OleColourToQColor(item_->TextColour));
    if (skinnyMode_)
        drawSkinnyTexts(painter);
    else
        drawNormalTexts(painter);
    painter.setFont(mainFont_);

    if (!displayEnding_)
        return;
    // Stays null for other end types, and then no picture is drawn.
    const char* ending = nullptr;
    switch (item_->EndType) {
    case cheEnd: ending = "end"; break;
    case cheFades: ending = "fade"; break;
    case cheSustain: ending = "sustain"; break;
    default: break;
    }
    if (ending)
        painter.drawPixmap(QPoint(time_.x() + time_.width() - 10, time_.y() - 1),
                           frmGraphicsHolder::ImageList12x12(QLatin1String(ending)));
}

// The skinny form passes the value on as it is. The normal form rounds to whole seconds first and
// never goes below zero: 12.5 gives 12 and -3.2 gives 0.
QString uHardDiskItem::ExtroText(float extro, bool skinny) {
    if (skinny)
        return helpers::DateTime().FormatSeconds(extro, helpers::fsShortPadded);
    const double seconds = helpers::General().MaximumOf(0, platform::vb::RoundHalfEven(extro));
    return helpers::DateTime().FormatSeconds(seconds, helpers::fsShort);
}

QString uHardDiskItem::SkinnyDescription(const cHardDiskItem& item) {
    QString text = item.description(1);
    for (int16_t k = 2; k <= 4; ++k) {
        // Empty parts are left out together with their comma: "Title", "", "Artist", "" gives
        // "Title, Artist".
        if (!item.description(k).isEmpty())
            text += QStringLiteral(", ") + item.description(k);
    }
    return text;
}

void uHardDiskItem::drawSkinnyTexts(QPainter& painter) const {
    const int m = textMargin_;
    const QString text = SkinnyDescription(*item_);
    // The description starts at a fixed distance from the control's left edge, to the right of
    // where the reference below begins.
    drawTextAt(painter, kSkinnyTextLeft, caption_.y() - 1,
               FitTextToWidth(text, caption_.width() - kSkinnyTextLeft, painter.font()));

    painter.setPen(OleColourToQColor(timeColor_));
    painter.setFont(timeFont_);
    const QString timeText = ExtroText(item_->Extro(), true);
    const double right = time_.x() + time_.width() - textWidth(painter, timeText) - m;
    // Makes room for the ending picture, which drawDisplay puts 10 pixels before the right end of
    // the time area. With time_ at 271 and 45 wide, a text of 30 and a margin of 2, the time
    // starts at 284, or at 274 with the picture.
    const int x = roundHalfEven(displayEnding_ ? right - 10 : right);
    drawTextAt(painter, x, time_.y() - 1, timeText);

    painter.setPen(Qt::black);
    // Drawn after the time because the start of the time, x, is its limit. It is written in the
    // time font, still set from above.
    drawTextAt(painter, caption_.x(), caption_.y() - 1,
               FitTextToWidth(item_->Reference, x - caption_.x(), painter.font()));
}

void uHardDiskItem::drawNormalTexts(QPainter& painter) const {
    const int m = textMargin_;
    // Taken before the time font is set, so the spacing of the three lines follows the main font.
    const int lineHeight = QFontMetrics(painter.font()).height();
    for (int16_t k = 1; k <= 3; ++k) {
        const QString line = FitTextToWidth(item_->description(k), caption_.width(), painter.font());
        drawTextAt(painter, caption_.x() + (caption_.width() - textWidth(painter, line)) / 2.0,
                   caption_.y() + (k - 1) * lineHeight, line);
    }

    painter.setPen(OleColourToQColor(timeColor_));
    painter.setFont(timeFont_);
    const QString timeText = ExtroText(item_->Extro(), false);
    // The 10 pixels for the ending picture are kept free here whether or not it is shown. With
    // caption_ at 11 and 154 wide, a text of 30 and a margin of 2, the time starts at 11 + 154 -
    // 30 - 2 - 10 = 123, which leaves 112 for the reference.
    const int x = roundHalfEven(caption_.x() + caption_.width() - textWidth(painter, timeText) - m - 10);
    drawTextAt(painter, x, time_.y() - 2, timeText);

    painter.setPen(Qt::white);
    drawTextAt(painter, caption_.x(), time_.y() - 2, FitTextToWidth(item_->Reference, x - caption_.x(), painter.font()));
}

void uHardDiskItem::UpdateButtonImages() {
    if (skinnyMode_) {
        // The skinny layout has no place for the times image, so its menu cannot be opened from
        // there.
        imgTimes->hide();
        imgEdit->setVisible(displayEditInSkinny_);
        imgInfo->setVisible(displayInfoInSkinny_);
        imgPlay->setVisible(displayPlayInSkinny_);
        imgDelete->setVisible(displayDeleteInSkinny_);
    } else {
        imgPlay->show();
        imgEdit->show();
        imgTimes->show();
        imgInfo->show();
    }
    const bool cart = item_ != nullptr;
    // Editing and deleting hang on the same permission.
    const bool edit = cart && canEdit_;
    imgEdit->SetImageEnabled(edit);
    imgEdit->SetIcon(edit ? QStringLiteral("edit") : QStringLiteral("editdis"));
    imgDelete->SetImageEnabled(edit);
    imgDelete->SetIcon(edit ? QStringLiteral("delete") : QStringLiteral("deletedis"));
    if (!cart) {
        imgInfo->SetImageEnabled(false);
        imgInfo->SetIcon(QStringLiteral("infodis"));
    } else {
        // Stays enabled even when there is nothing to show: the grey icon only tells that the
        // notes and the URL are empty, and a press still opens the menu.
        imgInfo->SetImageEnabled(true);
        const bool noInfo =
            item_->Notes.isEmpty() && item_->WebNotes.isEmpty() && item_->DABNotes.isEmpty() && item_->URL.isEmpty();
        imgInfo->SetIcon(noInfo ? QStringLiteral("infogrey") : QStringLiteral("info"));
    }
    const bool play = cart && canPlay_;
    imgPlay->SetImageEnabled(play);
    imgPlay->SetIcon(play ? QStringLiteral("play") : QStringLiteral("playdis"));
    // Times need a cart but no permission.
    imgTimes->SetImageEnabled(cart);
    imgTimes->SetIcon(cart ? QStringLiteral("clock") : QStringLiteral("clockdis"));
}

} // namespace orvale
