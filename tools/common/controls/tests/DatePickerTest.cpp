// The date and hour picker: clamping, the record read back, the boxes' rules
// when left, the change event, the calendar and the limits.
#include "tools/common/controls/uDatePicker.h"
#include "cartbank/PropertyBag.h"
#include "platform/VbText.h"
#include "testsupport/TestRoot.h"
#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace orvale;
using orvale::testing::Ui;

namespace {

// Drives the picker through its public child widgets and reads back its texts, records, signals
// and recorded message boxes. The control is not shown, so focus changes are sent as events and
// calendar clicks are emitted as signals. Days are compared as serial day numbers, where 36892 is
// 1 January 2001 and 40000 is 6 July 2009. Each test builds its own picker, while the message
// recorder is shared and has to be cleared before prompts are checked.
int32_t day(int y, int m, int d) { return int32_t(platform::vb::DateSerial(y, m, d)); }

// sendEvent delivers at once, so the control's event filter has corrected the box by the time this
// returns. No real focus or visible window is needed.
void leave(QWidget* box) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

struct Picker {
    uDatePicker control;   // the initial limits: 1 January 2001 to 6 July 2009
    int changes = 0;
    // Connected after the control is built, so the date set by its own constructor is not counted.
    Picker() { QObject::connect(&control, &uDatePicker::DateChanged, [this] { ++changes; }); }
};

} // namespace

TEST(DatePicker, SetDateClampsInPlaceAndGetDateGivesTheWholeHour) {
    struct Case {
        tySerialDate set;
        tySerialDate clamped;   // the caller's record afterwards
        const char* date;
        const char* hour;
        tySerialDate got;
    };
    // In the first case the whole latest record replaces the value, and 86399.99 / 3600 rounded
    // down gives hour 23, read back as 23 * 3600 = 82800. In the third, 5400 seconds stay in the
    // caller's record, but the boxes hold only hour 01, so 3600 comes back.
    const Case cases[] = {
        {{day(2026, 12, 19), 50000.0f}, {40000, 86399.99f}, "06 July 2009", "23", {40000, 82800.0f}},
        {{day(1999, 3, 1), 7200.0f}, {36892, 0.0f}, "01 January 2001", "00", {36892, 0.0f}},
        {{day(2005, 5, 17), 5400.0f}, {day(2005, 5, 17), 5400.0f}, "17 May 2005", "01", {day(2005, 5, 17), 3600.0f}},
    };
    for (const Case& c : cases) {
        Picker p;
        tySerialDate value = c.set;
        p.control.SetDate(value);
        EXPECT_EQ(value, c.clamped) << c.date;
        EXPECT_EQ(p.control.txtDate->text(), QLatin1String(c.date));
        EXPECT_EQ(p.control.txtHour->text(), QLatin1String(c.hour));
        EXPECT_EQ(p.control.txtMinutes->text(), QStringLiteral("00"));
        EXPECT_EQ(p.control.GetDate(), c.got) << c.date;
    }
    Picker p;   // a new control shows today within the initial limits
    EXPECT_EQ(p.control.txtDate->text(), QStringLiteral("06 July 2009"));
    EXPECT_EQ(p.control.lblDay->text(), QStringLiteral("Monday"));
    // The hour is 23 although the constructor starts from midnight, because the limit's time of
    // day replaces it along with the day.
    EXPECT_EQ(p.control.txtHour->text(), QStringLiteral("23"));
}

TEST(DatePicker, DateChangedOnlyForARealChange) {
    Picker p;
    tySerialDate a{day(2005, 5, 17), 3600.0f};
    p.control.SetDate(a);
    EXPECT_EQ(p.changes, 1);
    p.control.SetDate(a);
    // 4000 seconds are still hour 01, so the record read back from the boxes equals the one before
    // and no event follows.
    tySerialDate sameHour{day(2005, 5, 17), 4000.0f};
    p.control.SetDate(sameHour);
    EXPECT_EQ(p.changes, 1);

    // a box that does not read as a date: no event, the zero record, and the
    // message only when not silent
    p.control.txtDate->setText(QStringLiteral("the 32nd"));
    leave(p.control.txtDate);
    EXPECT_EQ(p.changes, 1);
    Ui().Clear();
    EXPECT_EQ(p.control.GetDate(), tySerialDate{});
    EXPECT_TRUE(Ui().Prompts().isEmpty());
    EXPECT_FALSE(p.control.CheckDates(false));
    EXPECT_EQ(Ui().Prompts(), QStringList{QStringLiteral("You must enter a valid Start Date")});
    p.control.txtDate->setText(QStringLiteral("18 May 2005"));
    // Hour 24 is still in the box because the box has not been left; leaving it would turn the
    // text into 23. The date was made valid first, since the date check comes before the hour
    // check.
    p.control.txtHour->setText(QStringLiteral("24"));
    Ui().Clear();
    EXPECT_FALSE(p.control.CheckDates(false));
    EXPECT_EQ(Ui().Prompts(), QStringList{QStringLiteral("You must enter a valid Start hour")});
}

TEST(DatePicker, BoxesAreCorrectedWhenLeft) {
    // An empty box reads as 0, and anything above 23 becomes 23.
    const std::pair<const char*, const char*> hours[] = {{"7", "07"}, {"24", "23"}, {"99", "23"}, {"", "00"}};
    for (const auto& [typed, shown] : hours) {
        Picker p;
        p.control.txtHour->setText(QLatin1String(typed));
        leave(p.control.txtHour);
        EXPECT_EQ(p.control.txtHour->text(), QLatin1String(shown)) << typed;
    }
    // a day after the latest is read as typed until the box is left
    Picker p;
    p.control.txtDate->setText(QStringLiteral("3 March 2012"));
    EXPECT_EQ(p.control.lblDay->text(), QStringLiteral("Saturday"));
    // GetDate checks only that the box holds a date, not the limits, so the day from 2012 comes
    // back as typed.
    EXPECT_EQ(p.control.GetDate().SerialDate, day(2012, 3, 3));
    leave(p.control.txtDate);
    EXPECT_EQ(p.control.txtDate->text(), QStringLiteral("06 July 2009"));
    EXPECT_EQ(p.control.GetDate().SerialDate, 40000);
}

TEST(DatePicker, TheCalendarOpensBelowTheWeekdayAndWritesTheDateClicked) {
    Picker p;
    int resizes = 0;
    QObject::connect(&p.control, &uDatePicker::Resize, [&] { ++resizes; });
    const int closedHeight = p.control.height();
    p.control.txtDate->setText(QStringLiteral("no date"));
    p.control.chkDate->setChecked(true);
    // isHidden tells the calendar's own state; isVisible would be false here in any case, since
    // the parent is not shown.
    EXPECT_FALSE(p.control.monthPicker->isHidden());
    EXPECT_EQ(p.control.monthPicker->pos(), p.control.lblDay->pos());
    EXPECT_EQ(p.control.monthPicker->selectedDate(), QDate(2001, 1, 1));   // the earliest day
    EXPECT_EQ(p.control.height(), p.control.monthPicker->y() + p.control.monthPicker->height());
    EXPECT_GT(p.control.height(), closedHeight);

    emit p.control.monthPicker->clicked(QDate(2003, 2, 14));
    EXPECT_EQ(p.control.txtDate->text(), QStringLiteral("14 February 2003"));
    EXPECT_TRUE(p.control.monthPicker->isHidden());
    EXPECT_FALSE(p.control.chkDate->isChecked());
    // Closing cuts the control to the bottom edge of the weekday label, which is less than the
    // height it was built with, so closedHeight is not expected here.
    EXPECT_EQ(p.control.height(), p.control.lblDay->y() + p.control.lblDay->height());
    // One Resize for opening and one for closing: the click unchecks the button a single time.
    EXPECT_EQ(resizes, 2);
    EXPECT_EQ(p.changes, 1);
    EXPECT_EQ(p.control.GetDate().SerialDate, day(2003, 2, 14));
}

TEST(DatePicker, LimitSettersKeepEarliestNotAfterLatest) {
    Picker p;
    const tySerialDate late{day(2020, 1, 1), 0.0f};
    p.control.SetEarliestDate(late);   // after the latest: the latest moves too
    EXPECT_EQ(p.control.GetLatestDate(), late);
    const tySerialDate early{day(2004, 1, 1), 0.0f};
    p.control.SetLatestDate(early);    // before the earliest: the earliest moves too
    EXPECT_EQ(p.control.GetEarliestDate(), early);
    // The calendar's own range has to follow the limits, or days outside them could still be
    // clicked.
    EXPECT_EQ(p.control.monthPicker->maximumDate(), QDate(2004, 1, 1));
}

TEST(DatePicker, PropertyBagAndEnabled) {
    Picker p;
    cPropertyBag bag;
    p.control.SetBackColour(0x00D1A89F);
    p.control.SetEnabled(false);
    p.control.WriteProperties(bag);
    EXPECT_EQ(bag.Values.value(QStringLiteral("Enabled")).toBool(), false);
    EXPECT_EQ(bag.Values.value(QStringLiteral("BackColour")).toInt(), 0x00D1A89F);
    // The text colour and the font were not set by this test, yet they are written, because they
    // have no default to be compared with.
    EXPECT_TRUE(bag.Values.contains(QStringLiteral("ForeColour")));
    EXPECT_TRUE(bag.Values.contains(QStringLiteral("FrameFont")));
    Picker q;
    q.control.ReadProperties(bag);
    EXPECT_FALSE(q.control.txtDate->isEnabled());
    EXPECT_EQ(q.control.BackColour(), 0x00D1A89F);
    cPropertyBag empty;
    // Reading an empty bag puts the defaults back, so the control disabled by the first bag is
    // enabled again.
    q.control.ReadProperties(empty);
    EXPECT_TRUE(q.control.Enabled());
}
