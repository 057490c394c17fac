// BankCaptionSqueeze3's window: the three title lines of every cart in a
// range compacted (text moved up over empty lines), on request with the
// second and third lines merged.
#pragma once
#include "tools/cartbatch/BatchWindow.h"
#include "tools/common/ApplicationInfo.h"
#include <array>

class QCheckBox;

namespace orvale {

tyApplicationInfo BankCaptionSqueezeApplication();

// One compacting pass over (title, artist, description); true when it
// changed anything.  With merge, line 3 joins line 2 after the separator.
bool CompactTitleLines(std::array<QString, 3>& lines, bool merge, const QString& separator);

class frmCaptionSqueeze : public BatchWindow {
    Q_OBJECT
public:
    explicit frmCaptionSqueeze(QWidget* parent = nullptr);

    QCheckBox* chkMergeLine2and3;
    QLineEdit* txtSeparator;

protected:
    bool StartupChecks() override;
    QString Confirmation() const override;
    bool CompactWalk() const override { return true; }
    bool ProcessCart(const QString& reference, cHardDiskItem& cart) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace orvale
