// Field rules shared by the library's forms.
#include "cartbank/FormFields.h"
#include "components/helpers/GeneralHelper.h"
#include "platform/VbText.h"
#include <QKeyEvent>
#include <QLineEdit>

namespace orvale::forms {

double LeadingNumber(const QString& text) { return platform::vb::Val(text); }

int32_t ClampedWholeNumber(const QString& text, double low, double high) {
    // Rounding comes before the clamp: "2.5" gives 2 and "3.5" gives 4, and a text without a
    // number counts as 0, which then rises to low if low is above 0. The cast relies on low and
    // high both lying within the int32_t range.
    const double whole = platform::vb::RoundHalfEven(LeadingNumber(text));
    return static_cast<int32_t>(helpers::General().ClampNumber(whole, low, high));
}

QString ClampedWholeNumberText(const QString& text, double low, double high) {
    return QString::number(ClampedWholeNumber(text, low, high));
}

bool FilterTypedKey(QWidget* box, QKeyEvent* event, int32_t mode) {
    const QString typed = event->text();
    // Keys without a character (arrows, function keys) are not typed keys.
    if (typed.size() != 1 || typed.at(0).unicode() > 255)
        return false;
    const int16_t key = static_cast<int16_t>(typed.at(0).unicode());
    const int16_t kept = helpers::General().FilterKey(key, mode);
    if (kept == key)
        return false;
    // A result of 0 drops the key, so nothing is inserted. Any other value goes in at the cursor,
    // replacing a selection as typing would.
    if (kept != 0) {
        if (auto* line = qobject_cast<QLineEdit*>(box))
            line->insert(QString(QChar(static_cast<char16_t>(kept))));
    }
    return true;
}

} // namespace orvale::forms
