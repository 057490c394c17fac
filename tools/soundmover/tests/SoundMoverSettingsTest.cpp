/*
 * Drives the settings dialog without showing it and compares what it displays, what it stores and
 * which messages it raises. Each test writes the settings first where it needs them, since a
 * dialog reads them once, in its constructor. Clicks go through the real buttons, and the messages
 * are then read from the test UI's list of prompts.
 */
#include "components/helpers/RegistryHelper.h"
#include "testsupport/FormChecks.h"
#include "testsupport/TestRoot.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/soundmover/SoundMoverSettings.h"
#include "tools/soundmover/frmRundownSoundMover.h"
#include "tools/soundmover/frmSettings.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace orvale;
using orvale::testing::Ui;

namespace {

const QString kHoursMessage = "You must enter the number of hours ahead in the log to check";

class SoundMoverSettings : public ::testing::Test {
protected:
    // The dialog takes the title of its message boxes from this application record.
    void SetUp() override { SetToolApplication(RundownSoundMoverApplication()); }
    // The default of -99 is a number no case here writes, so a missing value cannot pass for a
    // stored one.
    static int32_t StoredHours() {
        return helpers::Registry().ReadRegistryNumber(helpers::HKEY_LOCAL_MACHINE, kSoundMoverKey, "NumberHours", -99);
    }
    // Gives the first message the click raised, or an empty string when there was none, which the
    // tests read as an accepted OK.
    static QString OkClicked(frmSettings& dialog) {
        Ui().Clear();
        dialog.cmdOK->click();
        return Ui().Prompts().value(0);
    }
};

// The structure starts with other values in every field, so the checks show that reading replaces
// them. The default of 2 hours appears in the dialog as 1.
TEST_F(SoundMoverSettings, MissingValuesReadAsTheirDefaults) {
    tySoundMoverSettings read{"x", "y", 9, true};
    EXPECT_FALSE(ReadSoundMoverSettings(read));
    EXPECT_EQ(read.SourceProfile, "");
    EXPECT_EQ(read.NumberHours, 2);
    EXPECT_FALSE(read.CheckAutomatically);
    frmSettings dialog;
    EXPECT_EQ(dialog.txtNumberHours->text(), "1");
    EXPECT_EQ(orvale::testing::ClippedTexts(dialog), QStringList{});
}

// An untouched 3 is shown as 2 and written back as 3. A stored 1 is shown as 0, which OK refuses,
// so the 1 remains. Typing 99 stores 100, and an emptied field is refused with the stored 0 left
// in place.
TEST_F(SoundMoverSettings, TheDialogShowsAndStoresOneHourLess) {
    const struct { int32_t stored; const char* shown; const char* typed; int32_t written; const char* refusal; } cases[] = {
        {3, "2", nullptr, 3, nullptr},
        {1, "0", nullptr, 1, "You must enter the number of hours ahead in the log to check"},
        {0, "0", "99", 100, nullptr},
        {0, "0", "", 0, "You must enter the number of hours ahead in the log to check"},
    };
    for (const auto& c : cases) {
        WriteSoundMoverSettings({"Studio A", "Studio B", c.stored, true});
        frmSettings dialog;
        EXPECT_EQ(dialog.txtNumberHours->text(), c.shown) << c.stored;
        EXPECT_TRUE(dialog.chkCheckAutomatically->isChecked());
        if (c.typed) dialog.txtNumberHours->setText(c.typed);
        EXPECT_EQ(OkClicked(dialog), c.refusal ? c.refusal : "") << c.stored;
        EXPECT_EQ(StoredHours(), c.written) << c.stored;
        // A refused dialog was never closed, but a new QDialog's result is already 0, which equals
        // Rejected.
        EXPECT_EQ(dialog.result(), c.refusal ? QDialog::Rejected : QDialog::Accepted);
    }
    // A true setting is stored as the number -1, so a comparison with 1 would fail.
    EXPECT_EQ(helpers::Registry().ReadRegistryNumber(helpers::HKEY_LOCAL_MACHINE, kSoundMoverKey, "CheckAutomatically", 0), -1);
}

// One dialog goes through all the OK clicks, each building on the labels the previous step left:
// an empty destination, then the source's own name, then a name differing only in case.
TEST_F(SoundMoverSettings, ProfilesAreCheckedOnOk) {
    // Without multiple profiles the chooser always gives "Profile1".
    WriteSoundMoverSettings({"Profile1", "", 2, false});
    frmSettings dialog;
    Ui().Clear();
    dialog.cmdChangeSource->click();   // the same profile: no notice
    EXPECT_EQ(Ui().Prompts(), QStringList{});
    EXPECT_EQ(OkClicked(dialog), "You must select a Source and a Destination Profile to use");
    Ui().Clear();
    dialog.cmdChangeDest->click();
    EXPECT_EQ(dialog.lblDestProfile->text(), "Profile1");
    EXPECT_EQ(Ui().Prompts(), QStringList{"You have to restart the program for this change to take effect"});
    EXPECT_EQ(OkClicked(dialog), "You cannot use the same Profile for the both the Source and Destination!");

    // Letter case makes profiles different; Cancel writes nothing.
    dialog.lblDestProfile->setText("profile1");
    EXPECT_EQ(OkClicked(dialog), "");
    tySoundMoverSettings read;
    EXPECT_TRUE(ReadSoundMoverSettings(read));
    EXPECT_EQ(read.DestProfile, "profile1");
    frmSettings second;
    second.lblSourceProfile->setText("Other");
    second.cmdCancel->click();
    // The dialog accepted earlier stored "Profile1" as the source, so finding "Other" here would
    // mean that Cancel had written.
    ReadSoundMoverSettings(read);
    EXPECT_EQ(read.SourceProfile, "Profile1");
}

} // namespace
