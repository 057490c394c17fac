/*
 * Checks how the profile chooser turns registry keys into numbered panels, and keys or a double
 * click into a chosen profile. Tests write profiles into the shared machine store with addProfile,
 * and those that use the form then call BuildProfileList, which has to run before a panel is
 * fetched by its number, counted from 1. Input goes through key() or a panel signal, and the
 * outcome is read back from ChosenIndex, ChosenProfile and the dialog result.
 */
#include "engine/controls/uPanel3.h"
#include "engine/core/frmProfiles.h"
#include "platform/Registry.h"
#include "testsupport/FormChecks.h"
#include "testsupport/TestRoot.h"
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace orvale;
using orvale::platform::RegistryStore;
using orvale::platform::RegRoot;

namespace {

const QString kProfiles = "SOFTWARE\\Halvern\\Profiles";
const QString kDataKey = "Software\\Halvern\\Orvale v3\\Profiles";

// A null argument leaves its value out of the registry, while a non-null text is written even if
// it is empty. Tests use this to get a profile with no description value at all. The key is
// created first, so such a profile still exists.
void addProfile(const QString& name, const QString& description, const QString& data = {}) {
    auto& store = RegistryStore::Machine();
    store.CreateKey(RegRoot::LocalMachine, kProfiles + "\\" + name);
    if (!description.isNull())
        store.WriteString(RegRoot::LocalMachine, kProfiles + "\\" + name, "ProfileDescription", description);
    if (!data.isNull())
        store.WriteString(RegRoot::LocalMachine, kDataKey + "\\" + name + "\\FileLocations", "Data", data);
}

// Sends the press to the focused child, or to the form if nothing has focus. sendEvent delivers
// before it returns, so callers can check the effect at once and the event can live on the stack.
void key(QDialog& form, int code) {
    QWidget* target = form.focusWidget() ? form.focusWidget() : &form;
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

TEST(ProfileChooser, FewerThanTwoProfilesAreNotShown) {
    ProfileChooserDialog chooser;
    EXPECT_EQ(chooser.ChooseProfile(kDataKey), "Profile1");   // no profile key at all
    // The call that found no profile has also created Profile1 with a default description.
    EXPECT_EQ(RegistryStore::Machine().ReadString(RegRoot::LocalMachine, kProfiles + "\\Profile1", "ProfileDescription"),
              std::optional<QString>("Standard Profile"));

    // Removes the Profile1 left by the first call; otherwise Breakfast would be the second
    // profile, not the single one.
    RegistryStore::Machine().DeleteKey(RegRoot::LocalMachine, kProfiles);
    addProfile("Breakfast", "Breakfast show");
    EXPECT_EQ(chooser.ChooseProfile(kDataKey), "Profile1");   // whatever the one profile is called
}

TEST(ProfileChooser, TabKeyReadsTheWindowLikeAPage) {
    for (const char* name : {"Newsroom", "Production", "Studio1", "Studio2"})
        addProfile(name, name);
    frmProfiles form;
    ASSERT_EQ(form.BuildProfileList(kDataKey), 4);
    EXPECT_EQ(orvale::testing::TabOrderFaults(form).join("; ").toStdString(), "");
    EXPECT_EQ(orvale::testing::ClippedTexts(form).join("; ").toStdString(), "");
}

// Arial's captions are laid out for Arial's widths: drawn in its metric twin
// they keep clear of the bevels.
TEST(ProfileChooser, CaptionsStayInsideTheirPanels) {
    addProfile("Newsroom", "Newsroom");
    addProfile("Production", "");
    addProfile("Studio1", "Studio One");
    frmProfiles form;
    ASSERT_EQ(form.BuildProfileList(kDataKey), 3);
    for (int i = 1; i <= 3; ++i) {
        uPanel3* panel = form.Profile(i);
        const QFontMetrics metrics(panel->Font());
        // Each painted line is measured in the panel's own font and must leave 4 pixels free on
        // both sides.
        for (const QString& line : panel->PaintedLines())
            EXPECT_LE(metrics.horizontalAdvance(line), panel->width() - 2 * 4) << qPrintable(line);
    }
}

TEST(ProfileChooser, PanelsCaptionsAndIcons) {
    // Blanks around the description must not reach the caption, and a path that starts with two
    // backslashes gets the network icon.
    addProfile("Alpha", "  Morning studio  ", "\\\\server\\share\\data");
    // Without a description value the caption is the key name followed by "Profile". A
    // drive-letter path gets the local icon, as does Gamma, which has no path.
    addProfile("Beta", {}, "c:\\Orvale");
    addProfile("Gamma", "");
    frmProfiles form;
    ASSERT_EQ(form.BuildProfileList(kDataKey), 3);
    EXPECT_EQ(form.Profile(1)->Caption(), "Morning studio");
    EXPECT_EQ(form.Profile(2)->Caption(), "Beta Profile");
    EXPECT_EQ(form.Profile(1)->toolTip(), "Profile Name: Alpha");
    // Copies of a Qt image share their cache key, so equal keys prove the same icon without
    // comparing pixels.
    const auto iconOf = [&](int i) { return form.Profile(i)->Picture().cacheKey(); };
    EXPECT_EQ(iconOf(1), form.imgListIcons["network"].cacheKey());
    EXPECT_EQ(iconOf(2), form.imgListIcons["localdrive"].cacheKey());
    EXPECT_EQ(iconOf(3), form.imgListIcons["localdrive"].cacheKey());
    EXPECT_EQ(form.ChosenIndex(), 1);
    EXPECT_EQ(form.ChosenProfile(), "Alpha");
}

TEST(ProfileChooser, SevenProfilesMakeTwoRowsAndTheArrowsMoveThroughThem) {
    for (int i = 1; i <= 7; ++i) addProfile(QString("P%1").arg(i), QString("Profile %1").arg(i));
    frmProfiles form;
    ASSERT_EQ(form.BuildProfileList(kDataKey), 7);
    EXPECT_EQ(form.Profile(1)->pos(), QPoint(4, 4));
    // Five panels fill a row, 1515 / 15 = 101 pixels apart: panel 5 starts at 6120 / 15 = 408.
    // Panel 6 opens the second row at 1515 / 15 = 101 pixels down.
    EXPECT_EQ(form.Profile(5)->pos(), QPoint((60 + 4 * 1515) / 15, 4));
    EXPECT_EQ(form.Profile(6)->pos(), QPoint(4, (60 + 1455) / 15));

    struct Step {
        int from;
        int key;
        int to;
    };
    // Up and Down move by five, so 2 goes to 7, but 3 stays because there is no panel 8. Left and
    // Right stop at the row ends: 5 does not run on to 6, nor 6 back to 5.
    const Step steps[] = {
        {3, Qt::Key_Down, 3},  {2, Qt::Key_Down, 7}, {7, Qt::Key_Up, 2},    {6, Qt::Key_Left, 6},
        {5, Qt::Key_Right, 5}, {1, Qt::Key_Up, 1},   {4, Qt::Key_Right, 5}, {7, Qt::Key_Right, 7},
    };
    for (const Step& s : steps) {
        form.Profile(s.from)->SetValue(1);
        ASSERT_EQ(form.ChosenIndex(), s.from);
        key(form, s.key);
        EXPECT_EQ(form.ChosenIndex(), s.to) << s.from << " key " << s.key;
        EXPECT_EQ(form.Profile(s.to)->Value(), 1);
    }
    EXPECT_EQ(form.ChosenProfile(), "P7");
}

TEST(ProfileChooser, EnterTakesTheFirstProfileAndEscapeNone) {
    addProfile("News", "News");
    addProfile("Sport", "Sport");
    frmProfiles form;
    form.BuildProfileList(kDataKey);
    form.show();
    // No panel was picked, so Return confirms the one chosen when the list was built.
    key(form, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.ChosenProfile(), "News");

    frmProfiles second;
    second.BuildProfileList(kDataKey);
    second.show();
    key(second, Qt::Key_Escape);
    EXPECT_EQ(second.result(), QDialog::Rejected);
    EXPECT_EQ(second.ChosenProfile(), "");

    frmProfiles third;   // a double click chooses and confirms
    third.BuildProfileList(kDataKey);
    third.show();
    // Panel 2 was not the chosen one before, so the signal has to select it as well as close the
    // dialog.
    emit third.Profile(2)->DblClick();
    EXPECT_EQ(third.result(), QDialog::Accepted);
    EXPECT_EQ(third.ChosenProfile(), "Sport");
}

} // namespace
