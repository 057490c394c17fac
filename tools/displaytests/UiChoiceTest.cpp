// The process's UI on a real display: every windowed program shows its
// messages and questions in the widget UI, which offers itself when the
// platform library loads.
#include "platform/UiService.h"
#include "tools/displaytests/RealInput.h"
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace orvale::testing::display {
namespace {

using UiChoice = DisplayTest;

TEST_F(UiChoice, WithADisplayTheDefaultIsTheWidgetUi) {
    platform::SetUi(nullptr);
    EXPECT_NE(dynamic_cast<platform::QtUi*>(&platform::Ui()), nullptr);
}

// A message whose list runs past the screen's height (a look-ahead copy
// that left many carts out of date): the box fits the screen, the whole
// list is in it to scroll through, and its OK button answers it by a click.
TEST_F(UiChoice, AMessageLongerThanTheScreenFitsItAndItsOkButtonAnswers) {
    platform::SetUi(nullptr);
    QStringList carts;
    for (int n = 1; n <= 120; ++n)
        carts << QStringLiteral("cart %1: its audio could not be copied (/mnt/second/Carts0/OVL%2.WAV: No space left on "
                                "device); the destination cart was left as it was")
                     .arg(n)
                     .arg(n, 5, 10, QLatin1Char('0'));
    const QString prompt = QStringLiteral("There was a problem bringing the destination Cartbank up to date: 120 cart(s) "
                                          "are not and the error's description was reported as : \n\n\"") +
                           carts.join(u'\n') + u'"';
    QRect box, room;
    QString shown, listed, screenshot;
    bool clicked = false;
    QTimer::singleShot(0, [&] {
        QMessageBox* message = nullptr;
        WaitUntil([&] {
            message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return message && message->isVisible();
        });
        if (!message) return;
        QTest::qWait(300);   // placed by the window manager
        box = message->frameGeometry();
        room = message->screen()->availableGeometry();
        shown = message->text();
        if (auto* rest = message->findChild<QPlainTextEdit*>()) listed = rest->toPlainText();
        screenshot = SaveScreen(QStringLiteral("long-message"));
        QAbstractButton* ok = message->button(QMessageBox::Ok);
        clicked = ok && Click(CentreOf(ok)) && WaitUntil([&] { return !message->isVisible(); }, 5000);
        if (!clicked) message->reject();   // the test fails rather than waits
    });
    const int answer = platform::Ui().MsgBox(prompt, platform::mb::Exclamation | platform::mb::OKOnly, QStringLiteral("Mover"));
    EXPECT_TRUE(clicked);
    EXPECT_EQ(answer, platform::mb::OK);
    EXPECT_TRUE(room.contains(box)) << box.height() << " high in " << room.height() << "; " << screenshot.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("There was a problem bringing the destination Cartbank up to date")));
    EXPECT_TRUE(listed.contains(carts.first()) && listed.contains(carts.last())) << listed.left(200).toStdString();
}

} // namespace
} // namespace orvale::testing::display
