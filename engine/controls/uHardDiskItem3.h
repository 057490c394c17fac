// uHardDiskItem3: the cart button.  Shows one cart record as a bevelled
// button: a caption panel with the title, artist and description lines, a
// time panel with the timing points and the reference, an optional thin
// progress strip, up to three status images with tooltips, and a marker when
// the cart was played recently at a chosen play location.  Two layouts:
// normal (caption above time, images in a column) and skinny (one row).  It
// is a drag source of the cart drag text and hands its mouse events and drops
// to its host.  It has no timer: everything happens when a property is set,
// when it is resized or painted, and on mouse and drag events.
//
// Properties, cart assignment, mouse and drag: uHardDiskItem3.cpp; layout and
// painting: uHardDiskItem3Paint.cpp; images and recent plays:
// uHardDiskItem3Images.cpp.
#pragma once
#include "engine/controls/ControlKit.h"
#include "engine/core/cOrvale3Settings.h"
#include "engine/export.h"
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <memory>

class QMimeData;

namespace orvale {

class cHardDiskItem;
class iPropertyBag;

// A layout rectangle in pixels of the control.
struct tyLayoutRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    bool operator==(const tyLayoutRect&) const = default;
};

// One of the three status images: an icon of imgList21 by key, with its
// own tooltip and enabled state.
class HVORVALE3_EXPORT uHardDiskItem3Image : public QLabel {
    Q_OBJECT
public:
    explicit uHardDiskItem3Image(QWidget* parent = nullptr);
    QString Key() const { return key_; }
    void SetPicture(const QString& key);

private:
    QString key_;
};

class HVORVALE3_EXPORT uHardDiskItem3 : public QWidget {
    Q_OBJECT
public:
    static constexpr char ClassId[] = "{5A42B5F2-BB83-4E6B-96E0-3E75875B406D}";
    static constexpr char InterfaceId[] = "{42D293D5-3FA3-47AF-9CD4-A6F711FC0E03}";
    static constexpr char EventInterfaceId[] = "{3A9478F3-8102-4793-B892-0C1154E3E455}";
    static constexpr int32_t PanelLightColour = 0x00D1A89F;
    static constexpr int32_t PanelDarkColour = 0x00B1775B;

    explicit uHardDiskItem3(QWidget* parent = nullptr);
    ~uHardDiskItem3() override;

    ControlKit& Kit() { return kit_; }

    void UpdateDisplay();
    void UpdateProgress();

    int32_t BackColour() const { return backColour_; }
    void SetBackColour(int32_t colour);
    int32_t ReferenceColour() const { return referenceColour_; }
    void SetReferenceColour(int32_t colour);
    int32_t TimeColour() const { return timeColour_; }
    void SetTimeColour(int32_t colour);
    int32_t TimeBackColour() const { return timeBackColour_; }
    void SetTimeBackColour(int32_t colour);
    std::shared_ptr<cHardDiskItem> hdItem() const { return item_; }
    void SethdItem(std::shared_ptr<cHardDiskItem> item);
    QString HDReference() const;
    FontObject MainFont() const { return mainFont_; }
    void SetMainFont(const FontObject& font);
    FontObject TimeFont() const { return timeFont_; }
    void SetTimeFont(const FontObject& font);
    bool SkinnyMode() const { return skinnyMode_; }
    void SetSkinnyMode(bool value);
    int32_t DisplayRecentPlaysDuration() const { return recentDuration_; }
    void SetDisplayRecentPlaysDuration(int32_t value);
    int32_t DisplayRecentPlaysLocation() const { return recentLocation_; }
    void SetDisplayRecentPlaysLocation(int32_t value);
    enDisplayRecentPlaysMode DisplayRecentPlaysMode() const { return recentMode_; }
    void SetDisplayRecentPlaysMode(enDisplayRecentPlaysMode value);
    bool EnforceMinimumHeight() const { return enforceMinimumHeight_; }
    void SetEnforceMinimumHeight(bool value);
    bool StatusImage() const { return statusImage_; }
    void SetStatusImage(bool value);
    bool HookLoopImage() const { return hookLoopImage_; }
    void SetHookLoopImage(bool value);
    bool InfoImage() const { return infoImage_; }
    void SetInfoImage(bool value);
    bool DisplayDescription() const { return displayDescription_; }
    void SetDisplayDescription(bool value);
    bool DisplayEnding() const { return displayEnding_; }
    void SetDisplayEnding(bool value);
    bool DisplayCaptionBevel() const { return displayCaptionBevel_; }
    void SetDisplayCaptionBevel(bool value);
    bool DisplayTimeBevel() const { return displayTimeBevel_; }
    void SetDisplayTimeBevel(bool value);
    bool DisplayTime() const { return displayTime_; }
    void SetDisplayTime(bool value);
    bool DisplayHookTime() const { return displayHookTime_; }
    void SetDisplayHookTime(bool value);
    bool DisplayProgressBevel() const { return displayProgressBevel_; }
    void SetDisplayProgressBevel(bool value);
    int16_t TextMargin() const { return textMargin_; }
    void SetTextMargin(int16_t value);
    int16_t BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int16_t value);
    int16_t OLEDragMode() const { return oleDragMode_; }
    void SetOLEDragMode(int16_t value);
    int16_t NormalTimePanelHeight() const { return normalTimePanelHeight_; }
    void SetNormalTimePanelHeight(int16_t value);
    int16_t SkinnyTimePanelWidth() const { return skinnyTimePanelWidth_; }
    void SetSkinnyTimePanelWidth(int16_t value);
    bool Redraw() const { return redraw_; }
    void SetRedraw(bool value);
    bool DisplayItemBackColour() const { return displayItemBackColour_; }
    void SetDisplayItemBackColour(bool value);
    int16_t ProgressPercentage() const { return progress_; }
    void SetProgressPercentage(int16_t value);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool value);
    int32_t MinimumWidth() const { return minimumWidth_; }
    void SetMinimumWidth(int32_t value);

    void InitProperties();
    void ReadProperties(iPropertyBag& bag);
    void WriteProperties(iPropertyBag& bag) const;

    // Images and the recent-play test.
    void UpdateImages();
    bool CheckRecentPlays(bool SetToolTip);
    // The longest leading part of Text that fits MaxWidth pixels in the
    // control's current font.
    QString FitText(const QString& Text, int32_t MaxWidth) const;
    // The cart drag text of a reference.
    static QString DragText(const QString& reference);

    // State the layout and painting work from, as last worked out.
    bool CartEmpty() const { return cartEmpty_; }
    bool AudioFilePresent() const { return audioFilePresent_; }
    bool RecentlyPlayed() const { return recentlyPlayed_; }
    int32_t ProgressDrawnWidth() const { return progressDrawnWidth_; }
    tyLayoutRect CaptionPanel() const { return captionPanel_; }
    tyLayoutRect CaptionText() const { return captionText_; }
    tyLayoutRect ProgressPanel() const { return progressPanel_; }
    tyLayoutRect ProgressBar() const { return progressBar_; }
    tyLayoutRect TimePanel() const { return timePanel_; }
    tyLayoutRect TimeText() const { return timeText_; }
    // The control's surface as last painted, how often the layout pass and
    // the full paint ran, and the texts UpdateDisplay drew last.
    const QImage& Face() const { return face_; }
    int LayoutPasses() const { return layoutPasses_; }
    int FullPaints() const { return fullPaints_; }
    QStringList DrawnTexts() const { return drawnTexts_; }
    // The size in twips as the container sees it.
    int32_t WidthTwips() const;
    int32_t HeightTwips() const;
    float PressX() const { return pressX_; }

    uHardDiskItem3Image* imgStatus = nullptr;
    uHardDiskItem3Image* imgHookLoop = nullptr;
    uHardDiskItem3Image* imgInfo = nullptr;

signals:
    void Click();
    void DblClick();
    void MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void Resize();   // declared; the control never raises it
    void OLEDragOver(const QMimeData* Data, int32_t& Effect, int16_t Button, int16_t Shift, float X, float Y,
                     int16_t State);
    void OLEDragDrop(const QMimeData* Data, int32_t& Effect, int16_t Button, int16_t Shift, float X, float Y);
    void OLEStartDrag(QMimeData* Data, int32_t& AllowedEffects, QString& TextString);
    void OLECompleteDrag(int32_t& Effect);
    void PropertyChanged(const QString& Name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Layout and painting.
    void Layout();
    void LayoutPass();
    void Paint();
    bool setSize(int width, int height);
    void drawSkinnyTexts(QPainter& painter);
    void drawNormalTexts(QPainter& painter);
    void drawText(QPainter& painter, const QString& text, double x, double y);
    double centredY(const tyLayoutRect& r) const;
    QString timeText(double seconds, int shortCode, int longCode) const;
    void filledBox(QPainter& painter, int x, int y, int dx, int dy, int32_t colour);
    void useFont(const FontObject& font);

    // Mouse and drag.
    void press(int16_t button, int16_t shift, double x, double y);
    void release(int16_t button, int16_t shift, double x, double y);
    void move(int16_t buttons, int16_t shift, double x, double y);
    void startDrag();
    void notifyLayout(const QString& name);
    bool ToolTipKept() const;

    ControlKit kit_;
    std::shared_ptr<cHardDiskItem> item_;
    FontObject mainFont_;
    FontObject timeFont_;
    QFont currentFont_;
    int32_t backColour_ = 0x00FFC0C0;
    int32_t referenceColour_ = 0;
    int32_t timeColour_ = 0x00FFFFFF;
    int32_t timeBackColour_ = PanelDarkColour;
    int32_t minimumWidth_ = 2500;
    int16_t oleDragMode_ = 0;
    int16_t textMargin_ = 2;
    int16_t borderWidth_ = 3;
    enDisplayRecentPlaysMode recentMode_ = drpOff;
    int32_t recentDuration_ = 0;
    int32_t recentLocation_ = 0;
    bool enforceMinimumHeight_ = true;
    bool statusImage_ = true;
    bool hookLoopImage_ = true;
    bool infoImage_ = true;
    int16_t normalTimePanelHeight_ = 22;
    int16_t skinnyTimePanelWidth_ = 60;
    bool displayDescription_ = true;
    bool displayEnding_ = true;
    bool displayCaptionBevel_ = true;
    bool displayTime_ = true;
    bool displayHookTime_ = false;
    bool displayTimeBevel_ = false;
    bool displayProgressBevel_ = false;
    bool displayItemBackColour_ = true;
    bool skinnyMode_ = false;
    bool redraw_ = false;
    int16_t progress_ = 0;

    bool cartEmpty_ = true;
    bool audioFilePresent_ = false;
    bool longTimes_ = false;
    bool recentlyPlayed_ = false;
    bool layoutBusy_ = false;
    int32_t progressDrawnWidth_ = 0;
    float pressX_ = 0;
    float pressY_ = 0;
    tyLayoutRect captionPanel_, captionText_, progressPanel_, progressBar_, timePanel_, timeText_;
    QImage face_;
    int layoutPasses_ = 0;
    int fullPaints_ = 0;
    QStringList drawnTexts_;
};

} // namespace orvale
