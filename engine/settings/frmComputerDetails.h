// "Computer Details": the name and network name of one computer of the
// shared computer list, edited for the settings dialog's computer list.
#pragma once
#include "engine/core/ComputerList.h"
#include "engine/export.h"
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvale {

class HVORVALE3_EXPORT frmComputerDetails : public QDialog {
    Q_OBJECT
public:
    explicit frmComputerDetails(QWidget* owner = nullptr);

    // The record to edit: its name, network name and last-used date are shown.
    void SetComputerRecord(const ComputerRecord& record);
    // A new record with the edited name and network name, blank-padded; the
    // other fields empty.
    ComputerRecord GetComputerRecord() const;
    // True after Cancel or the close box, False after a successful OK.
    bool Cancelled = false;

    QLabel* lblNameDesc;
    QLineEdit* txtName;
    QLabel* lblNetworkNameDesc;
    QLineEdit* txtNetworkName;
    QLabel* lblLastUsedDesc;
    QLabel* lblLastUsed;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void cmdOK_Click();
    void cmdCancel_Click();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// A typed character that a key filter of the general helper drops or
// replaces (mode 1 digits, 2 network names, 4 descriptive names); false for
// a key it keeps, which then goes on to the box.
bool FilterTypedCharacter(QObject* box, QEvent* event, int32_t mode);

} // namespace orvale
