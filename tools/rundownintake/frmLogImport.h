// The log import tool's main window: how far the scheduled log reaches, the
// proposed range of hours to import next, the three import buttons (music,
// adverts, both) and the menus that remove ranges, empty the library, open
// the advert log viewer and the settings.  Both importers are reached only
// through the importer contract.
#pragma once
#include "components/common/hvcomct3.h"
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;

namespace orvale {
class cStationDatabase;
class frmLogImportProgress;
class frmLogViewer;
class iRundownIntake;
class uDateRange;
class uPanel3;

// The program's one station database: opened by the main window's start-up,
// closed when it unloads; the importers, the settings window and the viewers
// use it.
std::shared_ptr<cStationDatabase>& ToolStationDatabase();

// Adds an entry of this program (application 4) to the directory's event
// log; false without a directory or when the directory refused it.
bool WriteDirectoryEvent(int32_t Code, const QString& Message, const QString& Detail, int32_t Result);

class frmLogImport : public QMainWindow {
    Q_OBJECT
public:
    // How start-up ended: the window stays open, the program ends at once
    // (start-up failed), or it ends after an unattended run ("/AUTO /QUIT").
    enum class enStartup { Running, Failed, Finished };

    explicit frmLogImport(QWidget* parent = nullptr);
    ~frmLogImport() override;

    // The form's load: tool start-up, login and rights, the database, the
    // first reading of the log and the unattended run.
    enStartup Startup();
    // The form's unload: viewers closed, the database closed, the importers
    // released, the tool shut down.  Safe to call twice.
    void Shutdown();
    // True when the unattended imports of start-up all succeeded.
    bool UnattendedSucceeded() const { return unattendedOk_; }
    // True when an import did not start: another import of the station
    // database was running (or its lock file could not be made).
    bool ImportRefused() const { return importRefused_; }

    // Importers other than the two real ones (tests); set before use.
    void SetImporters(std::shared_ptr<iRundownIntake> music, std::shared_ptr<iRundownIntake> adverts);

    void ReadLogDetails(bool SilentMode);
    // Index 1 the music importer, any other the advert importer.
    bool ImportLogs(int16_t Index, tySerialDate& sdStart, tySerialDate& sdEnd);
    void UpdateButton();
    // The import buttons' handler (1 music, 2 adverts, 3 both).
    void ImportClicked(int16_t Index);

    uDateRange* dtImportRange() const { return dtImportRange_; }
    uPanel3* cmdImport(int index) const { return cmdImport_[index - 1]; }
    QLabel* lblMusicScheduled() const { return lblMusicScheduled_; }
    QLabel* lblAdvertsScheduled() const { return lblAdvertsScheduled_; }
    frmLogImportProgress* Progress() const { return progress_; }
    QAction* MenuItem(const QString& name) const;
    QMenu* SettingsMenu() const { return mnuSettings_; }
    tySerialDate LogStart() const { return sdLogStart_; }
    tySerialDate LogEnd() const { return sdLogEnd_; }
    tySerialDate AdvertsEnd() const { return sdAdvertsEnd_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    QAction* addItem(QMenu* menu, const QString& text, const QString& name, void (frmLogImport::*slot)());
    void createImporters();
    void walkForAdverts(const std::shared_ptr<class cLogItem>& last);
    // The hours before the range that an import takes up: of music, the
    // hours missing from the log; of adverts, the hours with empty breaks
    // and no mark.
    std::vector<tySerialDate> catchUpHours(const tySerialDate& start, bool adverts) const;
    // The hours the last advert removal left as they were go to the advert
    // importer, which names them when it meets them.
    void handOverHoursNotEmptied();
    bool RemoveLogRange();
    bool RemoveAdvertRange();
    bool confirmRange(const QString& question, tySerialDate& start, tySerialDate& end);
    void openViewer(const tySerialDate* date);
    void setImportEnabled(bool enabled);
    class BusyGuard;
    void tell(const QString& text, int style);
    enStartup startUp();
    void beginRunReport();
    void keepRunProblems();

    void onScanLogFiles();
    void onEmptyDatabase();
    void onRemoveRange();
    void onRemoveAll();
    void onReSendLog();
    void onViewStart();
    void onViewEnd();
    void onViewOther();
    void onRemoveAds();
    void onResendAds();
    void onLogImportSettings();
    void onDatabaseSettings();
    void onOrvaleSettings();
    void onUpdateInfo();
    void onAbout();

    tySerialDate sdLogStart_{};
    tySerialDate sdLogEnd_{};
    tySerialDate sdAdvertsEnd_{};
    std::shared_ptr<iRundownIntake> MusicIntake_;
    std::shared_ptr<iRundownIntake> AdvertIntake_;

    uPanel3* pnlImportRange_ = nullptr;
    QLabel* lblMusicScheduled_ = nullptr;
    QLabel* lblAdvertsScheduled_ = nullptr;
    uDateRange* dtImportRange_ = nullptr;
    std::array<uPanel3*, 3> cmdImport_{};
    QMenu* mnuSettings_ = nullptr;
    frmLogImportProgress* progress_ = nullptr;
    std::vector<QPointer<frmLogViewer>> viewers_;
    int busy_ = 0;   // a run (reading the log, an import, a removal) is under way
    bool unattended_ = false;
    QString unreadableSaid_;   // the unreadable end row of the log this run named
    bool unattendedOk_ = true;
    bool importRefused_ = false;
    bool started_ = false;
    bool shutDown_ = false;
    int32_t reportFrom_ = 0;   // the first of this run's problems (ToolNotDoneLines) its error report keeps
};

} // namespace orvale
