// "View Item Details": edits one entry of the View menu, a separating line or
// a named location (a file or a web page).
#pragma once
#include "engine/core/ViewItems.h"
#include "engine/export.h"
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orvale {

class HVORVALE3_EXPORT frmViewItemDetails : public QDialog {
    Q_OBJECT
public:
    explicit frmViewItemDetails(QWidget* owner = nullptr);

    // The item to edit: call before showing the dialog.
    void SetViewItemInfo(const tyViewItemInfo& item);
    // The result once the dialog has closed: vitNone when cancelled.
    tyViewItemInfo ViewItemInfo() const;

    QRadioButton* optSeparator;
    QRadioButton* optLocation;
    QGroupBox* fraDetails;
    QLabel* lblName;
    QLineEdit* txtName;
    QLabel* lblLocation;
    QLineEdit* txtLocation;
    QPushButton* cmdSelect;
    QLabel* lblNote;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdSelect_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void optionChanged();
    void enableDetails(bool enabled);

    bool cancelled_ = false;
    tyViewItemInfo item_;
};

} // namespace orvale
