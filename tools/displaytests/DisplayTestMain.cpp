// main() of the display tests.  Unlike the other tests they run on the real
// X display named by DISPLAY (Xvfb under xvfb-run), with a window manager;
// without a usable display every test is skipped with the reason, so that a
// plain ctest elsewhere passes.  Linked as the executable's own main, so the
// shared test main (offscreen) is not pulled in.
#include "tools/displaytests/RealInput.h"
#include <QApplication>
#include <gtest/gtest.h>

namespace orvale::testing { void InstallRootListener(); }

int main(int argc, char** argv) {
    namespace display = orvale::testing::display;
    display::SetUnavailable(display::CheckDisplay());
    const bool real = display::Unavailable().isEmpty();
    qputenv("QT_QPA_PLATFORM", real ? "xcb" : "offscreen");
    QApplication app(argc, argv);
    display::ReleaseDisplayProbe();
    ::testing::InitGoogleTest(&argc, argv);
    orvale::testing::InstallRootListener();
    const bool listing = ::testing::GTEST_FLAG(list_tests);
    if (real && !listing) display::StartWindowManager();
    const int result = RUN_ALL_TESTS();
    display::StopWindowManager();
    return result;
}
