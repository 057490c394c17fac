// The input box's dialog: a prompt, an edit box (or a drop-down list, a
// sorted drop-down list, an editable combo box or a check list, chosen by
// the Return... flags), OK and Cancel.  Always on top; closing it from the
// window's close box counts as Cancel.
#pragma once
#include "engine/export.h"
#include <QDialog>
#include <QString>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace orvale {

class HVORVALE3_EXPORT frmGoodInputBox : public QDialog {
    Q_OBJECT
public:
    explicit frmGoodInputBox(QWidget* owner = nullptr);

    // Which control's text OK returns, tested in this order.
    bool ReturnCombo = false;
    bool ReturnList = false;
    bool ReturnSortedList = false;
    bool ReturnMultiList = false;
    bool ReturnText = true;

    QLabel* Label1;
    QLineEdit* Text1;
    QComboBox* comboList;
    QComboBox* comboSortedList;
    QComboBox* comboCombo;
    QListWidget* listMulti;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

    // The length limit of typing into Text1; 0 means none.  A longer text
    // already in the box stays whole and can only be shortened.
    void SetTextLength(int32_t maxLength);
    int32_t TextLength() const { return maxLength_; }
    void SetBackColour(int32_t colour);
    // Masks typed text with the first character given; empty: no masking.
    void SetPasswordChar(const QString& passwordChar);
    QChar PasswordChar() const { return passwordChar_; }

    // True until OK is pressed (the design state); the answer after OK.
    bool Cancelled() const { return cancelled_; }
    QString Answer() const { return answer_; }

    void cmdOk_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void text1Edited(const QString& text);
    void layoutForMode();

    int32_t maxLength_ = 0;
    QChar passwordChar_;
    QString lastText_;
    bool cancelled_ = true;
    QString answer_;
};

} // namespace orvale
