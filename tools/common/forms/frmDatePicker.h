// The date picker of the log tools: a month calendar and either a time of
// day or a whole hour.  SelectDate shows it modally and gives the date
// chosen, or day 0 at 0 s when the user cancelled.
#pragma once
#include "components/common/hvcomct3.h"
#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QLineEdit;
class QPushButton;
class QTimeEdit;

namespace orvale {

class frmDatePicker : public QDialog {
    Q_OBJECT
public:
    explicit frmDatePicker(QWidget* parent = nullptr);

    // Shows the dialog modally; the result is the calendar's day with the
    // time (bTime), or with the hour box's hour (bOnlyAllowHours), or at 0 s
    // without bTime.  Day 0 at 0 s, and bCancelled, when cancelled.
    tySerialDate SelectDate(const tySerialDate& StartDate, bool bTime, bool bOnlyAllowHours);

    // The two halves of SelectDate around the modal run: the proposal shown
    // and the answer read from the controls.
    void Propose(const tySerialDate& StartDate, bool bTime, bool bOnlyAllowHours);
    tySerialDate Answer() const;

    bool bCancelled = false;

    QCalendarWidget* Calendar() const { return MonthView1_; }
    QTimeEdit* TimeBox() const { return dtTime_; }
    QLineEdit* HourBox() const { return txtHours_; }
    QLineEdit* HoursMinsBox() const { return txtHoursMins_; }
    QPushButton* OKButton() const { return cmdOK_; }

    static QDate DateOfDay(int32_t day);
    static int32_t DayOfDate(const QDate& date);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void accepted();
    void correctHour();

    QCalendarWidget* MonthView1_ = nullptr;
    QTimeEdit* dtTime_ = nullptr;
    QLineEdit* txtHours_ = nullptr;
    QLineEdit* txtHoursMins_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QWidget* timeRow_ = nullptr;
    bool bTime_ = false;
    bool bOnlyAllowHours_ = false;
};

} // namespace orvale
