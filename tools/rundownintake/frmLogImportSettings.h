// The log import settings window: what the program is mainly used for and
// whether it warns at start-up (the tool's registry key), and the five cart
// ranges of the music log import (station settings, shared by every
// workstation importing into the station database).
#pragma once
#include "tools/common/ApplicationInfo.h"
#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QPushButton;

namespace orvale {
class cStationDatabaseSettings;
namespace platform::dao { class Database; }

// The tool's registry key under HKEY_LOCAL_MACHINE.
inline const QString kRundownIntakeKey = QStringLiteral("Software\\Halvern\\Orvale v3\\Tools\\Rundown Intake");

// The ten numbers of the cart ranges, in the order jingles, sweepers,
// adverts, songs, cart groups (start, end).
struct tyCartRangeValues {
    std::array<double, 10> Values{};
};
// The message that refuses the ranges, or empty when they may be saved.
QString CartRangeProblem(const tyCartRangeValues& ranges);

class frmLogImportSettings : public QDialog {
    Q_OBJECT
public:
    // settings: the station settings the ranges are read from and stored
    // in; database: where WriteSettings writes them (may be null).
    frmLogImportSettings(cStationDatabaseSettings& settings, platform::dao::Database* database,
                         const tyApplicationInfo& info, QWidget* parent = nullptr);

    QTabWidget* Tabs() const { return tbsOptions_; }
    QLineEdit* RangeBox(int index) const { return boxes_[index]; }   // 0..9 as tyCartRangeValues
    QRadioButton* RoleButton(int role) const;                         // 1..3
    QCheckBox* WarnAtStartupBox() const { return chkWarnAtStartup_; }
    QPushButton* OKButton() const { return cmdOK_; }
    QPushButton* CancelButton() const { return cmdCancel_; }

    // Validates and saves; false (window left open) when refused.
    bool Save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();

    cStationDatabaseSettings& settings_;
    platform::dao::Database* database_;
    tyApplicationInfo info_;
    QTabWidget* tbsOptions_ = nullptr;
    QRadioButton* optImportMusic_ = nullptr;
    QRadioButton* optImportAdverts_ = nullptr;
    QRadioButton* optImportMusicAndAdverts_ = nullptr;
    QCheckBox* chkWarnAtStartup_ = nullptr;
    std::array<QLineEdit*, 10> boxes_{};
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

} // namespace orvale
