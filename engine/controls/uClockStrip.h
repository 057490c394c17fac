// uClockStrip: a horizontal caption strip with a clock panel at its right
// end.  The caption sits on the left, a logo at the far right; the clock
// panel between them, in a part of the strip that reaches lower than the rest
// (the drop), shows the time of day, the seconds left to the next full hour,
// or the seconds left until an auto-play item must start so that it ends on
// the hour, optionally with the date or the item's caption under it.  A
// pop-up menu on the drop switches the mode and removes the auto-play item.
#pragma once
#include "engine/controls/ControlKit.h"
#include "engine/export.h"
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QMimeData;
class QTimer;

namespace orvale {

class cAutoPlay;
class iPropertyBag;

enum enClockDisplayMode : int32_t { cdmNormal = 0, cdmCountDown = 1, cdmAutoPlay = 2 };
enum enClockDisplaySubTitle : int32_t { cdsNo = 0, cdsDate = 1, cdsAutoPlay = 2 };

class HVORVALE3_EXPORT uClockStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr char ClassId[] = "{2FBBE5CA-263F-4CA0-BF9B-BCF23DEE646C}";
    static constexpr char InterfaceId[] = "{CAA5D2D7-94E3-4C9E-BBE9-6D14ED43DABE}";
    static constexpr char EventInterfaceId[] = "{30C9C2E7-6C63-46DB-91A6-888F6A49DFF5}";
    static constexpr int32_t kStripColour = 0x00D1A89F;

    explicit uClockStrip(QWidget* parent = nullptr);
    ~uClockStrip() override;

    ControlKit& Kit() { return kit_; }

    FontObject CaptionFont() const { return captionFont_; }
    void SetCaptionFont(const FontObject& font);
    FontObject SubTitleFont() const { return subTitleFont_; }
    void SetSubTitleFont(const FontObject& font);
    FontObject TimeFont() const { return timeFont_; }
    void SetTimeFont(const FontObject& font);
    int32_t CaptionTextColour() const { return captionTextColour_; }
    void SetCaptionTextColour(int32_t colour);
    int32_t SubTitleTextColour() const { return subTitleTextColour_; }
    void SetSubTitleTextColour(int32_t colour);
    int32_t TimeTextColour() const { return timeTextColour_; }
    void SetTimeTextColour(int32_t colour);
    // Twips (stored in pixels).
    int32_t DropHeight() const;
    int32_t DropWidth() const;
    void SetDropWidth(int32_t twips);
    int32_t ClockDisplayMode() const { return clockDisplayMode_; }
    void SetClockDisplayMode(int32_t mode);
    bool DisplayTopEdge() const { return displayTopEdge_; }
    void SetDisplayTopEdge(bool display);
    int32_t ClockDisplayCaption() const { return clockDisplayCaption_; }
    void SetClockDisplayCaption(int32_t caption);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    int32_t BackColour() const { return backColour_; }
    void SetBackColour(int32_t colour);
    // The playout engine's auto-play object the host hands over: held with
    // its Changed notices from now on; the host keeps it alive.
    cAutoPlay* AutoPlay() const;
    void SetAutoPlay(cAutoPlay* autoPlay);

    // Paints the whole strip and then the clock.
    void PaintStrip();
    // One tick of the clock: redraws the clock panel when its text changed.
    void UpdateClock();
    // The clock text last drawn, and how often the clock panel was drawn.
    QString ClockText() const { return clockText_; }
    int ClockPanelPaints() const { return clockPaints_; }
    const QImage& Surface() const { return surface_; }
    // The caption cut to the room, as painted last.
    QString PaintedCaption() const { return paintedCaption_; }
    // The text a caption or subtitle is cut to for a room in pixels: its
    // longest leading part that fits, or the whole text when not even its
    // first character fits.
    QString CutToRoom(const QString& text, const QFont& font, double room) const;

    void InitProperties();
    void ReadProperties(iPropertyBag& bag);
    void WriteProperties(iPropertyBag& bag) const;

    QTimer* tmrClock = nullptr;
    QLabel* imgLogo = nullptr;
    QMenu* mnuPopupClock = nullptr;
    QAction* mnuDisplayClock = nullptr;
    QAction* mnuDisplayCountDown = nullptr;
    QAction* mnuAutoPlayItemSep = nullptr;
    QAction* mnuDisplayAutoPlayItem = nullptr;
    QAction* mnuAutoPlayRemove = nullptr;

signals:
    void Click();   // declared; the strip never raises it
    void DblClick();
    void MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void Resize();
    void OLEDragDrop(const QMimeData* Data, int32_t& Effect, int16_t Button, int16_t Shift, float X, float Y);
    void OLEDragOver(const QMimeData* Data, int32_t& Effect, int16_t Button, int16_t Shift, float X, float Y,
                     int16_t State);
    void ClockDisplayModeChanged(int32_t ClockDisplayMode);
    void PropertyChanged(const QString& Name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void AutoPlayChanged(const QString& Reference, const QString& Caption, float Length);
    void repaintAndNotify(const QString& name);
    void copyPiece(QPainter& painter, const QString& name, int x, int y, int w = 3, int h = 3);
    void edgeRun(QPainter& painter, const QString& name, bool across, int fixed, int from, int runEnd);
    int32_t dragEffect(QDropEvent* event, int16_t state);

    ControlKit kit_;
    FontObject captionFont_;
    FontObject subTitleFont_;
    FontObject timeFont_;
    int32_t captionTextColour_ = 0x00FFFFFF;
    int32_t subTitleTextColour_ = 0x00FFFFFF;
    int32_t timeTextColour_ = 0x00FFFFFF;
    int32_t backColour_ = kStripColour;
    int32_t dropHeight_ = 25;   // pixels
    int32_t dropWidth_ = 150;   // pixels
    bool displayTopEdge_ = true;
    int32_t clockDisplayMode_ = -1;
    int32_t clockDisplayCaption_ = cdsNo;
    QString caption_;
    QPointer<cAutoPlay> autoPlay_;
    QImage surface_;
    QString clockText_;
    QString paintedCaption_;
    int clockPaints_ = 0;
};

} // namespace orvale
