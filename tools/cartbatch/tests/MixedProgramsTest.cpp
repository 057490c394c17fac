// Several programs of one station on the same carts at once: BankLoader3
// importing while BankCaptionLoader3 (a process) or BankCaptionShifter3's
// window (this process, through its own Start button) change the carts it
// imports into.  Every cart ends with audio and a record from one story:
// its audio is the tone of the file said to be imported into it, and its
// record has that file's lengths and either the import's titles or the
// titles the other program gave it afterwards, never a record read before
// the import and saved over it.
#include "cartbank/cHardDiskItem.h"
#include "components/audio/tests/AudioFixtures.h"
#include "engine/core/iPlaySysAudio.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include "tools/bankloader/demo/DemoImportFiles.h"
#include "tools/bankloader/demo/DemoImportStation.h"
#include "tools/cartbatch/frmCaptionShifter.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/common/program/ToolProgram.h"
#include <QComboBox>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QLineEdit>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>
#include <random>

using namespace orvale;
using namespace orvale::testing;

namespace {

constexpr int kFiles = 6;
constexpr int kCartsPerRound = 20;

// One file to import: its tone and length name it in the cart it lands in.
struct tyImportFile {
    QString Name;     // also its title (cart chunk)
    QString Artist;   // its cart chunk's artist
    double Seconds = 0;
    double Hz = 0;
};

class MixedPrograms : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("ORVALE_USERNAME", "editor");
        demo::tyImportStation station;
        station.NumberCarts = 100;
        ASSERT_TRUE(demo::MakeImportStation(station));
        ASSERT_TRUE(platform::fs::MakeFolder("c:\\in"));
        ASSERT_TRUE(platform::fs::MakeFolder("c:\\lists"));
    }
    void TearDown() override {
        window.reset();
        CloseStore();
        qunsetenv("ORVALE_USERNAME");
    }

    // The round's files, each with its own tone and length; with titles,
    // a cart chunk gives each its title and artist, else the import takes
    // the title from the file's name.
    std::vector<tyImportFile> Files(int round, bool titles) {
        std::vector<tyImportFile> files;
        for (int i = 1; i <= kFiles; ++i) {
            tyImportFile f{QString("R%1F%2").arg(round).arg(i), titles ? QString("Band %1").arg(i) : QString(),
                           2.0 + 0.5 * i, 300.0 + 110.0 * i};
            const QString path = "c:\\in\\" + f.Name + ".wav";
            EXPECT_TRUE(demo::WriteToneWav(path, f.Seconds, f.Hz));
            if (titles) EXPECT_TRUE(demo::WriteCartTitles(path, f.Name, f.Artist));
            files.push_back(f);
        }
        return files;
    }
    static QStringList ImportArguments(const std::vector<tyImportFile>& files, int first) {
        QStringList list;
        for (const tyImportFile& f : files) list << "c:\\in\\" + f.Name + ".wav";
        return {"/FILES=" + list.join('|'), QString("/START=%1").arg(first), "/SILENT"};
    }
    // What BankLoader3 said it imported: cart -> file.
    static QMap<int, tyImportFile> Imported(const ProgramRun& run, const std::vector<tyImportFile>& files) {
        QMap<int, tyImportFile> in;
        const QRegularExpression line(R"(c:\\in\\(\w+)\.wav -> cart (\d+): imported)");
        for (auto m = line.globalMatch(QString::fromLocal8Bit(run.out)); m.hasNext();) {
            const auto match = m.next();
            for (const tyImportFile& f : files)
                if (f.Name == match.captured(1)) in[match.captured(2).toInt()] = f;
        }
        return in;
    }

    iPlaySysAudio& OpenStore() {
        if (!Tool().ToolPlaySysAudio) {
            Tool() = tyToolState{};
            SetToolApplication(BankCaptionShifterApplication());
            UseFileBasedCartStore();
            EXPECT_TRUE(InitialiseTool(2, false, QString()));
        }
        return *Tool().ToolPlaySysAudio;
    }
    void CloseStore() {
        if (!Tool().ToolPlaySysAudio) return;
        TerminateTool();
        Tool() = tyToolState{};
    }

    // The faults of cart n: `file` is what BankLoader3 said went into it
    // (none: nothing); `titlesFit` says whether the title lines are those
    // of a run that wrote the cart.
    QStringList Faults(int n, const tyImportFile* file, const std::function<bool(const QStringList&)>& titlesFit) {
        iPlaySysAudio& store = OpenStore();
        enHDInfoLevel level = hiilBasic;
        const auto cart = store.GetHDItem(QString::number(n), level);
        QStringList found;
        if (!cart) return {QString("cart %1: no record").arg(n)};
        const QStringList lines = {cart->ItemTitle.trimmed(), cart->ArtistName(1).trimmed(),
                                   cart->description(1).trimmed()};
        const QString audio = platform::paths::ToNative(store.GetHDAudioFileName(QString::number(n)));
        const QString story = QString("cart %1 (%2, length %3, extro %4)")
                                  .arg(n)
                                  .arg(lines.join(" / "))
                                  .arg(cart->TotalLength)
                                  .arg(cart->Extro());
        if (!file) {
            if (QFile::exists(audio)) found << story + ": audio no import put there";
            if (cart->TotalLength > 0) found << story + ": a length without audio";
            if (cart->TotalLength >= 0 && !titlesFit(lines)) found << story + ": titles of no run";
            return found;
        }
        const audio::Signal signal = audio::readSignal(audio);
        const double seconds = signal.rate > 0 ? double(signal.frames()) / signal.rate : 0;
        if (std::abs(seconds - file->Seconds) > 0.05 || std::abs(audio::frequency(signal) - file->Hz) > file->Hz * 0.03)
            found << story + ": its audio is not " + file->Name;
        if (std::abs(cart->TotalLength - file->Seconds) > 0.05 || std::abs(cart->AudioEnd - file->Seconds) > 0.05 ||
            !(cart->Extro() > 0))
            found << story + ": the lengths are not " + file->Name + "'s";
        if (lines.contains("(Imported)") || !titlesFit(lines)) found << story + ": titles of no run";
        return found;
    }

    std::unique_ptr<frmCaptionShifter> window;
};

// BankCaptionLoader3 over the carts a BankLoader3 run imports into, started
// at a random moment of the import, several rounds.
TEST_F(MixedPrograms, TitlesLoadedDuringAnImportKeepTheImportedAudiosRecord) {
    std::mt19937 random(61);
    for (int round = 0; round < 4; ++round) {
        const int first = 1 + round * kCartsPerRound;
        const std::vector<tyImportFile> files = Files(round, true);
        QByteArray list = "CartNo,Title,Artist\r\n";
        for (int n = first; n < first + kFiles; ++n) list += QString("%1,Caption %1,Cap %1\r\n").arg(n).toUtf8();
        ASSERT_TRUE(WriteFile("c:\\lists\\titles.csv", list));

        const auto loader = StartProgram("BankLoader3", ImportArguments(files, first));
        ASSERT_TRUE(loader);
        QThread::msleep(std::uniform_int_distribution<int>(0, 1200)(random));
        const ProgramRun titles =
            RunProgram("BankCaptionLoader3", {"/AUTORUN", "/FILE=c:\\lists\\titles.csv", "/SILENT"});
        const ProgramRun imported = FinishProgram(*loader);
        ASSERT_EQ(imported.exitCode, 0) << imported.out.data() << imported.err.data();
        // A cart the import held past the wait is named in use; nothing else fails.
        const QString said = QString::fromLocal8Bit(titles.err);
        for (const QString& line : said.split('\n', Qt::SkipEmptyParts))
            EXPECT_TRUE(line.contains("is in use by another program") || line.startsWith("QStandardPaths"))
                << line.toStdString();
        EXPECT_TRUE(titles.exitCode == 0 || said.contains("in use")) << titles.exitCode << titles.err.data();

        QMap<int, tyImportFile> in = Imported(imported, files);
        EXPECT_EQ(in.size(), kFiles) << imported.out.data();
        for (int n = first; n < first + kCartsPerRound; ++n) {
            const tyImportFile* file = in.contains(n) ? &in[n] : nullptr;
            const auto fit = [&](const QStringList& lines) {
                const bool captioned = lines.value(0) == QString("Caption %1").arg(n) &&
                                       lines.value(1) == QString("Cap %1").arg(n);
                return captioned || (file && lines.value(0) == file->Name && lines.value(1) == file->Artist);
            };
            EXPECT_EQ(Faults(n, file, fit).join("; ").toStdString(), "") << "round " << round;
        }
        CloseStore();
    }
}

// BankCaptionShifter3's window re-mapping the carts a BankLoader3 run
// imports into, run after run until the import ends, from a random moment.
// The choices (title from line 1, artist and description from line 2) give
// the same lines however often they are applied: a cart ends with the
// import's own lines.
TEST_F(MixedPrograms, TitlesShiftedDuringAnImportAreTheImportsOwn) {
    std::mt19937 random(62);
    for (int round = 0; round < 4; ++round) {
        const int first = 1 + round * kCartsPerRound;
        // No cart chunk: the import's first record of a cart is titled
        // "(Imported)" until its own titles are saved under the same hold.
        const std::vector<tyImportFile> files = Files(round, false);
        const auto loader = StartProgram("BankLoader3", ImportArguments(files, first));
        ASSERT_TRUE(loader);
        QThread::msleep(std::uniform_int_distribution<int>(0, 800)(random));

        OpenStore();
        window = std::make_unique<frmCaptionShifter>();
        ASSERT_TRUE(window->Load());
        window->cboArtist->setCurrentIndex(1);
        window->cboDescription->setCurrentIndex(1);
        int runs = 0;
        do {
            window->txtStart->setText(QString::number(first));
            window->txtEnd->setText(QString::number(first + kCartsPerRound - 1));
            Ui().Clear();
            Ui().QueueResult(platform::mb::Yes);
            window->cmdStart->click();
            ++runs;
                    // The walk lets events through, so the end may have been seen there.
        } while (loader->state() != QProcess::NotRunning && !loader->waitForFinished(10) && runs < 400);
        window.reset();
        const ProgramRun imported = FinishProgram(*loader);
        ASSERT_EQ(imported.exitCode, 0) << imported.out.data() << imported.err.data();
        CloseStore();

        QMap<int, tyImportFile> in = Imported(imported, files);
        EXPECT_EQ(in.size(), kFiles) << imported.out.data();
        for (int n = first; n < first + kCartsPerRound; ++n) {
            const tyImportFile* file = in.contains(n) ? &in[n] : nullptr;
            const auto fit = [&](const QStringList& lines) {
                return file && lines.value(0) == file->Name && lines.value(1).isEmpty() && lines.value(2).isEmpty();
            };
            EXPECT_EQ(Faults(n, file, fit).join("; ").toStdString(), "") << "round " << round << ", " << runs << " shifter runs";
        }
        CloseStore();
    }
}

} // namespace
