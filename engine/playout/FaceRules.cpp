/*
 * Turns plain numbers and flags into what the player and recorder faces draw: positions, fills,
 * countdowns, captions and picture keys. The functions keep no state between calls, so a caller
 * passes in whatever must be remembered, such as the countdown mode now shown or the animation
 * step. DisplayForPosition may give a percentage outside 0 to 100, and FillLength brings it into
 * range when it is turned into pixels. The picture functions return keys and leave finding the
 * images to the caller.
 */
#include "engine/playout/FaceRules.h"
#include "components/helpers/DateTimeHelper.h"
#include "engine/controls/ControlKit.h"
#include <algorithm>
#include <cmath>

namespace orvale::faces {

QFont FaceFont(double points, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// With sw 299 and a short cart the display box is 195 wide and the text area 188. The reserved
// panel starts at (195 - 157) / 2 + 21 = 40, which centres it over a box starting at 21. A long
// cart takes 24 off the box, and what is derived from it moves too.
PlayerFaceLayout LayoutPlayerFace(int32_t sw, int32_t sh, bool longCart, int32_t timeLabelWidth, int32_t buttonHeight) {
    PlayerFaceLayout l;
    l.DisplayBoxWidth = Whole(sw - 83 - 21) - (longCart ? 24 : 0);
    l.TextAreaWidth = l.DisplayBoxWidth - 7;
    l.PositionBarWidth = Whole(sw - 6 - 6);
    l.ReservedLeft = Whole((l.DisplayBoxWidth - 157) / 2.0 + 21);
    l.TimeLabelLeft = sw - 20 - timeLabelWidth;
    l.EndingLeft = l.TextAreaWidth - 27;
    l.LeftMeterLeft = sw - 18;
    l.RightMeterLeft = sw - 11;
    // Margins of 5 on both sides and three gaps of 3 come off before the division: sw 299 gives
    // (289 - 9) / 4 = 70, with buttons at 5, 78, 151 and 224.
    l.ButtonWidth = Whole((Whole(sw - 10) - 9) / 4.0);
    l.ButtonTop = sh - 5 - buttonHeight;
    for (int i = 0; i < 4; ++i) l.ButtonLefts[size_t(i)] = 5 + i * (l.ButtonWidth + 3);
    return l;
}

int32_t RoundUp(double v) { return int32_t(std::ceil(v)); }

int32_t FillLength(double percentage, int32_t barWidth) {
    if (!(percentage >= 0)) percentage = 0;   // also not a number
    percentage = std::min(percentage, 100.0);
    // The upper bound is kept at 0 or more because std::clamp is undefined when its upper bound
    // lies below its lower one, as a negative bar width would make it.
    return std::clamp(Whole(barWidth * percentage / 100.0), 0, std::max(0, barWidth));
}

// A box action is set only when it would change `current`, so the caller must pass the mode really
// on show. Repeated calls at an unchanged mode then ask for nothing.
PositionDisplay DisplayForPosition(const PositionInputs& in, enLargeTimeMode current) {
    PositionDisplay d;
    auto showBox = [&](enLargeTimeMode mode, const char* picture) {
        if (current != mode) {
            d.BoxAction = PositionDisplay::Box::Show;
            d.WantedMode = mode;
            d.BoxPicture = picture;
        }
    };
    auto hideBox = [&] {
        if (current != ltmHidden) d.BoxAction = PositionDisplay::Box::Hide;
    };
    switch (in.Section) {
    case epsPreIntro:
    case epsDuringIntro: {
        // An intro end of 0 counts as 1 second to keep the division defined. For an intro end of
        // 12.5 at 3 seconds played, the bar is at 24 percent and 9.5 seconds left count as "10".
        const double l = in.IntroEnd == 0 ? 1.0 : double(in.IntroEnd);
        d.Percentage = in.SecondsPlayed / l * 100.0;
        const int32_t n = RoundUp(l - in.SecondsPlayed);
        d.Countdown = n > 99 ? QStringLiteral("99+") : QString::number(n);
        // Without an intro the countdown text is still filled in, but the box is not asked for.
        if (in.IntroEnd > 0) showBox(ltmIntro, "greensquare");
        d.HasFill = true;
        d.FillColour = kIntroFill;
        break;
    }
    case epsMain: {
        const double e = in.Extro == 0 ? 1.0 : double(in.Extro);
        d.Percentage = in.SecondsPlayed / e * 100.0;
        const float r = in.SecondsRemainingExtro;
        d.HasFill = true;
        // The limits belong to the lower band: exactly 9 is already yellow and exactly 5 already
        // red. Rounding up makes 5.2 show as 6, still in yellow.
        if (r > 9) {
            hideBox();
            d.FillColour = kWhite;
        } else if (r > 5) {
            d.Countdown = QString::number(RoundUp(r));
            showBox(ltmEarlyExtro, "yellowcircle");
            d.FillColour = kYellow;
        } else {
            d.Countdown = QString::number(RoundUp(r));
            showBox(ltmNearExtro, "redcircle");
            d.FillColour = kRed;
        }
        break;
    }
    case epsExtro: {
        // The bar starts again at the extro and runs to the end of the audio: extro 180, length
        // 200 and 185 played give 5 / 20, or 25 percent. The two tests before the division keep
        // its divisor above 0.
        const double x = in.Extro == 0 ? 0.1 : double(in.Extro);
        if (in.AudioLength <= 0) d.Percentage = 0;
        else if (in.AudioLength - x <= 0) d.Percentage = 100;
        else d.Percentage = std::min(100.0, (in.SecondsPlayed - x) / (in.AudioLength - x) * 100.0);
        hideBox();
        d.HasFill = true;
        d.FillColour = kYellow;
        break;
    }
    // Other sections, such as epsEmpty, return the defaults: no fill, no countdown and the box
    // left alone.
    default: break;
    }
    return d;
}

// List mode wins over hook mode, and hook mode over plain preview; preview then only changes the
// hook caption's prefix.
QString ModeCaption(const CaptionInputs& in) {
    if (in.ListMode) return in.NumberHookItems >= 1 ? QStringLiteral("HOOK") : QStringLiteral("LIST");
    if (in.PlayHookMode) {
        // A position past the hook end shows 0 rather than a negative time.
        const double left = std::clamp(double(in.HookEnd) - double(in.SecondsPlayed), 0.0, 9999.0);
        const QString time = helpers::DateTime().FormatSeconds(left, helpers::fsShortPadded).trimmed();
        QString prefix;
        if (in.PreviewMode) prefix = in.FaceWidthTwips >= 5000 ? QStringLiteral("PREVIEW + HOOK ") : QStringLiteral("PRE+HK ");
        else prefix = in.TextAreaWidth >= 150 ? QStringLiteral("HOOK ") : QStringLiteral("HK ");
        return prefix + time;
    }
    if (in.PreviewMode) return in.TextAreaWidth >= 150 ? QStringLiteral("PREVIEW") : QStringLiteral("PREV");
    return QString();
}

// Stops at the first prefix that is too wide. At 10 pixels a character and a maximum of 35,
// "abcdef" takes four measurements and gives "abc"; if the first character does not fit, the
// result is empty.
QString FitText(const QString& text, int32_t maximum, const TextMeasure& measure) {
    qsizetype length = 0;
    while (length < text.size() && measure(text.left(length + 1)) <= maximum) ++length;
    return text.left(length);
}

TransportPictures TransportPictureKeys(enPlayerStatus status, bool useLoop, bool ejectEnabled) {
    // `same` gives a button that does not react to the mouse, `lit` one with its own hover
    // picture.
    auto same = [](const char* key) { return ButtonKeys{QLatin1String(key), QLatin1String(key)}; };
    auto lit = [](const char* key, const char* hover) { return ButtonKeys{QLatin1String(key), QLatin1String(hover)}; };
    TransportPictures t;
    t.valid = true;
    switch (status) {
    case psClosed:
    case psLocked: t.keys = {same("display"), same("dispause"), same("discue"), same("diseject")}; break;
    case psOpen: t.keys = {same("display"), same("dispause"), same("discue"), lit("eject", "hieject")}; break;
    case psCued: t.keys = {lit("play", "hiplay"), same("dispause"), same("discue"), lit("eject", "hieject")}; break;
    case psPaused: t.keys = {lit("play", "hiplay"), same("dispause"), lit("cue", "hicue"), lit("eject", "hieject")}; break;
    case psPlaying:
        // Play stays lit on a looping item because cBasePlayer::PlayItem has something to do
        // there: it releases the loop.
        t.keys = {useLoop ? lit("play", "hiplay") : same("display"), lit("pause", "hipause"), lit("cue", "hicue"),
                  ejectEnabled ? lit("eject", "hieject") : same("diseject")};
        break;
    default: t.valid = false; break;
    }
    return t;
}

// A level of 100 gives 100, 10 gives 50 and 1 gives 0; lower levels have a negative logarithm and
// are raised to 0. The negated test also turns away a level that is not a number.
int32_t MeterValue(double level) {
    if (!(level > 0)) return 0;
    return std::max(0, Whole(100.0 * std::log(level) / std::log(100.0)));
}

std::vector<SweepCandidate> SweepCandidates(const std::vector<SweepPlayer>& players, int16_t boundNumber,
                                            float boundExtro) {
    std::vector<SweepCandidate> out;
    for (const SweepPlayer& p : players) {
        // A player without a cart (closed or locked) has nothing to link.
        if (!p.HasCart || p.Number == boundNumber || p.Status >= psClosed) continue;
        // With boundExtro 12, a player at 11.9 seconds is offered and one at 12 is not.
        if (!(p.SecondsPlayed < boundExtro)) continue;
        out.push_back({p.Number, QString::number(p.Number) + QStringLiteral(": ") + p.Title});
    }
    return out;
}

RecorderPicture RecorderButtonPicture(bool waitingForLevel) {
    if (waitingForLevel) return {QStringLiteral("level1"), QStringLiteral("imgListRecorderLevel")};
    return {QStringLiteral("record"), QStringLiteral("imgListPlayerButtons")};
}

// The level animation runs 1 to 5 and starts over, and a step outside that range also goes to 1.
// While recording, the steps alternate between 1 and 2, so a 4 left over from the level animation
// leads to 1. Step 1 has the same picture as RecorderButtonPicture.
RecorderStep NextRecorderStep(bool waitingForLevel, int32_t step) {
    if (waitingForLevel) {
        const int32_t next = step >= 5 || step < 1 ? 1 : step + 1;
        return {next, {QStringLiteral("level%1").arg(next), QStringLiteral("imgListRecorderLevel")}};
    }
    const int32_t next = step == 1 ? 2 : 1;
    return {next, {next == 1 ? QStringLiteral("record") : QStringLiteral("recordlit"), QStringLiteral("imgListPlayerButtons")}};
}

} // namespace orvale::faces
