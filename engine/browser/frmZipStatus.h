// frmZipStatus: the small topmost window that shows the progress of a
// transport-file export: a bar for the file being packed, one for the whole
// run, a text above each and a Cancel button.  It only shows what its caller
// writes into it and keeps one flag, CancelOption, that the caller reads to
// stop the run.  Its close box (and Esc) unloads it, which clears the flag:
// the run goes on without the window.
#pragma once
#include "engine/export.h"
#include <QDialog>
#include <cstdint>

class QLabel;
class QProgressBar;
class QPushButton;

namespace orvale {

class HVORVALE3_EXPORT frmZipStatus : public QDialog {
    Q_OBJECT
public:
    // Loads the window (hidden; the caller shows it modeless).
    explicit frmZipStatus(QWidget* owner = nullptr);
    ~frmZipStatus() override;

    bool CancelOption = false;
    // Percentages, held within 0 to 100.
    void SetMinorProgress(int16_t percent);
    void SetMajorProgress(int16_t percent);
    // Ends the run's window: the flag is cleared and the window hidden.
    void Unload();

    QLabel* lblMinor = nullptr;
    QProgressBar* prgMinor = nullptr;
    QLabel* lblMajor = nullptr;
    QProgressBar* prgMajor = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void reject() override;
};

} // namespace orvale
