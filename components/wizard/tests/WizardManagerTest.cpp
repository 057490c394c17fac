// The wizard frame's own moves, the program's say over them, and its
// welcome and finish pages.
#include "components/helpers/RegistryHelper.h"
#include "components/wizard/WizardManager.h"
#include <QCheckBox>
#include <QPushButton>
#include <gtest/gtest.h>

using orvale::components::MakeWizardPage;
using orvale::components::WizardManager;

namespace {

// Drives a three-page wizard and logs its signals as short strings: `shown` gets "2" for page 2
// reached forwards and "0<" for page 0 reached by going back, while `asked` gets "1>" for Next
// pressed on page 1.
struct Wizard : ::testing::Test {
    void SetUp() override {
        wizard.SetSkipIntroRegistryPath("Software\\Test\\SkipIntro");
        wizard.Reset();
        for (int i = 1; i <= 3; ++i) {
            auto* frame = new QWidget;
            frames.push_back(frame);
            wizard.BindFrame(frame, i);
            wizard.RootPage().AddPage(1, MakeWizardPage(i, QString("Page %1").arg(i), "About it"));
        }
        QObject::connect(&wizard, &WizardManager::PageShown, [this](bool back) {
            // The page number is read inside the handler, so these entries hold only if the frame
            // changes its current page before it raises PageShown.
            shown << QString("%1%2").arg(wizard.CurrentPageNumber()).arg(back ? "<" : "");
        });
        QObject::connect(&wizard, &WizardManager::NextBack, [this](int direction, bool& cancel) {
            asked << QString("%1%2").arg(wizard.CurrentPageNumber()).arg(direction == 0 ? ">" : "<");
            // `refuse` is read on each signal, so a test can flip it between presses; the answer
            // travels back through the reference before the emit returns.
            cancel = refuse;
        });
        QObject::connect(&wizard, &WizardManager::Finished, [this] { ++finished; });
    }
    WizardManager wizard;
    std::vector<QWidget*> frames;
    QStringList shown, asked;
    bool refuse = false;
    int finished = 0;
};

TEST_F(Wizard, WalksFromTheWelcomePageToTheFinishPage) {
    wizard.Start(1);
    EXPECT_EQ(wizard.CurrentPageNumber(), WizardManager::kWelcomePage);
    EXPECT_FALSE(wizard.BackEnabled());
    // Four presses take the frame from 0 through 1, 2 and 3 to 99.
    for (int i = 0; i < 4; ++i) wizard.PressNext();
    EXPECT_EQ(wizard.CurrentPageNumber(), WizardManager::kFinishPage);
    EXPECT_EQ(shown, (QStringList{"0", "1", "2", "3", "99"}));
    EXPECT_EQ(asked, (QStringList{"1>", "2>", "3>"}));   // the welcome page asks nothing
    // The wizard itself is never shown here, so isVisible() would be false; isVisibleTo asks only
    // about the state below the wizard.
    EXPECT_TRUE(wizard.cmdFinish->isVisibleTo(&wizard));
    wizard.PressFinish();
    EXPECT_EQ(finished, 1);
}

TEST_F(Wizard, CancelInTheEventKeepsThePageAndBackGoesToTheWelcomePage) {
    wizard.Start(1);
    wizard.PressNext();
    refuse = true;
    wizard.PressNext();
    EXPECT_EQ(wizard.CurrentPageNumber(), 1);
    refuse = false;
    wizard.PressBack();
    EXPECT_EQ(wizard.CurrentPageNumber(), WizardManager::kWelcomePage);
    EXPECT_EQ(shown.last(), "0<");
    wizard.SetCancelEnabled(false);
    wizard.PressCancel();
    EXPECT_EQ(finished, 0);
}

TEST_F(Wizard, ThePageTheProgramSetsIsShownWithoutTheEvent) {
    wizard.Start(1);
    // Drops the "0" logged by Start, so the list below reflects SetCurrentPage alone.
    shown.clear();
    wizard.SetCurrentPage(wizard.FindPage({}, 3));
    EXPECT_EQ(wizard.CurrentPageNumber(), 3);
    EXPECT_TRUE(shown.isEmpty());
    // `frames` counts from zero, so index 2 is the frame bound to page 3.
    EXPECT_TRUE(frames[2]->isVisibleTo(&wizard));
    EXPECT_EQ(wizard.FindPage({}, 7), nullptr);
}

TEST_F(Wizard, TheSkipChoiceIsKeptUnderItsPath) {
    wizard.Start(1);
    wizard.chkSkipIntro->setChecked(true);
    // The default is 0, so reading 1 proves that ticking the box stored the value at once, without
    // a page move.
    EXPECT_EQ(orvale::helpers::Registry().ReadRegistryNumber(orvale::helpers::HKEY_CURRENT_USER, "Software\\Test",
                                                             "SkipIntro", 0),
              1);
    shown.clear();
    wizard.Start(1);
    EXPECT_EQ(wizard.CurrentPageNumber(), 1);
    EXPECT_EQ(shown, QStringList{"1"});
    // With the welcome page skipped, page 1 has nothing before it to go back to.
    EXPECT_FALSE(wizard.BackEnabled());
}

} // namespace
