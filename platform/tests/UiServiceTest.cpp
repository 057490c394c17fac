/*
 * Exercises the user dialogs through three implementations: ScriptedUi with queued answers,
 * ConsoleUi with default answers on stderr, and QtUi with real modal dialogs. It also checks which
 * of them Ui() returns and how the application title falls back. Because a modal call blocks, the
 * Qt tests schedule their answer with onModal first, and the answer then runs inside the dialog's
 * own event loop.
 */
#include "platform/UiService.h"
#include "testsupport/TestRoot.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace orvale::platform;

namespace {

// The default-button bits select by position, and a position past the last button falls back to
// the first: YesNo with DefaultButton3 gives Yes. Icon and modality bits must not change the
// result.
TEST(MsgBoxDefault, FirstButtonUnlessAnotherIsChosen) {
    struct Case { int style; int result; };
    const Case cases[] = {
        {mb::OKOnly, mb::OK},
        {mb::OKOnly | mb::DefaultButton2, mb::OK},   // no second button
        {mb::OKCancel, mb::OK},
        {mb::OKCancel | mb::DefaultButton2, mb::Cancel},
        {mb::AbortRetryIgnore, mb::Abort},
        {mb::AbortRetryIgnore | mb::DefaultButton2, mb::Retry},
        {mb::AbortRetryIgnore | mb::DefaultButton3, mb::Ignore},
        {mb::YesNoCancel | mb::Question, mb::Yes},
        {mb::YesNoCancel | mb::DefaultButton3 | mb::Exclamation, mb::Cancel},
        {mb::YesNo | mb::Critical, mb::Yes},
        {mb::YesNo | mb::DefaultButton2 | mb::SystemModal, mb::No},
        {mb::YesNo | mb::DefaultButton3, mb::Yes},
        {mb::RetryCancel, mb::Retry},
        {mb::RetryCancel | mb::DefaultButton2, mb::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(mb::DefaultResult(c.style), c.result);
    }
}

TEST(ScriptedUi, AnswersFromTheQueuesThenDefaults) {
    ScriptedUi ui;
    // Message results and texts wait in separate queues. InputBox and OpenFile draw on the same
    // text queue, so the three texts go to the next three text calls in order. A queued nullopt is
    // a cancel, which differs from an empty queue.
    ui.QueueResult(mb::No);
    ui.QueueText(QStringLiteral("typed"));
    ui.QueueText(std::nullopt);
    ui.QueueText(QStringLiteral("c:\\carts\\a.wav"));

    EXPECT_EQ(ui.MsgBox(QStringLiteral("Save?"), mb::YesNo | mb::Question, QStringLiteral("Carts")), mb::No);
    EXPECT_EQ(ui.MsgBox(QStringLiteral("Again?"), mb::YesNo | mb::DefaultButton2, {}), mb::No);   // default
    EXPECT_EQ(ui.InputBox(QStringLiteral("Name"), QStringLiteral("T"), QStringLiteral("x")), QStringLiteral("typed"));
    EXPECT_EQ(ui.InputBox(QStringLiteral("Name"), QStringLiteral("T"), QStringLiteral("x")), std::nullopt);   // cancelled
    EXPECT_EQ(ui.OpenFile(QStringLiteral("Open"), QStringLiteral("c:\\carts"), QStringLiteral("Audio (*.wav)")),
              QStringLiteral("c:\\carts\\a.wav"));
    // With the text queue empty, InputBox gives back its default text, while SaveFile and
    // ChooseFolder count as cancelled.
    EXPECT_EQ(ui.InputBox(QStringLiteral("Name"), {}, QStringLiteral("dflt")), QStringLiteral("dflt"));
    EXPECT_EQ(ui.SaveFile(QStringLiteral("Save"), {}, {}), std::nullopt);
    EXPECT_EQ(ui.ChooseFolder(QStringLiteral("Folder"), QStringLiteral("d:\\")), std::nullopt);

    // Each call records one entry, whether it was answered from a queue, by default or by a
    // cancel. The position in this list is therefore also the index into Shown(): entry 4 is the
    // OpenFile call.
    EXPECT_EQ(ui.Prompts(), (QStringList{"Save?", "Again?", "Name", "Name", "Open", "Name", "Save", "Folder"}));
    const std::vector<ShownMessage>& shown = ui.Shown();
    EXPECT_EQ(shown[0].kind, ShownMessage::Message);
    EXPECT_EQ(shown[0].title, QStringLiteral("Carts"));
    EXPECT_EQ(shown[0].style, mb::YesNo | mb::Question);
    EXPECT_EQ(shown[1].title, ApplicationTitle());   // no title: the application's
    EXPECT_EQ(shown[2].kind, ShownMessage::Input);
    EXPECT_EQ(shown[2].defaultText, QStringLiteral("x"));
    EXPECT_EQ(shown[4].kind, ShownMessage::Open);
    EXPECT_EQ(shown[4].folder, QStringLiteral("c:\\carts"));
    EXPECT_EQ(shown[4].filter, QStringLiteral("Audio (*.wav)"));
    EXPECT_EQ(shown[6].kind, ShownMessage::Save);
    EXPECT_EQ(shown[7].kind, ShownMessage::Folder);

    ui.SetWaitCursor(true);
    ui.Progress(140, QStringLiteral("Copying"));
    EXPECT_TRUE(ui.WaitCursor());
    // A percentage above the range is held at 100, but -1 is kept as it is, since it is the value
    // that ends the progress display.
    EXPECT_EQ(ui.ProgressPercent(), 100);
    EXPECT_EQ(ui.ProgressCaption(), QStringLiteral("Copying"));
    ui.Progress(-1, {});
    EXPECT_EQ(ui.ProgressPercent(), -1);

    // This answer must differ from the default: had Clear() left it queued, the last MsgBox would
    // return Cancel instead of OK.
    ui.QueueResult(mb::Cancel);
    ui.Clear();
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_FALSE(ui.WaitCursor());
    EXPECT_EQ(ui.MsgBox(QStringLiteral("x"), mb::OKCancel, {}), mb::OK);   // the queue went too
}

TEST(ScriptedUi, ColourAndFontChoosersTakeTheirQueuesAndCancelWithout) {
    ScriptedUi ui;
    // Colours and fonts have queues of their own. The third ChooseColour finds nothing although a
    // font is still waiting, and that font then goes to the first ChooseFont.
    ui.QueueColour(0x00FF8000);
    ui.QueueColour(std::nullopt);
    QFont chosen(QStringLiteral("Courier New"), 14);
    ui.QueueFont(chosen);
    EXPECT_EQ(ui.ChooseColour(0x123456), 0x00FF8000);
    EXPECT_EQ(ui.ChooseColour(0x123456), std::nullopt);
    EXPECT_EQ(ui.ChooseColour(7), std::nullopt);   // nothing queued
    const QFont start(QStringLiteral("Arial"), 12);
    EXPECT_EQ(ui.ChooseFont(start), chosen);
    EXPECT_EQ(ui.ChooseFont(start), std::nullopt);
    // Three colour calls and two font calls, the cancelled ones included. The assertion is fatal
    // so that the indexing below stays within the vector.
    ASSERT_EQ(ui.Shown().size(), 5u);
    EXPECT_EQ(ui.Shown()[0].kind, ShownMessage::Colour);
    EXPECT_EQ(ui.Shown()[2].colour, 7);
    EXPECT_EQ(ui.Shown()[3].kind, ShownMessage::Font);
    EXPECT_EQ(ui.Shown()[3].font, start);
    // a service without choosers cancels them
    ConsoleUi console;
    EXPECT_EQ(console.ChooseColour(1), std::nullopt);
    EXPECT_EQ(console.ChooseFont(start), std::nullopt);
}

TEST(UiServiceChoice, TestsGetTheScriptedUiAndNullReturnsToTheConsole) {
    // Comparing addresses shows that both accessors return the same object, so a prompt raised
    // through one is recorded in the other.
    EXPECT_EQ(&Ui(), &orvale::testing::Ui());
    Ui().MsgBox(QStringLiteral("hello"), mb::OKOnly, {});
    EXPECT_EQ(orvale::testing::Ui().Prompts(), QStringList{QStringLiteral("hello")});

    SetUi(nullptr);   // offscreen: no display, so the console answers
    EXPECT_NE(dynamic_cast<ConsoleUi*>(&Ui()), nullptr);
    ::testing::internal::CaptureStderr();
    // The console asks nobody: the message box returns the default button, here the second, No,
    // and the input box returns its default text. Both still write their prompt to stderr.
    const int result = Ui().MsgBox(QStringLiteral("Delete cart?"), mb::YesNo | mb::DefaultButton2, QStringLiteral("Carts"));
    const auto input = Ui().InputBox(QStringLiteral("Cart number"), {}, QStringLiteral("1001"));
    // Fetching the text also ends the capture, so it has to come after both prompts.
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, mb::No);
    EXPECT_EQ(input, QStringLiteral("1001"));
    EXPECT_NE(written.find("Carts: Delete cart?"), std::string::npos);
    EXPECT_NE(written.find("Cart number"), std::string::npos);
    EXPECT_EQ(Ui().OpenFile(QStringLiteral("Open"), {}, {}), std::nullopt);
}

TEST(UiServiceChoice, ApplicationTitleDefaultsToTheProgramName) {
    EXPECT_EQ(ApplicationTitle(), QStringLiteral("platform_tests"));
    SetApplicationTitle(QStringLiteral("Cart Lister"));
    EXPECT_EQ(ApplicationTitle(), QStringLiteral("Cart Lister"));
    // An empty title does not blank the title but brings the program name back.
    SetApplicationTitle({});
    EXPECT_EQ(ApplicationTitle(), QStringLiteral("platform_tests"));
}

// Runs f on the modal dialog once the event loop of exec() has started.
template <typename Dialog, typename F>
void onModal(F f) {
    // The timer cannot fire before an event loop runs, so onModal must be called before the
    // blocking dialog call. The lambda holds a copy of f because onModal has returned by then.
    // What f itself captures by reference stays alive, as the test is still waiting inside the
    // dialog call.
    QTimer::singleShot(0, [f] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        // A fatal assertion leaves only this lambda, not the test, but it keeps f from running on
        // a null pointer. A modal widget of another type also ends up here.
        ASSERT_NE(dialog, nullptr);
        f(dialog);
    });
}

TEST(QtUi, MessageBoxShowsIconButtonsAndDefault) {
    QtUi ui;
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    onModal<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        title = box->windowTitle();
        icon = box->icon();
        buttons = int(box->buttons().size());
        // Clicking whichever button is the default checks two mappings at once: DefaultButton2
        // must mark the second of Yes, No and Cancel, and that button must come back as No.
        box->defaultButton()->click();
    });
    EXPECT_EQ(ui.MsgBox(QStringLiteral("Replace the cart?"), mb::YesNoCancel | mb::Exclamation | mb::DefaultButton2,
                        QStringLiteral("Carts")),
              mb::No);
    EXPECT_EQ(text, QStringLiteral("Replace the cart?"));
    EXPECT_EQ(title, QStringLiteral("Carts"));
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(buttons, 3);

    // The default button here is OK, so a result of Cancel shows that dismissing the box is not
    // answered with the default.
    onModal<QMessageBox>([](QMessageBox* box) { box->reject(); });   // Escape
    EXPECT_EQ(ui.MsgBox(QStringLiteral("Go on?"), mb::OKCancel | mb::Critical, {}), mb::Cancel);
}

TEST(QtUi, InputBoxOfferTheDefaultAndCancelIsNullopt) {
    QtUi ui;
    QString offered;
    onModal<QInputDialog>([&](QInputDialog* dialog) {
        // Read before the next line replaces it, so this is the text the dialog opened with.
        offered = dialog->textValue();
        dialog->setTextValue(QStringLiteral("Morning Show"));
        dialog->accept();
    });
    EXPECT_EQ(ui.InputBox(QStringLiteral("Name"), QStringLiteral("New view"), QStringLiteral("View 1")),
              QStringLiteral("Morning Show"));
    EXPECT_EQ(offered, QStringLiteral("View 1"));

    onModal<QInputDialog>([](QInputDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(ui.InputBox(QStringLiteral("Name"), {}, {}), std::nullopt);
}

TEST(QtUi, WaitCursorAndProgressWindow) {
    QtUi ui;
    ui.SetWaitCursor(true);
    ui.SetWaitCursor(true);   // a second call does not stack a second cursor
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Override cursors form a stack in Qt. One call with false must empty it, which would fail if
    // the second call with true had pushed another cursor.
    ui.SetWaitCursor(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    ui.Progress(40, QStringLiteral("Copying cart 1001"));
    QProgressDialog* shown = nullptr;
    // QtUi does not hand out its progress window, so the test looks for it among the application's
    // top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible()) shown = p;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->value(), 40);
    EXPECT_EQ(shown->labelText(), QStringLiteral("Copying cart 1001"));
    ui.Progress(-1, {});
    // Visibility is not considered here: the dialog must be gone by the time Progress(-1) returns,
    // and one that was merely hidden would fail.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<QProgressDialog*>(w), nullptr);
}

} // namespace
