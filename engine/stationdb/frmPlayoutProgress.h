// The small modeless window the station database shows while it removes
// parts of the scheduled log or its library: the current step and the
// overall progress.  The user cannot close it (no close box, no minimise or
// maximise button, Escape and the window manager's close are refused); it
// goes away only when the operation hides or unloads it.  It is placed on top
// when it is loaded, without taking the focus, and every change of the step
// text lets pending events run so that it repaints during the caller's loop.
#pragma once
#include "engine/export.h"
#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;

namespace orvale {

class HVORVALE3_EXPORT frmPlayoutProgress : public QDialog {
    Q_OBJECT
public:
    explicit frmPlayoutProgress(QWidget* parent = nullptr);

    // The caption of lblCurrentTask.  A change lets pending events run once
    // before it returns (the window may have been unloaded meanwhile: callers
    // that go on using it hold it in a QPointer).
    QString CurrentTask() const;
    void SetCurrentTask(const QString& text);
    // The bar's value in percent, 0 to 100 (a value outside is held at the
    // nearer end).
    float OverallProcess() const { return overallProcess_; }
    void SetOverallProcess(float percent);

    QLabel* lblCurrentTaskDesc = nullptr;
    QLabel* lblCurrentTask = nullptr;
    QProgressBar* progOverallProcess = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

public slots:
    void reject() override;   // Escape: refused

private:
    float overallProcess_ = 0.0f;
    bool yielding_ = false;
};

// The process's one instance of the window: loaded (created and placed on
// top) at the first access, destroyed by the unload.
HVORVALE3_EXPORT frmPlayoutProgress& PlayoutProgress();
HVORVALE3_EXPORT bool PlayoutProgressLoaded();
HVORVALE3_EXPORT void UnloadPlayoutProgress();

} // namespace orvale
