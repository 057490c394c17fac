// The date and hour picker: one date and a whole hour of it, such as the
// first hour an import writes.  A "From:" button drops a month calendar below
// the weekday name; the date box takes a typed date, the hour box a typed
// hour, and the minutes always read 00.  The chosen moment stays between an
// earliest and a latest date; every real change of it raises DateChanged.
#pragma once
#include "components/common/hvcomct3.h"
#include "engine/controls/ControlKit.h"
#include <QWidget>
#include <cstdint>

class QCalendarWidget;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvale {

class iPropertyBag;

class uDatePicker : public QWidget {
    Q_OBJECT
public:
    explicit uDatePicker(QWidget* parent = nullptr);
    ~uDatePicker() override;

    // Validates the two boxes; when both are good they become the current
    // date.  The first failure is shown unless SilentMode.
    bool CheckDates(bool SilentMode);
    tySerialDate GetEarliestDate() const { return earliest_; }
    void SetEarliestDate(const tySerialDate& sdNewValue);
    tySerialDate GetLatestDate() const { return latest_; }
    void SetLatestDate(const tySerialDate& sdNewValue);
    // The current date after a silent validation; day 0 at 0 s when the
    // boxes do not validate.  Never clamps.
    tySerialDate GetDate();
    // Shows the moment; the caller's record is clamped to the limits in place.
    void SetDate(tySerialDate& sdNewValue);

    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled);
    int32_t BackColour() const { return backColour_; }
    void SetBackColour(int32_t colour);
    int32_t ForeColour() const { return foreColour_; }
    void SetForeColour(int32_t colour);
    FontObject FrameFont() const { return frameFont_; }
    void SetFrameFont(const FontObject& font);

    void InitProperties();
    void ReadProperties(iPropertyBag& bag);
    void WriteProperties(iPropertyBag& bag) const;

    QFrame* fraDate = nullptr;
    QPushButton* chkDate = nullptr;
    QLabel* lblDay = nullptr;
    QLineEdit* txtDate = nullptr;
    QLineEdit* txtHour = nullptr;
    QLineEdit* txtMinutes = nullptr;
    QCalendarWidget* monthPicker = nullptr;

signals:
    void DateChanged();
    void Resize();
    void PropertyChanged(const QString& Name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ClampToLimits(tySerialDate& record) const;
    void CheckChanged();
    void DateBoxLeft();
    void HourBoxLeft();
    void ToggleCalendar();
    void ResizeToFrame();
    void CalendarClicked(const QDate& date);
    void CloseCalendar();
    void FocusMoved(QWidget* from, QWidget* to);
    void ShowDay(int32_t day);
    int px(int twips) const;

    ControlKit kit_;
    tySerialDate earliest_{36892, 0.0f};
    tySerialDate latest_{40000, 86399.99f};
    tySerialDate current_;
    FontObject frameFont_;
    int32_t backColour_ = static_cast<int32_t>(0x8000000F);
    int32_t foreColour_ = static_cast<int32_t>(0x80000012);
};

} // namespace orvale
