// The date and hour picker: its record, the boxes' focus rules, the
// drop-down calendar and the property bag.
#include "tools/common/controls/uDatePicker.h"
#include "cartbank/OleColour.h"
#include "cartbank/PropertyBag.h"
#include "components/helpers/DateTimeHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "engine/controls/uDateRange.h"
#include "engine/core/LocalisationFN.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace orvale {

namespace {

// Lets the user choose a day and a whole hour, with the box texts as the working state and
// current_ as the last record read from them. SetDate writes the boxes and CheckDates reads them
// back; CheckChanged compares the record before and after, and raises DateChanged if it differs.
// Focus and key events of the child widgets arrive in eventFilter, which corrects a box when it is
// left. The calendar follows the checked state of chkDate: a change of that state runs
// ToggleCalendar, which shows or hides it and resizes the control.
constexpr int32_t kButtonText = static_cast<int32_t>(0x80000012);
// The day is stored as text in this form and read back from it, so DateValueOfText must be able to
// read whatever this format produces.
const QString kDayFormat = QStringLiteral("dd mmmm yyyy");

// A date box reads as a date when the date-range control's reader takes it;
// its day is that date value rounded to the nearest whole day.
bool holdsDate(const QLineEdit* box) { return uDateRange::DateValueOfText(box->text()).has_value(); }
// The text must hold a date, as the optional is read without a test; callers ask holdsDate first.
int32_t dayOf(const QLineEdit* box) { return Whole(*uDateRange::DateValueOfText(box->text())); }
// Val reads the leading number, so an empty box counts as hour 0.
int32_t hourOf(const QLineEdit* box) { return Whole(platform::vb::Val(box->text())); }
QString twoDigits(int32_t n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Paints the part's back or text in the OLE colour.  Only the roles the
// part itself paints with are set, so that the boxes and the calendar inside
// the control keep their own colours.
void paintPart(QWidget* part, int32_t colour, bool back) {
    QPalette p = part->palette();
    const QColor c = OleColourToQColor(colour);
    const bool box = qobject_cast<QLineEdit*>(part) != nullptr;
    // The back of a line edit is set by SetFieldBackColour; the palette roles below are for the
    // other parts.
    if (back && box) {
        SetFieldBackColour(part, colour);
        return;
    }
    if (back) {
        p.setColor(QPalette::Window, c);
        p.setColor(QPalette::Button, c);
    } else {
        p.setColor(box ? QPalette::Text : QPalette::WindowText, c);
        p.setColor(QPalette::ButtonText, c);
    }
    part->setPalette(p);
    // Without this a plain widget or label would not fill its area with the new Window colour.
    if (back) part->setAutoFillBackground(true);
}

} // namespace

uDatePicker::uDatePicker(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("uDatePicker"));
    InitialiseLocaleInfo();
    QFont face(QStringLiteral("Arial"));
    face.setPointSize(8);
    setFont(face);
    fraDate = new QFrame(this);
    fraDate->setObjectName(QStringLiteral("fraDate"));
    fraDate->setFrameStyle(QFrame::NoFrame);
    frameFont_ = std::make_shared<StdFont>();
    frameFont_->Font = fraDate->font();
    frameFont_->Charset = LocaleCharset();

    // Positions and sizes are given in twips; at 15 twips per pixel a height of 315 becomes 21
    // pixels. The event filter installed here is what brings the focus and key rules to each part.
    auto place = [this](QWidget* w, const char* name, int left, int top, int width, int height) {
        w->setObjectName(QLatin1String(name));
        w->setGeometry(px(left), px(top), px(width), px(height));
        w->installEventFilter(this);
    };
    chkDate = new QPushButton(QStringLiteral("From:"), fraDate);
    chkDate->setCheckable(true);
    place(chkDate, "chkDate", 0, 30, 495, 315);
    lblDay = new QLabel(fraDate);
    lblDay->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblDay->setAlignment(Qt::AlignCenter);
    place(lblDay, "lblDay", 540, 30, 1035, 315);
    txtDate = new QLineEdit(fraDate);
    txtDate->setAlignment(Qt::AlignCenter);
    place(txtDate, "txtDate", 1620, 30, 1620, 315);
    txtHour = new QLineEdit(fraDate);
    txtHour->setMaxLength(2);
    place(txtHour, "txtHour", 3300, 30, 315, 315);
    txtMinutes = new QLineEdit(QStringLiteral("00"), fraDate);
    txtMinutes->setReadOnly(true);
    txtMinutes->setMaxLength(2);
    SetFieldBackColour(txtMinutes, kColourButtonFace);
    place(txtMinutes, "txtMinutes", 3600, 30, 315, 315);
    connect(chkDate, &QPushButton::toggled, this, &uDatePicker::ToggleCalendar);
    // The weekday follows the text as it is typed; while the text is not a date, the last weekday
    // stays.
    connect(txtDate, &QLineEdit::textChanged, this, [this] {
        if (const auto value = uDateRange::DateValueOfText(txtDate->text()))
            lblDay->setText(platform::vb::FormatDate(*value, QStringLiteral("dddd")));
    });

    monthPicker = new QCalendarWidget(fraDate);
    monthPicker->setObjectName(QStringLiteral("monthPicker"));
    monthPicker->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The calendar gets at least the size of the design, and more when the platform's style needs
    // it, so that no day is cut off.
    const QSize wanted = monthPicker->sizeHint();
    monthPicker->setGeometry(px(540), px(240), std::max(px(2700), wanted.width()), std::max(px(2370), wanted.height()));
    monthPicker->hide();
    monthPicker->installEventFilter(this);
    // The focus sits in an inner view of the calendar, so an Escape key reaches that child and not
    // the calendar itself.
    for (QWidget* child : monthPicker->findChildren<QWidget*>()) child->installEventFilter(this);
    connect(monthPicker, &QCalendarWidget::clicked, this, &uDatePicker::CalendarClicked);
    connect(monthPicker, &QCalendarWidget::activated, this, [this] {
        txtDate->setFocus(Qt::OtherFocusReason);
        CloseCalendar();
    });
    // This signal covers the whole application, so FocusMoved has to sort out the changes that
    // concern this calendar.
    connect(qApp, &QApplication::focusChanged, this, &uDatePicker::FocusMoved);

    fraDate->setGeometry(0, 0, px(3975), px(375));
    setFixedSize(px(3975), px(405));

    // A new control shows today, limited to the initial dates.
    tySerialDate today{int32_t(std::floor(kit_.Now())), 0.0f};
    // SetDate takes a record it can alter, hence the named variable. No receiver can be connected
    // yet, so the event it may raise is not seen outside.
    SetDate(today);
    monthPicker->setMinimumDate(platform::vb::FromVbDate(earliest_.SerialDate).date());
    monthPicker->setMaximumDate(platform::vb::FromVbDate(latest_.SerialDate).date());
}

// Taking down the child widgets can move the focus, and the base class does that after this
// class's members are gone. The connection must end first, or FocusMoved could run on a half
// destroyed object.
uDatePicker::~uDatePicker() { disconnect(qApp, &QApplication::focusChanged, this, &uDatePicker::FocusMoved); }

int uDatePicker::px(int twips) const { return Whole(twips / kit_.TwipsPerPixelX()); }

// ------------------------------------------------------------ the record

bool uDatePicker::CheckDates(bool SilentMode) {
    // Returns false in both modes, so that a check can end with it; only the message depends on
    // SilentMode.
    auto fail = [SilentMode](const QString& message) {
        if (!SilentMode) platform::Ui().MsgBox(message, platform::mb::Information | platform::mb::OKOnly);
        return false;
    };
    // A failed check returns before current_ is written, so the last good record stays.
    if (!holdsDate(txtDate)) return fail(QStringLiteral("You must enter a valid Start Date"));
    const double hour = platform::vb::Val(txtHour->text());
    if (hour < 0 || hour > 23) return fail(QStringLiteral("You must enter a valid Start hour"));
    // Hour "14" becomes 50400 seconds. The limits are not tested here: a typed day outside them is
    // accepted until the box is left.
    current_ = tySerialDate{dayOf(txtDate), float(Whole(hour) * 3600)};
    return true;
}

void uDatePicker::SetEarliestDate(const tySerialDate& sdNewValue) {
    // Moves the other limit along, so that the earliest never lies after the latest; ClampToLimits
    // relies on that order.
    if (helpers::DateTime().IsLater(sdNewValue, latest_)) latest_ = sdNewValue;
    earliest_ = sdNewValue;
    // Only one end is set, since QCalendarWidget moves its maximum itself when the new minimum
    // lies after it. The date in the box is not altered by a new limit.
    monthPicker->setMinimumDate(platform::vb::FromVbDate(earliest_.SerialDate).date());
}

void uDatePicker::SetLatestDate(const tySerialDate& sdNewValue) {
    if (helpers::DateTime().IsEarlier(sdNewValue, earliest_)) earliest_ = sdNewValue;
    latest_ = sdNewValue;
    monthPicker->setMaximumDate(platform::vb::FromVbDate(latest_.SerialDate).date());
}

// Gives the zero record when a box cannot be read, without a message. A caller that needs to tell
// the user calls CheckDates(false).
tySerialDate uDatePicker::GetDate() { return CheckDates(true) ? current_ : tySerialDate{}; }

void uDatePicker::ClampToLimits(tySerialDate& record) const {
    // The whole record is replaced, time included: 1 March 1999 at 02:00 becomes 1 January 2001 at
    // 00:00 under the initial limits.
    if (helpers::DateTime().IsEarlier(record, earliest_)) record = earliest_;
    if (helpers::DateTime().IsLater(record, latest_)) record = latest_;
}

void uDatePicker::SetDate(tySerialDate& sdNewValue) {
    // Works on the caller's record, so the caller sees the date that was really set. Minutes stay
    // in that record, although the control keeps only the hour.
    ClampToLimits(sdNewValue);
    txtDate->setText(platform::vb::FormatDate(sdNewValue.SerialDate, kDayFormat));
    txtDate->setCursorPosition(0);
    // the hour of the time of day; seconds outside a day show hour 00 or 23
    txtHour->setText(twoDigits(std::clamp(int(std::floor(sdNewValue.SerialTime / 3600.0)), 0, 23)));
    CheckChanged();
}

void uDatePicker::CheckChanged() {
    if (!holdsDate(txtDate)) return;
    // CheckDates overwrites current_, so the old value is copied first. Its result can be ignored:
    // with a bad hour current_ stays as it was and no event follows.
    const tySerialDate before = current_;
    CheckDates(true);
    if (!(before == current_)) emit DateChanged();
}

// ------------------------------------------------------------ boxes

void uDatePicker::ShowDay(int32_t day) {
    txtDate->setText(platform::vb::FormatDate(day, kDayFormat));
    txtDate->setCursorPosition(0);
    // Set here as well because textChanged is not raised when the new text equals the old one.
    lblDay->setText(platform::vb::FormatDate(day, QStringLiteral("dddd")));
}

void uDatePicker::DateBoxLeft() {
    // A day outside the limits moves to the nearer one, so 3 March 2012 (40971) becomes 40000, and
    // the hour stays as it is. Text that is not a date is left for the user to correct.
    if (holdsDate(txtDate))
        ShowDay(helpers::General().ClampLong(dayOf(txtDate), earliest_.SerialDate, latest_.SerialDate));
    CheckChanged();
}

void uDatePicker::HourBoxLeft() {
    // The text is corrected before CheckChanged reads it, so the hour test in CheckDates cannot
    // fail from here.
    txtHour->setText(twoDigits(helpers::General().ClampLong(hourOf(txtHour), 0, 23)));
    CheckChanged();
}

bool uDatePicker::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == txtHour) {
            // Returning true keeps the key from the box.
            if (FilterTypedKey(txtHour, key, 1)) return true;
        } else if (key->key() == Qt::Key_Escape && !monthPicker->isHidden() &&
                   (watched == monthPicker || monthPicker->isAncestorOf(qobject_cast<QWidget*>(watched)))) {
            // Unchecking the button closes the calendar through ToggleCalendar; the key is used
            // up, so it does not go on to the host window.
            chkDate->setChecked(false);
            return true;
        }
    } else if (type == QEvent::FocusIn) {
        // The lengths exceed what the boxes hold, so the whole text is selected. The button closes
        // an open calendar when it gets the focus by key, but not by mouse, because the click
        // itself toggles it and would open the calendar again.
        if (watched == txtDate) txtDate->setSelection(0, 40);
        else if (watched == txtHour) txtHour->setSelection(0, 3);
        else if (watched == chkDate && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason &&
                 chkDate->isChecked() && !monthPicker->isHidden())
            chkDate->setChecked(false);
    } else if (type == QEvent::FocusOut) {
        // The box is corrected before it handles the event itself; the event then goes on as
        // usual.
        if (watched == txtDate) DateBoxLeft();
        else if (watched == txtHour) HourBoxLeft();
    }
    return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------ calendar

void uDatePicker::ToggleCalendar() {
    if (chkDate->isChecked()) {
        monthPicker->move(lblDay->pos() + fraDate->pos());
        // the frame grows to hold the calendar (wider too, when the platform's
        // calendar needs more room than the row)
        fraDate->resize(std::max(px(3975), monthPicker->x() + monthPicker->width()),
                        monthPicker->y() + monthPicker->height());
        // Without a readable date the calendar still needs a day to start from, so it takes the
        // earliest one.
        const int32_t day = holdsDate(txtDate) ? dayOf(txtDate) : earliest_.SerialDate;
        monthPicker->setSelectedDate(platform::vb::FromVbDate(day).date());
        monthPicker->show();
        // The calendar overlaps the boxes of the same frame and has to lie above them.
        monthPicker->raise();
        // With the focus inside, Escape reaches the filter and FocusMoved can tell when the user
        // goes elsewhere.
        monthPicker->setFocus(Qt::OtherFocusReason);
    } else {
        monthPicker->hide();
        fraDate->resize(px(3975), lblDay->y() + lblDay->height());
    }
    ResizeToFrame();
}

void uDatePicker::ResizeToFrame() {
    // The size is fixed, so a host's layout cannot stretch the control; Resize tells the host to
    // make room or take it back.
    setFixedSize(fraDate->size());
    emit Resize();
}

void uDatePicker::CalendarClicked(const QDate& date) {
    txtDate->setText(platform::vb::FormatDate(platform::vb::DateSerial(date.year(), date.month(), date.day()), kDayFormat));
    // The new date is stored and announced before the focus moves and the calendar closes, so
    // receivers of DateChanged run while it is still open.
    CheckChanged();
    txtDate->setFocus(Qt::OtherFocusReason);
    CloseCalendar();
}

void uDatePicker::CloseCalendar() {
    monthPicker->hide();
    // Hiding or an earlier focus move may have unchecked the button through FocusMoved already.
    // The test keeps this from relying on which came first.
    if (chkDate->isChecked()) chkDate->setChecked(false);
}

void uDatePicker::FocusMoved(QWidget* from, QWidget* to) {
    // Changes that do not start inside the calendar are passed over, as are moves between its own
    // parts below.
    if (!from || !(from == monthPicker || monthPicker->isAncestorOf(from))) return;
    if (to && (to == monthPicker || monthPicker->isAncestorOf(to))) return;
    // Leaving for another window gives a null target and closes the calendar too. The button is
    // left out because its own click closes it; unchecking here would let that click open it
    // again.
    if (to != chkDate && chkDate->isChecked()) chkDate->setChecked(false);
}

// ------------------------------------------------------------ appearance and properties

void uDatePicker::SetEnabled(bool enabled) {
    setEnabled(enabled);
    for (QWidget* w : std::initializer_list<QWidget*>{fraDate, chkDate, lblDay, txtDate, txtHour, txtMinutes})
        w->setEnabled(enabled);
    // The minutes box is not in this list: it is read only and keeps its grey back in both states.
    for (QLineEdit* box : {txtDate, txtHour}) SetFieldBackColour(box, enabled ? kColourWindowBackground : kColourButtonFace);
}

void uDatePicker::SetBackColour(int32_t colour) {
    backColour_ = colour;
    // The date and hour boxes are left out, as their back shows whether the control is enabled.
    for (QWidget* w : std::initializer_list<QWidget*>{this, fraDate, chkDate, lblDay, txtMinutes}) paintPart(w, colour, true);
    emit PropertyChanged(QStringLiteral("BackColour"));
}

void uDatePicker::SetForeColour(int32_t colour) {
    foreColour_ = colour;
    for (QWidget* w : std::initializer_list<QWidget*>{this, fraDate, chkDate, lblDay, txtMinutes}) paintPart(w, colour, false);
    emit PropertyChanged(QStringLiteral("ForeColour"));
}

void uDatePicker::SetFrameFont(const FontObject& font) {
    if (!font) return;
    // The font object is shared with the caller, not copied, so the charset written next shows in
    // the caller's object too.
    frameFont_ = font;
    frameFont_->Charset = LocaleCharset();
    fraDate->setFont(frameFont_->Font);
    emit PropertyChanged(QStringLiteral("FrameFont"));
}

void uDatePicker::InitProperties() { SetEnabled(true); }

void uDatePicker::ReadProperties(iPropertyBag& bag) {
    SetEnabled(props::ReadBool(bag, QStringLiteral("Enabled"), true));
    SetBackColour(props::ReadLong(bag, QStringLiteral("BackColour"), kColourButtonFace));
    SetForeColour(props::ReadLong(bag, QStringLiteral("ForeColour"), kButtonText));
    props::ReadFont(bag, QStringLiteral("FrameFont"), frameFont_);
    // Passes the font through the setter so that it reaches the frame, from which the parts
    // inherit it.
    SetFrameFont(frameFont_);
}

void uDatePicker::WriteProperties(iPropertyBag& bag) const {
    try {
        props::Write(bag, QStringLiteral("Enabled"), isEnabled(), true);
        // An empty default is given for the colours and the font, so they are written whatever
        // their value, while Enabled is written only when it is false.
        props::Write(bag, QStringLiteral("BackColour"), backColour_, QVariant());
        props::Write(bag, QStringLiteral("ForeColour"), foreColour_, QVariant());
        props::Write(bag, QStringLiteral("FrameFont"), QVariant::fromValue(frameFont_->Font), QVariant());
    } catch (...) {
        // a property bag that cannot be written is passed over
    }
}

} // namespace orvale
