// Test support: runs one of the build's programs (from the folder of the test
// executable) as a user would, with the current test's machine root.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QProcess>
#include <cstdint>
#include <functional>
#include <memory>

namespace orvale::testing {

struct ProgramRun {
    int exitCode = -1;      // -1 when it did not start or did not end normally
    QByteArray out;         // standard output
    QByteArray err;         // standard error
};

// Runs `program` with `arguments`, feeding `input` to its standard input
// (then closed), and waits for it to end.
ProgramRun RunProgram(const QString& program, const QStringList& arguments, const QByteArray& input = {});
// The path of a program of the build.
QString ProgramPath(const QString& program);

// Starts `program` with `arguments` (standard input closed) without waiting;
// null when it did not start.
std::unique_ptr<QProcess> StartProgram(const QString& program, const QStringList& arguments);
// Waits for a started program to end (a generous bound, then it is killed)
// and collects what it said.
ProgramRun FinishProgram(QProcess& process);

// Runs `program` as RunProgram does, with the dynamic loader writing down
// every shared object the run opens, at its start and later through dlopen
// (LD_DEBUG=files, into files under the test's machine root); `loaded` holds
// all of that record.
struct LoaderRecordRun {
    ProgramRun run;
    QByteArray loaded;
};
LoaderRecordRun RunProgramRecordingLoads(const QString& program, const QStringList& arguments);
// What the dynamic loader wrote into the files `record`.* (LD_DEBUG_OUTPUT
// names them so, one a process).
QByteArray LoadedObjects(const QString& record);

// A run cut short: the program is killed with SIGKILL after `milliseconds`
// unless it ended first.  killed: it was still running when the kill came;
// else run holds how it ended.
struct KilledRun {
    bool killed = false;
    ProgramRun run;
};
KilledRun RunProgramKilledAfter(const QString& program, const QStringList& arguments, int milliseconds);

// Runs `program` as RunProgram does, but with `folder` read-only for this one
// run: a read-only bind mount of the folder over itself in a private mount
// namespace (the tests run as root, and root ignores modes), as a Cartbank on
// a read-only share or of another account looks.  `skipped` holds why, when
// the machine allows no such mount (the program did not run then).
struct ReadOnlyRun {
    QString skipped;
    ProgramRun run;
};
ReadOnlyRun RunProgramWithReadOnlyFolder(const QString& folder, const QString& program, const QStringList& arguments,
                                         const QByteArray& input = {});

// Runs `program` as RunProgram does, with `folder` on a small file system of
// its own (a tmpfs in a private mount namespace) that holds a copy of the
// folder's contents and is filled so that `roomBytes` are left free; after the
// run, what the folder then holds is copied back over the real folder, so the
// test sees what the run left.  `skipped` says why when no such mount can be
// made here (the program did not run then).
struct SmallDiskRun {
    QString skipped;
    ProgramRun run;
};
SmallDiskRun RunProgramWithFolderFull(const QString& folder, qint64 roomBytes, const QString& program,
                                      const QStringList& arguments, const QByteArray& input = {});

// Runs `program` as RunProgram does, but without the rights by which root
// reads, writes, re-modes and gives away files whatever their modes and
// owners (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER and CAP_CHOWN,
// left out of the bounding set with setpriv): a file of
// another account (owned by uid 65534, mode 0600) is then as closed to the
// program as to any other account, while the build it runs from stays
// reachable wherever it lies.  `skipped` says why when that cannot be had
// here (not root, no setpriv); the program did not run then.
struct WithoutFileRightsRun {
    QString skipped;
    ProgramRun run;
};
WithoutFileRightsRun RunProgramWithoutFileRights(const QString& program, const QStringList& arguments,
                                                 const QByteArray& input = {});

// Runs `body` in a child process (a fork of the test) and returns what it
// hands to `say`, which ends the child; a child killed by a signal is said
// so after what it handed over.  "SKIP: <reason>" when no child can be made.
using ChildSay = std::function<void(const QByteArray&)>;
QByteArray RunInChild(const std::function<void(const ChildSay& say)>& body);

// The same small file system for code of the test itself: `work` runs in a
// child process (a fork of the test) that sees `folder` (native) on a tmpfs
// holding a copy of its contents, filled to leave `roomBytes` free; the
// result is what `work` returned, or "SKIP: <reason>" when no such mount can
// be made here.  Nothing the child writes there reaches the real folder, so
// `work` looks at what the run left itself and says it in its result.
QByteArray RunInChildWithFolderFull(const QString& folder, qint64 roomBytes, const std::function<QByteArray()>& work);

// Runs `program` as RunProgram does, with writes (write, pwrite, writev,
// copy_file_range, sendfile, fwrite, ftruncate and fallocate) to files whose
// path holds `pathPart` failing with `error` from the `fromWrite`-th such write
// on (1 = the first), `count` of them (0: every one from then on), and
// fsync/fdatasync of such a file too when `fsyncToo` (a library of the test
// build, preloaded).
struct FailingWrites {
    QString pathPart;
    int fromWrite = 1;
    int error = 5; // EIO
    bool fsyncToo = true;
    int count = 0;
};
ProgramRun RunProgramWithFailingWrites(const FailingWrites& fail, const QString& program, const QStringList& arguments,
                                       const QByteArray& input = {});

// Runs `program` as RunProgram does, but as another account (user and group
// `account`, no other groups; setpriv, as the tests run as root), as a
// station's second account would.  The account may not be able to enter the
// build tree (a clone below a home folder of mode 0700), so the programs, the
// build's libraries and modules, the window builds and share/orvale are laid
// out once per test program in a folder under the temporary folder that every
// account may read, and the program runs from there, with a home and working
// folder of the account's own under the test's machine root.  The machine
// root itself is opened for passing through; the test sets the modes of what
// lies in it.  `skipped` says why when the program could not be run so (not
// root, no setpriv, a temporary folder other accounts cannot reach).
struct AccountRun {
    QString skipped;
    ProgramRun run;
};
AccountRun RunProgramAsAccount(uint32_t account, const QString& program, const QStringList& arguments,
                               const QByteArray& input = {});

// A workstation set to a decimal-comma locale: German, de_DE.UTF-8 ("1,5" for
// one and a half).  The locale is compiled with localedef (package locales)
// into a folder beside the test programs, once for the build; the environment
// is the current one with LANG and LC_ALL naming it and LOCPATH at that
// folder.  `error` says why when it could not be made or does not write a
// decimal comma (the environment is empty then).
struct LocaleEnvironment {
    QString error;
    QProcessEnvironment environment;
};
LocaleEnvironment DecimalCommaEnvironment();

// Runs `program` as RunProgram does, under DecimalCommaEnvironment().  When
// that locale cannot be had the program does not run: exitCode is -1 and err
// says why.
ProgramRun RunProgramInDecimalCommaLocale(const QString& program, const QStringList& arguments,
                                          const QByteArray& input = {});

// Runs a screenshot program of the build into a new folder under the test's
// machine root, as scripts/screenshots does, and lists what went wrong: a
// failing exit, and each expected picture ("name" for "name.png") that is
// missing or not an image.  Empty when all were rendered.
QStringList ScreenshotFaults(const QString& program, const QStringList& expected);

} // namespace orvale::testing
