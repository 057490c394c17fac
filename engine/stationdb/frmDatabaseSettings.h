// "Database Settings": the station settings dialog, in which the station sets
// how its log plays.  Seven pages over one cStationDatabaseSettings object,
// which the dialog edits in place: handing the object over fills every page,
// OK checks the fields and copies them back into the same object, anything
// else leaves it as it was.  The dialog never reads or writes the database:
// storing the object is the caller's.
//
// Setting a control while loading runs its rule as a click would, so after
// loading every dependent field's enabled state follows the loaded values.
#pragma once
#include "components/audio/AudioFormatObject.h"
#include "engine/export.h"
#include <QDialog>
#include <QFont>
#include <QImage>
#include <array>
#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace orvale {

class cStationDatabaseSettings;
class uListSettings;
class uPanel3;

// The sample log file name beside a prefix and a date pattern: a blank, the
// trimmed prefix, the date formatted with the trimmed pattern (nothing for a
// pattern of blanks) and ".LOG".
HVORVALE3_EXPORT QString SampleLogFileName(const QString& prefix, const QString& pattern, double date);
// The first page's line about the database's locking mode (1 record level,
// 0 page level, anything else not found).
HVORVALE3_EXPORT QString LockingModeText(int32_t lockingMode);
// A log folder as OK keeps it: one trailing backslash removed, except from a
// drive root ("C:\") and a lone "\", which keep theirs.
HVORVALE3_EXPORT QString TidyLogFolder(const QString& folder);

// Gives a log entry type's "Change Colour" button, and the row it stands
// on, the colour.
void SetEntryColour(QPushButton* button, int32_t colour);

// The log preview's picture: it keeps its drawing between repaints.
class HVORVALE3_EXPORT LogPreviewPicture : public QWidget {
public:
    explicit LogPreviewPicture(QWidget* parent = nullptr);
    // The drawing, as large as the picture; drawn into by DrawLogPreview.
    QImage& Image();
    const QImage& Image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};

class HVORVALE3_EXPORT frmDatabaseSettings : public QDialog {
    Q_OBJECT
public:
    // The pages of tbsROTALINE, in order.
    enum Page { pageGeneral = 0, pageRAE, pageLogEntries, pageLogLayout, pageHooks, pageBeaconRelay, pageLogImport };
    // The list entry that stands for a stored value the list has no entry for.
    static constexpr const char* kOtherEntry = "(other)";

    explicit frmDatabaseSettings(QWidget* owner = nullptr);
    ~frmDatabaseSettings() override;

    // Fills every page from the object and keeps the reference (not owned),
    // so that OK writes into the caller's object.  A null object does nothing.
    void SetSettings(cStationDatabaseSettings* settings);
    cStationDatabaseSettings* Settings() const { return settings_; }
    // True after Cancel, Escape or closing the window; false after loading,
    // after OK and after Unload.
    bool Cancelled = false;
    // True only once OK has checked and written every field.
    bool Accepted() const { return accepted_; }
    // Drops the reference to the object and clears Cancelled.
    void Unload();

    // Buttons
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdSelectAudioFormat_Click();
    void cmdSelectLogFont_Click();
    void cmdLogTextColour_Click();
    void cmdLogHighlightBackColour_Click();
    void cmdLogHighlightTextColour_Click();
    void cmdLogInfoFore_Click();
    void cmdEntryColour_Click(QPushButton* button);
    void cmdBrowseMusicLogsPath_Click();
    void cmdBrowseAdvertsLogPath_Click();
    // Repaints the log preview from the working colours and font.
    void DrawLogPreview();

    // The working values OK writes back.
    int32_t WorkingLogTextColour() const { return logTextColour_; }
    int32_t WorkingHighlightBackColour() const { return highlightBackColour_; }
    int32_t WorkingHighlightTextColour() const { return highlightTextColour_; }
    const QFont& WorkingLogFont() const { return workingFont_; }
    const components::AudioFormatObject& WorkingAudioFormat() const { return workingFormat_; }
    // The colour a "Change Colour" button (and its row) shows.
    static int32_t ButtonColour(const QPushButton* button);

    QTabWidget* tbsROTALINE = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // 1 "General "
    QGroupBox* fraGeneral = nullptr;
    QCheckBox* chkPlayAdvertsLoud = nullptr;
    QCheckBox* chkJumpHomeWhenActivate = nullptr;
    QCheckBox* chkNewItemsStopAtEnd = nullptr;
    QLabel* lblSweeperStyle = nullptr;
    QComboBox* listSweeperStyle = nullptr;
    QGroupBox* fraOptions = nullptr;
    uListSettings* ctlOptions = nullptr;
    QGroupBox* fraSegue = nullptr;
    QCheckBox* chkSegueUpdateOnRecord = nullptr;
    QLineEdit* txtSegPreviewLength = nullptr;
    QLineEdit* txtVoiceLinkStartCart = nullptr;
    QLineEdit* txtVoiceLinkEndcart = nullptr;
    QCheckBox* chkVCLevelTrigger = nullptr;
    QLineEdit* txtVCTriggerLevel = nullptr;
    QLabel* lblLevelTriggerPercDesc = nullptr;
    QLabel* lblAudioFormat = nullptr;
    QPushButton* cmdSelectAudioFormat = nullptr;
    QGroupBox* fraMiscellaneous = nullptr;
    QCheckBox* chkAutoRestart = nullptr;
    QLineEdit* txtRestartSeconds = nullptr;
    QLabel* lblDatabaseLockingMode = nullptr;
    // 2 "R-AE"
    QGroupBox* fraRAE = nullptr;
    QLineEdit* txtPrecueTime = nullptr;
    QLineEdit* txtRAECalcRemainTime = nullptr;
    QCheckBox* chkFadeCartsAfterNext = nullptr;
    QLineEdit* txtGoFadeTime = nullptr;
    QLineEdit* txtCartFadeTime = nullptr;
    QComboBox* comboFadeRules = nullptr;
    uListSettings* ctlRAEOptions = nullptr;
    QRadioButton* optFadeLast = nullptr;
    QLineEdit* txtMaxFadeTime = nullptr;
    QLabel* lblMaxFadeTimeDesc = nullptr;
    QRadioButton* optFadeEach = nullptr;
    QLineEdit* txtFadeEachTime = nullptr;
    QLabel* lblFadeEachTimeDesc = nullptr;
    // 3 "Log Entries "
    QGroupBox* fraPlayers = nullptr;
    QComboBox* listCartsFirstPlayerOrder = nullptr;
    QComboBox* listCartsLastPlayerOrder = nullptr;
    QComboBox* listSongsFirstPlayerOrder = nullptr;
    QComboBox* listSongsLastPlayerOrder = nullptr;
    QComboBox* listVoiceLinksFirstPlayerOrder = nullptr;
    QComboBox* listVoiceLinksLastPlayerOrder = nullptr;
    QComboBox* listAdvertsFirstPlayerOrder = nullptr;
    QComboBox* listAdvertsLastPlayerOrder = nullptr;
    QComboBox* listSegEditsFirstPlayerOrder = nullptr;
    QComboBox* listSegEditsLastPlayerOrder = nullptr;
    QFrame* pnlCarts = nullptr;
    QFrame* pnlSongs = nullptr;
    QFrame* pnlLinks = nullptr;
    QFrame* pnlAdverts = nullptr;
    QFrame* pnlHourStarts = nullptr;
    QFrame* pnlCommands = nullptr;
    QPushButton* cmdCartsColour = nullptr;
    QPushButton* cmdSongsColour = nullptr;
    QPushButton* cmdVoiceLinksColour = nullptr;
    QPushButton* cmdAdvertsColour = nullptr;
    QPushButton* cmdHourStartsColour = nullptr;
    QPushButton* cmdCommandsColour = nullptr;
    QCheckBox* chkUseColoursFromCarts = nullptr;
    // 4 "Log Layout "
    uPanel3* pnlLogOuter = nullptr;
    uPanel3* pnlLogInner = nullptr;
    LogPreviewPicture* picLog = nullptr;
    QPushButton* cmdSelectLogFont = nullptr;
    QPushButton* cmdLogTextColour = nullptr;
    QPushButton* cmdLogHighlightBackColour = nullptr;
    QPushButton* cmdLogHighlightTextColour = nullptr;
    uPanel3* pnlLogInfo = nullptr;
    QPushButton* cmdLogInfoFore = nullptr;
    QGroupBox* fraLogLayoutOptions = nullptr;
    uListSettings* ctlLogLayoutOptions = nullptr;
    // 5 "Hooks"
    QGroupBox* fraHooks = nullptr;
    QLineEdit* txtHookStartCart = nullptr;
    QLineEdit* txtHookSeparatorCart = nullptr;
    QLineEdit* txtHookEndCart = nullptr;
    QLineEdit* txtHookNumberItems = nullptr;
    // 6 "Beacon/Relay"
    QGroupBox* fraOnAir = nullptr;
    QComboBox* comboOnAirControl = nullptr;
    QLabel* lblOnAirControlComputer = nullptr;
    QLineEdit* txtOnAirControlComputer = nullptr;
    QLabel* lblOnAirControlPort = nullptr;
    QComboBox* comboOnAirControlPort = nullptr;
    QLabel* lblOnAirShowNextItemsCount = nullptr;
    QLineEdit* txtOnAirShowNextItemsCount = nullptr;
    QLabel* lblOnAirOptionsDesc = nullptr;
    uListSettings* ctlOnAirOptions = nullptr;
    // 7 "Log Import"
    QGroupBox* fraMusic = nullptr;
    QLabel* lblMusicLastSent = nullptr;
    QLineEdit* txtMusicLogPath = nullptr;
    QPushButton* cmdBrowseMusicLogsPath = nullptr;
    QLineEdit* txtMusicFilenamePrefix = nullptr;
    QComboBox* comboMusicFilenameFormat = nullptr;
    QLabel* lblMusicSampleFilename = nullptr;
    QLineEdit* txtMusicCartOffset = nullptr;
    QCheckBox* chkUseCartRanges = nullptr;
    QGroupBox* fraAdverts = nullptr;
    QLabel* lblAdvertsLastSent = nullptr;
    QLineEdit* txtAdvertLogsPath = nullptr;
    QPushButton* cmdBrowseAdvertsLogPath = nullptr;
    QLineEdit* txtAdvertFilenamePrefix = nullptr;
    QComboBox* comboAdvertFilenameFormat = nullptr;
    QLabel* lblAdvertSampleFilename = nullptr;
    QLineEdit* txtAdvertCartOffset = nullptr;
    QLineEdit* txtAdvertFileTXChain = nullptr;
    QGroupBox* fraOtherIntake = nullptr;
    QCheckBox* chkRemoveLogEntriesDays = nullptr;
    QLineEdit* txtRemoveLogEntriesDays = nullptr;
    QLineEdit* txtReportUnderrunMins = nullptr;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // building the pages
    void buildGeneralPage();
    void buildRAEPage();
    void buildLogEntriesPage();
    void buildLogLayoutPage();
    void buildHooksPage();
    void buildBeaconRelayPage();
    void buildLogImportPage();
    void buildButtons();
    void connectHandlers();
    void installFilters();
    // what every showing prepares before the object is handed over
    void Form_Load();
    // loading the object, in its order
    void loadGeneral(const cStationDatabaseSettings& s);
    void loadRAE(const cStationDatabaseSettings& s);
    void loadLogLayout(const cStationDatabaseSettings& s);
    void loadOnAir(const cStationDatabaseSettings& s);
    void loadPlayersAndColours(const cStationDatabaseSettings& s);
    void loadLogImport(const cStationDatabaseSettings& s);
    // enabling rules
    void chkAutoRestart_Click();
    void chkRemoveLogEntriesDays_Click();
    void chkVCLevelTrigger_Click();
    void optFade_Click();
    void comboOnAirControl_Click();
    // the sample file names
    void RefreshMusicSample();
    void RefreshAdvertSample();
    // the checks and writes of OK
    bool checkFields();
    bool checkWidths();
    void refuse(const QString& text);
    void writeBack(cStationDatabaseSettings& s);
    void writeOnAirAndLists(cStationDatabaseSettings& s);

    cStationDatabaseSettings* settings_ = nullptr;
    bool accepted_ = false;
    int32_t logTextColour_ = 0;
    int32_t highlightBackColour_ = 0;
    int32_t highlightTextColour_ = 0;
    QFont workingFont_;
    components::AudioFormatObject workingFormat_;
    // the stored values shown as "(other)", written back while still chosen
    int32_t otherSweeperMode_ = 0;
    int32_t otherPort_ = 0;
    std::array<QComboBox*, 10> playerLists_{};
};

} // namespace orvale
