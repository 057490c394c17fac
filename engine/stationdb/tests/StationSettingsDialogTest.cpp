// The station settings dialog: loading the object into the seven pages, the
// checks and write-back of OK, the enabling rules, key filters, choosers,
// sample file names, the log preview and closing.
#include "stationsettings_fixture.h"
#include "cartbank/OleColour.h"
#include "cartbank/uListSettings.h"
#include "engine/controls/uPanel3.h"
#include "engine/stationdb/frmDatabaseSettings.h"
#include "platform/VbText.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <functional>

namespace orvale::testing {
namespace {

namespace mb = platform::mb;
using Form = frmDatabaseSettings;

// Each test gets a new station database and a settings object already filled with its defaults.
// The form works on this object through a plain pointer, so the object has to outlive each form
// opened on it; as a fixture member it outlives the forms that are locals of a test.
class StationSettingsDialog : public ::testing::Test {
protected:
    // The dialog is replaced before the first read, so the library's own form cannot be put up by
    // the fixture. ReadSettings gets false and therefore loads the defaults without asking for
    // confirmation. The recorder is emptied last, so a test sees just the messages it causes
    // itself.
    void SetUp() override {
        // the settings of a new database: every default
        db = CreateStationDatabase();
        ASSERT_TRUE(db);
        settings.SetDialog(std::make_shared<ScriptedSettingsDialog>());
        settings.ReadSettings(db.get(), false);
        Ui().Clear();
    }
    // SetSettings is what loads the controls, so a change to the settings object must be made
    // before this call to be seen on the form. Calling it again later gives a second dialog on the
    // same object, which is how tests check what an earlier OK wrote.
    std::unique_ptr<Form> open() {
        auto form = std::make_unique<Form>();
        form->SetSettings(&settings);
        return form;
    }
    // OK on the form; the messages it showed.
    QStringList ok(Form& form) {
        // Prompts from earlier steps are dropped first, so the returned list belongs to this press
        // of OK alone. An empty list means that no check refused.
        Ui().Clear();
        form.cmdOK_Click();
        return Ui().Prompts();
    }

    std::shared_ptr<platform::dao::Database> db;
    cStationDatabaseSettings settings;
};

// Sends one key press per character straight to the box, so the key filters run as they do for a
// user. setText would bypass them. sendEvent is synchronous, so the box has its final text when
// the function returns.
void type(QWidget* box, const QString& keys) {
    box->setFocus();
    for (const QChar c : keys) {
        // The key code is 0 and only the text carries the character, so a filter has to judge the
        // text of the event.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}

// For keys that are known by their code, such as Backspace and Escape. The text stays empty unless
// the caller gives one.
void pressKey(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
}

// Loads a full object, presses OK without touching a control and compares the whole serialisation,
// so a control that loses or alters its value on the way through the form shows up here.
TEST_F(StationSettingsDialog, UnchangedOkWritesEveryValueBackAsItWas) {
    FillDistinct(settings);
    const QString before = settings.Serialisation();
    auto form = open();
    EXPECT_EQ(form->tbsROTALINE->count(), 7);
    EXPECT_EQ(form->tbsROTALINE->tabText(0), QStringLiteral("General "));
    EXPECT_EQ(form->tbsROTALINE->tabText(2), QStringLiteral("Log Entries "));
    EXPECT_EQ(form->tbsROTALINE->tabText(5), QStringLiteral("Beacon/Relay"));
    EXPECT_TRUE(ok(*form).isEmpty());
    EXPECT_TRUE(form->Accepted());
    EXPECT_FALSE(form->Cancelled);
    // "Always Fade" was in force (MaxFadeTime 3): the other limit is written as 0
    cStationDatabaseSettings expected;
    // The expected object starts empty while the other one had the defaults read first. The two
    // can match only if FillDistinct sets everything that the serialisation covers, so a new
    // setting has to be added there too.
    FillDistinct(expected);
    expected.EachFadeTime = 0;
    EXPECT_EQ(settings.Serialisation(), expected.Serialisation());
    // Guards the line above: if FillDistinct already gave EachFadeTime as 0, the rewrite of the
    // unused limit would go unnoticed.
    EXPECT_NE(before, settings.Serialisation());
}

// Each case changes a few values of an otherwise default object, loads it into a new form and
// looks at the controls concerned. Special values are the point: -1 turns the restart off while 0
// is a real delay of no seconds, whereas a trigger level of 0 means off and leaves its box empty.
TEST_F(StationSettingsDialog, LoadingShowsEachValueByItsRule) {
    struct Case {
        const char* what;
        std::function<void(cStationDatabaseSettings&)> set;
        std::function<void(Form&)> check;
    };
    // Values outside a list are brought back into it: fade rule 9 selects index 4 and -3 selects
    // index 0. Sweeper modes and ports without an entry are instead shown as "(other)", which adds
    // a fourth entry to the sweeper list.
    const Case cases[] = {
        {"restart -1", [](auto& s) { s.AutoRestartDelay = -1; },
         [](Form& f) { EXPECT_FALSE(f.chkAutoRestart->isChecked()); EXPECT_EQ(f.txtRestartSeconds->text(), ""); }},
        {"restart 0", [](auto& s) { s.AutoRestartDelay = 0; },
         [](Form& f) { EXPECT_TRUE(f.chkAutoRestart->isChecked()); EXPECT_EQ(f.txtRestartSeconds->text(), "0"); }},
        {"trigger 0", [](auto& s) { s.SegueVoiceLinkLevelTrigger = 0; },
         [](Form& f) { EXPECT_FALSE(f.chkVCLevelTrigger->isChecked()); EXPECT_EQ(f.txtVCTriggerLevel->text(), ""); }},
        {"trigger 12", [](auto& s) { s.SegueVoiceLinkLevelTrigger = 12; },
         [](Form& f) { EXPECT_TRUE(f.chkVCLevelTrigger->isChecked()); EXPECT_EQ(f.txtVCTriggerLevel->text(), "12"); }},
        {"fade each", [](auto& s) { s.MaxFadeTime = 0; s.EachFadeTime = 5; },
         [](Form& f) {
             // A MaxFadeTime of 0 selects the limit for each track. The box of the unused limit
             // then shows 30 and not the stored 0, so switching the option offers a usable value.
             EXPECT_TRUE(f.optFadeEach->isChecked());
             EXPECT_EQ(f.txtFadeEachTime->text(), "5");
             EXPECT_EQ(f.txtMaxFadeTime->text(), "30");
         }},
        {"fade last", [](auto& s) { s.MaxFadeTime = 8; },
         [](Form& f) {
             // EachFadeTime is still 10 from the defaults, so both limits are non-zero here and
             // MaxFadeTime decides which option is chosen.
             EXPECT_TRUE(f.optFadeLast->isChecked());
             EXPECT_EQ(f.txtMaxFadeTime->text(), "8");
             EXPECT_EQ(f.txtFadeEachTime->text(), "10");
         }},
        {"fade rule 9", [](auto& s) { s.FadeSongRules = enLogFadeRules(9); },
         [](Form& f) { EXPECT_EQ(f.comboFadeRules->currentIndex(), 4); }},
        {"fade rule -3", [](auto& s) { s.FadeSongRules = enLogFadeRules(-3); },
         [](Form& f) { EXPECT_EQ(f.comboFadeRules->currentIndex(), 0); }},
        {"players", [](auto& s) { s.CartsFirstPlayer = 255; s.CartsLastPlayer = 12; s.SongsFirstPlayer = 0; s.SongsLastPlayer = 3; },
         [](Form& f) {
             // 255 stands for the last player. The list has 12 entries, so a stored 12 lands on
             // that same last entry, 3 shows as "Player 3", and 0 falls back to "Player 1".
             EXPECT_EQ(f.listCartsFirstPlayerOrder->currentText(), "the last Cart Player");
             EXPECT_EQ(f.listCartsLastPlayerOrder->currentText(), "the last Cart Player");
             EXPECT_EQ(f.listSongsFirstPlayerOrder->currentText(), "Player 1");
             EXPECT_EQ(f.listSongsLastPlayerOrder->currentText(), "Player 3");
             EXPECT_EQ(f.listSongsLastPlayerOrder->count(), 12);
         }},
        {"relay", [](auto& s) { s.OnAirComputerAddress = "relay-pc"; s.OnAirComputerPort = 0; },
         [](Form& f) {
             // The controller type is not a setting of its own but follows from two others: an
             // address with port 0 is a Relay, an address with another port is a Beacon.
             EXPECT_EQ(f.comboOnAirControl->currentIndex(), 2);
             EXPECT_EQ(f.txtOnAirControlComputer->text(), "relay-pc");
         }},
        {"beacon 5", [](auto& s) { s.OnAirComputerAddress = "beacon"; s.OnAirComputerPort = 5; },
         [](Form& f) {
             // The same kind of address with a non-zero port selects the Beacon entry, and the
             // port list shows that port.
             EXPECT_EQ(f.comboOnAirControl->currentIndex(), 1);
             EXPECT_EQ(f.comboOnAirControlPort->currentText(), "Port 5");
         }},
        {"no address, port 5", [](auto& s) { s.OnAirComputerPort = 5; },
         [](Form& f) {
             // Without an address the port counts for nothing: the stored 5 is not shown, the port
             // list stays on its first entry and the address box is disabled.
             EXPECT_EQ(f.comboOnAirControl->currentText(), "There is no computer to connect to.");
             EXPECT_EQ(f.comboOnAirControlPort->currentIndex(), 0);
             EXPECT_FALSE(f.txtOnAirControlComputer->isEnabled());
         }},
        {"remove 0", [](auto& s) { s.RemoveLogEntriesAfterDays = 0; },
         [](Form& f) { EXPECT_FALSE(f.chkRemoveLogEntriesDays->isChecked()); EXPECT_EQ(f.txtRemoveLogEntriesDays->text(), "7"); }},
        {"remove 14", [](auto& s) { s.RemoveLogEntriesAfterDays = 14; },
         [](Form& f) { EXPECT_TRUE(f.chkRemoveLogEntriesDays->isChecked()); EXPECT_EQ(f.txtRemoveLogEntriesDays->text(), "14"); }},
        {"underrun 90", [](auto& s) { s.ReportLogUnderrunningThreshold = 90; },
         [](Form& f) { EXPECT_EQ(f.txtReportUnderrunMins->text(), "1.5"); }},
        {"underrun 3600", [](auto& s) { s.ReportLogUnderrunningThreshold = 3600; },
         [](Form& f) { EXPECT_EQ(f.txtReportUnderrunMins->text(), "60"); }},
        {"fade times", [](auto& s) { s.AudioNormalFade = 2.5f; s.GoFadeTime = 0.1f; },
         [](Form& f) { EXPECT_EQ(f.txtCartFadeTime->text(), "2.5"); EXPECT_EQ(f.txtGoFadeTime->text(), "0.1"); }},
        {"last sent", [](auto& s) {
             s.AdsSentBy = "Traffic"; s.AdsLastSent = 0;
             s.MusicSentBy = "Music"; s.MusicLastSent = platform::vb::DateSerial(2026, 12, 18) + platform::vb::TimeSerial(14, 5, 9);
         },
         [](Form& f) {
             // A time of 0 means that nothing has been sent, so the label holds the sender alone
             // without " on " and a date.
             EXPECT_EQ(f.lblAdvertsLastSent->text(), "Traffic");
             // Only the beginning and the end are compared, which leaves the written form of the
             // date in the middle open.
             EXPECT_TRUE(f.lblMusicLastSent->text().startsWith("Music on "));
             EXPECT_TRUE(f.lblMusicLastSent->text().endsWith(" 14:05:09"));
         }},
        {"sweeper without an entry", [](auto& s) { s.SweeperMode = rsmRandom; },
         [](Form& f) { EXPECT_EQ(f.listSweeperStyle->currentText(), "(other)"); EXPECT_EQ(f.listSweeperStyle->count(), 4); }},
        {"port above 20", [](auto& s) { s.OnAirComputerAddress = "beacon"; s.OnAirComputerPort = 25; },
         [](Form& f) { EXPECT_EQ(f.comboOnAirControlPort->currentText(), "(other)"); }},
    };
    // A new object is read for each case, so no value set by one case reaches the next. The form
    // is declared after the object and is therefore destroyed before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cStationDatabaseSettings s;
        s.ReadSettings(db.get(), false);
        c.set(s);
        Form form;
        form.SetSettings(&s);
        c.check(form);
    }
}

// Covers the texts for the locking mode, where 1 and 0 have their own and other numbers share the
// text for an unknown mode, and then loads the same form twice to show that lists are refilled and
// not extended.
TEST_F(StationSettingsDialog, LockingModeLinesAndListsFilledOnce) {
    EXPECT_EQ(LockingModeText(1), "Information: The database is using 'Record Level' locking.");
    EXPECT_EQ(LockingModeText(0), "Information: The database is using 'Page Level' locking.");
    EXPECT_EQ(LockingModeText(-1), "Information: The type of locking the database is using cannot be found.");
    EXPECT_EQ(LockingModeText(7), LockingModeText(-1));

    // The two cart options get opposite values, so a tick that landed in the wrong group of the
    // options tree would fail one of the checks below.
    settings.OnAirShowCartsNext = true;
    settings.OnAirApproachingEndCarts = false;
    settings.SweeperMode = rsmRandom;
    auto form = open();
    EXPECT_EQ(form->lblDatabaseLockingMode->text(), LockingModeText(settings.LockingMode()));
    // the approaching-end group shares the key "SendNext" and ticks its own items
    EXPECT_TRUE(form->ctlOnAirOptions->SettingValue("OnAirShowCartsNext"));
    EXPECT_FALSE(form->ctlOnAirOptions->SettingValue("OnAirApproachingEndCarts"));
    EXPECT_EQ(form->ctlOnAirOptions->Caption("OnAirApproachingEndCarts"), "Cart Log items");
    // Both counts are taken after the first loading and compared after the second. Filling without
    // emptying first would double them.
    const int options = form->ctlOnAirOptions->topLevelItemCount();
    const int players = form->listAdvertsFirstPlayerOrder->count();
    settings.SweeperMode = rsmDry;
    form->SetSettings(&settings);   // a second loading empties and refills every list
    EXPECT_EQ(form->ctlOnAirOptions->topLevelItemCount(), options);
    EXPECT_EQ(options, 5);
    EXPECT_EQ(form->listAdvertsFirstPlayerOrder->count(), players);
    // The first loading had added "(other)" for rsmRandom. The mode is now one the list knows, so
    // the extra entry must be gone and three remain.
    EXPECT_EQ(form->listSweeperStyle->count(), 3);
    EXPECT_EQ(form->listSweeperStyle->currentText(), "Dry");
    EXPECT_EQ(form->tbsROTALINE->currentIndex(), 0);
}

// Checks the limits of the boxes that OK validates, with values on both sides of an edge where it
// matters: 32000 seconds passes and 32001 is refused. A refusal must show exactly one message,
// leave the object untouched and keep the dialog open.
TEST_F(StationSettingsDialog, TheChecksRefuseInOrderWithTheirTexts) {
    const QString restart = "You must set the automatic restart delay to a value from 0 to 32000 seconds";
    const QString next = "You must set how many \"Next\" to send from 1 to 50";
    const QString preview = "You can only set from 1 to 300 seconds for the number of seconds to hear when using the segue editor";
    const QString voice = "You must choose a valid cart number range for Voice Links";
    const QString music = "You must set at least one of Music Log Filename Prefix and Log Filename Format";
    const QString adverts = "You must set at least one of Adverts Log Filename Prefix and Log Filename Format";
    const QString days = "You must enter a valid number of days for the 'Remove Old Log Entries After...' setting";
    const QString minutes = "You must enter a valid number of minutes for the 'Report Hours that are less than...' setting";
    // The edit starts from a form loaded with the defaults, so a case states only what differs. An
    // empty refusal text marks input that must pass.
    struct Case {
        const char* what;
        std::function<void(Form&)> edit;
        QString refusal;   // empty: accepted
    };
    // Several cases lean on the defaults. Clearing the advert format alone is refused because the
    // advert prefix is empty to begin with, while clearing the music prefix passes because the
    // format "yymmdd" remains. Boxes out of use are not judged by their range: "x" passes with the
    // restart unticked, a count of 0 passes without a controller, and 99999 passes in the limit
    // that is not chosen. The count must still fit 16 bits without a controller, so 40000 is
    // refused.
    const Case cases[] = {
        {"restart empty", [](Form& f) { f.chkAutoRestart->setChecked(true); f.txtRestartSeconds->setText(""); }, restart},
        {"restart blanks", [](Form& f) { f.chkAutoRestart->setChecked(true); f.txtRestartSeconds->setText("  "); }, restart},
        {"restart 32001", [](Form& f) { f.chkAutoRestart->setChecked(true); f.txtRestartSeconds->setText("32001"); }, restart},
        {"restart 32000", [](Form& f) { f.chkAutoRestart->setChecked(true); f.txtRestartSeconds->setText("32000"); }, {}},
        {"restart clear", [](Form& f) { f.chkAutoRestart->setChecked(false); f.txtRestartSeconds->setText("x"); }, {}},
        {"beacon 0", [](Form& f) { f.comboOnAirControl->setCurrentIndex(1); f.txtOnAirShowNextItemsCount->setText("0"); }, next},
        {"relay 51", [](Form& f) { f.comboOnAirControl->setCurrentIndex(2); f.txtOnAirShowNextItemsCount->setText("51"); }, next},
        {"relay 50", [](Form& f) { f.comboOnAirControl->setCurrentIndex(2); f.txtOnAirShowNextItemsCount->setText("50"); }, {}},
        {"none 0", [](Form& f) { f.txtOnAirShowNextItemsCount->setText("0"); }, {}},
        {"preview 301", [](Form& f) { f.txtSegPreviewLength->setText("301"); }, preview},
        {"preview 0", [](Form& f) { f.txtSegPreviewLength->setText("0"); }, preview},
        {"preview 300", [](Form& f) { f.txtSegPreviewLength->setText("300"); }, {}},
        {"voice start 0", [](Form& f) { f.txtVoiceLinkStartCart->setText("0"); }, voice},
        {"voice end 0", [](Form& f) { f.txtVoiceLinkStartCart->setText("5"); f.txtVoiceLinkEndcart->setText("0"); }, {}},
        {"music empty", [](Form& f) { f.txtMusicFilenamePrefix->setText("  "); f.comboMusicFilenameFormat->setEditText(" "); }, music},
        {"music format only", [](Form& f) { f.txtMusicFilenamePrefix->setText(""); }, {}},
        {"adverts empty", [](Form& f) { f.comboAdvertFilenameFormat->setEditText(""); }, adverts},
        {"days 0", [](Form& f) { f.chkRemoveLogEntriesDays->setChecked(true); f.txtRemoveLogEntriesDays->setText("0"); }, days},
        {"days 0 clear", [](Form& f) { f.chkRemoveLogEntriesDays->setChecked(false); f.txtRemoveLogEntriesDays->setText("0"); }, {}},
        {"minutes 0", [](Form& f) { f.txtReportUnderrunMins->setText("0"); }, minutes},
        {"first failure wins", [](Form& f) { f.txtReportUnderrunMins->setText("0"); f.txtSegPreviewLength->setText("0"); }, preview},
        // five-digit boxes feeding 16-bit settings, and the unguarded "Next" count
        {"pre-cue 40000", [](Form& f) { f.txtPrecueTime->setText("40000"); },
         "You can only set up to 32767 seconds for cueing the next item"},
        {"pre-cue 32767", [](Form& f) { f.txtPrecueTime->setText("32767"); }, {}},
        {"each fade 32768", [](Form& f) { f.optFadeEach->setChecked(true); f.txtFadeEachTime->setText("32768"); },
         "You can only set up to 32767 seconds to fade off of each fadeable track"},
        {"unused limit", [](Form& f) { f.optFadeEach->setChecked(true); f.txtMaxFadeTime->setText("99999"); }, {}},
        {"next 40000 without controller", [](Form& f) { f.txtOnAirShowNextItemsCount->setText("40000"); },
         "You can only set up to 32767 for how many \"Next\" to send"},
        {"pasted exponent", [](Form& f) { f.txtHookStartCart->setText("1e99"); },
         "You must enter a valid cart number for the Hook Player Start Cart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cStationDatabaseSettings s;
        s.ReadSettings(db.get(), false);
        // Taken before the form exists, so the comparison after a refusal also catches a value
        // changed by loading.
        const QString before = s.Serialisation();
        Form form;
        form.SetSettings(&s);
        // Page 3 is picked on purpose: the refused boxes lie on various pages, and a refusal that
        // switched to another page would move the index away from 3.
        form.tbsROTALINE->setCurrentIndex(3);
        c.edit(form);
        Ui().Clear();
        form.cmdOK_Click();
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(Ui().Shown().empty()) << qPrintable(Ui().Prompts().join("|"));
            EXPECT_TRUE(form.Accepted());
            continue;
        }
        // One message even when two boxes are wrong, since the checks stop at the first failure.
        // It is an ASSERT because the next lines read element 0.
        ASSERT_EQ(Ui().Shown().size(), 1u);
        EXPECT_EQ(Ui().Shown()[0].prompt, c.refusal);
        EXPECT_EQ(Ui().Shown()[0].style, mb::Exclamation | mb::OKOnly);
        // After a refusal the form is neither accepted nor cancelled, so the caller has no answer
        // yet and the user can correct the box.
        EXPECT_FALSE(form.Accepted());
        EXPECT_FALSE(form.Cancelled);
        EXPECT_EQ(form.tbsROTALINE->currentIndex(), 3);   // stays on the page showing
        // The checks all come before the first write, so a refused OK leaves no half-written
        // settings.
        EXPECT_EQ(s.Serialisation(), before);
    }
}

// Follows values from the controls into the object where the stored form differs from the shown
// one: list positions, units, paths, rounding and settings that switch each other off. Two more
// rounds then reuse the stored result as their starting point.
TEST_F(StationSettingsDialog, WriteBackRules) {
    auto form = open();
    form->optFadeEach->setChecked(true);
    form->txtFadeEachTime->setText("7");
    form->txtMaxFadeTime->setText("8");
    form->comboOnAirControl->setCurrentIndex(1);
    form->txtOnAirControlComputer->setText("beacon-pc");
    // The port is the list position plus one, so index 2 is stored as port 3.
    form->comboOnAirControlPort->setCurrentIndex(2);
    form->txtOnAirShowNextItemsCount->setText("3");
    // Players are stored as position plus one too, so index 2 below becomes 3. The last entry,
    // index 11, is the exception and becomes 255.
    form->listCartsFirstPlayerOrder->setCurrentIndex(11);
    form->listCartsLastPlayerOrder->setCurrentIndex(2);
    // The box holds minutes and the setting seconds: 2 becomes 120.
    form->txtReportUnderrunMins->setText("2");
    form->txtMusicLogPath->setText("m:\\logs\\\\");
    form->txtAdvertLogsPath->setText("C:\\");
    form->txtMusicFilenamePrefix->setText(" MU ");
    // Clearing these two boxes stores different "off" values: -1 for the restart, because 0 is a
    // valid delay, and 0 for the trigger level.
    form->chkAutoRestart->setChecked(false);
    form->chkVCLevelTrigger->setChecked(false);
    form->txtPrecueTime->setText("2.5");
    form->txtRAECalcRemainTime->setText("3.5");
    form->ctlOnAirOptions->SetSettingValue("OnAirApproachingEndSongs", true);
    form->ctlRAEOptions->SetSettingValue("LinksFadeable", true);
    ASSERT_TRUE(ok(*form).isEmpty());
    // Both boxes held a number, 8 and 7, but only the limit of the chosen option is kept. The
    // other is written as 0, which is what lets the next loading tell which option was chosen.
    EXPECT_EQ(settings.MaxFadeTime, 0);
    EXPECT_EQ(settings.EachFadeTime, 7);
    EXPECT_EQ(settings.OnAirComputerAddress, "beacon-pc");
    EXPECT_EQ(settings.OnAirComputerPort, 3);
    EXPECT_EQ(settings.CartsFirstPlayer, 255);
    EXPECT_EQ(settings.CartsLastPlayer, 3);
    EXPECT_EQ(settings.ReportLogUnderrunningThreshold, 120);
    EXPECT_EQ(settings.MusicLogPath, "m:\\logs\\");   // one backslash of two removed
    EXPECT_EQ(settings.AdsLogPath, "C:\\");          // a drive root keeps its separator
    // The tidied path is put back into the box as well, so the form and the object agree.
    EXPECT_EQ(form->txtMusicLogPath->text(), "m:\\logs\\");
    EXPECT_EQ(settings.MusicFilenamePrefix, " MU ");  // stored untrimmed
    EXPECT_EQ(settings.AutoRestartDelay, -1);
    EXPECT_EQ(settings.SegueVoiceLinkLevelTrigger, 0);
    EXPECT_EQ(settings.PreCueTime, 2);               // halves to even
    EXPECT_EQ(settings.RAECalculationTime, 4);
    EXPECT_TRUE(settings.OnAirApproachingEndSongs);
    EXPECT_TRUE(settings.LinksFadeable);

    // "Always Fade"; the Relay entry; no controller whatever the address box holds
    const struct {
        int controller;
        QString address;
        int32_t port;
    } onAir[] = {{2, "beacon-pc", 0}, {0, "", 0}};
    for (const auto& c : onAir) {
        // The new form is built and loaded before the assignment destroys the old one. Both point
        // to the same object, which the fixture owns.
        form = open();
        form->optFadeLast->setChecked(true);
        form->txtMaxFadeTime->setText("8");
        form->comboOnAirControl->setCurrentIndex(c.controller);
        form->txtOnAirControlComputer->setText("beacon-pc");
        ASSERT_TRUE(ok(*form).isEmpty());
        EXPECT_EQ(settings.MaxFadeTime, 8);
        EXPECT_EQ(settings.EachFadeTime, 0);
        EXPECT_EQ(settings.OnAirComputerAddress, c.address);
        EXPECT_EQ(settings.OnAirComputerPort, c.port);
    }
}

// A value that the lists cannot name must survive an OK. The form has to remember the stored value
// behind "(other)", because the position of that entry says nothing about it.
TEST_F(StationSettingsDialog, OtherEntriesKeepTheirStoredValuesUnlessChanged) {
    settings.SweeperMode = rsmRandom;
    settings.OnAirComputerAddress = "beacon";
    settings.OnAirComputerPort = 25;
    auto form = open();
    ASSERT_TRUE(ok(*form).isEmpty());
    EXPECT_EQ(settings.SweeperMode, rsmRandom);
    EXPECT_EQ(settings.OnAirComputerPort, 25);
    // Opened again so that "(other)" is the loaded choice once more, this time to be replaced by a
    // listed one.
    form = open();
    // Index 2 gives Dry and index 4 gives port 5, as they do in lists without "(other)", so the
    // extra entry does not shift the listed ones.
    form->listSweeperStyle->setCurrentIndex(2);
    form->comboOnAirControlPort->setCurrentIndex(4);
    ASSERT_TRUE(ok(*form).isEmpty());
    EXPECT_EQ(settings.SweeperMode, rsmDry);
    EXPECT_EQ(settings.OnAirComputerPort, 5);
}

// Presses OK twice on one form, first with a preview length of 0. Edits made before the refusal
// must stay in the controls and be written by the second OK without being typed again.
TEST_F(StationSettingsDialog, ARefusedOkCorrectedThenAcceptedWritesEverything) {
    auto form = open();
    form->txtSegPreviewLength->setText("0");
    form->txtHookNumberItems->setText("4");
    form->txtMusicLogPath->setText("m:\\logs\\");
    EXPECT_EQ(ok(*form).size(), 1);
    EXPECT_EQ(form->txtMusicLogPath->text(), "m:\\logs");   // tidied even though refused
    // Still the default of 3, although the box already says 4: the refused OK has written nothing
    // to the object.
    EXPECT_EQ(settings.HookNumberItems, 3);
    form->txtSegPreviewLength->setText("12");
    EXPECT_TRUE(ok(*form).isEmpty());
    EXPECT_EQ(settings.SegueEditPreviewLength, 12);
    EXPECT_EQ(settings.HookNumberItems, 4);
    EXPECT_EQ(settings.MusicLogPath, "m:\\logs");
}

// Walks through the switches that turn other fields on and off. Enabling and background colour are
// checked apart because they do not go together everywhere: the restart box keeps its window
// colour when disabled, the others tested here turn to the button face.
TEST_F(StationSettingsDialog, EnablingRules) {
    Form fresh;   // before loading the on-air fields are off
    EXPECT_EQ(fresh.comboOnAirControl->currentIndex(), 0);
    EXPECT_FALSE(fresh.txtOnAirControlComputer->isEnabled());
    EXPECT_FALSE(fresh.ctlOnAirOptions->isEnabled());

    auto form = open();
    // Ticking first makes sure that clearing is a real change, since a check box signals nothing
    // when it is set to the state it already has.
    form->chkAutoRestart->setChecked(true);
    form->chkAutoRestart->setChecked(false);
    EXPECT_FALSE(form->txtRestartSeconds->isEnabled());
    EXPECT_EQ(FieldBackColour(form->txtRestartSeconds), kColourWindowBackground);   // not greyed
    form->chkRemoveLogEntriesDays->setChecked(true);
    EXPECT_TRUE(form->txtRemoveLogEntriesDays->isEnabled());
    EXPECT_EQ(FieldBackColour(form->txtRemoveLogEntriesDays), kColourWindowBackground);
    form->chkRemoveLogEntriesDays->setChecked(false);
    EXPECT_FALSE(form->txtRemoveLogEntriesDays->isEnabled());
    EXPECT_EQ(FieldBackColour(form->txtRemoveLogEntriesDays), kColourButtonFace);
    form->chkVCLevelTrigger->setChecked(true);
    EXPECT_TRUE(form->txtVCTriggerLevel->isEnabled());
    EXPECT_TRUE(form->lblLevelTriggerPercDesc->isEnabled());
    form->optFadeLast->setChecked(true);
    EXPECT_TRUE(form->txtMaxFadeTime->isEnabled());
    EXPECT_FALSE(form->txtFadeEachTime->isEnabled());
    EXPECT_FALSE(form->lblFadeEachTimeDesc->isEnabled());
    EXPECT_EQ(FieldBackColour(form->txtFadeEachTime), kColourButtonFace);

    form->comboOnAirControl->setCurrentIndex(1);
    // A position other than the first, so that a port list reset by the switch to Relay would be
    // noticed.
    form->comboOnAirControlPort->setCurrentIndex(6);
    EXPECT_TRUE(form->comboOnAirControlPort->isEnabled());
    EXPECT_TRUE(form->ctlOnAirOptions->isEnabled());
    form->comboOnAirControl->setCurrentIndex(2);   // Relay: no port, the chosen one kept
    EXPECT_FALSE(form->comboOnAirControlPort->isEnabled());
    EXPECT_EQ(FieldBackColour(form->comboOnAirControlPort), kColourButtonFace);
    EXPECT_EQ(form->comboOnAirControlPort->currentIndex(), 6);
    EXPECT_TRUE(form->txtOnAirShowNextItemsCount->isEnabled());
    // Without a controller the rest of the on-air group goes off too, including the count box,
    // which the Relay entry had left on.
    form->comboOnAirControl->setCurrentIndex(0);
    EXPECT_FALSE(form->txtOnAirShowNextItemsCount->isEnabled());
    EXPECT_EQ(FieldBackColour(form->txtOnAirShowNextItemsCount), kColourButtonFace);
    EXPECT_FALSE(form->lblOnAirOptionsDesc->isEnabled());
}

// Filters judge single key presses and nothing else, so text that arrives by setText stays as it
// is until OK checks it. The cases also show that the filters differ from box to box.
TEST_F(StationSettingsDialog, KeyFiltersActOnTypedKeysOnly) {
    auto form = open();
    // The dialog must be visible for the last check to mean anything: it expects Escape to hide
    // it.
    form->show();
    const struct {
        QLineEdit* box;
        QString typed;
        QString shown;
    } cases[] = {
        {form->txtSegPreviewLength, "1a2", "12"},       // character test
        {form->txtCartFadeTime, "2.5x", "2.5"},         // the point belongs to the number class
        {form->txtHookStartCart, "4-x2", "42"},         // key filter: digits only
        {form->txtReportUnderrunMins, "9.", "9"},
        {form->txtHookNumberItems, "123", "12"},        // at most two characters typed
        {form->txtMusicCartOffset, "-5a", "-5a"},        // no filter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        // Loading has put a default into the box, and typed characters would be added to it.
        c.box->clear();
        type(c.box, c.typed);
        EXPECT_EQ(c.box->text(), c.shown);
    }
    // Backspace carries a control character as its text, which is no digit. The digit filter has
    // to let it through, so "42" becomes "4".
    pressKey(form->txtHookStartCart, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(form->txtHookStartCart->text(), "4");
    form->txtSegPreviewLength->setText("x9");   // pasted text is judged by OK only
    EXPECT_EQ(form->txtSegPreviewLength->text(), "x9");
    // Escape in a filtered box cancels the dialog
    pressKey(form->txtSegPreviewLength, Qt::Key_Escape);
    EXPECT_TRUE(form->Cancelled);
    EXPECT_FALSE(form->isVisible());
}

// The name is a leading blank, the trimmed prefix, the date in the given pattern and ".LOG". A
// blank pattern leaves the date out, so "OV" with three blanks gives " OV.LOG", and with both
// parts empty just " .LOG" remains.
TEST_F(StationSettingsDialog, SampleLogFileNames) {
    // Day 18, month 12 and year 26 are all different, so each order of the pattern gives its own
    // digits: 261218, 181226 and 121826.
    const double day = platform::vb::DateSerial(2026, 12, 18);
    const struct {
        const char* prefix;
        const char* pattern;
        const char* sample;
    } cases[] = {
        {"OV", "yymmdd", " OV261218.LOG"}, {"  OV  ", "yymmdd", " OV261218.LOG"}, {"OV", "   ", " OV.LOG"},
        {"", "", " .LOG"},                 {"AD", "ddmmyy", " AD181226.LOG"},     {"", "mmddyy", " 121826.LOG"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SampleLogFileName(c.prefix, c.pattern, day), c.sample) << c.prefix << "/" << c.pattern;

    auto form = open();
    // The form uses today's date, so no fixed text can be expected. The expected name comes from
    // the same function, whose results the fixed cases above have checked.
    EXPECT_EQ(form->lblMusicSampleFilename->text(), SampleLogFileName("OV", "yymmdd", platform::vb::Date()));
    // The label must follow an edit of the prefix, an edit of the format text and, further down, a
    // choice from the format list, each without pressing OK.
    form->txtAdvertFilenamePrefix->setText("AD");
    form->comboAdvertFilenameFormat->setEditText("");
    EXPECT_EQ(form->lblAdvertSampleFilename->text(), " AD.LOG");
    form->comboMusicFilenameFormat->setCurrentIndex(2);
    EXPECT_EQ(form->lblMusicSampleFilename->text(), SampleLogFileName("OV", "ddmmyy", platform::vb::Date()));
}

// The chooser answers are queued beforehand, and a chooser that finds no queued answer counts as
// cancelled. Choices are kept in the form as working values and reach the settings object with the
// OK near the end.
TEST_F(StationSettingsDialog, ChoosersStartFromTheValueAndKeepItWhenCancelled) {
    auto form = open();
    Ui().QueueColour(0x00112233);
    form->cmdSongsColour->click();
    EXPECT_EQ(Form::ButtonColour(form->cmdSongsColour), 0x00112233);
    // 11842810 is the default songs colour, so the chooser was opened on the current value and not
    // on a fixed one.
    EXPECT_EQ(Ui().Shown().back().colour, 11842810);   // started from the stored colour
    form->cmdCartsColour->click();                      // cancelled
    EXPECT_EQ(Form::ButtonColour(form->cmdCartsColour), 13631439);
    Ui().QueueColour(0x0000FF00);
    form->cmdLogInfoFore->click();
    EXPECT_EQ(form->pnlLogInfo->TextColour(), 0x0000FF00);
    Ui().QueueColour(0x000000FF);
    form->cmdLogHighlightBackColour->click();
    EXPECT_EQ(form->WorkingHighlightBackColour(), 0x000000FF);

    // The font has a property the dialog must not take over, underline, besides name, size and
    // italic, which it must. Bold is not set, so it has to replace the bold of the default log
    // font.
    QFont chosen(QStringLiteral("Courier New"));
    chosen.setPointSizeF(16);
    chosen.setItalic(true);
    chosen.setUnderline(true);
    Ui().QueueFont(chosen);
    form->cmdSelectLogFont->click();
    EXPECT_EQ(form->WorkingLogFont().family(), "Courier New");
    EXPECT_EQ(form->WorkingLogFont().pointSizeF(), 16);
    EXPECT_TRUE(form->WorkingLogFont().italic());
    EXPECT_FALSE(form->WorkingLogFont().bold());
    form->cmdSelectLogFont->click();   // cancelled: unchanged
    EXPECT_EQ(form->WorkingLogFont().family(), "Courier New");

    // The surrounding blanks are there to be trimmed before the folder goes into the box.
    Ui().QueueText(QStringLiteral("  m:\\music  "));
    form->cmdBrowseMusicLogsPath->click();
    EXPECT_EQ(form->txtMusicLogPath->text(), "m:\\music");
    EXPECT_EQ(Ui().Shown().back().prompt, "Select the folder to use for Songs Log files:");
    form->cmdBrowseMusicLogsPath->click();   // cancelled
    EXPECT_EQ(form->txtMusicLogPath->text(), "m:\\music");
    // The second browse was cancelled but still recorded, and it shows that the chooser starts in
    // the folder now in the box.
    EXPECT_EQ(Ui().Shown().back().folder, "m:\\music");

    ASSERT_TRUE(ok(*form).isEmpty());
    EXPECT_EQ(settings.SongsColour, 0x00112233);
    EXPECT_EQ(settings.CartsColour, 13631439);
    EXPECT_EQ(settings.LogInfoTextColour, 0x0000FF00);
    EXPECT_EQ(settings.LogHighlightBackColour, 0x000000FF);
    EXPECT_EQ(settings.LogDisplayFont()->family(), "Courier New");
    EXPECT_TRUE(settings.LogDisplayFont()->italic());
    EXPECT_FALSE(settings.LogDisplayFont()->underline());   // only bold, italic, name and size are taken
}

// The preview is a painted picture, so the test reads its pixels: single points for the areas and
// counts for the text. The expected positions are worked out from the size of the picture and not
// written as constants.
TEST_F(StationSettingsDialog, PreviewPaintsBothRowsAndPlacesItsButtons) {
    // Three colours that differ clearly, set before loading because the first painting uses them.
    // Each can then be looked for in the row where it belongs.
    settings.LogTextColour = 0x0000FF00;
    settings.LogHighlightBackColour = 0x00FF0000;
    settings.LogHighlightTextColour = 0x000000FF;
    auto form = open();
    // Held by reference, so that the counts after the colour change further down read the redrawn
    // picture.
    const QImage& image = form->picLog->Image();
    const int w = image.width();
    const int h = image.height();
    // The rows end two pixels above and begin two below the middle, with halves going to the even
    // neighbour. A height of 61 would give 28.5 and 32.5, hence 28 and 32.
    const int upperBottom = int(platform::vb::RoundHalfEven(h / 2.0 - 2));
    const int lowerTop = int(platform::vb::RoundHalfEven(h / 2.0 + 2));
    auto colourAt = [&](int x, int y) { return QColorToOleColour(image.pixelColor(x, y)); };
    EXPECT_EQ(colourAt(20, upperBottom / 2), 13740191);      // outer row
    EXPECT_EQ(colourAt(w / 2, upperBottom), 11630427);       // the gap between the rows
    EXPECT_EQ(colourAt(50, 9), 11630427);                    // upper inner row
    EXPECT_EQ(colourAt(50, lowerTop + 9), 0x00FF0000);       // lower inner row: the highlight back colour
    // Counts exact matches from top up to but not including bottom. Blended edges of letters do
    // not match, so the text checks ask for more than 20 pixels instead of a fixed number.
    auto pixelsOf = [&](int32_t colour, int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < w; ++x) n += colourAt(x, y) == colour;
        return n;
    };
    EXPECT_GT(pixelsOf(0x0000FF00, 0, upperBottom), 20);     // the caption in the log text colour
    EXPECT_GT(pixelsOf(0x000000FF, lowerTop, h), 20);        // and in the highlight text colour
    EXPECT_EQ(form->cmdSelectLogFont->geometry().topLeft(), QPoint(42, 6));
    EXPECT_EQ(form->cmdSelectLogFont->height(), upperBottom - 4 - 4 - 4);
    // QRect::right() is the last column inside the rectangle, so 1 is added to get the edge
    // itself.
    EXPECT_EQ(form->cmdLogTextColour->geometry().right() + 1, w - 40 - 2);
    EXPECT_EQ(form->cmdLogHighlightBackColour->y(), lowerTop + 4 + 2);

    Ui().QueueColour(0x00123456);
    form->cmdLogTextColour->click();
    // None of the old colour may be left: the row has to be repainted from its background, not
    // written over.
    EXPECT_EQ(pixelsOf(0x0000FF00, 0, upperBottom), 0);      // redrawn in the new colour
    EXPECT_GT(pixelsOf(0x00123456, 0, upperBottom), 20);
}

// Leaving without OK must not touch the object, whichever way is used. Closing also does not
// unload the form, so the caller can still read Cancelled and the settings pointer afterwards.
TEST_F(StationSettingsDialog, CancelEscapeAndTheCloseBoxLeaveTheObjectAlone) {
    const QString before = settings.Serialisation();
    auto form = open();
    form->show();
    form->txtPrecueTime->setText("99");
    form->close();   // the title bar's close box
    EXPECT_TRUE(form->Cancelled);
    EXPECT_FALSE(form->Accepted());
    EXPECT_EQ(form->Settings(), &settings);   // still loaded until the caller unloads it
    // Unloading drops the pointer and resets Cancelled, so the caller has to read the outcome
    // before this call.
    form->Unload();
    EXPECT_EQ(form->Settings(), nullptr);
    EXPECT_FALSE(form->Cancelled);
    EXPECT_EQ(settings.Serialisation(), before);

    form = open();
    form->show();
    form->cmdCancel->click();
    EXPECT_TRUE(form->Cancelled);
    EXPECT_FALSE(form->isVisible());
    // A null argument is ignored and does not work as an unload: the earlier object stays loaded.
    form->SetSettings(nullptr);   // a null object does nothing
    EXPECT_EQ(form->Settings(), &settings);
}

// Uses the dialog that the library installs by default in place of the scripted one. With no
// confirmed answer, the first read must return false and store no confirmation.
TEST_F(StationSettingsDialog, TheInstalledDialogWithoutADisplayConfirmsNothing) {
    ASSERT_TRUE(DefaultStationSettingsDialog());
    // SetDialog is not called on this object, so it falls back to the installed default.
    cStationDatabaseSettings fresh;   // shows the library's own dialog
    EXPECT_FALSE(fresh.ReadSettings(db.get(), true));
    auto rs = db->OpenRecordset(QStringLiteral("Settings"));
    EXPECT_EQ(ReadDatabaseSetting(rs.get(), QStringLiteral("BeenSet"), QStringLiteral("<none>")),
              QVariant(QStringLiteral("<none>")));
    EXPECT_FALSE(fresh.ShowSettingsForm());
}

} // namespace
} // namespace orvale::testing
