/*
 * Takes one splash form, never shown, through its whole life: building, changing icons, resizing
 * the row, setting the action line and closing.
 */
#include "tools/common/frame/frmSplash.h"
#include <gtest/gtest.h>

using orvale::frmSplash;

TEST(Splash, IconsCaptionsAndVersion) {
    frmSplash splash("Halvern", 3, 0, 24);
    EXPECT_EQ(splash.VersionText(), "Version 3.0.24");
    splash.SetNumberIcons(2);
    splash.SetIconInfo(1, "local", "Local Settings");
    EXPECT_EQ(splash.LastIconChangedIndex(), 1);
    EXPECT_EQ(splash.IconKey(1), "local");

    // Out of range: nothing changes.
    splash.SetIconInfo(0, "playout", "x");
    splash.SetIconInfo(3, "playout", "x");
    EXPECT_EQ(splash.LastIconChangedIndex(), 1);

    // An unknown key keeps the picture but takes the caption.
    splash.SetIconInfo(1, "nosuchkey", "Still Local");
    EXPECT_EQ(splash.IconKey(1), "local");
    EXPECT_EQ(splash.IconCaption(1), "Still Local");
    EXPECT_EQ(splash.LastIconChangedIndex(), 1);

    splash.SetNumberIcons(3);
    EXPECT_TRUE(splash.IconVisible(3));
    // Shrinking the row hides the third icon's label without deleting it, and the first two stay
    // as they were.
    splash.SetNumberIcons(2);
    EXPECT_FALSE(splash.IconVisible(3));
    EXPECT_TRUE(splash.IconVisible(2));

    splash.SetCurrentAction("Initialising Tool");
    EXPECT_EQ(splash.CurrentAction(), "Initialising Tool");
    // close() delivers its event to an unshown form too, which is what resets both values.
    splash.close();
    EXPECT_EQ(splash.NumberIcons(), 0);
    EXPECT_EQ(splash.LastIconChangedIndex(), 0);
}
