/*
 * Edits one view menu item, which is either a separating line or a name with the location of a
 * file or website. SetViewItemInfo loads the item into the controls, and ViewItemInfo later reads
 * the result back from those same controls. OK checks the entries before it closes the dialog;
 * Cancel and Escape set cancelled_, which turns the result into a default item. The OK button also
 * marks changes: loading disables it, and a change of option or text enables it.
 */
#include "engine/core/frmViewItemDetails.h"
#include "components/helpers/ControlHelper.h"
#include "components/helpers/FileHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "engine/core/LocalisationFN.h"
#include "engine/core/SystemColour.h"
#include "Common/General/TextTrim.h"
#include "platform/UiService.h"
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvale {
namespace {

const QString kWebPrefix = QStringLiteral("http://");

void warn(const QString& text) { platform::Ui().MsgBox(text, platform::mb::Exclamation); }

// A location that begins with "\\" or a drive letter and colon is a file.
bool isFileLocation(const QString& location) {
    return location.startsWith(QStringLiteral("\\\\")) || (location.size() >= 2 && location.at(1) == QLatin1Char(':'));
}

void setBoxColour(QLineEdit* box, bool enabled) {
    QPalette palette = box->palette();
    // The literal does not fit a positive int32_t, so the cast passes its bits on as a negative
    // value.
    palette.setColor(QPalette::Base, ColourFromValue(enabled ? kSystemWindowColour : static_cast<int32_t>(0x8000000F)));
    box->setPalette(palette);
}

} // namespace

frmViewItemDetails::frmViewItemDetails(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmViewItemDetails"));
    setWindowTitle(QStringLiteral("View Item Details"));
    InitialiseLocaleInfo();

    optSeparator = new QRadioButton(QStringLiteral("Separating Line"), this);
    optLocation = new QRadioButton(QStringLiteral("Location (File or website):"), this);
    // Set before the signals are connected, so optionChanged does not run during construction;
    // enableDetails(false) at the end brings the boxes in line with this option.
    optSeparator->setChecked(true);

    fraDetails = new QGroupBox(this);
    lblName = new QLabel(QStringLiteral("View Item Name:"), fraDetails);
    txtName = new QLineEdit(fraDetails);
    lblLocation = new QLabel(QStringLiteral("Location:"), fraDetails);
    txtLocation = new QLineEdit(fraDetails);
    cmdSelect = new QPushButton(QStringLiteral("Select"), fraDetails);
    lblNote = new QLabel(QStringLiteral("Note: Websites must be prefixed with http://  (http://www.example.com/whatson.htm)"),
                         fraDetails);
    QFont italic = lblNote->font();
    italic.setItalic(true);
    lblNote->setFont(italic);
    lblNote->setWordWrap(true);

    auto* details = new QGridLayout(fraDetails);
    details->addWidget(lblName, 0, 0);
    details->addWidget(txtName, 0, 1, 1, 2);
    details->addWidget(lblLocation, 1, 0);
    details->addWidget(txtLocation, 1, 1);
    details->addWidget(cmdSelect, 1, 2);
    details->addWidget(lblNote, 2, 0, 1, 3);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(optSeparator);
    layout->addWidget(optLocation);
    layout->addWidget(fraDetails);
    layout->addLayout(buttons);
    // The dialog keeps to the size its layout asks for and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(420);

    // One switch of option toggles both buttons, so optionChanged runs twice; that does no harm
    // because it just reads the current state.
    connect(optSeparator, &QRadioButton::toggled, this, &frmViewItemDetails::optionChanged);
    connect(optLocation, &QRadioButton::toggled, this, &frmViewItemDetails::optionChanged);
    // textChanged also fires for setText, so loading an item enables OK too, until SetViewItemInfo
    // disables it again.
    connect(txtName, &QLineEdit::textChanged, this, [this] { cmdOK->setEnabled(true); });
    connect(txtLocation, &QLineEdit::textChanged, this, [this] { cmdOK->setEnabled(true); });
    connect(cmdOK, &QPushButton::clicked, this, &frmViewItemDetails::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmViewItemDetails::cmdCancel_Click);
    connect(cmdSelect, &QPushButton::clicked, this, &frmViewItemDetails::cmdSelect_Click);
    txtName->installEventFilter(this);
    txtLocation->installEventFilter(this);
    enableDetails(false);
}

void frmViewItemDetails::SetViewItemInfo(const tyViewItemInfo& item) {
    // Clears an earlier Cancel, or ViewItemInfo would go on answering with a default item.
    cancelled_ = false;
    item_ = item;
    switch (item.ViewType) {
    case vitNone:
        optLocation->setChecked(true);
        txtName->setText(item.ViewName);
        // An item without a type yet is treated as a new location, with the website prefix already
        // typed in.
        txtLocation->setText(kWebPrefix);
        break;
    case vitSeparator:
        optSeparator->setChecked(true);
        txtName->clear();
        txtLocation->clear();
        break;
    default:
        optLocation->setChecked(true);
        txtName->setText(item.ViewName);
        txtLocation->setText(item.Location);
        break;
    }
    // Called directly because setChecked sends no signal when the option was already set.
    enableDetails(optLocation->isChecked());
    // Has to come last: the text and option changes above switch OK on.
    cmdOK->setEnabled(false);
}

tyViewItemInfo frmViewItemDetails::ViewItemInfo() const {
    if (cancelled_) return {};
    // A separator drops whatever name and location are still in the boxes.
    if (optSeparator->isChecked()) return {vitSeparator, QString(), QString()};
    return {vitLocation, TrimBlanks(txtName->text()), TrimBlanks(txtLocation->text())};
}

void frmViewItemDetails::optionChanged() {
    enableDetails(optLocation->isChecked());
    cmdOK->setEnabled(true);
}

// Disabling the frame disables everything inside it, so cmdSelect follows although it is not in
// the list.
void frmViewItemDetails::enableDetails(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{fraDetails, lblName, txtName, lblLocation, txtLocation})
        w->setEnabled(enabled);
    setBoxColour(txtName, enabled);
    setBoxColour(txtLocation, enabled);
}

void frmViewItemDetails::cmdOK_Click() {
    if (optLocation->isChecked()) {
        // A name of nothing but blanks counts as missing. A failed check puts the focus on the box
        // concerned and leaves the dialog open.
        if (TrimBlanks(txtName->text()).isEmpty()) {
            warn(QStringLiteral("You must enter a Name for this View Menu Item"));
            txtName->setFocus();
            return;
        }
        const QString location = TrimBlanks(txtLocation->text());
        if (location.isEmpty()) {
            warn(QStringLiteral("You must enter a Location for this View Menu Item"));
            txtLocation->setFocus();
            return;
        }
        if (isFileLocation(location)) {
            // A missing file brings up a warning but does not stop OK, so an item may point to a
            // file that is yet to be made.
            if (!helpers::Files().FileExists(location))
                warn(QStringLiteral("Warning: The file '") + location + QStringLiteral("' does not exist!"));
        } else if (!location.startsWith(kWebPrefix, Qt::CaseInsensitive)) {
            warn(QStringLiteral("You must prefix the location for websites with http://"));
            return;
        }
    }
    // Needed when the same dialog was cancelled before and is now confirmed.
    cancelled_ = false;
    hide();
    done(QDialog::Accepted);
}

void frmViewItemDetails::cmdCancel_Click() {
    cancelled_ = true;
    hide();
    done(QDialog::Rejected);
}

// Escape arrives here and has to set cancelled_ like the Cancel button.
void frmViewItemDetails::reject() { cmdCancel_Click(); }

void frmViewItemDetails::closeEvent(QCloseEvent* event) { event->ignore(); }   // the close box does nothing

void frmViewItemDetails::cmdSelect_Click() {
    const QString location = TrimBlanks(txtLocation->text());
    QString folder;
    // The file dialog starts in the folder of the present location; for a website or an empty box
    // the folder stays empty.
    if (!location.isEmpty() && !location.contains(QStringLiteral("://")))
        folder = helpers::Files().FolderPart(location);
    // The filter of the system's dialog, in the form the UI service takes.
    const QString filter = QStringLiteral(
        "Suitable Files (*.txt *.htm);;HTML Files (*.htm *.html);;Text Files (*.txt);;All Files (*.*)");
    const auto chosen = platform::Ui().OpenFile(QStringLiteral("Select View Menu Item Location"), folder, filter);
    // Backing out of the file dialog leaves the location as it was. A different file changes the
    // text, which in turn enables OK.
    if (chosen && !chosen->isEmpty()) txtLocation->setText(*chosen);
}

bool frmViewItemDetails::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && (watched == txtName || watched == txtLocation)) {
        // The event is passed on afterwards, so the box still gets its focus as usual.
        helpers::Controls().SelectAllText(static_cast<QWidget*>(watched));
    } else if (event->type() == QEvent::KeyPress && watched == txtName && LocaleCharset() == 0) {
        // Names may not hold the characters a file name cannot.
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Only single printable ASCII characters, codes 32 to 126, are checked. Backspace and
        // other control keys, and letters beyond ASCII, go through; a character for which
        // FilterKey answers 0 is swallowed.
        if (text.size() == 1 && text.at(0).unicode() >= 32 && text.at(0).unicode() < 127 &&
            helpers::General().FilterKey(int16_t(text.at(0).unicode()), 4) == 0)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace orvale
