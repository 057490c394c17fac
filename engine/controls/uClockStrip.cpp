// The clock strip: properties, painting from the picture store's frame
// pieces, the clock's three modes, the pop-up menu and the auto-play item.
#include "engine/controls/uClockStrip.h"
#include "cartbank/OleColour.h"
#include "cartbank/PropertyBag.h"
#include "components/helpers/DateTimeHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "engine/controls/frmGraphicsHolder.h"
#include "engine/core/LocalisationFN.h"
#include "engine/playout/cAutoPlay.h"
#include "platform/VbMouse.h"
#include "platform/VbText.h"
#include <QAction>
#include <QCursor>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <cmath>

namespace orvale {

namespace {

constexpr int32_t kWhite = 0x00FFFFFF;
// A 32 pixel icon with a margin of 3 on each side.
constexpr int kLogoSize = 38;

// Asked for on each use instead of being kept, since the store can be unloaded and Instance() then
// loads it again.
const controls::frmGraphicsHolder& store() { return controls::frmGraphicsHolder::Instance(); }

// The label gets an opaque picture with the strip's colour already behind the icon: imgList32 is a
// masked list, so the colour shows through where the icon is transparent.
QImage logoPicture() {
    QImage logo(kLogoSize, kLogoSize, QImage::Format_RGB32);
    logo.fill(OleColourToQColor(uClockStrip::kStripColour));
    QPainter painter(&logo);
    store().List(QStringLiteral("imgList32")).Draw(painter, QStringLiteral("halvernlogo"), 3, 3);
    return logo;
}

} // namespace

uClockStrip::uClockStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("uClockStrip"));
    InitialiseLocaleInfo();
    captionFont_ = NewFontObject();
    subTitleFont_ = NewFontObject();
    timeFont_ = NewFontObject();
    setAcceptDrops(true);

    // Only prepared here; showEvent starts it and hideEvent stops it. Four ticks a second keep the
    // display at most about a quarter of a second late, and UpdateClock skips the drawing while
    // the text stays the same.
    tmrClock = new QTimer(this);
    tmrClock->setObjectName(QStringLiteral("tmrClock"));
    tmrClock->setInterval(250);
    connect(tmrClock, &QTimer::timeout, this, &uClockStrip::UpdateClock);
    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setPixmap(QPixmap::fromImage(logoPicture()));
    imgLogo->resize(kLogoSize, kLogoSize);
    // Lets clicks on the logo pass to the strip, which otherwise would miss them and not open its
    // menu there.
    imgLogo->setAttribute(Qt::WA_TransparentForMouseEvents);

    mnuPopupClock = new QMenu(this);
    mnuPopupClock->setObjectName(QStringLiteral("mnuPopupClock"));
    mnuDisplayClock = mnuPopupClock->addAction(QStringLiteral("Display &Clock"));
    mnuDisplayCountDown = mnuPopupClock->addAction(QStringLiteral("Display Count&down"));
    mnuAutoPlayItemSep = mnuPopupClock->addSeparator();
    mnuDisplayAutoPlayItem = mnuPopupClock->addAction(QStringLiteral("AutoPlay: (No Cart loaded)"));
    // Stays disabled until AutoPlayChanged reports a loaded item, so the auto-play mode cannot be
    // chosen from the menu before that.
    mnuDisplayAutoPlayItem->setEnabled(false);
    mnuAutoPlayRemove = mnuPopupClock->addAction(QStringLiteral("Remove the Auto-Play item"));
    mnuAutoPlayRemove->setVisible(false);
    for (QAction* a : {mnuDisplayClock, mnuDisplayCountDown, mnuDisplayAutoPlayItem}) a->setCheckable(true);
    connect(mnuDisplayClock, &QAction::triggered, this, [this] { SetClockDisplayMode(cdmNormal); });
    connect(mnuDisplayCountDown, &QAction::triggered, this, [this] { SetClockDisplayMode(cdmCountDown); });
    connect(mnuDisplayAutoPlayItem, &QAction::triggered, this, [this] { SetClockDisplayMode(cdmAutoPlay); });
    // Leaves the menu entries alone; they change when the Changed signal arrives with an empty
    // reference.
    connect(mnuAutoPlayRemove, &QAction::triggered, this, [this] {
        if (autoPlay_) autoPlay_->ClearItem();
    });
    resize(600, 66);
}

uClockStrip::~uClockStrip() = default;

// ------------------------------------------------------------ properties

void uClockStrip::InitProperties() {
    // Sets the fields directly, without a repaint or signal for each. The same defaults appear in
    // ReadProperties and WriteProperties, and a change to one has to be made in all three.
    captionFont_ = MakeFontObject(QStringLiteral("Arial"), 12, true);
    subTitleFont_ = MakeFontObject(QStringLiteral("Arial"), 8, false);
    timeFont_ = MakeFontObject(QStringLiteral("Arial"), 24, true);
    dropHeight_ = 25;
    dropWidth_ = 150;
    captionTextColour_ = subTitleTextColour_ = timeTextColour_ = kWhite;
    clockDisplayCaption_ = cdsNo;
    displayTopEdge_ = true;
    backColour_ = kStripColour;
    // Comes last because it may run UpdateClock, which uses the fonts and colours set above. It
    // does nothing if the mode is already normal.
    SetClockDisplayMode(cdmNormal);
}

void uClockStrip::ReadProperties(iPropertyBag& bag) {
    props::ReadFont(bag, QStringLiteral("CaptionFont"), captionFont_);
    props::ReadFont(bag, QStringLiteral("SubTitleFont"), subTitleFont_);
    props::ReadFont(bag, QStringLiteral("TimeFont"), timeFont_);
    clockDisplayCaption_ = props::ReadLong(bag, QStringLiteral("ClockDisplayCaption"), cdsNo);
    caption_ = props::ReadText(bag, QStringLiteral("Caption"), QString());
    dropHeight_ = props::ReadLong(bag, QStringLiteral("DropHeight"), 25);
    dropWidth_ = props::ReadLong(bag, QStringLiteral("DropWidth"), 150);
    displayTopEdge_ = props::ReadBool(bag, QStringLiteral("DisplayTopEdge"), true);
    captionTextColour_ = props::ReadLong(bag, QStringLiteral("CaptionTextColour"), kWhite);
    subTitleTextColour_ = props::ReadLong(bag, QStringLiteral("SubTitleTextColour"), kWhite);
    timeTextColour_ = props::ReadLong(bag, QStringLiteral("TimeTextColour"), kWhite);
    backColour_ = props::ReadLong(bag, QStringLiteral("BackColour"), kStripColour);
    // Read last for the same reason as in InitProperties: a changed mode draws the clock with the
    // values just loaded.
    SetClockDisplayMode(props::ReadLong(bag, QStringLiteral("ClockDisplayMode"), cdmNormal));
}

void uClockStrip::WriteProperties(iPropertyBag& bag) const {
    props::WriteFont(bag, QStringLiteral("CaptionFont"), captionFont_);
    props::WriteFont(bag, QStringLiteral("SubTitleFont"), subTitleFont_);
    props::WriteFont(bag, QStringLiteral("TimeFont"), timeFont_);
    props::Write(bag, QStringLiteral("ClockDisplayMode"), clockDisplayMode_, int32_t(cdmNormal));
    props::Write(bag, QStringLiteral("CaptionTextColour"), captionTextColour_, kWhite);
    props::Write(bag, QStringLiteral("SubTitleTextColour"), subTitleTextColour_, kWhite);
    props::Write(bag, QStringLiteral("TimeTextColour"), timeTextColour_, kWhite);
    props::Write(bag, QStringLiteral("ClockDisplayCaption"), clockDisplayCaption_, int32_t(cdsNo));
    props::Write(bag, QStringLiteral("Caption"), caption_, QString());
    // The bag holds the drop area in pixels, while the DropHeight and DropWidth properties speak
    // twips. The 25 and 150 here are therefore pixels and must not be converted.
    props::Write(bag, QStringLiteral("DropHeight"), dropHeight_, 25);
    props::Write(bag, QStringLiteral("DropWidth"), dropWidth_, 150);
    props::Write(bag, QStringLiteral("DisplayTopEdge"), displayTopEdge_, true);
    props::Write(bag, QStringLiteral("BackColour"), backColour_, kStripColour);
}

// Paints before the signal, so a listener already finds the new look in the surface.
void uClockStrip::repaintAndNotify(const QString& name) {
    PaintStrip();
    emit PropertyChanged(name);
}

void uClockStrip::SetCaptionFont(const FontObject& font) {
    // Keeps the old font when given none, because PaintStrip reads the font through captionFont_
    // without a check.
    if (!font) return;
    captionFont_ = font;
    captionFont_->Charset = LocaleCharset();
    repaintAndNotify(QStringLiteral("CaptionFont"));
}

void uClockStrip::SetSubTitleFont(const FontObject& font) {
    // UpdateClock uses this font unchecked whenever a subtitle is shown, so an empty one is turned
    // away.
    if (!font) return;
    subTitleFont_ = font;
    subTitleFont_->Charset = LocaleCharset();
    repaintAndNotify(QStringLiteral("SubTitleFont"));
}

void uClockStrip::SetTimeFont(const FontObject& font) {
    // Each clock drawing measures and writes with this font, hence the same guard as above.
    if (!font) return;
    timeFont_ = font;
    timeFont_->Charset = LocaleCharset();
    repaintAndNotify(QStringLiteral("TimeFont"));
}

void uClockStrip::SetCaptionTextColour(int32_t colour) {
    captionTextColour_ = colour;
    repaintAndNotify(QStringLiteral("CaptionTextColour"));
}

void uClockStrip::SetSubTitleTextColour(int32_t colour) {
    subTitleTextColour_ = colour;
    repaintAndNotify(QStringLiteral("SubTitleTextColour"));
}

void uClockStrip::SetTimeTextColour(int32_t colour) {
    timeTextColour_ = colour;
    repaintAndNotify(QStringLiteral("TimeTextColour"));
}

// Converts the stored pixels for the host: 25 pixels are 375 twips at 15 per pixel.
int32_t uClockStrip::DropHeight() const { return Whole(dropHeight_ * kit_.TwipsPerPixelY()); }
int32_t uClockStrip::DropWidth() const { return Whole(dropWidth_ * kit_.TwipsPerPixelX()); }

void uClockStrip::SetDropWidth(int32_t twips) {
    // The limits apply to the twips, before the conversion: 3000 twips pass unchanged and become
    // 200 pixels at 15 per pixel.
    const int32_t limited = helpers::General().ClampLong(twips, 6, 10000);
    dropWidth_ = Whole(limited / kit_.TwipsPerPixelX());
    repaintAndNotify(QStringLiteral("DropWidth"));
}

void uClockStrip::SetClockDisplayMode(int32_t mode) {
    if (mode == clockDisplayMode_) return;
    // Forgets the last text so that UpdateClock draws again even if the new mode gives the same
    // digits.
    clockText_.clear();
    clockDisplayMode_ = mode;
    // A mode outside the three is still stored and announced, but leaves the check marks as they
    // are. The test relies on cdmNormal being the lowest of the three values and cdmAutoPlay the
    // highest.
    if (mode >= cdmNormal && mode <= cdmAutoPlay) {
        mnuDisplayClock->setChecked(mode == cdmNormal);
        mnuDisplayCountDown->setChecked(mode == cdmCountDown);
        mnuDisplayAutoPlayItem->setChecked(mode == cdmAutoPlay);
    }
    UpdateClock();
    emit PropertyChanged(QStringLiteral("ClockDisplayMode"));
    emit ClockDisplayModeChanged(mode);
}

void uClockStrip::SetDisplayTopEdge(bool display) {
    displayTopEdge_ = display;
    repaintAndNotify(QStringLiteral("DisplayTopEdge"));
}

void uClockStrip::SetClockDisplayCaption(int32_t caption) {
    if (caption == clockDisplayCaption_) return;
    clockDisplayCaption_ = caption;
    clockText_.clear();
    repaintAndNotify(QStringLiteral("ClockDisplayCaption"));
}

void uClockStrip::SetCaption(const QString& caption) {
    caption_ = caption;
    repaintAndNotify(QStringLiteral("Caption"));
}

void uClockStrip::SetBackColour(int32_t colour) {
    // Used only for the bar at the bottom left; the rest of the strip is filled with kStripColour.
    backColour_ = colour;
    repaintAndNotify(QStringLiteral("BackColour"));
}

cAutoPlay* uClockStrip::AutoPlay() const { return autoPlay_; }

void uClockStrip::SetAutoPlay(cAutoPlay* autoPlay) {
    // Cuts the old object's signals first, so it can no longer change the menu, and setting the
    // same object twice leaves one connection. Passing null just detaches.
    if (autoPlay_) disconnect(autoPlay_, nullptr, this, nullptr);
    autoPlay_ = autoPlay;
    if (autoPlay_) connect(autoPlay_, &cAutoPlay::Changed, this, &uClockStrip::AutoPlayChanged);
}

void uClockStrip::AutoPlayChanged(const QString& Reference, const QString& Caption, float) {
    // An empty reference means that nothing is loaded. The display mode is not touched, so a strip
    // in auto-play mode keeps counting, then with whatever length the object reports.
    const bool loaded = !Reference.isEmpty();
    mnuDisplayAutoPlayItem->setText(loaded ? QStringLiteral("AutoPlay: ") + Caption
                                           : QStringLiteral("AutoPlay: (No Cart loaded)"));
    mnuDisplayAutoPlayItem->setVisible(true);
    mnuDisplayAutoPlayItem->setEnabled(loaded);
    mnuAutoPlayRemove->setVisible(loaded);
    mnuAutoPlayItemSep->setVisible(true);
}

// ------------------------------------------------------------ painting

QString uClockStrip::CutToRoom(const QString& text, const QFont& font, double room) const {
    // Cuts the text to the longest beginning that fits, measuring the whole beginning each time
    // because character widths need not simply add up. With 10 pixels per character and room for
    // 35, "Import" becomes "Imp".
    if (kit_.TextWidth(font, text) <= room) return text;
    QString fit;
    for (const QChar c : text) {
        if (kit_.TextWidth(font, fit + c) > room) break;
        fit += c;
    }
    // If not even the first character fits, the whole text is returned uncut, so the result is
    // empty only for an empty text.
    return fit.isEmpty() ? text : fit;
}

void uClockStrip::copyPiece(QPainter& painter, const QString& name, int x, int y, int w, int h) {
    // An edge run can end on a length of 0, and a small strip can give negative sizes; such pieces
    // are skipped.
    if (w <= 0 || h <= 0) return;
    painter.drawImage(QPoint(x, y), store().Picture(name), QRect(0, 0, w, h));
}

// A run of edge pieces, one every 3 pixels, each as long as the smaller of 3
// and what is left to the run's end.
void uClockStrip::edgeRun(QPainter& painter, const QString& name, bool across, int fixed, int from, int runEnd) {
    // From 3 to 10 this gives pieces at 3 and 6 of length 3 and one at 9 of length 1. When p lands
    // on runEnd the length is 0 and copyPiece drops it; a run that starts beyond its end draws
    // nothing.
    for (int p = from; p <= runEnd; p += 3) {
        const int length = std::min(3, runEnd - p);
        if (across) copyPiece(painter, name, p, fixed, length, 3);
        else copyPiece(painter, name, fixed, p, 3, length);
    }
}

// Draws the complete strip into surface_, which paintEvent only copies. Later steps lie over
// earlier ones, so the order matters: background, corners, bar, edges, wave, caption and finally
// the clock. The numbers below are for 600 x 66 pixels with a drop area of 150 x 25.
void uClockStrip::PaintStrip() {
    const int W = width(), H = height(), Dw = dropWidth_, Dh = dropHeight_;
    // At least one pixel each way, since an image without pixels would be null, could not be
    // painted on, and would look to UpdateClock as if nothing had been painted yet.
    if (surface_.size() != size()) surface_ = QImage(std::max(W, 1), std::max(H, 1), QImage::Format_RGB32);
    surface_.fill(OleColourToQColor(kStripColour));
    {
        // This painter must be gone before UpdateClock opens its own, as an image accepts one
        // painter at a time; the block ends it.
        QPainter p(&surface_);
        copyPiece(p, QStringLiteral("picOuterBottomRight"), W - 3, H - 3);
        copyPiece(p, QStringLiteral("picOuterBottomLeft"), W - Dw - 3, H - 3);
        if (displayTopEdge_) {
            copyPiece(p, QStringLiteral("picOuterTopLeft"), 0, 0);
            copyPiece(p, QStringLiteral("picOuterTopRight"), W - 3, 0);
            edgeRun(p, QStringLiteral("picOuterTop"), true, 0, 3, W - 3);
        } else {
            // The side runs below start at y 3. Without a top edge, side pieces fill the first 3
            // pixels in place of the corners, so the sides reach the upper border.
            copyPiece(p, QStringLiteral("picOuterLeft"), 0, 0);
            copyPiece(p, QStringLiteral("picOuterRight"), W - 3, 0);
        }
        // A QRect made from two points includes both, hence the extra - 1. The bar covers x 0 to
        // 445 and y 41 to 65.
        p.fillRect(QRect(QPoint(0, H - Dh), QPoint(W - Dw - 4 - 1, H - 1)), OleColourToQColor(backColour_));
        copyPiece(p, QStringLiteral("picOuterBottomLeft"), 0, H - Dh - 3);
        // The bottom edge has two levels: above the bar at y 38, from x 3 to 447, and at y 63
        // under the drop area, from 450 to 597. The left run at x 447 joins them.
        edgeRun(p, QStringLiteral("picOuterBottom"), true, H - Dh - 3, 3, W - Dw - 3);
        edgeRun(p, QStringLiteral("picOuterBottom"), true, H - 3, W - Dw, W - 3);
        edgeRun(p, QStringLiteral("picOuterLeft"), false, 0, 3, H - Dh - 3);
        edgeRun(p, QStringLiteral("picOuterLeft"), false, W - Dw - 3, H - Dh, H - 3);
        edgeRun(p, QStringLiteral("picOuterRight"), false, W - 3, 3, H - 3);
        // The picture is 47 x 28, so its right side ends at W - Dw and its bottom at H, over the
        // edge pieces already drawn there.
        p.drawImage(W - Dw - 47, H - 28, store().Picture(QStringLiteral("picClockStripWave")));

        const QFont& font = captionFont_->Font;
        // Depends on the logo's position, so resizeEvent has to move the logo first. With the logo
        // at x 548 the room is 548 - 3 - 150 - 3 = 392.
        const double room = imgLogo->x() - 3 - Dw - 3;
        paintedCaption_ = caption_.isEmpty() ? QString() : CutToRoom(caption_, font, room);
        if (!paintedCaption_.isEmpty()) {
            p.setFont(font);
            p.setPen(OleColourToQColor(captionTextColour_));
            // Centres the text in the part above the bar: a height of 19 gives (66 - 25 - 19) / 2
            // = 11. drawText expects the baseline, so the ascent is added.
            const double y = (H - Dh - kit_.TextHeight(font)) / 2.0;
            p.drawText(QPointF(9, y + QFontMetricsF(font).ascent()), paintedCaption_);
        }
    }
    update();
    // The fill above erased the clock too; with the old text forgotten, UpdateClock draws it again
    // instead of taking its shortcut.
    clockText_.clear();
    UpdateClock();
}

void uClockStrip::UpdateClock() {
    if (surface_.isNull()) return;   // nothing painted yet: the first paint draws the clock
    // the seconds since midnight, to the microsecond
    const double now = kit_.Now();
    // The day fraction is a binary number and may come out a hair below a full second. Without the
    // rounding, 01:00:00 could become 3599.9999999 and floor would show the second before.
    const double t = std::round((now - std::floor(now)) * 86400.0 * 1e6) / 1e6;
    const double hour = std::floor(t / 3600.0);
    // Seconds to the next full hour: at 10:59:30, t is 39570 and S is 39600 - 39570 = 30. Exactly
    // on the hour S is 3600, not 0.
    const double S = 3600.0 * (hour + 1) - t;
    QString text;
    switch (clockDisplayMode_) {
    case cdmNormal: text = helpers::DateTime().FormatSeconds(std::floor(t), 2); break;
    // Rounded up where the clock is rounded down, so both change at the same moment and add up to
    // the full hour: 39570.4 shows second 39570 with 30 left.
    case cdmCountDown: text = helpers::DateTime().FormatSeconds(std::ceil(S), 2); break;
    case cdmAutoPlay:
        // The time left until an item must start to end on the hour: 600 seconds to go and a
        // length of 180 give 420. The value falls below 0 once the item no longer fits. Without an
        // auto-play object this is the plain countdown.
        text = helpers::DateTime().FormatSeconds(std::ceil(S - (autoPlay_ ? autoPlay_->Length() : 0.0)), 202);
        break;
    default: break;
    }
    // Most ticks end here, as the text changes once a second. An unknown mode leaves the text
    // null, which does not take this way out, so its clock area is painted empty.
    if (text == clockText_ && !text.isNull()) {
        update();
        return;
    }
    clockText_ = text.isNull() ? QStringLiteral("") : text;
    // Counts real drawings, not the ticks that returned above.
    ++clockPaints_;
    const int W = width(), H = height(), Dw = dropWidth_;
    const int L = Whole(W - Dw - 6), R = Whole(imgLogo->x() - 1), B = Whole(H - 3);
    QPainter p(&surface_);
    // Clears the clock's own rectangle so that old digits do not show under new ones, without
    // repainting the frame. At 600 x 66 it covers x 444 to 546 and y 3 to 62.
    p.fillRect(QRect(QPoint(L, 3), QPoint(R - 1, B - 1)), OleColourToQColor(kStripColour));
    const bool subtitle = clockDisplayCaption_ != cdsNo;
    const QFont& timeFont = timeFont_->Font;
    const int th = kit_.TextHeight(timeFont);
    // With a subtitle the time moves up to y -2 to leave room below it. Otherwise it is centred
    // between 3 and B: for B 63 and a text height of 36, 3 + (60 - 36) / 2 = 15.
    const double y = subtitle ? -2 : 3 + ((B - 3) - th) / 2.0;
    // Both lines are centred on this x; with L 444 and R 547 it is 444 + 50 = 494.
    const int c = Whole((R - L - 3) / 2.0 + L);
    p.setFont(timeFont);
    p.setPen(OleColourToQColor(timeTextColour_));
    p.drawText(QPointF(Whole(c - kit_.TextWidth(timeFont, clockText_) / 2.0), y + QFontMetricsF(timeFont).ascent()),
               clockText_);
    if (subtitle) {
        const double today = std::floor(now);
        // The item's caption is used only when it is asked for and an auto-play object is set; in
        // all other cases the subtitle is today's date in the system's long form.
        QString sub = clockDisplayCaption_ == cdsAutoPlay && autoPlay_
                          ? autoPlay_->Caption()
                          : QLocale().toString(platform::vb::FromVbDate(today).date(), QLocale::LongFormat);
        const QFont& subFont = subTitleFont_->Font;
        sub = sub.isEmpty() ? sub : CutToRoom(sub, subFont, R - L);
        p.setFont(subFont);
        p.setPen(OleColourToQColor(subTitleTextColour_));
        const int sh = kit_.TextHeight(subFont);
        // Placed from the bottom up, so that the text's lower side meets B whatever the font's
        // height.
        p.drawText(QPointF(c - kit_.TextWidth(subFont, sub) / 2.0, B - sh + 1 + QFontMetricsF(subFont).ascent()), sub);
    }
    p.end();
    update();
}

void uClockStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Everything visible except the logo label is already in the surface, so uncovering the strip
    // neither recalculates nor redraws the clock.
    painter.drawImage(0, 0, surface_);
}

void uClockStrip::resizeEvent(QResizeEvent*) {
    // The same margin serves above, below and to the right of the logo: (66 - 38) / 2 = 14 puts it
    // at x 600 - 14 - 38 = 548. The move comes before PaintStrip because the caption's room and
    // the clock's right border are taken from it.
    const int m = Whole((height() - imgLogo->height()) / 2.0);
    imgLogo->move(width() - m - imgLogo->width(), m);
    PaintStrip();
    emit Resize();
}

// Paired with hideEvent, so a hidden strip does not tick.
void uClockStrip::showEvent(QShowEvent*) {
    // The clock runs in a running host, never in a form designer.
    if (!property("OrvaleDesignMode").toBool()) tmrClock->start();
}

void uClockStrip::hideEvent(QHideEvent*) { tmrClock->stop(); }

// ------------------------------------------------------------ mouse and drops

void uClockStrip::mousePressEvent(QMouseEvent* event) {
    // Positions go out in pixels here, unlike those of the drag signals, which may be in twips.
    emit MouseDown(platform::vb::MouseButtonCode(event->button()), platform::vb::ShiftCode(event->modifiers()),
                   float(event->position().x()), float(event->position().y()));
}

void uClockStrip::mouseReleaseEvent(QMouseEvent* event) {
    const float x = float(event->position().x());
    emit MouseUp(platform::vb::MouseButtonCode(event->button()), platform::vb::ShiftCode(event->modifiers()), x,
                 float(event->position().y()));
    // The menu opens over the right part only, for x above 450 at a width of 600, and for every
    // mouse button. The host gets MouseUp first, so its handler runs before the menu appears.
    if (x > width() - dropWidth_) mnuPopupClock->popup(QCursor::pos());
}

void uClockStrip::mouseDoubleClickEvent(QMouseEvent*) { emit DblClick(); }

// Shared by enter, move and drop: a negative state raises OLEDragDrop, the others OLEDragOver with
// that state, 0 for enter and 2 for move. The effect starts from the proposed action, and the
// value it holds after the signal is returned for the caller to apply.
int32_t uClockStrip::dragEffect(QDropEvent* event, int16_t state) {
    // Follows the scale of the host: 10 pixels become 150 where it counts in twips, at 15 per
    // pixel.
    const bool twips = dragdrop::HostScaleIsTwips(this);
    const float x = float(event->position().x() * (twips ? kit_.TwipsPerPixelX() : 1.0));
    const float y = float(event->position().y() * (twips ? kit_.TwipsPerPixelY() : 1.0));
    int32_t effect = dragdrop::EffectOf(event->proposedAction());
    const int16_t button = platform::vb::MouseButtonCode(event->buttons());
    const int16_t shift = platform::vb::ShiftCode(event->modifiers());
    if (state < 0) emit OLEDragDrop(event->mimeData(), effect, button, shift, x, y);
    else emit OLEDragOver(event->mimeData(), effect, button, shift, x, y, state);
    return effect;
}

void uClockStrip::dragEnterEvent(QDragEnterEvent* event) {
    const int32_t effect = dragEffect(event, 0);
    // Set before accept(), which keeps this action; acceptProposedAction() would put the proposed
    // one back. An effect of 0 refuses the drag.
    event->setDropAction(dragdrop::ActionOf(effect));
    effect ? event->accept() : event->ignore();
}

void uClockStrip::dragMoveEvent(QDragMoveEvent* event) {
    // Asked again on each move, so the answer can differ from one part of the strip to another.
    const int32_t effect = dragEffect(event, 2);
    event->setDropAction(dragdrop::ActionOf(effect));
    effect ? event->accept() : event->ignore();
}

void uClockStrip::dragLeaveEvent(QDragLeaveEvent*) {
    // Leaving carries no data and no position: the host hears the state.
    int32_t effect = 0;
    // State 1 stands for leaving. Handlers get a null data pointer with it and must look at the
    // state before using the data; the effect is not read afterwards.
    emit OLEDragOver(nullptr, effect, 0, 0, 0.0f, 0.0f, 1);
}

void uClockStrip::dropEvent(QDropEvent* event) {
    // The -1 is no drag state; it only selects the drop signal in dragEffect.
    const int32_t effect = dragEffect(event, -1);
    event->setDropAction(dragdrop::ActionOf(effect));
    effect ? event->accept() : event->ignore();
}

} // namespace orvale
