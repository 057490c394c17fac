// frmLogExport: the log export program's window.  It copies a range of whole
// hours of the scheduled log into a log XML or item-line file (the export
// page) and fills hours of the scheduled log from such a file (the import
// page), shows when the log starts and ends and how far adverts are
// scheduled, and runs an export or import named on the command line without
// showing itself.
#pragma once
#include "components/common/hvcomct3.h"
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;

namespace orvale {

class cLogItem;
class cLogItems;
class cStationDatabase;
class frmLogHistory;
class frmLogImportProgress;
class uDatePicker;
class uDateRange;
class uFilePathBrowse;
class uPanel3;
class uTabStrip3;

// The program's one station database: opened by the window's start-up and
// closed when the window unloads.
std::shared_ptr<cStationDatabase>& ToolStationDatabase();

class frmLogExport : public QMainWindow {
    Q_OBJECT
public:
    explicit frmLogExport(QWidget* parent = nullptr);
    ~frmLogExport() override;

    // The start-up (Form_Load): the command-line user, the rights, the
    // station database, the summary, the switches and the pages.  False when
    // a step failed and the program is to end.  With "/export" or "/import"
    // the action has run when it returns and `Unattended` is true.
    bool Load();
    bool Unattended() const { return unattended_; }
    // True when an import did not start because another import of the
    // station database was running (or its lock file could not be made).
    bool ImportRefused() const { return importRefused_; }
    // The program's exit status after Load: 0 when the command-line export or
    // import was done (or the window is to be shown), 1 when something asked
    // was not done, 2 for a command line that was refused.
    int ExitStatus() const { return exitStatus_; }
    bool Running() const { return running_; }
    // The shut-down (Form_Unload): the program's other windows, the station
    // database, the tool frame.  Runs once.
    void Unload();

    // Both date controls from 1 January 2005 to 21 November 2036.
    void SetDateLimits();
    void ReadLogDetails();
    void UpdateButton();
    // The entries of one hour, the hour-start entry first (the others with
    // their carts), read in one read of the database: the hour as it stood
    // at one moment.  Empty for an hour without an hour-start entry.
    // `Problem` tells why they are not the whole hour: a row that cannot be
    // read, or more entries than a list can hold; empty when they are.
    std::unique_ptr<cLogItems> GetHourItems(int32_t Day, int16_t Hour, QString* Problem = nullptr);
    std::unique_ptr<cLogItems> GetHourItemsSD(const tySerialDate& sdHour);

    // True when the whole range was written / the whole file imported; each
    // failure is also named on stderr with the file and the reason.
    bool ExportLog(const QString& FileName, tySerialDate sdStart, tySerialDate sdEnd, bool Silent);
    bool ImportLog(const QString& FileName, tySerialDate sdStart, bool Silent, bool Overwrite);

    // The action buttons (1 export, 2 import) and the tab strip.
    void ActionClick(int16_t Index);
    void TabClick(int16_t PreviousTab);
    void ShowLogHistory();

    tySerialDate FirstLogHour;
    tySerialDate LastLogHourEnd;
    // Why ReadLogDetails could not read the log's first or last entry (the
    // row named); empty when it could.
    QString LogDetailsProblem;
    bool OverwriteHours = false;
    bool SilentRun = false;
    bool ClearPlays = false;

    uPanel3* pnlImportRange = nullptr;
    QGroupBox* fraCurrentInfo = nullptr;
    QLabel* lblMusicScheduled = nullptr;
    QLabel* lblAdvertsScheduled = nullptr;
    uPanel3* pnlOuter = nullptr;
    uPanel3* pnlInner = nullptr;
    uTabStrip3* tabStrip = nullptr;
    std::array<uPanel3*, 2> pnlDates{};
    std::array<uPanel3*, 2> uFilename{};
    std::array<uPanel3*, 2> pnlToolInfo{};
    std::array<uPanel3*, 2> cmdImport{};
    QGroupBox* fraExportFile = nullptr;
    QGroupBox* fraImportFile = nullptr;
    QGroupBox* fraImportRange = nullptr;
    uDateRange* dtExportRange = nullptr;
    uDatePicker* dtImport = nullptr;
    uFilePathBrowse* uExportBrowse = nullptr;
    uFilePathBrowse* uImportFileBrowse = nullptr;
    QMenu* mnuSettings = nullptr;
    QAction* mnuOrvaleSettings = nullptr;
    QAction* mnuUpdateInfo = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void RunAction(int16_t Index);
    void buildSummary();
    void buildPages();
    void buildMenus();
    void LayoutPages();
    void SizeDatePanels();
    void BrowseInfo(bool exportBox, QString& InitDir, int32_t& Flags, QString& Filter, QString& DefExt,
                    QString& DiagTitle);
    void StoreFolder(bool exportBox, const QString& path);
    bool LoginCommandLineUser(const QString& userName);
    bool OpenDatabase();
    bool ApplySwitches();
    std::unique_ptr<frmLogImportProgress> NewProgress(bool owned);
    int px(int twips) const;

    // An export or import is running: the window lets events through while
    // it works, so a second press of an action button and a close wait.
    bool running_ = false;
    bool unattended_ = false;
    bool importRefused_ = false;
    bool actionDone_ = false;
    int exitStatus_ = 1;
    bool unloaded_ = false;
    QPointer<frmLogHistory> history_;
};

} // namespace orvale
