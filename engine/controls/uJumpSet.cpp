// The jump-button set: loading the file, the page layout in twips, the page
// arrows and the Add, Edit and Delete flows.
#include "engine/controls/uJumpSet.h"
#include "cartbank/OleColour.h"
#include "cartbank/PropertyBag.h"
#include "components/helpers/GeneralHelper.h"
#include "engine/controls/frmGraphicsHolder.h"
#include "engine/controls/frmJumpProperties.h"
#include "engine/controls/uPanel3.h"
#include "engine/core/LocalisationFN.h"
#include "Common/General/ProblemReport.h"
#include "platform/FileSystem.h"
#include "platform/UiService.h"
#include <QLabel>
#include <QPainter>

namespace orvale {
namespace {

// Shows the records of one jump-button file as pages of push buttons and carries out adding,
// editing and deleting them. LoadJumpButtons reads the file into records_, works out the pages and
// makes missing panels; Layout places the header and sizes the buttons; LayoutPage then fills the
// buttons and shows those of page_. Element i of the three panel arrays stands for record i, and
// panels are reused when the records change. Places are kept in twips_, because later layout steps
// read what earlier ones put there. An edit goes to the file first, and records_ follows only when
// the write succeeded.
const QString kNoJumps = QStringLiteral("No Jump Buttons have been created.");
const QString kAddJumps = QStringLiteral("Click the 'Add' button above to add a new button.");

QFont panelFont(double points, bool bold) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// The small pictures of the Add, Edit and Delete buttons: a plus, a pencil
// stroke and a cross, in black on a transparent ground.
QPixmap smallPicture(char which) {
    QImage image(11, 11, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 2));
    if (which == '+') {
        p.drawLine(5, 1, 5, 9);
        p.drawLine(1, 5, 9, 5);
    } else if (which == 'x') {
        p.drawLine(2, 2, 8, 8);
        p.drawLine(8, 2, 2, 8);
    } else {
        // Every letter other than '+' and 'x' ends here; createElement passes 'e'.
        p.drawLine(2, 9, 9, 2);
        p.drawPoint(1, 10);
    }
    // Painting has to end before the image is turned into a pixmap.
    p.end();
    return QPixmap::fromImage(image);
}

const controls::ImageList& list(const char* name) {
    return controls::frmGraphicsHolder::Instance().List(QLatin1String(name));
}

} // namespace

uJumpSet::uJumpSet(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("uJumpSet"));
    // uPanel3::HostOf stops its walk up the parents at a widget with this property, so option
    // panels inside this control form a group of their own.
    setProperty("OrvaleUserControl", true);
    InitialiseLocaleInfo();
    // records_ holds at least one entry from here on; LoadJumpButtons puts a blank one back when
    // the file yields none.
    records_.assign(1, BlankJumpButton());
    // Without this a child widget would not paint the Window colour that SetBackColour puts in the
    // palette.
    setAutoFillBackground(true);

    auto panel = [this](const char* name, double points, bool bold, enPanel3Style style) {
        auto* p = new uPanel3(this);
        p->setObjectName(QLatin1String(name));
        p->SetFont(panelFont(points, bold));
        p->SetStyle(style);
        return p;
    };
    cmdJumpsLeft = panel("cmdJumpsLeft", 12, true, p3sButton);
    cmdJumpsLeft->setToolTip(QStringLiteral("Display the previous page of Jump Buttons"));
    pnlJumpCaption = panel("pnlJumpCaption", 9.75, true, p3sPanel);
    pnlJumpCaption->SetCaption(QStringLiteral("Local Jumps"));
    pnlJumpCaption->SetTextColour(0);
    pnlAdd = panel("pnlAdd", 12, true, p3sButton);
    pnlAdd->SetPicture(smallPicture('+'));
    pnlAdd->setToolTip(QStringLiteral("Add another Jump Button"));
    pnlAdd->hide();
    cmdJumpsRight = panel("cmdJumpsRight", 12, true, p3sButton);
    cmdJumpsRight->setToolTip(QStringLiteral("Display the next page of Jump Buttons"));
    lblNoJumps = new QLabel(kNoJumps, this);
    lblNoJumps->setObjectName(QStringLiteral("lblNoJumps"));
    lblNoJumps->setFont(panelFont(9.75, true));
    lblNoJumps->setWordWrap(true);
    lblNoJumps->hide();

    place(cmdJumpsLeft, 0, 0, 315, 315);
    place(pnlJumpCaption, 360, 0, 5355, 315);
    place(pnlAdd, 5400, 45, 225, 225);
    place(cmdJumpsRight, 5760, 0, 315, 315);
    place(lblNoJumps, 0, 360, 7350, 240);
    // Element 1 takes its places from the three calls below; createElement copies places only for
    // later elements, and copies them from this one.
    createElement(1);
    place(pnlJump[0], 0, 360, 1875, 1035);
    place(pnlDelete[0], 60, 420, 225, 225);
    place(pnlEdit[0], 1560, 420, 225, 225);

    connect(pnlAdd, &uPanel3::Click, this, &uJumpSet::AddClicked);
    connect(cmdJumpsLeft, &uPanel3::Click, this, &uJumpSet::PageLeftClicked);
    connect(cmdJumpsRight, &uPanel3::Click, this, &uJumpSet::PageRightClicked);
    resize(Whole(7455 / kit_.TwipsPerPixelX()), Whole(2760 / kit_.TwipsPerPixelY()));
    // This comes last because its setters run Layout, which reads the places of the header panels
    // and of element 1.
    InitProperties();
}

uJumpSet::~uJumpSet() = default;

// Stores the exact twips and gives the widget the nearest pixels. Layout code reads twips_ rather
// than geometry(), so rounding does not build up over repeated layouts. At 15 twips to the pixel,
// a place of 360, 0, 5355, 315 becomes 24, 0, 357, 21.
void uJumpSet::place(QWidget* w, int left, int top, int width, int height) {
    twips_.insert(w, QRect(left, top, width, height));
    const double tx = kit_.TwipsPerPixelX(), ty = kit_.TwipsPerPixelY();
    w->setGeometry(Whole(left / tx), Whole(top / ty), Whole(width / tx), Whole(height / ty));
}

// Elements of the button arrays are made as copies of element 1, and never
// removed while the control lives.
void uJumpSet::createElement(int index) {
    auto* jump = new uPanel3(this);
    jump->setObjectName(QStringLiteral("pnlJump"));
    jump->SetFont(panelFont(9.75, fontBold_));
    jump->SetTextColour(0);
    jump->SetStyle(p3sButton);
    jump->hide();
    auto small = [this](const char* name, char picture, const char* tip) {
        auto* p = new uPanel3(this);
        p->setObjectName(QLatin1String(name));
        p->SetFont(panelFont(12, true));
        p->SetStyle(p3sButton);
        p->SetPicture(smallPicture(picture));
        p->setToolTip(QLatin1String(tip));
        p->setVisible(false);
        return p;
    };
    auto* del = small("pnlDelete", 'x', "Delete this Jump Button");
    auto* edit = small("pnlEdit", 'e', "Edit this Jump Button");
    // Only later elements can copy a place; while element 1 is being made the arrays are still
    // empty.
    if (index > 1) {
        const QRect jumpPlace = twips_.value(pnlJump[0]);
        place(jump, jumpPlace.x(), jumpPlace.y(), jumpPlace.width(), jumpPlace.height());
        const QRect delPlace = twips_.value(pnlDelete[0]), editPlace = twips_.value(pnlEdit[0]);
        place(del, delPlace.x(), delPlace.y(), delPlace.width(), delPlace.height());
        place(edit, editPlace.x(), editPlace.y(), editPlace.width(), editPlace.height());
    }
    // The destination is read from Tag at the moment of the click, so one connection serves
    // whatever record LayoutPage last put on this button.
    connect(jump, &uPanel3::Click, this, [this, jump] { emit JumpClicked(jump->Tag); });
    // The captured index is the 1-based record number. It stays right because elements are neither
    // removed nor reordered, which also means a panel outlives the reload started by its own
    // click.
    connect(del, &uPanel3::Click, this, [this, index] { DeleteClicked(index); });
    connect(edit, &uPanel3::Click, this, [this, index] { EditClicked(index); });
    pnlJump.push_back(jump);
    pnlDelete.push_back(del);
    pnlEdit.push_back(edit);
}

// ------------------------------------------------------------ measures (twips)

int uJumpSet::scaleWidth() const { return Whole(width() * kit_.TwipsPerPixelX()); }

// Shares the width left after the gaps of 30 twips between columns. For 7455 twips and 5 columns
// that is (7455 - 120) / 5 = 1467.
int uJumpSet::buttonWidth() const { return Whole(double(scaleWidth() - (maxColumns_ - 1) * 30) / maxColumns_); }

// The buttons start 45 twips below the caption, at 0 + 315 + 45 = 360, or at the very top when the
// header is not displayed.
int uJumpSet::firstRowTop() const {
    if (!displayCaption_) return 0;
    const QRect caption = twips_.value(pnlJumpCaption);
    return caption.y() + caption.height() + 45;
}

// Without the header a button takes the full height of the control. Otherwise the height depends
// on what the button must hold: an icon needs the most, and the small Edit and Delete buttons need
// more than a caption alone.
int uJumpSet::buttonHeight() const {
    if (!displayCaption_) return Whole(height() * kit_.TwipsPerPixelY());
    return displayIcons_ ? 1035 : canEdit_ ? 900 : 500;
}

// A maxButtons_ of 0 sets no limit. With a limit of 6, Add is offered at 5 buttons and withdrawn
// at 6.
bool uJumpSet::addShown() const { return canEdit_ && (maxButtons_ == 0 || numberButtons_ < maxButtons_); }

// ------------------------------------------------------------ properties

void uJumpSet::SetJumpSetFilename(const QString& name) {
    fileName_ = name;
    LoadJumpButtons(true);
    emit PropertyChanged(QStringLiteral("JumpSetFilename"));
}

void uJumpSet::SetJumpSetCaption(const QString& caption) {
    caption_ = caption;
    ShowSetCaption();
    emit PropertyChanged(QStringLiteral("JumpSetCaption"));
}

void uJumpSet::SetCanEdit(bool value) {
    canEdit_ = value;
    // This touches the buttons of every page; the Layout call below ends in LayoutPage, which
    // hides those of the other pages again.
    for (int i = 0; i < numberButtons_ && i < int(pnlDelete.size()); ++i) {
        pnlDelete[size_t(i)]->setVisible(value);
        pnlEdit[size_t(i)]->setVisible(value);
    }
    lblNoJumps->setText(value ? kAddJumps : kNoJumps);
    pnlAdd->setVisible(addShown());
    Layout();
    emit PropertyChanged(QStringLiteral("CanEdit"));
}

void uJumpSet::SetDisplayIcons(bool value) {
    displayIcons_ = value;
    Layout();
    emit PropertyChanged(QStringLiteral("DisplayIcons"));
}

void uJumpSet::SetDisplayCaption(bool value) {
    displayCaption_ = value;
    for (QWidget* w : {static_cast<QWidget*>(cmdJumpsLeft), static_cast<QWidget*>(cmdJumpsRight),
                       static_cast<QWidget*>(pnlAdd), static_cast<QWidget*>(pnlJumpCaption)})
        w->setVisible(value);
    Layout();
    emit PropertyChanged(QStringLiteral("DisplayCaption"));
}

void uJumpSet::SetFontBold(bool value) {
    fontBold_ = value;
    // Hidden elements are changed too, since a later load may bring them back into use.
    for (uPanel3* jump : pnlJump) {
        QFont f = jump->Font();
        f.setBold(value);
        jump->SetFont(f);
    }
    emit PropertyChanged(QStringLiteral("FontBold"));
}

void uJumpSet::SetBackColour(int32_t colour) {
    backColour_ = colour;
    QPalette p = palette();
    p.setColor(QPalette::Window, OleColourToQColor(colour));
    setPalette(p);
    emit PropertyChanged(QStringLiteral("BackColour"));
}

void uJumpSet::SetMaxColumns(int16_t value) {
    // The lower bound of 1 matters: maxColumns_ is a divisor in buttonWidth and in both layout
    // loops, and a factor of perPage, which is a divisor as well.
    maxColumns_ = int16_t(helpers::General().ClampLong(value, 1, 100));
    emit PropertyChanged(QStringLiteral("MaxColumns"));
    Layout();
}

void uJumpSet::SetMaxRows(int16_t value) {
    maxRows_ = int16_t(helpers::General().ClampLong(value, 1, 100));
    emit PropertyChanged(QStringLiteral("MaxRows"));
    Layout();
}

void uJumpSet::SetMaxButtons(int16_t value) {
    maxButtons_ = int16_t(helpers::General().LargerLong(value, 0));
    emit PropertyChanged(QStringLiteral("MaxButtons"));
}

void uJumpSet::InitProperties() {
    maxButtons_ = 0;
    maxColumns_ = 5;
    maxRows_ = 2;
    SetBackColour(kBackColour);
    SetCanEdit(false);
    SetDisplayIcons(true);
    displayCaption_ = true;
    SetFontBold(false);
    SetJumpSetCaption(QStringLiteral("Local Jumps"));
    // The file name is set last, after the settings that loading and layout depend on.
    SetJumpSetFilename(QString());
}

void uJumpSet::ReadProperties(iPropertyBag& bag) {
    // The three limits are stored directly, before any setter runs, because SetCanEdit and the
    // setters after it call Layout, which divides by maxColumns_ and perPage.
    maxButtons_ = int16_t(props::ReadLong(bag, QStringLiteral("MaxButtons"), 0));
    // stored values below 1 (not written by this control) are taken as 1
    maxColumns_ = int16_t(std::max(1, props::ReadLong(bag, QStringLiteral("MaxCols"), 5)));
    maxRows_ = int16_t(std::max(1, props::ReadLong(bag, QStringLiteral("MaxRows"), 2)));
    SetBackColour(props::ReadLong(bag, QStringLiteral("BackColour"), kBackColour));
    SetFontBold(props::ReadBool(bag, QStringLiteral("FontBold"), false));
    SetJumpSetCaption(props::ReadText(bag, QStringLiteral("JumpSetCaption"), QStringLiteral("Local Jumps")));
    SetCanEdit(props::ReadBool(bag, QStringLiteral("CanEdit"), false));
    SetDisplayIcons(props::ReadBool(bag, QStringLiteral("DisplayIcons"), true));
    SetDisplayCaption(props::ReadBool(bag, QStringLiteral("DisplayCaption"), true));
    // Loading comes last: it uses maxButtons_, the page size, the bold flag and canEdit_, and
    // finishes with a full Layout.
    SetJumpSetFilename(props::ReadText(bag, QStringLiteral("JumpSetFilename"), QString()));
}

void uJumpSet::WriteProperties(iPropertyBag& bag) const {
    // The defaults must stay equal to those in ReadProperties, so that a value the bag leaves out
    // for being the default reads back unchanged. The keys MaxCols and MaxRows must match there
    // too.
    props::Write(bag, QStringLiteral("JumpSetCaption"), caption_, QStringLiteral("Local Jumps"));
    props::Write(bag, QStringLiteral("JumpSetFilename"), fileName_, QString());
    props::Write(bag, QStringLiteral("CanEdit"), canEdit_, false);
    props::Write(bag, QStringLiteral("DisplayIcons"), displayIcons_, true);
    props::Write(bag, QStringLiteral("DisplayCaption"), displayCaption_, true);
    props::Write(bag, QStringLiteral("FontBold"), fontBold_, false);
    props::Write(bag, QStringLiteral("BackColour"), backColour_, kBackColour);
    props::Write(bag, QStringLiteral("MaxButtons"), int(maxButtons_), 0);
    props::Write(bag, QStringLiteral("MaxCols"), int(maxColumns_), 5);
    props::Write(bag, QStringLiteral("MaxRows"), int(maxRows_), 2);
}

// ------------------------------------------------------------ loading and layout

void uJumpSet::RefreshDisplay() {
    // LoadJumpButtons goes back to page 1, so the page on show is saved across the call.
    const int16_t kept = page_;
    LoadJumpButtons(false);
    page_ = kept;
    LayoutPage();
}

// Reads the file again and brings the page count and the panels into line with it. An empty file
// name returns at once and leaves records, pages and panels as they are. With ResizeAfter false
// the caller must run Layout or LayoutPage itself, after choosing the page.
void uJumpSet::LoadJumpButtons(bool ResizeAfter) {
    if (fileName_.isEmpty()) return;
    std::vector<tyJumpButton> records;
    int16_t count = 0;
    ReadJumpFile(fileName_, maxButtons_, count, records);
    numberButtons_ = count;
    records_ = records;
    if (records_.empty()) records_.assign(1, BlankJumpButton());
    // Rounds up, and gives one page even for no records. With 10 buttons to a page, 0 to 10
    // records make 1 page and 11 make 2.
    pageCount_ = int16_t((std::max<int>(1, numberButtons_) - 1) / perPage() + 1);
    page_ = 1;
    lblNoJumps->setVisible(numberButtons_ == 0);
    for (int i = 1; i <= numberButtons_; ++i) {
        // Panels are made only for records beyond the highest count seen so far; surplus ones stay
        // in the arrays for later use.
        if (int(pnlJump.size()) < i) {
            createElement(i);
            QFont f = pnlJump.back()->Font();
            f.setBold(fontBold_);
            pnlJump.back()->SetFont(f);
            pnlDelete.back()->setVisible(canEdit_);
            pnlEdit.back()->setVisible(canEdit_);
        }
    }
    if (ResizeAfter) Layout();
}

void uJumpSet::resizeEvent(QResizeEvent*) { Layout(); }

void uJumpSet::Layout() {
    const QRect right = twips_.value(cmdJumpsRight);
    // The right arrow is moved first, because the caption's width is worked out from its new place
    // and the Add button's place from the caption. For 7455 twips the arrow goes to 7140, the
    // caption becomes 7140 - 60 - 360 = 6720 wide, and Add lands at 360 + 6720 - 60 - 225 = 6795.
    place(cmdJumpsRight, scaleWidth() - right.width(), right.y(), right.width(), right.height());
    QRect caption = twips_.value(pnlJumpCaption);
    caption.setWidth(twips_.value(cmdJumpsRight).x() - 60 - caption.x());
    place(pnlJumpCaption, caption.x(), caption.y(), caption.width(), caption.height());
    const QRect add = twips_.value(pnlAdd);
    place(pnlAdd, caption.x() + caption.width() - 60 - add.width(), add.y(), add.width(), add.height());
    pnlAdd->setVisible(addShown());
    const QRect none = twips_.value(lblNoJumps);
    place(lblNoJumps, 0, firstRowTop(), scaleWidth(), none.height());

    const int w = buttonWidth(), h = buttonHeight(), t0 = firstRowTop();
    for (int i = 1; i <= numberButtons_ && i <= int(pnlJump.size()); ++i) {
        // Buttons of all pages are placed, each page over the same grid. With 5 columns, 2 rows, a
        // width of 1467 and a height of 1035, button 8 has within 7, so row 2 and column 3: left 2
        // * 1497 = 2994, top 360 + 1065 = 1425.
        const int within = (i - 1) % perPage();
        const int row = within / maxColumns_ + 1, column = (i - 1) % maxColumns_ + 1;
        const int left = (column - 1) * (w + 30), top = t0 + (row - 1) * (h + 30);
        place(pnlJump[size_t(i - 1)], left, top, w, h);
        const QRect del = twips_.value(pnlDelete[size_t(i - 1)]), edit = twips_.value(pnlEdit[size_t(i - 1)]);
        place(pnlDelete[size_t(i - 1)], left + 60, top + 60, del.width(), del.height());
        place(pnlEdit[size_t(i - 1)], left + w - 60 - edit.width(), top + 60, edit.width(), edit.height());
    }
    LayoutPage();
}

// Fills the buttons from records_, shows those of page_ and updates the arrows and the caption.
// Heights and the top of the grid come from what Layout last gave element 1, so a change of height
// needs Layout, while turning a page needs only this.
void uJumpSet::LayoutPage() {
    const int w = buttonWidth();
    const QRect first = twips_.value(pnlJump[0]);
    int i = 1;
    for (; i <= numberButtons_ && i <= int(pnlJump.size()); ++i) {
        const tyJumpButton& record = records_[size_t(i - 1)];
        uPanel3* jump = pnlJump[size_t(i - 1)];
        const int within = (i - 1) % perPage();
        // With 10 to a page, button 13 is on page 2 with within 2, so it stands in row 1, column
        // 3.
        const int page = (i - 1) / perPage() + 1;
        const int row = within / maxColumns_ + 1, column = (i - 1) % maxColumns_ + 1;
        const bool shown = page == page_;
        const QRect old = twips_.value(jump);
        const int left = (column - 1) * (w + 30), top = first.y() + (row - 1) * (first.height() + 30);
        place(jump, left, top, w, old.height());
        jump->setVisible(shown);
        uPanel3* del = pnlDelete[size_t(i - 1)];
        uPanel3* edit = pnlEdit[size_t(i - 1)];
        const QRect delPlace = twips_.value(del), editPlace = twips_.value(edit);
        place(del, left + 60, top + 60, delPlace.width(), delPlace.height());
        place(edit, left + w - 60 - editPlace.width(), top + 60, editPlace.width(), editPlace.height());
        del->setVisible(shown && canEdit_);
        edit->setVisible(shown && canEdit_);
        // Both small buttons are siblings of the jump panel and lie over it, so they must be above
        // it in the stacking order to be seen and clicked.
        del->raise();
        edit->raise();
        jump->SetCaption(JumpField(record.Caption));
        // Cleared first, so that a reused panel does not keep the icon of an earlier record when
        // this one has no icon, icons are off or the key finds no picture.
        jump->SetPicture(QPixmap());
        const QString icon = JumpField(record.Icon);
        if (!icon.isEmpty() && displayIcons_) {
            const QImage picture = list("imgList32").Image(icon);
            if (!picture.isNull()) jump->SetPicture(QPixmap::fromImage(picture));
        }
        jump->Tag = JumpField(record.Destination);
        jump->setToolTip(QStringLiteral("Jump to ") + jump->Tag);
    }
    // The loop goes on from where the last one stopped: these elements have no record now and are
    // hidden instead of deleted.
    for (; i <= int(pnlJump.size()); ++i) {
        pnlJump[size_t(i - 1)]->hide();
        pnlDelete[size_t(i - 1)]->hide();
        pnlEdit[size_t(i - 1)]->hide();
    }

    // The height needed is measured on the first page, at its last button. With 3 buttons that is
    // number 3, with a bottom of 360 + 1035 = 1395; with 13 buttons on two pages it is number 10,
    // with 1425 + 1035 = 2460. With none, element 1 is measured.
    const int k = std::max<int>(1, pageCount_ > 1 ? perPage() : numberButtons_);
    const QRect last = twips_.value(pnlJump[size_t(std::min<int>(k, int(pnlJump.size())) - 1)]);
    const int32_t bottom = last.y() + last.height();
    // The control does not resize itself: it records the height and leaves the change to the host.
    // Nothing is emitted when the height already fits.
    if (Whole(height() * kit_.TwipsPerPixelY()) != bottom) {
        heightRequired_ = bottom;
        emit HeightChange(bottom);
    }

    const bool back = page_ > 1, forward = page_ < pageCount_;
    cmdJumpsLeft->SetEnabled(back);
    cmdJumpsLeft->SetPicture(QPixmap::fromImage(list("imgList16").Image(back ? "left" : "leftdis")));
    cmdJumpsLeft->setProperty("PictureKey", back ? "left" : "leftdis");
    cmdJumpsRight->SetEnabled(forward);
    cmdJumpsRight->SetPicture(QPixmap::fromImage(list("imgList16").Image(forward ? "right" : "rightdis")));
    cmdJumpsRight->setProperty("PictureKey", forward ? "right" : "rightdis");
    ShowSetCaption();
}

// Adds the page number only when there is more than one page, as in "Local Jumps (Page 2 of 3)".
// It reads page_ and pageCount_, so it must run after they change.
void uJumpSet::ShowSetCaption() {
    QString text = caption_;
    if (pageCount_ > 1)
        text += QStringLiteral(" (Page ") + QString::number(page_) + QStringLiteral(" of ") +
                QString::number(pageCount_) + QLatin1Char(')');
    pnlJumpCaption->SetCaption(text);
}

// ------------------------------------------------------------ clicks

void uJumpSet::PageLeftClicked() {
    // Only the page on show changes, so the file is not read again.
    page_ = int16_t(helpers::General().ClampLong(page_ - 1, 1, pageCount_));
    LayoutPage();
}

void uJumpSet::PageRightClicked() {
    page_ = int16_t(helpers::General().ClampLong(page_ + 1, 1, pageCount_));
    LayoutPage();
}

void uJumpSet::AddClicked() {
    if (fileName_.isEmpty()) return;
    // The new record goes after the file's last record as the file is now,
    // which another set or workstation may have changed since it was read.
    const int32_t expected = JumpRecordCount(platform::fs::FileLength(fileName_)) + 1;
    QString failure;
    const int32_t n = AppendJumpRecord(fileName_, NewJumpButton(expected), &failure);
    // A result of 0 means that nothing was appended; the user hears of it only when a reason came
    // back.
    if (n == 0) {
        if (!failure.isEmpty()) ShowProblem(QStringLiteral("adding the Jump Button"), failure, false);
        return;
    }
    // Another writer can append between the count and the append. If 8 was expected but the record
    // became 9, it is written again with the content made for number 9.
    if (n != expected) WriteJumpRecord(fileName_, n, NewJumpButton(n));
    LoadJumpButtons(false);
    // The new record is the file's last, so the last page is shown before its properties are
    // opened.
    page_ = pageCount_;
    Layout();
    // The record may lie beyond what was loaded. If the dialog is cancelled, the appended record
    // stays in the file, and Edited is still emitted below.
    if (n <= numberButtons_) EditClicked(n);
    emit Edited();
}

void uJumpSet::EditClicked(int index) {
    if (index < 1 || index > int(records_.size())) return;
    frmJumpProperties dialog(window());
    dialog.AllowIcon = displayIcons_;
    // The dialog works on its own copy, so records_ is untouched until the write below has
    // succeeded.
    dialog.SetJumpButton(records_[size_t(index - 1)]);
    dialog.exec();
    const tyJumpButton edited = dialog.JumpButton();
    if (JumpField(edited.Caption).isEmpty()) return;   // cancelled
    QString failure;
    if (!WriteJumpRecord(fileName_, index, edited, &failure)) {
        // The button keeps what the file holds, not an edit that was not saved.
        ShowProblem(QStringLiteral("saving the Jump Button"), failure, false);
        return;
    }
    records_[size_t(index - 1)] = edited;
    LayoutPage();
    emit Edited();
}

void uJumpSet::DeleteClicked(int index) {
    if (fileName_.isEmpty() || index < 1 || index > int(records_.size())) return;
    const int answer = platform::Ui().MsgBox(QStringLiteral("Are you sure you want to delete this Jump Button?"),
                                             platform::mb::YesNo | platform::mb::Question | platform::mb::DefaultButton2);
    if (answer != platform::mb::Yes) return;
    QString failure;
    // The record as shown is handed over for comparison with the file. It has to be passed before
    // the reload, which replaces records_.
    if (!DeleteJumpRecord(fileName_, index, &records_[size_t(index - 1)], {}, &failure)) {
        // A record changed since it was shown is left alone without a word.
        if (!failure.isEmpty()) ShowProblem(QStringLiteral("deleting the Jump Button"), failure, false);
        return;
    }
    const int16_t kept = page_;
    LoadJumpButtons(false);
    page_ = kept;
    // Hides the panel left without a record and moves the others up, while their numbers stay the
    // same.
    Layout();
    emit Edited();
}

} // namespace orvale
