/*
 * Closes gaps in the three title lines of each cart in a range and can merge the last two.
 * CompactTitleLines does the work on plain strings; ProcessCart feeds it a cart's lines with the
 * current merge choice and separator, and saves only when it reports a change.
 */
#include "tools/cartbatch/frmCaptionSqueeze.h"
#include "components/helpers/ControlHelper.h"
#include "tools/cartbatch/TitleLines.h"
#include "tools/common/frame/ToolFrame.h"
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>

namespace orvale {

tyApplicationInfo BankCaptionSqueezeApplication() {
    return BatchToolApplication(QStringLiteral("Orvale v3 Bank Caption Squeeze"),
                                QStringLiteral("Orvale Bank Caption Squeeze Tool"), QStringLiteral("BankCaptionSqueeze3"),
                                QStringLiteral("compacts the three title lines of a range of carts."));
}

// The steps run once, in order, each on the result of the one before, and a text rises by one line
// at most. "", B, C becomes B, C, "", while "", "", C becomes "", C, "".
bool CompactTitleLines(std::array<QString, 3>& lines, bool merge, const QString& separator) {
    bool changed = false;
    if (lines[0].isEmpty() && !lines[1].isEmpty()) {
        lines = {lines[1], lines[2], QString()};
        changed = true;
    }
    if (lines[1].isEmpty() && !lines[2].isEmpty()) {
        lines[1] = lines[2];
        lines[2].clear();
        changed = true;
    }
    if (merge && !lines[1].isEmpty() && !lines[2].isEmpty()) {
        lines[1] = lines[1] + separator + lines[2];
        lines[2].clear();
        changed = true;
    }
    return changed;
}

frmCaptionSqueeze::frmCaptionSqueeze(QWidget* parent)
    : BatchWindow({QStringLiteral("frmCaptionSqueeze"), QStringLiteral("Bank Caption Squeeze"), 3885, 2115, 50}, parent) {
    chkMergeLine2and3 = new QCheckBox(QStringLiteral("Merge Line 2 and 3 separated by:"), this);
    chkMergeLine2and3->setObjectName(QStringLiteral("chkMergeLine2and3"));
    chkMergeLine2and3->setGeometry(6, kOptionsTop, 240, 22);
    txtSeparator = new QLineEdit(QStringLiteral(" / "), this);
    txtSeparator->setObjectName(QStringLiteral("txtSeparator"));
    txtSeparator->setGeometry(26, kOptionsTop + 24, 60, 22);
    txtSeparator->setEnabled(false);
    txtSeparator->installEventFilter(this);
    // The clicked signal comes from clicks, not from setChecked, so code that sets the box must
    // enable the separator field itself.
    connect(chkMergeLine2and3, &QCheckBox::clicked, this,
            [this] { txtSeparator->setEnabled(chkMergeLine2and3->checkState() != Qt::Unchecked); });
}

bool frmCaptionSqueeze::eventFilter(QObject* watched, QEvent* event) {
    // Selecting the old separator on focus lets typing replace it. The event still goes on to the
    // base class, so the field gets its focus as usual.
    if (watched == txtSeparator && event->type() == QEvent::FocusIn) helpers::Controls().SelectAllText(txtSeparator);
    return BatchWindow::eventFilter(watched, event);
}

bool frmCaptionSqueeze::StartupChecks() { return CanEditCarts(false); }

QString frmCaptionSqueeze::Confirmation() const {
    return QStringLiteral("Are you sure you want to compact the titles on your Cartbank?");
}

// Only a cart the pass changed is written (each line trimmed) and counted.
bool frmCaptionSqueeze::ProcessCart(const QString& reference, cHardDiskItem& cart) {
    std::array<QString, 3> lines = ReadTitleLines(cart);
    if (!CompactTitleLines(lines, chkMergeLine2and3->checkState() != Qt::Unchecked, txtSeparator->text()))
        return false;
    // Trimming follows the pass and does not count as a change, so a cart with nothing but surplus
    // blanks at its line ends has already been left alone above. Blanks around a separator inside
    // a merged line stay.
    for (QString& line : lines) line = line.trimmed();
    WriteTitleLines(cart, lines);
    QString failure;
    const bool saved = SaveTitleLines(reference, cart, failure);
    if (!failure.isEmpty()) NotDone(failure);
    return saved;
}

} // namespace orvale
