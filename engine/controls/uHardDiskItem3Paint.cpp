// The cart button's layout pass, its bevelled background and the drawing of
// the cart's texts, times, recent-play marker and progress bar.
#include "cartbank/OleColour.h"
#include "cartbank/cHardDiskItem.h"
#include "components/helpers/DateTimeHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "engine/controls/frmGraphicsHolder.h"
#include "engine/controls/uHardDiskItem3.h"
#include <QPainter>
#include <cmath>

namespace orvale {
namespace {

// Works out the button's rectangles, paints its background and draws the cart's contents into the
// image face_, which paintEvent copies to the screen. A resize runs LayoutPass, which updates the
// images, enforces the size limits, sets the panel rectangles and calls Paint. Paint composes the
// bevels into a new face_ and calls UpdateDisplay, which adds texts and marker and then has
// UpdateProgress draw the bar. UpdateDisplay and UpdateProgress can also run alone, drawing over
// the existing face_. The text methods share currentFont_, so a font must be selected before text
// is measured or drawn.
constexpr int32_t kWhite = 0x00FFFFFF;
// A cart whose BackColour is this or kSilver is treated in UpdateDisplay as having no colour of
// its own.
constexpr int32_t kButtonFace = static_cast<int32_t>(0x8000000F);
constexpr int32_t kSilver = 0x00C0C0C0;

const controls::frmGraphicsHolder& store() { return controls::frmGraphicsHolder::Instance(); }

void box(QPainter& painter, bool inner, const tyLayoutRect& r, int32_t height, int32_t colour) {
    RECT rct{r.Left, r.Top, r.Left + r.Width, r.Top + height};
    if (inner) store().DrawInnerBox(painter, rct, colour);
    else store().DrawOuterBox(painter, rct, colour);
}

// A bevel takes 3 more pixels at the left and top and 4 at the right and bottom. A panel at Left
// 3, 100 wide, with margin 2 gives Left 8 and width 89 with a bevel, Left 5 and width 96 without.
tyLayoutRect inset(const tyLayoutRect& r, int m, bool bevel) {
    return bevel ? tyLayoutRect{r.Left + m + 3, r.Top + m + 3, r.Width - 2 * m - 7, r.Height - 2 * m - 7}
                 : tyLayoutRect{r.Left + m, r.Top + m, r.Width - 2 * m, r.Height - 2 * m};
}

} // namespace

// The layout's time texts: the formatter's minutes-and-seconds form below an
// hour and its hours form from an hour on.  The short codes (2 normal, 22
// skinny) and the long codes (3, 23) both map to these two forms.
QString uHardDiskItem3::timeText(double seconds, int shortCode, int longCode) const {
    // The form follows longTimes_ and not the seconds passed in, so a cart's intro and extro are
    // written alike.
    const int code = longTimes_ ? longCode : shortCode;
    const bool longForm = code == 3 || code == 23;
    return helpers::DateTime().FormatSeconds(seconds, longForm ? helpers::fsElapsedLong : helpers::fsShort);
}

// A size limit is met by resizing; the resize runs the next pass.  A hidden
// control gets no resize event until shown, so its next pass runs here.
bool uHardDiskItem3::setSize(int w, int h) {
    // False means the size already fits and the caller's pass goes on. True means another pass has
    // taken over, so the caller must return at once.
    if (w == width() && h == height()) return false;
    layoutBusy_ = false;
    resize(w, h);
    if (!isVisible()) LayoutPass();
    return true;
}

void uHardDiskItem3::resizeEvent(QResizeEvent*) { LayoutPass(); }

void uHardDiskItem3::LayoutPass() {
    ++layoutPasses_;
    UpdateImages();
    // Raised only after UpdateImages, which lowers the flag when it returns.
    layoutBusy_ = true;
    const double tx = kit_.TwipsPerPixelX(), ty = kit_.TwipsPerPixelY();
    if (enforceMinimumHeight_) {
        if (skinnyMode_) {
            // In skinny mode this is the exact height, so a taller control is shrunk too. With a
            // border of 3 and 15 twips per pixel it is 2 * 3 * 15 + 360 = 450 twips, or 30 pixels.
            const int32_t required = Whole(2 * borderWidth_ * tx + 360);
            if (setSize(width(), int(std::ceil(required / ty)))) return;
        } else if (width() * tx < minimumWidth_) {
            // Rounding up lets the next pass find the limit met: 2500 twips at 15 per pixel become
            // 167 pixels, or 2505 twips. The height is looked at only in that next pass.
            if (setSize(int(std::ceil(minimumWidth_ / tx)), height())) return;
        } else if (height() * ty < 360) {
            if (setSize(width(), int(std::ceil(360 / ty)))) return;
        }
    }
    const int W = width(), H = height(), bw = borderWidth_;
    if (skinnyMode_) {
        // Images are placed from the right edge leftwards, status first. With W at 400 and all
        // three on they land at 374, 351 and 328. The properties alone decide, so an empty cart's
        // hidden images keep their room.
        int x = Whole(W - 3);
        const int top = Whole((H - 21) / 2.0);
        bool placed = false;
        for (auto [on, image] : {std::pair{statusImage_, imgStatus}, std::pair{hookLoopImage_, imgHookLoop},
                                 std::pair{infoImage_, imgInfo}}) {
            if (!on) continue;
            x -= 23;
            image->move(x, top);
            placed = true;
        }
        const int g = placed ? 3 : 0;
        captionPanel_.Height = Whole(H - 2 * bw - 1);
        // The caption width below is measured from this Left, so it is set even when the time is
        // off. With x at 328, a gap of 3, a border of 3 and a time panel of 60, Left is 265 and
        // the caption is 259 wide.
        timePanel_ = {x - g - (displayTime_ ? skinnyTimePanelWidth_ : 0), bw, skinnyTimePanelWidth_, captionPanel_.Height};
        captionPanel_.Left = captionPanel_.Top = bw;
        captionPanel_.Width = timePanel_.Left - bw - (displayTime_ ? bw : 0);
    } else {
        int top = bw + 1;
        bool placed = false;
        for (auto [on, image] : {std::pair{statusImage_, imgStatus}, std::pair{infoImage_, imgInfo},
                                 std::pair{hookLoopImage_, imgHookLoop}}) {
            if (!on) continue;
            image->move(Whole(W - 25), top);
            top += 22;
            placed = true;
        }
        const int c = placed ? 24 : 0;
        // With H at 80, a border of 3 and a time panel of 22, the caption is 80 - 6 - 25 - 1 = 48
        // high, or 41 when the progress strip takes its 7 rows. The time panel then starts at 54.
        captionPanel_ = {bw, bw, Whole(W - 2 * bw - c - 1),
                         Whole(H - 2 * bw - (displayTime_ ? normalTimePanelHeight_ + bw : 0) - 1) -
                             (displayProgressBevel_ ? 7 : 0)};
        progressPanel_ = {captionPanel_.Left, captionPanel_.Top + captionPanel_.Height + 1, captionPanel_.Width, 6};
        timePanel_ = {bw, Whole(H - bw - normalTimePanelHeight_ - 1), Whole(W - 2 * bw - 1), normalTimePanelHeight_};
    }
    captionText_ = inset(captionPanel_, textMargin_, displayCaptionBevel_);
    // a bar two pixel rows high, reaching upwards from Top + 3
    progressBar_ = {progressPanel_.Left + 3, progressPanel_.Top + 3, progressPanel_.Width - 7, -1};
    timeText_ = inset(timePanel_, textMargin_, displayTimeBevel_);
    layoutBusy_ = false;
    // Must follow the lowering of layoutBusy_, or Paint would return without drawing.
    Paint();
}

void uHardDiskItem3::Paint() {
    if (!redraw_ || layoutBusy_) return;
    ++fullPaints_;
    const int W = std::max(1, width()), H = std::max(1, height());
    // The background and bevels are composed in memory and copied at once.
    QImage bitmap(W, H, QImage::Format_RGB32);
    {
        QPainter p(&bitmap);
        box(p, false, tyLayoutRect{0, 0, W, H}, H, PanelLightColour);
        if (displayCaptionBevel_ && !cartEmpty_) box(p, true, captionPanel_, captionPanel_.Height, PanelDarkColour);
        if (displayProgressBevel_) {
            // The fresh bevel wipes out the bar, so the drawn width goes back to 0. Otherwise
            // UpdateProgress would take the bar as already drawn and skip it.
            box(p, true, progressPanel_, 6, PanelDarkColour);
            progressDrawnWidth_ = 0;
        }
        if (displayTime_ && displayTimeBevel_) box(p, true, timePanel_, timePanel_.Height, PanelDarkColour);
    }
    // Set before UpdateDisplay, which calls Paint again if face_ does not have the control's size.
    face_ = bitmap;
    update();
    UpdateDisplay();
}

void uHardDiskItem3::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, face_);
}

// dx and dy lead to the opposite corner, may be negative, and both corners are filled. A dy of -1
// therefore covers two rows, y - 1 and y.
void uHardDiskItem3::filledBox(QPainter& painter, int x, int y, int dx, int dy, int32_t colour) {
    const QPoint a(std::min(x, x + dx), std::min(y, y + dy)), b(std::max(x, x + dx), std::max(y, y + dy));
    painter.fillRect(QRect(a, b), OleColourToQColor(colour));
}

void uHardDiskItem3::useFont(const FontObject& font) { currentFont_ = font->Font; }

double uHardDiskItem3::centredY(const tyLayoutRect& r) const {
    return r.Top + (r.Height - kit_.TextHeight(currentFont_)) / 2.0;
}

void uHardDiskItem3::drawText(QPainter& painter, const QString& text, double x, double y) {
    drawnTexts_ << text;
    painter.setFont(currentFont_);
    // Qt places text by its baseline, so the ascent is added to let callers pass the top of the
    // line.
    painter.drawText(QPointF(x, y + QFontMetricsF(currentFont_).ascent()), text);
}

QString uHardDiskItem3::FitText(const QString& Text, int32_t MaxWidth) const {
    QString fit;
    for (const QChar c : Text) {
        // The whole prefix is measured each time, and the text is cut without an ellipsis. If the
        // first character is already too wide the result is empty.
        if (kit_.TextWidth(currentFont_, fit + c) > MaxWidth) break;
        fit += c;
    }
    return fit;
}

void uHardDiskItem3::UpdateDisplay() {
    // the surface is at least one pixel each way
    if (face_.size() != size().expandedTo(QSize(1, 1))) {
        Paint();   // nothing painted at this size yet
        // Paint calls this method again once face_ has the right size, so going on would draw
        // twice. While redraw_ is off, Paint does nothing and no text is drawn.
        return;
    }
    drawnTexts_.clear();
    // Comes before the texts, which move right to make room for the marker when recentlyPlayed_ is
    // set.
    CheckRecentPlays(true);
    int32_t captionFill = displayCaptionBevel_ ? PanelDarkColour : PanelLightColour;
    if (!item_ && skinnyMode_) captionFill = PanelLightColour;
    if (item_ && displayItemBackColour_ && item_->TotalLength >= 0 && item_->BackColour != kButtonFace &&
        item_->BackColour != kSilver)
        captionFill = item_->BackColour;
    QPainter painter(&face_);
    if (skinnyMode_ || !cartEmpty_)
        filledBox(painter, captionText_.Left - 2, captionText_.Top - 2, captionText_.Width + 4, captionText_.Height + 4,
                  captionFill);
    if (displayTime_)
        filledBox(painter, timeText_.Left, timeText_.Top, timeText_.Width, timeText_.Height,
                  displayTimeBevel_ && !cartEmpty_ ? PanelDarkColour : PanelLightColour);
    if (item_) {
        if (skinnyMode_) drawSkinnyTexts(painter);
        else drawNormalTexts(painter);
        // Drawing may end with the time font selected. FitText measures in the current font, so
        // the main font is put back for later callers.
        useFont(mainFont_);
    }
    // Qt allows one active painter on an image, and UpdateProgress opens its own on face_.
    painter.end();
    if (displayProgressBevel_) UpdateProgress();
    update();
}

void uHardDiskItem3::drawSkinnyTexts(QPainter& painter) {
    const cHardDiskItem& cart = *item_;
    useFont(mainFont_);
    painter.setPen(OleColourToQColor(referenceColour_));
    QString reference = cart.Reference.trimmed();
    if (reference == QLatin1String("<PAUSE>")) reference.clear();
    drawText(painter, FitText(reference, 48), captionText_.Left, centredY(captionText_));
    if (cartEmpty_) return;
    int x = 48;
    if (recentlyPlayed_) {
        store().List(QStringLiteral("imgList16"))
            .Draw(painter, QStringLiteral("playedrecently"), 48, int(captionText_.Top + (captionText_.Height - 16) / 2.0));
        // The title starts behind the 16 pixel marker and a gap of 2. x counts from the control's
        // left edge, so with a caption text width of 250 the line gets 184 pixels, or 202 without
        // the marker.
        x = 66;
    }
    painter.setPen(OleColourToQColor(cart.TextColour));
    // Blank artists and descriptions are left out together with their comma.
    QString line = cart.ItemTitle;
    for (int16_t i = 1; i <= 3; ++i)
        if (!cart.ArtistName(i).trimmed().isEmpty()) line += QStringLiteral(", ") + cart.ArtistName(i).trimmed();
    if (displayDescription_ && !cart.description(1).trimmed().isEmpty())
        line += QStringLiteral(", ") + cart.description(1).trimmed();
    drawText(painter, FitText(line, captionText_.Width - x), x, centredY(captionText_));
    if (!displayTime_) return;
    useFont(timeFont_);
    painter.setPen(OleColourToQColor(timeColour_));
    QString time;
    if (cart.HookLength() > 0 && displayHookTime_) {
        // The hook is judged by its own length, not by longTimes_: exactly 3600 seconds still
        // takes the short form.
        const bool longHook = cart.HookLength() > 3600;
        time = helpers::DateTime().FormatSeconds(cart.HookLength(), longHook ? helpers::fsElapsedLong : helpers::fsShort);
    } else {
        time = timeText(cart.Extro(), 22, 23);
    }
    if (displayEnding_) time += cart.EndTypeDescription(true);
    const int w = kit_.TextWidth(currentFont_, time);
    drawText(painter, time, Whole(timeText_.Left + timeText_.Width - w - textMargin_), centredY(timeText_));
}

void uHardDiskItem3::drawNormalTexts(QPainter& painter) {
    const cHardDiskItem& cart = *item_;
    if (!cartEmpty_) {
        int x = captionText_.Left;
        if (recentlyPlayed_) {
            store().List(QStringLiteral("imgList32")).Draw(painter, QStringLiteral("playedrecently"), captionText_.Left, captionText_.Top);
            x += 34;
        }
        useFont(mainFont_);
        painter.setPen(OleColourToQColor(cart.TextColour));
        const int room = captionText_.Left + captionText_.Width - x;
        const int lineHeight = kit_.TextHeight(currentFont_);
        // A line may reach 5 pixels below the text area before it is dropped. With Top 8, height
        // 37 and lines of 16, the limit is 50: the artist ends at 40 and is drawn, the description
        // would end at 56 and is not. The title is drawn without this test.
        const int limit = captionText_.Top + captionText_.Height + 5;
        int y = captionText_.Top;
        drawText(painter, FitText(cart.ItemTitle, room), x, y);
        y += lineHeight;
        if (y + lineHeight <= limit) {
            drawText(painter, FitText(cart.ArtistName(1), room), x, y);
            y += lineHeight;
            if (displayDescription_ && y + lineHeight <= limit)
                drawText(painter, FitText(cart.description(1), room), x, y);
        }
    }
    if (!displayTime_) return;
    useFont(timeFont_);
    if (!cartEmpty_) {
        painter.setPen(OleColourToQColor(timeColour_));
        // Times are cut to whole seconds by Whole and a negative one is shown as 0.
        drawText(painter, timeText(std::max(0, Whole(cart.IntroEnd())), 2, 3), timeText_.Left, centredY(timeText_));
        QString extro = timeText(std::max(0, Whole(cart.Extro())), 2, 3);
        if (displayEnding_) extro += cart.EndTypeDescription(true);
        drawText(painter, extro, timeText_.Left + timeText_.Width - kit_.TextWidth(currentFont_, extro),
                 centredY(timeText_));
    }
    // Outside the test above, so an empty cart still shows its reference, in the dark panel
    // colour.
    const QString reference = cart.Reference.trimmed();
    painter.setPen(OleColourToQColor(cartEmpty_ ? PanelDarkColour : referenceColour_));
    drawText(painter, reference, timeText_.Left + (timeText_.Width - kit_.TextWidth(currentFont_, reference)) / 2.0,
             centredY(timeText_));
}

void uHardDiskItem3::UpdateProgress() {
    if (!displayProgressBevel_ || face_.isNull()) return;
    // At 50 percent of a 200 pixel bar w is 100. A shrinking bar has only its surplus painted
    // over, from w to the old end, while a growing one is filled again from the left.
    const int w = Whole(progress_ / 100.0 * progressBar_.Width);
    if (w == progressDrawnWidth_) return;
    QPainter painter(&face_);
    if (w < progressDrawnWidth_)
        filledBox(painter, progressBar_.Left + w, progressBar_.Top, progressDrawnWidth_ - w, progressBar_.Height,
                  PanelDarkColour);
    else if (progress_ > 0)
        filledBox(painter, progressBar_.Left, progressBar_.Top, w, progressBar_.Height, kWhite);
    painter.end();
    progressDrawnWidth_ = w;
    update();
}

} // namespace orvale
