// The cart display control: its properties, their effects and the
// container's property store.  Painting is in uHardDiskItemPaint.cpp, the
// mouse, menus and drag and drop in uHardDiskItemMouse.cpp.
#include "cartbank/uHardDiskItem.h"
#include "cartbank/OleColour.h"
#include "cartbank/PropertyBag.h"
#include "cartbank/cHardDiskItem.h"
#include <QMenu>
#include <QPalette>

namespace orvale {
namespace {

// OLE colours keep red in the lowest byte, so this is red 192, green 192, blue 255.
// InitProperties, ReadProperties and WriteProperties share these defaults; if they differed, a key
// absent from the store would come back as another value.
constexpr int32_t kDefaultBackColor = 0xFFC0C0;
constexpr int32_t kDefaultTimeColor = 0xFFFFFF;
constexpr int16_t kDefaultBorderWidth = 6;
constexpr int16_t kDefaultSkinnyTimePanelWidth = 60;

struct ImagePlace {
    int left;
    int top;
    const char* tip;
};
// Design places in twips.
constexpr ImagePlace kInfoPlace{1740, 60, "Display more information"};
// In pixels the images stand at x 116 and y 4, 20, 36, 52 and 68: steps of 16, the height of an
// icon, so they touch without overlapping.
constexpr ImagePlace kTimesPlace{1740, 300, "Display Timing Information"};
constexpr ImagePlace kEditPlace{1740, 540, "Edit"};
constexpr ImagePlace kPlayPlace{1740, 780, "Play"};
constexpr ImagePlace kDeletePlace{1740, 1020, "Remove"};

// The fallback is handed to the bag for a missing key; a stored value that cannot be converted
// gives false here, not the fallback.
bool readBool(iPropertyBag& bag, const char* key, bool fallback) {
    return bag.ReadProperty(QLatin1String(key), fallback).toBool();
}
int16_t readShort(iPropertyBag& bag, const char* key, int16_t fallback) {
    return static_cast<int16_t>(bag.ReadProperty(QLatin1String(key), fallback).toInt());
}
int32_t readLong(iPropertyBag& bag, const char* key, int32_t fallback) {
    return bag.ReadProperty(QLatin1String(key), fallback).toInt();
}

} // namespace

uHardDiskItem::uHardDiskItem(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("uHardDiskItem"));
    // Qt then fills the widget with the palette's Window colour before painting, which is why each
    // change of the back colour must also reach the palette.
    setAutoFillBackground(true);
    setAcceptDrops(true);
    // 139 x 88 pixels.
    resize(2085 / kTwipsPerPixel, 1320 / kTwipsPerPixel);
    QPalette background = palette();
    background.setColor(QPalette::Window, OleColourToQColor(backColor_));
    setPalette(background);

    // The control is the parent of each image and so deletes it. All five report to the same
    // handler, which gets the image itself to tell them apart.
    auto makeImage = [this](const ImagePlace& place, const char* name) {
        auto* image = new uHardDiskItemImage(this);
        image->setObjectName(QLatin1String(name));
        image->move(place.left / kTwipsPerPixel, place.top / kTwipsPerPixel);
        image->setToolTip(QLatin1String(place.tip));
        connect(image, &uHardDiskItemImage::Pressed, this,
                [this, image](int16_t button, int16_t shift, float x, float y) { imagePressed(image, button, shift, x, y); });
        return image;
    };
    imgInfo = makeImage(kInfoPlace, "imgInfo");
    imgTimes = makeImage(kTimesPlace, "imgTimes");
    imgEdit = makeImage(kEditPlace, "imgEdit");
    imgPlay = makeImage(kPlayPlace, "imgPlay");
    imgDelete = makeImage(kDeletePlace, "imgDelete");
    // The delete image starts hidden and disabled, and a disabled image lets presses through to
    // the control.
    imgDelete->hide();
    imgDelete->SetImageEnabled(false);
    buildMenus();
}

uHardDiskItem::~uHardDiskItem() = default;

// ------------------------------------------------------------ properties

void uHardDiskItem::SetBackColor(int32_t colour) {
    // The palette changes at once even while redrawing is off; only the layout waits.
    backColor_ = colour;
    QPalette background = palette();
    background.setColor(QPalette::Window, OleColourToQColor(colour));
    setPalette(background);   // the platform repaints the window
    if (redraw_)
        RefreshLayout();
}

void uHardDiskItem::SetTimeColor(int32_t colour) {
    timeColor_ = colour;
    // The pattern of most setters: the value is stored at once, but the layout is left until
    // redrawing is on. It starts off, so a host can set many properties before the first show at
    // the cost of one layout.
    if (redraw_)
        RefreshLayout();
}

void uHardDiskItem::SetTimeBackColor(int32_t colour) {
    timeBackColor_ = colour;
    if (redraw_)
        RefreshLayout();
}

void uHardDiskItem::SetHardDiskItem(std::shared_ptr<cHardDiskItem> item) {
    item_ = std::move(item);
    // A new cart needs its texts drawn and its buttons matched to it; while redrawing is off the
    // control just keeps the shared pointer.
    if (redraw_) {
        UpdateDisplay();
        UpdateButtonImages();
    }
}

void uHardDiskItem::SetSkinnyMode(bool value) {
    skinnyMode_ = value;
    if (redraw_)
        RefreshLayout();
}

void uHardDiskItem::SetCanEdit(bool value) {
    canEdit_ = value;
    // Not held back by the redraw flag, unlike the layout.
    UpdateButtonImages();
}

void uHardDiskItem::SetCanPlay(bool value) {
    canPlay_ = value;
    UpdateButtonImages();
}

void uHardDiskItem::SetDisplayEditInSkinny(bool value) {
    displayEditInSkinny_ = value;
    // The mode is set to the value it already has, just to run the layout behind its redraw check.
    SetSkinnyMode(skinnyMode_);
}

void uHardDiskItem::SetDisplayDeleteinSkinny(bool value) {
    displayDeleteInSkinny_ = value;
    SetSkinnyMode(skinnyMode_);
}

void uHardDiskItem::SetDisplayPlayInSkinny(bool value) {
    displayPlayInSkinny_ = value;
    SetSkinnyMode(skinnyMode_);
}

void uHardDiskItem::SetDisplayInfoInSkinny(bool value) {
    displayInfoInSkinny_ = value;
    SetSkinnyMode(skinnyMode_);
}

void uHardDiskItem::SetDisplayEnding(bool value) {
    displayEnding_ = value;
    if (redraw_)
        RefreshLayout();
}

void uHardDiskItem::SetDisplayCaptionBevel(bool value) {
    displayCaptionBevel_ = value;
    if (redraw_)
        RefreshLayout();
}

void uHardDiskItem::SetBorderWidth(int16_t value) {
    borderWidth_ = value;
    if (redraw_)
        RefreshLayout();
}

bool uHardDiskItem::SetOLEDragMode(int32_t value) {
    // The parameter is wider than the member so that the range can be tested before narrowing:
    // 40000 is refused here, where the cast would have made it -25536.
    if (value < -32768 || value > 32767)
        return false;   // overflow: the old value stays
    oleDragMode_ = static_cast<int16_t>(value);
    return true;
}

void uHardDiskItem::SetSkinnyTimePanelWidth(int16_t value) {
    skinnyTimePanelWidth_ = value;
    if (redraw_)
        RefreshLayout();
}

void uHardDiskItem::SetRedraw(bool value) {
    redraw_ = value;
    // Turning redrawing on makes up for the layouts skipped meanwhile; turning it off does nothing
    // further.
    if (value)
        SetSkinnyMode(skinnyMode_);
}

void uHardDiskItem::SetDisplayItemBackColour(bool value) {
    displayItemBackColour_ = value;
    if (redraw_)
        RefreshLayout();
}

void uHardDiskItem::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Shows the properties set so far. It runs at each show, so a host that turned redrawing off
    // beforehand finds it on again.
    SetRedraw(true);
}

void uHardDiskItem::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Sizes set before the first show need no layout, since showing the control brings one.
    if (redraw_)
        RefreshLayout();
}

// ------------------------------------------------------------ property store

void uHardDiskItem::InitProperties() {
    // The fonts and the edit and play flags are not reset here and keep the values they have.
    skinnyTimePanelWidth_ = kDefaultSkinnyTimePanelWidth;
    skinnyMode_ = false;
    displayEnding_ = true;
    displayCaptionBevel_ = true;
    displayItemBackColour_ = true;
    timeColor_ = kDefaultTimeColor;
    timeBackColor_ = 0;
    // Goes through the setter, unlike the plain members around it, because the palette must follow
    // the colour.
    SetBackColor(kDefaultBackColor);
    borderWidth_ = kDefaultBorderWidth;
    oleDragMode_ = 0;
    displayEditInSkinny_ = false;
    displayInfoInSkinny_ = true;
    displayPlayInSkinny_ = true;
    displayDeleteInSkinny_ = false;
}

void uHardDiskItem::ReadProperties(iPropertyBag& bag) {
    // Members are assigned directly, without their setters, so reading many keys does not run a
    // layout for each. The new values show with the next layout.
    oleDragMode_ = readShort(bag, "OLEDragMode", 0);
    borderWidth_ = readShort(bag, "BorderWidth", kDefaultBorderWidth);
    displayEditInSkinny_ = readBool(bag, "DisplayEditInSkinny", false);
    displayInfoInSkinny_ = readBool(bag, "DisplayInfoInSkinny", true);
    displayPlayInSkinny_ = readBool(bag, "DisplayPlayInSkinny", true);
    displayDeleteInSkinny_ = readBool(bag, "DisplayDeleteInSkinny", false);
    skinnyTimePanelWidth_ = readShort(bag, "SkinnyTimePanelWidth", kDefaultSkinnyTimePanelWidth);
    // A missing font key keeps the font the control already has.
    mainFont_ = bag.ReadProperty(QStringLiteral("MainFont"), mainFont_).value<QFont>();
    timeFont_ = bag.ReadProperty(QStringLiteral("TimeFont"), timeFont_).value<QFont>();
    canEdit_ = readBool(bag, "CanEdit", false);
    canPlay_ = readBool(bag, "CanPlay", false);
    const int32_t back = readLong(bag, "BackColor", kDefaultBackColor);
    // SetBackColor could run a layout at this point, with the time colours and the skinny mode
    // below still unread, so the member and the palette are set by hand.
    backColor_ = back;
    QPalette background = palette();
    background.setColor(QPalette::Window, OleColourToQColor(back));
    setPalette(background);
    timeColor_ = readLong(bag, "TimeColor", kDefaultTimeColor);
    timeBackColor_ = readLong(bag, "TimeBackColor", 0);
    displayEnding_ = readBool(bag, "DisplayEnding", true);
    displayCaptionBevel_ = readBool(bag, "DisplayCaptionBevel", true);
    displayItemBackColour_ = readBool(bag, "DisplayItemBackColour", true);
    skinnyMode_ = readBool(bag, "SkinnyMode", false);
}

void uHardDiskItem::WriteProperties(iPropertyBag& bag) const {
    // A key that cannot be stored does not stop the others.
    const std::pair<const char*, std::pair<QVariant, QVariant>> values[] = {
        {"SkinnyMode", {skinnyMode_, false}},
        {"CanEdit", {canEdit_, false}},
        {"CanPlay", {canPlay_, false}},
        {"MainFont", {mainFont_, platform::NewFontObject()}},
        {"TimeFont", {timeFont_, platform::NewFontObject()}},
        {"BackColor", {backColor_, kDefaultBackColor}},
        {"TimeColor", {timeColor_, kDefaultTimeColor}},
        {"TimeBackColor", {timeBackColor_, 0}},
        {"OLEDragMode", {oleDragMode_, int16_t{0}}},
        {"BorderWidth", {borderWidth_, kDefaultBorderWidth}},
        {"DisplayEnding", {displayEnding_, true}},
        {"DisplayCaptionBevel", {displayCaptionBevel_, true}},
        {"DisplayItemBackColour", {displayItemBackColour_, true}},
        {"DisplayEditInSkinny", {displayEditInSkinny_, false}},
        {"DisplayInfoInSkinny", {displayInfoInSkinny_, true}},
        {"DisplayPlayInSkinny", {displayPlayInSkinny_, true}},
        {"DisplayDeleteInSkinny", {displayDeleteInSkinny_, false}},
        {"SkinnyTimePanelWidth", {skinnyTimePanelWidth_, kDefaultSkinnyTimePanelWidth}},
    };
    // Each entry gives the key, the current value and the default. The keys must match those in
    // ReadProperties letter for letter, or a saved value is not found again; a new property needs
    // an entry in both, and its starting value in InitProperties.
    for (const auto& [key, value] : values)
        bag.WriteProperty(QLatin1String(key), value.first, value.second);
}

} // namespace orvale
