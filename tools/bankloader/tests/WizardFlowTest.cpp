// The wizard's set-up and its moves between pages, with every refusal.
#include "tools/bankloader/tests/WizardFixture.h"
#include "components/helpers/RegistryHelper.h"
#include "testsupport/FormChecks.h"

using namespace orvale;
using namespace orvale::testing;

namespace {

using WizardFlow = ImportWizard;

// Walks the import wizard from page to page and checks where it goes, what it asks and which
// options it leaves enabled. Page 1 chooses the source, 2 lists files, 3 lists CD tracks, 4 sets
// the cart numbers, 5 the audio format, 6 shows the summary and 7 the results; a CD leads through
// 3 in place of 2. Tests open the wizard, press Next and Back or jump with GoTo, and compare the
// prompts that came up. The run itself starts from the summary, after a question that the test can
// answer in advance.
TEST_F(WizardFlow, OpensOnlyForAUserWhoMayAddCarts) {
    components::DirectoryObject::RightsChange none;
    none.overallCartRight = 0;
    ASSERT_TRUE(directory->SetRights("editor", none));
    // Logs in again after the change, so that the session is opened with the reduced right.
    ASSERT_EQ(directory->Login(2, QStringLiteral("Test"), true), 0);
    EXPECT_FALSE(wizard->PrepareWizard(0, {}, {}, nullptr));
    EXPECT_EQ(Ui().Prompts(), QStringList{"You do not have the correct permissions to add carts to the Cartbank - you "
                                          "will need to contact your System Administrator to have the correct "
                                          "permissions granted to you"});

    // Without a directory the wizard refuses as well, but shows no prompt.
    Tool().ToolDirectory.reset();
    Ui().Clear();
    EXPECT_FALSE(wizard->PrepareWizard(0, {}, {}, nullptr));
    EXPECT_TRUE(Ui().Prompts().isEmpty());
}

TEST_F(WizardFlow, StartsOnTheWelcomePageWithFilesSelectedAndTheFirstEmptyCart) {
    // Cart 1 is filled, so the first empty cart offered below is 2.
    fake->Add("1", 10, 9);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Page(), components::WizardManager::kWelcomePage);
    EXPECT_TRUE(wizard->optImportFiles->isChecked());
    EXPECT_EQ(wizard->txtInitialHDRef->text(), "2");
    EXPECT_EQ(wizard->comboFilesTitleProcessing->currentIndex(), 1);
    // 3475 / 2 is 1737.5, which goes to the even 1738.
    EXPECT_EQ(wizard->lvwFiles->ColumnWidthTwips("TITLE"), 1738);   // (6675 - 2885 - 315) / 2, half to even
    EXPECT_EQ(wizard->lvwSummary->ColumnWidthTwips("ARTIST"), 1650);
    EXPECT_EQ(Next(), QStringList{});
    EXPECT_EQ(Page(), 1);
}

TEST_F(WizardFlow, TypeTwoOpensTheFileListWithTheGivenFiles) {
    // The bar separates the files. The title drops the extension and the underscore, and the given
    // first cart 250 is kept instead of a search for an empty one.
    ASSERT_TRUE(Open(2, "e:\\In\\One.wav|e:\\In\\Two_Song.mp3", "250"));
    EXPECT_EQ(Page(), 2);
    ASSERT_EQ(wizard->lvwFiles->RowCount(), 2);
    EXPECT_EQ(ImportListView::Key(wizard->lvwFiles->Row(1)), "fe:\\In\\One.wav");
    EXPECT_EQ(ImportListView::SubItem(wizard->lvwFiles->Row(2), "TITLE"), "TwoSong");
    EXPECT_EQ(wizard->txtInitialHDRef->text(), "250");
}

TEST_F(WizardFlow, NoEmptyCartShowsZero) {
    fake->HighestCart = 2;
    fake->Add("1", 1, 1);
    fake->Add("2", 1, 1);
    ASSERT_TRUE(Open());
    // The store's answer for no empty cart is shown as it is.
    EXPECT_EQ(wizard->txtInitialHDRef->text(), "0");
}

// Every refusal of the Next/Back table: the warning it shows and that the
// wizard stays where it is.
TEST_F(WizardFlow, EveryRefusalShowsItsTextAndStays) {
    fake->cartbank->AllowAudioFileLinking = 1;
    ASSERT_TRUE(Open(2));
    // The cases share one wizard and run in this order, each on the state the one before it left.
    // The first takes the source away and the second gives it back, for example, so moving a case
    // can change which warning comes up.
    struct Case {
        const char* name;
        int page;
        std::function<void()> set;
        QString warning;
    } cases[] = {
        {"no source", 1, [&] { wizard->optImportFiles->setAutoExclusive(false); wizard->optImportFiles->setChecked(false); },
         "You must select where to import the audio from"},
        {"no ticked file", 2, [&] { wizard->optImportFiles->setAutoExclusive(true); wizard->optImportFiles->setChecked(true); },
         "You must select at least one file to be imported"},
        {"link to a non-WAV file", 2,
         [&] {
             // Added only here, because the case before needs a list without files.
             wizard->AddFileToList("e:\\In\\Song.mp3");
             wizard->chkFilesCreateLink->setChecked(true);
         },
         "You can only 'Link' carts to WAV Files, not other audio formats"},
        {"no track", 3, [&] {}, "You must select at least one track to be 'ripped'"},
        {"no first cart", 4, [&] { wizard->txtInitialHDRef->setText("  "); },
         "You must enter the first Cart Number to import into"},
        {"converting while linking", 5,
         [&] {
             wizard->optAudioFormatDefault->setChecked(true);
             wizard->chkFilesCreateLink->setChecked(true);
         },
         "You cannot convert the Audio if you are linking to the original file"},
        {"leave format for a CD", 5,
         [&] {
             // When page 5 is reached with Next, a CD greys the option to leave the format.
             // Setting both from code, with the page already open, brings about the refusal.
             wizard->optRipCD->setChecked(true);
             wizard->optAudioFormatLeave->setChecked(true);
         },
         "You cannot 'Import the audio in it's current format' when ripping from cd"},
    };
    for (const Case& c : cases) {
        // The page is opened before the options are set, so that nothing done on showing it can
        // undo the case.
        GoTo(c.page);
        c.set();
        EXPECT_EQ(Next(), QStringList{c.warning}) << c.name;
        EXPECT_EQ(Page(), c.page) << c.name;
    }
}

TEST_F(WizardFlow, NextAndBackGoWhereTheSourceLeads) {
    ASSERT_TRUE(Open());
    Next();
    EXPECT_EQ(Page(), 1);
    Next();
    EXPECT_EQ(Page(), 2);
    // Page 2 lets Next through only with a ticked file.
    wizard->AddFileToList("e:\\In\\a.wav");
    Next();
    EXPECT_EQ(Page(), 4);
    Back();
    EXPECT_EQ(Page(), 2);
    Back();
    EXPECT_EQ(Page(), 1);

    // With a CD as the source, Back from page 4 leads to the tracks on 3 and not to the files on
    // 2.
    wizard->optRipCD->setChecked(true);
    GoTo(4);
    Back();
    EXPECT_EQ(Page(), 3);
    GoTo(4);
    // False means shown going forward. Numbers cannot be read from file names for a CD, so that
    // option is greyed and numbering in sequence is chosen.
    wizard->ctlWizard->PageShown(false);
    EXPECT_TRUE(wizard->optAssignHDRefs->isChecked());
    EXPECT_FALSE(wizard->optReadHDRefs->isEnabled());
    Next();
    EXPECT_EQ(Page(), 5);
    EXPECT_FALSE(wizard->optAudioFormatLeave->isEnabled());
    Back();
    EXPECT_EQ(Page(), 4);
}

TEST_F(WizardFlow, TransportFilesTellOnceThatTheyStayAsTheyAre) {
    ASSERT_TRUE(Open(2, "e:\\In\\a.zip|e:\\In\\b.zip"));
    // One ticked transport file is enough to bring the notice.
    wizard->lvwFiles->SetChecked(wizard->lvwFiles->Row(1), false);
    GoTo(5);
    EXPECT_EQ(Next(), QStringList{"Audio imported from Transport Files cannot be converted and will be left in it's "
                                  "original format"});
    EXPECT_EQ(Page(), 6);
    GoTo(5);
    // With the format left as it is, there is no conversion to warn about, and Next shows nothing.
    wizard->optAudioFormatLeave->setChecked(true);
    EXPECT_EQ(Next(), QStringList{});
}

TEST_F(WizardFlow, TheQuestionOnTheSummaryDecidesTheRun) {
    ASSERT_TRUE(Open(2, "e:\\In\\a.wav"));
    GoTo(6);
    wizard->BuildImportSummary();
    Ui().Clear();
    Ui().QueueResult(platform::mb::No);
    // Pressed directly, so that the Clear inside Next does not come between the queued answer and
    // the question.
    wizard->ctlWizard->PressNext();
    EXPECT_EQ(Ui().Prompts(), QStringList{"Are you sure you want to import this audio"});
    EXPECT_EQ(Page(), 6);
    // After No the wizard stays on the summary and nothing has reached the store.
    EXPECT_TRUE(fake->calls.isEmpty());
}

TEST_F(WizardFlow, LinkingOnTheFileListLeavesOnlyTheLeaveOption) {
    fake->cartbank->AllowAudioFileLinking = 1;
    ASSERT_TRUE(Open(2, "e:\\In\\a.wav"));
    EXPECT_TRUE(wizard->chkFilesCreateLink->isVisibleTo(wizard.get()));
    wizard->chkFilesCreateLink->setChecked(true);
    // A linked cart goes on using the original file, so deleting that file cannot be chosen
    // together with linking.
    EXPECT_FALSE(wizard->chkFilesDeleteOriginal->isEnabled());
    GoTo(4);
    Next();
    ASSERT_EQ(Page(), 5);
    EXPECT_TRUE(wizard->optAudioFormatLeave->isChecked());
    EXPECT_FALSE(wizard->optAudioFormatDefault->isEnabled());
    // Unticking the link gives the delete option back.
    wizard->chkFilesCreateLink->setChecked(false);
    EXPECT_TRUE(wizard->chkFilesDeleteOriginal->isEnabled());
}

TEST_F(WizardFlow, NormaliseDefaultsAndRange) {
    fake->cartbank->CDRipNormalisePercent = 0;
    ASSERT_TRUE(Open());
    EXPECT_FALSE(wizard->chkNormalise->isChecked());
    // With 0 in the cartbank, normalising starts unticked and the box shows 63.
    EXPECT_EQ(wizard->txtNormalise->text(), "63");
    EXPECT_FALSE(wizard->txtNormalise->isEnabled());
    wizard->chkNormalise->setChecked(true);
    EXPECT_TRUE(wizard->txtNormalise->isEnabled());
    EXPECT_EQ(wizard->txtNormalise->maxLength(), 3);
    for (const auto& [typed, kept] : std::vector<std::pair<QString, QString>>{
             {"", "1"}, {"0", "1"}, {"999", "100"}, {"150", "100"}, {"42", "42"}}) {
        wizard->txtNormalise->setText(typed);
        // Called directly, in place of a real change of focus. It brings the value into 1 to 100:
        // an empty box and 0 become 1, 150 becomes 100 and 42 stays.
        wizard->txtNormalise_LostFocus();
        EXPECT_EQ(wizard->txtNormalise->text(), kept) << typed.toStdString();
    }
    fake->cartbank->CDRipNormalisePercent = 80;
    // The button reads the cartbank when it is clicked, so the 80 set after opening is the value
    // it fills in.
    wizard->cmdNormaliseDefault->click();
    EXPECT_EQ(wizard->txtNormalise->text(), "80");
}

TEST_F(WizardFlow, TheLastImportFolderIsTheUsersOwn) {
    ASSERT_TRUE(Open());
    wizard->SaveLastImportFolder("e:\\Music");
    EXPECT_EQ(wizard->GetLastImportFolder(), "e:\\Music");
    // Looked up in the directory itself, which shows that the folder is stored with the user.
    EXPECT_EQ(directory->UserSetting("ImportAudioWizardPath").value_or(""), "e:\\Music");
    helpers::Registry().WriteRegistryString(helpers::HKEY_CURRENT_USER, "Software\\Halvern\\Orvale v3",
                                            "ImportAudioWizardPath", "e:\\Other");
    EXPECT_EQ(wizard->GetLastImportFolder(), "e:\\Music");   // the user's setting wins
}

TEST_F(WizardFlow, TheWelcomePageCanBeSkipped) {
    // Written before Open, which decides on the first page. Page 1 then has nothing before it, so
    // Back is off.
    helpers::Registry().WriteRegistryNumber(helpers::HKEY_CURRENT_USER, "Software\\Halvern\\Orvale v3\\Audio\\ImportWizard",
                                            "SkipIntro", 1);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Page(), 1);
    EXPECT_FALSE(wizard->ctlWizard->BackEnabled());
}

} // namespace

namespace {

using orvale::testing::ImportWizard;

// Every page as the user sees it: no caption cut short.
TEST_F(ImportWizard, NoPageCutsATextShort) {
    // Allows linking, so that the link box is among the captions checked.
    fake->cartbank->AllowAudioFileLinking = 1;
    ASSERT_TRUE(Open(2, "e:\\In\\Song.wav"));
    wizard->show();
    for (int page : {1, 2, 4, 5, 6, 7}) {
        GoTo(page);
        // Compares the joined texts and not a count, so a failure names the captions that are cut.
        EXPECT_EQ(ClippedTexts(*wizard).join(", ").toStdString(), "") << "page " << page;
    }
}

TEST_F(ImportWizard, AfterAFailedRunBackLeadsToANewSummaryAndNextAsksAgain) {
    ASSERT_TRUE(Open(2, "e:\\In\\a.mp3"));
    GoTo(6);
    wizard->BuildImportSummary();
    wizard->ctlWizard->PressNext();   // Yes by default; the MP3's format cannot be read: the run fails
    ASSERT_EQ(Page(), 7);
    // After a failed run the way on is closed; the user can only go back or cancel.
    EXPECT_FALSE(wizard->ctlWizard->NextEnabled());
    EXPECT_TRUE(wizard->ctlWizard->BackEnabled());
    EXPECT_TRUE(wizard->ctlWizard->CancelEnabled());
    // Changes the list behind the finished run, to see whether Back takes the new state or the old
    // summary.
    wizard->lvwFiles->SetChecked(wizard->lvwFiles->Row(1), false);
    Back();
    EXPECT_EQ(Page(), 6);
    EXPECT_EQ(wizard->lvwSummary->RowCount(), 0);   // made again from the list
    wizard->lvwFiles->SetChecked(wizard->lvwFiles->Row(1), true);
    // Goes back to page 5 and forward again, so that page 6 is shown anew and its summary takes in
    // the row ticked again.
    Back();
    Next();
    EXPECT_EQ(Page(), 6);
    EXPECT_EQ(Next(), QStringList({"Are you sure you want to import this audio", "Some files were not imported"}));
    EXPECT_EQ(Page(), 7);
    Ui().Clear();
    wizard->ctlWizard->PageShown(true);   // shown going back: no run
    EXPECT_TRUE(Ui().Prompts().isEmpty());
}

} // namespace
