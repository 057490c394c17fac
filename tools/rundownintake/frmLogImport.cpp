#include "tools/rundownintake/frmLogImport.h"
#include "Common/General/DebugLog.h"
#include "components/directory/DirectoryObject.h"
#include "components/helpers/DateTimeHelper.h"
#include "components/helpers/FileHelper.h"
#include "components/helpers/RegistryHelper.h"
#include "engine/controls/uDateRange.h"
#include "engine/controls/uPanel3.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/cOrvale3Settings.h"
#include "engine/stationdb/cLogItem.h"
#include "engine/stationdb/cStationDatabase.h"
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/dao/Database.h"
#include "platform/UiService.h"
#include "tools/common/forms/frmAbout.h"
#include "tools/common/forms/frmLogImportProgress.h"
#include "tools/common/forms/frmPrintPreview.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/common/frame/LogImportHold.h"
#include "tools/common/frame/ToolOutcome.h"
#include "tools/common/frame/ToolRights.h"
#include "tools/common/frame/frmSplash.h"
#include "tools/rundownintake/ImportReports.h"
#include "tools/rundownintake/IntakeRun.h"
#include "tools/rundownintake/cRundownIntakes.h"
#include "tools/rundownintake/frmLogImportSettings.h"
#include "tools/rundownintake/frmLogViewer.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <map>

namespace orvale {

namespace {

constexpr int32_t kApplicationNumber = 4;
constexpr int32_t kEarliestDay = 38353;   // 1 January 2005
constexpr int32_t kLatestDay = 50000;     // 21 November 2036
const QString kCaption = QStringLiteral("Orvale Rundown Intake");
const QString kNoDatabase = QStringLiteral("You must select a valid Station Database");

int Twips(int twips) { return twips / 15; }

QString Text14(const tySerialDate& date) { return helpers::DateTime().SerialDateText(date); }

tySerialDate Plus(const tySerialDate& date, float seconds) { return helpers::DateTime().AddSeconds(date, seconds); }

double Span(const tySerialDate& from, const tySerialDate& to) {
    return helpers::DateTime().DateOfSerialDate(to) - helpers::DateTime().DateOfSerialDate(from);
}

bool CommandLineHas(const QString& word) { return ToolCommandLine().contains(word, Qt::CaseInsensitive); }

int32_t ToolNumber(const QString& name, int32_t fallback) {
    return helpers::Registry().ReadRegistryNumber(helpers::HKEY_LOCAL_MACHINE, kRundownIntakeKey, name, fallback);
}

const QString kNoMusicLogs = QStringLiteral(
    "No valid log entries were found. This may be due to one of the following reasons:\n\n"
    "No Log files could be found,\nLog files were found, but had no entries in them,\n\n"
    "You should check your settings, and re-export from your scheduling program.\n\n"
    "There is therefore nothing to import.");

const QString kNothingNew = QStringLiteral(
    "Valid Music Log files have been found, but they don't contain any songs/links that are 'after' the ones already "
    "in the Scheduled Log.\nThis may be due to one of the following reasons:\n\n"
    "You may not have \"Exported\" or \"Sent\" any new logs from your Scheduler,\n"
    "You may be filling in a hole in your Scheduled Log,\n\n"
    "You may need to check your settings, or re-export from your music scheduling program if nescessary.\n\n"
    "The Rundown Intake has therefore defaulted to the dates of the latest dated log file found.\n");

const QString kNoAdvertLogs = QStringLiteral(
    "No valid advert logs were found. This may be due to one of the following reasons:\n\n"
    "No Log files could be found,\nLog files were found, but had no entries in them,\n\n"
    "You should check your settings, and re-export from your advert scheduling program.\n\n"
    "There is therefore nothing to import.");

bool AskTwice(const QString& first, const QString& second) {
    const int style = platform::mb::YesNo | platform::mb::Question | platform::mb::DefaultButton2;
    return platform::Ui().MsgBox(first, style) == platform::mb::Yes &&
           platform::Ui().MsgBox(second, style) == platform::mb::Yes;
}

} // namespace

// The runs let pending window events through (the progress window repaints),
// so while one is under way the menus are unavailable, the commands and the
// buttons do nothing and a close of the window is refused: nothing can close
// the database under a run or start a second one inside it.
class frmLogImport::BusyGuard {
public:
    explicit BusyGuard(frmLogImport& window) : window_(window) {
        if (window_.busy_++ == 0) window_.menuBar()->setEnabled(false);
    }
    ~BusyGuard() {
        if (--window_.busy_ == 0) window_.menuBar()->setEnabled(true);
    }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    frmLogImport& window_;
};

std::shared_ptr<cStationDatabase>& ToolStationDatabase() {
    static std::shared_ptr<cStationDatabase> database;
    return database;
}

bool WriteDirectoryEvent(int32_t Code, const QString& Message, const QString& Detail, int32_t Result) {
    const auto& directory = Tool().ToolDirectory;
    if (!directory || !directory->EventLog()) return false;
    return directory->EventLog()->AddEvent(kApplicationNumber, Code, Message, Detail, Result, 0) != 0;
}

frmLogImport::frmLogImport(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmLogImport"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xFF));   // &H00FFC0C0&
    setPalette(pal);
    setAutoFillBackground(true);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(Twips(120), Twips(120), Twips(120), Twips(120));

    pnlImportRange_ = new uPanel3(central);
    pnlImportRange_->setObjectName(QStringLiteral("pnlImportRange"));
    auto* panelLayout = new QVBoxLayout(pnlImportRange_);
    panelLayout->setContentsMargins(Twips(90), Twips(90), Twips(90), Twips(90));
    auto* frame = new QGroupBox(QStringLiteral("Current Log Information:"), pnlImportRange_);
    auto* frameLayout = new QVBoxLayout(frame);
    auto* musicCaption = new QLabel(QStringLiteral("'Hours' are in the Scheduled Log for:"), frame);
    lblMusicScheduled_ = new QLabel(frame);
    lblMusicScheduled_->setObjectName(QStringLiteral("lblMusicScheduled"));
    lblMusicScheduled_->setAlignment(Qt::AlignCenter);
    // Wide enough for the two moments the label shows.
    lblMusicScheduled_->setMinimumWidth(
        lblMusicScheduled_->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00:00 to 0000-00-00 00:00:00")) + 8);
    auto* advertCaption = new QLabel(QStringLiteral("'Adverts' are in the Scheduled Log until:"), frame);
    lblAdvertsScheduled_ = new QLabel(frame);
    lblAdvertsScheduled_->setObjectName(QStringLiteral("lblAdvertsScheduled"));
    lblAdvertsScheduled_->setAlignment(Qt::AlignCenter);
    for (QWidget* w : {static_cast<QWidget*>(musicCaption), static_cast<QWidget*>(lblMusicScheduled_),
                       static_cast<QWidget*>(advertCaption), static_cast<QWidget*>(lblAdvertsScheduled_)})
        frameLayout->addWidget(w);
    panelLayout->addWidget(frame);
    dtImportRange_ = new uDateRange(pnlImportRange_);
    dtImportRange_->setObjectName(QStringLiteral("dtImportRange"));
    panelLayout->addWidget(dtImportRange_);
    layout->addWidget(pnlImportRange_);

    auto* buttons = new QGridLayout;
    const QStringList captions = {QStringLiteral("Import Music"), QStringLiteral("Import Adverts"),
                                  QStringLiteral("Import Music and Adverts")};
    for (int i = 0; i < 3; ++i) {
        auto* button = new uPanel3(central);
        button->setObjectName(QStringLiteral("cmdImport%1").arg(i + 1));
        button->SetStyle(p3sButton);
        button->SetCaption(captions[i]);
        button->setMinimumHeight(Twips(495));
        cmdImport_[i] = button;
        const int16_t index = static_cast<int16_t>(i + 1);
        connect(button, &uPanel3::Click, this, [this, index] { ImportClicked(index); });
    }
    buttons->addWidget(cmdImport_[0], 0, 0);
    buttons->addWidget(cmdImport_[1], 0, 1);
    buttons->addWidget(cmdImport_[2], 1, 0, 1, 2);
    layout->addLayout(buttons);
    layout->addStretch(1);
    setCentralWidget(central);

    connect(dtImportRange_, &uDateRange::StartChanged, this, &frmLogImport::UpdateButton);
    connect(dtImportRange_, &uDateRange::EndChanged, this, &frmLogImport::UpdateButton);
    // The range control grows while its calendar is open: the panel and the
    // fixed-size window take the height it now needs, and give it back after.
    connect(dtImportRange_, &uDateRange::Resize, this, [this] {
        centralWidget()->layout()->activate();
        setFixedSize(width(), std::max(Twips(5295), sizeHint().height()));
    });
    tySerialDate earliest{kEarliestDay, 0.0f}, latest{kLatestDay, 86399.99f};
    dtImportRange_->SetEarliestDate(earliest);
    dtImportRange_->SetLatestDate(latest);

    buildMenus();
    progress_ = new frmLogImportProgress(this);
    // The designed size, or what the menus and the content need in this font.
    const QSize hint = sizeHint();
    setFixedSize(std::max({Twips(4575), hint.width(), menuBar()->sizeHint().width()}),
                 std::max(Twips(5295), hint.height()));
}

frmLogImport::~frmLogImport() { Shutdown(); }

QAction* frmLogImport::addItem(QMenu* menu, const QString& text, const QString& name, void (frmLogImport::*slot)()) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void frmLogImport::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    addItem(file, QStringLiteral("&Scan available Log files for new date range"), QStringLiteral("mnuScanLogFiles"),
            &frmLogImport::onScanLogFiles);
    file->addSeparator();
    QAction* exit = file->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* log = menuBar()->addMenu(QStringLiteral("Scheduled &Log"));
    addItem(log, QStringLiteral("&Empty the Song and Link Information from the 'Database'"),
            QStringLiteral("mnuEmptyDatabase"), &frmLogImport::onEmptyDatabase);
    log->addSeparator();
    addItem(log, QStringLiteral("&Remove Entries for the Date and Time range given below"),
            QStringLiteral("mnuRemoveRange"), &frmLogImport::onRemoveRange);
    addItem(log, QStringLiteral("Remove &ALL the Entries from the log"), QStringLiteral("mnuRemoveAll"),
            &frmLogImport::onRemoveAll);
    log->addSeparator();
    addItem(log, QStringLiteral("Remove and then re-&send the Date and Time range below"), QStringLiteral("mnuReSendLog"),
            &frmLogImport::onReSendLog);

    QMenu* adverts = menuBar()->addMenu(QStringLiteral("&Advert Log"));
    QMenu* view = adverts->addMenu(QStringLiteral("&View Log"));
    addItem(view, QStringLiteral("&Start Date"), QStringLiteral("mnuViewLogStartDate"), &frmLogImport::onViewStart);
    addItem(view, QStringLiteral("&End Date"), QStringLiteral("mnuViewLogEndDate"), &frmLogImport::onViewEnd);
    addItem(view, QStringLiteral("&Other Date"), QStringLiteral("mnuViewLogOtherDate"), &frmLogImport::onViewOther);
    adverts->addSeparator();
    addItem(adverts, QStringLiteral("&Remove Adverts for the Date and Time range given below"),
            QStringLiteral("mnuRemoveAds"), &frmLogImport::onRemoveAds);
    addItem(adverts, QStringLiteral("Remove and then Re-&send the adverts for the Date and Time range below"),
            QStringLiteral("mnuResendAds"), &frmLogImport::onResendAds);

    mnuSettings_ = menuBar()->addMenu(QStringLiteral("Settin&gs"));
    mnuSettings_->setObjectName(QStringLiteral("mnuSettings"));
    addItem(mnuSettings_, QStringLiteral("&Log Import Settings"), QStringLiteral("mnuLogImportSettings"),
            &frmLogImport::onLogImportSettings);
    addItem(mnuSettings_, QStringLiteral("&Station Database Settings"), QStringLiteral("mnuDatabaseSettings"),
            &frmLogImport::onDatabaseSettings);
    addItem(mnuSettings_, QStringLiteral("&Orvale Settings"), QStringLiteral("mnuOrvaleSettings"),
            &frmLogImport::onOrvaleSettings);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    addItem(help, QStringLiteral("&Update Information"), QStringLiteral("mnuUpdateInfo"), &frmLogImport::onUpdateInfo);
    addItem(help, QStringLiteral("&About"), QStringLiteral("mnuAbout"), &frmLogImport::onAbout);
}

QAction* frmLogImport::MenuItem(const QString& name) const { return findChild<QAction*>(name); }

void frmLogImport::SetImporters(std::shared_ptr<iRundownIntake> music, std::shared_ptr<iRundownIntake> adverts) {
    MusicIntake_ = std::move(music);
    AdvertIntake_ = std::move(adverts);
}

void frmLogImport::createImporters() {
    if (!MusicIntake_) MusicIntake_ = std::make_shared<cMusicRundownIntake>(ToolStationDatabase(), progress_);
    if (!AdvertIntake_) AdvertIntake_ = std::make_shared<cAdvertRundownIntake>(ToolStationDatabase(), progress_);
}

void frmLogImport::tell(const QString& text, int style) {
    if (unattended_) WriteDebugLog(text, 5);
    else platform::Ui().MsgBox(text, style);
}

// ---- start-up and shut-down

// The error report of an unattended run belongs to that run, however early
// it stops: the report of an earlier run is removed as the run starts, and
// what the run names as not done before, between or after its imports (the
// database, the rights, a folder not set, a refused import) is kept in it
// with the imports' own problems.  A window run's report is that of its
// last import, which starts it afresh.
frmLogImport::enStartup frmLogImport::Startup() {
    reportFrom_ = ToolNotDoneCount();
    const enStartup outcome = startUp();
    if (outcome == enStartup::Failed) keepRunProblems();
    return outcome;
}

void frmLogImport::beginRunReport() {
    // the install folder is known once the tool frame has made the engine
    if (!ToolUnattended() || InstallFolder().isEmpty()) return;
    rundownintake::cImportReports(rundownintake::ProgramFolder()).Prepare();
}

void frmLogImport::keepRunProblems() {
    if (!ToolUnattended() || InstallFolder().isEmpty()) return;
    const rundownintake::cImportReports reports(rundownintake::ProgramFolder());
    QFile file(platform::paths::ToNative(reports.ErrorReport()));
    const QString kept = file.open(QIODevice::ReadOnly) ? platform::codepage::FromAnsi(file.readAll()) : QString();
    file.close();
    const QStringList lines = ToolNotDoneLines();
    for (qsizetype i = reportFrom_; i < lines.size(); ++i)
        if (!kept.contains(lines[i])) reports.KeepProblem(lines[i]);
    reportFrom_ = int32_t(lines.size());
}

frmLogImport::enStartup frmLogImport::startUp() {
    started_ = true;
    const bool initialised = InitialiseTool(-1, true, QString());
    beginRunReport();
    if (!initialised) return enStartup::Failed;
    const tyApplicationInfo& app = ToolApplication();
    const auto& engine = Tool().ToolEngine;
    const auto profile = engine ? engine->Settings() : nullptr;
    const auto& directory = Tool().ToolDirectory;
    if (!engine || !profile || !directory ||
        directory->Login(kApplicationNumber, app.ProductName, profile->StartupAttemptAutoLogin) != 0)
        return enStartup::Failed;

    const tyToolRights rights = CurrentUserRights(directory.get());
    if (!rights.EditScheduledLog) {
        platform::Ui().MsgBox(QStringLiteral("You do not have the correct Permissions to Edit the Scheduled Log so you "
                                             "cannot use the ") + app.ProductName,
                              platform::mb::Critical);
        return enStartup::Failed;
    }
    mnuSettings_->menuAction()->setVisible(rights.AdministerSettingsAndDatabases);
    MenuItem(QStringLiteral("mnuOrvaleSettings"))->setEnabled(rights.EditWorkstationSettings);

    // Unattended runs never stop at a message box or the preview.
    unattended_ = (CommandLineHas(QStringLiteral("/AUTO")) && CommandLineHas(QStringLiteral("/QUIT"))) ||
                  Tool().ToolSilent;
    const QString folder = profile->ScheduledLogsLocation();
    QString name = ToolSwitchValue(QStringLiteral("/DATABASE"));
    if (name.isEmpty() && profile->StartupOpenStationDatabase == osdSpecified) {
        name = profile->DefaultStationDatabase;
        if (!helpers::Files().FileExists(folder + QStringLiteral("\\") + name)) name.clear();
    }
    if (name.isEmpty()) {
        if (Tool().Splash) Tool().Splash->SetCurrentAction(QStringLiteral("Choosing Station Database..."));
        name = engine->ChooseDatabase(folder, kStationDatabaseType, rights.AdministerSettingsAndDatabases, this, nullptr);
    }
    if (name.isEmpty()) {
        ReportNotDone(QStringLiteral("the station database"), QStringLiteral("none was named with /DATABASE or chosen"));
        if (!rights.AdministerSettingsAndDatabases)
            tell(QStringLiteral("Your System Administrator must create a Station Database before you can use this Tool"),
                 platform::mb::Exclamation);
        return enStartup::Failed;
    }

    auto database = std::make_shared<cStationDatabase>();
    database->SetOrvale(engine);
    database->SetPlayoutSysAudio(Tool().ToolPlaySysAudio);
    database->SetAudioSettings(Tool().ToolAudioSettings);
    database->SetSilentMode(unattended_);
    // An unattended run waits for another program's lock on the database
    // as long as for another import, then ends (a user is asked by nobody).
    if (unattended_) platform::dao::SetLockWaitMilliseconds(cLogImportHold::WaitSeconds() * 1000);
    if (database->OpenStationDatabase(folder + QStringLiteral("\\") + name, QString()) != 0) {
        const QString path = folder + QStringLiteral("\\") + name;
        ReportNotDone(path, helpers::Files().FileExists(path) ? QStringLiteral("the station database could not be opened")
                                                              : QStringLiteral("the station database does not exist"));
        return enStartup::Failed;
    }
    ToolStationDatabase() = database;
    createImporters();
    setWindowTitle(kCaption + QStringLiteral(" - ") + database->Description());

    if (Tool().Splash) Tool().Splash->SetCurrentAction(QStringLiteral("Reading Last Scheduled Information..."));
    ReadLogDetails(ToolNumber(QStringLiteral("WarnAtStartup"), 1) == 0 || unattended_);

    if (CommandLineHas(QStringLiteral("/AUTO"))) {
        ImportClicked(3);
        if (CommandLineHas(QStringLiteral("/QUIT"))) {
            keepRunProblems();
            UnloadSplash();
            return enStartup::Finished;
        }
    }
    UnloadSplash();
    return enStartup::Running;
}

void frmLogImport::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    for (auto it = viewers_.rbegin(); it != viewers_.rend(); ++it)
        if (*it) delete it->data();
    viewers_.clear();
    if (progress_) progress_->hide();
    if (auto& database = ToolStationDatabase()) {
        database->CloseStationDatabase();
        database.reset();
    }
    MusicIntake_.reset();
    AdvertIntake_.reset();
    if (started_) {
        UnloadSplash();
        TerminateTool();
    }
}

void frmLogImport::closeEvent(QCloseEvent* event) {
    if (busy_) {
        event->ignore();
        return;
    }
    Shutdown();
    event->accept();
}

// ---- reading the log and the log files

void frmLogImport::ReadLogDetails(bool SilentMode) {
    WriteDebugLog(QStringLiteral("Started ReadLogDetails - SilentMode=") +
                      (SilentMode ? QStringLiteral("True") : QStringLiteral("False")),
                  5, dmIndent);
    const auto database = ToolStationDatabase();
    if (!database) {
        WriteDebugLog(QStringLiteral("Exiting ReadLogDetails - no Station Database"), 5, dmOutdent);
        return;
    }
    const BusyGuard busy(*this);
    const rundownintake::cRunHold hold(database.get());
    platform::Ui().SetWaitCursor(true);
    progress_->SetOverallProcessValue(0);
    progress_->SetCurrentTask(QStringLiteral(" "));
    progress_->SetCurrentProcess(QString());
    progress_->SetOverallProcess(QStringLiteral(" Reading Scheduled Log"));
    progress_->Clear(QString(), QString());
    progress_->show();
    QCoreApplication::processEvents();

    const int32_t role = ToolNumber(QStringLiteral("Role"), 1);
    sdLogStart_ = sdLogEnd_ = sdAdvertsEnd_ = tySerialDate{0, 0.0f};
    lblMusicScheduled_->clear();
    lblAdvertsScheduled_->clear();
    const tySerialDate tomorrowStart{rundownintake::TodayNumber() + 1, 0.0f};
    const tySerialDate tomorrowEnd = Plus(tomorrowStart, 86399.99f);

    progress_->SetCurrentProcess(QStringLiteral("Searching for Date ranges"));
    progress_->SetCurrentTask(QStringLiteral("Finding first log item"));
    WriteDebugLog(QStringLiteral("Reading first Log Item"), -1);
    // A first or last row that cannot be read is named, and its reference
    // still tells where the log begins or ends: the log is not empty, and
    // the hours in it are not imported again.
    QString unreadable;
    const auto referenceOf = [&](const std::shared_ptr<cLogItem>& entry) {
        if (entry) return entry->Reference;
        if (unreadable.isEmpty()) unreadable = database->LogReadError();
        return database->LogReadErrorReference();
    };
    std::shared_ptr<cLogItem> last;
    if (const double first = referenceOf(database->GetFirstLogItem(0, false)); first > 0) {
        sdLogStart_ = cStationDatabase::GetHourStartSD(first);
        progress_->SetCurrentProcessValue(50);
        progress_->SetCurrentTask(QStringLiteral("Finding last log item"));
        WriteDebugLog(QStringLiteral("Reading Last Log Item"), -1);
        last = database->GetLastLogItem(0, false);
        if (const double end = referenceOf(last); end > 0) {
            // the walk for adverts starts at the last entry that can be read
            if (!last) last = database->GetPreviousLogItem(end, false);
            sdLogEnd_ = Plus(cStationDatabase::GetHourStartSD(end), 3599.99f);
            progress_->SetCurrentProcessValue(100);
            lblMusicScheduled_->setText(Text14(sdLogStart_) + QStringLiteral(" to ") + Text14(sdLogEnd_));
        }
    }
    if (sdLogEnd_.SerialDate == 0) {
        sdLogStart_ = tySerialDate{0, 0.0f};
        lblMusicScheduled_->setText(unreadable.isEmpty() ? QStringLiteral("(Log is Empty)")
                                                         : QStringLiteral("(Log cannot be read)"));
        WriteDebugLog(QStringLiteral("No Log item read"), -1);
    }
    lblMusicScheduled_->setToolTip(unreadable);
    if (!unreadable.isEmpty()) {
        WriteDebugLog(unreadable, 5, dmNone);
        // said once per run, unattended or not
        if (unreadable != unreadableSaid_) {
            unreadableSaid_ = unreadable;
            if (unattended_) ReportNotDone(QStringLiteral("the Scheduled Log"), unreadable);
            else if (!SilentMode) platform::Ui().MsgBox(unreadable, platform::mb::Exclamation);
        }
    }
    if (sdLogStart_.SerialDate > 0 && last) walkForAdverts(last);
    UpdateButton();

    progress_->SetOverallProcessValue(60);
    tySerialDate musicStart{99999, 0.0f}, musicEnd{0, 0.0f};
    if (!MusicIntake_ || !MusicIntake_->ScanLogFilesForDateRanges(musicStart, musicEnd)) {
        musicStart = tomorrowStart;
        musicEnd = tomorrowEnd;
        if (!SilentMode && role != 2) platform::Ui().MsgBox(kNoMusicLogs, platform::mb::Exclamation);
    } else if (!helpers::DateTime().IsEarlier(sdLogEnd_, musicEnd)) {
        // Everything up to the newest music log is in: propose that file's own range.
        MusicIntake_->ScanLogFileForDateRange(MusicIntake_->GetImportLogFileName(musicEnd.SerialDate), musicStart,
                                              musicEnd);
        if (!SilentMode && role != 2) platform::Ui().MsgBox(kNothingNew, platform::mb::Information);
    }

    progress_->SetOverallProcessValue(80);
    tySerialDate advertStart{99999, 0.0f}, advertEnd{0, 0.0f};
    if (!AdvertIntake_ || !AdvertIntake_->ScanLogFilesForDateRanges(advertStart, advertEnd)) {
        advertStart = tomorrowStart;
        advertEnd = tomorrowEnd;
        if (role == 2 && !SilentMode) platform::Ui().MsgBox(kNoAdvertLogs, platform::mb::Exclamation);
    }

    tySerialDate rangeStart = tomorrowStart, rangeEnd = tomorrowEnd;
    if (role != 2) {
        rangeStart = musicStart;
        rangeEnd = musicEnd;
        if (sdLogEnd_.SerialDate > 0 && helpers::DateTime().IsLater(musicEnd, sdLogEnd_))
            rangeStart = Plus(sdLogEnd_, 3600.0f);
    } else if (sdAdvertsEnd_.SerialDate > 0) {
        rangeStart = Plus(sdAdvertsEnd_, 3600.0f);
        rangeEnd = advertEnd;
    }
    dtImportRange_->SetStartDate(rangeStart);
    dtImportRange_->SetEndDate(rangeEnd);

    progress_->SetCurrentProcessValue(100);
    progress_->SetOverallProcessValue(100);
    helpers::DateTime().WaitSeconds(0.2);
    progress_->hide();
    platform::Ui().SetWaitCursor(false);
    WriteDebugLog(QStringLiteral("Finished ReadLogDetails"), 5, dmOutdent);
}

// From the last item of the log back, hour by hour, to the latest hour whose
// adverts were pushed; the walk stops at an hour whose start entry is missing
// and at the log's first entry.  The hour's text is made once for the
// progress and the label, the trace lines only when the debug log takes them.
void frmLogImport::walkForAdverts(const std::shared_ptr<cLogItem>& last) {
    const auto database = ToolStationDatabase();
    progress_->SetOverallProcessValue(20);
    progress_->SetCurrentProcessValue(0);
    progress_->SetCurrentTask(QString());
    WriteDebugLog(QStringLiteral("Starting looking for Log Items"), 5, dmIndent);
    WriteDebugLog(QStringLiteral("Moving to Last Item in Log"), -1);
    const double whole = Span(sdLogStart_, sdLogEnd_);
    const bool tracing = DebugLogWants(-1);
    for (auto item = last; item;) {
        if (tracing)
            WriteDebugLog(QStringLiteral("Finding Last Log Items Hour Start (") +
                              QString::number(item->Reference, 'f', 10) + QStringLiteral(")"),
                          -1);
        const auto hourStart = database->GetHourStartLogItem(item->Reference);
        if (!hourStart) {
            WriteDebugLog(QStringLiteral("Hour Start Log item not found"), -1);
            break;
        }
        const tySerialDate hourEnd =
            Plus(tySerialDate{static_cast<int32_t>(std::lround(hourStart->ItemDate)), hourStart->ReferenceTime}, 3599.99f);
        const QString hourEndText = Text14(hourEnd);
        progress_->SetCurrentTask(hourEndText);
        const double walked = whole > 0 ? 100.0 * Span(hourEnd, sdLogEnd_) / whole : 100.0;
        progress_->SetCurrentProcessValue(static_cast<int>(std::clamp(walked, 0.0, 100.0)));
        if (hourStart->ItemFlags & rhsfAdvertsScheduled) {
            sdAdvertsEnd_ = hourEnd;
            lblAdvertsScheduled_->setText(hourEndText);
            if (tracing) WriteDebugLog(QStringLiteral("Found Log item with Adverts ") + hourEndText, -1);
            break;
        }
        WriteDebugLog(QStringLiteral("Moving to previous Log Item"), -1);
        item = database->GetPreviousLogItem(hourStart->Reference, false);
    }
    progress_->SetCurrentProcessValue(100);
    WriteDebugLog(QStringLiteral("Finished looking for Log Items"), 5, dmOutdent);
}

// ---- importing

void frmLogImport::ImportClicked(int16_t Index) {
    if (busy_) return;
    if (!dtImportRange_->CheckDates(unattended_, true, true)) return;
    if (!ToolStationDatabase()) {
        tell(kNoDatabase, platform::mb::Information);
        return;
    }
    // One import at a time per station database: an unattended run waits for
    // another to end (up to a bound), a user is told at once.
    cLogImportHold hold;
    const QString databaseFile = ToolStationDatabase()->Location();
    QString refusal;
    if (!hold.TakeOrExplain(databaseFile, unattended_ ? cLogImportHold::WaitSeconds() : 0, refusal)) {
        if (unattended_) {
            // As every problem of an unattended run: on stderr and in this
            // run's error report.
            rundownintake::cImportReports reports(rundownintake::ProgramFolder());
            reports.Prepare();
            reports.AddError(refusal);
        }
        tell(refusal, platform::mb::Exclamation);
        unattendedOk_ = false;
        importRefused_ = true;
        return;
    }
    // Both imports of "Import Music and Adverts" use the range read now,
    // although the first one reads the log again and moves the proposal.
    tySerialDate start = dtImportRange_->GetStartDate(), end = dtImportRange_->GetEndDate();
    bool ok = false;
    const int32_t failedBefore = ToolNotDoneCount();
    if (Index == 3) {
        // Each import also takes up what earlier runs left behind before the
        // range: hours of music whose write failed, and hours that have
        // empty breaks and no mark (a push that failed, or hours put in by
        // another program), wherever they lie in the log.
        auto* musicIntake = dynamic_cast<cMusicRundownIntake*>(MusicIntake_.get());
        if (musicIntake) musicIntake->SetCatchUpHours(catchUpHours(start, false));
        const bool music = ImportLogs(1, start, end);
        // A database that another program kept locked past the wait ended
        // the music import: the adverts would wait as long again.
        if (musicIntake && musicIntake->StoppedByLock()) {
            unattendedOk_ = false;
            return;
        }
        // The adverts go into every such hour whether or not the music import
        // wrote a new hour.  One report for the whole run: the music
        // problems stay in it.
        auto* advertIntake = dynamic_cast<cAdvertRundownIntake*>(AdvertIntake_.get());
        if (advertIntake) {
            advertIntake->SetCatchUpHours(catchUpHours(start, true));
            advertIntake->SetContinuesReport(true);
        }
        tySerialDate advertsStart = start, advertsEnd = end;
        const bool adverts = ImportLogs(2, advertsStart, advertsEnd);
        if (advertIntake) advertIntake->SetContinuesReport(false);
        ok = adverts && (music || (AdvertIntake_ && AdvertIntake_->HoursWritten() > 0));
        // Hours already in the log are only warnings; a run that wrote
        // nothing at all is said once as what was not done.
        if (!ok && ToolNotDoneCount() == failedBefore)
            ReportNotDone(QString(), QStringLiteral("nothing was imported: no hour of music was new and no hour was "
                                                    "waiting for its adverts"));
    } else {
        ok = ImportLogs(Index, start, end);
    }
    if (!ok) unattendedOk_ = false;
}

std::vector<tySerialDate> frmLogImport::catchUpHours(const tySerialDate& start, bool adverts) const {
    // From the hour under way on (an hour gone by is not taken up), wherever
    // the log starts: hours that failed at an earlier run's start lie before
    // the log's first hour.  For adverts never before the first advert log
    // there is.  Up to the range's first hour.
    std::vector<tySerialDate> hours;
    const auto database = ToolStationDatabase();
    if (!database || sdLogStart_.SerialDate <= 0) return hours;
    const auto hourOf = [](tySerialDate moment) {
        moment.SerialTime = std::floor(moment.SerialTime / 3600.0f) * 3600.0f;
        return moment;
    };
    tySerialDate from = hourOf(helpers::DateTime().CurrentSerialDate());
    tySerialDate filesStart{99999, 0.0f}, filesEnd{0, 0.0f};
    if (adverts && AdvertIntake_ && AdvertIntake_->ScanLogFilesForDateRanges(filesStart, filesEnd) &&
        helpers::DateTime().IsEarlier(from, hourOf(filesStart)))
        from = hourOf(filesStart);
    const tySerialDate to = hourOf(start);
    if (!helpers::DateTime().IsEarlier(from, to)) return hours;

    struct tyHourSeen {
        bool Start = false;
        bool Marked = false;
        bool EmptyBreak = false;
        bool Unreadable = false;   // a row of the hour cannot be read: what lies after it is not known
    };
    std::map<std::pair<int32_t, int>, tyHourSeen> seen;
    const auto keyOf = [](const tySerialDate& hour) { return std::make_pair(hour.SerialDate, int(hour.SerialTime / 3600)); };
    // The hour starts and the adverts of that span, in one read; a row that
    // cannot be read is passed by, its hour noted, and the read goes on
    // after it, so that the hours beyond it are taken up too.
    bool complete = false;
    std::vector<std::shared_ptr<cLogItem>> entries;
    const double toReference = cStationDatabase::GetFirstReferenceSD(to);
    for (double fromReference = cStationDatabase::GetFirstReferenceSD(from);;) {
        auto part = database->GetLogItemsBetween(fromReference, toReference, false, &complete, {litHourStart, litAdvert});
        entries.insert(entries.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
        const double unreadable = complete ? 0.0 : database->LogReadErrorReference();
        // the log that cannot be read, or a row whose reference cannot be: nothing more is known
        if (!(unreadable >= fromReference && unreadable < toReference)) break;
        seen[keyOf(cStationDatabase::GetHourStartSD(unreadable))].Unreadable = true;
        fromReference = std::nextafter(unreadable, toReference);
    }
    for (const auto& entry : entries) {
        tyHourSeen& hour = seen[keyOf(cStationDatabase::GetHourStartSD(entry->Reference))];
        if (entry->ItemType == litHourStart) {
            hour.Start = true;
            hour.Marked = (entry->ItemFlags & rhsfAdvertsScheduled) != 0;
        } else if (entry->ItemStatus == rstBad) {
            hour.EmptyBreak = true;
        }
    }
    // Past a row whose place cannot be read (or a log that cannot be read)
    // nothing is known: no hour there is taken for missing.
    tySerialDate known = to;
    if (!complete)
        known = entries.empty() ? from : cStationDatabase::GetHourStartSD(entries.back()->Reference);
    for (tySerialDate hour = from; helpers::DateTime().IsEarlier(hour, to); hour = Plus(hour, 3600.0f)) {
        const auto found = seen.find(keyOf(hour));
        // An hour with a row that cannot be read is pushed again (and named
        // again) until the row is mended; it is never taken for missing.
        const bool wanted = adverts ? found != seen.end() && !found->second.Marked &&
                                          (found->second.Unreadable || (found->second.Start && found->second.EmptyBreak))
                                    : (found == seen.end() || (!found->second.Start && !found->second.Unreadable)) &&
                                          helpers::DateTime().IsEarlier(hour, known);
        if (wanted) hours.push_back(hour);
    }
    return hours;
}

bool frmLogImport::ImportLogs(int16_t Index, tySerialDate& sdStart, tySerialDate& sdEnd) {
    const QString detail = Text14(sdStart) + QStringLiteral(" to ") + Text14(sdEnd);
    const bool music = Index == 1;
    const auto& importer = music ? MusicIntake_ : AdvertIntake_;
    if (!importer || !importer->CheckReady()) return false;
    const BusyGuard busy(*this);
    platform::Ui().SetWaitCursor(true);
    setImportEnabled(false);
    const bool result = importer->ImportLogFiles(sdStart, sdEnd);
    WriteDirectoryEvent(music ? 201 : 211, music ? QStringLiteral("Log Added") : QStringLiteral("Log Adverts Added"),
                        detail, result ? 1 : 0);
    setImportEnabled(true);
    platform::Ui().SetWaitCursor(false);
    ReadLogDetails(true);
    return result;
}

void frmLogImport::setImportEnabled(bool enabled) {
    // A button already in that state keeps its face: each new face is drawn
    // whole, and the range control asks again at every change of its dates.
    for (uPanel3* button : cmdImport_)
        if (button->isEnabled() != enabled || button->testAttribute(Qt::WA_ForceDisabled) == enabled)
            button->SetEnabled(enabled);
}

void frmLogImport::UpdateButton() {
    const bool valid = dtImportRange_->CheckDates(true, true, true);
    setImportEnabled(valid);
    for (const char* name : {"mnuReSendLog", "mnuRemoveRange", "mnuRemoveAll"})
        if (QAction* action = MenuItem(QLatin1String(name))) action->setEnabled(valid);
}

// ---- removing

bool frmLogImport::confirmRange(const QString& question, tySerialDate& start, tySerialDate& end) {
    if (busy_ || !dtImportRange_->CheckDates(false, true, true)) return false;
    if (!ToolStationDatabase()) {
        platform::Ui().MsgBox(kNoDatabase, platform::mb::Information);
        return false;
    }
    start = dtImportRange_->GetStartDate();
    end = dtImportRange_->GetEndDate();
    const int style = platform::mb::YesNo | platform::mb::Question | platform::mb::DefaultButton2;
    return platform::Ui().MsgBox(question + QStringLiteral("\nbetween ") + Text14(start) + QStringLiteral(" and ") +
                                     Text14(end),
                                 style) == platform::mb::Yes;
}

bool frmLogImport::RemoveLogRange() {
    tySerialDate start, end;
    if (!confirmRange(QStringLiteral("Are you sure you want to remove all the items from the Scheduled Log "), start,
                      end))
        return false;
    const BusyGuard busy(*this);
    bool removed = false;
    if (ToolStationDatabase()->RemoveFromLog(start, end, QString(168, QLatin1Char('Y')))) {
        platform::Ui().MsgBox(QStringLiteral("The items were removed from the Scheduled Log"), platform::mb::Information);
        removed = true;
    }
    ReadLogDetails(true);
    return removed;
}

bool frmLogImport::RemoveAdvertRange() {
    tySerialDate start, end;
    if (!confirmRange(QStringLiteral("Are you sure you want to remove all the adverts from the Scheduled Log "), start,
                      end))
        return false;
    const BusyGuard busy(*this);
    const bool removed = ToolStationDatabase()->RemoveAdvertsFromBreaks(start, end) != 0;
    ReadLogDetails(true);
    return removed;
}

// ---- menu commands

void frmLogImport::onScanLogFiles() { ReadLogDetails(false); }

void frmLogImport::onEmptyDatabase() {
    if (!ToolStationDatabase()) return;
    if (!AskTwice(QStringLiteral("Are you sure you want to remove ALL of the Song Information from the Song Library?"),
                  QStringLiteral("Are you REALLY sure you want to remove ALL of the Song Information from the Song "
                                 "Library?")))
        return;
    if (ToolStationDatabase()->RemoveDatabaseItems())
        platform::Ui().MsgBox(QStringLiteral("ALL Song and Link information was removed from the 'Database'"),
                              platform::mb::Information);
}

void frmLogImport::onRemoveRange() { RemoveLogRange(); }

void frmLogImport::onRemoveAll() {
    if (!ToolStationDatabase()) return;
    if (!AskTwice(QStringLiteral("Are you sure you want to remove ALL the entries from the Scheduled Log?"),
                  QStringLiteral("Are you REALLY sure you want to remove ALL the entries from the Scheduled Log?")))
        return;
    if (ToolStationDatabase()->RemoveEntireLog())
        platform::Ui().MsgBox(QStringLiteral("ALL entries were removed from the Scheduled Log"), platform::mb::Information);
    ReadLogDetails(true);
}

void frmLogImport::onReSendLog() {
    if (RemoveLogRange()) ImportClicked(1);
}

void frmLogImport::onRemoveAds() { RemoveAdvertRange(); }

void frmLogImport::onResendAds() {
    if (!RemoveAdvertRange()) return;
    handOverHoursNotEmptied();
    ImportClicked(2);
}

void frmLogImport::handOverHoursNotEmptied() {
    auto* advertIntake = dynamic_cast<cAdvertRundownIntake*>(AdvertIntake_.get());
    if (!advertIntake || !ToolStationDatabase()) return;
    std::map<std::pair<int32_t, int>, QString> hours;
    for (const auto& left : ToolStationDatabase()->AdvertHoursNotEmptied())
        hours[{left.Hour.SerialDate, int(left.Hour.SerialTime / 3600)}] =
            left.Reason.isEmpty() ? QString() : QStringLiteral(" (") + left.Reason + QStringLiteral(")");
    advertIntake->SetHoursNotEmptied(std::move(hours));
}

void frmLogImport::openViewer(const tySerialDate* date) {
    auto* viewer = new frmLogViewer(ToolStationDatabase(), this);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewers_.push_back(viewer);
    if (date) viewer->DisplayLog(*date);
    viewer->show();
}

void frmLogImport::onViewStart() {
    if (!dtImportRange_->CheckDates(false, true, false)) return;
    const tySerialDate start = dtImportRange_->GetStartDate();
    openViewer(&start);
}

void frmLogImport::onViewEnd() {
    if (!dtImportRange_->CheckDates(false, false, true)) return;
    tySerialDate end = dtImportRange_->GetEndDate();
    end.SerialTime = std::floor(end.SerialTime / 3600.0f) * 3600.0f;
    openViewer(&end);
}

void frmLogImport::onViewOther() { openViewer(nullptr); }

void frmLogImport::onLogImportSettings() {
    const auto database = ToolStationDatabase();
    if (!database || !database->Settings()) return;
    frmLogImportSettings settings(*database->Settings(), database->dbDatabase().get(), ToolApplication(), this);
    settings.exec();
    ReadLogDetails(true);
}

void frmLogImport::onDatabaseSettings() {
    if (ToolStationDatabase() && ToolStationDatabase()->DisplaySettings()) ReadLogDetails(false);
}

void frmLogImport::onOrvaleSettings() {
    if (Tool().ToolEngine) Tool().ToolEngine->DisplaySettings();
}

void frmLogImport::onUpdateInfo() {
    platform::Ui().SetWaitCursor(true);
    frmPrintPreview preview(this);
    platform::Ui().SetWaitCursor(false);
    preview.DisplayFile(platform::paths::Join(rundownintake::ProgramFolder(), QStringLiteral("Updates.rtf")),
                        QStringLiteral("Update Information"), 1, false);
}

void frmLogImport::onAbout() {
    frmAbout about(ToolApplication(), rundownintake::ProgramFolder(), this);
    about.exec();
}

} // namespace orvale
