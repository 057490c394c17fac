// The store-wide settings dialog of one Cartbank: the number of carts, the
// picture file type, CD ripping and CD title lookup, and three advanced
// flags.  OK writes "Cartbnk.ini" of the store's first location.
#pragma once
#include "cartbank/export.h"
#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace orvale {

class cCartbank;
class uListSettings;

class HVCARTBANK2_EXPORT frmGlobalCartbankSettings : public QDialog {
    Q_OBJECT
public:
    explicit frmGlobalCartbankSettings(QWidget* parent = nullptr);

    // The object being edited (not owned).  Setting it fills the dialog; a
    // null object is ignored.
    cCartbank* Cartbank() const { return cartbank_; }
    void SetCartbank(cCartbank* cartbank);

    QTabWidget* tbsSettings = nullptr;
    // Tab 0 "General"
    QGroupBox* frameCartbankLimits = nullptr;
    QLabel* lblNumberCarts = nullptr;
    QLineEdit* txtNoCarts = nullptr;
    QPushButton* cmdSetNoCarts = nullptr;
    QLabel* lblNoCartsDesc = nullptr;
    QGroupBox* fraPictureOptions = nullptr;
    QLabel* lblPictureTypeDesc = nullptr;
    QComboBox* comboPictureType = nullptr;
    // Tab 1 "Importing Audio"
    QGroupBox* fraRIPCDSettings = nullptr;
    QCheckBox* chkAllowCDDB = nullptr;
    QFrame* fraCDDB = nullptr;
    QLabel* lblCDDBServerDesc = nullptr;
    QComboBox* comboCDDBServer = nullptr;
    QLabel* lblCDDBPort = nullptr;
    QLabel* lblCDDBEmailAddress = nullptr;
    QLineEdit* txtCDDBEmailAddress = nullptr;
    QCheckBox* chkAutoTopAudio = nullptr;
    QGroupBox* fraOtherImportOptions = nullptr;
    QCheckBox* chkNormalise = nullptr;
    QLineEdit* txtNormaliseLevel = nullptr;
    QLabel* lblNormalisePercent = nullptr;
    // Tab 2 "Advanced"
    QLabel* lblAdvancedSettingsWarningDesc = nullptr;
    uListSettings* uAdvancedSettings = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The preset CD title lookup servers; the first is the settings file's default.
    static QStringList CDDBServers();

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdSetNoCarts_Click();
    void chkAllowCDDB_Click();
    void chkNormalise_Click();
    void txtNormaliseLevel_LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void warn(const QString& text);
    bool numberLocked_ = false;
    cCartbank* cartbank_ = nullptr;
};

} // namespace orvale
