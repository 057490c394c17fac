// frmJumpProperties: the modal dialog in which the user edits one jump
// button's caption, icon and destination ("Jump To:"), with a preview of the
// button.  The caller sets AllowIcon, hands over a copy of the record through
// SetJumpButton, shows the dialog modally and reads JumpButton back: a blank
// caption means the edit was cancelled (Cancel, Escape or the title bar's
// close).  The dialog never touches the file.
#pragma once
#include "engine/controls/JumpButtonFile.h"
#include "engine/export.h"
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvale {

class uPanel3;

class HVORVALE3_EXPORT frmJumpProperties : public QDialog {
    Q_OBJECT
public:
    explicit frmJumpProperties(QWidget* parent = nullptr);
    ~frmJumpProperties() override;

    // Whether the icon list may be used; set before the record is handed over.
    bool AllowIcon = false;
    tyJumpButton JumpButton() const { return record_; }
    void SetJumpButton(const tyJumpButton& record);

    // A cancel: the caption and destination are blanked, then the dialog
    // closes.  The title bar's close and Escape come here too.
    void reject() override;

    QLabel* lblCaptionDesc = nullptr;
    QLineEdit* txtCaption = nullptr;
    QLabel* lblIconDesc = nullptr;
    QComboBox* comboIcon = nullptr;
    QLabel* lblDestinationDesc = nullptr;
    QLineEdit* txtDestination = nullptr;
    uPanel3* pnlJump = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void captionChanged();
    void destinationChanged();
    void iconChosen();
    void okClicked();

    tyJumpButton record_ = BlankJumpButton();
};

} // namespace orvale
