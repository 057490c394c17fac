/*
 * Checks the view menu list kept in a folder's ViewItems.ini and the dialog that edits one item of
 * it. The list tests go through the file: they write text or items, read them back and compare
 * both the entries and the raw bytes. Entry 0 of a list is a filler, so the items proper count
 * from 1 and the list is one longer than NumberItems. The dialog tests load a form with
 * SetViewItemInfo, call its click handlers directly and read the result from ViewItemInfo, while
 * Ui() supplies queued answers and records the prompts shown.
 */
#include "engine/core/ViewItems.h"
#include "engine/core/frmViewItemDetails.h"
#include "platform/FileSystem.h"
#include "testsupport/TestRoot.h"
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace orvale;
using orvale::testing::ReadFile;
using orvale::testing::Ui;
using orvale::testing::WriteFile;

namespace {

// Two tests write their list here, and AddAndWrite expects its first item to get number 1, so it
// depends on finding no list left by the other.
const QString kFolder = QStringLiteral("d:\\Station");

// The 0 from AddViewItem cannot be mistaken for an item, because the first item added gets number
// 1.
TEST(ViewItems, AMissingFolderGivesTheEmptyResults) {
    EXPECT_FALSE(ReadViewItems("d:\\Missing"));
    EXPECT_EQ(AddViewItem("d:\\Missing", {vitSeparator, "", ""}), 0);
    EXPECT_FALSE(WriteViewItems("d:\\Missing", std::vector<tyViewItemInfo>(2)));
}

TEST(ViewItems, ReadingMissingKeysAndSections) {
    // NumberItems alone decides the length: 2 gives three entries with the filler, although only
    // the first item has a section. The second then comes back as vitNone with an empty name.
    ASSERT_TRUE(WriteFile(kFolder + "\\ViewItems.ini",
                          "[General]\r\nNumberItems=2\r\n[ViewItem1]\r\nType=2\r\nName=News\r\nLocation=http://x/\r\n"));
    const auto items = ReadViewItems(kFolder);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 3u);
    EXPECT_EQ((*items)[1].ViewType, vitLocation);
    EXPECT_EQ((*items)[1].ViewName, "News");
    EXPECT_EQ((*items)[1].Location, "http://x/");
    EXPECT_EQ((*items)[2].ViewType, vitNone);
    EXPECT_TRUE((*items)[2].ViewName.isEmpty());
    ASSERT_TRUE(platform::fs::MakeFolder("d:\\Empty"));
    EXPECT_EQ(ReadViewItems("d:\\Empty")->size(), 1u);   // no file: entry 0 only
}

TEST(ViewItems, AddAndWrite) {
    ASSERT_TRUE(platform::fs::MakeFolder(kFolder));
    // The return value is the new item's index in the list that ReadViewItems gives.
    EXPECT_EQ(AddViewItem(kFolder, {vitLocation, "Guide", "c:\\Guide.htm"}), 1);
    EXPECT_EQ(AddViewItem(kFolder, {vitSeparator, "", ""}), 2);
    auto items = ReadViewItems(kFolder);
    ASSERT_EQ(items->size(), 3u);
    EXPECT_EQ((*items)[1].Location, "c:\\Guide.htm");
    EXPECT_EQ((*items)[2].ViewType, vitSeparator);

    // A rewrite leaves no section of the longer earlier list.
    std::vector<tyViewItemInfo> one{{}, {vitLocation, "Only", "http://only/"}};
    ASSERT_TRUE(WriteViewItems(kFolder, one));
    const QByteArray file = ReadFile(kFolder + "\\ViewItems.ini");
    EXPECT_TRUE(file.contains("NumberItems=1"));
    EXPECT_FALSE(file.contains("ViewItem2"));
    EXPECT_EQ(ReadViewItems(kFolder)->at(1).ViewName, "Only");

    // A list holding just the filler is the way to store an empty menu.
    ASSERT_TRUE(WriteViewItems(kFolder, std::vector<tyViewItemInfo>(1)));
    EXPECT_TRUE(ReadFile(kFolder + "\\ViewItems.ini").contains("NumberItems=0"));
    EXPECT_FALSE(ReadFile(kFolder + "\\ViewItems.ini").contains("ViewItem1"));
}

TEST(ViewItemDetails, LoadsTheItemByType) {
    frmViewItemDetails form;
    form.SetViewItemInfo({vitNone, "Draft", "ignored"});
    EXPECT_TRUE(form.optLocation->isChecked());
    EXPECT_EQ(form.txtLocation->text(), "http://");
    EXPECT_FALSE(form.cmdOK->isEnabled());
    form.SetViewItemInfo({vitSeparator, "x", "y"});
    EXPECT_TRUE(form.optSeparator->isChecked());
    EXPECT_FALSE(form.txtName->isEnabled());
    EXPECT_TRUE(form.txtName->text().isEmpty());
    // Going back to a location must undo what the separator did to the name box.
    form.optLocation->setChecked(true);
    EXPECT_TRUE(form.txtName->isEnabled());
    EXPECT_TRUE(form.cmdOK->isEnabled());
}

TEST(ViewItemDetails, OkChecksTheLocation) {
    // A null warning means that no prompt is expected. The warning and the outcome are separate,
    // since a missing file warns and is still accepted.
    struct Case { const char* name; const char* location; const char* warning; bool accepted; };
    const Case cases[] = {
        {" ", "http://a/", "You must enter a Name for this View Menu Item", false},
        {"News", "  ", "You must enter a Location for this View Menu Item", false},
        {"News", "www.example.com", "You must prefix the location for websites with http://", false},
        {"News", "HTTP://WWW.EXAMPLE.COM", nullptr, true},
        {"News", "c:\\nothere.htm", "Warning: The file 'c:\\nothere.htm' does not exist!", true},
    };
    for (const Case& c : cases) {
        // Prompts gather in Ui(), so without this a case would also see those of the cases before
        // it.
        Ui().Clear();
        frmViewItemDetails form;
        form.SetViewItemInfo({vitLocation, c.name, c.location});
        form.cmdOK_Click();
        EXPECT_EQ(Ui().Prompts(), c.warning ? QStringList{c.warning} : QStringList{}) << c.location;
        EXPECT_EQ(form.result() == QDialog::Accepted, c.accepted) << c.location;
        if (c.accepted) {
            const tyViewItemInfo item = form.ViewItemInfo();
            EXPECT_EQ(item.ViewType, vitLocation);
            EXPECT_EQ(item.ViewName, QString::fromLatin1(c.name).trimmed());
        }
    }
}

TEST(ViewItemDetails, CancelAndSeparatorResults) {
    frmViewItemDetails form;
    form.SetViewItemInfo({vitLocation, "News", "http://a/"});
    form.cmdCancel_Click();
    EXPECT_EQ(form.ViewItemInfo().ViewType, vitNone);
    EXPECT_TRUE(form.ViewItemInfo().ViewName.isEmpty());
    form.SetViewItemInfo({vitLocation, "News", "http://a/"});   // clears the cancel
    // The form still holds the location text at this point; the result must drop it because the
    // separator option decides.
    form.optSeparator->setChecked(true);
    form.cmdOK_Click();
    EXPECT_EQ(form.ViewItemInfo().ViewType, vitSeparator);
    EXPECT_TRUE(form.ViewItemInfo().Location.isEmpty());
}

TEST(ViewItemDetails, SelectTakesTheChosenFile) {
    frmViewItemDetails form;
    form.SetViewItemInfo({vitLocation, "News", "c:\\Docs\\a.htm"});
    // One answer is queued for two clicks, so the second click finds none and acts as a cancelled
    // file choice.
    Ui().QueueText(QStringLiteral("c:\\Docs\\b.htm"));
    form.cmdSelect_Click();
    EXPECT_EQ(form.txtLocation->text(), "c:\\Docs\\b.htm");
    ASSERT_EQ(Ui().Shown().size(), 1u);
    EXPECT_EQ(Ui().Shown()[0].title, "Select View Menu Item Location");
    EXPECT_EQ(Ui().Shown()[0].folder, "c:\\Docs");
    form.cmdSelect_Click();   // cancelled: the location stays
    EXPECT_EQ(form.txtLocation->text(), "c:\\Docs\\b.htm");
}

} // namespace
