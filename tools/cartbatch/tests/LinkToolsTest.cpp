#include "adapter/cOrvalev2.h"
#include "platform/FileSystem.h"
#include "tools/cartbatch/LinkedFiles.h"
#include "tools/cartbatch/frmJoiner.h"
#include "tools/cartbatch/frmUnjoiner.h"
#include "tools/cartbatch/tests/BatchStation.h"
#include <QCheckBox>
#include <QComboBox>
#include "testsupport/FormChecks.h"
#include "adapter/LinkPlan.h"
#include "testsupport/RunProgram.h"
#include "testsupport/BrowserFixtures.h"
#include "cartbank/wav/MultimediaAPI.h"
#include "components/directory/DirectoryObject.h"
#include <QProcess>
#include <QFile>
#include <QSet>
#include <QDir>
#include <QElapsedTimer>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace orvale;

namespace {

using orvale::testing::Ui;
namespace fs = orvale::platform::fs;

class LinkTools : public orvale::testing::BatchStation {
protected:
    void SetUp() override {
        BatchStation::SetUp();
        cartbank_->AllowAudioFileLinking = 1;
        ASSERT_TRUE(cartbank_->SaveCartbankSettings(cartbank_->AudioLocation(1)));
    }
    frmJoiner& Joiner() {
        if (!Tool().ToolPlaySysAudio) Start(BankJoinerApplication());
        window = std::make_unique<frmJoiner>();
        EXPECT_TRUE(window->Load());
        return static_cast<frmJoiner&>(*window);
    }
    // A cart with its audio in its store file; the file's path.
    QString AudioCart(int32_t n, const QString& title, const QString& artist, const QString& description) {
        if (!Tool().ToolPlaySysAudio) Start(BankJoinerApplication());
        PutCart(n, title, artist, description);
        const QString file = Tool().ToolPlaySysAudio->GetHDAudioFileName(QString::number(n), true);
        EXPECT_TRUE(orvale::testing::WriteFile(file, "RIFF" + QByteArray::number(n)));
        return file;
    }
    QString Folder(const QString& file) const { return fs::FolderPart(file) + "\\"; }
    QString AudioOf(int32_t n) { return Read(n)->AudioFileName; }
    frmUnjoiner& Unjoiner() {
        if (!Tool().ToolPlaySysAudio) Start(BankUnjoinerApplication());
        window = std::make_unique<frmUnjoiner>();
        EXPECT_TRUE(window->Load());
        return static_cast<frmUnjoiner&>(*window);
    }
    void CloseTool() {
        window.reset();
        TerminateTool();
        if (directory) directory->CloseDirectory();
        Tool() = tyToolState{};
    }
};

// Runs `work` in a child process and kills it (SIGKILL) after `micros`
// unless it ended first; true when it was killed.  The child's own
// checks do not count: the parent looks at what it left.
bool RunChildKilledAfter(const std::function<void()>& work, int64_t micros) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        work();
        ::_exit(0);
    }
    if (pid < 0) return false;
    QElapsedTimer clock;
    clock.start();
    int status = 0;
    while (clock.nsecsElapsed() / 1000 < micros) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return false;
        ::usleep(200);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return true;
}

TEST(LinkedNames, BuiltFromTheParts) {
    const struct { std::array<QString, 3> parts; char separator; bool includeEmpty; const char* name; } cases[] = {
        {{"Song", "Band", "Live"}, '-', false, "Song - Band - Live"},
        {{"Song", "", "Live"}, '-', false, "Song - Live"},
        {{"Song", "", "Live"}, '-', true, "Song -  - Live"},
        {{"Hit-Mix", "", ""}, '-', false, "HitMix"},
        {{"Hit-Mix", "", ""}, '_', false, "Hit-Mix"},
        {{"", "", ""}, '-', false, ""},
        {{"", "", ""}, '&', true, " &  & "},   // only the last joint is dropped
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinkedNameBase(c.parts, QLatin1Char(c.separator), c.includeEmpty), c.name) << c.name;
    for (const char* bad : {"AC/DC.WAV", "a\\b.WAV", "What?.WAV", "x:y.WAV", "\"q\".WAV", "a|b.WAV", "<>.WAV"})
        EXPECT_FALSE(IsPortableFileName(bad)) << bad;
    EXPECT_TRUE(IsPortableFileName(" 2.WAV"));
}

TEST_F(LinkTools, JoinMovesAndLinksEachCartOnce) {
    const QString first = AudioCart(12, "Song", "Band", "Live");
    AudioCart(13, "Song", "Band", "Live");
    AudioCart(14, "Song", "Band", "Live");
    AudioCart(15, "Song", "", "Live");
    AudioCart(16, "", "", "");
    AudioCart(17, "", "", "");
    const QString slash = AudioCart(18, "AC/DC", "", "");
    const QString unallowed = AudioCart(600, "Song", "Band", "Live");
    const QString folder = Folder(first);
    Joiner();
    EXPECT_EQ(RunRange("1", "700"), (QStringList{"Are you sure you want to 'join' the Carts on your Cartbank?",
                                                 "6 Carts were successfully exported and Linked back to your Cartbank"}));
    const struct { int32_t cart; const char* name; } expected[] = {
        {12, "Song - Band - Live.WAV"}, {13, "Song - Band - Live 2.WAV"}, {14, "Song - Band - Live 3.WAV"},
        {15, "Song - Live.WAV"},        {16, ".WAV"},                     {17, " 2.WAV"},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(AudioOf(e.cart).toUpper(), (Folder(AudioOf(e.cart)) + e.name).toUpper()) << e.cart;
        EXPECT_EQ(orvale::testing::ReadFile(AudioOf(e.cart)), "RIFF" + QByteArray::number(e.cart)) << e.cart;
        EXPECT_FALSE(fs::FileExists(Tool().ToolPlaySysAudio->GetHDAudioFileName(QString::number(e.cart), true)));
    }
    // A "/" in a part never reaches another folder: the cart keeps its file.
    EXPECT_EQ(AudioOf(18), slash);
    EXPECT_TRUE(fs::FileExists(slash));
    EXPECT_FALSE(fs::FolderExists(folder + "AC"));
    EXPECT_EQ(AudioOf(600), unallowed);

    // A second run finds nothing left to link.
    EXPECT_EQ(RunRange("1", "700").value(1), "None of the Carts on your Cartbank were successfully exported");
    EXPECT_EQ(AudioOf(12).toUpper(), (folder + "Song - Band - Live.WAV").toUpper());
}

// A link name is never a cart's store file name (in any case, of an empty
// cart or one past the Cartbank's end) nor a file another cart's link names,
// in this location or another, though that file is not there.
TEST_F(LinkTools, LinkNamesAvoidStoreNamesAndOtherLinks) {
    const QString folder = Folder(AudioCart(1, "First", "", ""));
    // Links without their files: cart 30 here, cart 1500 in the second location.
    for (const auto& [cart, target] : {std::pair{30, "Gone.WAV"}, std::pair{1500, "Far.WAV"}}) {
        PutCart(cart, "Linked", "", "");
        const QString own = Tool().ToolPlaySysAudio->GetHDAudioFileName(QString::number(cart), true);
        ASSERT_TRUE(orvale::testing::WriteFile(own.left(own.lastIndexOf('.')) + ".FLK", (folder + target).toUtf8() + "\r\n"));
    }
    const struct { int32_t cart; const char* title; const char* name; } cases[] = {
        {3, "OVL01004", "OVL01004 2.WAV"},   // cart 1004 is empty
        {4, "ovl00003", "ovl00003 2.WAV"},   // cart 3's own file, in another case
        {5, "OVL99999", "OVL99999 2.WAV"},   // past the last cart
        {6, "OVL1004", "OVL1004.WAV"},       // four digits: no store name
        {7, "Gone", "Gone 2.WAV"},
        {8, "Far", "Far 2.WAV"},
        {9, "Free", "Free.WAV"},
    };
    for (const auto& c : cases) AudioCart(c.cart, c.title, "", "");
    Joiner();
    RunRange("2", "500");
    for (const auto& c : cases) {
        EXPECT_EQ(fs::FileNamePart(AudioOf(c.cart)), c.name) << c.title;
        EXPECT_EQ(Folder(AudioOf(c.cart)).toUpper(), folder.toUpper()) << c.title;
        EXPECT_EQ(orvale::testing::ReadFile(AudioOf(c.cart)), "RIFF" + QByteArray::number(c.cart)) << c.title;
    }
    EXPECT_FALSE(fs::FileExists(folder + "Gone.WAV"));
    EXPECT_FALSE(fs::FileExists(folder + "OVL01004.WAV"));
}

TEST_F(LinkTools, JoinWithEmptyFieldsAndOtherParts) {
    AudioCart(1, "Song", "", "Live");
    AudioCart(2, "Song", "Band", "Live");
    frmJoiner& joiner = Joiner();
    joiner.chkIncludeEmpty->click();
    RunRange("1", "1");
    EXPECT_TRUE(AudioOf(1).endsWith("\\Song -  - Live.WAV", Qt::CaseInsensitive)) << AudioOf(1).toStdString();
    joiner.cboFileFormat[0]->setCurrentIndex(1);
    joiner.cboFileFormat[1]->setCurrentIndex(0);
    joiner.cboFileFormat[2]->setCurrentIndex(0);
    joiner.cboSep->setCurrentText("_");
    RunRange("2", "2");
    EXPECT_TRUE(AudioOf(2).endsWith("\\Band _ Song _ Song.WAV", Qt::CaseInsensitive)) << AudioOf(2).toStdString();
    EXPECT_TRUE(joiner.cboSep->isEnabled());   // the options are free again after the run
    EXPECT_EQ(orvale::testing::ClippedTexts(joiner), QStringList{});
}

TEST_F(LinkTools, AFailedLinkMovesTheFileBack) {
    const QString file = AudioCart(5, "Song", "Band", "Live");
    // A folder where the link file would go makes the link fail.
    const QString linkFile = file.left(file.lastIndexOf('.')) + ".FLK";
    ASSERT_TRUE(fs::MakeFolder(linkFile));
    Joiner();
    const QStringList shown = RunRange("5", "5");
    EXPECT_EQ(shown.back(), "None of the Carts on your Cartbank were successfully exported");
    EXPECT_EQ(AudioOf(5), file);
    EXPECT_EQ(orvale::testing::ReadFile(file), "RIFF5");
    EXPECT_FALSE(fs::FileExists(Folder(file) + "Song - Band - Live.WAV"));
}

TEST_F(LinkTools, JoinerAsksToAllowLinking) {
    cartbank_->AllowAudioFileLinking = 0;
    ASSERT_TRUE(cartbank_->SaveCartbankSettings(cartbank_->AudioLocation(1)));
    Start(BankJoinerApplication());
    window = std::make_unique<frmJoiner>();
    Ui().QueueResult(platform::mb::No);
    EXPECT_FALSE(window->Load());
    EXPECT_EQ(Ui().Prompts(), QStringList{"Linked audio files are not allowed on your cartbank.\n\nDo you want them to be enabled now?"});
    Ui().QueueResult(platform::mb::Yes);
    EXPECT_TRUE(window->Load());
    cCartbank reread;
    ASSERT_TRUE(reread.GetCartbankSettings(cartbank_->AudioLocation(1)));
    EXPECT_EQ(reread.AllowAudioFileLinking, 1);
}

TEST_F(LinkTools, UnjoinBringsLinkedFilesBack) {
    const QString first = AudioCart(12, "Song", "Band", "Live");
    const QString second = AudioCart(13, "Song", "Band", "Live");
    AudioCart(14, "Plain", "", "");
    Joiner();
    RunRange("12", "13");
    const QString linked13 = AudioOf(13);
    // Another file has taken cart 13's store name meanwhile.
    ASSERT_TRUE(orvale::testing::WriteFile(second, "other"));
    window.reset();
    TerminateTool();
    directory->CloseDirectory();

    Start(BankUnjoinerApplication());
    window = std::make_unique<frmUnjoiner>();
    ASSERT_TRUE(window->Load());
    EXPECT_EQ(RunRange("1", "20"), (QStringList{"Are you sure you want to 'de-link' the Carts on your Cartbank?",
        "1 Carts were successfully de-linked and imported back into your Cartbank"}));
    EXPECT_EQ(AudioOf(12), first);
    EXPECT_EQ(orvale::testing::ReadFile(first), "RIFF12");
    EXPECT_FALSE(fs::FileExists(Folder(first) + "Song - Band - Live.WAV"));
    EXPECT_EQ(AudioOf(13), linked13);   // keeps its link and its file
    EXPECT_EQ(orvale::testing::ReadFile(second), "other");

}

// A store whose links cannot be removed.
class LinksStayStore : public cOrvalev2 {
public:
    bool SetHDLinkFileName(const QString& HDRef, const QString& LinkFileName) override {
        return LinkFileName.isEmpty() ? false : cOrvalev2::SetHDLinkFileName(HDRef, LinkFileName);
    }
};

TEST_F(LinkTools, AFailedUnlinkMovesTheFileBack) {
    const QString storeFile = AudioCart(12, "Song", "Band", "Live");
    Joiner();
    RunRange("12", "12");
    const QString linked = AudioOf(12);
    ASSERT_NE(linked, storeFile);
    window.reset();
    TerminateTool();
    directory->CloseDirectory();

    SetPlaySystemFactory([] { return MakePlaySystem(std::make_shared<LinksStayStore>()); });
    Start(BankUnjoinerApplication());
    window = std::make_unique<frmUnjoiner>();
    ASSERT_TRUE(window->Load());
    EXPECT_EQ(RunRange("12", "12").value(1),
              "None of the Carts on your Cartbank were de-linked and imported back into your Cartbank");
    EXPECT_EQ(AudioOf(12), linked);
    EXPECT_EQ(orvale::testing::ReadFile(linked), "RIFF12");
    EXPECT_FALSE(fs::FileExists(storeFile));
}

TEST_F(LinkTools, UnjoinerNeedsLinking) {
    cartbank_->AllowAudioFileLinking = 0;
    ASSERT_TRUE(cartbank_->SaveCartbankSettings(cartbank_->AudioLocation(1)));
    Start(BankUnjoinerApplication());
    window = std::make_unique<frmUnjoiner>();
    EXPECT_FALSE(window->Load());
    EXPECT_EQ(Ui().Prompts(), QStringList{"Linked audio files are not allowed on your Cartbank!"});
}

} // namespace

// Joins and unjoins of a range killed at random moments: the next open of
// either tool finishes or undoes what the killed run left, so that every
// cart plays its own audio, no moved file is left without its cart and no
// plan or link is left over.
TEST_F(LinkTools, JoinsAndUnjoinsKilledAtRandomMomentsLeaveEveryCartWhole) {
    constexpr int kCarts = 80;
    for (int n = 1; n <= kCarts; ++n) AudioCart(n, "Song", QString("Band %1").arg(n % 5), "Live");
    const QString folder = Folder(Tool().ToolPlaySysAudio->GetHDAudioFileName("1", true));
    CloseTool();
    const auto join = [&] { Joiner(); RunRange("1", "500"); };
    const auto unjoin = [&] { Unjoiner(); RunRange("1", "500"); };
    // What is wrong after the next open: a cart without its own audio, a
    // file or link no cart owns, a plan left.
    const auto faults = [&](bool openJoiner) {
        QStringList found;
        if (openJoiner) Joiner();
        else Unjoiner();
        QSet<QString> owned;
        for (int n = 1; n <= kCarts; ++n) {
            const QString audio = AudioOf(n);
            if (orvale::testing::ReadFile(audio) != "RIFF" + QByteArray::number(n))
                found << QString("cart %1 plays %2").arg(n).arg(audio);
            owned << fs::FileNamePart(audio).toUpper();
            const QString store = Tool().ToolPlaySysAudio->GetHDAudioFileName(QString::number(n), true);
            if (audio.compare(store, Qt::CaseInsensitive) != 0)
                owned << fs::FileNamePart(store.left(store.lastIndexOf('.')) + ".FLK").toUpper();
        }
        for (const QString& name : QDir(orvale::testing::NativePath(folder)).entryList(QDir::Files | QDir::Hidden)) {
            const QString upper = name.toUpper();
            const bool ours = upper.endsWith(".WAV") || upper.endsWith(".FLK") || upper.contains(".~");
            if (ours && !owned.contains(upper)) found << "stray " + name;
        }
        CloseTool();
        return found;
    };

    QElapsedTimer clock;
    clock.start();
    ASSERT_FALSE(RunChildKilledAfter(join, 120'000'000));
    const int64_t joinTime = clock.nsecsElapsed() / 1000;
    ASSERT_EQ(faults(true), QStringList{});
    clock.restart();
    ASSERT_FALSE(RunChildKilledAfter(unjoin, 120'000'000));
    const int64_t unjoinTime = clock.nsecsElapsed() / 1000;
    ASSERT_EQ(faults(false), QStringList{});

    std::mt19937 random(18);
    int kills = 0;
    for (int round = 0; round < 12; ++round) {
        kills += RunChildKilledAfter(join, std::uniform_int_distribution<int64_t>(0, joinTime)(random));
        EXPECT_EQ(faults(round % 2 == 0), QStringList{}) << "join, round " << round;
        kills += RunChildKilledAfter(unjoin, std::uniform_int_distribution<int64_t>(0, unjoinTime)(random));
        EXPECT_EQ(faults(round % 2 == 1), QStringList{}) << "unjoin, round " << round;
    }
    EXPECT_GT(kills, 0);
}

// Joins and unjoins killed at random moments, each followed by BankCatalog3
// (a program that changes no cart and knows nothing of links): its open of
// the store settles what the killed run left, so that the files alone, read
// without any store, show every cart whole and no plan left.
TEST_F(LinkTools, AKilledJoinOrUnjoinIsSettledByTheNextOpenOfAnyProgram) {
    constexpr int kCarts = 60;
    for (int n = 1; n <= kCarts; ++n) AudioCart(n, "Song", QString("Band %1").arg(n % 4), "Live");
    const QString folder = orvale::testing::NativePath(Folder(Tool().ToolPlaySysAudio->GetHDAudioFileName("1", true)));
    CloseTool();
    const auto join = [&] { Joiner(); RunRange("1", "500"); };
    const auto unjoin = [&] { Unjoiner(); RunRange("1", "500"); };
    // What the files say after BankCatalog3's run: each cart's audio (its
    // link's target, else its store file) holds its own bytes, and no plan
    // and no file of a cart's audio is left over.
    const auto faults = [&] {
        const auto listed =
            orvale::testing::RunProgram("BankCatalog3", {"/START=1", "/END=100", "/FILE=c:\\lists\\all.csv", "/SILENT"});
        QStringList found;
        if (listed.exitCode != 0) found << "BankCatalog3: " + QString::fromLocal8Bit(listed.err);
        QSet<QString> owned;
        for (int n = 1; n <= kCarts; ++n) {
            const QString store = folder + QString("/OVL%1.WAV").arg(n, 5, 10, QChar('0'));
            const QString link = store.left(store.size() - 4) + ".FLK";
            QString audio = store;
            if (QFile::exists(link)) {
                audio = orvale::testing::NativePath(QString::fromLocal8Bit(orvale::testing::ReadFile(link)).trimmed());
                owned << fs::FileNamePart(link).toUpper();
            }
            if (orvale::testing::ReadFile(audio) != "RIFF" + QByteArray::number(n))
                found << QString("cart %1 plays %2").arg(n).arg(audio);
            owned << fs::FileNamePart(audio).toUpper();
        }
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
            const QString upper = name.toUpper();
            const bool ours = upper.endsWith(".WAV") || upper.endsWith(".FLK") || upper.contains(".~");
            if (ours && !owned.contains(upper)) found << "stray " + name;
        }
        return found;
    };

    QElapsedTimer clock;
    clock.start();
    ASSERT_FALSE(RunChildKilledAfter(join, 120'000'000));
    const int64_t joinTime = clock.nsecsElapsed() / 1000;
    ASSERT_EQ(faults().join("; ").toStdString(), "");
    clock.restart();
    ASSERT_FALSE(RunChildKilledAfter(unjoin, 120'000'000));
    const int64_t unjoinTime = clock.nsecsElapsed() / 1000;
    ASSERT_EQ(faults().join("; ").toStdString(), "");

    std::mt19937 random(61);
    int kills = 0;
    for (int round = 0; round < 8; ++round) {
        kills += RunChildKilledAfter(join, std::uniform_int_distribution<int64_t>(0, joinTime)(random));
        EXPECT_EQ(faults().join("; ").toStdString(), "") << "join, round " << round;
        kills += RunChildKilledAfter(unjoin, std::uniform_int_distribution<int64_t>(0, unjoinTime)(random));
        EXPECT_EQ(faults().join("; ").toStdString(), "") << "unjoin, round " << round;
    }
    EXPECT_GT(kills, 0);
}

// BankCaptionLoader3 (a process) loading the titles of carts that this
// process joins and unjoins, run after run, meanwhile: the title load never
// measures a cart between the move of its audio and its link, so every cart
// keeps the length of its audio and an extro.
TEST_F(LinkTools, TitlesLoadedWhileCartsAreJoinedKeepTheirLengths) {
    constexpr int kCarts = 200;
    const auto seconds = [](int n) { return 3.0 + (n % 5) * 0.5; };
    QByteArray list = "CartNo,Title,Artist,Description\r\n";
    for (int n = 1; n <= kCarts; ++n) {
        const QString file = AudioCart(n, "Song", QString("Band %1").arg(n), "Live");
        ASSERT_FALSE(orvale::testing::WriteWav(file, seconds(n), 8000, 1).isEmpty());
        list += QString("%1,Song,Band %1,Live\r\n").arg(n).toUtf8();
        CartStore store(cartbank_);
        ASSERT_FALSE(store.OpenLocations(0, true));
        InfoWorkRecord w;
        ASSERT_EQ(store.ReadInfoRecord(w, n), 0);
        w.TotalLength = w.AudioEnd = w.AudioLength = float(seconds(n));
        w.Extro = float(seconds(n) - 1);
        ASSERT_EQ(store.WriteInfoRecord(w, n, false), 0);
    }
    ASSERT_TRUE(orvale::testing::WriteFile(orvale::testing::kList, list));
    {
        // The editor in the station's own directory, where the program logs in.
        components::DirectoryObject station;
        station.SetProfile(orvale::testing::kProfile);
        ASSERT_EQ(station.OpenDefaultDirectory(true), 0);
        ASSERT_TRUE(station.AddUser("editor", "pw", 1, "1-500", false));
        station.CloseDirectory();
    }
    for (int round = 0; round < 3; ++round) {
        QProcess titles;
        titles.start(orvale::testing::ProgramPath("BankCaptionLoader3"),
                     {"/AUTORUN", "/FILE=" + orvale::testing::kList, "/SILENT"});
        ASSERT_TRUE(titles.waitForStarted(30000));
        titles.write("pw\n");
        titles.closeWriteChannel();
        int runs = 0;
        while (titles.state() != QProcess::NotRunning && !titles.waitForFinished(5) && runs < 200) {
            Joiner();
            RunRange("1", QString::number(kCarts));
            Unjoiner();
            RunRange("1", QString::number(kCarts));
            ++runs;
        }
        const orvale::testing::ProgramRun run = orvale::testing::FinishProgram(titles);
        for (const QString& line : QString::fromLocal8Bit(run.err).split('\n', Qt::SkipEmptyParts))
            EXPECT_TRUE(!line.startsWith("BankCaptionLoader3:") || line.contains("is in use by another program"))
                << line.toStdString();
        window.reset();
        for (int n = 1; n <= kCarts; ++n) {
            const auto cart = Read(n);
            ASSERT_TRUE(cart) << n;
            EXPECT_NEAR(MultimediaAPI::GetWaveFileLength(cart->AudioFileName), seconds(n), 0.01) << n;
            EXPECT_NEAR(cart->TotalLength, seconds(n), 0.01) << "cart " << n << ", round " << round << ", " << runs
                                                             << " joins";
            EXPECT_GT(cart->Extro(), 0.0f) << "cart " << n << ", round " << round;
        }
    }
}
