// A printer surface that records what is printed on it, for tests of the
// list printing and its callers: every text with its place and font, every
// line, the pages, the end of the document and an abort.  Texts measure
// 100 twips a character and a line 240 twips; the page is a 12000 x 16000
// twips sheet at 15 twips a pixel.  A test may make it fail at its n-th text.
#pragma once
#include "engine/browser/PrinterSurface.h"
#include <QString>
#include <vector>

namespace orvale::testing {

class RecordingPrinter : public PrinterSurface {
public:
    struct Text {
        int page;
        double x, y;
        QString text;
        bool bold;
        double size;
        bool underline;
    };
    struct Line {
        int page;
        double x1, y1, x2, y2;
        int width;
    };

    double Width = 12000;
    double Height = 16000;
    int FailAtText = 0;   // 1-based; 0: never fails

    std::vector<Text> Texts;
    std::vector<Line> Lines;
    int Pages = 1;
    bool Ended = false;
    bool Aborted = false;

    QString DeviceName() const override { return QStringLiteral("Recording Printer"); }
    double TwipsPerPixelX() const override { return 15; }
    double TwipsPerPixelY() const override { return 15; }
    double PageWidth() const override { return Width; }
    double PageHeight() const override { return Height; }
    void EndDoc() override { Ended = true; }
    void Abort() override { Aborted = true; }
    double TextWidth(const QString& text) const override { return 100.0 * text.size(); }
    double TextHeight() const override { return 240; }

    // The non-empty texts printed, in order.
    QStringList Printed() const;

protected:
    void drawText(double x, double y, const QString& text) override;
    void drawLine(double x1, double y1, double x2, double y2, int32_t) override {
        Lines.push_back({Pages, x1, y1, x2, y2, DrawWidth});
    }
    void newPage() override { ++Pages; }
};

} // namespace orvale::testing
