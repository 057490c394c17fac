// BankCaptionLoader3 as a process where the station's disks and accounts get
// in its way: a cart chunk that cannot be written (a WAV file of another
// account, a full Cartbank) is named with its reason and the run says so;
// a run killed while it backs up the list files leaves no temporary file
// once any program has opened the store.
#include "cartbank/cHardDiskItem.h"
#include "components/directory/DirectoryObject.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "testsupport/BrowserFixtures.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include "tools/cartbatch/frmCaptionLoader.h"
#include "tools/cartbatch/tests/BatchStation.h"
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvale;

namespace {

using orvale::testing::kList;

class CaptionLoaderFaults : public orvale::testing::BatchStation {
protected:
    // A cart with its title and a WAV file of `seconds` (8 kHz mono, no cart
    // chunk) in its store file; the file's path.
    QString AudioCart(int32_t n, const QString& title, float seconds) {
        CartStore store(cartbank_);
        EXPECT_FALSE(store.OpenLocations(0, true));
        InfoWorkRecord w = MakeEmptyWorkRecord();
        w.Line1 = FixedLengthText(title, InfoWorkRecord::kLineLength);
        w.TotalLength = w.AudioEnd = w.AudioLength = w.Extro = seconds;
        const QString audio = store.CartAudioFileName(n, false);
        EXPECT_FALSE(orvale::testing::WriteWav(audio, seconds, 8000, 1).isEmpty());
        EXPECT_EQ(store.WriteInfoRecord(w, n, false), 0);
        return audio;
    }
    // The editor in the station's own directory, where the program logs in
    // (its password on standard input).
    void StationEditor() {
        components::DirectoryObject station;
        station.SetProfile(orvale::testing::kProfile);
        ASSERT_EQ(station.OpenDefaultDirectory(true), 0);
        ASSERT_TRUE(station.AddUser("editor", "pw", 1, "1-500", false));
        station.CloseDirectory();
    }
    QStringList Titles(int32_t n) {
        Start(BankCaptionLoaderApplication());
        const QStringList lines = Lines(n);
        TerminateTool();
        if (directory) directory->CloseDirectory();
        Tool() = tyToolState{};
        return lines;
    }
    static QString Native(const QString& windowsPath) { return platform::paths::ToNative(windowsPath); }
};

// A second account that may write the list files but not a cart's WAV file
// (0644, the first account's): the titles go in, the cart whose chunk could
// not be written is named with the system's reason, and the run exits 1.
TEST_F(CaptionLoaderFaults, ACartChunkAnotherAccountMayNotWriteIsNamed) {
    const QString theirs = AudioCart(5, "Five", 10);
    const QString ours = AudioCart(6, "Six", 10);
    StationEditor();
    ASSERT_TRUE(orvale::testing::WriteFile(kList, "CartNo,Title\r\n5,New Five\r\n6,New Six\r\n"));
    // Everything under the machine root may be written by anyone, but cart
    // 5's audio file only by its owner, as on a station whose carts were
    // imported by another account.
    ASSERT_EQ(QProcess::execute("chmod", {"-R", "a+rwX", orvale::testing::MachineRoot()}), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(Native(theirs)).constData(), 0644), 0);
    constexpr int kNobody = 65534;
    ASSERT_EQ(::chown(QFile::encodeName(Native(ours)).constData(), kNobody, kNobody), 0);

    const auto second = orvale::testing::RunProgramAsAccount(kNobody, "BankCaptionLoader3",
                                                            {"/AUTORUN", "/FILE=" + kList, "/CARTCHUNK"}, "pw\n");
    if (!second.skipped.isEmpty()) GTEST_SKIP() << second.skipped.toStdString();
    const orvale::testing::ProgramRun& run = second.run;
    EXPECT_EQ(run.exitCode, 1) << run.err.data();
    EXPECT_TRUE(run.err.contains(("BankCaptionLoader3: cart 5: the cart chunk was not written: " + Native(theirs) +
                                  ": Permission denied")
                                     .toLocal8Bit()))
        << run.err.data();
    EXPECT_FALSE(run.err.contains("cart 6")) << run.err.data();
    EXPECT_EQ(Titles(5).value(0), "New Five");
    EXPECT_EQ(Titles(6).value(0), "New Six");
}

// The titles and timings of four carts onto a full Cartbank: each record is
// rewritten in place, but no WAV file has room for a new cart chunk.  Every
// such cart is named with the reason, the run exits 1, and the audio files
// are as they were.
TEST_F(CaptionLoaderFaults, AFullCartbankNamesTheCartsWithoutTheirChunk) {
    // 162,044 bytes: the file's last page has no room for the chunk.
    std::vector<QString> audio;
    for (int32_t n = 1; n <= 4; ++n) audio.push_back(AudioCart(n, QString("Old %1").arg(n), 10.125f));
    ASSERT_TRUE(orvale::testing::WriteFile(kList, "CartNo,Title,Extro\r\n1,One,8\r\n2,Two,8\r\n3,Three,8\r\n4,Four,8\r\n"));
    StationEditor();
    const auto full = orvale::testing::RunProgramWithFolderFull(Native("d:\\Cartbank"), 0, "BankCaptionLoader3",
                                                                {"/TIMINGS", "/CARTCHUNK", "/AUTORUN", "/FILE=" + kList},
                                                                "pw\n");
    if (!full.skipped.isEmpty()) GTEST_SKIP() << full.skipped.toStdString();
    const orvale::testing::ProgramRun& run = full.run;
    EXPECT_EQ(run.exitCode, 1) << run.err.data();
    for (int32_t n = 1; n <= 4; ++n) {
        EXPECT_TRUE(run.err.contains(QString("BankCaptionLoader3: cart %1: the cart chunk was not written: %2: No space "
                                             "left on device")
                                         .arg(n)
                                         .arg(Native(audio[size_t(n - 1)]))
                                         .toLocal8Bit()))
            << run.err.data();
        EXPECT_EQ(platform::fs::FileLength(audio[size_t(n - 1)]), 162044) << n;
    }
    EXPECT_FALSE(run.err.contains("successfully")) << run.err.data();
    const QStringList titles = {"One", "Two", "Three", "Four"};
    for (int32_t n = 1; n <= 4; ++n) EXPECT_EQ(Titles(n).value(0), titles[n - 1]) << n;
}

// The temporary files (".<name>.~TM<six>") under the Cartbank's folder.
QStringList TemporaryFiles(const QString& folder) {
    QStringList found;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        if (platform::fs::IsTemporaryFileName(platform::fs::FileNamePart(path))) found << path;
    }
    return found;
}

// BankCaptionLoader3 killed while it backs up the list files (caught with a
// copy's temporary file on disk), then BankCatalog3 run: no temporary file
// is left anywhere under the Cartbank, backups included.
TEST_F(CaptionLoaderFaults, ABackupKilledHalfWayLeavesNoTemporaryFile) {
    // A large last list file (15,000 records), so that its copy takes a while.
    cartbank_->NumberCarts = 25000;
    cartbank_->SaveProfile(orvale::testing::kProfile);
    ASSERT_TRUE(cartbank_->SaveCartbankSettings(cartbank_->AudioLocation(1)));
    AudioCart(5, "Five", 1);
    ASSERT_TRUE(orvale::testing::WriteFile(kList, "CartNo,Title\r\n5,New\r\n"));
    StationEditor();
    const QString cartbank = Native("d:\\Cartbank");
    bool caught = false;
    for (int attempt = 0; attempt < 40 && !caught; ++attempt) {
        QProcess process;
        process.start(orvale::testing::ProgramPath("BankCaptionLoader3"), {"/AUTORUN", "/FILE=" + kList, "/SILENT"});
        ASSERT_TRUE(process.waitForStarted(30000));
        process.write("pw\n");
        process.closeWriteChannel();
        QElapsedTimer clock;
        clock.start();
        while (process.state() == QProcess::Running && clock.elapsed() < 60000) {
            if (!TemporaryFiles(cartbank).isEmpty()) {
                ::kill(pid_t(process.processId()), SIGKILL);
                break;
            }
            ::usleep(100);
        }
        process.waitForFinished(30000);
        // Caught when the copy had not been renamed into place before the kill.
        caught = !TemporaryFiles(cartbank).isEmpty();
    }
    if (!caught) GTEST_SKIP() << "no run was caught while it copied a list file";
    const auto after = orvale::testing::RunProgram(
        "BankCatalog3", {"/START=1", "/END=100", "/FILE=c:\\lists\\after.csv", "/SILENT"});
    EXPECT_EQ(after.exitCode, 0) << after.err.data();
    EXPECT_EQ(TemporaryFiles(cartbank).join("; ").toStdString(), "");
}

} // namespace
