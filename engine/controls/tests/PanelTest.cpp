/*
 * Checks the uPanel3 control in its plain, button, check box and option styles: which events it
 * raises and in what order, how captions are stored and wrapped, what its face shows and which
 * properties it stores. Mouse events are built by hand and sent straight to the widget, so no
 * window has to be shown. EventLog gathers the signals of several panels in one list, which lets a
 * test compare their order across panels.
 */
#include "cartbank/PropertyBag.h"
#include "engine/controls/uPanel3.h"
#include <QApplication>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

using namespace orvale;

namespace {

void mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button = Qt::LeftButton, QPoint at = {5, 5}) {
    // Qt reports the buttons held after the event, so releasing the single button leaves none.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void click(QWidget* w) {
    mouse(w, QEvent::MouseButtonPress);
    mouse(w, QEvent::MouseButtonRelease);
}

// Records every event of the panels it watches, in order, as "<name>:<event>".
struct EventLog {
    // The connections hold a pointer to this log, so it must still exist whenever a watched panel
    // raises an event.
    QStringList entries;
    void watch(uPanel3* panel, const QString& name) {
        QObject::connect(panel, &uPanel3::Click, [this, name] { entries << name + ":Click"; });
        QObject::connect(panel, &uPanel3::DblClick, [this, name] { entries << name + ":DblClick"; });
        QObject::connect(panel, &uPanel3::PressedDown, [this, name] { entries << name + ":PressedDown"; });
        QObject::connect(panel, &uPanel3::ReleasedUp, [this, name] { entries << name + ":ReleasedUp"; });
        QObject::connect(panel, &uPanel3::MouseDown,
                         [this, name](int16_t, int16_t, float, float) { entries << name + ":MouseDown"; });
        QObject::connect(panel, &uPanel3::MouseUp,
                         [this, name](int16_t, int16_t, float, float) { entries << name + ":MouseUp"; });
    }
};

// The lowest byte is red and the third is blue, the reverse of QRgb. 0x00D1A89F becomes red 159,
// green 168, blue 209.
QRgb rgbOf(int32_t colour) { return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

// One exact match is enough. The top byte is masked off on both sides because qRgb sets it to full
// alpha.
bool faceHas(const uPanel3& panel, QRgb colour) {
    const QImage& face = panel.Face();
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            if ((face.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
    return false;
}

TEST(Panel, OptionPanelsOfOneHostFormAGroup) {
    QWidget window;
    QWidget frame(&window);   // a container inside the same host
    uPanel3 a(&window), b(&frame);
    QWidget userControl(&window);
    // This property makes the widget a host of its own, while the plain frame above does not. So a
    // and b share a group across the frame, and inner keeps its value of 1 when they change.
    userControl.setProperty("OrvaleUserControl", true);
    uPanel3 inner(&userControl);   // another host's group
    for (uPanel3* p : {&a, &b, &inner}) p->SetStyle(p3sOption);
    inner.SetValue(1);
    EventLog log;
    log.watch(&a, "a");
    log.watch(&b, "b");

    b.SetValue(1);
    EXPECT_EQ(log.entries, QStringList({"b:PressedDown", "b:Click"}));
    log.entries.clear();
    click(&a);
    // For an option panel the change comes after MouseUp. The clicked panel reports PressedDown
    // before the other one reports ReleasedUp, and its Click comes last, when the group has
    // settled. The panel pushed out raises no Click.
    EXPECT_EQ(log.entries, QStringList({"a:MouseDown", "a:MouseUp", "a:PressedDown", "b:ReleasedUp", "a:Click"}));
    EXPECT_EQ(a.Value(), 1);
    EXPECT_EQ(b.Value(), 0);
    EXPECT_EQ(inner.Value(), 1);

    log.entries.clear();
    click(&a);   // clicking a pressed option panel clicks again, without PressedDown
    EXPECT_EQ(log.entries, QStringList({"a:MouseDown", "a:MouseUp", "a:Click"}));
    log.entries.clear();
    a.SetValue(1);   // its present value: nothing
    EXPECT_TRUE(log.entries.isEmpty());
}

TEST(Panel, ValueRulesByStyle) {
    uPanel3 panel;
    EventLog log;
    log.watch(&panel, "p");
    panel.SetValue(0);   // a plain panel raises its event even for the present value
    EXPECT_EQ(log.entries, QStringList({"p:ReleasedUp"}));

    log.entries.clear();
    panel.SetStyle(p3sButton);
    // A push button has no lasting state, so setting its value from code is ignored without an
    // event.
    panel.SetValue(1);
    EXPECT_TRUE(log.entries.isEmpty());
    EXPECT_EQ(panel.Value(), 0);

    panel.SetStyle(p3sCheckBox);
    panel.Press();   // the pressed look for a moment; the check box keeps its state
    // Press on an unchecked box runs down and up again, hence the closing ReleasedUp. On a checked
    // box, tested below, nothing has to come back up, so that event is absent.
    EXPECT_EQ(log.entries, QStringList({"p:PressedDown", "p:Click", "p:ReleasedUp"}));
    EXPECT_EQ(panel.Value(), 0);
    EXPECT_EQ(panel.Style(), p3sCheckBox);
    panel.SetValue(1);
    log.entries.clear();
    panel.Press();
    EXPECT_EQ(log.entries, QStringList({"p:PressedDown", "p:Click"}));
    EXPECT_EQ(panel.Value(), 1);

    log.entries.clear();
    click(&panel);   // a check box toggles
    // The box was checked, so this click takes it from 1 to 0 and raises ReleasedUp rather than
    // PressedDown.
    EXPECT_EQ(log.entries, QStringList({"p:MouseDown", "p:MouseUp", "p:ReleasedUp", "p:Click"}));
}

TEST(Panel, PushButtonFollowsTheMouse) {
    uPanel3 button;
    button.SetStyle(p3sButton);
    EventLog log;
    log.watch(&button, "b");
    click(&button);
    // A push button changes its look with the mouse, so PressedDown and ReleasedUp come before
    // MouseDown and MouseUp. Option panels and check boxes change only after MouseUp.
    EXPECT_EQ(log.entries, QStringList({"b:PressedDown", "b:MouseDown", "b:ReleasedUp", "b:MouseUp", "b:Click"}));

    log.entries.clear();
    mouse(&button, QEvent::MouseButtonDblClick);
    mouse(&button, QEvent::MouseButtonRelease);
    // The double click stands in for the second press, and its release raises no further Click.
    EXPECT_EQ(log.entries, QStringList({"b:DblClick", "b:ReleasedUp", "b:MouseUp"}));

    log.entries.clear();
    mouse(&button, QEvent::MouseButtonPress);
    mouse(&button, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(-20, 5));   // released outside
    EXPECT_FALSE(log.entries.contains("b:Click"));
    EXPECT_EQ(button.Value(), 0);
}

TEST(Panel, CaptionLineBreaksAreStoredAsCrLf) {
    uPanel3 panel;
    panel.SetCaption("one\ntwo\rthree\r\nfour");
    // A lone line feed, a lone carriage return and an existing pair each become one pair, so the
    // pair before four is not doubled.
    EXPECT_EQ(panel.Caption(), "one\r\ntwo\r\nthree\r\nfour");
    cPropertyBag bag;
    bag.Values["Caption"] = "a\nb";
    panel.ReadProperties(bag);   // loaded as stored
    EXPECT_EQ(panel.Caption(), "a\nb");
}

TEST(Panel, CaptionWrapsAtBlanks) {
    QFont font("Arial");
    font.setBold(true);
    font.setPointSize(12);
    const QFontMetrics metrics(font);
    // WrapCaption keeps 8 pixels of the width free, so the text itself gets the width of Import
    // Music plus 2 spare pixels.
    const int width = metrics.horizontalAdvance("Import Music") + 8 + 2;

    const QStringList lines = uPanel3::WrapCaption("Import Music and Adverts", font, width).split("\r\n");
    EXPECT_GE(lines.size(), 2);
    for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), width - 8) << line.toStdString();
    // A line break takes the place of a blank, so joining the lines with blanks gives the caption
    // back.
    EXPECT_EQ(lines.join(" "), "Import Music and Adverts");

    // A single word is never split, even when it is wider than the space.
    EXPECT_EQ(uPanel3::WrapCaption("Unbreakable", font, 20), "Unbreakable");
    // a first word too wide puts every later word on a line of its own
    EXPECT_EQ(uPanel3::WrapCaption("Extraordinarily a b", font, metrics.horizontalAdvance("Extra")),
              "Extraordinarily\r\na\r\nb");
    // double blanks collapse once the caption is wrapped, and stay when it fits
    const QString doubled = "Import  Music and Adverts";
    EXPECT_FALSE(uPanel3::WrapCaption(doubled, font, width).contains("  "));
    EXPECT_EQ(uPanel3::WrapCaption(doubled, font, 2000), doubled);
}

TEST(Panel, PictureAndCaptionPlaces) {
    uPanel3 panel;
    panel.resize(100, 80);
    QPixmap picture(20, 10);
    picture.fill(Qt::red);
    panel.SetPicture(picture);
    // Centred both ways: (100 - 20) / 2 = 40 and (80 - 10) / 2 = 35. With a caption only the
    // vertical place changes, to 6 from the top.
    EXPECT_EQ(panel.PictureRect(), QRect(40, 35, 20, 10));   // centred without a caption
    panel.SetCaption("Go");
    EXPECT_EQ(panel.PictureRect(), QRect(40, 6, 20, 10));
    panel.SetPicture(QPixmap());
    EXPECT_TRUE(panel.PictureRect().isNull());
}

TEST(Panel, FacesAndDimmedText) {
    uPanel3 panel;
    panel.resize(120, 40);
    panel.SetCaption("WWWW");
    EXPECT_TRUE(faceHas(panel, rgbOf(uPanel3::kDefaultUnPressedInnerColour)));
    EXPECT_TRUE(faceHas(panel, rgbOf(uPanel3::kDefaultTextColour)));
    panel.SetValue(1);
    EXPECT_TRUE(faceHas(panel, rgbOf(uPanel3::kDefaultPressedInnerColour)));
    // The pressed colour replaces the whole inner face, so no pixel of the other one may remain.
    EXPECT_FALSE(faceHas(panel, rgbOf(uPanel3::kDefaultUnPressedInnerColour)));
    panel.SetEnabled(false);   // a disabled caption takes the other state's colour
    EXPECT_TRUE(faceHas(panel, rgbOf(0x00D1A89F)));
}

TEST(Panel, PropertiesStoreOnlyWhatDiffersFromTheDefault) {
    uPanel3 panel;
    cPropertyBag bag;
    panel.WriteProperties(bag);
    EXPECT_EQ(bag.Values.keys(), QStringList({"Font"}));   // a new font object is the default
    panel.SetCaption("Ready");
    panel.SetStyle(p3sOption);
    panel.SetTextColour(0x000000FF);
    panel.SetDisplayPressedBevel(false);
    // The same bag is written again, now with the changed values. The unpressed bevel is still at
    // its default, so loading must give true for it without a stored value.
    panel.WriteProperties(bag);

    uPanel3 loaded;
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.Caption(), "Ready");
    EXPECT_EQ(loaded.Style(), p3sOption);
    EXPECT_EQ(loaded.TextColour(), 0x000000FF);
    EXPECT_FALSE(loaded.DisplayPressedBevel());
    EXPECT_TRUE(loaded.DisplayUnPressedBevel());
    EXPECT_EQ(loaded.Font().family(), "Arial");
}

TEST(Panel, DropsArriveInTheHostsUnits) {
    // A host working in twips gets twip coordinates, one in pixels pixels.
    for (const bool twips : {true, false}) {
        QWidget host;
        if (twips) host.setProperty("ScaleUnits", "Twip");
        struct DropTarget : uPanel3 {
            using uPanel3::uPanel3;
            using uPanel3::dropEvent;
        };
        auto* panel = new DropTarget(&host);
        // The panel is moved off the host's corner so that panel and host coordinates differ. The
        // expected 10 and 4 are the panel's own; in the host's they would be 17 and 13.
        panel->move(7, 9);
        float x = -1, y = -1;
        int32_t seenEffect = -1;
        QObject::connect(panel, &uPanel3::OLEDragDrop,
                         [&](const QMimeData*, int32_t& effect, int16_t, int16_t, float X, float Y) {
                             x = X;
                             y = Y;
                             seenEffect = effect;
                             // effect is a reference, and 1 is the value of Qt::CopyAction. The
                             // drop offers both copy and move, so the final action shows that the
                             // handler's choice was used.
                             effect = 1;   // the host's answer reaches the drag source
                         });
        QMimeData data;
        data.setText("cart");
        QDropEvent drop(QPointF(10, 4), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        panel->dropEvent(&drop);
        // The host working in twips gets 15 per pixel: 10 * 15 = 150 and 4 * 15 = 60.
        EXPECT_FLOAT_EQ(x, twips ? 150.0f : 10.0f);
        EXPECT_FLOAT_EQ(y, twips ? 60.0f : 4.0f);
        EXPECT_NE(seenEffect, -1);
        EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    }
}

// Hosts bind to the events by their order: the panel's event interface
// declares them in this order, the drag events with their arguments.
TEST(Panel, DeclaresEveryEventInTheHostsOrder) {
    QStringList events;
    const QMetaObject& meta = uPanel3::staticMetaObject;
    // The meta object lists methods in declaration order, and starting at methodOffset leaves out
    // those inherited from the base classes. Adding, removing or moving a signal in the class
    // therefore fails this test, except for PropertyChanged, which is not counted among the
    // events.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        if (meta.method(i).methodType() == QMetaMethod::Signal && meta.method(i).name() != "PropertyChanged")
            events << QString::fromLatin1(meta.method(i).methodSignature());
    EXPECT_EQ(events, QStringList({
                          "Click()",
                          "DblClick()",
                          "MouseDown(int16_t,int16_t,float,float)",
                          "MouseMove(int16_t,int16_t,float,float)",
                          "MouseUp(int16_t,int16_t,float,float)",
                          "Resize()",
                          "PressedDown()",
                          "ReleasedUp()",
                          "OLECompleteDrag(int32_t&)",
                          "OLEDragDrop(const QMimeData*,int32_t&,int16_t,int16_t,float,float)",
                          "OLEDragOver(const QMimeData*,int32_t&,int16_t,int16_t,float,float,int16_t)",
                          "OLEGiveFeedback(int32_t&,bool&)",
                          "OLESetData(QMimeData*,int16_t&)",
                          "OLEStartDrag(QMimeData*,int32_t&)",
                      }));
}

} // namespace
