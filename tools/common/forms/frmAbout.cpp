/*
 * Shows a fixed-size About dialog and handles its clickable parts. The constructor builds the
 * labels and buttons and decides whether the logo gets a sound; the logo and both links are plain
 * labels whose mouse releases come in through eventFilter. What is opened is built from the text
 * the labels show. One player at a time is held for the logo's sound, and stopSound ends it before
 * a new one starts, when the dialog finishes and when it is destroyed. The system information
 * button looks up its program in the registry and shows a message when nothing could be started.
 */
#include "tools/common/forms/frmAbout.h"
#include "components/audioengine/VelvoPlayer.h"
#include "components/helpers/FileHelper.h"
#include "components/helpers/RegistryHelper.h"
#include "platform/Paths.h"
#include "platform/UiService.h"
#include <QApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace orvale {

namespace {
// Sizes in the constructor are written in twips and divided by this: 5760 x 3750 becomes 384 x 250
// pixels.
constexpr int kTwipsPerPixel = 15;
const QString kUnavailable = QStringLiteral("System Information Is Unavailable At This Time");

// The hourglass while a shell call or a program start runs.
struct WaitCursor {
    // Qt keeps override cursors on a stack, so each set needs its restore; tying the pair to a
    // scope keeps them matched on every return.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Gives a label only the look of a link. It emits no click of its own, so the constructor must
// also install the event filter on it.
QLabel* LinkLabel(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(palette);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}
} // namespace

frmAbout::frmAbout(const tyApplicationInfo& info, const QString& programFolder, QWidget* parent,
                   std::shared_ptr<components::audioengine::AudioEngine> engine)
    : QDialog(parent), info_(info), engine_(std::move(engine)) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Orvale v3"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(5760 / kTwipsPerPixel, 3750 / kTwipsPerPixel);

    picLogo_ = new QLabel(this);
    picLogo_->setObjectName(QStringLiteral("picLogo"));
    picLogo_->setPixmap(style()->standardIcon(QStyle::SP_MediaVolume).pixmap(48, 48));
    picLogo_->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    picLogo_->setFixedWidth(56);
    // A QLabel has no clicked signal; without this filter a click on the logo would never reach
    // LogoClicked.
    picLogo_->installEventFilter(this);

    lblVersion_ = new QLabel(VersionText(), this);
    lblVersion_->setObjectName(QStringLiteral("lblVersion"));
    lblCopyright_ = new QLabel(info_.LegalCopyright, this);
    lblCopyright_->setObjectName(QStringLiteral("lblCopyright"));
    lblCopyright_->setWordWrap(true);

    auto* support = new QGroupBox(this);
    auto* supportGrid = new QGridLayout(support);
    supportGrid->setContentsMargins(6, 4, 6, 4);
    lblSupportWeb_ = LinkLabel(SupportWebsite, "lblSupportWeb", support);
    lblSupportEmail_ = LinkLabel(SupportEmail, "lblSupportEmail", support);
    lblSupportWeb_->installEventFilter(this);
    lblSupportEmail_->installEventFilter(this);
    supportGrid->addWidget(new QLabel(QStringLiteral("Support Website:"), support), 0, 0);
    supportGrid->addWidget(lblSupportWeb_, 0, 1);
    supportGrid->addWidget(new QLabel(QStringLiteral("Support e-mail:"), support), 1, 0);
    supportGrid->addWidget(lblSupportEmail_, 1, 1);
    supportGrid->setColumnStretch(1, 1);

    auto* etched = new QFrame(this);
    etched->setFrameShape(QFrame::HLine);
    etched->setFrameShadow(QFrame::Sunken);

    lblDisclaimer_ = new QLabel(QString(), this);
    lblDisclaimer_->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer_->setWordWrap(true);

    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);
    cmdSysInfo_ = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo_->setObjectName(QStringLiteral("cmdSysInfo"));
    connect(cmdSysInfo_, &QPushButton::clicked, this, &frmAbout::StartSysInfo);

    auto* right = new QVBoxLayout;
    right->addWidget(lblVersion_);
    right->addWidget(lblCopyright_);
    right->addWidget(support);
    right->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(picLogo_);
    top->addLayout(right, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdSysInfo_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblDisclaimer_, 1);
    bottom->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(etched);
    layout->addLayout(bottom);

    // The program's own sound: folder, "\", program name, ".abt".
    const QString sound = platform::paths::Join(programFolder, info_.ExeName + QStringLiteral(".abt"));
    // soundFile_ is set only here, so an empty one means no sound for the dialog's whole life,
    // even if the file appears later. The hand cursor and LogoLive follow the same test.
    if (helpers::Files().FileLength(sound) > 0) {
        soundFile_ = sound;
        picLogo_->setCursor(Qt::PointingHandCursor);
    }
}

// Covers a dialog destroyed without passing through done. It is defined here because destroying
// player_ needs the full VelvoPlayer type, which the header only declares.
frmAbout::~frmAbout() { stopSound(); }

QString frmAbout::VersionText() const {
    return QStringLiteral("Version %1.%2.%3").arg(info_.Major).arg(info_.Minor).arg(info_.Revision);
}

QString frmAbout::CopyrightText() const { return lblCopyright_->text(); }

QString frmAbout::SupportWebLink() const { return QStringLiteral("http://") + lblSupportWeb_->text(); }

// The subject is the product name and the shown version, such as "?subject=Name Version 3.1.4".
// Its spaces are left raw here; QUrl encodes them when OpenSupportEmail parses the text.
QString frmAbout::SupportEmailLink() const {
    return QStringLiteral("mailto:") + lblSupportEmail_->text() + QStringLiteral("?subject=") + info_.ProductName +
           QStringLiteral(" ") + lblVersion_->text();
}

void frmAbout::OpenSupportWeb() {
    WaitCursor wait;
    QDesktopServices::openUrl(QUrl(SupportWebLink()));
}

void frmAbout::OpenSupportEmail() {
    WaitCursor wait;
    QDesktopServices::openUrl(QUrl(SupportEmailLink()));
}

void frmAbout::LogoClicked() {
    // The length is read again at each click, because the file may have been removed or emptied
    // since the dialog was built.
    if (soundFile_.isEmpty() || helpers::Files().FileLength(soundFile_) <= 0) return;
    // A click during playback closes the old player first, so the sound starts over instead of
    // overlapping itself.
    stopSound();
    player_ = std::make_unique<components::VelvoPlayer>(engine_);
    // Zero means success for both calls, and StartAudio is not tried after a failed open. A failed
    // player is dropped, so SoundPlaying reports false.
    if (player_->OpenAudio(soundFile_) != 0 || player_->StartAudio() != 0) player_.reset();
}

bool frmAbout::SoundPlaying() const { return player_ && player_->IsOpen(); }

// Does nothing without a player, so done and the destructor can both call it in turn.
void frmAbout::stopSound() {
    if (!player_) return;
    player_->CloseAudio();
    player_.reset();
}

bool frmAbout::GetKeyValue(uint32_t KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal) {
    // A default no stored text can hold tells a missing value from an empty one.
    const QString missing(QChar(0));
    // The lookup returns this one-character default when it finds nothing. A stored empty text
    // differs from it and so still counts as found: the result is true with an empty KeyVal.
    const QString value = helpers::Registry().ReadRegistryString(KeyRoot, KeyName, SubKeyRef, missing);
    if (value == missing) {
        KeyVal.clear();
        return false;
    }
    // Longer texts are cut to their first 1023 characters.
    KeyVal = value.left(1023);
    return true;
}

// Two registry places are tried in order. The second is read only when the first value is missing;
// a first value that exists but does not start leads straight to the message.
void frmAbout::StartSysInfo() {
    WaitCursor wait;
    QString path;
    bool started = false;
    if (GetKeyValue(helpers::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                    QStringLiteral("PATH"), path)) {
        // This value is used as the full path of the program, while the one below names only its
        // folder and needs the file name added.
        started = QProcess::startDetached(platform::paths::ToNative(path), {});
    } else if (GetKeyValue(helpers::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                           QStringLiteral("MSINFO"), path)) {
        const QString program = platform::paths::Join(path, QStringLiteral("MSINFO32.EXE"));
        // A missing file leaves started false, so it ends in the same message as a failed start.
        if (helpers::Files().FileExists(program))
            started = QProcess::startDetached(platform::paths::ToNative(program), {});
    }
    if (!started) platform::Ui().MsgBox(kUnavailable, platform::mb::OKOnly);
}

// Acts on the release of any mouse button over the three watched labels. The event is then passed
// on to the base class, so the labels still get their normal handling.
bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == picLogo_) LogoClicked();
        else if (watched == lblSupportWeb_) OpenSupportWeb();
        else if (watched == lblSupportEmail_) OpenSupportEmail();
    }
    return QDialog::eventFilter(watched, event);
}

// QDialog's accept and reject both end here, so OK, Escape and the close box all silence the sound
// before the dialog hides.
void frmAbout::done(int result) {
    stopSound();
    QDialog::done(result);
}

} // namespace orvale
