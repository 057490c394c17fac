// The engine's small windows as a user sees them: every text whole and a
// Tab key that visits the controls in reading order.
#include "engine/core/frmChooseComputer.h"
#include "engine/core/frmGoodInputBox.h"
#include "engine/core/frmViewItemDetails.h"
#include "testsupport/FormChecks.h"
#include <gtest/gtest.h>
#include <memory>

using namespace orvale;

TEST(SmallWindowsLayout, TextsWholeAndTabInReadingOrder) {
    frmChooseComputer computers;
    computers.SetComputers({{1, QStringLiteral("STUDIO1 (On-Air Studio)")}, {2, QStringLiteral("NEWSROOM")}}, 0);
    frmGoodInputBox input;
    frmViewItemDetails details;
    for (QDialog* window : std::initializer_list<QDialog*>{&computers, &input, &details}) {
        SCOPED_TRACE(window->metaObject()->className());
        EXPECT_EQ(orvale::testing::ClippedTexts(*window).join("; ").toStdString(), "");
        EXPECT_EQ(orvale::testing::TabOrderFaults(*window).join("; ").toStdString(), "");
    }
}
