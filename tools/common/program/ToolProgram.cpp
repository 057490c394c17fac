#include "tools/common/program/ToolProgram.h"
#include "adapter/cOrvalev2.h"
#include "cartbank/MultimediaDevices.h"
#include "components/devices/WaveDevices.h"
#include "tools/common/frame/ToolFrame.h"
#include <QApplication>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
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

} // namespace

void UseFileBasedCartStore() {
    SetPlaySystemFactory([] { return MakePlaySystem(std::make_shared<cOrvalev2>()); });
}

bool AsksForHelp(const QStringList& arguments) {
    for (const QString& a : arguments)
        if (a == QLatin1String("--help") || a == QLatin1String("-h") || a == QLatin1String("/?")) return true;
    return false;
}

QString ToolUsageText(const tyApplicationInfo& application) {
    QString text = QStringLiteral("Usage: ") + application.ExeName;
    if (!application.Usage.isEmpty()) text += QLatin1Char(' ') + application.Usage;
    text += QStringLiteral(" [/Profile=<name>] [/DEBUG[=MAX|NORMAL|OFF]]\n");
    if (!application.Purpose.isEmpty()) text += application.Title + QStringLiteral(": ") + application.Purpose + '\n';
    text += '\n';
    for (const QString& note : application.UsageNotes) text += QStringLiteral("  ") + note + '\n';
    text += QStringLiteral(
        "  /Profile=<name>            the workstation profile to use (without it: \"Profile1\", or the\n"
        "                             profile chooser when the workstation keeps several profiles)\n"
        "  /DEBUG[=MAX|NORMAL|OFF]    writes the debug log c:\\<program>.<yyyymmdd>.log (MAX when no\n"
        "                             level is given; without the switch the registry's DebugMode)\n"
        "  --help, -h                 this text; nothing is started\n"
        "\n"
        "Cart numbers are whole numbers from 1 to the Cartbank's number of carts (\"NoCarts\" in its\n"
        "Cartbnk.ini: 9999 unless set, at most 99999).  Switch names match in any case; values keep\n"
        "theirs; a value with blanks goes in double quotes.  Windows paths (c:\\lists\\carts.csv) are\n"
        "files under the machine root, $ORVALE_ROOT (default ~/.local/share/orvale): c:\\x is\n"
        "$ORVALE_ROOT/drives/c/x; a Linux path (/srv/lists/carts.csv) is used as it is.  Without a\n"
        "display, messages go to the terminal and each question takes its default answer.\n");
    return text;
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

int RunToolProgram(int argc, char** argv, const tyApplicationInfo& application, const std::function<int()>& tool) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    if (AsksForHelp(arguments)) {
        PrintToStdout(ToolUsageText(application));
        return 0;
    }
    EnsurePrivateRuntimeFolder();
    const bool haveDisplay = !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (!haveDisplay && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Messages go to the terminal without a display; a tool without windows
    // then needs neither the widget platform nor its fonts.
    std::unique_ptr<QCoreApplication> app;
    if (haveDisplay || application.HasWindows) app = std::make_unique<QApplication>(argc, argv);
    else app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(application.ExeName);
    SetToolApplication(application);
    SetToolCommandLine(arguments);
    UseFileBasedCartStore();
    if (!application.UsesSoundDevices) SetWaveDeviceTable(std::make_shared<components::NoWaveDeviceTable>());
    const int status = tool();
    UnloadSplash();
    return status;
}

} // namespace orvale
