/*
 * Re-maps the title, artist and description of a range of carts, each filled from whichever of the
 * three old lines its list names. The constructor builds the three lists, StartupChecks sets them
 * so that each line maps to itself, and ProcessCart reads a cart's lines, picks from them by the
 * lists and saves the result.
 */
#include "tools/cartbatch/frmCaptionShifter.h"
#include "tools/cartbatch/TitleLines.h"
#include "tools/common/frame/ToolFrame.h"
#include <QComboBox>
#include <QLabel>

namespace orvale {

tyApplicationInfo BankCaptionShifterApplication() {
    return BatchToolApplication(QStringLiteral("Orvale v3 Bank Caption Shifter"),
                                QStringLiteral("Orvale Bank Caption Shifter Tool"), QStringLiteral("BankCaptionShifter3"),
                                QStringLiteral("re-maps the three title lines of a range of carts."));
}

frmCaptionShifter::frmCaptionShifter(QWidget* parent)
    : BatchWindow({QStringLiteral("frmCaptionShifter"), QStringLiteral("Bank Caption Shifter"), 3885, 3120, 78}, parent) {
    const QStringList lines{QStringLiteral("Line 1"), QStringLiteral("Line 2"), QStringLiteral("Line 3")};
    // The last two parameters are references to the member pointers, so each call both builds a
    // row and sets the members the other methods use.
    auto row = [&](int i, const char* labelName, const QString& caption, const char* listName, QLabel*& label,
                   QComboBox*& list) {
        const int top = kOptionsTop + i * 26;
        label = new QLabel(caption, this);
        label->setObjectName(QLatin1String(labelName));
        label->setGeometry(6, top, 156, 22);
        list = new QComboBox(this);
        list->setObjectName(QLatin1String(listName));
        list->addItems(lines);
        list->setGeometry(164, top, 82, 22);
    };
    row(0, "lblTitle", QStringLiteral("Title comes from"), "cboTitle", lblTitle, cboTitle);
    row(1, "lblArtist", QStringLiteral("Artist comes from"), "cboArtist", lblArtist, cboArtist);
    row(2, "Label2", QStringLiteral("Description comes from"), "cboDescription", Label2, cboDescription);
}

bool frmCaptionShifter::StartupChecks() {
    if (!CanEditCarts(false)) return false;
    cboTitle->setCurrentIndex(0);
    cboArtist->setCurrentIndex(1);
    cboDescription->setCurrentIndex(2);
    return true;
}

QString frmCaptionShifter::Confirmation() const {
    return QStringLiteral("Are you sure you want to re-map the titles on your Cartbank?");
}

// Every cart is saved, changed or not, and counted when the save succeeds.
bool frmCaptionShifter::ProcessCart(const QString& reference, cHardDiskItem& cart) {
    const std::array<QString, 3> source = ReadTitleLines(cart);
    // A list with no selection has index -1, which the clamp turns into 0, the first line, keeping
    // the array access in range.
    auto chosen = [&](const QComboBox* list) { return source[size_t(std::clamp(list->currentIndex(), 0, 2))]; };
    WriteTitleLines(cart, {chosen(cboTitle), chosen(cboArtist), chosen(cboDescription)});
    QString failure;
    const bool saved = SaveTitleLines(reference, cart, failure);
    if (!failure.isEmpty()) NotDone(failure);
    return saved;
}

} // namespace orvale
