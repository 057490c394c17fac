// What the player face shows and how it follows its player's events.  The
// background is composed in the back buffer face_ and shown in one block;
// a position event touches only the labels whose text changed, the part of
// the bar whose fill changed and the marker when its offset changed.
#include "cartbank/cHardDiskItem.h"
#include "engine/core/SystemColour.h"
#include "components/helpers/DateTimeHelper.h"
#include "engine/controls/HoverCommand.h"
#include "engine/controls/NCTAmpBar2.h"
#include "engine/controls/frmGraphicsHolder.h"
#include "engine/controls/uPanel3.h"
#include "engine/core/LocalisationFN.h"
#include "engine/playout/cBasePlayer.h"
#include "engine/playout/cListPlayer.h"
#include "engine/playout/cPlayer.h"
#include "engine/playout/iPlayerCallback.h"
#include "engine/playout/uPlayer3.h"
#include <QLabel>
#include <QPainter>
#include <algorithm>

namespace orvale {
namespace {

using controls::frmGraphicsHolder;



const controls::ImageList& list(const char* name) { return frmGraphicsHolder::Instance().List(QLatin1String(name)); }

// The info button is shown when one of these six note fields holds something, so a cart that
// carries only a notes file name or only DAB notes counts as having notes.
bool hasNotes(const cHardDiskItem& cart) {
    return !cart.Notes.isEmpty() || !cart.NotesRTF.isEmpty() || !cart.NotesFileName.isEmpty() ||
           !cart.WebNotes.isEmpty() || !cart.DABNotes.isEmpty() || !cart.DABNotesRTF.isEmpty();
}

// Skips the write when the label already holds the text, which spares the label a needless update.
void setText(QLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
}

} // namespace

QString uPlayer3::PlayedText() const { return lblTimePlayed->text(); }
QString uPlayer3::RemainingText() const { return lblTimeRemaining->text(); }
QString uPlayer3::LargeTimeText() const { return lblLargeTime->text(); }
QString uPlayer3::EndingText() const { return lblEnding->text(); }
QPoint uPlayer3::MarkerPlace() const { return picPosition->pos(); }

// ---- the background -----------------------------------------------------------

void uPlayer3::DrawFace() {
    // The sides are held at 1 or more because an image with a zero side is null and a painter
    // cannot open on it.
    const int sw = std::max(1, width()), sh = std::max(1, height());
    // All widths follow from the face's width. A face 400 pixels wide gives a box of 400 - 83 - 21
    // = 296, a text area of 289 and a bar of 388. A long cart takes 24 pixels off the box, leaving
    // 272 and 265. These fields must be set before anything is drawn, because DrawDisplayBox,
    // drawBarFill and the marker all measure by them.
    DisplayBoxWidth = Whole(sw - 83 - 21) - (LongCart ? 24 : 0);
    TextAreaWidth = DisplayBoxWidth - 7;
    PositionBarWidth = Whole(sw - 6 - 6);
    QImage face(sw, sh, QImage::Format_RGB32);
    // Gives the image the widget's own resolution, so that fonts sized in points come out equally
    // large in the back buffer and on the labels. At 96 dots per inch this is 96 / 0.0254, rounded
    // to 3780 dots per metre.
    face.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    face.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    {
        // This painter lives in its own block so that it has finished with the image before the
        // image is handed to face_ and DrawDisplayBox opens another painter there.
        QPainter p(&face);
        const auto& store = frmGraphicsHolder::Instance();
        int32_t faceColour = faces::kFaceColour, sunken = faces::kSunkenColour;
        RECT outer{0, 0, sw, sh}, display{21, 4, DisplayBoxWidth + 21, 62}, bar{5, 65, sw - 5, 77},
            track{5, 80, sw - 5, 84};
        store.DrawOuterBox(p, outer, faceColour);
        store.DrawInnerBox(p, display, sunken);
        store.DrawInnerBox(p, bar, sunken);
        store.DrawInnerBox(p, track, sunken);
        // The fill last drawn stays: a repaint of the background must not
        // leave the bar empty until the fill next changes length.
        if (LastPlayedBarEnd > 0) p.fillRect(6, 66, LastPlayedBarEnd, 9, ColourFromValue(lastFillColour_));
        // The player's number is centred on x = 10, in the strip left of the display box. A number
        // 8 pixels wide starts at 6, and the number 1 is moved one pixel further right.
        if (clsPlayer) {
            const QFont number = faces::FaceFont(10, true);
            const QString text = QString::number(clsPlayer->Reference());
            p.setFont(number);
            p.setPen(ColourFromValue(textColour_));
            const int w = kit_.TextWidth(number, text);
            const int left = Whole(10 - w / 2.0) + (clsPlayer->Reference() == 1 ? 1 : 0);
            p.drawText(left, 2 + QFontMetrics(number).ascent(), text);
        }
    }
    face_ = face;
    // In a designer the large time box is filled with a sample picture and the figure 12.
    // ShowLargeTime only places and shows the parts and never calls back into DrawFace, so this
    // cannot recurse.
    if (!UserMode) {
        picLargeTime->setPixmap(QPixmap::fromImage(list("imgPlayerLarge").Image(QStringLiteral("redsquare"))));
        lblLargeTime->setText(QStringLiteral("12"));
        ShowLargeTime(ltmIntro);
    }
    update();
    // Must follow the assignment to face_, because the display box is drawn straight into that
    // buffer and the new image holds only an empty box so far.
    DrawDisplayBox();
}

// ---- the display box --------------------------------------------------------------

QString uPlayer3::FitText(const QString& text, int32_t maximum, const QFont& font) const {
    // The fitting rule gets its text measure as a function, so the width it compares with the
    // maximum is the one kit_ gives for the font about to be drawn.
    return faces::FitText(text, maximum, [&](const QString& part) { return kit_.TextWidth(font, part); });
}

void uPlayer3::DrawDisplayBox() {
    // Without a player or a composed face there is nothing to draw on, and the lines and caption
    // last recorded stay as they were.
    if (!clsPlayer || face_.isNull()) return;
    QPainter p(&face_);
    p.setPen(Qt::NoPen);
    const std::shared_ptr<cHardDiskItem> cart = clsPlayer->hdItem();
    const enPlayerStatus status = clsPlayer->Status();
    shownLines_.clear();
    shownCaption_.clear();
    // A closed player, and a locked one (which holds no cart), show "Empty".
    if (status == psClosed || status == psLocked || !cart) {
        // Clears one pixel more on each side than the cart branch does, since nothing else is
        // drawn in the box in this state.
        p.fillRect(24, 6, TextAreaWidth + 2, 53, ColourFromValue(faces::kSunkenColour));
        const QFont font = faces::FaceFont(16, true);
        const QString empty = QStringLiteral("Empty");
        const int w = kit_.TextWidth(font, empty), h = kit_.TextHeight(font);
        p.setFont(font);
        p.setPen(ColourFromValue(faces::kFaceColour));
        // Centres the word in the text area, which starts at x = 25 and y = 7 and is 51 high. With
        // an area of 289 and a word of 49 the left edge is 25 + 120 = 145. drawText takes the
        // baseline, hence the added ascent, here and at the other texts.
        p.drawText(Whole(25 + (TextAreaWidth - w) / 2.0), Whole(7 + (51 - h) / 2.0) + QFontMetrics(font).ascent(), empty);
        shownLines_ << empty;
        update(21, 4, DisplayBoxWidth, 58);
        return;
    }
    // Collects what decides the mode caption. An empty result means the cart's lines are the main
    // content, and any other text is drawn large across them.
    faces::CaptionInputs in;
    in.ListMode = clsPlayer->ListMode();
    in.NumberHookItems = clsPlayer->BaseListPlayer() ? clsPlayer->BaseListPlayer()->NumberHookItems() : 0;
    in.PlayHookMode = clsPlayer->PlayHookMode();
    in.PreviewMode = clsPlayer->PreviewMode();
    in.FaceWidthTwips = width() * kit_.TwipsPerPixelX();
    in.TextAreaWidth = TextAreaWidth;
    in.HookEnd = cart->HookEnd;
    in.SecondsPlayed = clsPlayer->SecondsPlayed();
    const QString caption = faces::ModeCaption(in);

    p.fillRect(25, 7, std::max(0, TextAreaWidth), 51, ColourFromValue(faces::kSunkenColour));
    // The small font is used when a third line, the description, has to fit, or when the text area
    // is under 190 pixels, which for a cart of normal length means a face narrower than 301.
    const bool smallLines = TextAreaWidth < 190 ? true : displayDescription_;
    const QFont font = faces::FaceFont(smallLines ? 10 : 14, true);
    const int lineHeight = kit_.TextHeight(font), ascent = QFontMetrics(font).ascent();
    p.setFont(font);
    // Under a mode caption the cart's lines are drawn in the face colour, so that the caption,
    // drawn later in the caption colour, stands out over them.
    p.setPen(ColourFromValue(caption.isEmpty() ? captionColour_ : faces::kFaceColour));
    QString prefix;
    int prefixWidth = 0;
    // With the description on, the reference goes in front of the title, and its width becomes the
    // indent of the artist and description lines, so they start below the title itself. Without
    // the description it gets a line of its own further down.
    if (displayHDReference_ && displayDescription_) {
        prefix = cart->Reference + QStringLiteral(":");
        prefixWidth = kit_.TextWidth(font, prefix);
    }
    const QString title = FitText(prefix + cart->ItemTitle, TextAreaWidth, font);
    p.drawText(25, 5 + ascent, title);
    // The second line moves up by 2 pixels to tighten the block. With a line height of 16 the
    // three lines start at 5, 19 and 35.
    int y = 5 + lineHeight - 2;
    // In the large font the artist line leaves 52 pixels free at its right end. In an area of 289
    // without a prefix it may use 237 pixels, and in the small font all 289. The indent is taken
    // off too, or the line would run past the area.
    const int artistRoom = (smallLines ? TextAreaWidth : TextAreaWidth - 52) - prefixWidth;
    const QString artist = FitText(cart->ArtistName(1), artistRoom, font);
    p.drawText(25 + prefixWidth, y + ascent, artist);
    shownLines_ << title << artist;
    y += lineHeight;
    if (displayDescription_) {
        const QString line = FitText(cart->description(1), TextAreaWidth - 52 - prefixWidth, font);
        p.drawText(25 + prefixWidth, y + ascent, line);
        shownLines_ << line;
    } else if (displayHDReference_) {
        const QFont small = faces::FaceFont(10, true);
        p.setFont(small);
        p.drawText(25, 45 + QFontMetrics(small).ascent(), cart->Reference);
        shownLines_ << cart->Reference;
    }
    // The caption is drawn last, over the lines, and is centred in the whole display box (from x =
    // 21, 58 high) instead of in the text area.
    if (!caption.isEmpty()) {
        const QFont big = faces::FaceFont(24, true);
        p.setFont(big);
        p.setPen(ColourFromValue(captionColour_));
        const int w = kit_.TextWidth(big, caption), h = kit_.TextHeight(big);
        p.drawText(Whole(21 + (DisplayBoxWidth - w) / 2.0), Whole(4 + (58 - h) / 2.0) + QFontMetrics(big).ascent(),
                   caption);
        shownCaption_ = caption;
    }
    update(21, 4, DisplayBoxWidth, 58);
}

// ---- the transport buttons' pictures -----------------------------------------------

QImage uPlayer3::ComposeButtonPicture(const QString& key) const {
    const int w = picButtonSize.width(), h = picButtonSize.height();
    // The two end pieces are 10 pixels wide each, so a button of 18 pixels or less gets a null
    // picture. Callers have to expect that result.
    if (w <= 18 || h <= 0) return QImage();
    const auto& store = frmGraphicsHolder::Instance();
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(ColourFromValue(faces::kFaceColour));
    QPainter p(&picture);
    p.drawImage(QPoint(0, 0), store.Picture(QStringLiteral("picButtonLeft")), QRect(0, 0, 10, h));
    p.drawImage(QPoint(w - 10, 0), store.Picture(QStringLiteral("picButtonRight")), QRect(0, 0, 10, h));
    const QImage& middle = store.Picture(QStringLiteral("picButtonMiddle"));
    // Tiles the middle between the ends in steps of 10 and cuts the last piece to fit. For a width
    // of 76 the tiles start at 10, 20, 30, 40, 50 and 60, and the last is 6 wide because the right
    // end begins at 66.
    for (int x = 10; x <= w - 10; x += 10) {
        const int piece = std::min(10, w - 10 - x);
        if (piece > 0) p.drawImage(QPoint(x, 0), middle, QRect(0, 0, piece, h));
    }
    const auto& images = store.List(QStringLiteral("imgListPlayerButtons"));
    images.Draw(p, key, (w - images.ImageWidth()) / 2, (h - images.ImageHeight()) / 2);
    return picture;
}

void uPlayer3::UpdateButtonPictures() {
    // A face without a player is treated as closed.
    const enPlayerStatus status = clsPlayer ? clsPlayer->Status() : psClosed;
    bool ejectEnabled = true;
    // While playing, the host is asked whether the eject button may be used. It answers by writing
    // through the reference, so its slot must run before emit returns (a direct connection).
    // Without an answer the button stays enabled.
    if (status == psPlaying) emit CheckButtonEnabledState(psClosed, ejectEnabled);
    const faces::TransportPictures pictures =
        faces::TransportPictureKeys(status, clsPlayer && clsPlayer->UseLoop(), ejectEnabled);
    // When the rule has no pictures for this status the buttons keep the ones they have.
    if (!pictures.valid) return;
    // The order here must match the order of pictures.keys, since the two are paired by index.
    HoverCommand* buttons[] = {hovPlay, hovPause, hovCue, hovEject};
    for (int i = 0; i < 4; ++i) {
        const faces::ButtonKeys& keys = pictures.keys[size_t(i)];
        const QImage hover = ComposeButtonPicture(keys.Hover);
        buttons[i]->SetPictures(ComposeButtonPicture(keys.Normal), hover, hover);
    }
}

// ---- times, countdown, bar and marker ------------------------------------------------

void uPlayer3::drawBarFill(int32_t length, int32_t colour) {
    // A call with the length already shown does nothing. Growth from 100 to 103 repaints only the
    // 3 pixels from x = 106. Shrinking from 103 to 40 first clears from x = 46 to the bar's end
    // and repaints that stretch.
    if (length == LastPlayedBarEnd) return;
    QPainter p(&face_);
    int repaintFrom = 6 + std::max(0, std::min(length, LastPlayedBarEnd));
    int repaintTo = 6 + std::max(length, LastPlayedBarEnd);
    // A last length of -1 means that what the bar shows is not to be relied on, so everything
    // right of the new fill is cleared even when the bar grows.
    if (length < LastPlayedBarEnd || LastPlayedBarEnd == -1) {
        p.fillRect(length + 6, 66, PositionBarWidth + 7 - (length + 6), 9, ColourFromValue(faces::kSunkenColour));
        repaintTo = PositionBarWidth + 7;
        repaintFrom = length + 6;
    }
    if (length > 0) p.fillRect(6, 66, length, 9, ColourFromValue(colour));
    // A change of colour shows along the whole fill; otherwise only the
    // pixels that changed are shown again.
    if (colour != lastFillColour_) repaintFrom = 6;
    lastFillColour_ = colour;
    LastPlayedBarEnd = length;
    update(repaintFrom, 66, std::max(0, repaintTo - repaintFrom), 9);
}

void uPlayer3::UpdateTimeDisplay() {
    if (!clsPlayer) return;
    const std::shared_ptr<cHardDiskItem> cart = clsPlayer->hdItem();
    // From 3600 seconds, one hour, the times need the longer formats. Without a cart the last
    // setting is kept.
    if (cart) LongCart = cart->AudioLength() >= 3600;
    const enPlayerStatus status = clsPlayer->Status();
    QString played, remaining;
    if (status != psClosed) {
        const auto& dt = helpers::DateTime();
        played = dt.FormatSeconds(clsPlayer->SecondsPlayed(), LongCart ? helpers::fsElapsedLong : helpers::fsElapsed);
        // The remaining time runs to the extro while that lies ahead, and to the end of the audio
        // afterwards. With 20 seconds to the extro and 30 to the end the label shows 20.
        const float left = clsPlayer->SecondsRemainingExtro() > 0 ? clsPlayer->SecondsRemainingExtro()
                                                                   : clsPlayer->SecondsRemaining();
        remaining = dt.FormatSeconds(left, LongCart ? helpers::fsRemainingLong : helpers::fsRemaining);
    }
    faces::PositionInputs in;
    in.Section = clsPlayer->Section();
    in.SecondsPlayed = clsPlayer->SecondsPlayed();
    in.SecondsRemainingExtro = clsPlayer->SecondsRemainingExtro();
    if (cart) {
        in.IntroEnd = cart->IntroEnd();
        in.Extro = cart->Extro();
        in.AudioLength = cart->AudioLength();
    }
    // The rule looks at the present mode as well as the position, so its answer is a change to
    // make (show, hide or leave the box) and not a state to set each time.
    const faces::PositionDisplay shown = faces::DisplayForPosition(in, largeTimeMode_);
    if (shown.BoxAction == faces::PositionDisplay::Box::Show) {
        picLargeTime->setPixmap(QPixmap::fromImage(list("imgPlayerLarge").Image(QLatin1String(shown.BoxPicture))));
        ShowLargeTime(shown.WantedMode);
    } else if (shown.BoxAction == faces::PositionDisplay::Box::Hide) {
        // With true this calls UpdateTimeDisplay again from inside. largeTimeMode_ is already
        // ltmHidden by then, so the nested pass decides from the new mode.
        HideLargeTime(true);
    }
    // The Shown fields hold the text last written to each label. Position events come often, and
    // most leave a text as it was, so the labels are written only on a difference.
    if (shown.Countdown != ShownLargeTime) {
        lblLargeTime->setText(shown.Countdown);
        ShownLargeTime = shown.Countdown;
    }
    if (played != ShownTimePlayed) {
        lblTimePlayed->setText(played);
        ShownTimePlayed = played;
    }
    if (remaining != ShownTimeRemaining) {
        lblTimeRemaining->setText(remaining);
        ShownTimeRemaining = remaining;
        // During the intro countdown ShowLargeTime has hidden the remaining time label, so the
        // time is put in front of the ending description instead.
        if (largeTimeMode_ == ltmIntro && cart) setEndingText(remaining + cart->EndTypeDescription(true));
    }
    // Without a fill the length is still passed on, but in the sunken colour, so the bar looks
    // empty while LastPlayedBarEnd keeps following the position.
    if (shown.HasFill) drawBarFill(faces::FillLength(shown.Percentage, PositionBarWidth), shown.FillColour);
    else drawBarFill(faces::FillLength(shown.Percentage, PositionBarWidth), faces::kSunkenColour);
    const double total = clsPlayer->TotalPercentagePlayed();
    // The marker runs over the whole cart, unlike the fill, which uses the percentage from the
    // display rule. At 25 percent of a bar of 388 it stands at 97, and the clamp keeps it on the
    // bar for percentages outside 0 to 100.
    const int32_t m = std::clamp(Whole(total / 100.0 * PositionBarWidth), 0, std::max(0, PositionBarWidth));
    if (m != LastMarkerPosition) {
        // While the user drags the marker only the position is recorded, so that playback does not
        // pull the marker away from the pointer.
        if (!MarkerDragging) picPosition->move(m + MarkerOffset, MarkerTop);
        LastMarkerPosition = m;
    }
}

void uPlayer3::ShowLargeTime(enLargeTimeMode mode) {
    if (!clsPlayer) return;
    // The mode is recorded before the hook test, so in hook play the face counts as being in this
    // mode although the box stays hidden and the time labels stay visible.
    largeTimeMode_ = mode;
    if (clsPlayer->PlayHookMode()) return;
    lblTimePlayed->hide();
    lblTimeRemaining->hide();
    // The box grows to the left by the same 24 pixels that DrawFace takes off the display box. On
    // a face of 400 it spans 323 to 378, and 299 to 378 for a long cart.
    const int wider = LongCart ? 24 : 0;
    picLargeTime->setGeometry(width() - 77 - wider, 6, 55 + wider, 55);
    lblLargeTime->setGeometry(0, 0, picLargeTime->width(), picLargeTime->height());
    picLargeTime->show();
    picLargeTime->raise();
}

void uPlayer3::HideLargeTime(bool redraw) {
    // Set first, because the redraw at the end runs UpdateTimeDisplay, which reads it.
    largeTimeMode_ = ltmHidden;
    lblTimePlayed->show();
    lblTimeRemaining->show();
    lblLargeTime->clear();
    picLargeTime->setPixmap(QPixmap());
    picLargeTime->hide();
    // Takes the remaining time out of the ending text again, now that the label for it is back.
    setEndingText(clsPlayer && clsPlayer->hdItem() ? clsPlayer->hdItem()->EndTypeDescription(false) : QString());
    // onClosed passes false because it empties the labels and brings the background up to date
    // itself.
    if (redraw) {
        DrawFace();
        UpdateTimeDisplay();
    }
}

void uPlayer3::setEndingText(const QString& text) { setText(lblEnding, text); }

void uPlayer3::setMeters(int32_t left, int32_t right) {
    nctLeftLevel->SetMeterLevel(left);
    nctRightLevel->SetMeterLevel(right);
}

// ---- the player's events ------------------------------------------------------------

void uPlayer3::onOpened() {
    const std::shared_ptr<cHardDiskItem> cart = clsPlayer ? clsPlayer->hdItem() : nullptr;
    if (!cart) return;
    hovSweep->show();
    lblEnding->show();
    DrawDisplayBox();
    if (!MarkerDragging) picPosition->move(MarkerOffset, MarkerTop);
    picPosition->show();
    // Forgets what was shown for the previous cart, so the next UpdateTimeDisplay writes each text
    // that is not empty and places the marker. The -1 also keeps DrawFace from painting the old
    // fill again.
    ShownTimePlayed.clear();
    ShownTimeRemaining.clear();
    ShownLargeTime.clear();
    LastPlayedBarEnd = -1;
    LastMarkerPosition = -1;
    LongCart = cart->AudioLength() >= 3600;
    const int32_t labelWidth = LongCart ? 82 : 58;
    // A new layout is needed only when the label width changes between 58 and 82, that is, between
    // a normal and a long cart.
    if (labelWidth != TimeLabelWidth) {
        TimeLabelWidth = labelWidth;
        LayOut();
    }
    setEndingText(cart->EndTypeDescription(false));
    hovInfo->setVisible(hasNotes(*cart));
    setMeters(0, 0);
}

void uPlayer3::onCued() {
    picPosition->show();
    UpdateTimeDisplay();
    setMeters(0, 0);
    // Sweeping needs another player, so cueing brings the button up only in a set of more than
    // one.
    iPlayerCallback* set = clsPlayer ? clsPlayer->ParentPlayers() : nullptr;
    if (set && set->NumberPlayers() > 1) hovSweep->show();
}

void uPlayer3::onClosed() {
    hovSweep->hide();
    hovInfo->hide();
    onLinkCleared();
    HideLargeTime(false);
    // The bar shows nothing for a closed player.
    drawBarFill(0, faces::kSunkenColour);
    // Set after the bar has been emptied, so that the next fill clears the rest of the bar
    // whatever its length.
    LastPlayedBarEnd = -1;
    LastMarkerPosition = -1;
    // At the normal width the places are right and only the box has to change to "Empty". After a
    // long cart LongCart must be false before LayOut, because the widths of the display box and
    // the large time box depend on it.
    if (TimeLabelWidth == 58) {
        DrawDisplayBox();
    } else {
        LongCart = false;
        TimeLabelWidth = 58;
        LayOut();
    }
    picPosition->hide();
    // Labels and remembered texts are emptied together so that they agree for the next cart. The
    // ending text has to go here too, since HideLargeTime may have just written it.
    ShownTimePlayed.clear();
    ShownTimeRemaining.clear();
    ShownLargeTime.clear();
    lblEnding->clear();
    lblTimePlayed->clear();
    lblTimeRemaining->clear();
    lblLargeTime->clear();
    setMeters(0, 0);
}

void uPlayer3::onLocked() {
    picLocked->show();
    picLocked->raise();
}

void uPlayer3::onUnlocked() { picLocked->hide(); }

void uPlayer3::onPlayerEvent(int32_t code) {
    // The codes listed are the ones that refresh the four transport pictures. Other codes leave
    // them alone.
    switch (code) {
    case peLocked:
    case peUnLocked:
    case pePlaying:
    case pePaused:
    case peCued:
    case peOpened:
    case peClosed:
    case peLoopCompleted: UpdateButtonPictures(); break;
    default: break;
    }
}

void uPlayer3::onLevelChanged(int16_t left, int16_t right) {
    // Levels that arrive while the player is cued or holds no cart are shown as zero.
    const bool live = clsPlayer && clsPlayer->Status() != psCued && clsPlayer->hdItem();
    setMeters(faces::MeterValue(live ? left : 0), faces::MeterValue(live ? right : 0));
}

void uPlayer3::onLinked(cBasePlayer* linked) {
    const auto& small = list("imgSmallButtons");
    // Linking swaps the two pictures, so the button rests on "supersweep" and onLinkCleared puts
    // "dissupersweep" back as its normal one.
    hovSweep->SetPictures(small.Image(QStringLiteral("supersweep")), small.Image(QStringLiteral("supersweep")),
                          small.Image(QStringLiteral("dissupersweep")));
    QString tip = QStringLiteral("Linked to Player ");
    // With player 2 holding a cart titled News the tip reads "Linked to Player 2-News". Without a
    // cart it ends after the dash.
    if (linked) {
        tip += QString::number(linked->Reference()) + QStringLiteral("-");
        if (linked->hdItem()) tip += linked->hdItem()->ItemTitle;
    }
    hovSweep->SetToolTipText(tip);
}

void uPlayer3::onLinkCleared() {
    const auto& small = list("imgSmallButtons");
    hovSweep->SetPictures(small.Image(QStringLiteral("dissupersweep")), small.Image(QStringLiteral("supersweep")),
                          small.Image(QStringLiteral("supersweep")));
    hovSweep->SetToolTipText(QStringLiteral("SuperSweep"));
}

void uPlayer3::onReserved(const QString& caption) {
    pnlReserved->SetCaption(caption);
    pnlReserved->show();
    // Puts the panel above parts that were raised earlier, such as the large time box.
    pnlReserved->raise();
}

void uPlayer3::onReservationCleared() {
    pnlReserved->SetCaption(QString());
    pnlReserved->hide();
}

} // namespace orvale
