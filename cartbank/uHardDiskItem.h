// The cart display control: shows one cart record (description lines,
// reference, extro time and a picture of its ending) in a normal box layout
// or a one-line skinny layout, with five button images whose presses it
// hands to its host as events.  It is a drag source of the cart drag text
// and hands drops onto it to its host.
#pragma once
#include "cartbank/export.h"
#include "platform/Fonts.h"
#include <QFont>
#include <QPointF>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <memory>

class QAction;
class QMenu;
class QMimeData;
class QPainter;

namespace orvale {

class cHardDiskItem;
class iPropertyBag;

enum enHDInfoType : int32_t {
    hditPrePopup = 0,
    hditNotes = 769,
    hditWEB = 785,
    hditRDS = 772,
    hditDAB = 776,
    hditURL = 799,
};

enum enHDTimeType : int32_t {
    hdttPrePopup = 0,
    hdttIntroStart = 257,
    hdttIntroEnd = 271,
    hdttHookStart = 289,
    hdttHookEnd = 303,
    hdttExtro = 273,
    hdttLength = 511,
};

// One of the control's button images: a 16 x 16 icon that reports presses
// while enabled and keeps the rest of its click (the release, the second
// press of a double click) from the control, so that a press on an image
// is never also the control's click; a disabled image lets everything
// through to the control.
class HVCARTBANK2_EXPORT uHardDiskItemImage : public QWidget {
    Q_OBJECT
public:
    explicit uHardDiskItemImage(QWidget* parent = nullptr);
    void SetIcon(const QString& key);
    QString IconKey() const { return iconKey_; }
    void SetImageEnabled(bool enabled);

signals:
    void Pressed(int16_t Button, int16_t Shift, float X, float Y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString iconKey_;
};

class HVCARTBANK2_EXPORT uHardDiskItem : public QWidget {
    Q_OBJECT
public:
    static constexpr char ClassId[] = "{79D90263-E1AF-400B-A563-384B3A54D1C2}";
    static constexpr char InterfaceId[] = "{3A607CB9-5919-4F24-BDE2-54950EBA6280}";
    static constexpr char EventInterfaceId[] = "{2AAB36B0-C247-4A84-A10E-A598DCF22D16}";
    static constexpr char InfoTypeId[] = "{7B50162C-5F94-4F80-A1EA-8D216EF8C2CC}";
    static constexpr char TimeTypeId[] = "{9F484D6D-7F49-4859-9D74-E4A3EB4DFBB2}";
    static constexpr int kTwipsPerPixel = 15;
    // The marker at the start of the cart drag text.
    static constexpr char DragMarker[] = "!HVHardDiskItem";

    explicit uHardDiskItem(QWidget* parent = nullptr);
    ~uHardDiskItem() override;

    // Fills the two panels and draws the texts and the ending picture.
    void UpdateDisplay();

    int32_t BackColor() const { return backColor_; }
    void SetBackColor(int32_t colour);
    int32_t TimeColor() const { return timeColor_; }
    void SetTimeColor(int32_t colour);
    int32_t TimeBackColor() const { return timeBackColor_; }
    void SetTimeBackColor(int32_t colour);
    // The cart shown; the control never changes it.
    std::shared_ptr<cHardDiskItem> HardDiskItem() const { return item_; }
    void SetHardDiskItem(std::shared_ptr<cHardDiskItem> item);
    QFont MainFont() const { return mainFont_; }
    void SetMainFont(const QFont& font) { mainFont_ = font; }
    QFont TimeFont() const { return timeFont_; }
    void SetTimeFont(const QFont& font) { timeFont_ = font; }
    bool SkinnyMode() const { return skinnyMode_; }
    void SetSkinnyMode(bool value);
    bool CanEdit() const { return canEdit_; }
    void SetCanEdit(bool value);
    bool CanPlay() const { return canPlay_; }
    void SetCanPlay(bool value);
    bool DisplayEditInSkinny() const { return displayEditInSkinny_; }
    void SetDisplayEditInSkinny(bool value);
    bool DisplayDeleteinSkinny() const { return displayDeleteInSkinny_; }
    void SetDisplayDeleteinSkinny(bool value);
    bool DisplayPlayInSkinny() const { return displayPlayInSkinny_; }
    void SetDisplayPlayInSkinny(bool value);
    bool DisplayInfoInSkinny() const { return displayInfoInSkinny_; }
    void SetDisplayInfoInSkinny(bool value);
    bool DisplayEnding() const { return displayEnding_; }
    void SetDisplayEnding(bool value);
    bool DisplayCaptionBevel() const { return displayCaptionBevel_; }
    void SetDisplayCaptionBevel(bool value);
    int16_t BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int16_t value);
    // 0 manual, 1 automatic.  A value outside the 16-bit range is an
    // overflow: false, and the old value stays.
    int16_t OLEDragMode() const { return oleDragMode_; }
    bool SetOLEDragMode(int32_t value);
    int16_t SkinnyTimePanelWidth() const { return skinnyTimePanelWidth_; }
    void SetSkinnyTimePanelWidth(int16_t value);
    bool Redraw() const { return redraw_; }
    void SetRedraw(bool value);
    bool DisplayItemBackColour() const { return displayItemBackColour_; }
    void SetDisplayItemBackColour(bool value);

    // The container's property store: a newly placed control, a stored one
    // read back, and saving.
    void InitProperties();
    void ReadProperties(iPropertyBag& bag);
    void WriteProperties(iPropertyBag& bag) const;

    // The control's size as the container sees it, in twips.
    int32_t WidthTwips() const { return width() * kTwipsPerPixel; }
    int32_t HeightTwips() const { return height() * kTwipsPerPixel; }

    // The text areas of the caption and time panels of the last painting.
    QRect CaptionPanel() const { return caption_; }
    QRect TimePanel() const { return time_; }
    // The press point of a pending left-button press (0, 0 for none).
    QPointF PressPoint() const { return pressPoint_; }
    // The cart drag text of a cart reference.
    static QString DragText(const QString& reference);

    // The texts the control shows for a cart: the extro time of the time
    // panel, and the skinny layout's description line.
    static QString ExtroText(float extro, bool skinny);
    static QString SkinnyDescription(const cHardDiskItem& item);

    // The text cut after its last character that fits the width in the font.
    static QString FitTextToWidth(const QString& text, int32_t limit, const QFont& font);

    uHardDiskItemImage* imgInfo = nullptr;
    uHardDiskItemImage* imgTimes = nullptr;
    uHardDiskItemImage* imgEdit = nullptr;
    uHardDiskItemImage* imgPlay = nullptr;
    uHardDiskItemImage* imgDelete = nullptr;
    QMenu* mnuInfo = nullptr;
    QAction* mnuInfoNotes = nullptr;
    QAction* mnuInfoWeb = nullptr;
    QAction* mnuInfoDab = nullptr;
    QAction* mnuInfoRDS = nullptr;
    QAction* mnuInfoURLSep = nullptr;
    QAction* mnuInfoURL = nullptr;
    QMenu* mnuTimes = nullptr;
    QAction* mnuTimesIntroStart = nullptr;
    QAction* mnuTimesIntroEnd = nullptr;
    QAction* mnuTimesExtroSep = nullptr;
    QAction* mnuTimesExtro = nullptr;
    QAction* mnuTimesLengthSep = nullptr;
    QAction* mnuTimesLength = nullptr;
    QAction* mnuTimesHookSep = nullptr;
    QAction* mnuTimesHookStart = nullptr;
    QAction* mnuTimesHookEnd = nullptr;

signals:
    void Click();
    void DblClick();
    void MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void DeleteClicked();
    void EditClicked();
    void PlayClicked();
    void InfoClicked(int32_t HDInfoType);
    void TimeClicked(int32_t HDTimeType);
    // Effect (0 none, 1 copy, 2 move) may be changed by the host and goes
    // back to the platform.  State: 0 enter, 1 leave, 2 over.
    void OLEDragOver(const QMimeData* Data, int32_t& Effect, int16_t Button, int16_t Shift, float X, float Y,
                     int16_t State);
    void OLEDragDrop(const QMimeData* Data, int32_t& Effect, int16_t Button, int16_t Shift, float X, float Y);
    // The host may change or add to the data and the allowed effects.
    void OLEStartDrag(QMimeData* Data, int32_t& AllowedEffects);
    void OLECompleteDrag(int32_t Effect);

protected:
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
    void RefreshLayout();
    void workOutLayout(int width, int height, QRect& captionBevel, QRect& timeBevel);
    void DrawOuterBevel(QPainter& painter, int32_t left, int32_t top, int32_t width, int32_t height) const;
    void DrawInnerBevel(QPainter& painter, int32_t left, int32_t top, int32_t width, int32_t height) const;
    void drawDisplay(QPainter& painter) const;
    void drawSkinnyTexts(QPainter& painter) const;
    void drawNormalTexts(QPainter& painter) const;
    void UpdateButtonImages();

    // Menus, mouse and drag.
    void buildMenus();
    void imagePressed(uHardDiskItemImage* image, int16_t button, int16_t shift, float x, float y);
    void showInfoMenu();
    void showTimesMenu();
    void startDrag();
    int32_t dragOver(QDropEvent* event, int16_t state);

    int16_t textMargin_ = 2;
    QRect caption_;
    QRect time_;
    QPointF pressPoint_;
    std::shared_ptr<cHardDiskItem> item_;
    QFont mainFont_ = platform::NewFontObject();
    QFont timeFont_ = platform::NewFontObject();
    int32_t timeColor_ = 0;
    int32_t timeBackColor_ = 0;
    bool canEdit_ = false;
    bool canPlay_ = false;
    bool skinnyMode_ = false;
    bool displayEnding_ = false;
    bool displayCaptionBevel_ = false;
    bool displayItemBackColour_ = false;
    int16_t borderWidth_ = 0;
    bool displayEditInSkinny_ = false;
    bool displayPlayInSkinny_ = false;
    bool displayInfoInSkinny_ = false;
    bool displayDeleteInSkinny_ = false;
    int16_t skinnyTimePanelWidth_ = 0;
    int16_t oleDragMode_ = 0;
    bool redraw_ = false;
    int32_t backColor_ = 0x00FFC0C0;   // the design background
};

} // namespace orvale
