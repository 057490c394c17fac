/*
 * Builds the chooser window and turns a folder of database files into a grid of panels.
 * PrepareChoice stores the request and calls ListDatabases, which reads the folder, fills one
 * element per matching file and has the window sized to fit. A selection is made by setting a
 * panel's value to 1; the panel's Click signal is then relied on to reach panelClicked, which
 * records selected_ and chosenFileName_ together. OK keeps that file name while Cancel and the
 * close box clear it, so ChooseDatabase reads its result from chosenFileName_ rather than from the
 * dialog's result code.
 */
#include "engine/core/frmChooseDatabase.h"
#include "components/helpers/GeneralHelper.h"
#include "engine/controls/uPanel3.h"
#include "engine/core/ChooserIcons.h"
#include "engine/stationdb/DAO_DatabaseFunctions.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvale {
namespace {

// Sizes and places are in twips, 15 to the pixel.
constexpr int px(int twips) { return twips / 15; }
// Going to pixels and back can lose up to 14 twips, because px() drops the remainder: px(100) is
// 6, and twips(6) is 90.
constexpr int twips(int pixels) { return pixels * 15; }

// All three are multiples of 15, so panels land on whole pixels: 197 by 93 with 4 between them.
constexpr int kPanelWidth = 2955, kPanelHeight = 1395, kGap = 60;
constexpr int kPanelsPerRow = 3;
constexpr int kBoxLeft = 90, kBoxTop = 90;
constexpr int kButtonWidth = 1215, kButtonHeight = 375, kNewButtonSize = 375;
constexpr int kLineLength = 9300;
constexpr uint32_t kIconBackColour = 0x00D1A89F;
constexpr int32_t kLabelTextColour = 0x00FFE0E0;
constexpr float kCurrentStationVersion = 2.604f;
constexpr int32_t kStationDatabaseType = 14;

// The lowest byte is red, the reverse of the usual RGB notation: 0x00D1A89F gives red 0x9F, green
// 0xA8 and blue 0xD1.
QColor bgr(uint32_t colour) { return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)); }

// Without the auto-fill flag a child widget would not paint its own Window colour and the parent's
// would show through.
void setBackColour(QWidget* widget, uint32_t colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, bgr(colour));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QFont arial(double points, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The locale's long time form without its time-zone part: a general date
// is a local date and time and names no zone.
QString longTimeFormat(const QLocale& locale) {
    QString format = locale.timeFormat(QLocale::LongFormat);
    QString kept;
    // Text between single quotes in a format is literal, so a 't' there is kept. The quotes are
    // kept too, because the result is used as a format again.
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != QLatin1Char('t'))
            kept += c;
    }
    // Dropping the zone leaves its space behind: "HH:mm:ss t" becomes "HH:mm:ss " and is trimmed
    // here to "HH:mm:ss".
    return kept.simplified();
}

// "General Date": the short date, followed by the long time unless midnight.
QString generalDate(double vbDate) {
    // The whole part of the number is the day and the fraction the time: 45000.5 falls at noon and
    // gets a time, while 45000 is midnight and gives the date alone.
    const QDateTime when = platform::vb::FromVbDate(vbDate);
    const QLocale locale;
    QString text = locale.toString(when.date(), QLocale::ShortFormat);
    if (when.time() != QTime(0, 0)) text += QLatin1Char(' ') + locale.toString(when.time(), longTimeFormat(locale));
    return text;
}

// The window's decoration: a grey line along the top edge, a white one below.
class TopLines : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(bgr(0x00808080));
        painter.drawLine(0, 0, px(kLineLength), 0);
        painter.setPen(Qt::white);
        painter.drawLine(0, 1, px(kLineLength), 1);
    }
};

// One row serves both lookups, the text by DatabaseTypeText and the picture key by
// DatabaseImageKey. An imageKey must also be in the constructor's icon list to have a picture.
struct TypeRow {
    int32_t type;
    const char* text;
    const char* imageKey;
};

constexpr TypeRow kTypes[] = {
    {1, "Segweaver Database", "segweaver2"},
    {2, "Adverts Database", "adverts2"},
    {4, "Station Database/Rotaline Log", "rotaline2"},
    {11, "Segweaver v3 Database", "segweaver3"},
    {14, "Rotaline V2.6/Orvale v3 Database", "rotaline2"},
    {19, "Newsvane v3 Database", "newsvane3"},
};

} // namespace

// A type that is not in the table still gives a readable text: 3 becomes "Invalid Database 3".
QString frmChooseDatabase::DatabaseTypeText(int32_t DatabaseType) {
    for (const TypeRow& row : kTypes)
        if (row.type == DatabaseType) return QString::fromLatin1(row.text);
    return QStringLiteral("Invalid Database ") + QString::number(DatabaseType);
}

// The version test must come before the table search, since the table also has a row for type 14.
// Type 14 at 2.604 gives "orvale3", and at 2.5 it falls through to "rotaline2". An unknown type
// gives an empty key.
QString frmChooseDatabase::DatabaseImageKey(int32_t DatabaseType, float Version) {
    if (DatabaseType == kStationDatabaseType && Version >= kCurrentStationVersion) return QStringLiteral("orvale3");
    for (const TypeRow& row : kTypes)
        if (row.type == DatabaseType) return QString::fromLatin1(row.imageKey);
    return {};
}

// Creates the fixed controls once; only the grid elements come and go later. The order matters at
// the end: createElement needs picDatabases, and sizeWindow moves the buttons and the status
// panel, so all of these must exist first. Qt's parent links own the controls.
frmChooseDatabase::frmChooseDatabase(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmChooseDatabase"));
    setWindowTitle(QStringLiteral("Choose Database:"));
    setBackColour(this, 0x00FFC0C0);
    auto* lines = new TopLines(this);
    lines->setGeometry(0, 0, px(kLineLength), 2);

    picDatabases = new QWidget(this);
    picDatabases->setObjectName(QStringLiteral("picDatabases"));
    setBackColour(picDatabases, 0x00FFFFFF);
    picDatabases->setFont(arial(8.25, false));
    // The box has to accept the focus, because ListDatabases hands it over so that the arrow keys
    // work straight away.
    picDatabases->setFocusPolicy(Qt::StrongFocus);
    picDatabases->move(px(kBoxLeft), px(kBoxTop));
    picDatabases->installEventFilter(this);

    // These keys cover each one DatabaseImageKey can return, apart from the empty key of an
    // unknown type.
    for (const char* key : {"segweaver2", "adverts2", "rotaline2", "segweaver3", "orvale3", "newsvane3"})
        imgListIcons.insert(QString::fromLatin1(key), ChooserIcon(QString::fromLatin1(key)));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdOK->resize(px(kButtonWidth), px(kButtonHeight));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->resize(px(kButtonWidth), px(kButtonHeight));
    cmdNew = new QPushButton(this);
    cmdNew->setObjectName(QStringLiteral("cmdNew"));
    cmdNew->setIcon(ChooserIcon(QStringLiteral("newdatabase")));
    cmdNew->setIconSize(QSize(px(kNewButtonSize) - 4, px(kNewButtonSize) - 4));
    cmdNew->setToolTip(QStringLiteral("New Database"));
    cmdNew->resize(px(kNewButtonSize), px(kNewButtonSize));
    // Stays hidden until PrepareChoice learns whether edits are allowed.
    cmdNew->hide();
    // The Tab key reads the bottom row from the left: New, then OK and Cancel.
    setTabOrder(cmdNew, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, &frmChooseDatabase::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmChooseDatabase::cmdCancel_Click);
    connect(cmdNew, &QPushButton::clicked, this, &frmChooseDatabase::cmdNew_Click);
    // The buttons are watched as well, so that an arrow key pressed while one has the focus moves
    // the selection instead of moving the focus to another button.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(cmdOK), static_cast<QWidget*>(cmdCancel),
                       static_cast<QWidget*>(cmdNew)})
        watch(w);

    // A child of the picture box, so it lies over the grid and sizeWindow can centre it in the
    // box's own coordinates.
    pnlStatus = new uPanel3(picDatabases);
    pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    pnlStatus->resize(px(4500), px(1200));
    pnlStatus->hide();
    auto* statusLayout = new QVBoxLayout(pnlStatus);
    for (QLabel** label : {&lblFirstLine, &lblSecondLine}) {
        *label = new QLabel(pnlStatus);
        (*label)->setAlignment(Qt::AlignCenter);
        (*label)->setFont(arial(12, true));
        QPalette palette = (*label)->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        (*label)->setPalette(palette);
        statusLayout->addWidget(*label);
    }
    lblFirstLine->setObjectName(QStringLiteral("lblFirstLine"));
    lblSecondLine->setObjectName(QStringLiteral("lblSecondLine"));

    mnuPopupEdit = new QMenu(this);
    mnuPopupEdit->setObjectName(QStringLiteral("mnuPopupEdit"));
    mnuNewDatabase = mnuPopupEdit->addAction(QStringLiteral("&New Database"), this, &frmChooseDatabase::cmdNew_Click);
    mnuCopyDatabase =
        mnuPopupEdit->addAction(QStringLiteral("&Copy Database"), this, &frmChooseDatabase::mnuCopyDatabase_Click);
    mnuPopupEdit->addSeparator();
    mnuChangeTitle =
        mnuPopupEdit->addAction(QStringLiteral("Change Database &Title"), this, &frmChooseDatabase::mnuChangeTitle_Click);
    mnuPopupEdit->addSeparator();
    mnuChangeFilename = mnuPopupEdit->addAction(QStringLiteral("Change Database &Filename"), this,
                                                &frmChooseDatabase::mnuChangeFilename_Click);
    mnuPopupEdit->addSeparator();
    mnuDeleteDatabase =
        mnuPopupEdit->addAction(QStringLiteral("&Delete Database"), this, &frmChooseDatabase::mnuDeleteDatabase_Click);

    createElement();   // element 1 is part of the design
    // The first element exists even when nothing is listed, so it is hidden until a listing fills
    // it.
    showElement(1, false);
    sizeWindow();
}

frmChooseDatabase::~frmChooseDatabase() = default;

void frmChooseDatabase::watch(QWidget* widget) { widget->installEventFilter(this); }

// Numbers count from 1, and anything outside the grid gives null. That includes 0, the value of
// selected_ when nothing is selected, so callers can pass it directly. The test for n >= 1 comes
// first because a negative n would turn into a huge size_t.
uPanel3* frmChooseDatabase::pnlDatabase(int n) const {
    return n >= 1 && size_t(n) <= elements_.size() ? elements_[size_t(n - 1)].panel : nullptr;
}
QLabel* frmChooseDatabase::picDatabaseIcon(int n) const {
    return n >= 1 && size_t(n) <= elements_.size() ? elements_[size_t(n - 1)].icon : nullptr;
}
uPanel3* frmChooseDatabase::pnlLastUsed(int n) const {
    return n >= 1 && size_t(n) <= elements_.size() ? elements_[size_t(n - 1)].lastUsed : nullptr;
}
uPanel3* frmChooseDatabase::pnlDatabaseFileName(int n) const {
    return n >= 1 && size_t(n) <= elements_.size() ? elements_[size_t(n - 1)].fileName : nullptr;
}

// Appends one element and wires its four controls to its number. The number is captured for good
// by the handlers; it stays right because elements are added and removed only at the end of the
// list.
void frmChooseDatabase::createElement() {
    const int n = int(elements_.size()) + 1;
    Element element;
    element.panel = new uPanel3(picDatabases);
    element.panel->setObjectName(QStringLiteral("pnlDatabase%1").arg(n));
    element.panel->SetStyle(p3sOption);
    element.panel->resize(px(kPanelWidth), px(kPanelHeight));
    element.panel->SetFont(arial(9.75, true));

    element.icon = new QLabel(picDatabases);
    element.icon->setObjectName(QStringLiteral("picDatabaseIcon%1").arg(n));
    setBackColour(element.icon, kIconBackColour);

    // The labels are panels without bevels, so they look like plain text on the panel yet still
    // report mouse events and can change with its pressed state.
    auto makeLabel = [this, n](const char* name) {
        auto* label = new uPanel3(picDatabases);
        label->setObjectName(QStringLiteral("%1%2").arg(QString::fromLatin1(name)).arg(n));
        label->SetDisplayPressedBevel(false);
        label->SetDisplayUnPressedBevel(false);
        label->SetFont(arial(8.25, false));
        label->SetTextColour(kLabelTextColour);
        return label;
    };
    element.lastUsed = makeLabel("pnlLastUsed");
    element.fileName = makeLabel("pnlDatabaseFileName");
    elements_.push_back(element);

    // The panel, its picture and its two labels act as one.
    connect(element.panel, &uPanel3::Click, this, [this, n] { panelClicked(n); });
    // The pressed look is passed on to the picture and the labels, which are separate widgets and
    // would otherwise keep the old colours.
    connect(element.panel, &uPanel3::PressedDown, this, [this, n] { panelPressed(n, true); });
    connect(element.panel, &uPanel3::ReleasedUp, this, [this, n] { panelPressed(n, false); });
    for (uPanel3* part : {element.panel, element.lastUsed, element.fileName}) {
        connect(part, &uPanel3::MouseDown, this, [this, n] { pressPanel(n); });
        // OK does nothing without a selection, so the double-click depends on the mouse press
        // before it having pressed the panel.
        connect(part, &uPanel3::DblClick, this, [this] { cmdOK_Click(); });
        connect(part, &uPanel3::MouseUp, this,
                [this](int16_t button, int16_t, float, float) { elementMouseUp(button); });
        watch(part);
    }
    // A click on a label presses the panel behind it, and the selection then follows from the
    // panel alone.
    connect(element.lastUsed, &uPanel3::Click, this, [this, n] { pressPanel(n); });
    connect(element.fileName, &uPanel3::Click, this, [this, n] { pressPanel(n); });
    // A QLabel has no mouse signals of its own, so eventFilter reads this number to find the panel
    // that the picture belongs to.
    element.icon->setProperty("databaseElement", n);
    watch(element.icon);
}

void frmChooseDatabase::removeElement() {
    Element element = elements_.back();
    // Taken off the list first, so that pnlDatabase and its companions answer null for this number
    // from now on.
    elements_.pop_back();
    // A command may run from inside one of these controls' own events.
    for (QWidget* w : {static_cast<QWidget*>(element.panel), static_cast<QWidget*>(element.icon),
                       static_cast<QWidget*>(element.lastUsed), static_cast<QWidget*>(element.fileName)}) {
        w->hide();
        // Without a parent the widget no longer belongs to the picture box, and deleteLater alone
        // is left to free it once control is back in the event loop.
        w->setParent(nullptr);
        w->deleteLater();
    }
}

// The number must be that of an existing element; there is no range check here.
void frmChooseDatabase::showElement(int n, bool visible) {
    const Element& element = elements_[size_t(n - 1)];
    for (QWidget* w : {static_cast<QWidget*>(element.panel), static_cast<QWidget*>(element.icon),
                       static_cast<QWidget*>(element.lastUsed), static_cast<QWidget*>(element.fileName)})
        w->setVisible(visible);
}

// Fits a label to its text and sets it against the panel's right edge, 60 twips in, at the top or
// the bottom. The caption must be set before the call because its width is measured here. Text 80
// pixels wide needs 80 * 15 + 120 = 1320 twips and starts 1575 twips from the panel's left; long
// text is held to 2835.
void frmChooseDatabase::placeLabel(uPanel3* label, int panelLeft, int panelTop, bool atBottom) {
    const QFontMetrics metrics(picDatabases->font(), picDatabases);
    const int textWidth = twips(metrics.horizontalAdvance(label->Caption())) + 120;
    const int width = int(helpers::General().ClampLong(textWidth, 1, kPanelWidth - 120));
    const int height = twips(metrics.height() + 2);
    const int left = panelLeft + kPanelWidth - 60 - width;
    const int top = atBottom ? panelTop + kPanelHeight - 60 - height : panelTop + 60;
    label->setGeometry(px(left), px(top), px(width), px(height));
}

// Can be called again at any time: elements are reused, added or dropped to match the files found.
// Set chosenFileName_ beforehand to have that file selected; if it is not found, the first panel
// is pressed.
void frmChooseDatabase::ListDatabases() {
    selected_ = 0;
    // Leaves before the wait cursor is set, so there is nothing to undo. The earlier count and
    // elements stay as they were.
    if (path_.isEmpty()) return;
    repaint();
    platform::Ui().SetWaitCursor(true);

    QStringList names;
    for (const QString& name : platform::paths::ListDirectory(path_, QStringLiteral("*.MDB")))
        if (!name.startsWith(QLatin1Char('.'))) names.append(name);   // hidden files stay out

    // An element may get a different file this time, so a panel still pressed from the last
    // listing is released before any is filled.
    for (const Element& element : elements_)
        if (element.panel->Value() != 0) element.panel->SetValue(0);

    int n = 0;
    for (const QString& name : names) {
        tyDatabaseInfo info;
        const QString file = path_ + QStringLiteral("\\") + name;
        // A file that cannot be read, or is of another type, is passed over without a message. The
        // count rises only after this test, so the grid has no gaps.
        if (ReadDatabaseInformation(file, info, true, QString()) != 0 || info.Type != databaseType_) continue;
        ++n;
        if (size_t(n) > elements_.size()) createElement();
        const Element& element = elements_[size_t(n - 1)];
        // The fifth file gets column 1 and row 1, which puts it at left 60 + 3015 = 3075 and top
        // 60 + 1455 = 1515.
        const int col = (n - 1) % kPanelsPerRow, row = (n - 1) / kPanelsPerRow;
        const int left = kGap + col * (kPanelWidth + kGap), top = kGap + row * (kPanelHeight + kGap);

        element.panel->show();
        element.panel->raise();
        element.panel->move(px(left), px(top));
        // The tag must be set before the value below, since panelClicked copies it into
        // chosenFileName_ when the panel is pressed.
        element.panel->Tag = name;
        element.panel->SetCaption(info.Description);
        // The comparison is case-sensitive: "News.mdb" does not select a file listed as
        // "NEWS.MDB".
        element.panel->SetValue(name == chosenFileName_ ? 1 : 0);

        // The version of each file is used here, so databases of one type can show different
        // pictures in the same grid.
        const QPixmap picture = imgListIcons.value(DatabaseImageKey(databaseType_, info.Version));
        element.icon->setPixmap(picture);
        element.icon->resize(picture.isNull() ? QSize(0, 0) : picture.size());
        element.icon->move(px(left + 60), px(top + 60));
        element.icon->show();
        // The picture and labels are siblings of the panel, not its children, so they must be
        // raised after it or it would cover them.
        element.icon->raise();

        // A date of 0 means there is nothing to show. The label is emptied and hidden, because a
        // reused element may still carry another file's date.
        if (info.LastAccessed > 0) {
            element.lastUsed->SetCaption(generalDate(info.LastAccessed));
            placeLabel(element.lastUsed, left, top, false);
            element.lastUsed->show();
        } else {
            element.lastUsed->SetCaption(QString());
            element.lastUsed->hide();
        }
        element.lastUsed->raise();

        element.fileName->show();
        element.fileName->raise();
        element.fileName->SetCaption(platform::fs::FileBaseName(info.Location));
        placeLabel(element.fileName, left, top, true);
    }

    // Has to be set before sizeWindow, which works out the rows and columns from it.
    listed_ = n;
    while (elements_.size() > size_t(std::max(1, n))) removeElement();
    // One element is kept even for an empty folder, and it must not show the file it held before.
    if (n == 0) showElement(1, false);
    if (n > 0 && selected_ == 0) pressPanel(1);
    cmdOK->setEnabled(selected_ > 0);
    sizeWindow();
    if (picDatabases->isVisible() && picDatabases->isEnabled()) picDatabases->setFocus();
    platform::Ui().SetWaitCursor(false);
}

// Works in twips from listed_, counting at least one cell so that the buttons have room when the
// grid is empty. Seven files need (7 + 2) / 3 = 3 rows and 3 columns, which makes the box 9165
// twips wide and the window 9345.
void frmChooseDatabase::sizeWindow() {
    const int cells = std::max(1, listed_);
    const int rows = (cells + kPanelsPerRow - 1) / kPanelsPerRow;
    const int columns = std::min(cells, kPanelsPerRow);
    const int greatestLeft = kGap + (columns - 1) * (kPanelWidth + kGap);
    const int lastTop = kGap + (rows - 1) * (kPanelHeight + kGap);
    const int boxWidth = kGap + greatestLeft + kPanelWidth + 60;
    const int boxHeight = lastTop + kPanelHeight + 120;
    picDatabases->resize(px(boxWidth), px(boxHeight));
    pnlStatus->move((picDatabases->width() - pnlStatus->width()) / 2,
                    (picDatabases->height() - pnlStatus->height()) / 2);

    const int innerWidth = kBoxLeft + boxWidth + 90;
    const int buttonsTop = kBoxTop + boxHeight + 120;
    // OK and Cancel are placed from the right edge. With one column the window is 3315 twips wide,
    // so Cancel starts at 1980 and OK at 705, clear of the New button, which ends at 465.
    const int cancelLeft = innerWidth - 120 - kButtonWidth;
    cmdCancel->move(px(cancelLeft), px(buttonsTop));
    cmdOK->move(px(cancelLeft - 60 - kButtonWidth), px(buttonsTop));
    cmdNew->move(px(90), px(buttonsTop));
    buttonsBottom_ = buttonsTop + kButtonHeight;
    setFixedSize(px(innerWidth), px(buttonsBottom_ + 90));
}

void frmChooseDatabase::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The height comes from buttonsBottom_ and not from the present height, so showing the window
    // repeatedly does not shrink it. One row of panels gives (2160 + 60) / 15 = 148 pixels.
    setFixedSize(width(), px(buttonsBottom_ + 60));
}

// The one place where selected_ becomes non-zero. The value is tested because a click can also
// leave a panel released, and that must not change the choice.
void frmChooseDatabase::panelClicked(int n) {
    uPanel3* panel = pnlDatabase(n);
    if (!panel || panel->Value() != 1) return;
    selected_ = n;
    chosenFileName_ = panel->Tag;
}

// The number must be in range, as it is when it comes from an element's own signals. The picture
// is a plain label, so its background is recoloured by hand to match the panel.
void frmChooseDatabase::panelPressed(int n, bool pressed) {
    const Element& element = elements_[size_t(n - 1)];
    setBackColour(element.icon, uint32_t(pressed ? element.panel->PressedInnerColour()
                                                 : element.panel->UnPressedInnerColour()));
    element.lastUsed->SetValue(pressed ? 1 : 0);
    element.fileName->SetValue(pressed ? 1 : 0);
}

// A number outside the grid is ignored.
void frmChooseDatabase::pressPanel(int n) {
    if (uPanel3* panel = pnlDatabase(n)) panel->SetValue(1);
}

// Button 2 is the right button. The menu holds the commands that change files, so it stays closed
// unless the caller allowed edits.
void frmChooseDatabase::elementMouseUp(int16_t button) {
    if (button == 2 && allowEdits_) mnuPopupEdit->popup(QCursor::pos());
}

void frmChooseDatabase::cmdOK_Click() {
    if (selected_ > 0) accept();
}

void frmChooseDatabase::cmdCancel_Click() {
    // An empty name is how ChooseDatabase learns of the cancellation.
    chosenFileName_.clear();
    // The base class is named on purpose: this class's own reject() calls cmdCancel_Click, so a
    // plain reject() would recurse without end.
    QDialog::reject();
}

// Qt calls reject() for the Escape key, which therefore clears the choice just as the Cancel
// button does.
void frmChooseDatabase::reject() { cmdCancel_Click(); }

void frmChooseDatabase::closeEvent(QCloseEvent* event) {
    // The close box ends the choice as Cancel does; the window is hidden, not unloaded.
    chosenFileName_.clear();
    selected_ = 0;
    event->ignore();
    QDialog::reject();
}

// Moves the selection and returns whether the key is used up. Left and Right are always used up,
// even at a row's end or in an empty grid, so they cannot move the focus between buttons; Up and
// Down are passed on.
bool frmChooseDatabase::arrowKey(int key) {
    const int n = listed_, s = selected_;
    if (n == 0) return key == Qt::Key_Left || key == Qt::Key_Right;
    const auto clamp = [n](int x) { return int(helpers::General().ClampLong(x, 1, n)); };
    switch (key) {
    case Qt::Key_Left:
        // Panels 1, 4 and 7 start a row and leave a remainder of 1, so Left stops there instead of
        // jumping to the row above.
        if (s % kPanelsPerRow != 1) pressPanel(clamp(s - 1));
        return true;
    case Qt::Key_Right:
        // Panels 3, 6 and 9 end a row. In a last row that is not full the clamp stops the move:
        // from 5 of 5, 6 is brought back to 5.
        if (s % kPanelsPerRow != 0) pressPanel(clamp(s + 1));
        return true;
    case Qt::Key_Down:
        // Down moves only if a panel lies directly below: with five listed, 2 goes to 5 and 3
        // stays.
        if (s + kPanelsPerRow <= n) pressPanel(clamp(s + kPanelsPerRow));
        return false;
    case Qt::Key_Up:
        if (s > kPanelsPerRow) pressPanel(clamp(s - kPanelsPerRow));
        return false;
    default:
        return false;
    }
}

bool frmChooseDatabase::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down) break;
        // A key passed on reaches the parents too: it is handled where it
        // arrived first, at the focus widget.
        QWidget* first = focusWidget() ? focusWidget() : this;
        // The result of arrowKey becomes the filter's own, so true keeps the key from the widget.
        if (watched == first) return arrowKey(key);
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        // The picture beside a panel acts as the panel.
        const QVariant n = watched->property("databaseElement");
        // Only the pictures carry the property; mouse events of other watched widgets go their
        // normal way.
        if (!n.isValid()) break;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress) pressPanel(n.toInt());
        else if (event->type() == QEvent::MouseButtonDblClick) cmdOK_Click();
        else elementMouseUp(mouse->button() == Qt::RightButton ? 2 : 1);
        // The event ends here, so the label does not pass it on to the picture box behind it.
        return true;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

bool frmChooseDatabase::PrepareChoice(const QString& Path, int32_t DatabaseType, bool AllowEdits,
                                      QObject* ReportHandler) {
    platform::Ui().SetWaitCursor(true);
    allowEdits_ = AllowEdits;
    databaseType_ = DatabaseType;
    path_ = Path;
    cmdNew->setVisible(AllowEdits);
    // Held through a QPointer, which turns null if the handler is destroyed while the window is
    // open.
    reportHandler_ = ReportHandler;
    typeText_ = DatabaseTypeText(DatabaseType);
    imageKey_ = DatabaseImageKey(DatabaseType, 0.0f);
    ListDatabases();
    // With edits allowed the window is shown even for an empty folder, so that a first database
    // can be made there.
    const bool show = AllowEdits || listed_ > 1;
    if (show) ListDatabases();
    platform::Ui().SetWaitCursor(false);
    return show;
}

QString frmChooseDatabase::ChooseDatabase(const QString& Path, int32_t DatabaseType, bool AllowEdits,
                                          QWidget* /*ParentForm*/, QObject* ReportHandler) {
    QString result;
    if (PrepareChoice(Path, DatabaseType, AllowEdits, ReportHandler)) {
        exec();
        result = chosenFileName_;
    } else {
        // A listed count above 0 guarantees that element 1 exists and holds a file name in its
        // tag.
        result = listed_ > 0 ? pnlDatabase(1)->Tag : QString();
    }
    reportHandler_ = nullptr;
    platform::Ui().SetWaitCursor(false);
    return result;
}

QString DatabaseChooserDialog::ChooseDatabase(const QString& Path, int32_t DatabaseType, bool AllowEdits,
                                              QWidget* ParentForm, QObject* ReportHandler) {
    frmChooseDatabase form;
    // The modal window is opened only when the interface service is the Qt one. With any other,
    // the form is filled but not shown, and the answer is read from its state.
    if (dynamic_cast<platform::QtUi*>(&platform::Ui()))
        return form.ChooseDatabase(Path, DatabaseType, AllowEdits, ParentForm, ReportHandler);
    // No handler is passed, because no file command can run without the window.
    if (!form.PrepareChoice(Path, DatabaseType, AllowEdits, nullptr))
        return form.NumberListed() > 0 ? form.pnlDatabase(1)->Tag : QString();
    return form.SelectedPanel() > 0 ? form.ChosenFileName() : QString();
}

namespace {
// The engine's root object opens this chooser unless it is given its own.
const bool gInstalled = [] {
    // Runs while the program's static objects are being set up, before any chooser is asked for;
    // the constant exists only to trigger this call.
    SetDefaultDatabaseChooser(std::make_shared<DatabaseChooserDialog>());
    return true;
}();
} // namespace

} // namespace orvale
