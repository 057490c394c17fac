/*
 * Builds the black, frameless start-up window in twips and hands it to the tool frame as a set of
 * callbacks. InstallSplashForm fills a tySplashForm: Make creates the window and lays out its row
 * of icons, after which SetIcon and SetAction change one icon or the action line. Icon labels are
 * created on demand and kept in pairs_, while numberIcons_ tells how many of them are in use.
 * SetNumberIcons has to come before SetIconInfo, which ignores an index above that count.
 */
#include "tools/common/frame/frmSplash.h"
#include "components/helpers/SystemInfoHelper.h"
#include "tools/common/frame/ToolFrame.h"
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <cmath>

namespace orvale {
namespace {

// Twips become pixels by integer division by 15: the icon is 32 pixels square, the caption 29 high
// and the form 389 by 354.
constexpr int kIconSize = 480;       // twips
constexpr int kCaptionHeight = 435;
constexpr int kFormWidth = 5835;
constexpr int kFormHeight = 5310;

// The stage icons: a disc per stage, dim while the stage is still to do and
// lit once it is done (the keys ending "on").
QHash<QString, QPixmap> MakeIconList() {
    // A stage takes two entries, grey under its plain key and coloured under the key with "on";
    // "lt" has the grey look alone.
    struct IconLook { const char* key; QColor colour; const char* letter; };
    const IconLook looks[] = {
        {"local", QColor(90, 90, 90), "L"},       {"localon", QColor(40, 170, 80), "L"},
        {"playout", QColor(90, 90, 90), "A"},     {"playouton", QColor(40, 120, 210), "A"},
        {"security", QColor(90, 90, 90), "S"},    {"securityon", QColor(210, 150, 30), "S"},
        {"validate", QColor(90, 90, 90), "V"},    {"validateon", QColor(160, 60, 200), "V"},
        {"opendatabase", QColor(90, 90, 90), "D"}, {"opendatabaseon", QColor(200, 60, 60), "D"},
        {"lt", QColor(120, 120, 120), "T"},
    };
    QHash<QString, QPixmap> list;
    const int size = frmSplash::Twips(kIconSize);
    for (const IconLook& s : looks) {
        QPixmap pixmap(size, size);
        // A new pixmap holds undefined pixels, so it is cleared first; transparent corners let the
        // black form show around the disc.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(s.colour);
        p.setPen(Qt::white);
        // The disc is inset by one pixel so that its white outline is not cut off at the pixmap's
        // edge.
        p.drawEllipse(1, 1, size - 2, size - 2);
        QFont font(QStringLiteral("Arial"));
        font.setBold(true);
        font.setPixelSize(size / 2);
        p.setFont(font);
        p.drawText(pixmap.rect(), Qt::AlignCenter, QString::fromLatin1(s.letter));
        list.insert(QString::fromLatin1(s.key), pixmap);
    }
    return list;
}

// Takes its place and size in twips. The label is a child of parent, which deletes it. A pointSize
// of 0 keeps Qt's default font size.
QLabel* MakeLabel(QWidget* parent, int left, int top, int width, int height, const QString& text,
                  Qt::Alignment align, int pointSize, bool bold) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(frmSplash::Twips(left), frmSplash::Twips(top), frmSplash::Twips(width),
                       frmSplash::Twips(height));
    label->setAlignment(align | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    QFont font(QStringLiteral("Arial"));
    if (pointSize > 0) font.setPointSizeF(pointSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

frmSplash::frmSplash(const QString& companyName, int32_t major, int32_t minor, int32_t revision,
                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::Tool), iconList_(MakeIconList()) {
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(Twips(kFormWidth), Twips(kFormHeight));
    setStyleSheet(QStringLiteral("frmSplash { background: black; }"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);

    company_ = MakeLabel(this, 420, 0, 2700, 435, companyName + QLatin1Char(' '), Qt::AlignLeft, 18, true);
    // The offset is taken from left and added to width, so the right edge stays put: 3300 + 2460
    // is 5760, as 4800 + 960 would be. Right-aligned text gets room to grow leftwards. The labels
    // below are widened in the same way.
    platform_ = MakeLabel(this, 4800 - 1500, 60, 960 + 1500, 285, QStringLiteral("Platform"), Qt::AlignRight, 12, true);
    platformSP_ = MakeLabel(this, 4275 - 1000, 360, 1485 + 1000, 285, QStringLiteral("Service Pack"), Qt::AlignRight, 12,
                            true);
    currentAction_ = MakeLabel(this, 2820 - 1500, 700, 2895 + 1500, 255, QStringLiteral("Loading"), Qt::AlignRight, 0,
                               false);
    version_ = MakeLabel(this, 4560 - 1500, 3660, 1140 + 1500, 360,
                         QStringLiteral("Version %1.%2.%3").arg(major).arg(minor).arg(revision), Qt::AlignRight,
                         15.75, true);
    // Comes last because it writes into platform_ and platformSP_, which must exist by then.
    FillPlatform();
}

frmSplash::~frmSplash() = default;

// Turns the system's version numbers into a name. A combination not listed, such as platform 2
// with major version 6, leaves the text empty, and the label then keeps its "Platform"
// placeholder. The service pack line likewise keeps its placeholder when the system reports none.
void frmSplash::FillPlatform() {
    helpers::OsVersionInfo info;
    helpers::SystemInfo().WindowsVersionInfo(info);
    QString text;
    if (info.PlatformId == 1) {
        if (info.MinorVersion == 0) text = QStringLiteral("Windows 95");
        else if (info.MinorVersion == 10) text = QStringLiteral("Windows 98");
    } else if (info.PlatformId == 2) {
        if (info.MajorVersion == 3) text = QStringLiteral("Windows NT v3.%1").arg(info.MinorVersion);
        else if (info.MajorVersion == 4) text = QStringLiteral("Windows NT v%1").arg(info.MajorVersion);
        else if (info.MajorVersion == 5)
            text = info.MinorVersion == 0 ? QStringLiteral("Windows 2000") : QStringLiteral("Windows XP/2003");
    }
    if (!text.isEmpty()) platform_->setText(text);
    // The length is bounded by the array's size, so a text that fills it without a terminator is
    // not read past its end.
    const QByteArray sp(info.CSDVersion, static_cast<int>(qstrnlen(info.CSDVersion, sizeof info.CSDVersion)));
    if (!sp.isEmpty()) platformSP_->setText(QString::fromLatin1(sp));
}

void frmSplash::SetFloating(bool floating) {
    floating_ = floating;
    if (floating) setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (isVisible()) {
        show();
        raise();
    }
}

// Returns the pair for a 1-based index, first adding pairs until there are enough; index must be
// at least 1. The reference points into pairs_, so a later call that adds pairs can invalidate it.
frmSplash::IconPair& frmSplash::EnsurePair(int16_t index) {
    while (pairs_.size() < index) {
        IconPair pair;
        pair.icon = new QLabel(this);
        pair.icon->setFixedSize(Twips(kIconSize), Twips(kIconSize));
        pair.caption = new QLabel(this);
        pair.caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        pair.caption->setWordWrap(true);
        pair.caption->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        // Without an explicit hide, Qt would show these children together with the form;
        // SetNumberIcons shows those it needs.
        pair.icon->hide();
        pair.caption->hide();
        pairs_.append(pair);
    }
    return pairs_[index - 1];
}

// Spreads count icons evenly along the bottom of the form. Labels are never deleted: those beyond
// the count are hidden and used again when the row grows. A count of zero or less empties every
// pair.
void frmSplash::SetNumberIcons(int16_t count) {
    if (count <= 0) {
        for (IconPair& pair : pairs_) {
            pair.icon->clear();
            pair.icon->hide();
            pair.caption->clear();
            pair.key.clear();
        }
        numberIcons_ = 0;
        return;
    }
    const int innerWidth = kFormWidth;
    const int innerHeight = kFormHeight;
    // Leaves 60 twips free at each side. For four icons a slot is 5715 / 4 = 1428.75, rounded to
    // 1429; the first icon then starts at 474 + 60 = 534 and the second at 1963.
    const int slot = static_cast<int>(std::lround((innerWidth - 120) / static_cast<double>(count)));
    for (int16_t i = 1; i <= count; ++i) {
        IconPair& pair = EnsurePair(i);
        const int iconLeft = (slot - kIconSize) / 2 + slot * (i - 1) + 60;
        const int iconTop = innerHeight - 90 - kIconSize - kCaptionHeight;
        pair.icon->move(Twips(iconLeft), Twips(iconTop));
        pair.icon->show();
        // The caption is 60 twips narrower than its slot and centred under the icon, so neighbours
        // stay 60 apart. With four icons it is 1369 wide and starts at 90.
        const int captionWidth = slot - 60;
        const int captionLeft = iconLeft + (kIconSize - captionWidth) / 2;
        pair.caption->setGeometry(Twips(captionLeft), Twips(innerHeight - 90 - kCaptionHeight), Twips(captionWidth),
                                  Twips(kCaptionHeight));
        pair.caption->show();
    }
    for (int i = count; i < pairs_.size(); ++i) {
        pairs_[i].icon->clear();
        pairs_[i].key.clear();
        pairs_[i].icon->hide();
        pairs_[i].caption->hide();
    }
    numberIcons_ = count;
}

void frmSplash::SetIconInfo(int16_t IconIndex, const QString& IconReference, const QString& IconDescription) {
    // Checked against the count in use, not pairs_.size(), so a hidden spare pair is never
    // written.
    if (IconIndex <= 0 || IconIndex > numberIcons_) return;
    IconPair& pair = EnsurePair(IconIndex);
    // Picture, redraw and caption are separate steps: an unknown key keeps the old picture.
    const auto picture = iconList_.constFind(IconReference);
    if (picture != iconList_.constEnd()) {
        pair.icon->setPixmap(*picture);
        pair.key = IconReference;
    }
    // Only asks for a repaint; it happens when events are next processed, for example by
    // SetCurrentAction.
    pair.icon->update();
    pair.caption->setText(IconDescription);
    lastIconChanged_ = IconIndex;
}

QString frmSplash::CurrentAction() const { return currentAction_->text(); }

void frmSplash::SetCurrentAction(const QString& text) {
    currentAction_->setText(text);
    // Start-up work keeps control away from the event loop, so waiting events are handled here;
    // otherwise the new text would not appear until that work ended.
    QApplication::processEvents();
}

QString frmSplash::IconCaption(int16_t index) const {
    return index >= 1 && index <= pairs_.size() ? pairs_[index - 1].caption->text() : QString();
}
QString frmSplash::IconKey(int16_t index) const {
    return index >= 1 && index <= pairs_.size() ? pairs_[index - 1].key : QString();
}
bool frmSplash::IconVisible(int16_t index) const {
    // Asks for the label's own hidden flag, because isVisible() would be false for every icon
    // while the form itself is not shown.
    return index >= 1 && index <= pairs_.size() && !pairs_[index - 1].icon->isHidden();
}
QString frmSplash::PlatformText() const { return platform_->text(); }
QString frmSplash::ServicePackText() const { return platformSP_->text(); }
QString frmSplash::VersionText() const { return version_->text(); }

void frmSplash::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    QApplication::processEvents();
}

void frmSplash::closeEvent(QCloseEvent* event) {
    // Empties the row on closing, so a form shown again needs SetNumberIcons and SetIconInfo anew.
    SetNumberIcons(0);
    lastIconChanged_ = 0;
    QDialog::closeEvent(event);
}

void InstallSplashForm() {
    tySplashForm form;
    // The splash needs widgets and a display: a console run, or one on the
    // offscreen platform, shows none.
    form.CanShow = [] {
        // The cast gives null for a plain QCoreApplication and for no application at all. Without
        // this test the platform name would be empty there and pass the comparison below.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
        const QString platform = QGuiApplication::platformName();
        return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
    };
    form.Make = [](const tyApplicationInfo& app, int16_t icons) {
        auto* splash = new frmSplash(app.CompanyName, app.Major, app.Minor, app.Revision);
        splash->SetNumberIcons(icons);
        return splash;
    };
    form.SetAction = [](frmSplash* splash, const QString& text) { splash->SetCurrentAction(text); };
    form.SetIcon = [](frmSplash* splash, int16_t index, const QString& key, const QString& caption) {
        splash->SetIconInfo(index, key, caption);
    };
    form.Show = [](frmSplash* splash) { splash->show(); };
    // Make returns a form without a parent, so this callback has to delete it; closing alone only
    // hides it. The pointer must not be used afterwards.
    form.Close = [](frmSplash* splash) {
        splash->close();
        delete splash;
    };
    SetSplashForm(form);
}

} // namespace orvale
