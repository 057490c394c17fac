#include "testsupport/RunProgram.h"
#include <gtest/gtest.h>

using namespace orvale::testing;

TEST(FacesScreenshots, RendersTheStoreAndEveryFaceState) {
    const QStringList expected{"frmGraphicsHolder"};
    EXPECT_EQ(ScreenshotFaults("faces-screenshots", expected).join("\n").toStdString(), "");
}
