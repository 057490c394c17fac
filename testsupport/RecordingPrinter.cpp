/*
 * Logs each text with the page and font in force when it is drawn.
 */
#include "testsupport/RecordingPrinter.h"
#include <QStringList>

namespace orvale::testing {

void RecordingPrinter::drawText(double x, double y, const QString& text) {
    if (text.isEmpty()) return;
    // With FailAtText 3, two texts are recorded and the third throws before it is stored.
    if (FailAtText > 0 && int(Texts.size()) + 1 == FailAtText) throw PrinterError(QStringLiteral("Printer out of paper"));
    Texts.push_back({Pages, x, y, text, FontBold, FontSize, FontUnderline});
}

QStringList RecordingPrinter::Printed() const {
    QStringList texts;
    for (const Text& t : Texts) texts << t.text;
    return texts;
}

} // namespace orvale::testing
