/*
 * Runs the jump set control and its properties dialog against a real file and checks layout,
 * paging, editing and stored properties. A test typically writes the file, builds a Set, loads it
 * by SetJumpSetFilename and calls the click handlers directly, then looks at the child panels, the
 * signals counted in Set and the file. Answers must be prepared before the call that asks for
 * them, through Ui().QueueResult for a message box and answerDialog for the dialog, because such a
 * call returns only once it is answered. The JumpProperties tests use the dialog alone, shown
 * without a modal loop.
 */
#include "cartbank/PropertyBag.h"
#include "engine/controls/frmJumpProperties.h"
#include "engine/controls/uJumpSet.h"
#include "engine/controls/uPanel3.h"
#include "platform/FileSystem.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/TestRoot.h"
#include <QApplication>
#include <QDir>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace orvale;
using orvale::testing::Ui;

namespace {

const QString kFile = QStringLiteral("c:\\Jumps\\LocalJumps.jm3");

void writeButtons(int count, const QString& destination = {}) {
    QByteArray bytes;
    for (int i = 1; i <= count; ++i) {
        tyJumpButton b = BlankJumpButton();
        SetJumpField(b.Caption, QStringLiteral("Button %1").arg(i));
        SetJumpField(b.Destination, destination.isEmpty() ? QString::number(100 + i) : destination);
        SetJumpField(b.Icon, QStringLiteral("waveform"));
        bytes.append(reinterpret_cast<const char*>(&b), sizeof b);
    }
    ASSERT_TRUE(orvale::testing::WriteFile(kFile, bytes));
}

// A jump set on a visible host, with its signals recorded. The set belongs to host as its Qt
// parent, so it is not deleted here. The handlers are connected before a test loads a file, so the
// signals of the first load are recorded too.
struct Set {
    QWidget host;
    uJumpSet* set;
    int edited = 0;
    QList<int> heights;
    Set() {
        set = new uJumpSet(&host);
        // Fixing the scale at 15 twips per pixel makes the expected twip values below the same on
        // every screen.
        set->Kit().SetTwipsPerPixel(15, 15);
        set->resize(497, 184);   // 7455 x 2760 twips
        QObject::connect(set, &uJumpSet::Edited, [this] { ++edited; });
        QObject::connect(set, &uJumpSet::HeightChange, [this](int32_t h) { heights << h; });
        host.resize(600, 400);
        host.show();
    }
    // i counts from 1 like the button numbers in the file, while JumpButtons() is indexed from 0.
    QRect at(int i) const { return set->TwipsGeometry(set->JumpButtons()[size_t(i - 1)]); }
};

// Answers the next modal dialog: sets its caption (when given) and presses OK, or cancels.
void answerDialog(bool ok, const QString& caption = {}) {
    // The dialog blocks its caller, so the answer is put on a timer that fires inside the dialog's
    // own event loop. The lambda copies its values because answerDialog has returned by then.
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<frmJumpProperties*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (!caption.isEmpty()) dialog->txtCaption->setText(caption);
        if (ok) dialog->cmdOK->click();
        else dialog->cmdCancel->click();
    });
}

} // namespace

TEST(JumpSet, DefaultLayoutOfTwelveButtons) {
    writeButtons(12);
    Set s;
    s.set->SetJumpSetFilename(kFile);
    EXPECT_EQ(s.set->NumberButtons(), 12);
    // Five columns share 7455 twips with four gaps of 30: (7455 - 120) / 5 = 1467 wide, and a step
    // of 1497 from one column to the next. Buttons 6 to 10 form the second row, so a page holds 10
    // and 12 buttons need two pages.
    for (int c = 1; c <= 5; ++c) {
        EXPECT_EQ(s.at(c).x(), (c - 1) * 1497);
        EXPECT_EQ(s.at(c).width(), 1467);
        EXPECT_EQ(s.at(c).y(), 360);
        EXPECT_EQ(s.at(c + 5).y(), 1425);
    }
    EXPECT_EQ(s.set->PageCount(), 2);
    EXPECT_EQ(s.set->HeightRequired(), 2460);
    EXPECT_EQ(s.heights.last(), 2460);
    EXPECT_EQ(s.set->pnlJumpCaption->Caption(), QStringLiteral("Local Jumps (Page 1 of 2)"));
    EXPECT_FALSE(s.set->cmdJumpsLeft->Enabled());
    EXPECT_EQ(s.set->cmdJumpsLeft->property("PictureKey").toString(), QStringLiteral("leftdis"));
    EXPECT_EQ(s.set->cmdJumpsRight->property("PictureKey").toString(), QStringLiteral("right"));
    // isVisibleTo asks about visibility relative to the set, so the answer does not depend on
    // whether the window itself is on screen.
    EXPECT_TRUE(s.set->JumpButtons()[0]->isVisibleTo(s.set));
    EXPECT_FALSE(s.set->JumpButtons()[10]->isVisibleTo(s.set));

    s.set->PageRightClicked();
    EXPECT_EQ(s.set->pnlJumpCaption->Caption(), QStringLiteral("Local Jumps (Page 2 of 2)"));
    EXPECT_EQ(s.set->cmdJumpsRight->property("PictureKey").toString(), QStringLiteral("rightdis"));
    EXPECT_FALSE(s.set->JumpButtons()[0]->isVisibleTo(s.set));
    EXPECT_TRUE(s.set->JumpButtons()[10]->isVisibleTo(s.set));
    EXPECT_EQ(s.at(11).y(), 360) << "page 2 starts at the first row";
    s.set->PageRightClicked();   // the arrows clamp
    EXPECT_EQ(s.set->CurrentPage(), 2);
}

TEST(JumpSet, ButtonHeightsFollowIconsEditingAndCaption) {
    writeButtons(2);
    struct Case {
        bool icons, edit, caption;
        int height, top;
    };
    // The first two cases keep 360 twips free at the top for the caption. The third has no
    // caption, so its single row starts at 0 and takes the set's full height, 184 pixels * 15 =
    // 2760.
    for (const Case c : {Case{false, true, true, 900, 360}, Case{false, false, true, 500, 360},
                         Case{true, true, false, 2760, 0}}) {
        Set s;
        // The file is loaded before the three switches are set, so each setter has to lay out
        // buttons that already exist.
        s.set->SetJumpSetFilename(kFile);
        s.set->SetDisplayIcons(c.icons);
        s.set->SetCanEdit(c.edit);
        s.set->SetDisplayCaption(c.caption);
        EXPECT_EQ(s.at(1).height(), c.height);
        EXPECT_EQ(s.at(1).y(), c.top);
        EXPECT_EQ(s.set->pnlAdd->isVisibleTo(s.set), c.edit) << "the Add rule does not look at the caption";
        EXPECT_EQ(s.set->pnlJumpCaption->isVisibleTo(s.set), c.caption);
        EXPECT_EQ(s.set->EditButtons()[0]->isVisibleTo(s.set), c.edit);
    }
}

TEST(JumpSet, LimitsTextsAndClicks) {
    // Six records against a limit of 4 show that the rest are not loaded. The blanks around 123
    // must be gone both from the tool tip and from the JumpClicked argument.
    writeButtons(6, QStringLiteral(" 123 "));
    Set s;
    s.set->SetMaxButtons(4);
    s.set->SetCanEdit(true);
    s.set->SetJumpSetFilename(kFile);
    EXPECT_EQ(s.set->NumberButtons(), 4);
    // Editing is allowed here, but the set already holds its 4 buttons, so there is no room to add
    // one.
    EXPECT_FALSE(s.set->pnlAdd->isVisibleTo(s.set));
    EXPECT_EQ(s.set->JumpButtons()[0]->toolTip(), QStringLiteral("Jump to 123"));
    QStringList clicked;
    QObject::connect(s.set, &uJumpSet::JumpClicked, [&](const QString& d) { clicked << d; });
    emit s.set->JumpButtons()[0]->Click();
    EXPECT_EQ(clicked, QStringList{"123"});

    s.set->SetMaxColumns(0);
    EXPECT_EQ(s.set->MaxColumns(), 1);
    s.set->SetMaxColumns(250);
    EXPECT_EQ(s.set->MaxColumns(), 100);
    // A negative limit becomes 0, not a positive minimum as with the columns.
    s.set->SetMaxButtons(-3);
    EXPECT_EQ(s.set->MaxButtons(), 0);

    ASSERT_TRUE(orvale::testing::WriteFile(kFile, QByteArray()));
    Set empty;
    empty.set->SetJumpSetFilename(kFile);
    EXPECT_TRUE(empty.set->lblNoJumps->isVisibleTo(empty.set));
    EXPECT_EQ(empty.set->lblNoJumps->text(), QStringLiteral("No Jump Buttons have been created."));
    // The hint changes with the edit setting alone, without loading the file again.
    empty.set->SetCanEdit(true);
    EXPECT_EQ(empty.set->lblNoJumps->text(), QStringLiteral("Click the 'Add' button above to add a new button."));
}

TEST(JumpSet, AddWritesTheNewButtonAndOpensItsDialog) {
    // Ten buttons fill the first page exactly, so the added one must open page 2.
    writeButtons(10);
    Set s;
    s.set->SetCanEdit(true);
    s.set->SetJumpSetFilename(kFile);
    answerDialog(true, QStringLiteral("News"));
    s.set->AddClicked();
    EXPECT_EQ(s.set->NumberButtons(), 11);
    EXPECT_EQ(s.set->pnlJumpCaption->Caption(), QStringLiteral("Local Jumps (Page 2 of 2)"));
    EXPECT_EQ(s.edited, 2) << "saved: the edit's Edited and the add's";
    EXPECT_EQ(s.set->JumpButtons()[10]->Caption(), QStringLiteral("News"));

    answerDialog(false);
    s.set->AddClicked();
    // Cancelling the dialog does not take the add back. The record was written before the dialog
    // opened, so it stays in the file as Jump Button 12 with its default values, and the count is
    // 12.
    EXPECT_EQ(s.edited, 3) << "cancelled: only the add's";
    int16_t count = 0;
    std::vector<tyJumpButton> records;
    ReadJumpFile(kFile, 0, count, records);
    ASSERT_EQ(count, 12);
    EXPECT_EQ(JumpField(records[10].Caption), QStringLiteral("News"));
    EXPECT_EQ(JumpField(records[11].Caption), QStringLiteral("Jump Button 12"));
    EXPECT_EQ(JumpField(records[11].Icon), QStringLiteral("waveform"));
}

// A jump-button file that cannot be written: the add and the delete (a full
// disk) and the edit (a write that fails) are shown with the file's path and
// the system's reason, the file keeps no part of the new record and all of
// its old ones, and the edited button keeps what the file holds.
TEST(JumpSet, AnAddEditOrDeleteThatCannotBeWrittenIsShownAndChangesNothing) {
    writeButtons(3);
    const QByteArray before = orvale::testing::ReadFile(kFile);
    Set s;
    s.set->SetCanEdit(true);
    s.set->SetJumpSetFilename(kFile);
    {
        // The file has 1536 bytes and the limit is 1636, so the first 100 bytes of a new 512-byte
        // record would still fit. Those must not stay behind. The block ends the limit's lifetime
        // before the file is read back.
        orvale::testing::FileSizeLimit full(rlim_t(before.size() + 100));
        s.set->AddClicked();
    }
    EXPECT_EQ(orvale::testing::ReadFile(kFile), before);
    Ui().QueueResult(platform::mb::Yes);
    {
        orvale::testing::FileSizeLimit full(600);   // the rebuilt file cannot hold two records
        s.set->DeleteClicked(1);
    }
    EXPECT_EQ(orvale::testing::ReadFile(kFile), before);
    EXPECT_EQ(QDir(orvale::testing::NativePath("c:\\Jumps")).entryList(QDir::Files), QStringList{"LocalJumps.jm3"});
    {
        orvale::testing::FileSizeLimit failing(600);   // within the second record
        answerDialog(true, QStringLiteral("News"));
        s.set->EditClicked(2);
    }
    const QString reason = orvale::testing::NativePath(kFile) + ": File too large";
    // Prompts() holds questions and error messages in the order shown: the add error at 0, the
    // delete question at 1, the delete error at 2 and the edit error at 3. The loop below
    // therefore skips 1.
    const QStringList prompts = Ui().Prompts();
    ASSERT_EQ(prompts.size(), 4);   // the delete's question among them
    for (const auto& [at, what] : {std::pair{0, "adding the Jump Button"}, {2, "deleting the Jump Button"},
                                   {3, "saving the Jump Button"}})
        EXPECT_TRUE(prompts[at].contains(what) && prompts[at].contains(reason)) << prompts[at].toStdString();
    EXPECT_EQ(s.set->NumberButtons(), 3);
    EXPECT_EQ(s.set->JumpButtons()[1]->Caption(), QStringLiteral("Button 2"));
    EXPECT_EQ(s.edited, 0);
}

TEST(JumpSet, DeleteAsksAndRebuildsTheFile) {
    writeButtons(3);
    Set s;
    s.set->SetCanEdit(true);
    s.set->SetJumpSetFilename(kFile);
    s.set->DeleteClicked(2);   // the default answer is No
    EXPECT_EQ(Ui().Prompts(), QStringList{"Are you sure you want to delete this Jump Button?"});
    EXPECT_EQ(s.set->NumberButtons(), 3);
    Ui().QueueResult(platform::mb::Yes);
    s.set->DeleteClicked(2);
    EXPECT_EQ(s.set->NumberButtons(), 2);
    EXPECT_EQ(s.set->JumpButtons()[1]->Caption(), QStringLiteral("Button 3"));
    EXPECT_EQ(s.edited, 1);

    // a record another workstation changed since it was shown is not deleted
    writeButtons(2, QStringLiteral("999"));
    Ui().QueueResult(platform::mb::Yes);
    s.set->DeleteClicked(1);
    EXPECT_EQ(platform::fs::FileLength(kFile), 1024);
    EXPECT_EQ(s.edited, 1);
}

TEST(JumpProperties, FillsFromTheRecordAndFollowsTheBoxes) {
    frmJumpProperties dialog;
    // AllowIcon is set before the record is handed over, as the dialog fills its icon box from
    // both.
    dialog.AllowIcon = true;
    dialog.SetJumpButton(NewJumpButton(4));
    EXPECT_EQ(dialog.txtCaption->text(), QStringLiteral("Jump Button 4"));
    EXPECT_EQ(dialog.txtDestination->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog.comboIcon->currentText(), QStringLiteral("waveform"));
    EXPECT_EQ(dialog.comboIcon->itemText(0), QStringLiteral("<No Icon>"));
    EXPECT_EQ(dialog.comboIcon->count(), 28);
    EXPECT_EQ(dialog.pnlJump->Caption(), QStringLiteral("Jump Button 4"));
    EXPECT_FALSE(dialog.pnlJump->Picture().isNull());

    dialog.txtCaption->setText(QStringLiteral("  ") + QString(70, QLatin1Char('n')));
    // The blanks are trimmed before the cut to 64 characters. Cutting first would leave two blanks
    // and only 62 letters.
    EXPECT_EQ(JumpField(dialog.JumpButton().Caption), QString(64, QLatin1Char('n')));
    dialog.txtDestination->clear();
    // The box takes digits only and at most five of them, so the x and the final 6 are both
    // dropped.
    for (const QString& key : {QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                               QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")}) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QApplication::sendEvent(dialog.txtDestination, &press);
    }
    EXPECT_EQ(dialog.txtDestination->text(), QStringLiteral("12345"));

    frmJumpProperties noIcons;
    noIcons.AllowIcon = false;
    noIcons.SetJumpButton(NewJumpButton(4));
    EXPECT_FALSE(noIcons.comboIcon->isEnabled());
    EXPECT_EQ(noIcons.comboIcon->currentText(), QStringLiteral("<No Icon>"));
    EXPECT_TRUE(noIcons.pnlJump->Picture().isNull());
    // The dialog shows no icon here, but the record keeps its key, so editing a button in a set
    // without icons does not lose the one it had.
    EXPECT_EQ(JumpField(noIcons.JumpButton().Icon), QStringLiteral("waveform")) << "the stored key is kept";
}

TEST(JumpProperties, OkNeedsCaptionAndDestinationAndCloseCountsAsCancel) {
    frmJumpProperties dialog;
    dialog.AllowIcon = true;
    dialog.SetJumpButton(NewJumpButton(4));
    dialog.show();
    // A caption of blanks is not empty as text, yet it must be refused like an empty one, and the
    // dialog stays open.
    dialog.txtCaption->setText(QStringLiteral("   "));
    dialog.cmdOK->click();
    EXPECT_EQ(Ui().Prompts(), QStringList{"You must enter a Caption and a 'Jump To' for this Jump Button"});
    EXPECT_EQ(Ui().Shown().back().style, platform::mb::Exclamation);
    EXPECT_TRUE(dialog.isVisible());

    dialog.txtCaption->setText(QStringLiteral("Weather"));
    dialog.comboIcon->setCurrentIndex(dialog.comboIcon->findText(QStringLiteral("globe")));
    dialog.cmdCancel->click();
    EXPECT_FALSE(dialog.isVisible());
    // Cancel is reported through the record itself, by blank caption and destination. OK refuses a
    // blank caption, so the two outcomes cannot be confused. The icon is not reset and keeps the
    // last choice.
    EXPECT_EQ(JumpField(dialog.JumpButton().Caption), QString());
    EXPECT_EQ(JumpField(dialog.JumpButton().Destination), QString());
    EXPECT_EQ(JumpField(dialog.JumpButton().Icon), QStringLiteral("globe"));

    frmJumpProperties closed;
    closed.SetJumpButton(NewJumpButton(2));
    closed.show();
    closed.close();   // the title bar's close
    EXPECT_EQ(JumpField(closed.JumpButton().Caption), QString());
}

TEST(JumpSet, StoredPropertiesUseTheirKeysAndLoadTheFileLast) {
    writeButtons(3);
    Set s;
    s.set->SetMaxColumns(3);
    s.set->SetCanEdit(true);
    s.set->SetJumpSetFilename(kFile);
    cPropertyBag bag;
    s.set->WriteProperties(bag);
    // The stored key is MaxCols, not the property's own name. MaxRows was left at its default and
    // is not written at all.
    EXPECT_EQ(bag.Values.value(QStringLiteral("MaxCols")).toInt(), 3);
    EXPECT_FALSE(bag.Values.contains(QStringLiteral("MaxColumns")));
    EXPECT_FALSE(bag.Values.contains(QStringLiteral("MaxRows")));
    EXPECT_EQ(bag.Values.value(QStringLiteral("JumpSetFilename")).toString(), kFile);

    Set loaded;
    loaded.set->ReadProperties(bag);
    EXPECT_EQ(loaded.set->NumberButtons(), 3);
    // The buttons are laid out when the file loads, so the column count has to be read from the
    // bag first. Three columns give (7455 - 60) / 3 = 2465 wide, and the third starts at 2 * 2495
    // = 4990.
    EXPECT_EQ(loaded.at(3).x(), 2 * (loaded.at(1).width() + 30)) << "laid out with three columns";
    EXPECT_TRUE(loaded.set->EditButtons()[2]->isVisibleTo(loaded.set));
}
