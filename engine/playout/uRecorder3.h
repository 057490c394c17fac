// uRecorder3: the on-screen face of the recorder.  The host binds it to the
// player set's recorder through SetRecorder; the face shows the reference of
// the cart being recorded, the recorded and remaining time, the input
// levels and a "Ready" panel while nothing is being recorded, and one button
// whose picture and action follow the recorder's status.
//
// The face never starts a recording: a press on a closed recorder is only
// reported (RecordClicked); choosing the cart and recording it is the host's.
// Every other press is raised to the host first and performed only while
// ProcessCommands is true.
//
// The button's 250 ms animation timer runs only while the recorder waits for
// its trigger level (a running level) or records (the button flashes).
#pragma once
#include "engine/controls/ControlKit.h"
#include "engine/export.h"
#include <QImage>
#include <QWidget>
#include <memory>
#include <vector>

class QLabel;
class QTimer;

namespace orvale {

class cRecorder;
class HoverCommand;
class NCTAmpBar2;
class iPropertyBag;
class uPanel3;

class HVORVALE3_EXPORT uRecorder3 : public QWidget {
    Q_OBJECT
public:
    static constexpr char ClassId[] = "{E6139273-09C4-4BCF-8B6E-42811DB12133}";
    static constexpr char InterfaceId[] = "{051521DC-DBA7-477D-9FEF-B7B27E7A3DD8}";        // _uRecorder3
    static constexpr char EventInterfaceId[] = "{31C2882C-0E8A-4B38-9001-B2CF92FEBFEC}";   // __uRecorder3

    explicit uRecorder3(QWidget* parent = nullptr);
    ~uRecorder3() override;

    std::shared_ptr<cRecorder> Recorder() const { return clsRecorder; }
    // Binds the face to the recorder; none unbinds it and leaves the display
    // as it was.
    void SetRecorder(const std::shared_ptr<cRecorder>& recorder);
    int32_t TextColour() const { return textColour_; }
    void SetTextColour(int32_t colour);
    bool ProcessCommands() const { return processCommands_; }
    void SetProcessCommands(bool value);
    int32_t CaptionColour() const { return captionColour_; }
    void SetCaptionColour(int32_t colour);

    // The container's ambient user mode: false in a designer (the face then
    // makes a recorder of its own to show).
    bool UserMode = true;

    void InitProperties();
    void ReadProperties(iPropertyBag& bag);
    void WriteProperties(iPropertyBag& bag) const;

    ControlKit& Kit() { return kit_; }

    // What the face shows, for its host's checks and its screenshots.
    const QImage& Face() const { return face_; }
    QWidget* Part(const QString& name) const;
    QString RecordedText() const;
    QString RemainingText() const;
    QString ShownCaption() const { return shownCaption_; }
    // The key of the button's picture as last composed ("record", "level3"...).
    QString ButtonKey() const { return buttonKey_; }
    bool AnimationRunning() const;
    // One tick of the animation timer, as the timer runs it.
    void AnimationTick();

signals:
    void RecordClicked();
    void PauseClicked();
    void ResumeClicked();
    void CloseClicked();
    void PropertyChanged(const QString& Name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void makeParts();
    void placeParts(int sw, int sh);
    void LayOut();
    void press();
    void designRecorder();
    void DrawFace();
    void DrawCaption();
    void UpdateTimeDisplay();
    void UpdateButtonPicture();
    void showPicture(const QString& key, const QString& list);
    QImage ComposeButtonPicture(const QString& key, const QString& list) const;
    void onOpened();
    void onRecording();
    void onPaused();
    void onClosed();
    void onLevelChanged(int16_t left, int16_t right);
    void setMeters(int32_t left, int32_t right);

    ControlKit kit_;
    std::shared_ptr<cRecorder> clsRecorder;
    bool OwnsRecorder = false;
    int32_t textColour_ = 0x00FFFFFF;
    bool processCommands_ = true;
    int32_t captionColour_ = 0x00FFFFFF;
    int32_t TextAreaWidth = 0;
    QImage face_;
    QString shownCaption_;
    QString buttonKey_;
    std::vector<QMetaObject::Connection> recorderConnections_;

    HoverCommand* hovEject = nullptr;
    QLabel* lblTimeRecorded = nullptr;
    QLabel* lblTimeRemaining = nullptr;
    NCTAmpBar2* nctLeftLevel = nullptr;
    NCTAmpBar2* nctRightLevel = nullptr;
    uPanel3* pnlReady = nullptr;
    QTimer* tmrRecordLevel = nullptr;
    QString timerTag_ = QStringLiteral("1");
    QSize picButtonSize;
};

} // namespace orvale
