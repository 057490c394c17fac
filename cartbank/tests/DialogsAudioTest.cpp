// The audio settings dialog over a fake device table: filling from the
// object, the checks at OK and what reaches the object and the profile,
// Cancel and the close box, limited mode, and the players grid with its
// rows, keys, colours, cell chooser and write-back.
#include "cartbank/MultimediaDevices.h"
#include "cartbank/OleColour.h"
#include "cartbank/cAudioSettings.h"
#include "cartbank/frmAudioSettings.h"
#include "cartbank/tests/dialogs_input.h"
#include "cartbank/uListSettings.h"
#include "components/devices/FakeWaveDevices.h"
#include "platform/Registry.h"
#include "testsupport/TestRoot.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace orvale {
namespace {

using namespace components::waveformat;

// The last part of the path is the ProfileName that SetUp gives the settings object, so the two
// have to change together or profileWritten looks in the wrong place.
const QString kProfileKey = "SOFTWARE\\Halvern\\Cartbank\\Profiles\\Studio";
const QString kFadeMessage =
    "Your 'Fire When Faded to' percentage cannot be lower than the 'Play normal carts at' percentage";

// Each test has its own settings object and form over four fake outputs and one input. A test
// first adjusts the settings, then calls open() to fill the form from them, changes controls, and
// calls pressOk() to get the prompts of that press. What reached the object is read from the
// settings, and what was saved from the registry.
class AudioDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // Gtest constructs the form with the fixture, before this runs, so the form meets the fake
        // devices only when open() fills it.
        devices = std::make_shared<components::FakeWaveDeviceTable>();
        // The outputs take the device numbers 1 to 4 in this order, because 0 stands for the wave
        // mapper. Desk B is therefore device 2.
        for (const char* name : {"Desk A", "Desk B", "Desk C", "Desk D"})
            devices->AddOut(WAVE_FORMAT_4M16 | WAVE_FORMAT_4S16, name);
        devices->AddIn(WAVE_FORMAT_4M16 | WAVE_FORMAT_4S16, "Mic In");
        // The table is installed through a free function and not handed to the dialog, so it has
        // to be in place before open() and be taken out again in TearDown.
        SetWaveDeviceTable(devices);
        settings = std::make_unique<cAudioSettings>();
        settings->ProfileName = "Studio";
        settings->NumberPlayers = 4;
        // Manual allocation is the starting point because the device rows of the grid open the
        // chooser only in this mode.
        settings->AutomaticPlayerAssignment = false;
        for (int16_t i = 1; i <= 4; ++i)
            settings->SetPlayerSoundCardNumber(i, i);
        settings->FirstPlayer = 1;
        // The last player is held as a code, 255, and not as the number 4.
        settings->LastPlayer = cAudioSettings::LastPlayerCode;
        settings->GeneralVolume = 100;
        // 65 lies below the volume of 100, so these values pass the fade check and an otherwise
        // untouched dialog can be accepted without a prompt.
        settings->FadeFirePercent = 65;
        settings->AudioEditor.clear();
        settings->HookPlayer = 2;
        settings->RecordingSoundCardNumber = 1;
    }
    // Runs before the members are destroyed, so the form and the settings still exist while the
    // table is taken out.
    void TearDown() override { SetWaveDeviceTable(nullptr); }

    // To be called after the test has set its values, since SetSettings is the step that reads the
    // object. It can also change the object, as the test with first player 8 shows.
    void open() {
        form.SetSettings(settings.get());
        form.show();
    }
    // An empty list means that OK raised no objection. Prompts from opening or from an earlier
    // press are cleared first, so tests can compare the whole list and rely on Shown()[0] being
    // the first prompt of this press.
    QStringList pressOk() {
        testing::Ui().Clear();
        // Calling the handler directly moves no focus, so the texts reach the checks as typed,
        // without the clamping that happens when a box is left.
        form.cmdOK_Click();
        return testing::Ui().Prompts();
    }
    // Looks only for the key and not at its values, so it tells whether a save took place and
    // nothing about what was saved.
    bool profileWritten() const {
        return platform::RegistryStore::Machine().KeyExists(platform::RegRoot::LocalMachine, kProfileKey);
    }
    // Column 0 holds the caption and column 1 the value. A missing item and an empty cell both
    // give an empty string.
    QString cellText(int row) const {
        const QTableWidgetItem* item = form.grdPlayers->item(row, 1);
        return item ? item->text() : QString();
    }
    // Releases the mouse over the value cell of a grid row.
    void clickValueCell(int row) {
        // visualRect answers in viewport coordinates, which is why the click goes to the viewport
        // and not to the grid itself.
        const QRect cell = form.grdPlayers->visualRect(form.grdPlayers->model()->index(row, 1));
        testinput::click(form.grdPlayers->viewport(), cell.center());
    }

    // Kept here as well as installed, so that a test can still change the table, for example by
    // emptying its outputs.
    std::shared_ptr<components::FakeWaveDeviceTable> devices;
    std::unique_ptr<cAudioSettings> settings;
    // Declared after the settings so that it is destroyed before them, as it has been given a
    // plain pointer to that object.
    frmAudioSettings form;
};

TEST_F(AudioDialog, OkWritesTheMembersAndSavesTheProfile) {
    settings->VelvoStreamDebugMode = 2;
    settings->UseLegacyFileCopyMode = -1;
    settings->OnlyAllowEjectStoppedCarts = sopFollowPreference;
    settings->PlayerDisplayAlignment = pdaTop;
    open();
    EXPECT_EQ(form.comboDebug->currentText(), "Use Full Debugging");
    EXPECT_TRUE(form.uAdvancedSettings->SettingValue("LEGACYCOPY"));
    EXPECT_EQ(form.cboAllowEject->currentText(), "Use the user's Directory Preferences");
    EXPECT_EQ(form.comboPlayerDisplayAlignment->currentData().toInt(), 1);
    // Four players give three numbered entries and the closing one: the fourth player is listed
    // only as the last Cart Player.
    EXPECT_EQ(form.listFirstPlayerOrder->count(), 4);
    EXPECT_EQ(form.listFirstPlayerOrder->itemText(3), "the last Cart Player");
    // A usable number of players starts out locked. The button reads "Change" while the box is
    // locked and "Set" while it is open.
    EXPECT_EQ(form.cmdSetNoPlayers->text(), "Change");
    EXPECT_FALSE(form.cmdVelvoTweak->isEnabled());
    EXPECT_TRUE(form.lblAudioFormat->text().startsWith(' '));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());   // a fixed border

    form.txtGeneralVolume->setText("90");
    form.optSweeper->setChecked(true);
    form.txtSweeperVol->setText("70");
    form.uAdvancedSettings->SetSettingValue("EDITORIDLE", true);
    form.chkRecordLocal->setChecked(true);
    EXPECT_EQ(pressOk(), QStringList{});
    EXPECT_FALSE(form.Cancelled);
    EXPECT_FALSE(form.isVisible());
    // The object held 2 and gets 3 although the box was not touched: 2 is shown as "Use Full
    // Debugging", and that entry is written as 3.
    EXPECT_EQ(settings->VelvoStreamDebugMode, 3);
    EXPECT_EQ(settings->GeneralVolume, 90);
    EXPECT_EQ(settings->SweptAudioVolume, 70);
    // Choosing the sweeper switches ducking off, as the two exclude each other.
    EXPECT_EQ(settings->UsePlayerDucking, 0);
    // Options from the advanced list are stored as -1 while the check box for local recording
    // stores 1, so a comparison with one fixed true value would miss the other kind.
    EXPECT_EQ(settings->AudioEditorRunAtIdleSpeed, -1);
    EXPECT_EQ(settings->AudioRecordLocal, 1);
    EXPECT_EQ(settings->OnlyAllowEjectStoppedCarts, sopFollowPreference);
    EXPECT_EQ(settings->PlayerDisplayAlignment, pdaTop);
    EXPECT_TRUE(profileWritten());

    // A second object reads the profile back, which shows that the values were saved and not
    // merely left in the edited object.
    cAudioSettings reread;
    ASSERT_TRUE(reread.LoadProfile("Studio"));
    EXPECT_EQ(reread.GeneralVolume, 90);
    EXPECT_EQ(reread.VelvoStreamDebugMode, 3);
}

// The comparison is strict: against a normal volume of 65, a fire percentage of 65 is refused and
// 64 is accepted. A refusal leaves the dialog open and the profile unwritten, so the same form can
// be corrected and tried again.
TEST_F(AudioDialog, FirePercentMustStayBelowTheNormalVolume) {
    open();
    form.txtGeneralVolume->setText("65");
    form.txtFadePercent->setText("65");
    EXPECT_EQ(pressOk(), QStringList{kFadeMessage});
    EXPECT_EQ(testing::Ui().Shown()[0].style, platform::mb::Exclamation);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(profileWritten());
    form.txtFadePercent->setText("64");
    EXPECT_EQ(pressOk(), QStringList{});
    EXPECT_EQ(settings->FadeFirePercent, 64);
}

// Two rules guard the limit. OK refuses the 13 with a message, while leaving the box quietly
// lowers it to 12.
TEST_F(AudioDialog, MoreThanTwelvePlayersIsRefusedUntilTheBoxIsLeft) {
    open();
    form.cmdSetNoPlayers_Click();   // unlock
    form.txtNumberCartPlayers->setText("13");
    EXPECT_EQ(pressOk(), QStringList{"You cannot have more than 12 Players in Orvale"});
    testinput::focus(form.txtNumberCartPlayers);
    testinput::leave(form.txtNumberCartPlayers);
    EXPECT_EQ(form.txtNumberCartPlayers->text(), "12");
}

// The name is checked before the file: blanks alone count as no name, and only a real name is
// looked for on disk. The trimmed text is what is searched for and stored, so blanks around a
// valid path do no harm.
TEST_F(AudioDialog, EditorMustBeNamedAndFound) {
    open();
    form.chkAudioEditor->setChecked(true);
    EXPECT_TRUE(form.txtAudioEditor->isEnabled());
    EXPECT_EQ(FieldBackColour(form.txtAudioEditor), kColourWindowBackground);
    form.txtAudioEditor->setText("   ");
    EXPECT_EQ(pressOk(), QStringList{"You must enter the filename of an Audio Editor"});
    form.txtAudioEditor->setText("c:\\editor\\edit.exe");
    EXPECT_EQ(pressOk(), QStringList{"The Audio Editor you have specified cannot be found"});
    // Two bytes are enough, because the check does not ask for a program that could run.
    ASSERT_TRUE(testing::WriteFile("c:\\editor\\edit.exe", "MZ"));
    form.txtAudioEditor->setText(" c:\\editor\\edit.exe ");
    EXPECT_EQ(pressOk(), QStringList{});
    EXPECT_EQ(settings->AudioEditor, "c:\\editor\\edit.exe");
}

// The lower limit depends on the box: the general volume goes up to 1, while the duck volume may
// stay at 0. Too large a value falls to 100, and an empty box ends at the lower limit, here 1.
TEST_F(AudioDialog, PercentageBoxesAreClampedWhenLeft) {
    open();
    const struct {
        QLineEdit* box;
        const char* typed;
        const char* left;
    } cases[] = {{form.txtGeneralVolume, "0", "1"}, {form.txtDuckVolume, "0", "0"},
                 {form.txtFadePercent, "150", "100"}, {form.txtGeneralVolume, "", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A disabled box cannot take the focus and so could not be left either.
        c.box->setEnabled(true);
        testinput::focus(c.box);
        c.box->setText(c.typed);
        testinput::leave(c.box);
        EXPECT_EQ(c.box->text(), c.left);
    }
    form.txtDuckVolume->clear();
    // Sent key by key, because setText would put the letter in without passing through the filter
    // for keys.
    testinput::type(form.txtDuckVolume, "4x5");
    EXPECT_EQ(form.txtDuckVolume->text(), "45");
}

TEST_F(AudioDialog, OpeningLowersAFirstPlayerBeyondThePlayersEvenWhenCancelled) {
    // Player 8 does not exist among four. Filling the dialog lowers the member to 4 at once,
    // without waiting for OK, and selects index 3, the last entry.
    settings->FirstPlayer = 8;
    open();
    EXPECT_EQ(settings->FirstPlayer, 4);
    EXPECT_EQ(form.listFirstPlayerOrder->currentIndex(), 3);
    form.cmdCancel_Click();
    EXPECT_TRUE(form.Cancelled);
    EXPECT_FALSE(profileWritten());
}

// An entry stands for the player one above its index, except the closing one, which stands for the
// code. With four players index 2 gives 3 and index 3 gives 255.
TEST_F(AudioDialog, UsageOrderIsWrittenAsPlayerNumbersOrTheLastPlayerCode) {
    open();
    form.listFirstPlayerOrder->setCurrentIndex(3);   // the last Cart Player
    form.listLastPlayerOrder->setCurrentIndex(2);    // Player 3
    pressOk();
    EXPECT_EQ(settings->FirstPlayer, 255);
    EXPECT_EQ(settings->LastPlayer, 3);

    // With one player both lists hold just the closing entry, yet they are written differently:
    // the first player becomes 1 and the last player 255.
    settings->NumberPlayers = 1;
    frmAudioSettings single;
    single.SetSettings(settings.get());
    EXPECT_EQ(single.listFirstPlayerOrder->count(), 1);
    EXPECT_EQ(single.listFirstPlayerOrder->itemText(0), "the last Cart Player");
    single.cmdOK_Click();
    EXPECT_EQ(settings->FirstPlayer, 1);
    EXPECT_EQ(settings->LastPlayer, 255);
}

// The lists are filled when the dialog opens. Going from 4 to 6 players leaves them at four
// entries, although the grid does gain rows.
TEST_F(AudioDialog, UsageListsAreNotRefilledWhenThePlayersChange) {
    open();
    form.cmdSetNoPlayers_Click();
    form.txtNumberCartPlayers->setText("6");
    form.cmdSetNoPlayers_Click();
    EXPECT_EQ(form.listFirstPlayerOrder->count(), 4);
}

// All three ways out set Cancelled and drop the typed 50. The close box of the locations dialog
// behaves differently and leaves Cancelled false.
TEST_F(AudioDialog, CancelEscapeAndTheCloseBoxAreCancelled) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        // A new dialog for each pass, so that Cancelled cannot be left over from the way tried
        // before.
        frmAudioSettings dialog;
        dialog.SetSettings(settings.get());
        dialog.show();
        dialog.txtGeneralVolume->setText("50");
        if (way == 0)
            dialog.cmdCancel_Click();
        else if (way == 1)
            testinput::key(&dialog, Qt::Key_Escape);
        else
            dialog.close();
        EXPECT_TRUE(dialog.Cancelled);
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_EQ(settings->GeneralVolume, 100);
    EXPECT_FALSE(profileWritten());
}

TEST_F(AudioDialog, AnObjectWithoutAProfileGetsItsMembersButNoSave) {
    // Without a name there is no profile to save to. OK still takes the texts over into the object
    // and does not complain.
    settings->ProfileName.clear();
    open();
    form.txtGeneralVolume->setText("80");
    EXPECT_EQ(pressOk(), QStringList{});
    EXPECT_EQ(settings->GeneralVolume, 80);
    EXPECT_FALSE(profileWritten());
}

TEST_F(AudioDialog, LimitedModeOffersCartAdvertAndGroupVolumes) {
    settings->AdvertVolume = 80;
    open();
    // Switched after filling, so the mode has to work on a form that is already shown with its
    // values.
    form.SetLimitedMode(true);
    EXPECT_TRUE(form.fraNormaVolumes->isHidden());
    EXPECT_FALSE(form.fraRelayCartVolumes->isHidden());
    // The fade percentage cannot be edited here but still takes part in the check at OK, now
    // against the cart volume.
    EXPECT_FALSE(form.txtFadePercent->isEnabled());
    EXPECT_EQ(form.txtAdvertVolume->text(), "80");
    form.txtCartVolume->setText("60");
    EXPECT_EQ(pressOk(), QStringList{kFadeMessage});   // 65 is not below 60
    form.txtCartVolume->setText("70");
    form.txtAdvertVolume->setText("75");
    form.txtCartGroupVolume->setText("85");
    // Success is not silent in this mode: the restart notice is the one prompt expected, where the
    // full dialog shows none.
    const QStringList prompts = pressOk();
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_EQ(prompts[0], "You will have to restart " + platform::ApplicationTitle() + " for these changes to take effect");
    // The cart volume box writes the same member as the general volume box of the full dialog.
    EXPECT_EQ(settings->GeneralVolume, 70);
    EXPECT_EQ(settings->AdvertVolume, 75);
    EXPECT_EQ(settings->CartGroupVolume, 85);
}

// ------------------------------------------------------------ the players grid

TEST_F(AudioDialog, GridRowsCarryTheirKeysAndNames) {
    // These four values name no particular player or device. They appear as "Last Player", "Any
    // Player", "< Unassigned >" and "Wave Mapper".
    settings->HookPlayer = cAudioSettings::LastPlayerCode;
    settings->InstantPlayerNumber = 0;
    settings->PreviewPlayer = -1;
    settings->EditSoundCardNumber = 0;
    open();
    // Row 0 is kept at height 0, so player n sits on row n. Four players and five other rows
    // follow it, which makes ten.
    ASSERT_EQ(form.grdPlayers->rowCount(), 4 + 6);
    EXPECT_EQ(form.grdPlayers->rowHeight(0), 0);
    // Players use their own number as the key and the other rows use 95 to 99. Those keys do not
    // follow the row order, as row 5 has 96 and row 6 has 95, so a key cannot be worked out from
    // its row.
    const struct {
        int row;
        const char* caption;
        int key;
        const char* value;
    } rows[] = {{1, "Player 1", 1, "Desk A"},        {4, "Player 4", 4, "Desk D"},
                {5, "Edit Soundcard", 96, "Wave Mapper"}, {6, "Record Soundcard", 95, "Mic In"},
                {7, "Hook Player", 98, "Last Player"}, {8, "Instant Cart Player", 97, "Any Player"},
                {9, "Preview Player", 99, "< Unassigned >"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.caption);
        EXPECT_EQ(form.grdPlayers->item(r.row, 0)->text(), r.caption);
        EXPECT_EQ(form.RowKey(r.row), r.key);
        EXPECT_EQ(cellText(r.row), r.value);
    }
    EXPECT_EQ(form.grdPlayers->columnWidth(2), 0);
    // Four players and the five other rows are all in sight.
    QApplication::processEvents();
    EXPECT_LE(form.grdPlayers->visualRect(form.grdPlayers->model()->index(9, 1)).bottom(),
              form.grdPlayers->viewport()->height());
}

TEST_F(AudioDialog, ChooserEditsAPlayerDeviceUnderManualAllocation) {
    open();
    clickValueCell(2);
    ASSERT_TRUE(form.cboPlayer->isVisible());
    EXPECT_EQ(form.cboPlayer->count(), 5);   // the wave mapper and four devices
    EXPECT_EQ(form.cboPlayer->currentText(), "Desk B");
    // The wave mapper takes index 0, so an index in this list is also the device number. The
    // choice reaches the device table and the cell at once, but the object only at OK.
    form.cboPlayer->setCurrentIndex(4);
    EXPECT_EQ(form.DeviceTableValue(2), 4);
    EXPECT_EQ(cellText(2), "Desk D");
    // Escape goes to the chooser and closes that alone. The choice already made stays, as the 4
    // written at OK shows.
    testinput::key(form.cboPlayer, Qt::Key_Escape);
    EXPECT_FALSE(form.cboPlayer->isVisible());

    // A click on the caption column opens nothing.
    const QRect caption = form.grdPlayers->visualRect(form.grdPlayers->model()->index(3, 0));
    testinput::click(form.grdPlayers->viewport(), caption.center());
    EXPECT_FALSE(form.cboPlayer->isVisible());

    pressOk();
    EXPECT_EQ(settings->PlayerSoundCardNumber(2), 4);
}

TEST_F(AudioDialog, AutomaticAllocationGreysTheDeviceRowsButNotThePlayerRows) {
    open();
    form.cboPlayerAllocation->setCurrentIndex(0);   // automatic: the grid is filled again
    // Two of the player rows, then the edit and the record sound card. All of them name devices,
    // which automatic allocation does not let the user choose.
    for (int row : {1, 4, 5, 6}) {
        clickValueCell(row);
        EXPECT_FALSE(form.cboPlayer->isVisible()) << row;
    }
    clickValueCell(7);   // the hook player
    ASSERT_TRUE(form.cboPlayer->isVisible());
    EXPECT_EQ(form.cboPlayer->itemText(0), "Any Player");
    // One entry for any player and four for the players. With any player at index 0, index 3 is
    // Player 3.
    EXPECT_EQ(form.cboPlayer->count(), 5);
    EXPECT_EQ(form.cboPlayer->currentText(), "Player 2");
    form.cboPlayer->setCurrentIndex(3);
    EXPECT_EQ(form.DeviceTableValue(frmAudioSettings::kHookKey), 3);
    EXPECT_EQ(cellText(7), "Player 3");
}

// Filling the grid again does not lose the 0 chosen by hand, but OK passes over the player devices
// while allocation is automatic.
TEST_F(AudioDialog, ManualChoiceIsKeptButNotWrittenUnderAutomaticAllocation) {
    open();
    clickValueCell(2);
    form.cboPlayer->setCurrentIndex(0);   // the wave mapper
    form.cboPlayerAllocation->setCurrentIndex(0);
    EXPECT_EQ(form.DeviceTableValue(2), 0);
    pressOk();
    EXPECT_TRUE(settings->AutomaticPlayerAssignment);
    // Shows only that the chosen 0 was not written, and leaves open which device the player has.
    EXPECT_NE(settings->PlayerSoundCardNumber(2), 0);
}

// Players 5 and 6 are new and start with device 0, the wave mapper. The other rows move down by
// two, so the edit sound card, key 96, goes from row 5 to row 7.
TEST_F(AudioDialog, MorePlayersGetTheDefaultDevice) {
    open();
    form.cmdSetNoPlayers_Click();
    // The grid is closed while the number is open for change. The second click takes the number
    // over and builds the rows for it.
    EXPECT_FALSE(form.grdPlayers->isEnabled());
    form.txtNumberCartPlayers->setText("6");
    form.cmdSetNoPlayers_Click();
    ASSERT_EQ(form.grdPlayers->rowCount(), 12);
    EXPECT_EQ(cellText(5), "Wave Mapper");
    EXPECT_EQ(cellText(6), "Wave Mapper");
    EXPECT_EQ(form.RowKey(7), 96);
}

// OK brings player numbers into the range from 0 to the number of players: 255 becomes 4, -1
// becomes 0 and 9 becomes 4. The hook player thereby turns from the last player code into a fixed
// number. The recording sound card is a device, so this limit does not apply to it.
TEST_F(AudioDialog, PlayerRowsAreClampedToTheNumberOfPlayers) {
    settings->HookPlayer = cAudioSettings::LastPlayerCode;
    settings->PreviewPlayer = -1;
    settings->InstantPlayerNumber = 9;
    open();
    pressOk();
    EXPECT_EQ(settings->HookPlayer, 4);
    EXPECT_EQ(settings->PreviewPlayer, 0);
    EXPECT_EQ(settings->InstantPlayerNumber, 4);
    EXPECT_EQ(settings->RecordingSoundCardNumber, 1);
}

TEST_F(AudioDialog, SetRefusesANumberOutsideOneToTwelve) {
    open();
    form.cmdSetNoPlayers_Click();
    // After a refusal the button still reads "Set" and the ten rows remain, so the second text can
    // be tried without unlocking again.
    for (const char* text : {"", "0"}) {
        testing::Ui().Clear();
        form.txtNumberCartPlayers->setText(text);
        form.cmdSetNoPlayers_Click();
        EXPECT_EQ(testing::Ui().Prompts(), QStringList{"You must enter a number of Players from 1 to 12"}) << text;
        EXPECT_EQ(form.cmdSetNoPlayers->text(), "Set");
        EXPECT_EQ(form.grdPlayers->rowCount(), 10);
    }
}

TEST_F(AudioDialog, NoPlayersOpensUnlockedWithoutFilledRows) {
    settings->NumberPlayers = 0;
    open();
    EXPECT_EQ(form.cmdSetNoPlayers->text(), "Set");
    EXPECT_TRUE(form.txtNumberCartPlayers->isEnabled());
    // Key 0 marks a row that stands for no player and no device.
    for (int row = 0; row < form.grdPlayers->rowCount(); ++row)
        EXPECT_EQ(form.RowKey(row), 0);
    // Enabled by hand so that a chooser that stays shut cannot be put down to a disabled grid.
    form.grdPlayers->setEnabled(true);
    clickValueCell(0);
    EXPECT_FALSE(form.cboPlayer->isVisible());
}

TEST_F(AudioDialog, NoSuitableDeviceIsWarnedAboutAndOkGoesOn) {
    // Only the outputs go, and they go before open() so that the dialog is filled without them.
    devices->Out.clear();
    open();
    // This prompt is a warning and not a refusal: unlike the failed checks, it lets OK close the
    // dialog and save the profile.
    EXPECT_EQ(pressOk(), QStringList{"Warning : There are no suitable sound devices installed!"});
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(profileWritten());
}

} // namespace
} // namespace orvale
