/*
 * Checks a recorder face against a working recorder: its layout, button pictures, texts, meters
 * and the signals that a press sends to the host. The fixture joins a pump, a report-keeping
 * parent, a recorder and a face, and notes the face's signals by name in events. A test binds the
 * recorder with SetRecorder, feeds input and moves time through the pump, and presses the button
 * with click. Recording time passes in pump.advance, while the flashing is stepped by calling
 * AnimationTick, so both can be checked exactly.
 */
#include "cartbank/PropertyBag.h"
#include "cartbank/cAudioSettings.h"
#include "components/audio/AudioFormatObject.h"
#include "engine/controls/HoverCommand.h"
#include "engine/controls/NCTAmpBar2.h"
#include "engine/playout/cRecorder.h"
#include "engine/playout/tests/PlayoutTestSupport.h"
#include "engine/playout/uRecorder3.h"
#include "platform/UiService.h"
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

namespace orvale {
namespace {

// Sends a left press and release straight to the widget. sendEvent returns after the handlers have
// run, so a test can check the outcome on its next line without an event loop.
void click(QWidget* b) {
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The release names the left button as its cause but reports no button held, as Qt does
        // for a real release.
        QMouseEvent event(type, QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(b, &event);
    }
}

// A recorder face on the virtual clock; texts ten pixels a character.
class RecorderFaceTest : public ::testing::Test {
protected:
    // The text measure is replaced before InitProperties and show, so that widths do not depend on
    // the fonts of the machine and the caption test can count in whole characters.
    void SetUp() override {
        recorder->SetParentPlayers(&parent);
        parent.settings->RecordingSoundCardNumber = 0;
        recorder->Initialise(parent.settings);
        format->SampleRate = 44100;
        format->Channels = 2;
        format->FormatTag = 1;
        face.Kit().SetTwipsPerPixel(15, 15);
        face.Kit().SetTextMeasure([](const QFont&, const QString& t) { return int(t.size()) * 10; },
                                  [](const QFont&) { return 15; });
        face.InitProperties();
        face.show();
        // The height asked for is not the one the face takes: LayoutAtItsHeldHeight finds 118, not
        // 300.
        face.resize(180, 300);
        for (auto signal : {&uRecorder3::RecordClicked, &uRecorder3::PauseClicked, &uRecorder3::ResumeClicked,
                            &uRecorder3::CloseClicked})
            QObject::connect(&face, signal, [this, signal] {
                // The lambda captures the signal's member pointer and compares it to find the name
                // to note, so one loop serves all four signals.
                events << (signal == &uRecorder3::RecordClicked   ? "Record"
                           : signal == &uRecorder3::PauseClicked  ? "Pause"
                           : signal == &uRecorder3::ResumeClicked ? "Resume"
                                                                  : "Close");
            });
    }
    // Runs while the face and the parent still exist; the recorder was given the parent's address.
    void TearDown() override { recorder->Terminate(); }
    std::shared_ptr<cHardDiskItem> cart(const QString& reference = QStringLiteral("3001")) {
        auto c = std::make_shared<cHardDiskItem>();
        c->Reference = reference;
        c->AudioFileName = QDir(testing::MachineRoot()).filePath(QStringLiteral("take.wav"));
        return c;
    }
    QWidget* part(const char* name) { return face.Part(QLatin1String(name)); }
    // The cast is unchecked, so the name must be that of a level meter.
    int meter(const char* name) { return static_cast<NCTAmpBar2*>(part(name))->MeterLevel(); }

    // The order of these members matters: the recorder is built from pump.engine, so the pump
    // comes first, and the face, declared later, is destroyed before the recorder.
    testing::AudioTestPump pump;
    testing::RecordingParent parent;
    std::shared_ptr<cRecorder> recorder = std::make_shared<cRecorder>(pump.engine);
    std::shared_ptr<components::AudioFormatObject> format = std::make_shared<components::AudioFormatObject>();
    uRecorder3 face;
    QStringList events;
};

TEST_F(RecorderFaceTest, LayoutAtItsHeldHeight) {
    EXPECT_EQ(face.height(), 118);
    face.SetRecorder(recorder);
    EXPECT_EQ(part("lblTimeRecorded")->geometry(), QRect(78, 5, 82, 22));
    EXPECT_EQ(part("lblTimeRemaining")->geometry(), QRect(78, 26, 82, 22));
    // The button leaves a margin of 5 pixels on the sides and below: 5 + 170 = 175 of 180 across,
    // 88 + 25 = 113 of 118 down.
    EXPECT_EQ(part("hovEject")->geometry(), QRect(5, 88, 170, 25));
    EXPECT_EQ(part("nctLeftLevel")->geometry(), QRect(162, 4, 6, 56));
    EXPECT_EQ(part("nctRightLevel")->geometry(), QRect(169, 4, 6, 56));
    EXPECT_EQ(part("pnlReady")->geometry(), QRect(5, 5, 170, 79));
}

TEST_F(RecorderFaceTest, AClosedRecorderShowsReadyAndAPressOnlyTellsTheHost) {
    EXPECT_EQ(static_cast<QLabel*>(part("lblTimeRemaining"))->text(), "00:00:00");
    face.SetRecorder(recorder);
    EXPECT_FALSE(part("pnlReady")->isHidden());
    EXPECT_EQ(face.ButtonKey(), "record");
    EXPECT_FALSE(face.AnimationRunning());
    click(part("hovEject"));
    // The face only asks; starting a recording is left to the host, so the recorder stays closed.
    EXPECT_EQ(events, QStringList{"Record"});
    EXPECT_EQ(recorder->Status(), rsClosed);
}

TEST_F(RecorderFaceTest, RecordingFlashesAndAPressClosesWithTheQuestion) {
    face.SetRecorder(recorder);
    ASSERT_TRUE(recorder->RecordItem(cart(), format, 0));   // no trigger: opened paused
    EXPECT_EQ(face.ButtonKey(), "record");
    EXPECT_FALSE(face.AnimationRunning());
    EXPECT_TRUE(part("pnlReady")->isHidden());
    EXPECT_EQ(face.RecordedText(), "");   // empty until the first position report
    EXPECT_EQ(face.ShownCaption(), "3001");
    click(part("hovEject"));              // paused: resumes
    EXPECT_EQ(recorder->Status(), rsRecording);
    EXPECT_TRUE(face.AnimationRunning());
    face.AnimationTick();
    EXPECT_EQ(face.ButtonKey(), "recordlit");
    face.AnimationTick();
    EXPECT_EQ(face.ButtonKey(), "record");

    // Full-scale input, which has to bring the meter to 100 below.
    pump.setInput(0, std::vector<float>(size_t(pump.rate()) * 2, 1.0f));
    pump.advance(1.0);
    EXPECT_EQ(face.RecordedText(), "0:00:01");
    EXPECT_EQ(meter("nctLeftLevel"), 100);

    // With ProcessCommands off, a press still sends its signal but leaves the recorder alone. That
    // is the first of the two Close entries expected below; the second comes from the press that
    // really closes.
    face.SetProcessCommands(false);
    click(part("hovEject"));
    EXPECT_EQ(recorder->Status(), rsRecording);
    face.SetProcessCommands(true);
    // The answer is queued before the press because the question is asked inside it.
    testing::Ui().QueueResult(platform::mb::Yes);
    click(part("hovEject"));
    EXPECT_EQ(testing::Ui().Prompts().size(), 1);
    EXPECT_EQ(events, (QStringList{"Resume", "Close", "Close"}));
    EXPECT_EQ(recorder->Status(), rsClosed);
    // Closing takes the face back to its idle state: animation stopped, ready panel shown, texts
    // empty and meter at zero.
    EXPECT_FALSE(face.AnimationRunning());
    EXPECT_FALSE(part("pnlReady")->isHidden());
    EXPECT_EQ(face.RecordedText(), "");
    EXPECT_EQ(face.ShownCaption(), "");
    EXPECT_EQ(meter("nctLeftLevel"), 0);
}

TEST_F(RecorderFaceTest, WaitingForTheTriggerRunsTheLevelAnimation) {
    face.SetRecorder(recorder);
    // A trigger level of 90 with no input set keeps the recorder waiting, so the level pictures
    // can be stepped undisturbed.
    ASSERT_TRUE(recorder->RecordItem(cart(), format, 90));
    ASSERT_EQ(recorder->Status(), rsWaitingLevel);
    EXPECT_EQ(face.ButtonKey(), "level1");
    EXPECT_TRUE(face.AnimationRunning());
    QStringList steps;
    // Six ticks from level1 go once round the five pictures and one further, which shows the wrap
    // from level5 to level1.
    for (int i = 0; i < 6; ++i) {
        face.AnimationTick();
        steps << face.ButtonKey();
    }
    EXPECT_EQ(steps.join(" "), "level2 level3 level4 level5 level1 level2");
    click(part("hovEject"));   // waiting: resumes
    EXPECT_EQ(events, QStringList{"Resume"});
}

// The recording's end changes nothing on the face: the button keeps
// flashing, and a press resumes the recorder, which waits paused.
TEST_F(RecorderFaceTest, TheRecordingsEndChangesNothingOnTheFace) {
    face.SetRecorder(recorder);
    // The trigger of -1 starts at once, and the last argument ends the recording after 0.5 s, well
    // inside the 1.0 s advanced below.
    ASSERT_TRUE(recorder->RecordItem(cart(), format, -1, 0.5f));
    ASSERT_EQ(recorder->Status(), rsRecording);
    EXPECT_TRUE(face.AnimationRunning());
    const QString flashing = face.ButtonKey();
    pump.advance(1.0);
    ASSERT_EQ(recorder->Status(), rsPaused);
    EXPECT_TRUE(face.AnimationRunning());
    // Two ticks make one whole flash, from one picture to the other and back, so the key must
    // equal the one noted before the end.
    face.AnimationTick();
    face.AnimationTick();
    EXPECT_EQ(face.ButtonKey(), flashing);   // still the recording's flashing pictures
    click(part("hovEject"));   // paused at the end: resumes
    EXPECT_EQ(events, QStringList{"Resume"});
}

TEST_F(RecorderFaceTest, BindingALiveRecorderAndUnbinding) {
    // Recording begins before the face is bound, so SetRecorder has to pick up the present state
    // by itself, with no report of the start to go by.
    ASSERT_TRUE(recorder->RecordItem(cart(QStringLiteral("30013001300130013001")), format, -1));
    face.SetRecorder(recorder);
    EXPECT_TRUE(face.AnimationRunning());
    // At 10 pixels a character, 16 of the 20 characters fit: 160 pixels are within 167, while 17
    // would need 170.
    EXPECT_EQ(face.ShownCaption(), "3001300130013001");   // cut to 167 pixels, no ellipsis
    face.SetRecorder(nullptr);
    recorder->PauseItem();
    EXPECT_TRUE(face.AnimationRunning());   // no longer told
    face.AnimationTick();                   // and a tick without a recorder changes nothing
    click(part("hovEject"));
    // Without a recorder a press does not even send a signal, unlike a press with a closed one,
    // which sends Record.
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(RecorderFaceTest, PropertiesStoreWhatDiffersFromTheirDefaults) {
    face.SetTextColour(0x000000FF);
    face.SetProcessCommands(false);
    cPropertyBag bag;
    face.WriteProperties(bag);
    // The text colour set above does not reach the bag, so the loaded face still has white.
    EXPECT_EQ(bag.Values.keys(), QStringList{"ProcessCommands"});
    uRecorder3 loaded;
    loaded.ReadProperties(bag);
    EXPECT_FALSE(loaded.ProcessCommands());
    EXPECT_EQ(loaded.TextColour(), 0x00FFFFFF);
    EXPECT_EQ(loaded.CaptionColour(), 0x00FFFFFF);
}

} // namespace
} // namespace orvale
