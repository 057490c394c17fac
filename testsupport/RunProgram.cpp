/*
 * Runs programs of the build as child processes and hands back their output and exit code. Most
 * runners prepare an environment, a wrapper command or a private mount namespace, start the
 * program, close its standard input and leave the waiting to FinishProgram. Where the machine
 * lacks what a runner needs, the result carries a reason, so that a test can tell this from a
 * failure of the program. RunInChild differs: it forks the test process itself and brings back one
 * text through a pipe.
 */
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <algorithm>
#include <optional>
#include <csignal>
#include <cstdio>
#include <gnu/libc-version.h>
#include <sys/types.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvale::testing {
namespace {

const QString kDecimalCommaLocale = QStringLiteral("de_DE.UTF-8");

// Compiles `locale` ("de_DE.UTF-8": the source de_DE, the character map
// UTF-8) into `folder` unless it is there; empty when it is, else why not.
// Test programs run at once may make it together: each makes its own copy and
// renames it into place, and the first rename wins.
QString makeLocale(const QString& folder, const QString& locale) {
    const QString target = folder + u'/' + locale;
    // LC_NUMERIC stands for the whole locale: the folder gets its final name only by the rename
    // below, after localedef has ended.
    if (QFileInfo::exists(target + QStringLiteral("/LC_NUMERIC"))) return {};
    if (!QDir().mkpath(folder)) return QStringLiteral("the folder ") + folder + QStringLiteral(" could not be made");
    // The process number keeps test programs running at once apart; the removal clears what an
    // earlier process of the same number left. Lying beside the target, the copy can be renamed
    // without crossing file systems.
    const QString part = target + QStringLiteral(".part%1").arg(QCoreApplication::applicationPid());
    QDir(part).removeRecursively();
    QProcess localedef;
    // The output path contains a slash, so localedef writes a folder there instead of adding to
    // the system's locale archive.
    localedef.start(QStringLiteral("localedef"), {QStringLiteral("-i"), locale.section(u'.', 0, 0), QStringLiteral("-f"),
                                                  locale.section(u'.', 1), part});
    if (!localedef.waitForStarted(30000)) return QStringLiteral("localedef could not be started (package locales)");
    localedef.waitForFinished(120000);
    // localedef ends with status 1 for mere warnings about the sources; what
    // counts is the locale it wrote.
    if (!QFileInfo::exists(part + QStringLiteral("/LC_NUMERIC"))) {
        const QString said = QString::fromLocal8Bit(localedef.readAllStandardError());
        QDir(part).removeRecursively();
        return QStringLiteral("localedef did not make ") + locale + QStringLiteral(" (package locales): ") + said;
    }
    // A rename onto a folder that has files in it fails, so whoever comes second drops its own
    // copy. The check after it asks only whether the locale is there, no matter which process put
    // it there.
    const bool renamed = std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) == 0;
    if (!renamed) QDir(part).removeRecursively();
    if (!QFileInfo::exists(target + QStringLiteral("/LC_NUMERIC")))
        return QStringLiteral("the locale could not be put in place as ") + target;
    return {};
}

// The locale's folder, made once a test program; the C library's version names
// it, since compiled locales belong to the library that reads them.
struct CompiledLocale {
    QString folder;
    QString error;
};
const CompiledLocale& decimalCommaLocale() {
    // The static runs this once in the process, so a failure is kept as well and localedef is not
    // tried again.
    static const CompiledLocale compiled = [] {
        CompiledLocale made;
        made.folder = QCoreApplication::applicationDirPath() + QStringLiteral("/test-locales/glibc-") +
                      QString::fromLatin1(gnu_get_libc_version());
        made.error = makeLocale(made.folder, kDecimalCommaLocale);
        return made;
    }();
    return compiled;
}

QProcessEnvironment localeEnvironment(const QString& folder, const QString& locale) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LOCPATH makes the C library look for locales in this folder, and LC_ALL outranks LANG and
    // the other LC_ variables the test may have inherited.
    environment.insert(QStringLiteral("LOCPATH"), folder);
    environment.insert(QStringLiteral("LANG"), locale);
    environment.insert(QStringLiteral("LC_ALL"), locale);
    return environment;
}

ProgramRun runIn(const QProcessEnvironment& environment, const QString& path, const QStringList& arguments,
                 const QByteArray& input) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(path, arguments);
    if (!process.waitForStarted(30000)) return {};
    if (!input.isEmpty()) process.write(input);
    // Closes once the input is written. A program that reads its standard input to the end would
    // otherwise wait until FinishProgram kills it.
    process.closeWriteChannel();
    return FinishProgram(process);
}

} // namespace

QString ProgramPath(const QString& program) { return QCoreApplication::applicationDirPath() + u'/' + program; }

ProgramRun RunProgram(const QString& program, const QStringList& arguments, const QByteArray& input) {
    QProcess process;
    process.start(ProgramPath(program), arguments);
    if (!process.waitForStarted(30000)) return {};
    if (!input.isEmpty()) process.write(input);
    process.closeWriteChannel();
    return FinishProgram(process);
}

LocaleEnvironment DecimalCommaEnvironment() {
    const CompiledLocale& compiled = decimalCommaLocale();
    if (!compiled.error.isEmpty()) return {compiled.error, {}};
    LocaleEnvironment locale{{}, localeEnvironment(compiled.folder, kDecimalCommaLocale)};
    // The proof that the C library takes it: its printf writes a comma.
    const ProgramRun probe = runIn(locale.environment, QStringLiteral("/usr/bin/printf"),
                                   {QStringLiteral("%.1f"), QStringLiteral("1.5")}, {});
    // A locale that cannot be loaded leaves printf in the C locale, which writes "1.5"; a printf
    // that did not start wrote nothing. Both end here.
    if (probe.out != "1,5")
        return {QStringLiteral("under ") + kDecimalCommaLocale + QStringLiteral(" printf wrote \"") +
                    QString::fromLocal8Bit(probe.out) + QStringLiteral("\" for 1.5, not \"1,5\": ") +
                    QString::fromLocal8Bit(probe.err),
                {}};
    return locale;
}

ProgramRun RunProgramInDecimalCommaLocale(const QString& program, const QStringList& arguments, const QByteArray& input) {
    const LocaleEnvironment locale = DecimalCommaEnvironment();
    // The program is not run at all then; the reason stands where its standard error would.
    if (!locale.error.isEmpty()) return {-1, {}, locale.error.toLocal8Bit()};
    return runIn(locale.environment, ProgramPath(program), arguments, input);
}

// The dynamic loader adds a dot and the process number to the name it is given, so a program that
// starts others leaves several files. All that can be opened are joined; none gives an empty
// result.
QByteArray LoadedObjects(const QString& record) {
    QByteArray all;
    const QFileInfo prefix(record);
    for (const QFileInfo& file : QDir(prefix.path()).entryInfoList({prefix.fileName() + ".*"})) {
        QFile part(file.filePath());
        if (part.open(QIODevice::ReadOnly)) all += part.readAll();
    }
    return all;
}

LoaderRecordRun RunProgramRecordingLoads(const QString& program, const QStringList& arguments) {
    const QString record = MachineRoot() + QStringLiteral("/loader");
    const QFileInfo prefix(record);
    // Records of an earlier run have the same prefix and would be counted as loads of this one.
    for (const QFileInfo& old : QDir(prefix.path()).entryInfoList({prefix.fileName() + ".*"}))
        QFile::remove(old.filePath());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    environment.insert(QStringLiteral("LD_DEBUG_OUTPUT"), record);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(ProgramPath(program), arguments);
    LoaderRecordRun result;
    if (!process.waitForStarted(30000)) return result;
    process.closeWriteChannel();
    result.run = FinishProgram(process);
    // Read only after the program has ended, when its records are complete.
    result.loaded = LoadedObjects(record);
    return result;
}

namespace {

// Runs `sh -c script` with `arguments` in a private mount namespace of its
// own, feeding `input`, and waits for it; nothing when unshare could not be
// started.  Where unshare itself refuses, what it said begins the run's
// standard error.
std::optional<ProgramRun> RunInPrivateMounts(const char* script, const QStringList& arguments, const QByteArray& input) {
    QProcess process;
    // After the script, sh takes the first argument as $0 and the rest from $1 on; the scripts
    // below rely on this. Private propagation keeps their mounts from showing outside, and the
    // mounts go when the last process in the namespace ends.
    process.start("unshare", QStringList{"-m", "--propagation", "private", "sh", "-c", script} + arguments);
    if (!process.waitForStarted(30000)) return std::nullopt;
    if (!input.isEmpty()) process.write(input);
    process.closeWriteChannel();
    return FinishProgram(process);
}

} // namespace

// The folder is first bound onto itself, because only a mount point can be remounted read-only.
// Such a mount refuses root too, which folder modes would not. The touch proves it before exec
// replaces the shell, so the exit code seen is the program's own. 97 and 98 are read as the
// script's codes, so a program run here should not use them for itself.
ReadOnlyRun RunProgramWithReadOnlyFolder(const QString& folder, const QString& program, const QStringList& arguments,
                                         const QByteArray& input) {
    // 97: the mount was refused; 98: the folder can still be written.
    static const char* script = "mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" \"$0\" || exit 97\n"
                                "probe=\"$0/.orvale-write-probe\"\n"
                                "touch \"$probe\" 2>/dev/null && { rm -f \"$probe\"; exit 98; }\n"
                                "exec \"$@\"";
    ReadOnlyRun result;
    const auto run = RunInPrivateMounts(script, QStringList{folder, ProgramPath(program)} + arguments, input);
    if (!run) {
        result.skipped = QStringLiteral("unshare could not be started");
        return result;
    }
    result.run = *run;
    // A refused mount skips the test, while a folder that still takes writes stays a run with exit
    // code 98, so that it is noticed.
    if (result.run.exitCode == 97 || result.run.err.startsWith("unshare:"))
        result.skipped = QStringLiteral("no read-only bind mount in a private mount namespace here: ") +
                         QString::fromLocal8Bit(result.run.err);
    else if (result.run.exitCode == 98)
        result.run.err += "the read-only mount can still be written: the test proves nothing here\n";
    return result;
}

// The tmpfs holds the contents, the room and 8 MiB to spare, and a filler file then takes all but
// the room. The program is not run by exec, as the shell has work left: it removes the filler
// first, so that it is not copied back, and empties the stash before copying, so that files the
// program deleted are gone from the real folder too. The program's exit code is kept in rc and
// returned last.
SmallDiskRun RunProgramWithFolderFull(const QString& folder, qint64 roomBytes, const QString& program,
                                      const QStringList& arguments, const QByteArray& input) {
    // The folder's own contents stay reachable through a second mount of it
    // (the stash), under the tmpfs that covers it; the run's result is copied
    // back there at the end.  97: a mount was refused; 96: the copy failed.
    static const char* script =
        "dir=\"$0\"; room=\"$1\"; shift\n"
        "stash=$(mktemp -d) || exit 97\n"
        "mount --bind \"$dir\" \"$stash\" || exit 97\n"
        "used=$(du -s --block-size=1 \"$dir\" | cut -f1)\n"
        "mount -t tmpfs -o size=$(( used + room + 8388608 )) orvale-small-disk \"$dir\" || exit 97\n"
        "cp -a \"$stash/.\" \"$dir/\" || exit 96\n"
        "avail=$(( $(stat -f -c %a \"$dir\") * $(stat -f -c %S \"$dir\") ))\n"
        "fill=$(( avail - room ))\n"
        "if [ $fill -gt 0 ]; then fallocate -l $fill \"$dir/.orvale-filler\" || exit 96; fi\n"
        "\"$@\" <&0; rc=$?\n"
        "rm -f \"$dir/.orvale-filler\"\n"
        "find \"$stash\" -mindepth 1 -maxdepth 1 -exec rm -rf {} + && cp -a \"$dir/.\" \"$stash/\" || exit 96\n"
        "exit $rc\n";
    SmallDiskRun result;
    // The script takes the folder as $0 and the room as $1; its shift leaves the program and its
    // arguments in "$@".
    const auto run = RunInPrivateMounts(
        script, QStringList{folder, QString::number(roomBytes), ProgramPath(program)} + arguments, input);
    if (!run) {
        result.skipped = QStringLiteral("unshare could not be started");
        return result;
    }
    result.run = *run;
    if (result.run.exitCode == 97 || result.run.err.startsWith("unshare:"))
        result.skipped = QStringLiteral("no tmpfs mount in a private mount namespace here: ") +
                         QString::fromLocal8Bit(result.run.err);
    else if (result.run.exitCode == 96)
        result.run.err += "the small file system could not be filled or copied back: the test proves nothing here\n";
    return result;
}

// The body runs in a forked copy of the test process, so what it changes in memory or mounts in a
// namespace of its own does not reach the test. Results that begin with "SKIP:" say that the
// machine could not do it.
QByteArray RunInChild(const std::function<void(const ChildSay& say)>& body) {
    int channel[2];
    if (::pipe(channel) != 0) return "SKIP: no pipe";
    const pid_t child = ::fork();
    if (child < 0) return "SKIP: no fork";
    if (child == 0) {
        ::close(channel[0]);
        // Does not return: it writes the text and ends the child. _exit leaves out the exit
        // handlers and static destructors copied from the test process, which are the parent's to
        // run.
        const ChildSay say = [&](const QByteArray& text) {
            // One write may take only part of a long text.
            for (qsizetype done = 0; done < text.size();) {
                const ssize_t n = ::write(channel[1], text.constData() + done, size_t(text.size() - done));
                if (n <= 0) break;
                done += n;
            }
            ::_exit(0);
        };
        body(say);
        // Ends a child whose body returned without a word; it must not run on into the parent's
        // code.
        say({});
    }
    ::close(channel[1]);
    // The parent has closed its write end, or the read would never see the end. It reads before it
    // waits: a child with more to say than the pipe holds would block, and both would wait for
    // each other.
    QByteArray out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) out.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Keeps a crash from looking like a short or empty answer.
    if (!WIFEXITED(status)) out += "\n(the child process was killed by signal " + QByteArray::number(WTERMSIG(status)) + ")";
    return out;
}

// The counterpart of RunProgramWithFolderFull for code called in the test process. Nothing is
// copied back: what the work writes into the folder is lost with the namespace, so all that a test
// wants to know must be in the text it returns. Each failed step calls say, which ends the child
// there, so later steps can count on the earlier ones.
QByteArray RunInChildWithFolderFull(const QString& folder, qint64 roomBytes, const std::function<QByteArray()>& work) {
    return RunInChild([&](const ChildSay& say) {
        const QByteArray path = QFile::encodeName(folder);
        char stashName[] = "/tmp/orvale-stash-XXXXXX";
        if (::unshare(CLONE_NEWNS) != 0) say(QByteArray("SKIP: unshare: ") + std::strerror(errno));
        // Private comes first, since a new namespace may still share its mounts with the old one.
        // The stash must be bound before the tmpfs covers the folder, or its contents could no
        // longer be reached. mkdtemp writes the final name into stashName.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 || !::mkdtemp(stashName) ||
            ::mount(path.constData(), stashName, nullptr, MS_BIND, nullptr) != 0)
            say(QByteArray("SKIP: bind mount: ") + std::strerror(errno));
        // Room for the folder's contents, the room asked for and a margin
        // (the filler takes all but the room).
        qint64 used = 0;
        // If du cannot be read, used stays 0 and only the margin is left for the contents; a copy
        // that does not fit then ends in a SKIP.
        if (FILE* du = ::popen(("du -s --block-size=1 '" + QByteArray(stashName) + "'").constData(), "r")) {
            long long n = 0;
            if (std::fscanf(du, "%lld", &n) == 1) used = n;
            ::pclose(du);
        }
        // With 1000000 bytes used and 65536 asked for, the size is 1000000 + 65536 + 8388608 =
        // 9454144.
        const QByteArray size = QByteArray::number(used + roomBytes + 8 * 1024 * 1024);
        if (::mount("orvale-small-disk", path.constData(), "tmpfs", 0, ("size=" + size).constData()) != 0)
            say(QByteArray("SKIP: tmpfs mount: ") + std::strerror(errno));
        const QByteArray copy = "cp -a '" + QByteArray(stashName) + "/.' '" + path + "/'";
        if (std::system(copy.constData()) != 0) say("SKIP: the folder could not be copied onto the small disk");
        struct statvfs fs {};
        ::statvfs(path.constData(), &fs);
        // Measured after the copy, as the contents may take up a different space on the tmpfs than
        // du counted. With 8454144 bytes free and 65536 asked for, the filler gets 8388608.
        const qint64 fill = qint64(fs.f_bavail) * qint64(fs.f_frsize) - roomBytes;
        if (fill > 0) {
            const int fd = ::open((path + "/.orvale-filler").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            // fallocate takes real blocks without writing them; a file merely set to that length
            // would leave the disk empty.
            if (fd < 0 || ::fallocate(fd, 0, 0, off_t(fill)) != 0) say("SKIP: the small disk could not be filled");
            ::close(fd);
        }
        say(work());
    });
}

// Preloads a library of the build into the program and hands it the failure wanted through the
// ORVALE_FAIL_ variables. They are set in a copy of the environment, so the test process keeps its
// own.
ProgramRun RunProgramWithFailingWrites(const FailingWrites& fail, const QString& program, const QStringList& arguments,
                                       const QByteArray& input) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString library = QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/liborvale_testfailwrites.so");
    const QString preload = environment.value(QStringLiteral("LD_PRELOAD"));
    // A library the caller already preloads is kept, after this one.
    environment.insert(QStringLiteral("LD_PRELOAD"), preload.isEmpty() ? library : library + u':' + preload);
    // The sanitizers' run-time wants to come first among the loaded
    // libraries; the preloaded one only passes calls on to it.
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       (asan.isEmpty() ? QString() : asan + u':') + QStringLiteral("verify_asan_link_order=0"));
    environment.insert(QStringLiteral("ORVALE_FAIL_PATH"), fail.pathPart);
    environment.insert(QStringLiteral("ORVALE_FAIL_FROM"), QString::number(fail.fromWrite));
    environment.insert(QStringLiteral("ORVALE_FAIL_ERRNO"), QString::number(fail.error));
    environment.insert(QStringLiteral("ORVALE_FAIL_FSYNC"), fail.fsyncToo ? QStringLiteral("1") : QStringLiteral("0"));
    environment.insert(QStringLiteral("ORVALE_FAIL_COUNT"), QString::number(fail.count));
    return runIn(environment, ProgramPath(program), arguments, input);
}

// Root passes over file modes by its capabilities. With these taken from the bounding set, the
// program started by setpriv does not get them back: it still runs as root, but modes and
// ownership bind it as they do other users.
WithoutFileRightsRun RunProgramWithoutFileRights(const QString& program, const QStringList& arguments,
                                                 const QByteArray& input) {
    if (::geteuid() != 0) return {QStringLiteral("the tests do not run as root"), {}};
    QStringList setpriv{QStringLiteral("--bounding-set=-dac_override,-dac_read_search,-fowner,-chown"), ProgramPath(program)};
    const ProgramRun run = runIn(QProcessEnvironment::systemEnvironment(), QStringLiteral("setpriv"), setpriv + arguments, input);
    // -1 is a run without an exit code, such as a setpriv that did not start; a message of its own
    // means that it refused.
    if (run.exitCode == -1 || run.err.startsWith("setpriv:"))
        return {QStringLiteral("setpriv cannot drop root's file rights here: ") + QString::fromLocal8Bit(run.err), {}};
    return {{}, run};
}

// The program is still running when this returns, and the caller owns it; null when it did not
// start. FinishProgram collects its output.
std::unique_ptr<QProcess> StartProgram(const QString& program, const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    process->start(ProgramPath(program), arguments);
    if (!process->waitForStarted(30000)) return nullptr;
    process->closeWriteChannel();
    return process;
}

ProgramRun FinishProgram(QProcess& process) {
    ProgramRun run;
    // A generous bound, only so that a hung program fails the test instead of the run.
    if (!process.waitForFinished(120000)) {
        // waitForFinished is also false for a process already known to have ended. The kill then
        // does nothing, and the output and exit code are read as usual.
        process.kill();
        process.waitForFinished(5000);
    }
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    // A program ended by a signal, the kill above included, has no exit code of its own, so the
    // field keeps its initial value.
    if (process.exitStatus() == QProcess::NormalExit) run.exitCode = process.exitCode();
    return run;
}

KilledRun RunProgramKilledAfter(const QString& program, const QStringList& arguments, int milliseconds) {
    KilledRun result;
    const auto process = StartProgram(program, arguments);
    if (!process) return result;
    // A negative time would make Qt wait without end; as 0 it kills the program at once unless it
    // has already ended. One that ends in time is an ordinary run with killed left false.
    if (process->waitForFinished(std::max(0, milliseconds))) {
        result.run = FinishProgram(*process);
        return result;
    }
    result.killed = true;
    ::kill(pid_t(process->processId()), SIGKILL);
    // Waits until the process is gone, so that the files it leaves no longer change when the test
    // looks at them. Its output is not collected.
    process->waitForFinished(30000);
    return result;
}

// The program gets the folder as its only argument and is to write one PNG per expected name. An
// empty list means no fault; a bad exit code is one fault, and the pictures are still checked.
QStringList ScreenshotFaults(const QString& program, const QStringList& expected) {
    const QString folder = MachineRoot() + QStringLiteral("/screenshots");
    QStringList faults;
    const ProgramRun run = RunProgram(program, {folder});
    if (run.exitCode != 0)
        faults << QStringLiteral("exit %1: %2").arg(run.exitCode).arg(QString::fromLocal8Bit(run.err));
    for (const QString& name : expected) {
        // A missing or unreadable file gives a null image. A picture under 8 pixels on either
        // side, say 7 x 100, counts as a fault too.
        const QImage picture(QDir(folder).filePath(name + QStringLiteral(".png")));
        if (picture.isNull() || picture.width() < 8 || picture.height() < 8)
            faults << name;
    }
    return faults;
}

} // namespace orvale::testing
