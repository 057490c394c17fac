// The workstation settings dialog: loading a profile into the tabs, the
// changed indicator, Ctrl+Tab, Cancel, and what OK checks and writes.
#include "cartbank/OleColour.h"
#include "cartbank/uListSettings.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/cOrvale3Settings.h"
#include "engine/core/iEngineDialogs.h"
#include "engine/settings/frmOrvaleSettings.h"
#include "engine/stationdb/DAO_DatabaseFunctions.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "testsupport/FormChecks.h"
#include "testsupport/TestRoot.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace orvale;
using orvale::testing::Ui;
namespace mb = orvale::platform::mb;

namespace {

// Every value the dialog edits, as one text, to see that nothing changed.
QString snapshot(const cOrvale3Settings& s) {
    return QStringList{s.DataLocation(), QString::number(s.ViewMenuSource), QString::number(s.CreateAdvertRecLogs),
                       QString::number(s.StartupAttemptAutoLogin), QString::number(s.StartupOpenStationDatabase),
                       s.DefaultStationDatabase, QString::number(s.OnlyLoggedInUsersCanQuit),
                       QString::number(s.AllowUsersToCustomise), QString::number(s.EnableLegacyKeys),
                       QString::number(s.AllowLoginBySecurityKey), QString::number(s.DisplayDualOnSingleScreen),
                       QString::number(s.TimeSourceType), s.TimeSourceConfiguration, QString::number(s.ProcessPriority),
                       QString::number(s.WarnBeforePlayInSegEditMiniMode),
                       QString::number(s.OnlyAllowEditCurrentHourWhenOnAir), QString::number(s.OnAirControlMode),
                       QString::number(s.OnAirControlTakeAtLogStart), QString::number(s.OnAirControlSimpleLock),
                       QString::number(s.OnAirControlAdvancedRequestMode),
                       QString::number(s.OnAirControlAdvancedReleaseMode),
                       QString::number(s.OnAirControlAdvancedReleaseDuration),
                       QString::number(s.CartbankRefreshInterval), QString::number(s.CartbankSingleClickPlay),
                       QString::number(s.CartbankDisplayRecentPlaysMode),
                       QString::number(s.CartbankDisplayRecentPlaysDuration)}
        .join('|');
}

void press(QWidget& form, int key, Qt::KeyboardModifiers mods) {
    QWidget* target = form.focusWidget() ? form.focusWidget() : &form;
    QKeyEvent event(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(target, &event);
}

class WorkstationSettings : public ::testing::Test {
protected:
    void SetUp() override {
        platform::fs::MakeFolder("d:\\Orvale");
        settings.SetDataLocation("d:\\Orvale");
        root.SetDebugMode(0);
        cOrvale3::SetDebugCommandLine(false);
    }
    void TearDown() override { cOrvale3::SetDebugCommandLine(false); }
    // A dialog holding the settings, as the caller opens it.
    std::unique_ptr<frmOrvaleSettings> open() {
        auto form = std::make_unique<frmOrvaleSettings>();
        form->SetSettings(&settings);
        return form;
    }
    QStringList prompts() const { return Ui().Prompts(); }

    cOrvale3 root;   // the engine's debug level lives with it
    cOrvale3Settings settings;
};

TEST_F(WorkstationSettings, DefaultProfileOpensUnchangedAndEscapeCancels) {
    cOrvale3Settings defaults;
    auto form = std::make_unique<frmOrvaleSettings>();
    form->SetSettings(&defaults);
    EXPECT_EQ(form->tbsSettings->currentIndex(), 0);
    EXPECT_FALSE(form->cmdOK->isEnabled());
    EXPECT_FALSE(form->Cancelled);
    const QString before = snapshot(defaults);
    form->show();
    press(*form, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(form->Cancelled);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(snapshot(defaults), before);
    // no data location: the start-up choices are disabled, the folder list empty
    EXPECT_FALSE(form->optStartupOpenStationDBNo->isEnabled());
    EXPECT_EQ(form->lvwPaths->topLevelItemCount(), 0);
}

TEST_F(WorkstationSettings, StoredValuesWithoutEntries) {
    settings.CartbankRefreshInterval = -5;
    settings.ViewMenuSource = vmsStationDatabase;
    settings.OnAirControlMode = oacAdvanced;
    settings.OnAirControlAdvancedReleaseMode = 0;
    settings.OnAirControlAdvancedRequestMode = 5;
    settings.ProcessPriority = ppIdle;
    settings.TimeSourceType = tstGalleonBar;
    settings.TimeSourceConfiguration = "Port=3";
    auto form = open();
    EXPECT_FALSE(form->chkCBRefreshInterval->isChecked());
    EXPECT_EQ(form->txtCBRefreshInterval->text(), "20");
    EXPECT_EQ(form->comboViewMenuSource->currentText(), "Use a shared list of Views stored in the main 'Data' Location");
    EXPECT_EQ(form->comboOnAirAdvancedRelease->currentText(), "never release control.");
    EXPECT_EQ(form->comboOnAirAdvancedRequest->currentText(), "only request control when told to by the user.");
    EXPECT_EQ(form->comboProcessPriority->currentIndex(), -1);
    EXPECT_EQ(form->comboRadioClockPort->currentText(), "Com Port 3");
    EXPECT_TRUE(form->comboOnAirAdvancedRelease->isEnabled());
    EXPECT_FALSE(form->fraOnAirSimple->isEnabled());
    EXPECT_FALSE(form->cmdOK->isEnabled());

    // OK keeps what has no entry only where the list has no choice
    form->cmdOK_Click();
    EXPECT_FALSE(form->Cancelled);
    EXPECT_EQ(settings.OnAirControlAdvancedReleaseMode, 2);
    EXPECT_EQ(settings.OnAirControlAdvancedRequestMode, 0);
    EXPECT_EQ(settings.ViewMenuSource, vmsShared);
    EXPECT_EQ(settings.ProcessPriority, ppIdle);
    EXPECT_EQ(settings.TimeSourceConfiguration.trimmed(), "Port=3");
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join('\n').toStdString();
}

TEST_F(WorkstationSettings, CartbankDisplayLoads) {
    settings.CartbankRefreshInterval = 45;
    settings.CartbankDisplayRecentPlaysMode = drpDurationFixed;
    settings.CartbankDisplayRecentPlaysDuration = 1800 + 5;
    auto form = open();
    EXPECT_TRUE(form->chkCBRefreshInterval->isChecked());
    EXPECT_EQ(form->txtCBRefreshInterval->text(), "45");
    EXPECT_EQ(form->mskCBRecentDuration->text(), "00:30:05");
    EXPECT_TRUE(form->mskCBRecentDuration->isEnabled());
    EXPECT_EQ(FieldBackColour(form->mskCBRecentDuration), kColourWindowBackground);
    EXPECT_FALSE(form->txtCBRecentMultiple->isEnabled());
    EXPECT_EQ(FieldBackColour(form->txtCBRecentMultiple), kColourButtonFace);
    // the multiple swaps the two boxes; clearing the tick greys both
    form->optCBRecentMultiple->setChecked(true);
    EXPECT_TRUE(form->txtCBRecentMultiple->isEnabled());
    EXPECT_FALSE(form->mskCBRecentDuration->isEnabled());
    form->chkCBShowRecentPlays->setChecked(false);
    EXPECT_FALSE(form->fraCBRecentPlays->isEnabled());
    EXPECT_FALSE(form->txtCBRecentMultiple->isEnabled());
    form->cmdOK_Click();
    EXPECT_EQ(settings.CartbankDisplayRecentPlaysMode, drpOff);
    EXPECT_EQ(settings.CartbankDisplayRecentPlaysDuration, 0);
    EXPECT_EQ(settings.CartbankRefreshInterval, 45);
}

TEST_F(WorkstationSettings, CommandLineDebugLevelGreysTheListAndIsNeverWritten) {
    root.SetDebugMode(5);
    cOrvale3::SetDebugCommandLine(true);
    auto form = open();
    EXPECT_EQ(form->comboDebugMode->currentText(), "Create 'Normal' amounts of debugging information");
    EXPECT_FALSE(form->comboDebugMode->isEnabled());
    EXPECT_FALSE(form->lblDebugModeDesc->isEnabled());
    EXPECT_EQ(FieldBackColour(form->comboDebugMode), kColourButtonFace);
    form->cmdOK_Click();
    auto& store = platform::RegistryStore::Machine();
    EXPECT_FALSE(store.ReadNumber(platform::RegRoot::LocalMachine, "Software\\Halvern\\Orvale v3", "DebugMode"));

    // chosen in the dialog, the level takes effect and is stored for the workstation
    cOrvale3::SetDebugCommandLine(false);
    form = open();
    form->comboDebugMode->setCurrentIndex(2);
    form->cmdOK_Click();
    EXPECT_EQ(root.DebugMode(), 10);
    EXPECT_EQ(store.ReadNumber(platform::RegRoot::LocalMachine, "Software\\Halvern\\Orvale v3", "DebugMode"), 10u);
}

TEST_F(WorkstationSettings, CtrlTabWrapsBothWays) {
    auto form = open();
    form->tbsSettings->setCurrentIndex(7);
    press(*form, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(form->tbsSettings->currentIndex(), 0);
    press(*form, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form->tbsSettings->currentIndex(), 7);
    form->txtDataLocation->setFocus();
    form->tbsSettings->setCurrentIndex(0);
    press(*form, Qt::Key_Tab, Qt::ControlModifier);   // once, though the key passes on to the box
    EXPECT_EQ(form->tbsSettings->currentIndex(), 1);
    press(*form, Qt::Key_Tab, Qt::AltModifier | Qt::ControlModifier);
    EXPECT_EQ(form->tbsSettings->currentIndex(), 1);
}

TEST_F(WorkstationSettings, ChangesEnableOK) {
    auto form = open();
    const auto fresh = [&] {
        form = open();
        ASSERT_FALSE(form->cmdOK->isEnabled());
    };
    form->ctlGeneralOptions->SetSettingValue("Other.EnableLegacyKeys", true);
    emit form->ctlGeneralOptions->SettingChanged("Other.EnableLegacyKeys", true);
    EXPECT_TRUE(form->cmdOK->isEnabled());
    fresh();
    emit form->comboProcessPriority->activated(0);
    EXPECT_TRUE(form->cmdOK->isEnabled());
    fresh();
    form->optAlwaysOnAir->setChecked(true);
    EXPECT_TRUE(form->cmdOK->isEnabled());
    fresh();
    form->txtDataLocation->setText("d:\\Other");
    EXPECT_TRUE(form->cmdOK->isEnabled());
    EXPECT_EQ(form->lvwPaths->topLevelItemCount(), 0);   // typing empties the folder list
}

// Each case sets one tab up wrongly; OK refuses with that tab's message,
// writes nothing and stays open.
TEST_F(WorkstationSettings, RefusalsInOrderWithTheirTabs) {
    struct Case {
        const char* name;
        std::function<void(frmOrvaleSettings&)> setUp;
        int tab;
        const char* message;
    };
    const char* kDuration = "You must enter a valid Duration to highlight Carts for after they are played";
    const std::vector<Case> cases = {
        {"blank location",
         [](frmOrvaleSettings& f) {
             f.txtDataLocation->setText("   ");
             f.optStartupOpenStationDBSpecified->setChecked(true);
         },
         0, "You must choose a valid location for the Orvale Databases and other files"},
        {"no start-up database",
         [](frmOrvaleSettings& f) {
             f.optStartupOpenStationDBSpecified->setChecked(true);
             f.chkCBRefreshInterval->setChecked(true);
             f.txtCBRefreshInterval->setText("");
         },
         3, "You have not selected a Station Database to open when Orvale starts"},
        {"duration 0",
         [](frmOrvaleSettings& f) {
             f.chkCBShowRecentPlays->setChecked(true);
             f.optCBRecentDuration->setChecked(true);
             f.mskCBRecentDuration->setText("00:00:00");
         },
         2, kDuration},
        {"duration a day",
         [](frmOrvaleSettings& f) {
             f.chkCBShowRecentPlays->setChecked(true);
             f.optCBRecentDuration->setChecked(true);
             f.mskCBRecentDuration->setText("24:00:00");
         },
         2, kDuration},
        {"duration incomplete",
         [](frmOrvaleSettings& f) {
             f.chkCBShowRecentPlays->setChecked(true);
             f.optCBRecentDuration->setChecked(true);
             f.mskCBRecentDuration->setText("12");
         },
         2, kDuration},
        {"empty multiple",
         [](frmOrvaleSettings& f) {
             f.chkCBShowRecentPlays->setChecked(true);
             f.optCBRecentMultiple->setChecked(true);
             f.txtCBRecentMultiple->setText("");
         },
         2, "You must enter a valid 'multiple' of the length of a cart to highlight it after it has been played"},
        {"empty refresh",
         [](frmOrvaleSettings& f) {
             f.chkCBRefreshInterval->setChecked(true);
             f.txtCBRefreshInterval->setText("");
         },
         2, "You must enter a valid number of seconds for how often the Cartbank display should be refreshed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ui().Clear();
        const QString before = snapshot(settings);
        auto form = open();
        form->show();
        c.setUp(*form);
        form->cmdOK_Click();
        EXPECT_EQ(prompts(), QStringList{c.message});
        ASSERT_FALSE(Ui().Shown().empty());
        EXPECT_EQ(Ui().Shown().back().style & 0xF0, mb::Exclamation);
        EXPECT_EQ(form->tbsSettings->currentIndex(), c.tab);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(snapshot(settings), before);
    }
}

TEST_F(WorkstationSettings, CartbankValuesSaved) {
    auto form = open();
    form->chkCBShowRecentPlays->setChecked(true);
    form->optCBRecentDuration->setChecked(true);
    form->mskCBRecentDuration->setText("23:59:59");
    form->txtCBRefreshInterval->setText("abc");   // not ticked: not looked at
    form->cmdOK_Click();
    EXPECT_FALSE(form->Cancelled);
    EXPECT_EQ(settings.CartbankDisplayRecentPlaysMode, drpDurationFixed);
    EXPECT_EQ(settings.CartbankDisplayRecentPlaysDuration, 86399);
    EXPECT_EQ(settings.CartbankRefreshInterval, 0);

    form = open();
    form->optCBRecentMultiple->setChecked(true);
    form->txtCBRecentMultiple->setText("3");
    form->cmdOK_Click();
    EXPECT_EQ(settings.CartbankDisplayRecentPlaysMode, drpDurationMultiple);
    EXPECT_EQ(settings.CartbankDisplayRecentPlaysDuration, 3);
}

TEST_F(WorkstationSettings, OnAirSaveRules) {
    settings.OnAirControlMode = oacSimple;
    settings.OnAirControlSimpleLock = true;
    settings.OnAirControlAdvancedRequestMode = 2;
    settings.OnAirControlAdvancedReleaseMode = 1;
    // always on air writes the mode alone
    auto form = open();
    form->optAlwaysOnAir->setChecked(true);
    EXPECT_FALSE(form->fraOnAirSimple->isEnabled());
    form->cmdOK_Click();
    EXPECT_EQ(settings.OnAirControlMode, oacAlways);
    EXPECT_TRUE(settings.OnAirControlSimpleLock);
    EXPECT_EQ(settings.OnAirControlAdvancedRequestMode, 2);
    EXPECT_EQ(settings.OnAirControlAdvancedReleaseMode, 1);

    // the two take-at-log-start boxes are one setting
    form = open();
    form->optSimpleOnAirControl->setChecked(true);
    form->chkSimpleOnAirTakeAtLogStart(1)->setChecked(true);
    form->optAdvancedOnAirControl->setChecked(true);
    EXPECT_TRUE(form->chkSimpleOnAirTakeAtLogStart(2)->isChecked());
    EXPECT_TRUE(form->chkSimpleOnAirTakeAtLogStart(2)->isEnabled());
    EXPECT_FALSE(form->chkSimpleOnAirTakeAtLogStart(1)->isEnabled());
    EXPECT_FALSE(form->txtOnAirAdvancedReleaseDuration->isVisibleTo(form.get()));
    form->cmdOK_Click();
    EXPECT_EQ(settings.OnAirControlMode, oacAdvanced);
    EXPECT_TRUE(settings.OnAirControlTakeAtLogStart);
    // loaded as always on air, the lists kept their entries from before loading
    EXPECT_EQ(settings.OnAirControlAdvancedReleaseMode, 2);
    EXPECT_EQ(settings.OnAirControlAdvancedReleaseDuration, 10);
    EXPECT_EQ(settings.OnAirControlAdvancedRequestMode, 0);

    // no choice at all writes no on-air value
    settings.OnAirControlMode = static_cast<enOnAirControlMode>(7);
    form = open();
    form->cmdOK_Click();
    EXPECT_EQ(settings.OnAirControlMode, 7);
}

TEST_F(WorkstationSettings, OtherWritesOfOK) {
    settings.StartupOpenStationDatabase = osdSpecified;
    settings.DefaultStationDatabase = "Station.mdb";
    settings.ProcessPriority = ppNormal;
    settings.TimeSourceType = tstGalleonBar;
    settings.TimeSourceConfiguration = "Port=4";
    auto form = open();
    form->optStartupOpenStationDBNo->setChecked(true);
    form->optNoTimeSync->setChecked(true);
    form->ctlStationDBOptions->SetSettingValue("Logs.CreateAdvertRecLogs", true);
    form->txtDataLocation->setText("  d:\\Orvale  ");
    form->cmdOK_Click();
    EXPECT_EQ(settings.DataLocation(), "d:\\Orvale");
    EXPECT_EQ(settings.StartupOpenStationDatabase, osdNo);
    EXPECT_EQ(settings.DefaultStationDatabase, "Station.mdb");   // kept
    EXPECT_EQ(settings.TimeSourceType, tstNone);
    EXPECT_EQ(settings.TimeSourceConfiguration, "");
    EXPECT_TRUE(settings.CreateAdvertRecLogs);

    form = open();
    form->optStartupOpenStationDBAsk->setChecked(true);
    form->cmdOK_Click();
    EXPECT_EQ(settings.StartupOpenStationDatabase, osdAsk);
    EXPECT_EQ(settings.DefaultStationDatabase, "");

    // a new priority is asked about; No writes nothing
    form = open();
    form->comboProcessPriority->setCurrentIndex(3);
    Ui().QueueResult(mb::No);
    form->cmdOK_Click();
    EXPECT_EQ(prompts(), QStringList{"Are you sure you want to change the Application Process Priority?\n\n"
                                     "Changing this setting can cause your system to be unstable and should only be "
                                     "altered if you understand this risk"});
    EXPECT_EQ(Ui().Shown().back().style, mb::Question | mb::YesNo | mb::DefaultButton2);
    EXPECT_EQ(settings.ProcessPriority, ppNormal);
    EXPECT_TRUE(form->isVisible() || !form->Cancelled);
    Ui().QueueResult(mb::Yes);
    form->cmdOK_Click();
    EXPECT_EQ(settings.ProcessPriority, ppHigh);
}

TEST_F(WorkstationSettings, MissingFolderIsCreatedAndStays) {
    auto form = open();
    form->show();
    form->txtDataLocation->setText("d:\\New Data");
    form->chkCBRefreshInterval->setChecked(true);
    form->txtCBRefreshInterval->setText("0");
    Ui().QueueResult(mb::Yes);
    form->cmdOK_Click();
    EXPECT_EQ(prompts().size(), 2);
    EXPECT_EQ(prompts().value(0), "The location you have entered for the Orvale Databases and other information does "
                                  "not exist - do you want this to be created?");
    EXPECT_TRUE(platform::fs::FolderExists("d:\\New Data"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(settings.DataLocation(), "d:\\Orvale");

    // No ends the click without a word and without a tab change
    Ui().Clear();
    form->txtDataLocation->setText("d:\\Elsewhere");
    form->tbsSettings->setCurrentIndex(5);
    Ui().QueueResult(mb::No);
    form->cmdOK_Click();
    EXPECT_EQ(prompts().size(), 1);
    EXPECT_EQ(form->tbsSettings->currentIndex(), 5);
    EXPECT_FALSE(platform::fs::FolderExists("d:\\Elsewhere"));
}

TEST_F(WorkstationSettings, NoSettingsObjectReportsCancelledOnOK) {
    frmOrvaleSettings form;
    form.cmdOK_Click();
    EXPECT_TRUE(form.Cancelled);
}

TEST(DataLocationTidy, Table) {
    const struct {
        const char* typed;
        const char* location;
        const char* commands;
    } cases[] = {
        {"C:/Station/Data/", "C:\\Station\\Data", "C:\\Station\\Data\\Commands"},
        {"  d:\\Orvale  ", "d:\\Orvale", "d:\\Orvale\\Commands"},
        {"C:\\Data\\\\", "C:\\Data\\", "C:\\Data\\\\Commands"},
        {"C:\\", "C:\\", "C:\\Commands"},
        {"C:/", "C:\\", "C:\\Commands"},
        {"\\\\server\\share\\", "\\\\server\\share", "\\\\server\\share\\Commands"},
        {"/srv/orvale/", "/srv/orvale/", "/srv/orvale/Commands"},
        {"/srv/orvale", "/srv/orvale", "/srv/orvale/Commands"},
        {"   ", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString location = TidyDataLocation(c.typed);
        EXPECT_EQ(location, c.location);
        if (!location.isEmpty()) EXPECT_EQ(DataSubFolder(location, "Commands"), c.commands);
    }
}

TEST_F(WorkstationSettings, FolderListFollowsTheLocation) {
    auto form = open();
    ASSERT_EQ(form->lvwPaths->topLevelItemCount(), 5);
    QStringList rows;
    for (int i = 0; i < 5; ++i)
        rows << form->lvwPaths->topLevelItem(i)->text(0) + "=" + form->lvwPaths->topLevelItem(i)->text(1);
    EXPECT_EQ(rows, (QStringList{"(Commands)=d:\\Orvale\\Commands", "(Scheduled Logs)=d:\\Orvale\\Schedule",
                                 "(Played Logs)=d:\\Orvale\\Logs", "(Reports)=d:\\Orvale\\Reports",
                                 "(Live Read Scripts)=d:\\Orvale\\Scripts"}));
    form->txtDataLocation->setText("   ");
    form->RefreshDataLocation();
    EXPECT_EQ(form->txtDataLocation->text(), "");
    EXPECT_EQ(form->lvwPaths->topLevelItemCount(), 0);
    for (QRadioButton* choice : {form->optStartupOpenStationDBNo, form->optStartupOpenStationDBAsk,
                                 form->optStartupOpenStationDBSpecified})
        EXPECT_FALSE(choice->isEnabled());
}

TEST_F(WorkstationSettings, ChangeFolderAsksOnlyWithAStoredLocation) {
    settings.SetDataLocation("");
    auto form = open();
    Ui().QueueText(std::nullopt);
    form->cmdChangePath_Click();
    ASSERT_EQ(Ui().Shown().size(), 1u);
    EXPECT_EQ(Ui().Shown()[0].kind, platform::ShownMessage::Folder);
    EXPECT_EQ(form->txtDataLocation->text(), "");

    settings.SetDataLocation("d:\\Orvale");
    form = open();
    Ui().Clear();
    Ui().QueueResult(mb::Yes);
    Ui().QueueText(QString("e:/Station/"));
    form->cmdChangePath_Click();
    EXPECT_EQ(prompts().value(0), "Are you sure you want to change the location that this computer looks for a Orvale "
                                  "Databases in?\n\nNote: This change will take effect from the next time you start Orvale");
    EXPECT_EQ(Ui().Shown().back().folder, "d:\\Orvale");
    EXPECT_EQ(form->txtDataLocation->text(), "e:\\Station");
    EXPECT_EQ(form->lvwPaths->topLevelItem(1)->text(1), "e:\\Station\\Schedule");
    EXPECT_TRUE(form->cmdOK->isEnabled());
}

class StartupDatabase : public WorkstationSettings {
protected:
    void SetUp() override {
        WorkstationSettings::SetUp();
        platform::fs::MakeFolder("d:\\Orvale\\Schedule");
        QString title = "Radio Halvern FM";
        ASSERT_EQ(ValidateDatabase("d:\\Orvale\\Schedule\\Station.mdb", 14, true, title), 0);
    }
};

TEST_F(StartupDatabase, TitleShownAndChoiceEnabling) {
    settings.StartupOpenStationDatabase = osdSpecified;
    settings.DefaultStationDatabase = "Station.mdb";
    auto form = open();
    EXPECT_EQ(form->lblStationDefaultDatabase->text(), "Radio Halvern FM ");
    EXPECT_TRUE(form->cmdStationChangeDatabase->isEnabled());
    EXPECT_FALSE(form->cmdOK->isEnabled());
    // another choice greys the frame and keeps the name and title
    form->optStartupOpenStationDBAsk->setChecked(true);
    EXPECT_FALSE(form->fraStationDatabase->isEnabled());
    EXPECT_EQ(form->lblStationDefaultDatabase->text(), "Radio Halvern FM ");
    // an edited location empties the list: no title, and Change does nothing
    form->optStartupOpenStationDBSpecified->setChecked(true);
    form->txtDataLocation->setText("d:\\Other");
    form->RefreshStartupDatabase();
    EXPECT_EQ(form->lblStationDefaultDatabase->text(), "");
    form->cmdStationChangeDatabase_Click();
    EXPECT_EQ(form->StationDBFileName(), "Station.mdb");
}

TEST_F(StartupDatabase, UnreadableDatabaseShowsABlankTitleAndIsLeftAlone) {
    const QByteArray garbage(4096, 'x');
    ASSERT_TRUE(orvale::testing::WriteFile("d:\\Orvale\\Schedule\\Broken.mdb", garbage));
    settings.StartupOpenStationDatabase = osdSpecified;
    settings.DefaultStationDatabase = "Broken.mdb";
    auto form = open();
    EXPECT_EQ(form->lblStationDefaultDatabase->text(), " ");
    EXPECT_TRUE(prompts().isEmpty());
    // never repaired or compacted: the file is as it was, and no backup appeared
    EXPECT_EQ(orvale::testing::ReadFile("d:\\Orvale\\Schedule\\Broken.mdb"), garbage);
    EXPECT_FALSE(platform::fs::FileExists("d:\\Orvale\\Schedule\\Broken-0001.BAK"));
}

TEST_F(WorkstationSettings, EveryTabReadsWholeAndInOrder) {
    settings.OnAirControlMode = oacAdvanced;
    auto form = open();
    EXPECT_EQ(orvale::testing::ClippedTexts(*form).join("; ").toStdString(), "");
    EXPECT_EQ(orvale::testing::TabOrderFaults(*form).join("; ").toStdString(), "");
}

} // namespace

namespace {

// A chooser that answers with a fixed name and counts its calls.
class FixedChooser : public iDatabaseChooser {
public:
    QString answer;
    QString path;
    int calls = 0;
    QString ChooseDatabase(const QString& Path, int32_t DatabaseType, bool AllowEdits, QWidget*, QObject*) override {
        ++calls;
        path = Path;
        EXPECT_EQ(DatabaseType, 14);
        EXPECT_TRUE(AllowEdits);
        return answer;
    }
};

TEST_F(StartupDatabase, ChoosingAgainShowsTheTitleAndCountsAsAChange) {
    const std::shared_ptr<iDatabaseChooser> before = DefaultDatabaseChooser();
    auto chooser = std::make_shared<FixedChooser>();
    SetDefaultDatabaseChooser(chooser);
    settings.StartupOpenStationDatabase = osdSpecified;
    settings.DefaultStationDatabase = "Station.mdb";
    auto form = open();
    chooser->answer = "";   // cancelled: nothing changes
    form->cmdStationChangeDatabase_Click();
    EXPECT_FALSE(form->cmdOK->isEnabled());
    chooser->answer = "Station.mdb";
    form->cmdStationChangeDatabase_Click();
    EXPECT_EQ(chooser->path, "d:\\Orvale\\Schedule");
    EXPECT_EQ(form->lblStationDefaultDatabase->text(), "Radio Halvern FM ");
    EXPECT_TRUE(form->cmdOK->isEnabled());
    SetDefaultDatabaseChooser(before);
}

TEST_F(WorkstationSettings, NumberBoxesTakeDigitsOnly) {
    auto form = open();
    form->show();
    form->tbsSettings->setCurrentIndex(2);
    form->chkCBRefreshInterval->setChecked(true);
    form->chkCBShowRecentPlays->setChecked(true);
    form->optCBRecentMultiple->setChecked(true);
    for (QLineEdit* box : {form->txtCBRefreshInterval, form->txtCBRecentMultiple}) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->clear();
        for (const char* typed : {"4", "a", "-", ".", "2", " "}) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(typed));
            QApplication::sendEvent(box, &key);
        }
        EXPECT_EQ(box->text(), "42");
    }
}

TEST_F(WorkstationSettings, InstalledAsTheEnginesDialogAndCancelledWithoutADisplay) {
    const auto dialog = DefaultWorkstationSettingsDialog();
    ASSERT_TRUE(dialog);
    settings.CartbankRefreshInterval = 45;
    const QString before = snapshot(settings);
    EXPECT_FALSE(dialog->Show(settings));
    EXPECT_EQ(snapshot(settings), before);
}

} // namespace
