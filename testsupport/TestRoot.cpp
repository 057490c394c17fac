/*
 * Keeps one machine root and one scripted UI at a time, in a state that a gtest listener fills
 * before each test and empties after it. The accessors and file helpers rely on what the listener
 * set, so they are meant for use while a test runs.
 */
#include "testsupport/TestRoot.h"
#include "platform/Paths.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace orvale::testing {
namespace {

struct State {
    std::unique_ptr<QTemporaryDir> root;
    std::shared_ptr<platform::ScriptedUi> ui;
};
State& state() {
    static State s;
    return s;
}

// Gives each test its own machine root and scripted UI.
class RootListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        auto& s = state();
        s.root = std::make_unique<QTemporaryDir>();
        QDir(s.root->path()).mkpath(QStringLiteral("drives/c"));
        QDir(s.root->path()).mkpath(QStringLiteral("drives/d"));
        // Programs the test starts inherit the root through the environment; SetMachineRoot gives
        // it to this process.
        qputenv("ORVALE_ROOT", s.root->path().toUtf8());
        platform::paths::SetMachineRoot(s.root->path());
        s.ui = std::make_shared<platform::ScriptedUi>();
        platform::SetUi(s.ui);
    }
    // The UI service is unset before this reference to it is dropped; destroying the QTemporaryDir
    // then deletes the folder with what the test left in it.
    void OnTestEnd(const ::testing::TestInfo&) override {
        auto& s = state();
        platform::SetUi(nullptr);
        s.ui.reset();
        s.root.reset();
    }
};

} // namespace

// gtest takes ownership of an appended listener.
void InstallRootListener() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new RootListener);
}

QString MachineRoot() { return state().root ? state().root->path() : QString(); }

QString NativePath(const QString& windowsPath) { return platform::paths::ToNative(windowsPath); }

// Outside a test the pointer is null, so this must not be called there.
platform::ScriptedUi& Ui() { return *state().ui; }

QString SourceDir() {
    const QByteArray dir = qgetenv("ORVALE_SOURCE_DIR");
    return dir.isEmpty() ? QStringLiteral(".") : QString::fromUtf8(dir);
}

QString ExampleStationRegistry() {
    return QDir(QCoreApplication::applicationDirPath())
        .absoluteFilePath(QStringLiteral("../share/orvale/station.reg.example"));
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    const QString native = platform::paths::ToNative(path);
    QDir().mkpath(QFileInfo(native).absolutePath());
    QFile f(native);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(bytes) == bytes.size();
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray ReadFile(const QString& path) {
    QFile f(platform::paths::ToNative(path));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

} // namespace orvale::testing
