/*
 * Edits one computer's name and network name in a dialog, and supplies a key filter for line
 * edits. A caller fills the boxes with SetComputerRecord, shows the dialog, then checks Cancelled
 * before taking the trimmed texts from GetComputerRecord. OK refuses a blank name and keeps the
 * dialog open, while the Cancel button, Escape and the close box all end in cmdCancel_Click, which
 * empties both boxes. Key presses pass through eventFilter first, which may swallow them before a
 * box sees them.
 */
#include "engine/settings/frmComputerDetails.h"
#include "Common/General/TextTrim.h"
#include "components/helpers/ControlHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "components/helpers/ModuleName.h"
#include "engine/core/LocalisationFN.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvale {

// True tells the calling event filter to swallow the key, either because it is dropped or because
// its replacement has already gone into the box here.
bool FilterTypedCharacter(QObject* box, QEvent* event, int32_t mode) {
    if (event->type() != QEvent::KeyPress) return false;
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    // keys without a character (arrows, function keys) are not typed keys
    if (typed.size() != 1 || typed.at(0).unicode() > 255) return false;
    const auto key = int16_t(typed.at(0).unicode());
    const int16_t kept = helpers::General().FilterKey(key, mode);
    if (kept == key) return false;
    // Zero means the key is dropped. Another value is a replacement character, and insert() puts
    // it at the cursor, over any selected text, just as typing would.
    if (kept != 0)
        if (auto* line = qobject_cast<QLineEdit*>(box)) line->insert(QString(QChar(char16_t(kept))));
    return true;
}

frmComputerDetails::frmComputerDetails(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmComputerDetails"));
    setWindowTitle(QStringLiteral("Computer Details"));
    InitialiseLocaleInfo();
    lblNameDesc = new QLabel(QStringLiteral("&Name:"), this);
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    // The same limit of 32 is applied again in GetComputerRecord, and 16 for the network name, so
    // change both places together.
    txtName->setMaxLength(32);
    lblNameDesc->setBuddy(txtName);
    lblNetworkNameDesc = new QLabel(QStringLiteral("N&etwork Name:"), this);
    txtNetworkName = new QLineEdit(this);
    txtNetworkName->setObjectName(QStringLiteral("txtNetworkName"));
    txtNetworkName->setMaxLength(16);
    lblNetworkNameDesc->setBuddy(txtNetworkName);
    lblLastUsedDesc = new QLabel(QStringLiteral("Last Used:"), this);
    lblLastUsed = new QLabel(QStringLiteral(" "), this);
    lblLastUsed->setObjectName(QStringLiteral("lblLastUsed"));
    lblLastUsed->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The width is given in twips at 15 to the pixel: 1995 / 15 = 133 pixels.
    for (QWidget* w : std::initializer_list<QWidget*>{txtName, txtNetworkName, lblLastUsed}) w->setMinimumWidth(1995 / 15);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(lblNameDesc, 0, 0);
    grid->addWidget(txtName, 0, 1);
    grid->addWidget(lblNetworkNameDesc, 1, 0);
    grid->addWidget(txtNetworkName, 1, 1);
    grid->addWidget(lblLastUsedDesc, 2, 0);
    grid->addWidget(lblLastUsed, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, &frmComputerDetails::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmComputerDetails::cmdCancel_Click);
    txtName->installEventFilter(this);
    txtNetworkName->installEventFilter(this);
    Cancelled = false;
}

void frmComputerDetails::SetComputerRecord(const ComputerRecord& record) {
    txtName->setText(record.Name());
    txtNetworkName->setText(record.NetworkIDName());
    const double lastUsed = record.LastUsed();
    // A last-used date of zero or below counts as no date and shows n/a.
    lblLastUsed->setText(lastUsed > 0 ? QStringLiteral(" ") + platform::vb::FormatDate(lastUsed, QStringLiteral("ddddd hh:nn:ss"))
                                      : QStringLiteral(" n/a"));
}

ComputerRecord frmComputerDetails::GetComputerRecord() const {
    ComputerRecord record;
    record.SetName(TrimBlanks(txtName->text()).left(32));
    record.SetNetworkIDName(TrimBlanks(txtNetworkName->text()).left(16));
    return record;
}

void frmComputerDetails::cmdOK_Click() {
    // The text is trimmed before the test, so a name of blanks only is refused too. The network
    // name is not checked and may stay empty.
    if (TrimBlanks(txtName->text()).isEmpty()) {
        platform::Ui().MsgBox(QStringLiteral("You must enter a name that describes the location of this Computer"),
                              platform::mb::Exclamation | platform::mb::OKOnly, helpers::ModuleName());
        txtName->setFocus();
        return;
    }
    Cancelled = false;
    hide();
    done(QDialog::Accepted);
}

void frmComputerDetails::cmdCancel_Click() {
    // With both boxes emptied, GetComputerRecord yields a record without names after a cancel.
    txtName->clear();
    txtNetworkName->clear();
    Cancelled = true;
    hide();
    // done() is used because reject() is overridden to call this method, so calling it here would
    // recurse without end.
    done(QDialog::Rejected);
}

// Escape, like Cancel
void frmComputerDetails::reject() { cmdCancel_Click(); }

// The close box is refused and Cancel runs instead.
void frmComputerDetails::closeEvent(QCloseEvent* event) {
    event->ignore();
    cmdCancel_Click();
}

bool frmComputerDetails::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && (watched == txtName || watched == txtNetworkName))
        helpers::Controls().SelectAllText(static_cast<QWidget*>(watched));
    if (watched == txtName && LocaleCharset() == 0 && FilterTypedCharacter(watched, event, 4)) return true;
    if (watched == txtNetworkName && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        // These four characters skip the mode 2 filter and go straight to the box. The length test
        // is needed because contains() is true for an empty text.
        const bool kept = typed.size() == 1 && QStringLiteral("-_()").contains(typed);
        if (!kept && FilterTypedCharacter(watched, event, 2)) return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace orvale
