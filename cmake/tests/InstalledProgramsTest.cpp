// The installed programs as a station's accounts start them: the prefix
// somewhere of its own, a symbolic link to a program in another folder (or a
// link to such a link), a relative path, a name found on PATH.  Each way must
// behave as the program started by its full path: its audio modules, its
// example registry and its libraries found from where it really lies.
#include "components/audio/tests/AudioFixtures.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include "tools/bankloader/demo/DemoImportFiles.h"
#include "tools/bankloader/demo/DemoImportStation.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using namespace orvale;
using namespace orvale::testing;

namespace {

// The prefix the install check installed into, beside the test programs.
QString Prefix() { return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../install-check"); }

// Runs `command` (a program and its arguments) through env(1), so that PATH,
// the working folder and the environment are those of the run, as a shell
// would start it.
ProgramRun RunThroughEnv(const QString& folder, const QStringList& settings, const QStringList& command) {
    QProcess process;
    process.start("env", QStringList{"-C", folder} + settings + command);
    if (!process.waitForStarted(30000)) return {};
    process.closeWriteChannel();
    return FinishProgram(process);
}

bool Link(const QString& target, const QString& link) {
    return QDir().mkpath(QFileInfo(link).absolutePath()) && QFile::link(target, link);
}

struct InstalledPrograms : ::testing::Test {
    void SetUp() override {
        qputenv("ORVALE_USERNAME", "editor");
        ASSERT_TRUE(QFileInfo::exists(Prefix() + "/bin/BankLoader3")) << "no install in " << Prefix().toStdString();
        demo::tyImportStation station;
        station.NumberCarts = 100;
        ASSERT_TRUE(demo::MakeImportStation(station));
        ASSERT_TRUE(demo::WriteToneMp3("c:\\in\\Song.mp3", 1.0, 440, "Song", "Band", ""));
        ASSERT_TRUE(demo::WriteToneWav("c:\\in\\tone.wav", 1.0, 1000));
        const QString made = audio::runTool("ffmpeg", {"-v", "error", "-y", "-i", NativePath("c:\\in\\tone.wav"), "-c:a",
                                                       "wmav2", "-b:a", "128k", NativePath("c:\\in\\Song.wma")});
        ASSERT_TRUE(made.isEmpty()) << made.toStdString();
    }
    void TearDown() override { qunsetenv("ORVALE_USERNAME"); }
};

TEST_F(InstalledPrograms, StartedThroughLinksRelativePathsAndPathTheyImportAsFromTheirOwnPath) {
    // /usr/local/bin/BankLoader3 -> <prefix>/bin/BankLoader3, and a second
    // link, by a relative target, to that link.
    const QString links = MachineRoot() + "/usr/local";
    ASSERT_TRUE(Link(Prefix() + "/bin/BankLoader3", links + "/bin/BankLoader3"));
    ASSERT_TRUE(Link("../bin/BankLoader3", links + "/sbin/loader"));
    const QString path = links + "/bin:" + qEnvironmentVariable("PATH");
    const struct {
        const char* way;
        QString folder;
        QStringList settings;
        QString program;
    } ways[] = {
        {"its full path", MachineRoot(), {}, Prefix() + "/bin/BankLoader3"},
        {"a link in another folder", MachineRoot(), {}, links + "/bin/BankLoader3"},
        {"a link to a link", MachineRoot(), {}, links + "/sbin/loader"},
        {"a relative path through a link", links + "/bin", {}, "../sbin/loader"},
        {"PATH", MachineRoot(), {"PATH=" + path}, "BankLoader3"},
    };
    int cart = 1;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        const QStringList arguments = {"/FILES=c:\\in\\Song.mp3|c:\\in\\Song.wma", QString("/START=%1").arg(cart),
                                       "/SILENT"};
        const ProgramRun run = RunThroughEnv(way.folder, way.settings, QStringList{way.program} + arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err.data();
        EXPECT_TRUE(run.out.contains(QString("c:\\in\\Song.mp3 -> cart %1: imported\r\n").arg(cart).toUtf8()))
            << run.out.data() << run.err.data();
        EXPECT_TRUE(run.out.contains(QString("c:\\in\\Song.wma -> cart %1: imported\r\n").arg(cart + 1).toUtf8()))
            << run.out.data();
        EXPECT_GT(audio::readSignal(NativePath(QString("d:\\Cartbank\\Carts0\\OVL%1.WAV").arg(cart + 1, 5, 10, QChar('0'))))
                      .frames(),
                  0);
        cart += 2;
    }

    // On a display the listing hands the run to its window build in
    // libexec/orvale, and the example registry the start-up advice names is
    // the prefix's (on a machine root with nothing set up).
    ASSERT_TRUE(Link(Prefix() + "/bin/BankCatalog3", links + "/bin/BankCatalog3"));
    ASSERT_TRUE(QDir().mkpath(MachineRoot() + "/empty"));
    const ProgramRun bare =
        RunThroughEnv(MachineRoot(), {"ORVALE_ROOT=" + MachineRoot() + "/empty", "PATH=" + path, "DISPLAY=:0"},
                      {"BankCatalog3", "/START=1", "/END=1", "/FILE=c:\\carts.csv"});
    EXPECT_EQ(bare.exitCode, 1) << bare.err.data();
    EXPECT_TRUE(bare.err.contains((Prefix() + "/share/orvale/station.reg.example for one").toUtf8())) << bare.err.data();
}

// A copy of the install whose library folder lacks a module, or holds a
// damaged one: the file that needed it is not imported, and the reason is
// the module's path and the loader's words, not its audio format.
TEST_F(InstalledPrograms, AModuleThatCannotBeLoadedIsNamedWithItsPathAndTheReason) {
    const struct {
        const char* what;
        const char* module;     // missing, or damaged when `damaged`
        bool damaged;
        const char* file;
        const char* reason;
    } cases[] = {
        {"the codec module is missing", "liborvale_codecs.so", false, "c:\\in\\Song.mp3",
         "liborvale_codecs.so: cannot open shared object file: No such file or directory"},
        {"the Windows Media module is damaged", "liborvale_ffmpeg.so", true, "c:\\in\\Song.wma",
         "liborvale_ffmpeg.so: invalid ELF header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString copy = MachineRoot() + "/copy-" + c.module;
        ASSERT_TRUE(QDir().mkpath(copy + "/bin") && QDir().mkpath(copy + "/lib"));
        ASSERT_TRUE(QFile::copy(Prefix() + "/bin/BankLoader3", copy + "/bin/BankLoader3"));
        for (const QFileInfo& library : QDir(Prefix() + "/lib").entryInfoList({"*.so*"}, QDir::Files)) {
            if (library.fileName() == c.module) continue;
            ASSERT_TRUE(QFile::link(library.absoluteFilePath(), copy + "/lib/" + library.fileName()));
        }
        if (c.damaged) ASSERT_TRUE(WriteFile(copy + "/lib/" + c.module, QByteArray(4096, 'x')));
        const ProgramRun run = RunThroughEnv(
            MachineRoot(), {}, {copy + "/bin/BankLoader3", QString("/FILES=%1|c:\\in\\tone.wav").arg(c.file), "/SILENT"});
        EXPECT_EQ(run.exitCode, 1) << run.err.data();
        const QString reason = QString("BankLoader3: %1: not imported: ").arg(c.file);
        EXPECT_TRUE(run.err.contains(reason.toUtf8())) << run.err.data();
        EXPECT_TRUE(run.err.contains((copy + "/lib/" + c.reason).toUtf8())) << run.err.data();
        EXPECT_FALSE(run.err.contains("audio format could not be read")) << run.err.data();
        EXPECT_TRUE(run.out.contains("c:\\in\\tone.wav -> cart ")) << run.out.data();
    }
}

} // namespace
