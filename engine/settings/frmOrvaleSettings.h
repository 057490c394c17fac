// "Orvale Settings": the workstation settings dialog, in which an engineer
// sets up one profile of a studio computer.  It edits the profile's
// cOrvale3Settings object itself: OK checks every tab, writes the values back
// into the object and stores the global debug level; Cancel leaves the object
// untouched.  The caller saves the profile.
//
// The enabled state of cmdOK is the dialog's changed indicator: loading ends
// with it disabled and every user change enables it.  Setting a control while
// loading runs its handler as a user change would, so every enabling rule
// holds once loading ends.
#pragma once
#include "engine/export.h"
#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvale {

class cOrvale3Settings;
class uListSettings;

// The data location as the dialog keeps it: without outer blanks, "/" as "\"
// and without one trailing "\"; a drive root keeps its "\" and a native
// path ("/srv/orvale") is kept as it is.
HVORVALE3_EXPORT QString TidyDataLocation(const QString& text);
// A folder below a data location, with one separator between them.
HVORVALE3_EXPORT QString DataSubFolder(const QString& location, const QString& subFolder);

class HVORVALE3_EXPORT frmOrvaleSettings : public QDialog {
    Q_OBJECT
public:
    // The tabs of tbsSettings, in order.
    enum Tab { tabDataLocations = 0, tabGeneralOptions, tabCartbank, tabStationDatabase, tabViewMenu, tabOnAir,
               tabOtherSettings, tabAdvanced };

    explicit frmOrvaleSettings(QWidget* owner = nullptr);
    ~frmOrvaleSettings() override;

    // Fills every tab from the object and keeps it (not owned); a null
    // object changes nothing.
    void SetSettings(cOrvale3Settings* settings);
    cOrvale3Settings* Settings() const { return settings_; }
    bool Cancelled = false;

    // Buttons and handlers
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdChangePath_Click();
    void cmdStationChangeDatabase_Click();
    void cmdProfileManagement_Click();
    // Leaving the path box: tidies the location and rebuilds the folder list.
    void RefreshDataLocation();
    // The start-up database choice and the chosen database's title.
    void RefreshStartupDatabase();
    void SetStationDBFileName(const QString& name);
    QString StationDBFileName() const { return stationDBFileName_; }

    // "Other Settings": the shared computer list of the data location.
    // Filling: true when the data folder exists.  The write-back: the names
    // and the tick into the file and ComputerID; false (after its warning)
    // when the list has rows but none is ticked.
    bool LoadComputerList();
    bool SaveComputerList();
    void cmdAddComputer_Click();
    void cmdRenameComputer_Click();
    void cmdDeleteComputer_Click();
    void lvwComputers_ItemClick();
    // "Other Settings": the command files of the data location's commands folder.
    void RefreshCommandList();
    void cmdAddCommand_Click();
    void cmdEditCommand_Click();
    void cmdDeleteCommand_Click();
    void lvwCommands_ItemClick();
    // "'View' Menu": the view items of the chosen source's folder.
    void LoadViewItemList();
    void comboViewMenuSource_Click();
    void cmdAddViewItem_Click();
    void cmdEditViewItem_Click();
    void cmdDeleteViewItem_Click();
    void cmdMoveViewItemUp_Click();
    void cmdMoveViewItemDown_Click();
    void lvwViewItems_ItemClick();
    // the folder the view list was last filled from
    QString ViewItemsFolder() const { return viewItemsFolder_; }
    // "Advanced": the time source, the radio clock test and the automatic logon.
    void comboTimeSync_Click();
    void cmdTestRadioClock_Click();
    void ShowAutoLogonState();
    void cmdAutoLogon_Click();

    QTabWidget* tbsSettings = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // 0 "Data Locations"
    QGroupBox* fraPaths = nullptr;
    QLabel* lblDataLocationDesc = nullptr;
    QLineEdit* txtDataLocation = nullptr;
    QPushButton* cmdChangePath = nullptr;
    QLabel* lblPathsDesc = nullptr;
    QTreeWidget* lvwPaths = nullptr;
    // 1 "General Options"
    QGroupBox* fraOptions = nullptr;
    uListSettings* ctlGeneralOptions = nullptr;
    // 2 "Cartbank"
    QCheckBox* chkCBShowRecentPlays = nullptr;
    QGroupBox* fraCBRecentPlays = nullptr;
    QRadioButton* optCBRecentDuration = nullptr;
    QLineEdit* mskCBRecentDuration = nullptr;
    QLabel* lblCBRecentDuration = nullptr;
    QRadioButton* optCBRecentMultiple = nullptr;
    QLineEdit* txtCBRecentMultiple = nullptr;
    QLabel* lblCBRecentMultiple = nullptr;
    QGroupBox* fraCartbankOtherSettings = nullptr;
    QCheckBox* chkCBRefreshInterval = nullptr;
    QLineEdit* txtCBRefreshInterval = nullptr;
    QLabel* lblCBRefreshIntervalSecs = nullptr;
    // 3 "Station Database"
    QRadioButton* optStartupOpenStationDBNo = nullptr;
    QRadioButton* optStartupOpenStationDBAsk = nullptr;
    QRadioButton* optStartupOpenStationDBSpecified = nullptr;
    QGroupBox* fraStationDatabase = nullptr;
    QLabel* lblStationDefaultDatabase = nullptr;
    QPushButton* cmdStationChangeDatabase = nullptr;
    QGroupBox* fraStationDatabaseOptions = nullptr;
    uListSettings* ctlStationDBOptions = nullptr;
    // 4 "'View' Menu"
    QGroupBox* fraViewMenu = nullptr;
    QLabel* lblViewMenuSourceDesc = nullptr;
    QComboBox* comboViewMenuSource = nullptr;
    QLabel* lblViewItemsDesc = nullptr;
    QTreeWidget* lvwViewItems = nullptr;
    QPushButton* cmdAddViewItem = nullptr;
    QPushButton* cmdEditViewItem = nullptr;
    QPushButton* cmdDeleteViewItem = nullptr;
    QPushButton* cmdMoveViewItemUp = nullptr;
    QPushButton* cmdMoveViewItemDown = nullptr;
    // 5 "'On-Air' Control"
    QRadioButton* optNoOnAirControl = nullptr;
    QRadioButton* optAlwaysOnAir = nullptr;
    QRadioButton* optSimpleOnAirControl = nullptr;
    QGroupBox* fraOnAirSimple = nullptr;
    QCheckBox* chkSimpleOnAirLock = nullptr;
    QRadioButton* optAdvancedOnAirControl = nullptr;
    QGroupBox* fraOnAirAdvanced = nullptr;
    QLabel* lblOnAirAdvancedWhenHasControlDesc = nullptr;
    QLabel* lblOnAirAdvancedReleaseDesc = nullptr;
    QComboBox* comboOnAirAdvancedRelease = nullptr;
    QLabel* lblOnAirAdvancedReleaseTimeoutDesc = nullptr;
    QLineEdit* txtOnAirAdvancedReleaseDuration = nullptr;
    QLabel* lblOnAirAdvancedNeedsControlDesc = nullptr;
    QLabel* lblOnAirAdvancedRequestDesc = nullptr;
    QComboBox* comboOnAirAdvancedRequest = nullptr;
    // the two take-at-log-start boxes, elements 1 (simple) and 2 (advanced)
    QCheckBox* chkSimpleOnAirTakeAtLogStart(int index) const;
    // 6 "Other Settings"
    QGroupBox* fraCommands = nullptr;
    QLabel* lblCommandsPath = nullptr;
    QTreeWidget* lvwCommands = nullptr;
    QPushButton* cmdAddCommand = nullptr;
    QPushButton* cmdEditCommand = nullptr;
    QPushButton* cmdDeleteCommand = nullptr;
    QGroupBox* fraComputers = nullptr;
    QTreeWidget* lvwComputers = nullptr;
    QLabel* lblComputersNote = nullptr;
    QPushButton* cmdAddComputer = nullptr;
    QPushButton* cmdRenameComputer = nullptr;
    QPushButton* cmdDeleteComputer = nullptr;
    // 7 "Advanced"
    QGroupBox* fraTimeSource = nullptr;
    QRadioButton* optNoTimeSync = nullptr;
    QRadioButton* optTimeSync = nullptr;
    QGroupBox* fraTimeSync = nullptr;
    QLabel* lblTimeSourceDesc = nullptr;
    QComboBox* comboTimeSync = nullptr;
    QWidget* fraRadioClockOptions = nullptr;
    QLabel* lblRadioClockOptionsDesc = nullptr;
    QLabel* lblRadioClockPortDesc = nullptr;
    QComboBox* comboRadioClockPort = nullptr;
    QPushButton* cmdTestRadioClock = nullptr;
    QGroupBox* fraAdvancedOther = nullptr;
    QLabel* lblProcessPriorityDesc = nullptr;
    QComboBox* comboProcessPriority = nullptr;
    QLabel* lblProfileManagementDesc = nullptr;
    QPushButton* cmdProfileManagement = nullptr;
    QGroupBox* fraAutomaticLogin = nullptr;
    QLabel* lblAutoLogon = nullptr;
    QPushButton* cmdAutoLogon = nullptr;
    QGroupBox* fraGlobalSettings = nullptr;
    QLabel* lblDebugModeDesc = nullptr;
    QComboBox* comboDebugMode = nullptr;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // building the tabs
    void buildDataLocationsTab();
    void buildGeneralOptionsTab();
    void buildCartbankTab();
    void buildStationDatabaseTab();
    void buildViewMenuTab();
    void buildOnAirTab();
    void buildOtherSettingsTab();
    void buildAdvancedTab();
    void buildButtons();
    void connectHandlers();
    // the load step
    void fillLists();
    // loading the settings
    void loadOptionLists(const cOrvale3Settings& s);
    void loadCartbankDisplay(const cOrvale3Settings& s);
    void loadTimeSource(const cOrvale3Settings& s);
    void loadOnAirControl(const cOrvale3Settings& s);
    void loadStartupDatabase(const cOrvale3Settings& s);
    // enabling rules
    void chkCBRefreshInterval_Click();
    void chkCBShowRecentPlays_Click();
    void optCBRecent_Click();
    void optOnAir_Click();
    void comboOnAirAdvancedRelease_Click();
    void chkTakeAtLogStart_Click(int index);
    void optTimeSync_Click();
    void txtDataLocation_Change();
    void showDatabaseTitle();
    void changed();
    // the tabs' lists
    void connectListHandlers();
    void lvwComputers_ItemCheck(QTreeWidgetItem* row);
    bool listMousePress(QTreeWidget* list, QEvent* event);
    void moveViewItem(int step);
    // the checks and writes of OK
    bool checkDataLocation();
    bool checkStartupDatabase();
    bool checkCartbankDisplay();
    bool confirmProcessPriority();
    void writeOptions(cOrvale3Settings& s) const;
    void writeCartbankDisplay(cOrvale3Settings& s) const;
    void writeTimeSource(cOrvale3Settings& s) const;
    void writeOnAirControl(cOrvale3Settings& s) const;
    void writeStartupDatabase(cOrvale3Settings& s) const;
    void writeDebugLevel() const;
    void refuse(Tab tab, const QString& text);
    void switchTab(int step);

    cOrvale3Settings* settings_ = nullptr;
    QString stationDBFileName_;   // the hidden file-name label's caption
    std::array<QCheckBox*, 2> takeAtLogStart_{};
    bool syncingTakeAtLogStart_ = false;
    bool computerTicksBusy_ = false;   // the tick handler is unticking the other rows
    QString viewItemsFolder_;
};

} // namespace orvale
