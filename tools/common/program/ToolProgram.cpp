#include "tools/common/program/ToolProgram.h"
#include "adapter/cOrvalev2.h"
#include "cartbank/MultimediaDevices.h"
#include "components/devices/WaveDevices.h"
#include "engine/playout/cPlayers.h"
#include "platform/InstallPaths.h"
#include "tools/common/frame/ToolConsoleUi.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/common/frame/ToolOutcome.h"
#include "tools/common/program/ToolSwitches.h"
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace orvale {
namespace {

void PrintToStdout(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// A folder that is this user's own, a real folder (no link) and closed to
// everyone else: the only kind Qt accepts as a runtime folder.
bool IsPrivateFolder(const QByteArray& path) {
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

// Why a window program ends at once: where it would show its window nobody
// can see it, and it would wait for ever.
int RefuseWindowlessRun(const tyApplicationInfo& application, const QString& why) {
    QString line = QStringLiteral("there is no display to show the window on (%1)").arg(why);
    if (!application.UnattendedForms.empty())
        line += QStringLiteral("; run it on a display or unattended, with ") + UnattendedFormsText(application);
    else
        line += QStringLiteral("; run it on a display");
    return RefuseCommandLine(line);
}

} // namespace

void UseFileBasedCartStore() {
    SetPlaySystemFactory([] { return MakePlaySystem(std::make_shared<cOrvalev2>()); });
}

bool AsksForHelp(const QStringList& arguments) {
    for (const QString& a : arguments)
        if (a == QLatin1String("--help") || a == QLatin1String("-h") || a == QLatin1String("/?")) return true;
    return false;
}

void EnsurePrivateRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
    QByteArray base = qgetenv("TMPDIR");
    if (base.isEmpty()) base = QByteArrayLiteral("/tmp");
    const QByteArray folder = base + "/orvale-runtime-" + QByteArray::number(qulonglong(::geteuid()));
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST) return;
    // Someone else's folder of that name, or one open to others, is not used.
    if (!IsPrivateFolder(folder)) return;
    qputenv("XDG_RUNTIME_DIR", folder);
}

int ExecWindowProgram(char** argv) {
    // The window build lies in libexec/orvale beside bin/, in the build tree
    // as in the installed one, under the program's own name.
    const QFileInfo program(platform::install::ProgramFile());
    const QString target = program.absolutePath() + QStringLiteral("/../libexec/orvale/") + program.fileName();
    const QByteArray path = QFile::encodeName(target);
    ::execv(path.constData(), argv);
    const int error = errno;
    ToolStderr(QStringLiteral("cannot start the window program %1: %2")
                   .arg(QFileInfo(target).absoluteFilePath(), QString::fromLocal8Bit(std::strerror(error))));
    return 1;
}

int RunToolProgramWith(int argc, char** argv, const tyApplicationInfo& application, const std::function<int()>& tool,
                       const tyToolWindowSide* windows) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    if (AsksForHelp(arguments)) {
        PrintToStdout(ToolUsageText(application));
        return 0;
    }
    SetToolApplication(application);
    // The command line is checked before anything starts: a mistyped switch
    // must never let a run go on with a default in its place.
    const QString fault = CommandLineFault(application, arguments);
    if (!fault.isEmpty()) return RefuseCommandLine(fault);
    // A backend the environment names but no program has would be replaced by
    // silence without a word.
    const QString backendFault = cPlayers::AudioBackendEnvironmentFault();
    if (!backendFault.isEmpty()) {
        ToolStderr(backendFault);
        return kToolBadCommandLine;
    }
    const bool unattended = IsUnattendedCommandLine(application, arguments);
    SetToolUnattended(unattended);
    const bool haveDisplay = !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    // A program without the window side runs only what needs no widgets: a
    // run that may show a box on the display is the window build's.
    if (!windows && ((haveDisplay && !unattended) || application.HasWindows)) return ExecWindowProgram(argv);
    EnsurePrivateRuntimeFolder();
    if (!haveDisplay && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // A window nobody can see would wait for ever: say so and end.
        if (application.HasWindows && !unattended)
            return RefuseWindowlessRun(application, QStringLiteral("DISPLAY and WAYLAND_DISPLAY are not set"));
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Messages go to the terminal without a display; a tool without windows
    // then needs neither the widget platform nor its fonts.
    std::unique_ptr<QCoreApplication> app;
    if (windows && (haveDisplay || application.HasWindows)) app = windows->MakeApplication(argc, argv);
    else app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(application.ExeName);
    const bool showsWindows = windows && windows->ShowsWindows();
    // Qt's offscreen or minimal platform draws windows nobody sees.
    if (application.HasWindows && !unattended && !showsWindows)
        return RefuseWindowlessRun(application, QStringLiteral("Qt's \"%1\" platform shows no windows")
                                                    .arg(windows->PlatformName()));
    if (windows) windows->Prepare();
    SetToolAttended(!unattended && showsWindows);
    SetToolCommandLine(arguments);
    // Unattended, or without windows to show: every message to stderr, every
    // question its default answer, never a box that waits.
    if (unattended || !showsWindows) platform::SetUi(std::make_shared<ToolConsoleUi>());
    UseFileBasedCartStore();
    if (!application.UsesSoundDevices) SetWaveDeviceTable(std::make_shared<components::NoWaveDeviceTable>());
    const int status = tool();
    UnloadSplash();
    platform::SetUi(nullptr);
    return ToolExitStatus(status);
}

int RunConsoleToolProgram(int argc, char** argv, const tyApplicationInfo& application, const std::function<int()>& tool) {
    return RunToolProgramWith(argc, argv, application, tool, nullptr);
}

} // namespace orvale
