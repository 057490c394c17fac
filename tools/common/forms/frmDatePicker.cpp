/*
 * Lets the user pick a day, with an optional time of day or whole hour, and converts between
 * serial dates and Qt's controls. SelectDate runs the whole cycle: Propose fills the controls and
 * sizes the window, the modal loop runs, and Answer reads the controls back. Propose must come
 * first, since it stores the mode flags that Answer relies on. bCancelled carries the outcome
 * between them: accepted clears it, reject sets it, and closing the window goes through reject.
 */
#include "tools/common/forms/frmDatePicker.h"
#include "components/helpers/DateTimeHelper.h"
#include "engine/controls/ControlKit.h"
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace orvale {

namespace {
// Serial days count from here: day 1 is 31 December 1899, day 2 is 1 January 1900 and day 45292 is
// 1 January 2024.
const QDate kDayZero(1899, 12, 30);
} // namespace

QDate frmDatePicker::DateOfDay(int32_t day) { return kDayZero.addDays(day); }
// Inverse of DateOfDay. Dates before day zero give negative numbers, and an invalid date gives 0
// because daysTo does.
int32_t frmDatePicker::DayOfDate(const QDate& date) { return static_cast<int32_t>(kDayZero.daysTo(date)); }

frmDatePicker::frmDatePicker(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDatePicker"));
    setWindowTitle(QStringLiteral("Select Date"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    MonthView1_ = new QCalendarWidget(this);
    MonthView1_->setObjectName(QStringLiteral("MonthView1"));
    MonthView1_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    MonthView1_->setGridVisible(false);
    // A double-click (or Enter) on a day chooses it.
    connect(MonthView1_, &QCalendarWidget::activated, this, [this] { accepted(); });

    auto* timeCaption = new QLabel(QStringLiteral("Time:"));
    dtTime_ = new QTimeEdit(this);
    dtTime_->setObjectName(QStringLiteral("dtTime"));
    dtTime_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    txtHours_ = new QLineEdit(QStringLiteral("00"), this);
    txtHours_->setObjectName(QStringLiteral("txtHours"));
    txtHours_->setMaxLength(2);
    txtHours_->setFixedWidth(28);
    txtHours_->installEventFilter(this);
    txtHoursMins_ = new QLineEdit(QStringLiteral(":00"), this);
    txtHoursMins_->setObjectName(QStringLiteral("txtHoursMins"));
    txtHoursMins_->setReadOnly(true);
    txtHoursMins_->setFocusPolicy(Qt::NoFocus);
    txtHoursMins_->setFixedWidth(32);
    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    cmdOK_->setAutoDefault(true);
    connect(cmdOK_, &QPushButton::clicked, this, [this] { accepted(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(MonthView1_);
    // Adding the controls to this widget's layout makes them its children, so Propose can hide the
    // caption, time boxes and OK button by hiding this one widget.
    timeRow_ = new QWidget(this);
    auto* row = new QHBoxLayout(timeRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(timeCaption);
    row->addWidget(dtTime_);
    row->addWidget(txtHours_);
    row->setSpacing(2);
    row->addWidget(txtHoursMins_);
    row->addStretch(1);
    row->addWidget(cmdOK_);
    layout->addWidget(timeRow_);
}

// Resets every piece of state a former run left behind, so one dialog can be used repeatedly.
void frmDatePicker::Propose(const tySerialDate& StartDate, bool bTime, bool bOnlyAllowHours) {
    bCancelled = false;
    bTime_ = bTime;
    bOnlyAllowHours_ = bOnlyAllowHours;
    // Without the time the window ends above the row of the time boxes and
    // the OK button (Enter or a double-click chooses the day).
    txtHours_->setVisible(bOnlyAllowHours);
    txtHoursMins_->setVisible(bOnlyAllowHours);
    dtTime_->setVisible(!bOnlyAllowHours);
    timeRow_->setVisible(bTime);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Taken after the visibility changes, because the layout's hint leaves out hidden widgets.
    setFixedSize(layout()->totalSizeHint());

    tySerialDate shown = StartDate;
    // A start day of 0 or less means no proposal: both the day and the time are replaced by the
    // current ones.
    if (StartDate.SerialDate <= 0) shown = helpers::DateTime().CurrentSerialDate();
    // Kept within one day, 0 to 86399 s (23:59:59), since QTime would wrap beyond it. For example
    // 52200.7 becomes 52200, shown as 14:30:00, and as 14 in the hour box.
    const int seconds = std::clamp(static_cast<int>(std::floor(shown.SerialTime)), 0, 86399);
    MonthView1_->setSelectedDate(DateOfDay(shown.SerialDate));
    dtTime_->setTime(QTime(0, 0).addSecs(seconds));
    txtHours_->setText(QStringLiteral("%1").arg(seconds / 3600, 2, 10, QLatin1Char('0')));
}

// Without bTime the time is 0 s whatever bOnlyAllowHours says. The hour is clamped here too, so
// calling this without accepted still gives a valid time: "14" yields 50400 s, and text that is no
// number counts as 0.
tySerialDate frmDatePicker::Answer() const {
    if (bCancelled) return {};
    tySerialDate result;
    result.SerialDate = DayOfDate(MonthView1_->selectedDate());
    if (!bTime_) result.SerialTime = 0.0f;
    else if (bOnlyAllowHours_)
        result.SerialTime = static_cast<float>(std::clamp(txtHours_->text().toInt(), 0, 23) * 3600);
    else
        result.SerialTime = static_cast<float>(dtTime_->time().msecsSinceStartOfDay() / 1000);
    return result;
}

tySerialDate frmDatePicker::SelectDate(const tySerialDate& StartDate, bool bTime, bool bOnlyAllowHours) {
    Propose(StartDate, bTime, bOnlyAllowHours);
    // Centring uses the dialog's own size, so it has to follow Propose, which fixes that size.
    if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
    exec();
    const tySerialDate result = Answer();
    hide();
    return result;
}

// Shared by the OK button and the calendar's activation. The hour is tidied first, so the box
// shows the same hour that Answer returns.
void frmDatePicker::accepted() {
    correctHour();
    bCancelled = false;
    accept();
}

// Escape also arrives here. The flag is set before the base class ends the modal loop, so
// SelectDate finds it when it calls Answer.
void frmDatePicker::reject() {
    bCancelled = true;
    QDialog::reject();
}

void frmDatePicker::closeEvent(QCloseEvent* event) {
    // The close box cancels; the window is only hidden so the answer can be read.
    event->ignore();
    reject();
}

// Rewrites the box as two digits from 00 to 23: "7" becomes "07", "45" becomes "23", and an empty
// box becomes "00".
void frmDatePicker::correctHour() {
    const int hour = std::clamp(txtHours_->text().toInt(), 0, 23);
    txtHours_->setText(QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0')));
}

bool frmDatePicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtHours_) {
        switch (event->type()) {
        case QEvent::FocusIn:
            // Selecting is put off until the current event is done, because a mouse press that
            // brings the focus would otherwise place the cursor afterwards and undo the selection.
            // With the box as context, the call is dropped if the box is destroyed first.
            QTimer::singleShot(0, txtHours_, [box = txtHours_] { box->selectAll(); });
            break;
        case QEvent::FocusOut:
            correctHour();
            break;
        case QEvent::KeyPress:
            // Returning true swallows the key, so a key the filter has handled never reaches the
            // line edit.
            if (FilterTypedKey(txtHours_, static_cast<QKeyEvent*>(event), 1)) return true;
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace orvale
