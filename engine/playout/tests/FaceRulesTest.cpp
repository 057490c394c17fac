/*
 * Checks the rules behind the player and recorder faces as plain functions, without a window or a
 * player. Most tests walk a table of inputs and expected results chosen at the limits where a rule
 * changes over. Layout, countdown, captions, button pictures, meters, sweep choices and recorder
 * animation are each worked out from the arguments alone, so the caller keeps any state, such as
 * the current countdown mode or animation step, and passes it in again.
 */
#include "engine/playout/FaceRules.h"
#include <QStringList>
#include <gtest/gtest.h>

namespace orvale {
namespace {

using namespace faces;

TEST(FaceRules, PlayerLayoutAtTheDesignWidthAndForLongCarts) {
    // The fixed margins show in the numbers: the position bar is 12 narrower than the face (399 to
    // 387), and the buttons stand 98 apart, 95 wide with a gap of 3.
    const PlayerFaceLayout l = LayoutPlayerFace(399, 118, false, 58);
    EXPECT_EQ(l.PositionBarWidth, 387);
    EXPECT_EQ(l.DisplayBoxWidth, 295);
    EXPECT_EQ(l.TextAreaWidth, 288);
    EXPECT_EQ(l.TimeLabelLeft, 321);
    EXPECT_EQ(l.LeftMeterLeft, 381);
    EXPECT_EQ(l.RightMeterLeft, 388);
    EXPECT_EQ(l.ButtonWidth, 95);
    EXPECT_EQ(l.ButtonLefts, (std::array<int32_t, 4>{5, 103, 201, 299}));
    EXPECT_EQ(l.ButtonTop, 88);
    EXPECT_EQ(l.EndingLeft, 261);
    EXPECT_EQ(l.ReservedLeft, 90);

    // The last argument grows by 24, from 58 to 82, and the display box, the text area and the
    // left edge of the time label each give up exactly 24.
    const PlayerFaceLayout longCart = LayoutPlayerFace(399, 118, true, 82);
    EXPECT_EQ(longCart.DisplayBoxWidth, 271);
    EXPECT_EQ(longCart.TextAreaWidth, 264);
    EXPECT_EQ(longCart.TimeLabelLeft, 297);
    // Narrower than 22 pixels: no room for the buttons.
    EXPECT_LE(LayoutPlayerFace(21, 118, false, 58).ButtonWidth, 0);
    EXPECT_GT(LayoutPlayerFace(23, 118, false, 58).ButtonWidth, 0);
}

TEST(FaceRules, CountdownAndFillFollowTheSection) {
    using Box = PositionDisplay::Box;
    struct Case {
        const char* name;
        PositionInputs in;
        enLargeTimeMode current;
        QString countdown;
        Box action;
        enLargeTimeMode wanted;
        int32_t fill;
        double percentage;
    };
    // The inputs after the section are the position, the seconds to the extro, the intro end, the
    // extro and the audio end. The extro countdown goes by the third value, not by extro less
    // position: the 9.01 rows have position 50 and extro 100. A box action of None means that the
    // box already shows the wanted mode or is already hidden.
    const Case cases[] = {
        // Whole seconds to the intro end, rounded up; above 99 "99+".
        {"99.2 to go", {epsPreIntro, 0.8f, 0, 100, 0, 200}, ltmHidden, "99+", Box::Show, ltmIntro, kIntroFill, 0.8},
        {"99.0 to go", {epsDuringIntro, 1, 0, 100, 0, 200}, ltmHidden, "99", Box::Show, ltmIntro, kIntroFill, 1},
        {"4.2 to go", {epsDuringIntro, 95.8f, 0, 100, 0, 200}, ltmIntro, "5", Box::None, ltmHidden, kIntroFill, 95.8},
        // No intro: no box, the fill measured against one second.
        {"no intro", {epsPreIntro, 0.5f, 0, 0, 0, 200}, ltmHidden, "1", Box::None, ltmHidden, kIntroFill, 50},
        // The extro countdown: 9 is yellow, 9.01 is none, 5 is red.
        {"9.01 before", {epsMain, 50, 9.01f, 10, 100, 200}, ltmHidden, "", Box::None, ltmHidden, kWhite, 50},
        {"9.01 hides", {epsMain, 50, 9.01f, 10, 100, 200}, ltmIntro, "", Box::Hide, ltmHidden, kWhite, 50},
        {"9 before", {epsMain, 91, 9, 10, 100, 200}, ltmHidden, "9", Box::Show, ltmEarlyExtro, kYellow, 91},
        {"5.5 before", {epsMain, 94.5f, 5.5f, 10, 100, 200}, ltmEarlyExtro, "6", Box::None, ltmHidden, kYellow, 94.5},
        {"5 before", {epsMain, 95, 5, 10, 100, 200}, ltmEarlyExtro, "5", Box::Show, ltmNearExtro, kRed, 95},
        {"no extro", {epsMain, 0.25f, 20, 0, 0, 200}, ltmHidden, "", Box::None, ltmHidden, kWhite, 25},
        // The extro section: measured from the extro to the audio's end.
        {"extro", {epsExtro, 150, 0, 10, 100, 200}, ltmNearExtro, "", Box::Hide, ltmHidden, kYellow, 50},
        {"extro 0", {epsExtro, 100.1f, 0, 0, 0, 200.1f}, ltmHidden, "", Box::None, ltmHidden, kYellow, 50},
        {"extro at the end", {epsExtro, 5, 0, 10, 10, 10}, ltmHidden, "", Box::None, ltmHidden, kYellow, 100},
        {"no audio", {epsExtro, 5, 0, 10, 10, 0}, ltmHidden, "", Box::None, ltmHidden, kYellow, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PositionDisplay d = DisplayForPosition(c.in, c.current);
        EXPECT_EQ(d.Countdown, c.countdown);
        EXPECT_EQ(d.BoxAction, c.action);
        // The wanted mode has a meaning only when the box is to be shown. The other rows carry
        // ltmHidden as a filler.
        if (c.action == Box::Show) EXPECT_EQ(d.WantedMode, c.wanted);
        EXPECT_TRUE(d.HasFill);
        EXPECT_EQ(d.FillColour, c.fill);
        // The tolerance is tight enough to settle the "extro 0" row: (100.1 - 0.1) / (200.1 - 0.1)
        // is 50 percent, while measuring from 0 would give 50.02 and fail. An extro at the audio
        // end leaves no length to divide by and counts as full, and no audio counts as empty.
        EXPECT_NEAR(d.Percentage, c.percentage, 0.01);
    }
    EXPECT_FALSE(DisplayForPosition({epsEmpty, 3, 0, 10, 10, 20}, ltmHidden).HasFill);
    EXPECT_EQ(FillLength(-5, 387), 0);
    // Not-a-number compares false with both limits, so it needs a case of its own to give an empty
    // bar.
    EXPECT_EQ(FillLength(std::nan(""), 387), 0);
    EXPECT_EQ(FillLength(250, 387), 387);
    EXPECT_EQ(FillLength(50, 387), 194);   // 193.5 to the even neighbour
}

TEST(FaceRules, CaptionByModeAndWidth) {
    struct Case {
        CaptionInputs in;
        const char* caption;
    };
    // The first flag overrides the hook and preview flags, and the number after it chooses HOOK or
    // LIST. A single mode is shortened when the sixth value is below 150, but hook and preview
    // together go by the fifth, with the limit at 5000. The time is the difference of the last two
    // values, so 30 and 5 give 00:25.
    const Case cases[] = {
        {{true, 2, true, true, 5985, 288, 0, 0}, "HOOK"},
        {{true, 0, false, false, 5985, 288, 0, 0}, "LIST"},
        {{false, 0, true, false, 5985, 150, 30, 5}, "HOOK 00:25"},
        {{false, 0, true, false, 5985, 149, 30, 5}, "HK 00:25"},
        {{false, 0, true, false, 5985, 288, 30, 45}, "HOOK 00:00"},   // never below 0
        {{false, 0, true, true, 5000, 100, 30, 10}, "PREVIEW + HOOK 00:20"},
        {{false, 0, true, true, 4999, 288, 30, 10}, "PRE+HK 00:20"},
        {{false, 0, false, true, 5985, 150, 0, 0}, "PREVIEW"},
        {{false, 0, false, true, 5985, 149, 0, 0}, "PREV"},
        {{false, 0, false, false, 5985, 288, 0, 0}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ModeCaption(c.in), QLatin1String(c.caption));

    // Ten pixels a character: a text is cut at the last character that fits.
    const TextMeasure tens = [](const QString& t) { return int(t.size()) * 10; };
    EXPECT_EQ(FitText(QStringLiteral("Long Title"), 45, tens), QStringLiteral("Long"));
    EXPECT_EQ(FitText(QStringLiteral("Long Title"), 100, tens), QStringLiteral("Long Title"));
    EXPECT_EQ(FitText(QStringLiteral("Long"), 5, tens), QString());
    EXPECT_EQ(FitText(QString(), 50, tens), QString());
}

TEST(FaceRules, TransportPicturesByStatus) {
    // Writes the four button pictures as one line, with "normal/hover" where the two differ and a
    // single key where the button does not react to the pointer. A result that is not valid reads
    // "unchanged", as for status 7, which has no pictures.
    auto keys = [](enPlayerStatus s, bool loop = false, bool eject = true) {
        const TransportPictures t = TransportPictureKeys(s, loop, eject);
        QStringList out;
        for (const ButtonKeys& k : t.keys) out << (k.Normal == k.Hover ? k.Normal : k.Normal + "/" + k.Hover);
        return t.valid ? out.join(" ") : QStringLiteral("unchanged");
    };
    EXPECT_EQ(keys(psClosed), "display dispause discue diseject");
    EXPECT_EQ(keys(psLocked), "display dispause discue diseject");
    EXPECT_EQ(keys(psOpen), "display dispause discue eject/hieject");
    EXPECT_EQ(keys(psCued), "play/hiplay dispause discue eject/hieject");
    EXPECT_EQ(keys(psPaused), "play/hiplay dispause cue/hicue eject/hieject");
    EXPECT_EQ(keys(psPlaying), "display pause/hipause cue/hicue eject/hieject");
    // During a loop the play button stays usable while playing, since a further play is what
    // leaves the loop.
    EXPECT_EQ(keys(psPlaying, true), "play/hiplay pause/hipause cue/hicue eject/hieject");
    EXPECT_EQ(keys(psPlaying, false, false), "display pause/hipause cue/hicue diseject");
    EXPECT_EQ(keys(enPlayerStatus(7)), "unchanged");
}

TEST(FaceRules, LevelMetersShowTheLogOfTheLevel) {
    // The values follow 50 times the base-10 logarithm: 10 gives 50, 100 gives 100 and 200 gives
    // 115, so there is no cap at 100. Levels below 1 would turn negative, and 0 or less has no
    // logarithm, so these all show 0.
    const std::pair<double, int32_t> cases[] = {{100, 100}, {10, 50}, {1, 0}, {0, 0}, {-4, 0}, {0.5, 0}, {200, 115}};
    for (const auto& [level, shown] : cases) EXPECT_EQ(MeterValue(level), shown) << level;
}

TEST(FaceRules, SweepCandidatesStandBeforeTheExtroAndAreNotTheSweeperItself) {
    const std::vector<SweepPlayer> set{
        {1, 2.0f, psPlaying, true, "One"},   {2, 0.0f, psCued, true, "Two"},     {3, 9.0f, psPlaying, true, "Late"},
        {4, 0.0f, psClosed, false, ""},      {5, 0.0f, psLocked, false, ""},     {6, 8.99f, psPaused, true, "Six"},
    };
    // Player 2 is the sweeper itself, 3 stands exactly at the limit of 9.0 and is out, and 4 and 5
    // are closed and locked. That leaves 1, and 6 at 8.99, which may be paused. With a limit of 0
    // no position lies before it, so the list is empty.
    const auto candidates = SweepCandidates(set, 2, 9.0f);
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0].Number, 1);
    EXPECT_EQ(candidates[0].Caption, QStringLiteral("1: One"));
    EXPECT_EQ(candidates[1].Caption, QStringLiteral("6: Six"));
    EXPECT_TRUE(SweepCandidates(set, 2, 0.0f).empty());
}

TEST(FaceRules, RecorderButtonAndAnimation) {
    EXPECT_EQ(RecorderButtonPicture(true).Key, QStringLiteral("level1"));
    EXPECT_EQ(RecorderButtonPicture(true).List, QStringLiteral("imgListRecorderLevel"));
    EXPECT_EQ(RecorderButtonPicture(false).Key, QStringLiteral("record"));
    EXPECT_EQ(RecorderButtonPicture(false).List, QStringLiteral("imgListPlayerButtons"));
    // Waiting for the level: level2 ... level5, level1, level2 ...
    QStringList waiting;
    for (int32_t step = 1, i = 0; i < 6; ++i) {
        // The function keeps no state: the step it returns has to be passed to the next call.
        // Starting from 1 matches the level1 picture that the button shows at first, so the
        // animation goes on with level2 and wraps from 5 to 1.
        const RecorderStep next = NextRecorderStep(true, step);
        waiting << next.Picture.Key;
        step = next.Step;
    }
    EXPECT_EQ(waiting.join(" "), "level2 level3 level4 level5 level1 level2");
    // Recording: the button flashes, starting lit.
    QStringList flashing;
    for (int32_t step = 1, i = 0; i < 4; ++i) {
        const RecorderStep next = NextRecorderStep(false, step);
        flashing << next.Picture.Key;
        step = next.Step;
    }
    EXPECT_EQ(flashing.join(" "), "recordlit record recordlit record");
}

} // namespace
} // namespace orvale
