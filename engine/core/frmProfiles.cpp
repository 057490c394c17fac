/*
 * Shows the machine's profiles as a grid of option panels and returns the name of the one picked.
 * GetProfileName builds the panels from the registry and runs the dialog when there are at least
 * two. A click goes to choose, which sets chosenIndex_ and chosenName_ together; the arrow keys
 * set a panel's value through pressProfile and count on the panel to raise that click. Cancelling
 * empties the name, which is how the caller learns of it. A static initialiser installs
 * ProfileChooserDialog as the default chooser.
 */
#include "engine/core/frmProfiles.h"
#include "components/helpers/RegistryHelper.h"
#include "engine/controls/uPanel3.h"
#include "engine/core/ChooserIcons.h"
#include "Common/General/TextTrim.h"
#include "platform/Paths.h"
#include "platform/UiService.h"
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <sys/vfs.h>

namespace orvale {
namespace {

// Sizes and places are in twips, 15 to the pixel.
constexpr int px(int twips) { return twips / 15; }

constexpr int kPanelWidth = 1455, kPanelHeight = 1395, kGap = 60;
// The Up case in arrowKey tests for 6, the first index of the second row, so it has to change
// together with this number.
constexpr int kPanelsPerRow = 5;
constexpr int kButtonWidth = 1215, kButtonHeight = 375;
constexpr int kBoxLeft = 60, kBoxTop = 120;

const QString kProfilesKey = QStringLiteral("SOFTWARE\\Halvern") + QStringLiteral("\\Profiles");

// The lowest byte is red and the third is blue: 0x00FFC0C0 gives red 192, green 192, blue 255, a
// light blue.
QColor bgr(uint32_t colour) { return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)); }

// Windows' drive-type query, here: the file systems that live on another machine.
bool onRemoteDrive(const QString& folder) {
    struct statfs info {};
    QString native = platform::paths::ToNative(folder);
    // the nearest existing folder tells the file system
    while (!native.isEmpty() && statfs(QFile::encodeName(native).constData(), &info) != 0) {
        // Cuts one folder off the end for each failed query: for "/mnt/share/a/b" with a and b
        // missing, the third try asks about "/mnt/share".
        const qsizetype slash = native.lastIndexOf(QLatin1Char('/'));
        // A relative name without a slash, or a missing folder directly under the root, counts as
        // local.
        if (slash <= 0) return false;
        native.truncate(slash);
    }
    // The type of f_type differs between platforms and can be signed; the cast lets values with
    // the top bit set, such as 0xFF534D42, match their cases.
    switch (static_cast<uint32_t>(info.f_type)) {
    case 0x6969u:       // NFS
    case 0x517Bu:       // SMB
    case 0xFF534D42u:   // CIFS
    case 0xFE534D42u:   // SMB2
    case 0x5346414Fu:   // AFS
    case 0x73757245u:   // Coda
    case 0x564C0000u:   // 9P (v9fs: 0x01021997 is its real magic)
    case 0x01021997u:
        return true;
    default:
        return false;
    }
}

} // namespace

frmProfiles::frmProfiles(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmProfiles"));
    setWindowTitle(QStringLiteral("Choose Profile:"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, bgr(0x00FFC0C0));
    setPalette(palette);
    setAutoFillBackground(true);

    picProfiles = new QWidget(this);
    picProfiles->setObjectName(QStringLiteral("picProfiles"));
    QPalette white = picProfiles->palette();
    white.setColor(QPalette::Window, bgr(0x00FFFFFF));
    picProfiles->setPalette(white);
    picProfiles->setAutoFillBackground(true);
    picProfiles->setFocusPolicy(Qt::StrongFocus);
    picProfiles->move(px(kBoxLeft), px(kBoxTop));

    for (const char* key : {"local", "network", "networkdrive", "localdrive"})
        imgListIcons.insert(QString::fromLatin1(key), ChooserIcon(QString::fromLatin1(key)));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdOK->resize(px(kButtonWidth), px(kButtonHeight));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->resize(px(kButtonWidth), px(kButtonHeight));
    connect(cmdOK, &QPushButton::clicked, this, &frmProfiles::cmdOK_Click);
    // Cancel goes straight to the override of reject, so it clears the name just as Escape does.
    connect(cmdCancel, &QPushButton::clicked, this, &frmProfiles::reject);

    // The dialog sees the keys before its controls.
    for (QWidget* w : {static_cast<QWidget*>(this), picProfiles, static_cast<QWidget*>(cmdOK),
                       static_cast<QWidget*>(cmdCancel)})
        w->installEventFilter(this);
}

frmProfiles::~frmProfiles() = default;

uPanel3* frmProfiles::Profile(int index) const {
    // Indexes start at 1 while the vector starts at 0. Null for anything out of range, including 0
    // for nothing chosen, is what choose and pressProfile rely on.
    return index >= 1 && index <= NumberOfProfiles() ? pnlProfile[size_t(index - 1)] : nullptr;
}

QString frmProfiles::IconKeyFor(const QString& dataFolder) {
    const QString folder = TrimBlanks(dataFolder);
    if (folder.isEmpty()) return QStringLiteral("localdrive");
    // Tested before onRemoteDrive so that a network path is answered without asking the file
    // system.
    if (folder.startsWith(QStringLiteral("\\\\"))) return QStringLiteral("network");
    if (onRemoteDrive(folder)) return QStringLiteral("networkdrive");
    return QStringLiteral("localdrive");
}

// May be called again on the same dialog: panels already there are reused, missing ones are
// appended and surplus ones deleted from the end.
int frmProfiles::BuildProfileList(const QString& DataLocationRegKey) {
    chosenIndex_ = 0;
    chosenName_.clear();
    const auto& registry = helpers::Registry();
    QString names = registry.RegistrySubKeys(helpers::HKEY_LOCAL_MACHINE, kProfilesKey);
    // With no profile in the registry a first one is written, and its name is used directly
    // instead of being read back.
    if (names.isEmpty()) {
        registry.WriteRegistryString(helpers::HKEY_LOCAL_MACHINE, kProfilesKey + QStringLiteral("\\Profile1"),
                                     QStringLiteral("ProfileDescription"), QStringLiteral("Standard Profile"));
        names = QStringLiteral("Profile1");
    }
    const QStringList profiles = names.split(QLatin1Char('|'));

    int left = kGap, top = kGap;
    for (qsizetype i = 0; i < profiles.size(); ++i) {
        const QString& name = profiles[i];
        if (i > 0) {
            // Positions are in twips. The sixth panel (i = 5) starts a new row at left 60, top 60
            // + 1395 + 60 = 1515; the seventh stands beside it at left 1575.
            if (i % kPanelsPerRow == 0) {
                left = kGap;
                top += kPanelHeight + kGap;
            } else {
                left += kPanelWidth + kGap;
            }
        }
        QString caption = TrimBlanks(registry.ReadRegistryString(
            helpers::HKEY_LOCAL_MACHINE, kProfilesKey + QStringLiteral("\\") + name,
            QStringLiteral("ProfileDescription"), QString()));
        // A profile "Backup" without a description is shown as "Backup Profile".
        if (caption.isEmpty()) caption = name + QStringLiteral(" Profile");
        // The data folder is read under the caller's key, not under kProfilesKey. It serves only
        // to pick the icon, and an empty one gets the local drive.
        const QString data = registry.ReadRegistryString(
            helpers::HKEY_LOCAL_MACHINE, DataLocationRegKey + QStringLiteral("\\") + name + QStringLiteral("\\FileLocations"),
            QStringLiteral("Data"), QString());

        // Signals are connected only when a panel is made; connecting reused panels again would
        // run choose several times for one click.
        if (size_t(i) >= pnlProfile.size()) {
            auto* panel = new uPanel3(picProfiles);
            panel->setObjectName(QStringLiteral("pnlProfile%1").arg(i + 1));
            panel->resize(px(kPanelWidth), px(kPanelHeight));
            QFont font(QStringLiteral("Arial"));
            font.setPointSize(12);
            font.setBold(true);
            panel->SetFont(font);
            panel->installEventFilter(this);
            // The captured index stays right because panels are added and removed only at the end
            // of the vector.
            const int index = int(i) + 1;
            connect(panel, &uPanel3::Click, this, [this, index] { choose(index); });
            connect(panel, &uPanel3::DblClick, this, [this, index] {
                // The choice is made first because cmdOK_Click does nothing without one.
                choose(index);
                cmdOK_Click();
            });
            pnlProfile.push_back(panel);
        }
        uPanel3* panel = pnlProfile[size_t(i)];
        panel->SetStyle(p3sOption);
        panel->show();
        panel->setFocus();
        panel->move(px(left), px(top));
        // The Tag carries the registry name, which choose hands on as the answer; the caption is
        // only for display.
        panel->Tag = name;
        panel->SetCaption(caption);
        panel->SetPicture(imgListIcons.value(IconKeyFor(data)));
        panel->setToolTip(QStringLiteral("Profile Name: ") + name);
    }
    while (pnlProfile.size() > size_t(profiles.size())) {
        delete pnlProfile.back();
        pnlProfile.pop_back();
    }

    // The choice was cleared at the start, and pressing panel 1 is meant to set it again.
    pressProfile(1);
    sizeDialog();
    return NumberOfProfiles();
}

void frmProfiles::sizeDialog() {
    int right = 0, lastTop = 0;
    // Panel positions are turned back from pixels into twips; they were placed at multiples of 15,
    // so nothing is lost to rounding.
    for (const uPanel3* panel : pnlProfile) {
        right = std::max(right, panel->x() * 15 + kPanelWidth);
        lastTop = std::max(lastTop, panel->y() * 15);
    }
    const int boxWidth = right + 120, boxHeight = lastTop + kPanelHeight + 120;
    picProfiles->resize(px(boxWidth), px(boxHeight));
    // With two panels right is 3030, so the box is 3150 and the client area 3270 wide; Cancel then
    // starts at 1935 and OK at 660.
    const int clientWidth = kBoxLeft + boxWidth + 60;
    const int buttonsTop = kBoxTop + boxHeight + 120;
    const int cancelLeft = clientWidth - 120 - kButtonWidth;
    cmdCancel->move(px(cancelLeft), px(buttonsTop));
    cmdOK->move(px(cancelLeft - 60 - kButtonWidth), px(buttonsTop));
    buttonsBottom_ = buttonsTop + kButtonHeight;
    setFixedSize(px(clientWidth), px(buttonsBottom_ + 90));
    if (picProfiles->isVisible() && picProfiles->isEnabled()) picProfiles->setFocus();
}

void frmProfiles::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Uses the buttonsBottom_ left by sizeDialog, so BuildProfileList has to come before the
    // dialog is shown. The margin under the buttons shrinks from 90 to 60 twips.
    setFixedSize(width(), px(buttonsBottom_ + 60));
}

void frmProfiles::choose(int index) {
    if (uPanel3* panel = Profile(index)) {
        chosenIndex_ = index;
        chosenName_ = panel->Tag;
    }
}

void frmProfiles::pressProfile(int index) {
    if (uPanel3* panel = Profile(index)) panel->SetValue(1);
}

void frmProfiles::cmdOK_Click() {
    // Without a choice the dialog simply stays open.
    if (chosenIndex_ > 0) accept();
}

void frmProfiles::reject() {
    // Cancel, Escape and the close box: no profile, and the dialog stays
    // loaded for the caller.
    chosenName_.clear();
    QDialog::reject();
}

bool frmProfiles::arrowKey(int key) {
    const int count = NumberOfProfiles();
    int index = chosenIndex_;
    switch (key) {
    case Qt::Key_Left:
        // Left stops at the first column and Right at the fifth, so neither wraps to another row.
        if ((index - 1) % kPanelsPerRow != 0) --index;
        break;
    case Qt::Key_Right:
        if (index % kPanelsPerRow != 0) ++index;
        break;
    case Qt::Key_Up:
        if (index >= 6) index -= kPanelsPerRow;
        break;
    case Qt::Key_Down:
        // Down moves only if a panel lies below: with seven profiles 2 goes to 7, but 3 stays.
        if (index + kPanelsPerRow <= count) index += kPanelsPerRow;
        break;
    default:
        return false;
    }
    // Right from 7 of 7 gives 8 and is clamped back to 7. The count test is needed because
    // std::clamp must not get an upper bound below the lower one.
    if (count > 0) pressProfile(std::clamp(index, 1, count));
    // Left and Right are used up here, while Up and Down also go on to the focus widget.
    return key == Qt::Key_Left || key == Qt::Key_Right;
}

bool frmProfiles::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
            // A key passed on reaches the parents too: it is handled where it
            // arrived first, at the focus widget.
            QWidget* first = focusWidget() ? focusWidget() : this;
            if (watched == first && arrowKey(key)) return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString frmProfiles::GetProfileName(const QString& DataLocationRegKey) {
    if (BuildProfileList(DataLocationRegKey) < 2) return QStringLiteral("Profile1");
    // The result of exec can be ignored, since reject has already emptied the name.
    exec();
    return chosenName_;
}

QString ProfileChooserDialog::ChooseProfile(const QString& profilesKey) {
    frmProfiles form;
    // With any other UI service the list is still built, but the dialog is not shown and the first
    // profile is the answer.
    if (dynamic_cast<platform::QtUi*>(&platform::Ui())) return form.GetProfileName(profilesKey);
    if (form.BuildProfileList(profilesKey) < 2) return QStringLiteral("Profile1");
    return form.ChosenProfile();
}

namespace {
// The engine's root object opens this chooser unless it is given its own.
const bool gInstalled = [] {
    // Runs during static initialisation, for its effect rather than its value. No widget is made
    // until ChooseProfile is called, so no QApplication is needed yet.
    SetDefaultProfileChooser(std::make_shared<ProfileChooserDialog>());
    return true;
}();
} // namespace

} // namespace orvale
