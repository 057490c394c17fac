// The store-wide settings dialog: filling from the object, the number of
// carts lock, the picture types, normalising, CD title lookup checks, the
// question before writing and what reaches the object and "Cartbnk.ini".
#include "cartbank/cCartbank.h"
#include "cartbank/frmGlobalCartbankSettings.h"
#include "cartbank/uListSettings.h"
#include "testsupport/TestRoot.h"
#include <QApplication>
#include <QCheckBox>
#include <QScrollBar>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include "cartbank/tests/dialogs_input.h"
#include <gtest/gtest.h>

namespace orvale {
namespace {

using platform::mb::Yes;
using platform::mb::No;

// The question comes only after the checks have passed, and the notice of success only after Yes
// and a write that worked.
const QString kQuestion =
    "Are you sure you want to change these settings - they affect everyone who uses this Cartbank regardless of "
    "which application or computer they use.\n\nAre you sure you want to continue?";
const QString kWritten = "The settings have been updated and written to the Cartbank";
const QString kNumberMessage = "You must enter a number of Carts from 1 to 99999";

// Tests change the Cartbank before open(), which fills the form from it. Location 1 is the folder
// that gets "Cartbnk.ini", so it decides where OK writes.
class SettingsDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder has to be there, since writing the settings into a missing one fails.
        ASSERT_TRUE(QDir().mkpath(testing::NativePath("c:\\carts")));
        cartbank.SetAudioLocation(1, "c:\\carts");
        cartbank.NumberCarts = 5000;
        cartbank.PictureFileExtension = "BMP";
    }
    void open() {
        form.SetCartbank(&cartbank);
        form.open();
    }
    // Presses OK answering Yes; the prompts shown from then on.
    QStringList pressOk(int answer = Yes) {
        testing::Ui().Clear();
        // The question is asked inside cmdOK_Click, so its answer has to be waiting before the
        // call.
        testing::Ui().QueueResult(answer);
        form.cmdOK_Click();
        return testing::Ui().Prompts();
    }

    cCartbank cartbank;
    // Declared after the Cartbank so that it is destroyed first, as it points to that object.
    frmGlobalCartbankSettings form;
};

TEST_F(SettingsDialog, FillsFromTheStoreAndWritesTheSettingsFile) {
    // Both -1 here and 1 below count as set when the form is filled.
    cartbank.AllowAudioFileLinking = -1;
    cartbank.CDDBEnabled = 1;
    cartbank.CDDBServer = "cd.example.org";
    cartbank.CDDBEmailAddress = "  admin@example.org ";
    cartbank.CDRipNormalisePercent = 80;
    open();
    EXPECT_EQ(form.txtNoCarts->text(), "5000");
    EXPECT_EQ(form.cmdSetNoCarts->text(), "Change");
    EXPECT_FALSE(form.txtNoCarts->isEnabled());
    EXPECT_EQ(form.comboPictureType->currentText(), "\".BMP\" (uncompressed)");
    EXPECT_TRUE(form.uAdvancedSettings->SettingValue("LINK"));
    EXPECT_FALSE(form.uAdvancedSettings->SettingValue("INDFILES"));
    EXPECT_EQ(form.comboCDDBServer->currentText(), "cd.example.org");
    // The default server is offered first in the list even though another one is stored and shown.
    EXPECT_EQ(form.comboCDDBServer->itemText(0), cCartbank::DefaultCDDBServer);
    EXPECT_EQ(form.txtCDDBEmailAddress->text(), "admin@example.org");
    EXPECT_TRUE(form.comboCDDBServer->isEnabled());
    EXPECT_EQ(form.txtNormaliseLevel->text(), "80");
    EXPECT_TRUE(form.txtNormaliseLevel->isEnabled());

    form.uAdvancedSettings->SetSettingValue("COPYRIGHTCARTCHUNK", true);
    form.chkAutoTopAudio->setChecked(true);
    EXPECT_EQ(pressOk(), (QStringList{kQuestion, kWritten}));
    // The second button, No, is the default, so pressing Enter alone does not change the settings
    // for everyone.
    EXPECT_EQ(testing::Ui().Shown()[0].style,
              platform::mb::Question | platform::mb::YesNo | platform::mb::DefaultButton2);
    EXPECT_EQ(testing::Ui().Shown()[1].style, platform::mb::Information);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The advanced list stores its options as -1, while the check box for topping audio stores 1.
    EXPECT_EQ(cartbank.StoreCopyrightInformationInCartChunk, -1);
    EXPECT_EQ(cartbank.AllowAudioFileLinking, -1);
    EXPECT_EQ(cartbank.CDRipAutoTop, 1);
    EXPECT_EQ(cartbank.CDDBEmailAddress, "admin@example.org");

    // Read by a separate object from the folder, so these values can only have come through the
    // settings file.
    cCartbank reread;
    ASSERT_TRUE(reread.GetCartbankSettings("c:\\carts"));
    EXPECT_EQ(reread.NumberCarts, 5000);
    EXPECT_EQ(reread.PictureFileExtension, "BMP");
    EXPECT_EQ(reread.CDRipNormalisePercent, 80);
    EXPECT_EQ(reread.StoreCopyrightInformationInCartChunk, -1);
}

TEST_F(SettingsDialog, AdvancedOptionsShowTheirWholeCaptions) {
    open();
    // The list has to be on the current tab, and its layout done, before its scroll range says
    // anything about the captions.
    form.tbsSettings->setCurrentIndex(2);
    QApplication::processEvents();
    // Nothing of the longest caption is cut or scrolled out of sight.
    EXPECT_EQ(form.uAdvancedSettings->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(form.uAdvancedSettings->textElideMode(), Qt::ElideNone);
    EXPECT_EQ(form.minimumSize(), form.maximumSize());   // a fixed border
}

// Opening with 0 carts already shows the message and leaves the box unlocked. OK does not refuse
// the number but raises it to 1, the lower limit.
TEST_F(SettingsDialog, InvalidNumberOfCartsStaysOpenAndIsClampedAtOk) {
    cartbank.NumberCarts = 0;
    open();
    EXPECT_EQ(testing::Ui().Prompts(), QStringList{kNumberMessage});
    EXPECT_EQ(form.cmdSetNoCarts->text(), "Set");
    EXPECT_TRUE(form.txtNoCarts->isEnabled());
    pressOk();
    EXPECT_EQ(cartbank.NumberCarts, 1);

    // Change unlocks, Set locks again; an open box is clamped too.
    cartbank.NumberCarts = 10;
    frmGlobalCartbankSettings second;
    second.SetCartbank(&cartbank);
    second.cmdSetNoCarts_Click();
    EXPECT_TRUE(second.txtNoCarts->isEnabled());
    EXPECT_EQ(second.cmdSetNoCarts->text(), "Set");
    // The highest number allowed, so it is accepted and the box is locked again.
    second.txtNoCarts->setText("99999");
    second.cmdSetNoCarts_Click();
    EXPECT_EQ(second.cmdSetNoCarts->text(), "Change");
}

TEST_F(SettingsDialog, NumberBoxTakesDigitsOnly) {
    // With 0 carts the box opens unlocked. A locked one would take no keys at all.
    cartbank.NumberCarts = 0;
    open();
    form.txtNoCarts->clear();
    form.txtNoCarts->setFocus();
    testinput::type(form.txtNoCarts, "1a2-3");
    EXPECT_EQ(form.txtNoCarts->text(), "123");
}

// The stored extension selects its entry whatever its case, and OK writes it back in capitals. An
// unknown or empty one falls to the third entry, so accepting the dialog turns PNG into JPG.
TEST_F(SettingsDialog, PictureExtensionIsComparedWithoutCase) {
    const struct {
        const char* stored;
        int entry;
        const char* saved;
    } cases[] = {{"gif", 1, "GIF"}, {"Bmp", 0, "BMP"}, {"PNG", 2, "JPG"}, {"", 2, "JPG"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        frmGlobalCartbankSettings dialog;
        cartbank.PictureFileExtension = c.stored;
        dialog.SetCartbank(&cartbank);
        EXPECT_EQ(dialog.comboPictureType->currentIndex(), c.entry);
        // This dialog is not the fixture's form, so pressOk cannot be used and the answer is
        // queued by hand.
        testing::Ui().QueueResult(Yes);
        dialog.cmdOK_Click();
        EXPECT_EQ(cartbank.PictureFileExtension, c.saved);
    }
}

TEST_F(SettingsDialog, NormaliseLevelDefaultsClampsAndIsChecked) {
    // A level of 0 means that normalising is off. The box then shows 63 as a proposal but stays
    // disabled until the tick is set.
    cartbank.CDRipNormalisePercent = 0;
    open();
    EXPECT_FALSE(form.chkNormalise->isChecked());
    EXPECT_EQ(form.txtNormaliseLevel->text(), "63");
    EXPECT_FALSE(form.txtNormaliseLevel->isEnabled());
    form.chkNormalise->setChecked(true);
    EXPECT_TRUE(form.txtNormaliseLevel->isEnabled());

    // Enter while the box has the focus: the message, on tab 1.
    form.txtNormaliseLevel->setText("150");
    // The check comes before the question, so the message is the only prompt and the object keeps
    // its 0.
    EXPECT_EQ(pressOk(), QStringList{"You must specify a percentage from 0 to 100 for the Normalise Imported Audio Percentage"});
    EXPECT_EQ(form.tbsSettings->currentIndex(), 1);
    EXPECT_EQ(cartbank.CDRipNormalisePercent, 0);

    // Leaving the box clamps 150 to 100. OK called directly does not leave it, which is why the
    // check above still saw 150.
    form.txtNormaliseLevel_LostFocus();
    EXPECT_EQ(form.txtNormaliseLevel->text(), "100");
    form.txtNormaliseLevel->setText("63");
    pressOk();
    EXPECT_EQ(cartbank.CDRipNormalisePercent, 63);
}

TEST_F(SettingsDialog, LookupNeedsAServerAndAnAddressOnlyWhenTicked) {
    const QString serverMessage = "You must specify a valid CDDB or FreeDB Server to use to read CD Titles\n\n"
                                  "Note that FreeDB Servers do not require an account, whilst CDDB servers do.";
    const QString emailMessage = "You must enter a valid e-mail address to use CDDB or FreeDB Servers\n\n"
                                 "This is normally the email address of the System Administrator";
    // Blanks and "localhost" do not count as a server. An address needs an @ and a dot after it:
    // "admin@example" lacks the dot, and "admin.example.org" lacks the @.
    const struct {
        const char* server;
        const char* email;
        QString message;
    } cases[] = {{"localhost", "a@b.org", serverMessage},
                 {"   ", "a@b.org", serverMessage},
                 {"cd.example.org", "admin@example", emailMessage},
                 {"cd.example.org", "admin.example.org", emailMessage}};
    open();
    form.chkAllowCDDB->setChecked(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        // Goes back to the first tab each time, so that index 1 afterwards shows that this refusal
        // switched the tab.
        form.tbsSettings->setCurrentIndex(0);
        form.comboCDDBServer->setEditText(c.server);
        form.txtCDDBEmailAddress->setText(c.email);
        EXPECT_EQ(pressOk(), QStringList{c.message});
        EXPECT_EQ(testing::Ui().Shown()[0].style, platform::mb::Exclamation);
        EXPECT_EQ(form.tbsSettings->currentIndex(), 1);
        EXPECT_EQ(cartbank.CDDBEnabled, 0);
    }
    // Without the tick neither field is checked, so a blank server passes and is stored as an
    // empty string.
    form.chkAllowCDDB->setChecked(false);
    EXPECT_FALSE(form.comboCDDBServer->isEnabled());
    form.comboCDDBServer->setEditText("  ");
    EXPECT_EQ(pressOk(), (QStringList{kQuestion, kWritten}));
    EXPECT_EQ(cartbank.CDDBServer, "");
    EXPECT_EQ(cartbank.CDDBEnabled, 0);
}

TEST_F(SettingsDialog, NoStoresNothingAndCancelCloses) {
    open();
    form.txtNoCarts->setEnabled(true);
    form.cmdSetNoCarts_Click();   // unlock
    form.txtNoCarts->setText("77");
    // After No the dialog stays open with the typed 77, while the object keeps 5000 and no file is
    // written.
    EXPECT_EQ(pressOk(No), QStringList{kQuestion});
    EXPECT_EQ(cartbank.NumberCarts, 5000);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(QFile::exists(testing::NativePath("c:\\carts\\Cartbnk.ini")));
    form.cmdCancel_Click();
    EXPECT_FALSE(form.isVisible());
    // Closing by Cancel also lets go of the Cartbank, so the form no longer points to it.
    EXPECT_EQ(form.Cartbank(), nullptr);
    EXPECT_EQ(cartbank.NumberCarts, 5000);
}

TEST_F(SettingsDialog, FailedWriteIsNotReportedAsWritten) {
    // This folder is never created, so Yes leads to a write that fails.
    cartbank.SetAudioLocation(1, "c:\\not there");
    open();
    const QStringList prompts = pressOk();
    ASSERT_EQ(prompts.size(), 2);
    EXPECT_EQ(prompts[0], kQuestion);
    // The wording of the failure is left open. It only has to differ from the notice of success
    // and name the folder.
    EXPECT_NE(prompts[1], kWritten);
    EXPECT_TRUE(prompts[1].contains("c:\\not there"));
}

} // namespace
} // namespace orvale
