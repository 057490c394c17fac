// The cart display control on a real display, clicked with the real
// pointer: a click on its Edit, Play or Delete image is that image's action
// and nothing more, so a host that plays the cart on the control's Click
// (a single-click workstation) does not play it when the user asked to edit
// it; a double click on an image is one action; a click on the control's
// own surface is still the control's click.
#include "cartbank/cHardDiskItem.h"
#include "cartbank/uHardDiskItem.h"
#include "tools/displaytests/RealInput.h"
#include <QWindow>

namespace orvale {
namespace {

using namespace testing::display;

class CartDisplayImages : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped()) return;
        auto item = std::make_shared<cHardDiskItem>();
        item->Reference = QStringLiteral("1234");
        item->SetDescription(1, QStringLiteral("Morning Jingle"));
        item->TotalLength = 30.0f;
        control.InitProperties();
        control.SetCanEdit(true);
        control.SetCanPlay(true);
        control.SetHardDiskItem(item);
        control.setWindowTitle(QStringLiteral("Cart display"));
        control.setGeometry(40, 40, 320, 100);
        control.show();
        ASSERT_TRUE(WaitUntil([&] { return control.windowHandle() && control.windowHandle()->isExposed(); }))
            << "the control was not shown";
        WaitUntil([] { return false; }, 300);   // the window manager has placed it
        QObject::connect(&control, &uHardDiskItem::MouseDown, [this] { events << "MouseDown"; });
        QObject::connect(&control, &uHardDiskItem::MouseUp, [this] { events << "MouseUp"; });
        QObject::connect(&control, &uHardDiskItem::Click, [this] { events << "Click"; });
        QObject::connect(&control, &uHardDiskItem::DblClick, [this] { events << "DblClick"; });
        QObject::connect(&control, &uHardDiskItem::EditClicked, [this] { events << "EditClicked"; });
        QObject::connect(&control, &uHardDiskItem::PlayClicked, [this] { events << "PlayClicked"; });
        QObject::connect(&control, &uHardDiskItem::DeleteClicked, [this] { events << "DeleteClicked"; });
    }
    // What the control raised for the input `press` gives, once it has all
    // come (the pointer's last event and a little after it).
    std::string raisedBy(const std::function<bool()>& press) {
        events.clear();
        EXPECT_TRUE(press());
        WaitUntil([] { return false; }, 300);
        return events.join(' ').toStdString();
    }
    static bool doubleClick(QPoint at) {
        return Xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "sleep", "0.2", "click",
                        "--repeat", "2", "--delay", "80", "1", "sleep", "0.2"});
    }

    uHardDiskItem control;
    QStringList events;
};

TEST_F(CartDisplayImages, AClickOnAnImageIsItsActionAloneAndTheSurfaceKeepsItsClick) {
    const struct {
        const char* image;
        bool skinny;   // the Delete image shows in the skinny layout only
        uHardDiskItemImage* uHardDiskItem::*member;
        std::string action;
    } cases[] = {
        {"Edit", false, &uHardDiskItem::imgEdit, "EditClicked"},
        {"Play", false, &uHardDiskItem::imgPlay, "PlayClicked"},
        {"Delete", true, &uHardDiskItem::imgDelete, "DeleteClicked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        control.SetDisplayDeleteinSkinny(c.skinny);
        control.SetSkinnyMode(c.skinny);
        control.UpdateDisplay();
        uHardDiskItemImage* image = control.*c.member;
        ASSERT_TRUE(image->isVisible() && image->isEnabled());
        const QPoint at = CentreOf(image);
        EXPECT_EQ(raisedBy([&] { return Click(at); }), "MouseDown " + c.action)
            << SaveScreen(QStringLiteral("cart-display-click")).toStdString();
        EXPECT_EQ(raisedBy([&] { return doubleClick(at); }), "MouseDown " + c.action);
    }
    // Away from the images the control's own click and double click stand.
    control.SetSkinnyMode(false);
    control.UpdateDisplay();
    const QPoint surface = control.mapToGlobal(QPoint(10, control.height() / 2));
    EXPECT_EQ(raisedBy([&] { return Click(surface); }), "MouseDown MouseUp Click");
    EXPECT_NE(raisedBy([&] { return doubleClick(surface); }).find("DblClick"), std::string::npos);
}

} // namespace
} // namespace orvale
