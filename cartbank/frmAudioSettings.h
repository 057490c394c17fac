// The audio settings dialog: cart players and their sound devices, playback
// volumes and player usage order, recording and editing, and advanced
// switches of one profile's cAudioSettings.  It edits its own copies and
// writes them back, and saves the profile, only when OK passes its checks.
#pragma once
#include "cartbank/export.h"
#include "components/audio/AudioFormatObject.h"
#include <QDialog>
#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QTableWidget;

namespace orvale {

class cAudioSettings;
class uListSettings;

class HVCARTBANK2_EXPORT frmAudioSettings : public QDialog {
    Q_OBJECT
public:
    // Keys of the players tab's working table beyond the players' own.
    static constexpr int kRecordKey = 95;
    static constexpr int kEditKey = 96;
    static constexpr int kInstantKey = 97;
    static constexpr int kHookKey = 98;
    static constexpr int kPreviewKey = 99;
    static constexpr int kDialogMaxPlayers = 12;

    explicit frmAudioSettings(QWidget* parent = nullptr);

    // The object being edited (not owned).  Setting it fills the dialog; a
    // null object is ignored.
    cAudioSettings* Settings() const { return settings_; }
    void SetSettings(cAudioSettings* settings);

    // Reduced variant: general, advert and cart-group volumes in place of
    // the normal, duck and sweeper volumes, and no fire percentage.
    bool LimitedMode() const { return limitedMode_; }
    void SetLimitedMode(bool limited);

    // True after Cancel, Escape or the close box.
    bool Cancelled = false;

    // The players tab's working value under a key (1 to 99); 0 outside.
    int16_t DeviceTableValue(int key) const;
    // The key of a grid row (0 when the row carries none).
    int RowKey(int row) const;
    // The working recording format.
    const components::AudioFormatObject& WorkingFormat() const { return workingFormat_; }

    QTabWidget* tbsView = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Tab 0 "Cart Players"
    QGroupBox* fraPlayers = nullptr;
    QLabel* lblNumberCartPlayers = nullptr;
    QLineEdit* txtNumberCartPlayers = nullptr;
    QPushButton* cmdSetNoPlayers = nullptr;
    QLabel* lblDeviceAllocationDesc = nullptr;
    QComboBox* cboPlayerAllocation = nullptr;
    QTableWidget* grdPlayers = nullptr;
    QComboBox* cboPlayer = nullptr;
    QLabel* lblPlayerDisplayAlignmentDesc = nullptr;
    QComboBox* comboPlayerDisplayAlignment = nullptr;

    // Tab 1 "Playback Settings"
    QGroupBox* fraPlaybackVol = nullptr;
    QFrame* fraNormaVolumes = nullptr;       // borderless
    QLabel* lblGeneralVOl = nullptr;
    QLineEdit* txtGeneralVolume = nullptr;
    QLabel* lblGeneralVolDesc = nullptr;
    QLabel* lblSweeperVolDesc = nullptr;
    QRadioButton* optDucking = nullptr;
    QLineEdit* txtDuckVolume = nullptr;
    QLabel* lblDuckVolumePerc = nullptr;
    QRadioButton* optSweeper = nullptr;
    QLineEdit* txtSweeperVol = nullptr;
    QLabel* lblSweepVolumePerc = nullptr;
    QFrame* fraRelayCartVolumes = nullptr;   // borderless
    QLabel* lblCartVolume = nullptr;
    QLineEdit* txtCartVolume = nullptr;
    QLabel* lblAdvertVolume = nullptr;
    QLineEdit* txtAdvertVolume = nullptr;
    QLabel* lblCartGroupVolume = nullptr;
    QLineEdit* txtCartGroupVolume = nullptr;
    std::array<QLabel*, 2> lblFadePercentDesc{};
    QLineEdit* txtFadePercent = nullptr;
    QGroupBox* framePlayoutOrder = nullptr;
    QLabel* lblFirstPlayerOrder = nullptr;
    QComboBox* listFirstPlayerOrder = nullptr;
    QLabel* lblLastPlayerOrder = nullptr;
    QComboBox* listLastPlayerOrder = nullptr;
    QGroupBox* fraPlaybackOther = nullptr;
    QLabel* lblAllowEjectCartsDesc = nullptr;
    QComboBox* cboAllowEject = nullptr;

    // Tab 2 "Rec/Edit Settings"
    QGroupBox* fraRecordSettings = nullptr;
    QLabel* lblAudioFormatDesc = nullptr;
    QLabel* lblAudioFormat = nullptr;
    QPushButton* cmdSelectAudioFormat = nullptr;
    QCheckBox* chkAllowDifferentFormat = nullptr;
    QCheckBox* chkRecordLocal = nullptr;
    QCheckBox* chkAudioEditor = nullptr;
    QGroupBox* fraEditAudioSettings = nullptr;
    QLineEdit* txtAudioEditor = nullptr;
    QPushButton* cmdSelectAudioEditor = nullptr;
    QLabel* lblEditingPriorityDesc = nullptr;
    QLabel* lblEditPriorityDescProduct = nullptr;
    QSlider* sldEditPriority = nullptr;
    QLabel* lblEditPriorityDescEditor = nullptr;

    // Tab 3 "Advanced"
    QLabel* lblAdvancedSettingsWarningDesc = nullptr;
    uListSettings* uAdvancedSettings = nullptr;
    QPushButton* cmdVelvoTweak = nullptr;
    QLabel* lblDebugMode = nullptr;
    QComboBox* comboDebug = nullptr;

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdSetNoPlayers_Click();
    void cmdSelectAudioEditor_Click();
    void cmdSelectAudioFormat_Click();
    void chkAudioEditor_Click();
    void optDucking_Click();

protected:
    void reject() override;                        // Escape: as Cancel
    void closeEvent(QCloseEvent* event) override;  // the close box: as Cancel
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building the tabs.
    QWidget* buildPlayersTab();
    QWidget* buildPlaybackTab();
    QWidget* buildRecordEditTab();
    QWidget* buildAdvancedTab();

    // The players tab.
    void layOutGrid();
    void takePlayerValues();
    void fillGrid();
    void setPlayersLocked(bool locked);
    QString waveOutName(int deviceNumber) const;
    QString waveInName(int deviceNumber) const;
    static QString playerValueText(int value);
    void gridMouseUp(const QPoint& position);
    void openChooser(int key);
    void chooserSelected();
    void hideChooser();
    void writePlayerValues();
    bool playersEventFilter(QObject* watched, QEvent* event);

    // The other tabs.
    void fillUsageOrder();
    void selectUsageEntry(QComboBox* list, int16_t& player);
    void writeUsageOrder();
    bool checksPass();
    void percentageLostFocus(QLineEdit* box);

    cAudioSettings* settings_ = nullptr;
    bool limitedMode_ = false;
    components::AudioFormatObject workingFormat_;
    std::array<int16_t, 100> deviceTable_{};   // keys 1 to 99; entry 0 unused
    bool playersLocked_ = false;
    bool fillingAllocation_ = false;   // the allocation list's tag
    bool fillingChooser_ = false;      // the cell chooser's tag
};

} // namespace orvale
