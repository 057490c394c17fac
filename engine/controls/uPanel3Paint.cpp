// The bevelled panel's face: painted whole into the back buffer and shown in
// one block, so a repaint never shows a half-drawn state; and the drops it
// passes on to its host.
#include "engine/controls/frmGraphicsHolder.h"
#include "platform/VbMouse.h"
#include "engine/controls/uPanel3.h"
#include "engine/core/SystemColour.h"
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QStringList>
#include <algorithm>

namespace orvale {
namespace {

// Both sides share this margin, because each caption line is centred in the full width.
constexpr int kCaptionMargin = 8;    // the caption wraps to the width less this
constexpr int kPictureOffset = 6;    // the picture's top and the caption's bottom gap
// These two values are the header's default face colours crossed over: a disabled caption on a
// pressed face takes the default released colour and the other way round, so on default faces it
// stays distinct from its background.
constexpr int32_t kDisabledPressedText = 0x00D1A89F;
constexpr int32_t kDisabledReleasedText = 0x00B1775B;

const QString kLineBreak = QStringLiteral("\r\n");

// Red sits in the lowest byte, so 0x00B1775B gives red 0x5B, green 0x77 and blue 0xB1; the top
// byte is dropped.
QColor rgbColour(int32_t colour) {
    const auto value = static_cast<uint32_t>(colour);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// The width of a text is that of its widest line.
int textWidth(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(kLineBreak)) widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// An empty text still splits into one empty line, so it measures one line high.
int textHeight(const QFontMetrics& metrics, const QString& text) {
    return int(text.split(kLineBreak).size()) * metrics.height();
}

// Strips blanks only. QString::trimmed would also eat a CR LF at the end of the text built so far
// and lose a break the caption contains.
QString trimBlanks(const QString& text) {
    qsizetype first = 0, last = text.size();
    while (first < last && text[first] == QLatin1Char(' ')) ++first;
    while (last > first && text[last - 1] == QLatin1Char(' ')) --last;
    return text.mid(first, last - first);
}

// The metrics of the font as the widget shows it.
QFontMetrics metricsFor(const QFont& font, const QWidget* widget) { return QFontMetrics(font, widget); }

// Fills lines greedily: a face 100 pixels wide gives a limit of 92. A caption that fits, or has no
// blank to break at, comes back unchanged, doubled blanks included. The test takes the widest line
// of the whole text so far, so once a single word exceeds the limit, each later word starts a line
// of its own.
QString wrapWith(const QFontMetrics& metrics, const QString& caption, int scaleWidth) {
    const int limit = scaleWidth - kCaptionMargin;
    if (textWidth(metrics, caption) <= limit || !caption.contains(QLatin1Char(' '))) return caption;
    const QStringList words = caption.split(QLatin1Char(' '));
    QString wrapped = words.first();
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& word = words[i];
        // The test measures the text with the next word joined on directly;
        // the line then gets the word after a single blank.
        if (textWidth(metrics, wrapped + word) <= limit)
            wrapped = trimBlanks(wrapped) + QLatin1Char(' ') + word;
        else
            wrapped = trimBlanks(wrapped) + kLineBreak + word;
    }
    return wrapped;
}

} // namespace

// Measures without a widget, whereas paintCaption measures for this panel's own device; the breaks
// can differ where the two resolutions do.
QString uPanel3::WrapCaption(const QString& caption, const QFont& font, int scaleWidth) {
    return wrapWith(QFontMetrics(font), caption, scaleWidth);
}

QRect uPanel3::PictureRect() const { return HasPicture ? imgpic->geometry() : QRect(); }

// Needs imgpic to exist even when there is no picture. A 32 by 32 picture on a 100 by 60 panel
// goes to (34, 6) above a caption and to (34, 14) without one.
void uPanel3::placePicture() {
    const QSize size = imgpic->size();
    if (!caption_.isEmpty())
        imgpic->move((width() - size.width()) / 2, kPictureOffset);
    else
        imgpic->move((width() - size.width()) / 2, (height() - size.height()) / 2);
}

// The picture is moved at once because it is a child widget whose geometry PictureRect reads
// directly; only the painting of the face is put off.
void uPanel3::DrawPanel() {
    placePicture();
    faceStale_ = true;
    update();
}

void uPanel3::paintFace() const {
    if (!faceStale_) return;
    faceStale_ = false;
    const QRect faceRect(0, 0, std::max(0, width()), std::max(0, height()));
    // At least one pixel each way, since a QImage of zero size is null and no painter can open on
    // it.
    QImage face(faceRect.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // The buffer paints text at the widget's resolution.
    const int dotsPerMeter = qRound(logicalDpiX() / 0.0254);
    // At 96 dots per inch this is 96 / 0.0254, rounded to 3780. A font sized in points then comes
    // out as large as the widget metrics that wrapped and centred it.
    face.setDotsPerMeterX(dotsPerMeter);
    face.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    RECT box{0, 0, faceRect.width(), faceRect.height()};
    // Only the value 1 counts as pressed; any other value gets the released face.
    if (value_ == 1) {
        int32_t fill = pressedInnerColour_;
        if (displayPressedBevel_) {
            // The painter lives in this block alone, so it has closed before paintCaption opens
            // another on the same image, which takes one active painter at a time.
            QPainter painter(&face);
            controls::frmGraphicsHolder::Instance().DrawSmallInnerBox(painter, box, fill);
        } else {
            face.fill(rgbColour(fill));
        }
    } else {
        int32_t fill = unPressedInnerColour_;
        if (displayUnPressedBevel_) {
            QPainter painter(&face);
            controls::frmGraphicsHolder::Instance().DrawOuterBox(painter, box, fill);
        } else {
            face.fill(rgbColour(fill));
        }
    }
    // Cleared before the caption test, so a panel without a caption reports no lines.
    paintedLines_.clear();
    if (!caption_.isEmpty()) paintCaption(face);
    face_ = face;
}

void uPanel3::paintCaption(QImage& face) const {
    const QFontMetrics metrics = metricsFor(font_, this);
    QColor colour = ColourFromValue(textColour_);
    if (!isEnabled()) colour = rgbColour(value_ == 1 ? kDisabledPressedText : kDisabledReleasedText);

    const QString text = wrapWith(metrics, caption_, width());
    const int blockHeight = textHeight(metrics, text);
    // With a picture the block hangs from the bottom, otherwise it is centred. Two lines of 15
    // pixels on a panel 60 high start at 60 - 6 - 30 = 24, or at 15.
    double y = HasPicture ? double(height() - kPictureOffset - blockHeight) : (height() - blockHeight) / 2.0;

    QPainter painter(&face);
    painter.setFont(font_);
    painter.setPen(colour);
    for (const QString& line : text.split(kLineBreak)) {
        const double x = (width() - metrics.horizontalAdvance(line)) / 2.0;
        // drawText places the baseline, so the ascent is added to the line's top.
        painter.drawText(QPointF(x, y + metrics.ascent()), line);
        paintedLines_.append(line);
        y += metrics.height();
    }
}

void uPanel3::paintEvent(QPaintEvent*) {
    paintFace();
    QPainter painter(this);
    painter.drawImage(0, 0, face_);
}

// The picture is placed before the signal goes out, so a handler of Resize already reads the new
// PictureRect.
void uPanel3::resizeEvent(QResizeEvent*) {
    DrawPanel();
    emit Resize();
}

// The host chooses the unit of drag positions: with "twip" in any letter case, pixel 10 is
// reported as 150; otherwise, or without a host, positions stay in pixels.
bool uPanel3::dragInTwips() const {
    const QWidget* host = HostOf(this);
    return host && host->property("ScaleUnits").toString().toLower() == QStringLiteral("twip");
}

namespace {

int32_t effectOf(Qt::DropAction action) {
    switch (action) {
    case Qt::CopyAction: return 1;
    case Qt::MoveAction: return 2;
    default: return 0;
    }
}

// Move wins when a handler leaves both bits set, as in effect 3.
Qt::DropAction actionOf(int32_t effect) {
    if (effect & 2) return Qt::MoveAction;
    if (effect & 1) return Qt::CopyAction;
    return Qt::IgnoreAction;
}

// The drag-over states: entering, leaving, moving over.
constexpr int16_t kDragEnter = 0, kDragLeave = 1, kDragOver = 2;

} // namespace

// The handler answers through the effect reference, which is read back as soon as emit returns, so
// it must be connected directly. Without a handler a proposed copy or move stands; 0 refuses the
// drag.
void uPanel3::dragEnterEvent(QDragEnterEvent* event) {
    int32_t effect = effectOf(event->proposedAction());
    const double scale = dragInTwips() ? 15.0 : 1.0;
    const QPointF at = event->position();
    emit OLEDragOver(event->mimeData(), effect, platform::vb::MouseButtonCode(event->buttons()), platform::vb::ShiftCode(event->modifiers()),
                     float(at.x() * scale), float(at.y() * scale), kDragEnter);
    event->setDropAction(actionOf(effect));
    if (effect) event->accept();
    else event->ignore();
}

void uPanel3::dragMoveEvent(QDragMoveEvent* event) {
    int32_t effect = effectOf(event->proposedAction());
    const double scale = dragInTwips() ? 15.0 : 1.0;
    const QPointF at = event->position();
    emit OLEDragOver(event->mimeData(), effect, platform::vb::MouseButtonCode(event->buttons()), platform::vb::ShiftCode(event->modifiers()),
                     float(at.x() * scale), float(at.y() * scale), kDragOver);
    event->setDropAction(actionOf(effect));
    if (effect) event->accept();
    else event->ignore();
}

// Leaving carries no data, so handlers of OLEDragOver must expect a null Data in this state;
// whatever effect they set is dropped.
void uPanel3::dragLeaveEvent(QDragLeaveEvent*) {
    int32_t effect = 0;
    emit OLEDragOver(nullptr, effect, 0, 0, 0.0f, 0.0f, kDragLeave);
}

void uPanel3::dropEvent(QDropEvent* event) {
    int32_t effect = effectOf(event->proposedAction());
    const double scale = dragInTwips() ? 15.0 : 1.0;
    const QPointF at = event->position();
    emit OLEDragDrop(event->mimeData(), effect, platform::vb::MouseButtonCode(event->buttons()), platform::vb::ShiftCode(event->modifiers()),
                     float(at.x() * scale), float(at.y() * scale));
    event->setDropAction(actionOf(effect));
    // Accepted even for effect 0; the drop action set above then carries the refusal.
    event->accept();
}

} // namespace orvale
