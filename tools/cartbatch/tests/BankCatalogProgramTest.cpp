// BankCatalog3 run as a user runs it, through its command line, on the test's
// machine root.
#include "testsupport/RunProgram.h"
#include "tools/cartbatch/tests/CatalogStation.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvale;
using orvale::testing::kList;
using orvale::testing::LoadedObjects;
using orvale::testing::MachineRoot;
using orvale::testing::NativePath;
using orvale::testing::ProgramRun;
using orvale::testing::ReadFile;

namespace {

ProgramRun Catalog(const QStringList& args) { return orvale::testing::RunProgram(QStringLiteral("BankCatalog3"), args); }

// Runs with XDG_RUNTIME_DIR unset, as from a scheduler or a bare ssh session.
ProgramRun CatalogWithoutSession(const QStringList& args) {
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    const ProgramRun run = Catalog(args);
    if (!saved.isEmpty()) qputenv("XDG_RUNTIME_DIR", saved);
    return run;
}

// Runs `program` (a path) with the environment variables `set` (name, value;
// an empty value unsets it) and puts the old values back after.
ProgramRun CatalogWith(const QString& program, const QList<std::pair<const char*, QByteArray>>& set,
                       const QStringList& args) {
    QList<std::pair<const char*, QByteArray>> saved;
    for (const auto& [name, value] : set) {
        saved.append({name, qgetenv(name)});
        if (value.isEmpty()) qunsetenv(name);
        else qputenv(name, value);
    }
    QProcess process;
    process.start(program, args);
    const ProgramRun run = process.waitForStarted(30000) ? orvale::testing::FinishProgram(process) : ProgramRun{};
    for (const auto& [name, value] : saved) {
        if (value.isEmpty()) qunsetenv(name);
        else qputenv(name, value);
    }
    return run;
}

class BankCatalogProgram : public orvale::testing::CatalogStation {};

TEST(BankCatalogHelp, PrintsUsageAndStartsNothing) {
    for (const char* flag : {"--help", "-h"}) {
        const ProgramRun run = Catalog({flag});
        EXPECT_EQ(run.exitCode, 0) << flag;
        EXPECT_TRUE(run.out.startsWith("Usage: BankCatalog3 /START=<cart> /END=<cart> /FILE=<file>")) << run.out.data();
        for (const char* word : {"/Profile=<name>", "/DEBUG[=MAX|NORMAL|OFF]", "/SEPARATOR=<text>", "1 to the",
                                 "at most 99999"})
            EXPECT_TRUE(run.out.contains(word)) << word;
        EXPECT_TRUE(run.err.isEmpty()) << run.err.data();
    }
    EXPECT_EQ(QDir(MachineRoot()).entryList(QDir::Files), QStringList());   // no registry made
}

TEST_F(BankCatalogProgram, ListsWithATabSeparatorAndWithoutSessionWarnings) {
    AddCart(7, "Jingle", "Voices", 2.5f, 1);
    const ProgramRun run = CatalogWithoutSession({"/START=1", "/END=10", "/FILE=" + kList, "/SEPARATOR=\t", "/SILENT"});
    ASSERT_EQ(run.exitCode, 0) << run.err.data();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.data();   // nothing about XDG_RUNTIME_DIR either
    const QList<QByteArray> lines = ReadFile(kList).split('\n');
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[2], "#Separator: \t\r");
    EXPECT_EQ(lines[5], "7\t\"Jingle\"\t\"Voices\"\t\"\"\t0\t0\t0\t2.5\t0\t2.5\t2.5\t0\t0\t-1\t-1\t\"Ends\"\r");
}

// The list replaces a regular file (through a link, the file it points to)
// only once written; a device or a named pipe is refused and left alone.
TEST_F(BankCatalogProgram, ReplacesOnlyRegularFiles) {
    AddCart(7, "Jingle", "Voices", 2.5f, 1);
    const QString lists = NativePath("c:\\lists");
    ASSERT_TRUE(orvale::testing::WriteFile(lists + "/real.csv", "old list"));
    ASSERT_EQ(::symlink("real.csv", QFile::encodeName(lists + "/link.csv").constData()), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(lists + "/pipe.csv").constData(), 0600), 0);

    const ProgramRun linked = Catalog({"/START=1", "/END=10", "/FILE=" + lists + "/link.csv", "/SILENT"});
    ASSERT_EQ(linked.exitCode, 0) << linked.err.data();
    EXPECT_TRUE(QFileInfo(lists + "/link.csv").isSymLink());
    EXPECT_TRUE(ReadFile(lists + "/real.csv").startsWith("#Software: "));

    const ProgramRun piped = Catalog({"/START=1", "/END=10", "/FILE=" + lists + "/pipe.csv", "/SILENT"});
    EXPECT_EQ(piped.exitCode, 1);
    EXPECT_TRUE(piped.err.contains("Unable to Create the CSV File.\nThe file you are overwriting could not be deleted.\n" +
                                   QFile::encodeName(lists) + "/pipe.csv: Not a regular file, so it is not replaced"))
        << piped.err.data();
    struct stat st;
    ASSERT_EQ(::lstat(QFile::encodeName(lists + "/pipe.csv").constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(QDir(lists).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"link.csv", "pipe.csv", "real.csv"}));   // no temporary left behind
}

// A Cartbank this account may read but not write (here a read-only bind
// mount in a private mount namespace: the tests run as root, and root ignores
// modes) lists every cart.
TEST_F(BankCatalogProgram, AReadOnlyCartbankListsEveryCart) {
    AddCart(7, "Jingle", "Voices", 2.5f, 1);
    AddCart(1500, "Bed", "Music", 30.0f);
    const QString cartbank = NativePath("d:\\Cartbank");
    const QString list = NativePath(kList);
    const auto readOnly = orvale::testing::RunProgramWithReadOnlyFolder(
        cartbank, "BankCatalog3", {"/START=1", "/END=2000", "/FILE=" + list, "/SILENT"});
    if (!readOnly.skipped.isEmpty()) GTEST_SKIP() << readOnly.skipped.toStdString();
    ASSERT_EQ(readOnly.run.exitCode, 0) << readOnly.run.err.data();
    const QByteArray written = ReadFile(list);
    EXPECT_TRUE(written.contains("\n7,\"Jingle\",\"Voices\"")) << written.data();
    EXPECT_TRUE(written.contains("\n1500,\"Bed\",\"Music\"")) << written.data();
}

// A Linux path on the command line names the file it spells, case and all:
// an existing "lower.csv" is not the "Lower.CSV" asked for.
TEST_F(BankCatalogProgram, ALinuxPathIsTakenAsTyped) {
    AddCart(7, "Jingle", "Voices", 2.5f, 1);
    QTemporaryDir lists;
    ASSERT_TRUE(lists.isValid());
    ASSERT_TRUE(orvale::testing::WriteFile(lists.path() + "/lower.csv", "old list"));
    const ProgramRun run = Catalog({"/START=1", "/END=10", "/FILE=" + lists.path() + "/Lower.CSV", "/SILENT"});
    ASSERT_EQ(run.exitCode, 0) << run.err.data();
    EXPECT_EQ(ReadFile(lists.path() + "/lower.csv"), "old list");
    EXPECT_TRUE(ReadFile(lists.path() + "/Lower.CSV").startsWith("#Software: "));
}

TEST_F(BankCatalogProgram, FailureNamesTheLinuxPathAndTheReason) {
    const ProgramRun run = Catalog({"/START=1", "/END=10", "/FILE=c:\\missing\\carts.csv"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Unable to Create the CSV File.\n" +
                                 QFile::encodeName(NativePath("c:\\missing\\carts.csv")) +
                                 ": No such file or directory\n"))
        << run.err.data();
    EXPECT_FALSE(run.err.contains('\r'));
}

// A long list (its records written while the next carts are read) holds
// every cart once and in order: the same records as the list made in short
// pieces, each written after its walk.  Every seventh number holds no cart.
class BankCatalogLongList : public orvale::testing::CatalogStation {
protected:
    static constexpr int kLast = 1100;
    void SetUp() override {
        CatalogStation::SetUp();
        for (int n = 1; n <= kLast; ++n)
            if (n % 7 != 0)
                AddCart(n, QStringLiteral("Long list title %1 with \"quotes\" and Caf\u00e9").arg(n),
                        QStringLiteral("Artiste number %1 of the long list").arg(n % 97), 30.0f + float(n) * 0.25f,
                        int16_t(1 << (n % 4)));
    }
    // The records of a list: what follows its column line.
    static QByteArray Records(const QByteArray& list) {
        const qsizetype columns = list.indexOf("\nCartNo,");
        return columns < 0 ? QByteArray() : list.mid(list.indexOf('\n', columns + 1) + 1);
    }
};

TEST_F(BankCatalogLongList, HoldsEveryCartOnceAndInOrder) {
    const QString whole = NativePath("c:\\lists\\whole.csv");
    const ProgramRun run = Catalog({"/START=1", "/END=2000", "/FILE=" + whole, "/SILENT"});
    ASSERT_EQ(run.exitCode, 0) << run.err.data();
    QByteArray pieces;
    for (int first = 1; first <= kLast; first += 100) {
        const ProgramRun piece = Catalog({QStringLiteral("/START=%1").arg(first),
                                          QStringLiteral("/END=%1").arg(first + 99), "/FILE=" + kList, "/SILENT"});
        ASSERT_EQ(piece.exitCode, 0) << piece.err.data();
        pieces += Records(ReadFile(kList));
    }
    const QByteArray records = Records(ReadFile(whole));
    EXPECT_EQ(records.count('\n'), kLast - kLast / 7);
    EXPECT_TRUE(records.startsWith("1,\"Long list title 1 with \"\"quotes\"\" and Caf")) << records.left(80).data();
    EXPECT_TRUE(records == pieces) << "the whole list and its pieces differ";
}

// A write that fails partway through a long list is reported; the old list
// stays as it was and no temporary file is left.
TEST_F(BankCatalogLongList, AFailedWritePartwayIsReported) {
    const QString lists = NativePath("c:\\lists");
    ASSERT_TRUE(orvale::testing::WriteFile(NativePath(kList), "old list"));
    // The list is written to a file without a name until it is whole: the
    // writes are failed by its folder.
    const ProgramRun run = orvale::testing::RunProgramWithFailingWrites(
        {lists + "/", 2, 28 /* ENOSPC */, false}, QStringLiteral("BankCatalog3"),
        {"/START=1", "/END=2000", "/FILE=" + kList, "/SILENT"});
    EXPECT_EQ(run.exitCode, 1) << run.err.data();
    EXPECT_TRUE(run.err.contains("Unable to write the CSV File.")) << run.err.data();
    EXPECT_TRUE(run.err.contains("No space left on device")) << run.err.data();
    EXPECT_EQ(ReadFile(NativePath(kList)), "old list");
    EXPECT_EQ(QDir(lists).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"carts.csv"});
}

// A cart number outside the Cartbank, or one not given, is a bad command
// line: the line names it (with the valid range), then the usage.
TEST_F(BankCatalogProgram, RangeValuesOutsideTheCartbankAreRefused) {
    const struct {
        QStringList arguments;
        int status;
        QByteArray line;
    } cases[] = {
        {{"/START=0", "/END=10"}, 2,
         "BankCatalog3: \"/START=0\" is not a cart number: cart numbers run from 1 to 2000\nUsage: BankCatalog3 /START="},
        {{"/START=1", "/END=100000"}, 2, "\"/END=100000\" is not a cart number: cart numbers run from 1 to 2000\n"},
        {{"/START=abc", "/END=10"}, 2, "\"/START=abc\" is not a cart number: cart numbers run from 1 to 2000\n"},
        {{"/END=10"}, 2, "BankCatalog3: the switch \"/START=<cart>\" is missing\nUsage: BankCatalog3 /START="},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Catalog(c.arguments + QStringList{"/FILE=" + kList, "/SILENT"});
        EXPECT_EQ(run.exitCode, c.status) << run.err.data();
        EXPECT_TRUE(run.err.contains(c.line)) << run.err.data();
        EXPECT_FALSE(QFileInfo::exists(NativePath(kList)));
    }
}

// A listing that shows nothing (unattended, or without a display) loads
// neither the window system nor a sound library; on a display the program
// hands the run to its window build, which shows the completion message.
TEST_F(BankCatalogProgram, OnlyARunOnADisplayLoadsTheWindowLibraries) {
    AddCart(7, "Jingle", "Voices", 2.5f, 1);
    const QString record = MachineRoot() + "/loader";
    const QByteArray recordPath = QFile::encodeName(record);
    const struct {
        QByteArray display;
        QStringList extra;
        bool windows;
    } cases[] = {
        {":0", {"/SILENT"}, false},
        {"", {}, false},
        {":0", {}, true},
    };
    for (const auto& c : cases) {
        for (const QFileInfo& old : QDir(MachineRoot()).entryInfoList({"loader.*"})) QFile::remove(old.filePath());
        QFile::remove(NativePath(kList));
        // The window build runs on Qt's offscreen platform: the test needs no
        // X server, and the message goes to stderr.
        const ProgramRun run = CatalogWith(orvale::testing::ProgramPath("BankCatalog3"),
                                           {{"DISPLAY", c.display}, {"WAYLAND_DISPLAY", {}},
                                            {"QT_QPA_PLATFORM", "offscreen"}, {"LD_DEBUG", "files"},
                                            {"LD_DEBUG_OUTPUT", recordPath}},
                                           QStringList{"/START=1", "/END=10", "/FILE=" + kList} + c.extra);
        ASSERT_EQ(run.exitCode, 0) << c.display.data() << c.extra.join(' ').toStdString() << run.err.data();
        EXPECT_TRUE(ReadFile(NativePath(kList)).contains("\n7,\"Jingle\",\"Voices\""));
        EXPECT_EQ(c.extra.isEmpty(), run.err.contains("Bank Catalog")) << run.err.data();   // the completion message
        const QByteArray loaded = LoadedObjects(record);
        ASSERT_TRUE(loaded.contains("libQt6Core")) << "no loader record";
        EXPECT_EQ(loaded.contains("libQt6Widgets"), c.windows) << c.display.data();
        if (c.windows) continue;
        for (const char* library : {"libQt6Gui", "libQt6Widgets", "libQt6PrintSupport", "libX11", "libGL", "libEGL",
                                    "libxcb", "libfontconfig", "libsndfile", "libmpg123", "libmp3lame", "libtwolame",
                                    "libsoxr", "libtag", "libportaudio", "libav"})
            EXPECT_FALSE(loaded.contains(library)) << library;
    }
}

// Without its window build beside it, a run that needs one says so and fails.
TEST_F(BankCatalogProgram, AMissingWindowBuildIsNamed) {
    const QString bin = MachineRoot() + "/alone/bin";
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(QFile::copy(orvale::testing::ProgramPath("BankCatalog3"), bin + "/BankCatalog3"));
    const ProgramRun run = CatalogWith(bin + "/BankCatalog3", {{"DISPLAY", ":0"}},
                                       {"/START=1", "/END=10", "/FILE=" + kList});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("cannot start the window program " +
                                 QFile::encodeName(MachineRoot()) + "/alone/libexec/orvale/BankCatalog3: No such file"))
        << run.err.data();
    EXPECT_FALSE(QFileInfo::exists(NativePath(kList)));
}

// A machine that was never set up, and a mistyped profile, say what is
// missing and what to do.  Without a display nobody answers, so nothing is
// asked (no search is offered) and nothing is set up on the way.
TEST(BankCatalogSetup, MissingSetupIsExplained) {
    const ProgramRun bare = Catalog({"/START=1", "/END=10", "/FILE=c:\\carts.csv"});
    EXPECT_EQ(bare.exitCode, 1);
    EXPECT_FALSE(bare.err.contains("search for existing Orvale System Files?")) << bare.err.data();
    EXPECT_TRUE(bare.err.contains("The workstation profile 'Profile1' is not set up on this machine")) << bare.err.data();
    EXPECT_TRUE(bare.err.contains("orvale-regedit import")) << bare.err.data();
    // It names the example registry beside the programs and what the search
    // for an existing station's files found, and leaves no registry behind.
    EXPECT_TRUE(bare.err.contains("share/orvale/station.reg.example for one")) << bare.err.data();
    EXPECT_TRUE(bare.err.contains("The search for existing system files found none")) << bare.err.data();
    EXPECT_EQ(QDir(MachineRoot()).entryList({"registry.db*"}, QDir::Files), QStringList()) << bare.err.data();

    platform::RegistryStore::Machine().WriteString(platform::RegRoot::LocalMachine,
                                                   cOrvale3Settings::ProfileKey("Studio") + "\\FileLocations",
                                                   "Data", "d:\\Data");
    const ProgramRun typo = Catalog({"/START=1", "/END=10", "/FILE=c:\\carts.csv", "/Profile=Stduio"});
    EXPECT_EQ(typo.exitCode, 1);
    EXPECT_TRUE(typo.err.contains("'Stduio' is not set up")) << typo.err.data();
    EXPECT_TRUE(typo.err.contains("with /Profile=<name>: Studio.")) << typo.err.data();
}

} // namespace
