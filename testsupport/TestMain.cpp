// main() of every test executable.
#include <QApplication>
#include <gtest/gtest.h>

namespace orvale::testing { void InstallRootListener(); }

// The platform is set before QApplication is built, which reads it; the listener must be in before
// RUN_ALL_TESTS.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    orvale::testing::InstallRootListener();
    return RUN_ALL_TESTS();
}
