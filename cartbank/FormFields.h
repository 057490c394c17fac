// Small field rules the library's forms share: the leading number of a text
// box, the key filter on typed keys and select-all when a box gets the focus,
// and the tab control of a fixed-size dialog.
#pragma once
#include <QString>
#include <QTabWidget>
#include <cstdint>

class QKeyEvent;
class QWidget;

namespace orvale::forms {

// The number at the start of the text (0 when there is none).
double LeadingNumber(const QString& text);
// The leading number rounded half to even and held within low..high, as
// decimal text.
QString ClampedWholeNumberText(const QString& text, double low, double high);
// The leading number rounded half to even and held within low..high.
int32_t ClampedWholeNumber(const QString& text, double low, double high);

// Passes a typed key of a text box through the general helper's key filter
// in the given mode.  True when the key was dropped or replaced (the event is
// then consumed); false when it goes on as typed.
bool FilterTypedKey(QWidget* box, QKeyEvent* event, int32_t mode);

// The tab control of a fixed-size dialog: as large as its largest page,
// whichever page is in front.  Qt asks only the pages that hold word-wrapped
// text for their height at a given width, so a dialog sized around a plain
// tab control would shrink on those pages and cut the others.
class FixedTabWidget : public QTabWidget {
public:
    using QTabWidget::QTabWidget;
    bool hasHeightForWidth() const override { return false; }
};

} // namespace orvale::forms
