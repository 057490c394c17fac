// BankLoader3 run as a user runs it from a terminal.
#include "cartbank/cHardDiskItem.h"
#include "components/audio/tests/AudioFixtures.h"
#include "cartbank/wav/MultimediaAPI.h"
#include "engine/core/iPlaySysAudio.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "tools/bankloader/CBLoader.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/common/frame/frmSplash.h"
#include "tools/common/program/ToolProgram.h"
#include <QDir>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cmath>
#include "components/zip/ZipControl.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include "tools/bankloader/demo/DemoImportFiles.h"
#include "tools/bankloader/demo/DemoImportStation.h"
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace orvale;
using namespace orvale::testing;

namespace {

struct BankLoaderProgram : ::testing::Test {
    void SetUp() override { qputenv("ORVALE_USERNAME", "editor"); }
    void TearDown() override { qunsetenv("ORVALE_USERNAME"); }
};

TEST_F(BankLoaderProgram, HelpNamesTheSwitches) {
    const ProgramRun run = RunProgram("BankLoader3", {"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.startsWith("Usage: BankLoader3 [/FILES=<file>|<file>... [/START=<cart>] [/SILENT]]"))
        << run.out.data();
}

// A login name the station directory does not hold is named, not replaced
// by a default user without a word.
TEST_F(BankLoaderProgram, AUserMissingFromTheDirectoryIsNamed) {
    demo::tyImportStation station;
    ASSERT_TRUE(demo::MakeImportStation(station));
    ASSERT_TRUE(demo::WriteToneWav("c:\\in\\a.wav", 1.0, 880));
    qputenv("ORVALE_USERNAME", "alice");
    const ProgramRun run = RunProgram("BankLoader3", {"/FILES=c:\\in\\a.wav", "/SILENT"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("the login was refused: \"alice\" is not one of its users")) << run.err.data();
    EXPECT_FALSE(run.out.contains("imported")) << run.out.data();
}

TEST_F(BankLoaderProgram, ImportsFilesUnattended) {
    demo::tyImportStation station;
    station.NumberCarts = 100;
    ASSERT_TRUE(demo::MakeImportStation(station));
    ASSERT_TRUE(demo::WriteToneMp3("c:\\in\\Song.mp3", 1.0, 440, "Song", "Band", ""));
    ASSERT_TRUE(demo::WriteToneWav("c:\\in\\0042 Ident.wav", 1.0, 880));
    const ProgramRun run =
        RunProgram("BankLoader3", {"/FILES=c:\\in\\Song.mp3|c:\\in\\0042 Ident.wav", "/START=7", "/SILENT"});
    EXPECT_EQ(run.exitCode, 0) << run.err.data();
    EXPECT_TRUE(run.out.contains("c:\\in\\Song.mp3 -> cart 7: imported\r\n")) << run.out.data();
    EXPECT_TRUE(run.out.endsWith("Importing 'c:\\in\\0042 Ident.wav' into cart 8...OK\r\n"
                                 "c:\\in\\0042 Ident.wav -> cart 8: imported\r\nFinished!\r\n"))
        << run.out.data();
    EXPECT_FALSE(ReadFile("d:\\Cartbank\\Carts0\\OVL00007.WAV").isEmpty());
    EXPECT_FALSE(ReadFile("d:\\Cartbank\\Carts0\\OVL00008.WAV").isEmpty());
}

// Each file of an unattended run ends with its outcome; a file that cannot be
// imported is named on stderr with the reason and the files after it are
// still tried.  Refused command lines end at once with status 2.
TEST_F(BankLoaderProgram, EachCommandLineEndsWithItsTrueStatus) {
    demo::tyImportStation station;
    station.NumberCarts = 100;
    ASSERT_TRUE(demo::MakeImportStation(station));
    ASSERT_TRUE(demo::WriteToneWav("c:\\in\\a.wav", 1.0, 880));
    ASSERT_TRUE(demo::WriteToneWav("c:\\in\\b.wav", 1.0, 660));
    ASSERT_TRUE(demo::WriteToneWav("c:\\in\\c.wav", 1.0, 440));
    ASSERT_TRUE(WriteFile("c:\\in\\x.flac", "fLaC not really"));
    ASSERT_TRUE(WriteFile("c:\\in\\run.sh", "#!/bin/sh\nexit 0\n"));
    const auto zipped = [](const QString& zipFile, const QString& items) {
        components::ZipControl zip;
        zip.ZIPFile = zipFile;
        zip.ItemList = items;
        zip.Run(components::ZipControl::ActionAdd);
        return zip.ErrorCode == 0;
    };
    // a transport file with the cart's record and no audio
    ASSERT_TRUE(WriteFile("c:\\in\\OVL00005.LST", QByteArray(300, ' ')));
    ASSERT_TRUE(zipped("c:\\in\\silent.zip", "\"c:\\in\\OVL00005.LST\""));
    // a transport file whose audio's header says 7 bits per sample
    ASSERT_TRUE(demo::WriteToneWav("c:\\in\\OVL00006.WAV", 1.0, 440));
    QByteArray wave = ReadFile("c:\\in\\OVL00006.WAV");
    ASSERT_EQ(wave.mid(12, 4), "fmt ");
    wave[34] = 7;
    ASSERT_TRUE(WriteFile("c:\\in\\OVL00006.WAV", wave));
    ASSERT_TRUE(WriteFile("c:\\in\\OVL00006.LST", QByteArray(300, ' ')));
    ASSERT_TRUE(zipped("c:\\in\\odd.zip", "\"c:\\in\\OVL00006.WAV\" \"c:\\in\\OVL00006.LST\""));
    const struct {
        QStringList arguments;
        int status;
        QStringList out;   // lines the results must hold
        QStringList err;   // lines stderr must hold
        QStringList carts = {};   // carts whose audio must be there afterwards
    } cases[] = {
        {{"/FILES=c:\\in\\a.wav|c:\\in\\missing.wav|c:\\in\\b.wav", "/START=10", "/SILENT"}, 1,
         {"c:\\in\\a.wav -> cart 10: imported", "c:\\in\\b.wav -> cart 12: imported"},
         {"BankLoader3: c:\\in\\missing.wav: not imported: the file does not exist"}, {"10", "12"}},
        {{"/FILES=c:\\in", "/SILENT"}, 1, {}, {"BankLoader3: c:\\in: not imported: it is a folder, not a file"}},
        {{"/FILES=c:\\in\\x.flac|c:\\in\\run.sh", "/SILENT"}, 1, {},
         {"BankLoader3: c:\\in\\x.flac: not imported: not a kind of file that can be imported",
          "BankLoader3: c:\\in\\run.sh: not imported: not a kind of file that can be imported"}},
        {{"/FILES=c:\\in\\silent.zip", "/START=20", "/SILENT"}, 1, {},
         {"BankLoader3: c:\\in\\silent.zip: not imported: The Transport File holds no audio for its cart (no OVL00005.WAV)"}},
        {{"/FILES=c:\\in\\odd.zip", "/START=21", "/SILENT"}, 1, {},
         {"BankLoader3: c:\\in\\odd.zip: not imported: The Transport File's audio is a damaged WAV file: its format says 7 "
          "bits per sample"}},
        // the numbering never starts over at the first cart
        {{"/FILES=c:\\in\\a.wav|c:\\in\\b.wav|c:\\in\\c.wav", "/START=99", "/SILENT"}, 1,
         {"c:\\in\\a.wav -> cart 99: imported", "c:\\in\\b.wav -> cart 100: imported"},
         {"BankLoader3: c:\\in\\c.wav: not imported: no cart to go into"}, {"99", "100"}},
        {{"/FILES=c:\\in\\a.wav", "/START=101", "/SILENT"}, 2, {},
         {"BankLoader3: \"/START=101\" is not a cart number: cart numbers run from 1 to 100"}},
        {{"/FILES=c:\\in\\a.wav", "/START=0", "/SILENT"}, 2, {},
         {"BankLoader3: \"/START=0\" is not a cart number: cart numbers run from 1 to 100"}},
        {{"/FILES=c:\\in\\a.wav", "/START=abc", "/SILENT"}, 2, {},
         {"BankLoader3: \"/START=abc\" is not a cart number: cart numbers run from 1 to 100"}},
        {{"/FILE=c:\\in\\a.wav", "/SILENT"}, 2, {}, {"BankLoader3: unknown switch \"/FILE=c:\\in\\a.wav\""}},
        {{"/FILES=", "/SILENT"}, 2, {}, {"BankLoader3: the switch \"/FILES\" needs a value"}},
        {{"/SILENT"}, 2, {}, {"BankLoader3: the switch \"/SILENT\" needs \"/FILES\" as well"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ProgramRun run = RunProgram("BankLoader3", c.arguments);
        EXPECT_EQ(run.exitCode, c.status) << run.err.data();
        const QString out = QString::fromLocal8Bit(run.out), err = QString::fromLocal8Bit(run.err);
        for (const QString& line : c.out) EXPECT_TRUE(out.contains(line)) << line.toStdString() << "\n" << run.out.data();
        for (const QString& line : c.err) EXPECT_TRUE(err.contains(line)) << line.toStdString() << "\n" << run.err.data();
        if (c.status == 2) EXPECT_TRUE(err.contains("\nUsage: BankLoader3 ")) << run.err.data();
        for (const QString& cart : c.carts)
            EXPECT_FALSE(ReadFile(QString("d:\\Cartbank\\Carts0\\OVL%1.WAV").arg(cart.toInt(), 5, 10, QChar('0'))).isEmpty())
                << cart.toStdString();
    }
    EXPECT_TRUE(ReadFile("d:\\Cartbank\\Carts0\\OVL00001.WAV").isEmpty());   // nothing went to the first cart
}

// The codec libraries are a module loaded with the first audio: an import
// that decodes an MP3 loads it and works; a program without the module
// beside it refuses the MP3 with its reason, without a crash, and still
// copies the WAV file, which needs no codec.
TEST_F(BankLoaderProgram, TheCodecModuleLoadsWithTheFirstAudioAndItsAbsenceIsAnError) {
    demo::tyImportStation station;
    station.NumberCarts = 100;
    ASSERT_TRUE(demo::MakeImportStation(station));
    ASSERT_TRUE(demo::WriteToneMp3("c:\\in\\Song.mp3", 1.0, 440, "Song", "Band", ""));
    ASSERT_TRUE(demo::WriteToneWav("c:\\in\\Ident.wav", 1.0, 880));
    const QStringList arguments = {"/FILES=c:\\in\\Song.mp3|c:\\in\\Ident.wav", "/START=7", "/SILENT"};
    const LoaderRecordRun run = RunProgramRecordingLoads("BankLoader3", arguments);
    EXPECT_EQ(run.run.exitCode, 0) << run.run.err.data();
    EXPECT_TRUE(run.run.out.contains("c:\\in\\Song.mp3 -> cart 7: imported\r\n")) << run.run.out.data();
    for (const char* library : {"liborvale_codecs.so", "libmpg123", "libsndfile"})
        EXPECT_TRUE(run.loaded.contains(library)) << library;
    EXPECT_GT(audio::readSignal(NativePath("d:\\Cartbank\\Carts0\\OVL00007.WAV")).frames(), 0);

    const QString bin = MachineRoot() + "/alone/bin";
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(QFile::copy(ProgramPath("BankLoader3"), bin + "/BankLoader3"));
    QProcess alone;
    alone.start(bin + "/BankLoader3", {"/FILES=c:\\in\\Song.mp3|c:\\in\\Ident.wav", "/START=20", "/SILENT"});
    ASSERT_TRUE(alone.waitForStarted(30000));
    const ProgramRun without = FinishProgram(alone);
    EXPECT_EQ(without.exitCode, 1) << without.err.data();
    // The module is named with the path it was looked for at and the
    // loader's reason, not taken for the file's format.
    EXPECT_TRUE(without.err.contains(("BankLoader3: c:\\in\\Song.mp3: not imported: Audio cannot be decoded or encoded: " +
                                      MachineRoot() + "/alone/lib/liborvale_codecs.so: cannot open shared object file")
                                         .toUtf8()))
        << without.err.data();
    EXPECT_TRUE(QRegularExpression("c:\\\\in\\\\Ident.wav -> cart \\d+: imported\r\n").match(QString::fromUtf8(without.out)).hasMatch())
        << without.out.data();
}

// A Windows Media file (made by ffmpeg's encoder) goes into its cart with its
// length and pitch; a damaged one is reported as not imported and the file
// after it still goes in.
TEST_F(BankLoaderProgram, WindowsMediaFilesAreImportedAndADamagedOneEndsNothing) {
    demo::tyImportStation station;
    station.NumberCarts = 100;
    ASSERT_TRUE(demo::MakeImportStation(station));
    ASSERT_TRUE(demo::WriteToneWav("c:\\in\\tone.wav", 2.0, 1000));
    const QString made = audio::runTool("ffmpeg", {"-v", "error", "-y", "-i", NativePath("c:\\in\\tone.wav"), "-c:a",
                                                   "wmav2", "-b:a", "128k", NativePath("c:\\in\\Song.wma")});
    if (!made.isEmpty()) GTEST_SKIP() << made.toStdString();
    ASSERT_TRUE(WriteFile("c:\\in\\Broken.wma", ReadFile("c:\\in\\Song.wma").left(200)));
    ASSERT_TRUE(demo::WriteToneWav("c:\\in\\after.wav", 1.0, 440));
    const ProgramRun run = RunProgram(
        "BankLoader3", {"/FILES=c:\\in\\Song.wma|c:\\in\\Broken.wma|c:\\in\\after.wav", "/START=7", "/SILENT"});
    EXPECT_EQ(run.exitCode, 1) << run.err.data();
    EXPECT_TRUE(run.out.contains("c:\\in\\Song.wma -> cart 7: imported\r\n")) << run.out.data();
    EXPECT_TRUE(run.err.contains("BankLoader3: c:\\in\\Broken.wma: not imported: ")) << run.err.data();
    EXPECT_TRUE(run.out.contains("c:\\in\\after.wav -> cart 9: imported\r\n")) << run.out.data();
    EXPECT_TRUE(ReadFile("d:\\Cartbank\\Carts0\\OVL00008.WAV").isEmpty());
    const audio::Signal cart = audio::readSignal(NativePath("d:\\Cartbank\\Carts0\\OVL00007.WAV"));
    ASSERT_GT(cart.rate, 0);
    // Within one codec block of the source's two seconds, at the source's pitch.
    EXPECT_NEAR(double(cart.frames()), 2.0 * cart.rate, 2048.0 * cart.rate / 44100);
    audio::Signal middle = cart;
    middle.samples.assign(cart.samples.begin() + cart.rate / 4 * cart.channels,
                          cart.samples.begin() + cart.rate * 3 / 2 * cart.channels);
    EXPECT_NEAR(audio::frequency(middle), 1000.0, 1.0);
}

// New cart audio has the mode of a new file under the run's umask, whether it
// was converted, normalised or copied as it is, whatever the mode of its
// source or of the temporary file it was made in: the station's other
// accounts can play it, and no cart is world-writable or executable.
// A Cartbank this account may read but not write (a read-only bind mount in
// a private mount namespace: the tests run as root, and root ignores modes):
// the file is not imported, and the line says which file refused and why.
TEST_F(BankLoaderProgram, AReadOnlyCartbankIsNamedWithTheReason) {
    demo::tyImportStation station;
    station.NumberCarts = 100;
    ASSERT_TRUE(demo::MakeImportStation(station));
    ASSERT_TRUE(demo::WriteToneWav("c:\\in\\tone.wav", 1.0, 440));
    // A Cartbank in use: its list file is there, with a cart.
    ASSERT_EQ(RunProgram("BankLoader3", {"/FILES=c:\\in\\tone.wav", "/START=1", "/SILENT"}).exitCode, 0);
    const QString cartbank = NativePath("d:\\Cartbank");
    const auto readOnly = orvale::testing::RunProgramWithReadOnlyFolder(
        cartbank, "BankLoader3", {"/FILES=c:\\in\\tone.wav", "/START=5", "/SILENT"});
    if (!readOnly.skipped.isEmpty()) GTEST_SKIP() << readOnly.skipped.toStdString();
    const QByteArray& err = readOnly.run.err;
    EXPECT_EQ(readOnly.run.exitCode, 1) << err.data();
    EXPECT_TRUE(err.contains("c:\\in\\tone.wav: not imported: ")) << err.data();
    EXPECT_TRUE(err.contains("Read-only file system")) << err.data();
    EXPECT_TRUE(ReadFile("d:\\Cartbank\\Carts0\\OVL00005.WAV").isEmpty());
}

TEST_F(BankLoaderProgram, NewCartAudioTakesTheModeOfANewFile) {
    struct Case { mode_t umask; int16_t normalise; mode_t expected; };
    int start = 10;   // each case fills new carts
    for (const Case& c : {Case{022, 0, 0644}, Case{002, 0, 0664}, Case{022, 85, 0644}, Case{002, 85, 0664}}) {
        start += 10;
        SCOPED_TRACE(::testing::Message() << "umask " << std::oct << c.umask << (c.normalise ? ", normalised" : ""));
        demo::tyImportStation station;
        station.NumberCarts = 100;
        station.NormalisePercent = c.normalise;
        ASSERT_TRUE(demo::MakeImportStation(station));
        ASSERT_TRUE(demo::WriteToneMp3("c:\\in\\Song.mp3", 1.0, 440, "Song", "Band", ""));
        ASSERT_TRUE(demo::WriteToneWav("c:\\in\\open.wav", 1.0, 880));
        ASSERT_TRUE(demo::WriteToneWav("c:\\in\\script.wav", 1.0, 660));
        ::chmod(QFile::encodeName(NativePath("c:\\in\\Song.mp3")).constData(), 0600);
        ::chmod(QFile::encodeName(NativePath("c:\\in\\open.wav")).constData(), 0666);
        ::chmod(QFile::encodeName(NativePath("c:\\in\\script.wav")).constData(), 0755);
        const mode_t saved = ::umask(c.umask);
        const ProgramRun run = RunProgram(
            "BankLoader3", {"/FILES=c:\\in\\Song.mp3|c:\\in\\open.wav|c:\\in\\script.wav", "/START=" + QString::number(start), "/SILENT"});
        ::umask(saved);
        ASSERT_EQ(run.exitCode, 0) << run.err.data();
        for (int cart : {start, start + 1, start + 2}) {
            const QString audio = QString("d:\\Cartbank\\Carts0\\OVL%1.WAV").arg(cart, 5, 10, QChar('0'));
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(NativePath(audio)).constData(), &st), 0) << audio.toStdString();
            EXPECT_EQ(st.st_mode & 07777, c.expected) << audio.toStdString();
        }
    }
}

TEST_F(BankLoaderProgram, AUserWhoMayNotAddCartsIsTurnedAway) {
    demo::tyImportStation station;
    station.CartRight = 0;
    ASSERT_TRUE(demo::MakeImportStation(station));
    ASSERT_TRUE(demo::WriteToneWav("c:\\in\\a.wav", 1.0, 880));
    const ProgramRun run = RunProgram("BankLoader3", {"/FILES=c:\\in\\a.wav", "/SILENT"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("You do not have the correct permissions to add carts to the Cartbank")) << run.err.data();
}

// Two unattended runs at once into one station, both numbering from the
// first empty cart: each cart is written by one run only, its record and its
// audio come from one file, and every file said to be imported is there.
TEST_F(BankLoaderProgram, TwoRunsAtOnceNeverShareACart) {
    if (QStandardPaths::findExecutable("sox").isEmpty()) GTEST_SKIP() << "sox is not installed";
    demo::tyImportStation station;
    station.NumberCarts = 100;
    ASSERT_TRUE(demo::MakeImportStation(station));
    ASSERT_TRUE(QDir().mkpath(platform::paths::ToNative("c:\\in")));
    // Each file has its own length, so a cart's audio and record name it.
    const QMap<QString, double> lengths = {{"A1", 1.0},  {"A2", 24.0}, {"A3", 1.5}, {"A4", 2.0}, {"A5", 30.0},
                                           {"B1", 1.25}, {"B2", 27.0}, {"B3", 1.75}, {"B4", 2.25}, {"B5", 33.0}};
    for (auto it = lengths.begin(); it != lengths.end(); ++it)
        ASSERT_EQ(QProcess::execute("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16",
                                            platform::paths::ToNative("c:\\in\\" + it.key() + ".wav"), "synth",
                                            QString::number(it.value()), "sine", "440"}),
                  0);
    const auto files = [](const char run) {
        QStringList list;
        for (int i = 1; i <= 5; ++i) list << QString("c:\\in\\%1%2.wav").arg(run).arg(i);
        return "/FILES=" + list.join('|');
    };
    const auto a = StartProgram("BankLoader3", {files('A'), "/SILENT"});
    const auto b = StartProgram("BankLoader3", {files('B'), "/SILENT"});
    ASSERT_TRUE(a && b);
    const ProgramRun runs[] = {FinishProgram(*a), FinishProgram(*b)};

    // What each run says it imported, file by file.
    QMap<QString, int> cartOf;   // file name -> cart
    QMap<int, QString> fileIn;   // cart -> file name
    const QRegularExpression imported(R"(c:\\in\\(\w+)\.wav -> cart (\d+): imported)");
    for (const ProgramRun& run : runs) {
        EXPECT_EQ(run.exitCode, 0) << run.out.data() << run.err.data();
        for (auto m = imported.globalMatch(QString::fromLocal8Bit(run.out)); m.hasNext();) {
            const auto match = m.next();
            const int cart = match.captured(2).toInt();
            EXPECT_FALSE(fileIn.contains(cart)) << "cart " << cart << " written by " << fileIn.value(cart).toStdString()
                                                << " and " << match.captured(1).toStdString();
            fileIn[cart] = match.captured(1);
            cartOf[match.captured(1)] = cart;
        }
    }
    EXPECT_EQ(cartOf.size(), lengths.size()) << runs[0].out.data() << runs[1].out.data();

    // The carts read back through the store, in this process.
    Tool() = tyToolState{};
    SetToolApplication(BankLoaderApplication());
    UseFileBasedCartStore();
    ASSERT_TRUE(InitialiseTool(2, false, QString()));
    iPlaySysAudio& store = *Tool().ToolPlaySysAudio;
    int used = 0;
    for (int n = 1; n <= 100; ++n) {
        enHDInfoLevel level = hiilBasic;
        const auto cart = store.GetHDItem(QString::number(n), level);
        if (!cart || cart->TotalLength < 0) continue;
        ++used;
        const QString file = fileIn.value(n);
        ASSERT_FALSE(file.isEmpty()) << "cart " << n << " holds " << cart->ItemTitle.toStdString() << ", said by no run";
        EXPECT_EQ(cart->ItemTitle.trimmed(), file) << n;
        EXPECT_NEAR(cart->TotalLength, lengths[file], 0.05) << n << " " << file.toStdString();
        EXPECT_NEAR(MultimediaAPI::GetWaveFileLength(store.GetHDAudioFileName(QString::number(n))), lengths[file], 0.05)
            << n << " " << file.toStdString();
    }
    EXPECT_EQ(used, cartOf.size());
    TerminateTool();
    Tool() = tyToolState{};
}

} // namespace
