#include "engine/browser/frmZipStatus.h"
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace orvale;

namespace {

TEST(ZipStatus, ProgressIsHeldWithinTheBars) {
    frmZipStatus window;
    const std::pair<int16_t, int> cases[] = {{-5, 0}, {150, 100}, {100, 100}, {42, 42}};
    for (auto [set, shown] : cases) {
        window.SetMinorProgress(set);
        window.SetMajorProgress(set);
        EXPECT_EQ(window.prgMinor->value(), shown);
        EXPECT_EQ(window.prgMajor->value(), shown);
    }
}

TEST(ZipStatus, CancelAndTheCloseBoxAskTheRunToStopAndAReloadStartsClear) {
    {
        frmZipStatus window;
        window.show();
        EXPECT_FALSE(window.CancelOption);
        window.cmdCancel->click();
        EXPECT_TRUE(window.CancelOption);
        window.Unload();
        EXPECT_FALSE(window.CancelOption);
        window.show();
        window.close();
        EXPECT_TRUE(window.CancelOption);
        EXPECT_TRUE(window.isVisible());   // stays until the caller unloads it
    }
    frmZipStatus again;
    EXPECT_FALSE(again.CancelOption);
    EXPECT_TRUE(again.lblMinor->text().isEmpty());
    EXPECT_EQ(again.lblMajor->text(), QStringLiteral("Overall Progress"));
    EXPECT_EQ(again.windowTitle(), QStringLiteral("Zipping - "));
}

} // namespace
