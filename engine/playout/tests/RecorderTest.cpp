/*
 * Takes a recorder through whole recordings on the virtual clock, from RecordItem to CloseItem,
 * and checks what is left behind: the cart's fields, the files on disk and the reports the parent
 * kept. The fixture gives the recorder a parent, settings and a 44100 Hz stereo format. Input
 * reaches it through the pump, and audio is recorded as pump.advance moves time on. The tests
 * cover refusals, saving, discarding, the trigger level, network carts recorded by way of a local
 * file, and a recorder without a parent.
 */
#include "cartbank/cAudioSettings.h"
#include "cartbank/wav/MultimediaAPI.h"
#include "components/audio/AudioFormatObject.h"
#include "components/helpers/SystemInfoHelper.h"
#include "engine/playout/cRecorder.h"
#include "engine/playout/tests/PlayoutTestSupport.h"
#include "platform/Paths.h"
#include "platform/UiService.h"
#include <QDir>
#include <QFile>

namespace orvale {
namespace {

using Cart = std::shared_ptr<cHardDiskItem>;
using Codes = std::vector<int32_t>;

// Maps the path first, so that network names with backslashes can be looked up in the test's file
// system.
bool Exists(const QString& path) { return QFile::exists(platform::paths::ToNative(path)); }

class RecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        recorder.SetParentPlayers(&parent);
        parent.settings->RecordingSoundCardNumber = 0;   // the input the pump plays into
        recorder.Initialise(parent.settings);
        format->SampleRate = 44100;
        format->Channels = 2;
        format->FormatTag = 1;
    }
    // The title is empty unless given, and that matters: an empty one is filled in by the
    // recorder, while a given one such as Promo is kept.
    Cart cart(const QString& path, const QString& title = {}) {
        auto c = std::make_shared<cHardDiskItem>();
        c->Reference = QStringLiteral("3001");
        c->ItemTitle = title;
        c->AudioFileName = path;
        return c;
    }
    QString local(const char* name) { return QDir(testing::MachineRoot()).filePath(QString::fromLatin1(name)); }
    // The pump must stay ahead of the recorder, which is built from its engine.
    testing::AudioTestPump pump;
    testing::RecordingParent parent;
    cRecorder recorder{pump.engine};
    std::shared_ptr<components::AudioFormatObject> format = std::make_shared<components::AudioFormatObject>();
};

TEST_F(RecorderTest, RefusesWhatItCannotRecord) {
    // One row is one request, with the answer RecordItem must give; fileExists puts a WAV file at
    // the cart's path beforehand.
    struct Case {
        const char* name;
        int32_t rate;
        int32_t channels;
        bool fileExists;
        bool accepted;
    };
    const Case cases[] = {
        {"44100 stereo", 44100, 2, false, true},
        {"48000", 48000, 2, false, false},
        {"3 channels", 22050, 3, false, false},
        {"no rate", 0, 1, false, false},
        {"existing file", 44100, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = local("take.wav");
        // The rows share one path, so a file left by an earlier row would turn a later one into
        // the existing file case.
        QFile::remove(path);
        if (c.fileExists) ASSERT_TRUE(MultimediaAPI::CreateAudioFile(path, 44100, 1, 1));
        format->SampleRate = c.rate;
        format->Channels = c.channels;
        EXPECT_EQ(recorder.RecordItem(cart(path), format), c.accepted);
        if (c.accepted) {
            // The second cart has a path of its own, so it is refused because a recording is open,
            // not because of its file. Discarding then frees the recorder for the next row.
            EXPECT_FALSE(recorder.RecordItem(cart(local("other.wav")), format));   // one at a time
            recorder.CloseItem(rcpDiscard);
        }
    }
}

TEST_F(RecorderTest, KeptRecordingIsNamedAndMeasured) {
    const Cart c = cart(local("take.wav"));
    // The -1 starts recording at once without waiting for a level, and the 0 after it sets no
    // length limit: the take runs on to 1.5 s.
    ASSERT_TRUE(recorder.RecordItem(c, format, -1, 0, QStringLiteral("anna")));
    EXPECT_EQ(c->ItemTitle, QStringLiteral("Recording"));
    EXPECT_EQ(c->ArtistName(1), QStringLiteral("anna"));
    EXPECT_EQ(c->description(1), QStringLiteral("On ") + helpers::SystemInfo().ComputerName().trimmed());
    EXPECT_EQ(c->BackColour, 255);
    EXPECT_EQ(recorder.Status(), rsRecording);
    EXPECT_TRUE(recorder.IsSameHDReference(QStringLiteral("3001")));
    pump.advance(1.0);
    EXPECT_NEAR(c->AudioEnd, 1.0f, 0.05f);
    EXPECT_EQ(c->Extro(), c->AudioEnd);   // follows the recorded length
    // The extro moves with the audio end until someone changes it. Here it stood at 1.0 with the
    // end, is set to 0.5, and must still be 0.5 when the end has reached 1.5.
    c->SetExtro(0.5f);
    pump.advance(0.5);
    EXPECT_FLOAT_EQ(c->Extro(), 0.5f);    // set to something else: it stays

    EXPECT_TRUE(recorder.CloseItem(rcpSave));
    EXPECT_EQ(c->ItemTitle, QStringLiteral("New Audio Recorded"));
    EXPECT_EQ(c->BackColour, cHardDiskItem::DefaultBackColour);
    EXPECT_NEAR(c->TotalLength, 1.5f, 0.05f);
    EXPECT_FLOAT_EQ(c->AudioEnd, c->TotalLength);
    EXPECT_EQ(recorder.PreviousHDItem(), c);
    EXPECT_EQ(recorder.HDReference(), QString());
    // Closing also resets the start, so no time of the finished take is carried over.
    EXPECT_EQ(recorder.Start(), (tySerialDate{0, -1.0f}));
    EXPECT_EQ(parent.recorderCodes(), (Codes{11, 5, 18}));
    // Reads the raw list, position and level reports included, so the closing report must be the
    // very last one. Its first value is 1 for a kept recording and 0 for one thrown away.
    EXPECT_EQ(parent.recorderReports.back().value1, 1);
    EXPECT_TRUE(recorder.CloseItem(rcpSave));   // closed: nothing to do
}

TEST_F(RecorderTest, AnsweringNoThrowsTheAudioAway) {
    const QString path = local("take.wav");
    const Cart c = cart(path, QStringLiteral("Promo"));
    ASSERT_TRUE(recorder.RecordItem(c, format, 0));
    EXPECT_EQ(recorder.Status(), rsPaused);   // no trigger level: opened paused
    ASSERT_TRUE(recorder.ResumeItem());
    pump.advance(0.5);
    // Has to be queued before CloseItem, which asks the question and acts on the answer before it
    // returns.
    testing::Ui().QueueResult(platform::mb::No);
    // False here means that nothing was kept, not that closing failed: the closed report still
    // arrives.
    EXPECT_FALSE(recorder.CloseItem(rcpPrompt));
    EXPECT_EQ(testing::Ui().Prompts(), QStringList{QStringLiteral("Do you want to save the audio you have recorded into 3001?")});
    EXPECT_FALSE(Exists(path));
    EXPECT_FLOAT_EQ(c->AudioEnd, -1);
    EXPECT_EQ(c->ItemTitle, QStringLiteral("Promo"));
    EXPECT_EQ(c->BackColour, 255);   // keeps the recording colours
    EXPECT_EQ(parent.recorderReports.back().code, reClosed);
    EXPECT_EQ(parent.recorderReports.back().value1, 0);
}

TEST_F(RecorderTest, TriggerLevelHoldsTheStartUntilTheInputIsLoud) {
    // A trigger of 50 is not met while no input is set, so time passes without a recording; input
    // at 0.8 of full scale then starts it.
    ASSERT_TRUE(recorder.RecordItem(cart(local("take.wav")), format, 50));
    EXPECT_EQ(recorder.Status(), rsWaitingLevel);
    pump.advance(0.2);
    EXPECT_EQ(recorder.Status(), rsWaitingLevel);
    pump.setInput(0, std::vector<float>(size_t(pump.rate()) * 2, 0.8f));
    pump.advance(0.2);
    EXPECT_EQ(recorder.Status(), rsRecording);
    // The start is stamped once the recording runs.
    EXPECT_GT(recorder.Start().SerialDate, 0);
    ASSERT_TRUE(recorder.PauseItem());
    EXPECT_EQ(recorder.Status(), rsPaused);
    recorder.CloseItem(rcpDiscard);
}

TEST_F(RecorderTest, NetworkCartsAreRecordedLocallyAndCopied) {
    parent.settings->AudioRecordLocal = 1;
    // The share's folder must exist for the copy to succeed; the last part of this test leaves its
    // folder out on purpose.
    QDir().mkpath(platform::paths::ToNative(QStringLiteral("\\\\studio\\audio")));
    const QString target = QStringLiteral("\\\\studio\\audio\\take.wav");
    const Cart c = cart(target);
    ASSERT_TRUE(recorder.RecordItem(c, format));
    // Noted while the recording is open, to check after closing that the local file is gone.
    const QString temporary = recorder.RecordingFileName();
    EXPECT_NE(temporary, target);
    EXPECT_TRUE(Exists(target));   // the place holder
    pump.advance(0.5);
    EXPECT_TRUE(recorder.CloseItem(rcpSave));
    EXPECT_FALSE(Exists(temporary));
    EXPECT_NEAR(MultimediaAPI::GetWaveFileLength(target), 0.5f, 0.05f);

    // Thrown away: neither the recording nor the place holder stays.
    QFile::remove(platform::paths::ToNative(target));
    // The saved take was removed first because a cart whose file already exists is refused.
    ASSERT_TRUE(recorder.RecordItem(cart(target), format));
    const QString second = recorder.RecordingFileName();
    pump.advance(0.2);
    EXPECT_FALSE(recorder.CloseItem(rcpDiscard));
    EXPECT_FALSE(Exists(second));
    EXPECT_FALSE(Exists(target));

    // A recording the control refuses leaves no place holder either.
    auto unknown = std::make_shared<components::AudioFormatObject>(*format);
    // Changed on a copy, since the fixture's own format is needed again for the next recording.
    unknown->FormatTag = 99;
    EXPECT_FALSE(recorder.RecordItem(cart(target), unknown));
    EXPECT_FALSE(Exists(target));

    // A copy that fails is reported and keeps the local recording.
    const QString lost = QStringLiteral("\\\\studio\\gone\\take.wav");
    // The missing folder does not stop the recording itself, which goes to a local file; it is the
    // copy made on closing that fails.
    ASSERT_TRUE(recorder.RecordItem(cart(lost), format));
    const QString kept = recorder.RecordingFileName();
    pump.advance(0.2);
    // Drops the reports from the start, so the codes below are those of closing alone: the error
    // first, then the close.
    parent.clear();
    EXPECT_FALSE(recorder.CloseItem(rcpSave));
    EXPECT_EQ(parent.recorderCodes(), (Codes{255, 18}));
    EXPECT_TRUE(Exists(kept));
    // The recorder leaves this file in place after the failed copy, so the test removes it.
    QFile::remove(platform::paths::ToNative(kept));
}

// This recorder gets neither a parent nor Initialise. CloseItem answers false here, whereas a
// closed recorder with a parent answers true, and Terminate must cope with a recorder that was
// never set up.
TEST_F(RecorderTest, WithoutAParentNothingIsRecorded) {
    cRecorder orphan{pump.engine};
    EXPECT_FALSE(orphan.RecordItem(cart(local("take.wav")), format));
    EXPECT_FALSE(orphan.CloseItem(rcpSave));
    orphan.Terminate();
    EXPECT_EQ(orphan.WaveInDeviceNumber(), 0);
}

} // namespace
} // namespace orvale
