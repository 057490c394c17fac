// The settings dialog's computer list: the rows of "Computer3.lst", the
// write-back of names and the tick, add, delete (emptied in place, or the
// last record taken off through a new file), the tick questions and the
// computer details dialog.
#include "SettingsDialogs.h"
#include "engine/core/ComputerList.h"
#include "engine/settings/frmComputerDetails.h"
#include "platform/VbText.h"
#include "testsupport/TestRoot.h"
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <csignal>
#include <sys/resource.h>

using namespace orvale;
using orvale::testing::OnNextDialog;
using orvale::testing::ReadFile;
using orvale::testing::Ui;
using orvale::testing::WriteFile;
namespace mb = orvale::platform::mb;

namespace {

// The path keeps its drive-letter form; NativePath turns it into the real location, which is also
// how the list is named in the error prompts checked below.
const QString kList = QStringLiteral("d:\\Orvale\\Computer3.lst");

// Builds one record of the list as raw bytes, so a test can compare the file byte for byte. A null
// name or network leaves that field as a new ComputerRecord has it, while "" sets it to empty.
QByteArray record(const char* name, const char* network, double lastUsed = 0.0, char reserved = 0) {
    ComputerRecord r;
    if (name) r.SetName(QString::fromLatin1(name));
    if (network) r.SetNetworkIDName(QString::fromLatin1(network));
    // Bytes 48 to 119 lie between the two names and the last-used date. Filling them with a known
    // value shows whether a write-back carries them over. The date is set afterwards, so the fill
    // cannot touch it.
    std::fill(r.bytes.begin() + 48, r.bytes.begin() + 120, reserved);
    r.SetLastUsed(lastUsed);
    return QByteArray(r.bytes.data(), ComputerRecord::Size);
}

// IDs are positions in the file and count from 1: ID 2 starts at (2 - 1) * 128 = 128.
QByteArray recordAt(const QByteArray& file, int id) { return file.mid((id - 1) * 128, 128); }

// Turns each row into "tick|name|ID|network|last used", for example "x|Beta|2|OTHER|", so that one
// comparison covers the whole list.
QStringList rowTexts(const QTreeWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        rows << QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(row->checkState(0) == Qt::Checked ? "x" : " ", row->text(0), row->text(1), row->text(2), row->text(3));
    }
    return rows;
}

// Clears the old selection first, so the row given is the single one the buttons act on.
void select(QTreeWidget* list, int row) {
    list->clearSelection();
    list->topLevelItem(row)->setSelected(true);
}

// Files other than the list and the ones a test names, left in the data folder.
QStringList strayFiles() {
    // Hidden files are listed too, so a temporary file whose name begins with a dot would also be
    // caught.
    QStringList names = QDir(orvale::testing::NativePath("d:\\Orvale")).entryList(QDir::Files | QDir::Hidden);
    names.removeAll(QStringLiteral("Computer3.lst"));
    return names;
}

// Adds nothing of its own beyond a suite name; settings and open() come from SettingsTab.
class ComputerListTab : public orvale::testing::SettingsTab {};

// The name column falls back in steps. An empty name shows the network name with its case changed
// ("STUDIO1" becomes "Studio1"), and a record with neither shows the "(Not is use)" text.
TEST_F(ComputerListTab, RowsShowTheRecordsInFileOrder) {
    const double lastUsed = platform::vb::DateSerial(2026, 3, 4) + platform::vb::TimeSerial(17, 5, 9);
    // The dates sit on both sides of what is shown: 0.5 and 49999.9 appear, while 0 and 50000.0
    // leave the column blank.
    ASSERT_TRUE(WriteFile(kList, record("Studio 1", "STUDIO-PC", lastUsed) + record("", "STUDIO1", 0.5) +
                                     record(nullptr, nullptr) + record("Far", "FAR", 50000.0) + record("Old", "", 49999.9)));
    // The tick follows the ID, so 3 ticks the third record even though its fields are blank.
    settings.ComputerID = 3;
    auto form = open();
    const QString shown = platform::vb::FormatDate(lastUsed, "ddddd hh:nn:ss");
    EXPECT_EQ(rowTexts(form->lvwComputers),
              (QStringList{" |Studio 1|1|STUDIO-PC|" + shown, " |Studio1|2|STUDIO1|" + platform::vb::FormatDate(0.5, "ddddd hh:nn:ss"),
                           "x|(Not is use)|3||", " |Far|4|FAR|",
                           " |Old|5||" + platform::vb::FormatDate(49999.9, "ddddd hh:nn:ss")}));
    // Add needs no selection, Rename does, and OK stays disabled until something in the dialog
    // changes.
    EXPECT_TRUE(form->cmdAddComputer->isEnabled());
    EXPECT_FALSE(form->cmdRenameComputer->isEnabled());
    EXPECT_FALSE(form->cmdOK->isEnabled());

    // a missing data folder: an empty, disabled list and no add
    form->txtDataLocation->setText("d:\\Missing");
    form->RefreshDataLocation();
    EXPECT_EQ(form->lvwComputers->topLevelItemCount(), 0);
    EXPECT_FALSE(form->lvwComputers->isEnabled());
    EXPECT_FALSE(form->cmdAddComputer->isEnabled());
}

// Each record has a different fill (0x5A, 0x11, 0x22), so reserved bytes lost or moved between
// rows would show in the comparison.
TEST_F(ComputerListTab, WriteBackKeepsTheReservedBytesAndGivesThisComputerOneRow) {
    ASSERT_TRUE(WriteFile(kList, record("Alpha", "studio-pc", 123.25, 0x5A) + record("Beta", "OTHER", 7.5, 0x11) +
                                     record("Gamma", "GAMMA", 0, 0x22)));
    // The tick goes to Beta while Alpha carries "studio-pc". The write-back therefore has to move
    // this computer's name, and has to match it without regard to case.
    settings.ComputerID = 2;
    auto form = open();
    select(form->lvwComputers, 2);
    // The handler is set before the click because the details dialog opens and closes inside
    // cmdRenameComputer_Click().
    OnNextDialog<frmComputerDetails>([](frmComputerDetails& d) {
        EXPECT_EQ(d.lblLastUsed->text(), " n/a");
        // The spaces around both names are typed on purpose; the file is later expected to hold
        // "Gamma Studio" and "NET3" without them.
        d.txtName->setText("  Gamma Studio ");
        d.txtNetworkName->setText(" NET3 ");
        d.cmdOK_Click();
    });
    form->cmdRenameComputer_Click();
    EXPECT_TRUE(form->cmdOK->isEnabled());
    // Offset 256 is the start of ID 3, and the first 48 bytes hold both names.
    EXPECT_EQ(ReadFile(kList).mid(256, 48), record("Gamma", "GAMMA").left(48));   // written at the next write-back

    form->cmdOK_Click();
    ASSERT_FALSE(form->Cancelled);
    const QByteArray file = ReadFile(kList);
    ASSERT_EQ(file.size(), 3 * 128);
    // the other row that carried this computer's name loses it; the ticked row gets it
    EXPECT_EQ(recordAt(file, 1), record("Alpha", "", 123.25, 0x5A));
    // "OTHER" is replaced by this computer's name, but the date 7.5 stays: the write-back does not
    // stamp a new last-used time.
    EXPECT_EQ(recordAt(file, 2), record("Beta", "STUDIO-PC", 7.5, 0x11));
    EXPECT_EQ(recordAt(file, 3), record("Gamma Studio", "NET3", 0, 0x22));
    EXPECT_EQ(settings.ComputerID, 2);
}

// The check for a tick comes before anything is written, so a refused OK leaves the file exactly
// as it was.
TEST_F(ComputerListTab, WithoutATickOKIsRefusedOnItsTab) {
    const QByteArray before = record("Alpha", "A") + record("Beta", "B");
    ASSERT_TRUE(WriteFile(kList, before));
    settings.ComputerID = 1;
    auto form = open();
    // Opening with ID 1 ticked the first row; taking that tick off leaves the list with none.
    form->lvwComputers->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_TRUE(Ui().Prompts().isEmpty());   // unticking asks nothing
    form->cmdOK_Click();
    EXPECT_EQ(Ui().Prompts(), QStringList{"You must choose which Computer ID you will use for this workstation"});
    EXPECT_EQ(form->tbsSettings->currentIndex(), frmOrvaleSettings::tabOtherSettings);
    // A refused OK does not count as a cancel either; the flag stays false.
    EXPECT_FALSE(form->Cancelled);
    EXPECT_EQ(ReadFile(kList), before);
}

// Adding first asks, then writes back the current rows, then appends a record at the end of the
// file, so the new ID is the old record count plus one.
TEST_F(ComputerListTab, AddAppendsANewComputerAfterTheWriteBack) {
    auto form = open();   // no list yet: the first computer is ID 1
    Ui().QueueResult(mb::No);
    form->cmdAddComputer_Click();
    // ReadFile gives nothing here: after a No there is still no record on disk.
    EXPECT_EQ(ReadFile(kList).size(), 0);
    Ui().QueueResult(mb::Yes);
    form->cmdAddComputer_Click();
    EXPECT_EQ(Ui().Prompts().value(0),
              "Before this Computer is added, your changes will be written to the current Computer list\n\n"
              "Are you sure you want these changes to be saved and the new item added?");
    EXPECT_EQ(ReadFile(kList), record("New Computer", nullptr));
    // The new row comes up without a tick; adding a computer does not assign this workstation to
    // it.
    EXPECT_EQ(rowTexts(form->lvwComputers), QStringList{" |New Computer|1||"});

    // the add goes on after a write-back refused for want of a tick
    Ui().Clear();
    Ui().QueueResult(mb::Yes);
    form->cmdAddComputer_Click();
    // Prompt 0 is the question whether to add, and prompt 1 is the refusal from the write-back.
    // The file still grows from 128 to 256 bytes.
    EXPECT_EQ(Ui().Prompts().value(1), "You must choose which Computer ID you will use for this workstation");
    EXPECT_EQ(ReadFile(kList).size(), 2 * 128);
    EXPECT_EQ(form->lvwComputers->topLevelItemCount(), 2);
}

// Opens the dialog on five named records with this workstation on ID 1. The tests compare the file
// with one of two images: before, where nothing may be written, and expected, where the write-back
// has run.
class DeleteComputer : public ComputerListTab {
protected:
    void SetUp() override {
        ComputerListTab::SetUp();
        for (const char* name : {"One", "Two", "Three", "Four", "Five"}) before += record(name, "", 0, 0x33);
        // The list has to be on disk, and the ID set, before open() reads them.
        ASSERT_TRUE(WriteFile(kList, before));
        settings.ComputerID = 1;
        form = open();
        // The tick is taken off and put back, which ends with ID 1 ticked again. Clear() then
        // drops any prompts from this, so each test counts its own prompts from 0.
        form->lvwComputers->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        form->lvwComputers->topLevelItem(0)->setCheckState(0, Qt::Checked);
        Ui().Clear();
        // the write-back stamps this computer into the ticked record
        expected = before;
        expected.replace(0, 128, record("One", "STUDIO-PC", 0, 0x33));
    }
    QByteArray before, expected;
    std::unique_ptr<frmOrvaleSettings> form;
};

// An ID is a position in the file, so cutting a record out of the middle would renumber the ones
// after it. The record is zeroed instead, and "Three" keeps ID 3 at offset 256.
TEST_F(DeleteComputer, InTheMiddleEmptiesTheRecordInPlace) {
    select(form->lvwComputers, 1);
    Ui().QueueResult(mb::Yes);
    form->cmdDeleteComputer_Click();
    expected.replace(128, 128, QByteArray(128, '\0'));
    EXPECT_EQ(ReadFile(kList), expected);
    // An emptied record shows a blank row without even its ID, but the row stays in the list and
    // stays selected.
    EXPECT_EQ(rowTexts(form->lvwComputers).value(1), " ||||");
    EXPECT_EQ(form->lvwComputers->topLevelItemCount(), 5);
    EXPECT_TRUE(form->lvwComputers->topLevelItem(1)->isSelected());
    EXPECT_EQ(strayFiles(), QStringList());
}

// No record follows the last one, so taking it off renumbers nothing and the file can shrink from
// 640 to 512 bytes.
TEST_F(DeleteComputer, TheLastRecordIsTakenOffThroughANewList) {
    select(form->lvwComputers, 4);
    Ui().QueueResult(mb::Yes);
    form->cmdDeleteComputer_Click();
    EXPECT_EQ(Ui().Prompts().value(0),
              "Before this Computer is deleted, your changes will be written to the current Computer list\n\n"
              "Are you sure you want these changes to be saved and the last item deleted?");
    // The remaining four records are those of expected, not before: the write-back ran ahead of
    // the delete.
    EXPECT_EQ(ReadFile(kList), expected.left(4 * 128));
    EXPECT_EQ(form->lvwComputers->topLevelItemCount(), 4);
    EXPECT_EQ(strayFiles(), QStringList());   // no "Computer3.old", no temporary file
}

// The ticked row is refused with a message and no question, so no answer is queued for it.
TEST_F(DeleteComputer, TheTickedRowAndANoChangeNothing) {
    select(form->lvwComputers, 0);
    form->cmdDeleteComputer_Click();
    EXPECT_EQ(Ui().Prompts(), QStringList{"You must assign this Computer to a different ID Number before you can delete it"});
    select(form->lvwComputers, 4);
    Ui().QueueResult(mb::No);
    form->cmdDeleteComputer_Click();
    // This compares with before, not expected: after a No even the write-back must not have
    // happened.
    EXPECT_EQ(ReadFile(kList), before);
    EXPECT_EQ(form->lvwComputers->topLevelItemCount(), 5);
}

// A disk that fills while the new list is written: the old list stays whole.
TEST_F(DeleteComputer, AFailedRewriteLeavesTheOldList) {
    // the write-back has nothing to change, so only the new list is written
    ASSERT_TRUE(WriteFile(kList, expected));
    select(form->lvwComputers, 4);
    Ui().QueueResult(mb::Yes);
    {
        // 100 bytes is less than one 128-byte record, so the new list of four records cannot be
        // completed. The inner block ends the limit before the file is checked.
        orvale::testing::FileSizeLimit full(100);
        form->cmdDeleteComputer_Click();
    }
    // Prompt 0 was the question whether to delete; the failure is the second prompt.
    EXPECT_EQ(Ui().Prompts().value(1), "The Computer List file could not be deleted so the original was restored\n\n" +
                                           orvale::testing::NativePath(kList) + ": File too large");
    EXPECT_EQ(ReadFile(kList), expected);
    // The row stays in the list too, so the dialog still agrees with the file.
    EXPECT_EQ(form->lvwComputers->topLevelItemCount(), 5);
    EXPECT_EQ(strayFiles(), QStringList());
}

// A list that cannot grow (a full disk): the add is shown with the list's
// path and the system's reason, and no part of the new record stays.
TEST_F(DeleteComputer, AnAddThatCannotBeWrittenIsShownAndLeavesNoPartOfTheRecord) {
    Ui().QueueResult(mb::Yes);
    {
        // The limit is 5 * 128 + 60 = 700 bytes. The write-back of five records (640 bytes) fits,
        // but a sixth needs 768, so the append could get as far as 60 bytes before it fails.
        orvale::testing::FileSizeLimit full(5 * 128 + 60);
        form->cmdAddComputer_Click();
    }
    EXPECT_EQ(Ui().Prompts().value(1), "There was a problem adding the Computer to the Computer List and the error's "
                                       "description was reported as : \n\n\"" +
                                           orvale::testing::NativePath(kList) + ": File too large\"");
    // The file is back at 640 bytes, with the write-back kept and the started record gone.
    EXPECT_EQ(ReadFile(kList), expected);
    EXPECT_EQ(form->lvwComputers->topLevelItemCount(), 5);
}

// The three records cover the cases that matter: this computer's own, one with no network name,
// and one that belongs to another computer. Answers are queued before each tick because the
// questions are asked from within setCheckState().
TEST_F(ComputerListTab, TickingAnotherRowAsksAndUnticksTheRest) {
    ASSERT_TRUE(WriteFile(kList, record("One", "STUDIO-PC") + record("Two", "") + record("Three", "STUDIO3")));
    settings.ComputerID = 1;
    auto form = open();
    QTreeWidget* list = form->lvwComputers;
    const QString change = "Are you sure you want to change the Computer ID that this computer is using?\n\n"
                           "This ID number is used to manage which computer is 'On-Air' as well as for play logs";
    // No: the new tick goes again, the old one stays
    Ui().QueueResult(mb::No);
    list->topLevelItem(1)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(Ui().Prompts(), QStringList{change});
    // Each ticked row begins with "x|", so the count proves that exactly one tick is left.
    EXPECT_EQ(rowTexts(list).join(",").count("x|"), 1);
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Checked);
    // A tick that was taken back is no change, so OK remains disabled.
    EXPECT_FALSE(form->cmdOK->isEnabled());

    // another computer's record: a second question
    Ui().Clear();
    // Two answers are needed: one for the change of ID, and one because record 3 carries
    // "STUDIO3", which is not this computer.
    Ui().QueueResult(mb::Yes);
    Ui().QueueResult(mb::Yes);
    list->topLevelItem(2)->setCheckState(0, Qt::Checked);
    ASSERT_EQ(Ui().Prompts().size(), 2);
    EXPECT_TRUE(Ui().Prompts()[1].startsWith("WARNING! This Computer ID is already in use by 'Three'.\n\n"));
    // The old tick is removed by the dialog itself, without a further question.
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(list->topLevelItem(2)->checkState(0), Qt::Checked);
    EXPECT_TRUE(form->cmdOK->isEnabled());

    // the current ID ticked again: no change question, the in-use check still runs
    list->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    Ui().Clear();
    Ui().QueueResult(mb::No);
    // With the ID now 3, ticking the third row is no change of ID. It still carries another
    // computer's name, so the warning is the one question asked, and No takes the tick off again.
    settings.ComputerID = 3;
    list->topLevelItem(2)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(Ui().Prompts().size(), 1);
    EXPECT_TRUE(Ui().Prompts().value(0).startsWith("WARNING!"));
    EXPECT_EQ(list->topLevelItem(2)->checkState(0), Qt::Unchecked);
}

// The mouse events need real geometry, so the form is shown and its tab brought to the front
// before any positions are taken.
TEST_F(ComputerListTab, APressOnEmptySpaceClearsTheSelection) {
    ASSERT_TRUE(WriteFile(kList, record("One", "") + record("Two", "")));
    settings.ComputerID = 1;
    auto form = open();
    form->show();
    form->tbsSettings->setCurrentIndex(frmOrvaleSettings::tabOtherSettings);
    // An item view gets its mouse events on its viewport, and visualItemRect() uses the viewport's
    // coordinates, so the events are sent there.
    QWidget* viewport = form->lvwComputers->viewport();
    const QPoint onRow = form->lvwComputers->visualItemRect(form->lvwComputers->topLevelItem(1)).center();
    QMouseEvent pressRow(QEvent::MouseButtonPress, onRow, viewport->mapToGlobal(onRow), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
    QApplication::sendEvent(viewport, &pressRow);
    EXPECT_TRUE(form->cmdRenameComputer->isEnabled());
    // Three pixels above the bottom edge is well below two rows, so this press hits no item.
    const QPoint below(5, viewport->height() - 3);
    QMouseEvent pressEmpty(QEvent::MouseButtonPress, below, viewport->mapToGlobal(below), Qt::LeftButton, Qt::LeftButton,
                           Qt::NoModifier);
    QApplication::sendEvent(viewport, &pressEmpty);
    EXPECT_TRUE(form->lvwComputers->selectedItems().isEmpty());
    EXPECT_FALSE(form->cmdRenameComputer->isEnabled());
    EXPECT_FALSE(form->cmdDeleteComputer->isEnabled());
}

// Uses one dialog for a refused OK, an accepted OK and a close, to show what each does to
// Cancelled and to the fields.
TEST(ComputerDetails, NameIsRequiredAndTheCloseBoxCancels) {
    frmComputerDetails form;
    ComputerRecord record;
    record.SetName("Studio 1");
    form.SetComputerRecord(record);
    EXPECT_EQ(form.lblLastUsed->text(), " n/a");
    // The limits are the widths of the two name fields: 32 + 16 = 48 bytes, the point where the
    // reserved bytes begin.
    EXPECT_EQ(form.txtName->maxLength(), 32);
    EXPECT_EQ(form.txtNetworkName->maxLength(), 16);
    form.show();
    // A name of blanks counts as no name, and the dialog stays open for another try.
    form.txtName->setText("   ");
    form.cmdOK_Click();
    EXPECT_EQ(Ui().Prompts(), QStringList{"You must enter a name that describes the location of this Computer"});
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.Cancelled);
    form.txtName->setText("  Newsroom ");
    form.txtNetworkName->setText("");
    form.cmdOK_Click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Cancelled);
    EXPECT_EQ(form.GetComputerRecord().Name(), "Newsroom");
    // The network name may be left empty; only the descriptive name is required.
    EXPECT_EQ(form.GetComputerRecord().NetworkIDName(), "");

    form.show();
    form.close();   // the close box: Cancel
    EXPECT_TRUE(form.Cancelled);
    EXPECT_FALSE(form.isVisible());
    // Closing also clears the name field, so the text accepted before does not remain in a
    // cancelled dialog.
    EXPECT_EQ(form.txtName->text(), "");
}

// The space, the backslash and the asterisk are dropped; letters, digits, hyphen, underscore,
// brackets and the full stop get through.
TEST(ComputerDetails, NetworkNameTakesNetworkCharactersOnly) {
    frmComputerDetails form;
    form.show();
    for (const char* typed : {"S", "t", " ", "1", "-", "_", "(", ")", "\\", "*", "."}) {
        // The events carry key code 0 and only a text, so the field has to judge the typed
        // character itself. They are sent one at a time, as typing would do.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(typed));
        QApplication::sendEvent(form.txtNetworkName, &key);
    }
    EXPECT_EQ(form.txtNetworkName->text(), "St1-_().");
}

} // namespace
