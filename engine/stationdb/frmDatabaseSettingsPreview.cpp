// The log preview of the station settings dialog: two rows painted with the
// engine's small box painters, one as the log shows an entry and one as it
// shows the highlighted entry, each with its caption in the working font and
// colour and its two buttons placed at its ends.
#include "engine/controls/cGraphicsRenderer.h"
#include "engine/stationdb/frmDatabaseSettings.h"
#include "cartbank/OleColour.h"
#include "platform/VbText.h"
#include <QFontMetrics>
#include <QPainter>
#include <cstdint>
#include <QPushButton>

namespace orvale {
namespace {

constexpr int32_t kPreviewBackColour = 11630427;   // red 91, green 119, blue 177
constexpr int32_t kRowOuterColour = 13740191;      // red 159, green 168, blue 209

int32_t halfEven(double value) { return int32_t(platform::vb::RoundHalfEven(value)); }

// The rectangle moved 40 pixels in at the sides and 4 at the top and bottom.
RECT shrunk(RECT r) {
    r.Left += 40;
    r.Right -= 40;
    r.Top += 4;
    r.Bottom -= 4;
    return r;
}

// The two buttons of a row at the ends of its inner rectangle, as tall as it
// less 4 pixels, keeping their widths.
void placeButtons(QPushButton* left, QPushButton* right, const RECT& inner) {
    const int height = inner.Bottom - inner.Top - 4;
    left->setGeometry(inner.Left + 2, inner.Top + 2, left->width(), height);
    right->setGeometry(inner.Right - 2 - right->width(), inner.Top + 2, right->width(), height);
}

// The caption centred across the picture and within the row's inner rectangle.
void writeCentred(QPainter& painter, const QString& text, int width, const RECT& inner) {
    const QFontMetrics metrics(painter.font());
    const int x = (width - metrics.horizontalAdvance(text)) / 2;
    const int y = inner.Top + ((inner.Bottom - inner.Top) - metrics.height()) / 2;
    painter.drawText(x, y + metrics.ascent(), text);
}

} // namespace

LogPreviewPicture::LogPreviewPicture(QWidget* parent) : QWidget(parent) {}

QImage& LogPreviewPicture::Image() {
    if (image_.size() != size()) {
        image_ = QImage(size(), QImage::Format_RGB32);
        image_.fill(OleColourToQColor(kPreviewBackColour));
    }
    return image_;
}

void LogPreviewPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
}

void frmDatabaseSettings::DrawLogPreview() {
    QImage& image = picLog->Image();
    const int width = image.width();
    const int height = image.height();
    image.fill(OleColourToQColor(kPreviewBackColour));
    QPainter painter(&image);
    cGraphicsRenderer renderer;
    QFont font = painter.font();
    font.setBold(workingFont_.bold());
    font.setItalic(workingFont_.italic());
    font.setFamily(workingFont_.family());
    font.setPointSizeF(workingFont_.pointSizeF() > 0 ? workingFont_.pointSizeF() : 12);

    RECT upper{0, 0, width, halfEven(height / 2.0 - 2)};
    int32_t fill = kRowOuterColour;
    renderer.DrawSmallOuterBox(painter, upper, fill);
    RECT upperInner = shrunk(upper);
    fill = kPreviewBackColour;
    renderer.DrawSmallInnerBox(painter, upperInner, fill);
    placeButtons(cmdSelectLogFont, cmdLogTextColour, upperInner);
    painter.setPen(OleColourToQColor(logTextColour_));
    painter.setFont(font);
    writeCentred(painter, QStringLiteral("Preview of the Log display"), width, upperInner);

    RECT lower{0, halfEven(height / 2.0 + 2), width, height};
    fill = kRowOuterColour;
    renderer.DrawSmallOuterBox(painter, lower, fill);
    RECT lowerInner = shrunk(lower);
    fill = highlightBackColour_;
    renderer.DrawSmallInnerBox(painter, lowerInner, fill);
    placeButtons(cmdLogHighlightBackColour, cmdLogHighlightTextColour, lowerInner);
    painter.setPen(OleColourToQColor(highlightTextColour_));
    writeCentred(painter, QStringLiteral("Preview of the highlighted Log item"), width, lowerInner);
    painter.end();
    picLog->update();
}

} // namespace orvale
