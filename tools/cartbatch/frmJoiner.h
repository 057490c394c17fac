// BankJoiner3's window: the audio files of a range of carts moved, in their
// own folders, to names built from the carts' title lines, and the carts
// linked to them.
#pragma once
#include "tools/cartbatch/BatchWindow.h"
#include "tools/common/ApplicationInfo.h"
#include <QSet>
#include <array>
#include <optional>

class QCheckBox;
class QComboBox;

namespace orvale {

tyApplicationInfo BankJoinerApplication();

class frmJoiner : public BatchWindow {
    Q_OBJECT
public:
    explicit frmJoiner(QWidget* parent = nullptr);

    QLabel* lblFilenameFormat;
    std::array<QComboBox*, 3> cboFileFormat;
    QLabel* lblSep;
    QComboBox* cboSep;
    QCheckBox* chkIncludeEmpty;

protected:
    bool StartupChecks() override;
    void SetOptions() override;
    QString Confirmation() const override;
    bool SkipsCartsNotEditableUnread() const override { return true; }
    bool GreyLockedRange() const override { return true; }
    void LockOptions(bool locked) override;
    bool ProcessCart(const QString& reference, cHardDiskItem& cart) override;
    void EndMessage(int32_t processed) override;

private:
    // The files the links of the whole Cartbank point to (native paths,
    // case-folded), gathered once a run and kept up to date by it.
    const QSet<QString>& linkTargets();
    std::optional<QSet<QString>> linkTargets_;
};

} // namespace orvale
