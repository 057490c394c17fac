/*
 * Checks the ZIP progress window on its own, without a ZIP run: how progress values are limited to
 * the bars, and when the cancel flag is raised and cleared. Public members are read and clicked
 * directly.
 */
#include "engine/browser/frmZipStatus.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace orvale;

namespace {

TEST(ZipStatus, ProgressIsHeldWithinTheBars) {
    frmZipStatus window;
    // Pairs of the value set and the value both bars must show, below, above, at and inside the
    // range of 0 to 100.
    const std::pair<int16_t, int> cases[] = {{-5, 0}, {150, 100}, {100, 100}, {42, 42}};
    for (auto [set, shown] : cases) {
        window.SetMinorProgress(set);
        window.SetMajorProgress(set);
        EXPECT_EQ(window.prgMinor->value(), shown);
        EXPECT_EQ(window.prgMajor->value(), shown);
    }
}

TEST(ZipStatus, CancelAsksTheRunToStopTheCloseBoxAndEscUnloadAndAReloadStartsClear) {
    {
        frmZipStatus window;
        window.show();
        EXPECT_FALSE(window.CancelOption);
        // Cancel raises the flag and nothing more; clearing it is left to the unloading of the
        // window.
        window.cmdCancel->click();
        EXPECT_TRUE(window.CancelOption);
        window.Unload();
        EXPECT_FALSE(window.CancelOption);
        // The close box unloads the window: the flag is cleared, the run goes on.
        window.show();
        window.cmdCancel->click();
        window.close();
        EXPECT_FALSE(window.CancelOption);
        EXPECT_FALSE(window.isVisible());
        // So does Esc.
        window.show();
        window.cmdCancel->click();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&window, &esc);
        EXPECT_FALSE(window.CancelOption);
        EXPECT_FALSE(window.isVisible());
    }
    // A second window has its own flag and its starting texts.
    frmZipStatus again;
    EXPECT_FALSE(again.CancelOption);
    EXPECT_TRUE(again.lblMinor->text().isEmpty());
    EXPECT_EQ(again.lblMajor->text(), QStringLiteral("Overall Progress"));
    EXPECT_EQ(again.windowTitle(), QStringLiteral("Zipping - "));
}

} // namespace
