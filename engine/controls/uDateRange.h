// uDateRange: a range of whole hours, from a start day and hour to an end
// day and hour.  Each day is typed into a box or picked from a drop-down month
// calendar, each hour typed as 0 to 23; the range begins on the full hour and
// ends on the last second of the end hour.  Typed and preset days stay within
// an earliest and a latest date, the end never falls before the start (the
// other row is pushed or pulled along), and every real change of either end
// is reported.  While its calendar is open the control grows downwards and
// raises Resize.
#pragma once
#include "components/common/hvcomct3.h"
#include "engine/controls/ControlKit.h"
#include "engine/export.h"
#include <QWidget>
#include <optional>

class QCalendarWidget;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvale {

class iPropertyBag;

class HVORVALE3_EXPORT uDateRange : public QWidget {
    Q_OBJECT
public:
    static constexpr char ClassId[] = "{0E3CFD75-3C7F-4ED6-B572-F72135100FBE}";
    static constexpr char InterfaceId[] = "{0C90CE20-DC34-48EE-B54C-F415BF7A8133}";
    static constexpr char EventInterfaceId[] = "{3D4F27E7-C3CB-4A10-923D-CB8A4F347200}";

    explicit uDateRange(QWidget* parent = nullptr);
    ~uDateRange() override;

    // Validates the boxes of the rows asked for and updates their records;
    // the first failure is shown (unless silent) and gives False.
    bool CheckDates(bool SilentMode, bool TestStart, bool TestEnd);
    tySerialDate GetEarliestDate() const { return earliest_; }
    void SetEarliestDate(const tySerialDate& sdNewValue);
    tySerialDate GetLatestDate() const { return latest_; }
    void SetLatestDate(const tySerialDate& sdNewValue);
    // The row's record, or day 0 and 0 s when its boxes do not hold a valid
    // day and hour.  Never shows a message.
    tySerialDate GetStartDate();
    tySerialDate GetEndDate();
    // Presets a row; the caller's record itself is limited to the earliest
    // and latest dates.
    void SetStartDate(tySerialDate& sdNewValue);
    void SetEndDate(tySerialDate& sdNewValue);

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

    // The date value a date box's text stands for (days since
    // 30 December 1899, the time as fraction), or none when it is no date.
    static std::optional<double> DateValueOfText(const QString& text);

    QGroupBox* fraRange = nullptr;
    QPushButton* chkStartDate = nullptr;
    QLabel* lblStartDay = nullptr;
    QLineEdit* txtStartDate = nullptr;
    QLineEdit* txtStartHour = nullptr;
    QLineEdit* txtStartMinutes = nullptr;
    QPushButton* chkEndDate = nullptr;
    QLabel* lblEndDay = nullptr;
    QLineEdit* txtEndDate = nullptr;
    QLineEdit* txtEndHour = nullptr;
    QLineEdit* txtEndMinutes = nullptr;
    // The calendar a "From:" or "To:" button opens under its row, made when
    // first asked for: most users of the control never open it.
    QCalendarWidget* MonthPicker();

signals:
    void StartChanged();
    void EndChanged();
    void Resize();
    void PropertyChanged(const QString& Name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row;
    Row row(bool start) const;
    void ClampToLimits(tySerialDate& record) const;
    void SetRowDate(bool start, tySerialDate& value);
    void CheckStartChanged();
    void CheckEndChanged();
    void CheckRowChanged(bool start);
    void DateBoxLeft(bool start);
    void HourBoxLeft(bool start);
    void ToggleStep(bool start);
    void ResizeStep();
    void CalendarClicked(const QDate& date);
    void CalendarDoubleClicked();
    void FocusMoved(QWidget* from, QWidget* to);
    bool CalendarRowIsStart() const;
    bool PickerOpen() const;
    bool InPicker(const QObject* object) const;
    int px(int twips) const;

    ControlKit kit_;
    QCalendarWidget* monthPicker_ = nullptr;
    tySerialDate earliest_{36892, 0.0f};
    tySerialDate latest_{40000, 86399.99f};
    tySerialDate start_;
    tySerialDate end_;
    FontObject frameFont_;
    int32_t backColour_ = static_cast<int32_t>(0x8000000F);
    int32_t foreColour_ = static_cast<int32_t>(0x80000012);
};

} // namespace orvale
