// BankCaptionShifter3's window: the three title lines of every cart in a
// range re-mapped, each taken from a chosen one of the three.
#pragma once
#include "tools/cartbatch/BatchWindow.h"
#include "tools/common/ApplicationInfo.h"

class QComboBox;

namespace orvale {

tyApplicationInfo BankCaptionShifterApplication();

class frmCaptionShifter : public BatchWindow {
    Q_OBJECT
public:
    explicit frmCaptionShifter(QWidget* parent = nullptr);

    QLabel* lblTitle;
    QComboBox* cboTitle;
    QLabel* lblArtist;
    QComboBox* cboArtist;
    QLabel* Label2;
    QComboBox* cboDescription;

protected:
    bool StartupChecks() override;
    QString Confirmation() const override;
    bool ProcessCart(const QString& reference, cHardDiskItem& cart) override;
};

} // namespace orvale
