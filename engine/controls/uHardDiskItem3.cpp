// The cart button: properties and their side effects, the container's
// property store, the cart assignment, the mouse and the drag of the cart.
#include "engine/controls/uHardDiskItem3.h"
#include "cartbank/OleColour.h"
#include "cartbank/PropertyBag.h"
#include "cartbank/cHardDiskItem.h"
#include "components/helpers/FileHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "engine/core/LocalisationFN.h"
#include "platform/VbMouse.h"
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace orvale {
namespace {

// Default colours in the OLE order, red in the lowest byte: 0x00FFC0C0 is blue FF, green C0, red
// C0, a pale blue. InitProperties, ReadProperties and WriteProperties share these constants, so
// that a new control and a stored one agree on the default.
constexpr int32_t kDefaultBackColour = 0x00FFC0C0;
constexpr int32_t kDefaultTimeColour = 0x00FFFFFF;
// Handed to the drag test in move() together with pixel positions, before they are turned into
// twips.
constexpr int kDragThreshold = 5;

// Works on a copy of the widget's palette and changes the Window role alone, so the other colours
// stay as they were.
void setBackground(QWidget* w, int32_t colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, OleColourToQColor(colour));
    w->setPalette(p);
}

} // namespace

// With drops refused here, Qt offers a drag over an image to the control beneath it. The explicit
// hide() keeps the image hidden when its parent is shown; it then needs a show of its own.
uHardDiskItem3Image::uHardDiskItem3Image(QWidget* parent) : QLabel(parent) {
    resize(20, 21);
    setAcceptDrops(false);
    hide();
}

// Starts with redraw_ off, so that setters called early store their values without a layout.
// InitProperties and ReadProperties both end by switching it on.
uHardDiskItem3::uHardDiskItem3(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("uHardDiskItem3"));
    InitialiseLocaleInfo();
    redraw_ = false;
    mainFont_ = NewFontObject();
    timeFont_ = NewFontObject();
    currentFont_ = mainFont_->Font;
    setAcceptDrops(true);
    setBackground(this, backColour_);
    // The control is the parent and so deletes the images. The event filter is what brings their
    // mouse events to eventFilter below.
    auto image = [this](const char* name) {
        auto* img = new uHardDiskItem3Image(this);
        img->setObjectName(QLatin1String(name));
        img->installEventFilter(this);
        return img;
    };
    imgStatus = image("imgStatus");
    imgHookLoop = image("imgHookLoop");
    imgInfo = image("imgInfo");
    // The default size is given in twips: at 15 twips to the pixel, 2595 by 1455 becomes 173 by 97
    // pixels.
    resize(Whole(2595 / kit_.TwipsPerPixelX()), Whole(1455 / kit_.TwipsPerPixelY()));
}

uHardDiskItem3::~uHardDiskItem3() = default;

// The reverse of the constructor's conversion: 173 pixels at 15 twips each give 2595.
int32_t uHardDiskItem3::WidthTwips() const { return Whole(width() * kit_.TwipsPerPixelX()); }
int32_t uHardDiskItem3::HeightTwips() const { return Whole(height() * kit_.TwipsPerPixelY()); }

// ------------------------------------------------------------ properties

void uHardDiskItem3::Layout() {
    // While redraw_ is off a request for a layout is dropped, not queued; SetRedraw(true) makes up
    // for it with one fresh pass.
    if (redraw_) LayoutPass();
}

// The common ending of the property setters. The layout comes before the signal, so a directly
// connected handler finds the control already arranged for the new value, provided redraw_ is on.
void uHardDiskItem3::notifyLayout(const QString& name) {
    Layout();
    emit PropertyChanged(name);
}

void uHardDiskItem3::SetBackColour(int32_t colour) {
    backColour_ = colour;
    // The palette is set even while redraw_ is off, as Layout() does not run then.
    setBackground(this, colour);
    notifyLayout(QStringLiteral("BackColour"));
}

void uHardDiskItem3::SetReferenceColour(int32_t colour) {
    referenceColour_ = colour;
    notifyLayout(QStringLiteral("ReferenceColour"));
}

void uHardDiskItem3::SetTimeColour(int32_t colour) {
    timeColour_ = colour;
    notifyLayout(QStringLiteral("TimeColour"));
}

void uHardDiskItem3::SetTimeBackColour(int32_t colour) {
    timeBackColour_ = colour;
    notifyLayout(QStringLiteral("TimeBackColour"));
}

// Without a cart the reference is an empty string.
QString uHardDiskItem3::HDReference() const { return item_ ? item_->Reference : QString(); }

void uHardDiskItem3::SetMainFont(const FontObject& font) {
    // A null font keeps the present one and raises no signal, so mainFont_ can be used below
    // without a test.
    if (!font) return;
    mainFont_ = font;
    // The locale's character set replaces whichever one the font came with. It is set before the
    // layout, which should work with the final font.
    mainFont_->Charset = LocaleCharset();
    notifyLayout(QStringLiteral("MainFont"));
}

void uHardDiskItem3::SetTimeFont(const FontObject& font) {
    if (!font) return;
    timeFont_ = font;
    timeFont_->Charset = LocaleCharset();
    notifyLayout(QStringLiteral("TimeFont"));
}

void uHardDiskItem3::SetSkinnyMode(bool value) {
    skinnyMode_ = value;
    notifyLayout(QStringLiteral("SkinnyMode"));
}

void uHardDiskItem3::SetDisplayRecentPlaysDuration(int32_t value) {
    recentDuration_ = value;
    // The recent-plays check needs the new value already stored and has to come before the layout.
    // The location and mode setters below keep the same order.
    CheckRecentPlays(true);
    notifyLayout(QStringLiteral("DisplayRecentPlaysDuration"));
}

void uHardDiskItem3::SetDisplayRecentPlaysLocation(int32_t value) {
    recentLocation_ = value;
    CheckRecentPlays(true);
    notifyLayout(QStringLiteral("DisplayRecentPlaysLocation"));
}

void uHardDiskItem3::SetDisplayRecentPlaysMode(enDisplayRecentPlaysMode value) {
    recentMode_ = value;
    CheckRecentPlays(true);
    notifyLayout(QStringLiteral("DisplayRecentPlaysMode"));
}

void uHardDiskItem3::SetEnforceMinimumHeight(bool value) {
    enforceMinimumHeight_ = value;
    // Stored and reported without a layout, unlike most of its neighbours.
    emit PropertyChanged(QStringLiteral("EnforceMinimumHeight"));
}

// The image switches lay the control out again through SkinnyMode.
void uHardDiskItem3::SetStatusImage(bool value) {
    statusImage_ = value;
    // Passing the present mode back in changes nothing in it but runs the layout. It also raises
    // PropertyChanged for SkinnyMode, so a listener hears two names: SkinnyMode, then StatusImage.
    // The two setters below behave alike.
    SetSkinnyMode(skinnyMode_);
    emit PropertyChanged(QStringLiteral("StatusImage"));
}

void uHardDiskItem3::SetHookLoopImage(bool value) {
    hookLoopImage_ = value;
    SetSkinnyMode(skinnyMode_);
    emit PropertyChanged(QStringLiteral("HookLoopImage"));
}

void uHardDiskItem3::SetInfoImage(bool value) {
    infoImage_ = value;
    SetSkinnyMode(skinnyMode_);
    emit PropertyChanged(QStringLiteral("InfoImage"));
}

void uHardDiskItem3::SetDisplayDescription(bool value) {
    displayDescription_ = value;
    notifyLayout(QStringLiteral("DisplayDescription"));
}

void uHardDiskItem3::SetDisplayEnding(bool value) {
    displayEnding_ = value;
    notifyLayout(QStringLiteral("DisplayEnding"));
}

void uHardDiskItem3::SetDisplayCaptionBevel(bool value) {
    displayCaptionBevel_ = value;
    notifyLayout(QStringLiteral("DisplayCaptionBevel"));
}

void uHardDiskItem3::SetDisplayTimeBevel(bool value) {
    displayTimeBevel_ = value;
    notifyLayout(QStringLiteral("DisplayTimeBevel"));
}

void uHardDiskItem3::SetDisplayTime(bool value) {
    displayTime_ = value;
    notifyLayout(QStringLiteral("DisplayTime"));
}

void uHardDiskItem3::SetDisplayHookTime(bool value) {
    displayHookTime_ = value;
    notifyLayout(QStringLiteral("DisplayHookTime"));
}

void uHardDiskItem3::SetDisplayProgressBevel(bool value) {
    // An unchanged value costs neither a layout nor a signal here, whereas most setters repeat
    // both.
    if (value == displayProgressBevel_) return;
    displayProgressBevel_ = value;
    notifyLayout(QStringLiteral("DisplayProgressBevel"));
}

void uHardDiskItem3::SetTextMargin(int16_t value) {
    textMargin_ = value;
    notifyLayout(QStringLiteral("TextMargin"));
}

void uHardDiskItem3::SetBorderWidth(int16_t value) {
    borderWidth_ = value;
    notifyLayout(QStringLiteral("BorderWidth"));
}

void uHardDiskItem3::SetOLEDragMode(int16_t value) {
    oleDragMode_ = value;
    emit PropertyChanged(QStringLiteral("OLEDragMode"));
}

void uHardDiskItem3::SetNormalTimePanelHeight(int16_t value) {
    normalTimePanelHeight_ = value;
    notifyLayout(QStringLiteral("NormalTimePanelHeight"));
}

void uHardDiskItem3::SetSkinnyTimePanelWidth(int16_t value) {
    skinnyTimePanelWidth_ = value;
    notifyLayout(QStringLiteral("SkinnyTimePanelWidth"));
}

void uHardDiskItem3::SetRedraw(bool value) {
    redraw_ = value;
    // redraw_ has to be set first, since Layout() tests it. Passing true while it is already on
    // forces another layout. Listeners hear SkinnyMode before Redraw; switching off reports Redraw
    // alone.
    if (value) SetSkinnyMode(skinnyMode_);
    emit PropertyChanged(QStringLiteral("Redraw"));
}

void uHardDiskItem3::SetDisplayItemBackColour(bool value) {
    displayItemBackColour_ = value;
    notifyLayout(QStringLiteral("DisplayItemBackColour"));
}

void uHardDiskItem3::SetProgressPercentage(int16_t value) {
    if (value == progress_) return;
    // The stored percentage stays within 0 to 100: 130 is kept as 100 and -5 as 0.
    progress_ = int16_t(helpers::General().ClampLong(value, 0, 100));
    // Progress refreshes its own part of the display instead of the whole layout, and just when
    // the bevel is displayed and redraw_ is on.
    if (displayProgressBevel_ && redraw_) UpdateProgress();
    emit PropertyChanged(QStringLiteral("Progress"));
}

void uHardDiskItem3::SetEnabled(bool value) {
    setEnabled(value);
    emit PropertyChanged(QStringLiteral("Enabled"));
    // Calls the layout pass directly, so it runs even while redraw_ is off, and after the signal
    // instead of before it.
    LayoutPass();
}

void uHardDiskItem3::SetMinimumWidth(int32_t value) {
    minimumWidth_ = value;
    emit PropertyChanged(QStringLiteral("MinimumWidth"));
}

// ------------------------------------------------------------ property store

void uHardDiskItem3::InitProperties() {
    // The starting values of a new control. They repeat the defaults given in ReadProperties and
    // WriteProperties, so a change to one belongs in all three. Most are set straight into the
    // fields, which avoids a signal and a layout for each.
    textMargin_ = 2;
    borderWidth_ = 3;
    normalTimePanelHeight_ = 22;
    skinnyTimePanelWidth_ = 60;
    minimumWidth_ = 2500;
    skinnyMode_ = false;
    displayDescription_ = displayEnding_ = displayCaptionBevel_ = displayTime_ = displayItemBackColour_ = true;
    displayHookTime_ = displayTimeBevel_ = displayProgressBevel_ = false;
    mainFont_ = MakeFontObject(QStringLiteral("Arial"), 12, true);
    timeFont_ = MakeFontObject(QStringLiteral("Arial"), 12, true);
    timeColour_ = kDefaultTimeColour;
    timeBackColour_ = PanelDarkColour;
    referenceColour_ = 0;
    // Goes through the setter because the widget's palette has to take the colour as well as the
    // field.
    SetBackColour(kDefaultBackColour);
    oleDragMode_ = 0;
    enforceMinimumHeight_ = statusImage_ = hookLoopImage_ = infoImage_ = true;
    recentMode_ = drpOff;
    recentDuration_ = recentLocation_ = 0;
    // Comes last, so that the single layout it starts sees every value set above.
    SetRedraw(true);
}

// Fills the fields directly, with the third argument standing in for a value the bag lacks. No
// PropertyChanged is raised for the single values; listeners hear SkinnyMode and Redraw from the
// last line.
void uHardDiskItem3::ReadProperties(iPropertyBag& bag) {
    using namespace props;
    minimumWidth_ = ReadLong(bag, QStringLiteral("MinimumWidth"), 2500);
    oleDragMode_ = int16_t(ReadLong(bag, QStringLiteral("OLEDragMode"), 0));
    textMargin_ = int16_t(ReadLong(bag, QStringLiteral("TextMargin"), 2));
    borderWidth_ = int16_t(ReadLong(bag, QStringLiteral("BorderWidth"), 3));
    recentMode_ = enDisplayRecentPlaysMode(ReadLong(bag, QStringLiteral("DisplayRecentPlaysMode"), drpOff));
    recentDuration_ = ReadLong(bag, QStringLiteral("DisplayRecentPlaysDuration"), 0);
    recentLocation_ = ReadLong(bag, QStringLiteral("DisplayRecentPlaysLocation"), 0);
    enforceMinimumHeight_ = ReadBool(bag, QStringLiteral("EnforceMinimumHeight"), true);
    statusImage_ = ReadBool(bag, QStringLiteral("StatusImage"), true);
    hookLoopImage_ = ReadBool(bag, QStringLiteral("HookLoopImage"), true);
    infoImage_ = ReadBool(bag, QStringLiteral("InfoImage"), true);
    normalTimePanelHeight_ = int16_t(ReadLong(bag, QStringLiteral("NormalTimePanelHeight"), 22));
    skinnyTimePanelWidth_ = int16_t(ReadLong(bag, QStringLiteral("SkinnyTimePanelWidth"), 60));
    ReadFont(bag, QStringLiteral("MainFont"), mainFont_);
    ReadFont(bag, QStringLiteral("TimeFont"), timeFont_);
    backColour_ = ReadLong(bag, QStringLiteral("BackColour"), kDefaultBackColour);
    // The field was set without SetBackColour, so the palette has to follow by hand.
    setBackground(this, backColour_);
    referenceColour_ = ReadLong(bag, QStringLiteral("ReferenceColour"), 0);
    timeColour_ = ReadLong(bag, QStringLiteral("TimeColour"), kDefaultTimeColour);
    timeBackColour_ = ReadLong(bag, QStringLiteral("TimeBackColour"), PanelDarkColour);
    displayDescription_ = ReadBool(bag, QStringLiteral("DisplayDescription"), true);
    displayEnding_ = ReadBool(bag, QStringLiteral("DisplayEnding"), true);
    displayCaptionBevel_ = ReadBool(bag, QStringLiteral("DisplayCaptionBevel"), true);
    displayTime_ = ReadBool(bag, QStringLiteral("DisplayTime"), true);
    displayHookTime_ = ReadBool(bag, QStringLiteral("DisplayHookTime"), false);
    displayTimeBevel_ = ReadBool(bag, QStringLiteral("DisplayTimeBevel"), false);
    displayProgressBevel_ = ReadBool(bag, QStringLiteral("DisplayProgressBevel"), false);
    displayItemBackColour_ = ReadBool(bag, QStringLiteral("DisplayItemBackColour"), true);
    skinnyMode_ = ReadBool(bag, QStringLiteral("SkinnyMode"), false);
    // Has to stay last: it lays the control out, and an earlier call would do so with half the
    // properties still unread.
    SetRedraw(true);
}

// Each name and default pairs with the same ones in ReadProperties, so change both sides together.
// The 16-bit fields and the mode are widened first, as they are read back as longs.
void uHardDiskItem3::WriteProperties(iPropertyBag& bag) const {
    using props::Write;
    Write(bag, QStringLiteral("MinimumWidth"), minimumWidth_, 2500);
    Write(bag, QStringLiteral("OLEDragMode"), int(oleDragMode_), 0);
    Write(bag, QStringLiteral("TextMargin"), int(textMargin_), 2);
    Write(bag, QStringLiteral("BorderWidth"), int(borderWidth_), 3);
    Write(bag, QStringLiteral("DisplayRecentPlaysMode"), int32_t(recentMode_), int32_t(drpOff));
    Write(bag, QStringLiteral("DisplayRecentPlaysDuration"), recentDuration_, 0);
    Write(bag, QStringLiteral("DisplayRecentPlaysLocation"), recentLocation_, 0);
    Write(bag, QStringLiteral("EnforceMinimumHeight"), enforceMinimumHeight_, true);
    Write(bag, QStringLiteral("StatusImage"), statusImage_, true);
    Write(bag, QStringLiteral("HookLoopImage"), hookLoopImage_, true);
    Write(bag, QStringLiteral("InfoImage"), infoImage_, true);
    Write(bag, QStringLiteral("NormalTimePanelHeight"), int(normalTimePanelHeight_), 22);
    Write(bag, QStringLiteral("SkinnyTimePanelWidth"), int(skinnyTimePanelWidth_), 60);
    props::WriteFont(bag, QStringLiteral("MainFont"), mainFont_);
    props::WriteFont(bag, QStringLiteral("TimeFont"), timeFont_);
    Write(bag, QStringLiteral("BackColour"), backColour_, kDefaultBackColour);
    Write(bag, QStringLiteral("ReferenceColour"), referenceColour_, 0);
    Write(bag, QStringLiteral("TimeColour"), timeColour_, kDefaultTimeColour);
    Write(bag, QStringLiteral("TimeBackColour"), timeBackColour_, PanelDarkColour);
    Write(bag, QStringLiteral("DisplayDescription"), displayDescription_, true);
    Write(bag, QStringLiteral("DisplayEnding"), displayEnding_, true);
    Write(bag, QStringLiteral("DisplayCaptionBevel"), displayCaptionBevel_, true);
    Write(bag, QStringLiteral("DisplayTime"), displayTime_, true);
    Write(bag, QStringLiteral("DisplayHookTime"), displayHookTime_, false);
    Write(bag, QStringLiteral("DisplayTimeBevel"), displayTimeBevel_, false);
    Write(bag, QStringLiteral("DisplayProgressBevel"), displayProgressBevel_, false);
    Write(bag, QStringLiteral("DisplayItemBackColour"), displayItemBackColour_, true);
    Write(bag, QStringLiteral("SkinnyMode"), skinnyMode_, false);
}

void uHardDiskItem3::showEvent(QShowEvent*) {
    // In a form designer the control shows a sample cart.
    if (!property("OrvaleDesignMode").toBool() || item_) return;
    // Reached in design mode when no cart is assigned; a cart already present is kept. Once the
    // sample is held, later show events stop at the test above.
    auto sample = std::make_shared<cHardDiskItem>();
    sample->BackColour = 0x0000FF00;
    sample->TextColour = 0x00FFFFFF;
    sample->ItemTitle = QStringLiteral("Item Title");
    sample->SetArtistName(1, QStringLiteral("Artist Name"));
    sample->SetDescription(1, QStringLiteral("Description"));
    sample->TotalLength = 350;
    sample->Reference = QStringLiteral("1234");
    sample->AudioEnd = 350;
    sample->SetIntroEnd(19);
    sample->SetExtro(320);
    sample->EndType = cheFades;
    sample->HookEnd = 12;
    sample->Notes = QStringLiteral("Yes");
    item_ = sample;
    // The sample bypasses SethdItem, so the empty flag has to be cleared here for the cart to
    // count as filled.
    cartEmpty_ = false;
    Layout();
}

// ------------------------------------------------------------ cart assignment

void uHardDiskItem3::SethdItem(std::shared_ptr<cHardDiskItem> item) {
    // No cart before and none now: nothing to update or draw.
    if (!item && !item_) return;
    if (item && item_) {
        // The state is noted before the call, in case the check changes the field it is compared
        // with.
        const bool before = recentlyPlayed_;
        // Leaves early when the new cart equals the held one and the recent-plays state has not
        // moved; the control then keeps its old object and drops the new one. If that state did
        // change, even an equal cart goes through the full update.
        if (CheckRecentPlays(false) == before && item->IsSame(*item_, true)) return;
    }
    // Read before cartEmpty_ is overwritten below; the choice of redraw at the end needs both the
    // old and the new state.
    const bool wasEmpty = cartEmpty_;
    item_ = std::move(item);
    // Runs after the assignment, so that the check finds the new cart in item_, or none.
    CheckRecentPlays(true);
    if (!item_) {
        cartEmpty_ = true;
        audioFilePresent_ = false;
        longTimes_ = false;
    } else {
        // The limit itself counts as long: an extro of 3600 sets the flag, while the design
        // sample's 320 would not.
        longTimes_ = item_->Extro() >= 3600;
        // A negative total length marks an empty cart; a length of 0 still counts as filled.
        // move() uses the same limit before it starts a drag.
        cartEmpty_ = item_->TotalLength < 0;
        // The disk is asked once per assignment and the answer kept, so a file that turns up later
        // goes unnoticed until a cart passes the early exit again. An empty name skips the lookup.
        audioFilePresent_ = !item_->AudioFileName.isEmpty() && helpers::Files().FileExists(item_->AudioFileName);
    }
    // The cart and its flags are up to date by now even with redraw_ off; what is left out is the
    // drawing, which SetRedraw(true) catches up on.
    if (!redraw_) return;
    UpdateImages();
    // A filled cart giving way to an empty one needs the full Paint(). Other changes, empty to
    // empty included, go through UpdateDisplay().
    if (cartEmpty_ && !wasEmpty) Paint();
    else UpdateDisplay();
}

// ------------------------------------------------------------ mouse

void uHardDiskItem3::press(int16_t button, int16_t shift, double x, double y) {
    // A left press notes its point in pixels for the drag test in move(). The signal carries twips
    // instead: x = 10 at 15 twips to the pixel is sent as 150.
    if (button == 1) {
        pressX_ = float(x);
        pressY_ = float(y);
    }
    emit MouseDown(button, shift, float(x * kit_.TwipsPerPixelX()), float(y * kit_.TwipsPerPixelY()));
}

void uHardDiskItem3::release(int16_t button, int16_t shift, double x, double y) {
    // Zero stands for no press under way, which is how move() tells that there is nothing to drag.
    if (button == 1) pressX_ = pressY_ = 0;
    emit MouseUp(button, shift, float(x * kit_.TwipsPerPixelX()), float(y * kit_.TwipsPerPixelY()));
}

void uHardDiskItem3::move(int16_t buttons, int16_t shift, double x, double y) {
    // A drag needs the left button held by itself, a noted press point and a drag mode other than
    // 0; otherwise the move is merely reported.
    if (buttons == 1 && pressX_ > 0 && oleDragMode_ != 0) {
        // While the pointer is still close to the press point the method returns, so MouseMove
        // stays silent as well. That keeps a slightly shaky click from turning into a drag.
        if (helpers::General().WithinDragThreshold(int32_t(x), int32_t(y), int32_t(pressX_), int32_t(pressY_),
                                                   kDragThreshold))
            return;
        // An empty cart cannot be dragged, and its move is reported as usual. After a real drag,
        // MouseMove still follows for the event that set it off.
        if (item_ && item_->TotalLength >= 0) startDrag();
    }
    emit MouseMove(buttons, shift, float(x * kit_.TwipsPerPixelX()), float(y * kit_.TwipsPerPixelY()));
}

// Builds the text a drop target receives: reference 1234 gives !HVHardDiskItem Reference="1234".
QString uHardDiskItem3::DragText(const QString& reference) {
    return QStringLiteral("!HVHardDiskItem Reference=\"") + reference + QLatin1Char('"');
}

void uHardDiskItem3::startDrag() {
    if (!item_ || oleDragMode_ == 0) return;
    auto* data = new QMimeData;
    int32_t allowed = 3;
    QString text = DragText(item_->Reference);
    // The signal comes before text and allowed are put to use, so keep this order if handlers are
    // to influence the drag.
    emit OLEStartDrag(data, allowed, text);
    // Set after the signal, so this replaces plain text a handler may have put into data itself;
    // other formats it added remain.
    data->setText(text);
    // The drag ends before this returns; the press point goes with it.
    int32_t effect = dragdrop::EffectOf(kit_.RunDrag(this, data, dragdrop::ActionsOf(allowed)));
    // Done here because Qt normally gives the widget no release event for a press that ended in a
    // drag, so release() cannot be relied on.
    pressX_ = pressY_ = 0;
    emit OLECompleteDrag(effect);
}

// The base class is not called, so the event stays accepted and does not travel on to the parent
// widget.
void uHardDiskItem3::mousePressEvent(QMouseEvent* event) {
    press(platform::vb::MouseButtonCode(event->button()), platform::vb::ShiftCode(event->modifiers()),
          event->position().x(), event->position().y());
}

void uHardDiskItem3::mouseReleaseEvent(QMouseEvent* event) {
    const int16_t button = platform::vb::MouseButtonCode(event->button());
    // MouseUp goes out before Click. A release outside the control gives MouseUp alone.
    release(button, platform::vb::ShiftCode(event->modifiers()), event->position().x(), event->position().y());
    // a click is a left press and release over the control
    if (button == 1 && rect().contains(event->position().toPoint())) emit Click();
}

// Qt sends this in place of the second press, so that press raises no MouseDown. A whole double
// click gives MouseDown, MouseUp, Click, DblClick, MouseUp, Click.
void uHardDiskItem3::mouseDoubleClickEvent(QMouseEvent*) { emit DblClick(); }

void uHardDiskItem3::mouseMoveEvent(QMouseEvent* event) {
    // A move event has no button of its own, so the held buttons are passed, where press and
    // release pass the one that changed.
    move(platform::vb::MouseButtonCode(event->buttons()), platform::vb::ShiftCode(event->modifiers()),
         event->position().x(), event->position().y());
}

// The images hand their presses and releases on in the control's own
// coordinates, and their clicks as the control's; plain moves stay theirs.
bool uHardDiskItem3::eventFilter(QObject* watched, QEvent* event) {
    auto* image = qobject_cast<uHardDiskItem3Image*>(watched);
    if (!image) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        // Adding the image's position turns its coordinates into the control's: a press at 4, 6 in
        // an image at 150, 10 arrives as 154, 16.
        press(platform::vb::MouseButtonCode(e->button()), platform::vb::ShiftCode(e->modifiers()),
              e->position().x() + image->x(), e->position().y() + image->y());
        // Ends the event here. Passed on, it could travel from the label up to the control and
        // raise MouseDown twice.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        const int16_t button = platform::vb::MouseButtonCode(e->button());
        release(button, platform::vb::ShiftCode(e->modifiers()), e->position().x() + image->x(),
                e->position().y() + image->y());
        // The release has to be over the image that was pressed; letting go elsewhere on the
        // control gives no Click. The test uses the image's own coordinates, not the shifted ones.
        if (button == 1 && image->rect().contains(e->position().toPoint())) emit Click();
        return true;
    }
    case QEvent::MouseButtonDblClick: emit DblClick(); return true;
    // Since these moves do not reach move(), a press on an image cannot start a cart drag. Qt
    // keeps sending the moves to the image while the button is held, even once the pointer has
    // left it.
    case QEvent::MouseMove: return true;
    default: return QWidget::eventFilter(watched, event);
    }
}

// ------------------------------------------------------------ drops

void uHardDiskItem3::dragEnterEvent(QDragEnterEvent* event) {
    // The source's proposed action is the starting effect, and the signal lets a handler judge it.
    // The last argument tells the stages apart: 0 on entering, 2 while moving, 1 on leaving.
    // Positions go out in pixels here, not in twips as with the mouse signals.
    int32_t effect = dragdrop::EffectOf(event->proposedAction());
    emit OLEDragOver(event->mimeData(), effect, platform::vb::MouseButtonCode(event->buttons()),
                     platform::vb::ShiftCode(event->modifiers()), float(event->position().x()),
                     float(event->position().y()), 0);
    // Set before accept(), which keeps this action; acceptProposedAction() would put the source's
    // proposal back.
    event->setDropAction(dragdrop::ActionOf(effect));
    // An effect of 0 refuses the drag.
    effect ? event->accept() : event->ignore();
}

void uHardDiskItem3::dragMoveEvent(QDragMoveEvent* event) {
    // Starts afresh from the proposed action at each move, so the answer may differ from one spot
    // of the control to the next.
    int32_t effect = dragdrop::EffectOf(event->proposedAction());
    emit OLEDragOver(event->mimeData(), effect, platform::vb::MouseButtonCode(event->buttons()),
                     platform::vb::ShiftCode(event->modifiers()), float(event->position().x()),
                     float(event->position().y()), 2);
    event->setDropAction(dragdrop::ActionOf(effect));
    effect ? event->accept() : event->ignore();
}

void uHardDiskItem3::dragLeaveEvent(QDragLeaveEvent*) {
    int32_t effect = 0;
    // There is no data on leaving, so handlers of OLEDragOver have to cope with a null pointer.
    // The effect is not used afterwards.
    emit OLEDragOver(nullptr, effect, 0, 0, 0, 0, 1);
}

void uHardDiskItem3::dropEvent(QDropEvent* event) {
    int32_t effect = dragdrop::EffectOf(event->proposedAction());
    emit OLEDragDrop(event->mimeData(), effect, platform::vb::MouseButtonCode(event->buttons()),
                     platform::vb::ShiftCode(event->modifiers()), float(event->position().x()),
                     float(event->position().y()));
    // The action set here is what the drag's source gets back as its result. The drop itself is
    // accepted whatever the effect.
    event->setDropAction(dragdrop::ActionOf(effect));
    event->accept();
}

} // namespace orvale
