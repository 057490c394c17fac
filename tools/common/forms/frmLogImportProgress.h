// The progress window of the long log operations (reading the log, scanning
// log files, sending music and advert logs, exporting and importing hours).
// The callers drive its labels and bars; the window keeps two report
// counters and lets pending window events run whenever a progress label
// changes, so a caller that only sets labels keeps every window painted.
// While the window is shown, what the callers set reaches the screen at most
// ten times a second: a run that changes its lines item by item would
// otherwise spend its time laying out and painting texts nobody can read.
// Its value labels keep the places of its first showing, so a new text never
// lays the window out again; only a report title too wide for its place
// widens the window, so that it reads whole in any font.
#pragma once
#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <array>
#include <cstdint>

class QLabel;
class QProgressBar;
class QTimer;

namespace orvale {

class frmLogImportProgress : public QDialog {
    Q_OBJECT
public:
    explicit frmLogImportProgress(QWidget* parent = nullptr);

    // A non-empty title becomes the report's description with the count "0";
    // an empty one shows "n/a" and no count.  Labels and bars stay as they are.
    void Clear(const QString& Report1Title, const QString& Report2Title);
    // Adds 1 to the count of report 1 or 2; other numbers are ignored.
    void IncrementReportCount(int16_t ReportNumber);

    void SetCurrentTask(const QString& text);
    void SetCurrentProcess(const QString& text);
    void SetOverallProcess(const QString& text);
    void SetCurrentProcessValue(int percent);
    void SetOverallProcessValue(int percent);
    void SetReportDescription(int16_t ReportNumber, const QString& text);

    QString CurrentTask() const;
    QString CurrentProcess() const;
    QString OverallProcess() const;
    int CurrentProcessValue() const;
    int OverallProcessValue() const;
    QString ReportDescription(int16_t ReportNumber) const;
    QString ReportCount(int16_t ReportNumber) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override {}

private:
    // line 0: the current task, 1: the current process, 2: the overall process.
    void setProgressLine(int line, const QString& text);
    // bar 0: the current process's, 1: the overall one.
    void setProgressBar(int bar, int percent);
    // Shows what is pending now, or a refresh after the last showing.
    void showOrSchedule();
    void showPending();
    // Fixes the value labels in the places the layout gives them, the
    // window first widened as far as a report title needs.
    void placeLabels();
    void setReportTitle(int index, const QString& text);
    bool sizeCanChange() const;
    std::array<QLabel*, 3> lines_{};
    std::array<QProgressBar*, 2> bars_{};
    std::array<QLabel*, 2> lblReportDesc_{};
    std::array<QLabel*, 2> lblReportCount_{};
    std::array<QString, 3> lineText_{};      // the text last set, shown or not
    std::array<int, 2> barValue_{};          // the value last set, shown or not
    std::array<bool, 3> linePending_{};      // a text set and not shown yet
    std::array<bool, 2> barPending_{};       // a value set and not shown yet
    QElapsedTimer shown_;                    // since the window last showed what was set
    QElapsedTimer eventsRun_;                // since a line change last let events run
    QTimer* refreshTimer_ = nullptr;         // shows pending changes a refresh later
    bool labelsPlaced_ = false;              // the value labels hold their laid-out size
};

} // namespace orvale
