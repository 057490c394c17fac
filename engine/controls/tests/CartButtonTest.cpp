/*
 * Tests the cart button control by setting its properties, handing it carts and sending it mouse
 * events, then reading back what it drew, laid out and reported. The Button fixture hosts one
 * control with a fixed scale, a fixed clock and a drag runner that only records, so results depend
 * neither on the screen nor on the time of day. The cart helper supplies a filled-in cart, which a
 * test alters before handing it over with SethdItem, because a later change to the same object is
 * not drawn until UpdateDisplay.
 */
#include "cartbank/OleColour.h"
#include "cartbank/PropertyBag.h"
#include "cartbank/cHardDiskItem.h"
#include "engine/controls/uHardDiskItem3.h"
#include "platform/VbText.h"
#include "testsupport/TestRoot.h"
#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace orvale;

namespace {

// Noon of a fixed day. Date values count days, so 0.5 is twelve hours and n seconds are n / 86400.
const double kNow = platform::vb::DateSerial(2026, 3, 10) + 0.5;

// A cart of 180 s with its intro ending at 12 s and its extro at 170 s. No audio file name is set,
// which the missing-file case below relies on.
std::shared_ptr<cHardDiskItem> cart(const QString& reference = QStringLiteral("42")) {
    auto c = std::make_shared<cHardDiskItem>();
    c->Reference = reference;
    c->ItemTitle = QStringLiteral("Morning Show Theme");
    c->SetArtistName(1, QStringLiteral("The Band"));
    c->SetDescription(1, QStringLiteral("Jingle"));
    c->TotalLength = 180;
    c->AudioEnd = 180;
    c->SetIntroEnd(12);
    c->SetExtro(170);
    c->EndType = cheFades;
    return c;
}

// One control inside a shown host window. The host is the control's parent and deletes it, so b
// needs no delete of its own.
struct Button {
    QWidget host;
    uHardDiskItem3* b;
    QStringList notices;
    QStringList drags;
    int moves = 0;
    explicit Button(bool skinny = false) {
        b = new uHardDiskItem3(&host);
        // Fifteen twips to the pixel whatever the screen, so expected sizes can be written as
        // plain numbers.
        b->Kit().SetTwipsPerPixel(15, 15);
        b->Kit().SetClock([] { return kNow; });
        // Stands in for a real drag, which would wait for the user's mouse: it notes the text and
        // answers that the data was copied.
        b->Kit().SetDragRunner([this](QWidget*, QMimeData* data, Qt::DropActions) {
            drags << data->text();
            return Qt::CopyAction;
        });
        b->InitProperties();
        b->SetSkinnyMode(skinny);
        b->resize(skinny ? 400 : 200, skinny ? 30 : 100);
        host.resize(500, 200);
        host.show();
        // Connected last, so nothing reported during the set-up above is counted.
        QObject::connect(b, &uHardDiskItem3::PropertyChanged, [this](const QString& n) { notices << n; });
        QObject::connect(b, &uHardDiskItem3::MouseMove, [this](int16_t, int16_t, float, float) { ++moves; });
    }
    // Sends one event straight to the control and returns once it is handled, so results can be
    // checked on the next line. A move names no button of its own, as in Qt; the buttons held down
    // go in separately.
    void mouse(QEvent::Type type, double x, double y, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(x, y), b->mapToGlobal(QPointF(x, y)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(b, &e);
    }
};

} // namespace

TEST(CartButton, PropertySetsNotifyAndLayOutAsTheirRowsSay) {
    Button t;
    // 150 is cut to 100 and reported once.
    t.b->SetProgressPercentage(150);
    EXPECT_EQ(t.b->ProgressPercentage(), 100);
    EXPECT_EQ(t.notices, QStringList{"Progress"});
    t.b->SetProgressPercentage(100);
    t.b->SetDisplayProgressBevel(false);   // the present values: nothing at all
    EXPECT_EQ(t.notices, QStringList{"Progress"});

    // Passes are compared with this count, so those made during set-up do not matter.
    const int passes = t.b->LayoutPasses();
    // These three settings are stored without a layout pass; the text margin after them costs
    // exactly one.
    t.b->SetEnforceMinimumHeight(true);
    t.b->SetMinimumWidth(2400);
    t.b->SetOLEDragMode(1);
    EXPECT_EQ(t.b->LayoutPasses(), passes);
    t.b->SetTextMargin(3);
    EXPECT_EQ(t.b->LayoutPasses(), passes + 1);
    t.b->SetRedraw(false);
    t.b->SetBorderWidth(4);
    EXPECT_EQ(t.b->LayoutPasses(), passes + 1) << "Redraw False only stores";
    // Redraw is still off here, yet this set lays out.
    t.b->SetEnabled(false);
    EXPECT_EQ(t.b->LayoutPasses(), passes + 2) << "Enabled always lays out";
    t.b->SetStatusImage(false);
    // Takes the last two notices: setting StatusImage reports SkinnyMode first, then its own name.
    EXPECT_EQ(t.notices.mid(t.notices.size() - 2), (QStringList{"SkinnyMode", "StatusImage"}));

    cPropertyBag bag;
    t.b->WriteProperties(bag);
    EXPECT_EQ(bag.Values.value(QStringLiteral("TextMargin")).toInt(), 3);
    // The untouched panel width is left out of the bag, and so is the progress, although it was
    // set to 100.
    EXPECT_FALSE(bag.Values.contains(QStringLiteral("SkinnyTimePanelWidth")));
    EXPECT_FALSE(bag.Values.contains(QStringLiteral("Progress")));

    // loading stores the values without their side effects, then lays out once
    uHardDiskItem3 loaded;
    QStringList loadNotices;
    QObject::connect(&loaded, &uHardDiskItem3::PropertyChanged, [&](const QString& n) { loadNotices << n; });
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.TextMargin(), 3);
    EXPECT_FALSE(loaded.StatusImage());
    // The control that was saved had Redraw off, yet the loaded one reads True.
    EXPECT_TRUE(loaded.Redraw());
    // TextMargin and StatusImage were loaded too, but they are not among the names reported.
    EXPECT_EQ(loadNotices, (QStringList{"SkinnyMode", "Redraw"}));
}

// What counts is whether the contents are equal, not whether the object is the same: an equal cart
// is ignored and the first object stays in use.
TEST(CartButton, AssigningAnEqualCartKeepsTheShownObject) {
    Button t;
    const int paints = t.b->FullPaints();
    t.b->SethdItem(nullptr);   // none while none: nothing
    EXPECT_EQ(t.b->FullPaints(), paints);
    EXPECT_EQ(t.b->HDReference(), QString());

    auto first = cart(QStringLiteral(" 42 "));
    t.b->SethdItem(first);
    EXPECT_EQ(t.b->HDReference(), QStringLiteral(" 42 "));
    // A second object with the same contents; comparing the pointers below shows that the first
    // was kept.
    t.b->SethdItem(cart(QStringLiteral(" 42 ")));
    EXPECT_EQ(t.b->hdItem().get(), first.get());

    // the same object changed by its owner shows only after UpdateDisplay
    first->ItemTitle = QStringLiteral("Changed");
    // Handing over the object already shown compares it with itself, so the new title is not
    // noticed.
    t.b->SethdItem(first);
    EXPECT_FALSE(t.b->DrawnTexts().contains(QStringLiteral("Changed")));
    t.b->UpdateDisplay();
    EXPECT_TRUE(t.b->DrawnTexts().contains(QStringLiteral("Changed")));

    EXPECT_TRUE(t.b->imgStatus->isVisibleTo(t.b));
    // Counted just before the removal, to prove that it costs exactly one full repaint.
    const int before = t.b->FullPaints();
    t.b->SethdItem(nullptr);   // a shown cart removed: a full repaint, images hidden
    EXPECT_EQ(t.b->FullPaints(), before + 1);
    EXPECT_FALSE(t.b->imgStatus->isVisibleTo(t.b));
}

TEST(CartButton, ADragStartsBeyondFivePixelsWithTheCartDragText) {
    Button t;
    t.b->SethdItem(cart());
    t.b->SetOLEDragMode(1);
    // This slot stays connected, so the check runs again for the second drag below.
    QObject::connect(t.b, &uHardDiskItem3::OLEStartDrag, [](QMimeData*, int32_t& allowed, QString&) {
        EXPECT_EQ(allowed, 3);
    });
    t.mouse(QEvent::MouseButtonPress, 10, 10, Qt::LeftButton);
    // 4 pixels across and 5 down: neither passes 5, so nothing starts, although the straight-line
    // distance is about 6.4.
    t.mouse(QEvent::MouseMove, 14, 15, Qt::LeftButton);
    EXPECT_TRUE(t.drags.isEmpty());
    EXPECT_EQ(t.moves, 0) << "moves within 5 pixels are not reported";
    // 6 pixels across passes the limit: the drag runs and this move is also reported.
    t.mouse(QEvent::MouseMove, 16, 10, Qt::LeftButton);
    EXPECT_EQ(t.drags, QStringList{"!HVHardDiskItem Reference=\"42\""});
    EXPECT_EQ(t.moves, 1);

    // the host may change the text; a press at X 0 arms nothing
    QObject::connect(t.b, &uHardDiskItem3::OLEStartDrag,
                     [](QMimeData*, int32_t&, QString& text) { text += QStringLiteral(" Pad=1"); });
    // Both slots now run in the order they were connected. The text is passed by reference, so
    // what the second one adds reaches the drag.
    t.mouse(QEvent::MouseButtonPress, 10, 10, Qt::LeftButton);
    t.mouse(QEvent::MouseMove, 40, 10, Qt::LeftButton);
    EXPECT_EQ(t.drags.last(), QStringLiteral("!HVHardDiskItem Reference=\"42\" Pad=1"));
    // A press X of 0 also stands for no press, as the last test shows, so the 40 pixel move leaves
    // the count at two drags.
    t.mouse(QEvent::MouseButtonPress, 0, 10, Qt::LeftButton);
    t.mouse(QEvent::MouseMove, 40, 10, Qt::LeftButton);
    EXPECT_EQ(t.drags.size(), 2);

    Button manual;   // drag mode 0: every move reported, nothing dragged
    manual.b->SethdItem(cart());
    manual.mouse(QEvent::MouseButtonPress, 10, 10, Qt::LeftButton);
    manual.mouse(QEvent::MouseMove, 11, 10, Qt::LeftButton);
    manual.mouse(QEvent::MouseMove, 60, 10, Qt::LeftButton);
    // The one-pixel move is counted as well, so holding back small moves belongs to drag mode 1.
    EXPECT_EQ(manual.moves, 2);
    EXPECT_TRUE(manual.drags.isEmpty());
}

TEST(CartButton, StatusHookLoopAndInfoImages) {
    // Cases that use withFile point to this file; its four bytes are enough for the cart to count
    // as having audio.
    ASSERT_TRUE(orvale::testing::WriteFile(QStringLiteral("c:\\Audio\\42.wav"), QByteArray("RIFF")));
    struct Case {
        const char* name;
        std::function<void(cHardDiskItem&)> change;
        // A pointer to a member of the control, so that one loop can check three different images.
        uHardDiskItem3Image* uHardDiskItem3::*image;
        const char* key;
        const char* tip;   // the whole tooltip, or its start when it ends in "*"
        bool enabled;
    };
    // Gives a cart the file written above, which takes it past the missing-file status.
    auto withFile = [](cHardDiskItem& c) { c.AudioFileName = QStringLiteral("c:\\Audio\\42.wav"); };
    // An audio end of 0 is reported ahead of the missing file, as that cart has no file either. An
    // extro at 180 s, the very end of the audio, counts as not set, while one at 179.7 s counts as
    // set. DAB notes without FullInfo give a general tip and not their text.
    const Case cases[] = {
        {"no audio", [](cHardDiskItem& c) { c.AudioEnd = 0; }, &uHardDiskItem3::imgStatus, "disaudio",
         "This cart has no Audio", true},
        {"missing file", [](cHardDiskItem&) {}, &uHardDiskItem3::imgStatus, "audiocross",
         "This carts Audio File is missing!", true},
        {"extro at the end", [&](cHardDiskItem& c) { withFile(c); c.SetExtro(180); }, &uHardDiskItem3::imgStatus,
         "audioexclamation", "This cart has Audio but does not have an Extro set", true},
        {"extro 0.3 s before", [&](cHardDiskItem& c) { withFile(c); c.SetExtro(179.7f); }, &uHardDiskItem3::imgStatus,
         "audiotick", "This cart has Audio and has an Extro set", true},
        {"hook only", [](cHardDiskItem& c) { c.HookEnd = 12; }, &uHardDiskItem3::imgHookLoop, "hook", "Hook: *", true},
        {"hook and loop", [](cHardDiskItem& c) { c.HookEnd = 12; c.LoopStart = 20; c.LoopEnd = 40; },
         &uHardDiskItem3::imgHookLoop, "hookloop", "Hook: *", true},
        {"loop of three", [](cHardDiskItem& c) { c.LoopStart = 20; c.LoopEnd = 40; c.LoopNumberLoops = 3; },
         &uHardDiskItem3::imgHookLoop, "loop", "Loop: *", true},
        {"neither", [](cHardDiskItem&) {}, &uHardDiskItem3::imgHookLoop, "dishookloop", "No Hooks or Loops defined", false},
        {"notes file only", [](cHardDiskItem& c) { c.NotesFileName = QStringLiteral("42.rtf"); c.FullInfo = true; },
         &uHardDiskItem3::imgInfo, "info", "Notes available", true},
        {"full notes", [](cHardDiskItem& c) { c.Notes = QStringLiteral("Back-announce"); c.FullInfo = true; },
         &uHardDiskItem3::imgInfo, "info", "Back-announce", true},
        {"DAB notes marked", [](cHardDiskItem& c) { c.DABNotes = QStringLiteral("Maybe"); }, &uHardDiskItem3::imgInfo,
         "info", "DAB Notes available", true},
        {"no notes", [](cHardDiskItem&) {}, &uHardDiskItem3::imgInfo, "disinfo", "No notes", false},
    };
    for (const Case& c : cases) {
        // A new control for each case, so no image or tooltip is left over from the case before.
        Button t;
        auto item = cart();
        c.change(*item);
        t.b->SethdItem(item);
        const uHardDiskItem3Image* image = t.b->*c.image;
        EXPECT_EQ(image->Key(), QLatin1String(c.key)) << c.name;
        const QString tip = QLatin1String(c.tip);
        // The star is dropped and the rest compared with the start of the tooltip.
        if (tip.endsWith(QLatin1Char('*'))) EXPECT_TRUE(image->toolTip().startsWith(tip.chopped(1))) << c.name;
        else EXPECT_EQ(image->toolTip(), tip) << c.name;
        EXPECT_EQ(image->isEnabled(), c.enabled) << c.name;
    }
    // The number of loops is named when the cart gives one: the first cart sets no count, the
    // second sets 3. Setting LoopEnd without LoopStart is enough to make a loop.
    Button counts;
    auto looped = cart();
    looped->HookEnd = 12;
    looped->LoopEnd = 40;
    counts.b->SethdItem(looped);
    EXPECT_FALSE(counts.b->imgHookLoop->toolTip().endsWith(QStringLiteral(" times")));
    looped = cart();
    looped->LoopEnd = 40;
    looped->LoopNumberLoops = 3;
    counts.b->SethdItem(looped);
    EXPECT_TRUE(counts.b->imgHookLoop->toolTip().endsWith(QStringLiteral(" 3 times")));

    Button none;
    // No cart was ever assigned: the picture is the same as for a cart without audio, but the
    // tooltip differs.
    none.b->UpdateImages();
    EXPECT_EQ(none.b->imgStatus->Key(), QStringLiteral("disaudio"));
    EXPECT_EQ(none.b->imgStatus->toolTip(), QStringLiteral("This cart is empty"));
}

// A play is recent while its age is below the window, and the tooltip appears when the play's
// location matches, recent or not.
TEST(CartButton, TheRecentPlayWindow) {
    struct Case {
        const char* name;
        enDisplayRecentPlaysMode mode;
        int32_t location;
        int16_t playedAt;
        double secondsAgo;
        bool recent;
        bool tip;
    };
    // In multiple mode the window is 2 x 180 = 360 s, so an age of 359 is inside and 360 outside.
    // The fixed window is 1800 s whatever the cart's length. Location 0 matches nothing, not even
    // a play at location 0. Switched off, the window acts as 0 s, so a play 60 s ahead, with an
    // age of -60, still counts as recent.
    const Case cases[] = {
        {"359 s of a 360 s window", drpDurationMultiple, 3, 3, 359, true, true},
        {"360 s of a 360 s window", drpDurationMultiple, 3, 3, 360, false, true},
        {"fixed 1800 s", drpDurationFixed, 3, 3, 1799, true, true},
        {"another location", drpDurationMultiple, 3, 4, 10, false, false},
        {"location 0", drpDurationMultiple, 0, 0, 10, false, false},
        {"off: a play in the future", drpOff, 3, 3, -60, true, true},
        {"off: a past play", drpOff, 3, 3, 10, false, true},
    };
    for (const Case& c : cases) {
        Button t;
        t.b->SetDisplayRecentPlaysMode(c.mode);
        t.b->SetDisplayRecentPlaysDuration(c.mode == drpDurationFixed ? 1800 : 2);
        t.b->SetDisplayRecentPlaysLocation(c.location);
        auto item = cart();   // audio length 180 s
        // Stored as the second play, so the control has to look beyond the first entry to find it.
        item->SetLastPlay(2, kNow - c.secondsAgo / 86400.0);
        item->SetLastPlayLocation(2, c.playedAt);
        t.b->SethdItem(item);
        EXPECT_EQ(t.b->RecentlyPlayed(), c.recent) << c.name;
        EXPECT_EQ(t.b->toolTip().startsWith(QStringLiteral("Most Recent Local Play: ")), c.tip) << c.name;
    }

    // a container that keeps no tooltips ends the test at once
    Button quiet;
    // The container says so through a dynamic property on the host widget.
    quiet.host.setProperty("KeepsToolTips", false);
    quiet.b->SetDisplayRecentPlaysMode(drpDurationFixed);
    quiet.b->SetDisplayRecentPlaysDuration(600);
    quiet.b->SetDisplayRecentPlaysLocation(3);
    auto item = cart();
    item->SetLastPlay(1, kNow - 5 / 86400.0);
    item->SetLastPlayLocation(1, 3);
    quiet.b->SethdItem(item);
    // The play is 5 s old in a 600 s window, so it would count as recent. With true the
    // container's property ends the test; with false it is not considered.
    EXPECT_FALSE(quiet.b->CheckRecentPlays(true));
    EXPECT_TRUE(quiet.b->CheckRecentPlays(false));
}

TEST(CartButton, SizeLimits) {
    Button skinny(true);
    skinny.b->SetBorderWidth(2);
    // 420 twips are 28 pixels, less than the 30 the fixture asked for: the skinny height follows
    // the border width and is not just a lower limit.
    EXPECT_EQ(skinny.b->HeightTwips(), 420);
    // With the rule off, the 50 pixels asked for are kept.
    skinny.b->SetEnforceMinimumHeight(false);
    skinny.b->resize(400, 50);
    EXPECT_EQ(skinny.b->height(), 50);
    skinny.b->resize(0, 0);   // a control of no size paints a one-pixel surface
    skinny.b->SethdItem(cart());
    EXPECT_EQ(skinny.b->Face().size(), QSize(1, 1));

    Button normal;
    normal.b->resize(100, 20);
    // 100 pixels are 1500 twips, so the width has been raised.
    EXPECT_GE(normal.b->WidthTwips(), 2500);
    normal.b->resize(200, 20);
    // 20 pixels are 300 twips, raised to 360, which is 24 pixels.
    EXPECT_EQ(normal.b->HeightTwips(), 360);
}

TEST(CartButton, TextsOfTheTwoLayouts) {
    {
        Button skinny(true);
        skinny.b->SethdItem(cart(QStringLiteral("<PAUSE>")));
        // Stops the test here when nothing was drawn, because first() may not be called on an
        // empty list.
        ASSERT_FALSE(skinny.b->DrawnTexts().isEmpty());
        EXPECT_EQ(skinny.b->DrawnTexts().first(), QString()) << "a pause shows no reference";
        // Compares five characters, "Morni", so a title shortened to fit still passes.
        EXPECT_TRUE(skinny.b->DrawnTexts().at(1).startsWith(QStringLiteral("Morning Show Theme, The Band, Jingle").left(5)));
        Button normal;
        normal.b->SethdItem(cart(QStringLiteral("<PAUSE>")));
        // The normal layout does show the reference of a pause, as the last text it draws.
        EXPECT_EQ(normal.b->DrawnTexts().last(), QStringLiteral("<PAUSE>"));
    }
    {
        Button normal;   // an empty cart: only its reference, in the time area
        auto empty = cart(QStringLiteral("77"));
        // A total length of -1 makes the cart count as empty, though its title and artist are
        // still filled in.
        empty->TotalLength = -1;
        normal.b->SethdItem(empty);
        EXPECT_EQ(normal.b->DrawnTexts(), QStringList{"77"});
        // The reference of an empty cart is drawn in the time area, so hiding the time leaves no
        // text.
        normal.b->SetDisplayTime(false);
        EXPECT_TRUE(normal.b->DrawnTexts().isEmpty());
    }
    {
        Button normal;   // times below 0 show as 0
        auto item = cart();
        item->SetIntroEnd(-4);
        normal.b->SethdItem(item);
        EXPECT_TRUE(normal.b->DrawnTexts().contains(QStringLiteral("0:00")));
        // The extro of 170 s is 2 x 60 + 50, hence 2:50.
        EXPECT_TRUE(normal.b->DrawnTexts().contains(QStringLiteral("2:50F")));
    }
}

TEST(CartButton, TheCartsOwnBackColourExceptButtonFaceAndSilver) {
    struct Case {
        int32_t colour;
        int32_t expected;
    };
    // Plain red is kept. The system colour for button faces (index 15) and silver both give way to
    // the panel's dark colour.
    const Case cases[] = {{0x000000FF, 0x000000FF},
                          {static_cast<int32_t>(0x8000000F), uHardDiskItem3::PanelDarkColour},
                          {0x00C0C0C0, uHardDiskItem3::PanelDarkColour}};
    for (const Case& c : cases) {
        Button t;
        auto item = cart();
        item->BackColour = c.colour;
        t.b->SethdItem(item);
        const tyLayoutRect text = t.b->CaptionText();
        // The last pixel inside the caption rectangle, its bottom right corner, which is expected
        // to show background and not text.
        EXPECT_EQ(t.b->Face().pixel(text.Left + text.Width - 1, text.Top + text.Height - 1),
                  OleColourToQColor(c.expected).rgb())
            << std::hex << c.colour;
    }
}

TEST(CartButton, ProgressDrawsOnlyTheChangedPartOfTheBar) {
    Button t;
    t.b->SetDisplayProgressBevel(true);
    t.b->SethdItem(cart());
    // Read after the bevel is switched on, because the bevel changes the layout.
    const tyLayoutRect bar = t.b->ProgressBar();
    t.b->SetProgressPercentage(60);
    const int w60 = Whole(0.6 * bar.Width), w40 = Whole(0.4 * bar.Width);
    EXPECT_EQ(t.b->ProgressDrawnWidth(), w60);
    // The filled part covers columns 0 to w60 - 1, so this is its last white pixel.
    EXPECT_EQ(t.b->Face().pixel(bar.Left + w60 - 1, bar.Top), QColor(Qt::white).rgb());
    // Going down from 60 to 40 has to clear the columns between the two widths and leave those
    // below w40 white; the next two checks sample one pixel on each side.
    t.b->SetProgressPercentage(40);
    EXPECT_EQ(t.b->Face().pixel(bar.Left + w40 + 1, bar.Top),
              OleColourToQColor(uHardDiskItem3::PanelDarkColour).rgb());
    EXPECT_EQ(t.b->Face().pixel(bar.Left + w40 - 1, bar.Top), QColor(Qt::white).rgb());
    // A copy of the image, which keeps its pixels if the control paints again.
    const QImage before = t.b->Face();
    // The percentage has not changed, so the picture must stay the same to the pixel.
    t.b->UpdateProgress();
    EXPECT_EQ(t.b->Face(), before);
}

TEST(CartButton, LayoutRectanglesOfBothLayouts) {
    Button normal;
    normal.b->resize(173, 97);   // 2595 x 1455 twips, the design size
    // The caption panel ends at 3 + 142 = 145, leaving 3 pixels before the images at 148; it ends
    // at 68 downwards, again 3 before the time panel at 71.
    EXPECT_EQ(normal.b->CaptionPanel(), (tyLayoutRect{3, 3, 142, 65}));
    EXPECT_EQ(normal.b->CaptionText(), (tyLayoutRect{8, 8, 131, 54}));
    EXPECT_EQ(normal.b->TimePanel(), (tyLayoutRect{3, 71, 166, 22}));
    EXPECT_EQ(normal.b->TimeText(), (tyLayoutRect{5, 73, 162, 18}));
    EXPECT_EQ(normal.b->imgStatus->pos(), QPoint(148, 4));
    EXPECT_EQ(normal.b->imgInfo->pos(), QPoint(148, 26));
    EXPECT_EQ(normal.b->imgHookLoop->pos(), QPoint(148, 48));
    // The bevel takes its room from the caption: 65 becomes 58, so the caption ends at 61 and the
    // progress panel runs from 62 to 68, where the caption used to end.
    normal.b->SetDisplayProgressBevel(true);
    EXPECT_EQ(normal.b->CaptionPanel().Height, 58);
    EXPECT_EQ(normal.b->ProgressPanel(), (tyLayoutRect{3, 62, 142, 6}));
    // The bar is 7 smaller than its panel both ways: 142 gives 135, and 6 gives -1, so a height
    // below zero is a result the layout can return.
    EXPECT_EQ(normal.b->ProgressBar(), (tyLayoutRect{6, 65, 135, -1}));

    Button skinny(true);   // 400 x 30: three images from the right, then the time panel
    EXPECT_EQ(skinny.b->imgStatus->pos(), QPoint(374, 4));
    EXPECT_EQ(skinny.b->imgInfo->pos(), QPoint(328, 4));
    // Worked out from the right: 265 + 60 = 325, 3 before the image at 328, and the caption ends
    // at 3 + 259 = 262, 3 before the time panel.
    EXPECT_EQ(skinny.b->TimePanel(), (tyLayoutRect{265, 3, 60, 23}));
    EXPECT_EQ(skinny.b->CaptionPanel(), (tyLayoutRect{3, 3, 259, 23}));
    EXPECT_EQ(skinny.b->CaptionText(), (tyLayoutRect{8, 8, 248, 12}));
    skinny.b->SetInfoImage(false);
    skinny.b->SetDisplayTime(false);
    // Without the info image the leftmost one starts at 351, and the hidden time panel closes up
    // to 348; the caption then runs from 3 to 348.
    EXPECT_EQ(skinny.b->TimePanel().Left, 351 - 3);
    EXPECT_EQ(skinny.b->CaptionPanel().Width, 348 - 3);
}

TEST(CartButton, PressesOnTheImagesArriveInTheControlsTwipsAndOnlyLeftClicks) {
    Button t;
    t.b->SethdItem(cart());
    QList<QPointF> downs;
    int clicks = 0;
    QObject::connect(t.b, &uHardDiskItem3::MouseDown, [&](int16_t, int16_t, float x, float y) { downs << QPointF(x, y); });
    QObject::connect(t.b, &uHardDiskItem3::Click, [&] { ++clicks; });
    // The events go to the image widget and not to the control, which still has to report them as
    // its own.
    QWidget* image = t.b->imgInfo;
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 3), image->mapToGlobal(QPointF(2, 3)), button, button,
                          Qt::NoModifier);
        QApplication::sendEvent(image, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 3), image->mapToGlobal(QPointF(2, 3)), button,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(image, &release);
    }
    // Guards the indexing below, which needs both presses to have arrived.
    ASSERT_EQ(downs.size(), 2);
    // The image's position is added before scaling: with an image at x 100, a press at 2 arrives
    // as 102 x 15 = 1530.
    EXPECT_EQ(downs[0], QPointF((image->x() + 2) * 15.0, (image->y() + 3) * 15.0));
    // Both buttons were pressed and released, but the right one adds no click.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(t.b->PressX(), 0) << "the left release disarmed the press";
}
