// frmLogHistory: which hours of the scheduled log exist, at a glance: one
// grid row per day of a range, one column per hour, green where the station
// database holds the hour and white where it does not, and a grey row after
// each Sunday.  Its width is held and its height limited by a
// WindowSizeLimiter.
#pragma once
#include "tools/rundownoutput/WindowSizeLimiter.h"
#include <QDialog>
#include <cstdint>
#include <memory>

class QFrame;
class QLabel;
class QTableWidget;

namespace orvale {

class frmLogHistory : public QDialog, public ISubclassingSink {
    Q_OBJECT
public:
    explicit frmLogHistory(QWidget* parent = nullptr);
    ~frmLogHistory() override;

    int32_t StartDate = 0;
    int32_t EndDate = 0;

    // The window's load: the limiter, the layout, the grid's header and its
    // rows.  Runs once.
    void Load();
    void DisplayHistory();

    void Before(bool& bHandled, intptr_t& lReturn, QWidget* hWnd, uint32_t uMsg, intptr_t wParam,
                intptr_t lParam) override;
    void After(intptr_t&, QWidget*, uint32_t, intptr_t, intptr_t) override {}

    WindowSizeLimiter* Limiter() const { return limiter_.get(); }

    QFrame* picLog = nullptr;
    QLabel* lblNoLog = nullptr;
    QTableWidget* grdLog = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayoutGrid();
    int px(int twips) const;

    std::unique_ptr<cSubclasser> subclasser_;
    std::unique_ptr<WindowSizeLimiter> limiter_;
    bool loaded_ = false;
};

} // namespace orvale
