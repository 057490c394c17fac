// The profile management dialog: the list from the registry, adding,
// describing and deleting profiles, and the one-or-several switch.
#include "engine/settings/frmProfileManagement.h"
#include "platform/Registry.h"
#include "testsupport/FormChecks.h"
#include "testsupport/TestRoot.h"
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace orvale;
using orvale::testing::Ui;
namespace mb = orvale::platform::mb;

namespace {

// Each profile is a subkey here with its description as a value; the one-or-several switch is a
// value on this key itself.
const QString kList = "SOFTWARE\\Halvern\\Profiles";
// Each profile's file locations lie under this second key, and the row's icon depends on them.
const QString kData = "Software\\Halvern\\Orvale v3\\Profiles";

platform::RegistryStore& store() { return platform::RegistryStore::Machine(); }
constexpr auto HKLM = platform::RegRoot::LocalMachine;

// A null description creates the key without a ProfileDescription value, which is not the same as
// writing an empty one. Without data, no location is written at all.
void addProfile(const QString& name, const QString& description, const QString& data = {}) {
    if (!description.isNull()) store().WriteString(HKLM, kList + "\\" + name, "ProfileDescription", description);
    else store().CreateKey(HKLM, kList + "\\" + name);
    if (!data.isEmpty()) store().WriteString(HKLM, kData + "\\" + name + "\\FileLocations", "Data", data);
}

// Gives each row as "name:description:icon", for example "Studio2:Studio Two:network". The
// description is column 0, the name column 1, and the icon's name is kept as item data.
QStringList rows(const frmProfileManagement& form) {
    QStringList out;
    for (int i = 0; i < form.lvwProfiles->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = form.lvwProfiles->topLevelItem(i);
        out << row->text(1) + ":" + row->text(0) + ":" + row->data(0, Qt::UserRole + 1).toString();
    }
    return out;
}

// UpdateDisplay() fills the list from the registry, so a test writes its keys before calling this,
// and the data key is set before the display is updated.
std::unique_ptr<frmProfileManagement> open() {
    auto form = std::make_unique<frmProfileManagement>();
    form->DataLocationRegKey = kData;
    form->UpdateDisplay();
    return form;
}

// With no profile present the dialog makes one and writes it to the registry as well as showing
// it. Without the switch value it starts in single mode, where the list and Add are disabled.
TEST(ProfileManagement, EmptyRegistryGivesProfile1) {
    auto form = open();
    EXPECT_EQ(rows(*form), QStringList{"Profile1:Standard Profile:localdrive"});
    EXPECT_EQ(store().ReadString(HKLM, kList + "\\Profile1", "ProfileDescription"), "Standard Profile");
    EXPECT_TRUE(form->optSingleProfiles->isChecked());
    EXPECT_FALSE(form->lvwProfiles->isEnabled());
    EXPECT_FALSE(form->cmdAddProfile->isEnabled());
}

// The rows come in alphabetical order although Production is added last. Spaces around a
// description are not shown, and a missing description becomes the name followed by "Profile". A
// path that starts with two backslashes gives the network icon; a drive path or no path gives the
// local one.
TEST(ProfileManagement, ListShowsDescriptionsAndIcons) {
    store().WriteNumber(HKLM, kList, "EnableMultipleProfiles", 1);
    addProfile("Studio1", "  Studio One  ", "d:\\Orvale");
    addProfile("Studio2", "Studio Two", "\\\\fileserver\\orvale");
    addProfile("Production", QString());
    auto form = open();
    EXPECT_EQ(rows(*form), (QStringList{"Production:Production Profile:localdrive", "Studio1:Studio One:localdrive",
                                        "Studio2:Studio Two:network"}));
    EXPECT_TRUE(form->optAllowMultipleProfiles->isChecked());
    EXPECT_TRUE(form->cmdAddProfile->isEnabled());
    EXPECT_FALSE(form->cmdDeleteProfile->isEnabled());
    // Delete and Rename wait for a selected row, while Add is available as soon as several
    // profiles are allowed.
    form->lvwProfiles->topLevelItem(0)->setSelected(true);
    EXPECT_TRUE(form->cmdDeleteProfile->isEnabled());
    EXPECT_TRUE(form->cmdRename->isEnabled());
    EXPECT_EQ(form->lvwProfiles->topLevelItem(1)->toolTip(0), "Profile Name : Studio1");
    EXPECT_EQ(orvale::testing::ClippedTexts(*form).join("; ").toStdString(), "");
    EXPECT_EQ(orvale::testing::TabOrderFaults(*form).join("; ").toStdString(), "");
}

// What is typed becomes the description as it stands, and the key name is the same text without
// its spaces: "studio profile 2" gives "studioprofile2".
TEST(ProfileManagement, AddingAProfile) {
    store().WriteNumber(HKLM, kList, "EnableMultipleProfiles", 1);
    addProfile("Studio1", "Studio One");
    auto form = open();
    // The text answers the name prompt and the result answers the question that follows it.
    Ui().QueueText(QString("studio profile 2"));
    Ui().QueueResult(mb::Yes);
    form->cmdAddProfile_Click();
    EXPECT_EQ(Ui().Prompts(), (QStringList{"What is the name for the new Profile?",
                                           "This will create a new Profile called 'studioprofile2' with the Description "
                                           "'studio profile 2'\n\nDo you want this Profile created?"}));
    EXPECT_EQ(store().ReadString(HKLM, kList + "\\studioprofile2", "ProfileDescription"), "studio profile 2");
    ASSERT_TRUE(form->ProfileRow("studioprofile2"));
    EXPECT_TRUE(form->ProfileRow("studioprofile2")->isSelected());

    // refused names, and a duplicate refused after the question with nothing written
    const struct {
        const char* typed;
        const char* message;
    } refused[] = {{"   ", "You can only use letters and numbers in the name for a Profile"},
                   {"news-room", "You can only use letters and numbers in the name for a Profile"},
                   {"STUDIO 1", "There is already a Profile with that name"}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.typed);
        Ui().Clear();
        Ui().QueueText(QString(r.typed));
        Ui().QueueResult(mb::Yes);
        form->cmdAddProfile_Click();
        EXPECT_EQ(Ui().Prompts().last(), r.message);
        EXPECT_EQ(form->lvwProfiles->topLevelItemCount(), 2);
    }
    // The existing description is read again to show that the refused duplicate did not write over
    // it.
    EXPECT_EQ(store().ReadString(HKLM, kList + "\\Studio1", "ProfileDescription"), "Studio One");

    // a cancelled name or a No writes nothing
    Ui().Clear();
    // An empty optional stands for a cancelled input box; no question follows, so no answer is
    // queued.
    Ui().QueueText(std::nullopt);
    form->cmdAddProfile_Click();
    Ui().QueueText(QString("Late"));
    Ui().QueueResult(mb::No);
    form->cmdAddProfile_Click();
    EXPECT_FALSE(store().KeyExists(HKLM, kList + "\\Late"));
}

// Changing the item's text raises the same change signal as an edit in the list, and the dialog
// saves at once without waiting for OK.
TEST(ProfileManagement, DescriptionEditedInPlace) {
    addProfile("Studio1", "Studio One");
    addProfile("Studio2", "Studio Two");
    auto form = open();
    QTreeWidgetItem* row = form->ProfileRow("Studio1");
    row->setText(0, " Morning Studio ");
    // The text is stored as typed, with its outer spaces.
    EXPECT_EQ(store().ReadString(HKLM, kList + "\\Studio1", "ProfileDescription"), " Morning Studio ");
    // An empty description is refused by putting the previous text back in the row, and the
    // registry keeps its value.
    row->setText(0, "");
    EXPECT_EQ(row->text(0), " Morning Studio ");
    EXPECT_EQ(store().ReadString(HKLM, kList + "\\Studio1", "ProfileDescription"), " Morning Studio ");
}

// A profile has a key in the profile list, one under the data key and one under Cartbank. All
// three must go together, and the other profile must stay.
TEST(ProfileManagement, DeletingRemovesTheThreeKeysButNeverTheLast) {
    addProfile("Studio1", "Studio One", "d:\\Orvale");
    addProfile("Studio2", "Studio Two");
    store().WriteString(HKLM, "SOFTWARE\\Halvern\\Cartbank\\Profiles\\Studio1\\Locations", "1", "d:\\Carts");
    auto form = open();
    form->ProfileRow("Studio1")->setSelected(true);
    Ui().QueueResult(mb::Yes);
    form->cmdDeleteProfile_Click();
    EXPECT_EQ(Ui().Prompts(), QStringList{"Are you sure you want to delete the 'Studio One' Profile?\n\n"
                                          "Note: This will be deleted immediately"});
    // The second button, No, is the default, so pressing Enter by habit does not delete.
    EXPECT_EQ(Ui().Shown().back().style, mb::Question | mb::YesNo | mb::DefaultButton2);
    EXPECT_FALSE(store().KeyExists(HKLM, kList + "\\Studio1"));
    EXPECT_FALSE(store().KeyExists(HKLM, "SOFTWARE\\Halvern\\Cartbank\\Profiles\\Studio1"));
    EXPECT_FALSE(store().KeyExists(HKLM, kData + "\\Studio1"));
    EXPECT_TRUE(store().KeyExists(HKLM, kList + "\\Studio2"));
    EXPECT_EQ(rows(*form), QStringList{"Studio2:Studio Two:localdrive"});

    Ui().Clear();
    form->ProfileRow("Studio2")->setSelected(true);
    // No answer is queued: the last profile is refused with a message before any question.
    form->cmdDeleteProfile_Click();
    EXPECT_EQ(Ui().Prompts(), QStringList{"You cannot delete the last Profile"});
    EXPECT_TRUE(store().KeyExists(HKLM, kList + "\\Studio2"));
}

// With a blank name, the list key plus the name would point at the parent of every profile, and
// deleting that would remove them all. A Yes is queued so that the protection does not depend on
// the answer.
TEST(ProfileManagement, ARowWithoutANameNeverDeletesTheParentKeys) {
    addProfile("Studio1", "Studio One");
    addProfile("Studio2", "Studio Two");
    auto form = open();
    QTreeWidgetItem* row = form->ProfileRow("Studio2");
    row->setText(1, " ");
    row->setSelected(true);
    Ui().QueueResult(mb::Yes);
    form->cmdDeleteProfile_Click();
    EXPECT_TRUE(store().KeyExists(HKLM, kList + "\\Studio1"));
    EXPECT_TRUE(store().KeyExists(HKLM, kList + "\\Studio2"));
}

// Choosing the option enables the list at once, but the value is written only after OK and a Yes.
// An empty result from ReadNumber means the value was never written.
TEST(ProfileManagement, OnlyOKWritesTheSwitch) {
    addProfile("Studio1", "Studio One");
    auto form = open();
    form->optAllowMultipleProfiles->setChecked(true);
    EXPECT_TRUE(form->lvwProfiles->isEnabled());
    form->reject();
    EXPECT_FALSE(store().ReadNumber(HKLM, kList, "EnableMultipleProfiles"));

    form = open();
    form->optAllowMultipleProfiles->setChecked(true);
    Ui().QueueResult(mb::No);
    form->cmdOK_Click();
    EXPECT_FALSE(store().ReadNumber(HKLM, kList, "EnableMultipleProfiles"));
    // The same form accepts a second OK after the No, so a declined question leaves it usable.
    Ui().QueueResult(mb::Yes);
    form->cmdOK_Click();
    EXPECT_EQ(store().ReadNumber(HKLM, kList, "EnableMultipleProfiles"), 1u);
}

} // namespace
