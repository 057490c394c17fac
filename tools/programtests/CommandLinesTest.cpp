// Every program of the pack as a process, as a station engineer meets it on
// a terminal: --help gives the usage and the exit statuses and starts
// nothing; a command line that does not read (and a window program started
// without a display) ends with status 2, one line naming the problem after
// the program's name, then the usage.
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <optional>

using namespace orvale::testing;

namespace {

const char* const kPrograms[] = {
    "BankLoader3",        "BankCatalog3",       "BankCaptionLoader3", "BankCaptionShifter3",
    "BankCaptionSqueeze3", "BankJoiner3",       "BankUnjoiner3",      "RundownIntake3",
    "RundownOutput3",     "FeedBuilder3",       "RundownSoundMover3", "orvale-regedit",
    "orvale-directory",   "orvale-stationdb",   "orvale-demo-station", "orvale-demo-import-files",
    "orvale-demo-playout",
};

// Unsets a variable of the environment for as long as it lives.
class Unset {
public:
    explicit Unset(const char* name) : name_(name) {
        if (qEnvironmentVariableIsSet(name)) saved_ = qgetenv(name);
        qunsetenv(name);
    }
    ~Unset() {
        if (saved_) qputenv(name_, *saved_);
    }
    Unset(const Unset&) = delete;
    Unset& operator=(const Unset&) = delete;

private:
    const char* name_;
    std::optional<QByteArray> saved_;
};

// What is wrong with a refusal on stderr: it must be "<program>: <line>",
// then the usage of that program; empty when it is so.
QString RefusalFault(const char* program, const ProgramRun& run, const QByteArray& line) {
    const QByteArray first = QByteArray(program) + ": " + line;
    if (run.exitCode != 2) return QStringLiteral("exit status %1").arg(run.exitCode);
    const qsizetype at = run.err.indexOf(first);
    if (at < 0) return QStringLiteral("no line \"%1\"").arg(QString::fromUtf8(first));
    const qsizetype end = run.err.indexOf('\n', at);
    const QByteArray next = end < 0 ? QByteArray() : run.err.mid(end + 1);
    if (!next.toLower().startsWith("usage: " + QByteArray(program).toLower() + ' '))
        return QStringLiteral("no usage after the line, but: ") + QString::fromUtf8(next.left(80));
    return {};
}

TEST(ProgramHelp, EveryProgramGivesItsUsageAndExitStatusesAndStartsNothing) {
    const auto everything = [] {
        QStringList all;
        for (QDirIterator it(MachineRoot(), QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            all << it.next();
        return all;
    };
    const QStringList before = everything();
    for (const char* program : kPrograms) {
        SCOPED_TRACE(program);
        const ProgramRun run = RunProgram(QString::fromLatin1(program), {QStringLiteral("--help")});
        EXPECT_EQ(run.exitCode, 0) << run.err.data();
        EXPECT_TRUE(run.out.toLower().startsWith("usage: " + QByteArray(program).toLower() + ' ')) << run.out.data();
        // the three statuses, each with what it means
        static const QRegularExpression statuses(QStringLiteral("Exit (status:|code) 0 .+[;,]\\s+1 .+[;,]\\s+2 for a "),
                                                 QRegularExpression::DotMatchesEverythingOption);
        EXPECT_TRUE(statuses.match(QString::fromLocal8Bit(run.out)).hasMatch()) << run.out.data();
    }
    EXPECT_EQ(everything(), before);   // nothing was made
}

TEST(ProgramCommandLines, ABadCommandLineIsNamedThenTheUsage) {
    const struct {
        const char* program;
        QStringList arguments;
        QByteArray line;
    } cases[] = {
        {"orvale-regedit", {"imprt", "x.reg"}, "unknown command \"imprt\"\n"},
        {"orvale-directory", {"usres"}, "unknown command \"usres\"\n"},
        {"orvale-directory", {"add-user", "bob", "--overal", "1"}, "unknown right \"--overal\"\n"},
        {"orvale-stationdb", {"craete", "x.mdb"}, "unknown command craete\n"},
        {"orvale-demo-station", {"--frce"}, "unknown argument \"--frce\"\n"},
        {"orvale-demo-import-files", {}, "no FOLDER given\n"},
        {"orvale-demo-playout", {"/CARTS=7"}, "\"/CARTS=7\" is not two cart numbers"},
        {"BankLoader3", {"/FILSE=a.wav", "/SILENT"}, "unknown switch \"/FILSE=a.wav\"\n"},
        {"BankCatalog3", {"/START=1", "/END=5", "/SILENT"}, "the switch \"/FILE=<file>\" is missing\n"},
        {"BankCatalog3", {"/START=1", "/END=5", "/FILE=c:\\x.csv", "/SILENT", "/DEBUG=LOUD"},
         "\"/DEBUG=LOUD\" is not a value of the switch \"/DEBUG\": it takes MAX, NORMAL, MEDIUM, OFF, NONE\n"},
        {"BankCaptionLoader3", {"/AUTORUN"}, "the switch \"/AUTORUN\" needs \"/FILE\" as well\n"},
        {"RundownIntake3", {"/AUTO", "/QUIT", "/DEBUG=loud"}, "\"/DEBUG=loud\" is not a value of the switch"},
        {"RundownOutput3", {"/export=a.xml", "/import=b.xml"},
         "the switches \"/export\" and \"/import\" are alternatives: give one of them\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.arguments.join(' ').toStdString());
        const ProgramRun run = RunProgram(QString::fromLatin1(c.program), c.arguments);
        EXPECT_EQ(RefusalFault(c.program, run, c.line), QString()) << run.err.data();
    }
    // nothing was made or exported
    EXPECT_FALSE(QDir(MachineRoot()).exists(QStringLiteral("drives/c/x.csv")));
}

TEST(ProgramCommandLines, AWindowProgramWithoutADisplaySaysSoThenTheUsage) {
    const Unset display("DISPLAY"), wayland("WAYLAND_DISPLAY"), platform("QT_QPA_PLATFORM");
    const QByteArray noDisplay =
        "there is no display to show the window on (DISPLAY and WAYLAND_DISPLAY are not set); run it on a display";
    const struct {
        const char* program;
        QStringList arguments;
        QByteArray end;   // what the line says after noDisplay
    } cases[] = {
        {"BankCaptionShifter3", {}, "\n"},
        {"BankCaptionSqueeze3", {}, "\n"},
        {"BankJoiner3", {}, "\n"},
        {"BankUnjoiner3", {}, "\n"},
        {"FeedBuilder3", {}, "\n"},
        {"RundownSoundMover3", {}, "\n"},
        {"RundownIntake3", {}, " or unattended, with /AUTO /QUIT\n"},
        // /SILENT quiets the log import's window but leaves it open: alone it
        // would wait unseen for ever
        {"RundownIntake3", {"/SILENT"}, " or unattended, with /AUTO /QUIT\n"},
        {"RundownOutput3", {"/overwrite"}, " or unattended, with /export or /import\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.arguments.join(' ').toStdString());
        const ProgramRun run = RunProgram(QString::fromLatin1(c.program), c.arguments);
        EXPECT_EQ(RefusalFault(c.program, run, noDisplay + c.end), QString()) << run.err.data();
    }
}

} // namespace
