// The cart display control: its property store, the size and layout rules,
// the painted bevels, fills and ending picture, the button images, the
// pop-up menus, the mouse events and their order, and the cart drag text.
#include "cartbank/PropertyBag.h"
#include "cartbank/cHardDiskItem.h"
#include "cartbank/tests/dialogs_input.h"
#include "cartbank/uHardDiskItem.h"
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <gtest/gtest.h>

namespace orvale {
namespace {

// Renders the widget afresh on each call, so a test reads the state as it is now, after any
// property change. The coordinates are those of the grabbed image and match widget pixels at a
// device pixel ratio of 1.
QRgb pixelAt(QWidget& widget, int x, int y) { return widget.grab().toImage().pixel(x, y); }

// The positive TotalLength makes this a cart with audio; -1 would mark it empty. Colours hold red
// in the low byte, which is why 0x0000FF paints red. The shared pointer lets a test change the
// record after handing it to the control.
std::shared_ptr<cHardDiskItem> cart(const QString& reference = "1234") {
    auto item = std::make_shared<cHardDiskItem>();
    item->Reference = reference;
    item->SetDescription(1, "Morning Jingle");
    item->TotalLength = 30.0f;
    item->BackColour = 0x0000FF;   // red
    item->TextColour = 0;
    return item;
}

// A placed control (properties of a newly placed one), shown.
class CartDisplay : public ::testing::Test {
protected:
    // The signals are connected last, so nothing raised while the control is set up and shown
    // lands in events. Many coordinates in the tests rely on the 200 x 100 size.
    void SetUp() override {
        control.InitProperties();
        control.resize(200, 100);
        control.show();
        connect();
    }
    // Turns each signal into one string, so a single list checks names, arguments and order
    // together. Mouse positions arrive in twips, 15 to the pixel: a press at pixel 20 is logged as
    // 300.
    void connect() {
        QObject::connect(&control, &uHardDiskItem::MouseDown, [this](int16_t b, int16_t, float x, float y) {
            events << QString("MouseDown %1 %2 %3").arg(b).arg(x).arg(y);
        });
        QObject::connect(&control, &uHardDiskItem::MouseUp, [this](int16_t b, int16_t, float, float) {
            events << QString("MouseUp %1").arg(b);
        });
        QObject::connect(&control, &uHardDiskItem::MouseMove, [this](int16_t b, int16_t, float x, float) {
            events << QString("MouseMove %1 %2").arg(b).arg(x);
        });
        QObject::connect(&control, &uHardDiskItem::Click, [this] { events << "Click"; });
        QObject::connect(&control, &uHardDiskItem::PlayClicked, [this] { events << "PlayClicked"; });
        QObject::connect(&control, &uHardDiskItem::EditClicked, [this] { events << "EditClicked"; });
        QObject::connect(&control, &uHardDiskItem::InfoClicked, [this](int32_t v) { events << QString("InfoClicked %1").arg(v); });
        QObject::connect(&control, &uHardDiskItem::TimeClicked, [this](int32_t v) { events << QString("TimeClicked %1").arg(v); });
        QObject::connect(&control, &uHardDiskItem::OLEStartDrag, [this](QMimeData* data, int32_t& allowed) {
            events << QString("OLEStartDrag %1 \"%2\"").arg(allowed).arg(data->text());
        });
        QObject::connect(&control, &uHardDiskItem::OLECompleteDrag, [this](int32_t) { events << "OLECompleteDrag"; });
    }
    // Runs `step` once the pop-up menu that the next action opens is up.
    void whenMenuOpens(std::function<void(QMenu*)> step) {
        // A zero timer queued before the press fires when an event loop next runs, which is the
        // one the open menu spins. So this must be called ahead of the press; called afterwards it
        // would come too late to close the menu.
        QTimer::singleShot(0, [step] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            step(menu);
        });
    }

    uHardDiskItem control;
    QStringList events;
};

// ------------------------------------------------------------ property store

TEST_F(CartDisplay, EmptyStoreReadsAsANewlyPlacedControl) {
    // Not shown and not given InitProperties, so apart from the font it holds what the constructor
    // and ReadProperties leave. Redraw is therefore still off at the end, while the fixture's
    // shown control has it on.
    uHardDiskItem stored;
    const QFont font("Serif", 17);
    stored.SetMainFont(font);
    cPropertyBag empty;
    stored.ReadProperties(empty);
    cPropertyBag written;
    stored.WriteProperties(written);
    // The bag serves twice: first as an empty source, then as the target for the new control, so
    // it must be read before this write. It stays empty because a value equal to its default is
    // not written.
    control.WriteProperties(empty);
    EXPECT_TRUE(empty.Values.isEmpty());     // every value of a new control is its default
    EXPECT_EQ(written.Values.keys(), QStringList{"MainFont"});   // only the font the control already held
    EXPECT_EQ(stored.MainFont(), font);
    EXPECT_EQ(stored.BorderWidth(), 6);
    EXPECT_EQ(stored.SkinnyTimePanelWidth(), 60);
    EXPECT_EQ(stored.BackColor(), 0xFFC0C0);
    EXPECT_EQ(stored.TimeColor(), 0xFFFFFF);
    EXPECT_TRUE(stored.DisplayInfoInSkinny());
    EXPECT_TRUE(stored.DisplayEnding());
    EXPECT_FALSE(stored.DisplayDeleteinSkinny());
    EXPECT_FALSE(stored.Redraw());
}

TEST_F(CartDisplay, DeleteInSkinnyIsStoredUnderItsOwnSpelling) {
    control.SetDisplayDeleteinSkinny(true);
    control.SetBorderWidth(4);
    control.SetCanPlay(true);
    cPropertyBag bag;
    control.WriteProperties(bag);
    EXPECT_EQ(bag.Values.keys(), (QStringList{"BorderWidth", "CanPlay", "DisplayDeleteInSkinny"}));
    uHardDiskItem reread;
    reread.ReadProperties(bag);
    EXPECT_TRUE(reread.DisplayDeleteinSkinny());
    EXPECT_EQ(reread.BorderWidth(), 4);
    EXPECT_TRUE(reread.CanPlay());

    cPropertyBag misspelt;
    misspelt.Values.insert("DisplayDeleteinSkinny", true);
    // The control still holds true from the first read. The key differs in the case of one letter,
    // so it is not found and the value falls back to its default of false: a missing value resets
    // the property instead of keeping the old one.
    reread.ReadProperties(misspelt);
    EXPECT_FALSE(reread.DisplayDeleteinSkinny());
}

TEST_F(CartDisplay, DragModeOverflowKeepsTheOldValue) {
    EXPECT_TRUE(control.SetOLEDragMode(1));
    // 70000 does not fit the 16-bit range, which ends at 32767. The setter returns false and
    // leaves the mode at 1 instead of storing a wrapped number.
    EXPECT_FALSE(control.SetOLEDragMode(70000));
    EXPECT_EQ(control.OLEDragMode(), 1);
}

// ------------------------------------------------------------ size and layout

TEST_F(CartDisplay, SizeRulesFollowTheLayoutOnlyWhileRedrawIsOn) {
    EXPECT_TRUE(control.Redraw());   // set when shown
    control.SetRedraw(false);
    control.SetSkinnyMode(true);
    control.SetBorderWidth(6);
    EXPECT_EQ(control.height(), 100);   // nothing until Redraw
    control.SetRedraw(true);
    // The held-back rules are applied now. The skinny height is two borders plus 20 pixels: 2 * 6
    // * 15 + 300 = 480 twips, or 32 pixels. A height asked for by resize is overruled in the same
    // way.
    EXPECT_EQ(control.HeightTwips(), 480);
    control.resize(300, 200);
    EXPECT_EQ(control.HeightTwips(), 480);
    control.SetBorderWidth(2);
    EXPECT_EQ(control.HeightTwips(), 2 * 2 * 15 + 300);

    control.SetSkinnyMode(false);
    control.resize(50, 40);
    // The normal layout has a smallest size instead of a fixed height. The 50 x 40 pixels asked
    // for are 750 x 600 twips, so both are raised, to 134 x 84 pixels.
    EXPECT_EQ(control.WidthTwips(), 2010);
    EXPECT_EQ(control.HeightTwips(), 1260);
}

TEST_F(CartDisplay, SkinnyTimePanelMovesLeftForEachShownImage) {
    control.SetSkinnyMode(true);
    control.SetDisplayInfoInSkinny(false);
    control.SetDisplayPlayInSkinny(false);
    control.resize(300, 10);
    const int W = control.width();
    // Text areas lie 5 pixels inside their bevels and end 6 before their right edge.
    EXPECT_EQ(control.TimePanel().x() + control.TimePanel().width(), W - 6 - 6);
    // The 60 is the default SkinnyTimePanelWidth; 5 pixels on the left and 6 on the right are
    // taken off, leaving 49 for the text.
    EXPECT_EQ(control.TimePanel().width(), 60 - 11);
    const int captionWidth = control.CaptionPanel().width();
    EXPECT_EQ(qRed(pixelAt(control, W - 6 - 3, 15)), 0);   // the inner bevel's black line

    control.SetDisplayPlayInSkinny(true);
    control.SetDisplayDeleteinSkinny(true);
    // The two shown images take 18 pixels apiece, so the panel moves 36 to the left, and the
    // caption gives up the same 36 pixels.
    EXPECT_EQ(control.TimePanel().x() + control.TimePanel().width(), W - 12 - 2 * 18);
    EXPECT_EQ(control.CaptionPanel().width(), captionWidth - 2 * 18);
    EXPECT_EQ(control.imgDelete->x(), W - 4 - 18);
    EXPECT_EQ(control.imgPlay->x(), W - 4 - 36);

    // Back to the normal layout: the Remove image stays where it was.
    control.SetSkinnyMode(false);
    EXPECT_TRUE(control.imgDelete->isVisible());
    EXPECT_EQ(control.imgDelete->x(), W - 4 - 18);
}

TEST_F(CartDisplay, SkinnyTextsStayClearOfTheBevel) {
    control.SetSkinnyMode(true);
    control.resize(300, 10);
    auto item = cart();
    item->SetDescription(1, "Jingle gypsy quay");   // descenders
    control.SetHardDiskItem(item);
    const QImage image = control.grab().toImage();
    const QRect text = control.CaptionPanel();
    // The caption box reaches the text margin (2) beyond the text area; its
    // last row, beside the bevel, keeps the fill.
    const int lastRow = text.bottom() + 2 + 1;
    // Stays at -1 when no pixel differs from the cart's red, so a caption that was not drawn fails
    // the first check below instead of passing the second for want of ink.
    int lowestInk = -1;
    for (int y = text.top() - 2; y <= lastRow; ++y)
        for (int x = 44; x <= text.right(); ++x)
            if (image.pixel(x, y) != qRgb(255, 0, 0)) lowestInk = std::max(lowestInk, y);
    EXPECT_GT(lowestInk, text.top());   // the text was drawn
    EXPECT_LT(lowestInk, lastRow);
}

TEST_F(CartDisplay, NormalLayoutPlacesTheImagesInAColumn) {
    const int W = control.width();
    EXPECT_EQ(control.imgInfo->pos(), QPoint(W - 21, 7));
    EXPECT_EQ(control.imgPlay->pos(), QPoint(W - 21, 61));
    // At 200 x 100 this is a text area of 154 x 57 pixels at (11, 11). The 11 taken from each size
    // is the 5 and 6 pixel inset of text areas; the time panel's 20 pixels lose the same 11 and
    // leave 9.
    EXPECT_EQ(control.CaptionPanel(), QRect(6 + 5, 6 + 5, W - 18 - 17 - 11, control.height() - 12 - 20 - 11));
    EXPECT_EQ(control.TimePanel().height(), 20 - 11);
}

// ------------------------------------------------------------ painting

TEST_F(CartDisplay, OuterBevelComesFromItsTiles) {
    const int W = control.width(), H = control.height();
    EXPECT_EQ(pixelAt(control, 0, 0), qRgb(192, 192, 255));   // the cut corner
    EXPECT_EQ(pixelAt(control, 4, 0), qRgb(0, 0, 0));
    EXPECT_EQ(pixelAt(control, 20, 1), qRgb(255, 255, 255));  // top edge
    EXPECT_EQ(pixelAt(control, W - 1, H / 2), qRgb(0, 0, 0));  // right edge
    EXPECT_EQ(pixelAt(control, W / 2, H - 2), qRgb(132, 132, 132));
}

TEST_F(CartDisplay, CaptionFillFollowsTheCartWhereAllowed) {
    const QRgb controlBack = qRgb(192, 192, 255);
    // The cart's colour is expected only when the flag is on, the cart is not empty and the colour
    // is neither 0x8000000F, the record's default, nor the grey 0xC0C0C0. In the other rows the
    // control's BackColor stays.
    const struct {
        float totalLength;
        int32_t backColour;
        bool itemBackColour;
        QRgb fill;
    } cases[] = {
        {30, 0x0000FF, true, qRgb(255, 0, 0)},
        {30, 0x0000FF, false, controlBack},
        {-1, 0x0000FF, true, controlBack},                     // an empty cart
        {30, static_cast<int32_t>(0x8000000F), true, controlBack},
        {30, 0xC0C0C0, true, controlBack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.backColour);
        auto item = cart();
        item->TotalLength = c.totalLength;
        item->BackColour = c.backColour;
        control.SetDisplayItemBackColour(c.itemBackColour);
        control.SetHardDiskItem(item);
        const QRect caption = control.CaptionPanel();
        // One pixel left of the text area lies inside the bevel but clear of the letters, so the
        // pixel read is plain fill.
        EXPECT_EQ(pixelAt(control, caption.x() - 1, caption.bottom()), c.fill);
        // The fill reaches the inner bevel's right and bottom lines too.
        const QPoint inner(caption.x() + caption.width() + 2, caption.y() + caption.height() + 2);
        EXPECT_EQ(pixelAt(control, inner.x(), inner.y()), c.fill);
        EXPECT_EQ(pixelAt(control, inner.x() + 1, inner.y() - 5), qRgb(0, 0, 0));
    }
    control.SetHardDiskItem(nullptr);
    const QRect time = control.TimePanel();
    EXPECT_EQ(pixelAt(control, time.x(), time.y()), qRgb(0, 0, 0));   // TimeBackColor
}

TEST_F(CartDisplay, EndingPictureOnlyForEndFadeAndSustain) {
    const struct {
        enHDEND end;
        bool picture;
    } cases[] = {{cheEnd, true}, {cheFades, true}, {cheSustain, true}, {cheNonSpecific, false}, {cheSlowFade, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        auto item = cart();
        item->EndType = c.end;
        control.SetHardDiskItem(item);
        const QRect time = control.TimePanel();
        // The red upright marker of the 12 x 12 picture lies at its x 5.
        const QRgb marker = pixelAt(control, time.x() + time.width() - 10 + 5, time.y() - 1 + 6);
        EXPECT_EQ(marker == qRgb(200, 0, 0), c.picture);
    }
    control.SetDisplayEnding(false);
    const QRect time = control.TimePanel();
    // The same pixel as the marker above: -10 + 5 is 5 left of the area's right edge, and -1 + 6
    // is 5 below its top.
    EXPECT_NE(pixelAt(control, time.x() + time.width() - 5, time.y() + 5), qRgb(200, 0, 0));
}

TEST(CartDisplayTexts, ExtroTimeIsWholeSecondsOnlyInTheNormalLayout) {
    // In the normal layout a negative time is shown as zero. Seconds are rounded with halves going
    // to the even number, so 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(uHardDiskItem::ExtroText(-3.2f, false), uHardDiskItem::ExtroText(0.0f, false));
    EXPECT_EQ(uHardDiskItem::ExtroText(2.5f, false), uHardDiskItem::ExtroText(2.0f, false));
    EXPECT_EQ(uHardDiskItem::ExtroText(3.5f, false), uHardDiskItem::ExtroText(4.0f, false));
    EXPECT_NE(uHardDiskItem::ExtroText(-3.2f, true), uHardDiskItem::ExtroText(0.0f, true));
    EXPECT_TRUE(uHardDiskItem::ExtroText(-3.2f, true).startsWith('-'));
}

TEST(CartDisplayTexts, SkinnyDescriptionSkipsEmptyLines) {
    cHardDiskItem item;
    item.SetDescription(1, "One");
    item.SetDescription(3, "Three");
    item.SetDescription(4, "Four");
    EXPECT_EQ(uHardDiskItem::SkinnyDescription(item), "One, Three, Four");
    item.SetDescription(1, "");
    // The first line is taken as it is, and a later line that is not empty brings its own
    // separator in front. An empty first line therefore leaves the leading comma.
    EXPECT_EQ(uHardDiskItem::SkinnyDescription(item), ", Three, Four");
}

TEST(CartDisplayTexts, FitTextToWidthCutsAfterTheLastCharacterThatFits) {
    const QFont font;
    const QFontMetrics metrics(font);
    const QString text = "Morning Jingle";
    EXPECT_EQ(uHardDiskItem::FitTextToWidth(text, metrics.horizontalAdvance(text), font), text);
    EXPECT_EQ(uHardDiskItem::FitTextToWidth(text, metrics.horizontalAdvance("Morn"), font), "Morn");
    // One pixel less than the first letter needs leaves nothing, while a width equal to the
    // advance, as in the checks above, still counts as fitting.
    EXPECT_EQ(uHardDiskItem::FitTextToWidth(text, metrics.horizontalAdvance("M") - 1, font), "");
    EXPECT_EQ(uHardDiskItem::FitTextToWidth("", 100, font), "");
}

// ------------------------------------------------------------ button images

TEST_F(CartDisplay, ButtonImagesFollowTheCartAndTheRights) {
    EXPECT_EQ(control.imgInfo->IconKey(), "infodis");
    for (auto* image : {control.imgInfo, control.imgEdit, control.imgPlay, control.imgTimes})
        EXPECT_FALSE(image->isEnabled());
    EXPECT_EQ(control.imgPlay->IconKey(), "playdis");
    EXPECT_EQ(control.imgTimes->IconKey(), "clockdis");

    auto item = cart();
    control.SetHardDiskItem(item);
    // A cart with nothing for the Info menu gets infogrey; the icon turns to info below once there
    // is a URL to show.
    EXPECT_EQ(control.imgInfo->IconKey(), "infogrey");
    EXPECT_EQ(control.imgTimes->IconKey(), "clock");
    EXPECT_EQ(control.imgEdit->IconKey(), "editdis");
    item->URL = "http://example.org";
    control.SetHardDiskItem(item);
    EXPECT_EQ(control.imgInfo->IconKey(), "info");

    control.SetRedraw(false);   // rights change the images all the same
    control.SetCanEdit(true);
    control.SetCanPlay(true);
    EXPECT_EQ(control.imgEdit->IconKey(), "edit");
    EXPECT_EQ(control.imgDelete->IconKey(), "delete");
    EXPECT_TRUE(control.imgPlay->isEnabled());
}

// ------------------------------------------------------------ menus and mouse

TEST_F(CartDisplay, InfoMenuRaisesPrePopupThenTheChoice) {
    auto item = cart();
    item->Notes = QString(100, 'n');
    item->URL = "http://example.org/" + QString(80, 'u');
    control.SetHardDiskItem(item);
    // Plays the host, which fills in missing data on the pre-popup call. The DAB caption checked
    // below holds that text, so the captions must be built after this signal, not when the cart is
    // set.
    QObject::connect(&control, &uHardDiskItem::InfoClicked, [item](int32_t value) {
        if (value == hditPrePopup)
            item->DABNotes = "filled by the host";
    });
    whenMenuOpens([this](QMenu* menu) {
        EXPECT_EQ(menu, control.mnuInfo);
        // Triggering an action in code does not close its menu, so the next line closes it;
        // otherwise the press below would not return.
        control.mnuInfoURL->trigger();
        menu->close();
    });
    testinput::press(control.imgInfo, QPoint(2, 3));
    // Positions are relative to the image, not the control: (2, 3) pixels are 30 and 45 twips. The
    // pre-popup call has value 0 and comes before the choice, which is 799 for the URL.
    EXPECT_EQ(events, (QStringList{"MouseDown 1 30 45", "InfoClicked 0", "InfoClicked 799"}));
    EXPECT_EQ(control.mnuInfoNotes->text(), "Notes: " + QString(40, 'n'));
    EXPECT_EQ(control.mnuInfoURL->text(), "URL: " + item->URL);
    EXPECT_EQ(control.mnuInfoDab->text(), "DAB: filled by the host");
    EXPECT_FALSE(control.mnuInfoRDS->isVisible());

    events.clear();
    whenMenuOpens([](QMenu* menu) { menu->close(); });   // Escape: no choice
    testinput::press(control.imgInfo, QPoint(2, 3));
    EXPECT_EQ(events, (QStringList{"MouseDown 1 30 45", "InfoClicked 0"}));
}

TEST_F(CartDisplay, TimesMenuCaptionsShowTheCartsTimes) {
    auto item = cart();
    item->SetExtro(12.0f);
    control.SetHardDiskItem(item);
    whenMenuOpens([this](QMenu* menu) {
        control.mnuTimesExtro->trigger();
        menu->close();
    });
    testinput::press(control.imgTimes, QPoint(1, 1), Qt::RightButton);
    // The right button opens the menu too and is logged as button 2. As with Info, value 0 comes
    // ahead of the choice, here 273.
    EXPECT_EQ(events, (QStringList{"MouseDown 2 15 15", "TimeClicked 0", "TimeClicked 273"}));
    EXPECT_TRUE(control.mnuTimesExtro->text().startsWith("Extro: "));
    EXPECT_NE(control.mnuTimesExtro->text(), "Extro: ");
}

TEST_F(CartDisplay, ImagesReactOnlyWhileEnabled) {
    control.SetHardDiskItem(cart());
    control.SetCanPlay(true);
    testinput::press(control.imgPlay, QPoint(0, 0), Qt::RightButton);
    EXPECT_EQ(events, (QStringList{"MouseDown 2 0 0", "PlayClicked"}));
    EXPECT_EQ(control.PressPoint(), QPointF(0, 0));

    // Disabled, the Play image's press is one on the control surface.
    events.clear();
    control.SetCanPlay(false);
    testinput::press(control.imgPlay, QPoint(1, 1));
    ASSERT_EQ(events.size(), 1);
    // The position is now measured on the control: with Play at (179, 61), pixel (180, 62) gives
    // 2700 and 930 twips.
    EXPECT_EQ(events[0], QString("MouseDown 1 %1 %2").arg((control.imgPlay->x() + 1) * 15).arg((control.imgPlay->y() + 1) * 15));
}

TEST_F(CartDisplay, DragStartsBeyondTheThresholdWithTheCartDragText) {
    control.SetHardDiskItem(cart("1234"));
    control.SetOLEDragMode(1);
    testinput::press(&control, QPoint(20, 20));
    EXPECT_EQ(control.PressPoint(), QPointF(20, 20));
    testinput::move(&control, QPoint(23, 20), Qt::LeftButton);
    // Three pixels stay under the drag threshold. Such a move is swallowed while a press is
    // pending: it raises no MouseMove either.
    EXPECT_EQ(events, QStringList{"MouseDown 1 300 300"});
    testinput::move(&control, QPoint(30, 20), Qt::LeftButton);
    const QString text = "!HVHardDiskItem Reference=\"1234\"";
    EXPECT_EQ(text.size(), 32);
    // In mode 1 the data already holds the text, and the allowed effects are 3, when OLEStartDrag
    // is raised. The MouseMove that set off the drag is reported after the drag has ended.
    EXPECT_EQ(events, (QStringList{"MouseDown 1 300 300", "OLEStartDrag 3 \"" + text + "\"", "OLECompleteDrag",
                                   "MouseMove 1 450"}));
    testinput::release(&control, QPoint(30, 20));
    EXPECT_EQ(control.PressPoint(), QPointF(0, 0));
}

TEST_F(CartDisplay, ManualDragHandsTheHostAnEmptyDataObject) {
    control.SetHardDiskItem(cart());
    testinput::press(&control, QPoint(20, 20));
    testinput::move(&control, QPoint(40, 20), Qt::LeftButton);
    // The mode is still the default, in which the control offers no text and an allowed value of
    // 0; the host has to fill in both.
    EXPECT_EQ(events.mid(1, 1), QStringList{"OLEStartDrag 0 \"\""});
}

TEST_F(CartDisplay, NoDragWithoutAPressPointOrACart) {
    control.SetHardDiskItem(cart());
    control.SetOLEDragMode(1);
    // An X of 0 counts as having no press point, so the 30 pixel move is reported as a plain
    // MouseMove and no drag begins.
    testinput::press(&control, QPoint(0, 20));   // press point X 0
    testinput::move(&control, QPoint(30, 20), Qt::LeftButton);
    EXPECT_EQ(events, (QStringList{"MouseDown 1 0 300", "MouseMove 1 450"}));

    events.clear();
    auto empty = cart();
    // Now there is a press point but nothing to drag, so the move is reported as usual, at 40 * 15
    // = 600 twips.
    empty->TotalLength = -1;
    control.SetHardDiskItem(empty);
    testinput::press(&control, QPoint(20, 20));
    testinput::move(&control, QPoint(40, 20), Qt::LeftButton);
    EXPECT_EQ(events, (QStringList{"MouseDown 1 300 300", "MouseMove 1 600"}));

    events.clear();
    testinput::press(&control, QPoint(50, 50), Qt::RightButton);   // leaves the press point
    EXPECT_EQ(control.PressPoint(), QPointF(20, 20));
    testinput::click(&control, QPoint(10, 10));
    // mid(1) skips the right button's MouseDown. A full click ends with Click, after MouseUp.
    EXPECT_EQ(events.mid(1), (QStringList{"MouseDown 1 150 150", "MouseUp 1", "Click"}));
}

} // namespace
} // namespace orvale
