// RunProgramAsAccount: a program of the build run as another account.  The
// build tree may lie where that account cannot enter (a clone below a home
// folder of mode 0700, or below /root), so what the program loads is laid out
// once per test program in a folder of its own under the temporary folder,
// open to every account: the build's shared libraries and modules in lib/,
// the window builds in libexec/orvale/, share/orvale/ and each program run so
// in bin/, the layout the programs find their parts in.  Files are hard links
// where the build lies on the same file system, copies otherwise.
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace orvale::testing {
namespace {

QString systemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Puts `from` at `to`: a hard link, else a copy; a symbolic link stays one.
// Empty when done, else why not.
QString placeFile(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
    struct stat st;
    if (::lstat(source.constData(), &st) != 0) return from + QStringLiteral(": ") + systemReason();
    if (S_ISLNK(st.st_mode)) {
        char link[4096];
        const ssize_t length = ::readlink(source.constData(), link, sizeof link - 1);
        if (length < 0) return from + QStringLiteral(": ") + systemReason();
        link[length] = 0;
        if (::symlink(link, target.constData()) != 0) return to + QStringLiteral(": ") + systemReason();
        return {};
    }
    if (::link(source.constData(), target.constData()) == 0) return {};
    if (!QFile::copy(from, to)) return QStringLiteral("%1 could not be copied to %2").arg(from, to);
    return {};
}

// Lays out the files of `folder` (those whose name matches `names`, or all)
// under `target`.
QString placeFolder(const QString& folder, const QString& target, const QStringList& names = {}) {
    if (!QFileInfo(folder).isDir()) return {};
    if (!QDir().mkpath(target)) return target + QStringLiteral(" could not be made");
    const auto entries = QDir(folder).entryInfoList(names, QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString fault = placeFile(entry.filePath(), target + u'/' + entry.fileName());
        if (!fault.isEmpty()) return fault;
    }
    return {};
}

// The folders from `path` up to "/" that another account may not pass
// through (no search right for others); empty when it may reach `path`.
QString unreachable(const QString& path) {
    for (QString folder = QFileInfo(path).absoluteFilePath(); !folder.isEmpty();) {
        struct stat st;
        if (::stat(QFile::encodeName(folder).constData(), &st) != 0) return folder + QStringLiteral(": ") + systemReason();
        if ((st.st_mode & S_IXOTH) == 0) return folder;
        const QString parent = QFileInfo(folder).path();
        if (parent == folder) break;
        folder = parent;
    }
    return {};
}

struct Layout {
    std::unique_ptr<QTemporaryDir> folder;
    QString fault;
};

QString buildTree() { return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath(); }

// The libraries, modules, window builds and data, laid out once for this
// test program; the programs join them as they are run.
const Layout& programLayout() {
    static const Layout layout = [] {
        Layout made;
        made.folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/orvale-programs-XXXXXX"));
        const QString root = made.folder->path();
        const QString build = buildTree();
        for (const QString& fault : {
                 made.folder->isValid() ? QString() : made.folder->errorString(),
                 placeFolder(build + QStringLiteral("/lib"), root + QStringLiteral("/lib"), {QStringLiteral("*.so*")}),
                 placeFolder(build + QStringLiteral("/libexec/orvale"), root + QStringLiteral("/libexec/orvale")),
                 placeFolder(build + QStringLiteral("/share/orvale"), root + QStringLiteral("/share/orvale")),
                 QDir().mkpath(root + QStringLiteral("/bin")) ? QString() : root + QStringLiteral("/bin could not be made"),
             }) {
            if (!fault.isEmpty()) {
                made.fault = fault;
                return made;
            }
        }
        // QTemporaryDir makes its folder 0700.
        if (QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("a+rX"), root}) != 0)
            made.fault = QStringLiteral("the modes of ") + root + QStringLiteral(" could not be opened to every account");
        else if (const QString closed = unreachable(root); !closed.isEmpty())
            made.fault = QStringLiteral("other accounts cannot reach the temporary folder ") + root +
                         QStringLiteral(" (") + closed + u')';
        return made;
    }();
    return layout;
}

// The program's place in the layout; empty when it could not be put there
// (`fault` says why).
QString placedProgram(const Layout& layout, const QString& program, QString& fault) {
    const QString placed = layout.folder->path() + QStringLiteral("/bin/") + program;
    if (!QFileInfo::exists(placed)) fault = placeFile(buildTree() + QStringLiteral("/bin/") + program, placed);
    if (fault.isEmpty() && !QFile::setPermissions(placed, QFile::permissions(placed) | QFile::ReadOther | QFile::ExeOther))
        fault = placed + QStringLiteral(": its mode could not be set");
    return fault.isEmpty() ? placed : QString();
}

// A sanitizer's option text with each file it names ("suppressions=...")
// copied beside the programs, where the account can read it.
QString optionsWithReachableFiles(const QString& options, const QString& folder) {
    QString result = options;
    static const QRegularExpression file(QStringLiteral("suppressions=([^:]+)"));
    for (const QRegularExpressionMatch& match : file.globalMatch(options)) {
        const QString path = match.captured(1);
        const QString copy = folder + u'/' + QFileInfo(path).fileName();
        if (!QFileInfo::exists(copy)) QFile::copy(path, copy);
        ::chmod(QFile::encodeName(copy).constData(), 0644);
        result.replace(match.captured(0), QStringLiteral("suppressions=") + copy);
    }
    return result;
}

} // namespace

AccountRun RunProgramAsAccount(uint32_t account, const QString& program, const QStringList& arguments,
                               const QByteArray& input) {
    AccountRun result;
    if (::geteuid() != 0) {
        result.skipped = QStringLiteral("running a program as another account needs root");
        return result;
    }
    const QString setpriv = QStringLiteral("/usr/bin/setpriv");
    if (!QFileInfo(setpriv).isExecutable()) {
        result.skipped = QStringLiteral("setpriv (package util-linux) is not installed");
        return result;
    }
    const Layout& layout = programLayout();
    if (!layout.fault.isEmpty()) {
        result.skipped = QStringLiteral("the programs could not be laid out for another account: ") + layout.fault;
        return result;
    }
    const QString root = layout.folder->path();
    QString fault;
    const QString placed = placedProgram(layout, program, fault);
    if (placed.isEmpty()) {
        result.skipped = QStringLiteral("the program could not be laid out for another account: ") + fault;
        return result;
    }
    // The test's machine root is the account's to reach (the test sets the
    // modes of what lies in it).
    const QByteArray machineRoot = QFile::encodeName(MachineRoot());
    struct stat st;
    if (::stat(machineRoot.constData(), &st) == 0) ::chmod(machineRoot.constData(), (st.st_mode & 07777) | 0111);
    if (const QString closed = unreachable(MachineRoot()); !closed.isEmpty()) {
        result.skipped = QStringLiteral("other accounts cannot reach the test's machine root (") + closed + u')';
        return result;
    }
    // A home and a working folder of the account's own.
    const QString home = MachineRoot() + QStringLiteral("/home-%1").arg(account);
    QDir().mkpath(home);
    if (::chown(QFile::encodeName(home).constData(), account, account) != 0) {
        result.skipped = home + QStringLiteral(": ") + systemReason();
        return result;
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString libraries = environment.value(QStringLiteral("LD_LIBRARY_PATH"));
    // The build's libraries are found through their run path, in the build
    // tree: this folder is searched first.
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"),
                       root + QStringLiteral("/lib") + (libraries.isEmpty() ? QString() : u':' + libraries));
    for (const QString& name : {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("LSAN_OPTIONS"), QStringLiteral("UBSAN_OPTIONS")})
        if (environment.contains(name))
            environment.insert(name, optionsWithReachableFiles(environment.value(name), root));
    environment.insert(QStringLiteral("HOME"), home);
    // The program makes a runtime folder of its own.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home);
    const QString id = QString::number(account);
    process.start(setpriv, QStringList{QStringLiteral("--reuid=") + id, QStringLiteral("--regid=") + id,
                                       QStringLiteral("--clear-groups"), placed} +
                               arguments);
    if (!process.waitForStarted(30000)) {
        result.skipped = QStringLiteral("setpriv could not be started: ") + process.errorString();
        return result;
    }
    if (!input.isEmpty()) process.write(input);
    process.closeWriteChannel();
    result.run = FinishProgram(process);
    if (result.run.err.startsWith("setpriv:")) result.skipped = QString::fromLocal8Bit(result.run.err).trimmed();
    return result;
}

} // namespace orvale::testing
