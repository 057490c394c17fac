// A text box that selects its whole text when it gets the focus, as every
// text box of the podcast tool's windows does.
#pragma once
#include <QLineEdit>
#include <QTimer>

namespace orvale {

class SelectingLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        // After the click that gave the focus, which would place the cursor.
        QTimer::singleShot(0, this, &QLineEdit::selectAll);
    }
};

} // namespace orvale
