// BankUnjoiner3's window: the linked audio files of a range of carts moved
// back to the carts' own store names, and the links removed.
#pragma once
#include "tools/cartbatch/BatchWindow.h"
#include "tools/common/ApplicationInfo.h"

namespace orvale {

tyApplicationInfo BankUnjoinerApplication();

class frmUnjoiner : public BatchWindow {
    Q_OBJECT
public:
    explicit frmUnjoiner(QWidget* parent = nullptr);

protected:
    bool StartupChecks() override;
    QString Confirmation() const override;
    bool SkipsCartsNotEditableUnread() const override { return true; }
    bool GreyLockedRange() const override { return true; }
    bool ProcessCart(const QString& reference, cHardDiskItem& cart) override;
    void EndMessage(int32_t processed) override;
};

} // namespace orvale
