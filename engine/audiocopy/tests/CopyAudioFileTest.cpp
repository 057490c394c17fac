/*
 * Tests the copy engine on real files: a signal is written to disk, copied, read back and compared
 * by frame count, level, result code and raised events. A test drives the engine either with one
 * CopyAudioFile call or with CreateDestinationFile, AddFile for each source, and then
 * FinishDestAudioFile or AbandonDestAudioFile. The engine is given Windows-form names from win,
 * while the tests reach the same files through native. The start and end variables are passed by
 * reference and hold the resolved seconds after a success, so they are set to -1 again where a new
 * source is to be copied whole.
 */
#include "components/audio/tests/AudioFixtures.h"
#include "testsupport/TestRoot.h"
#include "engine/audiocopy/MultimediaNCTAdditions.h"
#include "engine/audiocopy/cCopyAudioFileNCT.h"
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QFileInfo>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>

namespace orvale {
namespace {

using components::AudioFormatObject;
using namespace orvale::testing::audio;
using FormatPtr = cCopyAudioFileNCT::FormatPtr;

// Windows-form names under the test's machine root.
QString win(const QString& name) { return QStringLiteral("c:\\audio\\") + name; }
// Makes the folder on the way, so a bare native(QString()) call is enough to prepare it before
// files are created there.
QString native(const QString& name) {
    QDir().mkpath(orvale::testing::NativePath(QStringLiteral("c:\\audio")));
    return orvale::testing::NativePath(win(name));
}
// Writes through the native path but returns the Windows-form name, which is what the engine calls
// expect. A failed write is recorded as a test failure and the name is still returned.
QString writeFixture(const QString& name, const Signal& s) {
    EXPECT_TRUE(writeSignal(native(name), s));
    return win(name);
}
Signal readBack(const QString& name) { return readSignal(native(name)); }

// Builds a new object on each call, because the engine may complete the fields of the format it is
// given; a shared one would carry values from one case into the next.
FormatPtr wavFormat(int rate, int channels, int bits = 16) {
    auto f = std::make_shared<AudioFormatObject>();
    f->Type = components::aftWave;
    f->FormatTag = 1;
    f->SampleRate = rate;
    f->Channels = channels;
    f->BitsPerSample = bits;
    return f;
}

// Everything the engine raised, in order.
struct EventLog {
    QStringList events;
    // The lambdas capture this and the connections have no context object, so they last as long as
    // the engine object does. The log must therefore stay in place, uncopied, for as long as the
    // engine can raise signals.
    explicit EventLog(cCopyAudioFileNCT& c) {
        QObject::connect(&c, &cCopyAudioFileNCT::ScanAudioStart, [this] { events << "ScanStart"; });
        QObject::connect(&c, &cCopyAudioFileNCT::ScanAudioProgress, [this](int16_t p) { events << QStringLiteral("Scan%1").arg(p); });
        QObject::connect(&c, &cCopyAudioFileNCT::ScanAudioEnd, [this] { events << "ScanEnd"; });
        QObject::connect(&c, &cCopyAudioFileNCT::AddAudioStart, [this] { events << "AddStart"; });
        QObject::connect(&c, &cCopyAudioFileNCT::AddAudioProgress, [this](int16_t p) { events << QStringLiteral("Add%1").arg(p); });
        QObject::connect(&c, &cCopyAudioFileNCT::AddAudioEnd, [this] { events << "AddEnd"; });
    }
};

// Files of the test folder other than the given ones (leftover temporaries).
QStringList otherFiles(const QStringList& expected) {
    // Hidden files are listed too, since a temporary whose name starts with a dot would otherwise
    // be missed. An empty result means that nothing besides the expected names was left behind.
    QStringList names = QDir(native(QString())).entryList(QDir::Files | QDir::Hidden);
    for (const QString& e : expected) names.removeAll(e);
    return names;
}

// The table includes -9, a gap in the result codes, and the positive 7, to show that a code
// without a text of its own is reported with its number.
TEST(CopyAudioFile, ErrorTexts) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "No problem"},
        {-1, "The source file was invalid"},
        {-2, "The destination file was invalid"},
        {-3, "The sample rate was invalid"},
        {-4, "The number of channels was invalid"},
        {-5, "The source file could not be opened"},
        {-6, "The Start Position in the source file was invalid"},
        {-7, "The End Position in the source file was invalid"},
        {-8, "The Start Position was after the End Position"},
        {-9, "Unknown problem, the code was -9"},
        {-10, "The destination file could not be created"},
        {-11, "No Destination Audio Format was supplied"},
        {-12, "The Destination Audio Format Type was invalid"},
        {7, "Unknown problem, the code was 7"},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(cCopyAudioFileNCT::ErrorDescription(code), text) << code;
    cCopyAudioFileNCT copy;
    float s = -1, e = -1;
    // No destination is open here either, yet the result is -1 and not -2: the missing source is
    // noticed first. With a source that exists, the same call without a destination gives -2.
    EXPECT_EQ(copy.AddFile(win("missing.wav"), s, e), -1);
    EXPECT_EQ(copy.LastErrorCode(), -1);
    EXPECT_EQ(copy.GetLastErrorDescription(), "The source file was invalid");
}

// A source that cannot be opened is described with its file and the reason;
// when the codec module did not load, the description names the module's
// path and the loader's reason instead of blaming the file.  The module is
// made unloadable by running this test program once more from a copy whose
// library folder holds every library of the build but the codec module.
TEST(CopyAudioFile, ASourceThatCannotBeOpenedSaysWhy) {
    // Runs one copy that has to fail with -5 and returns the description. The engine object is
    // local, so the text can only come from this one failure.
    const auto convert = [](const QString& source) {
        cCopyAudioFileNCT copy;
        FormatPtr format = wavFormat(44100, 1);
        float start = 0, end = 0;
        EXPECT_EQ(copy.CopyAudioFile(source, win("out.wav"), format, start, end, false), -5);
        return copy.GetLastErrorDescription();
    };
    // This branch runs in the child process started further down. It prints the description for
    // the parent to read and returns before the part that starts a child, which keeps the test
    // from starting itself again and again.
    if (qEnvironmentVariableIsSet("ORVALE_TEST_WITHOUT_CODECS")) {
        // the copy: a sound WAV file that cannot be decoded without the module
        std::printf("description: %s\n", qPrintable(convert(writeFixture("tone.wav", tone(44100, 1, 0.5, 1000, 0.5)))));
        return;
    }
    native(QString());
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement, leaving a file of 0 bytes.
    QFile(native("empty.wav")).open(QIODevice::WriteOnly);
    QFile noise(native("noise.wav"));
    ASSERT_TRUE(noise.open(QIODevice::WriteOnly) && noise.write(QByteArray(4096, '\x5a')) == 4096);
    // Closing flushes QFile's buffer, so the engine finds all 4096 bytes on disk.
    noise.close();
    EXPECT_EQ(convert(win("empty.wav")), "The source file could not be opened (" + native("empty.wav") + ": the file is empty)");
    // Just the start of this text is compared, up to the colon after the path; the reason that
    // follows is left open.
    const QString unread = convert(win("noise.wav"));
    EXPECT_TRUE(unread.startsWith("The source file could not be opened (" + native("noise.wav") + ": ")) << unread.toStdString();

    // The process id in the folder name keeps test programs that run at the same time out of each
    // other's copies.
    const QString copy = QDir::tempPath() + "/orvale-without-codecs-" + QString::number(QCoreApplication::applicationPid());
    ASSERT_TRUE(QDir().mkpath(copy + "/bin") && QDir().mkpath(copy + "/lib"));
    const QString program = copy + "/bin/" + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), program));
    // The copy repeats the bin and lib layout of the build, because the libraries are looked up in
    // a lib folder beside the program's own folder.
    const QDir libraries(QCoreApplication::applicationDirPath() + "/../lib");
    // The pattern also takes in versioned names such as libx.so.6. The libraries are linked and
    // not copied, and the codec module is left out by its exact file name.
    for (const QFileInfo& library : libraries.entryInfoList({"*.so*"}, QDir::Files))
        if (library.fileName() != "liborvale_codecs.so")
            ASSERT_TRUE(QFile::link(library.absoluteFilePath(), copy + "/lib/" + library.fileName()));
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ORVALE_TEST_WITHOUT_CODECS", "1");
    run.setProcessEnvironment(environment);
    // The filter limits the child to this one test, and the variable set above sends it into the
    // printing branch.
    run.start(program, {"--gtest_filter=CopyAudioFile.ASourceThatCannotBeOpenedSaysWhy"});
    // The limit is in milliseconds, so the child gets two minutes.
    ASSERT_TRUE(run.waitForFinished(120000));
    const QString out = QString::fromLocal8Bit(run.readAllStandardOutput());
    QDir(copy).removeRecursively();
    // An exit code of 0 also shows that the child's own check held, namely that its copy failed
    // with -5. Its error output is added to the message if it did not.
    EXPECT_EQ(run.exitCode(), 0) << out.toStdString() << run.readAllStandardError().toStdString();
    // The expected text has the path inside the copied lib folder, which proves that the child
    // looked there and not in the build's own folder. The wording after the path is the system
    // loader's.
    EXPECT_TRUE(out.contains("description: The source file could not be opened (Audio cannot be decoded or encoded: " +
                             copy + "/lib/liborvale_codecs.so: cannot open shared object file: No such file or directory"))
        << out.toStdString();
}

// For each range the table tries values outside and, for two of the three settings, one inside
// that must come back unchanged. Exact comparison is right here, because a clamped value is the
// limit itself and not the result of a calculation.
TEST(CopyAudioFile, SettersClamp) {
    cCopyAudioFileNCT copy;
    EXPECT_EQ(copy.MixVolume(), 75.0f);
    struct Case { void (cCopyAudioFileNCT::*set)(float); float (cCopyAudioFileNCT::*get)() const; float in, out; };
    const Case cases[] = {
        {&cCopyAudioFileNCT::SetMixVolume, &cCopyAudioFileNCT::MixVolume, 150, 100},
        {&cCopyAudioFileNCT::SetMixVolume, &cCopyAudioFileNCT::MixVolume, 0, 0.00001f},
        {&cCopyAudioFileNCT::SetMixVolume, &cCopyAudioFileNCT::MixVolume, 40, 40},
        {&cCopyAudioFileNCT::SetNormalisePercentage, &cCopyAudioFileNCT::NormalisePercentage, 0, 0.00001f},
        {&cCopyAudioFileNCT::SetNormalisePercentage, &cCopyAudioFileNCT::NormalisePercentage, 600, 500},
        {&cCopyAudioFileNCT::SetNormalisePercentage, &cCopyAudioFileNCT::NormalisePercentage, 250, 250},
        {&cCopyAudioFileNCT::SetAutoTopThreshold, &cCopyAudioFileNCT::AutoTopThreshold, -3, 0.00001f},
        {&cCopyAudioFileNCT::SetAutoTopThreshold, &cCopyAudioFileNCT::AutoTopThreshold, 101, 100},
    };
    // The setter and getter are member function pointers, so one loop serves the three properties.
    // The cases share one engine object, each setting its value before reading it.
    for (const Case& c : cases) {
        (copy.*c.set)(c.in);
        EXPECT_EQ((copy.*c.get)(), c.out) << c.in;
    }
}

// Checks which formats CreateDestinationFile accepts, before any audio is involved. For type 2 the
// rates 16000 and 24000 give -3 while 33075 and 96000 pass, and 0 or 3 channels give -4. Types 0,
// 1 and 16 give -12 even though their rate and channels are acceptable.
TEST(CopyAudioFile, DestinationFormatChecks) {
    struct Case { int type, rate, channels; int32_t code; };
    const Case cases[] = {
        {2, 16000, 1, -3}, {2, 24000, 1, -3}, {2, 33075, 1, 0}, {2, 96000, 2, 0}, {2, 44100, 3, -4},
        {2, 44100, 0, -4}, {0, 44100, 1, -12}, {16, 44100, 2, -12}, {1, 44100, 2, -12},
    };
    native(QString());
    for (const Case& c : cases) {
        cCopyAudioFileNCT copy;
        FormatPtr f = wavFormat(c.rate, c.channels);
        f->Type = c.type;
        EXPECT_EQ(copy.CreateDestinationFile(win("out.wav"), f), c.code) << c.type << " " << c.rate << " " << c.channels;
        // The name is taken over only when the destination was really opened; after a refusal it
        // stays empty.
        EXPECT_EQ(copy.DestFileName(), c.code == 0 ? win("out.wav") : QString());
        // Called after refused cases as well, where there is no destination to close. For the
        // accepted ones it throws away the file just begun.
        copy.AbandonDestAudioFile();
    }
    cCopyAudioFileNCT copy;
    FormatPtr none;
    EXPECT_EQ(copy.CreateDestinationFile(win("out.wav"), none), -11);
    FormatPtr f = wavFormat(44100, 1);
    EXPECT_EQ(copy.CreateDestinationFile(QString(), f), -2);
    // Several creations above succeeded, but as each was abandoned, no file ever received the
    // final name.
    EXPECT_FALSE(QFileInfo::exists(native("out.wav")));
}

TEST(CopyAudioFile, RangeCopyAndPositions) {
    const QString src = writeFixture("tone.wav", tone(44100, 1, 3.0, 1000, 0.5));
    // Holds the range passed in, the expected code, the expected values of both variables
    // afterwards, and the frame count. A count of -1 marks a case that must produce no file.
    struct Case { float start, end; int32_t code; float startBack, endBack; int64_t frames; };
    // The source lasts 3 seconds, so 0.5 to 2.0 gives 1.5 * 44100 = 66150 frames. Only exactly -1
    // stands for the start or the end: -2 is refused with -6. On failure the variables keep what
    // was passed in, even a -1, and an empty range such as 1.5 to 1.5 is a success with 0 frames.
    const Case cases[] = {
        {0.5f, 2.0f, 0, 0.5f, 2.0f, 66150},
        {-1, -1, 0, 0, 3.0f, 132300},
        {1.0f, -1, 0, 1.0f, 3.0f, 88200},
        {1.5f, 1.5f, 0, 1.5f, 1.5f, 0},
        {5.0f, -1, -6, 5.0f, -1, -1},
        {-2.0f, -1, -6, -2.0f, -1, -1},
        {0, 4.0f, -7, 0, 4.0f, -1},
        {2.0f, 1.0f, -8, 2.0f, 1.0f, -1},
    };
    for (const Case& c : cases) {
        cCopyAudioFileNCT copy;
        FormatPtr f = wavFormat(44100, 1);
        float start = c.start, end = c.end;
        // The file of the case before is removed, so that the existence check below speaks for
        // this case alone.
        QFile::remove(native("out.wav"));
        EXPECT_EQ(copy.CopyAudioFile(src, win("out.wav"), f, start, end, false), c.code) << c.start << ".." << c.end;
        EXPECT_EQ(copy.LastErrorCode(), c.code);
        EXPECT_FLOAT_EQ(start, c.startBack);
        EXPECT_FLOAT_EQ(end, c.endBack);
        EXPECT_EQ(QFileInfo::exists(native("out.wav")), c.code == 0);
        if (c.frames >= 0) EXPECT_EQ(readBack("out.wav").frames(), c.frames);
        // Both names are cleared once CopyAudioFile is done, after a success as well as after a
        // failure.
        EXPECT_TRUE(copy.SourceFilename().isEmpty());
        EXPECT_TRUE(copy.DestFileName().isEmpty());
        // Looks for temporaries in the folder: neither a finished nor a refused copy may leave one
        // behind.
        EXPECT_EQ(otherFiles({"tone.wav", "out.wav"}), QStringList());
    }
    // The copied range is the source's samples from the start frame on.
    cCopyAudioFileNCT copy;
    FormatPtr f = wavFormat(44100, 1);
    float start = 0.5f, end = 1.0f;
    ASSERT_EQ(copy.CopyAudioFile(src, win("out.wav"), f, start, end, false), 0);
    const Signal in = readBack("tone.wav"), out = readBack("out.wav");
    // Starting at 0.5 seconds means frame 0.5 * 44100 = 22050. Rate, channels and sample size are
    // the same on both sides, so the samples must match exactly.
    EXPECT_TRUE(std::equal(out.samples.begin(), out.samples.end(), in.samples.begin() + 22050));
}

TEST(CopyAudioFile, EmptyRangeStillRaisesTheCopyEvents) {
    const QString src = writeFixture("tone.wav", tone(44100, 1, 3.0, 1000, 0.5));
    cCopyAudioFileNCT copy;
    EventLog log(copy);
    FormatPtr f = wavFormat(44100, 1);
    float start = 1, end = 1;
    EXPECT_EQ(copy.CopyAudioFile(src, win("out.wav"), f, start, end, false), 0);
    // With nothing to copy there is one progress step, straight to 100 and without a 0, so a
    // listener that waits for the end is still served.
    EXPECT_EQ(log.events, QStringList({"AddStart", "Add100", "AddEnd"}));
}

// Normalising needs the peak before the gain can be known, so a complete scan pass comes before
// the copy pass.
TEST(CopyAudioFile, EventsOfBothPasses) {
    const QString src = writeFixture("tone.wav", tone(8000, 1, 4.0, 500, 0.5));
    cCopyAudioFileNCT copy;
    copy.SetNormalise(true);
    copy.SetNormalisePercentage(90);
    EventLog log(copy);
    FormatPtr f = wavFormat(8000, 1);
    float start = -1, end = -1;
    ASSERT_EQ(copy.CopyAudioFile(src, win("out.wav"), f, start, end, false), 0);
    // The source has 4 * 8000 = 32000 frames, so a step of 25 percent stands for 8000 frames, or
    // one second. The scan starts its reports at 25, while the copy pass also reports 0. ScanEnd
    // must come before AddStart.
    EXPECT_EQ(log.events, QStringList({"ScanStart", "Scan25", "Scan50", "Scan75", "Scan100", "ScanEnd", "AddStart",
                                       "Add0", "Add25", "Add50", "Add75", "Add100", "AddEnd"}));
}

TEST(CopyAudioFile, NoFormatTakesTheSourcesOwnAndHandsItBack) {
    const QString src = writeFixture("tone.wav", tone(22050, 2, 1.0, 440, 0.3));
    cCopyAudioFileNCT copy;
    // The pointer is empty, so the engine has to create the format object and hand it back through
    // the reference.
    FormatPtr f;
    float start = -1, end = -1;
    ASSERT_EQ(copy.CopyAudioFile(src, win("copy.wav"), f, start, end, false), 0);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Type, components::aftWave);
    EXPECT_EQ(f->SampleRate, 22050);
    EXPECT_EQ(f->Channels, 2);
    EXPECT_EQ(f->FormatTag, 1);
    // The copy uses the source's own format, so nothing is converted and the samples must be
    // identical.
    EXPECT_EQ(readBack("copy.wav").samples, readBack("tone.wav").samples);

    // Fields left at 0 are completed from the source on the caller's object.
    auto partial = std::make_shared<AudioFormatObject>();
    partial->Type = components::aftWave;
    FormatPtr given = partial;
    // The start and end variables still hold the range resolved by the first copy, 0 to 1 second,
    // which is again the whole source.
    ASSERT_EQ(copy.CopyAudioFile(src, win("copy2.wav"), given, start, end, false), 0);
    // The caller's object is completed in place and not exchanged for another, so other holders of
    // the same pointer see the filled-in fields too.
    EXPECT_EQ(given.get(), partial.get());
    EXPECT_EQ(partial->SampleRate, 22050);
    EXPECT_EQ(partial->Channels, 2);
    EXPECT_EQ(partial->FormatTag, 1);
}

TEST(CopyAudioFile, RateAndChannelConversion) {
    struct Case { int inRate, inCh, outRate, outCh; };
    // The cases cover a higher and a lower rate, two channels to one, one to two, and a channel
    // change with the rate left alone.
    const Case cases[] = {{44100, 2, 48000, 1}, {22050, 1, 44100, 2}, {48000, 2, 32000, 2}, {44100, 1, 44100, 2}};
    for (const Case& c : cases) {
        const QString src = writeFixture("in.wav", tone(c.inRate, c.inCh, 2.0, 1000, 0.5));
        cCopyAudioFileNCT copy;
        FormatPtr f = wavFormat(c.outRate, c.outCh);
        float start = -1, end = -1;
        ASSERT_EQ(copy.CopyAudioFile(src, win("out.wav"), f, start, end, false), 0);
        const Signal out = readBack("out.wav");
        EXPECT_EQ(out.rate, c.outRate);
        EXPECT_EQ(out.channels, c.outCh);
        // The length in seconds must stay the same, so 2 seconds at 48000 make 96000 frames. Two
        // frames of tolerance allow for rounding in the resampler.
        EXPECT_NEAR(double(out.frames()), 2.0 * c.outRate, 2) << c.inRate << "->" << c.outRate;
        EXPECT_NEAR(frequency(out), 1000.0, 1.0);
        // The first and last 1000 frames are left out, since a resampler's filter disturbs the
        // level where the tone begins and ends. The tolerance is one percent of full scale.
        EXPECT_NEAR(peak(out, 1000, out.frames() - 1000), 0.5 * 32767, 0.01 * 32767);
        if (c.outCh == 2) {   // both sides carry the tone
            int64_t differ = 0;
            // Samples are interleaved, so frame i has its two sides at 2 * i and 2 * i + 1. For a
            // one-channel source both sides must be the same, as they come from a single signal;
            // for a two-channel source the count is not checked.
            for (int64_t i = 0; i < out.frames(); ++i) differ += out.samples[2 * i] != out.samples[2 * i + 1];
            if (c.inCh == 1) EXPECT_EQ(differ, 0);
        }
    }
}

TEST(CopyAudioFile, NormaliseToTargetPeak) {
    const QString src = writeFixture("quiet.wav", tone(44100, 2, 2.0, 500, 0.25));
    // The source peaks at 25 percent, so the targets need gains of about 2, 3.8 and 0.4. The last
    // one shows that normalising also turns audio down.
    for (float target : {50.0f, 95.0f, 10.0f}) {
        cCopyAudioFileNCT copy;
        copy.SetNormalise(true);
        copy.SetNormalisePercentage(target);
        FormatPtr f = wavFormat(44100, 2);
        float start = -1, end = -1;
        ASSERT_EQ(copy.CopyAudioFile(src, win("loud.wav"), f, start, end, false), 0);
        // Dividing by 327.67 turns a 16-bit peak into a percentage of full scale, so the tolerance
        // of 0.1 is about 33 sample steps.
        EXPECT_NEAR(peak(readBack("loud.wav")) / 327.67, target, 0.1) << target;
    }
    // A silent source keeps unity gain: the copy is silence of full length.
    const QString silent = writeFixture("silent.wav", constant(44100, 1, 1.0, 0));
    // A measured peak of 0 cannot be scaled to 90 percent by any finite gain, so this case guards
    // the division behind the gain.
    cCopyAudioFileNCT copy;
    copy.SetNormalise(true);
    copy.SetNormalisePercentage(90);
    FormatPtr f = wavFormat(44100, 1);
    float start = -1, end = -1;
    ASSERT_EQ(copy.CopyAudioFile(silent, win("out.wav"), f, start, end, false), 0);
    const Signal out = readBack("out.wav");
    EXPECT_EQ(out.frames(), 44100);
    EXPECT_EQ(peak(out), 0);
}

TEST(CopyAudioFile, AutoTopDropsTheSilentLeadIn) {
    const QString src = writeFixture("lead.wav", tone(44100, 1, 2.0, 1000, 0.5, 1.3));
    cCopyAudioFileNCT copy;
    copy.SetAutoTop(true);
    // The threshold is a percentage of full scale: 1 percent of 32767 is about 327, the figure
    // that the first copied sample is checked against below.
    copy.SetAutoTopThreshold(1);
    FormatPtr f = wavFormat(44100, 1);
    float start = -1, end = -1;
    ASSERT_EQ(copy.CopyAudioFile(src, win("out.wav"), f, start, end, false), 0);
    const Signal out = readBack("out.wav");
    // The tone rises above 1% within its first few samples.
    EXPECT_NEAR(double(out.frames()), 2.0 * 44100, 5);
    EXPECT_GE(std::abs(out.samples[0]), 327);

    // Silent throughout: nothing is written, and that is no failure.
    const QString silent = writeFixture("silent.wav", constant(44100, 1, 2.0, 50));
    // The first copy wrote its own range back, and that source is longer than this one, so both
    // variables have to be reset.
    start = -1, end = -1;
    ASSERT_EQ(copy.CopyAudioFile(silent, win("none.wav"), f, start, end, false), 0);
    EXPECT_EQ(readBack("none.wav").frames(), 0);
}

// Float WAV sources (32 and 64 bit) keep their level: each sample of the
// 16-bit copy is within one step of sox's own rounding of the source, and the
// digital silence before the tone stays exactly silent (no dither there).
TEST(CopyAudioFile, FloatSourcesAreConvertedAtTheirLevel) {
    // The tone is preceded by 0.25 seconds of silence. The reference file is made by sox from the
    // same source, so the engine's conversion is compared with an independent one.
    for (const char* bits : {"32", "64"}) {
        const QString src = native(QStringLiteral("float%1.wav").arg(bits));
        const QString ref = native(QStringLiteral("ref%1.wav").arg(bits));
        const QString made = runTool("sox", {"-r", "44100", "-c", "2", "-n", "-e", "floating-point", "-b", bits, src,
                                             "synth", "1", "sine", "1000", "gain", "-6", "pad", "0.25", "0"});
        // The tool's answer is empty on success. If sox cannot make the source the test is
        // skipped, but the next sox call must succeed, as the tool is then known to work.
        if (!made.isEmpty()) GTEST_SKIP() << made.toStdString();
        // The option -D turns off sox's dither, which leaves plain rounding as the reference.
        ASSERT_EQ(runTool("sox", {"-D", src, "-e", "signed-integer", "-b", "16", ref}), QString());
        cCopyAudioFileNCT copy;
        FormatPtr f = wavFormat(44100, 2);
        float start = -1, end = -1;
        ASSERT_EQ(copy.CopyAudioFile(win(QStringLiteral("float%1.wav").arg(bits)), win("out.wav"), f, start, end, false), 0);
        const Signal out = readBack("out.wav"), expected = readSignal(ref);
        ASSERT_EQ(out.frames(), expected.frames()) << bits;
        // A gain of -6 dB is a factor of about 0.501, so the peak is near 16423, within 200 of
        // half of 32768.
        EXPECT_NEAR(peak(out), 0.5 * 32768, 200) << bits;
        int worst = 0;
        for (std::size_t i = 0; i < out.samples.size(); ++i)
            worst = std::max(worst, std::abs(out.samples[i] - expected.samples[i]));
        EXPECT_LE(worst, 1) << bits;
        // The leading silence is 0.25 * 44100 = 11025 frames long.
        EXPECT_EQ(peak(out, 0, 11025), 0) << bits;
    }
}

// A 24-bit source at another rate keeps its resolution through the
// resampler: against sox's very-high-quality conversion the difference lies
// below -120 dBFS (a 16-bit stage on the way would leave it near -100), and
// converted digital silence is exactly silent in a 24-bit and a 16-bit copy.
TEST(CopyAudioFile, ResampledSourcesKeepTheirResolution) {
    const QString src = native("in24.wav");
    // The number 997 shares no factor with 44100, so the sampled tone does not repeat within its
    // second and passes through many different sample values. One second of tone with half a
    // second of silence on either side gives 2 seconds in all.
    const QString made = runTool("sox", {"-r", "44100", "-c", "1", "-n", "-b", "24", src, "synth", "1", "sine", "997",
                                         "gain", "-10", "pad", "0.5", "0.5"});
    if (!made.isEmpty()) GTEST_SKIP() << made.toStdString();
    ASSERT_EQ(runTool("sox", {"-D", src, "-b", "24", native("ref24.wav"), "rate", "-v", "48000"}), QString());
    const FloatSignal reference = readFloatSignal(native("ref24.wav"));
    for (const int bits : {24, 16}) {
        cCopyAudioFileNCT copy;
        FormatPtr f = wavFormat(48000, 1, bits);
        float start = -1, end = -1;
        ASSERT_EQ(copy.CopyAudioFile(win("in24.wav"), win("out.wav"), f, start, end, false), 0);
        const FloatSignal out = readFloatSignal(native("out.wav"));
        ASSERT_NEAR(double(out.frames()), 2.0 * 48000, 2) << bits;
        // At 48000 the tone covers frames 24000 to 72000. The compared part stays 6000 frames
        // inside on both ends, so that differences at the tone's edges do not count. This limit
        // applies to the 24-bit copy alone, as 16 bits are too coarse for it.
        if (bits == 24) EXPECT_LT(differenceDb(out, reference, 30000, 66000), -120.0);
        int64_t noisy = 0;
        // The silence takes up 24000 frames at each end. Checking 20000 of them leaves 4000 next
        // to the tone, where the resampler's filter may still ring.
        for (int64_t i = 0; i < 20000; ++i) noisy += out.samples[std::size_t(i)] != 0.0;
        for (int64_t i = out.frames() - 20000; i < out.frames(); ++i) noisy += out.samples[std::size_t(i)] != 0.0;
        EXPECT_EQ(noisy, 0) << bits;
    }
}

// Follows the frames through a join. Source a has 24000 frames, of which 8000 are written and
// 16000 held. The first 16000 frames of b are mixed into the held ones and the remaining 8000
// follow unmixed, which makes 8000 + 16000 + 8000 = 32000 frames.
TEST(CopyAudioFile, JoinMixesTheOverlapAtMixVolume) {
    const QString a = writeFixture("a.wav", constant(8000, 1, 3.0, 8000));
    const QString b = writeFixture("b.wav", constant(8000, 1, 3.0, 4000));
    cCopyAudioFileNCT copy;
    copy.SetMixVolume(50);
    FormatPtr f = wavFormat(8000, 1);
    ASSERT_EQ(copy.CreateDestinationFile(win("join.wav"), f), 0);
    float s = -1, e = -1;
    ASSERT_EQ(copy.AddFile(a, s, e, 2.0f), 0);
    EXPECT_FLOAT_EQ(copy.DestinationDuration(), 1.0f);   // the last 2 seconds are held
    s = -1, e = -1;
    ASSERT_EQ(copy.AddFile(b, s, e), 0);
    // The second call holds nothing back, so all 4 seconds are written before the destination is
    // finished.
    EXPECT_FLOAT_EQ(copy.DestinationDuration(), 4.0f);
    copy.FinishDestAudioFile();
    EXPECT_EQ(copy.DestinationDuration(), 0.0f);
    EXPECT_TRUE(copy.DestFileName().isEmpty());
    const Signal out = readBack("join.wav");
    ASSERT_EQ(out.frames(), 4 * 8000);
    EXPECT_EQ(out.samples[0], 8000);
    EXPECT_EQ(out.samples[7999], 8000);
    // The overlap is 8000 * 0.5 + 4000 * 0.5 = 6000. Outside the overlap the sources keep their
    // full levels, so the mix volume must not be applied there.
    EXPECT_EQ(out.samples[8000], 6000);    // 50% of each
    EXPECT_EQ(out.samples[23999], 6000);
    EXPECT_EQ(out.samples[24000], 4000);
    EXPECT_EQ(out.samples.back(), 4000);
}

// Here b is shorter than the held audio. Its 4000 frames are mixed into the first 4000 held frames
// and written, while the other 20000 frames of a remain held although the second call asked for no
// retention.
TEST(CopyAudioFile, HeldAudioOutlastingTheNextSourceStaysHeld) {
    const QString a = writeFixture("a.wav", constant(8000, 1, 3.0, 8000));
    const QString b = writeFixture("b.wav", constant(8000, 1, 0.5, 4000));
    cCopyAudioFileNCT copy;
    copy.SetMixVolume(50);
    FormatPtr f = wavFormat(8000, 1);
    ASSERT_EQ(copy.CreateDestinationFile(win("join.wav"), f), 0);
    float s = -1, e = -1;
    ASSERT_EQ(copy.AddFile(a, s, e, 10.0f), 0);          // longer than the range: all of it held
    EXPECT_EQ(copy.DestinationDuration(), 0.0f);
    s = -1, e = -1;
    ASSERT_EQ(copy.AddFile(b, s, e), 0);
    EXPECT_FLOAT_EQ(copy.DestinationDuration(), 0.5f);
    copy.FinishDestAudioFile();                          // writes the 2.5 seconds still held
    const Signal out = readBack("join.wav");
    // The 4000 mixed frames and the 20000 written at the end add up to 24000, so a source mixed
    // inside the held audio does not lengthen the result.
    ASSERT_EQ(out.frames(), 3 * 8000);
    EXPECT_EQ(out.samples[0], 6000);
    EXPECT_EQ(out.samples[3999], 6000);
    // The held audio that met no second source comes out at its full level of 8000, not at the mix
    // volume.
    EXPECT_EQ(out.samples[4000], 8000);
    EXPECT_EQ(out.samples.back(), 8000);
}

TEST(CopyAudioFile, Mp3OutAndBack) {
    const QString src = writeFixture("tone.wav", tone(44100, 2, 2.0, 1000, 0.5));
    auto f = std::make_shared<AudioFormatObject>();
    f->Type = components::aftMPEGLayer3;
    f->SampleRate = 44100;
    f->Channels = 2;
    f->BitRate = 128;
    FormatPtr given = f;
    cCopyAudioFileNCT copy;
    float start = -1, end = -1;
    ASSERT_EQ(copy.CopyAudioFile(src, win("tone.mp3"), given, start, end, false), 0);
    int32_t samples = -1;
    const auto format = GetAudioFileFormatNCT(win("tone.mp3"), samples);
    ASSERT_TRUE(format);
    EXPECT_EQ(format->Type, components::aftMPEGLayer3);
    EXPECT_EQ(format->BitRate, 128);
    EXPECT_EQ(format->SampleRate, 44100);
    EXPECT_EQ(format->Channels, 2);
    EXPECT_EQ(samples, 88200);   // the encoder's delay and padding are not counted
    // Constant bit rate: the size is the bit rate times the length.
    EXPECT_NEAR(double(QFileInfo(native("tone.mp3")).size()), 128000.0 / 8 * 2.0, 1500);
    // And back to WAV through the engine.
    FormatPtr wav = wavFormat(44100, 2);
    start = -1, end = -1;
    ASSERT_EQ(copy.CopyAudioFile(win("tone.mp3"), win("back.wav"), wav, start, end, false), 0);
    const Signal back = readBack("back.wav");
    EXPECT_EQ(back.frames(), 88200);
    EXPECT_NEAR(frequency(back), 1000.0, 1.0);
    // The check keeps away from both ends and allows 3 percent of full scale, because a lossy
    // codec does not return the exact samples.
    EXPECT_NEAR(peak(back, 4410, 80000), 0.5 * 32767, 0.03 * 32767);
}

TEST(CopyAudioFile, OtherDestinationTypesAreIdentifiedAgain) {
    const QString src = writeFixture("tone.wav", tone(44100, 2, 1.0, 1000, 0.5));
    struct Case { int type, tag, bitRate; const char* name; };
    // The two type 2 cases differ in their format tag, 17 for ima.wav and 1 for pcm24.wav, so the
    // tag alone decides how the WAV audio is stored. The bit rate is set just for the compressed
    // types that are not WAV.
    const Case cases[] = {{2, 17, 0, "ima.wav"}, {8, 0, 128, "tone.ogg"}, {32, 0, 192, "tone.mp2"}, {2, 1, 0, "pcm24.wav"}};
    for (const Case& c : cases) {
        auto f = std::make_shared<AudioFormatObject>();
        f->Type = c.type;
        f->FormatTag = c.tag;
        f->SampleRate = 44100;
        f->Channels = 2;
        f->BitRate = c.bitRate;
        f->BitsPerSample = 24;
        FormatPtr given = f;
        cCopyAudioFileNCT copy;
        float start = -1, end = -1;
        ASSERT_EQ(copy.CopyAudioFile(src, win(c.name), given, start, end, false), 0) << c.name;
        int32_t samples = 0;
        const auto format = GetAudioFileFormatNCT(win(c.name), samples);
        ASSERT_TRUE(format) << c.name;
        EXPECT_EQ(format->Type, c.type) << c.name;
        if (c.type == 2) EXPECT_EQ(format->FormatTag, c.tag) << c.name;
        // Formats that store audio in blocks can round the length up. The tolerance of 1200 is
        // slightly more than the 1152 samples of one MPEG layer 2 frame.
        EXPECT_NEAR(samples, 44100, 1200) << c.name;
        EXPECT_NEAR(frequency(readBack(c.name)), 1000.0, 2.0) << c.name;
    }
}

TEST(CopyAudioFile, TagsAreCopiedWhenAsked) {
    const QString src = writeFixture("tagged.wav", tone(44100, 1, 1.0, 1000, 0.5));
    {
        // The inner block closes the tagged file before the engine opens it as a source.
        TagLib::FileRef ref(QFile::encodeName(native("tagged.wav")).constData());
        ASSERT_FALSE(ref.isNull());
        ref.tag()->setTitle("Morning Theme");
        ref.tag()->setArtist("The Band");
        ASSERT_TRUE(ref.save());
    }
    for (bool copyTags : {true, false}) {
        auto f = std::make_shared<AudioFormatObject>();
        f->Type = components::aftMPEGLayer3;
        f->SampleRate = 44100;
        f->Channels = 1;
        f->BitRate = 64;
        FormatPtr given = f;
        cCopyAudioFileNCT copy;
        float start = -1, end = -1;
        // Removes the result of the pass before, so the tags read below can only come from this
        // copy.
        QFile::remove(native("out.mp3"));
        ASSERT_EQ(copy.CopyAudioFile(src, win("out.mp3"), given, start, end, copyTags), 0);
        TagLib::FileRef out(QFile::encodeName(native("out.mp3")).constData());
        ASSERT_FALSE(out.isNull());
        // Comparing with copyTags checks both directions: the title must be there when asked for
        // and must be absent when not.
        EXPECT_EQ(out.tag()->title() == "Morning Theme", copyTags);
        EXPECT_EQ(out.tag()->artist() == "The Band", copyTags);
    }
}

TEST(CopyAudioFile, BadSourcesFailWithoutADestination) {
    QDir().mkpath(native(QString()));
    const Signal good = tone(44100, 1, 1.0, 1000, 0.5);
    ASSERT_TRUE(writeSignal(native("good.wav"), good));
    // The valid file's bytes serve as raw material for the damaged ones below, which are cut from
    // its front.
    const QByteArray whole = orvale::testing::ReadFile(native("good.wav"));
    struct Case { const char* name; QByteArray bytes; int32_t code; };
    // These files exist, so they give -5, for a source that cannot be opened, and not the -1 of a
    // missing file. The cut at 30 bytes ends inside the 44-byte WAV header.
    const Case cases[] = {
        {"empty.wav", QByteArray(), -5},
        {"text.wav", QByteArray("This is not audio at all, just words.\r\n").repeated(50), -5},
        {"header.wav", whole.left(30), -5},
        {"junk.mp3", QByteArray(4000, '\xff'), -5},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(orvale::testing::WriteFile(native(c.name), c.bytes));
        cCopyAudioFileNCT copy;
        FormatPtr f = wavFormat(44100, 1);
        float start = -1, end = -1;
        EXPECT_EQ(copy.CopyAudioFile(win(c.name), win("out.wav"), f, start, end, false), c.code) << c.name;
        EXPECT_FALSE(QFileInfo::exists(native("out.wav"))) << c.name;
        EXPECT_TRUE(copy.SourceFilename().isEmpty());
    }
    // A truncated file copies what it holds.
    ASSERT_TRUE(orvale::testing::WriteFile(native("short.wav"), whole.left(44 + 2 * 10000)));
    cCopyAudioFileNCT copy;
    FormatPtr f = wavFormat(44100, 1);
    float start = -1, end = -1;
    EXPECT_EQ(copy.CopyAudioFile(win("short.wav"), win("out.wav"), f, start, end, false), 0);
    EXPECT_EQ(readBack("out.wav").frames(), 10000);
    EXPECT_EQ(otherFiles({"good.wav", "empty.wav", "text.wav", "header.wav", "junk.mp3", "short.wav", "out.wav"}),
              QStringList());
}

// A header that claims far more audio than the file holds (a FLAC stream
// whose total length says 2^36 - 1 frames): reading the part kept back, which
// is read as one block, must take memory for what is there, not for the claim.
TEST(CopyAudioFile, ALengthClaimedByADamagedHeaderIsNotTakenOnTrust) {
    // The real stream holds 8000 frames, one second, and just its header is altered below.
    ASSERT_TRUE(writeSignal(native("claim.flac"), constant(8000, 1, 1.0, 4000), SF_FORMAT_FLAC | SF_FORMAT_PCM_16));
    QByteArray bytes = orvale::testing::ReadFile(native("claim.flac"));
    ASSERT_TRUE(bytes.startsWith("fLaC"));
    // STREAMINFO: the 36-bit total sample count fills the low bits of bytes 21 to 25.
    bytes[21] = char(uchar(bytes[21]) | 0x0F);
    for (int i = 22; i < 26; ++i) bytes[i] = char(0xFF);
    ASSERT_TRUE(orvale::testing::WriteFile(native("claim.flac"), bytes));

    cCopyAudioFileNCT copy;
    FormatPtr f = wavFormat(8000, 1);
    ASSERT_EQ(copy.CreateDestinationFile(win("claim.wav"), f), 0);
    float start = -1, end = -1;
    // Holding back 1e9 seconds is more than even the claimed length of about 8.6 million seconds,
    // so the whole range falls into the part kept back and nothing is written until the
    // destination is finished.
    EXPECT_EQ(copy.AddFile(win("claim.flac"), start, end, 1e9f), 0);
    copy.FinishDestAudioFile();
    // The frame count must be that of the audio really present, not of the claim.
    EXPECT_EQ(readBack("claim.wav").frames(), 8000);
}

TEST(CopyAudioFile, AnExistingDestinationSurvivesFailure) {
    const QString src = writeFixture("tone.wav", tone(44100, 1, 3.0, 1000, 0.5));
    ASSERT_TRUE(orvale::testing::WriteFile(native("keep.wav"), "old contents"));
    cCopyAudioFileNCT copy;
    FormatPtr f = wavFormat(44100, 1);
    // The start lies beyond the 3-second source, so the copy fails with -6 after a destination
    // name was given that is already in use.
    float start = 5, end = -1;
    EXPECT_EQ(copy.CopyAudioFile(src, win("keep.wav"), f, start, end, false), -6);
    EXPECT_EQ(orvale::testing::ReadFile(native("keep.wav")), "old contents");
    // Abandoning a destination leaves the file that had its name before.
    ASSERT_EQ(copy.CreateDestinationFile(win("keep.wav"), f), 0);
    // The end needs no reset, as the failed copy left it at -1.
    start = -1;
    ASSERT_EQ(copy.AddFile(src, start, end), 0);
    copy.AbandonDestAudioFile();
    EXPECT_EQ(orvale::testing::ReadFile(native("keep.wav")), "old contents");
    EXPECT_EQ(otherFiles({"tone.wav", "keep.wav"}), QStringList());
    // The source is never its own destination.
    f = wavFormat(44100, 1);
    start = -1, end = -1;
    // The source is given in Windows form and the destination as a native path, so the engine has
    // to recognise the same file behind two different names and refuse it with -2.
    EXPECT_EQ(copy.CopyAudioFile(src, QString(native("tone.wav")), f, start, end, false), -2);
    EXPECT_EQ(readBack("tone.wav").frames(), 3 * 44100);
    // A successful copy replaces it.
    ASSERT_EQ(copy.CopyAudioFile(src, win("keep.wav"), f, start, end, false), 0);
    EXPECT_EQ(readBack("keep.wav").frames(), 3 * 44100);
}

TEST(CopyAudioFile, DestinationGetsTheModeOfANewFileOrKeepsTheOldOne) {
    const QString src = writeFixture("tone.wav", tone(44100, 1, 0.5, 1000, 0.5));
    // The mask belongs to the whole process, so the old value is kept and put back at the end of
    // the test. With 022 a new file gets 0666 less 022, which is 0644.
    const mode_t mask = ::umask(022);
    // The mask 07777 drops the file type bits. If the file cannot be examined the result is 0,
    // which matches neither of the expected modes.
    auto modeOf = [](const QString& name) {
        struct stat st {};
        return ::stat(QFile::encodeName(native(name)).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(0);
    };
    cCopyAudioFileNCT copy;
    FormatPtr f = wavFormat(44100, 1);
    float start = -1, end = -1;
    ASSERT_EQ(copy.CopyAudioFile(src, win("new.wav"), f, start, end, false), 0);
    EXPECT_EQ(modeOf("new.wav"), mode_t(0644));   // as any new file, not a private temporary
    // A new file could not get 0664 under the mask 022, so finding it after the next copy proves
    // that the mode was taken over from the replaced file.
    ASSERT_EQ(::chmod(QFile::encodeName(native("new.wav")).constData(), 0664), 0);
    ASSERT_EQ(copy.CreateDestinationFile(win("new.wav"), f), 0);
    start = -1, end = -1;
    ASSERT_EQ(copy.AddFile(src, start, end), 0);
    copy.FinishDestAudioFile();
    EXPECT_EQ(modeOf("new.wav"), mode_t(0664));   // a replaced file keeps its mode
    ::umask(mask);
}

// The inner block ends the engine object's life with half a second written and half a second held,
// and without finishing, so the destructor has to clean up.
TEST(CopyAudioFile, EndingWithAnOpenDestinationDeletesTheUnfinishedFile) {
    const QString src = writeFixture("tone.wav", tone(44100, 1, 1.0, 1000, 0.5));
    {
        cCopyAudioFileNCT copy;
        FormatPtr f = wavFormat(44100, 1);
        ASSERT_EQ(copy.CreateDestinationFile(win("pad.wav"), f), 0);
        float s = -1, e = -1;
        ASSERT_EQ(copy.AddFile(src, s, e, 0.5f), 0);
        EXPECT_FLOAT_EQ(copy.DestinationDuration(), 0.5f);
    }
    // Neither pad.wav nor its temporary may remain, since an unfinished file must not be renamed
    // into place.
    EXPECT_EQ(otherFiles({"tone.wav"}), QStringList());
}

TEST(CopyAudioFile, AFailedAddFileLeavesTheDestinationOpen) {
    const QString src = writeFixture("tone.wav", tone(44100, 1, 1.0, 1000, 0.5));
    cCopyAudioFileNCT copy;
    FormatPtr f = wavFormat(44100, 1);
    ASSERT_EQ(copy.CreateDestinationFile(win("pad.wav"), f), 0);
    float s = 3, e = -1;
    EXPECT_EQ(copy.AddFile(src, s, e), -6);
    // Unlike CopyAudioFile, a failed AddFile keeps the source name, and the open destination keeps
    // its own, so the caller can try again.
    EXPECT_EQ(copy.SourceFilename(), src);
    EXPECT_EQ(copy.DestFileName(), win("pad.wav"));
    s = -1;
    EXPECT_EQ(copy.AddFile(src, s, e), 0);
    copy.FinishDestAudioFile();
    // Exactly one second of audio shows that the refused call had added nothing to the
    // destination.
    EXPECT_EQ(readBack("pad.wav").frames(), 44100);
    float s2 = -1, e2 = -1;
    EXPECT_EQ(copy.AddFile(src, s2, e2), -2);   // no destination open any more
}

TEST(CopyAudioFile, ADestinationThatCannotBeReplacedIsReported) {
    const QString src = writeFixture("tone.wav", tone(44100, 1, 1.0, 1000, 0.5));
    // A folder stands where the destination file should go, so the name cannot be taken by a file.
    QDir().mkpath(native("folder.wav"));
    cCopyAudioFileNCT copy;
    FormatPtr f = wavFormat(44100, 1);
    // The obstacle is reported as soon as the destination is created, before any audio is copied,
    // and not first when the file is renamed into place.
    EXPECT_EQ(copy.CreateDestinationFile(win("folder.wav"), f), -10);
    const QStringList prompts = orvale::testing::Ui().Prompts();
    // The user is told exactly once, with the name in the Windows form that the caller gave.
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_TRUE(prompts[0].startsWith("There was a problem deleting the destination file " + win("folder.wav")))
        << prompts[0].toStdString();
    EXPECT_TRUE(QFileInfo(native("folder.wav")).isDir());
}

TEST(GetAudioFileFormat, TypesAndLengths) {
    QDir().mkpath(native(QString()));
    ASSERT_TRUE(writeSignal(native("pcm.wav"), tone(48000, 2, 0.5, 1000, 0.5)));
    ASSERT_TRUE(writeSignal(native("aiff.aif"), tone(44100, 1, 0.5, 1000, 0.5), SF_FORMAT_AIFF | SF_FORMAT_PCM_16));
    // WAV content under an .mp3 name: the type must come from what the file contains, not from its
    // extension.
    ASSERT_TRUE(writeSignal(native("wav-named.mp3"), tone(22050, 1, 0.25, 1000, 0.5)));
    ASSERT_TRUE(orvale::testing::WriteFile(native("empty.wav"), QByteArray()));
    ASSERT_TRUE(orvale::testing::WriteFile(native("text.wav"), "hello"));
    struct Case { const char* name; bool found; int type, rate, channels; int32_t samples; };
    // The count for wav-named.mp3 is 0.25 * 22050 = 5512.5, rounded up to 5513. A file with
    // content but no known type gives no format and a count of 0, while a missing or empty file
    // leaves the caller's count untouched.
    const Case cases[] = {
        {"pcm.wav", true, 2, 48000, 2, 24000},
        {"wav-named.mp3", true, 2, 22050, 1, 5513},
        {"aiff.aif", false, 0, 0, 0, 0},
        {"text.wav", false, 0, 0, 0, 0},
        {"missing.wav", false, 0, 0, 0, -7},
        {"empty.wav", false, 0, 0, 0, -7},
    };
    for (const Case& c : cases) {
        // Starts at -7, a value no length can have, so an untouched count can be told from one set
        // to 0.
        int32_t samples = -7;
        const auto f = GetAudioFileFormatNCT(win(c.name), samples);
        EXPECT_EQ(bool(f), c.found) << c.name;
        EXPECT_EQ(samples, c.samples) << c.name;
        if (!f) continue;
        EXPECT_EQ(f->Type, c.type) << c.name;
        EXPECT_EQ(f->SampleRate, c.rate) << c.name;
        EXPECT_EQ(f->Channels, c.channels) << c.name;
        EXPECT_FALSE(f->Description.isEmpty());
    }
}

TEST(CopyAudioFile, SourcesOfNoNamedTypeAreStillCopied) {
    QDir().mkpath(native(QString()));
    ASSERT_TRUE(writeSignal(native("in.flac"), tone(44100, 1, 1.0, 1000, 0.5), SF_FORMAT_FLAC | SF_FORMAT_PCM_16));
    cCopyAudioFileNCT copy;
    FormatPtr f = wavFormat(44100, 1);
    float start = -1, end = -1;
    ASSERT_EQ(copy.CopyAudioFile(win("in.flac"), win("out.wav"), f, start, end, false), 0);
    EXPECT_EQ(readBack("out.wav").frames(), 44100);
    // Without a destination format its type is none, which cannot be written.
    FormatPtr none;
    // The source is the same file that was copied just above, so the -12 comes from the type taken
    // over as the destination's and not from reading the source.
    EXPECT_EQ(copy.CopyAudioFile(win("in.flac"), win("out2.wav"), none, start, end, false), -12);
}

} // namespace
} // namespace orvale
