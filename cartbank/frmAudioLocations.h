// The cart location dialog: the 11 folders of a Cartbank, one row each, with
// a switch that keeps them all in the first folder and a button that opens
// the store-wide settings of the store entered in the first row.
#pragma once
#include "cartbank/export.h"
#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace orvale {

class cCartbank;

class HVCARTBANK2_EXPORT frmAudioLocations : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 11;

    explicit frmAudioLocations(QWidget* parent = nullptr);

    // The object being edited (not owned).  Setting it fills the rows; a
    // null object is ignored.
    cCartbank* Cartbank() const { return cartbank_; }
    void SetCartbank(cCartbank* cartbank);

    // True only after the Cancel button (or Escape).
    bool Cancelled = false;

    // Rows 1 to 11 are elements 0 to 10.
    std::array<QLabel*, kRows> Label2{};
    std::array<QLineEdit*, kRows> txtCartLocations{};
    std::array<QToolButton*, kRows> cmdChangeCartLocation{};
    QCheckBox* chkUseOneCartLocation = nullptr;
    QPushButton* cmdSettings = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdSettings_Click();
    void cmdChangeCartLocation_Click(int row);   // row 1 to 11
    void chkUseOneCartLocation_Click();

protected:
    void reject() override;                      // Escape: the Cancel button
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applySingleLocation();
    void rowTextChanged();

    cCartbank* cartbank_ = nullptr;
};

} // namespace orvale
