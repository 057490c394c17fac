// The store-wide settings dialog.
#include "cartbank/frmGlobalCartbankSettings.h"
#include "cartbank/FormFields.h"
#include "cartbank/OleColour.h"
#include "cartbank/cCartbank.h"
#include "cartbank/frmGraphicsHolder.h"
#include "cartbank/uListSettings.h"
#include "components/helpers/ControlHelper.h"
#include "components/helpers/ModuleName.h"
#include "platform/UiService.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orvale {
namespace {

// The upper limit for both the Set button's check and the final clamp in cmdOK_Click. Its five
// digits match the five characters txtNoCarts accepts, so a larger limit also needs a longer box
// and new wording in the label and the warning.
constexpr int kMaxCarts = 99999;
// SetCartbank adds the advanced options under these keys and cmdOK_Click reads the ticks back by
// them, so both sides must use the same three.
const QString kLinkKey = QStringLiteral("LINK");
const QString kIndividualFilesKey = QStringLiteral("INDFILES");
const QString kCopyrightKey = QStringLiteral("COPYRIGHTCARTCHUNK");
// The longest caption of the advanced options.
constexpr char kLinkCaption[] = "Allow Users to 'link' Carts to other files not stored in the Cartbank";

// Characters 3 to 5 of a picture entry: the extension's three letters.
QString pictureExtension(const QString& entry) { return entry.mid(2, 3).toUpper(); }

// Turns a tick into the number that is stored: 0 for off, the given value for on. The advanced
// options store -1 for on, CDDBEnabled and CDRipAutoTop store 1; SetCartbank tests them all with
// != 0, so either form ticks its box again.
int16_t flag(bool ticked, int16_t value) { return ticked ? value : 0; }

} // namespace

QStringList frmGlobalCartbankSettings::CDDBServers() {
    return {QLatin1String(cCartbank::DefaultCDDBServer), QStringLiteral("freedb.dbpoweramp.com"),
            QStringLiteral("freedb.musicbrainz.org")};
}

// Builds and wires the widgets but loads no settings. SetCartbank supplies the values, and until
// it has been called with an object, OK closes the dialog without writing anything.
frmGlobalCartbankSettings::frmGlobalCartbankSettings(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmGlobalCartbankSettings"));
    setWindowTitle(QStringLiteral("Global Cartbank Settings"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowIcon(CartbankIcon(QStringLiteral("settings")));
    QPalette back = palette();
    // An OLE colour holds blue, green and red from the high byte down, so this is red 192, green
    // 192, blue 255: the same light blue as the L pixels of the bevel tiles.
    back.setColor(QPalette::Window, OleColourToQColor(0x00FFC0C0));
    setPalette(back);

    tbsSettings = new forms::FixedTabWidget(this);

    // Tab 0 "General"
    auto* general = new QWidget;
    frameCartbankLimits = new QGroupBox(QStringLiteral("CartBank Size"), general);
    lblNumberCarts = new QLabel(QStringLiteral("Number of Carts that can be stored on the CartBank:"), frameCartbankLimits);
    txtNoCarts = new QLineEdit(frameCartbankLimits);
    txtNoCarts->setMaximumWidth(70);
    cmdSetNoCarts = new QPushButton(QStringLiteral("Set"), frameCartbankLimits);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would press Set
    // while it has the focus. With this off, Enter goes to OK, the default button.
    cmdSetNoCarts->setAutoDefault(false);
    lblNoCartsDesc = new QLabel(QStringLiteral("(You cannot have more than 99,999 carts)"), frameCartbankLimits);
    auto* limits = new QGridLayout(frameCartbankLimits);
    limits->addWidget(lblNumberCarts, 0, 0, 1, 3);
    limits->addWidget(txtNoCarts, 1, 0);
    limits->addWidget(cmdSetNoCarts, 1, 1);
    limits->addWidget(lblNoCartsDesc, 2, 0, 1, 3);
    limits->setColumnStretch(2, 1);
    fraPictureOptions = new QGroupBox(QStringLiteral("Picture Options:"), general);
    lblPictureTypeDesc = new QLabel(QStringLiteral("Cartbank Picture filename extension:"), fraPictureOptions);
    comboPictureType = new QComboBox(fraPictureOptions);
    auto* pictures = new QVBoxLayout(fraPictureOptions);
    pictures->addWidget(lblPictureTypeDesc);
    pictures->addWidget(comboPictureType);
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(frameCartbankLimits);
    generalLayout->addWidget(fraPictureOptions);
    generalLayout->addStretch();
    tbsSettings->addTab(general, QStringLiteral("General"));

    // Tab 1 "Importing Audio"
    auto* importing = new QWidget;
    fraRIPCDSettings = new QGroupBox(QStringLiteral("CD 'Ripper' Settings:"), importing);
    chkAllowCDDB = new QCheckBox(QStringLiteral("Allow the internet to be queried for CD Titles:"), fraRIPCDSettings);
    fraCDDB = new QFrame(fraRIPCDSettings);
    lblCDDBServerDesc = new QLabel(QStringLiteral("CDDB Server:"), fraCDDB);
    comboCDDBServer = new QComboBox(fraCDDB);
    comboCDDBServer->setEditable(true);
    lblCDDBPort = new QLabel(QStringLiteral("Server Port:"), fraCDDB);
    // The port label is not placed in the grid below; left visible, it would sit in the frame's
    // top left corner over the other fields.
    lblCDDBPort->hide();
    lblCDDBEmailAddress = new QLabel(QStringLiteral("E-Mail Address:"), fraCDDB);
    txtCDDBEmailAddress = new QLineEdit(fraCDDB);
    auto* cddb = new QGridLayout(fraCDDB);
    cddb->addWidget(lblCDDBServerDesc, 0, 0);
    cddb->addWidget(comboCDDBServer, 0, 1);
    cddb->addWidget(lblCDDBEmailAddress, 1, 0);
    cddb->addWidget(txtCDDBEmailAddress, 1, 1);
    chkAutoTopAudio = new QCheckBox(QStringLiteral("Automatically trim silence at the start (Top) of audio"), fraRIPCDSettings);
    auto* rip = new QVBoxLayout(fraRIPCDSettings);
    rip->addWidget(chkAllowCDDB);
    rip->addWidget(fraCDDB);
    rip->addWidget(chkAutoTopAudio);
    fraOtherImportOptions = new QGroupBox(QStringLiteral("Other Options:"), importing);
    chkNormalise = new QCheckBox(QStringLiteral("Normalise the imported  audio to:"), fraOtherImportOptions);
    txtNormaliseLevel = new QLineEdit(QStringLiteral("63"), fraOtherImportOptions);
    // Three characters are just enough for "100", the highest level allowed.
    txtNormaliseLevel->setMaxLength(3);
    txtNormaliseLevel->setMaximumWidth(40);
    lblNormalisePercent = new QLabel(QStringLiteral("percent"), fraOtherImportOptions);
    auto* other = new QHBoxLayout(fraOtherImportOptions);
    other->addWidget(chkNormalise);
    other->addWidget(txtNormaliseLevel);
    other->addWidget(lblNormalisePercent);
    other->addStretch();
    auto* importingLayout = new QVBoxLayout(importing);
    importingLayout->addWidget(fraRIPCDSettings);
    importingLayout->addWidget(fraOtherImportOptions);
    importingLayout->addStretch();
    // This tab must stay at index 1: cmdOK_Click switches to that number when it refuses a
    // normalise level, a server or an e-mail address.
    tbsSettings->addTab(importing, QStringLiteral("Importing Audio"));

    // Tab 2 "Advanced"
    auto* advanced = new QWidget;
    lblAdvancedSettingsWarningDesc = new QLabel(
        QStringLiteral("Changing the following settings could result in losing information from your Cartbank. "
                       "You should consult Halvern Ltd. before continuing."),
        advanced);
    lblAdvancedSettingsWarningDesc->setWordWrap(true);
    uAdvancedSettings = new uListSettings(advanced);
    auto* advancedLayout = new QVBoxLayout(advanced);
    advancedLayout->addWidget(lblAdvancedSettingsWarningDesc);
    advancedLayout->addWidget(uAdvancedSettings);
    tbsSettings->addTab(advanced, QStringLiteral("Advanced"));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tbsSettings);
    layout->addLayout(buttons);
    // A fixed border that the user does not resize, as large as the largest
    // tab's content needs (the advanced list asks for its longest caption).
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, &frmGlobalCartbankSettings::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmGlobalCartbankSettings::cmdCancel_Click);
    connect(cmdSetNoCarts, &QPushButton::clicked, this, &frmGlobalCartbankSettings::cmdSetNoCarts_Click);
    connect(chkAllowCDDB, &QCheckBox::toggled, this, &frmGlobalCartbankSettings::chkAllowCDDB_Click);
    connect(chkNormalise, &QCheckBox::toggled, this, &frmGlobalCartbankSettings::chkNormalise_Click);
    // All four boxes are watched for gaining the focus. Beyond that, eventFilter looks at lost
    // focus only for txtNormaliseLevel and at key presses only for txtNoCarts.
    for (QWidget* box : {static_cast<QWidget*>(txtNoCarts), static_cast<QWidget*>(txtNormaliseLevel),
                         static_cast<QWidget*>(comboCDDBServer), static_cast<QWidget*>(txtCDDBEmailAddress)})
        box->installEventFilter(this);
    // The typing area of an editable combo box is a widget of its own, and events sent to it do
    // not pass through a filter set on the combo box, so it needs the filter too.
    if (comboCDDBServer->lineEdit())
        comboCDDBServer->lineEdit()->installEventFilter(this);

    // Opening: the number of carts takes at most 5 characters; tab 0 first.
    txtNoCarts->setMaxLength(5);
    tbsSettings->setCurrentIndex(0);
    // The toggled signal comes only when a tick changes, and both boxes start unticked. Without
    // these two direct calls the fields that depend on them would start enabled.
    chkAllowCDDB_Click();
    chkNormalise_Click();
}

// Copies the object's values into the widgets and changes nothing in the object; edits stay in the
// widgets until OK is confirmed. Because done() drops the pointer, this must be called again
// before the dialog is reused.
void frmGlobalCartbankSettings::SetCartbank(cCartbank* cartbank) {
    if (!cartbank)
        return;
    cartbank_ = cartbank;
    txtNoCarts->setText(QString::number(cartbank->NumberCarts));

    comboPictureType->clear();
    comboPictureType->addItems({QStringLiteral("\".BMP\" (uncompressed)"), QStringLiteral("\".GIF\" (compressed)"),
                                QStringLiteral("\".JPG\" (compressed)")});
    // JPG is the fallback, so the third entry needs no comparison below. An extension that is none
    // of the three also shows as JPG, and OK then stores "JPG".
    comboPictureType->setCurrentIndex(2);
    const QString extension = cartbank->PictureFileExtension.toUpper();
    // The comparison is between upper-case letters: a stored "gif" becomes "GIF", differs from the
    // "BMP" of entry 0 and matches the "GIF" cut out of entry 1. Rewording an entry must keep its
    // quote, dot and three letters at the front.
    if (pictureExtension(comboPictureType->itemText(0)) == extension)
        comboPictureType->setCurrentIndex(0);
    else if (pictureExtension(comboPictureType->itemText(1)) == extension)
        comboPictureType->setCurrentIndex(1);

    // Emptied first, so that a second call does not list the options twice.
    uAdvancedSettings->ClearSettings();
    QTreeWidgetItem* group = uAdvancedSettings->AddGroup(QStringLiteral("AUDIO"), QStringLiteral("Audio Files:"));
    uAdvancedSettings->AddSetting(group, kLinkKey, QLatin1String(kLinkCaption), cartbank->AllowAudioFileLinking != 0);
    uAdvancedSettings->AddSetting(group, kIndividualFilesKey,
                                  QStringLiteral("Store a copy of each Cart's information in an individual file."),
                                  cartbank->UseIndividualCartListFiles != 0);
    uAdvancedSettings->AddSetting(group, kCopyrightKey, QStringLiteral("Use/store copyright details in CartChunk"),
                                  cartbank->StoreCopyrightInformationInCartChunk != 0);

    numberLocked_ = false;   // the Set action below locks a valid number
    // With the flag down this takes the locking path: a stored 500 ends up greyed with the button
    // reading "Change". A number outside 1 to 99999 brings up the warning instead and leaves the
    // flag down.
    cmdSetNoCarts_Click();

    chkAllowCDDB->setChecked(cartbank->CDDBEnabled != 0);
    // Called directly because setChecked emits nothing when the tick already has the wanted state.
    chkAllowCDDB_Click();
    txtCDDBEmailAddress->setText(cartbank->CDDBEmailAddress.trimmed());
    comboCDDBServer->clear();
    comboCDDBServer->addItems(CDDBServers());
    // Adding items to an empty combo box selects the first one and puts it in the edit field, so
    // the stored server has to be set after the list. It need not be one of the presets.
    comboCDDBServer->setEditText(cartbank->CDDBServer);
    chkAutoTopAudio->setChecked(cartbank->CDRipAutoTop != 0);
    // A level below 1 stands for "do not normalise". The box then shows 63 as a greyed suggestion;
    // a stored 80 ticks the option and shows 80.
    if (cartbank->CDRipNormalisePercent < 1) {
        chkNormalise->setChecked(false);
        txtNormaliseLevel->setText(QStringLiteral("63"));
    } else {
        chkNormalise->setChecked(true);
        txtNormaliseLevel->setText(QString::number(cartbank->CDRipNormalisePercent));
    }
    chkNormalise_Click();
}

// One button with two states kept in numberLocked_. When locked, a click only reopens the box for
// editing; when unlocked, it checks the number and locks it. Nothing is stored here: cmdOK_Click
// reads the text itself.
void frmGlobalCartbankSettings::cmdSetNoCarts_Click() {
    if (numberLocked_) {
        numberLocked_ = false;
        txtNoCarts->setReadOnly(false);
        txtNoCarts->setEnabled(true);
        SetFieldBackColour(txtNoCarts, kColourWindowBackground);
        cmdSetNoCarts->setText(QStringLiteral("Set"));
        return;
    }
    const double number = forms::LeadingNumber(txtNoCarts->text());
    // "0" is refused and "99999" is accepted. On refusal the state and the button caption stay as
    // they were, so the user can correct the number and press Set again.
    if (!(number > 0 && number <= kMaxCarts)) {
        warn(QStringLiteral("You must enter a number of Carts from 1 to 99999"));
        return;
    }
    numberLocked_ = true;
    txtNoCarts->setReadOnly(true);
    txtNoCarts->setEnabled(false);
    SetFieldBackColour(txtNoCarts, kColourButtonFace);
    cmdSetNoCarts->setText(QStringLiteral("Change"));
}

// Reads the tick from the box rather than from the signal, so it can also be called directly to
// bring the fields into line.
void frmGlobalCartbankSettings::chkAllowCDDB_Click() {
    const bool on = chkAllowCDDB->isChecked();
    // A widget disabled by its own call stays disabled when only its parent is enabled again, so
    // the frame and the fields inside it are switched together.
    for (QWidget* field : {static_cast<QWidget*>(fraCDDB), static_cast<QWidget*>(lblCDDBServerDesc),
                           static_cast<QWidget*>(comboCDDBServer), static_cast<QWidget*>(lblCDDBPort),
                           static_cast<QWidget*>(lblCDDBEmailAddress), static_cast<QWidget*>(txtCDDBEmailAddress)})
        field->setEnabled(on);
    SetFieldBackColour(comboCDDBServer, on ? kColourWindowBackground : kColourButtonFace);
    SetFieldBackColour(txtCDDBEmailAddress, on ? kColourWindowBackground : kColourButtonFace);
}

void frmGlobalCartbankSettings::chkNormalise_Click() {
    const bool on = chkNormalise->isChecked();
    txtNormaliseLevel->setEnabled(on);
    lblNormalisePercent->setEnabled(on);   // the unit greys with its box
    SetFieldBackColour(txtNormaliseLevel, on ? kColourWindowBackground : kColourButtonFace);
}

// Runs when the focus leaves the box and rewrites the text as a whole number held between 0 and
// 100, so 150 becomes 100.
void frmGlobalCartbankSettings::txtNormaliseLevel_LostFocus() {
    txtNormaliseLevel->setText(forms::ClampedWholeNumberText(txtNormaliseLevel->text(), 0, 100));
}

bool frmGlobalCartbankSettings::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::FocusIn && widget) {
        // Events from the combo box's inner line edit are passed on as the combo box itself, so
        // the helper receives the same control whichever of the two took the focus.
        helpers::Controls().SelectAllText(watched == comboCDDBServer->lineEdit() ? comboCDDBServer : widget);
    } else if (event->type() == QEvent::FocusOut && watched == txtNormaliseLevel) {
        txtNormaliseLevel_LostFocus();
    } else if (event->type() == QEvent::KeyPress && watched == txtNoCarts) {
        // Returning true swallows the key before the box sees it. The other cases fall through to
        // the base class, so the widgets still do their own focus and key handling.
        if (forms::FilterTypedKey(txtNoCarts, static_cast<QKeyEvent*>(event), 1))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmGlobalCartbankSettings::warn(const QString& text) {
    platform::Ui().MsgBox(text, platform::mb::Exclamation, helpers::ModuleName());
}

void frmGlobalCartbankSettings::cmdCancel_Click() { done(QDialog::Rejected); }

void frmGlobalCartbankSettings::done(int result) {
    // OK, Cancel and the title bar's close button all end here. The pointer is cleared before the
    // base class emits its finished signals, so Cartbank() is already null for their receivers and
    // for a caller that reads it after closing.
    cartbank_ = nullptr;   // closing lets go of the object
    QDialog::done(result);
}

// Works in three stages: check the fields, ask for confirmation, then copy everything to the
// object and save. A return in the first two leaves the object untouched and the dialog open.
void frmGlobalCartbankSettings::cmdOK_Click() {
    const double level = forms::LeadingNumber(txtNormaliseLevel->text());
    // Enter in the level box presses OK while the focus is still there, so the clamp on losing
    // focus has not run and a typed 150 gets this far. An unticked option is not checked, as 0 is
    // stored for it whatever the box says.
    if (chkNormalise->isChecked() && (level < 0 || level > 100)) {
        tbsSettings->setCurrentIndex(1);
        warn(QStringLiteral("You must specify a percentage from 0 to 100 for the Normalise Imported Audio Percentage"));
        return;
    }
    if (chkAllowCDDB->isChecked()) {
        const QString server = comboCDDBServer->currentText();
        const QString email = txtCDDBEmailAddress->text();
        QString problem;
        // A plain test of form, not a lookup: "localhost" fails for want of a dot, and so does an
        // address such as "a@b". The server is tested first, and only one problem is reported at a
        // time.
        if (!server.contains(QLatin1Char('.')) || server.trimmed().isEmpty())
            problem = QStringLiteral("You must specify a valid CDDB or FreeDB Server to use to read CD Titles\n\n"
                                     "Note that FreeDB Servers do not require an account, whilst CDDB servers do.");
        else if (!email.contains(QLatin1Char('.')) || !email.contains(QLatin1Char('@')) || email.trimmed().isEmpty())
            problem = QStringLiteral("You must enter a valid e-mail address to use CDDB or FreeDB Servers\n\n"
                                     "This is normally the email address of the System Administrator");
        if (!problem.isEmpty()) {
            warn(problem);
            tbsSettings->setCurrentIndex(1);
            return;
        }
    }
    // No is the preselected button, so pressing Enter without reading does not change settings
    // shared by every user of the store.
    const int answer = platform::Ui().MsgBox(
        QStringLiteral("Are you sure you want to change these settings - they affect everyone who uses this Cartbank "
                       "regardless of which application or computer they use.\n\nAre you sure you want to continue?"),
        platform::mb::Question | platform::mb::YesNo | platform::mb::DefaultButton2, helpers::ModuleName());
    if (answer != platform::mb::Yes)
        return;
    // Without an object there is nothing to write, yet the dialog still closes as accepted.
    if (!cartbank_) {
        done(QDialog::Accepted);
        return;
    }

    cCartbank& store = *cartbank_;
    // OK does not require the number to have been locked with Set, so the text may be unchecked
    // and the limits are applied again here.
    store.NumberCarts = forms::ClampedWholeNumber(txtNoCarts->text(), 1, kMaxCarts);
    // Takes the three letters out of the visible entry: "\".GIF\" (compressed)" is stored as
    // "GIF".
    store.PictureFileExtension = pictureExtension(comboPictureType->currentText());
    store.AllowAudioFileLinking = flag(uAdvancedSettings->SettingValue(kLinkKey), -1);
    store.UseIndividualCartListFiles = flag(uAdvancedSettings->SettingValue(kIndividualFilesKey), -1);
    store.StoreCopyrightInformationInCartChunk = flag(uAdvancedSettings->SettingValue(kCopyrightKey), -1);
    store.CDDBEnabled = flag(chkAllowCDDB->isChecked(), 1);
    store.CDDBServer = comboCDDBServer->currentText().trimmed();
    store.CDDBEmailAddress = txtCDDBEmailAddress->text().trimmed();
    store.CDRipAutoTop = flag(chkAutoTopAudio->isChecked(), 1);
    // An unticked option is stored as 0, which SetCartbank reads back as off. The limits of 0 to
    // 100 also keep the value within 16 bits.
    store.CDRipNormalisePercent =
        chkNormalise->isChecked() ? static_cast<int16_t>(forms::ClampedWholeNumber(txtNormaliseLevel->text(), 0, 100)) : 0;

    // Only say the settings were written when they were.
    if (store.SaveCartbankSettings(store.AudioLocation(1))) {
        platform::Ui().MsgBox(QStringLiteral("The settings have been updated and written to the Cartbank"),
                              platform::mb::Information, helpers::ModuleName());
    } else {
        warn(QStringLiteral("The settings could not be written to the Cartbank at '") + store.AudioLocation(1) +
             QStringLiteral("'"));
    }
    platform::Ui().SetWaitCursor(true);
    done(QDialog::Accepted);
    platform::Ui().SetWaitCursor(false);
}

} // namespace orvale
