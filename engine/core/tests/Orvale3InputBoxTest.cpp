/*
 * Checks the text question in its two forms: asked through the UI service, where queued answers
 * stand in for the user, and shown as a real form when the widget UI is installed. The form is
 * then driven directly with key events and button handlers to pin down the length limit, the
 * password character, the ways of cancelling and the multiple choice answer. GoodInputBox returns
 * true when the user cancelled, and the answer comes back through its last argument.
 */
#include "engine/core/frmGoodInputBox.h"
#include "engine/core/modGoodInputBox.h"
#include "testsupport/TestRoot.h"
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace orvale;
using orvale::testing::Ui;

namespace {

// Sends one key press per character with no key code, so the edit box works from the event's text
// alone. sendEvent returns after the event is handled, which is why the event can live on the
// stack.
void type(QWidget* box, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}

void backspace(QWidget* box) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(box, &press);
}

TEST(GoodInputBox, AnswersThroughTheUiServiceWithoutADisplay) {
    // The old text shows that the answer replaces what the caller had in the variable.
    QString result = "old";
    Ui().QueueText(QStringLiteral("Studio 1"));
    EXPECT_FALSE(GoodInputBox("  Name?  ", "  Title ", "Default", 32, result));
    EXPECT_EQ(result, "Studio 1");
    ASSERT_EQ(Ui().Shown().size(), 1u);
    EXPECT_EQ(Ui().Shown()[0].prompt, "Name?");
    EXPECT_EQ(Ui().Shown()[0].title, "Title");
    EXPECT_EQ(Ui().Shown()[0].defaultText, "Default");

    // No value stands for Cancel: the call returns true and the result is emptied, and neither the
    // default nor the earlier answer is kept.
    Ui().QueueText(std::nullopt);
    EXPECT_TRUE(GoodInputBox("Name?", "T", "Default", 0, result));
    EXPECT_TRUE(result.isEmpty());

    // The limit holds for answers from the service too: 40 characters come back as 20.
    Ui().QueueText(QString(40, 'x'));
    EXPECT_FALSE(GoodInputBox("Name?", "T", "", 20, result));
    EXPECT_EQ(result.size(), 20);
    // An empty answer is still an answer, so the call returns false, unlike the cancel above.
    Ui().QueueText(QString());
    EXPECT_FALSE(GoodInputBox("Name?", "T", "", 0, result));
    EXPECT_TRUE(result.isEmpty());
}

// With the widget UI as the process's UI the question is the form's: the
// service is not asked, and the answer is what the form's OK returns.
TEST(GoodInputBox, ShowsItsFormWhenTheUiIsTheWidgetOne) {
    orvale::platform::SetUi(std::make_shared<orvale::platform::QtUi>());
    QString shownPrompt;
    // Has to be scheduled before the question is asked, because GoodInputBox blocks until the form
    // closes. The timer then fires inside the form's own event loop, finds it as the active modal
    // window and answers it.
    QTimer::singleShot(0, [&shownPrompt] {
        QWidget* shown = QApplication::activeModalWidget();
        auto* form = qobject_cast<frmGoodInputBox*>(shown);
        if (!form) {
            if (shown) shown->close();   // another dialog would wait for ever
            ADD_FAILURE() << "the input box did not show its form";
            return;
        }
        // The label is copied while the form is up; the check follows after the call has returned.
        shownPrompt = form->Label1->text();
        form->Text1->setText(QStringLiteral("Studio 2"));
        form->cmdOk->click();
    });
    QString result;
    const bool cancelled = GoodInputBox("  Name?  ", "Title", "Default", 32, result);
    // The widget UI is taken out before the checks, so that it does not stay installed for later
    // tests.
    orvale::platform::SetUi(nullptr);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(result, "Studio 2");
    EXPECT_EQ(shownPrompt, "Name?");
}

TEST(frmGoodInputBox, TypingStopsAtTheLimit) {
    frmGoodInputBox form;
    form.SetTextLength(20);
    form.show();
    type(form.Text1, QString(25, 'a'));
    EXPECT_EQ(form.Text1->text().size(), 20);

    // A paste (one edit of several characters) is cut to the room left.
    struct Paste {
        // With a selectLength of 0, selectFrom is the place of the cursor; otherwise it is the
        // start of the text to be replaced.
        const char* before;
        int selectFrom, selectLength;
        const char* pasted;
        const char* after;
    };
    // The room left is 20 less the present length plus what is selected. In the third case that is
    // 20 - 20 + 1 = 1, so X alone replaces the 2; in the last it is 20 - 19 = 1, so X alone goes
    // in at the front.
    const Paste pastes[] = {
        {"", 0, 0, "0123456789abcdefghijKLMNO", "0123456789abcdefghij"},
        {"0123456789", 10, 0, "abcdefghijKLMNO", "0123456789abcdefghij"},
        {"0123456789abcdefghij", 2, 1, "XYZ", "01X3456789abcdefghij"},
        {"0123456789abcdefghi", 0, 0, "XYZ", "X0123456789abcdefghi"},
    };
    for (const Paste& p : pastes) {
        form.Text1->setText(p.before);
        form.SetTextLength(20);
        form.Text1->setSelection(p.selectFrom, p.selectLength);
        if (p.selectLength == 0) form.Text1->setCursorPosition(p.selectFrom);
        // A single key press carrying several characters reaches the edit box as one insertion, as
        // a paste does, so it tests the cut and not the refusal of single keys.
        QKeyEvent paste(QEvent::KeyPress, 0, Qt::NoModifier, QString(p.pasted));
        QApplication::sendEvent(form.Text1, &paste);
        EXPECT_EQ(form.Text1->text(), p.after) << p.before << " + " << p.pasted;
    }

    frmGoodInputBox unlimited;
    // A limit of 0 means no limit, not an empty box.
    unlimited.SetTextLength(0);
    unlimited.show();
    type(unlimited.Text1, QString(300, 'b'));
    EXPECT_EQ(unlimited.Text1->text().size(), 300);
}

TEST(frmGoodInputBox, ALongerDefaultIsShownWholeAndCanOnlyShrink) {
    frmGoodInputBox form;
    form.Text1->setText(QString(40, 'd'));
    form.SetTextLength(32);
    form.show();
    EXPECT_EQ(form.Text1->text().size(), 40);
    // Moves to the end without selecting, so that the typed character would be added and not
    // replace part of the text.
    form.Text1->end(false);
    type(form.Text1, "e");
    EXPECT_EQ(form.Text1->text().size(), 40);
    backspace(form.Text1);
    EXPECT_EQ(form.Text1->text().size(), 39);
}

TEST(frmGoodInputBox, PasswordCharacterAndAnswers) {
    frmGoodInputBox form;
    // The first character of the string is the one that counts; the # is dropped.
    form.SetPasswordChar("*#");
    EXPECT_EQ(form.PasswordChar(), QChar('*'));
    EXPECT_EQ(form.Text1->echoMode(), QLineEdit::Password);
    form.Text1->setText("secret");
    form.cmdOk_Click();
    EXPECT_FALSE(form.Cancelled());
    EXPECT_EQ(form.Answer(), "secret");

    frmGoodInputBox cancelled;
    cancelled.Text1->setText("typed");
    cancelled.cmdCancel_Click();
    EXPECT_TRUE(cancelled.Cancelled());
    EXPECT_TRUE(cancelled.Answer().isEmpty());

    frmGoodInputBox closed;   // the close box counts as Cancel
    closed.show();
    closed.Text1->setText("typed");
    // The event is sent straight to the form, so its close handling runs without a window system
    // or a modal loop.
    QCloseEvent close;
    QApplication::sendEvent(&closed, &close);
    EXPECT_TRUE(closed.Cancelled());
    EXPECT_FALSE(closed.isVisible());

    frmGoodInputBox multi;
    multi.ReturnMultiList = true;
    for (const char* entry : {"a", "b", "c", "d"}) {
        // Naming the list as parent adds the item to it and makes the list its owner, so nothing
        // here deletes it.
        auto* item = new QListWidgetItem(entry, multi.listMulti);
        item->setCheckState(QString(entry) == "b" ? Qt::Unchecked : Qt::Checked);
    }
    multi.cmdOk_Click();
    // The answer is the positions of the checked rows, counted from 1: b is unchecked, so 2 is
    // missing.
    EXPECT_EQ(multi.Answer(), "1,3,4");
}

} // namespace
