/*
 * Checks a strip that keeps a stack of status messages and shows the newest one in its panel.
 * Messages enter through AddStatusMessage and leave through the removal calls or a click on the
 * panel; after each step the tests read the stack, the panel's caption and colours, and the order
 * of the Show and Hide signals. The fixture gives each test a new strip and an empty event list,
 * so a test that cares only about later signals clears the list itself.
 */
#include "engine/controls/uPanel3.h"
#include "engine/controls/uStatus.h"
#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace orvale;

namespace {

// The status comes in as a plain number and is cast here, so that a test can also send a value
// outside the enumeration.
tyStatusMessage message(enStatusMessageReference reference, const QString& text, bool interim = false,
                        bool clickable = false, int status = cmtNormal) {
    tyStatusMessage m;
    m.Reference = reference;
    m.Message = text;
    m.Interim = interim;
    m.Clickable = clickable;
    m.Status = enStatusMessageType(status);
    return m;
}

class StatusStrip : public ::testing::Test {
protected:
    void SetUp() override {
        QObject::connect(&strip, &uStatus::Show, [this] { events << "Show"; });
        QObject::connect(&strip, &uStatus::Hide, [this] { events << "Hide"; });
    }
    // Oldest first: the last text is the one on top, which the panel shows.
    QStringList texts() const {
        QStringList out;
        for (const auto& m : strip.Messages()) out << m.Message;
        return out;
    }
    QString caption() const { return strip.Panel()->Caption(); }
    // Sends the press and the release straight to the panel, so the strip needs neither to be
    // visible nor to have an event loop running.
    void clickStrip() {
        QWidget* panel = strip.Panel();
        for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // The release reports no buttons held, since Qt gives the state after the event; the
            // press reports the left button.
            QMouseEvent event(type, QPointF(5, 5), panel->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(panel, &event);
        }
    }
    uStatus strip;
    QStringList events;
};

TEST_F(StatusStrip, InterimMessagesReplaceTheirReferencesInPlace) {
    // An empty text is refused: the call returns false and no signal is raised.
    EXPECT_FALSE(strip.AddStatusMessage(message(cmrLog, "")));
    EXPECT_TRUE(events.isEmpty());

    EXPECT_TRUE(strip.AddStatusMessage(message(cmrLog, "Loading hour 1", true)));
    EXPECT_TRUE(strip.AddStatusMessage(message(cmrOnAir, "On air")));
    EXPECT_TRUE(strip.AddStatusMessage(message(cmrLog, "Loading hour 2", true)));
    // replaced below the top: the shown text stays, Show is raised again
    EXPECT_EQ(texts(), QStringList({"Loading hour 2", "On air"}));
    EXPECT_EQ(caption(), "On air");
    EXPECT_EQ(events, QStringList({"Show", "Show", "Show"}));

    EXPECT_TRUE(strip.AddStatusMessage(message(cmrLog, "Log saved")));   // not interim: always a new entry
    EXPECT_TRUE(strip.AddStatusMessage(message(cmrLog, "Log saved")));
    // The two entries from before plus two equal ones, since a message that is not interim is not
    // merged with its twin.
    EXPECT_EQ(texts().size(), 4);
}

TEST_F(StatusStrip, Removals) {
    strip.AddStatusMessage(message(cmrLog, "Disk full"));
    strip.AddStatusMessage(message(cmrOnAir, "  DISK FULL "));
    strip.AddStatusMessage(message(cmrDatabase, "Database busy"));
    strip.AddStatusMessage(message(cmrDatabase, "Database slow"));
    strip.AddStatusMessage(message(cmrCommand, "Command sent"));

    EXPECT_FALSE(strip.RemoveStatusMessages(enStatusMessageReference(0), ""));   // no criterion
    // reference 0 and a text: only the oldest with that text, any reference, case and blanks ignored
    EXPECT_TRUE(strip.RemoveStatusMessages(enStatusMessageReference(0), "disk full"));
    EXPECT_EQ(texts(), QStringList({"  DISK FULL ", "Database busy", "Database slow", "Command sent"}));
    // a reference and no text: every message of it; the newest remaining is shown
    EXPECT_TRUE(strip.RemoveStatusMessages(cmrDatabase, ""));
    EXPECT_EQ(texts(), QStringList({"  DISK FULL ", "Command sent"}));
    EXPECT_TRUE(strip.RemoveStatusMessages(cmrCommand, ""));
    EXPECT_EQ(caption(), "  DISK FULL ");
    EXPECT_TRUE(strip.RemoveStatusMessages(cmrLog, "nothing like it"));   // True though nothing matched

    // Forgets the signals raised while the stack was filled, so that only the removal that empties
    // it is seen.
    events.clear();
    EXPECT_TRUE(strip.RemoveStatusMessages(cmrOnAir, ""));
    EXPECT_EQ(caption(), "");
    EXPECT_EQ(events, QStringList({"Hide"}));
    EXPECT_FALSE(strip.RemoveStatusMessages(cmrOnAir, ""));   // empty stack
    EXPECT_TRUE(strip.RemoveAllStatusMessages());
    // The refused removal on the empty stack added nothing, while RemoveAllStatusMessages raised
    // Hide even though there was nothing left to remove.
    EXPECT_EQ(events, QStringList({"Hide", "Hide"}));
}

TEST_F(StatusStrip, ColoursFollowTheTopMessage) {
    struct Case {
        int status;
        int32_t face;
        int32_t text;
    };
    const Case cases[] = {
        {cmtNormal, 0x00B1775B, 0x00FFFFFF},
        {cmtCaution, 0x0000FFFF, 0x00000000},
        {cmtCritical, 0x000000FF, 0x00FFFFFF},
        {7, 0x00B1775B, 0x00FFFFFF},   // outside the enumeration: normal
    };
    for (const Case& c : cases) {
        // Nothing is removed between the cases: each new message lands on top, and the colours
        // must follow it alone. Face colours have blue in the high byte, so 0x0000FFFF is yellow
        // and 0x000000FF is red.
        strip.AddStatusMessage(message(cmrLog, "x", false, false, c.status));
        EXPECT_EQ(strip.Panel()->PressedInnerColour(), c.face) << c.status;
        EXPECT_EQ(strip.Panel()->TextColour(), c.text) << c.status;
        EXPECT_EQ(strip.Panel()->Value(), 1);
    }
}

TEST_F(StatusStrip, ClickDismissesOnlyAClickableTop) {
    clickStrip();   // empty stack: nothing
    EXPECT_TRUE(events.isEmpty());
    strip.AddStatusMessage(message(cmrLog, "Clickable", false, true));
    strip.AddStatusMessage(message(cmrLog, "Fixed"));
    events.clear();
    // The top message is not clickable, so the click does not reach through to the clickable one
    // below it.
    clickStrip();
    EXPECT_EQ(texts(), QStringList({"Clickable", "Fixed"}));
    EXPECT_TRUE(events.isEmpty());
    // With both a reference and a text, only the matching message goes, and again the case of the
    // text does not matter. That brings the clickable message to the top.
    strip.RemoveStatusMessages(cmrLog, "fixed");
    clickStrip();
    EXPECT_TRUE(strip.Messages().empty());
    EXPECT_EQ(events.last(), "Hide");
}

TEST_F(StatusStrip, PanelFillsTheControl) {
    // Shown before the resize because Qt holds back resize events for a hidden widget, and the
    // panel would not yet have followed.
    strip.show();
    strip.resize(300, 40);
    EXPECT_EQ(strip.Panel()->geometry(), QRect(0, 0, 300, 40));
    EXPECT_EQ(strip.StatusFont().family(), "Arial");
    EXPECT_TRUE(strip.StatusFont().bold());
}

} // namespace
