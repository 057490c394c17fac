// The cart import wizard: one window with the wizard frame and its seven
// pages (source, file list, CD tracks, cart numbering, audio format,
// summary, results).  It reads and writes carts only through the tool's
// cart store.  Everything runs on the window's thread: the import run and
// the search for matching carts let the event loop run at fixed points, and
// the Stop button and the closing of the window only set flags they read.
#pragma once
#include "components/audio/AudioFormatObject.h"
#include "components/cd/uFREEDB.h"
#include "engine/core/iPlaySysAudio.h"
#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvale {

namespace components {
class CDRipperX;
class WizardManager;
}
class iImportHandler;
class iPlaySysAudio;
class ImportConverter;
class ImportListView;
class ReservedBase;

class frmImportAudio : public QDialog {
    Q_OBJECT
public:
    explicit frmImportAudio(QWidget* parent = nullptr);
    ~frmImportAudio() override;

    // Sets the wizard up and shows it modally; returns when it has closed.
    void DisplayWizard(QWidget* ParentForm, int32_t ImportAudioType, const QString& InitialHDRef,
                       const QString& strFileNames, iImportHandler* ImportHandler);
    // The set-up alone, without the modal show: false when the wizard is not
    // to open (no directory, no user, no right to add carts).
    bool PrepareWizard(int32_t ImportAudioType, const QString& InitialHDRef, const QString& strFileNames,
                       iImportHandler* ImportHandler);

    void AddResultText(const QString& text, bool lineBreak);
    // The results exactly as written (lines end in CR LF).
    QString ResultsText() const { return results_; }
    QString GetLastImportFolder() const;
    void SaveLastImportFolder(const QString& folder);

    // The file list page.
    void AddFileToList(const QString& FileName);
    void SplitFileTitles(int16_t RowIndex);
    void cmdFilesAddFiles_Click();
    void cmdFilesAddFolder_Click();
    void cmdFileRemove_Click();
    void RefreshFileButtons();

    // Cart numbering and the summary.
    void BuildImportSummary();

    // The file import run.
    bool ImportFiles();

    // The CD page: the poll of the drive, the track list, the title split
    // and the online titles (frmImportAudioCD.cpp).
    void tmrCD_Timer();
    void FillCDTrackList();
    void SplitCDTrackTitles();
    void EnableCDPageControls(bool Enabled);
    void cmdCDSelectAll_Click();
    void cmdCDDeselectAll_Click();
    void chkCDTitle_Click();
    void chkCDArtist_Click();
    void cmdCDQueryCDDB_Click();
    // The CD rip run (frmImportAudioRip.cpp).
    bool RipTracks();
    bool RipNextTrack(int16_t n);

    // The search for matching carts on the file list (0) or CD page (1).
    void cmdSearchForMatches_Click(int Index);

    // The normalise box losing the focus: its value held within 1 to 100.
    void txtNormalise_LostFocus();
    void cmdAudioFormatConvert_Click();

    // Where the run's copy and convert engines come from (tests give their own).
    std::function<std::unique_ptr<ImportConverter>()> ConverterFactory;
    // The CD ripper and the online title control of the CD page (tests
    // give the ripper a disc image as its drive).
    components::CDRipperX* CDRipperX1;
    components::uFREEDB uFREEDB1;

    // Form-level state.
    bool bWizardClosing = false;
    bool bSearchRunning = false;
    bool bStopImport = false;
    bool bRipping = false;
    bool bCDTracksRead = false;
    std::shared_ptr<components::AudioFormatObject> ImportFormat;
    iImportHandler* CurrentImportHandler = nullptr;
    std::unique_ptr<ImportConverter> clsCompress;
    int32_t ItemsDone = 0;
    int32_t ItemsTotal = 0;
    // A run or search is under way (closing waits for it).
    bool Busy() const { return busy_ > 0; }

    components::WizardManager* ctlWizard;
    QWidget* fraChoose;
    QWidget* fraImportFiles;
    QWidget* fraRipCD;
    QWidget* fraHDRefs;
    QWidget* fraAudioFormat;
    QWidget* fraSummary;
    QWidget* fraResults;

    QRadioButton* optImportFiles;
    QRadioButton* optRipCD;
    QRadioButton* optCopyCartbank;
    QRadioButton* optDownloadAudio;
    QLabel* lblImportFilesSummary;
    QLabel* lblRipCDSummary;
    QLabel* lblCopyCartbankSummary;
    QLabel* lblDownloadSummary;

    ImportListView* lvwFiles;
    QToolButton* cmdFilesAddFiles;
    QToolButton* cmdFilesAddFolder;
    QToolButton* cmdFileRemove;
    std::array<QToolButton*, 2> cmdSearchForMatches{};
    std::array<QProgressBar*, 2> progScanForMatch{};
    std::array<QTreeWidget*, 2> treeMatches{};
    QLabel* lblFileTitleHandlingDesc;
    QComboBox* comboFilesTitleProcessing;
    QLabel* lblFileNameSeparatorsDesc;
    std::array<QComboBox*, 3> comboFileNameSeparator{};   // elements 1 and 2
    QLabel* lblFileNameSeparatorOrDesc;
    QCheckBox* chkFilesCreateLink;
    QCheckBox* chkFilesDeleteOriginal;

    ImportListView* lvwCDTracks;
    QPushButton* cmdCDQueryCDDB;
    QPushButton* cmdCDSelectAll;
    QPushButton* cmdCDDeselectAll;
    QLabel* lblCDTitleHandlingDesc;
    QComboBox* comboCDTitleOrder;
    QLabel* lblCDTitleSeparatorDesc;
    std::array<QComboBox*, 3> comboCdTitleSeparator{};   // elements 1 and 2
    QLabel* lblSeperatorDescOr;
    QCheckBox* chkCDTitle;
    QComboBox* comboCDTitle;
    QCheckBox* chkCDArtist;
    QComboBox* comboCDArtist;
    QCheckBox* chkCDAutoTop;
    QFrame* pnlCDQueryStatus;
    QLabel* imgCD;
    QLabel* imgFreeDB;
    QLabel* lblCDQueryStatus;
    QPushButton* cmdCDQueryCancel;   // stops an online title lookup
    QTimer* tmrCD;

    // The rip run's state between the ripper's events.
    // One queued track with its cart and titles, all taken from one summary
    // row when the run starts, so that no order of a list on screen can pair
    // a track with another track's cart.
    struct RipItem {
        int16_t track = 0;
        QString cart;
        QString text;   // the row's own text: the track number
        QString title, artist, description;
    };
    std::vector<RipItem> RipQueue;   // entry n (from 1): the n-th track to rip
    const RipItem& ripItem() const;
    int16_t RipTrack = 0;
    QString RipCart;
    QString RipFileName;             // the cart's audio file
    int32_t RipFirstBlock = 0;
    int32_t RipLastBlock = 0;

    QRadioButton* optAssignHDRefs;
    QLabel* lblHDRefStartDesc;
    QLineEdit* txtInitialHDRef;
    QRadioButton* optReadHDRefs;
    QLabel* lblHDRefOptionsDesc;
    QCheckBox* chkOverwriteHDItems;

    QRadioButton* optAudioFormatDefault;
    QLabel* lblAudioFormatDefaultDesc;
    QRadioButton* optAudioFormatLeave;
    QLabel* lblAudioFormatLeaveDesc;
    QRadioButton* optAudioFormatConvert;
    QWidget* fraAudioFormatConvert;
    QLabel* lblAudioFormatConvert;
    QPushButton* cmdAudioFormatConvert;
    QCheckBox* chkNormalise;
    QFrame* fraNormalise;
    QLabel* lblNormaliseDesc;
    QLineEdit* txtNormalise;
    QPushButton* cmdNormaliseDefault;

    ImportListView* lvwSummary;
    QLabel* lblSummaryNotes;

    QLabel* lblCurrentStatusDesc;
    QLabel* lblCurrentStatus;
    QLabel* lblCurrentProgressDesc;
    QProgressBar* prgCurrent;
    QLabel* lblOverallProgressDesc;
    QProgressBar* prgOverall;
    QLabel* lblResultsDesc;
    QPlainTextEdit* txtResults;
    QPushButton* cmdStopImport;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building the window (frmImportAudioPages.cpp).
    void buildChoosePage();
    void buildFilesPage();
    void buildCDPage();
    void buildNumberingPage();
    void buildFormatPage();
    void buildSummaryPage();
    void buildResultsPage();
    void loadWindow();
    void makeListColumns();
    void setUpWizard();

    // The flow (frmImportAudio.cpp).
    void onPageShown(bool goingBack);
    void onNextBack(int32_t direction, bool& cancel);
    void onFinished();
    void goToPage(int32_t number, bool goingBack, bool& cancel);
    void runResultsPage();
    bool refuse(const QString& warning, bool& cancel);
    void cmdStopImport_Click();
    void setStatus(const QString& text);
    void finishBusy();

    // Page handlers.
    void comboFilesTitleProcessing_Click();
    void chkFilesCreateLink_Click();
    void optHDRefs_Click();
    void optAudioFormat_Click();
    void chkNormalise_Click();
    void cmdNormaliseDefault_Click();

    // The run's steps (frmImportAudioRun.cpp).
    struct RunItem;
    bool prepareRun();
    void makeConverter();
    void reportItem(const RunItem& run, bool imported);
    static QString sourceFault(const QString& path, bool& mustConvert, bool& mustReorder, QString& headerFault);
    bool reorderItem(RunItem& run);
    bool importItem(QTreeWidgetItem* item, bool& failed, bool& incomplete);
    bool importTransportFile(RunItem& run);
    bool importAudioItem(RunItem& run);
    bool convertItem(RunItem& run, bool& converted);
    bool saveTitles(RunItem& run, bool writeChunk, QString& failure);
    void deleteSource(RunItem& run);
    // The cart checks of the run, shared by the file and CD runs.
    bool cartTaken(const QString& cart);
    QString nextFreeCart(const QString& cart);
    std::unique_ptr<HDItemClaim> claimCart(QString& cart, const QString& source, QString& failure, bool moveOn);
    std::unique_ptr<HDItemClaim> claimItemCart(RunItem& run);
    void setOverall(double fraction);
    void onScanStart();
    void onScanProgress(int16_t percent);
    void onScanEnd();
    void onAddStart();
    void onAddProgress(int16_t percent);
    void onAddEnd();
    void progressPause(int16_t percent);

    // The CD page's pieces (frmImportAudioCD.cpp) and the rip run's steps
    // (frmImportAudioRip.cpp).
    void eventLog(int32_t code, const QString& title, const QString& message, int32_t result);
    void setCDStatusPanel(bool visible, const QString& caption, bool titleService);
    QTreeWidgetItem* cdTrackRow(int16_t track) const;
    void showCDLookupFailure(const QString& error);
    // Runs the title lookup on a worker thread while the window goes on
    // answering; the status panel's Cancel (or a close) stops it.
    int32_t lookUpDiscAside(const QString& discId);
    bool lookingUp_ = false;
    bool ripDestinationInUse(int16_t n);
    void onRipStarted(const QString& text, int32_t first, int32_t last, int32_t tag);
    void onRipStatus(int32_t code, int32_t position);
    void onRipFinished();
    bool processRippedTrack();
    void importRippedTrack();
    void endRipRun(bool pause);
    void discardRipFile();

    // The search (frmImportAudioSearch.cpp).
    void searchCarts(int Index, ImportListView& list);

    iPlaySysAudio& store() const;
    QString results_;
    QString ripTemporaryFile_;       // where the ripper writes the track in hand
    std::unique_ptr<ReservedBase> ripTemporaryBase_;   // holds its name (and the converted copy's) in the cart's folder
    bool ripStatusPausing_ = false;
    bool ripQueueDone_ = false;      // the queue ran out (not a refusal)
    bool ripFailed_ = false;         // a track's import failed
    bool ripIncomplete_ = false;     // a track is in its cart without its titles
    int busy_ = 0;
    bool closePending_ = false;
    bool loaded_ = false;
};

} // namespace orvale
