// The ripper over generated cue/bin disc images read through libcdio's
// image driver: the track table, the rip (sample for sample), its events,
// cancelling between slices and the refusals.
#include "components/cd/CDImageWriter.h"
#include "components/cd/CDRipperX.h"
#include "platform/FileSystem.h"
#include "testsupport/TestRoot.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include "platform/Paths.h"
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <QtEndian>
#include <gtest/gtest.h>

namespace orvale::testing {
namespace {

using namespace components;

// Offsets 150, 375, 525 and a 9-second disc.
const std::vector<tyCDImageTrack> kThreeTracks = {{225, true, 440.0}, {150, true, 660.0, 300}, {150, true, 880.0}};

// Gives each test a ripper of its own over a generated image and records its signals as text, so
// that a test can compare the whole sequence of events, order included, with one string.
class Ripper : public ::testing::Test {
public:
    // Writes the image and puts a drive for it into the ripper. Each call connects the handlers
    // again, so a test that compares events calls this once. A failed ASSERT here leaves only this
    // function, not the test.
    void Use(const std::vector<tyCDImageTrack>& tracks) {
        cue = WriteCueImage(QStringLiteral("c:\\Image"), QStringLiteral("disc"), tracks, &pcm);
        ASSERT_FALSE(cue.isEmpty());
        ASSERT_TRUE(platform::fs::MakeFolder(QStringLiteral("d:\\Carts")));
        // Filled by push_back, since a list in braces would have to copy the unique_ptrs.
        std::vector<std::unique_ptr<CDDrive>> drives;
        drives.push_back(std::make_unique<CueImageDrive>(cue));
        ripper.SetDrives(std::move(drives));
        QObject::connect(&ripper, &CDRipperX::RipStarted, [this](const QString&, int32_t first, int32_t last, int32_t tag) {
            events << QStringLiteral("started %1 %2 %3").arg(first).arg(last).arg(tag);
        });
        QObject::connect(&ripper, &CDRipperX::RipStatus, [this](int32_t code, int32_t position) {
            events << QStringLiteral("status %1 %2").arg(code).arg(position);
            // Called inside the signal, after the event is recorded, so a test can act on the
            // ripper in the middle of a rip.
            if (onStatus) onStatus(code);
        });
        QObject::connect(&ripper, &CDRipperX::RipFinished, [this] { events << QStringLiteral("finished"); });
    }
    // The rip advances only while events are processed, so this loop is what drives it.
    void RunToEnd() {
        while (ripper.Ripping()) QCoreApplication::processEvents();
    }
    QString cue;
    // The samples of each track as written to the image, counted from 0: track 2 is pcm[1].
    std::vector<QByteArray> pcm;
    CDRipperX ripper;
    QStringList events;
    std::function<void(int32_t)> onStatus;
};

// Mixes audio and data tracks to show that both count in the table, while only audio tracks report
// as audio. Track numbers start at 1, so 0 and 4 lie outside the disc.
TEST_F(Ripper, ReadsTheTrackTableOfTheImage) {
    Use({{225, true}, {150, false}, {150, true}});
    EXPECT_EQ(ripper.DriveCount(), 1);
    EXPECT_EQ(ripper.DriveStatus(), cdsDiscReady);
    ASSERT_TRUE(ripper.OpenDrive(0));
    ASSERT_TRUE(ripper.ReadDisc());
    EXPECT_EQ(ripper.TrackCount(), 3);
    EXPECT_EQ(ripper.TrackLength(1), 225);
    EXPECT_EQ(ripper.TrackLength(3), 150);
    EXPECT_EQ(ripper.TrackLength(4), 0);
    EXPECT_TRUE(ripper.IsAudioTrack(1));
    EXPECT_FALSE(ripper.IsAudioTrack(2));
    EXPECT_FALSE(ripper.IsAudioTrack(0));
    // The first track starts at 150, the next at 150 + 225 = 375 and the last at 375 + 150 = 525.
    // The disc ends at 675, which at 75 frames a second is 9 seconds.
    EXPECT_EQ(ripper.DiscTableOfContents(0), "3 150 375 525 9");
    EXPECT_EQ(CDRipperX::BlocksToTime(225), "00:03");
    // 754 seconds are 12 minutes and 34 seconds.
    EXPECT_EQ(CDRipperX::BlocksToTime(75 * 754), "12:34");
}

TEST_F(Ripper, TheDiscLeavesAndComesBackWithItsImageFile) {
    Use(kThreeTracks);
    // The drive stays in the ripper and only its file goes, so the status has to follow the file
    // rather than what was found earlier.
    ASSERT_TRUE(platform::fs::RemoveFile(cue));
    EXPECT_EQ(ripper.DriveStatus(), cdsNoDisc);
    EXPECT_FALSE(ripper.OpenDrive(0));
    EXPECT_FALSE(ripper.OpenDrive(1));
    EXPECT_EQ(ripper.DiscTableOfContents(0), "");
    Use(kThreeTracks);
    EXPECT_EQ(ripper.DriveStatus(), cdsDiscReady);
    // With no drives at all the status is unknown, which is distinct from a drive without a disc.
    CDRipperX none;
    none.SetDrives({});
    EXPECT_EQ(none.DriveCount(), 0);
    EXPECT_EQ(none.DriveStatus(), cdsUnknown);
}

TEST_F(Ripper, ARippedTrackIsTheImagesPcmInAWaveFile) {
    Use(kThreeTracks);
    ASSERT_TRUE(ripper.OpenDrive(0));
    ASSERT_TRUE(ripper.ReadDisc());
    // The 7 is the caller's tag, which comes back as the last number of "started"; the final
    // argument is the track.
    ASSERT_TRUE(ripper.PrepareTrackRip(7, QStringLiteral("d:\\Carts\\track2.wav"), 2));
    ASSERT_TRUE(ripper.StartRipping());
    // Nothing happens before the event loop runs.
    EXPECT_TRUE(events.isEmpty());
    RunToEnd();
    // Track 2 covers frames 225 to 374, since 225 + 150 - 1 = 374. Progress comes after each 75
    // frames with the last frame done: 299, then 374. The 7 in "status" is the progress code, not
    // the tag.
    EXPECT_EQ(events.join("|"), (QStringList{"started 225 374 7", "status 7 299", "status 7 374", "finished"}.join("|")));
    EXPECT_TRUE(ripper.LastRipComplete());
    const QByteArray wav = ReadFile(QStringLiteral("d:\\Carts\\track2.wav"));
    // A header of 44 bytes stands before the samples. Asserted, because the reads below rely on
    // the file being long enough.
    ASSERT_EQ(wav.size(), 44 + pcm[1].size());
    const QByteArray header = wav.left(44);
    EXPECT_EQ(header.left(4), "RIFF");
    EXPECT_EQ(header.mid(8, 8), "WAVEfmt ");
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(header.constData() + at); };
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(header.constData() + at); };
    // The RIFF size leaves out its own 8 bytes of tag and length: 44 - 8 = 36, plus the samples.
    EXPECT_EQ(u32(4), quint32(36 + pcm[1].size()));
    // Format 1 is plain PCM; the checks after it cover two channels, 44100 samples a second and 16
    // bits.
    EXPECT_EQ(u16(20), 1);
    EXPECT_EQ(u16(22), 2);
    EXPECT_EQ(u32(24), 44100u);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(header.mid(36, 4), "data");
    EXPECT_EQ(u32(40), quint32(pcm[1].size()));
    EXPECT_TRUE(wav.mid(44) == pcm[1]) << "the ripped samples differ from the image's";
    // The leading silence of the track is ripped as it is.
    EXPECT_EQ(wav.mid(44, 1200), QByteArray(1200, '\0'));
}

TEST_F(Ripper, CancellingActsBetweenSlicesAndTheRipIsIncomplete) {
    Use({{600, true}});
    ASSERT_TRUE(ripper.OpenDrive(0));
    ASSERT_TRUE(ripper.ReadDisc());
    ASSERT_TRUE(ripper.PrepareTrackRip(1, QStringLiteral("d:\\Carts\\t.wav"), 1));
    onStatus = [this](int32_t code) {
        // Only progress triggers the cancel, so the report of the cancel itself does not call it
        // again.
        if (code == rsProgress) ripper.CancelRipping();
    };
    ASSERT_TRUE(ripper.StartRipping());
    RunToEnd();
    // The 600 frames would take 8 slices. The cancel comes during the report of the first, frames
    // 0 to 74, so code 14 repeats position 74 and no second slice is read.
    EXPECT_EQ(events.join("|"), (QStringList{"started 0 599 1", "status 7 74", "status 14 74", "finished"}.join("|")));
    EXPECT_FALSE(ripper.LastRipComplete());
    // A finished rip can be followed by the next one.
    events.clear();
    // Without this the handler would cancel the second rip too.
    onStatus = nullptr;
    ASSERT_TRUE(ripper.PrepareTrackRip(2, QStringLiteral("d:\\Carts\\t.wav"), 1));
    ASSERT_TRUE(ripper.StartRipping());
    RunToEnd();
    EXPECT_TRUE(ripper.LastRipComplete());
    EXPECT_EQ(events.last(), "finished");
}

TEST_F(Ripper, RefusesWhatItCannotRip) {
    Use({{150, true}, {150, false}});
    EXPECT_FALSE(ripper.PrepareTrackRip(1, QStringLiteral("d:\\a.wav"), 1));   // no drive open
    ASSERT_TRUE(ripper.OpenDrive(0));
    ASSERT_TRUE(ripper.ReadDisc());
    EXPECT_FALSE(ripper.PrepareTrackRip(1, QStringLiteral("d:\\a.wav"), 2));   // data track
    EXPECT_FALSE(ripper.PrepareTrackRip(1, QStringLiteral("d:\\a.wav"), 3));   // no such track
    // Track 1 is audio and the drive is open, so the empty file name alone causes this refusal.
    EXPECT_FALSE(ripper.PrepareTrackRip(1, QString(), 1));
    // A refused preparation leaves nothing to start.
    EXPECT_FALSE(ripper.StartRipping());
    ASSERT_TRUE(ripper.PrepareTrackRip(1, QStringLiteral("d:\\a.wav"), 1));
    // Drops a preparation that had been accepted, so starting is refused again.
    ripper.ResetRip();
    EXPECT_FALSE(ripper.StartRipping());
}

TEST_F(Ripper, AFileThatCannotBeMadeEndsTheRipWithItsCode) {
    Use({{150, true}});
    ASSERT_TRUE(ripper.OpenDrive(0));
    ASSERT_TRUE(ripper.ReadDisc());
    // Preparing does not try the file, so a path that cannot be made is accepted here and fails
    // only once the rip runs.
    ASSERT_TRUE(ripper.PrepareTrackRip(1, QStringLiteral("q:\\missing\\folder\\a.wav"), 1));
    ASSERT_TRUE(ripper.StartRipping());
    RunToEnd();
    // The failed rip still sends "started" and "finished" around its code 10, so a listener
    // waiting for the end gets it. Position 0 shows that no frame was done.
    EXPECT_EQ(events.join("|"), (QStringList{"started 0 149 1", "status 10 0", "finished"}.join("|")));
    EXPECT_FALSE(ripper.LastRipComplete());
}

// A cue sheet naming a FIFO (or being one) must not leave the open waiting
// for a writer that never comes.  A watchdog plays that writer after a few
// seconds, so that a fault fails the test rather than hanging it.
TEST(CueImage, ASheetThatIsOrNamesAFifoIsNoDisc) {
    // Two cases share this folder: an ordinary sheet that names a FIFO, and a sheet that is a FIFO
    // itself.
    const QString folder = platform::paths::ToNative(QStringLiteral("c:\\Fifo"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray fifo = (folder + QStringLiteral("/disc.bin")).toLocal8Bit();
    const QByteArray fifoCue = (folder + QStringLiteral("/fifo.cue")).toLocal8Bit();
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(fifoCue.constData(), 0600), 0);
    QFile cue(folder + QStringLiteral("/disc.cue"));
    ASSERT_TRUE(cue.open(QIODevice::WriteOnly));
    cue.write("FILE \"disc.bin\" BINARY\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n");
    cue.close();
    for (const QByteArray& sheet : {QByteArray(folder.toLocal8Bit() + "/disc.cue"), fifoCue}) {
        std::atomic<bool> done{false}, rescued{false};
        std::thread watchdog([&] {
            // Waits up to 50 times 100 ms, 5 seconds in all, and looks at done each time, so a
            // passing case ends quickly.
            for (int i = 0; i < 50 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (done) return;
            rescued = true;
            for (const QByteArray& path : {fifo, fifoCue}) {
                // Without a reader, a non-blocking open for writing fails at once, so trying both
                // paths cannot hang the watchdog. A waiting reader is released by the open and
                // sees the end of the file after the close.
                const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
            }
        });
        CueImageDrive drive(QString::fromLocal8Bit(sheet));
        // EXPECT rather than ASSERT: returning here would destroy a thread not yet joined, which
        // ends the program.
        EXPECT_EQ(drive.Open(), nullptr) << sheet.constData();
        done = true;
        // Joined before rescued is read and before the variables the thread refers to go away.
        watchdog.join();
        EXPECT_FALSE(rescued) << sheet.constData() << " waited on its FIFO";
    }
}

TEST(CueImage, FileNamesOfTheSheet) {
    // The keyword may be indented and in small letters, but must be a whole word, so FILENAME is
    // passed over. A quoted name keeps its blanks, a bare one ends at the first blank, and one
    // with no closing quote runs to the end of its line.
    const auto names = CueSheetFileNames("REM x\nFILE \"a b.bin\" BINARY\n  file c.bin WAVE\nFILENAME x\nFILE \"open\n");
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "a b.bin");
    EXPECT_EQ(names[1], "c.bin");
    EXPECT_EQ(names[2], "open");
}

} // namespace
} // namespace orvale::testing
