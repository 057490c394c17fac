/*
 * Runs a small window that, on a button press or a timer tick, brings a second Cartbank up to date
 * with the carts the log's coming hours use. Load sets up the tool with the source profile, then
 * the destination store and the station database, and Unload releases them. CheckFrom collects the
 * log entries and hands them one by one to CheckEntry, which copies audio and record and notes
 * failures for EndCheck to show. The check runs inside an event handler and lets other events
 * through while it works, so checking_ bars a second check and a close, and running_ carries the
 * cancel.
 */
#include "tools/soundmover/frmRundownSoundMover.h"
#include "Common/General/Boundary.h"
#include "Common/General/ProblemReport.h"
#include "adapter/cOrvalev2.h"
#include "cartbank/cAudioSettings.h"
#include "cartbank/cCartbank.h"
#include "cartbank/cHardDiskItem.h"
#include "components/helpers/FileHelper.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/cOrvale3Settings.h"
#include "engine/core/iPlaySysAudio.h"
#include "engine/stationdb/cLogItem.h"
#include "engine/stationdb/cStationDatabase.h"
#include "orvale_version.h"
#include "platform/Paths.h"
#include "platform/UiService.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/common/frame/ToolRights.h"
#include "tools/common/frame/frmSplash.h"
#include "tools/soundmover/LookAheadCheck.h"
#include "tools/soundmover/frmSettings.h"
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace orvale {
namespace {

const QString kCaption = QStringLiteral("Rundown Sound Mover");
// Shown until the first check starts; after that the button alternates between "Cancel" and
// kIdleCaption.
const QString kFirstCaption = QStringLiteral("Check for needed Audio Files");
const QString kIdleCaption = QStringLiteral("Check for needed files");

int Tell(const QString& text, int style) { return platform::Ui().MsgBox(text, style, ToolApplication().Title); }

} // namespace

tyApplicationInfo RundownSoundMoverApplication() {
    tyApplicationInfo app;
    app.Title = QStringLiteral("Orvale v3 Rundown Sound Mover");
    app.ProductName = QStringLiteral("Orvale Rundown Sound Mover");
    app.CompanyName = QStringLiteral("Halvern");
    app.ExeName = QStringLiteral("RundownSoundMover3");
    app.Major = kVersionMajor;
    app.Minor = kVersionMinor;
    app.Revision = kVersionRevision;
    app.Usage = QStringLiteral("[/DATABASE=<station database>]");
    app.Purpose = QStringLiteral(
        "copies into the destination profile's Cartbank the audio that the coming hours of the log need.");
    app.UsageNotes = {
        QStringLiteral("/DATABASE=<name>  the station database in the profile's scheduled logs location"),
        QStringLiteral("The source and destination profiles and the hours to check are set in its settings dialog."),
    };
    app.HasWindows = true;
    app.Switches = {{QStringLiteral("/DATABASE"), tyToolSwitch::Value}};
    return app;
}

frmRundownSoundMover::frmRundownSoundMover(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmRundownSoundMover"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuExit = mnuFile->addAction(QStringLiteral("E&xit"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    mnuSettings = menuBar()->addMenu(QStringLiteral("&Settings"));
    mnuSettings->setObjectName(QStringLiteral("mnuSettings"));
    mnuProgramSettings = mnuSettings->addAction(QStringLiteral("&Display Rundown Sound Mover Settings"));
    mnuProgramSettings->setObjectName(QStringLiteral("mnuProgramSettings"));
    mnuOrvaleSettingsSep = mnuSettings->addSeparator();
    mnuOrvaleSettingsSep->setObjectName(QStringLiteral("mnuOrvaleSettingsSep"));
    mnuOrvaleSettings = mnuSettings->addAction(QStringLiteral("&Orvale Settings"));
    mnuOrvaleSettings->setObjectName(QStringLiteral("mnuOrvaleSettings"));

    auto* client = new QWidget(this);
    // The width works out at 261, so the button and the label, inset by 4 on both sides, are 253
    // wide.
    client->setFixedSize(3915 / 15, 58);
    cmdCheckDatabase = new QPushButton(kFirstCaption, client);
    cmdCheckDatabase->setObjectName(QStringLiteral("cmdCheckDatabase"));
    cmdCheckDatabase->setGeometry(4, 4, client->width() - 8, 25);
    lblProgress = new QLabel(client);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblProgress->setGeometry(4, 33, client->width() - 8, 21);
    lblProgress->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblProgress->setAlignment(Qt::AlignCenter);
    setCentralWidget(client);
    setFixedSize(client->width(), client->height() + menuBar()->sizeHint().height());

    tmrCheck = new QTimer(this);
    tmrCheck->setObjectName(QStringLiteral("tmrCheck"));
    // Only the interval is set here. RestartTimer starts the timer, at the end of Load, once both
    // stores exist.
    tmrCheck->setInterval(30000);

    connect(cmdCheckDatabase, &QPushButton::clicked, this, [this] { ButtonClicked(); });
    // Ticks can arrive in the middle of a check, because SetProgress processes events; such a tick
    // is dropped, not queued. The true marks the check as automatic, which is passed on to
    // ShowProblem.
    connect(tmrCheck, &QTimer::timeout, this, [this] {
        if (!checking_) CheckFrom(StartOfCurrentHour(), true);
    });
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);
    connect(mnuProgramSettings, &QAction::triggered, this, [this] { ProgramSettings(); });
    connect(mnuOrvaleSettings, &QAction::triggered, this, [this] { OrvaleSettings(); });
}

// Covers a window that never got a close event, such as one whose Load failed halfway; after a
// normal close Unload finds loaded_ false and does nothing.
frmRundownSoundMover::~frmRundownSoundMover() { Unload(); }

bool frmRundownSoundMover::Load() {
    // Both profiles are needed before anything starts.
    if (!ReadSoundMoverSettings(settings_)) {
        frmSettings dialog(this);
        dialog.exec();
        // The dialog's result is not looked at: what the registry holds now decides, and without
        // both profiles the start-up ends.
        if (!ReadSoundMoverSettings(settings_)) return false;
    }
    if (!InitialiseTool(2, true, settings_.SourceProfile)) {
        UnloadSplash();
        return false;
    }
    // Set only after InitialiseTool succeeded, so that Unload calls TerminateTool just for a tool
    // that was set up. Every later failure in Load leaves the clean-up to Unload by way of this
    // flag.
    loaded_ = true;

    // The destination store keeps the objects it made for itself; a failed
    // initialisation leaves a store that reads no carts, so nothing is copied.
    auto destination = std::make_shared<cOrvalev2>();
    auto destinationSettings = std::make_shared<cAudioSettings>();
    destinationSettings->LoadProfile(settings_.DestProfile);
    destination->SetAudioSettings(destinationSettings);
    destination->Initialise();
    destination_ = destination;

    // Closes the splash window only; the stores and the tool stay until the destructor runs
    // Unload.
    const auto fail = [] {
        UnloadSplash();
        return false;
    };
    if (!CanEditCarts(false)) return fail();

    iPlaySysAudio& source = *Tool().ToolPlaySysAudio;
    const auto sourceBank = source.CartBank();
    const auto destinationBank = destination_->CartBank();
    // A store without a Cartbank counts as 0 carts. With 5000 source carts and 2000 in the
    // destination the question appears; with equal numbers or a larger destination it does not. No
    // is the default button, so a stray Enter ends the start-up.
    const int32_t sourceCarts = sourceBank ? sourceBank->NumberCarts : 0;
    const int32_t destinationCarts = destinationBank ? destinationBank->NumberCarts : 0;
    if (sourceCarts > destinationCarts &&
        Tell(QStringLiteral("Warning! The Source CartBank has Cart Numbers (") + QString::number(sourceCarts) +
                 QStringLiteral(") higher than the Destination CartBank (") + QString::number(destinationCarts) +
                 QStringLiteral(")\n\nAny carts that are outside the range of the Destination CartBank will not be "
                                "copied!\n\nAre you sure you want to continue?"),
             platform::mb::Question | platform::mb::YesNo | platform::mb::DefaultButton2) != platform::mb::Yes)
        return fail();

    const tyToolRights rights = CurrentUserRights(Tool().ToolDirectory.get());
    const bool administrator = rights.AdministerSettingsAndDatabases;
    // Without the administrator right the whole menu disappears, so the Orvale settings entry
    // needs that right as well as the one for workstation settings.
    mnuSettings->menuAction()->setVisible(administrator);
    mnuOrvaleSettings->setEnabled(rights.EditWorkstationSettings);

    QString name;
    if (!ChooseStationDatabase(administrator, name)) return fail();

    const auto engine = Tool().ToolEngine;
    // The log is opened with the tool's engine, audio and settings, which belong to the source
    // profile; the destination store has no part in it. A failed open leaves station_ set, and
    // CheckFrom is not reached because Load returns false.
    station_ = std::make_unique<cStationDatabase>();
    station_->SetOrvale(engine);
    station_->SetPlayoutSysAudio(Tool().ToolPlaySysAudio);
    station_->SetAudioSettings(Tool().ToolAudioSettings);
    if (station_->OpenStationDatabase(engine->Settings()->ScheduledLogsLocation() + QStringLiteral("\\") + name,
                                      QString()) != 0)
        return fail();

    setWindowTitle(kCaption + QStringLiteral(" - ") + station_->Description());
    UnloadSplash();
    // Comes last, so the first tick finds both stores ready. With the automatic check on, that
    // tick comes 30 seconds after the start, not at once.
    RestartTimer();
    return true;
}

// Tries the command line first, then the default database, then the chooser. A name from the
// command line is taken without looking for the file, so a wrong one fails later, when Load opens
// it. A default whose file is gone falls through to the chooser instead of ending the start-up.
bool frmRundownSoundMover::ChooseStationDatabase(bool administrator, QString& name) {
    const auto settings = Tool().ToolEngine->Settings();
    const QString folder = settings->ScheduledLogsLocation();
    name = ToolSwitchValue(QStringLiteral("/DATABASE"));
    if (name.isEmpty() && settings->StartupOpenStationDatabase == osdSpecified &&
        helpers::Files().FileExists(folder + QStringLiteral("\\") + settings->DefaultStationDatabase))
        name = settings->DefaultStationDatabase;
    if (name.isEmpty()) {
        if (Tool().Splash) Tool().Splash->SetCurrentAction(QStringLiteral("Choosing Station Database..."));
        name = Tool().ToolEngine->ChooseDatabase(folder, kStationDatabaseType, administrator, this);
    }
    if (!name.isEmpty()) return true;
    if (!administrator)
        Tell(QStringLiteral("Your System Administrator must create a Station Database before you can use this Tool"),
             platform::mb::Exclamation);
    return false;
}

// Can be called repeatedly: closeEvent and the destructor both do. The timer stops first so no
// tick meets a store that is gone, and the stores go before TerminateTool because the station
// database was given the tool's engine and audio objects.
void frmRundownSoundMover::Unload() {
    if (!loaded_) return;
    loaded_ = false;
    tmrCheck->stop();
    destination_.reset();
    station_.reset();
    TerminateTool();
}

void frmRundownSoundMover::closeEvent(QCloseEvent* event) {
    // The check uses both stores: the window stays until it has ended, also
    // after a stop request.
    if (checking_) {
        // The Exit menu entry goes through close() too, so it is held back in the same way. The
        // user has to close again once the check has ended.
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    Unload();
}

void frmRundownSoundMover::RestartTimer() {
    // Starting a QTimer that is already running begins its interval anew, so after a settings
    // dialog a full 30 seconds pass before the next check.
    if (settings_.CheckAutomatically) tmrCheck->start();
    else tmrCheck->stop();
}

void frmRundownSoundMover::ProgramSettings() {
    // The dialog runs its own event loop, in which a tick would otherwise start a check behind it.
    tmrCheck->stop();
    {
        frmSettings dialog(this);
        dialog.exec();
    }
    // New profiles take effect at the next start; the hours and the
    // automatic check at once.
    tySoundMoverSettings reread;
    // The result is ignored because the profiles in use are not replaced: settings_ keeps the ones
    // the stores were opened with, even if the user has just cleared them.
    ReadSoundMoverSettings(reread);
    settings_.NumberHours = reread.NumberHours;
    settings_.CheckAutomatically = reread.CheckAutomatically;
    RestartTimer();
}

void frmRundownSoundMover::OrvaleSettings() {
    tmrCheck->stop();
    if (Tool().ToolEngine) Tool().ToolEngine->DisplaySettings();
    RestartTimer();
}

// The same button starts and cancels. The second case is reached from inside the running check,
// when SetProgress processes the click.
void frmRundownSoundMover::ButtonClicked() {
    if (!checking_) {
        CheckFrom(StartOfCurrentHour());
        return;
    }
    // A stop request: the running check ends before its next entry.
    running_ = false;
    cmdCheckDatabase->setText(kIdleCaption);
    // Stays disabled until EndCheck, since checking_ is still true and the check has yet to return
    // to its loop.
    cmdCheckDatabase->setEnabled(false);
}

// The label is painted at once, then waiting events are handled: a cancel click, a close or a tick
// can all run before this returns. Callers must expect running_ to have changed, and CheckFrom
// also tests that the window still exists.
void frmRundownSoundMover::SetProgress(const QString& text) {
    lblProgress->setText(text);
    lblProgress->repaint();
    QApplication::processEvents();
}

void frmRundownSoundMover::CheckFrom(const tySerialDate& start, bool automatic) {
    if (checking_ || !station_ || !destination_ || !Tool().ToolPlaySysAudio) return;
    // checking_ stays true until the check has really ended, while running_ may drop earlier to
    // ask for that end. One flag could not both stop the loop and keep a new check out.
    checking_ = running_ = true;
    failures_.clear();
    checkedCarts_.clear();
    lblProgress->setToolTip(QString());
    cmdCheckDatabase->setText(QStringLiteral("Cancel"));
    // Becomes null if the window is destroyed while events are processed or a problem is shown.
    // From then on no member may be touched, which is why those exits return without EndCheck.
    const QPointer<frmRundownSoundMover> self(this);
    try {
        SetProgress(QStringLiteral("Checking Log"));
        if (!self) return;
        QString unreadable;
        const std::vector<std::shared_ptr<cLogItem>> entries =
            CollectAudioEntries(*station_, start, settings_.NumberHours, &unreadable);
        SetProgress(QStringLiteral("Found ") + QString::number(entries.size()) + QStringLiteral(" audio items"));
        if (!self) return;
        // The entries found before a row that cannot be read are still
        // copied; the rest of the hours were not checked, and that is said.
        for (const auto& entry : entries) {
            if (!running_) break;
            CheckEntry(*entry);
            if (!self) return;
        }
        // Also reached after a cancel, so failures met up to that point are still shown.
        if (!failures_.isEmpty()) {
            ShowProblem(QStringLiteral("bringing the destination Cartbank up to date: ") +
                            QString::number(failures_.size()) + QStringLiteral(" cart(s) are not"),
                        failures_.join(u'\n'), automatic);
            if (!self) return;
        }
        if (!unreadable.isEmpty()) {
            ShowProblem(QStringLiteral("checking the log for needed audio files: the log after this entry was not "
                                       "checked"),
                        unreadable, automatic);
            if (!self) return;
        }
    } catch (...) {
        // An unexpected failure ends the check; the window goes back to idle.
        LogEscapedError("frmRundownSoundMover.CheckDatabase");
        ShowProblem(QStringLiteral("checking the log for needed audio files"), EscapedErrorText(), automatic);
        if (!self) return;
    }
    // Caught exceptions arrive here as well; without this call checking_ would stay true, and the
    // window could neither check again nor close.
    EndCheck();
}

// Brings one cart up to date in a fixed order: cheap comparisons first, then the user's right,
// then the claim, a second reading, the audio and last the record. Each way out adds at most one
// line to failures_, so its size is the number of carts that failed.
void frmRundownSoundMover::CheckEntry(const cLogItem& entry) {
    iPlaySysAudio& source = *Tool().ToolPlaySysAudio;
    const QString reference = entry.HDReference;
    if (!source.IsHDReferenceValid(reference)) return;
    enHDInfoLevel sourceLevel = hiilBasic;
    enHDInfoLevel destinationLevel = hiilBasic;
    const std::shared_ptr<cHardDiskItem> from = source.GetHDItem(reference, sourceLevel);
    std::shared_ptr<cHardDiskItem> to = destination_->GetHDItem(reference, destinationLevel);
    if (!from || !to) return;
    // Once a check: a second entry of the same cart finds it as the first left it.
    if (checkedCarts_.contains(from->Reference)) return;
    // Noted before the comparison, so a cart that is refused or fails is not tried again for a
    // later entry of the same check. The next check clears the set and tries it anew.
    checkedCarts_.insert(from->Reference);
    // Either difference is enough. With equal files but change counts of 7 and 5, only the record
    // is written; the counts are tested for being unequal, so a higher one in the destination is
    // replaced too.
    if (!AudioNeedsCopy(from->AudioFileName, to->AudioFileName) && from->ChangeCount == to->ChangeCount) return;

    const QString cart = QStringLiteral("cart ") + from->Reference;
    // Only a cart the logged-in user may edit is written.
    if (!Tool().ToolEngine || !Tool().ToolEngine->CanEditHDItem(to->Reference, false)) {
        failures_ << cart + QStringLiteral(": you may not edit this cart; it was left as it is");
        return;
    }
    // The destination cart is changed under its claim, the one every other
    // program that changes a cart of that Cartbank takes, and is read again
    // inside it: an import there meanwhile is never mixed with this copy.
    bool inUse = false;
    // Held until this method returns, so it covers the copy and the record together. The early
    // returns below release it without further steps.
    const std::unique_ptr<HDItemClaim> claim = destination_->ClaimHDItem(to->Reference, inUse);
    if (!claim) {
        const QString refusal = destination_->HDItemWriteRefusal(to->Reference);
        failures_ << cart + (inUse ? QStringLiteral(": another program is changing it in the destination Cartbank; "
                                                    "it was left as it is")
                                   : QStringLiteral(": it could not be held for the copy") +
                                         (refusal.isEmpty() ? QString() : QStringLiteral(" (") + refusal + u')') +
                                         QStringLiteral("; it was left as it is"));
        return;
    }
    destinationLevel = hiilBasic;
    to = destination_->GetHDItem(reference, destinationLevel);
    if (!to) return;

    bool copied = false;
    // Compared again with the fresh reading: if another program brought the audio up to date
    // before the claim was taken, no copy is made and copied stays false.
    if (AudioNeedsCopy(from->AudioFileName, to->AudioFileName)) {
        SetProgress(QStringLiteral("Copying cart ") + from->Reference + QStringLiteral("..."));
        // The copy goes to a temporary file beside the destination (beside
        // the file a link points to), keeps the source's modification time
        // and replaces the old audio only once it is complete.
        const QString caption = QStringLiteral("Copying Cart ") + from->Reference + QStringLiteral("...");
        QString reason;
        copied = helpers::Files().CopyFileWithProgress(from->AudioFileName, to->AudioFileName, caption, reason) == 0;
        // Without its audio the source's record would describe audio the
        // destination does not hold: the cart stays as it was.
        if (!copied) {
            failures_ << cart + QStringLiteral(": its audio could not be copied (") + reason +
                             QStringLiteral("); the destination cart was left as it was");
            return;
        }
    }
    // New audio needs its record even when the change counts agree. If the second reading shows
    // the cart is current in both respects, nothing is written.
    if (copied || from->ChangeCount != to->ChangeCount) {
        SetProgress(QStringLiteral("Updating cart ") + from->Reference + QStringLiteral("..."));
        const int32_t result = destination_->SaveHDItem(to->Reference, *from, hiilBasic, true, false);
        if (result != 0) {
            const QString refusal = destination_->HDItemWriteRefusal(to->Reference);
            // The most telling reason wins: the store's refusal, then the text for the error
            // number, then the bare number. A result of 9999 with neither text reads "error 9999".
            const QString why = !refusal.isEmpty()                      ? refusal
                                : !RuntimeErrorText(result).isEmpty() ? RuntimeErrorText(result)
                                                                       : QStringLiteral("error %1").arg(result);
            // The two wordings differ because after a copy the destination holds new audio beside
            // its old record, and the user needs the file's name to find it.
            failures_ << cart +
                             (copied ? QStringLiteral(": its audio was copied to ") +
                                           platform::paths::ToNative(to->AudioFileName) +
                                           QStringLiteral(", but its record could not be written (")
                                     : QStringLiteral(": its record could not be written (")) +
                             why + QStringLiteral("); the destination holds its old record");
        }
    }
}

// The flags are cleared after SetProgress, whose event handling could otherwise let a tick or a
// click start a new check inside this one. A late cancel click there disables the button, and the
// last line enables it again.
void frmRundownSoundMover::EndCheck() {
    // A check that left carts out of date says so until the next one starts;
    // the tip lists each with its reason.
    SetProgress(failures_.isEmpty() ? QString()
                                    : QString::number(failures_.size()) + QStringLiteral(" cart(s) not up to date"));
    lblProgress->setToolTip(failures_.join(u'\n'));
    checking_ = running_ = false;
    cmdCheckDatabase->setText(kIdleCaption);
    cmdCheckDatabase->setEnabled(true);
}

int RundownSoundMoverMain() {
    frmRundownSoundMover window;
    // A failed Load gives exit code 1 without showing the window, and its destructor releases
    // whatever was opened.
    if (!window.Load()) return 1;
    window.show();
    QApplication::exec();
    return 0;
}

} // namespace orvale
