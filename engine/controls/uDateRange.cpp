// The date-range control: the rows' records, the push and pull between the
// rows, the boxes' focus rules and the drop-down calendar.
#include "engine/controls/uDateRange.h"
#include "cartbank/OleColour.h"
#include "cartbank/PropertyBag.h"
#include "components/helpers/ControlHelper.h"
#include "components/helpers/DateTimeHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "engine/core/LocalisationFN.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <array>
#include <cmath>

namespace orvale {

// Lets a user enter a start and an end, each as a date with a whole hour, and keeps the two in
// order and within an earliest and a latest limit. The boxes' texts are the working state: setters
// write texts, and CheckDates turns them into the records start_ and end_. Changes from setters,
// from a box losing focus and from a calendar click end in CheckRowChanged, which moves the other
// row if needed and raises the events. Both rows share one calendar, whose "row" property tells
// which row it serves and whose opening and closing follow that row's toggle button.
struct uDateRange::Row {
    QPushButton* toggle;
    QLabel* day;
    QLineEdit* date;
    QLineEdit* hour;
    tySerialDate* record;
};

namespace {

// The high bit marks an OLE system colour, which OleColourToQColor resolves to a real one. With
// that bit set the literal does not fit a signed 32-bit value, hence the casts.
constexpr int32_t kWindowBackground = static_cast<int32_t>(0x80000005);
constexpr int32_t kButtonFace = static_cast<int32_t>(0x8000000F);
constexpr int32_t kButtonText = static_cast<int32_t>(0x80000012);
// Must stay a form that parseDateText can read back, because the records are always derived from
// the box text again.
const QString kDayFormat = QStringLiteral("dd mmmm yyyy");

// The time of day at the end of a date text: "h:mm", "h:mm:ss", with an
// optional AM or PM.  Gives the fraction of a day, or -1 when malformed.
double timeFraction(const QString& text) {
    // The groups are hour, minutes, optional seconds and optional half of the day. Minutes need
    // two digits, so "9:5" is malformed.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp][Mm])?$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return -1;
    int h = m.captured(1).toInt();
    const int n = m.captured(2).toInt();
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const QString half = m.captured(4).toUpper();
    if (!half.isEmpty()) {
        // With AM or PM the hour must be 1 to 12, so "0:30 AM" and "13:00 PM" are refused.
        if (h < 1 || h > 12) return -1;
        // The remainder turns 12 into 0 before the half day is added: 12 AM gives 0, 12 PM gives
        // 12 and 1 PM gives 13. So "1:30 PM" ends as 48600 / 86400 = 0.5625.
        h = h % 12 + (half == QLatin1String("PM") ? 12 : 0);
    }
    if (h > 23 || n > 59 || s > 59) return -1;
    return (h * 3600.0 + n * 60.0 + s) / 86400.0;
}

// Has to be asked before dayOf, which dereferences the parsed value without a test of its own.
bool holdsDate(const QLineEdit* box) { return uDateRange::DateValueOfText(box->text()).has_value(); }

// The day number a date box stands for: its date value rounded to the
// nearest whole day, a half to the even one (a time after noon counts as the
// next day).
int32_t dayOf(const QLineEdit* box) { return Whole(*uDateRange::DateValueOfText(box->text())); }

// Does no range check: HourBoxLeft clamps the result, and CheckDates tests the box text itself.
int32_t hourOf(const QLineEdit* box) { return Whole(platform::vb::Val(box->text())); }

// Starts from the widget's current palette, so the colours not asked for stay as they are. Three
// roles are set for each colour because labels, buttons and edit boxes draw with different ones.
void setColours(QWidget* w, int32_t back, int32_t fore, bool backToo, bool foreToo) {
    QPalette p = w->palette();
    if (backToo) {
        p.setColor(QPalette::Window, OleColourToQColor(back));
        p.setColor(QPalette::Button, OleColourToQColor(back));
        p.setColor(QPalette::Base, OleColourToQColor(back));
    }
    if (foreToo) {
        p.setColor(QPalette::WindowText, OleColourToQColor(fore));
        p.setColor(QPalette::ButtonText, OleColourToQColor(fore));
        p.setColor(QPalette::Text, OleColourToQColor(fore));
    }
    w->setPalette(p);
    w->setAutoFillBackground(backToo);
}

} // namespace

namespace {

// Splits off a time at the end, then tries the date formats in turn. "5 March 2024 1:30 PM" gives
// the day number of 5 March plus 0.5625. Empty text, a malformed time, or a time without a date
// gives no value.
std::optional<double> parseDateText(const QString& text) {
    // Runs of blanks become single ones, as the formats below expect exactly one blank between the
    // parts.
    QString t = text.simplified();
    if (t.isEmpty()) return std::nullopt;
    double fraction = 0;
    static const QRegularExpression timeAtEnd(QStringLiteral("\\s+(\\d{1,2}:\\d{2}(?::\\d{2})?(?:\\s*[AaPp][Mm])?)$"));
    const auto m = timeAtEnd.match(t);
    if (m.hasMatch()) {
        fraction = timeFraction(m.captured(1));
        // A text that looks like a time but is out of range, such as "25:00", makes the whole text
        // invalid instead of being dropped.
        if (fraction < 0) return std::nullopt;
        t = t.left(m.capturedStart());
    }
    // The first format that fits wins, and day comes before month: "3/4/2024" is 3 April. The
    // four-digit forms stand before the two-digit ones.
    static const char* formats[] = {"d MMMM yyyy", "d MMM yyyy", "d/M/yyyy", "d-M-yyyy", "d.M.yyyy",
                                    "yyyy-M-d",    "d MMMM yy",  "d MMM yy", "d/M/yy"};
    for (const char* f : formats) {
        QDate d = QDate::fromString(t, QLatin1String(f));
        if (!d.isValid()) continue;
        // The character before "yy" is part of the test because the four-digit formats end in "yy"
        // as well.
        if (QByteArray(f).endsWith(" yy") || QByteArray(f).endsWith("/yy")) {
            // two-digit years: 00 to 29 in this century, 30 to 99 in the last
            const int yy = d.year() % 100;
            d = QDate(yy < 30 ? 2000 + yy : 1900 + yy, d.month(), d.day());
        }
        return platform::vb::DateSerial(d.year(), d.month(), d.day()) + fraction;
    }
    return std::nullopt;
}

} // namespace

// Every check of the range reads both date boxes again, several times over
// (the rows' push and pull, the records, the day labels), while their texts
// seldom change: the last few answers are kept, the text being all an answer
// depends on.
std::optional<double> uDateRange::DateValueOfText(const QString& text) {
    struct Answer {
        QString text;
        std::optional<double> value;
    };
    // The function is static, so all controls on a thread share these answers. An unused slot
    // holds a null text without a value, which agrees with what parseDateText gives for empty
    // text.
    thread_local std::array<Answer, 4> answers;
    thread_local size_t next = 0;
    for (const Answer& answer : answers)
        if (answer.text == text) return answer.value;
    std::optional<double> value = parseDateText(text);
    // Failures are kept too, so an invalid text is not parsed again on each check. The slots are
    // refilled in turn, the oldest answer going first.
    answers[next] = Answer{text, value};
    next = (next + 1) % answers.size();
    return value;
}

// Builds both rows before any date is set, because row() hands out the member pointers that
// makeRow fills. The calendar is not made here but on its first use, by MonthPicker.
uDateRange::uDateRange(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("uDateRange"));
    InitialiseLocaleInfo();
    // the forms' own face: Arial 8 (the boxes were laid out for it)
    QFont face(QStringLiteral("Arial"));
    face.setPointSize(8);
    setFont(face);
    fraRange = new QGroupBox(QStringLiteral("Date and Time Range:"), this);
    fraRange->setObjectName(QStringLiteral("fraRange"));
    frameFont_ = std::make_shared<StdFont>();
    frameFont_->Font = fraRange->font();
    frameFont_->Charset = LocaleCharset();

    auto place = [this](QWidget* w, const char* name, int left, int top, int width, int height) {
        w->setObjectName(QLatin1String(name));
        w->setGeometry(px(left), px(top), px(width), px(height));
        // Routes the widget's key and focus events through eventFilter; without it, typed dates
        // and hours would not be checked when a box is left.
        w->installEventFilter(this);
    };
    auto makeRow = [&](bool start, int top) {
        auto* toggle = new QPushButton(start ? QStringLiteral("From:") : QStringLiteral("To:"), fraRange);
        // The checked state of the button is the open state of the row's calendar, and ToggleStep
        // acts on each change of it.
        toggle->setCheckable(true);
        place(toggle, start ? "chkStartDate" : "chkEndDate", 120, top, 495, 315);
        auto* day = new QLabel(fraRange);
        day->setFrameStyle(QFrame::Box | QFrame::Plain);
        day->setAlignment(Qt::AlignCenter);
        place(day, start ? "lblStartDay" : "lblEndDay", 660, top, 1035, 315);
        auto* date = new QLineEdit(fraRange);
        date->setAlignment(Qt::AlignCenter);
        place(date, start ? "txtStartDate" : "txtEndDate", 1740, top, 1620, 315);
        auto* hour = new QLineEdit(fraRange);
        hour->setMaxLength(2);
        place(hour, start ? "txtStartHour" : "txtEndHour", 3420, top, 315, 315);
        // The minutes are fixed and match the seconds CheckDates adds: a start counts from the
        // first second of its hour, an end up to the last.
        auto* minutes = new QLineEdit(start ? QStringLiteral("00") : QStringLiteral("59"), fraRange);
        minutes->setReadOnly(true);
        minutes->setMaxLength(2);
        SetFieldBackColour(minutes, kButtonFace);
        place(minutes, start ? "txtStartMinutes" : "txtEndMinutes", 3720, top, 315, 315);
        connect(toggle, &QPushButton::toggled, this, [this, start] { ToggleStep(start); });
        connect(date, &QLineEdit::textChanged, this, [date, day] {
            // While the typed text is not yet a date, the label keeps the last weekday it showed.
            if (const auto value = DateValueOfText(date->text()))
                day->setText(platform::vb::FormatDate(*value, QStringLiteral("dddd")));
        });
        if (start) {
            chkStartDate = toggle, lblStartDay = day, txtStartDate = date, txtStartHour = hour, txtStartMinutes = minutes;
        } else {
            chkEndDate = toggle, lblEndDay = day, txtEndDate = date, txtEndHour = hour, txtEndMinutes = minutes;
        }
    };
    makeRow(true, 270);
    makeRow(false, 630);

    connect(qApp, &QApplication::focusChanged, this, &uDateRange::FocusMoved);

    fraRange->setGeometry(0, 0, px(4155), px(1095));
    // the frame's height as it is with the calendar closed
    fraRange->resize(fraRange->width(), lblEndDay->y() + lblEndDay->height() + px(120));
    setFixedSize(fraRange->size());

    // A new range shows today, limited to the two dates.
    const int32_t today = int32_t(std::floor(kit_.Now()));
    // Named variables are needed because the setters take a reference and write the clamped value
    // back into it.
    tySerialDate first{today, 0.0f};
    tySerialDate last{today, 86399.99f};
    SetStartDate(first);
    SetEndDate(last);
}

// Makes the calendar on the first call and returns the same one afterwards. Code that must not
// create it tests monthPicker_ instead.
QCalendarWidget* uDateRange::MonthPicker() {
    if (monthPicker_) return monthPicker_;
    monthPicker_ = new QCalendarWidget(fraRange);
    monthPicker_->setObjectName(QStringLiteral("monthPicker"));
    monthPicker_->setGridVisible(false);
    monthPicker_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    const QSize wanted = monthPicker_->sizeHint();
    // The given size is a minimum; a larger size hint of the calendar wins. ToggleStep later moves
    // the calendar to the row it opens for.
    monthPicker_->setGeometry(px(660), px(840), std::max(px(2700), wanted.width()), std::max(px(2370), wanted.height()));
    monthPicker_->hide();
    monthPicker_->installEventFilter(this);
    // Keys go to the calendar's inner widgets rather than to the calendar itself, so Escape would
    // be missed without a filter on these.
    for (QWidget* child : monthPicker_->findChildren<QWidget*>()) child->installEventFilter(this);
    monthPicker_->setProperty("row", QStringLiteral("0"));
    connect(monthPicker_, &QCalendarWidget::clicked, this, &uDateRange::CalendarClicked);
    connect(monthPicker_, &QCalendarWidget::activated, this, [this] { CalendarDoubleClicked(); });
    // The limits may have been set before the calendar existed, and their setters update only an
    // existing one.
    monthPicker_->setMinimumDate(platform::vb::FromVbDate(earliest_.SerialDate).date());
    monthPicker_->setMaximumDate(platform::vb::FromVbDate(latest_.SerialDate).date());
    return monthPicker_;
}

// Asks for the calendar's own hidden flag, so the answer does not depend on whether the control's
// window is on screen.
bool uDateRange::PickerOpen() const { return monthPicker_ && !monthPicker_->isHidden(); }

// Gives false for null, so FocusMoved can pass on whatever the focus signal delivers, including no
// widget at all.
bool uDateRange::InPicker(const QObject* object) const {
    const QWidget* widget = qobject_cast<const QWidget*>(object);
    return monthPicker_ && widget && (widget == monthPicker_ || monthPicker_->isAncestorOf(widget));
}

uDateRange::~uDateRange() {
    // Qt cuts the connection by itself only in the QObject destructor. Focus changes while the
    // child widgets are destroyed would otherwise still call FocusMoved on a partly destroyed
    // object.
    disconnect(qApp, &QApplication::focusChanged, this, &uDateRange::FocusMoved);
}

// Converts twips to pixels, rounded to a whole number: 495 twips at 15 per pixel give 33.
int uDateRange::px(int twips) const { return Whole(twips / kit_.TwipsPerPixelX()); }

uDateRange::Row uDateRange::row(bool start) const {
    // The record pointer in Row must be writable, as CheckDates stores through it, although this
    // method is const.
    auto* self = const_cast<uDateRange*>(this);
    return start ? Row{chkStartDate, lblStartDay, txtStartDate, txtStartHour, &self->start_}
                 : Row{chkEndDate, lblEndDay, txtEndDate, txtEndHour, &self->end_};
}

// ------------------------------------------------------------ records

bool uDateRange::CheckDates(bool SilentMode, bool TestStart, bool TestEnd) {
    auto fail = [SilentMode](const char* message) {
        if (!SilentMode) platform::Ui().MsgBox(QLatin1String(message), platform::mb::Information | platform::mb::OKOnly);
        return false;
    };
    // Tests one row and, when it passes, stores it in start_ or end_. The check thus also writes:
    // a row that passed stays stored even if the other row or the order test then fails.
    auto test = [&](bool start) -> const char* {
        const Row r = row(start);
        if (!holdsDate(r.date)) return start ? "You must enter a valid Start Date" : "You must enter a valid End Date";
        const double hour = platform::vb::Val(r.hour->text());
        if (hour < 0 || hour > 23) return start ? "You must enter a valid Start hour" : "You must enter a valid End hour";
        r.record->SerialDate = dayOf(r.date);
        // For hour 14 the start row stores 50400 and the end row 53999, which is 14:59:59.
        r.record->SerialTime = float(Whole(hour) * 3600 + (start ? 0 : 3599));
        return nullptr;
    };
    if (TestStart)
        if (const char* message = test(true)) return fail(message);
    if (TestEnd)
        if (const char* message = test(false)) return fail(message);
    // The order is compared only when both rows were tested, since otherwise one record could be
    // older than its boxes.
    if (TestStart && TestEnd && helpers::DateTime().IsEarlier(end_, start_))
        return fail("The start time must be before the end time");
    return true;
}

void uDateRange::SetEarliestDate(const tySerialDate& sdNewValue) {
    // Moves the latest limit along first, so that the earliest never lies after it. That call does
    // not come back here, as the new value is not before the old earliest. Dates already in the
    // rows are not touched.
    if (helpers::DateTime().IsLater(sdNewValue, latest_)) SetLatestDate(sdNewValue);
    earliest_ = sdNewValue;
    if (monthPicker_) monthPicker_->setMinimumDate(platform::vb::FromVbDate(earliest_.SerialDate).date());
}

void uDateRange::SetLatestDate(const tySerialDate& sdNewValue) {
    if (helpers::DateTime().IsEarlier(sdNewValue, earliest_)) SetEarliestDate(sdNewValue);
    latest_ = sdNewValue;
    if (monthPicker_) monthPicker_->setMaximumDate(platform::vb::FromVbDate(latest_.SerialDate).date());
}

// Reads the boxes anew without messages, so text still being typed counts. An invalid row gives an
// empty record.
tySerialDate uDateRange::GetStartDate() { return CheckDates(true, true, false) ? start_ : tySerialDate{}; }
tySerialDate uDateRange::GetEndDate() { return CheckDates(true, false, true) ? end_ : tySerialDate{}; }

void uDateRange::ClampToLimits(tySerialDate& record) const {
    // The record is replaced as a whole, so a clamped value takes over the limit's time of day
    // too.
    if (helpers::DateTime().IsEarlier(record, earliest_)) record = earliest_;
    if (helpers::DateTime().IsLater(record, latest_)) record = latest_;
}

void uDateRange::SetRowDate(bool start, tySerialDate& value) {
    // Clamps the caller's own variable, which afterwards holds the value that was accepted.
    ClampToLimits(value);
    const Row r = row(start);
    r.date->setText(platform::vb::FormatDate(value.SerialDate, kDayFormat));
    r.date->setCursorPosition(0);
    // the two-digit hour of the seconds
    const int hour = std::clamp(int(std::floor(value.SerialTime / 3600.0)), 0, 23);
    r.hour->setText(QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0')));
    // Comes after both boxes are filled, because it reads the row from their texts. It is also
    // what updates the record and raises the event.
    CheckRowChanged(start);
}

void uDateRange::SetStartDate(tySerialDate& sdNewValue) { SetRowDate(true, sdNewValue); }
void uDateRange::SetEndDate(tySerialDate& sdNewValue) { SetRowDate(false, sdNewValue); }

void uDateRange::CheckStartChanged() { CheckRowChanged(true); }
void uDateRange::CheckEndChanged() { CheckRowChanged(false); }

// The row just changed keeps its value; the other row is pushed (a start
// moved past the end) or pulled (an end moved before the start) along, and
// its event comes first.
void uDateRange::CheckRowChanged(bool start) {
    const Row self = row(start);
    const Row other = row(!start);
    // An unreadable date leaves the other row, the record and the events alone until the text is a
    // date again.
    if (!holdsDate(self.date)) return;
    if (holdsDate(other.date)) {
        bool moved = false;
        const int32_t mine = dayOf(self.date), theirs = dayOf(other.date);
        if (start ? mine > theirs : mine < theirs) {
            other.date->setText(self.date->text());
            moved = true;
        }
        // Read again after the date may have been copied. With a start of 10 May hour 14 and an
        // end of 8 May hour 09, the end first becomes 10 May and then, as 9 is less than 14, takes
        // hour 14.
        if (dayOf(self.date) == dayOf(other.date)) {
            const int32_t h = hourOf(self.hour), o = hourOf(other.hour);
            if (start ? o < h : o > h) {
                other.hour->setText(self.hour->text());
                moved = true;
            }
        }
        // The nested call stores the other row and raises its event. It finds the two rows in
        // order, moves nothing and so ends the recursion.
        if (moved) CheckRowChanged(!start);
    }
    const tySerialDate before = *self.record;
    // Tests this row only: the flags select the start row when start is true and the end row
    // otherwise. A bad hour fails silently and leaves the record, so no event follows.
    CheckDates(true, start, !start);
    if (!(before == *self.record)) {
        if (start) emit StartChanged();
        else emit EndChanged();
    }
}

// ------------------------------------------------------------ boxes

void uDateRange::DateBoxLeft(bool start) {
    const Row r = row(start);
    if (holdsDate(r.date)) {
        // Clamped before CheckRowChanged runs, so that a date pushed into the other row is already
        // within the limits.
        const int32_t day = helpers::General().ClampLong(dayOf(r.date), earliest_.SerialDate, latest_.SerialDate);
        r.date->setText(platform::vb::FormatDate(day, kDayFormat));
        r.date->setCursorPosition(0);
        r.day->setText(platform::vb::FormatDate(day, QStringLiteral("dddd")));
    }
    CheckRowChanged(start);
}

// Brings the hour into 0 to 23 and to two digits before the check, as CheckDates refuses anything
// outside: "30" becomes "23" and "7" becomes "07".
void uDateRange::HourBoxLeft(bool start) {
    const Row r = row(start);
    const int32_t hour = helpers::General().ClampLong(hourOf(r.hour), 0, 23);
    r.hour->setText(QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0')));
    CheckRowChanged(start);
}

bool uDateRange::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == txtStartHour || watched == txtEndHour) {
            if (FilterTypedKey(static_cast<QLineEdit*>(watched), key, 1)) return true;
        } else if (key->key() == Qt::Key_Escape && PickerOpen() && InPicker(watched)) {
            (CalendarRowIsStart() ? chkStartDate : chkEndDate)->setChecked(false);
            return true;
        }
    } else if (type == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (watched == txtStartDate || watched == txtEndDate) {
            static_cast<QLineEdit*>(watched)->setSelection(0, 40);
        } else if (watched == txtStartHour || watched == txtEndHour) {
            // The length may exceed the text; Qt selects up to its end, so typing replaces the
            // whole content.
            static_cast<QLineEdit*>(watched)->setSelection(0, 3);
        } else if ((watched == chkStartDate || watched == chkEndDate) && reason != Qt::MouseFocusReason) {
            auto* toggle = static_cast<QPushButton*>(watched);
            if (toggle->isChecked() && PickerOpen()) toggle->setChecked(false);
        }
    } else if (type == QEvent::FocusOut) {
        if (watched == txtStartDate) DateBoxLeft(true);
        else if (watched == txtEndDate) DateBoxLeft(false);
        else if (watched == txtStartHour) HourBoxLeft(true);
        else if (watched == txtEndHour) HourBoxLeft(false);
    }
    // Only the two cases above that return true swallow an event; the boxes still handle their
    // focus events themselves.
    return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------ calendar

bool uDateRange::CalendarRowIsStart() const {
    // Before the calendar exists, the start row counts as the current one.
    return !monthPicker_ || monthPicker_->property("row").toString() == QLatin1String("0");
}

void uDateRange::ToggleStep(bool start) {
    const Row r = row(start);
    if (r.toggle->isChecked()) {
        QCalendarWidget* monthPicker = MonthPicker();
        // Set before the focus moves, because FocusMoved, Escape and the click handlers find their
        // row through it.
        monthPicker->setProperty("row", start ? QStringLiteral("0") : QStringLiteral("1"));
        monthPicker->move(r.day->pos());
        // The calendar is a child of the frame and would be cut off at the frame's edge if the
        // frame did not grow.
        fraRange->resize(fraRange->width(), monthPicker->y() + monthPicker->height() + px(120));
        const double day = holdsDate(r.date) ? dayOf(r.date) : earliest_.SerialDate;
        monthPicker->setSelectedDate(platform::vb::FromVbDate(day).date());
        monthPicker->show();
        monthPicker->raise();
        // The calendar needs the focus: Escape is caught only inside it, and FocusMoved closes it
        // only when the focus leaves it.
        monthPicker->setFocus(Qt::OtherFocusReason);
    } else {
        if (monthPicker_) monthPicker_->hide();
        fraRange->resize(fraRange->width(), lblEndDay->y() + lblEndDay->height() + px(120));
    }
    ResizeStep();
}

void uDateRange::ResizeStep() {
    // the container cannot give the control another size
    setFixedSize(fraRange->size());
    // Raised on opening and on closing, after the new size is set, so a listener can read it.
    emit Resize();
}

void uDateRange::CalendarClicked(const QDate& date) {
    const bool start = CalendarRowIsStart();
    const Row r = row(start);
    r.date->setText(platform::vb::FormatDate(platform::vb::DateSerial(date.year(), date.month(), date.day()), kDayFormat));
    CheckRowChanged(start);
    // If the focus was in the calendar, this already closes it through FocusMoved. The two lines
    // below cover the case in which it was not.
    r.date->setFocus(Qt::OtherFocusReason);
    MonthPicker()->hide();
    if (r.toggle->isChecked()) r.toggle->setChecked(false);
}

// Only closes the calendar and returns to the date box; the date itself is written by
// CalendarClicked.
void uDateRange::CalendarDoubleClicked() {
    const Row r = row(CalendarRowIsStart());
    r.date->setFocus(Qt::OtherFocusReason);
    MonthPicker()->hide();
    if (r.toggle->isChecked()) r.toggle->setChecked(false);
}

void uDateRange::FocusMoved(QWidget* from, QWidget* to) {
    // Moves between the calendar's own parts do not count as leaving it.
    if (!InPicker(from) || InPicker(to)) return;
    const Row r = row(CalendarRowIsStart());
    // The row's own button is excepted: the click that took the focus will uncheck it, and doing
    // so here as well would open the calendar again.
    if (to != r.toggle && r.toggle->isChecked()) r.toggle->setChecked(false);
}

// ------------------------------------------------------------ properties

void uDateRange::SetEnabled(bool enabled) {
    setEnabled(enabled);
    // Qt keeps a child disabled that was disabled explicitly, even when its parent is enabled
    // again, so each widget is set in both directions.
    for (QWidget* w : std::initializer_list<QWidget*>{fraRange, chkStartDate, chkEndDate, lblStartDay, lblEndDay,
                                                      txtStartDate, txtEndDate, txtStartHour, txtEndHour,
                                                      txtStartMinutes, txtEndMinutes})
        w->setEnabled(enabled);
    // The minutes boxes are left out, since they are read-only and do not change with the enabled
    // state.
    for (QLineEdit* box : {txtStartDate, txtEndDate, txtStartHour, txtEndHour})
        SetFieldBackColour(box, enabled ? kWindowBackground : kButtonFace);
}

void uDateRange::SetBackColour(int32_t colour) {
    backColour_ = colour;
    setColours(this, backColour_, foreColour_, true, false);
    // The four boxes the user types in are missing here because SetEnabled decides their
    // background.
    for (QWidget* w : std::initializer_list<QWidget*>{fraRange, chkStartDate, chkEndDate, lblStartDay, lblEndDay,
                                                      txtStartMinutes, txtEndMinutes})
        setColours(w, backColour_, foreColour_, true, false);
    emit PropertyChanged(QStringLiteral("BackColour"));
}

void uDateRange::SetForeColour(int32_t colour) {
    foreColour_ = colour;
    for (QWidget* w : std::initializer_list<QWidget*>{fraRange, chkStartDate, chkEndDate, lblStartDay, lblEndDay,
                                                      txtStartMinutes, txtEndMinutes})
        setColours(w, backColour_, foreColour_, false, true);
    emit PropertyChanged(QStringLiteral("ForeColour"));
}

void uDateRange::SetFrameFont(const FontObject& font) {
    if (!font) return;
    // The font object is shared, not copied, so the charset set next is also seen by the caller.
    frameFont_ = font;
    frameFont_->Charset = LocaleCharset();
    // The rows are children of the frame and take over its font unless they have one of their own.
    fraRange->setFont(frameFont_->Font);
    emit PropertyChanged(QStringLiteral("FrameFont"));
}

void uDateRange::InitProperties() { SetEnabled(true); }

void uDateRange::ReadProperties(iPropertyBag& bag) {
    SetEnabled(props::ReadBool(bag, QStringLiteral("Enabled"), true));
    SetBackColour(props::ReadLong(bag, QStringLiteral("BackColour"), kButtonFace));
    SetForeColour(props::ReadLong(bag, QStringLiteral("ForeColour"), kButtonText));
    props::ReadFont(bag, QStringLiteral("FrameFont"), frameFont_);
    // ReadFont only deals with the font object; this call sets its charset and puts it on the
    // frame.
    SetFrameFont(frameFont_);
}

void uDateRange::WriteProperties(iPropertyBag& bag) const {
    props::Write(bag, QStringLiteral("Enabled"), isEnabled(), true);
    // colours and the font are always stored
    props::Write(bag, QStringLiteral("BackColour"), backColour_, QVariant());
    props::Write(bag, QStringLiteral("ForeColour"), foreColour_, QVariant());
    // The charset is not stored, as SetFrameFont sets it from the locale when the properties are
    // read.
    props::Write(bag, QStringLiteral("FrameFont"), QVariant::fromValue(frameFont_->Font), QVariant());
}

} // namespace orvale
