// uPlayer3: the on-screen face of one player.  The host binds it to a player
// of its set through SetPlayer; the face shows the player's cart, times,
// countdown, position and levels, and turns clicks on its buttons, drags of
// its marker, right-button seeks on its position band and choices in its
// sweep menu into calls on that player.
//
// Every transport command and seek is first raised to the host as an event
// and performed only while ProcessCommands is true.  Mouse activity outside
// the position band (y 65 to 84) and every drag over or drop on the face goes
// to the host as events; the face reads no drag data.
//
// The face runs no timer: the player's events drive it.  The background is
// composed in a back buffer (Face()) and shown in one block; a position event
// repaints only the part of the bar whose fill changed, moves the marker only
// when its pixel offset changes and writes a label only when its text does.
#pragma once
#include "engine/controls/ControlKit.h"
#include "engine/export.h"
#include "engine/playout/FaceRules.h"
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QMimeData;

namespace orvale {

class cBasePlayer;
class cPlayer;
class HoverCommand;
class NCTAmpBar2;
class iPropertyBag;
class uPanel3;

class HVORVALE3_EXPORT uPlayer3 : public QWidget {
    Q_OBJECT
public:
    static constexpr char ClassId[] = "{C12A0C4B-F247-4370-BD7B-2E0E661F7969}";
    static constexpr char InterfaceId[] = "{1BAC66D0-AFF1-4844-8EE6-B4AD806D9327}";        // _uPlayer3
    static constexpr char EventInterfaceId[] = "{2FD21960-20F6-4354-9C61-11DBD1BB7DED}";   // __uPlayer3

    explicit uPlayer3(QWidget* parent = nullptr);
    ~uPlayer3() override;

    std::shared_ptr<cPlayer> Player() const { return clsPlayer; }
    // Binds the face to the player; none is ignored (a face cannot be unbound).
    void SetPlayer(const std::shared_ptr<cPlayer>& player);
    int32_t TextColour() const { return textColour_; }
    void SetTextColour(int32_t colour);
    int32_t CaptionColour() const { return captionColour_; }
    void SetCaptionColour(int32_t colour);
    bool ProcessCommands() const { return processCommands_; }
    void SetProcessCommands(bool value);
    bool DisplayDescription() const { return displayDescription_; }
    void SetDisplayDescription(bool value);
    bool DisplayHDReference() const { return displayHDReference_; }
    void SetDisplayHDReference(bool value);
    // The face's window rectangle on the screen in the container's scale
    // (ContainerScaleMode: 1 twips, 3 pixels; twips when it has none).
    int32_t ScreenLeft() const;
    int32_t ScreenTop() const;
    int32_t ScreenWidth() const;
    int32_t ScreenHeight() const;

    // The container's ambient settings: false in a designer (the face then
    // makes a sample player of its own), and the container's scale mode
    // (0 when it has none).
    bool UserMode = true;
    int16_t ContainerScaleMode = 0;

    void InitProperties();
    void ReadProperties(iPropertyBag& bag);
    void WriteProperties(iPropertyBag& bag) const;

    // The screen and text measures the face lays itself out by.
    ControlKit& Kit() { return kit_; }

    // What the face shows, for its host's checks and its screenshots.
    const QImage& Face() const { return face_; }
    enLargeTimeMode LargeTimeMode() const { return largeTimeMode_; }
    const faces::PlayerFaceLayout& Layout() const { return layout_; }
    // The display box's mode caption and lines as last drawn.
    QString ShownCaption() const { return shownCaption_; }
    QStringList ShownLines() const { return shownLines_; }
    QString PlayedText() const;
    QString RemainingText() const;
    QString LargeTimeText() const;
    QString EndingText() const;
    int32_t PlayedBarEnd() const { return LastPlayedBarEnd; }
    QPoint MarkerPlace() const;
    // The parts by name ("hovPlay", "lblTimePlayed", "picPosition", ...).
    QWidget* Part(const QString& name) const;
    // The sweep menu's visible items, as shown.
    QStringList SweepMenuItems() const;
    // Runs a sweep menu item (1-based), as a choice in the popup would.
    void ChooseSweepItem(int index);

    // The hook the sweep action pops its menu up through; the default shows
    // the menu at the point.  Tests and hosts without a screen replace it.
    std::function<void(QMenu&, QPoint)> PopupMenu;
    // Starts the face's own drag (no data); the default runs a platform drag.
    std::function<void()> StartDrag;

signals:
    void InfoClicked();
    void SweepClicked();
    void PlayClicked();
    void PauseClicked();
    void CueClicked();
    void CloseClicked();
    void SeekClicked(int16_t Button, float Position);
    void OLEDragOver(const QMimeData* Data, int32_t& Effect, int16_t& Button, int16_t& Shift, float& x, float& y,
                     int16_t& State);
    void OLEDragDrop(const QMimeData* Data, int32_t& Effect, int16_t& Button, int16_t& Shift, float& x, float& y);
    void MouseDown(int16_t& Button, int16_t& Shift, float& x, float& y);
    void MouseMove(int16_t& Button, int16_t& Shift, float& x, float& y);
    void MouseUp(int16_t& Button, int16_t& Shift, float& x, float& y);
    void CheckButtonEnabledState(enPlayerStatus Button, bool& Enabled);
    // A stored property changed (the host's designer is told its name).
    void PropertyChanged(const QString& Name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- layout, properties and commands ----
    void makeParts();
    void connectPlayer();
    void LayOut();
    void bringInLine();
    void transport(int button);
    void sweepAction();
    void linkSweeper(const QString& tag);
    void markerPress(float x);
    void markerMove(int16_t button, float x);
    void markerRelease();
    void bandSeek(int16_t button, float x, float y);
    void faceMouseDown(int16_t button, int16_t shift, float x, float y);
    void faceMouseMove(int16_t button, int16_t shift, float x, float y);
    void faceMouseUp(int16_t button, int16_t shift, float x, float y);
    void startOwnDrag();
    bool hasCart() const;
    void designPlayer();

    // ---- display ----
    void DrawFace();
    void DrawDisplayBox();
    QString FitText(const QString& text, int32_t maximum, const QFont& font) const;
    void UpdateButtonPictures();
    QImage ComposeButtonPicture(const QString& key) const;
    void UpdateTimeDisplay();
    void ShowLargeTime(enLargeTimeMode mode);
    void HideLargeTime(bool redraw);
    void drawBarFill(int32_t length, int32_t colour);
    void onOpened();
    void onCued();
    void onClosed();
    void onLocked();
    void onUnlocked();
    void onPlayerEvent(int32_t code);
    void onLevelChanged(int16_t left, int16_t right);
    void onLinked(cBasePlayer* linked);
    void onLinkCleared();
    void onReserved(const QString& caption);
    void onReservationCleared();
    void setEndingText(const QString& text);
    void setMeters(int32_t left, int32_t right);

    ControlKit kit_;
    std::shared_ptr<cPlayer> clsPlayer;
    bool OwnsPlayer = false;
    bool processCommands_ = true;
    bool displayDescription_ = false;
    bool displayHDReference_ = true;
    int32_t textColour_ = 0x00FFFFFF;
    int32_t captionColour_ = 0x00FFFFFF;
    int16_t StoredOLEDragMode = 0;
    enLargeTimeMode largeTimeMode_ = ltmHidden;
    faces::PlayerFaceLayout layout_;
    int32_t PositionBarWidth = 0;
    int32_t DisplayBoxWidth = 0;
    int32_t TextAreaWidth = 0;
    int32_t TimeLabelWidth = 58;
    bool LongCart = false;
    int32_t MarkerOffset = 0;
    int16_t MarkerTop = 78;
    int32_t MarkerGrabX = 0;
    bool MarkerDragging = false;
    float PressX = 0, PressY = 0;
    int32_t LastPlayedBarEnd = -1;
    int32_t LastMarkerPosition = -1;
    QString ShownTimePlayed, ShownTimeRemaining, ShownLargeTime;
    QString shownCaption_;
    QStringList shownLines_;
    QImage face_;
    QFont font_;
    int32_t lastFillColour_ = 0;
    std::vector<QMetaObject::Connection> playerConnections_;

    HoverCommand* hovPlay = nullptr;
    HoverCommand* hovPause = nullptr;
    HoverCommand* hovCue = nullptr;
    HoverCommand* hovEject = nullptr;
    HoverCommand* hovSweep = nullptr;
    HoverCommand* hovInfo = nullptr;
    QLabel* picPosition = nullptr;
    QLabel* lblTimePlayed = nullptr;
    QLabel* lblTimeRemaining = nullptr;
    QLabel* lblEnding = nullptr;
    QLabel* picLargeTime = nullptr;
    QLabel* lblLargeTime = nullptr;
    uPanel3* pnlReserved = nullptr;
    QLabel* picLocked = nullptr;
    NCTAmpBar2* nctLeftLevel = nullptr;
    NCTAmpBar2* nctRightLevel = nullptr;
    QSize picButtonSize;
    QMenu* mnuSweepPopup = nullptr;
};

} // namespace orvale
