/*
 * Drives the station-database chooser against real database files in one folder, without anyone at
 * the keyboard. A test creates its files first, then lets the form list them, queues the answers
 * the coming questions will take, and triggers a button, menu entry, key or mouse event. It then
 * checks the form, the files on disk, the recorded prompts and the calls made to the report
 * handler. Answers are used up in the order they were queued, so the queue has to follow the order
 * in which the form asks. Files added after the form was prepared are not part of its first
 * listing.
 */
#include "engine/controls/uPanel3.h"
#include "engine/core/frmChooseDatabase.h"
#include "engine/stationdb/DAO_DatabaseFunctions.h"
#include "platform/FileSystem.h"
#include "platform/UiService.h"
#include "platform/dao/Dao.h"
#include "testsupport/FormChecks.h"
#include "testsupport/TestRoot.h"
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace orvale;
using orvale::testing::Ui;
namespace mb = orvale::platform::mb;

namespace {

const QString kFolder = "d:\\Logs";

QString file(const QString& name) { return kFolder + "\\" + name; }

// A database of the type with its title; version and last use written when given.
void makeDatabase(const QString& name, int32_t type, const QString& title, float version = 0.0f,
                  const QString& lastAccessed = {}) {
    // The description is passed as a variable because the parameter's title is const. An ASSERT in
    // this helper leaves only the helper, so the calling test runs on after a failure here.
    QString description = title;
    ASSERT_EQ(ValidateDatabase(file(name), type, true, description), 0);
    // Version 0 and an empty date both mean "not given": the record then stays as ValidateDatabase
    // wrote it.
    if (version == 0.0f && lastAccessed.isEmpty()) return;
    auto db = platform::dao::Workspace::Default().OpenDatabase(file(name));
    ASSERT_TRUE(db);
    auto rs = db->OpenRecordset("Description", platform::dao::dbOpenTable);
    // A DAO record must be put into edit mode before its fields are set, and nothing is stored
    // until Update.
    ASSERT_TRUE(rs && rs->Edit());
    if (version != 0.0f) rs->SetValue("Version", version);
    if (!lastAccessed.isEmpty()) rs->SetValue("LastAccessed", lastAccessed);
    ASSERT_TRUE(rs->Update());
}

// Sends a key press to the widget with the focus, or to the form when none has it. A widget that
// ignores the key passes it on to its parents, so the form sees it as it would from a keyboard.
// sendEvent returns after the key is handled, so results can be checked at once.
void key(QDialog& form, int code) {
    QWidget* target = form.focusWidget() ? form.focusWidget() : &form;
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// Collects the file names the panels carry, in listing order. Panels count from 1 and the list
// from 0, so a name found at index n belongs to panel n + 1.
QStringList listedTags(const frmChooseDatabase& form) {
    QStringList tags;
    for (int n = 1; n <= form.NumberListed(); ++n) tags << form.pnlDatabase(n)->Tag;
    return tags;
}

// The caller's report handler, called by method name.
class Handler : public QObject {
    Q_OBJECT
public:
    // One line for each report received, in order, so a single comparison proves both what was
    // announced and that nothing else was.
    QStringList calls;
    // Q_INVOKABLE enters the method in the meta-object, which is what makes a call by name
    // possible; the name and the parameter types must stay as the caller spells them.
    Q_INVOKABLE void DatabaseCopied(int type, const QString& from, const QString& to) {
        // The two paths go in with one arg() call, so a percent sign and digit inside the first
        // path cannot be taken for a placeholder.
        calls << QString("copied %1 %2 %3").arg(type).arg(from, to);
    }
    Q_INVOKABLE void DatabaseRenamed(int type, const QString& from, const QString& to) {
        calls << QString("renamed %1 %2 %3").arg(type).arg(from, to);
    }
    Q_INVOKABLE void DatabaseDeleted(int type, const QString& path) {
        calls << QString("deleted %1 %2").arg(type).arg(path);
    }
};

// Fixture that provides the database folder and opens a form on it. The tests count on finding
// only their own databases there.
class DatabaseChooser : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test starts without its
    // folder.
    void SetUp() override { ASSERT_TRUE(platform::fs::MakeFolder(kFolder)); }
    // A chooser with edits allowed on the folder, as the window opens.
    void open(frmChooseDatabase& form, Handler* handler = nullptr) {
        // Type 14 with edits allowed: the form is prepared even for a single database, and the
        // editing commands can be used.
        ASSERT_TRUE(form.PrepareChoice(kFolder, 14, true, handler));
        // Prompts recorded so far are dropped, so that Shown()[0] is the first one the test itself
        // causes.
        Ui().Clear();
    }
};

// Covers both ways in: ChooseDatabase, which may answer without a window, and PrepareChoice, which
// returns whether there is a choice to show.
TEST_F(DatabaseChooser, OnlyDatabasesOfTheTypeAreListed) {
    DatabaseChooserDialog chooser;
    EXPECT_EQ(chooser.ChooseDatabase(kFolder, 14, false, nullptr, nullptr), "");   // none: at once
    makeDatabase("Station.mdb", 14, "Radio One");
    makeDatabase("Adverts.mdb", 2, "Adverts");
    // An empty file has the right extension but is no database, so it must not appear in the list.
    ASSERT_TRUE(orvale::testing::WriteFile(file("Empty.mdb"), QByteArray()));
    // one database of the type and no edits: no window, its file name at once
    EXPECT_EQ(chooser.ChooseDatabase(kFolder, 14, false, nullptr, nullptr), "Station.mdb");
    EXPECT_TRUE(Ui().Shown().empty());

    frmChooseDatabase form;
    EXPECT_TRUE(form.PrepareChoice(kFolder, 14, true, nullptr));   // edits: shown even for one
    EXPECT_EQ(listedTags(form), QStringList({"Station.mdb"}));
    EXPECT_EQ(form.pnlDatabase(1)->Caption(), "Radio One");
    EXPECT_EQ(form.pnlDatabaseFileName(1)->Caption(), "Station");
    // isVisibleTo asks whether the label would show if the form did; isVisible would be false for
    // everything here, as the form is never shown.
    EXPECT_FALSE(form.pnlLastUsed(1)->isVisibleTo(&form));   // no last-used date
    EXPECT_TRUE(form.cmdNew->isVisibleTo(&form));

    frmChooseDatabase types;
    // An unknown type gives nothing to choose: PrepareChoice returns false, the type text names
    // the number, and OK stays disabled.
    EXPECT_FALSE(types.PrepareChoice(kFolder, 99, false, nullptr));
    EXPECT_EQ(types.TypeText(), "Invalid Database 99");
    EXPECT_EQ(types.NumberListed(), 0);
    EXPECT_FALSE(types.cmdOK->isEnabled());
}

TEST_F(DatabaseChooser, TabKeyReadsTheWindowLikeAPage) {
    // Four databases, because the grid is three panels wide and the fourth starts a second row.
    // The tab order is thus checked across a row change.
    for (int i = 1; i <= 4; ++i)
        makeDatabase(QString("Log%1.mdb").arg(i), 14, QString("Log %1").arg(i));
    frmChooseDatabase form;
    open(form);
    // The helpers return a list of faults; joined into one text and compared with an empty one, a
    // failure prints the faults themselves.
    EXPECT_EQ(orvale::testing::TabOrderFaults(form).join("; ").toStdString(), "");
    EXPECT_EQ(orvale::testing::ClippedTexts(form).join("; ").toStdString(), "");
}

TEST_F(DatabaseChooser, GridImagesAndArrowKeys) {
    // The date text checked below depends on the default locale, so the test sets the British one.
    // The guard puts the old one back even when an ASSERT leaves the test early.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    // Seven databases fill two rows and one place of a third. Only the second has version 2.604
    // and only the third has a last-used date, so each can be compared with its plain neighbours.
    for (int i = 1; i <= 7; ++i)
        makeDatabase(QString("Log%1.mdb").arg(i), 14, QString("Log %1").arg(i), i == 2 ? 2.604f : 2.6f,
                     i == 3 ? DescriptionDateText(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9))) : QString());
    frmChooseDatabase form;
    open(form);
    ASSERT_EQ(form.NumberListed(), 7);
    EXPECT_EQ(form.SelectedPanel(), 1);   // the first listed is selected
    EXPECT_EQ(form.ChosenFileName(), "Log1.mdb");
    // Panel 4 lies at the left edge one row down, (60 + 1455) / 15 = 101; panel 3 ends the first
    // row at (60 + 6030) / 15 = 406. Together they fix the grid at three columns.
    EXPECT_EQ(form.pnlDatabase(4)->pos(), QPoint(4, (60 + 1455) / 15));
    EXPECT_EQ(form.pnlDatabase(3)->pos(), QPoint((60 + 2 * 3015) / 15, 4));
    // Copies of a pixmap share its cache key, so equal keys prove the same image without comparing
    // pixels. Version 2.604 gets one icon and 2.6 the other.
    EXPECT_EQ(form.picDatabaseIcon(2)->pixmap().cacheKey(), form.imgListIcons["orvale3"].cacheKey());
    EXPECT_EQ(form.picDatabaseIcon(1)->pixmap().cacheKey(), form.imgListIcons["rotaline2"].cacheKey());
    EXPECT_TRUE(form.pnlLastUsed(3)->isVisibleTo(&form));
    EXPECT_FALSE(form.pnlLastUsed(3)->Caption().isEmpty());
    EXPECT_EQ(form.pnlLastUsed(3)->Caption(), "06/05/2024 07:08:09");   // a general date names no zone

    // One arrow key press: the panel selected before it, the key, and the panel expected
    // afterwards.
    struct Step {
        int from;
        int key;
        int to;
    };
    // The first row holds the moves that must do nothing: no wrapping at the right or left edge,
    // no move up from the top row, and none down from 5, since panel 8 does not exist. In the
    // second, up and down move by 3 (4 to 7 and back) and left and right by 1.
    const Step steps[] = {
        {3, Qt::Key_Right, 3}, {4, Qt::Key_Left, 4}, {5, Qt::Key_Down, 5}, {2, Qt::Key_Up, 2},
        {4, Qt::Key_Down, 7},  {7, Qt::Key_Up, 4},   {1, Qt::Key_Right, 2}, {6, Qt::Key_Left, 5},
    };
    for (const Step& s : steps) {
        // Setting the panel's value selects it, so each step starts from its own panel whatever
        // the step before did.
        form.pnlDatabase(s.from)->SetValue(1);
        key(form, s.key);
        EXPECT_EQ(form.SelectedPanel(), s.to) << s.from << " key " << s.key;
    }
    // The last step went from 6 to 5, and the chosen file name has to follow the selection.
    EXPECT_EQ(form.ChosenFileName(), "Log5.mdb");
    // a selected panel shows its labels pressed
    EXPECT_EQ(form.pnlDatabaseFileName(5)->Value(), 1);
    EXPECT_EQ(form.pnlDatabaseFileName(1)->Value(), 0);
}

TEST_F(DatabaseChooser, OkCancelEscapeAndCloseBox) {
    makeDatabase("A.mdb", 14, "A");
    makeDatabase("B.mdb", 14, "B");
    frmChooseDatabase ok;
    open(ok);
    // The form is really shown here, so that the keys and the closing act on a visible window.
    ok.show();
    ok.pnlDatabase(2)->SetValue(1);
    // Return accepts the form with the selected panel, not with the first one that was selected on
    // opening.
    key(ok, Qt::Key_Return);
    EXPECT_EQ(ok.result(), QDialog::Accepted);
    EXPECT_EQ(ok.ChosenFileName(), "B.mdb");

    // Cancel button, Escape key and close box must all leave an empty choice, although a panel was
    // selected on opening. The number of the way is printed with a failure.
    for (int way = 0; way < 3; ++way) {
        frmChooseDatabase form;
        open(form);
        form.show();
        if (way == 0) form.cmdCancel->click();
        if (way == 1) key(form, Qt::Key_Escape);
        if (way == 2) form.close();
        EXPECT_EQ(form.ChosenFileName(), "") << way;
        EXPECT_FALSE(form.isVisible()) << way;
    }
}

TEST_F(DatabaseChooser, NewDatabaseRefusals) {
    // The file is empty and so not listed as a database, yet its name still counts as taken.
    ASSERT_TRUE(orvale::testing::WriteFile(file("taken.mdb"), QByteArray()));
    struct Case {
        const char* answer;
        const char* message;
    };
    // The reserved name is refused whatever its case: "BackUp" is answered with 'Backup'. The
    // others are a name with its extension typed, two that contain a path, a blank one and a taken
    // one.
    const Case cases[] = {
        {"BackUp", "The name 'Backup' is reserved and cannot be used!"},
        {"news.mdb", "You must specify a valid reference name"},
        {"..\\outside", "You must specify a valid reference name"},
        {"sub/name", "You must specify a valid reference name"},
        {"   ", "You must specify a valid reference name"},
        {"taken", "A database with this name already exists"},   // even an empty file
    };
    frmChooseDatabase form;
    open(form);
    for (const Case& c : cases) {
        Ui().Clear();
        Ui().QueueText(QString(c.answer));
        EXPECT_EQ(form.NewDatabase(true), "") << c.answer;
        // Exactly two prompts, the question and the refusal: a refused name is not asked for again
        // and no confirmation follows.
        EXPECT_EQ(Ui().Prompts(), QStringList({"What is the filename for the new Database?", c.message})) << c.answer;
    }
    Ui().Clear();
    // A cancelled question ends the command silently, so the question is the only thing shown.
    Ui().QueueText(std::nullopt);   // cancelled
    EXPECT_EQ(form.NewDatabase(true), "");
    EXPECT_EQ(Ui().Shown().size(), 1u);
}

TEST_F(DatabaseChooser, NewDatabaseIsCreatedAndSelected) {
    makeDatabase("Main.mdb", 14, "Main");
    frmChooseDatabase form;
    open(form);
    // The four answers must stand in this order: file name, two confirmations, title.
    Ui().QueueText(QString(" Late Show "));   // blanks stay in the file name
    Ui().QueueResult(mb::Yes);                 // create the new database?
    Ui().QueueResult(mb::Yes);                 // the file does not exist: create it?
    Ui().QueueText(QString("Late Show"));      // its title
    form.cmdNew->click();
    const QStringList prompts = Ui().Prompts();
    // Guards the access to index 1 below, which would be out of range if the command stopped after
    // its first question.
    ASSERT_GE(prompts.size(), 2);
    EXPECT_EQ(prompts[1], "Are you sure you want to create a new Rotaline V2.6/Orvale v3 Database in: \n Late Show .mdb");
    EXPECT_EQ(Ui().Shown()[1].style, mb::Question | mb::YesNo);
    // The new database is selected at once, in place of Main.mdb, which was selected on opening.
    EXPECT_EQ(form.ChosenFileName(), " Late Show .mdb");
    EXPECT_EQ(form.NumberListed(), 2);
    // The caption is the title that was typed, without the blanks that remain in the file name.
    EXPECT_EQ(form.pnlDatabase(form.SelectedPanel())->Caption(), "Late Show");
}

TEST_F(DatabaseChooser, CopyRetitlesSelectsAndTellsTheHandler) {
    makeDatabase("Main.mdb", 14, "Radio One");
    Handler handler;
    frmChooseDatabase form;
    open(form, &handler);
    Ui().QueueText(std::nullopt);   // cancelled at the file-name question
    form.mnuCopyDatabase->trigger();
    // While cancelled, the copy must leave the form as it was: both buttons usable, the status
    // panel hidden and the list unchanged.
    EXPECT_TRUE(form.cmdOK->isEnabled());
    EXPECT_TRUE(form.cmdCancel->isEnabled());
    EXPECT_FALSE(form.pnlStatus->isVisibleTo(&form));
    EXPECT_EQ(form.NumberListed(), 1);

    Ui().QueueText(QString("Spare"));
    Ui().QueueResult(mb::Yes);
    form.mnuCopyDatabase->trigger();
    EXPECT_EQ(form.ChosenFileName(), "Spare.mdb");
    // No title is asked for; the copy gets the source's title with "Copy of" in front.
    EXPECT_EQ(form.pnlDatabase(form.SelectedPanel())->Caption(), "Copy of Radio One");
    // The comparison is case-sensitive, so it also fixes the spelling of the paths: the source is
    // reported with ".MDB", the copy with ".mdb".
    EXPECT_EQ(handler.calls, QStringList({"copied 14 d:\\Logs\\Main.MDB d:\\Logs\\Spare.mdb"}));
    EXPECT_TRUE(form.cmdOK->isEnabled());
    EXPECT_FALSE(form.pnlStatus->isVisibleTo(&form));
}

TEST_F(DatabaseChooser, AFailedCopyIsReportedAndNothingIsRetitledOrAnnounced) {
    // The source is open in another program, or has gone since the listing.
    for (const bool openElsewhere : {true, false}) {
        // In the second pass the file from the first is still there, and ValidateDatabase must
        // accept it as it is.
        makeDatabase("Main.mdb", 14, "Radio One");
        Handler handler;
        frmChooseDatabase form;
        open(form, &handler);
        std::shared_ptr<platform::dao::Database> held;
        // Both obstacles are set up after the form has listed the database, so the panel is there
        // to be copied although the copy cannot succeed.
        if (openElsewhere) held = platform::dao::Workspace::Default().OpenDatabase(file("Main.mdb"));
        else ASSERT_TRUE(platform::fs::RemoveFile(file("Main.mdb")));

        Ui().QueueText(QString("Spare"));
        Ui().QueueResult(mb::Yes);
        form.mnuCopyDatabase->trigger();
        ASSERT_FALSE(Ui().Shown().empty()) << openElsewhere;
        // Only the start of the message is compared, as the two causes need not end it alike.
        EXPECT_TRUE(Ui().Shown().back().prompt.startsWith("There was a problem copying : Main")) << openElsewhere;
        // A failed copy leaves no part of a target file behind, and the handler hears nothing of
        // it.
        EXPECT_FALSE(platform::fs::FileExists(file("Spare.mdb"))) << openElsewhere;
        EXPECT_TRUE(handler.calls.isEmpty()) << openElsewhere;
        EXPECT_TRUE(form.cmdOK->isEnabled()) << openElsewhere;
        EXPECT_TRUE(form.cmdCancel->isEnabled()) << openElsewhere;
        EXPECT_FALSE(form.pnlStatus->isVisibleTo(&form)) << openElsewhere;
        // Lets go of the database before the next pass prepares the same file again.
        held.reset();
        Ui().Clear();
    }
}

TEST_F(DatabaseChooser, ThePanelItsPictureAndItsLabelsActAsOne) {
    makeDatabase("A.mdb", 14, "A");
    makeDatabase("B.mdb", 14, "B");
    makeDatabase("C.mdb", 14, "C");
    frmChooseDatabase form;
    open(form);
    form.show();
    // Builds a mouse event near the widget's corner and delivers it directly. Qt reports the
    // buttons still held after the event, hence none for a release.
    const auto mouse = [](QWidget* w, QEvent::Type type, Qt::MouseButton button = Qt::LeftButton) {
        const QPointF at(2, 2);
        QMouseEvent event(type, at, w->mapToGlobal(at), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                          Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    };
    // The press alone selects; no release is sent in this test.
    mouse(form.pnlDatabaseFileName(2), QEvent::MouseButtonPress);
    EXPECT_EQ(form.SelectedPanel(), 2);
    EXPECT_EQ(form.ChosenFileName(), "B.mdb");
    mouse(form.picDatabaseIcon(3), QEvent::MouseButtonPress);
    EXPECT_EQ(form.SelectedPanel(), 3);
    // Selecting panel 3 has to release panel 2, so that one panel is down at a time.
    EXPECT_EQ(form.pnlDatabase(2)->Value(), 0);
    // Panel 1 has no last-used date and its label is hidden, but a directly sent event reaches it
    // all the same.
    mouse(form.pnlLastUsed(1), QEvent::MouseButtonPress);
    EXPECT_EQ(form.ChosenFileName(), "A.mdb");
    // A double click on any part of a panel stands for selecting it and pressing OK; here the
    // picture is tried.
    mouse(form.picDatabaseIcon(1), QEvent::MouseButtonDblClick);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(DatabaseChooser, ChangeTitleCutsToTheField) {
    makeDatabase("Main.mdb", 14, "Radio One");
    frmChooseDatabase form;
    open(form);
    // 300 characters, more than the 255 the description field takes.
    const QString longTitle(300, QChar('T'));
    Ui().QueueText(longTitle);
    form.mnuChangeTitle->trigger();
    ASSERT_FALSE(Ui().Shown().empty());
    EXPECT_EQ(Ui().Shown()[0].title, "Change database Title");
    EXPECT_EQ(Ui().Shown()[0].defaultText, "Radio One");
    EXPECT_EQ(form.pnlDatabase(1)->Caption(), longTitle);   // the panel shows the whole answer
    tyDatabaseInfo info;
    // Read back from the file, since the caption still shows all 300 characters and says nothing
    // about what was stored.
    ASSERT_EQ(ReadDatabaseInformation(file("Main.mdb"), info, false), 0);
    EXPECT_EQ(info.Description, QString(255, QChar('T')));
}

TEST_F(DatabaseChooser, ChangeFilename) {
    makeDatabase("Main.mdb", 14, "Main");
    makeDatabase("Other.mdb", 14, "Other");
    ASSERT_TRUE(orvale::testing::WriteFile(file("Empty.mdb"), QByteArray()));
    Handler handler;
    frmChooseDatabase form;
    open(form, &handler);
    // The panel is looked up by file name, so the test does not depend on the listing order.
    form.pnlDatabase(listedTags(form).indexOf("Main.mdb") + 1)->SetValue(1);

    struct Refusal {
        const char* answer;
        const char* message;
    };
    // Other.mdb is a listed database, the next two answers contain a path, and Empty.mdb passes
    // the name checks but makes the rename itself fail.
    const Refusal refusals[] = {
        {"Other", "A database with that name already exists"},
        {"..\\Main", "You must specify a valid reference name"},
        {"d:/Main", "You must specify a valid reference name"},
        {"Empty", "There was a problem renaming : Main"},   // an empty target is never replaced
    };
    for (const Refusal& r : refusals) {
        Ui().Clear();
        Ui().QueueText(QString(r.answer));
        form.mnuChangeFilename_Click();
        ASSERT_EQ(Ui().Shown().size(), 2u) << r.answer;
        EXPECT_TRUE(Ui().Shown()[1].prompt.startsWith(r.message)) << Ui().Shown()[1].prompt.toStdString();
    }
    EXPECT_TRUE(platform::fs::FileExists(file("Main.mdb")));
    // The empty file is still there with length 0, so the failed rename neither replaced nor
    // removed it.
    EXPECT_EQ(platform::fs::FileLength(file("Empty.mdb")), 0);
    EXPECT_TRUE(handler.calls.isEmpty());

    Ui().Clear();
    Ui().QueueText(QString("Renamed"));
    form.mnuChangeFilename_Click();
    // A name typed without an extension is given ".MDB", and both the choice and the panel's tag
    // carry it.
    EXPECT_EQ(form.ChosenFileName(), "Renamed.MDB");
    EXPECT_EQ(form.pnlDatabase(form.SelectedPanel())->Tag, "Renamed.MDB");
    // The old path is reported without its extension and the new one with it, unlike the report of
    // a copy.
    EXPECT_EQ(handler.calls, QStringList({"renamed 14 d:\\Logs\\Main d:\\Logs\\Renamed.MDB"}));

    // An extension that was typed is kept rather than added to. The file exists under the new name
    // but falls out of the listing.
    Ui().QueueText(QString("Renamed.bak"));   // another extension: renamed and no longer listed
    form.mnuChangeFilename_Click();
    EXPECT_TRUE(platform::fs::FileExists(file("Renamed.bak")));
    EXPECT_FALSE(listedTags(form).contains("Renamed.bak"));
}

TEST_F(DatabaseChooser, DeleteAsksTwiceAndRefusesAnOpenDatabase) {
    makeDatabase("Main.mdb", 14, "Radio One");
    makeDatabase("Spare.mdb", 14, "Spare");
    // A journal file next to the database, to show that deleting the database takes it along.
    ASSERT_TRUE(orvale::testing::WriteFile(file("Main.mdb-journal"), QByteArray("x")));
    Handler handler;
    frmChooseDatabase form;
    open(form, &handler);
    form.pnlDatabase(listedTags(form).indexOf("Main.mdb") + 1)->SetValue(1);

    // Yes to the first question and No to the second: one refusal is enough to keep the file.
    Ui().QueueResult(mb::Yes);
    Ui().QueueResult(mb::No);
    form.mnuDeleteDatabase->trigger();
    EXPECT_EQ(Ui().Prompts(), QStringList({"Are you sure that you want to delete 'Radio One'?",
                                           "Are you really sure that you want to delete 'Radio One'?"}));
    // The second button, No, is the default, so pressing Return by habit does not delete.
    EXPECT_EQ(Ui().Shown()[0].style, mb::Question | mb::YesNo | mb::DefaultButton2);
    EXPECT_TRUE(platform::fs::FileExists(file("Main.mdb")));

    {
        // The open handle lasts to the end of this block; its release is what lets the same
        // command succeed afterwards.
        auto held = platform::dao::Workspace::Default().OpenDatabase(file("Main.mdb"));   // open elsewhere
        ASSERT_TRUE(held);
        Ui().Clear();
        Ui().QueueResult(mb::Yes);
        Ui().QueueResult(mb::Yes);
        form.mnuDeleteDatabase->trigger();
        // Two questions and then the problem report. The file stays and the handler is not told.
        ASSERT_EQ(Ui().Shown().size(), 3u);
        EXPECT_TRUE(Ui().Shown()[2].prompt.startsWith("There was a problem deleting : d:\\Logs\\Main"));
        EXPECT_TRUE(platform::fs::FileExists(file("Main.mdb")));
        EXPECT_TRUE(handler.calls.isEmpty());
    }

    Ui().Clear();
    Ui().QueueResult(mb::Yes);
    Ui().QueueResult(mb::Yes);
    form.mnuDeleteDatabase->trigger();
    EXPECT_FALSE(platform::fs::FileExists(file("Main.mdb")));
    EXPECT_FALSE(platform::fs::FileExists(file("Main.mdb-journal")));
    EXPECT_EQ(handler.calls, QStringList({"deleted 14 d:\\Logs\\Main.MDB"}));
    // The list is rebuilt without the deleted database, and the selection falls to the one that is
    // left, now panel 1.
    EXPECT_EQ(listedTags(form), QStringList({"Spare.mdb"}));
    EXPECT_EQ(form.SelectedPanel(), 1);
}

} // namespace

#include "ChoosersDatabaseTest.moc"
