// orvale-directory run as an administrator would, through its command line.
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "testsupport/RunProgram.h"
#include "testsupport/SecretScan.h"
#include "testsupport/TestRoot.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using orvale::testing::FilesHolding;
using orvale::testing::MachineRoot;
using orvale::testing::NativePath;
using orvale::testing::ProgramRun;

namespace {

// Directory() passes this path with --file. The profile test reaches the same file without the
// switch, because its data location c:\Orvale\Data plus Directory.db gives the same path.
const QString kFile = QStringLiteral("c:\\Orvale\\Data\\Directory.db");
// Mixed case matters here: the wrong attempt further down is the same text in small letters, which
// shows that the check compares case.
const QString kPassword = QStringLiteral("Zebra-Lantern-42");

// The file switch goes in front of the caller's arguments, so a switch such as /DEBUG in args
// lands between it and the command. The input is what the program reads on standard input.
ProgramRun Directory(const QStringList& args, const QByteArray& input = {}) {
    return orvale::testing::RunProgram(QStringLiteral("orvale-directory"), QStringList{"--file", kFile} + args, input);
}

// The structure starts zeroed and the result of stat is not looked at, so a missing file gives
// mode 0 and fails the comparison with an expected mode.
mode_t ModeOf(const QString& native) {
    struct stat st {};
    ::stat(QFile::encodeName(native).constData(), &st);
    // The mask drops the file type bits, so a folder's 040755 compares equal to 0755.
    return st.st_mode & 07777;
}

// The steps build on each other in one directory file, and the user list and event log at the end
// are the sum of them. A refused step must therefore leave no trace in either: of eleven steps six
// succeed, and with the one password set that makes the seven events expected below.
TEST(DirectoryProgram, AdministersUsersChangingOnlyWhatIsNamedAndLogsIt) {
    // The program inherits this variable from the test process, and it comes back as the last
    // field of each event.
    qputenv("ORVALE_USERNAME", "admin1");
    // Exit code 0 means done, 1 that the command was understood but refused, and 2 that the
    // command line itself does not read.
    struct Step { QStringList args; int exitCode; };
    const Step steps[] = {
        {{"add-user", "presenter", "--overall", "0", "--carts", "1000-1999"}, 0},
        {{"set-rights", "presenter", "--overall", "3"}, 0},          // the carts stay
        {{"add-user", "nocarts", "--overall", "-1"}, 0},
        {{"set-rights", "nocarts", "--settings"}, 0},                  // still no cart
        {{"add-user", "temp"}, 0},
        {{"set-rights", "temp", "--carts", "5-1"}, 1},                 // does not read: nothing changes
        {{"remove-user", "temp"}, 0},
        {{"remove-user", "temp"}, 1},
        {{"add-user", "tab\tname"}, 1},
        {{"add-user", "line\nname"}, 1},
        {{"set-rights", "presenter"}, 2},                              // nothing named
    };
    for (const Step& s : steps) {
        const ProgramRun run = Directory(s.args);
        EXPECT_EQ(run.exitCode, s.exitCode) << s.args.join(' ').toStdString() << ": " << run.err.toStdString();
    }
    // This repeats a refused name only to see the message. Since it is refused again, it adds
    // neither a user nor an event to the lists checked below.
    EXPECT_TRUE(Directory({"add-user", "tab\tname"}).err.contains("control character"));

    const ProgramRun users = Directory({"users"});
    ASSERT_EQ(users.exitCode, 0) << users.err.toStdString();
    // The rows come sorted by name, not in the order of adding, and temp is gone. Fields are
    // parted by tabs and rows by line breaks, which is why a name holding either has to be
    // refused.
    EXPECT_EQ(users.out, "nocarts\toverall=-1\tcarts=none\tsettings=yes\n"
                         "presenter\toverall=3\tcarts=1000-1999\tsettings=no\n");

    // Passwords from standard input when it is not a terminal.
    EXPECT_EQ(Directory({"set-password", "presenter"}, kPassword.toUtf8() + "\n").exitCode, 0);
    // Checking a password, rightly or wrongly, adds no event: the log below holds a single
    // Password Set for all of these runs.
    EXPECT_EQ(Directory({"check-password", "presenter"}, kPassword.toUtf8() + "\n").exitCode, 0);
    const ProgramRun wrong = Directory({"check-password", "presenter"}, "zebra-lantern-42\n");
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_TRUE(wrong.err.contains("not right")) << wrong.err.toStdString();
    // An empty line counts as an empty password, which set-password refuses with 1, leaving the
    // earlier password in force for the /DEBUG run below.
    EXPECT_EQ(Directory({"set-password", "presenter"}, "\n").exitCode, 1);
    EXPECT_EQ(Directory({"set-password", "nobody"}, kPassword.toUtf8() + "\n").exitCode, 1);
    EXPECT_EQ(Directory({"/DEBUG", "check-password", "presenter"}, kPassword.toUtf8() + "\n").exitCode, 0);

    const ProgramRun events = Directory({"events"});
    ASSERT_EQ(events.exitCode, 0);
    // The output ends in a line break, so without SkipEmptyParts the last piece would be an empty
    // line that fails the field count.
    const QStringList lines = QString::fromUtf8(events.out).split('\n', Qt::SkipEmptyParts);
    QStringList titles;
    for (const QString& line : lines) {
        const QStringList f = line.split('\t');
        // This has to stop the test rather than only note the failure, because f[7] is read below
        // and a shorter row would be indexed past its end.
        ASSERT_EQ(f.size(), 8) << line.toStdString();
        EXPECT_EQ(f[1], "1");
        EXPECT_EQ(f[7], "admin1");
        titles << f[3] + ": " + f[4];
    }
    // Events come oldest first. A rights change records the new rights in full and then the old
    // ones: presenter goes from overall 0 to 3 while carts 1000-1999 stand in both halves. A user
    // added without any rights named gets overall 0 and all carts.
    EXPECT_EQ(titles, QStringList({
        "User Added: presenter: overall 0, carts 1000-1999, settings no",
        "Rights Changed: presenter: overall 3, carts 1000-1999, settings no (was overall 0, carts 1000-1999, settings no)",
        "User Added: nocarts: overall -1, carts none, settings no",
        "Rights Changed: nocarts: overall -1, carts none, settings yes (was overall -1, carts none, settings no)",
        "User Added: temp: overall 0, carts all, settings no",
        "User Removed: temp",
        "Password Set: presenter",
    }));
    // The password is in no file the runs wrote: the directory, the registry
    // and its export, the output kept in files.
    ASSERT_TRUE(orvale::platform::RegistryStore::Machine().WriteString(orvale::platform::RegRoot::LocalMachine,
                                                                       "Software\\Halvern", "Station", "Test"));
    // Exporting puts the registry's content on disk as text too, so the scan below covers both
    // forms. It has to run before that scan.
    const ProgramRun exported = orvale::testing::RunProgram("orvale-regedit", {"export", "HKLM", "c:\\registry.reg"});
    EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    // The comparison gives 1 for the users' output and 0 for the events', so the two land in
    // output1.txt and output0.txt.
    for (const ProgramRun* run : {&users, &events})
        orvale::testing::WriteFile(QStringLiteral("c:\\output%1.txt").arg(run == &users), run->out + run->err);
    EXPECT_EQ(FilesHolding({kPassword}), QStringList());
    // The variable belongs to the whole test process, and later tests would otherwise run under
    // this name.
    qunsetenv("ORVALE_USERNAME");
}

// The order of the checks matters: the registry starts without a data location, and the runs that
// must fail for want of one come before the line that writes it.
TEST(DirectoryProgram, HelpAndTheDirectoryFileTheProgramOpens) {
    for (const char* help : {"--help", "-h"}) {
        // A command follows the help switch on purpose: help wins, and the command is not carried
        // out.
        const ProgramRun run = orvale::testing::RunProgram("orvale-directory", {help, "users"});
        EXPECT_EQ(run.exitCode, 0) << help;
        EXPECT_TRUE(run.out.startsWith("usage: orvale-directory")) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains("/Profile="));
        EXPECT_TRUE(run.err.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(MachineRoot() + "/registry.db"));   // --help made nothing

    // A command line that does not read: one line naming the problem, then
    // the usage, before any directory is looked for.
    const struct {
        QStringList arguments;
        // The message without the program's name in front and the line break behind, both of which
        // the loop adds.
        QByteArray line;
    } bad[] = {
        {{}, "no command given"},
        {{"usres"}, "unknown command \"usres\""},
        {{"add-user", "bob", "--overal", "1"}, "unknown right \"--overal\""},
        {{"add-user", "bob", "--overall"}, "the right \"--overall\" needs a value"},
        {{"add-user", "bob", "--overall", "high"}, "\"--overall high\" is not a whole number"},
        {{"set-rights", "bob"}, "set-rights takes NAME and RIGHTS"},
        {{"remove-user"}, "remove-user takes one NAME"},
        {{"users", "bob"}, "users takes no argument"},
        {{"events", "ten"}, "the COUNT of events \"ten\" is not a whole number above 0"},
        {{"/DEBUG=LOUD", "users"}, "unknown switch \"/DEBUG=LOUD\""},
        {{"--file"}, "the switch \"--file\" needs a value"},
    };
    // No run here names a file or a profile. Exit code 2 instead of the 1 seen below for a plain
    // "users" shows that the command line is judged before the directory is looked for.
    for (const auto& c : bad) {
        const ProgramRun run = orvale::testing::RunProgram("orvale-directory", c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.line.data();
        // Matching from the start through the line break leaves no room for extra text before,
        // within or after the problem line.
        EXPECT_TRUE(run.err.startsWith("orvale-directory: " + c.line + "\nusage: orvale-directory ")) << run.err.data();
    }

    // The same command with nothing to say where the directory is: the line reads well, so the
    // code is 1 and the message tells which switch would help.
    ProgramRun run = orvale::testing::RunProgram("orvale-directory", {"users"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("/Profile=NAME")) << run.err.toStdString();
    // The profile is named but has no data location in the registry yet, so the message gives the
    // profile and the tool that can set it.
    run = orvale::testing::RunProgram("orvale-directory", {"/Profile=Studio", "users"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("'Studio'") && run.err.contains("orvale-regedit")) << run.err.toStdString();

    // With the profile's data location the directory is made there, private.
    auto& reg = orvale::platform::RegistryStore::Machine();
    ASSERT_TRUE(reg.WriteString(orvale::platform::RegRoot::LocalMachine,
                                "Software\\Halvern\\Orvale v3\\Profiles\\Studio\\FileLocations", "Data", "c:\\Orvale\\Data"));
    // Both spellings of the switch must lead to the same file. The first run makes it and the
    // second finds it there.
    for (const QStringList& profile : {QStringList{"/Profile=Studio"}, QStringList{"--profile", "Studio"}}) {
        run = orvale::testing::RunProgram("orvale-directory", profile + QStringList{"users"});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    }
    EXPECT_EQ(ModeOf(NativePath(kFile)), 0600u);

    // A file that is not a directory: the message names it and the reason,
    // and the file keeps its mode (the owner-only rule is for the directory).
    ASSERT_TRUE(orvale::testing::WriteFile("c:\\Damaged.db", QByteArray(4096, 'x')));
    ::chmod(QFile::encodeName(NativePath("c:\\Damaged.db")).constData(), 0644);
    run = orvale::testing::RunProgram("orvale-directory", {"--file", "c:\\Damaged.db", "users"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(NativePath("c:\\Damaged.db").toUtf8())) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("not a database")) << run.err.toStdString();
    // Mode 0644 on a real directory file would be tightened on opening, as the next test shows, so
    // an unchanged mode proves that this file was left alone.
    EXPECT_EQ(ModeOf(NativePath("c:\\Damaged.db")), 0644u);

    // A folder given in the file's place is refused by name and left as it was.
    const QString folder = NativePath("c:\\Orvale\\Shared");
    ASSERT_TRUE(QDir().mkpath(folder));
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    run = orvale::testing::RunProgram("orvale-directory", {"--file", "c:\\Orvale\\Shared", "users"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(folder.toUtf8()) && run.err.contains("a folder")) << run.err.toStdString();
    EXPECT_EQ(ModeOf(folder), 0755u);
    // An empty folder shows that no database or side file was made inside it on the way to the
    // refusal.
    EXPECT_TRUE(QDir(folder).isEmpty());
}

// Opening takes away only the rights of other accounts: 0644 becomes 0640, so the group keeps its
// reading right. This differs from a newly made file, which starts at 0600.
TEST(DirectoryProgram, WorldReadableDirectoryIsTightenedOnOpen) {
    ASSERT_EQ(Directory({"add-user", "presenter"}).exitCode, 0);
    const QString native = NativePath(kFile);
    ::chmod(QFile::encodeName(native).constData(), 0644);
    const ProgramRun run = Directory({"/DEBUG", "users"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(ModeOf(native), 0640u);
    EXPECT_TRUE(run.err.contains("mode 0644 changed to 0640")) << run.err.toStdString();
}

// set-password on a terminal: the password is asked twice and never echoed.
class PasswordOnTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        // The test holds the master side, acting as keyboard and screen. O_NOCTTY keeps the
        // terminal from becoming the test process's own controlling terminal.
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        // Access must be granted and the lock released before the other side can be opened by its
        // name, which happens in Run.
        ASSERT_EQ(::grantpt(master_), 0);
        ASSERT_EQ(::unlockpt(master_), 0);
        // The user has to exist first, because set-password for an unknown name ends with 1
        // whatever is typed.
        ASSERT_EQ(Directory({"add-user", "presenter"}).exitCode, 0);
    }
    void TearDown() override {
        // TearDown runs even when SetUp stopped early, and then the member may still hold -1.
        if (master_ >= 0) ::close(master_);
    }
    // Runs set-password with the terminal as standard input, typing each
    // answer once its prompt is shown; returns the exit code.
    int Run(const QList<QByteArray>& answers) {
        QProcess p;
        p.setStandardInputFile(QString::fromLocal8Bit(::ptsname(master_)));
        // waitForReadyRead watches the current read channel only. The prompts come on standard
        // error, so without this line the wait below would not notice them.
        p.setReadChannel(QProcess::StandardError);
        p.start(orvale::testing::ProgramPath("orvale-directory"), {"--file", kFile, "set-password", "presenter"});
        // A result of -1 stands for a run that gave no usable exit code, so it cannot be mistaken
        // for one of the program's own.
        if (!p.waitForStarted(30000)) return -1;
        QByteArray err;
        int prompts = 0;
        for (const QByteArray& answer : answers) {
            // The word is counted in all the text so far: "Password: " brings the count to 1 and
            // "Password again: " to 2. The second answer is thus held back until the second
            // prompt, rather than typed ahead while the terminal might still echo.
            ++prompts;
            while (err.count("Password") < prompts && p.waitForReadyRead(60000)) err += p.readAllStandardError();
            if (::write(master_, answer.constData(), size_t(answer.size())) != answer.size()) return -1;
        }
        p.waitForFinished(60000);
        err_ = err + p.readAllStandardError();
        ::fcntl(master_, F_SETFL, O_NONBLOCK);
        // The master no longer blocks at this point, so the loop ends once everything shown has
        // been read instead of waiting for more.
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(master_, buffer, sizeof buffer)) > 0) shown_.append(buffer, n);
        // After a crash QProcess has no valid exit code to offer, so the exit status is looked at
        // first.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    int master_ = -1;
    QByteArray err_;
    QByteArray shown_;   // what the terminal showed of the typing
};

TEST_F(PasswordOnTerminal, AskedTwiceWithoutEcho) {
    EXPECT_EQ(Run({kPassword.toUtf8() + "\n", kPassword.toUtf8() + "\n"}), 0) << err_.toStdString();
    EXPECT_TRUE(err_.contains("Password: ") && err_.contains("Password again: ")) << err_.toStdString();
    EXPECT_FALSE(shown_.contains(kPassword.toUtf8())) << shown_.toStdString();
    // Checking through a pipe shows that the line break typed on the terminal did not become part
    // of the stored password.
    EXPECT_EQ(Directory({"check-password", "presenter"}, kPassword.toUtf8() + "\n").exitCode, 0);
}

TEST_F(PasswordOnTerminal, TwoDifferentAnswersChangeNothing) {
    EXPECT_EQ(Run({"first-answer\n", "second-answer\n"}), 1);
    EXPECT_TRUE(err_.contains("not the same")) << err_.toStdString();
    // The first answer must not have been stored before the second one was compared with it.
    EXPECT_EQ(Directory({"check-password", "presenter"}, "first-answer\n").exitCode, 1);
}

} // namespace

// A directory file of another account (0600) is named with the system's
// reason, never as damaged nor as a file of some other program, and is left
// as it was.
TEST(DirectoryProgram, AnotherAccountsDirectoryIsNamedWithTheSystemsReason) {
    ASSERT_EQ(Directory({"add-user", "presenter"}).exitCode, 0);
    const QString native = NativePath(kFile);
    const QByteArray before = orvale::testing::ReadFile(native);
    // Giving a file to another account takes a privileged process; where that fails, the test ends
    // here.
    ASSERT_EQ(::chown(QFile::encodeName(native).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(native).constData(), 0600), 0);
    // One command that reads and one that writes: both must fail in the same way, and the second
    // must not add its user.
    for (const QStringList& command : {QStringList{"users"}, QStringList{"add-user", "other"}}) {
        SCOPED_TRACE(command.join(u' ').toStdString());
        const orvale::testing::WithoutFileRightsRun closed = orvale::testing::RunProgramWithoutFileRights(
            QStringLiteral("orvale-directory"), QStringList{"--file", kFile} + command);
        // A filled text means the run could not be made under the needed conditions, so the test
        // is skipped with that reason instead of failing.
        if (!closed.skipped.isEmpty()) GTEST_SKIP() << closed.skipped.toStdString();
        EXPECT_EQ(closed.run.exitCode, 1) << closed.run.err.toStdString();
        EXPECT_TRUE(closed.run.err.contains((native + " cannot be read (Permission denied)").toUtf8()))
            << closed.run.err.toStdString();
        EXPECT_TRUE(closed.run.err.contains("unable to open database file: Permission denied"))
            << closed.run.err.toStdString();
        for (const char* wrong : {"damaged", "not a file of this program"})
            EXPECT_FALSE(closed.run.err.contains(wrong)) << wrong << ": " << closed.run.err.toStdString();
    }
    // The test process itself can still read the file, and comparing every byte also covers the
    // refused add-user.
    EXPECT_EQ(orvale::testing::ReadFile(native), before);
}
