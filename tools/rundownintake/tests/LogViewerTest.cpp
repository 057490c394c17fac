// The advert log viewer over a day file: rows per break, the chosen row,
// the cart offset, a missing file and printing the selected rows.
#include "testsupport/RecordingPrinter.h"
#include "tools/rundownintake/frmLogViewer.h"
#include "tools/rundownintake/tests/IntakeStation.h"
#include "tools/common/forms/frmDatePicker.h"
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace orvale;
using namespace orvale::testing;

namespace {

// Fixture with one advert day of two breaks, at 13:40 and 14:20, parted by an empty line. The
// viewer is a member, so it is built before SetUp sets the cart offset and writes the file; both
// must therefore be read when a log is shown, not when the window is created.
class LogViewer : public IntakeStation {
protected:
    void SetUp() override {
        IntakeStation::SetUp();
        station.Settings()->AdsCartOffset = 1000;
        WriteAdvertDay(kLogDay, {AdvertLine("13:40:00", "PRIM", "1", "Early one", "R1"),
                                 AdvertLine("13:40:00", "PRIM", "2", "Early two", "R2"), "",
                                 AdvertLine("14:20:00", "PRIM", "3", "Later one", "R3"),
                                 AdvertLine("14:20:00", "PRIM", "4", "Later two", "R4")});
    }
    // Each row as "time|cart|title|reference".
    QStringList Rows() const {
        // Only the title is trimmed, as it may carry padding; an empty line of the log comes out
        // as "|||".
        QStringList rows;
        for (int i = 0; i < viewer.List()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = viewer.List()->topLevelItem(i);
            rows << QStringList({row->text(0), row->text(1), row->text(2).trimmed(), row->text(3)}).join('|');
        }
        return rows;
    }
    int SelectedRow() const {
        // The current item counts here, not the selection; -1 means that there is none.
        const QTreeWidgetItem* current = viewer.List()->currentItem();
        return current ? viewer.List()->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(current)) : -1;
    }
    frmLogViewer viewer{Shared()};
};

TEST_F(LogViewer, ShowsBreaksWithTheirTimeOnceAndChoosesTheFirstLineOfTheHour) {
    viewer.DisplayLog({kLogDay, 14 * 3600});
    EXPECT_EQ(Joined(Rows()), Joined({"13:40:00|1001|Early one|R1", "|1002|Early two|R2", "|||",
                                      "14:20:00|1003|Later one|R3", "|1004|Later two|R4"}));
    // The empty line takes a row too: 0 and 1 are the 13:40 break, 2 is empty, 3 is the first line
    // from 14:00 on.
    EXPECT_EQ(SelectedRow(), 3);
    EXPECT_EQ(viewer.DateBox()->text(), "01 December 2026");
    EXPECT_EQ(viewer.HourBox()->text(), "14");
    EXPECT_EQ(viewer.DayLabel()->text(), "Tuesday");
    EXPECT_TRUE(viewer.windowTitle().startsWith("View Advert Log : "));
    EXPECT_TRUE(viewer.PrintButton()->isEnabled());

    // An hour past every line: the whole file, nothing chosen.
    viewer.HourBox()->setText("99");
    viewer.View();
    EXPECT_EQ(Rows().size(), 5);
    EXPECT_EQ(SelectedRow(), -1);
}

TEST_F(LogViewer, AMissingFileOrDateLeavesTheListAsSaid) {
    viewer.DisplayLog({kLogDay, 0});
    ASSERT_EQ(Rows().size(), 5);
    viewer.DateBox()->setText("not a date");
    // A bad date is refused before the list is touched, whereas a good date without a file,
    // further down, empties it and turns printing off.
    viewer.View();
    EXPECT_EQ(Ui().Prompts(), QStringList({"You must enter a valid Date to view"}));
    EXPECT_EQ(Rows().size(), 5);   // the old list stays

    viewer.DisplayLog({kLogDay + 1, 0});
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_FALSE(viewer.PrintButton()->isEnabled());
}

// The picker opens at the typed day and hour; its choice fills the boxes and
// nothing is shown until View.
TEST_F(LogViewer, PickADateOpensAtTheTypedHourAndFillsTheBoxes) {
    viewer.DateBox()->setText("5 March 2006");
    viewer.HourBox()->setText("13");
    QString proposed;
    QTimer answer;
    // PickDate returns only after the picker is answered, so the answer has to come from a timer
    // started before the call. It fires again and again until the picker is the active modal
    // window.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* picker = qobject_cast<frmDatePicker*>(QApplication::activeModalWidget());
        if (!picker) return;
        proposed = picker->Calendar()->selectedDate().toString("yyyy-MM-dd") + " " + picker->HourBox()->text();
        picker->Calendar()->setSelectedDate(QDate(2006, 3, 7));
        picker->HourBox()->setText("09");
        picker->OKButton()->click();
    });
    answer.start(0);
    viewer.PickDate();
    EXPECT_EQ(proposed, "2006-03-05 13");
    EXPECT_EQ(viewer.DateBox()->text(), "07 March 2006");
    EXPECT_EQ(viewer.HourBox()->text(), "09");
    EXPECT_TRUE(Rows().isEmpty());
}

TEST_F(LogViewer, PrintsTheSelectedRowsUnderTheDateOfTheBox) {
    // Showing the log at 14:00 chooses "Later one", and that choice decides what is printed;
    // "Early one" must stay out.
    viewer.DisplayLog({kLogDay, 14 * 3600});
    RecordingPrinter printer;
    viewer.PrintInfo(printer);
    const QStringList printed = printer.Printed();
    EXPECT_TRUE(printed.contains("Advert Log for 01 December 2026")) << Joined(printed);
    // Titles are printed padded to 30 characters, so the bare text would not match an entry of the
    // list.
    EXPECT_TRUE(printed.contains(QString("Later one").leftJustified(30))) << Joined(printed);
    EXPECT_FALSE(printed.contains(QString("Early one").leftJustified(30))) << Joined(printed);
    EXPECT_EQ(Ui().Prompts(), QStringList({"Your Advert Log has been printed on Recording Printer"}));

    RecordingPrinter failing;
    failing.FailAtText = 1;
    viewer.PrintInfo(failing);
    // The prompt of the first, successful print is still in the list, so only the last one is
    // compared.
    EXPECT_TRUE(Ui().Prompts().back().startsWith("There was a problem printing your Advert Log on Recording Printer"));
}

} // namespace
