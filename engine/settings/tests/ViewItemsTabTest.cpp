// The settings dialog's view-menu tab: the rows of the chosen source's
// "ViewItems.ini", and add, edit, delete and move, each written at once.
#include "SettingsDialogs.h"
#include "engine/core/ViewItems.h"
#include "engine/core/frmViewItemDetails.h"
#include "platform/Registry.h"
#include "testsupport/TestRoot.h"
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using namespace orvale;
using orvale::testing::OnNextDialog;
using orvale::testing::ReadFile;
using orvale::testing::Ui;
namespace mb = orvale::platform::mb;

namespace {

const QString kInstall = QStringLiteral("c:\\Install");

QStringList rows(const QTreeWidget* list) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0) + "=" + list->topLevelItem(i)->text(1);
    return out;
}

QStringList fileItems(const QString& folder) {
    QStringList out;
    const ViewItemList items = ReadViewItems(folder);
    for (size_t i = 1; items && i < items->size(); ++i)
        out << QString::number((*items)[i].ViewType) + ":" + (*items)[i].ViewName + "=" + (*items)[i].Location;
    return out;
}

void select(QTreeWidget* list, int row) {
    list->clearSelection();
    list->topLevelItem(row)->setSelected(true);
}

class ViewItemsTab : public orvale::testing::SettingsTab {
protected:
    void SetUp() override {
        SettingsTab::SetUp();
        platform::fs::MakeFolder(kInstall);
        platform::RegistryStore::Machine().WriteString(platform::RegRoot::LocalMachine, "Software\\Halvern\\Orvale v3",
                                                       "InstallationPath", kInstall);
        install = std::make_unique<cOrvale3>();   // reads the install folder again
        settings.ViewMenuSource = vmsShared;
        AddViewItem(kData, {vitLocation, "What's On", "http://example.com/on.htm"});
        AddViewItem(kData, {vitSeparator, "", ""});
        AddViewItem(kData, {vitNone, "hidden", "d:\\Orvale\\x.htm"});
        AddViewItem(kData, {static_cast<enViewItemType>(7), "odd", "d:\\Orvale\\odd.htm"});
    }
    std::unique_ptr<cOrvale3> install;
};

TEST_F(ViewItemsTab, RowsOfEachSourceAndOfNone) {
    auto form = open();
    EXPECT_EQ(rows(form->lvwViewItems), (QStringList{"What's On=http://example.com/on.htm", "(Separating Line)=n/a",
                                                    "=d:\\Orvale\\x.htm", "=d:\\Orvale\\odd.htm"}));
    EXPECT_TRUE(form->cmdAddViewItem->isEnabled());
    for (QPushButton* b : {form->cmdEditViewItem, form->cmdDeleteViewItem, form->cmdMoveViewItemUp, form->cmdMoveViewItemDown})
        EXPECT_FALSE(b->isEnabled());

    // the local file is another file: nothing is copied between them
    form->comboViewMenuSource->setCurrentIndex(0);
    form->comboViewMenuSource_Click();
    EXPECT_EQ(form->ViewItemsFolder(), kInstall);
    EXPECT_EQ(form->lvwViewItems->topLevelItemCount(), 0);
    EXPECT_TRUE(form->cmdOK->isEnabled());
    form->comboViewMenuSource->setCurrentIndex(1);
    form->comboViewMenuSource_Click();
    EXPECT_EQ(form->lvwViewItems->topLevelItemCount(), 4);
    EXPECT_EQ(fileItems(kInstall), QStringList());

    // without the data folder even the local list is empty and disabled
    form->comboViewMenuSource->setCurrentIndex(0);
    form->txtDataLocation->setText("d:\\Missing");
    form->RefreshDataLocation();
    EXPECT_EQ(form->lvwViewItems->topLevelItemCount(), 0);
    EXPECT_FALSE(form->lvwViewItems->isEnabled());
    EXPECT_FALSE(form->cmdAddViewItem->isEnabled());
}

TEST_F(ViewItemsTab, AddAndEditWriteTheFileCancelWritesNothing) {
    settings.ViewMenuSource = vmsLocal;
    auto form = open();
    OnNextDialog<frmViewItemDetails>([](frmViewItemDetails& d) {
        EXPECT_EQ(d.txtLocation->text(), "http://");
        d.cmdCancel_Click();
    });
    form->cmdAddViewItem_Click();
    EXPECT_FALSE(platform::fs::FileExists(kInstall + "\\ViewItems.ini"));
    EXPECT_FALSE(form->cmdOK->isEnabled());

    OnNextDialog<frmViewItemDetails>([](frmViewItemDetails& d) {
        d.txtName->setText(" News ");
        d.txtLocation->setText("http://example.com/news.htm");
        d.cmdOK_Click();
    });
    form->cmdAddViewItem_Click();
    EXPECT_EQ(fileItems(kInstall), QStringList{"2:News=http://example.com/news.htm"});
    EXPECT_EQ(rows(form->lvwViewItems), QStringList{"News=http://example.com/news.htm"});
    EXPECT_TRUE(form->cmdOK->isEnabled());

    select(form->lvwViewItems, 0);
    OnNextDialog<frmViewItemDetails>([](frmViewItemDetails& d) {
        EXPECT_EQ(d.txtName->text(), "News");
        d.optSeparator->setChecked(true);
        d.cmdOK_Click();
    });
    form->cmdEditViewItem_Click();
    EXPECT_EQ(fileItems(kInstall), QStringList{"1:="});
    EXPECT_EQ(rows(form->lvwViewItems), QStringList{"(Separating Line)=n/a"});
}

TEST_F(ViewItemsTab, MovesKeepTheEntrySelectedAndStopAtTheEnds) {
    auto form = open();
    select(form->lvwViewItems, 1);
    EXPECT_TRUE(form->cmdMoveViewItemUp->isEnabled());
    form->cmdMoveViewItemUp_Click();
    EXPECT_EQ(fileItems(kData).value(0), "1:=");
    EXPECT_EQ(fileItems(kData).value(1), "2:What's On=http://example.com/on.htm");
    ASSERT_EQ(form->lvwViewItems->selectedItems().size(), 1);
    EXPECT_EQ(form->lvwViewItems->indexOfTopLevelItem(form->lvwViewItems->selectedItems()[0]), 0);
    EXPECT_FALSE(form->cmdMoveViewItemUp->isEnabled());   // the first cannot go up
    EXPECT_TRUE(form->cmdMoveViewItemDown->isEnabled());
    select(form->lvwViewItems, 3);
    EXPECT_FALSE(form->cmdMoveViewItemDown->isEnabled());  // nor the last down
    form->cmdMoveViewItemDown_Click();
    EXPECT_EQ(fileItems(kData).value(3), "7:odd=d:\\Orvale\\odd.htm");
}

TEST_F(ViewItemsTab, DeletingAsksAndTheLastEntryLeavesAnEmptyFile) {
    auto form = open();
    select(form->lvwViewItems, 0);
    Ui().QueueResult(mb::No);
    form->cmdDeleteViewItem_Click();
    EXPECT_EQ(Ui().Prompts(), QStringList{"Are you sure you want to delete this View Item?"});
    EXPECT_EQ(fileItems(kData).size(), 4);
    for (int left = 4; left > 0; --left) {
        select(form->lvwViewItems, 0);
        Ui().QueueResult(mb::Yes);
        form->cmdDeleteViewItem_Click();
    }
    EXPECT_EQ(fileItems(kData), QStringList());
    EXPECT_TRUE(ReadFile(kData + "\\ViewItems.ini").contains("NumberItems=0"));
    EXPECT_EQ(form->lvwViewItems->topLevelItemCount(), 0);
    EXPECT_FALSE(form->cmdDeleteViewItem->isEnabled());
}

// An add or an edit that cannot be written (a full disk) is shown with the
// file's path and the system's reason, and the old file stays whole.
TEST_F(ViewItemsTab, AFailedWriteIsShownWithThePathAndTheReasonAndKeepsTheOldFile) {
    const QByteArray before = ReadFile(kData + "\\ViewItems.ini");
    auto form = open();
    for (const bool edit : {false, true}) {
        Ui().Clear();
        OnNextDialog<frmViewItemDetails>([](frmViewItemDetails& d) {
            d.txtName->setText("News");
            d.txtLocation->setText("http://example.com/news.htm");
            d.cmdOK_Click();
        });
        {
            orvale::testing::FileSizeLimit full(16);
            if (edit) {
                select(form->lvwViewItems, 0);
                form->cmdEditViewItem_Click();
            } else {
                form->cmdAddViewItem_Click();
            }
        }
        ASSERT_EQ(Ui().Prompts().size(), 1) << edit;
        EXPECT_TRUE(Ui().Prompts()[0].contains(orvale::testing::NativePath(kData + "\\ViewItems.ini") + ": File too large"))
            << Ui().Prompts()[0].toStdString();
        EXPECT_EQ(ReadFile(kData + "\\ViewItems.ini"), before);
        EXPECT_EQ(QDir(orvale::testing::NativePath(kData)).entryList({".ViewItems*"}, QDir::Files | QDir::Hidden),
                  QStringList());
    }
}

} // namespace
