/*
 * Turns printing in twips into painting on a Qt paged device. The base class keeps the current
 * position and font settings and moves the position after each text or line; the device class
 * converts twips to device pixels at the moment of drawing. The painter starts with the first
 * drawing, page break or EndDoc(), and a refused start, page or end is thrown as PrinterError.
 */
#include "engine/browser/PrinterSurface.h"
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace orvale {

PrinterSurface::~PrinterSurface() = default;

QFont PrinterSurface::currentFont() const {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(FontSize);
    font.setBold(FontBold);
    font.setUnderline(FontUnderline);
    return font;
}

void PrinterSurface::Print(const QString& text, bool lineEnd) {
    drawText(CurrentX, CurrentY, text);
    if (lineEnd) {
        CurrentX = 0;
        CurrentY += TextHeight();
    } else {
        CurrentX += TextWidth(text);
    }
}

void PrinterSurface::Line(double x1, double y1, double x2, double y2, int32_t colour) {
    drawLine(x1, y1, x2, y2, colour);
    CurrentX = x2;
    CurrentY = y2;
}

void PrinterSurface::NewPage() {
    newPage();
    CurrentX = CurrentY = 0;
}

QString PrinterSurface::ShortenToWidth(const QString& text, double width) const {
    if (TextWidth(text) <= width) return text;
    qsizetype low = 0, high = text.size();
    while (low < high) {
        // Rounding mid up keeps the search moving: with low 3 and high 4 it tries 4, where
        // rounding down would try 3 forever. When not even one character fits, the result is
        // empty.
        const qsizetype mid = (low + high + 1) / 2;
        if (TextWidth(text.left(mid)) <= width) low = mid;
        else high = mid - 1;
    }
    return text.left(low);
}

QPrinterSurface::QPrinterSurface(QPagedPaintDevice& device, QString deviceName)
    : device_(device), name_(std::move(deviceName)) {}

QPrinterSurface::~QPrinterSurface() {
    // The painter must end here, because owned_ is declared after painter_ and so is destroyed
    // before it.
    if (painter_ && painter_->isActive()) painter_->end();
}

std::unique_ptr<PrinterSurface> QPrinterSurface::DefaultPrinter() {
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    const QString name = QPrinterInfo::defaultPrinterName();
    if (!name.isEmpty()) printer->setPrinterName(name);
    auto surface = std::make_unique<QPrinterSurface>(*printer, name);
    // The surface holds only a reference to its device, so it must also keep the printer alive.
    surface->owned_ = printer;
    return surface;
}

QPainter& QPrinterSurface::painter() {
    if (!painter_) {
        painter_ = std::make_unique<QPainter>();
        if (!painter_->begin(&device_))
            throw PrinterError(QStringLiteral("The printer could not start the document"));
    }
    return *painter_;
}

// An inch is 1440 twips: at 600 dots per inch a pixel is 2.4 twips, and a page 4800 pixels wide is
// 11520 twips.
double QPrinterSurface::TwipsPerPixelX() const { return 1440.0 / device_.logicalDpiX(); }
double QPrinterSurface::TwipsPerPixelY() const { return 1440.0 / device_.logicalDpiY(); }
double QPrinterSurface::PageWidth() const { return device_.width() * TwipsPerPixelX(); }
double QPrinterSurface::PageHeight() const { return device_.height() * TwipsPerPixelY(); }

double QPrinterSurface::TextWidth(const QString& text) const {
    return QFontMetricsF(currentFont(), &device_).horizontalAdvance(text) * TwipsPerPixelX();
}

double QPrinterSurface::TextHeight() const {
    return QFontMetricsF(currentFont(), &device_).height() * TwipsPerPixelY();
}

void QPrinterSurface::drawText(double x, double y, const QString& text) {
    QPainter& p = painter();
    p.setFont(currentFont());
    p.setPen(Qt::black);
    const QFontMetricsF metrics(currentFont(), &device_);
    // Qt places text by its baseline, while y is the top of the line, so the ascent is added.
    p.drawText(QPointF(x / TwipsPerPixelX(), y / TwipsPerPixelY() + metrics.ascent()), text);
}

void QPrinterSurface::drawLine(double x1, double y1, double x2, double y2, int32_t colour) {
    QPainter& p = painter();
    // The colour holds red in its lowest byte: 0x000000FF is red, 0x00FF0000 blue.
    p.setPen(QPen(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF), DrawWidth));
    p.drawLine(QPointF(x1 / TwipsPerPixelX(), y1 / TwipsPerPixelY()), QPointF(x2 / TwipsPerPixelX(), y2 / TwipsPerPixelY()));
}

void QPrinterSurface::newPage() {
    // A page break needs a started document, even when nothing has been drawn yet.
    painter();
    if (!device_.newPage()) throw PrinterError(QStringLiteral("The printer could not start a new page"));
}

void QPrinterSurface::EndDoc() {
    painter();
    if (!painter_->end()) throw PrinterError(QStringLiteral("The printer could not end the document"));
}

void QPrinterSurface::Abort() {
    // Aborting comes before the painter's end, which would otherwise finish the job normally.
    // Devices other than a QPrinter are just ended.
    if (auto* printer = dynamic_cast<QPrinter*>(&device_)) printer->abort();
    if (painter_ && painter_->isActive()) painter_->end();
}

} // namespace orvale
