// The cart location dialog driven through its controls: filling from the
// object, the single-location switch, OK, Cancel and the close box, the
// folder browser and the store-wide settings button.
#include "cartbank/cAudioSettings.h"
#include "cartbank/cCartbank.h"
#include "cartbank/frmAudioLocations.h"
#include "testsupport/TestRoot.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include "cartbank/tests/dialogs_input.h"
#include <QToolButton>
#include <gtest/gtest.h>

namespace orvale {
namespace {

// Records the store the settings button opens.
class RecordingDialogs : public iCartbankDialogs {
public:
    bool ShowAudioLocations(cCartbank&) override { return true; }
    // The values are read during the call, so the recorder keeps no reference to the store it was
    // shown.
    void ShowSettings(cCartbank& cartbank) override {
        ++settingsShown;
        location1 = cartbank.AudioLocation(1);
        location11 = cartbank.AudioLocation(11);
        numberCarts = cartbank.NumberCarts;
    }
    // Stays at 0 as long as the button refuses, which is how a test tells a refusal from an opened
    // store.
    int settingsShown = 0;
    QString location1, location11;
    int32_t numberCarts = 0;
};

// Tests fill the Cartbank first and then hand it to the form, which reads the folders at that
// moment. The form is declared last and so is destroyed before the Cartbank it points to.
class LocationDialog : public ::testing::Test {
protected:
    // Sets all eleven locations, because a single different one would open the dialog unticked.
    void fill(const QString& folder) {
        for (int16_t i = 1; i <= 11; ++i)
            cartbank.SetAudioLocation(i, folder);
    }
    // Rows count from 1 like the locations, while the arrays of controls start at 0: row(4) is
    // txtCartLocations[3].
    QLineEdit* row(int i) { return form.txtCartLocations[i - 1]; }

    cCartbank cartbank;
    frmAudioLocations form;
};

TEST_F(LocationDialog, OneFolderEverywhereOpensTicked) {
    // Eleven empty locations count as one shared folder too, so both passes open ticked.
    for (const QString folder : {QStringLiteral("c:\\carts"), QString()}) {
        SCOPED_TRACE(folder.toStdString());
        frmAudioLocations dialog;
        fill(folder);
        dialog.SetCartbank(&cartbank);
        EXPECT_TRUE(dialog.chkUseOneCartLocation->isChecked());
        // Starts at 1 because index 0 is row one, which stays open for typing as the source for
        // the other ten.
        for (int i = 1; i < 11; ++i) {
            EXPECT_EQ(dialog.txtCartLocations[i]->text(), folder);
            EXPECT_FALSE(dialog.txtCartLocations[i]->isEnabled());
            EXPECT_FALSE(dialog.Label2[i]->isEnabled());
            EXPECT_FALSE(dialog.cmdChangeCartLocation[i]->isEnabled());
        }
        // The settings belong to the store in row one, so an empty row leaves the button disabled.
        EXPECT_EQ(dialog.cmdSettings->isEnabled(), !folder.isEmpty());
    }
}

TEST_F(LocationDialog, DifferentFoldersOpenUntickedAndTrimmed) {
    fill("c:\\carts");
    // One differing location is enough to untick the box. The blanks around it are dropped when
    // the form is filled.
    cartbank.SetAudioLocation(3, "  d:\\more  ");
    form.SetCartbank(&cartbank);
    EXPECT_FALSE(form.chkUseOneCartLocation->isChecked());
    EXPECT_EQ(row(3)->text(), "d:\\more");
    EXPECT_TRUE(row(3)->isEnabled());
    // Index 10 is the eleventh row. Row one covers carts 1 to 1000, and this one starts at 10001
    // with no upper end.
    EXPECT_EQ(form.Label2[10]->text(), "Carts 10001 to...");
    EXPECT_EQ(form.windowTitle(), "Cartbank Locations:");
}

TEST_F(LocationDialog, TickedRowOneCopiesEveryKeystrokeAndUntickingKeepsTexts) {
    fill("");
    form.SetCartbank(&cartbank);
    row(1)->setFocus();
    testinput::type(row(1), "e:\\x");
    for (int i = 2; i <= 11; ++i)
        EXPECT_EQ(row(i)->text(), "e:\\x");
    // Unticking opens the rows but does not bring back what they held before, so the copied folder
    // is the starting text of each.
    form.chkUseOneCartLocation->setChecked(false);
    for (int i = 2; i <= 11; ++i) {
        EXPECT_EQ(row(i)->text(), "e:\\x");
        EXPECT_TRUE(row(i)->isEnabled());
    }
    // Row one no longer feeds the others, so only its own text changes.
    row(1)->setText("f:\\y");
    EXPECT_EQ(row(2)->text(), "e:\\x");
}

TEST_F(LocationDialog, SettingsButtonNeedsRowOneWithoutBlanks) {
    fill("c:\\carts");
    form.SetCartbank(&cartbank);
    form.chkUseOneCartLocation->setChecked(false);
    for (const char* text : {"", "   "}) {
        row(1)->setText(text);
        EXPECT_FALSE(form.cmdSettings->isEnabled()) << text;
    }
    // Blanks around the folder do not count. Whether the folder exists is looked at only when the
    // button is pressed.
    row(1)->setText(" c:\\carts ");
    EXPECT_TRUE(form.cmdSettings->isEnabled());
}

TEST_F(LocationDialog, OkStoresTrimmedFoldersWithoutTrailingBackslashes) {
    fill("c:\\old");
    form.SetCartbank(&cartbank);
    form.chkUseOneCartLocation->setChecked(false);
    // The blanks have to go before the backslash does: until they are cut off, the backslash is
    // not the last character and would stay.
    row(1)->setText("  c:\\carts\\  ");
    // All trailing backslashes are removed, not just one.
    row(2)->setText("d:\\two\\\\");
    row(11)->setText("e:\\last");
    // QDialog::open returns at once, so the test can go on to press OK, which exec would not
    // allow.
    form.open();
    form.cmdOK_Click();
    EXPECT_FALSE(form.Cancelled);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(cartbank.AudioLocation(1), "c:\\carts");
    EXPECT_EQ(cartbank.AudioLocation(2), "d:\\two");
    EXPECT_EQ(cartbank.AudioLocation(3), "c:\\old");
    EXPECT_EQ(cartbank.AudioLocation(11), "e:\\last");
    // The wait cursor has to be taken back once the folders are stored.
    EXPECT_FALSE(testing::Ui().WaitCursor());
}

TEST_F(LocationDialog, CancelEscapeAndCloseBoxKeepTheOldLocations) {
    fill("c:\\old");
    form.SetCartbank(&cartbank);
    row(1)->setText("c:\\new");
    form.open();
    form.cmdCancel_Click();
    EXPECT_TRUE(form.Cancelled);

    // The form is shown again without a new SetCartbank, so the later ways out start from the
    // state that Cancel left.
    form.open();
    testinput::key(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.Cancelled);
    EXPECT_FALSE(form.isVisible());

    // The close box: not cancelled, but the texts are not taken over.
    form.open();
    form.close();
    // False does not mean accepted here. The location still holds the old folder, so Cancelled
    // alone does not tell a caller that the texts were stored.
    EXPECT_FALSE(form.Cancelled);
    EXPECT_EQ(form.Cartbank(), nullptr);
    EXPECT_EQ(cartbank.AudioLocation(1), "c:\\old");
}

TEST_F(LocationDialog, BrowseButtonTakesTheChosenFolder) {
    fill("c:\\carts");
    form.SetCartbank(&cartbank);
    form.chkUseOneCartLocation->setChecked(false);
    // The answers are used up in this order: a folder with blanks around it, a cancelled browser,
    // and a text of blanks only.
    testing::Ui().QueueText(QStringLiteral("  d:\\chosen  "));
    testing::Ui().QueueText(std::nullopt);
    testing::Ui().QueueText(QStringLiteral("   "));
    // Clicking the button at index 3 tests its connection to row 4. The direct calls below pass
    // the row number itself, 4.
    form.cmdChangeCartLocation[3]->click();
    EXPECT_EQ(row(4)->text(), "d:\\chosen");
    ASSERT_EQ(testing::Ui().Shown().size(), 1u);
    EXPECT_EQ(testing::Ui().Shown()[0].kind, platform::ShownMessage::Folder);
    EXPECT_EQ(testing::Ui().Shown()[0].prompt, "Select the directory that the audio is stored in");
    // The browser starts in the folder that the row holds at that moment.
    EXPECT_EQ(testing::Ui().Shown()[0].folder, "c:\\carts");
    form.cmdChangeCartLocation_Click(4);   // cancelled
    form.cmdChangeCartLocation_Click(4);   // only blanks
    // Neither the cancelled browser nor the blank answer replaces the folder chosen first.
    EXPECT_EQ(row(4)->text(), "d:\\chosen");
}

TEST_F(LocationDialog, SettingsButtonRefusesMissingFoldersAndOpensTheTypedStore) {
    auto recorder = std::make_shared<RecordingDialogs>();
    cartbank.SetDialogs(recorder);   // the typed store is shown with the edited object's dialogs

    fill("c:\\old");
    form.SetCartbank(&cartbank);
    form.chkUseOneCartLocation->setChecked(false);
    // Row one is blank at first and then names a folder that does not exist. Each press gives its
    // own message and opens nothing.
    row(1)->setText("  ");
    form.cmdSettings_Click();
    row(1)->setText("c:\\missing");
    form.cmdSettings_Click();
    EXPECT_EQ(testing::Ui().Prompts(),
              (QStringList{"You must enter a valid location for Carts 1 to 1000 before you can adjust the Cartbank's Settings",
                           "The location entered for Carts 1 to 1000 must be created before you can adjust the Cartbank's Settings"}));
    EXPECT_EQ(testing::Ui().Shown()[0].style, platform::mb::Exclamation);
    EXPECT_EQ(recorder->settingsShown, 0);

    ASSERT_TRUE(QDir().mkpath(testing::NativePath("c:\\store")));
    // The number 1234 exists only in this file, so finding it in the recorder shows that the typed
    // store was read from disk.
    ASSERT_TRUE(testing::WriteFile("c:\\store\\Cartbnk.ini", "[Cartbank]\r\nNoCarts=1234\r\nVersion=2.6\r\n"));
    row(1)->setText(" c:\\store ");
    // This folder is never created. Only row one has to exist, and the other rows are passed on as
    // typed.
    row(11)->setText("c:\\eleven");
    form.cmdSettings_Click();
    EXPECT_EQ(recorder->settingsShown, 1);
    EXPECT_EQ(recorder->location1, "c:\\store");
    EXPECT_EQ(recorder->location11, "c:\\eleven");
    EXPECT_EQ(recorder->numberCarts, 1234);
    EXPECT_EQ(cartbank.AudioLocation(1), "c:\\old");   // the edited object is not touched
}

} // namespace
} // namespace orvale

namespace orvale {
namespace {

// Without a display nobody can answer the library's forms: they count as
// cancelled instead of waiting for ever.
TEST(DefaultForms, WithoutADisplayCountAsCancelled) {
    cCartbank cartbank;
    // A new Cartbank starts with the library's forms, installed at load.
    ASSERT_TRUE(cartbank.Dialogs());
    // Compares the two pointers, so both calls must give the same dialogs object.
    EXPECT_EQ(cartbank.Dialogs(), CartbankFormDialogs());
    cartbank.SetAudioLocation(1, "c:\\kept");
    EXPECT_FALSE(cartbank.DisplayAudioLocations());
    EXPECT_EQ(cartbank.AudioLocation(1), "c:\\kept");
    // This call returns true with nobody to answer, unlike the two others here, so its result does
    // not say that settings were changed.
    EXPECT_TRUE(cartbank.DisplaySettings());
    cAudioSettings settings;
    EXPECT_FALSE(settings.DisplaySettings());
}

} // namespace
} // namespace orvale
