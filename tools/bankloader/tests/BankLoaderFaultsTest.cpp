// BankLoader3 run as a process on files and disks that go wrong: WAV files
// that are damaged or no WAV files at all, a float source above full scale,
// a Cartbank that fills up or answers with I/O errors, and a run killed while
// it converts.  Each run ends with a line that is true of what the cart holds.
#include "cartbank/cHardDiskItem.h"
#include "cartbank/wav/MultimediaAPI.h"
#include "components/audio/AudioIdentify.h"
#include "components/audio/tests/AudioFixtures.h"
#include "engine/core/iPlaySysAudio.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include "tools/bankloader/CBLoader.h"
#include "tools/bankloader/demo/DemoImportFiles.h"
#include "tools/bankloader/demo/DemoImportStation.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/common/program/ToolProgram.h"
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <cerrno>
#include <cmath>
#include <cstring>

using namespace orvale;
using namespace orvale::testing;

namespace {

const QString kCarts = QStringLiteral("d:\\Cartbank\\Carts0");

QString cartFile(int n, const QString& suffix = QStringLiteral(".WAV")) {
    return kCarts + QStringLiteral("\\OVL%1").arg(n, 5, 10, QChar('0')) + suffix;
}

struct BankLoaderFaults : ::testing::Test {
    void SetUp() override { qputenv("ORVALE_USERNAME", "editor"); }
    void TearDown() override { qunsetenv("ORVALE_USERNAME"); }
};

// The record of cart n as the store reads it in this process: its length,
// negative for an empty cart.
float recordLength(int n) {
    Tool() = tyToolState{};
    SetToolApplication(BankLoaderApplication());
    UseFileBasedCartStore();
    float length = -2;
    if (InitialiseTool(2, false, QString())) {
        enHDInfoLevel level = hiilBasic;
        const auto cart = Tool().ToolPlaySysAudio->GetHDItem(QString::number(n), level);
        if (cart) length = cart->TotalLength;
    }
    TerminateTool();
    Tool() = tyToolState{};
    return length;
}

// The names in the cart folder other than the list files, the Cartbank's
// settings and the list files' backups.
QStringList folderNames() {
    QStringList names = QDir(NativePath(kCarts)).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot);
    names.removeIf([](const QString& name) {
        return name.endsWith(".lst", Qt::CaseInsensitive) || name.endsWith(".ini", Qt::CaseInsensitive) ||
               name == "Backups";
    });
    return names;
}

// A cart's audio whose header tells the truth: its "data" chunk lies within
// the file, and holds as many frames as the file decodes to.
void expectTrueHeader(int n, double seconds) {
    const QString audio = NativePath(cartFile(n));
    const components::AudioIdentity id = components::IdentifyAudioFile(audio);
    ASSERT_EQ(id.container, components::AudioContainer::Wave) << audio.toStdString();
    EXPECT_LE(id.dataOffset + id.dataSize, id.fileSize) << audio.toStdString();
    EXPECT_NEAR(MultimediaAPI::GetWaveFileLength(audio), seconds, 0.01) << audio.toStdString();
    EXPECT_NEAR(double(audio::readSignal(audio).frames()) / 44100.0, seconds, 0.01) << audio.toStdString();
    EXPECT_NEAR(recordLength(n), seconds, 0.01) << "cart " << n;
}

QByteArray le32(uint32_t v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

QByteArray chunk(const char* id, const QByteArray& body) { return QByteArray(id, 4) + le32(uint32_t(body.size())) + body; }

QByteArray le16(uint32_t v) { return le32(v).left(2); }

// A "fmt " chunk with every field as given, true or not.
struct tyFormatFields {
    int tag = 1, channels = 2, rate = 44100, byteRate = 176400, block = 4, bits = 16;
};
QByteArray formatChunk(const tyFormatFields& f) {
    return chunk("fmt ", le16(f.tag) + le16(f.channels) + le32(f.rate) + le32(f.byteRate) + le16(f.block) + le16(f.bits));
}

// The "fmt " chunk of plain PCM (tag 1) or float (tag 3) audio.
QByteArray formatChunk(int tag, int rate, int channels, int bits) {
    const int block = channels * bits / 8;
    return formatChunk({tag, channels, rate, rate * block, block, bits});
}

QByteArray riff(const QByteArray& chunks) { return "RIFF" + le32(uint32_t(chunks.size() + 4)) + "WAVE" + chunks; }

QByteArray toneBytes(double seconds, int channels = 2) {
    const audio::Signal s = audio::tone(44100, channels, seconds, 440, 0.5);
    return QByteArray(reinterpret_cast<const char*>(s.samples.data()), qsizetype(s.samples.size() * 2));
}

// What sox makes of a cart's audio: its length in seconds, or -1 when it
// refuses the file.
double soxSeconds(int n) {
    QProcess sox;
    sox.start("sox", {"--i", "-D", NativePath(cartFile(n))});
    if (!sox.waitForFinished(30000) || sox.exitStatus() != QProcess::NormalExit || sox.exitCode() != 0) return -1;
    return sox.readAllStandardOutput().trimmed().toDouble();
}

// A WAV file that is no WAV file is refused with its reason and changes no
// cart; a damaged one in the station's format (its audio cut short, or a size
// past the end) goes in converted, so the cart's header is true; one whose
// audio comes before its format goes in whole.  A header whose format fields
// contradict one another goes in converted where the audio can be decoded
// all the same, and is refused with its reason where it cannot.  Each file
// into its own run; every cart's file is one sox reads, at its true length.
TEST_F(BankLoaderFaults, DamagedAndFalseWaveFiles) {
    demo::tyImportStation station;
    station.NumberCarts = 100;
    ASSERT_TRUE(demo::MakeImportStation(station));
    ASSERT_TRUE(QDir().mkpath(NativePath("c:\\in")));
    QByteArray noise(6000, '\0');
    QRandomGenerator random(7);
    for (char& c : noise) c = char(random.bounded(256));
    noise[0] = 'x';
    const QByteArray fmt = formatChunk(1, 44100, 2, 16);
    const QByteArray twoSeconds = toneBytes(2.0);
    const QByteArray whole = riff(fmt + chunk("data", twoSeconds));
    QByteArray pastTheEnd = riff(fmt + chunk("data", toneBytes(1.0)));
    pastTheEnd.replace(40, 4, le32(uint32_t(twoSeconds.size() * 5)));   // the data size claims 10 s

    // Two seconds of 8-bit samples (unsigned, as WAV keeps them).
    QByteArray eightBit(2 * 44100 * 2, '\0');
    for (int i = 0; i < eightBit.size(); ++i) eightBit[i] = char(128 + int(60 * std::sin(i / 2 * 0.0627)));
    const auto header = [&](const tyFormatFields& f, const QByteArray& data) { return riff(formatChunk(f) + chunk("data", data)); };
    const QString damaged = "not imported: it is a damaged WAV file: ";

    const struct {
        const char* name;
        QByteArray bytes;
        QString refusal;     // empty: imported
        double seconds = 0;  // of the cart's audio when imported
    } cases[] = {
        {"noise.wav", noise, "not imported: it is not a WAV file (it has no RIFF WAVE header)"},
        {"text.wav", "just some words, no audio at all\n", "not imported: it is not a WAV file"},
        {"noformat.wav", riff(chunk("data", toneBytes(0.5))), "not imported: it is a damaged WAV file: it has no audio format"},
        {"noaudio.wav", riff(fmt), "not imported: it is a damaged WAV file: it has no audio (\"data\" chunk)"},
        {"truncated.wav", whole.left(44 + twoSeconds.size() / 4), {}, 0.5},
        {"pastend.wav", pastTheEnd, {}, 1.0},
        {"datafirst.wav", riff(chunk("data", twoSeconds) + fmt), {}, 2.0},
        {"sevenbits.wav", header({1, 2, 44100, 88200, 2, 7}, eightBit), {}, 2.0},
        {"blockalign.wav", header({1, 2, 44100, 176400, 3, 16}, twoSeconds), {}, 2.0},
        {"byterate.wav", header({1, 2, 44100, 44100, 4, 16}, twoSeconds), {}, 2.0},
        {"nochannels.wav", header({1, 0, 44100, 176400, 4, 16}, twoSeconds), damaged + "its format gives no channels"},
        {"norate.wav", header({1, 2, 0, 176400, 4, 16}, twoSeconds), damaged + "its format gives a sample rate of 0 Hz"},
        {"fortybits.wav", header({1, 2, 44100, 882000, 10, 40}, twoSeconds),
         damaged + "its format says 40 bits per sample, and no decoder reads it ("},
    };
    int cart = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++cart;
        const QString path = QStringLiteral("c:\\in\\") + c.name;
        ASSERT_TRUE(WriteFile(path, c.bytes));
        const ProgramRun run = RunProgram("BankLoader3", {"/FILES=" + path, "/START=" + QString::number(cart), "/SILENT"});
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(run.exitCode, 1) << run.err.data();
            EXPECT_TRUE(run.err.contains(("BankLoader3: " + path + ": " + c.refusal).toLocal8Bit())) << run.err.data();
            EXPECT_FALSE(platform::fs::FileExists(cartFile(cart)));
            EXPECT_LT(recordLength(cart), 0);
        } else {
            EXPECT_EQ(run.exitCode, 0) << run.err.data();
            EXPECT_TRUE(run.out.contains((path + " -> cart " + QString::number(cart) + ": imported\r\n").toLocal8Bit()))
                << run.out.data();
            expectTrueHeader(cart, c.seconds);
            EXPECT_NEAR(soxSeconds(cart), c.seconds, 0.01);
        }
    }
    EXPECT_TRUE(folderNames().filter(QRegularExpression("^[^O]")).isEmpty()) << folderNames().join(' ').toStdString();
}

// A float source that peaks at twice full scale, normalised to 63 %: the cart
// peaks at 63 % and nothing is clipped.
TEST_F(BankLoaderFaults, AFloatSourceAboveFullScaleIsNormalisedToTheSetting) {
    demo::tyImportStation station;
    station.NumberCarts = 100;
    station.NormalisePercent = 63;
    ASSERT_TRUE(demo::MakeImportStation(station));
    ASSERT_TRUE(QDir().mkpath(NativePath("c:\\in")));
    QByteArray samples;
    for (int f = 0; f < 44100; ++f) {
        const float v = float(2.0 * std::sin(2.0 * M_PI * 441.0 * f / 44100.0));
        for (int ch = 0; ch < 2; ++ch) samples.append(reinterpret_cast<const char*>(&v), 4);
    }
    ASSERT_TRUE(WriteFile("c:\\in\\loud.wav", riff(formatChunk(3, 44100, 2, 32) + chunk("data", samples))));
    const ProgramRun run = RunProgram("BankLoader3", {"/FILES=c:\\in\\loud.wav", "/START=3", "/SILENT"});
    ASSERT_EQ(run.exitCode, 0) << run.err.data();
    const audio::Signal cart = audio::readSignal(NativePath(cartFile(3)));
    ASSERT_EQ(cart.frames(), 44100);
    const int peak = audio::peak(cart);
    EXPECT_NEAR(peak, 0.63 * 32767, 0.01 * 32767);
    int clipped = 0;
    for (const int16_t v : cart.samples) clipped += (v >= 32767 || v <= -32767);
    EXPECT_EQ(clipped, 0);
}

// A WAV file in the station's format with a broadcast-extension chunk, so
// that its import writes the cart's notes as well as its audio and record.
QByteArray describedWave(double seconds) {
    QByteArray bext(602, '\0');
    const QByteArray description("Morning show opener");
    bext.replace(0, description.size(), description);
    bext.replace(256, 7, "Station");
    bext.replace(320, 10, "2026-12-27");
    bext.replace(330, 8, "06:00:00");
    return riff(formatChunk(1, 44100, 2, 16) + chunk("bext", bext) + chunk("data", toneBytes(seconds)));
}

// What a run left in cart 1, checked against what it said: a whole cart for
// "imported", the file's audio and record for "imported, but ...", and an
// untouched cart for "not imported" (never a cart that holds the file).
// The kind of outcome: "imported", "lacking" or "refused".
QString checkCartOne(const ProgramRun& run, const QString& source, double seconds) {
    const QString err = QString::fromLocal8Bit(run.err);
    const bool holdsAudio = platform::fs::FileExists(cartFile(1));
    const float length = recordLength(1);
    if (run.exitCode == 0) {
        EXPECT_TRUE(run.out.contains((source + " -> cart 1: imported\r\n").toLocal8Bit())) << run.out.data();
        EXPECT_TRUE(holdsAudio);
        EXPECT_NEAR(length, seconds, 0.01);
        EXPECT_NEAR(double(audio::readSignal(NativePath(cartFile(1))).frames()) / 44100.0, seconds, 0.01);
        EXPECT_TRUE(ReadFile(cartFile(1, ".RTF")).startsWith("Morning show opener\rStation\rCreated on 2026-12-27"));
        return "imported";
    }
    EXPECT_EQ(run.exitCode, 1) << run.err.data();
    if (err.contains(source + ": imported into cart 1, but ")) {
        EXPECT_TRUE(holdsAudio) << run.err.data();
        EXPECT_NEAR(length, seconds, 0.01) << run.err.data();
        return "lacking";
    }
    EXPECT_TRUE(err.contains(source + ": not imported: ")) << run.err.data();
    EXPECT_FALSE(holdsAudio) << "a cart said not imported holds the file\n" << run.err.data();
    EXPECT_LT(length, 0) << run.err.data();
    return "refused";
}

// A Cartbank that fills up, at room values from none to a little more than
// the file: every run leaves cart 1 whole or as it was, or says what it
// lacks; a refusal names the file and the system's reason; the next run with
// room imports the file once, into cart 1.
TEST_F(BankLoaderFaults, AFullCartbankLeavesTheCartWholeOrAsItWas) {
    const QByteArray wave = describedWave(1.0);
    const qint64 size = wave.size();
    QStringList seen;
    for (const qint64 room : {qint64(0), qint64(4096), size / 2, size - 4096, size, size + 4096, size + 8192,
                              size + 12288, size + 16384, size + 32768, size + 65536, 4 * size}) {
        SCOPED_TRACE(::testing::Message() << "room " << room);
        ASSERT_TRUE(QDir(NativePath("d:\\Cartbank")).removeRecursively());
        demo::tyImportStation station;
        station.NumberCarts = 100;
        ASSERT_TRUE(demo::MakeImportStation(station));
        ASSERT_TRUE(QDir().mkpath(NativePath("c:\\in")));
        ASSERT_TRUE(WriteFile("c:\\in\\opener.wav", wave));
        const auto full = RunProgramWithFolderFull(NativePath("d:\\Cartbank"), room, "BankLoader3",
                                                   {"/FILES=c:\\in\\opener.wav", "/SILENT"});
        if (!full.skipped.isEmpty()) GTEST_SKIP() << full.skipped.toStdString();
        const QString kind = checkCartOne(full.run, "c:\\in\\opener.wav", 1.0);
        seen << QString::number(room) + ": " + kind;
        if (kind == "refused") {
            EXPECT_TRUE(full.run.err.contains("No space left on device")) << full.run.err.data();
            EXPECT_FALSE(full.run.err.contains("Path/File access error")) << full.run.err.data();
            const ProgramRun again = RunProgram("BankLoader3", {"/FILES=c:\\in\\opener.wav", "/SILENT"});
            EXPECT_EQ(checkCartOne(again, "c:\\in\\opener.wav", 1.0), "imported");
            EXPECT_FALSE(platform::fs::FileExists(cartFile(2)));
        }
        // Nothing of the run is left beside the cart once the store is open again.
        for (const QString& name : folderNames()) EXPECT_TRUE(name.startsWith("OVL00001")) << name.toStdString();
    }
    // The sweep met both ends: files refused for want of room, and whole imports.
    EXPECT_TRUE(seen.filter("refused").size() > 0 && seen.filter("imported").size() > 0) << seen.join(", ").toStdString();
}

// A file that must be converted needs room for one WAV file beside the cart,
// not two: the converted copy is moved into the cart, not copied.
TEST_F(BankLoaderFaults, AConversionNeedsRoomForOneWaveFile) {
    demo::tyImportStation station;
    station.NumberCarts = 100;
    ASSERT_TRUE(demo::MakeImportStation(station));
    ASSERT_TRUE(demo::WriteToneWav("c:\\in\\low.wav", 2.0, 440, 22050, 1));
    const qint64 converted = 44 + 2 * 44100 * 4;   // two seconds in the station's format
    const auto full = RunProgramWithFolderFull(NativePath("d:\\Cartbank"), converted + 128 * 1024, "BankLoader3",
                                               {"/FILES=c:\\in\\low.wav", "/SILENT"});
    if (!full.skipped.isEmpty()) GTEST_SKIP() << full.skipped.toStdString();
    EXPECT_EQ(full.run.exitCode, 0) << full.run.err.data();
    EXPECT_TRUE(full.run.out.contains("Converting 'c:\\in\\low.wav'")) << full.run.out.data();
    EXPECT_TRUE(full.run.out.contains("c:\\in\\low.wav -> cart 1: imported\r\n")) << full.run.out.data();
    EXPECT_NEAR(recordLength(1), 2.0, 0.01);
    for (const QString& name : folderNames()) EXPECT_TRUE(name.startsWith("OVL00001")) << name.toStdString();

    // With room for half of it the conversion fails, and says so as it is:
    // the file was made, its audio could not be written.
    const auto half = RunProgramWithFolderFull(NativePath("d:\\Cartbank"), converted / 2, "BankLoader3",
                                               {"/FILES=c:\\in\\low.wav", "/START=2", "/SILENT"});
    EXPECT_EQ(half.run.exitCode, 1) << half.run.err.data();
    EXPECT_TRUE(half.run.err.contains("c:\\in\\low.wav: not imported: the conversion failed: The destination file could "
                                      "not be written (/"))
        << half.run.err.data();
    EXPECT_TRUE(half.run.err.contains(": No space left on device)")) << half.run.err.data();
    EXPECT_LT(recordLength(2), 0);
    for (const QString& name : folderNames()) EXPECT_TRUE(name.startsWith("OVL00001")) << name.toStdString();
}

// Writes that fail with an I/O error: into the cart's folder (nothing goes
// in), into the list file (the record, then the titles) and into the cart's
// audio once it is there (its cart chunk).  Each line says what the cart
// holds, with the system's reason.
TEST_F(BankLoaderFaults, IOErrorsAreNamedAndLeaveTheCartWholeOrAsItWas) {
    const struct {
        const char* name;
        FailingWrites fail;
        QString kind;     // checkCartOne's
        QString says;     // on stderr
        int writesNamed = 1;   // the failed writes, each named once
    } cases[] = {
        {"the cart folder", {"/Carts0/", 1}, "refused", "Input/output error"},
        {"the record", {"/Carts0/Carts1.lst", 1}, "refused", "Carts1.lst: Input/output error)"},
        // The record's note of the notes beside it, then its titles.
        {"the record's notes flag and the titles", {"/Carts0/Carts1.lst", 2}, "lacking",
         "imported into cart 1, but its record could not note that it has notes (" + NativePath(kCarts) +
             "/Carts1.lst: Input/output error); its titles and timing points could not be saved in its record (",
         2},
        {"the cart chunk", {"/Carts0/OVL00001.WAV", 1}, "lacking", "its cart chunk could not be written into "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(NativePath("d:\\Cartbank")).removeRecursively());
        demo::tyImportStation station;
        station.NumberCarts = 100;
        ASSERT_TRUE(demo::MakeImportStation(station));
        ASSERT_TRUE(QDir().mkpath(NativePath("c:\\in")));
        ASSERT_TRUE(WriteFile("c:\\in\\opener.wav", describedWave(1.0)));
        // The store opened once, so its list files are in place before the run.
        EXPECT_LT(recordLength(1), 0);
        const ProgramRun run = RunProgramWithFailingWrites(c.fail, "BankLoader3", {"/FILES=c:\\in\\opener.wav", "/SILENT"});
        EXPECT_EQ(checkCartOne(run, "c:\\in\\opener.wav", 1.0), c.kind) << run.err.data();
        EXPECT_TRUE(run.err.contains(c.says.toLocal8Bit())) << run.err.data();
        EXPECT_TRUE(run.err.contains("Input/output error")) << run.err.data();
        EXPECT_EQ(run.err.count("Input/output error"), c.writesNamed) << run.err.data();
    }
}

// An I/O error on the last write of the converted copy that counts (its
// header rewritten with the final sizes when it is closed) fails that
// conversion with the system's reason; no "OK" is said of a file whose header
// is not written, and the cart stays empty.  The writes are counted by
// finding the first one whose failure no longer matters: from there on the
// run imports whole.
TEST_F(BankLoaderFaults, AnIOErrorOnTheConvertedCopysLastWriteIsNamed) {
    demo::tyImportStation station;
    station.NumberCarts = 100;
    ASSERT_TRUE(demo::MakeImportStation(station));
    ASSERT_TRUE(demo::WriteToneWav("c:\\in\\low.wav", 0.5, 440, 22050, 1));   // to be converted
    int cart = 0;
    const auto runFailingFrom = [&](int write) {
        // The converted copy's temporary file beside the cart, and only it.
        const FailingWrites fail{".WAV.~TM", write, 5, false};
        return RunProgramWithFailingWrites(fail, "BankLoader3",
                                           {"/FILES=c:\\in\\low.wav", "/START=" + QString::number(++cart), "/SILENT"});
    };
    int failing = 1, whole = 512;
    ASSERT_EQ(runFailingFrom(whole).exitCode, 0) << "the conversion writes more often than expected";
    while (whole - failing > 1) {
        const int middle = (failing + whole) / 2;
        (runFailingFrom(middle).exitCode == 0 ? whole : failing) = middle;
    }
    const ProgramRun last = runFailingFrom(failing);
    EXPECT_EQ(last.exitCode, 1) << last.err.data();
    EXPECT_TRUE(last.err.contains("c:\\in\\low.wav: not imported: the conversion failed: The destination file could "
                                  "not be written ("))
        << last.err.data();
    EXPECT_TRUE(last.err.contains(": Input/output error)")) << last.err.data();
    EXPECT_FALSE(last.out.contains("Converting 'c:\\in\\low.wav'...OK")) << last.out.data();
    EXPECT_FALSE(last.err.contains("not a WAV file")) << last.err.data();
    EXPECT_LT(recordLength(cart), 0);
    EXPECT_FALSE(platform::fs::FileExists(cartFile(cart)));
    // The first write whose failure leaves the run whole gives a true cart.
    const ProgramRun first = runFailingFrom(whole);
    EXPECT_EQ(first.exitCode, 0) << first.err.data();
    expectTrueHeader(cart, 0.5);
}

// BankLoader3 killed while it converts (as soon as its converted copy shows
// in the cart's folder, and a while after): whatever it left there is gone
// once the store is opened again, by the next run, and that run's import is
// whole.
TEST_F(BankLoaderFaults, ARunKilledWhileConvertingLeavesNoFileAfterTheNextOpen) {
    demo::tyImportStation station;
    station.NumberCarts = 100;
    ASSERT_TRUE(demo::MakeImportStation(station));
    ASSERT_TRUE(demo::WriteToneWav("c:\\in\\long.wav", 120.0, 440, 22050, 1));
    ASSERT_TRUE(demo::WriteToneWav("c:\\in\\short.wav", 1.0, 880));
    const auto leftOfTheRun = [] {
        QStringList left = folderNames();
        left.removeIf([](const QString& name) { return name.startsWith("OVL"); });
        return left;
    };
    // What shows the conversion under way: the run's reserved names.  The
    // list files' backup of the day's first open passes a temporary file of
    // its own (a dot name) through the folder, which is gone again at once.
    const auto converting = [&] {
        QStringList left = leftOfTheRun();
        left.removeIf([](const QString& name) { return name.startsWith(u'.'); });
        return left;
    };
    int cart = 0;
    for (const int after : {0, 100, 250}) {
        SCOPED_TRACE(::testing::Message() << "killed " << after << " ms into the conversion");
        const auto process = StartProgram("BankLoader3", {"/FILES=c:\\in\\long.wav", "/START=50", "/SILENT"});
        ASSERT_TRUE(process);
        QElapsedTimer waited;
        waited.start();
        while (converting().isEmpty() && process->state() == QProcess::Running && waited.elapsed() < 60000)
            QThread::msleep(5);
        ASSERT_FALSE(converting().isEmpty()) << "the run converted nothing in the cart's folder";
        QThread::msleep(after);
        process->kill();
        process->waitForFinished(30000);
        if (converting().isEmpty() && cart > 0) continue;   // a fast machine: the conversion was over
        ASSERT_FALSE(converting().isEmpty()) << "the run ended before it was killed";
        ++cart;
        const ProgramRun next =
            RunProgram("BankLoader3", {"/FILES=c:\\in\\short.wav", "/START=" + QString::number(cart), "/SILENT"});
        EXPECT_EQ(next.exitCode, 0) << next.err.data();
        EXPECT_TRUE(leftOfTheRun().isEmpty()) << leftOfTheRun().join(' ').toStdString();
        EXPECT_NEAR(recordLength(cart), 1.0, 0.01);
    }
}

} // namespace
