// RundownSoundMover3's window: keeps a second Cartbank (the destination
// profile's) supplied with the audio that the coming hours of the station's
// scheduled log need.  A check walks the log from the start of the current
// hour, and for each cart that the destination lacks, or holds with an audio
// file of another date, copies the source cart's audio and writes its record
// into the destination.  A check runs from the button, and every 30 seconds
// when automatic checking is on.
#pragma once
#include "components/common/hvcomct3.h"
#include "tools/common/ApplicationInfo.h"
#include "tools/soundmover/SoundMoverSettings.h"
#include <QMainWindow>
#include <QSet>
#include <QStringList>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;

namespace orvale {

class cLogItem;
class cStationDatabase;
class iPlaySysAudio;

tyApplicationInfo RundownSoundMoverApplication();

class frmRundownSoundMover : public QMainWindow {
    Q_OBJECT
public:
    explicit frmRundownSoundMover(QWidget* parent = nullptr);
    // Unloads the window when that was not done yet.
    ~frmRundownSoundMover() override;

    // The start-up: settings, the tool frame under the source profile, the
    // destination store, the rights, the station database.  False when it
    // ended: the window is then unloaded and the program ends.
    bool Load();
    // Releases the destination store and the station database and shuts the
    // tool frame down; once.
    void Unload();

    // The Running flag: on while a check runs, off again at a stop request.
    bool Running() const { return running_; }
    // A check is under way (also after a stop request, until it has ended).
    bool Checking() const { return checking_; }
    const tySoundMoverSettings& Settings() const { return settings_; }
    cStationDatabase* StationDatabase() const { return station_.get(); }
    iPlaySysAudio* DestinationStore() const { return destination_.get(); }

    // A check over the hours from `start` (the button and the timer give the
    // start of the current hour).  Ignored while a check runs.
    void CheckFrom(const tySerialDate& start, bool automatic = false);

    QPushButton* cmdCheckDatabase;
    QLabel* lblProgress;
    QTimer* tmrCheck;
    QMenu* mnuFile;
    QAction* mnuExit;
    QMenu* mnuSettings;
    QAction* mnuProgramSettings;
    QAction* mnuOrvaleSettingsSep;
    QAction* mnuOrvaleSettings;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool ChooseStationDatabase(bool administrator, QString& name);
    void ButtonClicked();
    void ProgramSettings();
    void OrvaleSettings();
    void SetProgress(const QString& text);
    void CheckEntries(const std::vector<std::shared_ptr<cLogItem>>& entries);
    void CheckEntry(const cLogItem& entry);
    void EndCheck();
    void RestartTimer();

    tySoundMoverSettings settings_;
    // The carts the running (or last) check could not bring up to date, one
    // line each with the reason.
    QStringList failures_;
    // The carts the running check has already looked at: a cart the log
    // uses many times is copied, or named, once.
    QSet<QString> checkedCarts_;
    bool running_ = false;
    bool checking_ = false;
    bool loaded_ = false;
    std::shared_ptr<iPlaySysAudio> destination_;
    std::unique_ptr<cStationDatabase> station_;
};

// The whole program: start-up, the window until it is closed, shut-down.
int RundownSoundMoverMain();

} // namespace orvale
