// uPad: the pad window.  It shows a cPadRun (the run, its files, drops,
// timing, playback and export) as a column of skinny cart buttons with a
// scroll bar, a toolbar above and an information strip below, and hands the
// user's commands to the run.  Messages, questions and file dialogs go
// through the UI service; the start choice is a pop-up menu at the pointer.
//
// Construction, layout and display: uPad.cpp; the toolbar's commands, the
// file dialogs and the start menu: uPadCommands.cpp; drag and drop and the
// double click: uPadDrag.cpp.
#pragma once
#include "engine/controls/ControlKit.h"
#include "engine/export.h"
#include "engine/playout/cPadRun.h"
#include "engine/playout/cPlayers.h"
#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QMimeData;
class QProgressBar;
class QScrollBar;
class QTimer;
class QToolBar;

namespace orvale {

class cPlayers;
class iPlaySysAudio;
class uHardDiskItem3;
class uPanel3;
namespace components { class DirectoryUser; }

class HVORVALE3_EXPORT uPad : public QWidget {
    Q_OBJECT
public:
    static constexpr char ClassId[] = "{A87632D9-1028-46C3-A0BC-E0A86C931787}";
    static constexpr char InterfaceId[] = "{74A9386A-A2A2-4CCB-B03E-FA68E526B812}";        // _uPad
    static constexpr char EventInterfaceId[] = "{01F3B3AC-1ECA-46BC-9A49-CE006563B14C}";   // __uPad
    static constexpr int32_t kBackColour = 0x00FFC0C0;
    static constexpr int32_t kCartAreaColour = 0x00B1775B;
    static constexpr int32_t kMinimumWidth = 3240;    // twips
    static constexpr int32_t kMinimumHeight = 2500;   // twips

    explicit uPad(QWidget* parent = nullptr);
    ~uPad() override;

    // The run the window shows; the host may drive it directly as well.
    cPadRun& Run() { return run_; }
    ControlKit& Kit() { return kit_; }

    // ---- the pad's public members
    void UpdateDisplay();
    // Appends the items of a cart-list file; an empty name asks for the file.
    QVariant LoadList(const QString& fName);
    void AppendToPad(const QString& HDReference, bool& bUpdateDisplay);
    void AppendCart(const QString& HDReference, bool& bUpdateDisplay);
    void InsertHDItem(int16_t& CartPos, QString& HDReference);
    void RemoveHDItem(int16_t& index);
    void UpdateTiming();
    std::shared_ptr<components::DirectoryUser> CurrentUser() const { return run_.CurrentUser(); }
    // Applies the user's permissions at once.
    void SetCurrentUser(std::shared_ptr<components::DirectoryUser> user);
    cPlayers* Players() const { return run_.Players(); }
    void SetPlayers(cPlayers* players) { run_.SetPlayers(players); }
    std::shared_ptr<iPlaySysAudio> PlayoutSysAudio() const { return run_.PlayoutSysAudio(); }
    void SetPlayoutSysAudio(std::shared_ptr<iPlaySysAudio> store) { run_.SetPlayoutSysAudio(std::move(store)); }

    // The cart store's callbacks: an updated cart refreshes the buttons.
    void HardDiskItemUpdated(const QString& HDRef);
    void DisplayHardDiskItem(const QString& HDRef) {}

    // ---- toolbar
    // Carries out the command of a toolbar button's key (any case).
    void ToolbarCommand(const QString& key);
    QAction* ToolbarButton(const QString& key) const;
    // The image list imgToolbar: "help", "save", "new", "open", "hook",
    // "loop", "export", "pause", "stop", "play" and "lt", 16 x 16 each.
    static QImage ToolbarImage(const QString& key);
    static QIcon ToolbarIcon(const QString& key);
    // The key of the play button's image: "play" or "stop".
    QString PlayImageKey() const { return playImage_; }
    // The 100 ms playback timer's tick.
    void tmrActive_Timer();

    // ---- drag and drop, the double click (positions in pixels of picCarts)
    // The 1-based row a pointer at y refers to; dropping selects the row
    // after min(count, buttons) where dragging over selects the row after
    // the last shown button.
    int32_t TargetRow(int y, bool dropping) const;
    // A drag over the cart area: places the marker, returns the effect
    // (0 none, 1 copy, 2 move).  A null text hides the marker.
    int32_t DragOver(const QMimeData* data, int y, bool ctrlHeld);
    // A drop on the cart area: returns the effect the source is told.
    int32_t DropOn(const QMimeData* data, int y, bool ctrlHeld);
    // Button row i (1-based) was double-clicked.
    void ButtonDoubleClicked(int32_t row);

    // ---- parts, as the layout placed them
    int32_t VisibleRows() const { return run_.VisibleRows; }
    int32_t ShownButtons() const { return shownButtons_; }
    int32_t ButtonCount() const { return int32_t(buttons_.size()); }
    uHardDiskItem3* Button(int32_t row) const;   // 1-based; null when missing
    QWidget* CartArea() const { return picCarts; }
    QWidget* Highlight() const { return shpHighlight; }
    QWidget* DragHighlight() const { return shpDragDropHighlight; }
    QLabel* PadTimeLabel() const { return lblPadTime; }
    QLabel* RemainingLabel() const { return lblPadTimeRemain; }
    QProgressBar* Progress() const { return progProgress; }
    QScrollBar* ScrollBar() const { return scrlPad; }
    QTimer* ActiveTimer() const { return tmrActive; }

    // How the start menu pops up: the platform's menu at the pointer unless
    // set; returns the action chosen, null when dismissed.
    std::function<QAction*(QMenu& menu)> PopupMenu;

signals:
    void GetExportHDRef(QString& HDRef);
    void ExportComplete(QString& HDRef);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // uPad.cpp
    void makeParts();
    void makeToolbar();
    void wireRun();
    void layoutControl();
    void layoutButtonsOuter();
    void layoutMain();
    void layoutInfo();
    void layoutCarts();
    uHardDiskItem3* makeButton(int32_t row);
    void place(QWidget* w, int32_t left, int32_t top, int32_t width, int32_t height) const;
    int32_t px(int32_t twips) const;
    int32_t py(int32_t twips) const;
    int32_t tw(int pixels) const;
    int32_t th(int pixels) const;
    void frameButton(QWidget* shape, const uHardDiskItem3* button, int32_t topTwips) const;
    void updateToolbar();
    void showRemainingTime();
    void exportProgress(int32_t percent);
    void setScrollValue(int32_t value);
    void scrolled(int value);
    void applyPermissions(int32_t applicationMask, const QString& permissionName);
    void stopListening();

    // uPadCommands.cpp
    void clearPad();
    void saveList();
    void togglePlay();
    int32_t chooseStart(const std::vector<int16_t>& players);

    // uPadDrag.cpp
    void connectButton(uHardDiskItem3* button, int32_t row);
    void buttonStartDrag(int32_t row, QString& text);
    void buttonCompleteDrag(int32_t row, int32_t effect);

    cPadRun run_;
    ControlKit kit_;
    uPanel3* pnlButtonsOuter = nullptr;
    uPanel3* pnlButtonsInner = nullptr;
    QToolBar* toolbarMain = nullptr;
    uPanel3* pnlMain = nullptr;
    QWidget* picCarts = nullptr;
    QScrollBar* scrlPad = nullptr;
    QWidget* shpHighlight = nullptr;
    QWidget* shpDragDropHighlight = nullptr;
    QLabel* lblDragAudioHereDesc = nullptr;
    uPanel3* pnlInfo = nullptr;
    QProgressBar* progProgress = nullptr;
    QLabel* lblPadTime = nullptr;
    QLabel* lblPadTimeRemain = nullptr;
    QMenu* mnuPadStartPopup = nullptr;
    QTimer* tmrActive = nullptr;
    std::vector<uHardDiskItem3*> buttons_;
    int32_t shownButtons_ = 0;
    QString playImage_ = QStringLiteral("play");
    bool exporting_ = false;
    // The user whose permission changes the pad listens to, and its listener.
    std::weak_ptr<components::DirectoryUser> listenedUser_;
    int32_t permissionsListener_ = 0;
};

} // namespace orvale
