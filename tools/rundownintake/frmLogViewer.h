// The advert log viewer: one day's advert log file as a list of time, cart,
// title and reference, the first line at or after a chosen hour selected;
// the list can be printed.  It reads the file directly and never touches the
// scheduled log.
#pragma once
#include "components/common/hvcomct3.h"
#include <QDialog>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace orvale {
class cStationDatabase;
class PrinterSurface;

class frmLogViewer : public QDialog {
    Q_OBJECT
public:
    // database: where the advert log settings come from (the program's
    // station database).
    explicit frmLogViewer(std::shared_ptr<cStationDatabase> database, QWidget* parent = nullptr);
    ~frmLogViewer() override;

    // Fills the window for the day and hour of LogDate.
    void DisplayLog(const tySerialDate& LogDate);
    // Prints the selected rows on the default printer, or on the one given.
    void PrintInfo();
    void PrintInfo(PrinterSurface& printer);
    // The "View" button and the date button.
    void View();
    void PickDate();

    QTreeWidget* List() const { return lViewLog_; }
    QLineEdit* DateBox() const { return txtStartDate_; }
    QLineEdit* HourBox() const { return txtStarthour_; }
    QLabel* DayLabel() const { return lblStartDay_; }
    QPushButton* PrintButton() const { return cmdPrint_; }
    QProgressBar* ProgressBar() const { return ProgressBar1_; }

    // The window keeps between these sizes (twips, 15 to a pixel).
    static constexpr int kMinWidthTwips = 5000;
    static constexpr int kMinHeightTwips = 2000;
    static constexpr int kMaxTwips = 90000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();
    void dateTyped();
    void dateLeft();
    std::optional<int32_t> typedDay() const;

    std::shared_ptr<cStationDatabase> database_;
    QWidget* picNavigation_ = nullptr;
    QPushButton* cmdStart_ = nullptr;
    QLabel* lblStartDay_ = nullptr;
    QLineEdit* txtStartDate_ = nullptr;
    QLineEdit* txtStarthour_ = nullptr;
    QLineEdit* txtStartMinutes_ = nullptr;
    QPushButton* cmdView_ = nullptr;
    QPushButton* cmdPrint_ = nullptr;
    QTreeWidget* lViewLog_ = nullptr;
    QProgressBar* ProgressBar1_ = nullptr;
};

} // namespace orvale
