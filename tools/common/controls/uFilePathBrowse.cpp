// The file path control: see uFilePathBrowse.h.  Places are kept in twips as
// designed and turned into pixels at 15 twips a pixel.
#include "tools/common/controls/uFilePathBrowse.h"
#include "cartbank/OleColour.h"
#include "cartbank/PropertyBag.h"
#include "components/helpers/FileHelper.h"
#include "engine/controls/ControlKit.h"
#include "platform/UiService.h"
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace orvale {
namespace {

// With the high bit set, an OLE colour names a system colour by its index in the low bits instead
// of holding a colour itself. The cast keeps that bit in a signed 32-bit value, so these constants
// are negative.
constexpr int32_t kButtonFace = int32_t(0x8000000F);
constexpr int32_t kButtonText = int32_t(0x80000012);
constexpr int32_t kButtonShadow = int32_t(0x80000010);
constexpr int32_t kWindow = int32_t(0x80000005);
constexpr int32_t kWindowText = int32_t(0x80000008);
constexpr int kTwipsPerPixel = 15;

// The text colour goes into three roles because a label, a line edit and a button each draw their
// text from a different one. backRole is the role the given widget paints its own background with,
// such as Base for the path box.
void setColours(QWidget* w, int32_t back, int32_t fore, QPalette::ColorRole backRole) {
    QPalette p = w->palette();
    p.setColor(backRole, OleColourToQColor(back));
    p.setColor(QPalette::Window, OleColourToQColor(back));
    p.setColor(QPalette::WindowText, OleColourToQColor(fore));
    p.setColor(QPalette::Text, OleColourToQColor(fore));
    p.setColor(QPalette::ButtonText, OleColourToQColor(fore));
    w->setPalette(p);
}

} // namespace

QString QtFilterOf(const QString& windowsFilter) {
    const QStringList items = windowsFilter.split(QChar(u'\0'), Qt::SkipEmptyParts);
    QStringList filters;
    // Items are taken in twos, so a last description without a pattern is dropped. For example
    // "Lists", "*.csv;*.txt" becomes "Lists (*.csv *.txt)", while a description that already holds
    // a bracket is used as it stands.
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        QString patterns = items[i + 1];
        patterns.replace(u';', u' ');
        filters << (items[i].contains(u'(') ? items[i] : items[i] + QStringLiteral(" (") + patterns + u')');
    }
    return filters.join(QStringLiteral(";;"));
}

uFilePathBrowse::uFilePathBrowse(QWidget* parent)
    : QWidget(parent), backColour_(kButtonFace), foreColour_(kButtonText),
      label_(new QLabel(QStringLiteral("Please enter a filename"), this)), box_(new QLineEdit(this)),
      button_(new QToolButton(this)) {
    setAutoFillBackground(true);
    // These places hold only until the first layoutParts. The box height (315 / 15 = 21 pixels)
    // and the button's 23 by 22 pixels last, since layoutParts reads them back and doesn't set
    // them anew.
    label_->setGeometry(pixels(60), pixels(60), pixels(4155), pixels(255));
    box_->setGeometry(pixels(60), pixels(420), pixels(3315), pixels(315));
    button_->setGeometry(pixels(3420), pixels(420), pixels(345), pixels(330));
    button_->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    button_->setToolTip(QStringLiteral("Browse..."));
    box_->installEventFilter(this);
    connect(box_, &QLineEdit::textChanged, this, &uFilePathBrowse::Changed);
    connect(button_, &QToolButton::clicked, this, &uFilePathBrowse::Browse);
    sizeCaption();
    applyColours();
    resize(pixels(3825), pixels(795));
}

int uFilePathBrowse::pixels(int twips) const { return twips / kTwipsPerPixel; }

void uFilePathBrowse::SetOrientation(int32_t value) {
    orientation_ = value;
    layoutParts();
}

void uFilePathBrowse::SetBrowserType(int32_t value) {
    browserType_ = value;
    layoutParts();
}

QString uFilePathBrowse::Caption() const { return label_->text(); }

void uFilePathBrowse::SetCaption(const QString& value) {
    label_->setText(value);
    sizeCaption();  // the path box stays until the next layout
}

QString uFilePathBrowse::FilePath() const { return box_->text(); }

// The emit below makes Changed come even when the path is the same as before. A different path
// therefore raises it twice, and typing in the box raises it through textChanged alone.
void uFilePathBrowse::SetFilePath(const QString& value) {
    box_->setText(value);  // raises Changed when the text changes
    emit Changed();
}

void uFilePathBrowse::SetEnabled(bool value) {
    setEnabled(value);
    label_->setEnabled(value);
    box_->setEnabled(value);
    button_->setEnabled(value);
    // Must follow setEnabled, because applyColours picks the box's colours from isEnabled().
    applyColours();
}

void uFilePathBrowse::SetBackColour(int32_t value) {
    backColour_ = value;
    applyColours();
}

void uFilePathBrowse::SetForeColour(int32_t value) {
    foreColour_ = value;
    applyColours();
}

// The control's two colours reach the caption, the button and the background, but not the path
// box, which keeps system colours and turns grey when disabled.
void uFilePathBrowse::applyColours() {
    setColours(this, backColour_, foreColour_, QPalette::Window);
    setColours(label_, backColour_, foreColour_, QPalette::Window);
    setColours(button_, backColour_, foreColour_, QPalette::Button);
    if (isEnabled())
        setColours(box_, kWindow, kWindowText, QPalette::Base);
    else
        setColours(box_, kButtonFace, kButtonShadow, QPalette::Base);
}

// An empty caption gets no width but keeps its height, so with the caption above, the box still
// starts below that height.
void uFilePathBrowse::sizeCaption() {
    if (label_->text().isEmpty()) {
        label_->resize(0, label_->height());
        return;
    }
    label_->adjustSize();
}

void uFilePathBrowse::layoutParts() {
    sizeCaption();
    const int gap = pixels(30);
    if (orientation_ == 1) {
        label_->move(0, 0);
        // At a width of 255 pixels with a 23-pixel button and a gap of 2, the box gets 230 and the
        // button starts at 232, flush with the right edge.
        box_->setGeometry(0, label_->y() + label_->height() + gap, width() - button_->width() - gap, box_->height());
    } else {
        label_->move(0, pixels(45));
        // A caption 50 pixels wide puts the box at 58; an empty one puts it at 0, without the
        // 8-pixel space.
        const int left = label_->x() + label_->width() + (label_->text().isEmpty() ? 0 : pixels(120));
        box_->setGeometry(left, 0, width() - button_->width() - left - pixels(60), box_->height());
    }
    // Comes last because the button takes its place from the box's new geometry.
    button_->move(box_->x() + box_->width() + gap, box_->y());
}

void uFilePathBrowse::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

bool uFilePathBrowse::eventFilter(QObject* watched, QEvent* event) {
    // The whole path is selected when the box gets the focus; after the
    // box's own focus handling, which would place the cursor.
    if (watched == box_ && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, box_, &QLineEdit::selectAll);
    // The event is passed on, not consumed, so the box still handles its own focus.
    return QWidget::eventFilter(watched, event);
}

void uFilePathBrowse::Browse() {
    std::optional<QString> chosen;
    if (browserType_ == 0 || browserType_ == 1) {
        QString initDir = helpers::Files().FolderPart(FilePath());
        QString initFile = FilePath();
        int32_t flags = kExplorerFlag;
        QString filter = QStringLiteral("All Files (*.*)") + QChar(u'\0') + QStringLiteral("*.*") + QChar(u'\0');
        QString defExt;
        QString title = browserType_ == 0 ? QStringLiteral("Select a file to open...")
                                          : QStringLiteral("Select a file to save...");
        emit GetFileBrowserInfo(initDir, initFile, flags, filter, defExt, title);
        // One file only, whatever the host asked for: the path box holds one.
        flags &= ~kMultiSelectFlag;
        // Converted only after the signal, since the host sees and may replace the filter in its
        // NUL-separated form.
        const QString qtFilter = QtFilterOf(filter);
        chosen = browserType_ == 0 ? platform::Ui().OpenFile(title, initDir, qtFilter)
                                   : platform::Ui().SaveFile(title, initDir, qtFilter);
        // With a default extension of "csv", "week" becomes "week.csv" but "week.txt" stays. The
        // extension is expected without its dot.
        if (chosen && !chosen->isEmpty() && !defExt.isEmpty() && QFileInfo(*chosen).suffix().isEmpty())
            *chosen += u'.' + defExt;
    } else if (browserType_ == 2) {
        QString initDir = FilePath();
        QString title = QStringLiteral("Select a folder...");
        bool newStyle = true;
        emit GetFolderBrowserInfo(initDir, title, newStyle);
        chosen = platform::Ui().ChooseFolder(title, initDir);
    } else {
        return;
    }
    // A cancelled dialog or an empty choice leaves the path alone and raises no Changed.
    if (chosen && !chosen->isEmpty()) SetFilePath(*chosen);
}

// Most fields are set directly, so that the layout runs once, after the orientation and caption
// are both in. Names and defaults match those in WriteProperties and must be kept in step. The
// path itself is not stored.
void uFilePathBrowse::ReadProperties(iPropertyBag& bag) {
    orientation_ = props::ReadLong(bag, QStringLiteral("Orientation"), 1);
    browserType_ = props::ReadLong(bag, QStringLiteral("BrowserType"), 0);
    label_->setText(props::ReadText(bag, QStringLiteral("Caption"), QString()));
    SetEnabled(props::ReadBool(bag, QStringLiteral("Enabled"), true));
    backColour_ = props::ReadLong(bag, QStringLiteral("BackColour"), kButtonFace);
    foreColour_ = props::ReadLong(bag, QStringLiteral("ForeColour"), kButtonText);
    // SetEnabled above still coloured the parts with the old colours, so this call is needed once
    // both new ones are read.
    applyColours();
    layoutParts();
}

void uFilePathBrowse::WriteProperties(iPropertyBag& bag) const {
    props::Write(bag, QStringLiteral("Orientation"), orientation_, 1);
    props::Write(bag, QStringLiteral("BrowserType"), browserType_, 0);
    props::Write(bag, QStringLiteral("Caption"), Caption(), QString());
    props::Write(bag, QStringLiteral("Enabled"), isEnabled(), true);
    props::Write(bag, QStringLiteral("BackColour"), backColour_, kButtonFace);
    props::Write(bag, QStringLiteral("ForeColour"), foreColour_, kButtonText);
}

} // namespace orvale
