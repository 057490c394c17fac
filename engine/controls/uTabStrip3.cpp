// The tab strip: its properties, the redraw from the picture store's tab
// pieces, the rotated captions and the hit test of a press.
#include "engine/controls/uTabStrip3.h"
#include "cartbank/OleColour.h"
#include "cartbank/PropertyBag.h"
#include "components/helpers/GeneralHelper.h"
#include "engine/controls/frmGraphicsHolder.h"
#include "engine/core/LocalisationFN.h"
#include "platform/VbMouse.h"
#include <QMouseEvent>
#include <QPainter>

namespace orvale {
namespace {

constexpr int32_t kBackground = 0x00FFC0C0;
constexpr int32_t kDefaultTextColour = 0x00FFFFFF;
const QString kTabList = QStringLiteral("imgListTabs");

const controls::ImageList& tabPieces() { return controls::frmGraphicsHolder::Instance().List(kTabList); }

} // namespace

uTabStrip3::uTabStrip3(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("uTabStrip3"));
    InitialiseLocaleInfo();
    captions_ = QStringList{QStringLiteral("Caption 1")};
    font_ = NewFontObject();
    // At 15 twips a pixel, 5415 twips make 361 pixels.
    resize(kMinimumWidth, Whole(5415 / kit_.TwipsPerPixelY()));
    InitProperties();
}

uTabStrip3::~uTabStrip3() = default;

// Sets the state of a newly placed strip, which opens with its tabs on the left, whereas
// ReadProperties falls back to the right when no orientation is stored. The captions are filled up
// to three, so the constructor's "Caption 1" is followed by two empty ones.
void uTabStrip3::InitProperties() {
    font_ = MakeFontObject(QStringLiteral("Arial"), 12, true);
    displayOppositeEdge_ = true;
    orientation_ = tsoLeft;
    textColour_ = kDefaultTextColour;
    while (captions_.size() < 3) captions_.append(QString());
    selected_ = 1;
    resize(kMinimumWidth, height());
    UpdateDisplay();
}

// Fills the fields directly, without PropertyChanged and without a redraw; the loaded look appears
// with the next UpdateDisplay, such as that of a resize. The count must be read first, since it
// bounds both the captions and the selected tab.
void uTabStrip3::ReadProperties(iPropertyBag& bag) {
    props::ReadFont(bag, QStringLiteral("Font"), font_);
    const int tabs = props::ReadLong(bag, QStringLiteral("Tabs"), 3);
    // A stored count outside 1..100 (not written by this control) is limited.
    const int kept = std::clamp(tabs, 1, 100);
    captions_ = QStringList();
    for (int i = 1; i <= kept; ++i) captions_.append(props::ReadText(bag, QStringLiteral("Caption%1").arg(i), QString()));
    selected_ = int16_t(std::clamp<int32_t>(props::ReadLong(bag, QStringLiteral("SelectedTab"), 1), 1, kept));
    tabSize_ = props::ReadLong(bag, QStringLiteral("TabSize"), 0);
    orientation_ = enTabStripOrientation(props::ReadLong(bag, QStringLiteral("TabOrientation"), tsoRight));
    displayOppositeEdge_ = props::ReadBool(bag, QStringLiteral("DisplayOppositeEdge"), true);
    textColour_ = props::ReadLong(bag, QStringLiteral("TextColour"), kDefaultTextColour);
}

// Each default given here has to equal its counterpart in ReadProperties. Where the store leaves
// out a value equal to its default, loading then puts the same value back.
void uTabStrip3::WriteProperties(iPropertyBag& bag) const {
    props::WriteFont(bag, QStringLiteral("Font"), font_);
    props::Write(bag, QStringLiteral("TextColour"), textColour_, kDefaultTextColour);
    props::Write(bag, QStringLiteral("Tabs"), int(Tabs()), 3);
    for (int i = 1; i <= captions_.size(); ++i)
        props::Write(bag, QStringLiteral("Caption%1").arg(i), captions_.at(i - 1), QString());
    props::Write(bag, QStringLiteral("SelectedTab"), int(selected_), 1);
    props::Write(bag, QStringLiteral("TabSize"), tabSize_, 0);
    props::Write(bag, QStringLiteral("TabOrientation"), int32_t(orientation_), int32_t(tsoRight));
    props::Write(bag, QStringLiteral("DisplayOppositeEdge"), displayOppositeEdge_, true);
}

// ------------------------------------------------------------ properties

void uTabStrip3::SetFont(const FontObject& font) {
    // A null font is ignored, because drawCaption uses font_ without testing it.
    if (!font) return;
    font_ = font;
    font_->Charset = LocaleCharset();
    UpdateDisplay();
    emit PropertyChanged(QStringLiteral("Font"));
}

void uTabStrip3::SetTextColour(int32_t colour) {
    textColour_ = colour;
    UpdateDisplay();
    emit PropertyChanged(QStringLiteral("TextColour"));
}

// Shrinking discards captions from the end and pulls the selection back: going from five tabs to
// three with tab 5 selected loses captions 4 and 5 and selects tab 3. Growing again brings empty
// captions.
void uTabStrip3::SetTabs(int16_t tabs) {
    const int32_t count = helpers::General().ClampLong(tabs, 1, 100);
    while (captions_.size() > count) captions_.removeLast();
    while (captions_.size() < count) captions_.append(QString());
    selected_ = int16_t(helpers::General().ClampLong(selected_, 1, count));
    UpdateDisplay();
    emit PropertyChanged(QStringLiteral("Tabs"));
}

QString uTabStrip3::TabCaption(int16_t Index) const {
    return Index >= 1 && Index <= captions_.size() ? captions_.at(Index - 1) : QString();
}

void uTabStrip3::SetTabCaption(int16_t Index, const QString& caption) {
    // An index out of range is ignored without a redraw or signal.
    if (Index < 1 || Index > captions_.size()) return;
    captions_[Index - 1] = caption;
    UpdateDisplay();
    emit PropertyChanged(QStringLiteral("TabCaption"));
}

void uTabStrip3::SetCaption(const QString& caption) {
    // Writes to the selected tab, so the same call affects a different tab after the selection
    // moves.
    if (selected_ >= 1 && selected_ <= captions_.size()) captions_[selected_ - 1] = caption;
    UpdateDisplay();
    emit PropertyChanged(QStringLiteral("Caption"));
}

// Out-of-range numbers go to the nearest tab, which mousePressEvent relies on. PropertyChanged
// goes out even when the selection stays the same.
void uTabStrip3::SetSelectedTab(int16_t tab) {
    selected_ = int16_t(helpers::General().ClampLong(tab, 1, Tabs()));
    UpdateDisplay();
    emit PropertyChanged(QStringLiteral("SelectedTab"));
}

void uTabStrip3::SetTabSize(int32_t size) {
    // A size of 0 makes UpdateDisplay share the height among the tabs.
    tabSize_ = helpers::General().ClampLong(size, 0, 10000);
    UpdateDisplay();
    emit PropertyChanged(QStringLiteral("TabSize"));
}

void uTabStrip3::SetTabOrientation(enTabStripOrientation orientation) {
    orientation_ = orientation;
    UpdateDisplay();
    emit PropertyChanged(QStringLiteral("TabOrientation"));
}

void uTabStrip3::SetDisplayOppositeEdge(bool display) {
    displayOppositeEdge_ = display;
    UpdateDisplay();
    emit PropertyChanged(QStringLiteral("DisplayOppositeEdge"));
}

// ------------------------------------------------------------ drawing

void uTabStrip3::UpdateDisplay() {
    // Redraws the whole strip into surface_ and rebuilds the records of pieces and captions with
    // it. paintEvent only copies that image, so a change of any field that affects the look stays
    // invisible until this runs.
    const int W = width(), H = height();
    const int tabs = Tabs();
    tabStep_ = tabSize_ != 0 ? tabSize_ : Whole(double(H) / tabs);
    // At least one pixel each way, so that the painter can open on it.
    if (surface_.size() != size()) surface_ = QImage(std::max(W, 1), std::max(H, 1), QImage::Format_RGB32);
    surface_.fill(OleColourToQColor(kBackground));
    pieces_.clear();
    captionPlaces_.clear();
    QPainter painter(&surface_);
    int top = 0;
    for (int i = 1; i <= tabs; ++i) {
        const bool selected = i == selected_;
        // The first tab's top and the last tab's bottom take the edge keys, the seams between take
        // the tab keys. A lone tab is first and last at once and takes both.
        const QString topKey = i == 1 ? (selected ? QStringLiteral("topedgefull") : QStringLiteral("topedgehalf"))
                                      : (selected ? QStringLiteral("toptabfull") : QStringLiteral("toptabhalf"));
        const QString bottomKey =
            i == tabs ? (selected ? QStringLiteral("bottomedgefull") : QStringLiteral("bottomedgehalf"))
                      : (selected ? QStringLiteral("bottomtabfull") : QStringLiteral("bottomtabhalf"));
        const QString middleKey = selected ? QStringLiteral("fullwidth") : QStringLiteral("halfwidth");
        // Without a fixed size the last tab takes up what division left over: at a height of 100
        // with three tabs and a step of 33, it starts at 66 and is 34 long.
        const int length = tabSize_ > 0 ? tabSize_ : (i == tabs ? H - top : tabStep_);
        DrawTab(painter, i, topKey, bottomKey, middleKey, top, length, captions_.at(i - 1));
        top += tabStep_;
    }
    painter.end();
    update();
}

void uTabStrip3::drawPiece(QPainter& painter, const QString& key, int x, int y) {
    // The record keeps the order of drawing, in which a later piece covers an earlier one where
    // they overlap.
    pieces_.push_back(Piece{key, x, y});
    tabPieces().Draw(painter, key, x, y);
}

// Builds one tab from pieces of equal size, in order: the frame at its top, the tab's own top, the
// middle rows, the frame at its bottom and the tab's own bottom. The column of tabs stands at x 0
// for the left orientation and at the right end for the other, with the opposite edge across from
// it.
void uTabStrip3::DrawTab(QPainter& painter, int i, const QString& topKey, const QString& bottomKey,
                         const QString& middleKey, int top, int length, const QString& caption) {
    const controls::ImageList& list = tabPieces();
    const int W = width(), PW = list.ImageWidth(), PH = list.ImageHeight();
    const bool left = orientation_ == tsoLeft;
    const bool wide = W > PW;
    // The bottom piece is aligned to the tab's end, not to the rows. With pieces 10 high and a
    // length of 34, middles start at 10 and 20 and the bottom at 24, covering part of the last
    // middle; it must therefore be drawn after them.
    const int bottom = top + length - PH;
    const bool border = displayOppositeEdge_;
    // For the left orientation this is where the opposite edge goes, for the right one where the
    // tabs go. With a width of 120 and pieces 40 wide it is 80; a left strip without the opposite
    // edge gets 120, so pieces placed there fall outside the image while the top and bottom fill
    // runs the full width.
    const int edge = left ? (border ? Whole(helpers::General().LargerDouble(0, W - PW)) : W)
                          : Whole(helpers::General().LargerDouble(0, W - PW));
    const QString side = left ? QStringLiteral("left") : QStringLiteral("right");
    // A wide strip takes the "no" keys in either case, since its opposite edge is drawn from
    // separate pieces; a narrow one takes them only when that edge is off. The first tab,
    // selected, on a wide left strip starts with "leftnotopedgefull".
    const QString prefix = wide ? side + QStringLiteral("no") : side + (border ? QString() : QStringLiteral("no"));
    const bool first = i == 1, last = i == Tabs();
    // A strip whose pieces have no height has no rows to draw.
    const int step = PH > 0 ? PH : 1;
    // Never 0, or the loops that fill across the strip would not advance.
    const int across = PW > 0 ? PW : 1;

    if (left) {
        if (wide) {
            if (first) {
                // The fill runs under both ends: the corner and then the tab's top piece are drawn
                // over it, so neither may come earlier.
                for (int x = 0; x <= edge; x += across) drawPiece(painter, QStringLiteral("top"), x, top);
                if (border) drawPiece(painter, QStringLiteral("lefttopright"), W - PW, top);
            } else {
                drawPiece(painter, QStringLiteral("leftrightedge"), edge, top);
            }
        }
        drawPiece(painter, prefix + topKey, 0, top);
        // The row limit equals bottom, so no middle reaches past the tab's end. A tab no longer
        // than one piece gets no middle at all.
        for (int y = top + PH; PH > 0 && y <= top + length - PH; y += step) {
            drawPiece(painter, prefix + middleKey, 0, y);
            if (wide && border) drawPiece(painter, QStringLiteral("leftrightedge"), edge, y);
        }
        if (wide) {
            if (last) {
                if (border) drawPiece(painter, QStringLiteral("leftbottomright"), edge, bottom);
                for (int x = 0; x <= edge; x += across) drawPiece(painter, QStringLiteral("bottom"), x, bottom);
            } else {
                drawPiece(painter, QStringLiteral("leftrightedge"), edge, bottom);
            }
        }
        drawPiece(painter, prefix + bottomKey, 0, bottom);
    } else {
        if (wide) {
            if (first) {
                if (border) drawPiece(painter, QStringLiteral("righttopleft"), 0, top);
                // Starts one piece in when the opposite edge is shown, so that the fill leaves the
                // corner just drawn at x 0 uncovered. Its far end is covered by the tab's top
                // piece below.
                for (int x = border ? PW : 0; x <= edge; x += across) drawPiece(painter, QStringLiteral("top"), x, top);
            } else {
                drawPiece(painter, QStringLiteral("rightleftedge"), 0, top);
            }
        }
        drawPiece(painter, prefix + topKey, edge, top);
        for (int y = top + PH; PH > 0 && y <= top + length - PH; y += step) {
            if (wide && border) drawPiece(painter, QStringLiteral("rightleftedge"), 0, y);
            drawPiece(painter, prefix + middleKey, edge, y);
        }
        if (wide) {
            if (last) {
                if (border) drawPiece(painter, QStringLiteral("rightbottomleft"), 0, bottom);
                for (int x = border ? PW : 0; x <= edge; x += across)
                    drawPiece(painter, QStringLiteral("bottom"), x, bottom);
            } else {
                drawPiece(painter, QStringLiteral("rightleftedge"), 0, bottom);
            }
        }
        drawPiece(painter, prefix + bottomKey, edge, bottom);
    }
    // Drawn last so that it lies over the pieces; an empty caption leaves no entry in
    // captionPlaces_.
    if (!caption.isEmpty()) drawCaption(painter, i, top, length, caption);
}

void uTabStrip3::drawCaption(QPainter& painter, int i, int top, int length, const QString& caption) {
    // The face is always Arial; size, weight, slant, lines and character set
    // follow the strip's font.
    const QFont& source = font_->Font;
    QFont font(QStringLiteral("Arial"));
    // Points become twips and then pixels: 12 points are 240 twips, which is 16 pixels at 15 twips
    // a pixel. The floor of 1 is needed because QFont rejects a pixel size of 0 or less.
    font.setPixelSize(std::max(1, Whole(20.0 * source.pointSizeF() / kit_.TwipsPerPixelY())));
    font.setWeight(source.weight());
    font.setItalic(source.italic());
    font.setUnderline(source.underline());
    font.setStrikeOut(source.strikeOut());
    const int w = kit_.TextWidth(font, caption);
    const bool up = orientation_ == tsoLeft;
    const double x = up ? 2 : width() - 2;
    // The caption is centred along the tab from the end where it starts. With top 0, length 100
    // and a text 40 long, a left strip starts at 70 and reads up to 30, a right strip starts at 30
    // and reads down to 70.
    const double y = up ? top + length - (length - w) / 2.0 : top + (length - w) / 2.0;
    captionPlaces_.push_back(CaptionPlace{i, x, y, up});
    // The painter goes on to the next tab, so the shift and turn made here must be undone.
    painter.save();
    painter.setFont(font);
    painter.setPen(OleColourToQColor(textColour_));
    painter.translate(x, y);
    painter.rotate(up ? -90 : 90);
    // After the turn, the ascent moves the baseline inwards from the strip's side, so the text
    // begins 2 pixels from that side in both orientations.
    painter.drawText(QPointF(0, QFontMetricsF(font).ascent()), caption);
    painter.restore();
}

void uTabStrip3::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, surface_);
}

// ------------------------------------------------------------ size and mouse

void uTabStrip3::resizeEvent(QResizeEvent*) {
    // Returns before the redraw and the Resize signal, so a host hears only of the corrected size.
    // The second pass has the minimum width and does not come back here.
    if (width() < kMinimumWidth) {
        resize(kMinimumWidth, height());   // the size change that follows redraws
        return;
    }
    UpdateDisplay();
    emit Resize();
}

void uTabStrip3::mousePressEvent(QMouseEvent* event) {
    // Taken before MouseDown, whose handlers might move the selection, so Click reports the tab
    // that was selected when the press arrived.
    const int16_t previous = selected_;
    const float x = float(event->position().x()), y = float(event->position().y());
    emit MouseDown(platform::vb::MouseButtonCode(event->button()), platform::vb::ShiftCode(event->modifiers()), x, y);
    // Only the outer 20 pixels on the tabs' side select; a press elsewhere gives MouseDown alone.
    const bool onTabs = orientation_ == tsoLeft ? x <= 20 : x >= float(width()) - 20.0f;
    // A strip of tabs less than a pixel high has no tab under the pointer.
    if (!onTabs || tabStep_ <= 0) return;
    // With a step of 33, y 70 gives 70 / 33 + 1 = 3. In a strip of three tabs y 99 gives 4, which
    // SetSelectedTab brings back to 3. The cap keeps the number within 16 bits. Pressing the tab
    // already selected still emits Click.
    SetSelectedTab(int16_t(std::min<int32_t>(Whole(y) / tabStep_ + 1, 32767)));
    emit Click(previous);
}

void uTabStrip3::mouseReleaseEvent(QMouseEvent* event) {
    emit MouseUp(platform::vb::MouseButtonCode(event->button()), platform::vb::ShiftCode(event->modifiers()),
                 float(event->position().x()), float(event->position().y()));
}

// The base handler is not called; it would pass the second press to mousePressEvent and so repeat
// MouseDown and Click.
void uTabStrip3::mouseDoubleClickEvent(QMouseEvent*) { emit DblClick(); }

} // namespace orvale
