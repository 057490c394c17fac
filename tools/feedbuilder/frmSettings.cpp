/*
 * Builds the settings dialog, fills it from the publisher and the main window's audio format, and
 * writes both back once OK has passed its checks. A newly chosen format goes into a private copy
 * and the boxes are read in OK, so Cancel or a failed check leaves the publisher and the main
 * format as they were. A change of destination type runs through uploadTypeChanged, which swaps
 * the folder and FTP controls; it and the edit signals end in changed, which enables OK. The save
 * callback runs after the new values are in place and before the dialog closes.
 */
#include "tools/feedbuilder/frmSettings.h"
#include "cartbank/frmAudioFormat.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include "tools/feedbuilder/SelectingLineEdit.h"
#include "tools/feedbuilder/cFilePublisher.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace orvale {

namespace {


// The parent owns the box through Qt's object tree; the name is its Qt object name, by which
// findChild can reach it.
QLineEdit* box(QWidget* parent, const QString& name) {
    auto* edit = new SelectingLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QLabel* label(QWidget* parent, const QString& text) { return new QLabel(text, parent); }

} // namespace

// Both publisher and format are held by reference, so they must outlive the dialog. The body
// creates the controls, lays them out, loads the values and connects the signals last, so that
// loading does not count as an edit.
frmSettings::frmSettings(cFilePublisher& publisher, components::AudioFormatObject& format,
                         std::function<void()> saveSettings, QWidget* parent)
    : QDialog(parent), publisher_(publisher), mainFormat_(format), saveSettings_(std::move(saveSettings)) {
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("Feed Builder Settings"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* destination = new QGroupBox(QStringLiteral("Destination Details:"), this);
    auto* grid = new QGridLayout(destination);
    comboUploadType = new QComboBox(destination);
    comboUploadType->setObjectName(QStringLiteral("comboUploadType"));
    txtDestination = box(destination, QStringLiteral("txtDestination"));
    txtDestination->setMinimumWidth(260);
    cmdBrowse = new QPushButton(QStringLiteral("Browse"), destination);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    lblPort = label(destination, QStringLiteral("Port:"));
    txtPortNumber = box(destination, QStringLiteral("txtPortNumber"));
    // Five characters are enough for 65535; the range is checked in OK, because 99999 gets through
    // here as well.
    txtPortNumber->setMaxLength(5);
    txtPortNumber->setMaximumWidth(70);
    // Digits only, as the numeric key filter lets through.
    txtPortNumber->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), this));
    lblUsername = label(destination, QStringLiteral("Username:"));
    txtUsername = box(destination, QStringLiteral("txtUsername"));
    lblPassword = label(destination, QStringLiteral("Password:"));
    txtPassword = box(destination, QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    chkSecure = new QCheckBox(QStringLiteral("Use a secure connection (FTPS)"), destination);
    chkSecure->setObjectName(QStringLiteral("chkSecure"));
    txtPublishedBaseLocation = box(destination, QStringLiteral("txtPublishedBaseLocation"));

    grid->addWidget(label(destination, QStringLiteral("Publish To:")), 0, 0);
    auto* target = new QHBoxLayout;
    target->addWidget(comboUploadType);
    target->addWidget(txtDestination, 1);
    target->addWidget(cmdBrowse);
    grid->addLayout(target, 0, 1, 1, 3);
    grid->addWidget(lblPort, 1, 0);
    grid->addWidget(txtPortNumber, 1, 1, Qt::AlignLeft);
    grid->addWidget(chkSecure, 1, 2, 1, 2);
    grid->addWidget(lblUsername, 2, 0);
    grid->addWidget(txtUsername, 2, 1, 1, 3);
    grid->addWidget(lblPassword, 3, 0);
    grid->addWidget(txtPassword, 3, 1, 1, 3);
    grid->addWidget(label(destination, QStringLiteral("Published Base Path:")), 4, 0);
    grid->addWidget(txtPublishedBaseLocation, 4, 1, 1, 3);

    auto* audio = new QGroupBox(QStringLiteral("Podcast Audio Format:"), this);
    auto* audioRow = new QHBoxLayout(audio);
    lblAudioFormat = new QLabel(audio);
    lblAudioFormat->setObjectName(QStringLiteral("lblAudioFormat"));
    lblAudioFormat->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    cmdChoose = new QPushButton(QStringLiteral("Choose"), audio);
    cmdChoose->setObjectName(QStringLiteral("cmdChoose"));
    audioRow->addWidget(lblAudioFormat, 1);
    audioRow->addWidget(cmdChoose);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(destination);
    layout->addWidget(audio);
    layout->addLayout(buttons);

    // Hidden for the other destination, they keep their place, so the
    // window does not change its layout.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdBrowse, lblPort, txtPortNumber, chkSecure}) {
        // sizePolicy() returns a copy, so the changed policy has to be set back on the widget.
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }

    // Loading: the two destinations, the publisher's values, a copy of the format.
    comboUploadType->addItem(QStringLiteral("ftp://"), pdFTPServer);
    // The order of the entries matters: uploadTypeChanged takes index 0 for FTP, while OK reads
    // the type from the entry's data.
    comboUploadType->addItem(QStringLiteral("file:"), pdFolder);
    const int stored = comboUploadType->findData(publisher_.DestinationType);
    // findData gives -1 for a type that is not in the list; the FTP entry is shown then, and the
    // publisher's own value stays until OK.
    comboUploadType->setCurrentIndex(stored < 0 ? 0 : stored);
    txtDestination->setText(publisher_.DestinationLocation);
    txtPortNumber->setText(QString::number(publisher_.PortNumber));
    txtUsername->setText(publisher_.UserName);
    if (!publisher_.Password.isEmpty())
        txtPassword->setPlaceholderText(QStringLiteral("(stored; type to replace)"));
    chkSecure->setChecked(publisher_.UseFTPS);
    txtPublishedBaseLocation->setText(publisher_.PublishedBaseLocation);
    // A working copy: Choose changes format_, and mainFormat_ receives it in OK.
    format_ = mainFormat_;
    lblAudioFormat->setText(QLatin1Char(' ') + AudioFormatDescription(format_));
    // Called directly because the combo box is not connected yet. It ends in changed(), which is
    // why OK has to be disabled again right after it.
    uploadTypeChanged();
    cmdOK->setEnabled(false);

    connect(comboUploadType, &QComboBox::currentIndexChanged, this, [this] { uploadTypeChanged(); });
    // textEdited comes from the user's typing and not from setText, so Browse, which fills its box
    // by setText, calls changed() itself.
    for (QLineEdit* edit : {txtDestination, txtPortNumber, txtUsername, txtPublishedBaseLocation})
        connect(edit, &QLineEdit::textEdited, this, [this] { changed(); });
    // The flag is set by deleting text too, so a box that was typed in and emptied again stores an
    // empty password, while an untouched box stores nothing.
    connect(txtPassword, &QLineEdit::textEdited, this, [this] {
        passwordEdited_ = true;
        changed();
    });
    connect(chkSecure, &QCheckBox::toggled, this, [this] { changed(); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { Browse(); });
    connect(cmdChoose, &QPushButton::clicked, this, [this] { Choose(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { OK(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The size is taken once, with the hidden controls still counted, so switching the destination
    // type needs no new size.
    setFixedSize(sizeHint());
}

// The browse button belongs to the folder and the port and secure box to FTP; the login boxes stay
// visible but are disabled for a folder. No text is cleared, so switching back finds what was
// typed.
void frmSettings::uploadTypeChanged() {
    const bool ftp = comboUploadType->currentIndex() == 0;
    cmdBrowse->setVisible(!ftp);
    lblPort->setVisible(ftp);
    txtPortNumber->setVisible(ftp);
    chkSecure->setVisible(ftp);
    for (QWidget* w : std::initializer_list<QWidget*>{lblUsername, txtUsername, lblPassword, txtPassword})
        w->setEnabled(ftp);
    // The colours come from the dialog's palette and not from the box's own, whose Base colour an
    // earlier call may already have replaced.
    for (QLineEdit* edit : {txtUsername, txtPassword}) {
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, ftp ? QWidget::palette().color(QPalette::Base)
                                             : QWidget::palette().color(QPalette::Button));
        edit->setPalette(palette);
    }
    changed();
}

// This works one way: typing the old text back does not disable OK again.
void frmSettings::changed() { cmdOK->setEnabled(true); }

// The chooser starts from the text in the box; a cancelled choice or an empty folder leaves that
// text alone.
void frmSettings::Browse() {
    const std::optional<QString> folder =
        platform::Ui().ChooseFolder(QStringLiteral("Select the folder to save the Podcast files in"), txtDestination->text());
    if (folder && !folder->isEmpty()) {
        txtDestination->setText(*folder);
        changed();
    }
}

// The chooser edits a second copy, so that leaving it without a choice does not disturb format_,
// which may hold an earlier choice not yet confirmed by OK.
void frmSettings::Choose() {
    components::AudioFormatObject chosen = format_;
    const int32_t types = components::aftWave | components::aftMPEGLayer3 | components::aftOggVorbis |
                          components::aftMPEGLayer2;
    if (ChooseAudioFormat(this, chosen, types, afcSampleRate | afcChannels | afcSampleSize | afcBitRate)) {
        format_ = chosen;
        lblAudioFormat->setText(QLatin1Char(' ') + AudioFormatDescription(format_));
        changed();
    }
}

// Checks first and writes afterwards: each refusal returns before the first assignment to
// publisher_, so the old settings stay whole and the dialog stays open for a correction.
bool frmSettings::OK() {
    const int32_t type = comboUploadType->currentData().toInt();
    QString destination = txtDestination->text();
    // Val reads an empty box as 0, which the FTP range check refuses.
    const double port = platform::vb::Val(txtPortNumber->text());
    if (type == pdFTPServer) {
        destination.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (destination.trimmed().isEmpty() || txtUsername->text().trimmed().isEmpty()) {
            platform::Ui().MsgBox(QStringLiteral("You must enter a Username and Destination for the Podcast!"),
                                  platform::mb::Exclamation);
            return false;
        }
        // A port is 1 to 65535; anything else could never be connected to.
        if (!(port > 0 && port <= 65535)) {
            platform::Ui().MsgBox(QStringLiteral("You must enter the Port number that the FTP server is running on!"),
                                  platform::mb::Exclamation);
            return false;
        }
        if (!destination.endsWith(QLatin1Char('/')))
            destination += QLatin1Char('/');
    } else {
        // Folders take the opposite form: "d:/web/pods" is stored as "d:\web\pods\".
        destination.replace(QLatin1Char('/'), QLatin1Char('\\'));
        if (destination.trimmed().isEmpty()) {
            platform::Ui().MsgBox(QStringLiteral("You must enter a Destination for the Podcast!"),
                                  platform::mb::Exclamation);
            return false;
        }
        if (!destination.endsWith(QLatin1Char('\\')))
            destination += QLatin1Char('\\');
    }
    // The base ends in a slash because the item's file name follows it directly in the feed's
    // enclosure address.
    QString base = txtPublishedBaseLocation->text();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');

    publisher_.DestinationType = type;
    publisher_.DestinationLocation = destination.trimmed();
    // In folder mode the port is not checked; a value no port can have
    // keeps the one there was.
    const int32_t roundedPort = int32_t(platform::vb::RoundHalfEven(port));
    // With "0" or an empty box and a folder destination, the rounded value is 0, so a port of 2121
    // set earlier for FTP survives.
    if (roundedPort >= 1 && roundedPort <= 65535)
        publisher_.PortNumber = roundedPort;
    publisher_.UserName = txtUsername->text().trimmed();
    if (passwordEdited_)
        publisher_.Password = txtPassword->text();
    publisher_.UseFTPS = chkSecure->isChecked();
    publisher_.PublishedBaseLocation = base.trimmed();
    mainFormat_ = format_;
    // The callback takes no arguments and may be empty; it has to come after the assignments
    // because it can save just what the publisher and the format hold by then.
    if (saveSettings_)
        saveSettings_();
    accept();
    return true;
}

} // namespace orvale
