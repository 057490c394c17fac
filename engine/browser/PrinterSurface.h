// A printer as the list printing draws on it: positions in twips, a current
// position that text printing moves on (a line end returns it to the left
// edge of the next line), a font with bold, size and underline, lines, pages
// and the end of the document.  A device failure is reported by throwing
// PrinterError from the operation; the printing catches it.
//
// QPrinterSurface prints on a Qt printer (or any paged device, a PDF writer
// say); tests use the recording surface in testsupport.
#pragma once
#include "engine/export.h"
#include <QFont>
#include <QString>
#include <memory>
#include <stdexcept>

class QPagedPaintDevice;
class QPainter;

namespace orvale {

class HVORVALE3_EXPORT PrinterError : public std::runtime_error {
public:
    explicit PrinterError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

class HVORVALE3_EXPORT PrinterSurface {
public:
    virtual ~PrinterSurface();

    virtual QString DeviceName() const = 0;
    // Twips per printer pixel, across and down.
    virtual double TwipsPerPixelX() const = 0;
    virtual double TwipsPerPixelY() const = 0;
    virtual double PageWidth() const = 0;    // twips
    virtual double PageHeight() const = 0;

    double CurrentX = 0;
    double CurrentY = 0;
    bool FontBold = false;
    double FontSize = 10;      // points
    bool FontUnderline = false;
    int DrawWidth = 1;         // printer pixels

    // Prints at the current position and moves it on.
    void Print(const QString& text, bool lineEnd);
    // Draws a line; the current position is then its end.
    void Line(double x1, double y1, double x2, double y2, int32_t colour);
    // The current position returns to the page's top left.
    void NewPage();
    virtual void EndDoc() = 0;
    // Gives the document up (a failed print), where the device can.
    virtual void Abort() {}

    // In twips, in the current font.
    virtual double TextWidth(const QString& text) const = 0;
    virtual double TextHeight() const = 0;
    // The longest leading part of the text that fits the width in the current font.
    QString ShortenToWidth(const QString& text, double width) const;

protected:
    virtual void drawText(double x, double y, const QString& text) = 0;
    virtual void drawLine(double x1, double y1, double x2, double y2, int32_t colour) = 0;
    virtual void newPage() = 0;
    QFont currentFont() const;
};

// A printer surface over a Qt paged device, painted as it goes.
class HVORVALE3_EXPORT QPrinterSurface : public PrinterSurface {
public:
    // The device stays the caller's; its painter starts on first use.
    QPrinterSurface(QPagedPaintDevice& device, QString deviceName);
    ~QPrinterSurface() override;
    // The application's default printer; its own device.
    static std::unique_ptr<PrinterSurface> DefaultPrinter();

    QString DeviceName() const override { return name_; }
    double TwipsPerPixelX() const override;
    double TwipsPerPixelY() const override;
    double PageWidth() const override;
    double PageHeight() const override;
    void EndDoc() override;
    void Abort() override;
    double TextWidth(const QString& text) const override;
    double TextHeight() const override;

protected:
    void drawText(double x, double y, const QString& text) override;
    void drawLine(double x1, double y1, double x2, double y2, int32_t colour) override;
    void newPage() override;

private:
    QPainter& painter();

    QPagedPaintDevice& device_;
    QString name_;
    std::unique_ptr<QPainter> painter_;
    std::shared_ptr<void> owned_;   // a device this surface made itself
};

} // namespace orvale
