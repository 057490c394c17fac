/*
 * Tests a control that holds a start and an end, each typed as a date and an hour and read back as
 * a day number plus seconds. Typed text can be read at once, but limiting it, reformatting it and
 * moving the other row happen when a box loses focus, so the tests set text and then send a
 * focus-out event. Messages are collected by a shared test interface, which has to be cleared
 * before each check that looks at them.
 */
#include "cartbank/OleColour.h"
#include "cartbank/PropertyBag.h"
#include "engine/controls/uDateRange.h"
#include "platform/VbText.h"
#include "testsupport/TestRoot.h"
#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace orvale;
using orvale::testing::Ui;

namespace {

// Whole day number without a time part: 10 March 2026 is 46091.
int32_t day(int y, int m, int d) { return int32_t(platform::vb::DateSerial(y, m, d)); }

// The event is sent directly, so the box needs neither real focus nor a visible window. Setting
// the text alone does not limit it or move the other row.
void leave(QWidget* box) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

struct Range {
    uDateRange control;
    QStringList events;
    Range() {
        // Limits go in before the dates, because the date setters limit what they are given. The
        // setters also write the limited value back into the caller's record, so each date is a
        // named variable. As a float, 86399.99 stays below 86400 and so within the day.
        tySerialDate early{day(2005, 1, 1), 0.0f};
        tySerialDate late{day(2036, 11, 21), 86399.99f};
        control.SetEarliestDate(early);
        control.SetLatestDate(late);
        tySerialDate s{day(2026, 3, 10), 7 * 3600.0f};
        tySerialDate e{day(2026, 3, 12), 18 * 3600.0f};
        control.SetStartDate(s);
        control.SetEndDate(e);
        // Connected after the presets, so the event list starts empty and holds just what a test
        // causes.
        QObject::connect(&control, &uDateRange::StartChanged, [this] { events << "start"; });
        QObject::connect(&control, &uDateRange::EndChanged, [this] { events << "end"; });
    }
};

} // namespace

TEST(DateRange, PresetsLandOnWholeHoursAndAreLimitedInTheCallersRecord) {
    Range r;
    EXPECT_EQ(r.control.txtStartDate->text(), QStringLiteral("10 March 2026"));
    EXPECT_EQ(r.control.lblStartDay->text(), QStringLiteral("Tuesday"));
    EXPECT_EQ(r.control.txtEndHour->text(), QStringLiteral("18"));
    EXPECT_EQ(r.control.GetStartDate(), (tySerialDate{day(2026, 3, 10), 25200.0f}));
    // An end hour stands for the whole hour: 18 was set as 18:00:00 and reads back as 18:59:59, or
    // 68399 seconds. A start hour reads as its first second.
    EXPECT_EQ(r.control.GetEndDate(), (tySerialDate{day(2026, 3, 12), 18 * 3600.0f + 3599.0f}));

    tySerialDate tooEarly{day(2001, 5, 5), 3600.0f};
    r.control.SetStartDate(tooEarly);
    EXPECT_EQ(tooEarly, (tySerialDate{day(2005, 1, 1), 0.0f}));
    tySerialDate tooLate{day(2040, 1, 1), 0.0f};
    r.control.SetEndDate(tooLate);
    EXPECT_EQ(tooLate, (tySerialDate{day(2036, 11, 21), 86399.99f}));
    EXPECT_EQ(r.control.txtEndDate->text(), QStringLiteral("21 November 2036"));
    // 86399.99 / 3600 is just under 24, and the hour is cut to 23, not rounded up to an hour that
    // does not exist.
    EXPECT_EQ(r.control.txtEndHour->text(), QStringLiteral("23"));
}

TEST(DateRange, ANewRangeWithoutLimitsShowsTheLastDayOfTheDefaultLimits) {
    uDateRange control;   // today lies after 6 July 2009
    EXPECT_EQ(control.txtStartDate->text(), QStringLiteral("06 July 2009"));
    EXPECT_EQ(control.txtStartHour->text(), QStringLiteral("23"));
    EXPECT_EQ(control.txtEndHour->text(), QStringLiteral("23"));
    // Both rows are pulled back to day 40000 at hour 23. The start reads as 82800 seconds and the
    // end as 86399, the last second of the same hour.
    EXPECT_EQ(control.GetStartDate(), (tySerialDate{40000, 23 * 3600.0f}));
    EXPECT_EQ(control.GetEndDate(), (tySerialDate{40000, 86399.0f}));
}

TEST(DateRange, CheckDatesReportsTheFirstFailureInOrder) {
    struct Case {
        const char* startDate;
        const char* startHour;
        const char* endDate;
        const char* endHour;
        const char* message;   // nullptr: passes
    };
    // The second case has a bad start hour and a bad end date, and the start hour is the one
    // reported, which fixes the order of the checks. Hours 06 to 05 on one day fail, but 05 to 05
    // passes, since the end runs to 05:59:59. An empty start hour is accepted.
    const Case cases[] = {
        {"not a date", "05", "12 March 2026", "05", "You must enter a valid Start Date"},
        {"10 March 2026", "24", "not a date", "05", "You must enter a valid Start hour"},
        {"10 March 2026", "05", "", "05", "You must enter a valid End Date"},
        {"10 March 2026", "05", "12 March 2026", "99", "You must enter a valid End hour"},
        {"12 March 2026", "06", "12 March 2026", "05", "The start time must be before the end time"},
        {"12 March 2026", "05", "12 March 2026", "05", nullptr},
        {"12 March 2026", "", "12 March 2026", "5", nullptr},
    };
    for (const Case& c : cases) {
        // A fresh control for each case, so no text or state from the case before can affect the
        // result.
        Range r;
        r.control.txtStartDate->setText(QLatin1String(c.startDate));
        r.control.txtStartHour->setText(QLatin1String(c.startHour));
        r.control.txtEndDate->setText(QLatin1String(c.endDate));
        r.control.txtEndHour->setText(QLatin1String(c.endHour));
        Ui().Clear();
        EXPECT_EQ(r.control.CheckDates(false, true, true), c.message == nullptr) << c.message;
        EXPECT_EQ(Ui().Prompts(), c.message ? QStringList{QLatin1String(c.message)} : QStringList()) << c.startDate;
        Ui().Clear();
        // With true as the first argument the same checks run without a prompt.
        r.control.CheckDates(true, true, true);
        EXPECT_TRUE(Ui().Prompts().isEmpty()) << "silent";
    }
    // the same day and hour is the range hh:00:00 to hh:59:59
    Range r;
    r.control.txtStartDate->setText(QStringLiteral("12 March 2026"));
    r.control.txtStartHour->setText(QStringLiteral("05"));
    r.control.txtEndHour->setText(QStringLiteral("05"));
    ASSERT_TRUE(r.control.CheckDates(true, true, true));
    EXPECT_EQ(r.control.GetEndDate().SerialTime - r.control.GetStartDate().SerialTime, 3599.0f);

    // an invalid row reads as day 0, 0 s, without a message
    r.control.txtEndDate->setText(QStringLiteral("rubbish"));
    Ui().Clear();
    EXPECT_EQ(r.control.GetEndDate(), tySerialDate{});
    EXPECT_TRUE(Ui().Prompts().isEmpty());
}

// The boxes' answers are kept for the texts last read: a text typed again
// after several others, a date turned invalid and back, each reads as itself.
TEST(DateRange, EachTextReadsAsItselfWhateverWasTypedBefore) {
    // 11/3/2026 gives 46092, which is 11 March, so the day is read before the month. A leading
    // four-digit year is read as year, month, day, and the year 26 means 2026. Zero can mark
    // invalid text because no date in this table has that number.
    const struct {
        const char* text;
        int32_t day;   // 0: no date
    } texts[] = {{"10 March 2026", 46091}, {"not a date", 0},     {"11/3/2026", 46092}, {"12 March 26", 46093},
                 {"", 0},                  {"13-3-2026", 46094}, {"2026-3-14", 46095}};
    Range r;
    r.control.txtStartHour->setText(QStringLiteral("05"));
    // Later passes read every text again after all the others, so an answer kept for the wrong
    // text would show up as a wrong day.
    for (int pass = 0; pass < 3; ++pass)
        for (const auto& t : texts) {
            r.control.txtStartDate->setText(QLatin1String(t.text));
            EXPECT_EQ(r.control.GetStartDate().SerialDate, t.day) << t.text << " pass " << pass;
            EXPECT_EQ(uDateRange::DateValueOfText(QLatin1String(t.text)).has_value(), t.day != 0) << t.text;
        }
}

TEST(DateRange, LeavingABoxPushesOrPullsTheOtherRowAndItsEventComesFirst) {
    {
        Range r;   // a start typed after the end pushes the end
        r.control.txtStartDate->setText(QStringLiteral("20 March 2026"));
        leave(r.control.txtStartDate);
        EXPECT_EQ(r.control.txtEndDate->text(), QStringLiteral("20 March 2026"));
        EXPECT_EQ(r.events, (QStringList{"end", "start"}));
    }
    {
        Range r;   // an end typed before the start pulls the start
        r.control.txtEndDate->setText(QStringLiteral("1 March 2026"));
        leave(r.control.txtEndDate);
        EXPECT_EQ(r.control.txtStartDate->text(), QStringLiteral("01 March 2026"));
        EXPECT_EQ(r.events, (QStringList{"start", "end"}));
    }
    {
        Range r;   // on one day, a start hour above the end hour pushes the end hour
        // Puts both rows on 10 March first, because hours are compared within one day. The end
        // hour 18 is still above the start hour 7, so nothing is pushed yet, and the events of
        // this step are then cleared.
        r.control.txtEndDate->setText(QStringLiteral("10 March 2026"));
        leave(r.control.txtEndDate);
        r.events.clear();
        // 20 is above the end hour of 18, so the end hour follows it.
        r.control.txtStartHour->setText(QStringLiteral("20"));
        leave(r.control.txtStartHour);
        EXPECT_EQ(r.control.txtEndHour->text(), QStringLiteral("20"));
        EXPECT_EQ(r.events, (QStringList{"end", "start"}));
        // and an end hour below the start hour pulls the start hour
        r.events.clear();
        r.control.txtEndHour->setText(QStringLiteral("3"));
        leave(r.control.txtEndHour);
        // The typed 3 is rewritten with two digits on leaving, and the start row receives the same
        // form.
        EXPECT_EQ(r.control.txtEndHour->text(), QStringLiteral("03"));
        EXPECT_EQ(r.control.txtStartHour->text(), QStringLiteral("03"));
        EXPECT_EQ(r.events, (QStringList{"start", "end"}));
    }
    {
        Range r;   // leaving a box without a change raises nothing
        leave(r.control.txtStartDate);
        leave(r.control.txtEndHour);
        EXPECT_TRUE(r.events.isEmpty());
    }
}

TEST(DateRange, LeavingBoxesLimitsHoursAndDaysAndAfterNoonIsTheNextDay) {
    Range r;
    r.control.txtStartHour->setText(QStringLiteral("57"));
    // The check judges the text as typed, so 57 fails here. Leaving the box is what brings it down
    // to 23.
    EXPECT_FALSE(r.control.CheckDates(true, true, false));
    leave(r.control.txtStartHour);
    EXPECT_EQ(r.control.txtStartHour->text(), QStringLiteral("23"));

    r.control.txtStartDate->setText(QStringLiteral("3 February 1999"));
    leave(r.control.txtStartDate);
    // 1999 lies before the fixture's earliest date, so the row moves to that limit.
    EXPECT_EQ(r.control.txtStartDate->text(), QStringLiteral("01 January 2005"));

    // A time typed with the date is not dropped but rounds the day: 13:30 is 0.56 of a day, so 14
    // March becomes 15 March. Reading already gives the rounded day, and leaving the box then
    // rewrites the text to match.
    r.control.txtEndDate->setText(QStringLiteral("14 March 2026 13:30"));
    EXPECT_EQ(r.control.GetEndDate().SerialDate, day(2026, 3, 15));
    leave(r.control.txtEndDate);
    EXPECT_EQ(r.control.txtEndDate->text(), QStringLiteral("15 March 2026"));
    // exactly noon goes to the even day number
    r.control.txtEndDate->setText(QStringLiteral("14 March 2026 12:00"));
    // Noon is exactly half a day, and halves go to the even number. 14 March 2026 is 46095, which
    // is odd, so the result is 46096, 15 March.
    const int32_t even = day(2026, 3, 14) % 2 == 0 ? day(2026, 3, 14) : day(2026, 3, 15);
    EXPECT_EQ(r.control.GetEndDate().SerialDate, even);
}

TEST(DateRange, TheHourBoxTakesOnlyDigits) {
    Range r;
    // The box is emptied first, or the digits would join the hour the fixture set. The key events
    // carry text but no key code, so the filter has to judge by the text.
    r.control.txtStartHour->clear();
    for (const QString& key : {QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("-"), QStringLiteral("2")}) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QApplication::sendEvent(r.control.txtStartHour, &press);
    }
    EXPECT_EQ(r.control.txtStartHour->text(), QStringLiteral("12"));
}

TEST(DateRange, LimitsMoveTogetherAndTheCalendarOpensPerRow) {
    Range r;
    tySerialDate later{day(2040, 1, 1), 0.0f};
    // An earliest date above the latest takes the latest with it, and a latest date below the
    // earliest does the same the other way. After both calls the range is the single day 1 January
    // 2003, which the calendar then shows as its minimum and maximum.
    r.control.SetEarliestDate(later);
    EXPECT_EQ(r.control.GetLatestDate(), later);
    tySerialDate earlier{day(2003, 1, 1), 0.0f};
    r.control.SetLatestDate(earlier);
    EXPECT_EQ(r.control.GetEarliestDate(), earlier);
    // the calendar is made when first opened, and takes the limits set before
    EXPECT_EQ(r.control.findChild<QCalendarWidget*>(), nullptr);
    r.control.chkStartDate->setChecked(true);
    EXPECT_EQ(r.control.MonthPicker()->minimumDate(), QDate(2003, 1, 1));
    EXPECT_EQ(r.control.MonthPicker()->maximumDate(), QDate(2003, 1, 1));
    // The control itself is never shown here, so isVisible would be false in any case. isVisibleTo
    // asks whether the calendar would appear if its parent did.
    EXPECT_TRUE(r.control.MonthPicker()->isVisibleTo(&r.control));

    // A second control with the fixture's wide limits, since the first one now allows just one
    // day.
    Range open;
    int resizes = 0;
    QObject::connect(&open.control, &uDateRange::Resize, [&] { ++resizes; });
    const int closed = open.control.height();
    open.control.chkEndDate->setChecked(true);
    EXPECT_TRUE(open.control.MonthPicker()->isVisibleTo(&open.control));
    EXPECT_EQ(open.control.MonthPicker()->pos(), open.control.lblEndDay->pos());
    EXPECT_GT(open.control.height(), closed);
    // The calendar starts on the date of the row that opened it, here the end row.
    EXPECT_EQ(open.control.MonthPicker()->selectedDate(), QDate(2026, 3, 12));
    // Escape in the calendar releases "To:" and leaves "From:" alone
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(open.control.MonthPicker(), &escape);
    EXPECT_FALSE(open.control.chkEndDate->isChecked());
    EXPECT_FALSE(open.control.chkStartDate->isChecked());
    EXPECT_FALSE(open.control.MonthPicker()->isVisibleTo(&open.control));
    EXPECT_EQ(open.control.height(), closed);
    // One resize for opening and one for closing, which also brings back the first height.
    EXPECT_EQ(resizes, 2);

    // a click on a date fills the row's box and closes the calendar
    open.control.chkStartDate->setChecked(true);
    // The calendar's own signal stands in for a mouse click. 5 March lies before the end on 12
    // March, so the end row is not pushed and the start event comes alone.
    emit open.control.MonthPicker()->clicked(QDate(2026, 3, 5));
    EXPECT_EQ(open.control.txtStartDate->text(), QStringLiteral("05 March 2026"));
    EXPECT_FALSE(open.control.chkStartDate->isChecked());
    EXPECT_EQ(open.events, QStringList{"start"});
}

TEST(DateRange, StoredPropertiesKeepEnabledOnlyWhenOffAndTheRestAlways) {
    uDateRange control;
    cPropertyBag bag;
    control.WriteProperties(bag);
    EXPECT_FALSE(bag.Values.contains(QStringLiteral("Enabled")));
    // The literal does not fit a signed 32-bit number, so it is cast to the negative value that
    // the bag holds.
    EXPECT_EQ(bag.Values.value(QStringLiteral("BackColour")).toInt(), static_cast<int32_t>(0x8000000F));
    EXPECT_TRUE(bag.Values.contains(QStringLiteral("FrameFont")));

    control.SetEnabled(false);
    // A disabled control paints its boxes in the same colour value that was stored as its back
    // colour.
    EXPECT_EQ(control.txtStartDate->palette().color(QPalette::Base), OleColourToQColor(static_cast<int32_t>(0x8000000F)));
    control.WriteProperties(bag);
    uDateRange loaded;
    // Loading has to pass the disabled state on to the child boxes, not just keep it as a flag, so
    // an hour box is checked as well.
    loaded.ReadProperties(bag);
    EXPECT_FALSE(loaded.Enabled());
    EXPECT_FALSE(loaded.txtEndHour->isEnabled());
}
