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
#include <QFile>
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

// The names in the cart folder other than the list files and the Cartbank's settings.
QStringList folderNames() {
    QStringList names = QDir(NativePath(kCarts)).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot);
    names.removeIf([](const QString& name) {
        return name.endsWith(".lst", Qt::CaseInsensitive) || name.endsWith(".ini", Qt::CaseInsensitive);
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

// The "fmt " chunk of plain PCM (tag 1) or float (tag 3) audio.
QByteArray formatChunk(int tag, int rate, int channels, int bits) {
    QByteArray f;
    const int block = channels * bits / 8;
    f += char(tag);
    f += '\0';
    f += char(channels);
    f += '\0';
    f += le32(uint32_t(rate)) + le32(uint32_t(rate * block));
    f += char(block);
    f += '\0';
    f += char(bits);
    f += '\0';
    return chunk("fmt ", f);
}

QByteArray riff(const QByteArray& chunks) { return "RIFF" + le32(uint32_t(chunks.size() + 4)) + "WAVE" + chunks; }

QByteArray toneBytes(double seconds, int channels = 2) {
    const audio::Signal s = audio::tone(44100, channels, seconds, 440, 0.5);
    return QByteArray(reinterpret_cast<const char*>(s.samples.data()), qsizetype(s.samples.size() * 2));
}

// A WAV file that is no WAV file is refused with its reason and changes no
// cart; a damaged one in the station's format (its audio cut short, or a size
// past the end) goes in converted, so the cart's header is true; one whose
// audio comes before its format goes in whole.  Each file into its own run.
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

} // namespace
