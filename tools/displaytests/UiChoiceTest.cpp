// The process's UI on a real display: every windowed program shows its
// messages and questions in the widget UI, which offers itself when the
// platform library loads.
#include "platform/UiService.h"
#include "tools/displaytests/RealInput.h"
#include <gtest/gtest.h>

namespace orvale::testing::display {
namespace {

using UiChoice = DisplayTest;

TEST_F(UiChoice, WithADisplayTheDefaultIsTheWidgetUi) {
    platform::SetUi(nullptr);
    EXPECT_NE(dynamic_cast<platform::QtUi*>(&platform::Ui()), nullptr);
}

} // namespace
} // namespace orvale::testing::display
