// RundownSoundMover3 run as a process where it cannot show its window: it
// says so and ends at once instead of waiting, unseen, until killed.
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include <QByteArray>
#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

using namespace orvale::testing;

namespace {

// Runs the program with some variables of the environment changed (nullopt:
// unset) and puts them back afterwards.
ProgramRun RunWith(const std::vector<std::pair<const char*, std::optional<QByteArray>>>& changes) {
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved;
    for (const auto& [name, value] : changes) {
        saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        if (value) qputenv(name, *value);
        else qunsetenv(name);
    }
    const ProgramRun run = RunProgram(QStringLiteral("RundownSoundMover3"), {});
    for (const auto& [name, value] : saved) {
        if (value) qputenv(name, *value);
        else qunsetenv(name);
    }
    return run;
}

TEST(SoundMoverProgram, WithoutADisplayItSaysSoAndEnds) {
    const struct {
        const char* what;
        std::vector<std::pair<const char*, std::optional<QByteArray>>> environment;
        const char* line;
    } cases[] = {
        {"no display",
         {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", std::nullopt}},
         "RundownSoundMover3: there is no display to show the window on (DISPLAY and WAYLAND_DISPLAY are not set); "
         "run it on a display\n"},
        {"offscreen platform", {{"QT_QPA_PLATFORM", QByteArray("offscreen")}},
         "RundownSoundMover3: there is no display to show the window on (Qt's \"offscreen\" platform shows no "
         "windows); run it on a display\n"},
        {"offscreen, no machine root", {{"QT_QPA_PLATFORM", QByteArray("offscreen")}, {"ORVALE_ROOT", std::nullopt}},
         "RundownSoundMover3: there is no display to show the window on (Qt's \"offscreen\" platform"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunWith(c.environment);
        EXPECT_EQ(run.exitCode, 2) << c.what << "\n" << run.err.data();
        EXPECT_TRUE(run.err.contains(c.line)) << c.what << "\n" << run.err.data();
    }
}

} // namespace
