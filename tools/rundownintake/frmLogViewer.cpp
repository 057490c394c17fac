/*
 * Lists one day's advert log, selects the first time at or after a given hour, and prints the
 * list. The date box is read through typedDay() everywhere, so the weekday label, the tidied date,
 * View() and PickDate() agree on what counts as a date. View() joins day and hour into a serial
 * date for DisplayLog(), which loads that day's file and makes one row per line; the hour moves
 * the selection and hides nothing. Printing works from the rows in the list, so its button is
 * enabled only when there are some. View() and PrintInfo() let pending events run first and then
 * check that the window still exists.
 */
#include "tools/rundownintake/frmLogViewer.h"
#include "components/helpers/DateTimeHelper.h"
#include "components/helpers/FileHelper.h"
#include "engine/browser/PrinterSurface.h"
#include "engine/browser/cPrinting.h"
#include "engine/controls/ControlKit.h"
#include "engine/controls/uDateRange.h"
#include "engine/stationdb/cStationDatabase.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include "tools/common/forms/frmDatePicker.h"
#include "tools/rundownintake/AdvertLog_FN.h"
#include "tools/rundownintake/IntakeRun.h"
#include "tools/rundownintake/LogFileText.h"
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <cmath>

namespace orvale {

namespace {

// Converts at 15 twips to the pixel, the ratio of a 96 dpi screen. The division drops any
// remainder, so 100 twips give 6 pixels.
int Twips(int twips) { return twips / 15; }

const QString kDateForm = QStringLiteral("dd MMMM yyyy");

// Day 0 is 30 December 1899, so day 2 is 1 January 1900.
QDate DateOfDay(int32_t day) { return QDate(1899, 12, 30).addDays(day); }

// PickDate() takes the first two characters of this text as the hour, so the format matters there
// as well as in the Time column.
QString TimeText(float seconds) { return helpers::DateTime().FormatSeconds(seconds, helpers::fsTimeOfDay); }

} // namespace

// Holds a share of the database object, which therefore lives at least as long as the window. The
// list starts empty; View() or DisplayLog() fills it.
frmLogViewer::frmLogViewer(std::shared_ptr<cStationDatabase> database, QWidget* parent)
    : QDialog(parent), database_(std::move(database)) {
    setObjectName(QStringLiteral("frmLogViewer"));
    setWindowTitle(QStringLiteral("View Advert Log"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    setMinimumSize(Twips(kMinWidthTwips), Twips(kMinHeightTwips));
    setMaximumSize(Twips(kMaxTwips), Twips(kMaxTwips));

    picNavigation_ = new QWidget(this);
    picNavigation_->setObjectName(QStringLiteral("picNavigation"));
    auto* row = new QHBoxLayout(picNavigation_);
    row->setContentsMargins(Twips(60), Twips(60), Twips(60), 0);
    cmdStart_ = new QPushButton(QStringLiteral("Display Log From:"), picNavigation_);
    cmdStart_->setObjectName(QStringLiteral("cmdStart"));
    lblStartDay_ = new QLabel(picNavigation_);
    lblStartDay_->setObjectName(QStringLiteral("lblStartDay"));
    lblStartDay_->setFrameShape(QFrame::Box);
    lblStartDay_->setAlignment(Qt::AlignCenter);
    // Sized for the longest English weekday name, so the row does not shift as the label changes
    // while a date is typed.
    lblStartDay_->setMinimumWidth(lblStartDay_->fontMetrics().horizontalAdvance(QStringLiteral("Wednesday")) + 10);
    txtStartDate_ = new QLineEdit(picNavigation_);
    txtStartDate_->setObjectName(QStringLiteral("txtStartDate"));
    txtStartDate_->setAlignment(Qt::AlignCenter);
    txtStartDate_->setMinimumWidth(txtStartDate_->fontMetrics().horizontalAdvance(QStringLiteral("30 September 2026")) + 16);
    txtStarthour_ = new QLineEdit(picNavigation_);
    txtStarthour_->setObjectName(QStringLiteral("txtStarthour"));
    txtStarthour_->setMaxLength(2);
    txtStarthour_->setAlignment(Qt::AlignCenter);
    txtStarthour_->setFixedWidth(txtStarthour_->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 8);
    txtStartMinutes_ = new QLineEdit(QStringLiteral("00"), picNavigation_);
    txtStartMinutes_->setObjectName(QStringLiteral("txtStartMinutes"));
    // Logs are picked by whole hours: this box only displays 00, and View() does not read it.
    txtStartMinutes_->setReadOnly(true);
    txtStartMinutes_->setAlignment(Qt::AlignCenter);
    txtStartMinutes_->setFixedWidth(txtStarthour_->width());
    QPalette face = txtStartMinutes_->palette();
    face.setColor(QPalette::Base, palette().color(QPalette::Button));
    txtStartMinutes_->setPalette(face);
    auto* colon = new QLabel(QStringLiteral(":"), picNavigation_);
    cmdView_ = new QPushButton(QStringLiteral("View"), picNavigation_);
    cmdView_->setObjectName(QStringLiteral("cmdView"));
    cmdView_->setDefault(true);
    cmdPrint_ = new QPushButton(picNavigation_);
    cmdPrint_->setObjectName(QStringLiteral("cmdPrint"));
    // The style's own icon is used when the icon theme has no print icon.
    cmdPrint_->setIcon(QIcon::fromTheme(QStringLiteral("document-print"), style()->standardIcon(QStyle::SP_FileDialogDetailedView)));
    cmdPrint_->setToolTip(QStringLiteral("Print"));
    cmdPrint_->setEnabled(false);
    row->addWidget(cmdStart_);
    row->addWidget(lblStartDay_);
    row->addWidget(txtStartDate_, 1);
    row->addWidget(txtStarthour_);
    row->addWidget(colon);
    row->addWidget(txtStartMinutes_);
    row->addWidget(cmdView_);
    row->addWidget(cmdPrint_);

    lViewLog_ = new QTreeWidget(this);
    lViewLog_->setObjectName(QStringLiteral("lViewLog"));
    lViewLog_->setRootIsDecorated(false);
    lViewLog_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lViewLog_->setHeaderLabels({QStringLiteral("Time"), QStringLiteral("Cart"), QStringLiteral("Title"),
                                QStringLiteral("REF")});
    ProgressBar1_ = new QProgressBar(this);
    ProgressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1_->setTextVisible(false);
    ProgressBar1_->hide();

    for (QLineEdit* box : {txtStartDate_, txtStarthour_}) box->installEventFilter(this);
    // Connected before the date is set below, so that first setText() also fills the weekday
    // label.
    connect(txtStartDate_, &QLineEdit::textChanged, this, &frmLogViewer::dateTyped);
    connect(cmdView_, &QPushButton::clicked, this, &frmLogViewer::View);
    connect(cmdStart_, &QPushButton::clicked, this, &frmLogViewer::PickDate);
    // The lambda picks the overload without a printer; the plain name PrintInfo would be ambiguous
    // here.
    connect(cmdPrint_, &QPushButton::clicked, this, [this] { PrintInfo(); });

    // Today and the present hour.
    const QDateTime now = QDateTime::currentDateTime();
    txtStartDate_->setText(now.date().toString(kDateForm));
    txtStarthour_->setText(QStringLiteral("%1").arg(now.time().hour(), 2, 10, QLatin1Char('0')));
    // The navigation row is never cut: the narrowest window still shows it whole.
    const int navigation = picNavigation_->sizeHint().width();
    setMinimumWidth(std::max(Twips(kMinWidthTwips), navigation));
    // Opens at 500 by 333 pixels, or wider if the navigation row needs it.
    resize(std::max(Twips(7500), navigation), Twips(5000));
    arrange();
}

frmLogViewer::~frmLogViewer() = default;

// Places the children by hand, since the window itself has no layout. The progress bar lies over
// the bottom edge of the list, so showing or hiding it moves nothing. The limits at 0 keep a very
// small window from giving negative sizes.
void frmLogViewer::arrange() {
    const int inner = width(), innerHeight = height();
    picNavigation_->setGeometry(0, 0, inner, picNavigation_->sizeHint().height());
    const int t = picNavigation_->y() + picNavigation_->height() + Twips(60);
    const int left = Twips(60);
    lViewLog_->setGeometry(left, t, std::max(0, inner - Twips(120)), std::max(0, innerHeight - Twips(60) - t));
    const int barHeight = ProgressBar1_->sizeHint().height();
    ProgressBar1_->setGeometry(left, innerHeight - Twips(60) - barHeight, std::max(0, inner - Twips(120)), barHeight);
    // Time, Cart and Title keep their widths; the reference takes the rest.
    lViewLog_->setColumnWidth(0, Twips(600) + 20);
    lViewLog_->setColumnWidth(1, Twips(600));
    lViewLog_->setColumnWidth(2, Twips(3000));
    // The fixed columns take 60, 40 and 200 pixels, and 4515 twips are 301. In a window 500 pixels
    // wide the list has 492, which leaves 191 for the reference.
    lViewLog_->setColumnWidth(3, std::max(0, lViewLog_->width() - Twips(4515)));
}

void frmLogViewer::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The size of a minimized window says nothing about the room for the list, so the last
    // arrangement is kept.
    if (!isMinimized()) arrange();
}

void frmLogViewer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        // Sends Escape down the same path as the title bar's close button, instead of leaving it
        // to QDialog's own handling.
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmLogViewer::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::FocusIn) {
        // Put off until the event loop runs again, so the mouse click that gave the focus does not
        // undo the selection.
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    } else if (box == txtStartDate_ && event->type() == QEvent::FocusOut) {
        // Tidies the date before the box handles the loss of focus itself.
        dateLeft();
    } else if (box == txtStarthour_ && event->type() == QEvent::KeyPress) {
        if (FilterTypedKey(box, static_cast<QKeyEvent*>(event), 1)) return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The result is empty when the text is not a date. A time of day is dropped: 45000.75 gives day
// 45000.
std::optional<int32_t> frmLogViewer::typedDay() const {
    const auto value = uDateRange::DateValueOfText(txtStartDate_->text());
    if (!value) return std::nullopt;
    return static_cast<int32_t>(std::floor(*value));
}

// Runs on every change of the text, from code as well as typing. While the text is not yet a date,
// the label keeps the last weekday found.
void frmLogViewer::dateTyped() {
    if (const auto day = typedDay()) lblStartDay_->setText(DateOfDay(*day).toString(QStringLiteral("dddd")));
}

// Text that cannot be read stays as typed, so the user can correct it; View() is where the message
// comes.
void frmLogViewer::dateLeft() {
    if (const auto day = typedDay()) txtStartDate_->setText(DateOfDay(*day).toString(kDateForm));
}

void frmLogViewer::View() {
    const auto day = typedDay();
    if (!day) {
        platform::Ui().MsgBox(QStringLiteral("You must enter a valid Date to view"), platform::mb::Information);
        return;
    }
    txtStartDate_->setText(DateOfDay(*day).toString(kDateForm));
    // An hour of 14 becomes 50400 seconds. An empty hour counts as 0, so the selection starts from
    // midnight.
    const tySerialDate date{*day, static_cast<float>(platform::vb::Val(txtStarthour_->text()) * 3600)};
    // The window may be closed (and go) while pending events run.
    const QPointer<frmLogViewer> self(this);
    QCoreApplication::processEvents();
    if (self) DisplayLog(date);
}

// Offers the typed date and hour as the starting point, or the present moment when the date cannot
// be read. It only fills the boxes; the list keeps its log until View() runs.
void frmLogViewer::PickDate() {
    tySerialDate start = helpers::DateTime().CurrentSerialDate();
    if (const auto day = typedDay())
        start = tySerialDate{*day, static_cast<float>(platform::vb::Val(txtStarthour_->text()) * 3600)};
    frmDatePicker picker(this);
    const tySerialDate chosen = picker.SelectDate(start, true, true);
    // Day 0 stands for no choice, and the boxes are left alone.
    if (chosen.SerialDate == 0) return;
    txtStartDate_->setText(DateOfDay(chosen.SerialDate).toString(kDateForm));
    txtStarthour_->setText(TimeText(chosen.SerialTime).left(2));
}

// Also sets the date and hour boxes, so a caller can pass any date without going through them. The
// hour box shows whole hours, but the selection uses the exact time: with 14:30 the box says 14
// and rows from 14:30 on qualify.
void frmLogViewer::DisplayLog(const tySerialDate& LogDate) {
    lViewLog_->clear();
    txtStartDate_->setText(DateOfDay(LogDate.SerialDate).toString(kDateForm));
    txtStarthour_->setText(
        QStringLiteral("%1").arg(static_cast<int>(std::floor(LogDate.SerialTime / 3600)), 2, 10, QLatin1Char('0')));
    setWindowTitle(QStringLiteral("View Advert Log : ") + rundownintake::LongDayText(LogDate.SerialDate));

    const QString fileName = rundownintake::GetAdvertLogFileName(database_.get(), LogDate.SerialDate);
    rundownintake::cLogLines file;
    // A missing, empty or unreadable file leaves the list empty and printing disabled. This return
    // comes before the wait cursor and the progress bar are switched on, so neither has to be
    // undone.
    if (helpers::Files().FileLength(fileName) <= 0 || !file.Load(fileName)) {
        cmdPrint_->setEnabled(false);
        return;
    }
    platform::Ui().SetWaitCursor(true);
    ProgressBar1_->show();
    ProgressBar1_->raise();

    // Below any time of day, so the first timed line, even one at midnight, shows its time.
    float previous = -1;
    QTreeWidgetItem* chosen = nullptr;
    QList<QTreeWidgetItem*> rows;
    while (!file.AtEnd()) {
        const QString line = file.Next();
        ProgressBar1_->setValue(file.PercentRead());
        auto* row = new QTreeWidgetItem;
        // Rows are gathered and added in one go after the loop, which spares the list an update
        // per line. The list takes ownership of them then.
        rows << row;
        // A blank line stays in the list as an empty row. It also resets the comparison, so the
        // next line shows its time even if that is no later than the one before.
        if (line.trimmed().isEmpty()) {
            previous = -1;
            continue;
        }
        const float time = rundownintake::GetAdvertLineTime(line);
        // The time is written only when it rises: lines at 36000, 36000 and 36300 seconds show
        // 10:00, nothing, then 10:05. Only rows with a time shown can be chosen, so the selection
        // lands on the first line of a group.
        if (time > previous) {
            row->setText(0, TimeText(time));
            previous = time;
            if (!chosen && time >= LogDate.SerialTime) chosen = row;
        }
        row->setText(1, rundownintake::GetAdvertLineCart(database_.get(), line, true));
        row->setText(2, rundownintake::GetAdvertLineTitle(line));
        row->setText(3, rundownintake::GetAdvertLineReference(line));
    }
    lViewLog_->addTopLevelItems(rows);
    // When every time shown is earlier than the one asked for, no row is chosen and the list is
    // not scrolled.
    if (chosen) {
        lViewLog_->setCurrentItem(chosen);
        lViewLog_->scrollToItem(chosen);
    }
    cmdPrint_->setEnabled(lViewLog_->topLevelItemCount() > 0);
    ProgressBar1_->hide();
    platform::Ui().SetWaitCursor(false);
}

// The default printer is held here until the other overload returns, which uses it by reference.
void frmLogViewer::PrintInfo() {
    const auto printer = QPrinterSurface::DefaultPrinter();
    PrintInfo(*printer);
}

// Prints on the surface it is given and reports success or failure in a message box, naming the
// device either way.
void frmLogViewer::PrintInfo(PrinterSurface& printer) {
    platform::Ui().SetWaitCursor(true);
    const QPointer<frmLogViewer> self(this);
    QCoreApplication::processEvents();
    // The wait cursor belongs to the whole program, so it is taken back even when the window has
    // gone. No member may be touched on this path.
    if (!self) {
        platform::Ui().SetWaitCursor(false);
        return;
    }
    cPrinting printing(printer);
    const bool printed =
        printing.PrintListView(lViewLog_, QStringLiteral("Advert Log for ") + txtStartDate_->text(), true);
    platform::Ui().MsgBox(printed ? QStringLiteral("Your Advert Log has been printed on ") + printer.DeviceName()
                                  : QStringLiteral("There was a problem printing your Advert Log on ") +
                                        printer.DeviceName() + printing.GetLastError(),
                          platform::mb::Information);
    platform::Ui().SetWaitCursor(false);
}

} // namespace orvale
